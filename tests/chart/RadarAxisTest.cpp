/*
 * Checks the radar axis through the calls it records on a RecordingSurface. It covers polar and
 * radar grids, which grid rings reach a clip box, the cross line that follows the pointer, bars
 * drawn as ring sectors, and the refusal of zero division counts. Each test fixes the point scale
 * at 1 and lays the axis out in 500 x 400. It then paints the background and the foreground onto
 * separate recordings and reads the calls back by operation name.
 */
#include "chart/RadarAxis.h"

#include "framework/EventInterfaces.h"
#include "framework/UIMessage.h"
#include "support/RecordingSurface.h"
#include "support/ScopedPointScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace TNC;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sets one attribute from its name and text, with no coordinate list to resolve names against.
void Apply(RadarAxis& axis, const char* name, const char* value) { axis.ShellCoordinateAttribute(name, value, nullptr); }

// Centre (250, 200) in a 500 x 400 diagram; radius 160.
void Layout(RadarAxis& axis)
{
    Apply(axis, "cx", "0.5");
    Apply(axis, "cy", "0.5");
    Apply(axis, "colors", "axis:#010101;gridline:#050505");
    axis.OnCalcAxisPosition(RECT{0, 0, 500, 400});
}

// Plays the chart view: it counts UIMSG_REFRESH messages, so a test can tell which pointer moves
// asked for a repaint, and it answers 1 to every message.
struct Host : IEventHandler {
    int refreshes = 0;
    int OnMessageHandler(UINT message, WPARAM, LPARAM) override
    {
        refreshes += message == UIMSG_REFRESH;
        return 1;
    }
};

// Each recorded rectangle is a circle's bounding box, so half its width is the radius; integer
// division rounds odd widths down.
std::vector<int> Radii(const std::vector<RecordingSurface::Call>& calls)
{
    std::vector<int> radii;
    for (const auto& call : calls)
        radii.push_back((call.rect.right - call.rect.left) / 2);
    return radii;
}

}  // namespace

TEST(RadarAxis, PolarRingsEveryFifthOfTheRadiusAndTheOutlineAtIt)
{
    ScopedPointScale scale(1.0);
    RadarAxis axis;
    Layout(axis);
    RecordingSurface back(500, 400), front(500, 400);
    axis.OnPaintChartBackground(&back, nullptr);
    axis.OnPaintChart(&front, nullptr);
    // The default 5 divisions of the 160 pixel radius put grid rings every 32 pixels; the fifth,
    // at 160, is the outline and is painted in front with the chart, not with the grid.
    EXPECT_EQ(Radii(back.Of("Ellipse")), (std::vector<int>{32, 64, 96, 128}));
    EXPECT_EQ(Radii(front.Of("Ellipse")), (std::vector<int>{160}));
    EXPECT_EQ(back.Of("FillPath").size(), 6u);  // every other of 12 sectors
    // Spokes from the centre: the first straight up, the fourth to the right.
    const auto spokes = back.Of("Line");
    ASSERT_EQ(spokes.size(), 12u);
    // 200 - 160 is 40, straight above the centre; with 12 spokes each is 30 degrees on, so the
    // fourth, at 90 degrees, ends 160 to the right at x 410.
    EXPECT_DOUBLE_EQ(spokes[0].points[1].x, 250);
    EXPECT_DOUBLE_EQ(spokes[0].points[1].y, 40);
    EXPECT_NEAR(spokes[3].points[1].x, 410, 1);
    EXPECT_NEAR(spokes[3].points[1].y, 200, 1);
    // Spoke labels and the radial scale 0 .. 100.
    std::vector<std::string> texts;
    for (const auto& call : front.Of("PaintTextOut"))
        texts.push_back(call.text);
    // Twelve spoke labels come first, the second reading 30 as the spokes are 30 degrees apart,
    // then six radial scale labels from 0 to 100.
    ASSERT_EQ(texts.size(), 12u + 6u);
    EXPECT_EQ(texts[1], "30");
    EXPECT_EQ(texts[12], "0");
    EXPECT_EQ(texts.back(), "100");
}

