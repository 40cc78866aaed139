/*
 * Renders the docking guide windows without GDI painting. On WM_SIZE, WM_PAINT or a showing
 * WM_SHOWWINDOW, UpadateWnd draws into a new LayeredImage through a GSurface over its pixels and
 * presents it with the window's clamped constant alpha. PaintPixels is the overridable step: the
 * base class draws an optional background image, a tinted fill and a one-pixel border, while the
 * side window draws guide boxes. The side window's OnHitTestResult passes the chosen target to the
 * docking manager as UIMSG_DOCK_SIDE.
 */
#include "platform/CWidgetOverlayWnd.h"

#include "framework/UIMessage.h"
#include "graphics/GImage.h"
#include "platform/LayeredImage.h"
#include "surface/GSurface.h"

namespace {

// A surface over the layered image's bottom-up pixels (given by their lowest address), without
// a text painter. The surface blends colours over the destination's colour, so drawing over the
// zeroed image leaves premultiplied pixels, as the layered window wants them.
struct PixelSurface : TNC::GSurface {
    PixelSurface(void* pixels, int width, int height, int bits)
        : TNC::GSurface(static_cast<unsigned char*>(pixels), width, height, -4 * width, bits, nullptr)
    {
    }
};

}  // namespace

CWidgetOverlayWnd::CWidgetOverlayWnd() { EnableAdjust(false); }

HWND CWidgetOverlayWnd::CreateLayeredWnd(RECT r, int transparent, int visible)
{
    // A second call returns the existing window and ignores the new arguments.
    if (IsWindow(m_hwnd))
        return m_hwnd;
    DWORD style = WS_POPUPWINDOW | (visible ? WS_VISIBLE : 0);
    DWORD exStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | (transparent ? WS_EX_TRANSPARENT : 0);
    Create(nullptr, nullptr, style, exStyle, r);
    if (visible)
        UpadateWnd(100);  // a window made visible hears no WM_SHOWWINDOW
    return m_hwnd;
}

void CWidgetOverlayWnd::UpdateOverlayPosition(RECT r)
{
    if (IsWindow(m_hwnd))
        MoveWindow(m_hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
}

void CWidgetOverlayWnd::UpdateWindow()
{
    if (!IsWindow(m_hwnd))
        return;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    ::UpdateWindow(m_hwnd);
}

int CWidgetOverlayWnd::DefWndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE || message == WM_PAINT || (message == WM_SHOWWINDOW && wParam))
        UpadateWnd(100);
    return CWidgetWnd::DefWndProc(message, wParam, lParam);
}

void CWidgetOverlayWnd::UpadateWnd(int alpha)
{
    RECT client{};
    RECT place{};
    if (!IsWindow(m_hwnd) || !GetClientRect(m_hwnd, &client) || !GetWindowRect(m_hwnd, &place))
        return;
    // The image has the client size but is placed at the window rectangle's top-left corner.
    TNC::LayeredImage image(client.right - client.left, client.bottom - client.top);
    if (!image.Bits())
        return;
    PaintPixels(image.DC(), image.Bits(), image.Width(), image.Height(), 32, alpha);
    image.Present(m_hwnd, POINT{place.left, place.top},
                  static_cast<BYTE>(m_alpha < 0     ? 0
                                    : m_alpha > 255 ? 255
                                                    : m_alpha));
}

void CWidgetOverlayWnd::PaintPixels(HDC, void* pixels, int width, int height, int bits, int alpha)
{
    PixelSurface surface(pixels, width, height, bits);
    if (m_bkImage)
        surface.DrawImageRect(0, 0, width, height, nullptr, m_bkImage, nullptr, nullptr);
    RECT all{0, 0, width, height};
    // The tint is blended over the background image, so a lower alpha shows more of it.
    surface.FillRect(all, GColor(34, 116, 182, static_cast<uint8_t>(alpha)));
    surface.Rect(all, 1, GColor(34, 116, 182, 255), nullptr);
}

void CWidgetOverlaySideWnd::PaintPixels(HDC, void* pixels, int width, int height, int bits, int alpha)
{
    PixelSurface surface(pixels, width, height, bits);
    const GColor box(0, 0, 0, static_cast<uint8_t>(alpha));
    const GColor accent(6, 120, 249, 255);
    TNC::LineStyle dotted;
    dotted.penTypeOfStyle = PenDot;
    enum Line { kNone, kHorizontal, kVertical };
    auto guideBox = [&](RECT r, Line line) {
        surface.FillRect(r, box);
        RECT in{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
        surface.Rect(in, 1, accent, nullptr);
        surface.FillRect(RECT{in.left, in.top, in.right, in.top + 4}, accent);
        if (line == kHorizontal) {
            // This centres the line in the part of the box below the 4-pixel bar. For example,
            // with in.top 4 and in.bottom 60 the line is at ((8 + 60) >> 1) - 1 = 33.
            int y = ((in.top + 4 + in.bottom) >> 1) - 1;
            surface.Line(in.left, y, in.right, y, 1, accent, &dotted);
        } else if (line == kVertical) {
            int x = (in.left + in.right) >> 1;
            surface.Line(x, in.top + 4, x, in.bottom, 1, accent, &dotted);
        }
    };
    if (m_sideType >= 5 && m_sideType <= 8) {
        // Types 5 and 7 (top and bottom) get a horizontal line; types 6 and 8 get a vertical one.
        guideBox(RECT{0, 0, width, height}, (m_sideType == 5 || m_sideType == 7) ? kHorizontal : kVertical);
        return;
    }
    // The cross uses a 3 by 3 grid. For example, 90 by 60 gives cells of 30 by 20, so the top box
    // is (30, 0, 60, 20). The upper and lower arms carry horizontal lines, the side arms vertical
    // ones, and the centre has none.
    const int c = static_cast<int>(width / 3.0);
    const int e = static_cast<int>(height / 3.0);
    guideBox(RECT{c, 0, 2 * c, e}, kHorizontal);
    guideBox(RECT{c, 2 * e, 2 * c, height}, kHorizontal);
    guideBox(RECT{0, e, c, 2 * e}, kVertical);
    guideBox(RECT{2 * c, e, width, 2 * e}, kVertical);
    guideBox(RECT{c, e, 2 * c, 2 * e}, kNone);
}

void CWidgetOverlaySideWnd::OnHitTestResult(int target)
{
    // Without a docking manager the result is dropped.
    if (m_dockManager)
        m_dockManager->OnMessageHandler(TNC::UIMSG_DOCK_SIDE, static_cast<WPARAM>(target), 0);
}
