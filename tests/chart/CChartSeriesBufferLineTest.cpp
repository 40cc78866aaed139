/*
 * Checks the streaming line series in four parts. One is a fixed-capacity ring that overwrites its
 * oldest reading and draws from it. Another is a double buffer that swaps when its back buffer
 * fills. The others are an error-bar line and the column-at-a-time gathering of dense points.
 * InitVector1Data sets the capacity along with x values from a start and a step, and AppendValue2
 * adds y readings. A plain CChartCoordinate passes values through as pixels, so painted paths
 * compare directly against the numbers. The last test instead compares against
 * CChartSeriesAttachLine over the same vectors.
 */
#include "chart/CChartSeriesBufferLine.h"

#include "chart/CChartCoordinate.h"
#include "chart/CChartSeriesLine.h"
#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

using namespace TNC;

namespace {

using Points = std::vector<std::pair<double, double>>;

// Gathers the vertices of every DrawPath call, in call order.
Points PathOf(const RecordingSurface& s)
{
    Points out;
    for (const auto& call : s.Of("DrawPath"))
        for (const auto& p : call.points)
            out.push_back({p.x, p.y});
    return out;
}

template <class Series>
RecordingSurface Paint(Series& series)
{
    RecordingSurface s(100, 100);
    series.OnPaintSeries(&s, RECT{0, 0, 100, 100}, nullptr);
    return s;
}

}  // namespace

// Capacity 3 with x values 0, 1, 2. Four readings overwrite slot 0, so the ring holds 4, 2, 3 with
// its oldest at slot 1, and the path pairs x 0, 1, 2 with 2, 3, 4. The reported range still
// reaches 1, the reading that was overwritten.
TEST(CChartSeriesBufferLine, TheRingOverwritesTheOldestAndDrawsItFirst)
{
    CChartCoordinate plain;
    CChartSeriesBufferLine series(&plain);
    series.ShellSeriesAttribute("line-mode", "line", nullptr);
    series.InitVector1Data(3, 0, 1);
    EXPECT_EQ(series.GetCapacity(), 3);
    for (double y : {1, 2, 3, 4})
        series.AppendValue2(y, 1);
    EXPECT_EQ(series.GetVector2(), (std::vector<double>{4, 2, 3}));
    EXPECT_EQ(series.GetFirstPos(), 1u);
    EXPECT_EQ(PathOf(Paint(series)), (Points{{0, 2}, {1, 3}, {2, 4}}));
    double lo = 0, hi = 0;
    series.GetRangeV2(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 4);
}

// The setter ignores 0 yet wraps 7 to 7 % 3 = 1. The first-pos attribute takes 0 and wraps 1000 to
// 1000 % 3 = 1. Ten more readings leave the size at 3 and the oldest position inside the ring.
TEST(CChartSeriesBufferLine, FirstPositionsStayInsideTheRing)
{
    CChartCoordinate plain;
    CChartSeriesBufferLine series(&plain);
    series.InitVector1Data(3, 0, 1);
    for (double y : {1, 2, 3, 4})
        series.AppendValue2(y, 0);
    series.SetFirstPos(0);  // ignored
    EXPECT_EQ(series.GetFirstPos(), 1u);
    series.ShellSeriesAttribute("first-pos", "0", nullptr);  // taken
    EXPECT_EQ(series.GetFirstPos(), 0u);
    series.ShellSeriesAttribute("first-pos", "1000", nullptr);
    EXPECT_EQ(series.GetFirstPos(), 1000u % 3);
    series.SetFirstPos(7);
    EXPECT_EQ(series.GetFirstPos(), 1u);
    for (int i = 0; i < 10; ++i)
        series.AppendValue2(i, 0);
    EXPECT_EQ(series.GetVector2().size(), 3u);
    EXPECT_LT(series.GetFirstPos(), 3u);
}

// A capacity of 2 does not limit pairs: all three are stored. A null x array and a count of -1
// store nothing more, and after the clear nothing at all is painted.
TEST(CChartSeriesBufferLine, PairsIgnoreTheCapacityAndXAloneDrawsNothing)
{
    CChartCoordinate plain;
    CChartSeriesBufferLine series(&plain);
    series.ShellSeriesAttribute("capacity", "2", nullptr);
    series.ShellSeriesAttribute("text", "last", nullptr);
    series.ShellSeriesAttribute("line-mode", "line", nullptr);
    const double xs[] = {1, 2, 3}, ys[] = {4, 5, 6};
    series.AppendValuePairs(xs, ys, 3, 0);
    EXPECT_EQ(series.GetVector1().size(), 3u);
    EXPECT_EQ(series.GetVector2().size(), 3u);
    series.AppendValuePairs(nullptr, ys, 3, 0);
    series.AppendVectorValue2(ys, -1, 0);
    EXPECT_EQ(series.GetVector2().size(), 3u);
    series.Clear(1);
    EXPECT_TRUE(Paint(series).calls.empty());  // x values but no y: not even the text
}

