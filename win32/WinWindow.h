// Window classes and window objects: creation, destruction, procedures, styles, geometry,
// show states, z-order, owners and titles. Windows belong to the thread that created them.
#pragma once

#include "win32/WinUser.h"

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, WNDCLASSEXA* out);

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID createParams);
BOOL DestroyWindow(HWND window);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);

BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsZoomed(HWND window);
BOOL IsIconic(HWND window);
HWND GetWindow(HWND window, UINT relation);
HWND GetParent(HWND window);

BOOL ShowWindow(HWND window, int command);
// Shows or hides at once: there is no animation to run.
BOOL AnimateWindow(HWND window, DWORD milliseconds, DWORD flags);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND window, LPRECT out);
// The monitor under the centre of the window (MONITOR_DEFAULTTO* flags); null for no window.
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
BOOL GetClientRect(HWND window, LPRECT out);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
BOOL EnableWindow(HWND window, BOOL enable);
// Not Win32: marks a top-level window as shown full screen (or no longer), which a display
// back end shows as its desktop's full-screen state; the caller places the window. FALSE for
// no window or a child.
BOOL SetWindowFullScreen(HWND window, BOOL fullScreen);

BOOL SetWindowTextA(HWND window, LPCSTR text);
int GetWindowTextA(HWND window, LPSTR buffer, int size);
