// The message dispatcher.
//
// [SECTION] Sending: same-thread calls and cross-thread hand-over
// [SECTION] Posting and quitting
// [SECTION] Taking messages: sent, posted and input, quit, paint, hover
// [SECTION] Finishing mouse input: hit test, cursor, activation, client coordinates
// [SECTION] Translating keys to characters
// [SECTION] Dispatching
// [SECTION] Invalidation and painting

#include "win32/WinMessage.h"

#include "win32/WinBackend.h"
#include "win32/WinWindow.h"
#include "win32/WinWindowState.h"

#include <algorithm>
#include <functional>

using namespace WinState;

//-----------------------------------------------------------------------------
// [SECTION] Sending: same-thread calls and cross-thread hand-over
//-----------------------------------------------------------------------------

namespace {

// Runs the messages other threads sent to this one; called with the mutex held.
void RunSentLocked(std::unique_lock<std::mutex>& lock, Queue& queue)
{
    while (!queue.sent.empty()) {
        SentMessage* sent = queue.sent.front();
        queue.sent.pop_front();
        lock.unlock();
        LRESULT result = CallProcedure(sent->window, sent->message, sent->wParam, sent->lParam);
        lock.lock();
        sent->result = result;
        sent->done = true;
        sent->sender->wake.notify_all();
    }
}

}  // namespace

// A message for another thread's window waits until that thread takes messages, as on
// Windows; meanwhile the sender runs what is sent to it, so two threads sending to each
// other do not deadlock.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::unique_lock<std::mutex> lock(Mutex());
    Window* w = Find(window);
    if (w == nullptr)
        return 0;
    if (IsOwnedByCurrentThread(*w)) {
        lock.unlock();
        return CallProcedure(window, message, wParam, lParam);
    }
    std::shared_ptr<Queue> target = w->queue;
    if (!target->alive)
        return 0;
    SentMessage sent{window, message, wParam, lParam, 0, false, CurrentQueue()};
    target->sent.push_back(&sent);
    target->wake.notify_all();
    while (!sent.done) {
        RunSentLocked(lock, *sent.sender);
        if (!sent.done)
            sent.sender->wake.condition.wait(lock);
    }
    return sent.result;
}

//-----------------------------------------------------------------------------
// [SECTION] Posting and quitting
//-----------------------------------------------------------------------------

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard<std::mutex> lock(Mutex());
    std::shared_ptr<Queue> queue;
    if (window == nullptr) {
        queue = CurrentQueue();
    } else if (Window* w = Find(window)) {
        queue = w->queue;
    } else {
        return FALSE;
    }
    if (!queue->alive)
        return FALSE;
    PostLocked(*queue, MSG{window, message, wParam, lParam, NowLocked(), Reg().cursorPos});
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    std::lock_guard<std::mutex> lock(Mutex());
    std::shared_ptr<Queue> queue = CurrentQueue();
    queue->quitPending = true;
    queue->quitCode = static_cast<WPARAM>(exitCode);
    queue->wake.notify_all();
}

//-----------------------------------------------------------------------------
// [SECTION] Taking messages: sent, posted and input, quit, paint, hover
//-----------------------------------------------------------------------------

namespace {

bool CookMouseInput(MSG& msg, bool captured);

bool Matches(const MSG& msg, HWND filter, UINT low, UINT high)
{
    if (filter != nullptr && msg.hwnd != filter)
        return false;
    return (low == 0 && high == 0) || (msg.message >= low && msg.message <= high);
}

// The key state GetKeyState reports follows the input messages as they are taken.
void UpdateKeyStateLocked(const MSG& msg)
{
    BYTE* keys = Reg().keys;
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!(keys[msg.wParam & 0xFF] & 0x80))
            keys[msg.wParam & 0xFF] ^= 0x01;
        keys[msg.wParam & 0xFF] |= 0x80;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        keys[msg.wParam & 0xFF] &= ~0x80;
        break;
    default:
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            const struct { int key; WPARAM flag; } buttons[] = {
                {VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_MBUTTON, MK_MBUTTON}};
            for (const auto& b : buttons)
                keys[b.key] = (msg.wParam & b.flag) ? (keys[b.key] | 0x80) : (keys[b.key] & ~0x80);
        }
        break;
    }
}

