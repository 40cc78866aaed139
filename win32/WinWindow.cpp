/*
 * Keeps a registry of window classes and windows, guarded by one mutex, and implements class
 * registration, creation, destruction, placement, show states, z-order, window longs and text on
 * top of it. Each routine reads or changes window records only while holding Mutex(), and lets go
 * before any SendMessageA, because the std::mutex is not recursive and a window procedure may call
 * back into these functions. After each send a routine looks the window up again, since the
 * procedure may have destroyed it. Changes of place, visibility or style end in NotifyPlaced,
 * which passes the screen rectangle and visibility to the backend. Creation sends WM_NCCREATE,
 * WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE in that order, and destruction sends WM_DESTROY
 * down the tree and WM_NCDESTROY back up.
 */
#include "win32/WinWindow.h"

#include "win32/WinBackend.h"
#include "win32/WinMessage.h"
#include "win32/WinMonitor.h"
#include "win32/WinRuntime.h"
#include "win32/WinWindowPaint.h"
#include "win32/WinWindowState.h"

#include <algorithm>
#include <cstring>

using namespace WinState;

namespace {

// Minimised windows sit far off the screen with no size, so nothing hits or paints them.
const LONG kMinimizedPosition = -32000;

// Class names are stored as lower-case keys, so "Button" and "BUTTON" name the same class. Only
// ASCII A to Z is folded; every other byte, UTF-8 included, stays as it is.
std::string LowerName(LPCSTR name)
{
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// A child's z-order list is its parent's children vector; a window whose parent is not found uses
// the top-level list. The reference points into the registry, so it must not be used after the
// mutex is released.
std::vector<HWND>& SiblingsLocked(const Window& w)
{
    Window* parent = Find(w.parent);
    return parent != nullptr ? parent->children : Reg().topLevel;
}

int SizeKind(DWORD style) { return (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED; }

void NotifyPlaced(HWND window)
{
    // The screen rectangle and visibility are copied under the lock, so the backend is called with
    // the mutex released.
    RECT screen{};
    bool visible = false, child = false;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return;
        screen = ScreenRectLocked(*w);
        visible = IsVisibleLocked(*w);
        child = w->parent != nullptr;
    }
    CurrentWinBackend().WindowPlaced(window, screen, visible);
    // A child is drawn into its top-level window: where it now lies shows anew (what it
    // uncovered is repainted by its parent).
    if (child)
        NotifyPainted(window, nullptr);
}

// Moves and sizes a window (rectangle in the parent's client coordinates): the procedure
// computes the client area (WM_NCCALCSIZE), then hears WM_MOVE and WM_SIZE for what changed.
void Place(HWND window, RECT rect, UINT flags, bool forceSize)
{
    RECT oldRect{}, oldClient{};
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return;
        oldRect = w->rect;
        oldClient = w->client;
    }
    // Moved compares origins and sized compares widths and heights. Going from {0,0,100,50} to
    // {10,0,110,50} is moved but not sized.
    bool moved = rect.left != oldRect.left || rect.top != oldRect.top;
    bool sized = rect.right - rect.left != oldRect.right - oldRect.left || rect.bottom - rect.top != oldRect.bottom - oldRect.top;
    RECT client = oldClient;
    // WM_NCCALCSIZE is sent only when something changed or the caller forces it. The procedure
    // gets the new rectangle in rgrc[0] and leaves the client area there. DefWindowProcA does not
    // handle it, so rgrc[0] keeps the new rectangle and the client area covers the whole window.
    if (moved || sized || forceSize || (flags & SWP_FRAMECHANGED)) {
        WINDOWPOS pos{window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags};
        NCCALCSIZE_PARAMS params{{rect, oldRect, oldClient}, &pos};
        SendMessageA(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        client = params.rgrc[0];
    }
    // This compares client sizes, not window sizes. A frame change can resize the client area
    // while the window keeps its size, and a move can leave both sizes alone.
    bool clientSized = client.right - client.left != oldClient.right - oldClient.left ||
                       client.bottom - client.top != oldClient.bottom - oldClient.top;
    DWORD style = 0;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return;
        // Only a move or resize invalidates, and it passes the old rectangle along with the new
        // one, before w->rect is overwritten.
        if (moved || sized)
            InvalidateUncoveredLocked(*w, w->rect, &rect);
        w->rect = rect;
        w->client = client;
        style = w->style;
        RefitPixelsLocked(*w);
        if (sized || (flags & SWP_FRAMECHANGED))
            w->ncPaintPending = true;
        // A null rectangle invalidates the whole client area after any change of client size.
        if (clientSized)
            InvalidateLocked(*w, nullptr, true);
    }
    // MAKELPARAM keeps signed 16-bit halves, so an origin of -32000 for a minimised window comes
    // through GET_X_LPARAM unchanged.
    if (client.left != oldClient.left || client.top != oldClient.top)
        SendMessageA(window, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
    // forceSize sends WM_SIZE even when the size has not changed, so a change of show state is
    // always heard with its new SIZE_ kind. A minimised window reports a size of 0.
    if (clientSized || forceSize) {
        LPARAM size = (style & WS_MINIMIZE) ? 0 : MAKELPARAM(client.right - client.left, client.bottom - client.top);
        SendMessageA(window, WM_SIZE, SizeKind(style), size);
    }
    NotifyPlaced(window);
}

// With the mutex held, before the window hides: whether the cursor is over it (or one of its
// children), so that the window it uncovers is to hear of the cursor.
bool IsUnderCursorLocked(HWND window) { return IsWithinLocked(WindowAtLocked(Reg().cursorPos), window); }

// Showing invalidates the whole window; hiding the active window activates another one, and
// hiding the window under the cursor sends what it uncovers a move at the cursor.
void SetVisible(HWND window, bool visible, bool announce)
{
    // WM_SHOWWINDOW is sent before the state changes, and only when announce is set;
    // SetWindowPos's show and hide flags pass false.
    if (announce)
        SendMessageA(window, WM_SHOWWINDOW, visible, 0);
    bool uncovers = false;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return;
        if (visible) {
            w->style |= WS_VISIBLE;
            w->ncPaintPending = true;
            InvalidateTreeLocked(*w);
        } else {
            // The cursor test and the invalidation run before WS_VISIBLE is cleared, while the
            // window still counts as shown.
            uncovers = IsUnderCursorLocked(window);
            InvalidateUncoveredLocked(*w, w->rect, nullptr);
            w->style &= ~WS_VISIBLE;
        }
    }
    // Input is handed over after the mutex is released, so this call may send messages of its own.
    if (!visible)
        HandOverInput(window);
    if (uncovers)
        InputPointerUncovered();
    NotifyPlaced(window);
}

// A top-level window fills the work area of the monitor of its restored rectangle, a child
// its parent's client area, as far as WM_GETMINMAXINFO allows.
RECT MaximizedRect(HWND window, const RECT& normal)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // The monitor is chosen by the centre of the restored rectangle: {100,100,500,300} gives the
    // point (300,200).
    POINT centre{normal.left + (normal.right - normal.left) / 2, normal.top + (normal.bottom - normal.top) / 2};
    GetMonitorInfoA(MonitorFromPoint(centre, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT area = monitor.rcWork;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        Window* parent = w != nullptr ? Find(w->parent) : nullptr;
        // A child's rectangle is in its parent's client coordinates, so its area becomes the
        // parent's client size at origin 0,0 instead of the work area.
        if (parent != nullptr)
            area = RECT{0, 0, parent->client.right - parent->client.left, parent->client.bottom - parent->client.top};
    }
    LONG width = area.right - area.left, height = area.bottom - area.top;
    // The defaults fill the whole area. The procedure may change the size and the offset, and a
    // procedure that does nothing leaves the window exactly covering the area.
    MINMAXINFO info{};
    info.ptMaxSize = POINT{width, height};
    info.ptMaxPosition = POINT{0, 0};
    info.ptMaxTrackSize = POINT{width, height};
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The offset is relative to the area: with work area {0,0,1920,1040}, ptMaxPosition (-8,-8)
    // and ptMaxSize (1936,1056), the result is {-8,-8,1928,1048}.
    LONG left = area.left + info.ptMaxPosition.x, top = area.top + info.ptMaxPosition.y;
    return RECT{left, top, left + info.ptMaxSize.x, top + info.ptMaxSize.y};
}

// Show state changes: the restored rectangle is kept while minimised or maximised.
void ChangeShowState(HWND window, DWORD state)
{
    RECT target{};
    DWORD current = 0;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return;
        // Returns at once when the window is already in the asked state, so nothing is sent.
        current = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
        if (current == state)
            return;
        // The rectangle is saved only when leaving the restored state, so minimising a maximised
        // window keeps the restored rectangle and not the maximised one.
        if (current == 0)
            w->normal = w->rect;
        // Going from maximised to minimised and then restoring goes back to maximised; restoring
        // after that gives the saved rectangle.
        if (state == WS_MINIMIZE)
            w->restoreToMaximized = current == WS_MAXIMIZE;
        if (state == 0 && current == WS_MINIMIZE && w->restoreToMaximized)
            state = WS_MAXIMIZE;
        w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
        target = w->normal;
    }
    if (state == WS_MAXIMIZE)
        target = MaximizedRect(window, target);
    else if (state == WS_MINIMIZE)
        target = RECT{kMinimizedPosition, kMinimizedPosition, kMinimizedPosition, kMinimizedPosition};
    Place(window, target, SWP_NOZORDER | SWP_NOACTIVATE, true);
    // Activation moves to another window only after the minimised one has been placed off the
    // screen.
    if (state == WS_MINIMIZE)
        ActivateAnotherThan(window);
    if (current == WS_MINIMIZE) {  // the children show again too
        std::lock_guard<std::mutex> lock(Mutex());
        if (Window* w = Find(window))
            InvalidateTreeLocked(*w);
    }
}

