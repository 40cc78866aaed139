/*
 * Checks the window manager's core behaviour against the order and results Windows gives. The
 * areas covered are creation and destruction messages, swapping a procedure during WM_NCCREATE,
 * closures that bind a procedure to an object, and show states on a second monitor. It also covers
 * AnimateWindow, z-order of owned and topmost windows, client geometry under a custom frame,
 * window longs and titles, class lookup and icons. Most tests create windows through the recorder
 * fixture and read its message log with Picked and Last. The log is cleared between phases so each
 * check sees only its own messages.
 */
#include "win32/WindowRecorder.h"

#include "win32/WinMonitorTest.h"

#include <cstring>
#include <string>

using WinWindow = WindowRecorder;

TEST_F(WinWindow, CreationAndDestructionFollowWindowsOrder)
{
    HWND parent = Make(0, 0, 100, 100, WS_POPUP);
    HWND child = Make(0, 0, 10, 10, WS_CHILD, parent);
    HWND owned = Make(0, 0, 10, 10, WS_POPUP, parent);
    // Each window gets the full creation sequence before the next window is created, in creation
    // order: parent, then child, then owned pop-up.
    EXPECT_EQ(Picked({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}),
              (std::vector<std::pair<HWND, UINT>>{{parent, WM_NCCREATE}, {parent, WM_NCCALCSIZE}, {parent, WM_CREATE},
                                                  {parent, WM_SIZE}, {parent, WM_MOVE}, {child, WM_NCCREATE},
                                                  {child, WM_NCCALCSIZE}, {child, WM_CREATE}, {child, WM_SIZE},
                                                  {child, WM_MOVE}, {owned, WM_NCCREATE}, {owned, WM_NCCALCSIZE},
                                                  {owned, WM_CREATE}, {owned, WM_SIZE}, {owned, WM_MOVE}}));
    Log().clear();

    // Owned windows go first; WM_DESTROY reaches a parent before its children, WM_NCDESTROY after.
    EXPECT_TRUE(DestroyWindow(parent));
    // Destroying the parent also destroys the owned pop-up and the child. The owned window ends
    // first, then the parent gets WM_DESTROY before its child, and its WM_NCDESTROY comes last.
    EXPECT_EQ(Picked({WM_DESTROY, WM_NCDESTROY}),
              (std::vector<std::pair<HWND, UINT>>{{owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {parent, WM_DESTROY},
                                                  {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}}));
    // After destruction, each stale handle must be refused by every call below instead of reaching
    // a freed window.
    for (HWND gone : {parent, child, owned}) {
        EXPECT_FALSE(IsWindow(gone));
        RECT r;
        EXPECT_FALSE(GetWindowRect(gone, &r));
        EXPECT_FALSE(PostMessageA(gone, WM_USER, 0, 0));
        EXPECT_EQ(SendMessageA(gone, WM_USER, 0, 0), 0);
        EXPECT_FALSE(DestroyWindow(gone));
    }
}

namespace {

// Kept in a global because a window procedure has no other place to record into. createParams
// holds what reached WM_NCCREATE, and the two vectors list the messages each procedure saw.
struct SwapRecord {
    void* createParams = nullptr;
    std::vector<UINT> initial;
    std::vector<UINT> swapped;
};
SwapRecord g_swap;

LRESULT SwappedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_swap.swapped.push_back(message);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Replaces itself on the first message and hands that message on, as a window object does
// when it binds itself to its window.
LRESULT InitialProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_swap.initial.push_back(message);
    // lpCreateParams is read from the CREATESTRUCTA in lParam, so the test can check that the last
    // CreateWindowExA argument arrives unchanged.
    if (message == WM_NCCREATE)
        g_swap.createParams = reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams;
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SwappedProc));
    // Passing the current message on matters: without it, SwappedProc would miss WM_NCCREATE and
    // DefWindowProcA would not set the title.
    return CallWindowProcA(&SwappedProc, window, message, wParam, lParam);
}

}  // namespace

