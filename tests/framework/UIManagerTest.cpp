/*
 * Drives a UIManager through a fake platform adapter by sending it raw messages and calling its
 * focus and hit-test methods. Each test then checks which probe control the manager picks and
 * which messages the probes and the adapter recorded. SetUp links the manager and the adapter in
 * both directions, so every test starts with that link. Make creates a probe either as a root or
 * under a parent, and Move sends a mouse-move. LeaveParams and Count read back the messages each
 * probe kept.
 */
#include "framework/UIManager.h"

#include "framework/UISwitches.h"
#include "graphics/ThemeColor.h"
#include "support/FakePlatformAdapter.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

using namespace TNC;

namespace {

// Claims to be the modal root while `modal` is set.
struct ModalProbe : ControlProbe {
    // Answers UIMSG_QUERY_MODAL by writing 1 through the int pointer carried in wparam, but only
    // while modal is set. Every message, that one included, still goes to the base handler so the
    // probe records it.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == UIMSG_QUERY_MODAL && modal)
            *reinterpret_cast<int*>(wparam) = 1;
        return ControlProbe::OnMessageHandler(message, wparam, lparam);
    }
    // The test flips this between hit tests to turn the modal answer on and off.
    bool modal = false;
};

struct ManagerFixture : ::testing::Test {
    // Declared first, so it is constructed before the adapter and the manager and destroyed after
    // both.
    RegistryScope registry;
    std::shared_ptr<FakePlatformAdapter> adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    void SetUp() override
    {
        // Both directions are wired: the manager gets the adapter here and the adapter gets the
        // manager on the next line; the destruction test expects DestoryManger to clear the
        // adapter's side again.
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
    }
    void Make(ControlProbe& c, const char* name, RECT rect, CControlUI* parent = nullptr)
    {
        // A null parent makes the probe a root of the manager, which is what Roots() counts; text,
        // style and id are the same for every probe.
        c.Create(&manager, name, "", 0, rect, parent, 0);
    }
    void Move(int x, int y, unsigned buttons = 0)
    {
        // The button mask goes into wparam with no modifier keys, and the point is packed into
        // lparam.
        manager.OnMessageHandler(UIMSG_MOUSEMOVE, UIMouseWParam(buttons, 0), UIPackPoint(x, y));
    }
};

// Collects, in arrival order, the lparam of each mouse-leave the probe received; the hot-tracking
// test compares these with 0 or with the packed point the pointer moved to.
std::vector<LPARAM> LeaveParams(const ControlProbe& c)
{
    std::vector<LPARAM> found;
    for (const auto& m : c.received)
        if (m.message == UIMSG_MOUSELEAVE)
            found.push_back(m.lparam);
    return found;
}

}  // namespace

TEST_F(ManagerFixture, HitTestingAsksModalRootCaptureHotRootThenAllRoots)
{
    ModalProbe lower, upper;
    ControlProbe child;
    Make(lower, "lower", RECT{0, 0, 200, 200});
    Make(upper, "upper", RECT{100, 100, 300, 300});
    Make(child, "child", RECT{10, 10, 50, 50}, &lower);
    ASSERT_EQ(manager.Roots().size(), 2u);
    EXPECT_EQ(manager.HitTestControl(POINT{150, 150}), &upper);  // the last root is on top
    // (20,20) lies only inside lower, and the search goes down to its child covering 10..50.
    EXPECT_EQ(manager.HitTestControl(POINT{20, 20}), &child);
    EXPECT_EQ(manager.HitTestControl(POINT{400, 400}), nullptr);

    // The capture control takes the point even outside itself.
    child.SetCaptureCtl();
    EXPECT_EQ(manager.GetCaptureControl(), &child);
    EXPECT_EQ(manager.HitTestControl(POINT{250, 250}), &child);
    child.ReleaseCaptureCtl();

    // A modal root outranks capture and answers for points outside itself.
    upper.modal = true;
    // Capture is set again so the test shows the modal root winning over it: even (20,20), inside
    // child, goes to upper.
    child.SetCaptureCtl();
    EXPECT_EQ(manager.HitTestControl(POINT{20, 20}), &upper);
    EXPECT_EQ(manager.HitTestControl(POINT{150, 150}), &upper);
    // Both are reset so the hot-control part starts with neither modal nor capture in force.
    upper.modal = false;
    child.ReleaseCaptureCtl();

    // With a hot control the roots above its root come first, then its root.
    Move(20, 20);
    EXPECT_EQ(manager.GetHotControl(), &child);
    // (150,150) is inside both roots; upper lies above child's root lower, so it is asked first
    // and answers.
    EXPECT_EQ(manager.HitTestControl(POINT{150, 150}), &upper);
    // (30,30) lies only inside lower, so the hot root's own subtree answers with child.
    EXPECT_EQ(manager.HitTestControl(POINT{30, 30}), &child);
}

