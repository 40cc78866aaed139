/*
 * Checks that a CLayeredWnd created from the runtime class registry by its name makes a hidden,
 * topmost, layered tool window. Showing the window presents a translucent 40 by 30 panel, and a
 * later repaint presents the same panel again. ExpectPanel reads the window's current layered
 * image and checks the solid inside, the rim and the clear corner.
 */
#include "platform/CLayeredWnd.h"

#include "win32/WinDesktopTest.h"
#include "win32/WindowRecorder.h"

#include <memory>

namespace {

// The alpha is the top byte of each pixel read back, so 200u << 24 is a black pixel at alpha 200.
BYTE Alpha(DWORD pixel) { return static_cast<BYTE>(pixel >> 24); }

// The translucent panel: a black inside at 200 and a soft rim fading out to the corner.
void ExpectPanel(HWND window)
{
    Win32Test::LayeredWindow layered;
    ASSERT_TRUE(Win32Test::ReadLayeredWindow(window, &layered));
    ASSERT_TRUE(layered.hasImage);
    EXPECT_EQ(layered.image.width, 40);
    EXPECT_EQ(layered.image.height, 30);
    EXPECT_EQ(layered.image.At(20, 15), 200u << 24);
    EXPECT_EQ(layered.image.At(4, 4), 200u << 24);
    EXPECT_GT(Alpha(layered.image.At(2, 15)), 0);
    EXPECT_LT(Alpha(layered.image.At(0, 15)), 200);
    // The corner pixel is fully clear, while the rim at column 0 is partly transparent.
    EXPECT_EQ(layered.image.At(0, 0), 0u);
}

class CLayeredWndTest : public WindowRecorder {};

}  // namespace

TEST_F(CLayeredWndTest, MadeByNameItPresentsThePanelWhenShownAndPainted)
{
    std::unique_ptr<CWidgetWnd> made(CreateRuntimeObject<CWidgetWnd>("CLayeredWnd"));
    auto* panel = dynamic_cast<CLayeredWnd*>(made.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_STREQ(panel->GetObjectClassName(), "CLayeredWnd");
    EXPECT_FALSE(panel->IsAdjust());

    // The rectangle from (10,10) to (50,40) gives the 40 by 30 size that ExpectPanel checks.
    HWND window = panel->CreateLayeredWnd(RECT{10, 10, 50, 40});
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST),
              WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    EXPECT_FALSE(IsWindowVisible(window));
    panel->ShowWindow(true);
    Win32Test::PumpMessages();
    ExpectPanel(window);

    // A paint presents it again, over what the native window's own painting drew.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    ExpectPanel(window);
}
