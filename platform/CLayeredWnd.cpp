/*
 * Creates the layered panel as a popup tool window and re-presents it at alpha 200 whenever it is
 * sized, painted or shown; rendering, shadow and premultiplying are passed on to the TNC helpers.
 */
#include "platform/CLayeredWnd.h"

#include "platform/ShadowImage.h"

UI_IMPLEMENT_RUNTIME_CLASS(CLayeredWnd)

CLayeredWnd::CLayeredWnd() { EnableAdjust(false); }

CLayeredWnd::~CLayeredWnd() = default;

HWND CLayeredWnd::CreateLayeredWnd(RECT r)
{
    return Create(nullptr, "LAYEREDWND", WS_POPUPWINDOW, WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, r);
}

int CLayeredWnd::DefWndProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    // A non-zero wparam means the window is being shown; hiding skips the repaint. The panel is
    // presented before the base procedure runs.
    if (message == WM_SIZE || message == WM_PAINT || (message == WM_SHOWWINDOW && wparam))
        UpadateWnd(200);
    return CWidgetWnd::DefWndProc(message, wparam, lparam);
}

void CLayeredWnd::UpadateWnd(int alpha) { TNC::PresentLayeredPanel(m_hwnd, alpha); }

void CLayeredWnd::MakeShadow(DWORD* bits, RECT* rect, COLORREF colour, int alpha)
{
    TNC::MakePanelShadow(bits, rect, colour, alpha);
}

DWORD CLayeredWnd::PreMultiply(COLORREF colour, BYTE alpha) { return TNC::PreMultiply(colour, alpha); }
