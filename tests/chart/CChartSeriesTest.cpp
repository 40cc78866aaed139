/*
 * Tests the series container and the base series. It covers elements built from formula and
 * element items through a coordinate list, index access, deletion and insertion, path building for
 * each line mode, shadow and base attribute texts, and the painting and message fan-out. Systems
 * acts as a host-less coordinate list holding one system named "c". Probe makes test elements
 * whose point and validity the series reads, and ReadItem parses one markup item into a series.
 */
#include "chart/CChartSeries.h"

#include "graphics/GPathStorage.h"
#include "support/ChartProbes.h"
#include "support/PathVertices.h"
#include "support/RecordingSurface.h"
#include "support/ScopedCommaLocale.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// A coordinate list holding coordinate systems by name, without a host.
struct Systems : ICoordList {
    // No host exists, so messages are ignored and both controls are null.
    void HandlerCChartCoordinate(UINT, WPARAM, LPARAM) override {}
    // Linear search by axis name that returns the first match, or null when no system has the
    // name.
    PathTransform* FindCChartCoordinate(const TnStringA& name) override
    {
        for (auto& c : coordinates)
            if (c->GetAxisName() == name)
                return c.get();
        return nullptr;
    }
    CControlUI* GetHostControlUI() override { return nullptr; }
    CControlUI* GetHostEditControlUI() override { return nullptr; }
    // Owns the systems, so the pointers handed out stay valid while this list lives.
    std::vector<std::unique_ptr<CChartCoordinate>> coordinates;
    Systems()
    {
        coordinates.push_back(std::make_unique<CChartCoordinate>());
        coordinates.back()->SetAxisNameText("c");
    }
};

// Not a chart coordinate system, though the list finds it by name.
struct OtherTransform : PathTransform {};

// A valid of 0 makes the series refuse the element when it is added.
std::shared_ptr<TestRtChartElement> Probe(const char* name, float x, float y, int valid = 1)
{
    auto element = std::make_shared<TestRtChartElement>();
    element->SetName(name);
    element->point = VecFloat2(x, y);
    element->valid = valid;
    return element;
}

// Index 0 from the front up to Size, so this lists the elements in order.
std::vector<std::string> Names(const CChartSeriesContain& series)
{
    std::vector<std::string> names;
    for (int i = 0; i < series.Size(); ++i)
        names.push_back(series.At(i, 0)->Name().c_str());
    return names;
}

// The cast assumes every element in the series is a test probe.
TestRtChartElement* ProbeAt(const CChartSeriesContain& series, int i)
{
    return static_cast<TestRtChartElement*>(series.At(i, 0).get());
}

void ReadItem(CChartSeriesContain& series, const char* xml, ICoordList* list)
{
    ChartItems items(xml);
    // ASSERT in a void helper ends only the helper, and the calling test goes on.
    ASSERT_TRUE(items.loaded);
    series.OnParseItemData(items.First(), list);
}

}  // namespace

TEST(CChartSeriesContain, FormulaItemsMakeOneElementPerSample)
{
    ScopedCommaLocale comma;  // the texts are parsed back: they must not depend on the locale
    Systems systems;
    CChartSeriesContain series;
    // linespace 0,10,11 gives eleven samples, x = 0, 1, ..., 10, with y = x*x.
    ReadItem(series,
             "<MathExpr class='TestRtChartElement' value='x*x' linespace='0,10,11' Coord='c' name='p'/>",
             &systems);
    ASSERT_EQ(series.Size(), 11);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        TestRtChartElement* element = ProbeAt(series, i);
        char x[32], y[32];
        // Expected texts use a dot and six decimals, even under the comma locale.
        std::snprintf(x, sizeof(x), "%d.000000", i);
        std::snprintf(y, sizeof(y), "%d.000000", i * i);
        EXPECT_EQ(element->Attribute("v1"), x);
        EXPECT_EQ(element->Attribute("v2"), y);
        EXPECT_EQ(element->point.y, float(i * i));
        // Every attribute of the item arrives first, in document order, and no "end".
        EXPECT_EQ(element->attributes.front(), "class=TestRtChartElement");
        EXPECT_EQ(element->Attribute("Coord"), "c");
        EXPECT_EQ(element->Attribute("end"), "");
        // Each element made from a formula points its data label back at the series.
        EXPECT_EQ(element->GetDataLabelInfo(), static_cast<CChartDataLabel*>(&series));
    }
}

