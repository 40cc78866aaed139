#include "win32/WinWindowState.h"

#include "win32/WinGdiObjects.h"
#include "win32/WinLayered.h"
#include "win32/WinMessage.h"
#include "win32/WinRuntime.h"
#include "win32/WinWindowProc.h"

#include <algorithm>

#include <unistd.h>

namespace WinState {

// Removes the records of a window and its children without messages.
void ForgetLocked(HWND handle)
{
    Registry& reg = Reg();
    auto it = reg.windows.find(handle);
    if (it == reg.windows.end())
        return;
    std::shared_ptr<Window> w = it->second;
    for (HWND child : std::vector<HWND>(w->children))
        ForgetLocked(child);
    std::vector<HWND>* siblings = &reg.topLevel;
    if (Window* parent = Find(w->parent))
        siblings = &parent->children;
    siblings->erase(std::remove(siblings->begin(), siblings->end(), handle), siblings->end());
    // DCs still out draw nowhere from now on; ReleaseDC still frees them.
    {
        std::unique_lock<std::shared_mutex> replacing(WinGdi::BufferLock());
        for (HDC dc : w->dcs)
            Win32Internal::RetargetBufferDC(dc, nullptr, 0, 0, 0);
    }
    reg.windows.erase(it);
    for (HWND* slot : {&reg.active, &reg.focus, &reg.capture, &reg.lastClickWindow})
        if (*slot == handle)
            *slot = nullptr;
}

namespace {

// The calling thread's queue. When the thread ends, its windows go with it (without
// messages, as nothing can run them any more) and threads waiting on it are answered 0.
struct ThreadQueueHolder {
    std::shared_ptr<Queue> queue;
    ~ThreadQueueHolder()
    {
        if (!queue)
            return;
        std::lock_guard<std::mutex> lock(Mutex());
        queue->alive = false;
        for (SentMessage* sent : queue->sent) {
            sent->done = true;
            sent->sender->wake.notify_all();
        }
        queue->sent.clear();
        std::vector<HWND> owned;
        for (auto& entry : Reg().windows)
            if (entry.second->queue == queue)
                owned.push_back(entry.first);
        for (HWND handle : owned)
            ForgetLocked(handle);
    }
};

thread_local ThreadQueueHolder t_queue;

}  // namespace

void QueueWake::notify_all()
{
    condition.notify_all();
    if (descriptor >= 0) {
        const uint64_t one = 1;
        ssize_t written = write(descriptor, &one, sizeof(one));
        (void)written;  // a full counter already wakes the poller
    }
}

std::mutex& Mutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

Registry& Reg()
{
    static Registry* registry = new Registry;
    return *registry;
}

Window* Find(HWND window)
{
    if (window == nullptr)
        return nullptr;
    auto it = Reg().windows.find(window);
    return it == Reg().windows.end() ? nullptr : it->second.get();
}

std::shared_ptr<Queue> CurrentQueue()
{
    if (!t_queue.queue) {
        t_queue.queue = std::make_shared<Queue>();
        t_queue.queue->owner = std::this_thread::get_id();
    }
    return t_queue.queue;
}

bool IsOwnedByCurrentThread(const Window& w) { return w.queue->owner == std::this_thread::get_id(); }

static POINT ParentClientOrigin(const Window& w)
{
    POINT origin{0, 0};
    if (Window* parent = Find(w.parent)) {
        RECT client = ScreenClientLocked(*parent);
        origin = POINT{client.left, client.top};
    }
    return origin;
}

RECT ScreenRectLocked(const Window& w)
{
    POINT o = ParentClientOrigin(w);
    return RECT{w.rect.left + o.x, w.rect.top + o.y, w.rect.right + o.x, w.rect.bottom + o.y};
}

RECT ScreenClientLocked(const Window& w)
{
    POINT o = ParentClientOrigin(w);
    return RECT{w.client.left + o.x, w.client.top + o.y, w.client.right + o.x, w.client.bottom + o.y};
}

bool IsVisibleLocked(const Window& w)
{
    for (const Window* p = &w; p != nullptr; p = Find(p->parent))
        if (!(p->style & WS_VISIBLE))
            return false;
    return true;
}

HWND TopLevelOf(HWND window)
{
    Window* w = Find(window);
    while (w != nullptr && Find(w->parent) != nullptr)
        w = Find(w->parent);
    return w == nullptr ? nullptr : w->handle;
}

DWORD NowLocked() { return Reg().fakeClock ? Reg().clock : GetTickCount(); }

void PostLocked(Queue& queue, const MSG& msg, bool mouseInput, bool captured)
{
    QueuedMessage entry;
    entry.msg = msg;
    entry.mouseInput = mouseInput;
    entry.captured = captured;
    entry.id = Reg().nextMessageId++;
    queue.posted.push_back(entry);
    queue.wake.notify_all();
}

WPARAM MouseKeyFlagsLocked()
{
    const BYTE* keys = Reg().asyncKeys;
    WPARAM flags = 0;
    flags |= (keys[VK_LBUTTON] & 0x80) ? MK_LBUTTON : 0;
    flags |= (keys[VK_RBUTTON] & 0x80) ? MK_RBUTTON : 0;
    flags |= (keys[VK_MBUTTON] & 0x80) ? MK_MBUTTON : 0;
    flags |= (keys[VK_SHIFT] & 0x80) ? MK_SHIFT : 0;
    flags |= (keys[VK_CONTROL] & 0x80) ? MK_CONTROL : 0;
    return flags;
}

void InvalidateTreeLocked(Window& w)
{
    InvalidateLocked(w, nullptr, true);
    for (HWND child : w.children)
        if (Window* c = Find(child); c != nullptr && (c->style & WS_VISIBLE))
            InvalidateTreeLocked(*c);
}

// The parent's client area is in the same coordinates as a child's window rectangle.
void InvalidateUncoveredLocked(Window& child, const RECT& before, const RECT* after)
{
    Window* parent = Find(child.parent);
    if (parent == nullptr || !(child.style & WS_VISIBLE) || before.right <= before.left || before.bottom <= before.top)
        return;
    RECT bounds = before;
    if (after != nullptr && after->left < before.right && after->right > before.left && after->top < before.bottom &&
        after->bottom > before.top) {
        // The strips of the old rectangle left, right, above and below the new one.
        const RECT strips[] = {
            {before.left, before.top, std::min(before.right, after->left), before.bottom},
            {std::max(before.left, after->right), before.top, before.right, before.bottom},
            {before.left, before.top, before.right, std::min(before.bottom, after->top)},
            {before.left, std::max(before.top, after->bottom), before.right, before.bottom},
        };
        bounds = RECT{before.right, before.bottom, before.left, before.top};
        for (const RECT& r : strips) {
            if (r.right <= r.left || r.bottom <= r.top)
                continue;
            bounds = RECT{std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                          std::max(bounds.bottom, r.bottom)};
        }
    }
    InvalidateLocked(*parent, &bounds, true);
}

void InvalidateLocked(Window& w, const RECT* clientRect, bool erase)
{
    RECT r{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
    if (clientRect != nullptr) {
        r.left = std::max(r.left, clientRect->left);
        r.top = std::max(r.top, clientRect->top);
        r.right = std::min(r.right, clientRect->right);
        r.bottom = std::min(r.bottom, clientRect->bottom);
    }
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    if (w.updatePending) {
        r.left = std::min(r.left, w.update.left);
        r.top = std::min(r.top, w.update.top);
        r.right = std::max(r.right, w.update.right);
        r.bottom = std::max(r.bottom, w.update.bottom);
    }
    w.update = r;
    w.updatePending = true;
    w.updateErase = w.updateErase || erase;
    w.queue->wake.notify_all();
}

static bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool RegionContains(const std::vector<RECT>& region, POINT point)
{
    return std::any_of(region.begin(), region.end(), [point](const RECT& r) { return Contains(r, point); });
}

size_t StorePixelCount(int64_t width, int64_t height)
{
    const uint64_t kMaxPixels = uint64_t(1) << 26;  // 256 MiB of pixels
    if (width <= 0 || height <= 0 || uint64_t(width) > kMaxPixels || uint64_t(height) > kMaxPixels / uint64_t(width))
        return 0;
    return static_cast<size_t>(width) * static_cast<size_t>(height);
}

// The window takes the point: inside its rectangle and region, and for a layered image
// where the pixel is not fully transparent (that lets clicks through, as on Windows).
static bool TakesPointLocked(const Window& w, POINT screen)
{
    const RECT r = ScreenRectLocked(w);
    if (!Contains(r, screen))
        return false;
    const POINT p{screen.x - r.left, screen.y - r.top};
    if (w.hasRegion && !RegionContains(w.region, p))
        return false;
    if ((w.exStyle & WS_EX_LAYERED) && w.hasLayeredImage && !(w.layeredFlags & ULW_OPAQUE))
        return p.x < w.layeredWidth && p.y < w.layeredHeight &&
               (w.layeredImage[static_cast<size_t>(p.y) * w.layeredWidth + p.x] >> 24) != 0 && w.layeredAlpha != 0;
    return true;
}

// Children are searched from the top, skipping hidden, transparent and disabled ones (mouse
// input over a disabled child goes to its parent). A disabled top-level window is still
// found: input over it is refused rather than passed to the window below.
HWND WindowAtLocked(POINT screen)
{
    for (HWND top : Reg().topLevel) {
        Window* w = Find(top);
        if (w == nullptr || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE) || (w->exStyle & WS_EX_TRANSPARENT) ||
            !TakesPointLocked(*w, screen))
            continue;
        for (bool descended = true; descended;) {
            descended = false;
            for (HWND child : w->children) {
                Window* c = Find(child);
                if (c != nullptr && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) &&
                    !(c->exStyle & WS_EX_TRANSPARENT) && TakesPointLocked(*c, screen)) {
                    w = c;
                    descended = true;
                    break;
                }
            }
        }
        return w->handle;
    }
    return nullptr;
}

