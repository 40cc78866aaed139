/*
 * Drives the layer's X11 back end and watches the results through the fixture's Display connection
 * probe_. Through probe_ the tests fake pointer input with XTest, read cursor images, window
 * shapes, attributes and hints, and change root properties. Most checks change one side and then
 * call PumpUntil, which polls while the layer's messages are pumped, until the other side shows
 * the change. Two tests run without the fixture: one covers the headless fallback and one checks
 * that DISPLAY selects the x11 back end. The connection-loss test kills the layer's own client and
 * expects its message loop to end.
 */
#include "win32/X11Desktop.h"

#include "support/DebugOutputCapture.h"
#include "support/GdiCanvas.h"

#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// A painted window of the tests that run without the fixture: red on the left.
static HWND ShowRedPainter()
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &X11Desktop::Painter;
    wc.lpszClassName = "X11OwnPainter";
    RegisterClassExA(&wc);
    HWND window = CreateWindowExA(0, "X11OwnPainter", "", WS_POPUP | WS_VISIBLE, 10, 10, 40, 20, nullptr, nullptr,
                                  nullptr, nullptr);
    // The painter takes its colour from GWLP_USERDATA. ShownPixel reports 0x0000FF as 0xFFFF0000,
    // so the low byte shows as red.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0x0000FF);
    // Pumps the pending messages so the window has painted before the caller reads its pixels.
    Win32Test::PumpMessages();
    return window;
}

// Without a display, or with one that does not open, the same binary runs headless.
TEST(X11Headless, WindowsStayInMemoryWithoutADisplay)
{
    EXPECT_STREQ(Win32Test::DisplayBackendName(), "headless");
    HWND window = ShowRedPainter();
    EXPECT_EQ(Win32Test::ShownPixel(window, 1, 1), 0xFFFF0000u);
    // A window kept only in memory has no display window, so zero is reported.
    EXPECT_EQ(Win32Test::DisplayWindowOf(window), 0u);
    DestroyWindow(window);
}

// With DISPLAY set the X11 back end is in use: one that fell back to headless would leave every
// test of the display skipped.
TEST(X11Display, TheBackEndInUseIsTheX11OneWhenDisplayIsSet)
{
    const char* display = std::getenv("DISPLAY");
    // An unset or empty DISPLAY leaves nothing to compare, so the test goes to
    // X11_SKIP_UNLESS_REQUIRED with WhyNoX11's text.
    if (display == nullptr || *display == '\0') {
        X11_SKIP_UNLESS_REQUIRED(WhyNoX11());
    }
    EXPECT_STREQ(Win32Test::DisplayBackendName(), "x11") << WhyNoX11();
}

namespace {

// Flattens the shown cursor into one vector: the pixels row by row, then width, height and hot
// spot. Two reads compare equal only when both the image and the hot spot match. An empty vector
// means XFixes returned no image.
std::vector<unsigned long> CursorImage(Display* display)
{
    std::vector<unsigned long> out;
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr)
        return out;
    out.assign(image->pixels, image->pixels + image->width * image->height);
    out.push_back(image->width);
    out.push_back(image->height);
    out.push_back(image->xhot);
    out.push_back(image->yhot);
    // Xlib allocated the image, so it is freed with XFree once its data has been copied.
    XFree(image);
    return out;
}

// The right half of the client area is a link.
LRESULT LinkCursor(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only client-area hit tests are handled here. Client x 50 splits the 100-wide window used
    // below: at or right of it the hand is shown, left of it the arrow.
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(window, &p);
        SetCursor(LoadCursorA(nullptr, p.x >= 50 ? IDC_HAND : IDC_ARROW));
        // Returning TRUE marks the cursor as set, so default handling does not replace it.
        return TRUE;
    }
    return X11Desktop::Painter(window, message, wParam, lParam);
}

