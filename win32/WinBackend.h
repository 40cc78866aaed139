// The display behind the window layer. The window families keep every Win32 state
// themselves and tell the back end what it must show; the headless back end shows nothing,
// the X11 back end (WinBackendX11.cpp) shows top-level windows on an X display and feeds its
// input back through the input system (WinWindowState.h).
// Monitors are the monitor family's (win32/WinMonitor.h).
// A back end is chosen once, on first use: X11 when DISPLAY names a display that opens,
// headless otherwise.
#pragma once

#include "win32/WinDesktopTest.h"
#include "win32/WinUser.h"

#include <memory>
#include <mutex>
#include <vector>

namespace WinState {
struct QueueWake;
}

class WinBackend {
public:
    virtual ~WinBackend() = default;
    virtual const char* Name() const = 0;
    virtual void WindowCreated(HWND window) = 0;
    virtual void WindowDestroyed(HWND window) = 0;
    // Screen rectangle and visibility after any change of either (or of the style words).
    virtual void WindowPlaced(HWND window, const RECT& screen, bool visible) = 0;
    virtual void WindowTitleChanged(HWND window, const char* title) = 0;
    // WM_SETICON changed one of the window's icons.
    virtual void WindowIconChanged(HWND) {}
    // What a top-level window shows changed inside area (the window rectangle's coordinates):
    // a paint ended, a window DC drew, a child moved, a layered image came. Read that area
    // with Win32Internal::ReadShownArea and present it alone.
    virtual void WindowPainted(HWND window, const RECT& area) = 0;
    // The clipboard's contents changed (win32/WinClipboard.h).
    virtual void ClipboardChanged() = 0;
    // The caret was made, moved, shown, hidden or destroyed (win32/WinCaret.h).
    virtual void CaretChanged() = 0;
    // A tray icon was added, changed or removed (Shell_NotifyIconA).
    virtual void TrayChanged() = 0;

    // Called without the layer's mutex by a thread about to take messages: what the display
    // sent becomes input, paints and placement.
    virtual void ReadEvents() {}
    // Blocks a thread whose queue is empty until the queue is woken, the display has sent
    // something, or the timeout (milliseconds; negative: none) passes. The lock holds the
    // layer's mutex and is held again on return.
    virtual void WaitForMessages(std::unique_lock<std::mutex>& lock, WinState::QueueWake& wake, long long timeoutMs);
    // The move and size loop of a press on a caption or edge: true when the window manager
    // took it over (the layer runs its own loop otherwise).
    virtual bool StartMoveSize(HWND, int) { return false; }
    // Waits, up to a short while, for more mouse input while the layer's own move and size loop
    // runs with a button down; false when none can come (headless).
    virtual bool WaitForMouseInput() { return false; }

    // DoDragDrop's mouse is over no window of the process: another program's window there may
    // take the data. The effect it answered (DROPEFFECT_NONE where none takes drops).
    virtual DWORD DragOverOutside(IDataObject*, POINT, DWORD, DWORD) { return DROPEFFECT_NONE; }
    virtual void DragLeaveOutside() {}
    // The release outside: the drop, and the effect the other program reports.
    virtual DWORD DropOutside(IDataObject*, POINT, DWORD, DWORD) { return DROPEFFECT_NONE; }

    // Whether the back end knows of a window manager on its display, for tests.
    virtual bool WindowManagerRuns() { return false; }
    // The display's own handle of a top-level window (0 for none), for tests.
    virtual unsigned long NativeWindow(HWND) { return 0; }
    // Returns once the display has handled every request sent so far, for tests.
    virtual void SyncDisplay() {}
};

WinBackend& CurrentWinBackend();
std::unique_ptr<WinBackend> CreateHeadlessWinBackend();
// Null when DISPLAY is unset or empty, or the display does not open.
std::unique_ptr<WinBackend> CreateX11WinBackend();

namespace Win32Internal {
// What a window shows (see win32/WinDesktopTest.h); false for no window.
bool ReadShownImage(HWND window, Win32Test::WindowImage* out);

// A part of what a window shows, top-down premultiplied BGRA.
struct ShownArea {
    LONG width = 0;  // the whole image
    LONG height = 0;
    RECT box{};                 // the part read (empty: none)
    std::vector<DWORD> pixels;  // the box's pixels, rows of its width
    bool clearPixels = false;   // layered or cut by a region somewhere: pixels of alpha 0 may show
};
// Reads the area of what the window shows; when the image is not knownWidth by knownHeight
// (the back end's copy is of another size) all of it is read. False for no window.
bool ReadShownArea(HWND window, const RECT& area, LONG knownWidth, LONG knownHeight, ShownArea* out);
}  // namespace Win32Internal
