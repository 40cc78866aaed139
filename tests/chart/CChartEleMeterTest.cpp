#include "chart/CChartEleMeter.h"

#include "chart/CChartEleAttitudeIndicator.h"
#include "chart/CircleAxis.h"
#include "support/RecordingSurface.h"
#include "support/ScopedPointScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace TNC;

namespace {

constexpr double kPi = 3.14159265358979323846;

// One dial named "dial": centre (200, 150), radius 100, 0..100 over the default 240 degrees.
struct Systems : ICoordList {
    Systems()
    {
        dial.SetAxisNameText("dial");
        dial.ShellCoordinateAttribute("cx", "200", this);
        dial.ShellCoordinateAttribute("cy", "150", this);
        dial.ShellCoordinateAttribute("r", "100", this);
        dial.OnCalcAxisPosition(RECT{0, 0, 400, 300});
    }
    void HandlerCChartCoordinate(UINT, WPARAM, LPARAM) override {}
    PathTransform* FindCChartCoordinate(const TnStringA& name) override
    {
        return name == "dial" ? &dial : nullptr;
    }
    CControlUI* GetHostControlUI() override { return nullptr; }
    CControlUI* GetHostEditControlUI() override { return nullptr; }
    CircleAxis dial;
};

template <class T>
void Apply(T& element, Systems& systems, std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    for (const auto& a : attributes)
        element.ShellElementAttribute(a.first, a.second, &systems);
    element.ShellElementAttribute("end", "", &systems);
}

RecordingSurface Paint(CChartElement& element)
{
    RecordingSurface s(400, 300);
    element.DoPaintElement(&s, GColor(), RECT{0, 0, 400, 300}, nullptr);
    return s;
}

double Distance(const RecordingSurface::Point& p, double x, double y) { return std::hypot(p.x - x, p.y - y); }

}  // namespace

TEST(CChartEleMeterArc, SectorFillsBetweenTheValuesAndEqualValuesAddNothing)
{
    ScopedPointScale scale(1.0);
    Systems systems;
    CChartEleMeterArc arc;
    Apply(arc, systems, {{"Coord", "dial"}, {"cx", "0"}, {"cy", "0"}, {"r", "80"}, {"v1", "0"}, {"v2", "50"},
                         {"isSector", "TRUE"}, {"color", "#00C000"}});
    ASSERT_EQ(arc.IsVaild(), 1);
    const RecordingSurface s = Paint(arc);
    const auto fills = s.Of("FillPath");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].colour, 0x00C000u);
    for (const auto& p : fills[0].points)
        EXPECT_LE(Distance(p, 200, 150), 80 + 1e-3);

    arc.SetValue(30, 30);
    const RecordingSurface empty = Paint(arc);
    EXPECT_TRUE(empty.Of("FillPath").empty());
    EXPECT_TRUE(empty.Of("Arc").empty());

    CChartEleMeterArc stroke;
    Apply(stroke, systems, {{"Coord", "dial"}, {"r", "90"}, {"v1", "60"}, {"v2", "100"}, {"isSector", "1"}});
    const auto arcs = Paint(stroke).Of("Arc");
    ASSERT_EQ(arcs.size(), 1u);  // "1" is not "true"
    EXPECT_EQ(arcs[0].points[0].x, 200);

    CChartEleMeterArc loose;
    Apply(loose, systems, {{"Coord", "nothing"}});
    EXPECT_EQ(loose.IsVaild(), 0);
}

