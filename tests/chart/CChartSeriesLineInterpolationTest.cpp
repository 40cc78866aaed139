/*
 * Tests the interpolation line series over a plain coordinate system whose values are pixels. Each
 * Curve attaches that system, sets the sample count and line mode, adds control points, and then
 * binds a counting action. The tests cover the sampled curve, double clicks that add points on the
 * sample grid, and dragging that is held between neighbours. They also cover point items read from
 * markup, the sample-count limit, and partial repaints (clipped, or into an offset buffer) that
 * must match a whole paint pixel for pixel.
 */
#include "chart/CChartSeriesLineInterpolation.h"

#include "chart/CChartCoordinate.h"
#include "framework/UIMessage.h"
#include "support/ChartProbes.h"
#include "support/RecordingSurface.h"
#include "surface/GMemorySurface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace TNC;

namespace {

// Counts DoAction calls, so runs tells how many edits after binding notified the action.
struct Counter : IActionNotify {
    int runs = 0;
    int DoAction() override { return ++runs; }
};

// Over a plain system: values are pixels.
struct Curve {
    CChartCoordinate plain;
    CChartSeriesLineInterpolation series;
    std::shared_ptr<Counter> actions = std::make_shared<Counter>();
    explicit Curve(const std::vector<VecFloat2>& points, const char* samples = "5")
    {
        series.Attach(&plain);
        series.ShellSeriesAttribute("sample-count", samples, nullptr);
        series.ShellSeriesAttribute("line-mode", "line", nullptr);
        for (const VecFloat2& p : points)
            series.AddControlPoint(p);
        // Bound last, so runs counts only what a test does after construction, not the points
        // added here.
        series.BindAction(actions);
    }
    // Delivers a double click at pixel (x, y) straight to the series' message handler, with no
    // control involved.
    void DoubleClick(int x, int y) { series.OnNotifyMessage(nullptr, UIMSG_BUTTONDBLCLK, 2, UIPackPoint(x, y)); }
    std::vector<float> Xs() const
    {
        std::vector<float> xs;
        for (const VecFloat2& p : series.GetControlPoints())
            xs.push_back(p.x);
        return xs;
    }
};

}  // namespace

TEST(CChartSeriesLineInterpolation, SamplesTheCurveAcrossTheRange)
{
    Curve curve({{10, 40}, {90, 60}});
    RecordingSurface s(200, 200);
    curve.series.OnPaintSeries(&s, RECT{0, 0, 200, 200}, nullptr);
    std::vector<double> xs;
    for (const auto& call : s.Of("DrawPath"))
        for (const auto& p : call.points)
            xs.push_back(p.x);
    // Five samples over 0 to 100 give a step of 100 / (5 - 1) = 25, so the curve spans the whole
    // range even though the points lie at 10 and 90.
    EXPECT_EQ(xs, (std::vector<double>{0, 25, 50, 75, 100}));
    // No samples: no curve, markers still.
    Curve none({{10, 40}, {90, 60}}, "0");
    RecordingSurface t(200, 200);
    none.series.OnPaintSeries(&t, RECT{0, 0, 200, 200}, nullptr);
    EXPECT_TRUE(t.Of("DrawPath").empty());
    // Other draw calls remain, which are the control-point markers.
    EXPECT_FALSE(t.calls.empty());
}

