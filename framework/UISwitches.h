// The process-wide display switches controls and managers read while they paint: theme number,
// window-wide grayscale, real-time render mode and the mouse trace point. They answer the
// defaults of a fresh start-up record until the start-up code changes them; the timer thread
// may read them, so they are atomics.
#pragma once

#include "win32/WinTypes.h"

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
