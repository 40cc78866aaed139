/*
 * Drives a docking manager's guide windows without a real drag. The fixture creates the parked
 * windows, then sets the dragged window's client origin and the main and container screen
 * rectangles. The tests then feed mouse-move and dock-side messages to the message handler. They
 * check the target rectangles, the current target, and the position, visibility and layered pixels
 * of the guide, hint and source overlay windows. Mouse positions are client coordinates of the
 * dragged window, so every screen position is the client point plus (100, 50).
 */
#include "platform/WindowDockingManager.h"

#include "framework/UIMessage.h"
#include "platform/UISystemStartUp.h"
#include "win32/WinDesktopTest.h"
#include "win32/WindowRecorder.h"

using TNC::WindowDockingManager;

namespace {

// The rectangle is zeroed first, so if GetWindowRect fails it stays all zero instead of holding
// stack garbage.
RECT WindowRect(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

void ExpectRect(const RECT& r, int left, int top, int right, int bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

// Packs the client point into the lparam and returns the handler's result, which the tests expect
// to be 0 for a handled move.
int MoveTo(WindowDockingManager& docking, int x, int y)
{
    return docking.OnMessageHandler(TNC::UIMSG_MOUSEMOVE, 0, TNC::UIPackPoint(x, y));
}

// The guides of a drag whose window has its client origin at (100, 50), over a main rectangle
// (0, 0, 400, 300) with the container (100, 50, 300, 250) inside.
class WindowDockingManagerTest : public WindowRecorder {
protected:
    // The windows are created parked first; the later calls move the side windows onto the main
    // rectangle, as the screen position of side window 0 in the target test shows.
    void SetUp() override
    {
        WindowRecorder::SetUp();
        docking.CreateParkedWindows();
        docking.SetWindowScreenPoint(100, 50);
        RECT main{0, 0, 400, 300};
        RECT container{100, 50, 300, 250};
        docking.SetScreenRectMain(main);
        docking.SetScreenRectContain(container);
    }

    WindowDockingManager docking;
};

}  // namespace

TEST_F(WindowDockingManagerTest, StartUpMakesSixHiddenGuideWindows)
{
    // A manager built outside the fixture has no windows until CreateParkedWindows. The vector
    // then holds the source overlay and the five side windows, six in all, and each must be
    // hidden, layered, a tool window, topmost and click-through.
    WindowDockingManager parked;
    EXPECT_FALSE(parked.SideWindow(0).IsCreated());
    parked.CreateParkedWindows();
    std::vector<HWND> windows{parked.SourceOverlay()};
    for (int i = 0; i < 5; ++i)
        windows.push_back(parked.SideWindow(i));
    for (HWND window : windows) {
        ASSERT_TRUE(IsWindow(window));
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) &
                      (WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_TRANSPARENT),
                  WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_TRANSPARENT);
    }
    EXPECT_FALSE(parked.HintOverlay().IsCreated());  // made on the first hit
    EXPECT_EQ(parked.GetCurrentTarget(), -1);
    // Parked at (0, 0, 100, 100): the cross is the 120-pixel square around (50, 50).
    ExpectRect(WindowRect(parked.SideWindow(4)), -10, -10, 110, 110);
}

TEST_F(WindowDockingManagerTest, EachStartUpRecordOwnsOneParkedManager)
{
    std::vector<HWND> windows;
    {
        TNC::UISystemStartUp record;
        // InitializeUISystem returns 0 here, and the record then owns the manager that
        // GetWindowDockingManager reports.
        ASSERT_EQ(InitializeUISystem(&record), 0);
        WindowDockingManager* parked = GetWindowDockingManager();
        ASSERT_NE(parked, nullptr);
        EXPECT_EQ(parked, record.DockingManager());
        windows.push_back(parked->SourceOverlay());
        for (int i = 0; i < 5; ++i)
            windows.push_back(parked->SideWindow(i));
        for (HWND window : windows) {
            EXPECT_TRUE(IsWindow(window));
            EXPECT_FALSE(IsWindowVisible(window));
        }
        EXPECT_EQ(parked->GetCurrentTarget(), -1);
    }
    // Leaving the block destroys the record, which clears the global manager and destroys all six
    // windows.
    EXPECT_EQ(GetWindowDockingManager(), nullptr);
    for (HWND window : windows)
        EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowDockingManagerTest, TargetsAreScreenRectanglesMovedByTheWindowPoint)
{
    // Markers of 40 pixels on the main rectangle's sides, moved by (-100, -50).
    ExpectRect(docking.GetTargetRect(5), 80, -50, 120, -10);
    ExpectRect(docking.GetTargetRect(7), 80, 210, 120, 250);
    ExpectRect(docking.GetTargetRect(8), -100, 80, -60, 120);
    ExpectRect(docking.GetTargetRect(6), 260, 80, 300, 120);
    // The side window itself is placed in screen coordinates: the top marker is centred on the
    // main rectangle's top at x 200, so it spans 180 to 220. Minus (100, 50) this is target 5.
    ExpectRect(WindowRect(docking.SideWindow(0)), 180, 0, 220, 40);
    // The cross (140, 90, 260, 210) in thirds of 40.
    ExpectRect(docking.GetTargetRect(0), 80, 80, 120, 120);
    // The container's centre (200, 150) places the cross; its middle third (180, 130, 220, 170)
    // minus (100, 50) is target 0. Targets 1 to 4 are the thirds above, right, below and left of
    // it.
    ExpectRect(docking.GetTargetRect(1), 80, 40, 120, 80);
    ExpectRect(docking.GetTargetRect(2), 120, 80, 160, 120);
    ExpectRect(docking.GetTargetRect(3), 80, 120, 120, 160);
    ExpectRect(docking.GetTargetRect(4), 40, 80, 80, 120);
}