TEST(RadarAxis, RadarTypeDrawsPolygonsThroughTheSpokes)
{
    ScopedPointScale scale(1.0);
    for (const char* word : {"Radar", "radar"}) {
        SCOPED_TRACE(word);
        RadarAxis axis;
        // Both spellings select RadarStyleRadar, so the type word is matched without regard to
        // case.
        Apply(axis, "type", word);
        Apply(axis, "major-theta", "6");
        Layout(axis);
        EXPECT_EQ(axis.GetRadarStyle(), RadarStyleRadar);
        RecordingSurface back(500, 400), front(500, 400);
        axis.OnPaintChartBackground(&back, nullptr);
        axis.OnPaintChart(&front, nullptr);
        EXPECT_TRUE(back.Of("Ellipse").empty());
        EXPECT_TRUE(front.Of("Ellipse").empty());
        const auto rings = back.Of("DrawPath");
        // Four grid polygons, one per division inside the outline, each with a vertex on every one
        // of the 6 spokes; the innermost starts on the upward spoke, 32 above the centre.
        ASSERT_EQ(rings.size(), 4u);
        EXPECT_EQ(rings[0].points.size(), 6u);
        EXPECT_NEAR(rings[0].points[0].y, 200 - 32, 1e-3);
        const auto outline = front.Of("DrawPath");
        ASSERT_EQ(outline.size(), 1u);
        EXPECT_NEAR(outline[0].points[0].y, 40, 1e-3);
        EXPECT_EQ(back.Of("FillPath").size(), 3u);  // triangles
        EXPECT_EQ(back.Of("FillPath")[0].points.size(), 3u);
    }
}

