/*
 * Implements the Win32 input calls on the registry shared with the window state and guarded by its
 * mutex: activation, focus, capture, key-state tables, cursor position and mouse tracking. The
 * back ends report raw input through the WinState Input functions, which update the registry,
 * choose a target and post the Win32 message to that window's queue. Mouse input goes to the
 * capture window, else the window under the cursor; keys go to the focus window, else the active
 * window. Moves also settle leave tracking, and presses detect double clicks from the last click's
 * window, button, time and position.
 */
#include "win32/WinInput.h"

#include "win32/WinMessage.h"
#include "win32/WinWindowState.h"

#include <cstdlib>

using namespace WinState;

namespace {

// This is the hover time in milliseconds used when a request passes 0xFFFFFFFF.
const DWORD kDefaultHoverTime = 400;

}  // namespace

HWND SetActiveWindow(HWND window)
{
    HWND old = nullptr;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(window);
        // Only a top-level window owned by the calling thread can be activated; any other window
        // returns null and changes nothing.
        if (w == nullptr || !IsOwnedByCurrentThread(*w) || w->parent != nullptr)
            return nullptr;
        old = Reg().active;
    }
    // Activation runs after the mutex is released, because it sends messages; the returned window
    // is the one read before it.
    ActivateWindow(window, WA_ACTIVE);
    return old;
}

HWND SetFocus(HWND window) { return FocusWindow(window); }

HWND SetCapture(HWND window)
{
    HWND old = nullptr;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        if (Find(window) == nullptr)
            return nullptr;
        old = Reg().capture;
        // The capture changes under the lock. The window losing it hears WM_CAPTURECHANGED
        // afterwards, with the new capture window in lParam; setting the same window again sends
        // nothing.
        Reg().capture = window;
    }
    if (old != nullptr && old != window)
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return old;
}

BOOL ReleaseCapture()
{
    DropCapture();
    return TRUE;
}

HWND GetCapture()
{
    std::lock_guard<std::mutex> lock(Mutex());
    return Reg().capture;
}

SHORT GetKeyState(int virtualKey)
{
    std::lock_guard<std::mutex> lock(Mutex());
    // Masking to the low byte makes any int a valid index into the 256-entry table.
    BYTE state = Reg().keys[virtualKey & 0xFF];
    // In the stored byte, 0x80 means down and 0x01 means toggled. A byte of 0x81 gives 0x8001,
    // which is negative as a SHORT.
    return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey)
{
    std::lock_guard<std::mutex> lock(Mutex());
    // The async table carries no toggle bit, so only bit 15 can be set.
    return static_cast<SHORT>((Reg().asyncKeys[virtualKey & 0xFF] & 0x80) ? 0x8000 : 0);
}

BOOL GetCursorPos(LPPOINT point)
{
    if (point == nullptr)
        return FALSE;
    std::lock_guard<std::mutex> lock(Mutex());
    *point = Reg().cursorPos;
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) { return ExchangeCursor(cursor); }

// A leave request for a window the cursor is not over is answered at once, as on Windows.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* request)
{
    // cbSize must match exactly, or the request is refused.
    if (request == nullptr || request->cbSize != sizeof(TRACKMOUSEEVENT))
        return FALSE;
    std::lock_guard<std::mutex> lock(Mutex());
    Registry& reg = Reg();
    Window* w = Find(request->hwndTrack);
    if (w == nullptr)
        return FALSE;
    if (request->dwFlags & TME_LEAVE) {
        // The leave is armed only while the cursor is over this window; PostMoveAtCursorLocked
        // later posts it and disarms it.
        if (WindowAtLocked(reg.cursorPos) == w->handle)
            w->trackFlags |= TME_LEAVE;
        else
            PostLocked(*w->queue, MSG{w->handle, WM_MOUSELEAVE, 0, 0, NowLocked(), reg.cursorPos});
    }
    if (request->dwFlags & TME_HOVER) {
        w->trackFlags |= TME_HOVER;
        w->hoverTime = request->dwHoverTime == 0xFFFFFFFF ? kDefaultHoverTime : request->dwHoverTime;
        // The hover timing restarts from now, and threads waiting on the window's queue are woken
        // so the new request is seen without further input.
        reg.lastMoveTime = NowLocked();
        w->queue->wake.notify_all();
    }
    return TRUE;
}

