// Window painting and what windows show. Layered windows and regions are set by
// WinLayered.cpp; this file shows them.
//
// [SECTION] Backing stores
// [SECTION] Window DCs and painting
// [SECTION] Default painting messages
// [SECTION] What a window shows

#include "win32/WinWindowPaint.h"

#include "win32/WinBackend.h"
#include "win32/WinDC.h"
#include "win32/WinDesktopTest.h"
#include "win32/WinGdiObjects.h"
#include "win32/WinLayered.h"
#include "win32/WinMessage.h"
#include "win32/WinText.h"
#include "win32/WinWindowState.h"

#include <algorithm>
#include <cstring>

using namespace WinState;

//-----------------------------------------------------------------------------
// [SECTION] Backing stores
//-----------------------------------------------------------------------------

namespace {

struct ClientView {
    DWORD* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes
};

// The client area's part of the store; empty when the client area does not lie inside it.
ClientView ClientViewLocked(Window& w)
{
    ClientView view;
    const LONG dx = w.client.left - w.rect.left, dy = w.client.top - w.rect.top;
    const LONG width = w.client.right - w.client.left, height = w.client.bottom - w.client.top;
    if (w.pixels.empty() || dx < 0 || dy < 0 || width <= 0 || height <= 0 || int64_t(dx) + width > w.pixelWidth ||
        int64_t(dy) + height > w.pixelHeight)
        return view;
    view.pixels = w.pixels.data() + static_cast<size_t>(dy) * static_cast<size_t>(w.pixelWidth) + static_cast<size_t>(dx);
    view.width = width;
    view.height = height;
    view.stride = w.pixelWidth * 4;
    return view;
}

void RetargetDCsLocked(Window& w)
{
    ClientView view = ClientViewLocked(w);
    for (HDC dc : w.dcs)
        Win32Internal::RetargetBufferDC(dc, view.pixels, view.width, view.height, view.stride);
}

HDC NewClientDCLocked(Window& w, const RECT* limit)
{
    ClientView view = ClientViewLocked(w);
    HDC dc = Win32Internal::CreateBufferDC(view.pixels, view.width, view.height, view.stride, limit);
    if (dc != nullptr) {
        w.dcs.push_back(dc);
        Reg().windowDCs[dc] = w.handle;
    }
    return dc;
}

}  // namespace

void WinState::NotifyPainted(HWND window)
{
    bool alive = false;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        alive = Find(window) != nullptr;
    }
    if (alive)
        CurrentWinBackend().WindowPainted(window);
}

// What the store held stays where the old and new rectangles overlap (from the top left).
void WinState::RefitPixelsLocked(Window& w)
{
    std::unique_lock<std::shared_mutex> replacing(WinGdi::BufferLock());
    const LONG width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    const size_t count = StorePixelCount(width, height);
    const LONG newWidth = count != 0 ? width : 0, newHeight = count != 0 ? height : 0;
    if (newWidth != w.pixelWidth || newHeight != w.pixelHeight) {
        std::vector<DWORD> pixels(count, 0);
        const LONG keepWidth = std::min(newWidth, w.pixelWidth), keepHeight = std::min(newHeight, w.pixelHeight);
        for (LONG y = 0; y < keepHeight; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * newWidth], &w.pixels[static_cast<size_t>(y) * w.pixelWidth],
                        static_cast<size_t>(keepWidth) * sizeof(DWORD));
        w.pixels.swap(pixels);
        w.pixelWidth = newWidth;
        w.pixelHeight = newHeight;
    }
    RetargetDCsLocked(w);
}

//-----------------------------------------------------------------------------
// [SECTION] Window DCs and painting
//-----------------------------------------------------------------------------

HDC GetDC(HWND window)
{
    if (window == nullptr)
        return Win32Internal::MeasuringDC();
    std::lock_guard<std::mutex> lock(Mutex());
    Window* w = Find(window);
    return w != nullptr ? NewClientDCLocked(*w, nullptr) : nullptr;
}