// WM_DESTROY reaches a window before its children, WM_NCDESTROY after them.
void DestroyTree(HWND window)
{
    SendMessageA(window, WM_DESTROY, 0, 0);
    // The children are copied under the lock, because the recursion releases it and sends messages
    // that change the list.
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        if (Window* w = Find(window))
            children = w->children;
    }
    for (HWND child : children)
        DestroyTree(child);
    SendMessageA(window, WM_NCDESTROY, 0, 0);
    {
        std::lock_guard<std::mutex> lock(Mutex());
        // The record is forgotten only after WM_NCDESTROY, so the procedure can still find its
        // window while handling it.
        ForgetLocked(window);
    }
    CurrentWinBackend().WindowDestroyed(window);
}

// The move and size loop holds the mouse while it runs, as Windows' does, and releases it when
// it takes the release (or a window manager takes the loop over): a capture the window held for
// the press that began the move ends with it, and the window hears WM_CAPTURECHANGED.
void EndCaptureWithin(HWND window)
{
    bool held = false;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        held = IsWithinLocked(Reg().capture, window);
    }
    if (held)
        DropCapture();
}

// The system's move and size loop. It follows the mouse input until the left button is
// released; headless, where no live mouse can be waited for, until the queue runs dry. A
// display whose window manager moves and sizes windows takes the loop over.
void MoveSizeLoop(HWND window, int hit)
{
    // Each hit code names the edges that follow the mouse. HTCAPTION moves all four edges, so the
    // window moves without changing size.
    const struct {
        int hit;
        bool left, top, right, bottom;
    } kEdges[] = {
        {HTCAPTION, true, true, true, true},      {HTLEFT, true, false, false, false},
        {HTRIGHT, false, false, true, false},     {HTTOP, false, true, false, false},
        {HTTOPLEFT, true, true, false, false},    {HTTOPRIGHT, false, true, true, false},
        {HTBOTTOM, false, false, false, true},    {HTBOTTOMLEFT, true, false, false, true},
        {HTBOTTOMRIGHT, false, false, true, true},
    };
    auto edges = std::find_if(std::begin(kEdges), std::end(kEdges), [hit](const auto& e) { return e.hit == hit; });
    // Codes not in the table, such as HTCLIENT, and maximised or minimised windows leave at once
    // without WM_EXITSIZEMOVE.
    if (edges == std::end(kEdges) || IsZoomed(window) || IsIconic(window))
        return;
    // When the backend takes the loop over, the capture still ends here, and the window gets no
    // WM_MOVING or WM_EXITSIZEMOVE.
    if (CurrentWinBackend().StartMoveSize(window, hit)) {
        EndCaptureWithin(window);
        return;
    }
    RECT start{};
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return;
        start = w->rect;
    }
    // The limits stay zero for a caption drag, so the minimum checks below never change the
    // rectangle. An edge drag asks the procedure for ptMinTrackSize, and it stays zero if nobody
    // answers.
    MINMAXINFO limits{};
    if (hit != HTCAPTION)
        SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // Each offset is measured from the position of the message that began the drag and applied to
    // the starting rectangle, so steps never add up rounding errors.
    POINT from = LastMessagePos();
    MSG msg;
    for (;;) {
        // When no mouse input is queued, the loop waits for more; if the wait fails, the loop ends
        // as if the button had been released.
        if (!TakeQueuedMouseInput(&msg)) {
            if (!CurrentWinBackend().WaitForMouseInput())
                break;
            continue;
        }
        LONG dx = msg.pt.x - from.x, dy = msg.pt.y - from.y;
        RECT r{start.left + (edges->left ? dx : 0), start.top + (edges->top ? dy : 0),
               start.right + (edges->right ? dx : 0), start.bottom + (edges->bottom ? dy : 0)};
        // The dragged edge is pulled back to the minimum. With ptMinTrackSize.x 200, dragging the
        // left edge of {0,0,300,...} by +150 gives width 150, so r.left becomes 300 - 200 = 100.
        if (r.right - r.left < limits.ptMinTrackSize.x) {
            if (edges->left)
                r.left = r.right - limits.ptMinTrackSize.x;
            else
                r.right = r.left + limits.ptMinTrackSize.x;
        }
        if (r.bottom - r.top < limits.ptMinTrackSize.y) {
            if (edges->top)
                r.top = r.bottom - limits.ptMinTrackSize.y;
            else
                r.bottom = r.top + limits.ptMinTrackSize.y;
        }
        // Only caption drags send WM_MOVING, and the procedure may change r before it is applied.
        if (hit == HTCAPTION)
            SendMessageA(window, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        // The release position is applied first, then the capture ends and the loop stops.
        if (msg.message == WM_LBUTTONUP) {
            EndCaptureWithin(window);
            break;
        }
    }
    SendMessageA(window, WM_EXITSIZEMOVE, 0, 0);
}

