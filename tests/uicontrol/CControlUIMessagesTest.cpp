/*
 * Tests of the message dispatch in CControlUI::OnMessageHandler: button presses, edge dragging,
 * mouse enter and leave, the event handler, input copied to the parent, refresh clipping, focus
 * and the cursor. HandlerProbe logs which virtual handlers the dispatch reaches, and
 * RecordingHandler logs what an attached event handler sees. DragLayout, installed through the
 * layout-item hook, records the drag-resize requests. Pair places the child at (20, 30)-(70, 80)
 * in client coordinates, and Reset clears every log so each step is checked alone.
 */
#include "uicontrol/CControlUI.h"

#include "framework/FrameworkHooks.h"
#include "framework/ILayout.h"
#include "framework/UISwitches.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Counts the virtual handlers the dispatch calls, and records them in the shared journal.
struct HandlerProbe : ControlProbe {
    // Each logging override returns the base handler's result, so the dispatch sees the same
    // answer it would without the probe.
    int OnLButtonDown(WPARAM w, LPARAM l) override { return Note("down", ControlProbe::OnLButtonDown(w, l)); }
    int OnLButtonUp(WPARAM w, LPARAM l) override { return Note("up", ControlProbe::OnLButtonUp(w, l)); }
    int OnMouseEnter(WPARAM w, LPARAM l) override { return Note("enter", ControlProbe::OnMouseEnter(w, l)); }
    // Leave never reaches the base handler: its answer comes from leaveAnswer, so a test can make
    // the control refuse to leave.
    int OnMouseLeave(WPARAM, LPARAM) override { return Note("leave", leaveAnswer); }
    void OnShow(bool show) override { Note(show ? "show" : "hide", 0); }
    int Note(const char* what, int result)
    {
        calls.push_back(what);
        return result;
    }
    std::vector<std::string> calls;
    int leaveAnswer = 1;
};

// Records every message an event handler is shown.
struct RecordingHandler : IEventHandler {
    int OnMessageHandler(UINT message, WPARAM, LPARAM) override
    {
        seen.push_back(message);
        return 1;  // a handled answer must not stop the base handling
    }
    std::vector<UINT> seen;
};

// Stands in for the layout engine's item: records the drag messages.
struct DragLayout : ILayout {
    int OnLayoutMessageProc(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        // The wparam carries the size change and the lparam the edge.
        calls.push_back({message, int(wparam), int(lparam)});
        return 1;
    }
    struct Call {
        UINT message;
        int change;
        int edge;
    };
    std::vector<Call> calls;
};

// A root at (10, 20)-(110, 120) with a child at (10, 10) of size 50 x 50.
struct Pair {
    RecordingManager manager;
    HandlerProbe parent;
    HandlerProbe child;
    Pair()
    {
        parent.Create(&manager, "parent", "", 0, RECT{10, 20, 110, 120}, nullptr, 0);
        child.Create(&manager, "child", "", 0, RECT{10, 10, 60, 60}, &parent, 0);
        Reset();
    }
    void Reset()
    {
        manager.messages.clear();
        manager.updates.clear();
        parent.received.clear();
        child.received.clear();
        parent.calls.clear();
        child.calls.clear();
    }
};

// The wparam for the left button, used for presses, releases and moves with that button held.
const WPARAM kLeft = UIMouseWParam(UI_MOUSE_LEFT, 0);

}  // namespace

