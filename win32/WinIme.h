// The input method: a context per window keeps the composition window's place, the text being
// composed and the last committed text. On an X display the input method's on-the-spot
// pre-edit is the composition (WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION with GCS_COMPSTR
// and GCS_CURSORPOS, WM_IME_ENDCOMPOSITION); tests commit text (win32/WinDesktopTest.h) and
// the focus window hears WM_IME_COMPOSITION with GCS_RESULTSTR, then (through DefWindowProcA)
// WM_IME_CHAR and WM_CHAR for each UTF-16 unit.
#pragma once

#include "win32/WinTypes.h"

#define GCS_COMPSTR 0x0008
#define GCS_CURSORPOS 0x0080
#define GCS_RESULTSTR 0x0800
#define CFS_DEFAULT 0x0000
#define CFS_RECT 0x0001
#define CFS_POINT 0x0002
#define CFS_FORCE_POSITION 0x0020

struct COMPOSITIONFORM {
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
};
typedef COMPOSITIONFORM* LPCOMPOSITIONFORM;

HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
BOOL ImmSetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form);
BOOL ImmGetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form);
// GCS_COMPSTR (the text being composed) and GCS_RESULTSTR (the committed text) in bytes (UTF-16
// or UTF-8), a null buffer asking the size; GCS_CURSORPOS: the cursor in the composed text
// (UTF-16 units, or UTF-8 bytes for the narrow call).
LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD bytes);
LONG ImmGetCompositionStringA(HIMC context, DWORD index, LPVOID buffer, DWORD bytes);
