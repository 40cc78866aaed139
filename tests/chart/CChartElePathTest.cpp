// The path, path-text and rectangle elements read from chart items in a chart view: the
// vertices their children give, a series as a path, painting and hover.
#include "chart/CChartElePath.h"

#include "chart/CChartViewUI.h"
#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "graphics/GFont.h"
#include "support/ChartProbes.h"
#include "support/FakePlatformAdapter.h"
#include "support/PathVertices.h"
#include "support/RecordingSurface.h"
#include "support/ScopedPointScale.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace TNC;

namespace {

// Owns a UI manager wired to a fake platform adapter, so a chart view can be created with no real
// window behind it; the manager is torn down when the Window is destroyed.
struct Window {
    std::shared_ptr<FakePlatformAdapter> adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    Window()
    {
        // The two are linked both ways: the manager is given the adapter first, then the adapter
        // is given the manager as its handler.
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
    }
    ~Window() { manager.DestoryManger(); }
};

// A chart of 200 x 200 pixels, no padding, over a plain system (values are pixels) and a plane
// of x 0..100 and y 0..100; the items go into a series "s" unless they are series themselves.
struct Chart {
    // `series` is placed before the series "s" in the document, so a test can add extra series,
    // such as a guide, that elements inside "s" then name.
    explicit Chart(const std::string& items, const std::string& series = "")
    {
        view.Create(&window.manager, "chart", "", 0, RECT{0, 0, 200, 200}, nullptr, 0);
        view.ShellAttribute("chart-padding", "0,0,0,0");
        // One Data document: a plain system, two linear axes and the affine plane built from them,
        // then any extra series, then "s" wrapping the given items.
        const std::string xml = R"(<Data>
          <CChartCoordinate class="CChartCoordinate" name="plain"/>
          <CChartCoordinate class="LinearAxis" name="x" range="0,100"/>
          <CChartCoordinate class="LinearAxis" name="y" range="0,100" Vertical="true"/>
          <CChartCoordinate class="CCoordinateAffine" name="plane" axisx="x" axisy="y"/>)" +
                                series + R"(<CChartSeries class="CChartSeriesContain" name="s">)" + items +
                                "</CChartSeries></Data>";
        ChartItems parsed(xml.c_str());
        EXPECT_TRUE(parsed.loaded);
        // Each top-level child of the Data root is handed to the view in document order, so the
        // coordinate systems come before the series whose elements name them.
        for (XMLItemA* item = parsed.First()->FirstChild(); item; item = item->NextSibling())
            view.OnParseItemData(item);
        view.MoveControl(RECT{0, 0, 200, 200}, 1);
        view.OnControlSize();  // the rectangle it was made with: moving it there changes nothing
    }
    // Looks only inside series "s" and gives null when the series or name is absent or the element
    // is not a T; tests use that null to detect an element dropped while parsing.
    template <class T>
    T* Element(const char* name)
    {
        auto* series = dynamic_cast<CChartSeriesContain*>(view.FindCChartSeries("s"));
        return series ? dynamic_cast<T*>(series->FindChartElement(name)) : nullptr;
    }
    // A missing path element and an empty path both give an empty vector, so the two compare
    // alike.
    std::vector<StoredVertex> Vertices(const char* name)
    {
        auto* path = Element<CChartElePath>(name);
        return path ? StoredVertices(*path->GetPath()) : std::vector<StoredVertex>{};
    }
    // Members are built in declaration order and destroyed in reverse: the scale is set before the
    // window and view exist and outlives them, and the view is destroyed before its manager is
    // torn down.
    ScopedPointScale scale{1.0};
    Window window;
    CChartViewUI view;
};

// Command codes stored with each vertex: the first vertex is a move and every later one is a line.
constexpr unsigned kMove = PathCmdMoveTo, kLine = PathCmdLineTo;

}  // namespace

