// Message queues and loops, invalidation and painting. Posting and invalidating are safe
// from any thread and wake a GetMessageA blocked on the owner thread.
#pragma once

#include "win32/WinUser.h"

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A null window posts to the calling thread's queue.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// 0 on WM_QUIT, otherwise non-zero; never -1 (a filter that is not a window is ignored).
BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);

// Client coordinates; a null rectangle invalidates the whole client area.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// UpdateWindow, BeginPaint and EndPaint are with the painting family (win32/WinWindowPaint.h).
