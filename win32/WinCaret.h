// The caret: one per process, owned by a window of the calling thread. It is state only;
// a display back end draws it (win32/WinBackend.h), tests read it (win32/WinDesktopTest.h).
#pragma once

#include "win32/WinTypes.h"

// A width or height of 0 is one pixel; the caret starts hidden.
BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// Hiding nests: each HideCaret needs a ShowCaret. A null window means the caret's own.
BOOL ShowCaret(HWND window);
BOOL HideCaret(HWND window);
// Client coordinates of the caret's window.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
