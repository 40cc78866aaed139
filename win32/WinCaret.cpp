/*
 * Keeps one process-wide caret record that the caret calls change under the window state's mutex,
 * and only from the thread that owns the caret's window. Each successful change drops the lock and
 * then tells the display back end through CaretChanged. ReadCaret gives tests a copy of the
 * record, which is empty once the caret's window no longer exists.
 */
#include "win32/WinCaret.h"

#include "win32/WinBackend.h"
#include "win32/WinDesktopTest.h"
#include "win32/WinWindowState.h"

using namespace WinState;

namespace {

struct Caret {
    HWND window = nullptr;
    HBITMAP bitmap = nullptr;
    SIZE size{};
    POINT position{};
    int hidden = 0;  // HideCaret calls not yet undone; created hidden
};

// Guarded by the window state's mutex, as the caret belongs to a window.
Caret& TheCaret()
{
    // Allocated once and never deleted, so the record stays valid even during static destruction.
    static Caret* caret = new Caret();
    return *caret;
}

// The caret is the calling thread's to change when its window is one of the thread's.
bool OwnedLocked(HWND window)
{
    Window* w = Find(TheCaret().window);
    // A caret with no window, or whose window Find no longer knows, is owned by nobody, so every
    // change fails.
    return w != nullptr && IsOwnedByCurrentThread(*w) && (window == nullptr || window == w->handle);
}

BOOL Changed(bool done)
{
    // Callers unlock before this, so the back end is notified without the window state's mutex
    // held.
    if (done)
        CurrentWinBackend().CaretChanged();
    return done ? TRUE : FALSE;
}

}  // namespace

BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height)
{
    std::unique_lock<std::mutex> lock(Mutex());
    Window* w = Find(window);
    if (w == nullptr || !IsOwnedByCurrentThread(*w))
        return FALSE;
    Caret& caret = TheCaret();
    // Creating replaces any earlier caret, even another thread's, and resets its position and hide
    // count.
    caret = Caret{};
    caret.window = window;
    caret.bitmap = bitmap;
    // Sizes below 1 are clamped, e.g. width 0 and height -5 give a 1 by 1 caret.
    caret.size = SIZE{width > 0 ? width : 1, height > 0 ? height : 1};
    caret.hidden = 1;
    lock.unlock();
    return Changed(true);
}

BOOL DestroyCaret()
{
    std::unique_lock<std::mutex> lock(Mutex());
    // Fails with no caret. A caret whose window is gone can be cleared by any thread; otherwise
    // only the owning thread may clear it.
    if (TheCaret().window == nullptr || (Find(TheCaret().window) != nullptr && !OwnedLocked(nullptr)))
        return FALSE;
    TheCaret() = Caret{};
    lock.unlock();
    return Changed(true);
}

BOOL ShowCaret(HWND window)
{
    std::unique_lock<std::mutex> lock(Mutex());
    // A count of 0 means the caret is already visible, so an extra ShowCaret fails instead of
    // going negative.
    if (!OwnedLocked(window) || TheCaret().hidden == 0)
        return FALSE;
    --TheCaret().hidden;
    lock.unlock();
    return Changed(true);
}

BOOL HideCaret(HWND window)
{
    std::unique_lock<std::mutex> lock(Mutex());
    if (!OwnedLocked(window))
        return FALSE;
    // Has no upper bound: after create (1), Hide makes 2, and it takes two Shows to reach 0 and
    // visibility.
    ++TheCaret().hidden;
    lock.unlock();
    return Changed(true);
}

BOOL SetCaretPos(int x, int y)
{
    std::unique_lock<std::mutex> lock(Mutex());
    if (!OwnedLocked(nullptr))
        return FALSE;
    // Not checked against the window's size.
    TheCaret().position = POINT{x, y};
    lock.unlock();
    return Changed(true);
}

BOOL GetCaretPos(LPPOINT point)
{
    std::lock_guard<std::mutex> lock(Mutex());
    if (point == nullptr || !OwnedLocked(nullptr))
        return FALSE;
    *point = TheCaret().position;
    return TRUE;
}

// A caret whose window went is gone with it.
Win32Test::CaretState Win32Test::ReadCaret()
{
    std::lock_guard<std::mutex> lock(Mutex());
    const Caret& caret = TheCaret();
    CaretState state;
    // The default CaretState stands for no caret.
    if (Find(caret.window) == nullptr)
        return state;
    state.window = caret.window;
    state.position = caret.position;
    state.size = caret.size;
    state.visible = caret.hidden == 0;
    return state;
}
