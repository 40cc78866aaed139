/*
 * Drives CChartElePoint and CChartElePointHeat only through their public calls and UI messages. A
 * Plain coordinate system stores the pointer position, and that position decides what a
 * button-down hits. The point's two values act as x and y: a press within 2 of both sets the
 * pressed state, and a following move rewrites only the values flagged editable, asking the host
 * for a refresh. Painting goes to a RecordingSurface, so tests read back each drawing call with
 * its rectangle and vertices. The heat variant draws its disc only once a gradient ramp is set.
 */
#include "chart/CChartElePoint.h"

#include "framework/UIMessage.h"
#include "graphics/GradientColors.h"
#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace TNC;

namespace {

// Counts the element's refresh requests and answers 1 to any message.
struct Host : IEventHandler {
    int refreshes = 0;
    int OnMessageHandler(UINT message, WPARAM, LPARAM) override
    {
        // The comparison adds 1 only for UIMSG_REFRESH, so refreshes counts just those.
        refreshes += message == UIMSG_REFRESH;
        return 1;
    }
};

// A plain system (pixels are values) whose hit position is (10, 20).
struct Plain {
    CChartCoordinate coordinate;
    // The position lives in the coordinate system rather than in each message: the button-down
    // messages below carry 0 in lparam and still hit or miss by (10, 20).
    Plain() { coordinate.OnNotifyMessage(nullptr, UIMSG_CHART_MOUSEPOS, 0, UIPackPoint(10, 20)); }
};

}  // namespace

TEST(CChartElePoint, HitsWithinTwoOfBothValues)
{
    struct Case {
        double v1, v2;
        int hit;
    };
    // Each case pairs a point with the expected answer against the pointer (10, 20). 12,18 and
    // 8,22 are exactly 2 away on both axes and hit, so the bound is inclusive. 12.5,20 misses by
    // 2.5 on x, and 10,22.01 misses by 2.01 on y.
    const Case cases[] = {{12, 18, 1}, {12.5, 20, 0}, {8, 22, 1}, {10, 22.01, 0}};
    for (const Case& c : cases) {
        Plain plain;
        CChartElePoint point(&plain.coordinate, c.v1, c.v2);
        // The answer is 1 on a hit and 0 on a miss, and the pressed bit follows it.
        EXPECT_EQ(point.OnNotifyMessage(nullptr, UIMSG_BUTTONDOWN, 2, 0), c.hit) << c.v1 << "," << c.v2;
        EXPECT_EQ((point.GetNodeState() & ItemState_ChartPressed) != 0, c.hit == 1);
    }
}