// Posts WM_MOUSEHOVER to this thread's windows whose hover request is due; returns how long
// until the next one is due (or a negative value when none waits).
long long PostDueHoversLocked(Queue& queue)
{
    Registry& reg = Reg();
    long long next = -1;
    DWORD now = NowLocked();
    for (auto& entry : reg.windows) {
        Window& w = *entry.second;
        if (w.queue.get() != &queue || !(w.trackFlags & TME_HOVER) || WindowAtLocked(reg.cursorPos) != w.handle)
            continue;
        DWORD rested = now - reg.lastMoveTime;
        if (rested < w.hoverTime) {
            long long wait = w.hoverTime - rested;
            next = next < 0 ? wait : std::min(next, wait);
            continue;
        }
        w.trackFlags &= ~TME_HOVER;
        RECT client = ScreenClientLocked(w);
        LPARAM point = MAKELPARAM(reg.cursorPos.x - client.left, reg.cursorPos.y - client.top);
        PostLocked(queue, MSG{w.handle, WM_MOUSEHOVER, MouseKeyFlagsLocked(), point, now, reg.cursorPos});
    }
    return next;
}

bool TakeMessage(MSG* out, HWND filter, UINT low, UINT high, bool remove, bool wait)
{
    std::unique_lock<std::mutex> lock(Mutex());
    std::shared_ptr<Queue> queue = CurrentQueue();
    if (filter != nullptr && Find(filter) == nullptr)
        filter = nullptr;
    lock.unlock();
    PresentDrawnDCs();  // what held window DCs drew shows before the thread waits or handles more
    CurrentWinBackend().ReadEvents();
    lock.lock();
    for (;;) {
        RunSentLocked(lock, *queue);
        long long hoverWait = PostDueHoversLocked(*queue);

        // Posted messages and input, in arrival order.
        auto it = std::find_if(queue->posted.begin(), queue->posted.end(),
                               [&](const QueuedMessage& q) { return Matches(q.msg, filter, low, high); });
        if (it != queue->posted.end()) {
            if (it->mouseInput && !it->cooked) {
                uint64_t id = it->id;
                MSG msg = it->msg;
                bool captured = it->captured;
                lock.unlock();
                bool keep = CookMouseInput(msg, captured);
                lock.lock();
                auto again = std::find_if(queue->posted.begin(), queue->posted.end(),
                                          [id](const QueuedMessage& q) { return q.id == id; });
                if (again != queue->posted.end()) {
                    if (keep) {
                        again->msg = msg;
                        again->cooked = true;
                    } else {
                        queue->posted.erase(again);
                        queue->lastMessagePos = msg.pt;
                    }
                }
                continue;
            }
            *out = it->msg;
            if (remove) {
                queue->posted.erase(it);
                UpdateKeyStateLocked(*out);
                queue->lastMessagePos = out->pt;
            }
            return true;
        }

        // WM_QUIT comes once every posted message is taken, whatever the filter.
        if (queue->quitPending) {
            *out = MSG{nullptr, WM_QUIT, queue->quitCode, 0, NowLocked(), Reg().cursorPos};
            if (remove)
                queue->quitPending = false;
            return true;
        }

        // WM_PAINT only for an empty queue, oldest window first, until the window validates.
        if (Matches(MSG{filter, WM_PAINT, 0, 0, 0, {}}, filter, low, high)) {
            HWND paint = nullptr;
            for (auto& entry : Reg().windows) {
                Window& w = *entry.second;
                if (w.queue == queue && w.updatePending && IsVisibleLocked(w) && (filter == nullptr || filter == w.handle) &&
                    (paint == nullptr || std::less<HWND>()(w.handle, paint)))
                    paint = w.handle;
            }
            if (paint != nullptr) {
                *out = MSG{paint, WM_PAINT, 0, 0, NowLocked(), Reg().cursorPos};
                return true;
            }
        }

        if (!wait)
            return false;
        CurrentWinBackend().WaitForMessages(lock, queue->wake, hoverWait >= 0 && !Reg().fakeClock ? hoverWait : -1);
        // What the display sent meanwhile becomes input before the queue is looked at again.
        lock.unlock();
        CurrentWinBackend().ReadEvents();
        lock.lock();
    }
}

}  // namespace

