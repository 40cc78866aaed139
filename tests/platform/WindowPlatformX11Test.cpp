// A control tree in a window on an X display (Xvfb in the test run): what the screen shows
// and an XTest click that runs the control's bound action.
#include "framework/FunctorAction.h"
#include "graphics/GFont.h"
#include "platform/CPopupMenuEx.h"
#include "platform/UIManagerPopDropdown.h"
#include "platform/WindowHarness.h"
#include "support/RenderModeScope.h"
#include "uicontrol/CComboListUI.h"
#include "uicontrol/CEditTextUI.h"
#include "win32/X11Desktop.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

using namespace TNC;

namespace {

class CountAction : public IActionNotify {
public:
    int DoAction() override { return ++runs; }
    int runs = 0;
};

class X11Window : public X11Desktop {
protected:
    void ClickAt(int x, int y)
    {
        XTestFakeMotionEvent(probe_, -1, x, y, 0);
        XTestFakeButtonEvent(probe_, 1, True, 0);
        XTestFakeButtonEvent(probe_, 1, False, 0);
        XFlush(probe_);
    }
    // Shows the harness's window, 300 x 200, until the server shows it; where it is.
    RECT ShowOnScreen(WindowHarness& harness)
    {
        harness.Show(300, 200);
        EXPECT_TRUE(PumpUntil([&] { return Viewable(harness.Hwnd()); }));
        RECT placed{};
        GetWindowRect(harness.Hwnd(), &placed);
        return placed;
    }
    // Until the window shows and holds the pointer.
    bool ShownHoldingThePointer(HWND window)
    {
        return PumpUntil([&] { return Viewable(window) && PointerHeldElsewhere(); });
    }
};

// A context menu of three items, 160 x 84: "open", "wrap", "more".
struct TestMenu {
    CPopupMenuEx menu;
    TestMenu()
    {
        menu.CreatePopupMenu();
        menu.LoadMenuUI(TNC_TEST_DATA_DIR "/layouts/menus/popup.xml");
    }
    HWND Hwnd() { return menu.Window().GetHWND(); }
    bool Shown() { return IsWindowVisible(Hwnd()) != 0; }
};

}  // namespace

// Menus and drop-downs hold the pointer while shown: a press on the root or on another
// program's window closes them, with or without a window manager.
TEST_F(X11Window, MenusAndDropDownsCloseOnAPressOutsideTheProgram)
{
    for (bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "with a window manager" : "without one");
        std::unique_ptr<WindowManager> manager = ManagerFor(managed);
        if (managed && !manager) {
            X11_SKIP_UNLESS_REQUIRED("the window manager (openbox) did not start");
        }
        Window root = DefaultRootWindow(probe_);
        Window other = XCreateSimpleWindow(probe_, root, 900, 600, 120, 120, 0, 0, 0xFFFFFF);
        XMapWindow(probe_, other);
        XWindowAttributes a{};
        ASSERT_TRUE(PumpUntil([&] { return XGetWindowAttributes(probe_, other, &a) && a.map_state == IsViewable; }));
        int otherX = 0, otherY = 0;
        Window child = 0;
        XTranslateCoordinates(probe_, other, root, 60, 60, &otherX, &otherY, &child);

        WindowHarness harness;
        auto* combo = harness.AddRoot(new CComboListUI(), RECT{20, 20, 220, 50}, "combo");
        combo->ShellAttribute("option-list", "Apple:a,Banana:b");
        harness.Show(300, 200);
        TestMenu menu;
        HWND drop = dynamic_cast<UIManagerPopDropdown*>(combo->GetPopManager())->Window().GetHWND();
        const struct {
            const char* name;
            std::function<void()> open;
            HWND window;
        } popups[] = {{"menu", [&] { menu.menu.TrackDropPop(0x28, 300, 300); }, menu.Hwnd()},
                      {"drop-down", [&] { combo->ShowDropWindows(1); }, drop}};
        const POINT presses[] = {{1100, 100}, {otherX, otherY}};
        for (const auto& popup : popups)
            for (const POINT& at : presses) {
                SCOPED_TRACE(std::string(popup.name) + " at " + std::to_string(at.x) + "," + std::to_string(at.y));
                popup.open();
                ASSERT_TRUE(ShownHoldingThePointer(popup.window));
                ClickAt(at.x, at.y);
                EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(popup.window) && !Viewable(popup.window); }));
            }
        XDestroyWindow(probe_, other);
        XSync(probe_, False);
    }
}

