/*
 * Tests for the chart view: how parsed items become coordinate systems and series, how the chart
 * padding sets the chart rectangle, the order and clipping of painting, how pointer, wheel, key,
 * theme and language messages are routed, lookup by name, clearing, the series-path message and
 * the shared editor. Most tests build a view on a window-less manager, read an XML snippet into it
 * and then check either the view's state or the lines its test systems and series add to the
 * global ChartJournal(). That journal is shared by all tests and accumulates, so each check clears
 * it first and then reads only the lines from the step under test.
 */
#include "chart/CChartViewUI.h"

#include "chart/CCoordinateAffine3d.h"
#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "graphics/GPathStorage.h"
#include "support/ChartProbes.h"
#include "support/FakePlatformAdapter.h"
#include "support/RecordingManager.h"
#include "support/RecordingSurface.h"
#include "support/ScopedPointScale.h"
#include "surface/GMemorySurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// A window-less manager over the fake window.
struct Window {
    // The manager receives the fake adapter through InitPlatformAdapter, and the adapter sends its
    // messages back through SetManageHandler; both links are needed before a view can be created
    // on the manager.
    std::shared_ptr<FakePlatformAdapter> adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    Window()
    {
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
    }
    // The manager is shut down in the destructor body, before either member is destroyed, while
    // the adapter it uses still exists.
    ~Window() { manager.DestoryManger(); }
};

// Two systems, two clipped series (the second hidden unless asked) and one unclipped series.
const char* const kChart = R"(<Data>
  <CChartCoordinate class="TestRtChartCoordinate" name="c1">
    <CChartSeries class="TestRtChartSeries" name="s1" Coord="c1"/>
    <CChartSeries class="TestRtChartSeries" name="s2" visible="false"/>
  </CChartCoordinate>
  <CChartCoordinate class="TestRtChartCoordinate" name="c2"/>
  <CChartSeries class="TestRtChartSeries" name="s3"/>
  <CChartSeries class="TestRtChartSeries" name="u1" noClip="True"/>
</Data>)";

// Hands the document's first item to the view, whether it is a <Data> wrapper or a single element.
void Read(CChartViewUI& view, const char* xml)
{
    ChartItems items(xml);
    // ASSERT_TRUE leaves this helper early when the XML fails to load; the calling test still goes
    // on, but its later checks will fail.
    ASSERT_TRUE(items.loaded);
    view.OnParseItemData(items.First());
}

// In the assertions below, 1 selects the clipped series, 2 the unclipped ones and 0 both, clipped
// first.
std::vector<std::string> Names(const CChartViewUI& view, unsigned which)
{
    std::vector<CChartViewUI::SeriesPtr> series;
    view.GetSeries(series, which);
    std::vector<std::string> names;
    for (const auto& s : series)
        names.push_back(s->SeriesName());
    return names;
}

// compare(0, strlen(prefix), prefix) == 0 is a starts-with test, so "coord" matches "coord c1
// end=" but not "series coord c1 found".
std::vector<std::string> Journal(const char* prefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : ChartJournal())
        if (line.compare(0, std::strlen(prefix), prefix) == 0)
            lines.push_back(line);
    return lines;
}

// The cast is valid only for systems made from the TestRtChartCoordinate class, as every system in
// kChart is; a name that is not found stays a null pointer.
TestRtChartCoordinate* System(CChartViewUI& view, const char* name)
{
    return static_cast<TestRtChartCoordinate*>(static_cast<CChartCoordinate*>(view.FindCChartCoordinate(name)));
}

// As above, this is valid only for series made from TestRtChartSeries.
TestRtChartSeries* Series(CChartViewUI& view, const char* name)
{
    return static_cast<TestRtChartSeries*>(view.FindCChartSeries(name));
}

}  // namespace

