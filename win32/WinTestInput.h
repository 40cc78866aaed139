// Test hooks of the window families. Not Win32: tests drive input the way the input system
// would, pump queues, steer the clock of message times, double clicks and hovering, and
// read state that Win32 keeps to itself.
#pragma once

#include "win32/WinUser.h"

namespace Win32Test {

// Mouse input in screen coordinates. It is queued for the capture window, or else for the
// topmost visible window under the cursor, skipping WS_EX_TRANSPARENT windows and disabled
// or hidden children. The owner thread hit-tests it (WM_NCHITTEST, WM_SETCURSOR) as it
// takes the message; a press activates the top-level window.
void MouseMove(int x, int y);
// VK_LBUTTON, VK_RBUTTON or VK_MBUTTON at the cursor. A second press of the same button on
// a CS_DBLCLKS window within 500 ms and 2 pixels gives the double-click message.
void MouseButton(int button, bool down);
void MouseClick(int x, int y, int button);  // move, press, release
void MouseWheel(int delta, bool horizontal);

// Keys go to the focus window (WM_SYSKEY* while alt is down), or to the active window as
// WM_SYSKEY* when nothing has the focus.
void Key(int virtualKey, bool down);
// A character delivered as an input method would: WM_CHAR with the UTF-16 unit.
void TypeCharacter(WCHAR character);

// Translates and dispatches the calling thread's messages, paints included, until none is
// left; a WM_QUIT stops the pump and stays queued. Returns the number dispatched.
int PumpMessages();

// A fake clock for message times, double clicks and hovering; it wakes waiting queues.
void SetFakeClock(DWORD now);
void AdvanceClock(DWORD milliseconds);
void UseRealClock();

struct InputState {
    HWND active;
    HWND focus;
    HWND capture;
    HCURSOR cursor;
};
InputState ReadInputState();
// The area waiting for WM_PAINT, in client coordinates; false when nothing waits.
bool PendingUpdate(HWND window, RECT* out);
// Forgets keys, buttons, cursor, capture, focus, activation and click history, silently.
void ResetInput();

}  // namespace Win32Test
