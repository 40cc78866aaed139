/*
 * Checks how window contents reach the screen, using windows that fill their client area with one
 * colour. Painted parents show their children on top, and a repaint changes only the invalidated
 * part. BeginPaint sends its frame and erase messages, and a window DC follows later resizes and
 * is released only once. WM_PRINT draws into an off-screen canvas. Layered windows show a supplied
 * image whose clear pixels let clicks fall through, and window regions cut both what is shown and
 * what is hit. Each paint procedure logs to the shared recorder log, so Last and Picked see its
 * messages.
 */
#include "win32/WindowRecorder.h"

#include "win32/WinDesktopTest.h"

#include "support/GdiCanvas.h"

namespace {

// Fills with ExtTextOutA because an ETO_OPAQUE call with an empty string paints just the rectangle
// in the background colour. The previous background colour is put back so later drawing on the
// same DC is not affected.
void Fill(HDC dc, RECT r, COLORREF colour)
{
    COLORREF previous = SetBkColor(dc, colour);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr);
    SetBkColor(dc, previous);
}

// Windows of this class paint their client area in the colour kept in GWLP_USERDATA.
LRESULT PaintColour(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every message is logged before it is handled, so the tests can see the WM_PAINT and
    // WM_PRINTCLIENT that reach this procedure.
    WindowRecorder::Log().push_back(RecordedMessage{window, message, wParam, lParam});
    RECT client{};
    GetClientRect(window, &client);
    // The colour is read again on each message, so a new GWLP_USERDATA value shows up on the next
    // repaint without recreating the window.
    COLORREF colour = static_cast<COLORREF>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        Fill(dc, client, colour);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_PRINTCLIENT) {
        // For WM_PRINTCLIENT, wParam is the device context to draw into, not the window's own DC.
        Fill(reinterpret_cast<HDC>(wParam), client, colour);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Shown pixels are opaque BGRA words; COLORREF is red in the low byte.
const COLORREF kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
const DWORD kShownRed = 0xFFFF0000, kShownGreen = 0xFF00FF00, kShownBlue = 0xFF0000FF;

class WinWindowPaint : public WindowRecorder {
protected:
    void SetUp() override
    {
        WindowRecorder::SetUp();
        RegisterClass("PaintColour", &PaintColour);
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &WindowRecorder::Record;
        // A class background is a system colour index plus one, so this brush stands for
        // COLOR_WINDOW.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
        wc.lpszClassName = "RecorderWhite";
        RegisterClassExA(&wc);
    }

    HWND Painter(int x, int y, int w, int h, COLORREF colour, DWORD style = WS_POPUP | WS_VISIBLE, HWND parent = nullptr)
    {
        // The window is created hidden so its colour is stored before the first paint. It is then
        // shown with SW_SHOWNA, which shows it without activating it.
        HWND window = Make(x, y, w, h, style & ~WS_VISIBLE, parent, 0, "PaintColour");
        SetWindowLongPtrA(window, GWLP_USERDATA, colour);
        if (style & WS_VISIBLE)
            ShowWindow(window, SW_SHOWNA);
        return window;
    }
};

}  // namespace

TEST_F(WinWindowPaint, PaintedPixelsShowWithChildrenOnTopAndOnlyTheUpdateAreaChanges)
{
    HWND parent = Painter(0, 0, 40, 30, kRed);
    HWND child = Painter(10, 10, 8, 6, kGreen, WS_CHILD | WS_VISIBLE, parent);
    Win32Test::PumpMessages();
    EXPECT_EQ(Win32Test::ShownPixel(parent, 5, 5), kShownRed);
    EXPECT_EQ(Win32Test::ShownPixel(parent, 12, 12), kShownGreen);
    // The child covers x 10 to 17 and y 10 to 15 of the parent, so (18, 16) lies one pixel past it
    // on both axes.
    EXPECT_EQ(Win32Test::ShownPixel(parent, 18, 16), kShownRed);  // just past the child
    EXPECT_EQ(Win32Test::ShownPixel(child, 0, 0), kShownGreen);

    // The paint DC draws only over the update area, whatever the procedure fills.
    SetWindowLongPtrA(parent, GWLP_USERDATA, kBlue);
    RECT corner{0, 0, 4, 4};
    // Only the 4 x 4 corner is invalidated. Pixel (3, 3) turns blue while (4, 4), just outside it,
    // keeps the old red even though the procedure fills the whole client area.
    InvalidateRect(parent, &corner, FALSE);
    UpdateWindow(parent);
    EXPECT_EQ(Win32Test::ShownPixel(parent, 3, 3), kShownBlue);
    EXPECT_EQ(Win32Test::ShownPixel(parent, 4, 4), kShownRed);
}