TEST(CChartElePath, ChildrenAppendInDocumentOrder)
{
    struct Case {
        const char* name;
        const char* children;
        std::vector<StoredVertex> vertices;
    };
    // Paths use the plain system, so each vertex is the child's values unchanged. In the first
    // case "end" repeats the previous coordinate, (1,1) then (1,3) then (4,3), and a lineto with
    // no y adds nothing. A polar arc steps one degree from a1 and then appends a2 even when it
    // equals the last step: 0, 1, 2, 2 for a whole span, and 0.5, 1.5, 2 for a fractional start. A
    // linespace of "0,4,3" samples x = 0, 2, 4.
    const Case cases[] = {
        {"an end x keeps x, an end y keeps y",
         R"(<lineto x="1" y="1"/><lineto x="end" y="3"/><lineto x="4" y="end"/><lineto x="9"/>)",
         {{1, 1, kMove}, {1, 3, kLine}, {4, 3, kLine}}},
        {"a polar arc steps by whole degrees and ends on a2",
         R"(<arc IsPolar="true" a1="0" a2="2" r="5"/>)",
         {{0, 5, kMove}, {1, 5, kLine}, {2, 5, kLine}, {2, 5, kLine}}},
        {"a polar arc with a fraction",
         R"(<arc IsPolar="true" a1="0.5" a2="2" r="1"/>)",
         {{0.5, 1, kMove}, {1.5, 1, kLine}, {2, 1, kLine}}},
        {"arcs that run backwards, stand still or have no radius",
         R"(<arc IsPolar="true" a1="3" a2="2" r="5"/><arc IsPolar="true" a1="2" a2="2" r="5"/>
            <arc IsPolar="true" a1="0" a2="2" r="0"/>)",
         {}},
        {"a formula sampled at its count",
         R"(<MathExpr value="x*2" linespace="0,4,3"/>)",
         {{0, 0, kMove}, {2, 4, kLine}, {4, 8, kLine}}},
        {"a formula of one sample gives nothing", R"(<MathExpr value="x*2" linespace="0,4,1"/>)", {}},
        {"unknown children give nothing", R"(<circle r="3"/>)", {}},
    };
    for (const Case& c : cases) {
        Chart chart(std::string(R"(<CChartElement class="CChartElePath" name="p" Coord="plain">)") + c.children +
                    "</CChartElement>");
        EXPECT_EQ(chart.Vertices("p"), c.vertices) << c.name;
    }
}

// Stepping from 1e17 to 2e17 one degree at a time would never finish, so the stored path is capped
// at kMaxArcSteps + 2 vertices.
TEST(CChartElePath, APolarArcOfEndlessStepsIsCut)
{
    Chart chart(R"(<CChartElement class="CChartElePath" name="p" Coord="plain">
                     <arc IsPolar="true" a1="1e17" a2="2e17" r="1"/></CChartElement>)");
    auto* path = chart.Element<CChartElePath>("p");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetPath()->size(), unsigned(CChartElePath::kMaxArcSteps + 2));
}

// The box is built when asked for: once after all the children, and again after the path is
// changed through GetPath.
TEST(CChartElePath, TheBoxIsBuiltWhenAskedFor)
{
    Chart chart(R"(<CChartElement class="CChartElePath" name="p" Coord="plain">
                     <arc IsPolar="true" a1="10" a2="20" r="5"/><lineto x="90" y="95"/>
                     <MathExpr value="x" linespace="-3,0,2"/></CChartElement>)");
    auto* path = chart.Element<CChartElePath>("p");
    ASSERT_NE(path, nullptr);
    // Worked box: the arc spans x 10..20 at y 5, the lineto adds (90, 95), and the formula gives
    // (-3, -3) and (0, 0), so the minimum is (-3, -3) and the maximum is (90, 95).
    const BoundRect box = path->GetPathBox();
    EXPECT_EQ(box.minX, -3);
    EXPECT_EQ(box.minY, -3);
    EXPECT_EQ(box.maxX, 90);
    EXPECT_EQ(box.maxY, 95);
    // A vertex added only through GetPath must widen the next box, so the box cannot be a value
    // fixed at parse time.
    path->GetPath()->PathLineTo(120, 7);
    EXPECT_EQ(path->GetPathBox().maxX, 120);
}

// Without IsPolar the arc is drawn about (cx, cy): angle 0 starts ten pixels right of the centre
// at (60, 50), and 90 ends at x 50 with y ten away from the centre in a direction the test leaves
// open.
TEST(CChartElePath, ACartesianArcIsAnEllipticalArc)
{
    Chart chart(R"(<CChartElement class="CChartElePath" name="p" Coord="plain">
                     <arc cx="50" cy="50" r="10" a1="0" a2="90"/></CChartElement>)");
    const auto vertices = chart.Vertices("p");
    ASSERT_GE(vertices.size(), 3u);
    EXPECT_NEAR(vertices.front().x, 60, 1e-3);
    EXPECT_NEAR(vertices.front().y, 50, 1e-3);
    EXPECT_NEAR(vertices.back().x, 50, 1e-3);
    EXPECT_NEAR(std::abs(vertices.back().y - 50), 10, 1e-3);
}