// Runs a shell command while the thread keeps taking messages (the command may ask this
// process for the clipboard); its standard output, or "(timeout)".
std::string RunPumping(const std::string& command)
{
    std::string output;
    std::atomic<bool> finished{false};
    // The reader thread fills output and then sets finished. Meanwhile the calling thread pumps
    // messages every 2 ms, which lets a command that asks this process for the clipboard get an
    // answer.
    std::thread runner([&] {
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
                output.append(buffer, n);
            pclose(pipe);
        }
        finished = true;
    });
    bool done = [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!finished && std::chrono::steady_clock::now() < deadline) {
            Win32Test::PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return finished.load();
    }();
    // After the 5-second deadline a thread still blocked reading the pipe is detached instead of
    // joined, so the test does not wait on it.
    if (!done)
        runner.detach();
    else
        runner.join();
    return done ? output : "(timeout)";
}

}  // namespace

TEST_F(X11Desktop, HandCursorShowsOverALink)
{
    RegisterClass("X11Link", &LinkCursor);
    HWND window = Make(500, 500, 100, 40, WS_POPUP | WS_THICKFRAME, nullptr, 0, "X11Link");
    ShowAndWait(window);
    // The reference: the display's own hand cursor over a window of the probe.
    XSetWindowAttributes attributes{};
    // The themed hand2 is tried first and the core font cursor is the fallback, so a hand exists
    // even without a cursor theme.
    attributes.cursor = XcursorLibraryLoadCursor(probe_, "hand2");
    if (attributes.cursor == None)
        attributes.cursor = XCreateFontCursor(probe_, XC_hand2);
    // override_redirect keeps the window manager from placing the reference window elsewhere, so
    // the pointer move to (710, 710) lands at its centre.
    attributes.override_redirect = True;
    Window reference = XCreateWindow(probe_, DefaultRootWindow(probe_), 700, 700, 20, 20, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWCursor | CWOverrideRedirect, &attributes);
    XMapRaised(probe_, reference);
    // Screen -1 means the current screen.
    XTestFakeMotionEvent(probe_, -1, 710, 710, 0);
    XSync(probe_, False);
    std::vector<unsigned long> hand;
    // The image is read twice and both reads must agree, so a cursor still changing is not taken
    // as the reference.
    ASSERT_TRUE(PumpUntil([&] {
        hand = CursorImage(probe_);
        return !hand.empty() && hand == CursorImage(probe_);
    }));

    // Screen x 570 is well inside the client's right half, so LinkCursor picks the hand and the
    // shown image must equal the reference.
    XTestFakeMotionEvent(probe_, -1, 570, 520, 0);
    XFlush(probe_);
    EXPECT_TRUE(PumpUntil([&] { return CursorImage(probe_) == hand; }));
    // Screen x 510 lies in the left part of the window, so the cursor must change away from the
    // hand.
    XTestFakeMotionEvent(probe_, -1, 510, 520, 0);
    XFlush(probe_);
    EXPECT_TRUE(PumpUntil([&] { return CursorImage(probe_) != hand; }));
    XDestroyWindow(probe_, reference);
    XFreeCursor(probe_, attributes.cursor);
}

TEST_F(X11Desktop, ClipboardTextRoundTripsWithAnotherClient)
{
    HWND window = MakePainter(10, 10, 20, 20, 0);
    ShowAndWait(window);
    const std::string ours = "caf\xC3\xA9 \xE4\xB8\xAD";
    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    // The block holds the text and its terminator. Once SetClipboardData succeeds the clipboard
    // owns the block, so it is not freed here.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, ours.size() + 1);
    std::memcpy(GlobalLock(block), ours.c_str(), ours.size() + 1);
    GlobalUnlock(block);
    ASSERT_NE(SetClipboardData(CF_TEXT, block), nullptr);
    CloseClipboard();
    // xclip requests the selection from this process, so RunPumping has to keep messages flowing
    // or the read ends as "(timeout)".
    EXPECT_EQ(RunPumping("xclip -selection clipboard -o -target UTF8_STRING"), ours);
    // grep -c counts the lines of the TARGETS list that name UTF8_STRING; exactly one is expected,
    // printed as "1\n".
    EXPECT_EQ(RunPumping("xclip -selection clipboard -o -target TARGETS | grep -c UTF8_STRING"), "1\n");

    // Another client's text reaches the layer's clipboard in every text format.
    const std::string theirs = "from xclip \xC3\xBC";
    // printf adds no newline, so the text read back must equal theirs exactly.
    ASSERT_EQ(std::system(("printf '" + theirs + "' | xclip -selection clipboard -i").c_str()), 0);
    std::u16string read;
    // The clipboard is opened and closed on each try, so it is never left open between pumps.
    EXPECT_TRUE(PumpUntil([&] {
        if (!OpenClipboard(window))
            return false;
        const char16_t* text = static_cast<const char16_t*>(GetClipboardData(CF_UNICODETEXT));
        read = text != nullptr ? std::u16string(text) : std::u16string();
        CloseClipboard();
        return read == u"from xclip \u00FC";
    }));
}