void MarkDestroyingLocked(Window& w)
{
    // The whole subtree is marked, so a DestroyWindow reached again for any window in it returns
    // TRUE at once.
    w.destroying = true;
    for (HWND child : w.children)
        if (Window* c = Find(child))
            MarkDestroyingLocked(*c);
}

}  // namespace

// Top-level windows keep topmost ones in front; owned windows stay in front of their owner.
void WinState::BringToTopLocked(Window& w)
{
    std::vector<HWND>& siblings = SiblingsLocked(w);
    // The handle is removed first, so reinserting it never leaves a duplicate.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w.handle), siblings.end());
    auto at = siblings.begin();
    // A window that is not topmost goes in front of the first window that is not topmost, that is,
    // behind every topmost one; a topmost window goes to the very front. With [T1, A, B] and T1
    // topmost, raising B gives [T1, B, A].
    if (&siblings == &Reg().topLevel && !(w.exStyle & WS_EX_TOPMOST))
        at = std::find_if(siblings.begin(), siblings.end(), [](HWND h) { return !(Find(h)->exStyle & WS_EX_TOPMOST); });
    siblings.insert(at, w.handle);
    if (&siblings != &Reg().topLevel)
        return;
    // Owned windows are collected in z-order and raised from the back, so they end up in front of
    // their owner in the same order: owned [O1, O2] raises O2, then O1. Each recursive call raises
    // their own owned windows too.
    std::vector<HWND> owned;
    for (HWND h : siblings)
        if (Find(h)->owner == w.handle)
            owned.push_back(h);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        BringToTopLocked(*Find(*it));
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA) || windowClass->lpszClassName == nullptr ||
        windowClass->lpszClassName[0] == '\0')
        return 0;
    std::lock_guard<std::mutex> lock(Mutex());
    std::string key = LowerName(windowClass->lpszClassName);
    // A name that matches an existing one apart from case fails with ERROR_CLASS_ALREADY_EXISTS.
    if (Reg().classes.count(key) != 0) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto record = std::make_unique<WindowClass>();
    record->name = windowClass->lpszClassName;
    record->info = *windowClass;
    // The stored name pointer is pointed at the record's own string, which the unique_ptr keeps at
    // a fixed address, so the caller's buffer may go away. The menu name is not kept.
    record->info.lpszClassName = record->name.c_str();
    record->info.lpszMenuName = nullptr;
    Reg().classes[key] = std::move(record);
    // The atom is 0xC000 plus the number of classes, so the first class gets 0xC001.
    return static_cast<ATOM>(0xC000 + Reg().classes.size());
}

