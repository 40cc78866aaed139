// The pop control's time-out on the real timer wheel, in a headless window: the tick runs on
// the wheel's thread while the UI thread runs, ends and starts modal loops and deletes panels.
#include "uicontrol/CPopControlUI.h"

#include "platform/WindowHarness.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace TNC;

namespace {

CPopControlUI* MakePanel(WindowHarness& harness)
{
    auto* panel = new CPopControlUI;
    panel->SetExternalOwner(true);
    panel->Create(&harness.manager, "panel", "", 0, RECT{20, 20, 120, 80}, nullptr, 0);
    return panel;
}

}  // namespace

TEST(CPopControlUIThreads, TheTimeOutClosesTheLoopWith2AfterItsTime)
{
    WindowHarness harness;
    harness.Show(300, 200);
    CPopControlUI* panel = MakePanel(harness);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(panel->DoModal(201), 2u);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(195));
    EXPECT_LT(elapsed, std::chrono::seconds(20));
    EXPECT_FALSE(panel->IsTimeOutArmed());
    delete panel;
    WindowHarness::DrainQueue();
}

// Loops ended by another close just before their time-out, the panel deleted at once while the
// wheel keeps ticking: no tick touches it or a later window's loop.
TEST(CPopControlUIThreads, LoopsEndingBeforeTheirTimeOutLeaveNothingBehind)
{
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        WindowHarness harness;
        harness.Show(300, 200);
        CPopControlUI* panel = MakePanel(harness);
        // The close is queued before the loop starts; the time-out would fire a moment later.
        harness.manager.PostMsg(UIMSG_CLOSE, 5, 0);
        EXPECT_EQ(panel->DoModal(201 + i), 5u);
        delete panel;
        Sleep(DWORD(i * 40));
        WindowHarness::DrainQueue();
    }
}