// A DC of a window that is gone is still released; what it drew went nowhere.
int ReleaseDC(HWND window, HDC dc)
{
    if (dc == Win32Internal::MeasuringDC())
        return window == nullptr ? 1 : 0;
    HWND owner = nullptr;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        auto it = Reg().windowDCs.find(dc);
        if (it == Reg().windowDCs.end() || (window != nullptr && it->second != window))
            return 0;
        owner = it->second;
        Reg().windowDCs.erase(it);
        if (Window* w = Find(owner))
            w->dcs.erase(std::remove(w->dcs.begin(), w->dcs.end(), dc), w->dcs.end());
    }
    Win32Internal::DeleteBufferDC(dc);
    NotifyPainted(owner);
    return 1;
}

BOOL UpdateWindow(HWND window)
{
    bool due = false;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return FALSE;
        due = w->updatePending && IsVisibleLocked(*w);
    }
    if (due)
        SendMessageA(window, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    if (paint == nullptr)
        return nullptr;
    *paint = PAINTSTRUCT{};
    bool erase = false, frame = false;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return nullptr;
        if (w->updatePending)
            paint->rcPaint = w->update;
        erase = w->updateErase;
        frame = w->ncPaintPending;
        w->updatePending = false;
        w->updateErase = false;
        w->ncPaintPending = false;
        w->update = RECT{};
        paint->hdc = NewClientDCLocked(*w, &paint->rcPaint);
    }
    if (frame)
        SendMessageA(window, WM_NCPAINT, 1, 0);
    if (erase)
        paint->fErase = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    if (paint != nullptr && paint->hdc != nullptr)
        ReleaseDC(window, paint->hdc);
    return TRUE;
}

//-----------------------------------------------------------------------------
// [SECTION] Default painting messages
//-----------------------------------------------------------------------------

// Windows' default colours of the classic scheme.
DWORD GetSysColor(int index)
{
    static const DWORD kColors[] = {
        0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xE1FFFF, 0xB5B5B5, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
    };
    return index >= 0 && index < static_cast<int>(sizeof(kColors) / sizeof(kColors[0])) ? kColors[index] : 0;
}

// A class brush that names a system colour (index + 1) fills what the DC may paint.
LRESULT WinState::EraseBackground(HWND window, HDC dc)
{
    uintptr_t brush = 0;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return 0;
        brush = reinterpret_cast<uintptr_t>(w->windowClass->info.hbrBackground);
    }
    RECT box{};
    if (brush < 1 || brush > COLOR_MENUBAR + 1 || GetClipBox(dc, &box) == ERROR)
        return 0;
    COLORREF previous = SetBkColor(dc, GetSysColor(static_cast<int>(brush) - 1));
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &box, "", 0, nullptr);
    SetBkColor(dc, previous);
    return 1;
}

// WM_PRINT: the window has no frame of its own to draw, so PRF_NONCLIENT adds nothing.
// Children are printed bottom first, each with the DC's origin at its client area.
LRESULT WinState::PrintWindowParts(HWND window, HDC dc, LPARAM flags)
{
    std::vector<std::pair<HWND, POINT>> children;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr || ((flags & PRF_CHECKVISIBLE) && !IsVisibleLocked(*w)))
            return 0;
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
            if (Window* c = Find(*it); c != nullptr && (c->style & WS_VISIBLE))
                children.emplace_back(*it, POINT{c->client.left, c->client.top});
    }
    if (flags & PRF_ERASEBKGND)
        SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (flags & PRF_CLIENT)
        SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
    if (!(flags & PRF_CHILDREN))
        return 0;
    POINT origin{};
    GetViewportOrgEx(dc, &origin);
    for (const auto& child : children) {
        SetViewportOrgEx(dc, origin.x + child.second.x, origin.y + child.second.y, nullptr);
        SendMessageA(child.first, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags);
    }
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    return 0;
}

