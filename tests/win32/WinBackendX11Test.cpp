/*
 * Drives the X11 back end of the Win32-style layer against a live X server through the X11Desktop
 * fixture. Windows are made with the layer's calls; input, window-manager messages and properties
 * are forged on the fixture's own probe_ connection or on extra connections. Results are checked
 * on both sides: the layer's recorded messages (Log, Last), its window state, and what the server
 * reports or the screen shows. PumpUntil runs the layer's message loop until a condition holds.
 * The tests cover painting, titles, closing, window DCs, pointer and key input, resizes,
 * GetMessage wake-ups, move loops with and without a window manager, minimising, maximising and a
 * tray icon.
 */
#include "win32/X11Desktop.h"

#include "support/GdiCanvas.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>

namespace {

// XTest moves the pointer (screen -1 means the current screen) and then presses and releases the
// button. The flush makes the server see the events now rather than at the next request.
void Click(Display* display, int x, int y, unsigned button = 1)
{
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XTestFakeButtonEvent(display, button, True, 0);
    XTestFakeButtonEvent(display, button, False, 0);
    XFlush(display);
}

// Reads up to 1024 long units of the property, of any type. A missing property or a failed read
// gives an empty string, and the returned buffer is freed in every case.
std::string Utf8Property(Display* display, Window window, const char* name)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr)
        out.assign(reinterpret_cast<char*>(data), count);
    if (data != nullptr)
        XFree(data);
    return out;
}

}  // namespace

TEST_F(X11Desktop, MappedWindowShowsItsPixelsOnTheScreenAndRepaintsWhatChanged)
{
    // As a COLORREF, 0x0000FF is red; its screen pixel reads as 0xFF0000.
    HWND window = MakePainter(40, 50, 200, 100, 0x0000FF);  // red left half, cyan right half
    // The title carries non-ASCII UTF-8 bytes, which must arrive unchanged in _NET_WM_NAME.
    SetWindowTextA(window, "Tarnic \xE2\x9C\x93");
    HWND child = Make(10, 10, 20, 20, WS_CHILD | WS_VISIBLE, window, 0, "X11Painter");
    SetWindowLongPtrA(child, GWLP_USERDATA, 0x00FF00);
    ShowAndWait(window);

    const struct {
        int x, y;
    } probes[] = {{1, 1}, {60, 40}, {150, 50}, {199, 99}, {12, 12}, {25, 12}};
    // Probes are client coordinates, two of them inside the child. Each probe is compared against
    // the colour the layer itself shows there, offset by the window's origin (40, 50).
    for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << "probe " << p.x << "," << p.y);
        DWORD shown = Win32Test::ShownPixel(window, p.x, p.y) & 0xFFFFFF;
        EXPECT_TRUE(ScreenShows(40 + p.x, 50 + p.y, shown))
            << std::hex << ScreenPixel(40 + p.x, 50 + p.y) << " " << shown;
    }
    EXPECT_EQ(Utf8Property(probe_, XidOf(window), "_NET_WM_NAME"), "Tarnic \xE2\x9C\x93");
    // The child gets no X window of its own, so XidOf returns 0.
    EXPECT_EQ(XidOf(child), 0u);  // children are drawn into their top-level window

    SetWindowLongPtrA(window, GWLP_USERDATA, 0xFF0000);  // blue and yellow
    // The invalidation must lead to a repaint with the new colour: blue on the left and yellow on
    // the right.
    InvalidateRect(window, nullptr, FALSE);
    EXPECT_TRUE(ScreenShows(40 + 60, 50 + 40, 0x0000FF));
    EXPECT_TRUE(ScreenShows(40 + 150, 50 + 40, 0xFFFF00));

    // The window manager's close button: WM_DELETE_WINDOW becomes WM_CLOSE, which destroys.
    Window xid = XidOf(window);
    XEvent close{};
    // Builds a WM_PROTOCOLS client message in the way a window manager sends one for its close
    // button, with WM_DELETE_WINDOW as the first 32-bit datum.
    close.xclient.type = ClientMessage;
    close.xclient.window = xid;
    close.xclient.message_type = XInternAtom(probe_, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(probe_, "WM_DELETE_WINDOW", False));
    XSendEvent(probe_, xid, False, 0, &close);
    XFlush(probe_);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window); }));
    EXPECT_NE(Last(WM_CLOSE), nullptr);
}

