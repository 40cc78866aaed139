/*
 * Tests of how a control places itself and keeps its state: moving and clamping, the coordinate
 * limit, which flags may be changed, hidden and disabled bits passed to children, theme colours,
 * the link to the layout engine, centring, and changing parent or manager. Pair builds a root and
 * a child on a RecordingManager and then clears the manager's logs, so each test checks only what
 * its own calls sent. RecordingLayout writes each request into a string, in the form the
 * expectations compare against. The layout-item hook is global, so the test that installs it
 * removes it at its end.
 */
#include "uicontrol/CControlUI.h"

#include "foundation/UtilsMath.h"
#include "framework/FrameworkHooks.h"
#include "framework/ILayout.h"
#include "graphics/ThemeColor.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace TNC;

namespace {

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A root at (10, 20, 100 x 100) with one child.
struct Pair {
    RecordingManager manager;
    ControlProbe parent;
    ControlProbe child;
    Pair()
    {
        // The child's rectangle is relative to the parent, so it lands at (10, 20)-(60, 70) in
        // client coordinates.
        parent.Create(&manager, "parent", "", 0, RECT{10, 20, 110, 120}, nullptr, 0);
        child.Create(&manager, "child", "", 0, RECT{0, 0, 50, 50}, &parent, 0);
        // Registration messages from Create are dropped here. The parent's own received log is
        // kept, so messages sent to the parent during Create still count.
        manager.messages.clear();
        manager.refreshed.clear();
    }
};

// Stands in for the layout engine: records what a control asks of its layouts.
struct RecordingLayout : ILayout {
    void SetLayoutInfo(int w, int h, SizeMode, SizeMode) override { calls.push_back("info " + std::to_string(w) + "x" + std::to_string(h)); }
    void Layout(int x, int y, int w, int h, unsigned) override
    {
        calls.push_back("layout " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h));
    }
    int OnLayoutMessageProc(UINT message, WPARAM, LPARAM) override
    {
        calls.push_back("message " + std::to_string(message));
        return 1;
    }
    void RebuildLayout(bool) override { calls.push_back("rebuild"); }
    std::vector<std::string> calls;
};

}  // namespace

TEST(CControlUIGeometry, MovingToTheSameRectangleOrANegativeSizeDoesNothing)
{
    Pair p;
    // The child already sits at (0, 0, 50, 50) in its parent, so this move returns 0. A right edge
    // of -1 below a left edge of 0 is also refused.
    EXPECT_EQ(p.child.MoveControl(0, 0, 50, 50, 1), 0);
    EXPECT_EQ(p.child.MoveControl(RECT{0, 0, -1, 5}, 1), 0);
    EXPECT_TRUE(p.manager.messages.empty());
    EXPECT_EQ(p.parent.Count(UIMSG_CHILD_MOVED), 0);
}

TEST(CControlUIGeometry, MovingRepaintsOldAndNewPlacesAndCarriesTheChildren)
{
    Pair p;
    // The old (10, 20, 110, 120) and new (30, 40, 130, 140) places are refreshed as one union,
    // (10, 20, 130, 140). The child moves by the same (20, 20).
    EXPECT_EQ(p.parent.MoveControl(30, 40, 100, 100, 1), 1);
    ASSERT_EQ(p.manager.refreshed.size(), 1u);
    EXPECT_TRUE(SameRect(p.manager.refreshed[0], RECT{10, 20, 130, 140}));
    EXPECT_TRUE(SameRect(p.child.GetControlRect(), RECT{30, 40, 80, 90}));
    EXPECT_EQ(p.manager.About(UIMSG_CONTROL_MOVED, &p.parent).size(), 1u);
    EXPECT_EQ(p.parent.Count(UIMSG_CHILD_MOVED), 1) << "the child told its parent it moved";

    // X is taken from the parent's left edge, 30 + 20 = 50, and the width is kept.
    p.child.SetPositionX(20);
    EXPECT_TRUE(SameRect(p.child.GetControlRect(), RECT{50, 40, 100, 90}));
    EXPECT_EQ(p.child.Width(), 50);

    // The view origin shifts children unless they are fixed on the view.
    p.parent.Scroll(-5, -7);
    // Scrolling by (-5, -7) moves the child from (50, 40) to (45, 33).
    EXPECT_TRUE(SameRect(p.child.GetControlRect(), RECT{45, 33, 95, 83}));
    p.child.ModifyControlFlags(FixedOnView, 0);
    p.child.SetPositionX(21);
    // A control fixed on the view ignores the scroll offset: 30 + 21 = 51.
    EXPECT_EQ(p.child.GetControlRect().left, 51);
}

