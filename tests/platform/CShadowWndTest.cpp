/*
 * Tests the drop shadow: the premultiply helpers, the kernel built by MakeShadowShape, and
 * CShadowWnd. CShadowWnd replaces its parent's window procedure and keeps a click-through layered
 * window placed around the parent, rendering the shadow into it. The fixture registers a parent
 * class whose WM_CLOSE only hides the window. It then initialises CShadowWnd and makes a 100 by 60
 * popup at (200,100). ShadowImage reads the shadow window's image back. The tests move, resize,
 * hide, minimise, reshape, close and destroy the parent and check that the shadow follows. The
 * last test checks PresentLayeredPanel alone.
 */
#include "platform/CShadowWnd.h"

#include "platform/ShadowImage.h"
#include "win32/WinDesktopTest.h"
#include "win32/WindowRecorder.h"

namespace {

BYTE Alpha(DWORD pixel) { return static_cast<BYTE>(pixel >> 24); }

// Every colour byte of a premultiplied pixel is at most its alpha.
bool Premultiplied(const Win32Test::WindowImage& image)
{
    for (DWORD p : image.pixels)
        if ((p & 0xFF) > Alpha(p) || (p >> 8 & 0xFF) > Alpha(p) || (p >> 16 & 0xFF) > Alpha(p))
            return false;
    return true;
}

// A parent that answers WM_CLOSE by hiding, as a window that only closes to the tray does.
LRESULT HidingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // This returns without calling DefWindowProcA, which is the call that would destroy the window
    // on close.
    if (message == WM_CLOSE) {
        ShowWindow(window, SW_HIDE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

RECT WindowRect(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

class CShadowWndTest : public WindowRecorder {
protected:
    void SetUp() override
    {
        WindowRecorder::SetUp();
        // The class must be registered before Make names it below.
        RegisterClass("HidingParent", &HidingProc);
        // Initialize has to report 1 here before any test calls Create.
        ASSERT_EQ(CShadowWnd::Initialize(GetModuleHandleA(nullptr)), 1);
        parent = Make(200, 100, 100, 60, WS_POPUP | WS_VISIBLE, nullptr, 0, "HidingParent");
    }

    Win32Test::WindowImage ShadowImage()
    {
        Win32Test::LayeredWindow layered;
        EXPECT_TRUE(Win32Test::ReadLayeredWindow(shadow.GetShadowWindow(), &layered));
        EXPECT_TRUE(layered.hasImage);
        return layered.image;
    }

    HWND parent = nullptr;
    CShadowWnd shadow;
};

}  // namespace

TEST(ShadowImage, PreMultiplyScalesEachChannelByTheAlpha)
{
    // Red 0x40, green 0x80, blue 0xFF at alpha 128 give 0x20, 0x40, 0x80 in BGRA order.
    EXPECT_EQ(CShadowWnd::PreMultiply(RGB(0x40, 0x80, 0xFF), 128), 0x00204080u);
    // The free function is checked at both ends: full alpha keeps every channel, and zero alpha
    // clears them all.
    EXPECT_EQ(TNC::PreMultiply(RGB(0xFF, 0xFF, 0xFF), 255), 0x00FFFFFFu);
    EXPECT_EQ(TNC::PreMultiply(RGB(0xFF, 0xFF, 0xFF), 0), 0u);
}

TEST(ShadowImage, CreateParametersGiveAnElevenCellKernelThatFallsOff)
{
    // Size 4, sharpness 5, darkness 100: radius max(4, 5), no constant core, cells
    // trunc((1 - d / 6) * 100) out to distance 5.
    TNC::ShadowShape shape = TNC::MakeShadowShape(4, 5, 100, 0, 0, 0);
    ASSERT_EQ(shape.radius, 5);
    // There are 121 cells because the kernel has a side of 2 * radius + 1 = 11.
    ASSERT_EQ(shape.kernel.size(), 121u);
    EXPECT_EQ(shape.erosions, 1);
    const struct {
        int dx, dy;
        BYTE alpha;
    } cells[] = {{0, 0, 100}, {1, 0, 83}, {3, 4, 16}, {5, 0, 16}, {4, 4, 0}, {5, 5, 0}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.dx * 10 + c.dy);
        // The centre cell is at (5,5). For dx 3, dy 4 the index is 9 * 11 + 8 = 107, and the
        // distance is 5, so the cell is trunc((1 - 5/6) * 100) = 16. The cell at (1,0) gives
        // trunc(83.3) = 83. The cells at (4,4) and (5,5) lie more than 5 from the centre, at 5.66
        // and 7.07, so both are 0.
        EXPECT_EQ(Alpha(shape.kernel[(5 + c.dy) * 11 + 5 + c.dx]), c.alpha);
    }
}

TEST_F(CShadowWndTest, ShadowIsEightPixelsLargerWithAClearCentreAndFollowsItsOwner)
{
    shadow.Create(parent);
    HWND window = shadow.GetShadowWindow();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TRANSPARENT),
              WS_EX_LAYERED | WS_EX_TRANSPARENT);
    RECT r = WindowRect(window);
    // With the default rim of 4 pixels, 200 - 4 = 196 and 100 - 4 = 96, and 100 + 8 = 108 and 60 +
    // 8 = 68.
    EXPECT_EQ(r.left, 196);
    EXPECT_EQ(r.top, 96);
    EXPECT_EQ(r.right - r.left, 108);
    EXPECT_EQ(r.bottom - r.top, 68);