TEST(CChartViewUI, ItemsMakeSystemsBeforeTheirNestedSeriesAndDropWhatIsInvalidOrOfAnotherKind)
{
    // The journal is global, so lines left over from earlier tests would otherwise appear in the
    // expected lists.
    ChartJournal().clear();
    CChartViewUI view;
    Read(view, R"(<Data>
      <CChartCoordinate class="TestRtChartCoordinate" name="c1">
        <CChartSeries class="TestRtChartSeries" name="s1" Coord="c1"/>
      </CChartCoordinate>
      <CChartCoordinate class="TestRtChartCoordinate" name="bad" valid="0">
        <CChartSeries class="TestRtChartSeries" name="dropped"/>
        <CChartCoordinate class="TestRtChartCoordinate" name="dropped too"/>
      </CChartCoordinate>
      <CChartCoordinate class="TestRtChartSeries" name="a series as system"/>
      <CChartCoordinate class="CContainLayoutUI" name="a control as system"/>
      <CChartSeries class="TestRtChartCoordinate" name="a system as series"/>
      <CChartSeries class="TestRtChartElement" name="an element as series"/>
      <CChartSeries class="CChartViewUI" name="a control as series"/>
      <CChartCoordinate class="NoSuchClass"/>
      <CChartSeries name="no class"/>
      <group><CChartSeries class="TestRtChartSeries" name="u1" noClip="TRUE"/></group>
      <CChartSeries class="TestRtChartSeries" name="s3" noClip="yes"/>
    </Data>)");
    // Only c1 survives: "bad" reports itself invalid, and the items that name another kind of
    // class or an unknown class are not added.
    ASSERT_EQ(view.GetCoordinates().size(), 1u);
    EXPECT_STREQ(view.GetCoordinates()[0]->GetAxisName().c_str(), "c1");
    // u1 sits inside a <group> and is still read, and it counts as unclipped with noClip="TRUE";
    // s3 with noClip="yes" stays clipped.
    EXPECT_EQ(Names(view, 1), (std::vector<std::string>{"s1", "s3"}));
    EXPECT_EQ(Names(view, 2), std::vector<std::string>{"u1"});
    EXPECT_EQ(Names(view, 0), (std::vector<std::string>{"s1", "s3", "u1"}));
    // Every attribute in document order, "class" included, then "end"; the system is listed
    // before its nested series read theirs.
    EXPECT_EQ(Journal("coord"),
              (std::vector<std::string>{"coord  class=TestRtChartCoordinate", "coord  name=c1", "coord c1 end=",
                                        "coord  class=TestRtChartCoordinate", "coord  name=bad",
                                        "coord bad valid=0", "coord bad end="}));
    // The series with Coord="c1" finds its system, which shows that the system was added before
    // its nested series were parsed.
    EXPECT_EQ(Journal("series coord"), std::vector<std::string>{"series coord c1 found"});
}