// Hovering a sibling item closes the sub-menu alone, also under a window manager: the focus
// never moves among the program's pop-ups, so the window manager never sees it go.
TEST_F(X11Window, LeavingASubMenuForASiblingItemKeepsTheTopMenuOpen)
{
    for (bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "with a window manager" : "without one");
        std::unique_ptr<WindowManager> manager = ManagerFor(managed);
        if (managed && !manager) {
            X11_SKIP_UNLESS_REQUIRED("the window manager (openbox) did not start");
        }
        WindowHarness harness;
        harness.AddRoot(new ColourControl(RGB(0, 200, 0)), RECT{0, 0, 300, 200});
        harness.Show(300, 200);
        harness.adapter->SetActiveWindow();
        ASSERT_TRUE(PumpUntil([&] { return HasDisplayFocus(harness.Hwnd()); }));
        TestMenu top, sub;
        auto* more = dynamic_cast<CButtonMenuUI*>(top.menu.GetPopMenuContainUI()->FindControlByName("more", 1));
        more->MenuInfo(MENU_ITEM_POPUP, sub.menu.GetMenuID(), "More", nullptr);
        top.menu.TrackDropPop(0x28, 300, 300);
        ASSERT_TRUE(ShownHoldingThePointer(top.Hwnd()));

        XTestFakeMotionEvent(probe_, -1, 300 + 80, 300 + 70, 0);  // over "More"
        XFlush(probe_);
        ASSERT_TRUE(PumpUntil([&] { return sub.Shown() && Viewable(sub.Hwnd()); }));
        XTestFakeMotionEvent(probe_, -1, 300 + 80, 300 + 40, 0);  // over "Wrap lines"
        XFlush(probe_);
        ASSERT_TRUE(PumpUntil([&] { return !sub.Shown() && !Viewable(sub.Hwnd()); }));
        if (managed) {
            ASSERT_TRUE(WindowManagerCaughtUp());
        }
        EXPECT_TRUE(top.Shown());
        EXPECT_TRUE(HasDisplayFocus(harness.Hwnd()));
        ClickAt(1100, 100);
        EXPECT_TRUE(PumpUntil([&] { return !top.Shown(); }));
    }
}

// Shortcuts typed faster than they are handled: forty rounds of Ctrl+A, Ctrl+C, End, Ctrl+V
// each double the text, never typing a control character into it.
TEST_F(X11Window, QuickCtrlShortcutsCopyAndPasteEveryTime)
{
    GFont font;
    font.CreateFontObject("DejaVu Sans Mono", 16, 0);
    WindowHarness harness;
    auto* edit = harness.AddRoot(new CEditTextUI(), RECT{10, 10, 290, 40}, "edit");
    edit->SetFont(&font);
    harness.Show(300, 60);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(harness.Hwnd()); }));
    RECT placed{};
    GetWindowRect(harness.Hwnd(), &placed);
    ClickAt(placed.left + 100, placed.top + 25);  // focus
    ASSERT_TRUE(PumpUntil([&] { return HasDisplayFocus(harness.Hwnd()) && edit->IsFocused(); }));
    const KeyCode control = XKeysymToKeycode(probe_, XK_Control_L);
    auto tap = [&](KeySym key, bool withControl) {
        if (withControl)
            XTestFakeKeyEvent(probe_, control, True, 0);
        XTestFakeKeyEvent(probe_, XKeysymToKeycode(probe_, key), True, 0);
        XTestFakeKeyEvent(probe_, XKeysymToKeycode(probe_, key), False, 0);
        if (withControl)
            XTestFakeKeyEvent(probe_, control, False, 0);
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const std::string word = "w" + std::to_string(round);
        edit->SetEditText(word.c_str(), 1);
        tap(XK_a, true);
        tap(XK_c, true);
        tap(XK_End, false);
        tap(XK_v, true);
        XFlush(probe_);
        TnStringA text;
        ASSERT_TRUE(PumpUntil([&] {
            edit->GetEditText(text);
            return std::string(text.c_str()) == word + word;
        })) << text.c_str();
    }
}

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

