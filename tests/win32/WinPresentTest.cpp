// What reaches the display back end: each way of changing a window's pixels presents the
// area that changed, and the back end's copy, kept area by area, equals what the window shows.
#include "win32/WindowRecorder.h"

#include "win32/WinBackendTest.h"
#include "win32/WinDesktopTest.h"

#include <cstring>

namespace {

void Fill(HDC dc, RECT r, COLORREF colour)
{
    COLORREF previous = SetBkColor(dc, colour);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr);
    SetBkColor(dc, previous);
}

// Paints the part of its client area it is asked to in the colour kept in GWLP_USERDATA.
LRESULT PaintUpdate(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    Fill(dc, paint.rcPaint, static_cast<COLORREF>(GetWindowLongPtrA(window, GWLP_USERDATA)));
    EndPaint(window, &paint);
    return 0;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class WinPresent : public WindowRecorder {
protected:
    void SetUp() override
    {
        WindowRecorder::SetUp();
        if (std::string(Win32Test::DisplayBackendName()) != "headless")
            GTEST_SKIP() << "the recording is the headless back end's";
        RegisterClass("PaintUpdate", &PaintUpdate);
        Win32Test::RecordPresentations(true);
    }
    void TearDown() override
    {
        WindowRecorder::TearDown();
        Win32Test::RecordPresentations(false);
    }

    HWND Window(int w, int h, COLORREF colour, HWND parent = nullptr, int x = 0, int y = 0)
    {
        HWND window = Make(x, y, w, h, (parent ? WS_CHILD : WS_POPUP), parent, 0, "PaintUpdate");
        SetWindowLongPtrA(window, GWLP_USERDATA, colour);
        ShowWindow(window, SW_SHOWNA);
        Win32Test::PumpMessages();
        return window;
    }

    // The back end's copy is what the window shows.
    static void ExpectPresentedAsShown(HWND window)
    {
        Win32Test::WindowImage shown, presented;
        ASSERT_TRUE(Win32Test::ReadShownImage(window, &shown));
        ASSERT_TRUE(Win32Test::ReadPresentedImage(window, &presented));
        ASSERT_EQ(presented.width, shown.width);
        ASSERT_EQ(presented.height, shown.height);
        EXPECT_TRUE(presented.pixels == shown.pixels);
    }

    // The one area presented since the last call.
    static RECT OnlyArea(HWND window)
    {
        std::vector<RECT> areas = Win32Test::TakePresentedAreas(window);
        EXPECT_EQ(areas.size(), 1u);
        return areas.empty() ? RECT{} : areas.back();
    }
};

}  // namespace

TEST_F(WinPresent, PaintPresentsItsUpdateAreaOnly)
{
    HWND window = Window(120, 80, 0x0000FF);
    ExpectPresentedAsShown(window);
    EXPECT_TRUE(SameRect(OnlyArea(window), RECT{0, 0, 120, 80}));

    SetWindowLongPtrA(window, GWLP_USERDATA, 0x00FF00);
    RECT part{10, 20, 30, 25};
    InvalidateRect(window, &part, FALSE);
    Win32Test::PumpMessages();
    EXPECT_TRUE(SameRect(OnlyArea(window), part));
    ExpectPresentedAsShown(window);
    EXPECT_EQ(Win32Test::ShownPixel(window, 15, 22), 0xFF00FF00u);
}

// A DC kept from GetDC (as real-time rendering keeps one) shows what it drew when its thread
// next takes messages; releasing a DC shows it at once; a DC that drew nothing presents nothing.
TEST_F(WinPresent, WindowDCsPresentWhatTheyDrewHeldOrReleased)
{
    HWND window = Window(100, 60, 0x000000);
    Win32Test::TakePresentedAreas(window);

    HDC held = GetDC(window);
    Fill(held, RECT{40, 10, 60, 30}, 0xFF0000);
    EXPECT_TRUE(Win32Test::TakePresentedAreas(window).empty());  // not before the thread's next look
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_TRUE(SameRect(OnlyArea(window), RECT{40, 10, 60, 30}));
    ExpectPresentedAsShown(window);
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_TRUE(Win32Test::TakePresentedAreas(window).empty());  // once only

    HDC other = GetDC(window);
    SetTextColor(other, 0xFFFFFF);
    SetBkMode(other, TRANSPARENT);
    TextOutA(other, 5, 30, "Tq", 2);
    ReleaseDC(window, other);
    const RECT text = OnlyArea(window);
    EXPECT_GE(text.left, 3);  // anti-aliased ink may start a pixel before the pen
    EXPECT_GE(text.top, 30);
    EXPECT_LT(text.right, 40);  // the ink of two letters, not the row
    EXPECT_LT(text.bottom, 60);
    ExpectPresentedAsShown(window);

    ReleaseDC(window, held);
    EXPECT_TRUE(Win32Test::TakePresentedAreas(window).empty());
}

// A child draws into its top-level window: its areas land there, cut to its parent's client area.
TEST_F(WinPresent, ChildAreasArePresentedInTheTopLevelWindow)
{
    HWND top = Window(100, 100, 0x000000);
    HWND child = Window(30, 30, 0x00FF00, top, 80, 40);  // its right part lies outside
    Win32Test::TakePresentedAreas(top);
    HDC dc = GetDC(child);
    Fill(dc, RECT{0, 0, 30, 30}, 0x0000FF);
    ReleaseDC(child, dc);
    EXPECT_TRUE(SameRect(OnlyArea(top), RECT{80, 40, 100, 70}));
    ExpectPresentedAsShown(top);

    SetWindowPos(child, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Win32Test::PumpMessages();
    ExpectPresentedAsShown(top);
    EXPECT_EQ(Win32Test::ShownPixel(top, 20, 20), 0xFFFF0000u);
}

TEST_F(WinPresent, LayeredImagesArePresentedWhole)
{
    HWND window = Make(0, 0, 40, 30, WS_POPUP | WS_VISIBLE, nullptr, WS_EX_LAYERED, "PaintUpdate");
    HDC source = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, 50, -20, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(source, bitmap);
    DWORD* pixels = static_cast<DWORD*>(bits);
    for (int i = 0; i < 50 * 20; ++i)
        pixels[i] = i % 2 ? 0xFF102030u : 0x80000000u;
    Win32Test::TakePresentedAreas(window);
    POINT from{0, 0};
    SIZE size{50, 20};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(UpdateLayeredWindow(window, nullptr, nullptr, &size, source, &from, 0, &blend, ULW_ALPHA));
    std::vector<RECT> areas = Win32Test::TakePresentedAreas(window);
    ASSERT_FALSE(areas.empty());
    EXPECT_TRUE(SameRect(areas.back(), RECT{0, 0, 50, 20}));
    ExpectPresentedAsShown(window);
    DeleteDC(source);
    DeleteObject(bitmap);
}
