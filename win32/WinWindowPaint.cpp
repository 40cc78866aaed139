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

namespace {

bool HasArea(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

RECT Unite(const RECT& a, const RECT& b)
{
    if (!HasArea(a))
        return b;
    if (!HasArea(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

RECT Offset(const RECT& r, LONG dx, LONG dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// A box of the client area, in the window rectangle's coordinates.
RECT ClientToWindowBox(const Window& w, const RECT& box)
{
    return Offset(box, w.client.left - w.rect.left, w.client.top - w.rect.top);
}

// An area of a window (its rectangle's coordinates) where it lands in its top-level window,
// cut by the client areas of the parents on the way; empty when nothing of it shows there.
RECT AreaInTopLevelLocked(const Window& w, RECT area, HWND* top)
{
    const Window* at = &w;
    while (Window* parent = Find(at->parent)) {
        area = Offset(area, at->rect.left, at->rect.top);  // the parent's client coordinates
        area = Intersect(area, RECT{0, 0, parent->client.right - parent->client.left,
                                    parent->client.bottom - parent->client.top});
        area = ClientToWindowBox(*parent, area);
        at = parent;
    }
    *top = at->handle;
    return area;
}

// What the window's DCs drew since the back end last heard, in the window rectangle's coordinates.
RECT TakeDrawnLocked(const Window& w)
{
    RECT area{};
    for (HDC dc : w.dcs) {
        RECT box{};
        if (Win32Internal::TakeDrawnBox(dc, &box))
            area = Unite(area, ClientToWindowBox(w, box));
    }
    return area;
}

}  // namespace

void WinState::NotifyPainted(HWND window, const RECT* area)
{
    HWND top = nullptr;
    RECT box{};
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return;
        const RECT whole{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
        // A layered image may be larger or smaller than the rectangle: all of it is new.
        box = area != nullptr ? *area : RECT{0, 0, std::max(whole.right, w->layeredWidth), std::max(whole.bottom, w->layeredHeight)};
        box = AreaInTopLevelLocked(*w, box, &top);
    }
    if (HasArea(box))
        CurrentWinBackend().WindowPainted(top, box);
}

void WinState::PresentDrawnDCs()
{
    if (!Win32Internal::TakeAnyDrawn())
        return;
    std::vector<std::pair<HWND, RECT>> drawn;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        for (auto& entry : Reg().windows) {
            const Window& w = *entry.second;
            if (w.dcs.empty())
                continue;
            const RECT area = TakeDrawnLocked(w);
            if (HasArea(area))
                drawn.emplace_back(w.handle, area);
        }
    }
    for (const auto& d : drawn)
        NotifyPainted(d.first, &d.second);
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

namespace {

// Frees a window DC and presents what it drew, and the client box painted (a paint's update
// area, which shows even where nothing drew). A DC of a window that is gone is still
// released; what it drew went nowhere.
int ReleaseWindowDC(HWND window, HDC dc, const RECT* painted)
{
    HWND owner = nullptr;
    RECT area{};
    {
        std::lock_guard<std::mutex> lock(Mutex());
        auto it = Reg().windowDCs.find(dc);
        if (it == Reg().windowDCs.end() || (window != nullptr && it->second != window))
            return 0;
        owner = it->second;
        Reg().windowDCs.erase(it);
        if (Window* w = Find(owner)) {
            RECT drawn{};
            if (Win32Internal::TakeDrawnBox(dc, &drawn))
                area = ClientToWindowBox(*w, drawn);
            if (painted != nullptr)
                area = Unite(area, ClientToWindowBox(*w, *painted));
            w->dcs.erase(std::remove(w->dcs.begin(), w->dcs.end(), dc), w->dcs.end());
        }
    }
    Win32Internal::DeleteBufferDC(dc);
    if (HasArea(area))
        NotifyPainted(owner, &area);
    return 1;
}

}  // namespace

int ReleaseDC(HWND window, HDC dc)
{
    if (dc == Win32Internal::MeasuringDC())
        return window == nullptr ? 1 : 0;
    return ReleaseWindowDC(window, dc, nullptr);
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
    if (paint != nullptr && paint->hdc != nullptr && paint->hdc != Win32Internal::MeasuringDC())
        ReleaseWindowDC(window, paint->hdc, &paint->rcPaint);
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

// The size of what a window shows: its layered image, or its store.
SIZE ShownSizeLocked(const Window& w)
{
    if ((w.exStyle & WS_EX_LAYERED) && w.hasLayeredImage)
        return SIZE{w.layeredWidth, w.layeredHeight};
    return SIZE{w.pixelWidth, w.pixelHeight};
}

// Writes what the window shows inside box (inside its shown size), top-down premultiplied
// BGRA: a layered image, or the store (opaque) with the visible children drawn over it inside
// the client area. The window's pixel (x, y) goes to out[(y - oy) * stride + x - ox].
void ComposeLocked(const Window& w, const RECT& box, DWORD* out, LONG stride, LONG ox, LONG oy)
{
    const auto at = [&](LONG x, LONG y) -> DWORD& {
        return out[static_cast<size_t>(y - oy) * static_cast<size_t>(stride) + static_cast<size_t>(x - ox)];
    };
    const bool layered = (w.exStyle & WS_EX_LAYERED) != 0;
    if (layered && w.hasLayeredImage) {
        const bool opaque = (w.layeredFlags & ULW_OPAQUE) != 0;
        for (LONG y = box.top; y < box.bottom; ++y)
            for (LONG x = box.left; x < box.right; ++x) {
                const DWORD p = w.layeredImage[static_cast<size_t>(y) * w.layeredWidth + x];
                at(x, y) = Premultiply(opaque ? (p | 0xFF000000u) : p, w.layeredAlpha);
            }
        return;
    }
    for (LONG y = box.top; y < box.bottom; ++y) {
        const DWORD* row = &w.pixels[static_cast<size_t>(y) * w.pixelWidth];
        DWORD* to = &at(box.left, y);
        for (LONG x = box.left; x < box.right; ++x)
            *to++ = row[x] | 0xFF000000u;
    }
    const LONG originX = w.client.left - w.rect.left, originY = w.client.top - w.rect.top;
    const RECT clientBox{originX, originY, originX + w.client.right - w.client.left,
                         originY + w.client.bottom - w.client.top};
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        const Window* c = Find(*it);
        if (c == nullptr || !(c->style & WS_VISIBLE))
            continue;
        const SIZE size = ShownSizeLocked(*c);
        const LONG left = originX + c->rect.left, top = originY + c->rect.top;
        const RECT part = Intersect(Intersect(box, clientBox), RECT{left, top, left + size.cx, top + size.cy});
        if (HasArea(part))
            ComposeLocked(*c, Offset(part, -left, -top), out, stride, ox - left, oy - top);
    }
    if (layered && (w.layeredFlags & LWA_ALPHA))
        for (LONG y = box.top; y < box.bottom; ++y)
            for (LONG x = box.left; x < box.right; ++x)
                at(x, y) = Premultiply(at(x, y), w.layeredAlpha);
    if (w.hasRegion)
        for (LONG y = box.top; y < box.bottom; ++y)
            for (LONG x = box.left; x < box.right; ++x)
                if (!RegionContains(w.region, POINT{x, y}))
                    at(x, y) = 0;
}

// Whether some pixel of what the window shows may be clear (layered, or cut by a region).
bool MayBeClearLocked(const Window& w)
{
    if ((w.exStyle & WS_EX_LAYERED) || w.hasRegion)
        return true;
    for (HWND child : w.children)
        if (const Window* c = Find(child); c != nullptr && (c->style & WS_VISIBLE) && MayBeClearLocked(*c))
            return true;
    return false;
}

void ShownImageLocked(const Window& w, Win32Test::WindowImage* out)
{
    const SIZE size = ShownSizeLocked(w);
    out->width = size.cx;
    out->height = size.cy;
    out->pixels.assign(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy), 0);
    if (!out->pixels.empty())
        ComposeLocked(w, RECT{0, 0, size.cx, size.cy}, out->pixels.data(), size.cx, 0, 0);
}

}  // namespace

bool Win32Internal::ReadShownArea(HWND window, const RECT& area, LONG knownWidth, LONG knownHeight, ShownArea* out)
{
    if (out == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(Mutex());
    Window* w = Find(window);
    if (w == nullptr)
        return false;
    const SIZE size = ShownSizeLocked(*w);
    out->width = size.cx;
    out->height = size.cy;
    out->clearPixels = MayBeClearLocked(*w);
    const RECT whole{0, 0, size.cx, size.cy};
    out->box = size.cx == knownWidth && size.cy == knownHeight ? Intersect(area, whole) : whole;
    if (!HasArea(out->box)) {
        out->box = RECT{};
        out->pixels.clear();
        return true;
    }
    const LONG width = out->box.right - out->box.left;
    out->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(out->box.bottom - out->box.top), 0);
    ComposeLocked(*w, out->box, out->pixels.data(), width, out->box.left, out->box.top);
    return true;
}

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