TEST(CChartViewUI, ChartPaddingIsScaledAndLaysTheSystemsOut)
{
    const struct {
        const char* name;
        double scale;
        const char* padding;
        RECT chart;
        bool laidOut;
    } cases[] = {
        {"default 10 each", 1.0, nullptr, {10, 10, 190, 90}, true},
        {"one number: left only", 1.0, "5", {5, 0, 200, 100}, true},
        {"halves round away from zero", 1.5, "4,3,2,1", {6, 5, 197, 98}, true},
        {"inverted: systems keep their layout", 1.0, "150,0,150,0", {150, 0, 50, 100}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPointScale scale(c.scale);
        Window w;
        CChartViewUI view;
        // The small creation rectangle is replaced by the MoveControl call below; only that move
        // is journalled.
        view.Create(&w.manager, "chart", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
        if (c.padding)
            view.ShellAttribute("chart-padding", c.padding);
        Read(view, "<CChartCoordinate class='TestRtChartCoordinate' name='c'/>");
        // The journal is cleared after reading, so the only "layout" line comes from MoveControl.
        ChartJournal().clear();
        view.MoveControl(RECT{0, 0, 200, 100}, 1);
        const RECT r = view.GetChartRect();
        EXPECT_EQ(RectText(r), RectText(c.chart));
        EXPECT_EQ(Journal("layout"), c.laidOut ? std::vector<std::string>{"layout c " + RectText(c.chart)}
                                               : std::vector<std::string>{});
    }
}

TEST(CChartViewUI, PaintsBackgroundsClippedSeriesUnclippedSeriesThenForegrounds)
{
    Window w;
    CChartViewUI view;
    view.Create(&w.manager, "chart", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
    Read(view, kChart);
    // Default padding of 10 inside 20,10,220,110.
    view.MoveControl(RECT{20, 10, 220, 110}, 1);  // chart rectangle 30,20,210,100
    // This rectangle overlaps the control only at 20,10,25,110 and stays left of the chart
    // rectangle's x = 30, so the clipped series are skipped.
    RECT dirty{0, 0, 25, 200};  // meets the control but not the chart rectangle
    RECT inside{40, 30, 60, 50};
    // The box "beside" ends at y = 10, where the view begins, so nothing of the view lies inside
    // it.
    const RECT whole{0, 0, 300, 200}, beside{0, 0, 300, 10}, part{100, 50, 300, 200};
    const struct {
        const char* name;
        RECT* dirty;
        RECT clip;  // the surface's clip box when the view paints
        std::vector<std::string> journal;
    } runs[] = {
        {"whole view", nullptr, whole,
         {"background c1 20,10,220,110 clip 20,10,220,110", "background c2 20,10,220,110 clip 20,10,220,110",
          "series s1 30,20,210,100 clip 20,10,220,110", "series s3 30,20,210,100 clip 20,10,220,110",
          "series u1 20,10,220,110 clip 20,10,220,110", "foreground c1 clip 20,10,220,110",
          "foreground c2 clip 20,10,220,110"}},
        {"dirty outside the chart rectangle", &dirty, whole,
         {"background c1 20,10,25,110 clip 20,10,25,110", "background c2 20,10,25,110 clip 20,10,25,110",
          "series u1 20,10,220,110 clip 20,10,220,110", "foreground c1 clip 20,10,220,110",
          "foreground c2 clip 20,10,220,110"}},
        {"dirty inside", &inside, whole,
         {"background c1 40,30,60,50 clip 40,30,60,50", "background c2 40,30,60,50 clip 40,30,60,50",
          "series s1 30,20,210,100 clip 40,30,60,50", "series s3 30,20,210,100 clip 40,30,60,50",
          "series u1 20,10,220,110 clip 20,10,220,110", "foreground c1 clip 20,10,220,110",
          "foreground c2 clip 20,10,220,110"}},
        // Unclipped series and foregrounds stay inside the view and inside the surface's box.
        {"surface clipped to part of the view", nullptr, part,
         {"background c1 20,10,220,110 clip 100,50,220,110", "background c2 20,10,220,110 clip 100,50,220,110",
          "series s1 30,20,210,100 clip 100,50,220,110", "series s3 30,20,210,100 clip 100,50,220,110",
          "series u1 20,10,220,110 clip 100,50,220,110", "foreground c1 clip 100,50,220,110",
          "foreground c2 clip 100,50,220,110"}},
        {"surface clipped beside the view", &inside, beside,
         {"background c1 40,30,60,50 clip 40,30,60,50", "background c2 40,30,60,50 clip 40,30,60,50",
          "series s1 30,20,210,100 clip 40,30,60,50", "series s3 30,20,210,100 clip 40,30,60,50"}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        RecordingSurface surface(300, 200);
        // SetClipBox takes left, top, width and height, not right and bottom.
        surface.SetClipBox(run.clip.left, run.clip.top, run.clip.right - run.clip.left, run.clip.bottom - run.clip.top,
                           true);
        ChartJournal().clear();
        // The same view is painted in every run; only the surface and the dirty rectangle change.
        EXPECT_EQ(view.DoPaint(&surface, run.dirty), 1);
        EXPECT_EQ(ChartJournal(), run.journal);
    }
}

// Real systems whose foregrounds reach past a narrow padding: an axis mark wider than it, and a
// turned cube whose corner and labels rise above the chart rectangle. Nothing lands outside the
// view; something inside.
TEST(CChartViewUI, AxisMarksAndTurnedCubesStayInsideTheView)
{
    const struct {
        const char* name;
        RECT rect;
        const char* items;
    } cases[] = {
        {"a wide axis mark", {40, 20, 240, 120}, R"(<Data>
          <CChartCoordinate class="LinearAxis" name="y" range="0,100" Vertical="true"/>
          <CChartSeries class="CChartSeriesContain" name="marks" noClip="true">
            <CChartElement class="CChartEleTextLinearAxis" name="m" Coord="y" value="50" text="a long mark text"/>
          </CChartSeries></Data>)"},
        {"a turned cube", {40, 40, 200, 160}, R"(<Data>
          <CChartCoordinate class="CCoordinateAffine3d" name="cube"/></Data>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPointScale scale(1.0);
        Window w;
        CChartViewUI view;
        view.Create(&w.manager, "chart", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
        // A padding of 4 is narrower than the axis mark text and the cube's raised corner, so any
        // overflow from them would fall outside the chart rectangle.
        view.ShellAttribute("chart-padding", "4,4,4,4");
        Read(view, c.items);
        // The cast gives null in the axis case, so only the cube is rotated.
        if (auto* cube = dynamic_cast<CCoordinateAffine3d*>(view.FindCChartCoordinate("cube")))
            cube->SetRotateXYZ(VecFloat3(0.45f, -0.6f, 0));
        view.MoveControl(c.rect, 1);
        GMemorySurface surface(300, 200);
        // Any pixel that differs from this key colour counts as painted.
        const GColor key(0xFF, 0x00, 0xFF, 255);
        surface.FillRect(RECT{0, 0, 300, 200}, key);
        RECT all{0, 0, 300, 200};
        view.OnPaintControl(&surface, &all, nullptr);
        long inside = 0, outside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) {
                // Four bytes per pixel. The key has equal first and third channels, so this test
                // does not depend on the channel order.
                const uint8_t* p = surface.Buffer() + size_t(y) * surface.Stride() + size_t(x) * 4;
                if (p[0] == 0xFF && p[1] == 0x00 && p[2] == 0xFF)
                    continue;
                // Half-open bounds: the right and bottom edges lie outside the view.
                const bool in = x >= c.rect.left && x < c.rect.right && y >= c.rect.top && y < c.rect.bottom;
                ++(in ? inside : outside);
            }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0);
    }
}

TEST(CChartViewUI, PointerRouting)
{
    Window w;
    CChartViewUI view;
    view.Create(&w.manager, "chart", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
    Read(view, kChart);
    // With the default padding of 10, 200 x 100 gives the chart rectangle 10,10,190,90.
    view.MoveControl(RECT{0, 0, 200, 100}, 1);  // chart rectangle 10,10,190,90
    // s2 is hidden in kChart; once it is made visible here, it is asked along with the others.
    Series(view, "s2")->SetVisable(1);
    // This move is made before the cases so that the lines for entering the view do not appear in
    // the first case's journal.
    view.OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(5, 5));  // the first move also enters
    const struct {
        const char* name;
        UINT message;
        POINT at;
        int s1, s2, s3, u1;  // answers
        std::vector<std::string> journal;
    } cases[] = {
        {"a move outside reaches only the systems", UIMSG_MOUSEMOVE, {5, 5}, 0, 0, 0, 0,
         {"coord c1 2294@5,5 hit 0", "coord c2 2294@5,5 hit 0", "coord c1 2130@5,5 hit 0", "coord c2 2130@5,5 hit 0"}},
        {"the last series first, then the unclipped ones", UIMSG_BUTTONDOWN, {50, 50}, 0, 0, 0, 0,
         {"series s3 2126@50,50", "series s2 2126@50,50", "series s1 2126@50,50", "series u1 2126@50,50",
          "coord c1 2126@50,50 hit 7", "coord c2 2126@50,50 hit 7"}},
        {"an answer stops the rest", UIMSG_BUTTONUP, {50, 50}, 0, 1, 0, 1,
         {"series s3 2127@50,50", "series s2 2127@50,50", "coord c1 2127@50,50 hit 7", "coord c2 2127@50,50 hit 7"}},
        {"a clipped answer keeps the unclipped ones out", UIMSG_BUTTONDBLCLK, {50, 50}, 1, 0, 0, 0,
         {"series s3 2128@50,50", "series s2 2128@50,50", "series s1 2128@50,50", "coord c1 2128@50,50 hit 7",
          "coord c2 2128@50,50 hit 7"}},
        {"leave inside", UIMSG_MOUSELEAVE, {10, 10}, 0, 0, 7, 0,
         {"series s3 2131@10,10", "coord c1 2131@10,10 hit 7", "coord c2 2131@10,10 hit 7"}},
    };
    // The series are asked from the last clipped series back to the first and then the unclipped
    // ones; a non-zero answer stops every later series, but the systems are still asked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Series(view, "s1")->answer = c.s1;
        Series(view, "s2")->answer = c.s2;
        Series(view, "s3")->answer = c.s3;
        Series(view, "u1")->answer = c.u1;
        for (const char* name : {"c1", "c2"})
            System(view, name)->SetCoordHitState(7);
        ChartJournal().clear();
        view.OnMessageHandler(c.message, 0, UIPackPoint(c.at.x, c.at.y));
        std::vector<std::string> routed;
        for (const std::string& line : ChartJournal())
            if (line.compare(0, 6, "series") == 0 || line.compare(0, 5, "coord") == 0)
                routed.push_back(line);
        EXPECT_EQ(routed, c.journal);
    }
    // The x of 5 from the moves at (5,5) remains, although the later messages arrived at (50,50)
    // and (10,10).
    EXPECT_EQ(System(view, "c1")->GetCurHitPos().x, 5);
    // Hidden series are not asked.
    Series(view, "s3")->SetVisable(0);
    ChartJournal().clear();
    view.OnMessageHandler(UIMSG_MOUSEENTER, 0, UIPackPoint(50, 50));
    // With s3 hidden, s2 is now the first series asked.
    EXPECT_EQ(Journal("series").front(), "series s2 2129@50,50");
}

TEST(CChartViewUI, WheelKeysAndThemesStopAtTheFirstSystemThatAnswers)
{
    Window w;
    CChartViewUI view;
    // Created at its final size, with no MoveControl call; these messages carry no position.
    view.Create(&w.manager, "chart", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
    Read(view, kChart);
    const struct {
        const char* name;
        UINT message;
        int c1, c2;
        std::vector<std::string> asked;
    } cases[] = {
        {"wheel from the last", UIMSG_MOUSEWHEEL, 1, 1, {"coord c2"}},
        {"wheel goes on past 0 and 2", UIMSG_MOUSEWHEEL, 0, 2, {"coord c2", "coord c1"}},
        {"key from the first", UIMSG_KEYDOWN, 1, 1, {"coord c1"}},
        {"theme reaches each once", UIMSG_THEME_CHANGED, 0, 0, {"coord c1", "coord c2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        System(view, "c1")->answer = c.c1;
        System(view, "c2")->answer = c.c2;
        ChartJournal().clear();
        view.OnMessageHandler(c.message, 0, 0);
        std::vector<std::string> asked;
        for (const std::string& line : Journal("coord"))
            asked.push_back(line.substr(0, 8));
        EXPECT_EQ(asked, c.asked);
    }
    ChartJournal().clear();
    // The language change reaches every system and then every series, including the hidden s2.
    view.OnMessageHandler(UIMSG_LANGUAGE_CHANGED, 0, 0);
    EXPECT_EQ(ChartJournal(), (std::vector<std::string>{"language c1", "language c2", "language s1", "language s2",
                                                         "language s3", "language u1"}));
}

TEST(CChartViewUI, FindingByNameAndClearing)
{
    // The recording manager collects update requests, so the effect of clearing on updates can be
    // checked.
    RecordingManager manager;
    CChartViewUI view;
    view.Create(&manager, "chart", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
    Read(view, kChart);
    // A second Read adds to what the view already holds.
    Read(view, "<CChartSeries class='TestRtChartSeries' name='e'>"
               "<CChartElement class='TestRtChartElement' name='Point'/></CChartSeries>");
    EXPECT_NE(view.FindCChartCoordinate("c1"), nullptr);
    // System and element names are matched exactly, but series names ignore case, so "S1" finds
    // s1.
    EXPECT_EQ(view.FindCChartCoordinate("C1"), nullptr);
    EXPECT_EQ(view.FindCChartCoordinate(""), nullptr);
    EXPECT_STREQ(view.FindCChartSeries("S1")->SeriesName(), "s1");
    EXPECT_STREQ(view.FindCChartSeries("U1")->SeriesName(), "u1");
    EXPECT_EQ(view.FindCChartSeries(""), nullptr);
    EXPECT_EQ(view.FindCChartSeries(nullptr), nullptr);
    ASSERT_NE(view.FindChartElement("Point"), nullptr);
    EXPECT_EQ(view.FindChartElement("point"), nullptr);
    EXPECT_EQ(view.GetHostControlUI(), &view);

    manager.updates.clear();
    // Removes the clipped series, including "e", and requests an update; the unclipped u1 stays.
    view.ClearSeries(1);
    EXPECT_EQ(Names(view, 0), std::vector<std::string>{"u1"});
    EXPECT_FALSE(manager.updates.empty());
    manager.updates.clear();
    // This call requests no update.
    view.ClearSeries(0);
    EXPECT_TRUE(manager.updates.empty());
    view.ClearCoordinate(0);
    EXPECT_TRUE(view.GetCoordinates().empty());

    // Null series and systems are ignored, so only the one real series in the vector is added.
    view.AddSeries(nullptr, 0);
    view.AddCoordinate(nullptr);
    view.AddSeriesVector({std::make_shared<CChartSeries>(), nullptr});
    EXPECT_EQ(Names(view, 1).size(), 1u);
}

TEST(CChartViewUI, SeriesPathMessageTakesContainersOnly)
{
    Window w;
    CChartViewUI view;
    view.Create(&w.manager, "chart", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
    Read(view, "<Data><CChartSeries class='TestRtChartSeries' name='line'>"
               "<CChartElement class='TestRtChartElement' v1='0' v2='0'/>"
               "<CChartElement class='TestRtChartElement' v1='10' v2='10'/>"
               "<CChartElement class='TestRtChartElement' v1='20' v2='0'/></CChartSeries>"
               "<CChartSeries class='CChartSeries' name='plain'/></Data>");
    // "LINE" finds the series "line" because series names ignore case.
    const TnStringA line("LINE"), plain("plain"), none("none");
    GPathStorage path;
    // "plain" is a bare CChartSeries, not a container, so it gives 0, like an unknown name or a
    // null WPARAM; the path stays empty through all three calls.
    EXPECT_EQ(view.OnMessageHandler(UIMSG_CHART_SERIESPATH, reinterpret_cast<WPARAM>(&plain),
                                    reinterpret_cast<LPARAM>(&path)), 0);
    EXPECT_EQ(view.OnMessageHandler(UIMSG_CHART_SERIESPATH, reinterpret_cast<WPARAM>(&none),
                                    reinterpret_cast<LPARAM>(&path)), 0);
    EXPECT_EQ(view.OnMessageHandler(UIMSG_CHART_SERIESPATH, 0, reinterpret_cast<LPARAM>(&path)), 0);
    EXPECT_EQ(path.size(), 0u);
    view.OnMessageHandler(UIMSG_CHART_SERIESPATH, reinterpret_cast<WPARAM>(&line), reinterpret_cast<LPARAM>(&path));
    // Three points produce more than ten path commands, the first a move-to.
    ASSERT_GT(path.size(), 10u);  // a B-spline
    EXPECT_EQ(path[0].cmd, unsigned(PathCmdMoveTo));
}

TEST(CChartViewUI, SharedEditorNeedsAManagerAndTheEditClass)
{
    CChartViewUI loose;
    // A view that was never created on a manager has no editor.
    EXPECT_EQ(loose.GetHostEditControlUI(), nullptr);
    Window w;
    CChartViewUI view;
    view.Create(&w.manager, "chart", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
    CControlUI* editor = view.GetHostEditControlUI();
    // Where no CEditTextUI class is registered, no editor can be made, so the test ends after
    // checking for null.
    if (!RuntimeInfo::FindClass("CEditTextUI")) {
        EXPECT_EQ(editor, nullptr);
        return;
    }
    ASSERT_NE(editor, nullptr);
    // A second call returns the same control, and the editor is parented to the view.
    EXPECT_EQ(view.GetHostEditControlUI(), editor);  // made once
    EXPECT_EQ(editor->GetParent(), &view);
}
