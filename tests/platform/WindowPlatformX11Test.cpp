// A control tree in a window on an X display (Xvfb in the test run): what the screen shows
// and an XTest click that runs the control's bound action.
#include "platform/WindowHarness.h"
#include "support/RenderModeScope.h"
#include "win32/X11Desktop.h"

#include <X11/extensions/XTest.h>

#include <gtest/gtest.h>

#include <chrono>

using namespace TNC;

namespace {

class CountAction : public IActionNotify {
public:
    int DoAction() override { return ++runs; }
    int runs = 0;
};

class X11Window : public X11Desktop {
};

}  // namespace

TEST_F(X11Window, ClickOnTheScreenRunsTheBoundAction)
{
    WindowHarness harness;
    auto* root = harness.AddRoot(new ColourControl(RGB(0, 200, 0)), RECT{0, 0, 160, 120});
    auto* button = new ColourControl(RGB(0, 0, 200), RGB(200, 0, 0));
    button->Create(&harness.manager, "button", "", 0, RECT{40, 40, 120, 80}, root, 0);
    auto action = std::make_shared<CountAction>();
    button->BindAction(action);
    harness.manager.OnMessageHandler(UIMSG_WINDOW_RESIZE, 0, UIPackSize(160, 120));
    harness.adapter->OnPlatformHandler(UIMSG_WINDOW_RESIZE, 0, UIPackSize(160, 120));
    harness.adapter->ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(harness.Hwnd()); }));

    RECT placed{};
    GetWindowRect(harness.Hwnd(), &placed);
    // The screen equals the window's shown pixels at probe points.
    const POINT probes[] = {{5, 5}, {150, 110}, {60, 60}};
    for (POINT p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        DWORD shown = Win32Test::ShownPixel(harness.Hwnd(), p.x, p.y) & 0xFFFFFF;
        EXPECT_TRUE(ScreenShows(placed.left + p.x, placed.top + p.y, shown));
    }
    EXPECT_TRUE(ScreenShows(placed.left + 60, placed.top + 60, 0x0000C8));

    XTestFakeMotionEvent(probe_, -1, placed.left + 60, placed.top + 60, 0);
    XTestFakeButtonEvent(probe_, 1, True, 0);
    XTestFakeButtonEvent(probe_, 1, False, 0);
    XFlush(probe_);
    EXPECT_TRUE(PumpUntil([&] { return action->runs == 1; }));
    EXPECT_TRUE(ScreenShows(placed.left + 60, placed.top + 60, 0xC80000));
    EXPECT_TRUE(ScreenShows(placed.left + 5, placed.top + 5, 0x00C800));

    // The window manager's close ends the window's modal loop.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = XidOf(harness.Hwnd());
    close.xclient.message_type = XInternAtom(probe_, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(XInternAtom(probe_, "WM_DELETE_WINDOW", False));
    XSendEvent(probe_, close.xclient.window, False, NoEventMask, &close);
    XFlush(probe_);
    EXPECT_EQ(harness.window.DoModal(), 0u);
}

// Real-time mode (the loop renders between messages through the window DC it keeps): the
// picture reaches the screen, from the first frame on.
TEST_F(X11Window, RealTimeModeShowsTheWindowOnTheScreen)
{
    WindowHarness harness;
    harness.AddRoot(new ColourControl(RGB(0, 200, 0)), RECT{0, 0, 160, 120});
    harness.manager.OnMessageHandler(UIMSG_WINDOW_RESIZE, 0, UIPackSize(160, 120));
    harness.adapter->OnPlatformHandler(UIMSG_WINDOW_RESIZE, 0, UIPackSize(160, 120));
    RenderModeScope mode(1);
    harness.adapter->ShowWindow(SW_SHOWNA);

    static X11Window_RealTimeModeShowsTheWindowOnTheScreen_Test* self;
    static HWND window;
    static bool shown;
    static std::chrono::steady_clock::time_point deadline;
    self = this;
    window = harness.Hwnd();
    shown = false;
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    harness.window.DoModalRealTime([] {
        UIManager::DoRealTimeRender();
        RECT placed{};
        GetWindowRect(window, &placed);
        if (self->Viewable(window) && self->ScreenPixel(placed.left + 80, placed.top + 60) == 0x00C800) {
            shown = true;
            PostMessageA(window, WM_CLOSE, 0, 0);
        } else if (std::chrono::steady_clock::now() > deadline) {
            PostMessageA(window, WM_CLOSE, 0, 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    EXPECT_TRUE(shown);
}
