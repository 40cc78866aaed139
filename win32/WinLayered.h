// Layered windows and window regions. A layered window shows its last UpdateLayeredWindow
// image, or after SetLayeredWindowAttributes its painted contents at a constant alpha.
#pragma once

#include "win32/WinGdiTypes.h"
#include "win32/WinUser.h"

// Layered windows
#define ULW_COLORKEY 0x00000001
#define ULW_ALPHA 0x00000002
#define ULW_OPAQUE 0x00000004
#define LWA_COLORKEY 0x00000001
#define LWA_ALPHA 0x00000002
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01

struct BLENDFUNCTION {
    BYTE BlendOp;
    BYTE BlendFlags;
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
};

// The source image is copied (premultiplied BGRA); a null source keeps the image when the
// size stays. Moves and sizes the window as asked. Fails after SetLayeredWindowAttributes.
BOOL UpdateLayeredWindow(HWND window, HDC screen, POINT* position, SIZE* size, HDC source, POINT* sourcePoint,
                         COLORREF colorKey, BLENDFUNCTION* blend, DWORD flags);
// LWA_ALPHA: the window's painted contents at a constant alpha. LWA_COLORKEY is stored only.
BOOL SetLayeredWindowAttributes(HWND window, COLORREF colorKey, BYTE alpha, DWORD flags);

// The window takes the region over (window coordinates); null removes it. Outside it the
// window shows nothing and takes no mouse input.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
// Copies the window region into the given region; ERROR when the window has none.
int GetWindowRgn(HWND window, HRGN region);
