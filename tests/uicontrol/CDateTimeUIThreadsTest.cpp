// The date-time clock on the real timer wheel while the UI thread paints: the wheel's thread only
// hands the steps over, the UI thread sets the fields and runs the actions; destruction waits for
// a callback in flight and drops the steps handed over.
#include "uicontrol/CDateTimeUI.h"

#include "framework/FunctorAction.h"
#include "graphics/GFont.h"
#include "platform/WindowHarness.h"
#include "win32/Win32.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace TNC;

TEST(CDateTimeUIThreads, ClockStepsWhileThePaintsGoOn)
{
    GFont font;  // outlives the window and its controls
    WindowHarness harness;
    font.CreateFontObject("DejaVu Sans Mono", 14, 0);
    harness.Show(400, 60);
    CDateTimeUI* edit = harness.AddRoot(new CDateTimeUI, RECT{5, 5, 390, 35}, "clock");
    edit->SetFont(&font);
    int actions = 0;
    edit->BindAction(std::make_shared<FunctorAction>([&actions] {
        ++actions;
        return 1;
    }));
    edit->ShellAttribute("EnableSyncTime", "true");
    ASSERT_TRUE(edit->IsSynchronizing());
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2600);
    while (std::chrono::steady_clock::now() < until) {
        edit->Refresh(0);
        Win32Test::PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(actions, 0);  // at least one second turned over on the UI thread
    // Destroyed while the clock runs: the timer is killed first, the steps handed over dropped.
    delete edit;
    Win32Test::PumpMessages();
}