TEST_F(WinWindow, ProcedureSwappedDuringNcCreateReceivesTheRest)
{
    RegisterClass("SwapOnCreate", &InitialProc);
    int marker = 0;
    // The class name is given in lower case, so creation only succeeds if class lookup ignores
    // case.
    HWND window = CreateWindowExA(0, "swaponcreate", "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, &marker);
    created_.push_back(window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(g_swap.createParams, &marker);
    EXPECT_EQ(g_swap.initial, std::vector<UINT>{WM_NCCREATE});
    EXPECT_EQ(g_swap.swapped, (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&SwappedProc));
    char title[8];
    // A buffer of 8 holds the one-character title "t", so the call returns a length of 1.
    EXPECT_EQ(GetWindowTextA(window, title, sizeof(title)), 1);  // set by DefWindowProcA on WM_NCCREATE
}

namespace {

struct Bound {
    HWND window = nullptr;
    std::vector<UINT> seen;
};

LRESULT BoundProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The closure passes its bound object as the first argument instead of the HWND. That is why
    // the real window is taken from the object for DefWindowProcA.
    Bound* bound = reinterpret_cast<Bound*>(self);
    bound->seen.push_back(message);
    return DefWindowProcA(bound->window, message, wParam, lParam);
}

}  // namespace

TEST_F(WinWindow, ClosuresBindTwoWindowsToTwoObjects)
{
    Bound first, second;
    first.window = Make(0, 0, 10, 10, WS_POPUP);
    second.window = Make(0, 0, 10, 10, WS_POPUP);
    WNDPROC firstClosure = CreateWindowProcClosure(&BoundProc, &first);
    WNDPROC secondClosure = CreateWindowProcClosure(&BoundProc, &second);
    LONG_PTR original = SetWindowLongPtrA(first.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(firstClosure));
    SetWindowLongPtrA(second.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(secondClosure));
    // The old procedure returned here is the recorder's, so it can be put back before the test
    // ends.
    EXPECT_EQ(original, reinterpret_cast<LONG_PTR>(&WindowRecorder::Record));
    EXPECT_EQ(GetWindowLongPtrA(first.window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(firstClosure));

    SendMessageA(first.window, WM_USER + 1, 0, 0);
    PostMessageA(second.window, WM_USER + 2, 0, 0);
    Win32Test::PumpMessages();
    // The closure is called with a null window and still reaches the first object, because the
    // binding is carried by the closure, not by the handle.
    CallWindowProcA(firstClosure, nullptr, WM_USER + 3, 0, 0);
    EXPECT_EQ(first.seen, (std::vector<UINT>{WM_USER + 1, WM_USER + 3}));
    EXPECT_EQ(second.seen, std::vector<UINT>{WM_USER + 2});

    // An ended closure still stored in a window answers through DefWindowProcA.
    DestroyWindowProcClosure(firstClosure);
    // After the first closure ends, the message is answered with 0 and the object's seen list
    // stays at two entries.
    EXPECT_EQ(SendMessageA(first.window, WM_USER + 4, 0, 0), 0);
    EXPECT_EQ(first.seen.size(), 2u);
    // Both windows get the original procedure back before the second closure ends, so neither
    // window keeps an ended closure.
    SetWindowLongPtrA(first.window, GWLP_WNDPROC, original);
    SetWindowLongPtrA(second.window, GWLP_WNDPROC, original);
    DestroyWindowProcClosure(secondClosure);
}

TEST_F(WinWindow, ShowStatesSendSizeKindsAndRestoreTheRectangle)
{
    // A second monitor to the right with a task bar: the window maximises to its work area.
    const Win32Test::MonitorConfig monitors[] = {{{0, 0, 1920, 1080}, {}, 96, {508, 286}},
                                                 {{1920, 0, 3200, 1024}, {1920, 0, 3200, 984}, 96, {338, 271}}};
    // The second monitor's work area stops 40 pixels above its bottom edge (984 against 1024), so
    // maximising fills (1920, 0)-(3200, 984).
    Win32Test::SetMonitors(monitors, 2);
    HWND window = Make(1930, 20, 300, 200);
    const RECT normal{1930, 20, 2230, 220}, maximized{1920, 0, 3200, 984};
    // From maximised, minimise and restore return to maximised, as on Windows.
    const struct {
        const char* name;
        int command;
        int sizeKind;  // of the last WM_SIZE, -1 for none
        bool zoomed, iconic, visible;
        RECT rect;
    } steps[] = {
        {"maximise", SW_SHOWMAXIMIZED, SIZE_MAXIMIZED, true, false, true, maximized},
        {"minimise", SW_MINIMIZE, SIZE_MINIMIZED, false, true, true, {-32000, -32000, -32000, -32000}},
        {"restore to maximised", SW_RESTORE, SIZE_MAXIMIZED, true, false, true, maximized},
        {"restore", SW_RESTORE, SIZE_RESTORED, false, false, true, normal},
        {"hide", SW_HIDE, -1, false, false, false, normal},
        {"show without activation", SW_SHOWNA, -1, false, false, true, normal},
    };
    bool wasVisible = true;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        Log().clear();
        ShowWindow(window, step.command);
        // Only the last WM_SIZE of each step is compared, and its wParam gives the size kind; -1
        // in the table means no WM_SIZE was sent.
        const RecordedMessage* size = Last(WM_SIZE);
        EXPECT_EQ(size == nullptr ? -1 : static_cast<int>(size->wParam), step.sizeKind);
        EXPECT_EQ(IsZoomed(window) != 0, step.zoomed);
        EXPECT_EQ(IsIconic(window) != 0, step.iconic);
        EXPECT_EQ(IsWindowVisible(window) != 0, step.visible);
        RECT r;
        GetWindowRect(window, &r);
        EXPECT_EQ(std::memcmp(&r, &step.rect, sizeof(RECT)), 0)
            << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        // WM_GETMINMAXINFO is expected only in the steps that end maximised.
        EXPECT_EQ(Last(WM_GETMINMAXINFO) != nullptr, step.zoomed);
        // WM_SHOWWINDOW is expected only when visibility actually changes from the previous step.
        // wasVisible starts true because Make's window is already shown.
        EXPECT_EQ(Picked({WM_SHOWWINDOW}).size(), step.visible != wasVisible ? 1u : 0u);
        wasVisible = step.visible;
    }
    Win32Test::SetMonitors(nullptr, 0);
}

TEST_F(WinWindow, AnimateWindowShowsAndHidesAtOnceAndRefusesNoChange)
{
    HWND other = Make(0, 0, 10, 10);
    HWND window = Make(0, 0, 10, 10, WS_POPUP);
    const struct {
        const char* name;
        DWORD flags;
        BOOL result;
        bool visible;
        HWND active;
    } steps[] = {
        {"slide without a direction", AW_SLIDE | AW_ACTIVATE, FALSE, false, other},
        {"slide down and activate", AW_SLIDE | AW_ACTIVATE | AW_VER_POSITIVE, TRUE, true, window},
        {"already shown", AW_SLIDE | AW_VER_NEGATIVE, FALSE, true, window},
        {"hide", AW_HIDE | AW_SLIDE | AW_VER_NEGATIVE, TRUE, false, other},
        {"already hidden", AW_HIDE, FALSE, false, other},
        {"show without activation", AW_VER_POSITIVE, TRUE, true, other},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // AnimateWindow fails on a slide with no direction and when the window is already in the
        // requested state. Only flags with AW_ACTIVATE make it the active window, and hiding hands
        // activation back to the other window.
        EXPECT_EQ(AnimateWindow(window, 200, step.flags), step.result);
        EXPECT_EQ(IsWindowVisible(window) != 0, step.visible);
        EXPECT_EQ(Win32Test::ReadInputState().active, step.active);
    }
}

TEST_F(WinWindow, ZOrderKeepsOwnedAndTopmostWindowsInFront)
{
    HWND topmost = Make(0, 0, 10, 10, WS_POPUP | WS_VISIBLE, nullptr, WS_EX_TOPMOST);
    HWND a = Make(0, 0, 10, 10);
    HWND owned = Make(0, 0, 10, 10, WS_POPUP | WS_VISIBLE, a);
    HWND b = Make(0, 0, 10, 10);
    // Walks the top-level z-order from the first window down through GW_HWNDNEXT.
    auto order = [&] {
        std::vector<HWND> seen;
        for (HWND w = GetWindow(topmost, GW_HWNDFIRST); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            seen.push_back(w);
        return seen;
    };
    // The topmost window stays first. Among the rest, later windows sit above earlier ones, and
    // the owned pop-up sits directly above its owner a.
    EXPECT_EQ(order(), (std::vector<HWND>{topmost, b, owned, a}));
    // A null insert-after is HWND_TOP, so a moves to the top of the non-topmost windows and brings
    // its owned pop-up along above it.
    SetWindowPos(a, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND>{topmost, owned, a, b}));
    EXPECT_EQ(GetWindow(owned, GW_OWNER), a);
    EXPECT_EQ(GetParent(owned), a);  // a pop-up's parent is its owner
    EXPECT_EQ(GetWindow(a, GW_HWNDPREV), owned);
    EXPECT_EQ(GetWindow(b, GW_HWNDLAST), b);

    // Children keep creation order, the first one on top.
    HWND first = Make(0, 0, 5, 5, WS_CHILD, a);
    HWND second = Make(0, 0, 5, 5, WS_CHILD, a);
    EXPECT_EQ(GetWindow(a, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetParent(second), a);
    EXPECT_EQ(GetParent(a), nullptr);
}

namespace {

// Keeps a 5-pixel frame out of the client area, as a window with a border would.
LRESULT FramedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCALCSIZE) {
        // A nonzero wParam means lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
        // one to shrink. Otherwise lParam is a plain RECT.
        RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        *r = RECT{r->left + 5, r->top + 5, r->right - 5, r->bottom - 5};
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

TEST_F(WinWindow, GeometryFollowsParentsAndTheComputedClientArea)
{
    RegisterClass("Framed", &FramedProc);
    HWND parent = CreateWindowExA(0, "Framed", "", WS_POPUP, 100, 50, 200, 100, nullptr, nullptr, nullptr, nullptr);
    created_.push_back(parent);
    HWND child = Make(10, 20, 30, 40, WS_CHILD | WS_VISIBLE, parent);
    RECT r;
    GetClientRect(parent, &r);
    // The 200 x 100 window loses 5 pixels on each side, so its client area is 190 x 90.
    EXPECT_EQ(r.right, 190);
    EXPECT_EQ(r.bottom, 90);
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 115);  // parent 100 + frame 5 + 10
    // The top is worked out the same way as left: 50 + 5 + 20 = 75.
    EXPECT_EQ(r.top, 75);
    POINT p{1, 2};
    ClientToScreen(child, &p);
    // The child's client point (1, 2) maps to (115 + 1, 75 + 2) on screen.
    EXPECT_EQ(p.x, 116);
    EXPECT_EQ(p.y, 77);
    ScreenToClient(parent, &p);
    // The parent's client origin is at (105, 55) on screen, so (116, 77) becomes (11, 22).
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 22);

    Log().clear();
    MoveWindow(parent, 0, 0, 100, 60, TRUE);
    GetClientRect(parent, &r);
    EXPECT_EQ(r.right, 90);
    EXPECT_EQ(r.bottom, 50);
    GetWindowRect(child, &r);
    // After the move to (0, 0), the child stays at client x 10, so its screen left is 0 + 5 + 10 =
    // 15.
    EXPECT_EQ(r.left, 15);
    SetWindowPos(child, nullptr, 0, 0, 300, -4, SWP_NOMOVE | SWP_NOZORDER);
    const RecordedMessage* size = Last(WM_SIZE);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->lParam, MAKELPARAM(300, 0));  // negative sizes become 0
}