BOOL GetClassInfoExA(HINSTANCE, LPCSTR className, WNDCLASSEXA* out)
{
    if (className == nullptr || out == nullptr)
        return FALSE;
    std::lock_guard<std::mutex> lock(Mutex());
    auto it = Reg().classes.find(LowerName(className));
    if (it == Reg().classes.end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    *out = it->second->info;
    return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID createParams)
{
    if (className == nullptr)
        return nullptr;
    // CW_USEDEFAULT in x resets both x and y, and in width resets both width and height.
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (width == CW_USEDEFAULT)
        width = height = 0;
    HWND handle = nullptr;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Registry& reg = Reg();
        auto cls = reg.classes.find(LowerName(className));
        if (cls == reg.classes.end()) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        Window* parentWindow = Find(parent);
        // Creation fails for a parent handle that is not registered, and for WS_CHILD with no
        // parent.
        if ((parent != nullptr && parentWindow == nullptr) || ((style & WS_CHILD) && parentWindow == nullptr)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        auto w = std::make_shared<Window>();
        // Handles are counter values stepped by 4, not addresses, and are only used as keys.
        handle = reinterpret_cast<HWND>(reg.nextHandle);
        reg.nextHandle += 4;
        w->handle = handle;
        w->windowClass = cls->second.get();
        w->procedure = cls->second->info.lpfnWndProc;
        // WS_VISIBLE is removed here and applied through ShowWindow once creation is done, so the
        // window is not shown before WM_CREATE.
        w->style = style & ~WS_VISIBLE;
        w->exStyle = exStyle;
        w->menu = menu;
        w->instance = instance;
        // For a child the parent argument is its parent; otherwise the argument's top-level window
        // becomes the owner.
        if (style & WS_CHILD)
            w->parent = parent;
        else
            w->owner = TopLevelOf(parent);
        // Negative sizes are clamped to zero, and the client area equals the rectangle until
        // WM_NCCALCSIZE answers.
        w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
        w->client = w->rect;
        w->queue = CurrentQueue();
        reg.windows[handle] = w;
        // A new child goes to the back of its parent's list, while a top-level window is brought
        // to the front.
        if (style & WS_CHILD)
            parentWindow->children.push_back(handle);
        else
            BringToTopLocked(*w);
    }
    CurrentWinBackend().WindowCreated(handle);

    CREATESTRUCTA create{createParams, instance, menu, parent, std::max(height, 0), std::max(width, 0), y, x,
                         static_cast<LONG>(style), title, className, exStyle};
    // If WM_NCCREATE returns FALSE, the window gets WM_NCDESTROY without WM_DESTROY and is
    // forgotten.
    if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        SendMessageA(handle, WM_NCDESTROY, 0, 0);
        std::lock_guard<std::mutex> lock(Mutex());
        ForgetLocked(handle);
        return nullptr;
    }
    RECT client{};
    {
        std::lock_guard<std::mutex> lock(Mutex());
        if (Window* w = Find(handle))
            client = w->rect;
    }
    // With wParam FALSE, lParam is a single RECT that comes back as the client area.
    SendMessageA(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    {
        std::lock_guard<std::mutex> lock(Mutex());
        if (Window* w = Find(handle)) {
            w->client = client;
            RefitPixelsLocked(*w);
        }
    }
    // A result of -1 from WM_CREATE destroys the window, and creation returns null.
    if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // The procedure may have destroyed the window during WM_CREATE.
    if (!IsWindow(handle))
        return nullptr;
    // The first WM_SIZE and WM_MOVE are always sent, even with a size of 0 by 0.
    SendMessageA(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
    if (style & WS_VISIBLE)
        ShowWindow(handle, SW_SHOW);
    return IsWindow(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND window)
{
    std::vector<HWND> owned;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // Only the thread that owns the window can destroy it.
        if (!IsOwnedByCurrentThread(*w))
            return FALSE;
        if (w->destroying)
            return TRUE;
        MarkDestroyingLocked(*w);
        // Every handle in the top-level list is assumed to be registered.
        for (HWND top : Reg().topLevel)
            if (Find(top)->owner == window)
                owned.push_back(top);
    }
    // Owned windows go first, as on Windows.
    for (HWND h : owned)
        DestroyWindow(h);
    // The window is hidden the same way SetVisible hides it, cursor test first, before its tree is
    // torn down.
    bool uncovers = false;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        if (Window* w = Find(window)) {
            uncovers = IsUnderCursorLocked(window);
            InvalidateUncoveredLocked(*w, w->rect, nullptr);
            w->style &= ~WS_VISIBLE;
        }
    }
    HandOverInput(window);
    DestroyTree(window);
    if (uncovers)
        InputPointerUncovered();
    return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // Takes the title from the create structure; returning TRUE lets creation go on.
        if (create != nullptr && create->lpszName != nullptr) {
            std::lock_guard<std::mutex> lock(Mutex());
            if (Window* w = Find(window))
                w->text = create->lpszName;
        }
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    // Only the client area is reported, as HTCLIENT, so caption and edge codes must come from the
    // window's own procedure. The right and bottom edges are exclusive: with a client area at
    // screen {10,30,110,130}, the point (110,50) gives HTNOWHERE.
    case WM_NCHITTEST: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return HTNOWHERE;
        RECT client = ScreenClientLocked(*w);
        bool inside = p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom;
        return inside ? HTCLIENT : HTNOWHERE;
    }
    case WM_SETCURSOR: {
        HWND parent = nullptr;
        HCURSOR cursor = nullptr;
        {
            std::lock_guard<std::mutex> lock(Mutex());
            Window* w = Find(window);
            if (w == nullptr)
                return FALSE;
            parent = w->parent;
            cursor = w->windowClass->info.hCursor;
        }
        // The parent is asked first and wins if it returns TRUE; the class cursor is set only over
        // the client area.
        if (parent != nullptr && SendMessageA(parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (LOWORD(lParam) == HTCLIENT && cursor != nullptr) {
            ExchangeCursor(cursor);
            return TRUE;
        }
        return FALSE;
    }
    case WM_ACTIVATE:
        // A minimised window is not focused when it is activated.
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(window))
            FocusWindow(window);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_NCLBUTTONDOWN:
        // wParam carries the hit-test code of the press.
        MoveSizeLoop(window, static_cast<int>(wParam));
        return 0;
    case WM_SYSCOMMAND:
        // SC_SIZE plus 1 to 8 names the edge: left, right, top, top-left, top-right, bottom,
        // bottom-left, bottom-right.
        if ((wParam & 0xFFF0) == SC_SIZE) {
            // The mask drops the low four bits, which pick the table entry: SC_SIZE + 6 is 0xF006
            // and gives kSizeEdges[5], HTBOTTOM.
            const int kSizeEdges[] = {HTLEFT, HTRIGHT, HTTOP, HTTOPLEFT, HTTOPRIGHT, HTBOTTOM, HTBOTTOMLEFT, HTBOTTOMRIGHT};
            WPARAM edge = wParam & 0xF;
            if (edge >= 1 && edge <= 8)
                MoveSizeLoop(window, kSizeEdges[edge - 1]);
        }
        return 0;
    case WM_PAINT: {
        // Windows that draw nothing get an empty BeginPaint and EndPaint pair.
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_IME_COMPOSITION:
    case WM_IME_CHAR:
        return DefaultImeMessage(window, message, wParam, lParam);
    case WM_ERASEBKGND:
        return EraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_PRINT:
        return PrintWindowParts(window, reinterpret_cast<HDC>(wParam), lParam);
    case WM_SETICON:
    case WM_GETICON: {
        HICON previous = nullptr;
        {
            std::lock_guard<std::mutex> lock(Mutex());
            Window* w = Find(window);
            if (w == nullptr)
                return 0;
            // Each icon size has one slot. WM_GETICON returns before anything changes, and
            // WM_SETICON stores the new icon, tells the backend and returns the previous one.
            HICON& slot = w->icons[wParam == ICON_BIG ? 1 : 0];
            previous = slot;
            if (message == WM_GETICON)
                return reinterpret_cast<LRESULT>(previous);
            slot = reinterpret_cast<HICON>(lParam);
        }
        CurrentWinBackend().WindowIconChanged(window);
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_MOUSEWHEEL:
    // Wheel messages pass up to the parent; a top-level window returns 0.
    case WM_MOUSEHWHEEL: {
        HWND parent = nullptr;
        {
            std::lock_guard<std::mutex> lock(Mutex());
            if (Window* w = Find(window))
                parent = w->parent;
        }
        return parent != nullptr ? SendMessageA(parent, message, wParam, lParam) : 0;
    }
    default:
        return 0;
    }
}

static bool ReadLongLocked(const Window& w, int index, LONG_PTR* out)
{
    // An unknown index returns false, so the setter changes nothing and returns 0.
    switch (index) {
    case GWLP_WNDPROC:
        *out = reinterpret_cast<LONG_PTR>(w.procedure);
        return true;
    case GWL_STYLE:
        *out = static_cast<LONG>(w.style);
        return true;
    case GWL_EXSTYLE:
        *out = static_cast<LONG>(w.exStyle);
        return true;
    case GWLP_USERDATA:
        *out = w.userData;
        return true;
    default:
        return false;
    }
}

LONG_PTR GetWindowLongPtrA(HWND window, int index)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Window* w = Find(window);
    LONG_PTR value = 0;
    // An unknown window sets the last error, while an unknown index returns 0 without setting one.
    if (w == nullptr)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    else
        ReadLongLocked(*w, index, &value);
    return value;
}

// The style words are stored whole, WS_VISIBLE included, as on Windows.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value)
{
    LONG_PTR previous = 0;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (!ReadLongLocked(*w, index, &previous))
            return 0;
        if (index == GWLP_WNDPROC)
            w->procedure = reinterpret_cast<WNDPROC>(value);
        else if (index == GWL_STYLE)
            w->style = static_cast<DWORD>(value);
        else if (index == GWL_EXSTYLE)
            w->exStyle = static_cast<DWORD>(value);
        else
            w->userData = value;
    }
    // Only style changes tell the backend; a new procedure or new user data changes nothing it
    // shows.
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        NotifyPlaced(window);
    return previous;
}

