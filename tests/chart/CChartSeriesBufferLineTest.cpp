#include "chart/CChartSeriesBufferLine.h"

#include "chart/CChartCoordinate.h"
#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace TNC;

namespace {

using Points = std::vector<std::pair<double, double>>;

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
    EXPECT_EQ(answers, (std::vector<int>{0, 0, 1, 0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(fronts, (std::vector<int>{0, 0, 1, 1, 1, 0, 0, 0, 1}));
    EXPECT_EQ(series.GetFrontBufferPointLength(), 3);
    // Only buffers 0 and 1 exist.
    series.SetFirstPos(2, 1);
    series.SetFirstPos(-1, 1);
    double lo = 100, hi = -100;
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
