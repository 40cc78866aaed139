// The display behind the window layer. The window families keep every Win32 state
// themselves and tell the back end what it must show; the headless back end shows nothing.
// Monitors are the monitor family's (win32/WinMonitor.h).
// A back end is chosen once, on first use.
#pragma once

#include "win32/WinDesktopTest.h"
#include "win32/WinUser.h"

#include <memory>

class WinBackend {
public:
    virtual ~WinBackend() = default;
    virtual void WindowCreated(HWND window) = 0;
    virtual void WindowDestroyed(HWND window) = 0;
    // Screen rectangle and visibility after any change of either.
    virtual void WindowPlaced(HWND window, const RECT& screen, bool visible) = 0;
    virtual void WindowTitleChanged(HWND window, const char* title) = 0;
    // What the window shows changed (a paint ended, a layered image came): read it with
    // Win32Internal::ReadShownImage.
    virtual void WindowPainted(HWND window) = 0;
    // The clipboard's contents changed (win32/WinClipboard.h).
    virtual void ClipboardChanged() = 0;
    // The caret was made, moved, shown, hidden or destroyed (win32/WinCaret.h).
    virtual void CaretChanged() = 0;
    // A tray icon was added, changed or removed (Shell_NotifyIconA).
    virtual void TrayChanged() = 0;
};

WinBackend& CurrentWinBackend();
std::unique_ptr<WinBackend> CreateHeadlessWinBackend();

namespace Win32Internal {
// What a window shows (see win32/WinDesktopTest.h); false for no window.
bool ReadShownImage(HWND window, Win32Test::WindowImage* out);
}  // namespace Win32Internal