// Window DCs: what a held DC draws reaches the screen once its thread takes messages, what a
// released one drew when it is released.
TEST_F(X11Desktop, WhatWindowDCsDrawReachesTheScreen)
{
    HWND window = MakePainter(300, 300, 120, 80, 0x0000FF);  // red left half, cyan right half
    ShowAndWait(window);
    ASSERT_TRUE(ScreenShows(310, 310, 0xFF0000));
    const auto fill = [](HDC dc, RECT box, COLORREF colour) {
        SetBkColor(dc, colour);
        // ExtTextOutA with ETO_OPAQUE and an empty string fills the box with the background
        // colour.
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &box, "", 0, nullptr);
    };
    HDC held = GetDC(window);
    fill(held, RECT{5, 5, 25, 25}, 0x00FF00);
    // The held DC has not been released yet, and its drawing already shows on screen.
    EXPECT_TRUE(ScreenShows(310, 310, 0x00FF00));
    EXPECT_TRUE(ScreenShows(330, 310, 0xFF0000));  // beside the box, as before

    HDC released = GetDC(window);
    // COLORREF 0xFF0000 is blue, so (400, 360), which is client (100, 60) inside the box, must
    // read as 0x0000FF once the DC is released.
    fill(released, RECT{90, 50, 110, 70}, 0xFF0000);
    ReleaseDC(window, released);
    EXPECT_TRUE(ScreenShows(400, 360, 0x0000FF));
    ReleaseDC(window, held);
}