TEST_F(WinWindowPaint, BeginPaintSendsFrameThenEraseWithThePaintDC)
{
    HWND window = Make(0, 0, 20, 10, WS_POPUP | WS_VISIBLE, nullptr, 0, "RecorderWhite");
    Win32Test::PumpMessages();
    // The expected order has WM_PAINT logged first, followed by the frame and erase messages sent
    // while it is being handled.
    auto order = Picked({WM_PAINT, WM_NCPAINT, WM_ERASEBKGND});
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].second, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(order[1].second, static_cast<UINT>(WM_NCPAINT));
    EXPECT_EQ(order[2].second, static_cast<UINT>(WM_ERASEBKGND));
    EXPECT_NE(Last(WM_ERASEBKGND)->wParam, 0u);
    // The class brush names COLOR_WINDOW, which DefWindowProcA paints.
    EXPECT_EQ(Win32Test::ShownPixel(window, 19, 9), 0xFFFFFFFFu);
}

TEST_F(WinWindowPaint, WindowDCFollowsResizesAndOutlivesItsWindow)
{
    HWND window = Painter(0, 0, 10, 10, kRed);
    Win32Test::PumpMessages();
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    // The DC is taken at 10 x 10 and the window is then grown to 40 x 30. The fill at (30,
    // 20)-(40, 30) can only show if the DC follows the new size.
    SetWindowPos(window, nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Fill(dc, RECT{30, 20, 40, 30}, kBlue);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(Win32Test::ShownPixel(window, 39, 29), kShownBlue);
    // A second release of the same DC must fail rather than count twice.
    EXPECT_EQ(ReleaseDC(window, dc), 0);  // already released

    HDC late = GetDC(window);
    DestroyWindow(window);
    // The DC outlives its window: drawing on it is harmless, and releasing it with a null window
    // still succeeds.
    Fill(late, RECT{0, 0, 40, 30}, kGreen);  // the pixels are gone: nothing is drawn
    EXPECT_EQ(ReleaseDC(nullptr, late), 1);
    EXPECT_EQ(ReleaseDC(nullptr, GetDC(nullptr)), 1);
}

TEST_F(WinWindowPaint, PrintDrawsTheClientAreaAndChildrenIntoAnyDC)
{
    HWND parent = Painter(0, 0, 40, 30, kRed, WS_POPUP);
    Painter(10, 10, 8, 6, kGreen, WS_CHILD | WS_VISIBLE, parent);
    GdiCanvas canvas(40, 30, 32, false, 0);
    // The parent was created without WS_VISIBLE, and plain WM_PRINT still draws it. PRF_CHILDREN
    // adds the child, whose last pixel is at (17, 15).
    SendMessageA(parent, WM_PRINT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT | PRF_CHILDREN);
    EXPECT_EQ(canvas.Pixel(5, 5), kShownRed);
    EXPECT_EQ(canvas.Pixel(17, 15), kShownGreen);
    // The origin starts at (1, 1) so the check can only pass if GetViewportOrgEx writes (0, 0).
    // That shows printing the child left the canvas origin where it was.
    POINT origin{1, 1};
    GetViewportOrgEx(canvas.dc(), &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    // PRF_CHECKVISIBLE: a hidden window prints nothing.
    canvas.Fill(0);
    SendMessageA(parent, WM_PRINT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT | PRF_CHECKVISIBLE);
    EXPECT_EQ(canvas.Pixel(5, 5), 0u);
}

TEST_F(WinWindowPaint, LayeredImageIsShownAndItsTransparentPixelsLetClicksThrough)
{
    HWND below = Make(0, 0, 40, 30);
    HWND layered = Make(0, 0, 40, 30, WS_POPUP | WS_VISIBLE, nullptr, WS_EX_LAYERED);
    Win32Test::PumpMessages();
    // 20 x 10, bottom-up: the left half premultiplied half-transparent red, the right half clear.
    GdiCanvas image(20, 10, 32, false, 0);
    // Only the ten left columns of each row get the pixel bytes. The right half keeps the canvas
    // fill of 0, which is clear.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            std::memcpy(image.At(x, y), "\x00\x00\x80\x80", 4);
    POINT at{5, 5}, from{0, 0};
    SIZE size{20, 10};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // With the window placed at (5, 5) and sized 20 x 10, its rectangle becomes left 5, right 25,
    // bottom 15.
    ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, &at, &size, image.dc(), &from, 0, &blend, ULW_ALPHA));
    RECT rect{};
    GetWindowRect(layered, &rect);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.right, 25);
    EXPECT_EQ(rect.bottom, 15);
    Win32Test::LayeredWindow state;
    ASSERT_TRUE(Win32Test::ReadLayeredWindow(layered, &state));
    EXPECT_EQ(state.image.width, 20);
    // The stored image keeps the canvas rows, so row 9 at column 0 holds the filled pixel and
    // column 10 is clear.
    EXPECT_EQ(state.image.At(0, 9), 0x80800000u);
    EXPECT_EQ(state.image.At(10, 0), 0u);

    // A constant alpha scales the premultiplied pixels as shown.
    blend.SourceConstantAlpha = 128;
    // Null position, size and source keep the stored image and change only the blend. 128/255 of
    // the 0x80 channels gives 0x40.
    ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &blend, ULW_ALPHA));
    EXPECT_EQ(Win32Test::ShownPixel(layered, 0, 0), 0x40400000u);

    const struct {
        const char* name;
        int x;
        DWORD exStyle;
        HWND expected;
    } clicks[] = {
        {"opaque pixel", 6, WS_EX_LAYERED, layered},
        {"clear pixel", 20, WS_EX_LAYERED, below},
        {"transparent window", 6, WS_EX_LAYERED | WS_EX_TRANSPARENT, below},
    };
    // The click at y 6 lands on image row 1. At x 6 the image column is 1, in the filled half. At
    // x 20 the column is 15, in the clear half. WS_EX_TRANSPARENT sends the click below whatever
    // the pixel is.
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.name);
        SetWindowLongA(layered, GWL_EXSTYLE, static_cast<LONG>(c.exStyle));
        Log().clear();
        Win32Test::MouseClick(c.x, 6, VK_LBUTTON);
        Win32Test::PumpMessages();
        ASSERT_NE(Last(WM_LBUTTONDOWN), nullptr);
        EXPECT_EQ(Last(WM_LBUTTONDOWN)->window, c.expected);
    }

    // Attributes switch the window to painted contents; the image call then fails.
    SetWindowLongA(layered, GWL_EXSTYLE, WS_EX_LAYERED);
    EXPECT_TRUE(SetLayeredWindowAttributes(layered, 0, 100, LWA_ALPHA));
    EXPECT_FALSE(UpdateLayeredWindow(layered, nullptr, &at, &size, image.dc(), &from, 0, &blend, ULW_ALPHA));
    EXPECT_FALSE(SetLayeredWindowAttributes(below, 0, 100, LWA_ALPHA));  // not layered
}