TEST(CControlUIGeometry, OnlyMoveInParentClampsToTheBound)
{
    struct Case {
        const char* name;
        bool root;
        RECT wanted;  // x, y, x + w, y + h
        RECT expected;
    };
    // The parent's area is 100 x 100 at (10, 20); the manager's client area is 200 x 100.
    const Case cases[] = {
        {"overflow right", false, {90, 0, 140, 50}, {60, 20, 110, 70}},
        {"overflow bottom and left", false, {-5, 70, 45, 120}, {10, 70, 60, 120}},
        {"wider than the parent", false, {30, 0, 180, 10}, {10, 20, 160, 30}},
        {"root within the client area", true, {190, 90, 220, 110}, {170, 80, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p;
        CControlUI& control = c.root ? static_cast<CControlUI&>(p.parent) : p.child;
        control.ModifyControlFlags(OnlyMoveInParent, 0);
        control.MoveControl(c.wanted, 0);
        EXPECT_TRUE(SameRect(control.GetControlRect(), c.expected));
    }
}

// Positions, sizes and scroll offsets out of range are held to the coordinate limit, so adding
// them up never overflows (UBSan reports it when it does).
TEST(CControlUIGeometry, HugePositionsSizesAndOffsetsStayInTheCoordinateRange)
{
    const int limit = UtilsMath::kCoordLimit;
    Pair p;
    // Every value is first held to ±limit. Left becomes limit and the width is cut to 0, so right
    // is also limit. Top becomes -limit, and adding a height of limit gives bottom 0.
    p.parent.MoveControl(INT_MAX - 5, INT_MIN + 5, INT_MAX, INT_MAX, 1);
    EXPECT_TRUE(SameRect(p.parent.GetControlRect(), RECT{limit, -limit, limit, 0}));
    p.parent.Scroll(INT_MAX, INT_MIN);
    p.child.MoveControl(INT_MAX, INT_MAX, INT_MAX, INT_MAX, 1);
    // After a huge scroll of the parent and a huge move of the child, no edge of either rectangle
    // may leave ±limit.
    for (const RECT& rect : {p.parent.GetControlRect(), p.child.GetControlRect()}) {
        for (LONG edge : {rect.left, rect.top, rect.right, rect.bottom}) {
            EXPECT_GE(edge, -limit);
            EXPECT_LE(edge, limit);
        }
    }
}

TEST(CControlUIGeometry, FlagChangesSkipTheStateBitsTheyMustNotTouch)
{
    Pair p;
    // Mode 0 sets flags. InBreakChain is filtered out, while HotState goes through.
    p.child.ModifyControlFlags(InBreakChain | HotState, 0);
    EXPECT_EQ(p.child.GetControlFlags(), uint64_t(HotState));
    p.child.ModifyControlFlags(MarginShown | ClipZoom, 0);
    EXPECT_EQ(p.child.GetControlFlags(), uint64_t(HotState));
    p.child.ModifyControlFlags(HotState, 2);
    EXPECT_EQ(p.child.IsHasControlFlags(HotState), uint64_t(HotState)) << "unknown modes change nothing";

    // Mode 1 clears flags. The expected {0, 1, 0} starts with the message sent during Create,
    // because Pair never clears the parent's own log.
    p.child.ModifyControlFlags(DelegateChild, 0);
    p.child.ModifyControlFlags(DelegateChild, 1);
    EXPECT_EQ(p.parent.About(UIMSG_CHILD_DELEGATE, &p.child), (std::vector<LPARAM>{0, 1, 0}))
        << "one from Create, then set and cleared";

    p.child.ModifyControlFlags(DragAnchor, 0);
    RECT anchor;
    // The drag anchor is the rectangle relative to the parent. MoveDragControl offsets from it: 10
    // + 5 and 20 + 6 give (15, 26).
    p.child.GetDragPos(&anchor);
    EXPECT_TRUE(SameRect(anchor, RECT{0, 0, 50, 50}));
    p.child.MoveDragControl(5, 6, 0);
    EXPECT_TRUE(SameRect(p.child.GetControlRect(), RECT{15, 26, 65, 76}));
}

TEST(CControlUIGeometry, HiddenAndDisabledBitsReachChildrenAndComeBack)
{
    Pair p;
    ControlProbe grandchild;
    grandchild.Create(&p.manager, "g", "", 0, RECT{0, 0, 5, 5}, &p.child, 0);
    p.manager.messages.clear();

    p.parent.ShowControl(false, false);
    EXPECT_FALSE(p.parent.IsVisible());
    EXPECT_TRUE(p.child.IsVisible()) << "without notify only the control's own bit changes";
    EXPECT_TRUE(p.manager.messages.empty());
    p.parent.ShowControl(true, false);

    p.parent.ShowControl(false, true);
    // With notify, the children get HiddenByParent, the grandchild becomes invisible as well, and
    // the manager hears UIMSG_CONTROL_SHOWN with lparam 0.
    EXPECT_EQ(p.child.GetHiddenBits(), CControlUI::HiddenByParent);
    EXPECT_FALSE(grandchild.IsVisible());
    EXPECT_EQ(p.manager.About(UIMSG_CONTROL_SHOWN, &p.parent), std::vector<LPARAM>{0});
    p.parent.ShowControl(true, true);
    EXPECT_TRUE(p.child.IsVisible());
    EXPECT_TRUE(grandchild.IsVisible());

    // A child hidden by itself keeps its own children hidden while the parent toggles.
    p.child.ShowControl(false, true);
    p.parent.ShowControl(false, true);
    p.parent.ShowControl(true, true);
    EXPECT_EQ(p.child.GetHiddenBits(), CControlUI::HiddenSelf);
    EXPECT_FALSE(grandchild.IsVisible());

    // Unlike ShowControl, disabling with the second argument false still reaches the children and
    // the grandchild.
    p.parent.EnableControl(false, false);
    EXPECT_EQ(p.child.GetDisabledBits(), CControlUI::DisabledByParent);
    EXPECT_FALSE(grandchild.IsEnabled());
    p.parent.EnableControl(true, false);
    EXPECT_TRUE(grandchild.IsEnabled());
    // DisabledAsNode belongs to the control itself, so it outlives the parent being disabled and
    // enabled again. Only that bit remains afterwards.
    p.child.EnableNodeFlagControl(false, false);
    p.parent.EnableControl(false, false);
    p.parent.EnableControl(true, false);
    EXPECT_EQ(p.child.GetDisabledBits(), CControlUI::DisabledAsNode);
    EXPECT_FALSE(grandchild.IsEnabled());

    // Controls created under a hidden or disabled parent start so.
    ControlProbe late;
    p.parent.EnableControl(false, false);
    p.parent.ShowControl(false, false);
    late.Create(&p.manager, "late", "", 0, RECT{0, 0, 5, 5}, &p.parent, 0);
    EXPECT_EQ(late.GetHiddenBits(), CControlUI::HiddenByParent);
    EXPECT_EQ(late.GetDisabledBits(), CControlUI::DisabledByParent);
}

TEST(CControlUIGeometry, VisibleWhenMouseHoverWaitsForAHotParent)
{
    Pair p;
    // A hover-only control stays invisible until its parent becomes hot. It becomes visible again
    // once the setting is turned off, even after the parent is no longer hot.
    p.child.SetVisibleWhenMouseHover(1);
    EXPECT_FALSE(p.child.IsVisible());
    p.parent.ModifyControlFlags(HotState, 0);
    EXPECT_TRUE(p.child.IsVisible());
    p.parent.ModifyControlFlags(HotState, 1);
    p.child.SetVisibleWhenMouseHover(0);
    EXPECT_TRUE(p.child.IsVisible());

    // A broken-away delegate child has no parent bits; it follows its parent's state instead.
    p.child.BreakAwayUITree();
    p.child.ModifyControlFlags(DelegateChild, 0);
    p.parent.EnableControl(false, false);
    EXPECT_EQ(p.child.GetDisabledBits(), 0);
    EXPECT_FALSE(p.child.IsEnabled());
    p.parent.EnableControl(true, false);
    EXPECT_TRUE(p.child.IsEnabled());
}

TEST(CControlUIGeometry, ThemeColoursLeaveColoursThatFollowTheParent)
{
    Pair p;
    // UseParColorText makes the child's text colour follow its parent. The front colour is set by
    // the child itself, and the theme replaces it.
    p.child.ModifyControlFlags(UseParColorText, 0);
    const COLORSTYLE own{1, 2, 3, 4};
    p.child.SetControlColorsStyle(ColorSceneText, own);
    p.child.SetControlColorsStyle(ColorSceneFront, own);

    // Theme 1 replaces the front and back colours with GetThemeColorStyle entries 24 and 22. The
    // text colour keeps the own value 1.
    p.child.ChangeThemeColors(1);
    EXPECT_EQ(p.child.GetControlColorsStyle(ColorSceneText).normal, 1u) << "follows the parent, not the theme";
    EXPECT_EQ(p.child.GetControlColorsStyle(ColorSceneFront).normal, GetThemeColorStyle(1, 24).normal);
    EXPECT_EQ(p.child.GetControlColorsStyle(ColorSceneBack).normal, GetThemeColorStyle(1, 22).normal);

    const COLORSTYLE parentText{7, 8, 9, 10};
    // A parent's new text colour reaches the child, giving disable 10. A new front colour on the
    // parent does not change the child's front colour.
    p.parent.SetControlColorsStyle(ColorSceneText, parentText);
    EXPECT_EQ(p.child.GetControlColorsStyle(ColorSceneText).disable, 10u);
    p.parent.SetControlColorsStyle(ColorSceneFront, parentText);
    EXPECT_EQ(p.child.GetControlColorsStyle(ColorSceneFront).normal, GetThemeColorStyle(1, 24).normal);

    p.child.ModifyControlFlags(DisableTheme, 0);
    // With DisableTheme set, a theme change to 2 leaves the colours from theme 1 in place.
    p.child.OnMessageHandler(UIMSG_THEME_CHANGED, 2, 0);
    EXPECT_EQ(p.child.GetControlColorsStyle(ColorSceneFront).normal, GetThemeColorStyle(1, 24).normal);
}

TEST(CControlUIGeometry, TheLayoutLinkMakesAnItemAndLaysOutThroughTheControl)
{
    // Every control's layout item now comes from this hook, so the item can be read back as a
    // RecordingLayout.
    InstallControlLayoutItemHook([](IControlUI*) -> ILayout* { return new RecordingLayout; });
    Pair p;
    RecordingLayout box;
    // The item gets the size, and the box it joins hears UIMSG_LAYOUT_ADD.
    p.child.SetLauoutInfo(&box, 30, 20, SizeMode_Fixed, SizeMode_Fixed);
    auto* item = static_cast<RecordingLayout*>(p.child.GetAttchLayout());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->calls, std::vector<std::string>{"info 30x20"});
    EXPECT_EQ(box.calls, std::vector<std::string>{"message " + std::to_string(UIMSG_LAYOUT_ADD)});
    p.child.SetControlText("x", 0);
    EXPECT_EQ(item->calls.back(), "rebuild");

    auto anchored = std::make_shared<RecordingLayout>();
    // The same layout added twice is kept once. Layout forwards its arguments to it unchanged and
    // places the control relative to the parent: (10 + 5, 20 + 6) for 40 x 30.
    p.child.AddAbsordLayout(anchored);
    p.child.AddAbsordLayout(anchored);
    p.child.Layout(5, 6, 40, 30, 0);
    EXPECT_TRUE(SameRect(p.child.GetPosition(), RECT{15, 26, 55, 56}));
    EXPECT_EQ(anchored->calls, std::vector<std::string>{"layout 5,6 40x30"}) << "added once";
    EXPECT_TRUE(p.child.IsVisibleLayout());
    // A hidden control counts as invisible to layout unless AutoSeatLayout is set.
    p.child.ShowControl(false, false);
    EXPECT_FALSE(p.child.IsVisibleLayout());
    p.child.ModifyControlFlags(AutoSeatLayout, 0);
    EXPECT_TRUE(p.child.IsVisibleLayout());

    CControlUI loose;
    loose.Layout(1, 2, 3, 4, 0);
    EXPECT_EQ(loose.Width(), 0) << "no manager, no layout";
    EXPECT_FALSE(loose.IsVisibleLayout());
    InstallControlLayoutItemHook(nullptr);
}

TEST(CControlUIGeometry, CentringAndFramesOfOtherRectangles)
{
    Pair p;
    // The centre is at 50% and 25% of the parent, at (60, 45), and the 20 x 11 size is set around
    // it. The expected top of 39 puts the odd pixel above the centre.
    p.child.MoveCenterByPercent(nullptr, 0.5f, 0.25f, 20, 11, 0);
    EXPECT_TRUE(SameRect(p.child.GetControlRect(), RECT{50, 39, 70, 50})) << "centred on (50, 25) of the parent";
    // Zero width and height keep the parent's 100 x 100. The parent is centred on the client
    // area's corner (200, 100).
    p.parent.MoveCenterByPercent(nullptr, 1.0f, 1.0f, 0, 0, 0);
    EXPECT_TRUE(SameRect(p.parent.GetControlRect(), RECT{150, 50, 250, 150})) << "on the client area's corner";
    RECT base{0, 0, 10, 10};
    // With a base rectangle, the percentages are applied to it, measured from the parent's new
    // origin (150, 50). The child is therefore centred at x 150, spanning 140 to 160.
    p.child.MoveCenterByPercent(&base, 0, 0, 0, 0, 0);
    EXPECT_TRUE(SameRect(p.child.GetControlRect(), RECT{140, 45, 160, 56}));

    p.manager.windowRect = RECT{300, 400, 700, 800};
    // The screen rectangle is the client rectangle (150, 50) offset by the window's (300, 400).
    // The client point is 150 + 25 and 50 + 50.
    EXPECT_TRUE(SameRect(p.parent.GetControlScreenRect(), RECT{450, 450, 550, 550}));
    const POINT quarter = p.parent.GetClientPoint(0.25, 0.5);
    EXPECT_EQ(quarter.x, 175);
    EXPECT_EQ(quarter.y, 100);
    // GetOppositePosition returns the second rectangle relative to the first's top-left: 20 - 10
    // and 30 - 10. It returns all zeros when the two rectangles only touch at an edge.
    EXPECT_TRUE(SameRect(CControlUI::GetOppositePosition(RECT{10, 10, 50, 50}, RECT{20, 30, 60, 70}), RECT{10, 20, 50, 60}));
    EXPECT_TRUE(SameRect(CControlUI::GetOppositePosition(RECT{10, 10, 50, 50}, RECT{50, 10, 60, 20}), RECT{0, 0, 0, 0}));
}

TEST(CControlUIGeometry, ChangingParentOrManagerReRegisters)
{
    Pair p;
    ControlProbe other;
    other.Create(&p.manager, "other", "", 0, RECT{40, 40, 90, 90}, nullptr, 0);
    p.child.MoveControl(35, 30, 50, 50, 0);  // at (45, 50) in the client area
    p.manager.messages.clear();
    // Re-parenting unregisters and then registers the control (lparam 0 then 1). The child keeps
    // its client position (45, 50).
    CControlUI::ChangeParent(&p.child, &other, nullptr);
    EXPECT_EQ(p.manager.About(UIMSG_REGISTER_CONTROL, &p.child), (std::vector<LPARAM>{0, 1}));
    EXPECT_EQ(other.FirstChild(), &p.child);
    EXPECT_EQ(p.parent.FirstChild(), nullptr);
    EXPECT_TRUE(SameRect(p.child.GetControlRect(), RECT{45, 50, 95, 100})) << "stays where it was";

    RecordingManager second;
    p.child.ModifyControlFlags(SupportTabKey, 0);
    // Moving to another manager removes the tab stop from the old manager and registers both the
    // control and its tab stop with the new one. OnDestory later removes the tab stop from the new
    // manager.
    p.child.ChangeManager(&second);
    EXPECT_EQ(p.manager.About(UIMSG_REGISTER_TABSTOP, &p.child), std::vector<LPARAM>{0});
    EXPECT_EQ(second.About(UIMSG_REGISTER_CONTROL, &p.child), std::vector<LPARAM>{1});
    EXPECT_EQ(second.About(UIMSG_REGISTER_TABSTOP, &p.child), std::vector<LPARAM>{1});
    p.child.OnDestory();
    EXPECT_EQ(second.About(UIMSG_REGISTER_TABSTOP, &p.child), (std::vector<LPARAM>{1, 0}));
}
