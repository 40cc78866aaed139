// The timer rule over every control that ticks: a tick follows the manager link when it fires, so
// a manager destroyed meanwhile is not reached, and a busy UI thread finds at most one task a
// tick however many ticks fell due.
#include "uicontrol/ControlLinks.h"

#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "support/FakePlatformAdapter.h"
#include "support/ManualTimerWheel.h"
#include "uicontrol/CContainLayoutUI.h"
#include "uicontrol/CDateTimeUI.h"
#include "uicontrol/CEditSpinBoxUI.h"
#include "uicontrol/CImageViewUI.h"
#include "uicontrol/CIndicatorLightUI.h"
#include "uicontrol/CSliderUI.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace TNC;

namespace {

template <class T>
T* Made(UIManager& manager)
{
    T* control = new T;
    control->SetExternalOwner(true);
    control->Create(&manager, "ticker", "", 0, RECT{0, 0, 120, 30}, nullptr, 0);
    return control;
}

template <class T>
CControlUI* Busy(UIManager& manager)
{
    T* bar = Made<T>(manager);
    bar->ShellAttribute("draw-style", "load");
    bar->OnMessageHandler(UIMSG_PREPAINT, 0, 0);  // a paint starts the spinner
    return bar;
}

// Each makes a control of the manager whose repeating timer runs.
struct Ticker {
    const char* name;
    CControlUI* (*start)(UIManager&);
};

const Ticker kTickers[] = {
    {"busy bar", &Busy<CProgressBarUI>},
    {"busy slider", &Busy<CSliderUI>},
    {"held spin button",
     [](UIManager& m) -> CControlUI* {
         auto* spin = Made<CEditSpinBoxUI>(m);
         RECT r{};
         spin->GetIncreRect(&r);
         spin->OnLButtonDown(0, UIPackPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
         return spin;
     }},
    {"container hiding",
     [](UIManager& m) -> CControlUI* {
         auto* box = Made<CContainerUI>(m);
         box->UpdateHideDelayMs(100);
         return box;
     }},
    {"auto-moving container", [](UIManager& m) -> CControlUI* { return Made<CAutoMoveContainUI>(m); }},
    {"blinking lamp",
     [](UIManager& m) -> CControlUI* {
         auto* lamp = Made<CIndicatorLightUI>(m);
         lamp->EnableBlinkAnimation(1);
         return lamp;
     }},
    {"turning image view",
     [](UIManager& m) -> CControlUI* {
         auto* view = Made<CImageViewUI>(m);
         view->SetAnimDelayTime(20);
         return view;
     }},
    {"date-time clock",
     [](UIManager& m) -> CControlUI* {
         auto* clock = Made<CDateTimeUI>(m);
         clock->EnableSynchronizeSystemTime(1);
         return clock;
     }},
};

// Lets the time pass in steps, as the wheel's thread does.
void Pass(CTimerWheel& wheel, int ms)
{
    for (int i = 0; i < ms; i += 10)
        wheel.Advance(10);
}

// Counts the ticks' tasks that run.
struct CountingManager : UIManager {
    int ran = 0;
    int PostUITick(const void* owner, const void* tick, std::function<void()> task) override
    {
        return UIManager::PostUITick(owner, tick, [this, task] {
            ++ran;
            task();
        });
    }
};

}  // namespace

// Every ticking control of a manager without a window (what a picture of a layout file leaves):
// the manager goes while the wheel's thread ticks, and the wheel ticks on after it is gone.
TEST(ControlLinksThreads, ControlsTickingPastTheirManager)
{
    RegistryScope registry;
    ManualTimerWheel clock;
    std::vector<std::unique_ptr<CControlUI>> controls;
    auto manager = std::make_unique<UIManager>();
    for (const Ticker& t : kTickers)
        controls.emplace_back(t.start(*manager));
    std::atomic<bool> gone{false};
    std::thread timer([&] {
        for (int i = 0; i < 100 || !gone; ++i)
            clock.wheel.Advance(10);
    });
    for (int i = 0; i < 200; ++i)
        std::this_thread::yield();
    manager.reset();
    gone = true;
    timer.join();
    Pass(clock.wheel, 3000);
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->GetManagerUI(), nullptr) << kTickers[i].name;
}

// Ticks that fall due while the UI thread is busy leave one task each; it runs, and the next
// tick is handed over again.
TEST(ControlLinksThreads, ABusyUIThreadFindsOneTaskATick)
{
    RegistryScope registry;
    ManualTimerWheel clock;
    for (const Ticker& t : kTickers) {
        SCOPED_TRACE(t.name);
        auto adapter = std::make_shared<FakePlatformAdapter>();
        CountingManager manager;
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
        std::unique_ptr<CControlUI> control(t.start(manager));
        Pass(clock.wheel, 5000);  // at least two periods of every timer
        adapter->PumpPosted();
        EXPECT_EQ(manager.ran, 1);
        Pass(clock.wheel, 2000);
        adapter->PumpPosted();
        EXPECT_EQ(manager.ran, 2);
        control.reset();
        manager.DestoryManger();
    }
}