bool IsWithinLocked(HWND window, HWND ancestor)
{
    for (Window* w = Find(window); w != nullptr; w = Find(w->parent))
        if (w->handle == ancestor)
            return true;
    return false;
}

LRESULT CallProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC procedure = nullptr;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return 0;
        procedure = w->procedure;
    }
    return CallWindowProcA(procedure, window, message, wParam, lParam);
}

}  // namespace WinState

//-----------------------------------------------------------------------------
// Activation, focus, capture and the cursor shape. The window family and the input functions
// both call these, so neither calls the other.
//-----------------------------------------------------------------------------

namespace WinState {

namespace {

bool IsIconicLocked(HWND window)
{
    Window* w = Find(window);
    return w != nullptr && (w->style & WS_MINIMIZE) != 0;
}

// WM_KILLFOCUS names the window that gets the focus, WM_SETFOCUS the one that had it.
HWND ChangeFocus(HWND window)
{
    HWND old = nullptr;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        old = Reg().focus;
        if (old == window)
            return old;
        Reg().focus = window;
    }
    if (old != nullptr)
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window != nullptr)
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

}  // namespace

// The old window hears WM_NCACTIVATE and WM_ACTIVATE (inactive), then the new one; the new
// one's DefWindowProcA takes the focus. A focus left outside the active window is dropped.
void ActivateWindow(HWND window, WORD how)
{
    HWND old = nullptr;
    bool oldIconic = false;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (window != nullptr && w == nullptr)
            return;
        old = Reg().active;
        if (old == window)
            return;
        Reg().active = window;
        if (w != nullptr)
            BringToTopLocked(*w);
        oldIconic = IsIconicLocked(old);
    }
    if (old != nullptr) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKELONG(WA_INACTIVE, oldIconic ? 1 : 0), reinterpret_cast<LPARAM>(window));
    }
    if (window != nullptr) {
        bool iconic = false;
        {
            std::lock_guard<std::mutex> lock(Mutex());
            iconic = IsIconicLocked(window);
        }
        SendMessageA(window, WM_NCACTIVATE, TRUE, 0);
        SendMessageA(window, WM_ACTIVATE, MAKELONG(how, iconic ? 1 : 0), reinterpret_cast<LPARAM>(old));
    }
    bool dropFocus = false;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        HWND focus = Reg().focus;
        dropFocus = focus != nullptr && Reg().active == window && (window == nullptr || !IsWithinLocked(focus, window));
    }
    if (dropFocus)
        ChangeFocus(nullptr);
}

