/*
 * Loads statistics figures from layout text into a ChartElementView, paints each on a
 * RecordingSurface and hovers it with MoveOver, then checks the resulting calls, colours and pixel
 * positions. Box plots and candles look up their style by name in the registry that AddStyles
 * fills. With no such style they draw nothing but still answer hit and viewport tests. A candle's
 * body depends on open against close, and a style with kType 1 draws three coloured bars instead.
 * Range bars widen only the first axis's data range, and figures with far-off values must stay on
 * their own side of the chart.
 */
#include "chart/CChartEleStatistics.h"

#include "support/ChartElementView.h"
#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace TNC;

namespace {

// The registry's styles: "box" and two candle kinds.
void AddStyles(CResourceGraphics& registry)
{
    // Box plots name "box" and candles name "sticks" or "bars". The bars style differs only by
    // kType 1, which the tests show drawing three lines in the up or down colour instead of a body
    // with two grey wicks.
    registry.AddBoxPlotStyle("box", std::make_shared<BoxPlotStyle>());
    registry.AddCandlesStyle("sticks", std::make_shared<CandlesStyle>());
    auto bars = std::make_shared<CandlesStyle>();
    bars->kType = 1;
    registry.AddCandlesStyle("bars", bars);
}

std::string Series(const std::string& elements)
{
    // Wraps elements in a container series named "s", the form Load takes them in.
    return R"(<CChartSeries class="CChartSeriesContain" name="s">)" + elements + "</CChartSeries>";
}

// Paints with the whole 460 x 340 surface as the clip and returns the recorded calls.
RecordingSurface Paint(CChartElement* element)
{
    RecordingSurface s(460, 340);
    element->DoPaintElement(&s, GColor(), RECT{0, 0, 460, 340}, nullptr);
    return s;
}

// Colours as the surface records them. The top byte holds 255 minus alpha, so 0 there means
// opaque, as the band and box fills below show with 255 - 100 and 255 - 200.
const uint32_t kUp = 0x0A0FF3, kDown = 0x056E0F, kLine = 0x7D7D7D;

}  // namespace

TEST(CChartEleStatistics, WithoutAStyleNothingIsDrawnButHitAndViewTestsAnswer)
{
    // Two figure kinds without a style attribute, and two naming a style the registry lacks; all
    // four must behave alike.
    const char* const cases[] = {
        R"(<CChartElement class="CChartEleBoxPlot" name="e" Coord="plane" x="40" weight="20" min="10" q1="20" median="30" q3="40" max="50"/>)",
        R"(<CChartElement class="CChartEleBoxPlot" name="e" Coord="plane" boxstyle="nope" x="40" weight="20" min="10" q1="20" median="30" q3="40" max="50"/>)",
        R"(<CChartElement class="CChartEleCandles" name="e" Coord="plane" x="40" weight="20" low="10" high="50" open="20" close="40"/>)",
        R"(<CChartElement class="CChartEleCandles" name="e" Coord="plane" kstyle="nope" x="40" weight="20" low="10" high="50" open="20" close="40"/>)",
    };
    for (const char* item : cases) {
        SCOPED_TRACE(item);
        ChartElementView v;
        AddStyles(v.registry.resources);
        v.Load(Series(item));
        CChartElement* e = v.Element<CChartElement>("e");
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(Paint(e).calls.empty());
        EXPECT_EQ(e->IsViewportArea(), 1);
        // The centre line is x 50: the pointer at x 55 is over it, at x 61 not.
        v.MoveOver(e, v.plane->ViewPointRound(55, 30));
        EXPECT_NE(e->GetNodeState() & ItemState_ChartHot, 0);
        // Being over the element also sets the hit state on its coordinate system. It is reset by
        // hand so the next move shows whether it gets set again.
        EXPECT_EQ(v.plane->GetCoordHitState(), 1);
        v.plane->SetCoordHitState(0);
        v.MoveOver(e, v.plane->ViewPointRound(61, 30));
        EXPECT_EQ(e->GetNodeState() & ItemState_ChartHot, 0);
        EXPECT_EQ(v.plane->GetCoordHitState(), 0);
        // Two refreshes: one on becoming hot, one on losing it.
        EXPECT_EQ(v.host.refreshes, 2);
    }
}

