// The docking guides' windows: small layered tool windows whose picture the software surface
// draws. CWidgetOverlayWnd is the translucent hint rectangle and the dragged window's image;
// CWidgetOverlaySideWnd draws an edge marker or the cross of five targets.
#pragma once

#include "framework/EventInterfaces.h"
#include "platform/CWidgetWnd.h"

namespace TNC {
class GImage;
}

class CWidgetOverlayWnd : public CWidgetWnd {
public:
    // Adjust off: the guides are never resized by their edges.
    CWidgetOverlayWnd();

    // A top-most layered tool window at r; transparent lets the mouse pass through it.
    HWND CreateLayeredWnd(RECT r, int transparent, int visible);
    int IsCreated() const { return IsWindow(m_hwnd) ? 1 : 0; }
    // Moves (and sizes) the window without a repaint; nothing without a window.
    void UpdateOverlayPosition(RECT r);
    // Renders the picture again; nothing without a window.
    void UpdateWindow();
    void SetBlenderAlpha(int alpha) { m_alpha = alpha; }
    // Borrowed; drawn stretched under the tint.
    void SetBkImage(TNC::GImage* image) { m_bkImage = image; }

    // Re-renders on WM_SIZE, WM_PAINT and a showing WM_SHOWWINDOW, then the native window's
    // handling.
    int DefWndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void UpadateWnd(int alpha);
    // Draws the picture into 32-bit bottom-up pixels; the tint is at the given alpha.
    virtual void PaintPixels(HDC dc, void* pixels, int width, int height, int bits, int alpha);

private:
    int m_alpha = 255;
    TNC::GImage* m_bkImage = nullptr;
};

class CWidgetOverlaySideWnd : public CWidgetOverlayWnd, public TNC::IDockOverlayHandler {
public:
    // Side types 5 to 8 are the top, right, bottom and left edge markers; any other is the cross.
    void SetSideType(unsigned type) { m_sideType = type; }
    unsigned GetSideType() const { return m_sideType; }

protected:
    void PaintPixels(HDC dc, void* pixels, int width, int height, int bits, int alpha) override;

private:
    // Tells the docking manager the target under the pointer.
    void OnHitTestResult(int target);

    unsigned m_sideType = 0;
};