LONG GetWindowLongA(HWND window, int index)
{
    if (index == GWLP_WNDPROC)  // a procedure does not fit 32 bits
        return 0;
    return static_cast<LONG>(GetWindowLongPtrA(window, index));
}

LONG SetWindowLongA(HWND window, int index, LONG value)
{
    if (index == GWLP_WNDPROC)
        return 0;
    // Sign-extended: user data keeps its sign, and the style words are stored as DWORDs anyway.
    return static_cast<LONG>(SetWindowLongPtrA(window, index, static_cast<LONG_PTR>(value)));
}

BOOL IsWindow(HWND window)
{
    std::lock_guard<std::mutex> lock(Mutex());
    return Find(window) != nullptr;
}

BOOL IsWindowVisible(HWND window)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Window* w = Find(window);
    return w != nullptr && IsVisibleLocked(*w);
}

// An unknown window reads as style 0, so both tests give FALSE for it.
BOOL IsZoomed(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_MAXIMIZE) != 0; }

BOOL IsIconic(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_MINIMIZE) != 0; }

HWND GetWindow(HWND window, UINT relation)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Window* w = Find(window);
    if (w == nullptr)
        return nullptr;
    if (relation == GW_OWNER)
        return w->owner;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    // The front of the list is the frontmost window, so GW_HWNDNEXT gives the next one behind and
    // GW_HWNDLAST the one at the back.
    const std::vector<HWND>& siblings = SiblingsLocked(*w);
    auto at = std::find(siblings.begin(), siblings.end(), window);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return at + 1 < siblings.end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV:
        return at != siblings.begin() ? *(at - 1) : nullptr;
    default:
        return nullptr;
    }
}

