// Shutting the UI system down while timers animate controls from the wheel's thread.
#include "platform/UISystemStartUp.h"

#include "platform/WindowHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace TNC;

namespace {

// Blinks from the timer thread: flips a phase and asks for a repaint, in both repaint paths.
class BlinkingControl : public ColourControl {
public:
    BlinkingControl(std::atomic<int>* ticks, bool threadSafe)
        : ColourControl(0x808080), m_ticks(ticks), m_threadSafe(threadSafe)
    {
    }
    // Once created: the timer thread reads what creation wrote.
    void StartBlinking()
    {
        const bool threadSafe = m_threadSafe;
        m_blink.SetTimer(
            [this, threadSafe] {
                m_phase.fetch_xor(1, std::memory_order_relaxed);
                m_ticks->fetch_add(1, std::memory_order_relaxed);
                if (threadSafe)
                    RefreshThreadSafe();
                else
                    Refresh(0);
            },
            1, 0, 0);
    }

private:
    std::atomic<int>* m_ticks;
    bool m_threadSafe;
    std::atomic<int> m_phase{0};
    CTimerTask m_blink;
};

void RunUntilTicks(const std::atomic<int>& ticks, int wanted)
{
    for (int i = 0; i < 2000 && ticks.load() < wanted; ++i) {
        Win32Test::PumpMessages();
        Sleep(1);
    }
}

}  // namespace

// The host deletes its controls (their timers die with them), then the manager and the window;
// the start-up record goes last with a host timer still set.
TEST(UISystemShutDown, RecordGoesLastAfterTheControls)
{
    std::atomic<int> ticks{0};
    CTimerTask hostTimer;  // outlives the wheel
    {
        UISystemStartUp record;
        InitializeUISystem(&record);
        {
            auto manager = std::make_unique<UIManager>();
            WindowPlatform window;
            window.CreatePlatform(nullptr, "shut-down", WIDGET_RESIZABLE, RECT{});
            manager->InitPlatformAdapter(window.CreateAapter(manager.get(), 1));
            window.Window().ShowWindow(true);
            auto* root = new BlinkingControl(&ticks, false);
            root->Create(manager.get(), "root", "", 0, RECT{0, 0, 100, 100}, nullptr, 0);
            auto* child = new BlinkingControl(&ticks, true);
            child->Create(manager.get(), "child", "", 0, RECT{10, 10, 50, 50}, root, 0);
            auto* popup = new BlinkingControl(&ticks, true);
            popup->Create(manager.get(), "popup", "", 0, RECT{60, 60, 90, 90}, nullptr, 0);
            manager->AddPopupUI(popup);
            for (BlinkingControl* c : {root, child, popup})
                c->StartBlinking();
            hostTimer.SetTimer([] {}, 1, 0, 0);
            RunUntilTicks(ticks, 30);
            EXPECT_GE(ticks.load(), 30);
            delete popup;
            delete root;
            manager.reset();
        }
        WindowHarness::DrainQueue();
    }
    hostTimer.KillTimer();
    EXPECT_EQ(TimerManager(), nullptr);
}

// The record goes while the window and its manager still stand, with blinking controls, a
// pop-up and a control of no window alive: the wheel stops first, then the controls go.
TEST(UISystemShutDown, RecordGoesFirst)
{
    std::atomic<int> ticks{0};
    auto record = std::make_unique<UISystemStartUp>();
    InitializeUISystem(record.get());
    WindowPlatform window;
    window.CreatePlatform(nullptr, "shut-down", WIDGET_RESIZABLE, RECT{});
    UIManager manager;
    manager.InitPlatformAdapter(window.CreateAapter(&manager, 1));
    window.Window().ShowWindow(true);
    auto* root = new BlinkingControl(&ticks, true);
    root->Create(&manager, "root", "", 0, RECT{0, 0, 100, 100}, nullptr, 0);
    auto* popup = new BlinkingControl(&ticks, false);
    popup->Create(&manager, "popup", "", 0, RECT{60, 60, 90, 90}, nullptr, 0);
    manager.AddPopupUI(popup);
    (new BlinkingControl(&ticks, false))->StartBlinking();  // never created in a window
    root->StartBlinking();
    popup->StartBlinking();
    RunUntilTicks(ticks, 20);
    record.reset();
    EXPECT_TRUE(manager.Roots().empty());
    Win32Test::PumpMessages();
    WindowHarness::DrainQueue();
}