// Grid rings that cannot reach the clip box are not stroked. A radius of 2^31 pixels (held to
// 2^27) with as many divisions (held to 1,000) about an 800 x 600 view once stroked 999 whole
// circles of up to 2^27 pixels a paint, seconds of work with not one of them in sight.
TEST(RadarAxis, OnlyGridRingsReachingTheClipBoxAreStroked)
{
    ScopedPointScale scale(1.0);
    struct Case {
        const char* type;
        const char* op;
        std::vector<int> radii;  // of the rings crossing a box 50 .. 90 pixels right of the centre
    };
    // A circle crosses a box 50 .. 90 right of the centre and 5 above and below when its radius
    // lies between 50 and hypot(90, 5), about 90.1, so only 64 does; a hexagon with a vertex
    // straight up reaches r cos 30 degrees sideways, so 64 and 96 (55.4, 83.1) cross and 128
    // (110.9) does not.
    const Case cases[] = {{"Polar", "Ellipse", {64}}, {"Radar", "DrawPath", {64, 96}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        RadarAxis huge;
        Apply(huge, "type", c.type);
        Apply(huge, "major-theta", "6");
        // Radius and tick step at the int limit: the axis has to bound them itself, and none of
        // the rings it then draws may be stroked in this view.
        Apply(huge, "r", "2147483647");
        Apply(huge, "range", "0,100");
        Apply(huge, "major-tick", "2147483647");
        Apply(huge, "cx", "0.5");
        Apply(huge, "cy", "0.5");
        huge.OnCalcAxisPosition(RECT{0, 0, 800, 600});
        RecordingSurface view(800, 600);
        huge.OnPaintChartBackground(&view, nullptr);
        EXPECT_TRUE(view.Of(c.op).empty()) << view.Of(c.op).size();

        // Centre (250, 200), rings every 32 pixels.
        RadarAxis axis;
        Apply(axis, "type", c.type);
        Apply(axis, "major-theta", "6");
        Layout(axis);
        RecordingSurface part(500, 400);
        part.SetClipBox(300, 195, 40, 10, false);
        axis.OnPaintChartBackground(&part, nullptr);
        std::vector<int> radii;
        // A polygon's first point is its vertex straight above the centre, so 200 minus its y is
        // the ring's radius.
        for (const auto& ring : part.Of(c.op))
            radii.push_back(c.op == std::string("Ellipse") ? (ring.rect.right - ring.rect.left) / 2
                                                           : int(std::lround(200 - ring.points[0].y)));
        EXPECT_EQ(radii, c.radii);
    }
}

TEST(RadarAxis, CrossLineFollowsThePointerInsideAndClearsOnceOutside)
{
    ScopedPointScale scale(1.0);
    RadarAxis axis;
    Layout(axis);
    Host host;
    axis.OnNotifyMessage(&host, UIMSG_CHART_MOUSEPOS, 0, UIPackPoint(250, 150));
    // Both points lie inside the 160 pixel outline, so each move sets the cross line point and
    // asks for one refresh.
    EXPECT_EQ(axis.GetCrossLinePoint().y, 150);
    axis.OnNotifyMessage(&host, UIMSG_CHART_MOUSEPOS, 0, UIPackPoint(300, 200));
    EXPECT_EQ(axis.GetCrossLinePoint().x, 300);
    EXPECT_EQ(host.refreshes, 2);
    // The cross line is the circle through the pointer.
    RecordingSurface s(500, 400);
    axis.OnPaintChart(&s, nullptr);
    // The outline first, then the circle through the pointer, since (300, 200) lies 50 pixels from
    // the centre.
    EXPECT_EQ(Radii(s.Of("Ellipse")), (std::vector<int>{160, 50}));
    // The hit position: a quarter turn clockwise from the top is 1 whole radian; 50 px of 160 is 31.
    EXPECT_EQ(axis.GetCurHitPos().x, 1);
    EXPECT_EQ(axis.GetCurHitPos().y, 31);

    // (250, 20) lies 180 from the centre, beyond the outline, so this move clears the point to -1
    // and refreshes; the move to (10, 10) finds it cleared and does not, nor does leaving the
    // window.
    axis.OnNotifyMessage(&host, UIMSG_CHART_MOUSEPOS, 0, UIPackPoint(250, 20));
    axis.OnNotifyMessage(&host, UIMSG_CHART_MOUSEPOS, 0, UIPackPoint(10, 10));
    EXPECT_EQ(host.refreshes, 3);
    EXPECT_EQ(axis.GetCrossLinePoint().x, -1);
    axis.OnNotifyMessage(&host, UIMSG_MOUSELEAVE, 0, 0);
    EXPECT_EQ(host.refreshes, 3);
}

TEST(RadarAxis, BarsBecomeRingSectors)
{
    ScopedPointScale scale(1.0);
    RadarAxis axis;
    Layout(axis);
    DrawBarInfo bar;
    bar.x = 50;  // radial 50 .. 75 of 100: radii 80 .. 120
    bar.weight = 25;
    bar.base = 0;  // from the top, a quarter turn clockwise
    bar.range = kPi / 2;
    bar.colour = GColor(0x00AA00u);
    RecordingSurface s(500, 400);
    // The surface travels in wParam and the bar in lParam.
    EXPECT_EQ(axis.OnNotifyMessage(nullptr, UIMSG_CHART_DRAWBAR, WPARAM(&s), LPARAM(&bar)), 1);
    const auto fills = s.Of("FillPath");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].colour, 0x00AA00u);
    for (const auto& p : fills[0].points) {
        // Apart from its leading move, every point lies between radii 80 and 120, that is 50 and
        // 75 of the 0 .. 100 range times 160 / 100, and in the quarter from the top clockwise to
        // the right.
        const double r = std::hypot(p.x - 250, p.y - 200);
        if (r < 1)
            continue;  // the ring's leading move to the centre
        EXPECT_GE(r, 80 - 1e-3);
        EXPECT_LE(r, 120 + 1e-3);
        EXPECT_GE(p.x, 250 - 1e-3);  // upper right quarter
        EXPECT_LE(p.y, 200 + 1e-3);
    }
    bar.state = 0x4;
    axis.OnNotifyMessage(nullptr, UIMSG_CHART_DRAWBAR, WPARAM(&s), LPARAM(&bar));
    EXPECT_EQ(s.Of("FillPath").back().colour, 0x126598u);

    EXPECT_EQ(axis.OnNotifyMessage(nullptr, UIMSG_CHART_BARINVIEW, 0, LPARAM(&bar)), 1);
    axis.OnNotifyMessage(nullptr, UIMSG_CHART_MOUSEPOS, 0, UIPackPoint(350, 200));  // radial 62, 1 radian
    // (350, 200) is 100 pixels out, 62 of 100, a quarter turn round, so it lies inside the bar's
    // 50 .. 75 and 0 .. pi/2 and is hit; at 31, (250, 150) is below it.
    EXPECT_EQ(axis.OnNotifyMessage(nullptr, UIMSG_CHART_HITBAR, 0, LPARAM(&bar)), 1);
    axis.OnNotifyMessage(nullptr, UIMSG_CHART_MOUSEPOS, 0, UIPackPoint(250, 150));  // radial 31
    EXPECT_EQ(axis.OnNotifyMessage(nullptr, UIMSG_CHART_HITBAR, 0, LPARAM(&bar)), 0);

    // A span of 0 draws no bars and answers 0.
    axis.SetAxisInfo(0, 0, 5);
    RecordingSurface none(500, 400);
    axis.OnNotifyMessage(nullptr, UIMSG_CHART_DRAWBAR, WPARAM(&none), LPARAM(&bar));
    EXPECT_TRUE(none.Of("FillPath").empty());
    EXPECT_EQ(axis.OnNotifyMessage(nullptr, UIMSG_CHART_BARINVIEW, 0, LPARAM(&bar)), 0);
    EXPECT_EQ(axis.OnNotifyMessage(nullptr, UIMSG_CHART_HITBAR, 0, LPARAM(&bar)), 0);
}