// As on Windows: the parent of a child window, the owner of a pop-up, otherwise none.
HWND GetParent(HWND window)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Window* w = Find(window);
    if (w == nullptr)
        return nullptr;
    if (w->style & WS_CHILD)
        return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

BOOL ShowWindow(HWND window, int command)
{
    bool wasVisible = false, child = false;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return FALSE;
        // This tests the window's own WS_VISIBLE bit, not whether its ancestors are shown.
        wasVisible = (w->style & WS_VISIBLE) != 0;
        child = w->parent != nullptr;
    }
    bool activate = false;
    switch (command) {
    case SW_HIDE:
        if (wasVisible)
            SetVisible(window, false, true);
        // SW_HIDE returns the previous visibility, and does nothing for a window already hidden.
        return wasVisible;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        ChangeShowState(window, 0);
        activate = true;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        // Every minimise command skips activation; ChangeShowState already activates another
        // window.
        ChangeShowState(window, WS_MINIMIZE);
        break;
    case SW_SHOWMAXIMIZED:
        ChangeShowState(window, WS_MAXIMIZE);
        activate = true;
        break;
    case SW_SHOW:
        activate = true;
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        break;
    default:
        return FALSE;
    }
    // The show state changes before the window becomes visible, so it first appears at its new
    // rectangle.
    if (!wasVisible && IsWindow(window))
        SetVisible(window, true, true);
    // Child windows are never activated here, only top-level ones.
    if (activate && !child && IsWindowVisible(window))
        ActivateWindow(window, WA_ACTIVE);
    return wasVisible;
}

