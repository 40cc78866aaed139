// Activation, keyboard focus, mouse capture, key state, the cursor and mouse tracking.
// The process has one input state: one active window, one focus and one capture.
#pragma once

#include "win32/WinUser.h"

HWND SetActiveWindow(HWND window);
HWND SetFocus(HWND window);
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// As of the last input message taken from a queue: bit 15 down, bit 0 toggled.
SHORT GetKeyState(int virtualKey);
// As of now: bit 15 down.
SHORT GetAsyncKeyState(int virtualKey);

BOOL GetCursorPos(LPPOINT point);
// Stores the current cursor shape; returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);

BOOL TrackMouseEvent(TRACKMOUSEEVENT* request);