TEST(RadarAxis, DivisionCountsOfZeroAreRefused)
{
    ScopedPointScale scale(1.0);
    struct Case {
        const char* name;
        const char* value;
        int majors, theta;
    };
    // Counts that would give no divisions keep the defaults of 5 rings and 12 spokes; a huge spoke
    // count is held to kMaxDivisions, and a valid 4 is taken.
    const Case cases[] = {
        {"majors 0", "majors:0", 5, 12},
        {"majors -2", "majors:-2", 5, 12},
        {"major-tick 0", "major-tick:0", 5, 12},
        {"major-theta 0", "major-theta:0", 5, 12},
        {"major-theta huge", "major-theta:5000", 5, RadarAxis::kMaxDivisions},
        {"majors 4", "majors:4", 4, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RadarAxis axis;
        const std::string text = c.value;
        const size_t colon = text.find(':');
        Apply(axis, text.substr(0, colon).c_str(), text.substr(colon + 1).c_str());
        EXPECT_EQ(axis.GetMajors(), c.majors);
        EXPECT_EQ(axis.GetThetaMajor(), c.theta);
        Layout(axis);
        RecordingSurface back(500, 400), front(500, 400);
        axis.OnPaintChartBackground(&back, nullptr);
        axis.OnPaintChart(&front, nullptr);  // no division by zero
    }
    RadarAxis axis;
    // The setters refuse 0 just as the attribute texts do.
    axis.SetAxisInfo(0, 100, 0);
    axis.SetThetaMajor(0);
    EXPECT_EQ(axis.GetMajors(), 5);
    EXPECT_EQ(axis.GetThetaMajor(), 12);
    // A radius below the division count: no ring step, no endless loop.
    Apply(axis, "r", "3");
    Layout(axis);
    RecordingSurface s(500, 400);
    axis.OnPaintChartBackground(&s, nullptr);
    EXPECT_TRUE(s.Of("Ellipse").empty());
}