// The caret is drawn inverted over what the window painted.
TEST_F(X11Desktop, CaretShowsInvertedWhileVisible)
{
    // The painter colour 0x0000FF shows on screen as red, 0xFF0000.
    HWND window = MakePainter(700, 600, 60, 30, 0x0000FF);
    ShowAndWait(window);
    EXPECT_TRUE(ScreenShows(705, 605, 0xFF0000));
    // A null bitmap gives a solid caret 2 pixels wide and 12 high. At client (4, 4) it covers x 4
    // and 5, so screen x 705 turns from red to its inverse, cyan 0x00FFFF.
    ASSERT_TRUE(CreateCaret(window, nullptr, 2, 12));
    SetCaretPos(4, 4);
    ShowCaret(window);
    EXPECT_TRUE(ScreenShows(705, 605, 0x00FFFF));
    EXPECT_TRUE(ScreenShows(707, 605, 0xFF0000));  // past its width
    HideCaret(window);
    EXPECT_TRUE(ScreenShows(705, 605, 0xFF0000));
    DestroyCaret();
}

TEST_F(X11Desktop, PopupsBypassTheWindowManagerAndLayeredWindowsAreCutToTheirAlpha)
{
    HWND frame = MakePainter(100, 400, 200, 120, 0x0000FF);
    ShowAndWait(frame);
    HWND popup = Make(120, 420, 60, 40, WS_POPUP, frame);
    ShowAndWait(popup, SW_SHOWNA);
    XWindowAttributes attributes{};
    XGetWindowAttributes(probe_, XidOf(popup), &attributes);
    // Only the WS_POPUP window is override-redirect. Its owner is set as WM_TRANSIENT_FOR.
    EXPECT_TRUE(attributes.override_redirect);
    XGetWindowAttributes(probe_, XidOf(frame), &attributes);
    EXPECT_FALSE(attributes.override_redirect);
    Window transientFor = 0;
    ASSERT_TRUE(XGetTransientForHint(probe_, XidOf(popup), &transientFor));
    EXPECT_EQ(transientFor, XidOf(frame));
    DestroyWindow(popup);

    // A layered image whose right half is transparent: without a compositing manager the
    // window is shaped, so the right half shows and takes nothing.
    HWND layered = Make(0, 0, 0, 0, WS_POPUP, nullptr, WS_EX_LAYERED);
    // A 40x20 canvas of zeros is fully transparent. Only its left 20 columns become opaque green.
    GdiCanvas image(40, 20, 32, true, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            std::memcpy(image.At(x, y), "\x00\xFF\x00\xFF", 4);  // opaque green
    POINT at{120, 420}, from{0, 0};
    SIZE size{40, 20};
    // AC_SRC_ALPHA with constant alpha 255 uses each pixel's own alpha, so the right half, where
    // alpha is zero, is fully transparent.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, &at, &size, image.dc(), &from, 0, &blend, ULW_ALPHA));
    ShowAndWait(layered, SW_SHOWNA);
    EXPECT_TRUE(ScreenShows(125, 425, 0x00FF00));
    // Screen x 150 is 30 pixels into the window, inside the transparent half, so the red frame
    // beneath must show.
    EXPECT_TRUE(ScreenShows(150, 425, 0xFF0000));  // the frame below, through the cut
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(probe_, XidOf(layered), ShapeBounding, &count, &ordering);
    ASSERT_GT(count, 0);
    // Each bounding rectangle must end within the 20 opaque columns.
    for (int i = 0; i < count; ++i)
        EXPECT_LE(rects[i].x + rects[i].width, 20);
    XFree(rects);
    Log().clear();
    // A click on that same transparent spot must pass through the shape and reach the frame.
    XTestFakeMotionEvent(probe_, -1, 150, 425, 0);
    XTestFakeButtonEvent(probe_, 1, True, 0);
    XTestFakeButtonEvent(probe_, 1, False, 0);
    XFlush(probe_);
    ASSERT_TRUE(PumpUntil([] { return Last(WM_LBUTTONDOWN) != nullptr; }));
    EXPECT_EQ(Last(WM_LBUTTONDOWN)->window, frame);

    // Click-through windows take no input anywhere.
    SetWindowLongPtrA(layered, GWL_EXSTYLE, WS_EX_LAYERED | WS_EX_TRANSPARENT);
    Win32Test::PumpMessages();
    // With WS_EX_TRANSPARENT the input shape must be empty. The result may be null when the count
    // is zero, which is why it is checked before XFree.
    rects = XShapeGetRectangles(probe_, XidOf(layered), ShapeInput, &count, &ordering);
    EXPECT_EQ(count, 0);
    if (rects != nullptr)
        XFree(rects);
}

namespace {

// A drop-down: takes the capture when shown and closes at a press outside its client area.
LRESULT DropDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A nonzero wParam means the window is being shown, and that is when it takes the capture.
    if (message == WM_SHOWWINDOW && wParam)
        SetCapture(window);
    if (message == WM_LBUTTONDOWN) {
        // The press is logged before the window may be destroyed, so the test can still read its
        // coordinates afterwards.
        X11Desktop::Log().push_back(RecordedMessage{window, message, wParam, lParam});
        RECT client{};
        GetClientRect(window, &client);
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        // With the capture, presses anywhere arrive here in client coordinates, which can be
        // negative or past the size. Any press outside [left, right) x [top, bottom) closes the
        // drop-down.
        if (x < client.left || x >= client.right || y < client.top || y >= client.bottom) {
            DestroyWindow(window);
            return 0;
        }
    }
    return X11Desktop::Painter(window, message, wParam, lParam);
}

// Moves the pointer, then presses and releases button 1. XFlush sends the fake events without
// waiting for them to be handled.
void ClickAt(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
}

}  // namespace