bool WinState::TakeQueuedMouseInput(MSG* out)
{
    std::lock_guard<std::mutex> lock(Mutex());
    std::shared_ptr<Queue> queue = CurrentQueue();
    auto it = std::find_if(queue->posted.begin(), queue->posted.end(), [](const QueuedMessage& q) { return q.mouseInput; });
    if (it == queue->posted.end())
        return false;
    *out = it->msg;
    queue->posted.erase(it);
    UpdateKeyStateLocked(*out);
    queue->lastMessagePos = out->pt;
    return true;
}

POINT WinState::LastMessagePos()
{
    std::lock_guard<std::mutex> lock(Mutex());
    return CurrentQueue()->lastMessagePos;
}

BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax)
{
    MSG taken;
    TakeMessage(&taken, window, filterMin, filterMax, true, true);
    if (msg != nullptr)
        *msg = taken;
    return taken.message != WM_QUIT;
}

BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    MSG taken;
    if (!TakeMessage(&taken, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0, false))
        return FALSE;
    if (msg != nullptr)
        *msg = taken;
    return TRUE;
}

//-----------------------------------------------------------------------------
// [SECTION] Finishing mouse input: hit test, cursor, activation, client coordinates
//-----------------------------------------------------------------------------

namespace {

bool IsButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

// Run by the owner thread as it takes a mouse message: the window is asked for its hit
// code and cursor, a press activates its top-level window, and the point becomes client
// coordinates. Input over a disabled window, or outside any client area, is dropped (a
// press on a non-client part becomes WM_NCLBUTTONDOWN). Captured input and the wheel skip
// the hit test. Returns false to drop the message.
bool CookMouseInput(MSG& msg, bool captured)
{
    HWND window = msg.hwnd;
    bool wheel = msg.message == WM_MOUSEWHEEL || msg.message == WM_MOUSEHWHEEL;
    if (!captured && !wheel) {
        HWND top = nullptr;
        bool disabled = false;
        {
            std::lock_guard<std::mutex> lock(Mutex());
            top = TopLevelOf(window);
            Window* w = Find(top);
            disabled = w == nullptr || (w->style & WS_DISABLED);
        }
        if (!IsWindow(window))
            return false;
        if (disabled) {
            SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTERROR, msg.message));
            return false;
        }
        LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(msg.pt.x, msg.pt.y));
        SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(static_cast<int>(hit), msg.message));
        if (IsButtonDown(msg.message)) {
            std::unique_lock<std::mutex> lock(Mutex());
            bool inactive = Reg().active != top;
            lock.unlock();
            if (inactive)
                ActivateWindow(top, WA_CLICKACTIVE);
        }
        if (hit != HTCLIENT) {
            if (msg.message != WM_LBUTTONDOWN || hit <= HTCLIENT)
                return false;
            msg.message = WM_NCLBUTTONDOWN;
            msg.wParam = static_cast<WPARAM>(hit);
            msg.lParam = MAKELPARAM(msg.pt.x, msg.pt.y);
            return true;
        }
    }
    if (wheel) {
        msg.lParam = MAKELPARAM(msg.pt.x, msg.pt.y);
        return IsWindow(window);
    }
    POINT client = msg.pt;
    if (!ScreenToClient(window, &client))
        return false;
    msg.lParam = MAKELPARAM(client.x, client.y);
    return true;
}

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] Translating keys to characters
//-----------------------------------------------------------------------------

