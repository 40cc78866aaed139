// Test hooks of the virtual monitors. Not Win32.
#pragma once

#include "win32/WinTypes.h"

namespace Win32Test {

struct MonitorConfig {
    RECT rect;
    RECT work;  // an empty rectangle means the whole monitor
    UINT dpi;
    SIZE physicalMillimetres;
};

// Replaces the monitors; the first is primary and their device names are \\.\DISPLAY1 and on.
// Null or a count of 0 restores the default monitor. A monitor handle is its position in the
// list, so after a change it names the new monitor at that position.
void SetMonitors(const MonitorConfig* monitors, int count);

}  // namespace Win32Test
