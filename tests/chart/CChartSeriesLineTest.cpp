#include "chart/CChartSeriesLine.h"

#include "chart/CChartElePoint.h"
#include "chart/CChartSeriesBufferLine.h"
#include "graphics/GPathStorage.h"
#include "support/RecordingSurface.h"
#include "surface/GSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace TNC;

namespace {

using Points = std::vector<std::pair<double, double>>;

// A line series over points given in pixels (the plain system maps values to themselves).
struct Line {
    CChartCoordinate plain;
    CChartSeriesLine series;
    Line(const Points& points, const char* mode)
    {
        series.ShellSeriesAttribute("line-mode", mode, nullptr);
        for (const auto& p : points)
            series.Add(std::make_shared<CChartElePoint>(&plain, p.first, p.second));
    }
    RecordingSurface Paint()
    {
        RecordingSurface s(2000, 600);
        series.OnPaintSeries(&s, RECT{0, 0, 2000, 600}, nullptr);
        return s;
    }
};

Points PathOf(const RecordingSurface& s)
{
    Points out;
    for (const auto& call : s.Of("DrawPath"))
        for (const auto& p : call.points)
            out.push_back({p.x, p.y});
    return out;
}

}  // namespace

TEST(CChartSeriesLine, LineModes)
{
    struct Case {
        const char* mode;
        Points expected;
    };
    const Points points = {{0, 10}, {5, 20}, {9, 5}};
    const Case cases[] = {
        {"step", {{0, 10}, {5, 10}, {5, 20}, {9, 20}, {9, 5}}},
        {"Line", {{0, 10}, {5, 20}, {9, 5}}},
        {"BSPLINE", {{0, 10}, {5, 20}, {9, 5}}},
        {"none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Line line(points, c.mode);
        EXPECT_EQ(PathOf(line.Paint()), c.expected);
    }
}

TEST(CChartSeriesLine, OneMarkerAPixelColumnAndTheTextAtTheLastPoint)
{
    Line line({{10.2, 50}, {10.8, 60}, {11.0, 70}}, "none");
    line.series.ShellSeriesAttribute("mark-type", "circle", nullptr);
    line.series.ShellSeriesAttribute("text", "end", nullptr);
    line.series.ShellSeriesAttribute("text-color", "#102030", nullptr);
    const RecordingSurface s = line.Paint();
    EXPECT_TRUE(s.Of("DrawPath").empty());
    int markers = 0;
    for (const auto& call : s.calls)
        markers += call.op != "PaintTextOut";
    EXPECT_EQ(markers, 2);  // columns 10 and 11
    // The text needs a line.
    EXPECT_TRUE(s.Of("PaintTextOut").empty());
    line.series.ShellSeriesAttribute("line-mode", "line", nullptr);
    const RecordingSurface withLine = line.Paint();
    ASSERT_EQ(withLine.Of("PaintTextOut").size(), 1u);
    EXPECT_EQ(withLine.Of("PaintTextOut")[0].points[0].x, 11);
    EXPECT_EQ(withLine.Of("PaintTextOut")[0].points[0].y, 70);
    EXPECT_EQ(withLine.Of("PaintTextOut")[0].colour, 0x302010u);
}

TEST(CChartSeriesLine, AttributesShadowAndRandomData)
{
    Line line({{0, 1}, {1, 2}}, "line");
    line.series.ShellSeriesAttribute("shadow", "1,2,3,4,5,6,#FF0000;1,2,3", nullptr);
    ASSERT_NE(line.series.GetLineShadow(), nullptr);
    EXPECT_EQ(line.series.GetLineShadow()->blurX, 3);
    EXPECT_EQ(line.series.GetLineShadow()->colour.r, 255);
    line.series.ShellSeriesAttribute("line-color", "#00FF00", nullptr);
    EXPECT_EQ(line.series.GetLineColor().g, 255);
    line.series.ShellSeriesAttribute("line-color", "not a colour", nullptr);
    EXPECT_EQ(line.series.GetLineColor().g, 255);
    line.series.UpdateRandomData(5, 7);
    for (const auto& element : line.series.Elements()) {
        const double v = static_cast<CChartElePoint*>(element.get())->GetPointAxisValue(1);
        EXPECT_TRUE(v == 5 || v == 6 || v == 7) << v;
    }
    line.series.UpdateRandomData(7, 5);  // high below low: nothing
    line.series.UpdateRandomData(0, 1e300);
}

TEST(CChartSeriesAttachLine, DrawsTheHostsVectorsFromTheStartPosition)
{
    CChartCoordinate plain;
    std::vector<double> x = {0, 1, 2}, y = {10, 20, 30};
    CChartSeriesAttachLine series(&plain, x, y);
    series.ShellSeriesAttribute("line-mode", "line", nullptr);
    series.SetV2StartPos(1);
    RecordingSurface s(100, 100);
    series.OnPaintSeries(&s, RECT{0, 0, 100, 100}, nullptr);
    EXPECT_EQ(PathOf(s), (Points{{0, 20}, {1, 30}, {2, 10}}));
    // A negative start or an empty vector draws nothing of the attached data.
    series.SetV2StartPos(-1);
    RecordingSurface none(100, 100);
    series.OnPaintSeries(&none, RECT{0, 0, 100, 100}, nullptr);
    EXPECT_TRUE(none.calls.empty());
    y.clear();
    series.SetV2StartPos(0);
    series.OnPaintSeries(&none, RECT{0, 0, 100, 100}, nullptr);
    EXPECT_TRUE(none.calls.empty());
}

// A million points reach the surface as at most four vertices a column (a dashed pen, stroked)
// or one bar a pixel column (a solid pen, filled), and either way keep a one-sample spike and
// the extremes of every column.
TEST(CChartSeriesAttachLine, AMillionPointsReachTheSurfaceAsAFewVerticesOrABarAColumn)
{
    CChartCoordinate plain;
    const int n = 1000000;
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[size_t(i)] = i * 1000.0 / n;
        y[size_t(i)] = 300 + 100 * std::sin(i * 0.0001);
    }
    y[500123] = 5;  // one sample far up
    CChartSeriesAttachLine series(&plain, x, y);
    series.ShellSeriesAttribute("line-mode", "line", nullptr);

    series.ShellSeriesAttribute("pen", "size:1;type:dash", nullptr);
    RecordingSurface dashed(1000, 600);
    series.OnPaintSeries(&dashed, RECT{0, 0, 1000, 600}, nullptr);
    EXPECT_TRUE(dashed.Of("FillPath").empty());
    std::map<int, int> perColumn;
    double highest = 1e9, lowest = -1e9;
    for (const auto& p : PathOf(dashed)) {
        ++perColumn[int(std::floor(p.first))];
        highest = std::min(highest, p.second);
        lowest = std::max(lowest, p.second);
    }
    EXPECT_EQ(perColumn.size(), 1000u);
    for (const auto& column : perColumn)
        EXPECT_LE(column.second, 4) << column.first;
    EXPECT_EQ(highest, 5);           // the spike shows
    EXPECT_NEAR(lowest, 400, 0.01);  // the sine's range survives

    series.ShellSeriesAttribute("pen", "size:1;type:solid", nullptr);
    RecordingSurface solid(1000, 600);
    series.OnPaintSeries(&solid, RECT{0, 0, 1000, 600}, nullptr);
    EXPECT_TRUE(solid.Of("DrawPath").empty());
    std::map<int, std::pair<double, double>> bars;  // column: top, bottom
    for (const auto& call : solid.Of("FillPath")) {
        double left = 1e9, top = 1e9, bottom = -1e9;
        for (const auto& p : call.points) {
            left = std::min(left, double(p.x));
            top = std::min(top, double(p.y));
            bottom = std::max(bottom, double(p.y));
        }
        EXPECT_TRUE(bars.emplace(int(left), std::make_pair(top, bottom)).second) << "two bars in column " << left;
    }
    EXPECT_EQ(bars.size(), 1000u);
    EXPECT_DOUBLE_EQ(bars[500].first, 5 - 0.5);  // the spike's column, half the pen above it
    double deepest = 0;
    for (const auto& bar : bars)
        deepest = std::max(deepest, bar.second.second);
    EXPECT_NEAR(deepest, 400.5, 0.01);
}