TEST(CControlUIMessages, LeftPressOutsideOnlySetsPressedState)
{
    Pair p;  // the child covers (20, 30)-(70, 80)
    // (5, 5) lies outside the child. The press returns 0 and sets PressedState without calling
    // OnLButtonDown.
    EXPECT_EQ(p.child.OnMessageHandler(UIMSG_BUTTONDOWN, kLeft, UIPackPoint(5, 5)), 0);
    EXPECT_TRUE(p.child.IsHasControlFlags(PressedState));
    EXPECT_TRUE(p.child.calls.empty());
    p.child.OnMessageHandler(UIMSG_BUTTONUP, kLeft, UIPackPoint(5, 5));
    EXPECT_FALSE(p.child.IsHasControlFlags(PressedState));
    EXPECT_EQ(p.child.calls, std::vector<std::string>{"up"}) << "the release is not position-tested";

    // Inside, on the edge: focus and capture as the flags ask, then the handler's answer.
    p.child.ModifyControlFlags(AllowFocusWhenClick | AllowCaptureMouseWhenClick, 0);
    // (70, 80) is the child's bottom-right corner and counts as inside. Capture is taken with
    // lparam 1 and released with 0 on the button-up.
    EXPECT_EQ(p.child.OnMessageHandler(UIMSG_BUTTONDOWN, kLeft, UIPackPoint(70, 80)), 1);
    EXPECT_EQ(p.manager.About(UIMSG_SET_FOCUS_CONTROL, &p.child).size(), 1u);
    EXPECT_EQ(p.manager.About(UIMSG_SET_CAPTURE_CONTROL, &p.child), std::vector<LPARAM>{1});
    p.child.OnMessageHandler(UIMSG_BUTTONUP, kLeft, UIPackPoint(70, 80));
    EXPECT_EQ(p.manager.About(UIMSG_SET_CAPTURE_CONTROL, &p.child), (std::vector<LPARAM>{1, 0}));
    // Only the left button is handled, so a middle press inside returns 0.
    EXPECT_EQ(p.child.OnMessageHandler(UIMSG_BUTTONDOWN, UIMouseWParam(UI_MOUSE_MIDDLE, 0), UIPackPoint(30, 40)), 0);
}

TEST(CControlUIMessages, GrabbedEdgeResizesFromThePressPoint)
{
    InstallControlLayoutItemHook([](IControlUI*) -> ILayout* { return new DragLayout; });
    Pair p;
    DragLayout box;
    p.child.SetLauoutInfo(&box, 50, 50, SizeMode_Fixed, SizeMode_Fixed);
    auto* item = static_cast<DragLayout*>(p.child.GetAttchLayout());
    ASSERT_NE(item, nullptr);
    // Flag 2 marks the left edge and 32 the bottom edge, as the rest of this test shows.
    p.child.EnableBorderAdjustFlag(2, true);   // left
    p.child.EnableBorderAdjustFlag(32, true);  // bottom
    p.child.EnableBorderAdjustFlag(64, true);  // not an edge: ignored

    // 3 px inside the left edge, mid-height: the left edge only.
    p.child.OnMessageHandler(UIMSG_BUTTONDOWN, kLeft, UIPackPoint(23, 50));
    p.Reset();
    item->calls.clear();
    // Each change is measured from the press at x 23: 18 - 23 = -5, then 13 - 23 = -10. Each move
    // also asks the manager for a relayout.
    p.child.OnMessageHandler(UIMSG_MOUSEMOVE, kLeft, UIPackPoint(18, 52));
    p.child.OnMessageHandler(UIMSG_MOUSEMOVE, kLeft, UIPackPoint(13, 52));
    ASSERT_EQ(item->calls.size(), 2u);
    EXPECT_EQ(item->calls[1].message, UIMSG_LAYOUT_DRAGRESIZE);
    EXPECT_EQ(item->calls[1].change, -10) << "measured from the press, not the last move";
    EXPECT_EQ(item->calls[1].edge, 0);
    EXPECT_EQ(p.manager.Count(UIMSG_RELAYOUT), 2);

    // A move without the button held does not resize; the release ends the drag.
    p.child.OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(13, 52));
    EXPECT_EQ(item->calls.size(), 2u);
    p.child.OnMessageHandler(UIMSG_BUTTONUP, kLeft, UIPackPoint(13, 52));
    EXPECT_EQ(item->calls.back().message, UIMSG_LAYOUT_DRAGEND);

    // Near the bottom-right corner: the bottom edge (the right one may not be dragged).
    item->calls.clear();
    // (68, 77) is 3 px above the bottom edge at 80 and 2 px inside the right edge at 70. Only the
    // bottom is enabled, so the change is 90 - 77 = 13, on edge 3.
    p.child.OnMessageHandler(UIMSG_BUTTONDOWN, kLeft, UIPackPoint(68, 77));
    p.child.OnMessageHandler(UIMSG_MOUSEMOVE, kLeft, UIPackPoint(68, 90));
    ASSERT_EQ(item->calls.size(), 1u);
    EXPECT_EQ(item->calls[0].change, 13);
    EXPECT_EQ(item->calls[0].edge, 3);
    InstallControlLayoutItemHook(nullptr);
}