// The input system: routes input from the back ends and the test API into the queues.
namespace {

// A second press counts as a double click within 500 ms of the first and within 2 pixels of it on
// each axis.
const DWORD kDoubleClickTime = 500;
const LONG kDoubleClickDistance = 2;

bool InClient(const Window& w, POINT p)
{
    // The client rectangle is in screen coordinates, with right and bottom exclusive.
    RECT r = ScreenClientLocked(w);
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Input over no window is queued for the active window's thread with no window: nothing
// receives it, but a move or size loop running there follows it.
void PostInputLocked(HWND target, UINT message, WPARAM wParam, bool captured)
{
    // The message keeps the null target while it is queued on the active window's thread. lParam
    // is 0; the position travels in the message's point.
    Window* w = Find(target != nullptr ? target : Reg().active);
    if (w != nullptr)
        PostLocked(*w->queue, MSG{target, message, wParam, 0, NowLocked(), Reg().cursorPos}, true, captured);
}

// A move at the cursor: windows tracking the leave that it is no longer over hear of it, and
// the capture window, else the window under the cursor, gets WM_MOUSEMOVE.
void PostMoveAtCursorLocked()
{
    Registry& reg = Reg();
    HWND under = WindowAtLocked(reg.cursorPos);
    for (auto& entry : reg.windows) {
        Window& w = *entry.second;
        // A leave fires when another window is under the cursor, or when the cursor leaves the
        // client area of this same window. Clearing trackFlags also cancels a pending hover.
        if ((w.trackFlags & TME_LEAVE) && (under != w.handle || !InClient(w, reg.cursorPos))) {
            w.trackFlags = 0;
            PostLocked(*w.queue, MSG{w.handle, WM_MOUSELEAVE, 0, 0, NowLocked(), reg.cursorPos});
        }
    }
    HWND target = reg.capture != nullptr ? reg.capture : under;
    PostInputLocked(target, WM_MOUSEMOVE, MouseKeyFlagsLocked(), reg.capture != nullptr);
}

}  // namespace

void WinState::InputMouseMove(int x, int y)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Registry& reg = Reg();
    reg.cursorPos = POINT{x, y};
    // lastMoveTime is the start that hover timing measures from.
    reg.lastMoveTime = NowLocked();
    PostMoveAtCursorLocked();
}

// The cursor rests, so hovering goes on timing from the last real move.
void WinState::InputPointerUncovered()
{
    std::lock_guard<std::mutex> lock(Mutex());
    PostMoveAtCursorLocked();
}

void WinState::InputMouseButton(int button, bool down)
{
    // Buttons other than these three are ignored. The message arithmetic below relies on the
    // Windows order down, up, double click (press, press + 1, press + 2).
    UINT press = button == VK_LBUTTON ? WM_LBUTTONDOWN : button == VK_RBUTTON ? WM_RBUTTONDOWN
                                                        : button == VK_MBUTTON ? WM_MBUTTONDOWN : 0;
    if (press == 0)
        return;
    std::lock_guard<std::mutex> lock(Mutex());
    Registry& reg = Reg();
    reg.asyncKeys[button] = down ? 0x80 : 0;
    bool captured = reg.capture != nullptr;
    HWND target = captured ? reg.capture : WindowAtLocked(reg.cursorPos);
    Window* w = Find(target);
    UINT message = down ? press : press + 1;
    // Releases and presses over no window leave the click history unchanged.
    if (down && w != nullptr) {
        DWORD now = NowLocked();
        // Two left presses on a CS_DBLCLKS window 300 ms and 1 pixel apart make the second one
        // WM_LBUTTONDBLCLK. A third press sees lastClickWasDouble and stays a plain down, so three
        // fast clicks never give two double clicks.
        bool isDouble = (w->windowClass->info.style & CS_DBLCLKS) && !reg.lastClickWasDouble &&
                        reg.lastClickWindow == target && reg.lastClickMessage == press &&
                        now - reg.lastClickTime <= kDoubleClickTime &&
                        std::labs(reg.cursorPos.x - reg.lastClickPos.x) <= kDoubleClickDistance &&
                        std::labs(reg.cursorPos.y - reg.lastClickPos.y) <= kDoubleClickDistance;
        if (isDouble)
            message = press + 2;
        reg.lastClickWasDouble = isDouble;
        reg.lastClickWindow = target;
        reg.lastClickMessage = press;
        reg.lastClickTime = now;
        reg.lastClickPos = reg.cursorPos;
    }
    PostInputLocked(target, message, MouseKeyFlagsLocked(), captured);
}