// A click after a pop-up closes reaches what the pointer is over, with or without a window
// manager. First a menu command chosen over a button: the menu goes without the pointer
// moving, and a click at the same spot runs the button, not the control hot before the menu
// opened. Then a menu and a combo's drop-down, taking turns, each opened, closed by a press
// outside the program and opened again: no opening click is lost (it would go to the control
// hot before), whether the outside press is released before the pop-up has gone or after (its
// release then reaches another client).
TEST_F(X11Window, AClickAfterAPopUpClosesIsNeverLost)
{
    const int kRounds = 10;
    for (bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "with a window manager" : "without one");
        std::unique_ptr<WindowManager> manager = ManagerFor(managed);
        if (managed && !manager) {
            X11_SKIP_UNLESS_REQUIRED("the window manager (openbox) did not start");
        }
        WindowHarness harness;
        auto* root = harness.AddRoot(new ColourControl(RGB(0, 200, 0)), RECT{0, 0, 300, 200});
        auto* button = new ColourControl(RGB(0, 0, 200));
        button->Create(&harness.manager, "button", "", 0, RECT{100, 60, 260, 160}, root, 0);
        auto* opener = new ColourControl(RGB(0, 0, 200));
        opener->Create(&harness.manager, "opener", "", 0, RECT{20, 165, 90, 195}, root, 0);
        auto* combo = harness.AddRoot(new CComboListUI(), RECT{20, 20, 220, 50}, "combo");
        combo->ShellAttribute("option-list", "Apple:a,Banana:b");
        const RECT placed = ShowOnScreen(harness);
        TestMenu menu;
        HWND drop = dynamic_cast<UIManagerPopDropdown*>(combo->GetPopManager())->Window().GetHWND();

        XTestFakeMotionEvent(probe_, -1, placed.left + 10, placed.top + 100, 0);  // the root is hot
        XFlush(probe_);
        ASSERT_TRUE(PumpUntil([&] {
            POINT at{};
            GetCursorPos(&at);
            return at.x == placed.left + 10 && at.y == placed.top + 100;
        }));
        auto command = std::make_shared<CountAction>();
        dynamic_cast<CButtonMenuUI*>(menu.menu.GetPopMenuContainUI()->FindControlByName("open", 1))
            ->BindAction(command);
        const POINT corner{placed.left + 100, placed.top + 70};
        menu.menu.TrackDropPop(0x28, corner.x, corner.y);
        ASSERT_TRUE(ShownHoldingThePointer(menu.Hwnd()));
        ClickAt(corner.x + 80, corner.y + 10);  // "Open"
        ASSERT_TRUE(PumpUntil([&] { return command->runs == 1 && !menu.Shown() && !Viewable(menu.Hwnd()); }));
        XTestFakeButtonEvent(probe_, 1, True, 0);
        XTestFakeButtonEvent(probe_, 1, False, 0);
        XFlush(probe_);
        EXPECT_TRUE(PumpUntil([&] { return button->clicks + root->clicks > 0; }));
        EXPECT_EQ(button->clicks, 1);
        EXPECT_EQ(root->clicks, 0);

        opener->BindAction(std::make_shared<FunctorAction>(
            [&] { return menu.menu.TrackDropPop(0x28, placed.left + 320, placed.top); }));
        const struct {
            const char* name;
            POINT at;  // where the click opens it, in the client area
            HWND window;
        } popups[] = {{"menu", {55, 180}, menu.Hwnd()}, {"drop-down", {212, 35}, drop}};
        for (bool releaseLate : {false, true})
            for (int round = 0; round < kRounds; ++round)
                for (const auto& popup : popups) {
                    SCOPED_TRACE(std::string(popup.name) + (releaseLate ? ", released late" : "") + ", round " +
                                 std::to_string(round));
                    ClickAt(placed.left + popup.at.x, placed.top + popup.at.y);
                    ASSERT_TRUE(ShownHoldingThePointer(popup.window));
                    XTestFakeMotionEvent(probe_, -1, 1100, 100, 0);
                    XTestFakeButtonEvent(probe_, 1, True, 0);
                    XFlush(probe_);
                    if (releaseLate)
                        ASSERT_TRUE(
                            PumpUntil([&] { return !IsWindowVisible(popup.window) && !Viewable(popup.window); }));
                    XTestFakeButtonEvent(probe_, 1, False, 0);
                    XFlush(probe_);
                    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(popup.window) && !Viewable(popup.window); }));
                }
    }
}