// The path built from the three guide points starts at the first point's x and ends at the last
// one's, with more vertices than there are points. A series name that matches nothing gives an
// empty path, and a path-text element over the same guide has a guide path of the same size.
TEST(CChartElePath, ANamedSeriesBecomesThePath)
{
    const std::string guide = R"(<CChartSeries class="CChartSeriesContain" name="guide">
        <CChartElement class="CChartElePoint" Coord="plain" v1="10" v2="10"/>
        <CChartElement class="CChartElePoint" Coord="plain" v1="50" v2="90"/>
        <CChartElement class="CChartElePoint" Coord="plain" v1="90" v2="10"/></CChartSeries>)";
    Chart chart(R"(<CChartElement class="CChartElePath" name="p" Coord="plain" series="guide"/>
                   <CChartElement class="CChartElePath" name="none" Coord="plain" series="nothing"/>
                   <CChartElement class="CChartElePathText" name="t" Coord="plain" series="guide" text="Hi"/>)",
                guide);
    const auto vertices = chart.Vertices("p");
    ASSERT_GT(vertices.size(), 3u);
    EXPECT_NEAR(vertices.front().x, 10, 1e-3);
    EXPECT_NEAR(vertices.back().x, 90, 1e-3);
    EXPECT_TRUE(chart.Vertices("none").empty());
    auto* text = chart.Element<CChartElePathText>("t");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetGuidePath()->size(), vertices.size());
}

// border-show true with back-show false gives show flags 0x2, and a parsed back colour is kept
// with alpha 200. An unreadable colour falls back to 0x4A8211 at alpha 200, and an element whose
// Coord names no system is not kept at all.
TEST(CChartElePath, AttributesSetTheLook)
{
    Chart chart(R"(<CChartElement class="CChartElePath" name="p" Coord="plain" convtype="BSpline"
                     back-color="#102030" border-show="true" back-show="false"/>
                   <CChartElement class="CChartElePath" name="q" Coord="plain" back-color="nonsense"/>
                   <CChartElement class="CChartElePath" name="lost" Coord="nowhere"/>)");
    auto* p = chart.Element<CChartElePath>("p");
    auto* q = chart.Element<CChartElePath>("q");
    ASSERT_TRUE(p && q);
    EXPECT_EQ(p->GetConvType(), PathConvBSpline);
    EXPECT_EQ(p->GetShowFlags(), 0x2);
    EXPECT_EQ(p->GetBackGroundColor(), GColor(0x10, 0x20, 0x30, 200));
    EXPECT_EQ(q->GetBackGroundColor(), GColor(0x4A8211u, 200));
    EXPECT_EQ(chart.Element<CChartElePath>("lost"), nullptr);  // no system: not kept
}

// The triangle (10,10), (60,10), (60,60) is filled in the back colour before its outline is drawn,
// and the fill gets exactly the three vertices.
TEST(CChartElePath, PaintsFillAndOutlineAndLightsUpUnderThePointer)
{
    Chart chart(R"(<CChartElement class="CChartElePath" name="p" Coord="plain" border-show="true"
                     back-color="#00FF00" border-color="#0000FF">
                     <lineto x="10" y="10"/><lineto x="60" y="10"/><lineto x="60" y="60"/></CChartElement>)");
    auto* path = chart.Element<CChartElePath>("p");
    ASSERT_NE(path, nullptr);
    {
        RecordingSurface surface(200, 200);
        path->DoPaintElement(&surface, GColor(), RECT{0, 0, 200, 200}, nullptr);
        ASSERT_EQ(surface.Ops(), (std::vector<std::string>{"FillPath", "DrawPath"}));
        EXPECT_EQ(surface.calls[0].colour & 0xFFFFFF, 0x00FF00u);
        EXPECT_EQ(surface.calls[0].points.size(), 3u);
    }
    // Counts the refresh requests the path sends while the pointer moves.
    struct Host : IEventHandler {
        int refreshes = 0;
        int OnMessageHandler(UINT message, WPARAM, LPARAM) override
        {
            refreshes += message == UIMSG_REFRESH;
            return 1;
        }
    } host;
    // Both pointer positions lie inside the triangle, yet only one refresh is counted, so a
    // refresh is sent only when the hot state changes, not on every move.
    EXPECT_EQ(path->OnNotifyMessage(&host, UIMSG_MOUSEMOVE, 0, UIPackPoint(50, 20)), 1);
    EXPECT_EQ(path->OnNotifyMessage(&host, UIMSG_MOUSEMOVE, 0, UIPackPoint(52, 22)), 1);
    EXPECT_EQ(host.refreshes, 1);
    RecordingSurface hot(200, 200);
    path->DoPaintElement(&hot, GColor(), RECT{0, 0, 200, 200}, nullptr);
    EXPECT_EQ(hot.calls[0].colour, 0x0461FFu);  // opaque
    // (20, 50) lies inside the bounding box but outside the triangle, so the move is not taken,
    // and leaving the hot state sends the second refresh.
    EXPECT_EQ(path->OnNotifyMessage(&host, UIMSG_MOUSEMOVE, 0, UIPackPoint(20, 50)), 0);  // in the box, off the path
    EXPECT_EQ(host.refreshes, 2);
}

