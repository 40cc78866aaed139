// Window painting. Every window has a backing store over its window rectangle; BeginPaint
// and GetDC(window) hand out DCs over its client part, and a window shows that store with
// its visible children on top (layered windows: win32/WinLayered.h). Back ends present it.
#pragma once

#include "win32/WinGdiTypes.h"
#include "win32/WinUser.h"

// WM_PRINT flags
#define PRF_CHECKVISIBLE 0x00000001L
#define PRF_NONCLIENT 0x00000002L
#define PRF_CLIENT 0x00000004L
#define PRF_ERASEBKGND 0x00000008L
#define PRF_CHILDREN 0x00000010L
#define PRF_OWNED 0x00000020L

// System colours (GetSysColor); a class brush of index + 1 paints that colour.
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWTEXT 8
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_MENUBAR 30

// Sends WM_PAINT at once when the window has an update area and is visible.
BOOL UpdateWindow(HWND window);
// Validates the window and returns a DC limited to the update area; WM_NCPAINT and
// WM_ERASEBKGND (with that DC) come first when due.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

DWORD GetSysColor(int index);
