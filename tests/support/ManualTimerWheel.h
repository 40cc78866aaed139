// Installs a manually driven timer wheel for one test: Advance lets time pass, and callbacks run
// on the thread that advances it.
#pragma once

#include "foundation/TimerWheel.h"

struct ManualTimerWheel {
    CTimerWheel wheel{CTimerWheel::Drive::Manual};
    CTimerWheel* saved = TimerManager();
    ManualTimerWheel() { InstallTimerManager(&wheel); }
    ~ManualTimerWheel() { InstallTimerManager(saved); }
    ManualTimerWheel(const ManualTimerWheel&) = delete;
    ManualTimerWheel& operator=(const ManualTimerWheel&) = delete;
};