TEST(CChartEleStatistics, CandleBodiesAndBars)
{
    struct Case {
        const char* name;
        const char* style;
        const char* open;
        const char* close;
        const char* bodyOp;  // the body's call, or "" for bars
        uint32_t colour;     // body (or bar) colour
        size_t lines;
    };
    // Each candle has x 40, weight 20, low 10 and high 50, and open against close picks the body.
    // A rising or flat candle is outlined in the up colour, and a falling one is filled in the
    // down colour. Sticks draw two grey wicks beside the body; bars draw three lines and no body.
    const Case cases[] = {
        {"rising: hollow, up colour", "sticks", "20", "40", "DrawPath", kUp, 2},
        {"open = close: hollow, up colour", "sticks", "30", "30", "DrawPath", kUp, 2},
        {"falling: filled, down colour", "sticks", "40", "20", "FillPath", kDown, 2},
        {"bars rising", "bars", "20", "40", "", kUp, 3},
        {"bars falling", "bars", "40", "20", "", kDown, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartElementView v;
        AddStyles(v.registry.resources);
        v.Load(Series(
            std::string(
                R"(<CChartElement class="CChartEleCandles" name="e" Coord="plane" x="40" weight="20" low="10" high="50")") +
            " kstyle=\"" + c.style + "\" open=\"" + c.open + "\" close=\"" + c.close + "\"/>"));
        const RecordingSurface s = Paint(v.Element<CChartElement>("e"));
        const auto lines = s.Of("Line");
        ASSERT_EQ(lines.size(), c.lines);
        for (const auto& line : lines)
            EXPECT_EQ(line.colour, *c.bodyOp ? kLine : c.colour);
        if (*c.bodyOp) {
            ASSERT_EQ(s.Of(c.bodyOp).size(), 1u);
            EXPECT_EQ(s.Of(c.bodyOp)[0].colour, c.colour);
        }
    }
}

TEST(CChartEleStatistics, ACandleOutsideTheDiagramDrawsOnlyAsBars)
{
    for (const char* style : {"sticks", "bars"}) {
        SCOPED_TRACE(style);
        ChartElementView v;
        AddStyles(v.registry.resources);
        v.Load(Series(
            std::string(
                R"(<CChartElement class="CChartEleCandles" name="e" Coord="plane" x="40" weight="20" low="10" high="50" open="20" close="40" kstyle=")") +
            style + "\"/>"));
        // The view is narrowed to x 70..100 after the candle made the range.
        v.x->SetSelectRange(70, 100);
        // Lays the view out again at the same size, after the narrowed x range was set and before
        // painting.
        v.view.MoveControl(RECT{0, 0, 460, 340}, 0);
        const RecordingSurface s = Paint(v.Element<CChartElement>("e"));
        // The candle spans x 40..60, left of the 70..100 view. The sticks style draws nothing
        // there, while the bars style still draws its three lines.
        EXPECT_EQ(s.Of("Line").size(), std::string(style) == "bars" ? 3u : 0u);
    }
}

TEST(CChartEleStatistics, AHoveredCandleBandsItsColumnAndABoxPlotDrawsItsFigure)
{
    ChartElementView v;
    AddStyles(v.registry.resources);
    v.Load(Series(
        R"(<CChartElement class="CChartEleCandles" name="c" Coord="plane" x="40" weight="20" low="10" high="50" open="20" close="40" kstyle="sticks"/>
<CChartElement class="CChartEleBoxPlot" name="b" Coord="plane" boxstyle="box" x="10" weight="20" min="10" q1="20" median="30" q3="40" max="50"/>)"));
    CChartElement* candle = v.Element<CChartElement>("c");
    // Hovering at x 50 makes the candle hot, so painting adds a filled band over its column.
    v.MoveOver(candle, v.plane->ViewPointRound(50, 30));
    const auto fills = Paint(candle).Of("FillPath");
    ASSERT_EQ(fills.size(), 1u);
    // The band colour is 0x124578, with alpha 100 stored as 255 - 100 in the top byte.
    EXPECT_EQ(fills[0].colour, 0x124578u | uint32_t(255 - 100) << 24);
    // The band begins at the pixel of x 40, the candle's left edge.
    EXPECT_EQ(fills[0].points[0].x, v.plane->ViewPointRound(40, 0).x);

    const RecordingSurface box = Paint(v.Element<CChartElement>("b"));
    EXPECT_EQ(box.Of("Line").size(), 6u);  // whiskers, caps, q1 and median
    const auto body = box.Of("FillPath");
    ASSERT_EQ(body.size(), 1u);
    // The box body is 0x9999F8, with alpha 200 stored the same way.
    EXPECT_EQ(body[0].colour, 0x9999F8u | uint32_t(255 - 200) << 24);
    const POINT q1 = v.plane->ViewPointRound(10, 20);
    // The body path starts at the q1 pixel of the box at x 10, shifted by half a pixel on both
    // axes.
    EXPECT_EQ(body[0].points[0].x, q1.x + 0.5);
    EXPECT_EQ(body[0].points[0].y, q1.y + 0.5);
    // One outlined path, drawn as well as the filled body.
    EXPECT_EQ(box.Of("DrawPath").size(), 1u);
}

TEST(CChartEleRangeBar, ExtendsOnlyTheFirstAxisAndSwapsOnTrue)
{
    struct Case {
        const char* swap;
        int swapped;
    };
    // Only "true", in any case, swaps; "1" and "yes" do not.
    const Case cases[] = {{"TRUE", 1}, {"true", 1}, {"1", 0}, {"yes", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swap);
        ChartElementView v;
        // Two linear axes both set to 10..20, the second vertical, joined by the affine system
        // "ab" that the bar uses.
        v.Load(
            R"(<CChartCoordinate class="LinearAxis" name="a" range="10,20" zoom="true"/>
<CChartCoordinate class="LinearAxis" name="b" range="10,20" Vertical="true" zoom="true"/>
<CChartCoordinate class="CCoordinateAffine" name="ab" axisx="a" axisy="b"/>)" +
            Series(
                std::string(
                    R"(<CChartElement class="CChartEleRangeBar" name="e" Coord="ab" x="3" weight="2" by="50" dy="10" xySwap=")") +
                c.swap + "\"/>"));
        auto* bar = v.Element<CChartEleRangeBar>("e");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->IsSwapped(), c.swapped);
        auto* a = dynamic_cast<LinearAxis*>(v.view.FindCChartCoordinate("a"));
        auto* b = dynamic_cast<LinearAxis*>(v.view.FindCChartCoordinate("b"));
        double lo = 0, hi = 0;
        a->GetDataRange(0, lo, hi);
        // The bar covers x 3 to 3 + weight 2 = 5, so axis a's data range is widened to reach both
        // ends.
        EXPECT_LE(lo, 3);
        EXPECT_GE(hi, 5);
        b->GetDataRange(0, lo, hi);
        // Axis b keeps 10..20 although the bar's by 50 and dy 10 lie outside it: only the first
        // axis is extended.
        EXPECT_EQ(lo, 10);
        EXPECT_EQ(hi, 20);
    }
}