TEST_F(WindowDockingManagerTest, TheTargetUnderTheMouseShowsItsHint)
{
    // Show(1) makes the guides visible, including the cross.
    docking.Show(1);
    EXPECT_TRUE(IsWindowVisible(docking.SideWindow(4)));
    // Client (100, 60) is screen (200, 110), inside target 1's screen square (180, 90, 220, 130),
    // and its hint is the container's top half. Cross targets split the container; the markers
    // split the main rectangle.
    const struct {
        const char* name;
        int x, y;
        int target;
        RECT hint;
    } moves[] = {
        {"centre", 100, 100, 0, {100, 50, 300, 250}},
        {"cross top", 100, 60, 1, {100, 50, 300, 150}},
        {"cross right", 130, 100, 2, {200, 50, 300, 250}},
        {"left marker (negative client x)", -80, 100, 8, {0, 0, 200, 300}},
        {"bottom marker", 100, 230, 7, {0, 150, 400, 300}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(MoveTo(docking, m.x, m.y), 0);
        EXPECT_EQ(docking.GetCurrentTarget(), m.target);
        HWND hint = docking.HintOverlay();
        EXPECT_TRUE(IsWindowVisible(hint));
        ExpectRect(WindowRect(hint), m.hint.left, m.hint.top, m.hint.right, m.hint.bottom);
    }
    // Outside every target: none, and the hint goes.
    MoveTo(docking, 10, 10);
    EXPECT_EQ(docking.GetCurrentTarget(), -1);
    EXPECT_FALSE(IsWindowVisible(docking.HintOverlay()));

    // The same target twice changes nothing: a hint hidden in between stays hidden.
    MoveTo(docking, 100, 100);
    // The hint is hidden by hand between two moves over target 0. It stays hidden, so the handler
    // only reshows the hint when the target changes.
    ShowWindow(docking.HintOverlay(), SW_HIDE);
    MoveTo(docking, 101, 101);
    EXPECT_FALSE(IsWindowVisible(docking.HintOverlay()));

    // Show(0) hides every guide and forgets the target, so the next move shows the hint again.
    docking.Show(0);
    EXPECT_EQ(docking.GetCurrentTarget(), -1);
    EXPECT_FALSE(IsWindowVisible(docking.SideWindow(4)));
    MoveTo(docking, 100, 100);
    EXPECT_TRUE(IsWindowVisible(docking.HintOverlay()));
    // A dock-side message with wparam -1 also hides the hint.
    docking.OnMessageHandler(TNC::UIMSG_DOCK_SIDE, static_cast<WPARAM>(-1), 0);
    EXPECT_FALSE(IsWindowVisible(docking.HintOverlay()));
}

TEST_F(WindowDockingManagerTest, TheDraggedImageFollowsTheMouse)
{
    // Setting the source view rectangle shows the source overlay at once, layered at alpha 150.
    docking.SetScreenRectSourceView(RECT{10, 10, 60, 40});
    HWND source = docking.SourceOverlay();
    EXPECT_TRUE(IsWindowVisible(source));
    Win32Test::LayeredWindow layered;
    ASSERT_TRUE(Win32Test::ReadLayeredWindow(source, &layered));
    EXPECT_EQ(layered.alpha, 150);
    // The 50 x 30 image's top-left follows the mouse: client (30, 20) is screen (130, 70).
    MoveTo(docking, 30, 20);
    ExpectRect(WindowRect(source), 130, 70, 180, 100);
}

TEST_F(WindowDockingManagerTest, GuidesArePremultipliedAndTopRowsCarryTheAccent)
{
    docking.Show(1);
    Win32Test::LayeredWindow marker;
    ASSERT_TRUE(Win32Test::ReadLayeredWindow(docking.SideWindow(0), &marker));
    ASSERT_TRUE(marker.hasImage);
    ASSERT_EQ(marker.image.width, 40);
    // Black at the tint alpha 100 around the box; the accent (6, 120, 249) opaque in the four
    // rows under the box's inset top.
    EXPECT_EQ(marker.image.At(1, 20), 0x64000000u);
    // Premultiplied black keeps every colour channel at zero, so only the alpha byte 0x64 (100)
    // remains.
    EXPECT_EQ(marker.image.At(20, 6), 0xFF0678F9u);
    EXPECT_EQ(marker.image.At(1, 1), 0x64000000u);

    docking.SetScreenRectSourceView(RECT{0, 0, 20, 20});
    MoveTo(docking, 100, 100);
    Win32Test::LayeredWindow hint;
    ASSERT_TRUE(Win32Test::ReadLayeredWindow(docking.HintOverlay(), &hint));
    // The tint (34, 116, 182) at alpha 100, premultiplied.
    DWORD inside = hint.image.At(50, 50);
    EXPECT_EQ(inside >> 24, 100u);
    // Blue 182 at alpha 100, premultiplied, is 182 * 100 / 255, which is 71 in integer division.
    EXPECT_EQ(inside & 0xFF, 182u * 100 / 255);
}
