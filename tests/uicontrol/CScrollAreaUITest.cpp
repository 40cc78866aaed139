/*
 * Tests CScrollAreaUI's two inner bars: type 1 is horizontal and type 2 is vertical. The tests
 * cover where the bars go, how the wheel and auto-follow move the position, what a forbidden bar
 * answers, scrolling very tall content and controls into view, and attribute parsing. Area builds
 * a 200 x 100 area at (10, 20) under a MirrorProbe parent, which keeps each scroll change the area
 * mirrors to it as UIMSG_SYNC_INPUT. Area::Ranges sets both content ranges and then places the
 * bars again, because whether a bar is valid, and so where the bars go, depends on the range
 * compared with the page.
 */
#include "uicontrol/CScrollAreaUI.h"

#include "framework/UIMessage.h"
#include "support/ScopedPointScale.h"
#include "uicontrol/CScrollBarUI.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

using namespace TNC;

namespace {

// RECT has no equality operator, so the four edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Keeps the scroll changes its children mirror to it (the record lives only during the call).
struct MirrorProbe : ControlProbe {
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == UIMSG_SYNC_INPUT) {
            const UISyncInputData* data = reinterpret_cast<const UISyncInputData*>(lparam);
            // Only mirrored scroll changes are kept; other mirrored input passes through
            // unrecorded.
            if (data->message == UIMSG_SCROLL_CHANGED)
                mirrored.push_back(*data);
        }
        // The base handler still runs, so the parent behaves as an ordinary probe.
        return ControlProbe::OnMessageHandler(message, wparam, lparam);
    }
    std::vector<UISyncInputData> mirrored;
};

// A 200 x 100 area at (10, 20) inside a recording parent.
struct Area {
    RecordingManager manager;
    MirrorProbe parent;
    CScrollAreaUI area;
    Area()
    {
        parent.Create(&manager, "parent", "", 0, RECT{0, 0, 400, 400}, nullptr, 0);
        // The area is a child of the parent and spans (10, 20) to (210, 120) in window
        // coordinates.
        area.Create(&manager, "area", "", 0, RECT{10, 20, 210, 120}, &parent, 0);
    }
    CScrollBarUI* H() { return area.GetScrollbarUI(1); }
    CScrollBarUI* V() { return area.GetScrollbarUI(2); }
    void Ranges(int horizontal, int vertical)
    {
        // The ranges run from 0 to the content size; a range larger than the page makes the bar
        // valid.
        area.SetScrollbarRange(1, 0, horizontal);
        area.SetScrollbarRange(2, 0, vertical);
        RECT client = area.GetControlClientRect();
        // The bars are placed only when this runs, so the tests see settled rectangles.
        area.UpdateScrollBarPostion(&client);
    }
    int Wheel(int deltaH, int deltaV, int pixels = 0)
    {
        UIMouseWheelData wheel;
        // A non-zero value makes the deltas pixel counts rather than notches, for example -7 moves
        // 7 pixels.
        wheel.reserved1 = pixels;
        wheel.deltaH = deltaH;
        wheel.deltaV = deltaV;
        // The wheel data travels by pointer in wparam; the result is 1 if the area moved and 0 if
        // it did not.
        return area.OnMessageHandler(UIMSG_MOUSEWHEEL, reinterpret_cast<WPARAM>(&wheel), 0);
    }
};

}  // namespace

TEST(CScrollAreaUI, CreatesTwoInnerBarsAndRegistersByName)
{
    Area a;
    ASSERT_NE(a.H(), nullptr);
    ASSERT_NE(a.V(), nullptr);
    EXPECT_EQ(a.H()->GetScrollType(), 1u);
    EXPECT_EQ(a.V()->GetScrollType(), 2u);
    EXPECT_TRUE(a.V()->IsHasControlFlags(ScrollInner | FixedOnView));
    // Neither bar is valid until a range exceeds its page.
    EXPECT_EQ(a.area.IsScrollVaild(1) + a.area.IsScrollVaild(2), 0);
    // The class is also created by its name at run time.
    std::unique_ptr<CControlUI> made(CreateRuntimeObject<CControlUI>("CScrollAreaUI"));
    EXPECT_NE(dynamic_cast<CScrollAreaUI*>(made.get()), nullptr);
}