//-----------------------------------------------------------------------------
// [SECTION] What a window shows
//-----------------------------------------------------------------------------

namespace {

DWORD Premultiply(DWORD pixel, unsigned alpha)
{
    DWORD out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= (((pixel >> shift) & 0xFF) * alpha / 255) << shift;
    return out;
}

// The window rectangle as it shows, top-down premultiplied BGRA: a layered image, or the
// store (opaque) with the visible children drawn over it inside the client area.
void ShownImageLocked(const Window& w, Win32Test::WindowImage* out)
{
    const bool layered = (w.exStyle & WS_EX_LAYERED) != 0;
    if (layered && w.hasLayeredImage) {
        out->width = w.layeredWidth;
        out->height = w.layeredHeight;
        out->pixels = w.layeredImage;
        for (DWORD& p : out->pixels)
            p = Premultiply((w.layeredFlags & ULW_OPAQUE) ? (p | 0xFF000000u) : p, w.layeredAlpha);
        return;
    }
    out->width = w.pixelWidth;
    out->height = w.pixelHeight;
    out->pixels = w.pixels;
    for (DWORD& p : out->pixels)
        p |= 0xFF000000u;
    const LONG originX = w.client.left - w.rect.left, originY = w.client.top - w.rect.top;
    const RECT clientBox{originX, originY, originX + w.client.right - w.client.left,
                         originY + w.client.bottom - w.client.top};
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        const Window* c = Find(*it);
        if (c == nullptr || !(c->style & WS_VISIBLE))
            continue;
        Win32Test::WindowImage child;
        ShownImageLocked(*c, &child);
        const LONG left = originX + c->rect.left, top = originY + c->rect.top;
        for (LONG y = std::max(top, clientBox.top); y < std::min<LONG>(top + child.height, clientBox.bottom); ++y)
            for (LONG x = std::max(left, clientBox.left); x < std::min<LONG>(left + child.width, clientBox.right); ++x)
                out->pixels[static_cast<size_t>(y) * out->width + x] = child.At(x - left, y - top);
    }
    if (layered && (w.layeredFlags & LWA_ALPHA))
        for (DWORD& p : out->pixels)
            p = Premultiply(p, w.layeredAlpha);
    if (w.hasRegion) {
        for (LONG y = 0; y < out->height; ++y)
            for (LONG x = 0; x < out->width; ++x)
                if (!RegionContains(w.region, POINT{x, y}))
                    out->pixels[static_cast<size_t>(y) * out->width + x] = 0;
    }
}

}  // namespace

bool Win32Internal::ReadShownImage(HWND window, Win32Test::WindowImage* out)
{
    if (out == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(Mutex());
    Window* w = Find(window);
    if (w == nullptr)
        return false;
    ShownImageLocked(*w, out);
    return true;
}

DWORD Win32Test::WindowImage::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

bool Win32Test::ReadShownImage(HWND window, WindowImage* out) { return Win32Internal::ReadShownImage(window, out); }

DWORD Win32Test::ShownPixel(HWND window, int clientX, int clientY)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Window* w = Find(window);
    if (w == nullptr)
        return 0;
    WindowImage image;
    ShownImageLocked(*w, &image);
    return image.At(clientX + w->client.left - w->rect.left, clientY + w->client.top - w->rect.top);
}

bool Win32Test::ReadLayeredWindow(HWND window, LayeredWindow* out)
{
    if (out == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(Mutex());
    Window* w = Find(window);
    if (w == nullptr || !(w->exStyle & WS_EX_LAYERED))
        return false;
    out->hasImage = w->hasLayeredImage;
    out->image.width = w->layeredWidth;
    out->image.height = w->layeredHeight;
    out->image.pixels = w->layeredImage;
    out->alpha = w->layeredAlpha;
    out->flags = w->layeredFlags;
    out->attributes = w->layeredAttributes;
    return true;
}