void WinState::InputMouseButtonReleasedElsewhere(int button)
{
    std::lock_guard<std::mutex> lock(Mutex());
    // Only the async state is cleared; nothing is posted, and GetKeyState keeps its last value.
    Reg().asyncKeys[button & 0xFF] = 0;
}

void WinState::InputMouseWheel(int delta, bool horizontal)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Registry& reg = Reg();
    bool captured = reg.capture != nullptr;
    HWND target = captured ? reg.capture : WindowAtLocked(reg.cursorPos);
    // The delta sits as 16 bits in the high word: -120 becomes 0xFF88 there, with the mouse key
    // flags in the low word.
    WPARAM wParam = (static_cast<WPARAM>(static_cast<WORD>(delta)) << 16) | MouseKeyFlagsLocked();
    PostInputLocked(target, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, wParam, captured);
}

void WinState::InputKey(int virtualKey, bool down, bool textFollows)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Registry& reg = Reg();
    BYTE& state = reg.asyncKeys[virtualKey & 0xFF];
    // The previous state fills bit 30, so an auto-repeated press reports 1 there.
    bool wasDown = (state & 0x80) != 0;
    state = down ? 0x80 : 0;
    // Alt also counts when the key itself is Alt, so pressing Alt posts a system key.
    bool alt = (reg.asyncKeys[VK_MENU] & 0x80) || virtualKey == VK_MENU;
    bool control = (reg.asyncKeys[VK_CONTROL] & 0x80) != 0;
    HWND target = reg.focus != nullptr ? reg.focus : reg.active;
    Window* w = Find(target);
    if (w == nullptr) {
        // No message will carry this change to GetKeyState: it takes it now, so a key released
        // while no window of ours had the keyboard does not stay down there.
        reg.keys[virtualKey & 0xFF] = static_cast<BYTE>((reg.keys[virtualKey & 0xFF] & 0x01) | (down ? 0x80 : 0));
        return;
    }
    // A key is a system key when Alt is down without Control, or when no window has focus and the
    // active window receives it.
    bool system = (alt && !control) || reg.focus == nullptr;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Bit 0 is a repeat count of one, bit 29 is Alt, bit 30 is the previous state and bit 31 is
    // set on release; kKeyTextFollows is added when textFollows is set.
    DWORD bits = 1u | (alt ? 1u << 29 : 0) | (wasDown ? 1u << 30 : 0) | (down ? 0 : 1u << 31) |
                 (textFollows ? static_cast<DWORD>(kKeyTextFollows) : 0);
    PostLocked(*w->queue, MSG{target, message, static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(bits), NowLocked(), reg.cursorPos});
}

void WinState::InputCharacter(WCHAR character)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Registry& reg = Reg();
    HWND target = reg.focus != nullptr ? reg.focus : reg.active;
    if (Window* w = Find(target))
        PostLocked(*w->queue, MSG{target, WM_CHAR, character, 1, NowLocked(), reg.cursorPos});
}