// While a window holds the capture the pointer is grabbed, so a press on another client or on
// the root still reaches it; a drop-down closes on such a press and not on one inside.
TEST_F(X11Desktop, APopupHoldingTheCaptureClosesOnAPressOutsideTheProcess)
{
    RegisterClass("X11DropDown", &DropDown);
    HWND owner = MakePainter(100, 400, 200, 120, 0x0000FF);
    ShowAndWait(owner);
    const struct {
        const char* where;
        int x, y;
    } presses[] = {{"on the owner", 280, 500}, {"on the root", 700, 100}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.where);
        // A new drop-down is made on each pass, because the previous one was destroyed.
        HWND popup = Make(120, 420, 60, 40, WS_POPUP, owner, 0, "X11DropDown");
        ShowAndWait(popup, SW_SHOWNA);
        // Waits for the pointer grab before clicking, so the press goes through it.
        ASSERT_TRUE(PumpUntil([&] { return PointerHeldElsewhere(); }));
        Log().clear();
        // Screen (140, 430) is client (20, 10), inside the 60x40 drop-down, so it must stay open.
        ClickAt(probe_, 140, 430);
        ASSERT_TRUE(PumpUntil([] { return Last(WM_LBUTTONUP) != nullptr; }));
        EXPECT_EQ(Last(WM_LBUTTONDOWN)->window, popup);
        EXPECT_TRUE(IsWindow(popup));

        ClickAt(probe_, press.x, press.y);
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(popup); }));
        const RecordedMessage* down = Last(WM_LBUTTONDOWN);
        EXPECT_EQ(down->window, popup);
        // The outside press arrives relative to the origin (120, 420). The owner press (280, 500)
        // gives (160, 80), and the root press (700, 100) gives (580, -320).
        EXPECT_EQ(GET_X_LPARAM(down->lParam), press.x - 120);
        EXPECT_EQ(GET_Y_LPARAM(down->lParam), press.y - 420);
        EXPECT_FALSE(PointerHeldElsewhere());  // the grab went with the window
    }
    // Released capture releases the grab, and a press outside then reaches no window of ours.
    SetCapture(owner);
    ASSERT_TRUE(PumpUntil([&] { return PointerHeldElsewhere(); }));
    ReleaseCapture();
    ASSERT_TRUE(PumpUntil([&] { return !PointerHeldElsewhere(); }));
    Log().clear();
    ClickAt(probe_, 700, 100);
    XSync(probe_, False);
    // An absent message cannot be polled for, so 20 pumps 5 ms apart give a stray press about 100
    // ms to arrive.
    for (int i = 0; i < 20; ++i) {
        Win32Test::PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(Last(WM_LBUTTONDOWN), nullptr);
}