TEST_F(ManagerFixture, HotTrackingSendsLeaveUpTheAncestors)
{
    ControlProbe root, panel, a, b, other;
    Make(root, "root", RECT{0, 0, 400, 400});
    Make(panel, "panel", RECT{0, 0, 200, 200}, &root);
    Make(a, "a", RECT{0, 0, 50, 50}, &panel);
    Make(b, "b", RECT{60, 0, 110, 50}, &panel);
    Make(other, "other", RECT{300, 300, 350, 350}, &root);

    Move(10, 10);
    EXPECT_EQ(manager.GetHotControl(), &a);
    // Dragging with the left button changes nothing.
    Move(70, 10, UI_MOUSE_LEFT);
    EXPECT_EQ(manager.GetHotControl(), &a);
    EXPECT_TRUE(LeaveParams(a).empty());

    // To a sibling: lparam 0 and the parent, still under the pointer, hears nothing.
    Move(70, 10);
    EXPECT_EQ(manager.GetHotControl(), &b);
    EXPECT_EQ(LeaveParams(a), std::vector<LPARAM>{0});
    EXPECT_TRUE(LeaveParams(panel).empty());

    // Elsewhere: the old control and each ancestor that lost the pointer get the point.
    Move(310, 310);
    EXPECT_EQ(manager.GetHotControl(), &other);
    // b and panel no longer contain (310,310), so each gets the packed point once; root still
    // contains it, because other sits there, so root hears nothing.
    EXPECT_EQ(LeaveParams(b), std::vector<LPARAM>{UIPackPoint(310, 310)});
    EXPECT_EQ(LeaveParams(panel), std::vector<LPARAM>{UIPackPoint(310, 310)});
    EXPECT_TRUE(LeaveParams(root).empty());
}

TEST_F(ManagerFixture, TabMovesFocusAlongTheRingAndSelectsAll)
{
    ControlProbe root, a, b, c;
    Make(root, "root", RECT{0, 0, 400, 400});
    for (ControlProbe* p : {&a, &b, &c}) {
        Make(*p, "tab", RECT{0, 0, 10, 10}, &root);
        // Per the test's own later comment, the second argument 0 makes each probe a tab stop and
        // 1 removes the stop again.
        p->ModifyControlFlags(TabStop, 0);
    }
    manager.SetFocusUI(&a);
    EXPECT_EQ(a.Count(UIMSG_CTRL_SETFOCUS), 1);
    // Key 9 with no modifiers: the focus handler returns 0, moves the focus forward from a to b
    // and sends a one kill-focus.
    EXPECT_EQ(manager.ToFocusHandler(UIMSG_KEYDOWN, 9, 0), 0);
    EXPECT_EQ(manager.GetFocusControl(), &b);
    EXPECT_EQ(a.Count(UIMSG_CTRL_KILLFOCUS), 1);
    // Exactly one select-all is expected at b, carrying lparam 1.
    EXPECT_EQ(b.About(UIMSG_SELECT_ALL, nullptr), std::vector<LPARAM>{1});

    // Shift in the key lparam reverses the direction: the first press goes from b to a, the second
    // from a wraps round to c.
    manager.ToFocusHandler(UIMSG_KEYDOWN, 9, UIKeyLParam(UI_KEY_SHIFT));
    manager.ToFocusHandler(UIMSG_KEYDOWN, 9, UIKeyLParam(UI_KEY_SHIFT));
    EXPECT_EQ(manager.GetFocusControl(), &c);  // backwards from a wraps round

    // The only tab stop keeps the focus and still selects all.
    a.ModifyControlFlags(TabStop, 1);
    b.ModifyControlFlags(TabStop, 1);
    // The count is read first because the earlier tabbing may already have sent select-alls to c.
    const int before = c.Count(UIMSG_SELECT_ALL);
    manager.ToFocusHandler(UIMSG_KEYDOWN, 9, 0);
    EXPECT_EQ(manager.GetFocusControl(), &c);
    EXPECT_EQ(c.Count(UIMSG_SELECT_ALL), before + 1);
}