TEST(CChartSeriesContain, FormulaItemsThatMakeNothing)
{
    // Counts below 2 make nothing, and fractional counts are cut (1.9 to 1, 2.5 to 2). The Coord
    // must name a chart coordinate system, and the formula must compile. The class must name an
    // element class rather than a series, the elements must be valid, and the tag must be
    // MathExpr.
    const struct {
        const char* name;
        const char* xml;
        int count;
    } cases[] = {
        {"count 1", "<MathExpr class='TestRtChartElement' value='x' linespace='0,10,1' Coord='c'/>", 0},
        {"count 1.9 is 1", "<MathExpr class='TestRtChartElement' value='x' linespace='0,10,1.9' Coord='c'/>", 0},
        {"count 2.5 is 2", "<MathExpr class='TestRtChartElement' value='x' linespace='5,5,2.5' Coord='c'/>", 2},
        {"same start and end", "<MathExpr class='TestRtChartElement' value='X+1' linespace='5,5,3' Coord='c'/>", 3},
        {"no Coord", "<MathExpr class='TestRtChartElement' value='x' linespace='0,10,4'/>", 0},
        {"unknown Coord", "<MathExpr class='TestRtChartElement' value='x' linespace='0,10,4' Coord='d'/>", 0},
        {"Coord of another kind", "<MathExpr class='TestRtChartElement' value='x' linespace='0,10,4' Coord='t'/>", 0},
        {"no value", "<MathExpr class='TestRtChartElement' linespace='0,10,4' Coord='c'/>", 0},
        {"formula that does not compile", "<MathExpr class='TestRtChartElement' value='x*(' linespace='0,1,4' Coord='c'/>", 0},
        {"unknown element class", "<MathExpr class='Nothing' value='x' linespace='0,1,4' Coord='c'/>", 0},
        {"a series class as element", "<MathExpr class='CChartSeries' value='x' linespace='0,1,4' Coord='c'/>", 0},
        {"invalid elements", "<MathExpr class='TestRtChartElement' valid='0' value='x' linespace='0,1,4' Coord='c'/>", 0},
        {"unknown tag", "<Other class='TestRtChartElement' value='x' linespace='0,1,4' Coord='c'/>", 0},
    };
    // Returns a transform that is not a chart coordinate system for "t", to check that the kind of
    // the named system is tested.
    struct WithOther : Systems {
        PathTransform* FindCChartCoordinate(const TnStringA& name) override
        {
            return name == TnStringA("t") ? &other : Systems::FindCChartCoordinate(name);
        }
        OtherTransform other;
    } systems;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CChartSeriesContain series;
        ReadItem(series, c.xml, &systems);
        EXPECT_EQ(series.Size(), c.count);
        // Only the cases with start and end both at 5 make elements, so every x text is 5.
        for (int i = 0; i < series.Size(); ++i)
            EXPECT_EQ(ProbeAt(series, i)->Attribute("v1"), "5.000000");
    }
}

TEST(CChartSeriesContain, FormulaCountsAreCutAtTheLimit)
{
    Systems systems;
    CChartSeriesContain series;
    ReadItem(series, "<MathExpr class='CChartElement' value='1' linespace='0,1,1e12' Coord='c'/>", &systems);
    EXPECT_EQ(series.Size(), CChartSeriesContain::kMaxFormulaElements);
}

TEST(CChartSeriesContain, ElementItemsGetAttributesThenEndAndAreCheckedByKind)
{
    Systems systems;
    CChartSeriesContain series;
    // Of these items only "a" is kept: invalid elements, a series class, a control class and a
    // missing class are all refused.
    ReadItem(series, "<CChartElement class='TestRtChartElement' name='a' v1='2*3'/>", &systems);
    ReadItem(series, "<CChartElement class='TestRtChartElement' name='bad' valid='0'/>", &systems);
    ReadItem(series, "<CChartElement class='TestRtChartSeries' name='series'/>", &systems);
    ReadItem(series, "<CChartElement class='CChartViewUI' name='control'/>", &systems);
    ReadItem(series, "<CChartElement name='no class'/>", &systems);
    ASSERT_EQ(Names(series), std::vector<std::string>{"a"});
    // Attributes arrive in document order, followed by an "end" with an empty value.
    EXPECT_EQ(ProbeAt(series, 0)->attributes,
              (std::vector<std::string>{"class=TestRtChartElement", "name=a", "v1=2*3", "end="}));
    EXPECT_EQ(series.FindChartElement("a"), series.At(0, 0).get());
    // Lookup by name is exact, so "A" and an empty name find nothing.
    EXPECT_EQ(series.FindChartElement("A"), nullptr);
    EXPECT_EQ(series.FindChartElement(""), nullptr);
}