// A capture the pointer cannot follow, because another client holds it, is lost at once.
TEST_F(X11Desktop, TheCaptureIsLostWhileAnotherClientHoldsThePointer)
{
    RegisterClass("X11DropDown", &DropDown);
    HWND owner = MakePainter(100, 400, 200, 120, 0x0000FF);
    ShowAndWait(owner);
    // probe_ grabs the pointer first, so the layer cannot grab it when the drop-down takes the
    // capture.
    ASSERT_EQ(XGrabPointer(probe_, DefaultRootWindow(probe_), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              GrabSuccess);
    XSync(probe_, False);
    HWND popup = Make(120, 420, 60, 40, WS_POPUP, owner, 0, "X11DropDown");
    ShowAndWait(popup, SW_SHOWNA);
    EXPECT_TRUE(PumpUntil([&] { return Last(WM_CAPTURECHANGED) != nullptr; }));
    EXPECT_EQ(Last(WM_CAPTURECHANGED)->window, popup);
    // The drop-down was told, and no window is left holding the capture.
    EXPECT_EQ(Win32Test::ReadInputState().capture, nullptr);
    // Releases probe_'s grab so that later tests get the pointer.
    XUngrabPointer(probe_, CurrentTime);
    XSync(probe_, False);
}

// With a compositing manager, a layered window gets a 32-bit visual that carries its alpha.
TEST_F(X11Desktop, LayeredWindowsAreTranslucentUnderACompositingManager)
{
    Window manager = XCreateSimpleWindow(probe_, DefaultRootWindow(probe_), 0, 0, 1, 1, 0, 0, 0);
    // Owning _NET_WM_CM_S0 announces a compositing manager on screen 0, so this 1x1 window makes
    // one appear to be running.
    XSetSelectionOwner(probe_, XInternAtom(probe_, "_NET_WM_CM_S0", False), manager, CurrentTime);
    XSync(probe_, False);
    HWND layered = Make(0, 0, 30, 30, WS_POPUP, nullptr, WS_EX_LAYERED);
    HWND plain = Make(0, 0, 30, 30, WS_POPUP);
    Win32Test::SyncDisplay();  // both windows exist on the server
    XWindowAttributes attributes{};
    XGetWindowAttributes(probe_, XidOf(layered), &attributes);
    EXPECT_EQ(attributes.depth, 32);
    XGetWindowAttributes(probe_, XidOf(plain), &attributes);
    EXPECT_EQ(attributes.depth, 24);
    XDestroyWindow(probe_, manager);
}

TEST_F(X11Desktop, MonitorsWorkAreaAndDpiComeFromTheDisplay)
{
    Window root = DefaultRootWindow(probe_);
    auto primary = [] {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
        return info;
    };
    auto dpi = [] {
        UINT x = 0, y = 0;
        GetDpiForMonitor(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), MDT_EFFECTIVE_DPI, &x, &y);
        return x;
    };
    // The display is expected to be 1280x1024 at 96 DPI before any change.
    EXPECT_TRUE(SameRect(primary().rcMonitor, RECT{0, 0, 1280, 1024}));
    EXPECT_EQ(dpi(), 96u);
    HWND window = MakePainter(10, 10, 20, 20, 0);  // the UI thread reads the display's changes
    ShowAndWait(window);

    // Replaces the whole resource database with only Xft.dpi; sizeof minus one leaves out the
    // terminator.
    const char resources[] = "Xft.dpi:\t144\n";
    XChangeProperty(probe_, root, XInternAtom(probe_, "RESOURCE_MANAGER", False), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources), sizeof(resources) - 1);
    // The values are x, y, width and height. A 30-pixel strip at the top gives the work rect (0,
    // 30, 1280, 994), whose bottom is 30 + 964.
    long work[4] = {0, 30, 1280, 964};
    // Xlib takes format-32 data as an array of long, even where long is 64 bits.
    XChangeProperty(probe_, root, XInternAtom(probe_, "_NET_WORKAREA", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(work), 4);
    XFlush(probe_);
    EXPECT_TRUE(PumpUntil([&] { return dpi() == 144 && SameRect(primary().rcWork, RECT{0, 30, 1280, 994}); }));
    ASSERT_NE(Last(WM_DPICHANGED), nullptr);
    // wParam carries the new x and y DPI in its low and high words.
    EXPECT_EQ(Last(WM_DPICHANGED)->wParam, MAKELONG(144, 144));

    // Deleting both properties must bring back 96 DPI and a work area covering the whole monitor.
    XDeleteProperty(probe_, root, XInternAtom(probe_, "RESOURCE_MANAGER", False));
    XDeleteProperty(probe_, root, XInternAtom(probe_, "_NET_WORKAREA", False));
    XFlush(probe_);
    EXPECT_TRUE(PumpUntil([&] { return dpi() == 96 && SameRect(primary().rcWork, RECT{0, 0, 1280, 1024}); }));
}