TEST_F(WinWindowPaint, WindowRegionShapesWhatShowsAndWhatIsHit)
{
    HWND below = Make(0, 0, 40, 30);
    HWND shaped = Painter(0, 0, 40, 30, kRed);
    Win32Test::PumpMessages();
    // Before SetWindowRgn the window has no region, so GetWindowRgn reports ERROR.
    EXPECT_EQ(GetWindowRgn(shaped, CreateRectRgn(0, 0, 0, 0)), ERROR);
    ASSERT_TRUE(SetWindowRgn(shaped, CreateRectRgn(0, 0, 10, 10), TRUE));
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(shaped, copy), SIMPLEREGION);
    // The region's right and bottom edges are exclusive, so (9, 9) is inside and (10, 9) is not.
    EXPECT_TRUE(PtInRegion(copy, 9, 9));
    EXPECT_FALSE(PtInRegion(copy, 10, 9));
    DeleteObject(copy);
    EXPECT_EQ(Win32Test::ShownPixel(shaped, 5, 5), kShownRed);
    // Pixels outside the region show nothing, and the click at (20, 20) below passes through to
    // the window underneath.
    EXPECT_EQ(Win32Test::ShownPixel(shaped, 20, 20), 0u);

    Log().clear();
    Win32Test::MouseClick(20, 20, VK_LBUTTON);
    Win32Test::PumpMessages();
    ASSERT_NE(Last(WM_LBUTTONDOWN), nullptr);
    EXPECT_EQ(Last(WM_LBUTTONDOWN)->window, below);
}