TEST(CChartSeriesContain, IndexOperations)
{
    CChartSeriesContain series;
    for (const char* name : {"a", "b", "c", "d", "e"})
        series.Add(Probe(name, 0, 0));
    series.Add(Probe("invalid", 0, 0, 0));
    series.Add(nullptr);
    // The invalid probe and the null pointer were not added.
    EXPECT_EQ(series.Size(), 5);

    // With fromEnd 0, index counts from the front within 0 to Size - 1. With fromEnd 1, 0 is the
    // last element and negative indices step back, so -1 gives d, -4 gives a, and -5 or 1 gives
    // nothing.
    const struct {
        int index, fromEnd;
        const char* name;  // null: empty
    } at[] = {{0, 0, "a"}, {4, 0, "e"}, {5, 0, nullptr}, {-1, 0, nullptr}, {0, 1, "e"},
              {-4, 1, "a"}, {-5, 1, nullptr}, {1, 1, nullptr}, {-1, 1, "d"}};
    for (const auto& c : at) {
        SCOPED_TRACE(std::to_string(c.index) + " from end " + std::to_string(c.fromEnd));
        auto element = series.At(c.index, c.fromEnd);
        if (!c.name) {
            EXPECT_FALSE(element);
            continue;
        }
        ASSERT_TRUE(element);
        EXPECT_STREQ(element->Name().c_str(), c.name);
    }

    // Delete cuts the count at the end, and a count of zero or less or an index outside the
    // elements leaves everything in place.
    const struct {
        const char* name;
        int index, count;
        std::vector<std::string> left;
    } deletes[] = {
        {"count cut at the end", 2, 100, {"a", "b"}},
        {"negative count", 1, -1, {"a", "b", "c", "d", "e"}},
        {"zero count", 1, 0, {"a", "b", "c", "d", "e"}},
        {"index past the end", 5, 1, {"a", "b", "c", "d", "e"}},
        {"negative index", -1, 2, {"a", "b", "c", "d", "e"}},
        {"middle", 1, 2, {"a", "d", "e"}},
    };
    for (const auto& c : deletes) {
        SCOPED_TRACE(c.name);
        CChartSeriesContain s;
        for (const char* name : {"a", "b", "c", "d", "e"})
            s.Add(Probe(name, 0, 0));
        s.Delete(c.index, c.count);
        EXPECT_EQ(Names(s), c.left);
    }

    // Insert takes an invalid element too, but only before an existing one.
    series.Insert(0, Probe("invalid", 0, 0, 0));
    series.Insert(6, Probe("past", 0, 0));
    series.Insert(-1, Probe("negative", 0, 0));
    EXPECT_EQ(Names(series), (std::vector<std::string>{"invalid", "a", "b", "c", "d", "e"}));
    // An inserted element also gets the series as its data label source.
    EXPECT_EQ(series.At(0, 0)->GetDataLabelInfo(), static_cast<CChartDataLabel*>(&series));
    // The first element is moved behind all the others.
    series.MoveFirstEleToEnd();
    EXPECT_EQ(Names(series), (std::vector<std::string>{"a", "b", "c", "d", "e", "invalid"}));
}