TEST(CControlUIMessages, EnterIsAnnouncedOnceThenLeaveClearsHot)
{
    Pair p;
    RecordingHandler handler;
    p.child.SetEventHandler(&handler);
    // (30, 40) is inside the child, so this first move makes it hot.
    p.child.OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(30, 40));
    // The parent hears the mirrored move, the enter on its way to the manager, then the mirror
    // of the control's own enter.
    std::vector<UINT> heard;
    for (const RecordingManager::Message& m : p.parent.received)
        heard.push_back(m.message);
    EXPECT_EQ(heard, (std::vector<UINT>{UIMSG_SYNC_INPUT, UIMSG_MOUSEENTER, UIMSG_SYNC_INPUT}));
    EXPECT_EQ(p.parent.About(UIMSG_MOUSEENTER, &p.child).size(), 1u);
    EXPECT_EQ(p.manager.About(UIMSG_MOUSEENTER, &p.child).size(), 1u);
    handler.seen.resize(3);  // a repaint request may follow, as the hot colours ask
    EXPECT_EQ(handler.seen, (std::vector<UINT>{UIMSG_MOUSEMOVE, UIMSG_MOUSEENTER, UIMSG_MOUSEENTER}))
        << "the handler sees the announcement and the control's own enter";
    EXPECT_EQ(p.child.calls, std::vector<std::string>{"enter"});
    EXPECT_TRUE(p.child.IsHasControlFlags(HotState));
    // A second move inside finds the control already hot and does not call OnMouseEnter.
    p.child.OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(31, 40));
    EXPECT_EQ(p.child.calls.size(), 1u) << "later moves do not enter again";

    // Still over the control and its parent: ignored.
    EXPECT_EQ(p.child.OnMessageHandler(UIMSG_MOUSELEAVE, 0, UIPackPoint(30, 40)), 1);
    EXPECT_TRUE(p.child.IsHasControlFlags(HotState));
    // A handler that refuses keeps the hot state.
    p.child.leaveAnswer = 0;
    // (90, 100) is outside the child but inside the parent. With leaveAnswer 0 the leave returns 0
    // and the control stays hot, though OnMouseLeave still runs.
    EXPECT_EQ(p.child.OnMessageHandler(UIMSG_MOUSELEAVE, 0, UIPackPoint(90, 100)), 0);
    EXPECT_TRUE(p.child.IsHasControlFlags(HotState));
    p.child.leaveAnswer = 1;
    p.manager.messages.clear();
    EXPECT_EQ(p.child.OnMessageHandler(UIMSG_MOUSELEAVE, 0, UIPackPoint(90, 100)), 1);
    EXPECT_FALSE(p.child.IsHasControlFlags(HotState));
    EXPECT_EQ(p.manager.Count(UIMSG_TOOLTIP), 1) << "the tooltip is hidden";
    EXPECT_EQ(p.manager.Count(UIMSG_SET_CURSOR), 1) << "no button held: the arrow";
    // Only the leave with leaveAnswer 1 clears the hot state. The calls are therefore enter, leave
    // and leave: three in all.
    EXPECT_EQ(p.child.OnMessageHandler(UIMSG_MOUSELEAVE, 0, UIPackPoint(90, 100)), 1) << "not hot: ignored";
    EXPECT_EQ(p.child.calls.back(), "leave");
    EXPECT_EQ(p.child.calls.size(), 3u);
    p.child.SetEventHandler(nullptr);
}

TEST(CControlUIMessages, HideWhenLeaveHidesOnTheLeave)
{
    Pair p;
    p.child.ModifyControlFlags(HideWhenLeave, 0);
    p.child.OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(30, 40));
    // (200, 200) is outside both the child and the parent, so the leave is handled and hides the
    // child.
    p.child.OnMessageHandler(UIMSG_MOUSELEAVE, 0, UIPackPoint(200, 200));
    EXPECT_FALSE(p.child.IsVisible());
}

