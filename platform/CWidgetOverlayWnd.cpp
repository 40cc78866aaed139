#include "platform/CWidgetOverlayWnd.h"

#include "framework/UIMessage.h"
#include "graphics/GImage.h"
#include "platform/LayeredImage.h"
#include "surface/GSurface.h"

namespace {

const char kOverlayClass[] = "TNCOverlayWnd";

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

CWidgetOverlayWnd::~CWidgetOverlayWnd()
{
    if (IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

HWND CWidgetOverlayWnd::CreateLayeredWnd(RECT r, int transparent, int visible)
{
    if (IsWindow(m_hWnd))
        return m_hWnd;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    if (!GetClassInfoExA(GetModuleHandleA(nullptr), kOverlayClass, &wc)) {
        wc = WNDCLASSEXA{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &CWidgetOverlayWnd::OverlayWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = kOverlayClass;
        RegisterClassExA(&wc);
    }
    DWORD style = WS_POPUPWINDOW | (visible ? WS_VISIBLE : 0);
    DWORD exStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | (transparent ? WS_EX_TRANSPARENT : 0);
    // The window binds itself to this object on its first message (OverlayWndProc).
    CreateWindowExA(exStyle, kOverlayClass, nullptr, style, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr,
                    nullptr, GetModuleHandleA(nullptr), this);
    if (visible)
        UpadateWnd(100);  // a window made visible hears no WM_SHOWWINDOW
    return m_hWnd;
}

void CWidgetOverlayWnd::UpdateOverlayPosition(RECT r)
{
    if (IsWindow(m_hWnd))
        MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
}

void CWidgetOverlayWnd::UpdateWindow()
{
    if (!IsWindow(m_hWnd))
        return;
    InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
}

LRESULT CWidgetOverlayWnd::OverlayWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* overlay = reinterpret_cast<CWidgetOverlayWnd*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        overlay = static_cast<CWidgetOverlayWnd*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        overlay->m_hWnd = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(overlay));
    } else if (message == WM_NCDESTROY && overlay) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        overlay->m_hWnd = nullptr;
        overlay = nullptr;
    }
    LRESULT result = overlay ? overlay->DefWndProc(message, wParam, lParam) : 0;
    return result ? result : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CWidgetOverlayWnd::DefWndProc(UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_SIZE || message == WM_PAINT || (message == WM_SHOWWINDOW && wParam))
        UpadateWnd(100);
    return 0;
}

void CWidgetOverlayWnd::UpadateWnd(int alpha)
{
    RECT client{};
    RECT place{};
    if (!IsWindow(m_hWnd) || !GetClientRect(m_hWnd, &client) || !GetWindowRect(m_hWnd, &place))
        return;
    TNC::LayeredImage image(client.right - client.left, client.bottom - client.top);
    if (!image.Bits())
        return;
    PaintPixels(image.DC(), image.Bits(), image.Width(), image.Height(), 32, alpha);
    image.Present(m_hWnd, POINT{place.left, place.top},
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
            int y = ((in.top + 4 + in.bottom) >> 1) - 1;
            surface.Line(in.left, y, in.right, y, 1, accent, &dotted);
        } else if (line == kVertical) {
            int x = (in.left + in.right) >> 1;
            surface.Line(x, in.top + 4, x, in.bottom, 1, accent, &dotted);
        }
    };
    if (m_sideType >= 5 && m_sideType <= 8) {
        guideBox(RECT{0, 0, width, height}, (m_sideType == 5 || m_sideType == 7) ? kHorizontal : kVertical);
        return;
    }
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
    if (m_dockManager)
        m_dockManager->OnMessageHandler(TNC::UIMSG_DOCK_SIDE, static_cast<WPARAM>(target), 0);
}