namespace {

// Pixels of a white 32-bit buffer after one drawing.
struct Picture {
    static constexpr int W = 400, H = 200;
    std::vector<unsigned char> bytes = std::vector<unsigned char>(size_t(W) * H * 4, 0xFF);
    GSurface surface{bytes.data(), W, H, W * 4, 32, nullptr};
};

// Deterministic noise in [-1, 1).
struct Noise {
    uint32_t state = 12345;
    double operator()()
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 23) - 1;
    }
};

}  // namespace

// The decimated line must look like the whole polyline: every series kind that decimates, over
// dense signals, painted through the series and compared with the same points stroked as one
// plain polyline by the surface.
TEST(CChartSeriesLine, DecimatedLinesDrawTheSamePixelsAsTheWholePolyline)
{
    struct Signal {
        const char* name;
        int count;
        const char* mode;
        std::function<double(int, Noise&)> y;
    };
    const Signal signals[] = {
        {"noisy sine", 50000, "line", [](int i, Noise& n) { return 100 + 60 * std::sin(i * 0.0006) + 25 * n(); }},
        {"flat with a spike", 20000, "line", [](int i, Noise&) { return i == 7777 ? 12.0 : 150.0; }},
        {"square wave", 10000, "step", [](int i, Noise&) { return (i / 700) % 2 ? 40.0 : 160.0; }},
    };
    for (const char* pen : {"size:1;color:#000000", "size:3;color:#000000"})
        for (const Signal& signal : signals)
            for (const char* kind : {"attached", "streaming"}) {
                SCOPED_TRACE(std::string(signal.name) + ", " + kind + ", " + pen);
                std::vector<double> xs(size_t(signal.count)), ys(xs.size());
                Noise noise;
                for (int i = 0; i < signal.count; ++i) {
                    xs[size_t(i)] = 2 + i * (Picture::W - 4.0) / signal.count;
                    ys[size_t(i)] = signal.y(i, noise);
                }
                // Through the series.
                CChartCoordinate plain;
                CChartSeriesAttachLine attached(&plain, xs, ys);
                CChartSeriesBufferLine streaming(&plain);
                CChartSeriesLine& series = std::string(kind) == "attached" ? static_cast<CChartSeriesLine&>(attached)
                                                                           : static_cast<CChartSeriesLine&>(streaming);
                streaming.AppendValuePairs(xs.data(), ys.data(), signal.count, 0);
                series.ShellSeriesAttribute("line-mode", signal.mode, nullptr);
                series.ShellSeriesAttribute("pen", pen, nullptr);
                Picture decimated;
                series.OnPaintSeries(&decimated.surface, RECT{0, 0, Picture::W, Picture::H}, nullptr);
                // The same points as one polyline.
                GPathBigPointStorage path;
                const bool step = std::string(signal.mode) == "step";
                path.PathMoveTo(xs[0], ys[0]);
                for (size_t i = 1; i < xs.size(); ++i) {
                    if (step)
                        path.PathLineTo(xs[i], ys[i - 1]);
                    path.PathLineTo(xs[i], ys[i]);
                }
                PathTransInfo info;
                info.path = &path;
                LineStyle style{series.GetLineType(), LineCapStyle(1), 1};
                Picture whole;
                whole.surface.DrawPath(info, series.GetLineColor(), series.GetLineWidth(1), &style);

                // Pixels at least half covered in one picture, and how far the nearest touched
                // pixel of the other lies (Chebyshev distance, capped at 4).
                auto ink = [](const Picture& p, int x, int y) {
                    return 255 - p.bytes[(size_t(y) * Picture::W + x) * 4];
                };
                auto farthest = [&](const Picture& a, const Picture& b) {
                    int worst = 0;
                    for (int y = 0; y < Picture::H; ++y)
                        for (int x = 0; x < Picture::W; ++x) {
                            if (ink(a, x, y) < 128)
                                continue;
                            int d = 0;
                            for (bool found = false; !found && d < 4;) {
                                for (int dy = -d; dy <= d && !found; ++dy)
                                    for (int dx = -d; dx <= d && !found; ++dx) {
                                        const int u = x + dx, v = y + dy;
                                        found =
                                            u >= 0 && v >= 0 && u < Picture::W && v < Picture::H && ink(b, u, v) > 8;
                                    }
                                d += !found;
                            }
                            worst = std::max(worst, d);
                        }
                    return worst;
                };
                int64_t inked = 0, inkedDecimated = 0;
                for (int y = 0; y < Picture::H; ++y)
                    for (int x = 0; x < Picture::W; ++x) {
                        inked += ink(whole, x, y);
                        inkedDecimated += ink(decimated, x, y);
                    }
                // A dense line is drawn as a bar a pixel column, which keeps the extremes but not
                // where inside the column they fell, and covers whole columns where the stroke
                // covers two halves: ink may move by a pixel, no further. The whole polyline's
                // thousands of overlapping pieces add up in its edge pixels (a flat line half a
                // pixel off the grid comes out two pixels dark), so the bars may hold somewhat
                // less ink than it, never much more.
                EXPECT_GT(inked, 255 * Picture::W);
                EXPECT_LE(double(inkedDecimated), inked * 1.05);
                EXPECT_GE(double(inkedDecimated), inked * 0.8);
                EXPECT_LE(farthest(whole, decimated), 1);
                EXPECT_LE(farthest(decimated, whole), 1);
            }
}