TEST(CChartEleRangeBar, DrawsAndHitsThroughItsCoordinateSystem)
{
    ChartElementView v;
    RefreshCounter host;
    v.Load(Series(
        R"(<CChartElement class="CChartEleRangeBar" name="e" Coord="plane" x="20" weight="10" by="0" dy="40" color="#112233"/>)"));
    auto* bar = v.Element<CChartEleRangeBar>("e");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->IsViewportArea(), 1);
    const auto fills = Paint(bar).Of("FillPath");
    ASSERT_EQ(fills.size(), 1u);
    // The colour #112233 is recorded with its bytes in reverse order, 0x332211, and a zero top
    // byte.
    EXPECT_EQ(fills[0].colour, 0x332211u);
    // x 25 lies in the bar's 20..30 span, so it hits and answers 1; x 35 is outside and answers 0.
    EXPECT_EQ(v.MoveOver(bar, v.plane->ViewPointRound(25, 20)), 1);
    EXPECT_EQ(v.plane->GetCoordHitState(), 1);
    EXPECT_EQ(v.MoveOver(bar, v.plane->ViewPointRound(35, 20)), 0);
    // One refresh on becoming hot, one on leaving it.
    EXPECT_EQ(v.host.refreshes, 2);
    bar->OnNotifyMessage(&v.host, UIMSG_MOUSELEAVE, 0, 0);
    // After the leave, the host has seen exactly one tooltip message.
    EXPECT_EQ(v.host.tooltips, 1);
}

// A figure reaching a value far off the 0..100 axes (chart rectangle 40,20 .. 440,320) keeps
// its side: up past the top for a large value, down past the bottom for a large negative one,
// and its x span (20 .. 30, pixels 120 .. 160) stays where it was.
TEST(CChartEleStatistics, FiguresReachingFarOffTheAxisKeepTheirSide)
{
    struct Case {
        const char* name;
        const char* up;    // the item with the far value above
        const char* down;  // and below
    };
    const Case cases[] = {
        {"range bar",
         R"(<CChartElement class="CChartEleRangeBar" name="e" Coord="plane" x="20" weight="10" by="50" dy="V"/>)",
         R"(<CChartElement class="CChartEleRangeBar" name="e" Coord="plane" x="20" weight="10" by="50" dy="-V"/>)"},
        {"rectangle", R"(<CChartElement class="CChartEleRect" name="e" Coord="plane" x1="20" y1="50" x2="30" y2="V"/>)",
         R"(<CChartElement class="CChartEleRect" name="e" Coord="plane" x1="20" y1="50" x2="30" y2="-V"/>)"},
        {"box plot",
         R"(<CChartElement class="CChartEleBoxPlot" name="e" Coord="plane" boxstyle="box" x="20" weight="10" min="40" q1="45" median="50" q3="55" max="V"/>)",
         R"(<CChartElement class="CChartEleBoxPlot" name="e" Coord="plane" boxstyle="box" x="20" weight="10" min="-V" q1="45" median="50" q3="55" max="60"/>)"},
        {"candle",
         R"(<CChartElement class="CChartEleCandles" name="e" Coord="plane" kstyle="sticks" x="20" weight="10" low="40" high="V" open="45" close="55"/>)",
         R"(<CChartElement class="CChartEleCandles" name="e" Coord="plane" kstyle="sticks" x="20" weight="10" low="-V" high="60" open="45" close="55"/>)"},
    };
    // Each figure is tried with 1e9 and with 1e300, reaching both up and down.
    for (const Case& c : cases)
        for (const char* far : {"1e9", "1e300"})
            for (const bool up : {true, false}) {
                std::string item = up ? c.up : c.down;
                // The single V in the template becomes the far value, or its negative where a
                // minus sign precedes it.
                item.replace(item.find('V'), 1, far);
                SCOPED_TRACE(item);
                ChartElementView v;
                AddStyles(v.registry.resources);
                v.Load(Series(item));
                const RecordingSurface s = Paint(v.Element<CChartElement>("e"));
                ASSERT_FALSE(s.calls.empty());
                // Bounds over every vertex and every rectangle's corners across all calls.
                double top = 1e300, bottom = -1e300, left = 1e300, right = -1e300;
                auto take = [&](double x, double y) {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                };
                for (const auto& call : s.calls) {
                    for (const auto& p : call.points)
                        take(p.x, p.y);
                    if (call.op == "FillRect" || call.op == "Rect") {
                        take(call.rect.left, call.rect.top);
                        take(call.rect.right, call.rect.bottom);
                    }
                }
                // Pixels 120..160, with one pixel of slack on each side.
                EXPECT_GE(left, 119);
                EXPECT_LE(right, 161);
                // Upward, the figure passes above the top edge at 20 but stays above the bottom at
                // 320; downward, the reverse.
                if (up) {
                    EXPECT_LT(top, 20);
                    EXPECT_LE(bottom, 320);
                } else {
                    EXPECT_GE(top, 20);
                    EXPECT_GT(bottom, 320);
                }
            }
}