TEST_F(X11Desktop, PointerInputFromTheServerReachesTheWindowUnderIt)
{
    // The second window is shown later at the same origin and lies over the first one's top-left
    // 60 by 60.
    HWND below = MakePainter(300, 300, 100, 100, 0x808080);
    HWND window = MakePainter(300, 300, 60, 60, 0x0000FF);
    HWND child = Make(30, 30, 20, 20, WS_CHILD | WS_VISIBLE, window);
    ShowAndWait(below);
    ShowAndWait(window);
    Log().clear();

    // Screen (305, 307) is client (5, 7) of the top window, and the click also activates it.
    Click(probe_, 305, 307);
    ASSERT_TRUE(PumpUntil([] { return Last(WM_LBUTTONUP) != nullptr; }));
    const RecordedMessage* down = Last(WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->window, window);
    EXPECT_EQ(GET_X_LPARAM(down->lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(down->lParam), 7);
    EXPECT_EQ(Win32Test::ReadInputState().active, window);

    const struct {
        const char* name;
        int x, y;
        unsigned button;
        UINT message;
        HWND target;
        // X buttons 1, 2 and 3 are left, middle and right, 4 and 5 are vertical wheel steps, and 7
        // is a horizontal step. The wheel delta of ±120 sits in wParam's high word. (380, 380)
        // lies outside the top window but inside the one below.
        WPARAM wParam;
    } cases[] = {
        {"child", 335, 336, 1, WM_LBUTTONDOWN, child, MK_LBUTTON},
        {"right button", 310, 310, 3, WM_RBUTTONDOWN, window, MK_RBUTTON},
        {"wheel up", 310, 310, 4, WM_MOUSEWHEEL, window, WPARAM(120) << 16},
        {"wheel down", 310, 310, 5, WM_MOUSEWHEEL, window, WPARAM(WORD(-120)) << 16},
        {"wheel right", 310, 310, 7, WM_MOUSEHWHEEL, window, WPARAM(120) << 16},
        {"window below", 380, 380, 2, WM_MBUTTONDOWN, below, MK_MBUTTON},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        Click(probe_, c.x, c.y, c.button);
        ASSERT_TRUE(PumpUntil([&] { return Last(c.message) != nullptr; }));
        EXPECT_EQ(Last(c.message)->window, c.target);
        EXPECT_EQ(Last(c.message)->wParam, c.wParam);
    }

    // A press held while the pointer leaves still reaches the window that captured it.
    Log().clear();
    // With capture set, the release at screen x 500 still goes to the window as client x 200.
    SetCapture(window);
    XTestFakeMotionEvent(probe_, -1, 320, 320, 0);
    XTestFakeButtonEvent(probe_, 1, True, 0);
    XTestFakeMotionEvent(probe_, -1, 500, 520, 0);
    XTestFakeButtonEvent(probe_, 1, False, 0);
    XFlush(probe_);
    ASSERT_TRUE(PumpUntil([] { return Last(WM_LBUTTONUP) != nullptr; }));
    EXPECT_EQ(Last(WM_LBUTTONUP)->window, window);
    EXPECT_EQ(GET_X_LPARAM(Last(WM_LBUTTONUP)->lParam), 200);
    ReleaseCapture();
}

TEST_F(X11Desktop, TypedKeysArriveAsVirtualKeysAndTheirTextAsCharacters)
{
    HWND window = MakePainter(100, 100, 80, 60, 0x0000FF);
    ShowAndWait(window);
    // Key events only reach the window once it holds the display's focus.
    ASSERT_TRUE(PumpUntil([&] { return HasDisplayFocus(window); }));
    // A spare key code typing a character outside Latin-1.
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(probe_, &minCode, &maxCode);
    // Unicode keysyms are 0x1000000 plus the code point. The highest key code is remapped to this
    // keysym so that an otherwise unused key types it.
    KeySym ideograph = 0x1004E2D;  // U+4E2D
    XChangeKeyboardMapping(probe_, maxCode, 1, &ideograph, 1);
    XSync(probe_, False);

    auto press = [&](KeySym keysym, bool down) {
        KeyCode code = keysym == ideograph ? static_cast<KeyCode>(maxCode) : XKeysymToKeycode(probe_, keysym);
        XTestFakeKeyEvent(probe_, code, down, 0);
    };
    const struct {
        const char* name;
        std::vector<KeySym> keys;  // pressed in order, released in reverse
        int key;                   // the last key's virtual key
        std::vector<WPARAM> characters;
    } cases[] = {
        {"letter", {XK_a}, 'A', {'a'}},
        {"shifted letter", {XK_Shift_L, XK_a}, 'A', {'A'}},
        {"control letter", {XK_Control_L, XK_c}, 'C', {3}},
        {"return", {XK_Return}, VK_RETURN, {'\r'}},
        {"function key", {XK_F5}, 0x74, {}},
        {"delete", {XK_Delete}, 0x2E, {}},
        {"ideograph", {ideograph}, 0, {0x4E2D}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        for (KeySym k : c.keys)
            press(k, true);
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it)
            press(*it, false);
        XFlush(probe_);
        auto count = [](UINT message) {
            return std::count_if(Log().begin(), Log().end(),
                                 [message](const RecordedMessage& m) { return m.message == message; });
        };
        ASSERT_TRUE(PumpUntil([&] {
            // A key with virtual key 0 is expected to send no WM_KEYUP. Any other case waits for
            // one key-up per key pressed and for at least the expected characters.
            return count(WM_KEYUP) == (c.key == 0 ? 0 : static_cast<long>(c.keys.size())) &&
                   count(WM_CHAR) >= static_cast<long>(c.characters.size());
        }));
        std::vector<WPARAM> characters, keys;
        for (const RecordedMessage& m : Log()) {
            // Control+C arriving as character 3 shows that control combinations map to control
            // characters.
            if (m.message == WM_CHAR)
                characters.push_back(m.wParam);
            if (m.message == WM_KEYDOWN)
                keys.push_back(m.wParam);
        }
        EXPECT_EQ(characters, c.characters);
        if (c.key != 0) {
            ASSERT_FALSE(keys.empty());
            EXPECT_EQ(keys.back(), static_cast<WPARAM>(c.key));
        }
        for (const RecordedMessage& m : Log())
            EXPECT_EQ(m.window, window);
    }
}

TEST_F(X11Desktop, ResizeThroughTheServerGivesSizeAndARepaint)
{
    HWND window = MakePainter(20, 20, 100, 80, 0x0000FF);
    ShowAndWait(window);
    Log().clear();

    // The server moves and resizes the window to 240 by 130 at (60, 70). The layer must report
    // that size in WM_SIZE and repaint.
    XMoveResizeWindow(probe_, XidOf(window), 60, 70, 240, 130);
    XFlush(probe_);
    ASSERT_TRUE(PumpUntil([] { return Last(WM_SIZE) != nullptr && Last(WM_PAINT) != nullptr; }));
    EXPECT_EQ(Last(WM_SIZE)->lParam, MAKELPARAM(240, 130));
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_TRUE(SameRect(rect, RECT{60, 70, 300, 200}));
    // The grown window shows red on the left, cyan on the right.
    EXPECT_TRUE(ScreenShows(60 + 230, 70 + 120, 0x00FFFF));
    EXPECT_TRUE(ScreenShows(60 + 10, 70 + 120, 0xFF0000));

    // A resize by the layer reaches the server.
    MoveWindow(window, 30, 40, 90, 50, TRUE);
    // The opposite direction: a MoveWindow through the layer must appear in the server's
    // attributes.
    ASSERT_TRUE(PumpUntil([&] {
        XWindowAttributes a{};
        XGetWindowAttributes(probe_, XidOf(window), &a);
        return a.x == 30 && a.y == 40 && a.width == 90 && a.height == 50;
    }));
}

// GetMessageA blocks on the connection beside the queue: input from the server and posts
// from another thread both wake it.
TEST_F(X11Desktop, GetMessageWakesForDisplayInputAndForPostsFromOtherThreads)
{
    HWND window = MakePainter(400, 100, 50, 50, 0x00FF00);
    ShowAndWait(window);
    Win32Test::PumpMessages();
    // kGiveUp ends the loop if the click or the post never arrives, so a failure cannot block
    // GetMessageA forever. The helper sends it after about five seconds without success.
    const UINT kPosted = 0x8005, kGiveUp = 0x8006;  // WM_APP + 5 and + 6
    std::atomic<bool> done{false};
    std::thread helper([&] {
        // The helper uses its own connection, so the click arrives as server input and not through
        // the layer.
        Display* other = XOpenDisplay(nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Click(other, 410, 110);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // The post comes from another thread while the main thread may be blocked in GetMessageA.
        PostMessageA(window, kPosted, 0, 0);
        XCloseDisplay(other);
        for (int i = 0; i < 500 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done)
            PostMessageA(window, kGiveUp, 0, 0);
    });
    bool clicked = false, posted = false;
    MSG msg;
    while ((!clicked || !posted) && GetMessageA(&msg, nullptr, 0, 0)) {
        clicked = clicked || msg.message == WM_LBUTTONUP;
        posted = posted || msg.message == kPosted;
        if (msg.message == kGiveUp)
            break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    done = true;
    helper.join();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(posted);
}

namespace {

// The top ten rows of the client area are a caption.
LRESULT CaptionOnTop(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCHITTEST) {
        // WM_NCHITTEST carries screen coordinates, so they are converted to client coordinates
        // before the ten-row test. Everything else goes to the fixture's painter procedure.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window, &p);
        if (p.y < 10)
            return HTCAPTION;
    }
    return X11Desktop::Painter(window, message, wParam, lParam);
}

}  // namespace

// Without a window manager the layer's own loop follows the live pointer to the release.
TEST_F(X11Desktop, DraggingTheCaptionMovesTheWindowWithoutAWindowManager)
{
    RegisterClass("X11Caption", &CaptionOnTop);
    HWND window = Make(600, 100, 100, 60, WS_POPUP | WS_THICKFRAME, nullptr, 0, "X11Caption");
    ShowAndWait(window);
    Log().clear();
    // The moves come while the loop already runs and waits for them.
    std::thread mouse([] {
        Display* other = XOpenDisplay(nullptr);
        // The press at screen (620, 105) is client (20, 5), inside the caption rows. The motions
        // follow only after the move loop has started.
        XTestFakeMotionEvent(other, -1, 620, 105, 0);
        XTestFakeButtonEvent(other, 1, True, 0);
        XFlush(other);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        XTestFakeMotionEvent(other, -1, 640, 115, 0);
        XTestFakeMotionEvent(other, -1, 670, 135, 10);
        XTestFakeButtonEvent(other, 1, False, 10);
        XCloseDisplay(other);
    });
    bool ended = PumpUntil([] { return Last(WM_EXITSIZEMOVE) != nullptr; });
    mouse.join();
    ASSERT_TRUE(ended);
    RECT rect{};
    GetWindowRect(window, &rect);
    // The pointer moved by (50, 30), so the window moves from (600, 100) to (650, 130) and keeps
    // its 100 by 60 size.
    EXPECT_TRUE(SameRect(rect, RECT{650, 130, 750, 190}));
    // The layer's new position must also reach the server.
    EXPECT_TRUE(PumpUntil([&] {
        XWindowAttributes a{};
        XGetWindowAttributes(probe_, XidOf(window), &a);
        return a.x == 650 && a.y == 130;
    }));
}

TEST_F(X11Desktop, MinimisingAndRestoringByTheWindowManagerReachTheLayer)
{
    HWND window = MakePainter(100, 600, 80, 40, 0x0000FF);
    ShowAndWait(window);
    Atom wmState = XInternAtom(probe_, "WM_STATE", False);
    auto setState = [&](long state) {
        // Sets WM_STATE the way a window manager does when it iconifies or restores a window.
        long value[2] = {state, 0};
        XChangeProperty(probe_, XidOf(window), wmState, wmState, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(value), 2);
        XFlush(probe_);
    };
    setState(IconicState);
    EXPECT_TRUE(PumpUntil([&] { return IsIconic(window) && !Viewable(window); }));
    setState(NormalState);
    EXPECT_TRUE(PumpUntil([&] { return !IsIconic(window) && Viewable(window); }));
    // After the restore, (105, 605) lies in the left half of the client area and shows red again.
    EXPECT_TRUE(ScreenShows(105, 605, 0xFF0000));
}

// The test plays the window manager: it says it moves windows for their clients, and
// watches the root for the request.
TEST_F(X11Desktop, AWindowManagerThatOffersItTakesOverTheMoveLoop)
{
    RegisterClass("X11Caption", &CaptionOnTop);
    HWND window = Make(600, 300, 100, 60, WS_POPUP | WS_THICKFRAME, nullptr, 0, "X11Caption");
    ShowAndWait(window);
    Window root = DefaultRootWindow(probe_);
    // Advertises a window manager by EWMH rules: a check window that names itself, with the root
    // naming it and listing _NET_WM_MOVERESIZE as supported.
    Window check = XCreateSimpleWindow(probe_, root, 0, 0, 1, 1, 0, 0, 0);
    XChangeProperty(probe_, check, XInternAtom(probe_, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&check), 1);
    Atom moveResize = XInternAtom(probe_, "_NET_WM_MOVERESIZE", False);
    XChangeProperty(probe_, root, XInternAtom(probe_, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&moveResize), 1);
    XChangeProperty(probe_, root, XInternAtom(probe_, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&check), 1);
    // Client messages sent to the root with a substructure mask reach this connection, which is
    // how the test sees the layer's request.
    XSelectInput(probe_, root, SubstructureNotifyMask);
    XSync(probe_, False);
    // The back end reads the root's new properties when their change reaches it.
    ASSERT_TRUE(PumpUntil([] { return Win32Test::DisplayHasWindowManager(); }));

    Log().clear();
    // (620, 305) is client (20, 5), inside the caption rows.
    Click(probe_, 620, 305);
    XEvent request{};
    ASSERT_TRUE(PumpUntil([&] {
        while (XCheckTypedEvent(probe_, ClientMessage, &request))
            if (request.xclient.message_type == moveResize)
                return true;
        return false;
    }));
    EXPECT_EQ(request.xclient.window, XidOf(window));
    EXPECT_EQ(request.xclient.data.l[0], 620);
    EXPECT_EQ(request.xclient.data.l[1], 305);
    EXPECT_EQ(request.xclient.data.l[2], 8);    // a move
    EXPECT_EQ(Last(WM_EXITSIZEMOVE), nullptr);  // the layer ran no loop of its own

    XDeleteProperty(probe_, root, XInternAtom(probe_, "_NET_SUPPORTED", False));
    // With the properties gone, the layer must notice that no window manager remains.
    XDeleteProperty(probe_, root, XInternAtom(probe_, "_NET_SUPPORTING_WM_CHECK", False));
    XDestroyWindow(probe_, check);
    XSync(probe_, False);
    EXPECT_TRUE(PumpUntil([] { return !Win32Test::DisplayHasWindowManager(); }));
}

namespace {

// Where the server has the window (its client area, whatever frame a window manager added).
RECT ServerRect(Display* display, Window xid)
{
    XWindowAttributes attributes{};
    // The size comes from the attributes. Translating client (0, 0) to the root gives the
    // on-screen origin even when a frame has reparented the window.
    XGetWindowAttributes(display, xid, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, xid, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return RECT{x, y, x + attributes.width, y + attributes.height};
}

void AskForMaximized(Display* display, Window xid, bool on)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = xid;
    e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    // An EWMH _NET_WM_STATE request: 1 adds and 0 removes both maximised states. The last datum
    // marks the request as coming from an application. It is sent to the root so that the window
    // manager handles it.
    e.xclient.data.l[0] = on ? 1 : 0;
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    e.xclient.data.l[2] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    e.xclient.data.l[3] = 1;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(display);
}

}  // namespace

// The program's maximise and restore, with and without a window manager: the window returns to
// its old rectangle. One that the window manager maximises is told so (SIZE_MAXIMIZED,
// IsZoomed) and returns as well when the window manager restores it.
TEST_F(X11Desktop, MaximiseAndRestoreReturnToTheOldRectangle)
{
    // screen is the full display, 1280 by 1024, which a maximised window must fill.
    const RECT normal{100, 120, 400, 320}, screen{0, 0, 1280, 1024};
    for (bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "with a window manager" : "without one");
        std::unique_ptr<WindowManager> manager = ManagerFor(managed);
        // Without a running window manager, only the managed pass is skipped.
        if (managed && !manager) {
            X11_SKIP_UNLESS_REQUIRED("the window manager (openbox) did not start");
        }
        HWND window = MakePainter(normal.left, normal.top, 300, 200, 0x0000FF);
        ShowAndWait(window);
        auto placed = [&](const RECT& r) {
            RECT rect{};
            GetWindowRect(window, &rect);
            // Both the layer's rectangle and the server's must match, so neither side can lag
            // behind the other.
            return SameRect(rect, r) && SameRect(ServerRect(probe_, XidOf(window)), r);
        };
        auto where = [&] {
            RECT rect{};
            GetWindowRect(window, &rect);
            const RECT server = ServerRect(probe_, XidOf(window));
            return testing::Message() << "layer " << rect.left << "," << rect.top << "," << rect.right << ","
                                      << rect.bottom << " server " << server.left << "," << server.top << ","
                                      << server.right << "," << server.bottom;
        };
        ASSERT_TRUE(PumpUntil([&] { return placed(normal); }));
        ShowWindow(window, SW_MAXIMIZE);
        EXPECT_TRUE(PumpUntil([&] { return placed(screen); })) << where();
        ShowWindow(window, SW_RESTORE);
        EXPECT_TRUE(PumpUntil([&] { return placed(normal) && !IsZoomed(window); })) << where();

        if (managed) {
            Log().clear();
            AskForMaximized(probe_, XidOf(window), true);
            // A window the window manager maximises must fill the screen and also report itself as
            // zoomed.
            EXPECT_TRUE(PumpUntil([&] { return placed(screen) && IsZoomed(window); })) << where();
            ASSERT_NE(Last(WM_SIZE), nullptr);
            EXPECT_EQ(Last(WM_SIZE)->wParam, WPARAM(SIZE_MAXIMIZED));
            AskForMaximized(probe_, XidOf(window), false);
            EXPECT_TRUE(PumpUntil([&] { return placed(normal) && !IsZoomed(window); })) << where();
            // The window manager's restore must report SIZE_RESTORED and return the window to its
            // old rectangle.
            EXPECT_EQ(Last(WM_SIZE)->wParam, WPARAM(SIZE_RESTORED));
        }
        DestroyWindow(window);
    }
}

// In a tray that sizes what it embeds by its hints (as real ones do), the icon gets its size;
// the tip of an icon in the screen's corner stays on the screen.
TEST_F(X11Desktop, TheTrayIconAsksForItsSizeAndItsTipStaysOnTheScreen)
{
    HWND window = MakePainter(10, 10, 20, 20, 0);
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = 5;
    data.uFlags = NIF_ICON | NIF_TIP;
    data.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    std::strcpy(data.szTip, "Tarnic in the corner");
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    Win32Test::PumpMessages();
    {
        // The helper plays a tray that sizes the icon it embeds by the icon's hints and reports
        // where and at what size it docked it.
        HelperProgram tray(std::string(TNC_X11_PEER) + " tray 3 1256 1000");
        ASSERT_TRUE(PumpUntil([&] { return tray.Said("docked 1256 1000"); })) << tray.Output();
        EXPECT_TRUE(tray.Said("docked 1256 1000 24x24")) << tray.Output();

        // The pointer rests on the icon near the screen's bottom-right corner, so a tip placed
        // below the pointer would leave the screen.
        XTestFakeMotionEvent(probe_, -1, 1275, 1020, 0);
        XFlush(probe_);
        // The tip: the one shown unmanaged window at the root that is not the tray.
        auto tip = [&] {
            Window rootReturn = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            XQueryTree(probe_, DefaultRootWindow(probe_), &rootReturn, &parent, &children, &count);
            RECT found{};
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes a{};
                XGetWindowAttributes(probe_, children[i], &a);
                // Takes a viewable override-redirect child of the root that is not the tray
                // itself, the one at (1256, 1000) that is 200 wide. When more than one matches,
                // the last one wins.
                if (a.map_state == IsViewable && a.override_redirect && !(a.x == 1256 && a.y == 1000 && a.width == 200))
                    found = RECT{a.x, a.y, a.x + a.width, a.y + a.height};
            }
            if (children != nullptr)
                XFree(children);
            return found;
        };
        // An empty rectangle means no tip is shown yet.
        ASSERT_TRUE(PumpUntil([&] { return tip().right > tip().left; }));
        const RECT shown = tip();
        EXPECT_GE(shown.left, 0);
        EXPECT_GE(shown.top, 0);
        EXPECT_LE(shown.right, 1280);
        EXPECT_LE(shown.bottom, 1024);
        EXPECT_LT(shown.bottom, 1020) << "above the pointer, where there is no room below it";
    }
    // Removes the icon so that later tests start without it.
    Shell_NotifyIconA(NIM_DELETE, &data);
}