// The bars take strips of the bar size (15) along their sides; with both valid the corner is
// left to neither. Placing again changes nothing: the passes settled.
TEST(CScrollAreaUI, BarPlacementSettles)
{
    struct Case {
        const char* name;
        int horizontal, vertical;
        RECT hBar, vBar;  // window coordinates
        RECT view;
    };
    // With a vertical range of 300 over a page of 100, the vertical bar takes x 195..210 and the
    // view shrinks to 185 wide. With both bars valid, each stops at 105 or 195 and leaves the
    // corner free. The horizontal bar's strip is placed even when that bar is not valid.
    const Case cases[] = {
        {"vertical only", 0, 300, RECT{10, 105, 210, 120}, RECT{195, 20, 210, 120}, RECT{0, 0, 185, 100}},
        {"both", 500, 300, RECT{10, 105, 195, 120}, RECT{195, 20, 210, 105}, RECT{0, 0, 185, 85}},
        {"horizontal only", 500, 50, RECT{10, 105, 210, 120}, RECT{195, 20, 210, 120}, RECT{0, 0, 200, 85}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Area a;
        a.Ranges(c.horizontal, c.vertical);
        EXPECT_TRUE(SameRect(a.H()->GetControlRect(), c.hBar));
        EXPECT_TRUE(SameRect(a.V()->GetControlRect(), c.vBar));
        RECT view{};
        a.area.GetLayoutViewRect(&view);
        EXPECT_TRUE(SameRect(view, c.view));
        // A second placement must give the same rectangles.
        RECT client = a.area.GetControlClientRect();
        a.area.UpdateScrollBarPostion(&client);
        EXPECT_TRUE(SameRect(a.V()->GetControlRect(), c.vBar));
    }
}

TEST(CScrollAreaUI, TooSmallAreasLeaveTheBarsAlone)
{
    Area a;
    // At 14 wide the area is narrower than the 15-pixel bar, so placement leaves the bars where
    // they were.
    a.area.MoveControl(RECT{10, 20, 24, 120}, 0);  // narrower than the bar size
    const RECT before = a.V()->GetControlRect();
    a.area.SetScrollbarRange(2, 0, 300);
    RECT client = a.area.GetControlClientRect();
    a.area.UpdateScrollBarPostion(&client);
    EXPECT_TRUE(SameRect(a.V()->GetControlRect(), before));
    RECT empty{0, 0, 0, 0};
    a.area.MoveControl(RECT{10, 20, 210, 120}, 0);
    // An empty client rectangle is also ignored.
    a.area.UpdateScrollBarPostion(&empty);
    EXPECT_TRUE(SameRect(a.V()->GetControlRect(), before));
}

// One event moves one wheel speed whatever its size; less than a notch moves nothing; at the
// end the area answers 0 so its ancestors get the wheel.
TEST(CScrollAreaUI, TheWheelMovesOneSpeedPerEvent)
{
    struct Case {
        const char* name;
        int deltaV;
        int pixels;
        int result;
        int position;
    };
    // The speed is 20 per event. One notch moves to 20, and three notches in one event move only
    // to 40. Half a notch answers 0 and stays at 40, and a notch up returns to 20. In pixels, -7
    // gives 27 and -1000 is held at 200, which is 300 minus the page of 100. A further notch at
    // the end answers 0.
    const Case cases[] = {
        {"down a notch", -120, 0, 1, 20},  {"down three notches", -360, 0, 1, 40}, {"half a notch", -60, 0, 0, 40},
        {"up a notch", 120, 0, 1, 20},     {"pixels", -7, 1, 1, 27},               {"to the end", -1000, 1, 1, 200},
        {"past the end", -120, 0, 0, 200},
    };
    Area a;
    a.Ranges(0, 300);  // vertical page 100: positions 0..200
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(a.Wheel(0, c.deltaV, c.pixels), c.result);
        EXPECT_EQ(a.area.GetScrollbarPos(2), c.position);
        // The view origin is the negated position.
        EXPECT_EQ(a.area.ViewOrigin().y, -c.position);
    }
}

TEST(CScrollAreaUI, TheVerticalWheelFallsBackToTheHorizontalBar)
{
    ScopedPointScale scale(1.5);
    Area a;
    // With no vertical range, the vertical wheel moves the horizontal bar.
    a.Ranges(600, 0);
    EXPECT_EQ(a.Wheel(0, -120), 1);
    EXPECT_EQ(a.area.GetScrollbarPos(1), 20);  // the vertical axis is not scaled
    EXPECT_EQ(a.Wheel(-120, 0), 1);
    EXPECT_EQ(a.area.GetScrollbarPos(1), 50);  // the horizontal one is: 20 x 1.5
}

TEST(CScrollAreaUI, FollowsNewContentToTheEndUnlessPressed)
{
    Area a;
    // With this flag, every range change jumps to the end: 300 gives 200, and 400 gives 300.
    a.area.ModifyControlFlags(AutoScrollVerEnd, 0);
    a.Ranges(0, 300);
    EXPECT_EQ(a.area.GetScrollbarPos(2), 200);
    a.area.SetScrollbarRange(2, 0, 400);
    EXPECT_EQ(a.area.GetScrollbarPos(2), 300);
    // While the left button is down the area no longer follows, so 500 leaves the position at 300.
    a.area.OnMessageHandler(UIMSG_BUTTONDOWN, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPackPoint(50, 50));
    a.area.SetScrollbarRange(2, 0, 500);
    EXPECT_EQ(a.area.GetScrollbarPos(2), 300);
}