// The font installed here supplies glyph outlines and is removed at the end. The guide runs level
// at y 100 from x 10 to 190. Each paint issues DrawPath and then FillPath, and the glyph path
// keeps its size on the second paint because it is built only once. A path text with no text
// paints nothing, not even its guide.
TEST(CChartElePath, PathTextBuildsItsOutlinesOnce)
{
    CResourceFont fonts;
    InstallResourceFont(&fonts);
    const std::string guide = R"(<CChartSeries class="CChartSeriesContain" name="guide">
        <CChartElement class="CChartElePoint" Coord="plain" v1="10" v2="100"/>
        <CChartElement class="CChartElePoint" Coord="plain" v1="190" v2="100"/></CChartSeries>)";
    Chart chart(R"(<CChartElement class="CChartElePathText" name="t" Coord="plain" series="guide" text="Map"
                     border-show="true"/>
                   <CChartElement class="CChartElePathText" name="blank" Coord="plain" series="guide"/>)",
                guide);
    auto* text = chart.Element<CChartElePathText>("t");
    auto* blank = chart.Element<CChartElePathText>("blank");
    ASSERT_TRUE(text && blank);
    RecordingSurface surface(200, 200);
    text->DoPaintElement(&surface, GColor(), RECT{0, 0, 200, 200}, nullptr);
    const unsigned built = text->GetGlyphPath().size();
    ASSERT_GT(built, 0u);
    text->DoPaintElement(&surface, GColor(), RECT{0, 0, 200, 200}, nullptr);
    EXPECT_EQ(text->GetGlyphPath().size(), built);
    ASSERT_EQ(surface.Ops(), (std::vector<std::string>{"DrawPath", "FillPath", "DrawPath", "FillPath"}));
    // Laid along the guide: every outline point lies near y = 100.
    for (const auto& p : surface.calls[1].points)
        EXPECT_NEAR(p.y, 100, 20);
    RecordingSurface none(200, 200);
    blank->DoPaintElement(&none, GColor(), RECT{0, 0, 200, 200}, nullptr);
    EXPECT_TRUE(none.calls.empty());
    InstallResourceFont(nullptr);
}

// Rectangles in the plane with border size 4 are drawn when at least one corner falls inside the
// diagram. The frame keeps the fill's left edge and sits 2 pixels, half the border, inside it at
// the top and bottom. A rectangle placed in the plain system is dropped.
TEST(CChartEleRect, DrawsOnlyWhenACornerLiesInsideTheDiagram)
{
    struct Case {
        const char* corners;
        bool drawn;
    };
    const Case cases[] = {
        {R"(x1="10" y1="10" x2="40" y2="30")", true},
        {R"(x1="-10" y1="10" x2="40" y2="30")", true},
        {R"(x1="-10" y1="-10" x2="110" y2="110")", false},  // spans the diagram, both corners outside
    };
    for (const Case& c : cases) {
        Chart chart(std::string(R"(<CChartElement class="CChartEleRect" name="r" Coord="plane" border-size="4" )") +
                    c.corners + "/>");
        auto* rect = chart.Element<CChartEleRect>("r");
        ASSERT_NE(rect, nullptr) << c.corners;
        RecordingSurface surface(200, 200);
        rect->DoPaintElement(&surface, GColor(), RECT{0, 0, 200, 200}, nullptr);
        if (!c.drawn) {
            EXPECT_TRUE(surface.calls.empty()) << c.corners;
            continue;
        }
        ASSERT_EQ(surface.Ops(), (std::vector<std::string>{"FillRect", "Rect"})) << c.corners;
        const RECT fill = surface.calls[0].rect, frame = surface.calls[1].rect;
        EXPECT_EQ(frame.top, fill.top + 2);
        EXPECT_EQ(frame.bottom, fill.bottom - 2);
        EXPECT_EQ(frame.left, fill.left);
    }
    Chart plain(R"(<CChartElement class="CChartEleRect" name="r" Coord="plain"/>)");
    EXPECT_EQ(plain.Element<CChartEleRect>("r"), nullptr);  // a plane only
}
