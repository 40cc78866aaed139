// A spin button held on the real timer wheel while the UI thread paints: the wheel's thread only
// hands the steps over, the UI thread steps, paints and runs the action; destruction waits for a
// tick in flight.
#include "uicontrol/CEditSpinBoxUI.h"

#include "graphics/GFont.h"
#include "platform/WindowHarness.h"
#include "win32/Win32.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace TNC;

TEST(CEditSpinBoxUIThreads, HeldButtonWhileThePaintsGoOn)
{
    GFont font;  // outlives the window and its controls
    WindowHarness harness;
    font.CreateFontObject("DejaVu Sans Mono", 14, 0);
    harness.Show(200, 60);
    CEditSpinBoxUI* spin = harness.AddRoot(new CEditSpinBoxUI, RECT{5, 5, 150, 30}, "spin");
    spin->SetFont(&font);
    Win32Test::PumpMessages();
    RECT inc{};
    spin->GetIncreRect(&inc);
    Win32Test::MouseMove(200 + (inc.left + inc.right) / 2, 200 + (inc.top + inc.bottom) / 2);
    Win32Test::MouseButton(VK_LBUTTON, true);
    Win32Test::PumpMessages();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
    while (std::chrono::steady_clock::now() < until) {
        spin->Refresh(0);
        Win32Test::PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(spin->GetNumber(), 1.0);  // stepped after the delay
    // Destroyed while held: the timer is killed first.
    delete spin;
    Win32Test::MouseButton(VK_LBUTTON, false);
    Win32Test::PumpMessages();
}