// The owner comes first, then the topmost visible, enabled, restored window of the same thread.
void ActivateAnotherThan(HWND window)
{
    HWND next = nullptr;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr || Reg().active != window)
            return;
        auto usable = [w, window](HWND h) {
            Window* c = Find(h);
            return c != nullptr && h != window && c->queue == w->queue && (c->style & WS_VISIBLE) &&
                   !(c->style & (WS_DISABLED | WS_MINIMIZE)) && !c->destroying;
        };
        if (usable(w->owner)) {
            next = w->owner;
        } else {
            for (HWND h : Reg().topLevel) {
                if (usable(h)) {
                    next = h;
                    break;
                }
            }
        }
    }
    ActivateWindow(next, WA_ACTIVE);
}

void LoseInput(HWND window)
{
    bool capture = false, focus = false;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        capture = IsWithinLocked(Reg().capture, window);
        focus = IsWithinLocked(Reg().focus, window);
    }
    if (capture)
        DropCapture();
    if (focus)
        ChangeFocus(nullptr);
}

// Windows' order: the active window is deactivated and the next one activated first (its
// DefWindowProcA takes the focus, so WM_KILLFOCUS and WM_SETFOCUS name the two windows);
// only a focus that is still inside the window then moves, to the parent of a child window.
void HandOverInput(HWND window)
{
    HWND parent = nullptr;
    bool capture = false;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return;
        parent = w->parent;
        capture = IsWithinLocked(Reg().capture, window);
    }
    if (capture)
        DropCapture();
    if (parent == nullptr)
        ActivateAnotherThan(window);
    bool focus = false;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        focus = IsWithinLocked(Reg().focus, window);
    }
    if (focus)
        ChangeFocus(parent);
}

// Focusing a window of an inactive top-level window activates that one first.
HWND FocusWindow(HWND window)
{
    if (window == nullptr)
        return ChangeFocus(nullptr);
    HWND top = nullptr, old = nullptr;
    bool activate = false;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr || !IsOwnedByCurrentThread(*w))
            return nullptr;
        top = TopLevelOf(window);
        old = Reg().focus;
        activate = Reg().active != top;
    }
    if (activate)
        ActivateWindow(top, WA_ACTIVE);
    ChangeFocus(window);
    return old;
}

void DropCapture()
{
    HWND old = nullptr;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        old = Reg().capture;
        Reg().capture = nullptr;
    }
    if (old != nullptr)
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
}

HCURSOR ExchangeCursor(HCURSOR cursor)
{
    std::lock_guard<std::mutex> lock(Mutex());
    HCURSOR old = Reg().cursor;
    Reg().cursor = cursor;
    return old;
}

}  // namespace WinState