// Fails as on Windows: for a window already in the asked state, for a slide without a
// direction, or from another thread.
BOOL AnimateWindow(HWND window, DWORD, DWORD flags)
{
    const DWORD kDirections = 0xF;
    bool hide = (flags & AW_HIDE) != 0;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        // The duration is ignored and no animation runs. Showing an already visible window fails
        // because visible true differs from hide false, and hiding a hidden one fails the same
        // way.
        if (w == nullptr || !IsOwnedByCurrentThread(*w) || ((w->style & WS_VISIBLE) != 0) != hide ||
            ((flags & AW_SLIDE) && !(flags & kDirections)))
            return FALSE;
    }
    ShowWindow(window, hide ? SW_HIDE : (flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA);
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    RECT rect{};
    bool child = false;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return FALSE;
        rect = w->rect;
        child = w->parent != nullptr;
        if (!(flags & SWP_NOZORDER)) {
            Window* after = Find(insertAfter);
            std::vector<HWND>& siblings = SiblingsLocked(*w);
            // insertAfter is used only when it is another window in the same list; a null
            // insertAfter brings the window to the top, and any other value leaves the order
            // alone.
            if (after != nullptr && after != w && &SiblingsLocked(*after) == &siblings) {
                siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
                // insertAfter is looked up again after the erase has shifted the list, and the
                // window goes just behind it.
                siblings.insert(std::find(siblings.begin(), siblings.end(), insertAfter) + 1, window);
            } else if (insertAfter == nullptr) {
                BringToTopLocked(*w);
            }
        }
    }
    if (!(flags & SWP_NOMOVE)) {
        // A move keeps the size: the far edges shift by the same amount as the origin.
        rect.right += x - rect.left;
        rect.bottom += y - rect.top;
        rect.left = x;
        rect.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        // The size is measured from the new origin, and negative sizes become zero.
        rect.right = rect.left + std::max(width, 0);
        rect.bottom = rect.top + std::max(height, 0);
    }
    // Place runs even when nothing changed, and then sends nothing but still calls NotifyPlaced.
    Place(window, rect, flags, false);
    // Visibility changes after the move and without WM_SHOWWINDOW.
    if (flags & SWP_HIDEWINDOW)
        SetVisible(window, false, false);
    if (flags & SWP_SHOWWINDOW)
        SetVisible(window, true, false);
    if (!(flags & SWP_NOACTIVATE) && !child && IsWindowVisible(window))
        ActivateWindow(window, WA_ACTIVE);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL)
{
    // The repaint flag is ignored, and the z-order and activation are left alone.
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL GetWindowRect(HWND window, LPRECT out)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Window* w = Find(window);
    if (w == nullptr || out == nullptr)
        return FALSE;
    *out = ScreenRectLocked(*w);
    return TRUE;
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags)
{
    RECT r{};
    if (!GetWindowRect(window, &r))
        return nullptr;
    // The window's centre picks the monitor, as MaximizedRect does with the restored rectangle.
    return MonitorFromPoint(POINT{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2}, flags);
}

