// Layered windows and window regions: what they show is read by the painting family.

#include "win32/WinLayered.h"

#include "win32/WinDC.h"
#include "win32/WinGdiObjects.h"
#include "win32/WinWindow.h"
#include "win32/WinWindowState.h"

#include <vector>

using namespace WinState;

// Unknown flags fail, and so does a window already switched to SetLayeredWindowAttributes. Source
// pixels are read outside the mutex, then the image, alpha and flags are stored, and the window is
// moved or sized only when position or size differ. Finally the painting family is told to show
// the result.
BOOL UpdateLayeredWindow(HWND window, HDC, POINT* position, SIZE* size, HDC source, POINT* sourcePoint, COLORREF,
                         BLENDFUNCTION* blend, DWORD flags)
{
    if (flags & ~static_cast<DWORD>(ULW_COLORKEY | ULW_ALPHA | ULW_OPAQUE))
        return FALSE;
    RECT rect{};
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr || !(w->exStyle & WS_EX_LAYERED) || w->layeredAttributes)
            return FALSE;
        rect = ScreenRectLocked(*w);
        // Without a source, a given size must equal the stored image's size, because there is no
        // image to resize.
        if (source == nullptr && size != nullptr && (size->cx != w->layeredWidth || size->cy != w->layeredHeight))
            return FALSE;
    }
    // With no size given, the window's current size is used.
    const LONG width = size != nullptr ? size->cx : rect.right - rect.left;
    const LONG height = size != nullptr ? size->cy : rect.bottom - rect.top;
    if (width < 0 || height < 0)
        return FALSE;
    std::vector<DWORD> image;
    if (source != nullptr) {
        const size_t count = StorePixelCount(width, height);
        // A count of 0 for a non-empty image means it cannot be stored, and the call fails.
        if (count == 0 && width != 0 && height != 0)
            return FALSE;
        image.resize(count);
        POINT from = sourcePoint != nullptr ? *sourcePoint : POINT{0, 0};
        if (!Win32Internal::ReadDCPixels(source, from.x, from.y, width, height, image.data()))
            return FALSE;
    }
    // The image is stored before the window moves: a procedure that answers WM_SIZE with a new
    // image of its own then has the last word.
    {
        std::lock_guard<std::mutex> lock(Mutex());
        // The window is looked up again, because it may have been destroyed while the mutex was
        // released.
        Window* w = Find(window);
        if (w == nullptr)
            return FALSE;
        if (source != nullptr) {
            const bool empty = width == 0 || height == 0;
            w->layeredImage.swap(image);
            // An image with a zero dimension is stored as 0 by 0.
            w->layeredWidth = empty ? 0 : width;
            w->layeredHeight = empty ? 0 : height;
            w->hasLayeredImage = true;
        }
        // Without a blend, the window is fully opaque (255).
        w->layeredAlpha = blend != nullptr ? blend->SourceConstantAlpha : 255;
        w->layeredFlags = flags;
    }
    const POINT at = position != nullptr ? *position : POINT{rect.left, rect.top};
    if (at.x != rect.left || at.y != rect.top || width != rect.right - rect.left || height != rect.bottom - rect.top)
        SetWindowPos(window, nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    NotifyPainted(window, nullptr);
    return TRUE;
}

BOOL SetLayeredWindowAttributes(HWND window, COLORREF, BYTE alpha, DWORD flags)
{
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr || !(w->exStyle & WS_EX_LAYERED))
            return FALSE;
        // Switching to attribute mode drops any image, and from then on UpdateLayeredWindow
        // refuses this window.
        w->layeredAttributes = true;
        w->hasLayeredImage = false;
        w->layeredImage.clear();
        w->layeredAlpha = (flags & LWA_ALPHA) ? alpha : 255;
        w->layeredFlags = flags;
        InvalidateLocked(*w, nullptr, true);
    }
    NotifyPainted(window, nullptr);
    return TRUE;
}

int SetWindowRgn(HWND window, HRGN region, BOOL redraw)
{
    std::vector<RECT> rects;
    // The region is turned into rectangles before locking. An unreadable region returns 0 and is
    // not deleted.
    if (region != nullptr && !Win32Internal::RegionRects(region, &rects))
        return 0;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return 0;
        // A null region removes the window's region.
        w->hasRegion = region != nullptr;
        w->region = rects;
        if (redraw)
            InvalidateLocked(*w, nullptr, true);
    }
    if (region != nullptr)
        DeleteObject(region);
    NotifyPainted(window, nullptr);
    return 1;
}

int GetWindowRgn(HWND window, HRGN region)
{
    std::vector<RECT> rects;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        // A window with no region reports ERROR (0).
        if (w == nullptr || !w->hasRegion)
            return ERROR;
        rects = w->region;
    }
    return Win32Internal::SetRegionRects(region, rects);
}
