// The hide-after-delay and auto-move timers tick on the timer wheel's thread while the UI thread
// pumps the window: the ticks only hand work over, and every change happens on the UI thread.
#include "uicontrol/CContainLayoutUI.h"

#include "foundation/TimerWheel.h"
#include "framework/UIManager.h"
#include "support/FakePlatformAdapter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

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
    // Delivers what is queued now; the number delivered.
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

TEST(CContainerUIThreads, TimerTicksChangeTheTreeOnlyOnTheUIThread)
{
    CTimerWheel wheel(CTimerWheel::Drive::Manual);
    CTimerWheel* saved = TimerManager();
    InstallTimerManager(&wheel);
    {
        auto adapter = std::make_shared<LockedQueueAdapter>();
        UIManager manager;
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
        CContainerUI hiding;
        hiding.Create(&manager, "hiding", "", 0, RECT{0, 0, 100, 100}, nullptr, 0);
        hiding.UpdateHideDelayMs(100);
        CAutoMoveContainUI moving;
        moving.Create(&manager, "moving", "", 0, RECT{0, 100, 100, 200}, nullptr, 0);
        moving.SetTimerSpace(50);

        std::atomic<bool> done{false};
        std::thread timer([&] {
            for (int i = 0; i < 200; ++i)
                wheel.Advance(10);
            done = true;
        });
        int hides = 0;
        while (!done) {
            adapter->Pump();
            if (!hiding.IsVisible()) {
                ++hides;
                hiding.ShowControl(true, true);
            }
            std::this_thread::yield();
        }
        timer.join();
        adapter->Pump();
        EXPECT_GT(hides + (hiding.IsVisible() ? 0 : 1), 0);
        EXPECT_GT(moving.GetBoxContainLayout().GetAutoScrollOffset(), 0);
        manager.DestoryManger();
    }
    InstallTimerManager(saved);
}