    Win32Test::WindowImage image = ShadowImage();
    ASSERT_EQ(image.width, 108);
    ASSERT_EQ(image.height, 68);
    EXPECT_TRUE(Premultiplied(image));
    // The rim fades outward on every side; under the parent nothing is drawn.
    for (POINT inner : {POINT{3, 34}, POINT{104, 34}, POINT{54, 3}, POINT{54, 64}}) {
        SCOPED_TRACE(inner.x * 1000 + inner.y);
        EXPECT_GT(Alpha(image.At(inner.x, inner.y)), 0);
    }
    EXPECT_LT(Alpha(image.At(0, 34)), Alpha(image.At(3, 34)));
    EXPECT_LT(Alpha(image.At(54, 67)), Alpha(image.At(54, 64)));
    // Column 4 is the parent's first column, and (103,63) is its last pixel, so both are under the
    // parent and stay clear.
    EXPECT_EQ(image.At(4, 34), 0u);
    EXPECT_EQ(image.At(54, 34), 0u);
    EXPECT_EQ(image.At(103, 63), 0u);

    // A move only moves the shadow; a resize renders it again at the new size.
    SetWindowPos(parent, nullptr, 250, 130, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Win32Test::PumpMessages();
    r = WindowRect(window);
    // After the move the 4-pixel offset still holds: 250 - 4 = 246 and 130 - 4 = 126.
    EXPECT_EQ(r.left, 246);
    EXPECT_EQ(r.top, 126);
    SetWindowPos(parent, nullptr, 0, 0, 140, 90, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Win32Test::PumpMessages();
    r = WindowRect(window);
    // The new size is 140 + 8 = 148 by 90 + 8 = 98, and the image read back has the new width too.
    EXPECT_EQ(r.right - r.left, 148);
    EXPECT_EQ(r.bottom - r.top, 98);
    EXPECT_EQ(ShadowImage().width, 148);

    // It hides and shows with its owner, and while the owner is minimised.
    ShowWindow(parent, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(window));
    ShowWindow(parent, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(window));
    ShowWindow(parent, SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(window));
    ShowWindow(parent, SW_RESTORE);
    Win32Test::PumpMessages();
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(CShadowWndTest, AWindowRegionShapesTheShadow)
{
    // The parent's left 10 columns are outside its region: the shadow reaches under them.
    ASSERT_NE(SetWindowRgn(parent, CreateRectRgn(10, 0, 100, 60), FALSE), 0);
    shadow.Create(parent);
    Win32Test::WindowImage image = ShadowImage();
    ASSERT_EQ(image.width, 108);
    // Shadow column 11 is parent column 7, which is outside the region and so gets shadow. Column
    // 16 is parent column 12, which is inside the region and so stays clear.
    EXPECT_GT(Alpha(image.At(11, 30)), 0);
    EXPECT_EQ(image.At(16, 30), 0u);
}

TEST_F(CShadowWndTest, FillAllWritesPremultipliedPixelsUnderTheParent)
{
    shadow.Create(parent);
    // The parameters are size 4, sharpness 5, darkness 100, no offset and a red colour. They show
    // up only after the resize below renders the shadow again.
    shadow.SetShowParm(4, 5, 100, 0, 0, RGB(255, 0, 0));
    shadow.SetAllFill(1);
    SetWindowPos(parent, nullptr, 0, 0, 90, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Win32Test::PumpMessages();
    Win32Test::WindowImage image = ShadowImage();
    // The width is the new parent width plus two rims: 90 + 2 * 4 = 98. The point (49,29) lies
    // under the parent.
    ASSERT_EQ(image.width, 98);
    // Red at darkness 100 premultiplied: 100 << 24 | 100 << 16.
    EXPECT_EQ(image.At(49, 29), 0x64640000u);
    EXPECT_TRUE(Premultiplied(image));
}

TEST_F(CShadowWndTest, ParametersAreClampedAndEveryWriteStaysInTheImage)
{
    shadow.Create(parent);
    const struct {
        const char* name;
        int size, sharpness, darkness, x, y;
        int expectedSize;
    } cases[] = {
        {"negative size and sharpness", -50, -9, 300, 0, 0, 0},
        {"offsets far beyond the kernel", 2, 3, 255, 1000, -1000, 2},
        {"largest size, no sharpness", 400, 0, 80, 127, -128, 127},
        {"sharpness far above the size", 0, 300, 200, -5, 5, 0},
        {"largest size and sharpness", 127, 255, 255, -128, 127, 127},
    };
    // The height grows by one for each case (21, 22, ...), so each resize is a real size change.
    int height = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetShowParm returns 1 even for values out of range, and the size is held between 0 and
        // 127.
        EXPECT_EQ(shadow.SetShowParm(c.size, c.sharpness, c.darkness, c.x, c.y, RGB(1, 2, 3)), 1);
        shadow.SetAllFill(1);
        // A new size each time, so the shadow is rendered again.
        SetWindowPos(parent, nullptr, 0, 0, 30, ++height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Win32Test::PumpMessages();
        Win32Test::WindowImage image = ShadowImage();
        // For example, size 400 becomes 127, so the width is 30 + 254 = 284. A negative size
        // becomes 0.
        EXPECT_EQ(image.width, 30 + 2 * c.expectedSize);
        EXPECT_EQ(image.height, height + 2 * c.expectedSize);
        EXPECT_TRUE(Premultiplied(image));
    }
}

TEST_F(CShadowWndTest, AParentThatHidesOnCloseIsNotDestroyed)
{
    shadow.Create(parent);
    // The message passes through the shadow's procedure to HidingProc, so the parent only hides
    // and its shadow hides with it.
    SendMessageA(parent, WM_CLOSE, 0, 0);
    Win32Test::PumpMessages();
    EXPECT_TRUE(IsWindow(parent));
    EXPECT_FALSE(IsWindowVisible(parent));
    EXPECT_FALSE(IsWindowVisible(shadow.GetShadowWindow()));

    // Destroying the parent unhooks the shadow; the object may outlive it.
    DestroyWindow(parent);
    Win32Test::PumpMessages();
    EXPECT_FALSE(IsWindow(parent));
}

TEST_F(CShadowWndTest, DestroyingTheShadowFirstPutsTheParentProcedureBack)
{
    // The parent's own procedure is saved before any shadow replaces it.
    WNDPROC own = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(parent, GWLP_WNDPROC));
    {
        CShadowWnd early;
        early.Create(parent);
        early.Create(parent);  // hooks once, not over its own hook
        EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(parent, GWLP_WNDPROC)), own);
    }
    // Leaving the scope destroyed the shadow, which put the saved procedure back.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(parent, GWLP_WNDPROC)), own);
    SendMessageA(parent, WM_CLOSE, 0, 0);
    // WM_CLOSE reaches HidingProc directly again, so the parent survives.
    EXPECT_TRUE(IsWindow(parent));
}

TEST_F(CShadowWndTest, TranslucentPanelHasARimAndAnInsideAtTheAlpha)
{
    HWND panel = Make(10, 10, 40, 30, WS_POPUP | WS_VISIBLE, nullptr, WS_EX_LAYERED);
    // The expected panel image here matches the one the CLayeredWnd test checks.
    TNC::PresentLayeredPanel(panel, 200);
    Win32Test::LayeredWindow layered;
    ASSERT_TRUE(Win32Test::ReadLayeredWindow(panel, &layered));
    ASSERT_TRUE(layered.hasImage);
    EXPECT_EQ(layered.image.width, 40);
    EXPECT_EQ(layered.image.At(20, 15), 200u << 24);
    EXPECT_EQ(layered.image.At(4, 4), 200u << 24);
    EXPECT_GT(Alpha(layered.image.At(2, 15)), 0);
    EXPECT_LT(Alpha(layered.image.At(0, 15)), 200);
    EXPECT_EQ(layered.image.At(0, 0), 0u);
}