TEST(CControlUIMessages, EventHandlerSeesAllButTheSettingsLoad)
{
    Pair p;
    RecordingHandler handler;
    p.child.SetEventHandler(&handler);
    p.child.OnMessageHandler(UIMSG_LOAD_SETTING, 0, 0);
    EXPECT_TRUE(handler.seen.empty());
    // Messages beyond UIMSG_LAST_CONTROL are unknown to the control, which returns 0, but the
    // handler still sees each of them.
    for (UINT message = UIMSG_LAST_CONTROL + 1; message <= UIMSG_LAST_CONTROL + 6; ++message)
        EXPECT_EQ(p.child.OnMessageHandler(message, 0, 0), 0);
    EXPECT_EQ(handler.seen.size(), 6u);
    EXPECT_EQ(p.child.OnMessageHandler(UIMSG_SETCURSOR, 0, 0), 1) << "handled by the base despite the handler's 1";
    // The manager's end detaches the event handler. The seven messages seen are the six unknown
    // ones plus UIMSG_SETCURSOR.
    p.child.OnMessageHandler(UIMSG_MANAGER_DESTROYED, 0, 0);
    EXPECT_EQ(p.child.GetEventHandler(), nullptr);
    EXPECT_EQ(handler.seen.size(), 7u) << "the manager's end is not shown to the handler";
}

