// A translucent dark panel with a soft four-pixel rim: a native window that renders its client
// area as a per-pixel-alpha picture whenever it is sized, painted or shown.
#pragma once

#include "platform/CWidgetWnd.h"

class CLayeredWnd : public CWidgetWnd {
    UI_DECLARE_RUNTIME_CLASS(CLayeredWnd)

public:
    CLayeredWnd();
    ~CLayeredWnd() override;

    // A hidden top-most layered tool window at r.
    HWND CreateLayeredWnd(RECT r);
    // Presents the panel first on WM_SIZE, WM_PAINT and a showing WM_SHOWWINDOW.
    int DefWndProc(UINT message, WPARAM wparam, LPARAM lparam) override;

    // Renders the panel at the client size with its inside at alpha and presents it.
    void UpadateWnd(int alpha);
    // The rim's shadow of rect in an image of rect's size plus 8 pixels.
    static void MakeShadow(DWORD* bits, RECT* rect, COLORREF colour, int alpha);
    static DWORD PreMultiply(COLORREF colour, BYTE alpha);
};