TEST(CScrollAreaUI, AForbiddenBarAnswersZeroAndIgnoresSetters)
{
    Area a;
    a.Ranges(500, 300);
    a.area.SetScrollbarPos(2, 50);
    // Turning the vertical bar off hides it and makes every vertical query answer 0.
    a.area.ShellAttribute("vscroll-enable", "false");
    EXPECT_FALSE(a.V()->IsVisible());
    for (int query : {a.area.GetScrollbarPos(2), a.area.GetScrollbarPage(2), a.area.GetScrollbarRange(2),
                      a.area.IsScrollVaild(2), a.area.GetScrollbarPercentage(2), a.area.GetScrollDistance(2)})
        EXPECT_EQ(query, 0);
    a.area.SetScrollbarPos(2, 100);
    a.area.SetScrollbarPosEnd(2);
    // The setters above were ignored, so the bar keeps the 50 set before it was forbidden.
    EXPECT_EQ(a.V()->GetScrollPos(), 50);
    a.area.SetScrollbarPos(1, 30);
    EXPECT_EQ(a.area.GetScrollbarPos(1), 30);
    // Auto-hide shows only the bars the area may use.
    a.area.EnableScrollBarAutoHide(1);
    // A mouse move over the area shows the horizontal bar, but the forbidden vertical one stays
    // hidden.
    a.area.OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(50, 50));
    EXPECT_TRUE(a.H()->IsVisible());
    EXPECT_FALSE(a.V()->IsVisible());
}

// Content of 200,000 pixels: children move by the whole offset and the mirror message carries
// both positions in full.
TEST(CScrollAreaUI, TallContentScrollsAndMirrorsExactly)
{
    Area a;
    ControlProbe row;
    row.Create(&a.manager, "row", "", 0, RECT{0, 150000, 100, 150020}, &a.area, 0);
    a.Ranges(0, 200000);
    a.area.SetScrollbarPos(2, 149990);
    EXPECT_EQ(a.area.ViewOrigin().y, -149990);
    // The row sits 150000 down the content, so at position 149990 its top is 20 + 150000 - 149990
    // = 30.
    EXPECT_EQ(row.GetControlRect().top, 20 + 10);
    // The parent saw the change as mirrored input with the full position.
    ASSERT_FALSE(a.parent.mirrored.empty());
    EXPECT_EQ(a.parent.mirrored.back().wparam, 2u);
    // 149990 does not fit in 16 bits, and it comes back whole.
    EXPECT_EQ(UIScrollPosV(a.parent.mirrored.back().lparam), 149990);
    // A sibling mirroring that change lands on the same position.
    Area other;
    other.Ranges(0, 200000);
    // The sibling receives the same packed position as a set-position message.
    other.area.OnMessageHandler(UIMSG_SCROLL_SETPOS, 2, UIPackScrollPos(0, 149990));
    EXPECT_EQ(other.area.GetScrollbarPos(2), 149990);
}

TEST(CScrollAreaUI, ScrollingIntoView)
{
    Area a;
    ControlProbe row;
    row.Create(&a.manager, "row", "", 0, RECT{0, 250, 100, 270}, &a.area, 0);
    a.Ranges(0, 400);
    a.area.ScrollJumpToControlUI(2, &row);
    // The jump sets the position to the row's content top of 250, which brings the row level with
    // the area's top at 20.
    EXPECT_EQ(a.area.GetScrollbarPos(2), 250);
    EXPECT_EQ(row.GetControlRect().top, a.area.GetControlRect().top);
    RECT inside{20, 30, 40, 40};
    // This rectangle, in window coordinates, already lies within the area's 20..120, so nothing
    // moves.
    a.area.ScrollJumpToView(inside);
    EXPECT_EQ(a.area.GetScrollbarPos(2), 250);
    RECT below{20, 130, 40, 150};  // 30 px below the area's bottom (120)
    // This one ends 30 below the area's bottom, so the position grows by 30 to 280.
    a.area.ScrollJumpToView(below);
    EXPECT_EQ(a.area.GetScrollbarPos(2), 280);
    POINT point{10, 20};
    a.area.ScreenToClientPoint(point);
    // The area's top-left corner in the window maps to content y 280.
    EXPECT_EQ(point.y, 280);
    ControlProbe stranger;
    // A control that is not in the area leaves the position unchanged.
    a.area.ScrollJumpToControlUI(2, &stranger);
    EXPECT_EQ(a.area.GetScrollbarPos(2), 280);
}

TEST(CScrollAreaUI, Attributes)
{
    Area a;
    a.area.ShellAttribute("wheel-speed", "0");
    // A speed of 0 is raised to 1.
    EXPECT_EQ(a.area.GetWheelSpeed(), 1);
    a.area.ShellAttribute("Size", "3*4");
    EXPECT_EQ(a.area.GetScrollBarUISize(), 12);
    a.area.ShellAttribute("back-interval-colors", "#FF0000;nonsense;#00FF00");
    // The entry that is not a colour is dropped, and the two colours are kept.
    EXPECT_EQ(a.area.GetBackIntervalColor().size(), 2u);
    a.area.ShellAttribute("scroll-autohide", "TRUE");
    // "TRUE" is read as true regardless of case.
    EXPECT_EQ(a.area.IsScrollBarAutoHide(), 1);
    a.area.ShellAttribute("scroll-enable", "0");
    // "scroll-enable" set to 0 hides both bars.
    EXPECT_FALSE(a.H()->IsVisible());
    EXPECT_FALSE(a.V()->IsVisible());
}