TEST_F(WinWindow, WindowLongsAndTitles)
{
    HWND window = Make(0, 0, 10, 10);
    // A fresh window's user data is 0, which the first setter returns as the previous value.
    EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, -7), 0);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), -7);
    // The 32-bit setter keeps the sign of user data.
    EXPECT_EQ(SetWindowLongA(window, GWLP_USERDATA, -1), -7);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), -1);
    // The style word is replaced whole, WS_VISIBLE included.
    EXPECT_EQ(SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_THICKFRAME | WS_POPUP)),
              static_cast<LONG>(WS_POPUP | WS_VISIBLE));
    EXPECT_FALSE(IsWindowVisible(window));
    SetWindowLongA(window, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE), WS_EX_TOOLWINDOW);
    // EnableWindow returns whether the window was disabled before the call: FALSE the first time,
    // TRUE once it has been disabled.
    EXPECT_FALSE(EnableWindow(window, FALSE));
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_DISABLED, 0);
    EXPECT_TRUE(EnableWindow(window, TRUE));

    SetWindowTextA(window, "h\xC3\xA9llo");  // "héllo": é takes two bytes
    const struct {
        int size;
        const char* expected;
    } cases[] = {{1, ""}, {2, "h"}, {3, "h"}, {4, "h\xC3\xA9"}, {64, "h\xC3\xA9llo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[64] = "xxxx";
        // The buffer starts with "xxxx", so each case also checks that a terminator is written. A
        // size of 3 gives only "h" because the two-byte é does not fit with the terminator and is
        // not split.
        EXPECT_EQ(GetWindowTextA(window, buffer, c.size), static_cast<int>(std::strlen(c.expected)));
        EXPECT_STREQ(buffer, c.expected);
    }
    SetWindowTextA(window, nullptr);
    char buffer[4] = "x";
    // A null title clears the text, so reading it returns 0.
    EXPECT_EQ(GetWindowTextA(window, buffer, 4), 0);
}

TEST_F(WinWindow, ClassesAreFoundCaseInsensitivelyAndRegisteredOnce)
{
    WNDCLASSEXA info{};
    // The upper-case name finds the class registered as "RecorderDbl", and the stored name comes
    // back with its registered case.
    EXPECT_TRUE(GetClassInfoExA(nullptr, "RECORDERDBL", &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS));
    EXPECT_STREQ(info.lpszClassName, "RecorderDbl");
    info.cbSize = sizeof(info);
    // Registering the same class again through the returned description fails and sets
    // ERROR_CLASS_ALREADY_EXISTS.
    EXPECT_EQ(RegisterClassExA(&info), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    EXPECT_FALSE(GetClassInfoExA(nullptr, "NoSuchClass", &info));
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WinWindow, IconsSetByMessageAreReturnedByMessage)
{
    HWND window = Make(0, 0, 10, 10);
    HICON big = LoadIconA(nullptr, IDI_APPLICATION), small = LoadIconA(nullptr, IDI_INFORMATION);
    // WM_SETICON returns the icon it replaces, so the first set of each size returns 0.
    EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
    // Setting the small icon to 0 clears it and returns the icon set before.
    EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
}