TEST(CChartSeriesDoubleBufferLine, SwapsAfterEveryFullBuffer)
{
    CChartCoordinate plain;
    CChartSeriesDoubleBufferLine series(&plain);
    series.ShellSeriesAttribute("capacity", "3", nullptr);
    std::vector<int> answers, fronts;
    for (int i = 0; i < 9; ++i) {
        answers.push_back(series.AppendBackValue2AndAutoSwap(i));
        fronts.push_back(series.GetFrontBufferIndex());
    }
    // Readings go to the back buffer, buffer 1 at first. Every third reading fills it; the call
    // then answers 1 and that buffer becomes the front. So 0, 1, 2 fill buffer 1, then 3, 4, 5
    // fill buffer 0, then 6, 7, 8 fill buffer 1 again.
    EXPECT_EQ(answers, (std::vector<int>{0, 0, 1, 0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(fronts, (std::vector<int>{0, 0, 1, 1, 1, 0, 0, 0, 1}));
    EXPECT_EQ(series.GetFrontBufferPointLength(), 3);
    // Only buffers 0 and 1 exist.
    series.SetFirstPos(2, 1);
    series.SetFirstPos(-1, 1);
    double lo = 100, hi = -100;
    // An index past both buffers leaves lo and hi as given, as the unchanged 100 shows.
    series.GetVectorV2Range(5, lo, hi);
    EXPECT_EQ(lo, 100);
    series.GetVectorV2Range(-1, lo, hi);
    EXPECT_EQ(lo, 3);
    EXPECT_EQ(hi, 5);  // buffer 0 holds 3, 4, 5
    // The front buffer is drawn from its oldest value.
    series.InitVector1Data(3, 0, 10);
    series.ShellSeriesAttribute("line-mode", "line", nullptr);
    EXPECT_EQ(PathOf(Paint(series)), (Points{{0, 6}, {10, 7}, {20, 8}}));
}

// x values 10 and 30. The reading 10 with an error of 2 widens the range to 10 - 2 .. 10 + 2.
TEST(CChartSeriesLineErrorBar, RangeAndBars)
{
    CChartCoordinate plain;
    CChartSeriesLineErrorBar series(&plain);
    series.ShellSeriesAttribute("line-mode", "none", nullptr);
    series.ShellSeriesAttribute("mark-type", "circle", nullptr);
    series.InitVector1Data(2, 10, 20);
    series.AppendValue2(10, 2, 1);
    double lo = 0, hi = 0;
    series.GetRangeV2(lo, hi);
    EXPECT_EQ(lo, 8);
    EXPECT_EQ(hi, 12);
    const size_t withBar = Paint(series).Of("Line").size();
    EXPECT_EQ(withBar, 4u);  // two whiskers, two stems
    series.Clear(1);
    series.AppendValue2(10, 0, 1);
    EXPECT_TRUE(Paint(series).Of("Line").empty());  // an error of 0: the marker only
}

namespace {

// A system that is an affine map given as numbers.
struct AffineMap : CChartCoordinate {
    // Coefficients in the order x0, x per x, x per y, y0, y per x, y per y; Transform applies them
    // and GetAffineMap copies them out, answering 1.
    double a[6];
    AffineMap(double x0, double xs, double y0, double ys) : a{x0, xs, 0, y0, 0, ys} {}
    int GetAffineMap(double (&m)[6]) override
    {
        std::copy(a, a + 6, m);
        return 1;
    }
    void Transform(double* x, double* y) override
    {
        const double vx = *x, vy = *y;
        *x = a[0] + a[1] * vx + a[2] * vy;
        *y = a[3] + a[4] * vx + a[5] * vy;
    }
};

// The bars of a painting: left, top, bottom.
std::vector<std::array<double, 3>> BarsOf(const RecordingSurface& s)
{
    // Each FillPath is one bar, reduced to its smallest x and its y extent, starting from
    // sentinels that any vertex replaces.
    std::vector<std::array<double, 3>> bars;
    for (const auto& call : s.Of("FillPath")) {
        std::array<double, 3> bar{1e300, 1e300, -1e300};
        for (const auto& p : call.points) {
            bar[0] = std::min(bar[0], double(p.x));
            bar[1] = std::min(bar[1], double(p.y));
            bar[2] = std::max(bar[2], double(p.y));
        }
        bars.push_back(bar);
    }
    return bars;
}

}  // namespace

// Dense sorted points in an affine plane are gathered a column at a time, from runs of indexes
// (their ends searched for from the last run's length) and the extremes of their values; the
// bars must be those of the point-by-point walk (the attached series over the same numbers),
// around a wrapped ring, over unevenly spaced x and with non-finite readings anywhere in a run.
TEST(CChartSeriesBufferLine, ColumnRunsGiveTheBarsOfThePointByPointWalk)
{
    const int capacity = 50000;
    // A slow sine between 10 and 90, plus a jitter of 0 to 12 from i * 7919 % 13, so neighbouring
    // readings differ within a column.
    auto wave = [](int i) { return 50 + 40 * std::sin(i * 0.0007) + (i * 7919 % 13); };
    struct Case {
        const char* name;
        std::function<void(CChartSeriesBufferLine&)> fill;
    };
    const Case cases[] = {
        {"a wrapped ring with a NaN and an infinity",
         [&](CChartSeriesBufferLine& s) {
             // 50000 x values over 0..100, with 100 mapped to 370 pixels, put about 135 readings
             // in each pixel column.
             s.InitVector1Data(capacity, 0, 100.0 / capacity);
             // The 12345 readings past the capacity wrap the ring; reading 20000 is NaN and
             // reading 30011 is infinite.
             for (int i = 0; i < capacity + 12345; ++i)
                 s.AppendValue2(i == 20000 ? std::nan("") : i == 30011 ? HUGE_VAL : wave(i), 0);
         }},
        {"a ring wrapped inside a column's run, non-finite readings first and last in runs",
         [&](CChartSeriesBufferLine& s) {
             s.InitVector1Data(capacity, 0, 100.0 / capacity);
             // Pixel column 11 holds points 136 .. 270; the ring wraps before point 200, which
             // reading i is shown as.
             for (int i = 0; i < 2 * capacity - 200; ++i) {
                 // point numbers the readings left in the ring, oldest first. The last of the
                 // 99800 readings is i 99799, so points 0..49999 are readings 49800..99799. The
                 // ring's oldest slot is 99800 % 50000 = 49800, which leaves point 200 at slot 0.
                 const int point = i - (capacity - 200);
                 s.AppendValue2(point == 136 || point == 200 ? std::nan("") : point == 270 ? -HUGE_VAL : wave(i), 0);
             }
         }},
        {"pairs spaced ever more densely, then sparsely",
         [&](CChartSeriesBufferLine& s) {
             std::vector<double> xs, ys;
             for (int i = 0; i < capacity; ++i) {
                 const double t = double(i) / capacity;
                 // Spacing grows from nearly nothing at the start to its widest at x 50, then
                 // narrows again toward 100, so columns hold very different counts.
                 xs.push_back(100 * (t < 0.5 ? t * t * 2 : 1 - (1 - t) * (1 - t) * 2));
                 ys.push_back(i == 777 ? std::nan("") : wave(i));
             }
             s.AppendValuePairs(xs.data(), ys.data(), capacity, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AffineMap plane(10, 3.7, 300, -2);  // x 0..100 over 370 pixels, y up
        CChartSeriesBufferLine streaming(&plane);
        streaming.ShellSeriesAttribute("line-mode", "line", nullptr);
        c.fill(streaming);
        // Reads the same x and y vectors point by point: the reference walk the bars must match.
        CChartSeriesAttachLine attached(&plane, streaming.GetVector1(), streaming.GetVector2());
        attached.ShellSeriesAttribute("line-mode", "line", nullptr);
        attached.SetV2StartPos(int(streaming.GetFirstPos()));  // the ring's oldest reading

        RecordingSurface byColumns(400, 400), byPoints(400, 400);
        streaming.OnPaintSeries(&byColumns, RECT{0, 0, 400, 400}, nullptr);
        attached.OnPaintSeries(&byPoints, RECT{0, 0, 400, 400}, nullptr);
        // Bars are compared as left, top and bottom.
        const auto expected = BarsOf(byPoints), bars = BarsOf(byColumns);
        ASSERT_EQ(bars.size(), expected.size());
        // With 370 pixel columns, more than 360 bars means nearly every column produced one.
        EXPECT_GT(bars.size(), 360u);
        for (size_t i = 0; i < bars.size(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(bars[i][k], expected[i][k], 1e-6) << "bar " << i << " value " << k;
    }
}