TEST_F(X11Desktop, ErrorsOfTheServerAreLoggedAndSurvived)
{
    HWND window = MakePainter(10, 10, 40, 40, 0x0000FF);
    ShowAndWait(window);
    DebugOutputCapture log;
    // After the window is destroyed through probe_, the layer's next requests on it fail on the
    // server.
    XDestroyWindow(probe_, XidOf(window));  // gone behind the back end's back
    XSync(probe_, False);
    SetWindowTextA(window, "gone");
    MoveWindow(window, 20, 20, 50, 50, TRUE);
    // Server errors arrive asynchronously, so the log is polled. The window must still be
    // destroyable afterwards.
    EXPECT_TRUE(PumpUntil([&] { return log.Text().find("X11: error") != std::string::npos; }));
    EXPECT_TRUE(DestroyWindow(window));
    Win32Test::PumpMessages();
}

// Runs in a process of its own: the connection does not come back.
TEST(X11ConnectionLoss, EndsTheMessageLoopWithQuitAndWindowsGoOnHeadless)
{
    if (std::string(Win32Test::DisplayBackendName()) != "x11") {
        X11_SKIP_UNLESS_REQUIRED(WhyNoX11());
    }
    HWND window = ShowRedPainter();
    DebugOutputCapture log;
    Display* killer = XOpenDisplay(nullptr);
    ASSERT_NE(killer, nullptr);
    // XKillClient on a resource closes the connection of the client that created it, here the
    // layer's own connection.
    XKillClient(killer, Win32Test::DisplayWindowOf(window));
    XSync(killer, False);
    XCloseDisplay(killer);
    std::atomic<bool> done{false};
    // After about 5 s (500 x 10 ms) the watchdog posts 0x8007, which ends the loop below. If
    // WM_QUIT never comes, quit stays false and the test fails instead of hanging.
    std::thread watchdog([&] {
        for (int i = 0; i < 500 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done)
            PostMessageA(window, 0x8007, 0, 0);
    });
    MSG msg;
    bool quit = false;
    while (!quit) {
        // GetMessageA returns zero only for WM_QUIT.
        if (!GetMessageA(&msg, nullptr, 0, 0))
            quit = true;
        else if (msg.message == 0x8007)
            break;
        else
            DispatchMessageA(&msg);
    }
    done = true;
    watchdog.join();
    EXPECT_TRUE(quit);
    EXPECT_NE(log.Text().find("X11: the display connection is lost"), std::string::npos);
    // The layer goes on without a display.
    ASSERT_TRUE(IsWindow(window));
    // A new colour and a repaint show that the window still paints into memory after the display
    // is gone.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0x00FF00);
    InvalidateRect(window, nullptr, FALSE);
    Win32Test::PumpMessages();
    EXPECT_EQ(Win32Test::ShownPixel(window, 1, 1), 0xFF00FF00u);
    EXPECT_TRUE(DestroyWindow(window));
}