BOOL GetClientRect(HWND window, LPRECT out)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Window* w = Find(window);
    if (w == nullptr || out == nullptr)
        return FALSE;
    *out = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

static BOOL MoveByClientOrigin(HWND window, LPPOINT point, int direction)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Window* w = Find(window);
    if (w == nullptr || point == nullptr)
        return FALSE;
    RECT client = ScreenClientLocked(*w);
    // A direction of +1 adds the client area's screen origin and -1 subtracts it: with the client
    // area at (100,50), the client point (5,5) becomes (105,55).
    point->x += direction * client.left;
    point->y += direction * client.top;
    return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point) { return MoveByClientOrigin(window, point, 1); }

BOOL ScreenToClient(HWND window, LPPOINT point) { return MoveByClientOrigin(window, point, -1); }

BOOL SetWindowFullScreen(HWND window, BOOL fullScreen)
{
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        // Only top-level windows can go full screen.
        if (w == nullptr || Find(w->parent) != nullptr)
            return FALSE;
        w->fullScreen = fullScreen != FALSE;
    }
    NotifyPlaced(window);
    return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    BOOL wasDisabled = FALSE;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return FALSE;
        wasDisabled = (w->style & WS_DISABLED) != 0;
        // The return value is the previous disabled state, not whether the call succeeded.
        w->style = enable ? (w->style & ~WS_DISABLED) : (w->style | WS_DISABLED);
    }
    // Input leaves the window only when it is disabled, after the mutex is released.
    if (!enable)
        LoseInput(window);
    return wasDisabled;
}

BOOL SetWindowTextA(HWND window, LPCSTR text)
{
    // A null text is stored as an empty string, and the backend gets the copy after the lock is
    // released.
    std::string copy = text != nullptr ? text : "";
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        if (w == nullptr)
            return FALSE;
        w->text = copy;
    }
    CurrentWinBackend().WindowTitleChanged(window, copy.c_str());
    return TRUE;
}

// Copies at most size - 1 bytes and never ends inside a UTF-8 sequence.
int GetWindowTextA(HWND window, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    std::lock_guard<std::mutex> lock(Mutex());
    Window* w = Find(window);
    // An unknown window yields an empty string and returns 0.
    size_t length = w != nullptr ? std::min(w->text.size(), static_cast<size_t>(size - 1)) : 0;
    // Steps back over continuation bytes (10xxxxxx) to cut before a whole character. For "aé" (61
    // C3 A9) with size 3, the length starts at 2, but byte 2 is A9, so it drops to 1 and the
    // result is "a".
    if (w != nullptr && length < w->text.size())
        while (length > 0 && (static_cast<unsigned char>(w->text[length]) & 0xC0) == 0x80)
            --length;
    if (length > 0)
        std::memcpy(buffer, w->text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}