namespace {

// The US layout: the character of a key without and with shift.
struct KeyCharacters {
    int key;
    char plain;
    char shifted;
};
const KeyCharacters kKeyCharacters[] = {
    {'0', '0', ')'}, {'1', '1', '!'}, {'2', '2', '@'}, {'3', '3', '#'}, {'4', '4', '$'},
    {'5', '5', '%'}, {'6', '6', '^'}, {'7', '7', '&'}, {'8', '8', '*'}, {'9', '9', '('},
    {VK_SPACE, ' ', ' '}, {VK_TAB, '\t', '\t'}, {VK_RETURN, '\r', '\r'}, {VK_BACK, '\b', '\b'},
    {VK_ESCAPE, 0x1B, 0x1B}, {0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'},
    {0xBE, '.', '>'}, {0xBF, '/', '?'}, {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'},
    {0xDD, ']', '}'}, {0xDE, '\'', '"'},
};

const int kCapsLock = 0x14;

// 0 when the key types nothing. Control with a letter gives the control character.
WCHAR CharacterOfKey(int key, bool shift, bool control, bool capsLock)
{
    if (key >= 'A' && key <= 'Z') {
        if (control)
            return static_cast<WCHAR>(key - 'A' + 1);
        return static_cast<WCHAR>((shift != capsLock) ? key : key - 'A' + 'a');
    }
    if (key >= 0x60 && key <= 0x69)  // numeric keypad
        return control ? 0 : static_cast<WCHAR>('0' + key - 0x60);
    for (const KeyCharacters& k : kKeyCharacters) {
        if (k.key != key)
            continue;
        if (control)
            return key == VK_RETURN ? '\n' : key == VK_BACK ? 0x7F : key == VK_ESCAPE ? 0x1B : 0;
        return static_cast<WCHAR>(shift ? k.shifted : k.plain);
    }
    return 0;
}

}  // namespace

// A key press that types a character puts WM_CHAR at the front of the queue, so it is the
// next message taken.
BOOL TranslateMessage(const MSG* msg)
{
    if (msg == nullptr)
        return FALSE;
    if (msg->message != WM_KEYDOWN)
        return msg->message == WM_KEYUP || msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP;
    if (msg->lParam & kKeyTextFollows)  // the display's input method sends the characters
        return TRUE;
    std::lock_guard<std::mutex> lock(Mutex());
    const BYTE* keys = Reg().keys;
    WCHAR c = CharacterOfKey(static_cast<int>(msg->wParam), (keys[VK_SHIFT] & 0x80) != 0, (keys[VK_CONTROL] & 0x80) != 0,
                             (keys[kCapsLock] & 0x01) != 0);
    if (c != 0) {
        QueuedMessage entry;
        entry.msg = MSG{msg->hwnd, WM_CHAR, c, msg->lParam, msg->time, msg->pt};
        entry.id = Reg().nextMessageId++;
        CurrentQueue()->posted.push_front(entry);
    }
    return TRUE;
}

//-----------------------------------------------------------------------------
// [SECTION] Dispatching
//-----------------------------------------------------------------------------

LRESULT DispatchMessageA(const MSG* msg)
{
    if (msg == nullptr || msg->hwnd == nullptr)
        return 0;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Window* w = Find(msg->hwnd);
        if (w == nullptr || !IsOwnedByCurrentThread(*w))
            return 0;
    }
    return CallProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

//-----------------------------------------------------------------------------
// [SECTION] Invalidation and painting
//-----------------------------------------------------------------------------

// The update area is kept as one rectangle, the union of everything invalidated; a null
// window invalidates every window.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    std::lock_guard<std::mutex> lock(Mutex());
    if (window == nullptr) {
        for (auto& entry : Reg().windows)
            InvalidateLocked(*entry.second, nullptr, erase != FALSE);
        return TRUE;
    }
    Window* w = Find(window);
    if (w == nullptr)
        return FALSE;
    InvalidateLocked(*w, rect, erase != FALSE);
    return TRUE;
}
