// Window painting: the persistent back buffer, the per-paint buffer and window printing.
#include "platform/AdapterPlatformWin.h"

#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"
#include "platform/UtilsWindow.h"
#include "surface/GSurfacePainterWin.h"

namespace TNC {

namespace {

// The largest back buffer a window keeps: as many pixels as the largest window store the display
// layer keeps (256 MiB). A larger window paints through per-paint buffers of what shows.
constexpr int64_t kMaxBackBufferPixels = int64_t(1) << 26;

int SendPaint(IManageHandler* manager, GSurface& surface, RECT& dirty)
{
    return manager ? manager->OnMessageHandler(UIMSG_PAINT, reinterpret_cast<WPARAM>(&surface),
                                               reinterpret_cast<LPARAM>(&dirty))
                   : 0;
}

void CopyTo(HDC target, const RECT& r, HDC source)
{
    BitBlt(target, r.left, r.top, r.right - r.left, r.bottom - r.top, source, r.left, r.top, SRCCOPY);
}

}  // namespace

void AdapterPlatformWin::CheckSizeOfBufferDC()
{
    if (!m_manageHandler || !m_windowDC || !(m_manageHandler->GetPaintOptions() & 1))
        return;
    const LONG w = m_client.right - m_client.left, h = m_client.bottom - m_client.top;
    if (w <= 0 || h <= 0)
        return;
    if (int64_t(w) * h > kMaxBackBufferPixels) {
        m_backBuffer.Release();
        return;
    }
    if (m_backBuffer.GetSafeHdc() && m_backBuffer.Width() == w && m_backBuffer.Height() == h)
        return;
    m_backBuffer.Release();
    m_backBuffer.CreateMemDC(m_windowDC, m_client, 32, 255, 1, 1);
    m_backBuffer.InitializeGL();
}

void AdapterPlatformWin::OnPaintWin(HDC target, RECT& dirty)
{
    if (!m_manageHandler)
        return;
    // Only what the target can show is painted: a window far larger than the screen, or than
    // what the display keeps, costs what its shown part does.
    RECT shown;
    if (!UtilsWindow::ShownPart(target, dirty, &shown))
        return;
    if (m_manageHandler->GetPaintOptions() & 1) {
        CheckSizeOfBufferDC();
        if (m_backBuffer.Bits()) {
            PaintWithBackBuffer(target, shown);
            return;
        }
    }
    PaintWithOwnBuffer(target, shown);
}

void AdapterPlatformWin::PaintWithBackBuffer(HDC target, RECT& dirty)
{
    GSurfacePainterWin painter(m_backBuffer);
    m_surface.AttchFormat(m_backBuffer.Bits(), m_backBuffer.Width(), m_backBuffer.Height(), -m_backBuffer.Stride(),
                          m_backBuffer.BitPixel(), &painter);
    // The buffer outlives each paint: clipped to this paint's area first, the erase covers all of
    // it whatever an earlier paint left. A window shows its background colour wherever no control
    // paints, as the per-paint buffer does; a layered window keeps its transparent pixels.
    m_surface.SetClipBox(dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, true);
    if (!(GetWindowLongA(m_hwnd, GWL_EXSTYLE) & WS_EX_LAYERED))
        EraseBackground(m_backBuffer, &dirty);
    if (SendPaint(m_manageHandler, m_surface, dirty))
        CopyTo(target, dirty, m_backBuffer);
    m_surface.AttachPlatformPainter(nullptr);
}

void AdapterPlatformWin::PaintWithOwnBuffer(HDC target, RECT& dirty)
{
    MemDC buffer(target, dirty, 32, 255, 1, 1);
    if (!buffer.Bits())
        return;
    EraseBackground(buffer, &dirty);
    GSurfacePainterWin painter(buffer);
    GSurface surface(buffer.Bits(), buffer.Width(), buffer.Height(), -buffer.Stride(), buffer.BitPixel(), &painter);
    surface.SetViewportOrg(-dirty.left, -dirty.top);
    if (SendPaint(m_manageHandler, surface, dirty))
        CopyTo(target, dirty, buffer);
}

void AdapterPlatformWin::PrintWindow(HDC target, LPARAM flags)
{
    HWND window = m_hwnd;
    if (!target || !window)
        return;
    RECT client{}, r{};
    ::GetClientRect(window, &client);
    if (UtilsWindow::ShownPart(target, client, &r)) {
        MemDC buffer(target, r, 24, 255, 1, 1);
        if (buffer.Bits()) {
            EraseBackground(buffer, &r);
            GSurfacePainterWin painter(buffer);
            GSurface surface(buffer.Bits(), buffer.Width(), buffer.Height(), -buffer.Stride(), 24, &painter);
            surface.SetViewportOrg(-r.left, -r.top);
            SendPaint(m_manageHandler, surface, r);
            CopyTo(target, r, buffer);
        }
    }
    if (!(flags & PRF_CHILDREN))
        return;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT placed{};
        ::GetWindowRect(child, &placed);
        POINT origin{placed.left, placed.top};
        ::ScreenToClient(window, &origin);
        SetWindowOrgEx(target, -origin.x, -origin.y, nullptr);
        ::SendMessageA(child, WM_PRINT, reinterpret_cast<WPARAM>(target), flags | PRF_NONCLIENT);
    }
}

}  // namespace TNC
