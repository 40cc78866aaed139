// The process-wide display switches controls and managers read while they paint: theme number,
// window-wide grayscale, real-time render mode and the mouse trace point. All but the render
// mode live in the installed start-up record (platform/UISystemStartUp.h); the timer thread
// may read them, so they are atomics.
#pragma once

#include "win32/WinTypes.h"

#include <atomic>

namespace TNC {

// The switches a start-up record carries. Until a record installs its own, the process keeps
// one set with the defaults of a fresh record.
struct DisplaySwitches {
    std::atomic<int> themeNo{0};
    std::atomic<int> grayscaleMode{-1};
    std::atomic<LONG> traceX{0};
    std::atomic<LONG> traceY{0};
};
// Borrowed; null goes back to the process's own set (which keeps its last values).
void InstallDisplaySwitches(DisplaySwitches* switches);

}  // namespace TNC

extern "C" {

// 0 by default.
int ThemeNo();
// Stores the theme and re-themes every control (through the installed theme hook) when it
// differs from the current one or force is non-zero; otherwise nothing.
void ChangeThemeNo(int theme, int force);
// Above 0 the manager grays the window with this mode; 0 and below (-1 by default) is off.
void EnableGlobalGrayscaleMode(int mode);
int GetGlobalGrayscaleMode();
// The client point of the last left-button release a manager saw; (0, 0) by default.
void SetMouseTracePoint(POINT point);
POINT GetMouseTracePoint();
// Non-zero: managers paint from an idle loop instead of on WM_PAINT. 0 by default.
void SetRealRenderMode(int mode);
int GetRealRenderMode();

}