TEST(CChartSeriesLineInterpolation, DoubleClicksAddPointsOnTheSampleGrid)
{
    struct Case {
        const char* name;
        std::vector<VecFloat2> points;
        const char* samples;
        std::vector<int> clicks;
        std::vector<float> xs;
        int runs;
    };
    // First case: a click at 37 snaps to grid x 25 and is inserted between 10 and 90, running the
    // action once; 30 snaps to 25 again and adds nothing. Second: the existing point at 25.5 keeps
    // 25 from being added. Third: with a single point the click x is kept unsnapped and no action
    // runs.
    const Case cases[] = {
        {"37 snaps to 25, a second click near it adds none", {{10, 40}, {90, 60}}, "5", {37, 30}, {10, 25, 90}, 1},
        {"a point at 25.5 blocks 25", {{10, 40}, {25.5f, 50}, {90, 60}}, "5", {37}, {10, 25.5f, 90}, 0},
        {"fewer than two points: taken as they are", {{10, 40}}, "5", {37}, {10, 37}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Curve curve(c.points, c.samples);
        for (int x : c.clicks)
            curve.DoubleClick(x, 50);
        EXPECT_EQ(curve.Xs(), c.xs);
        EXPECT_EQ(curve.actions->runs, c.runs);
    }
    // With sample count 4 (step 33.33...) a point at 33.33... does not block the same grid x.
    Curve thirds({{10, 40}, {float(100.0 / 3), 50}, {90, 60}}, "4");
    thirds.DoubleClick(34, 50);
    EXPECT_EQ(thirds.Xs().size(), 4u);
}

TEST(CChartSeriesLineInterpolation, DraggingKeepsAPointBetweenItsNeighbours)
{
    Curve curve({{10, 10}, {20, 20}, {30, 30}});
    // Pressing on (10, 10) hits the first control point; the handler answers 1 and selects index
    // 0.
    EXPECT_EQ(curve.series.OnNotifyMessage(nullptr, UIMSG_BUTTONDOWN, 2, UIPackPoint(10, 10)), 1);
    EXPECT_EQ(curve.series.GetSelectedIndex(), 0);
    EXPECT_EQ(curve.series.OnNotifyMessage(nullptr, UIMSG_MOUSEMOVE, 2, UIPackPoint(50, 12)), 1);
    // The move asks for x 50, but the point is held just below its right neighbour at 20.
    EXPECT_FLOAT_EQ(curve.Xs()[0], 19.999f);
    EXPECT_EQ(curve.actions->runs, 1);
    curve.series.OnNotifyMessage(nullptr, UIMSG_MOUSELEAVE, 0, 0);
    // Leaving the control clears the selection.
    EXPECT_EQ(curve.series.GetSelectedIndex(), -1);
}

TEST(CChartSeriesLineInterpolation, PointItemsNeedBothValues)
{
    CChartSeriesLineInterpolation series;
    // Only the first item carries both x and y, and its y expression 2*3 is evaluated to 6.
    ChartItems items(R"(<S><point x="1" y="2*3"/><POINT x="5"/><point y="4"/></S>)");
    for (XMLItemA* child = items.First()->FirstChild(); child; child = child->NextSibling())
        series.OnParseItemData(child, nullptr);
    ASSERT_EQ(series.GetControlPoints().size(), 1u);
    EXPECT_EQ(series.GetControlPoints()[0].y, 6);
    series.ShellSeriesAttribute("sample-count", "1e12", nullptr);
    // A count of 1e12 is cut to the series limit.
    EXPECT_EQ(series.GetSampleCount(), CChartSeriesLineInterpolation::kMaxSamples);
}

// A window repaints part of itself with the clip box on the dirty rectangle, or into a buffer of
// that rectangle alone with the origin moved: the curve shows there the pixels of a whole paint.
TEST(CChartSeriesLineInterpolation, ACurveRepaintedInPartShowsItsWholePixels)
{
    Curve curve({{10, 40}, {35, 170}, {60, 20}, {90, 120}}, "81");
    curve.series.ShellSeriesAttribute("range-x", "5,95", nullptr);
    curve.series.ShellSeriesAttribute("pen", "size:2;color:#D08A1E", nullptr);
    const RECT chart{0, 0, 100, 200};
    // Axis positions are computed for the chart rectangle before any paint.
    curve.plain.OnCalcAxisPosition(chart);
    auto paint = [&](GSurface& surface) { curve.series.OnPaintSeries(&surface, chart, nullptr); };
    // Reads a 32-bit pixel through the row stride; memcpy avoids an unaligned load.
    auto pixel = [](GSurface& surface, int x, int y) {
        uint32_t p;
        std::memcpy(&p, surface.Buffer() + size_t(y) * surface.Stride() + size_t(x) * 4, 4);
        return p;
    };
    GMemorySurface whole(100, 200);
    paint(whole);
    // A box across the curve, a one-row strip, a one-column strip and a box near the right edge.
    const RECT parts[] = {{21, 37, 58, 94}, {0, 101, 100, 102}, {47, 0, 48, 200}, {63, 11, 97, 160}};
    for (const RECT& r : parts) {
        SCOPED_TRACE(testing::Message() << "part " << r.left << "," << r.top << " to " << r.right << "," << r.bottom);
        const int w = r.right - r.left, h = r.bottom - r.top;
        GMemorySurface back(100, 200), own(w, h);
        // A full-size surface that only lets the part through its clip box.
        back.SetClipBox(r.left, r.top, w, h, true);
        paint(back);
        // A part-sized surface whose origin is shifted, so chart pixel (r.left, r.top) lands at
        // (0, 0).
        own.SetViewportOrg(-r.left, -r.top);
        paint(own);
        int lit = 0, differ = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                lit += pixel(whole, x, y) != 0;
                differ += pixel(back, x, y) != pixel(whole, x, y);
                differ += pixel(own, x - r.left, y - r.top) != pixel(whole, x, y);
            }
        // Each part must hold curve pixels, so a zero difference is not trivially met by empty
        // areas.
        EXPECT_GT(lit, 0);
        EXPECT_EQ(differ, 0);
    }
}