TEST(CChartEleMeterPin, NeedleStartsAtTheCentreOrBehindItByTheWeight)
{
    ScopedPointScale scale(1.0);
    Systems systems;
    struct Case {
        const char* name;
        const char* weight;
        const char* style;
        const char* op;
        double startX, startY;  // the first vertex
    };
    // The needle points at 50 (straight up), so a tail lies straight below the centre. The dial
    // leaves sizes as they are, so a weight of 10 is 10 pixels.
    const Case cases[] = {
        {"weight 0 starts at the centre", "0", "line", "DrawPath", 200, 150},
        {"weight 10 starts behind it", "10", "line", "DrawPath", 200, 160},
        {"the triangle ignores the weight", "10", "TRIANGLE", "FillPath", 200, 70},
        {"any other word draws a line", "0", "kite", "DrawPath", 200, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChartEleMeterPin pin;
        Apply(pin, systems, {{"Coord", "dial"}, {"v1", "50"}, {"v2", "80"}, {"pin-size", "6"},
                             {"pin-weight", c.weight}, {"style-draw", c.style}});
        const RecordingSurface s = Paint(pin);
        const auto calls = s.Of(c.op);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_NEAR(calls[0].points[0].x, c.startX, 1e-3);
        EXPECT_NEAR(calls[0].points[0].y, c.startY, 1e-3);
        if (std::string(c.op) == "DrawPath") {
            EXPECT_NEAR(calls[0].points[1].y, 70, 1e-3);  // the tip at 80 % of 100
        } else {
            ASSERT_EQ(calls[0].points.size(), 4u);  // tip, side, tail 6 behind the centre, side
            EXPECT_NEAR(calls[0].points[2].y, 156, 1e-3);
        }
    }
    // A tip on the centre has no direction: nothing is drawn.
    CChartEleMeterPin still;
    Apply(still, systems, {{"Coord", "dial"}, {"v1", "50"}, {"v2", "0"}, {"pin-size", "6"}});
    EXPECT_TRUE(Paint(still).calls.empty());
    EXPECT_EQ(still.GetValue(1), 0);
    EXPECT_EQ(still.GetValue(0), 50);
}

TEST(CChartEleAttitudeIndicator, PitchMovesTheHorizonAndStopsAtTheRim)
{
    ScopedPointScale scale(1.0);
    Systems systems;
    CChartCoordinate plain;  // the identity: the centre is in pixels
    plain.SetAxisNameText("plain");
    struct List : Systems {
        CChartCoordinate* plain = nullptr;
        PathTransform* FindCChartCoordinate(const TnStringA& name) override
        {
            return name == "plain" ? plain : Systems::FindCChartCoordinate(name);
        }
    } list;
    list.plain = &plain;
    struct Case {
        const char* name;
        const char* pitch;
        double chordY;  // where the sky's arc starts, below the centre
    };
    // Inner radius 40, pitch span 20: the horizon moves 1 px a degree and reaches the rim at 40
    // degrees; the sky's arc has half a pixel more radius.
    const Case cases[] = {
        {"pitch 0 through the centre", "0", 0},
        {"pitch 10", "10", 10 * 40.5 / 40},
        {"twice the span on the rim", "40", 40.5},
        {"beyond it still on the rim", "400", 40.5},
        {"nose down", "-10", -10 * 40.5 / 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChartEleAttitudeIndicator indicator;
        Apply(indicator, list, {{"Coord", "plain"}, {"cx", "150"}, {"cy", "150"}, {"r-inner", "40"},
                                {"r-outer", "60"}, {"angle-bank", "0"}, {"angle-pitch", c.pitch}});
        const RecordingSurface s = Paint(indicator);
        const auto fills = s.Of("FillPathGradient");
        ASSERT_GE(fills.size(), 3u);
        ASSERT_FALSE(fills[0].points.empty());
        EXPECT_NEAR(fills[0].points[0].y - 150, c.chordY, 0.05);
        for (const auto& call : s.calls)
            for (const auto& p : call.points)
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    // Without a coordinate system, or with a pitch that is not a number: nothing.
    CChartEleAttitudeIndicator loose;
    Apply(loose, list, {{"Coord", "nothing"}});
    EXPECT_EQ(loose.IsVaild(), 1);
    EXPECT_TRUE(Paint(loose).calls.empty());
    CChartEleAttitudeIndicator broken(&plain, 150, 150, 60, 40);
    broken.SetPitchAngle(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(Paint(broken).calls.empty());
    // A bank turns the horizon: the chord's ends are no longer level.
    CChartEleAttitudeIndicator banked(&plain, 150, 150, 60, 40);
    banked.SetPitchAngle(0);
    banked.SetBankAngle(30);
    const auto sky = Paint(banked).Of("FillPathGradient")[0].points;
    EXPECT_NEAR(sky.front().y - 150, 40.5 * std::sin(30 * kPi / 180), 0.05);
}