TEST(CChartSeriesContain, ConvToPathJoinsTheLogicalPoints)
{
    using V = StoredVertex;
    // The move added at 9,9 is stored with command 1 and each appended point with command 2. Step
    // repeats the first point, then goes across to the next x at the previous y, then up. Reversed
    // walks from the last point back. With no points, or a B-spline of one point, only the move
    // remains.
    const struct {
        const char* name;
        LineMode mode;
        int reverse;
        std::vector<VecFloat2> points;
        std::vector<V> path;
    } cases[] = {
        {"step", LineModeStep, 0, {{0, 0}, {1, 2}}, {{9, 9, 1}, {0, 0, 2}, {0, 0, 2}, {1, 0, 2}, {1, 2, 2}}},
        {"step reversed", LineModeStep, 1, {{0, 0}, {1, 2}}, {{9, 9, 1}, {1, 2, 2}, {1, 2, 2}, {0, 2, 2}, {0, 0, 2}}},
        {"straight", LineModeLine, 0, {{0, 0}, {1, 2}, {3, 1}}, {{9, 9, 1}, {0, 0, 2}, {1, 2, 2}, {3, 1, 2}}},
        {"no line still lists the points", LineModeNone, 0, {{5, 6}}, {{9, 9, 1}, {5, 6, 2}}},
        {"B-spline of one point", LineModeBSpline, 0, {{5, 6}}, {{9, 9, 1}}},
        {"no points", LineModeStep, 0, {}, {{9, 9, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CChartSeriesContain series;
        for (const VecFloat2& p : c.points)
            series.Add(Probe("p", p.x, p.y));
        GPathStorage path;
        path.PathMoveTo(9, 9);  // the points are appended as line-to vertices
        series.ConvToPath(&path, c.mode, c.reverse, 0);
        EXPECT_EQ(StoredVertices(path), c.path);
    }
    // A B-spline starts with a move and passes near the end points.
    CChartSeriesContain series;
    for (const VecFloat2& p : {VecFloat2(0, 0), VecFloat2(10, 10), VecFloat2(20, 0)})
        series.Add(Probe("p", p.x, p.y));
    GPathStorage path;
    // On an empty path the B-spline starts with its own move near the first point and adds many
    // sampled vertices.
    series.ConvToPath(&path, LineModeBSpline, 0, 0);
    ASSERT_GT(path.size(), 10u);
    EXPECT_EQ(path[0].cmd, unsigned(PathCmdMoveTo));
    EXPECT_NEAR(path[0].x, 0, 0.5);
    // Called with a null path only to show that the call returns without a target.
    series.ConvToPath(nullptr, LineModeBSpline, 0, 0);
}

TEST(CChartSeries, ShadowTexts)
{
    // Groups are split by ';' and need six numbers, so "1,1" is dropped. A seventh token "inset"
    // marks the shadow inset, "alphaN" keeps the shape's colour with alpha N, and "#RRGGBB" sets
    // the colour. Otherwise the colour is black at alpha 125.
    const struct {
        const char* name;
        const char* text;
        int count;
        bool inset, useColour;
        GColor colour;
    } cases[] = {
        {"inset, second group too short", "2,2,4,4,0,0,inset;1,1", 1, true, true, GColor(0, 0, 0, 125)},
        {"alpha keeps the shape's colour", "2,2,4,4,0,0,alpha60", 1, false, false, GColor(0, 0, 0, 60)},
        {"a colour replaces the colour", "2,2,4,4,0,0,#FF0000", 1, false, true, GColor(255, 0, 0, 255)},
        {"two groups", "1,1,1,1,0,0;2,2,2,2,0,0", 2, false, true, GColor(0, 0, 0, 125)},
        {"empty", "", 0, false, true, GColor()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CChartSeries series;
        series.ShellSeriesAttribute("shadow", "3,3,3,3,0,0", nullptr);  // replaced, not added to
        // The upper-case name shows the attribute name is matched without case.
        series.ShellSeriesAttribute("SHADOW", c.text, nullptr);
        ASSERT_EQ(series.GetShadows().Count(), c.count);
        if (!c.count)
            continue;
        const ShadowInfo* s = series.GetShadows().GetShadows(0);
        // Each case starts with a one-digit x offset.
        EXPECT_EQ(s->offsetX, c.text[0] - '0');
        EXPECT_EQ(s->inset != 0, c.inset);
        EXPECT_EQ(s->useColour != 0, c.useColour);
        EXPECT_EQ(s->colour, c.colour);
    }
}

TEST(CChartSeries, BaseAttributes)
{
    CChartSeries series;
    series.ShellSeriesAttribute("Name", "prices", nullptr);
    // The ID text is evaluated, so 6*7 gives 42.
    series.ShellSeriesAttribute("seriesID", "6*7", nullptr);
    series.ShellSeriesAttribute("show-label", "true", nullptr);
    series.ShellSeriesAttribute("visible", "no", nullptr);
    EXPECT_STREQ(series.SeriesName(), "prices");
    EXPECT_EQ(series.SeriesID(), 42u);
    EXPECT_EQ(series.IsShowDataLabel(), 1);
    // "no" leaves the series visible, and only "false" hides it.
    EXPECT_EQ(series.IsVisable(), 1);  // only a false value hides
    series.ShellSeriesAttribute("visible", "false", nullptr);
    EXPECT_EQ(series.IsVisable(), 0);
}

TEST(CChartSeriesContain, PaintsOncePerShadowThenPlainlyAndOrsTheAnswers)
{
    CChartSeriesContain series;
    series.ShellSeriesAttribute("shadow", "1,1,1,1,0,0;2,2,2,2,0,0", nullptr);
    auto a = Probe("a", 0, 0);
    auto b = Probe("b", 0, 0);
    a->answer = 1;
    b->answer = 4;
    series.Add(a);
    series.Add(b);
    ChartJournal().clear();
    RecordingSurface surface(50, 50);
    series.OnPaintSeries(&surface, RECT{0, 0, 50, 50}, nullptr);
    // Two shadows give three rounds: each element once per shadow between BeginShadow and
    // EndShadow, then once plainly.
    EXPECT_EQ(ChartJournal(), (std::vector<std::string>{"element a", "element b", "element a", "element b",
                                                         "element a", "element b"}));
    EXPECT_EQ(surface.Ops(), (std::vector<std::string>{"BeginShadow", "EndShadow", "BeginShadow", "EndShadow"}));
    ChartJournal().clear();
    // The message reaches every element, and the answers 1 and 4 are ORed into 5.
    EXPECT_EQ(series.OnNotifyMessage(nullptr, 2130, 0, 0), 5);
    EXPECT_EQ(ChartJournal(), (std::vector<std::string>{"element a 2130", "element b 2130"}));
    std::vector<double> ys{9};
    series.GetValueY(ys, 0);
    // One value per element is appended after the existing 9, and both probes sit at y 0.
    EXPECT_EQ(ys, (std::vector<double>{9, 0, 0}));
}