TEST(CControlUIMessages, InputIsMirroredOneLevelUp)
{
    RecordingManager manager;
    HandlerProbe top, middle, leaf;
    top.Create(&manager, "top", "", 0, RECT{0, 0, 100, 100}, nullptr, 0);
    middle.Create(&manager, "middle", "", 0, RECT{0, 0, 100, 100}, &top, 0);
    leaf.Create(&manager, "leaf", "", 0, RECT{0, 0, 100, 100}, &middle, 0);
    top.received.clear();
    middle.received.clear();
    struct Case {
        UINT message;
        bool mirrored;
    };
    // Keyboard, text, scroll and IME input are copied to the parent as UIMSG_SYNC_INPUT, with the
    // sender in the wparam. Show and kill-focus messages are not copied.
    const Case cases[] = {{UIMSG_KEYDOWN, true}, {UIMSG_CHAR, true}, {UIMSG_SCROLL_CHANGED, true},
                          {UIMSG_IME_COMMIT, true}, {UIMSG_SHOW_CONTROL, false}, {UIMSG_KILLFOCUS, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        middle.received.clear();
        leaf.OnMessageHandler(c.message, 65, 7);
        ASSERT_EQ(middle.received.size(), c.mirrored ? 1u : 0u);
        if (c.mirrored) {
            EXPECT_EQ(middle.received[0].message, UIMSG_SYNC_INPUT);
            EXPECT_EQ(middle.received[0].wparam, reinterpret_cast<WPARAM>(&leaf));
        }
    }
    // The top was cleared only once, before the loop, so an empty log shows that no case passed
    // anything beyond one level up.
    EXPECT_TRUE(top.received.empty());
}

TEST(CControlUIMessages, RefreshIsClippedByAncestorsAndNoneUnderAHiddenOne)
{
    Pair p;
    // The area is the child's client rectangle, and the erase value 3 is passed through unchanged.
    p.child.Refresh(3);
    ASSERT_EQ(p.manager.updates.size(), 1u);
    EXPECT_TRUE(SameRect(p.manager.updates[0].area, RECT{20, 30, 70, 80}));
    EXPECT_EQ(p.manager.updates[0].erase, 3);

    // A child scrolled wholly out of its parent's rectangle asks for nothing.
    p.child.MoveControl(200, 10, 50, 50, 0);
    p.manager.updates.clear();
    EXPECT_EQ(p.child.OnMessageHandler(UIMSG_REFRESH, 0, 0), 1);
    EXPECT_TRUE(p.manager.updates.empty());
    p.child.MoveControl(10, 10, 50, 50, 0);

    // Under a hidden parent: nothing.
    p.parent.ShowControl(false, true);
    p.manager.updates.clear();
    EXPECT_EQ(p.child.OnMessageHandler(UIMSG_REFRESH, 0, 0), 1);
    EXPECT_TRUE(p.manager.updates.empty());
    p.parent.ShowControl(true, true);

    // A composite part repaints its parent instead.
    p.child.ModifyControlFlags(CompositePart, 0);
    p.manager.updates.clear();
    EXPECT_EQ(p.child.OnMessageHandler(UIMSG_REFRESH, 0, 0), 1);
    ASSERT_EQ(p.manager.updates.size(), 1u);
    EXPECT_TRUE(SameRect(p.manager.updates[0].area, RECT{10, 20, 110, 120}));

    // The thread-safe form goes to the manager's asynchronous path.
    p.manager.messages.clear();
    p.child.RefreshThreadSafe();
    EXPECT_EQ(p.manager.Count(UIMSG_REFRESH_ASYNC), 1);
}

TEST(CControlUIMessages, RefreshRectCutsToTheControlAndItsAncestors)
{
    Pair p;
    // Zero width: nothing is asked for. The next rectangle lies outside the child, so it asks for
    // nothing either.
    RECT empty{5, 5, 5, 9};
    p.child.RefreshRect(&empty);
    RECT outside{300, 300, 310, 310};
    p.child.RefreshRect(&outside);
    EXPECT_TRUE(p.manager.refreshed.empty());
    // This rectangle lies inside the child's (20, 30)-(70, 80), so it is passed on as given.
    RECT part{25, 35, 40, 50};
    p.child.RefreshRect(&part);
    p.child.RefreshRect(nullptr);
    ASSERT_EQ(p.manager.refreshed.size(), 2u);
    EXPECT_TRUE(SameRect(p.manager.refreshed[0], part));
    EXPECT_TRUE(SameRect(p.manager.refreshed[1], RECT{20, 30, 70, 80})) << "null: the margin area";
    p.parent.ShowControl(false, true);
    p.manager.refreshed.clear();
    p.child.RefreshRect(nullptr);
    EXPECT_TRUE(p.manager.refreshed.empty());
}

TEST(CControlUIMessages, LayoutVisibilityReportsOnlyRealChanges)
{
    Pair p;
    // wparam 0 hides the control. Sending 0 again leaves OnShow uncalled, so only hide and then
    // show are logged.
    p.child.OnMessageHandler(UIMSG_LAYOUT_VISIBLE, 0, 0);
    EXPECT_FALSE(p.child.IsVisible());
    p.child.OnMessageHandler(UIMSG_LAYOUT_VISIBLE, 0, 0);
    p.child.OnMessageHandler(UIMSG_LAYOUT_VISIBLE, 1, 0);
    EXPECT_EQ(p.child.calls, (std::vector<std::string>{"hide", "show"}));
}

TEST(CControlUIMessages, FocusMessagesRefreshTheCompositeAncestor)
{
    Pair p;
    // The parent is a composite part, so the child's focus change refreshes the parent's
    // rectangle.
    p.parent.ModifyControlFlags(CompositePart, 0);
    p.child.OnMessageHandler(UIMSG_CTRL_SETFOCUS, 0, 0);
    EXPECT_TRUE(p.child.IsFocused());
    ASSERT_EQ(p.manager.updates.size(), 1u);
    EXPECT_TRUE(SameRect(p.manager.updates[0].area, RECT{10, 20, 110, 120}));
    p.child.ModifyControlFlags(HideWhenKillFocus, 0);
    p.child.OnMessageHandler(UIMSG_CTRL_KILLFOCUS, 0, 0);
    EXPECT_FALSE(p.child.IsFocused());
    EXPECT_FALSE(p.child.IsVisible());
}

TEST(CControlUIMessages, HelpersWithoutAManagerSendNothing)
{
    HandlerProbe parent, child;
    child.SetParent(&parent);
    // Without a manager, nothing is sent and nothing is copied to the parent, and the call returns
    // 0.
    EXPECT_EQ(child.SendToManager(UIMSG_MOUSEENTER, 0, 0), 0);
    EXPECT_TRUE(parent.received.empty());
    child.SetParent(nullptr);
}

TEST(CControlUIMessages, OnlyTheCursorSetterStoresTheCursor)
{
    Pair p;
    // The hit test sends one cursor message. The first UIMSG_SET_CURSOR with the hand stores it
    // and sends a change. The repeated one matches the stored cursor and sends nothing.
    p.child.OnMessageHandler(UIMSG_NCHITTEST, 0, UIPackPoint(30, 40));
    p.child.OnMessageHandler(UIMSG_SET_CURSOR, CursorHand, 0);
    p.child.OnMessageHandler(UIMSG_SET_CURSOR, CursorHand, 0);
    EXPECT_EQ(p.manager.Count(UIMSG_SET_CURSOR), 2) << "the hit test's, then one change";
    p.child.OnMessageHandler(UIMSG_NCHITTEST, 0, UIPackPoint(30, 40));
    // The later hit test reports the hand that the setter stored.
    EXPECT_EQ(p.manager.messages.back().wparam, WPARAM(CursorHand));
}