TEST(CChartElePoint, DraggingChangesOnlyTheEditableValues)
{
    struct Case {
        const char* name;
        const char* v1Edit;
        const char* v2Edit;
        double v1, v2;
        int refreshes;
    };
    // Without edit flags the press still hits, since 11,19 is within 2 of the pointer, yet the
    // move changes no value and asks for no refresh. Attribute names match in any case, as
    // "V2-EDIT" shows.
    const Case cases[] = {
        {"no edit flags: hover only", "false", "false", 11, 19, 0},
        {"v2 only", "false", "true", 11, 50, 1},
        {"both", "true", "true", 40, 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plain plain;
        CChartElePoint point(&plain.coordinate, 11, 19);
        point.ShellElementAttribute("v1-edit", c.v1Edit, nullptr);
        point.ShellElementAttribute("V2-EDIT", c.v2Edit, nullptr);
        Host host;
        EXPECT_EQ(point.OnNotifyMessage(&host, UIMSG_BUTTONDOWN, 2, 0), 1);
        // In the plain system pixels are values, so dragging to (40, 50) sets the editable values
        // to 40 and 50 directly.
        point.OnNotifyMessage(&host, UIMSG_MOUSEMOVE, 2, UIPackPoint(40, 50));
        EXPECT_EQ(point.GetPointAxisValue(0), c.v1);
        EXPECT_EQ(point.GetPointAxisValue(1), c.v2);
        // One refresh for the move that changed a value; the hover-only case asks for none.
        EXPECT_EQ(host.refreshes, c.refreshes);
        point.OnNotifyMessage(&host, UIMSG_BUTTONUP, 2, 0);
        point.OnNotifyMessage(&host, UIMSG_MOUSEMOVE, 2, UIPackPoint(90, 90));
        EXPECT_EQ(point.GetPointAxisValue(1), c.v2);  // released: no more changes
    }
}

// Formats the label, sets the second value through a message, checks validity and expression
// parsing, then paints the hover handle.
TEST(CChartElePoint, LabelValuesAndValidity)
{
    Plain plain;
    CChartElePoint point(&plain.coordinate, 3, 12.5);
    char local[64];
    // The buffer writes into the 64-byte local array.
    BasicStringBufferA text(local, int(sizeof(local)));
    point.GetLabelText(text);
    // The two values joined by a comma: 3 prints without decimals and 12.5 with one.
    EXPECT_STREQ(text.c_str(), "3,12.5");
    // A null wparam carries no value, so the second value stays 12.5.
    point.OnNotifyMessage(nullptr, UIMSG_CHART_SETVALUE, 0, 0);
    EXPECT_EQ(point.GetPointAxisValue(1), 12.5);
    const double v = 7;
    // The wparam points at the new double, and the element reads 7 from it.
    point.OnNotifyMessage(nullptr, UIMSG_CHART_SETVALUE, reinterpret_cast<WPARAM>(&v), 0);
    EXPECT_EQ(point.GetPointAxisValue(1), 7);
    // An axis index past the two values answers 0.
    EXPECT_EQ(point.GetPointAxisValue(2), 0);
    // A default-constructed point reports itself invalid; the one built with a system and values
    // reports valid.
    EXPECT_EQ(CChartElePoint().IsVaild(), 0);
    EXPECT_EQ(point.IsVaild(), 1);
    // The attribute value is evaluated as an expression, so "2*4" sets the first value to 8, which
    // the plain system passes through as x.
    point.ShellElementAttribute("v1", "2*4", nullptr);
    EXPECT_EQ(point.GetLogicPoint(0).x, 8);
    // A hovered editable point shows its handle.
    point.SetCanBeChangedByMouse(0, 1);
    // The pointer moves onto (8, 7), where the point now sits, so the move below makes it hovered;
    // lparam is 0 again because the position comes from the coordinate.
    plain.coordinate.OnNotifyMessage(nullptr, UIMSG_CHART_MOUSEPOS, 0, UIPackPoint(8, 7));
    point.OnNotifyMessage(nullptr, UIMSG_MOUSEMOVE, 0, 0);
    RecordingSurface s(100, 100);
    point.DoPaintElement(&s, GColor(), RECT{0, 0, 100, 100}, nullptr);
    ASSERT_EQ(s.Of("FillEllipse").size(), 1u);
    // The handle's rectangle starts at 3, five pixels left of the point's x of 8.
    EXPECT_EQ(s.Of("FillEllipse")[0].rect.left, 3);
}

TEST(CChartElePointHeat, DrawsItsDiscWithATruncatedRadius)
{
    Plain plain;
    // A heat point centred at (50, 40) in the plain system.
    CChartElePointHeat heat(&plain.coordinate, 50, 40);
    // 13.9 is truncated to a radius of 13 when the disc is drawn.
    heat.ShellElementAttribute("R", "13.9", nullptr);
    RecordingSurface s(100, 100);
    heat.DoPaintElement(&s, GColor(), RECT{0, 0, 100, 100}, nullptr);
    EXPECT_TRUE(s.calls.empty());  // no ramp: nothing
    GradientLinearColors ramp(GColor(255, 0, 0, 255), GColor(255, 0, 0, 0));
    heat.SetGradientColors(&ramp);
    heat.DoPaintElement(&s, GColor(), RECT{0, 0, 100, 100}, nullptr);
    // The disc is a single gradient-filled path whose vertices are checked against the centre.
    const auto fills = s.Of("FillPathGradient");
    ASSERT_EQ(fills.size(), 1u);
    // farthest tracks the largest distance of any vertex from (50, 40).
    double farthest = 0;
    for (const auto& p : fills[0].points)
        farthest = std::max(farthest, std::hypot(p.x - 50, p.y - 40));
    EXPECT_NEAR(farthest, 13, 0.01);  // vertices lie on the circle of radius 13
}
