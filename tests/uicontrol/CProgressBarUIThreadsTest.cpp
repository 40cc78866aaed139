// Busy spinners tick on the timer wheel's thread while the UI thread paints, hides and deletes
// them: the ticks only hand the turn over, and a bar that goes away drops what it handed over.
#include "uicontrol/CProgressBarUI.h"

#include "foundation/TimerWheel.h"
#include "framework/UIManager.h"
#include "support/FakePlatformAdapter.h"
#include "surface/GSurface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace TNC;

namespace {

// The fake window with a queue that other threads may post to, as the real one allows.
class LockedQueueAdapter : public FakePlatformAdapter {
public:
    int PostMessageA(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_queue.push_back(Call{"PostMessageA", message, wparam, lparam});
        return 1;
    }
    void InvalidateRect(RECT*, int) override {}
    int Pump()
    {
        std::deque<Call> taken;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            taken.swap(m_queue);
        }
        for (const Call& call : taken)
            if (IManageHandler* manager = ManageHandler())
                manager->OnMessageHandler(call.message, call.wparam, call.lparam);
        return int(taken.size());
    }

private:
    std::mutex m_lock;
    std::deque<Call> m_queue;
};

}  // namespace

TEST(CProgressBarUIThreads, BusyBarsArePaintedHiddenAndDeletedWhileTheyTick)
{
    CTimerWheel wheel(CTimerWheel::Drive::Manual);
    CTimerWheel* saved = TimerManager();
    InstallTimerManager(&wheel);
    {
        auto adapter = std::make_shared<LockedQueueAdapter>();
        UIManager manager;
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
        std::vector<unsigned char> pixels(size_t(200) * 40 * 4);
        GSurface surface(pixels.data(), 200, 40, 200 * 4, 32, nullptr);
        std::vector<std::unique_ptr<CProgressBarUI>> bars;
        auto add = [&](int i) {
            auto bar = std::make_unique<CProgressBarUI>();
            bar->SetExternalOwner(true);
            bar->Create(&manager, "busy", "", 0, RECT{(i % 5) * 40, 0, (i % 5) * 40 + 40, 40}, nullptr, 0);
            bar->ShellAttribute("draw-style", "load");
            bars.push_back(std::move(bar));
        };
        for (int i = 0; i < 5; ++i)
            add(i);
        CProgressBarUI* kept = bars.front().get();
        // The first paint starts the spinners' timers: without it a timer thread that finished
        // before the loop below came round left nothing running.
        RECT all{0, 0, 200, 40};
        manager.OnDrawControls(&surface, &all);
        ASSERT_TRUE(kept->IsBusyTimerRunning());

        std::atomic<bool> done{false};
        std::thread timer([&] {
            for (int i = 0; i < 300; ++i)
                wheel.Advance(10);
            done = true;
        });
        int round = 0;
        while (!done) {
            adapter->Pump();
            manager.OnDrawControls(&surface, &all);
            ++round;
            if (bars.size() > 1 && round % 7 == 0)
                bars.back()->ShowControl(bars.back()->IsVisible() ? false : true, true);
            if (bars.size() > 1 && round % 11 == 0)
                bars.pop_back();
            if (bars.size() < 3 && round % 13 == 0)
                add(round);
            std::this_thread::yield();
        }
        timer.join();
        adapter->Pump();
        EXPECT_TRUE(kept->IsBusyTimerRunning());
        // Shut-down with spinners alive: the manager goes first, then the bars.
        manager.DestoryManger();
    }
    InstallTimerManager(saved);
}