TEST_F(ManagerFixture, SystemCommandsBecomeShowCalls)
{
    struct Case {
        LPARAM command;
        int zoomed;
        int showCommand;  // -1: no ShowWindow call
        // Whether the command is expected to reach the adapter's OnPlatformHandler.
        bool passed;
    };
    // Commands 2 and 3 depend on zoomed: 2 gives show 3 when not zoomed and 9 when zoomed, 3 gives
    // 13 and 9. Command 7 gives show 0, commands 4, 5 and 6 give no show call, and only 4 is
    // passed to the adapter.
    const Case cases[] = {{1, 0, 2, false},  {2, 0, 3, false}, {2, 1, 9, false}, {3, 0, 13, false},
                          {3, 1, 9, false},  {7, 0, 0, false}, {6, 0, -1, false}, {4, 0, -1, true},
                          {5, 0, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Recorded calls are cleared for each case so the checks see only this command's calls.
        // The posted queue is not cleared and is checked once after the loop, where exactly one
        // post is expected across all nine commands.
        adapter->calls.clear();
        adapter->zoomed = c.zoomed;
        manager.OnMessageHandler(UIMSG_SYSCOMMAND, 0, c.command);
        const auto shows = adapter->CallsOf("ShowWindow");
        if (c.showCommand < 0) {
            EXPECT_TRUE(shows.empty());
        } else {
            ASSERT_EQ(shows.size(), 1u);
            EXPECT_EQ(int(shows[0].wparam), c.showCommand);
        }
        bool passed = false;
        for (const auto& call : adapter->CallsOf("OnPlatformHandler"))
            passed |= call.message == UIMSG_SYSCOMMAND;
        EXPECT_EQ(passed, c.passed);
    }
    ASSERT_EQ(adapter->posted.size(), 1u);  // close
    EXPECT_EQ(adapter->posted.front().message, UIMSG_CLOSE);
    EXPECT_EQ(adapter->posted.front().wparam, 2u);
}

TEST_F(ManagerFixture, ButtonUpOutsidePopupsClosesThem)
{
    ControlProbe popA, popB, field;
    Make(popA, "popA", RECT{0, 0, 50, 50});
    Make(popB, "popB", RECT{100, 0, 150, 50});
    Make(field, "field", RECT{0, 100, 50, 150});
    // lparam 1 registers each probe with the manager as a visible popup.
    manager.OnMessageHandler(UIMSG_POPUP_VISIBLE, reinterpret_cast<WPARAM>(&popA), 1);
    manager.OnMessageHandler(UIMSG_POPUP_VISIBLE, reinterpret_cast<WPARAM>(&popB), 1);
    manager.SetFocusUI(&field);

    // (10,10) lies inside popA, so neither popup gets a kill-focus, and the global trace point
    // takes x 10.
    manager.OnMessageHandler(UIMSG_BUTTONUP, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPackPoint(10, 10));
    EXPECT_EQ(popA.Count(UIMSG_CTRL_KILLFOCUS) + popB.Count(UIMSG_CTRL_KILLFOCUS), 0);
    EXPECT_EQ(manager.GetFocusControl(), nullptr);  // the focus left for a point outside it
    EXPECT_EQ(GetMouseTracePoint().x, 10);

    manager.OnMessageHandler(UIMSG_BUTTONUP, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPackPoint(300, 300));
    // (300,300) lies outside both popups, so each gets exactly one kill-focus.
    EXPECT_EQ(popA.Count(UIMSG_CTRL_KILLFOCUS), 1);
    EXPECT_EQ(popB.Count(UIMSG_CTRL_KILLFOCUS), 1);
    // The trace point is process-wide, so it is put back for later tests.
    SetMouseTracePoint(POINT{0, 0});
}

TEST_F(ManagerFixture, LogOffAndDestructionForgetHotFocusAndCapture)
{
    auto gone = std::make_unique<ControlProbe>();
    gone->SetExternalOwner(true);
    Make(*gone, "gone", RECT{0, 0, 50, 50});
    Move(10, 10);
    manager.SetFocusUI(gone.get());
    gone->SetCaptureCtl();
    ASSERT_EQ(manager.GetCaptureControl(), gone.get());
    manager.OnMessageHandler(UIMSG_REGISTER_CONTROL, reinterpret_cast<WPARAM>(gone.get()), 2);  // ignored
    // The register message with lparam 2 does not add the same control as a second root.
    EXPECT_EQ(manager.Roots().size(), 1u);
    // Destroying the control removes it from the roots and clears the hot, focus and capture
    // pointers. A hot-handler message afterwards therefore reaches no one and returns 0.
    gone.reset();
    EXPECT_TRUE(manager.Roots().empty());
    EXPECT_EQ(manager.GetHotControl(), nullptr);
    EXPECT_EQ(manager.GetFocusControl(), nullptr);
    EXPECT_EQ(manager.GetCaptureControl(), nullptr);
    EXPECT_EQ(manager.ToHotHandler(UIMSG_MOUSEMOVE, 0, 0), 0);

    ControlProbe stays;
    Make(stays, "stays", RECT{0, 0, 50, 50});
    // DestoryManger notifies each remaining root once, empties the roots and unlinks the manager
    // from the adapter.
    manager.DestoryManger();
    EXPECT_EQ(stays.Count(UIMSG_MANAGER_DESTROYED), 1);
    EXPECT_TRUE(manager.Roots().empty());
    EXPECT_EQ(adapter->ManageHandler(), nullptr);
}

TEST_F(ManagerFixture, AdapterGetsColourAndRememberedSizeOnlyWhenBothDiffer)
{
    // 300 by 200 differs from the fake's 640 by 480 in both width and height, so the remembered
    // size is expected at the adapter; 640 by 200 matches the width, so it is not.
    for (const auto& [width, height, resized] : {std::tuple{300, 200, true}, std::tuple{640, 200, false}}) {
        SCOPED_TRACE(width);
        UIManager other;
        auto window = std::make_shared<FakePlatformAdapter>();  // 640 x 480
        // Size and colour arrive before any adapter exists, so the manager must keep them and hand
        // them over in InitPlatformAdapter.
        other.OnMessageHandler(UIMSG_WINDOW_RESIZE, 0, UIPackSize(width, height));
        other.OnMessageHandler(UIMSG_SET_BKCOLOR, 0x00112233, 0);
        // Init returns 0 when it accepts an adapter; the null call at the end returns 1 and leaves
        // the fixture's adapter installed.
        EXPECT_EQ(other.InitPlatformAdapter(window), 0u);
        bool sawResize = false, sawColour = false;
        for (const auto& call : window->CallsOf("OnPlatformHandler")) {
            sawResize |= call.message == UIMSG_WINDOW_RESIZE;
            sawColour |= call.message == UIMSG_SET_BKCOLOR && call.wparam == 0x00112233;
        }
        EXPECT_EQ(sawResize, resized);
        EXPECT_TRUE(sawColour);
    }
    EXPECT_EQ(manager.InitPlatformAdapter(nullptr), 1u);
    EXPECT_EQ(manager.GetAdapterPlatform(), adapter);
}

// Without a "back-color" a window shows its theme's window colour; one given later still reaches
// the window.
TEST_F(ManagerFixture, WindowColourIsTheThemesUntilOneIsGiven)
{
    UIManager other;
    auto window = std::make_shared<FakePlatformAdapter>();
    other.InitPlatformAdapter(window);
    auto colourCalls = [&] {
        std::vector<FakePlatformAdapter::Call> found;
        for (const auto& call : window->CallsOf("OnPlatformHandler"))
            if (call.message == UIMSG_SET_BKCOLOR)
                found.push_back(call);
        return found;
    };
    // With no colour message yet, init sends the adapter no colour and GetWindowColor falls back
    // to the current theme's window colour.
    EXPECT_TRUE(colourCalls().empty());
    EXPECT_EQ(other.GetWindowColor(), GetThemeWindowColor(ThemeNo()));
    // With an adapter already installed, a colour message is forwarded to it exactly once, and
    // GetWindowColor returns it from then on.
    other.OnMessageHandler(UIMSG_SET_BKCOLOR, 0x00405060, 0);
    EXPECT_EQ(other.GetWindowColor(), 0x00405060u);
    const auto calls = colourCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].wparam, 0x00405060u);
}
