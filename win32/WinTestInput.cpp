#include "win32/WinTestInput.h"

#include "win32/WinMessage.h"
#include "win32/WinWindowState.h"

#include <cstdlib>
#include <set>

using namespace WinState;

namespace {

const DWORD kDoubleClickTime = 500;
const LONG kDoubleClickDistance = 2;

bool InClient(const Window& w, POINT p)
{
    RECT r = ScreenClientLocked(w);
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Input over no window is queued for the active window's thread with no window: nothing
// receives it, but a move or size loop running there follows it.
void PostInputLocked(HWND target, UINT message, WPARAM wParam, bool captured)
{
    Window* w = Find(target != nullptr ? target : Reg().active);
    if (w != nullptr)
        PostLocked(*w->queue, MSG{target, message, wParam, 0, NowLocked(), Reg().cursorPos}, true, captured);
}

void WakeAllLocked()
{
    std::set<Queue*> queues;
    for (auto& entry : Reg().windows)
        queues.insert(entry.second->queue.get());
    for (Queue* q : queues)
        q->wake.notify_all();
}

}  // namespace

void Win32Test::MouseMove(int x, int y)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Registry& reg = Reg();
    reg.cursorPos = POINT{x, y};
    reg.lastMoveTime = NowLocked();
    HWND under = WindowAtLocked(reg.cursorPos);
    for (auto& entry : reg.windows) {
        Window& w = *entry.second;
        if ((w.trackFlags & TME_LEAVE) && (under != w.handle || !InClient(w, reg.cursorPos))) {
            w.trackFlags = 0;
            PostLocked(*w.queue, MSG{w.handle, WM_MOUSELEAVE, 0, 0, NowLocked(), reg.cursorPos});
        }
    }
    HWND target = reg.capture != nullptr ? reg.capture : under;
    PostInputLocked(target, WM_MOUSEMOVE, MouseKeyFlagsLocked(), reg.capture != nullptr);
}

void Win32Test::MouseButton(int button, bool down)
{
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
    if (down && w != nullptr) {
        DWORD now = NowLocked();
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

void Win32Test::MouseClick(int x, int y, int button)
{
    MouseMove(x, y);
    MouseButton(button, true);
    MouseButton(button, false);
}

void Win32Test::MouseWheel(int delta, bool horizontal)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Registry& reg = Reg();
    bool captured = reg.capture != nullptr;
    HWND target = captured ? reg.capture : WindowAtLocked(reg.cursorPos);
    WPARAM wParam = (static_cast<WPARAM>(static_cast<WORD>(delta)) << 16) | MouseKeyFlagsLocked();
    PostInputLocked(target, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, wParam, captured);
}

void Win32Test::Key(int virtualKey, bool down)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Registry& reg = Reg();
    BYTE& state = reg.asyncKeys[virtualKey & 0xFF];
    bool wasDown = (state & 0x80) != 0;
    state = down ? 0x80 : 0;
    bool alt = (reg.asyncKeys[VK_MENU] & 0x80) || virtualKey == VK_MENU;
    bool control = (reg.asyncKeys[VK_CONTROL] & 0x80) != 0;
    HWND target = reg.focus != nullptr ? reg.focus : reg.active;
    Window* w = Find(target);
    if (w == nullptr)
        return;
    bool system = (alt && !control) || reg.focus == nullptr;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    DWORD bits = 1u | (alt ? 1u << 29 : 0) | (wasDown ? 1u << 30 : 0) | (down ? 0 : 1u << 31);
    PostLocked(*w->queue, MSG{target, message, static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(bits), NowLocked(), reg.cursorPos});
}

void Win32Test::TypeCharacter(WCHAR character)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Registry& reg = Reg();
    HWND target = reg.focus != nullptr ? reg.focus : reg.active;
    if (Window* w = Find(target))
        PostLocked(*w->queue, MSG{target, WM_CHAR, character, 1, NowLocked(), reg.cursorPos});
}

int Win32Test::PumpMessages()
{
    // A window that never validates would repaint forever; the bound keeps a test finite.
    const int kLimit = 100000;
    int count = 0;
    MSG msg;
    while (count < kLimit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        ++count;
    }
    return count;
}

void Win32Test::SetFakeClock(DWORD now)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Reg().fakeClock = true;
    Reg().clock = now;
    WakeAllLocked();
}

void Win32Test::AdvanceClock(DWORD milliseconds)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Reg().clock = NowLocked() + milliseconds;
    Reg().fakeClock = true;
    WakeAllLocked();
}

void Win32Test::UseRealClock()
{
    std::lock_guard<std::mutex> lock(Mutex());
    Reg().fakeClock = false;
    WakeAllLocked();
}

Win32Test::InputState Win32Test::ReadInputState()
{
    std::lock_guard<std::mutex> lock(Mutex());
    const Registry& reg = Reg();
    return InputState{reg.active, reg.focus, reg.capture, reg.cursor};
}

bool Win32Test::PendingUpdate(HWND window, RECT* out)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Window* w = Find(window);
    if (w == nullptr || !w->updatePending)
        return false;
    if (out != nullptr)
        *out = w->update;
    return true;
}

void Win32Test::ResetInput()
{
    std::lock_guard<std::mutex> lock(Mutex());
    Registry& reg = Reg();
    reg.active = reg.focus = reg.capture = reg.lastClickWindow = nullptr;
    reg.cursor = nullptr;
    reg.cursorPos = POINT{0, 0};
    reg.lastClickWasDouble = false;
    for (BYTE& k : reg.asyncKeys)
        k = 0;
    for (BYTE& k : reg.keys)
        k = 0;
    for (auto& entry : reg.windows)
        entry.second->trackFlags = 0;
}
