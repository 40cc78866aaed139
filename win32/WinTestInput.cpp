/*
 * Test hooks that feed synthetic input to the input system, pump the calling thread's queue, and
 * steer or read the window registry. Each hook touching the registry holds Mutex() for its whole
 * body. The clock hooks then wake every window queue so that waiting threads see the new time.
 */
#include "win32/WinTestInput.h"

#include "win32/WinDesktopTest.h"
#include "win32/WinMessage.h"
#include "win32/WinWindowState.h"

#include <set>

using namespace WinState;

namespace {

// The caller holds Mutex(). The set notifies each queue once, even when several windows share it.
void WakeAllLocked()
{
    std::set<Queue*> queues;
    for (auto& entry : Reg().windows)
        queues.insert(entry.second->queue.get());
    for (Queue* q : queues)
        q->wake.notify_all();
}

}  // namespace

void Win32Test::MouseMove(int x, int y) { InputMouseMove(x, y); }

void Win32Test::MouseButton(int button, bool down) { InputMouseButton(button, down); }

void Win32Test::MouseClick(int x, int y, int button)
{
    MouseMove(x, y);
    MouseButton(button, true);
    MouseButton(button, false);
}

void Win32Test::MouseWheel(int delta, bool horizontal) { InputMouseWheel(delta, horizontal); }

void Win32Test::Key(int virtualKey, bool down) { InputKey(virtualKey, down); }

void Win32Test::TypeCharacter(WCHAR character) { InputCharacter(character); }

int Win32Test::PumpMessages()
{
    // A window that never validates would repaint forever; the bound keeps a test finite.
    const int kLimit = 100000;
    int count = 0;
    MSG msg;
    while (count < kLimit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Re-posting keeps WM_QUIT queued for the test's own loop, and it is not counted.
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
    // NowLocked is read before fakeClock is set, so advancing from the real clock starts at its
    // current reading. A fake clock at 1000 advanced by 250 reads 1250.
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
    // Only registry fields are overwritten; windows losing focus, activation or capture get no
    // message.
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

void Win32Test::ChangeDpi(HWND window, UINT dpi, const RECT& suggested)
{
    RECT rect = suggested;
    // The DPI fills both words of wParam, so 144 gives MAKELONG(144, 144). The suggested rectangle
    // is copied to a local so that lParam points to storage living through the synchronous send.
    SendMessageA(window, WM_DPICHANGED, MAKELONG(static_cast<WORD>(dpi), static_cast<WORD>(dpi)), reinterpret_cast<LPARAM>(&rect));
}
