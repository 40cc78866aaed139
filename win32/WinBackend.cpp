/*
 * Chooses the display back end once, X11 if it opens and headless otherwise, and routes the
 * display test hooks and the default queue wait to it.
 */
#include "win32/WinBackend.h"

#include "win32/WinBackendTest.h"
#include "win32/WinWindowState.h"

#include <chrono>

WinBackend& CurrentWinBackend()
{
    // Runs on the first call only; the back end is released and never destroyed.
    static WinBackend* backend = [] {
        std::unique_ptr<WinBackend> chosen = CreateX11WinBackend();
        if (!chosen)
            chosen = CreateHeadlessWinBackend();
        return chosen.release();
    }();
    return *backend;
}

void WinBackend::WaitForMessages(std::unique_lock<std::mutex>& lock, WinState::QueueWake& wake, long long timeoutMs)
{
    // A negative timeout waits with no limit.
    if (timeoutMs >= 0)
        wake.condition.wait_for(lock, std::chrono::milliseconds(timeoutMs));
    else
        wake.condition.wait(lock);
}

const char* Win32Test::DisplayBackendName() { return CurrentWinBackend().Name(); }

bool Win32Test::DisplayHasWindowManager() { return CurrentWinBackend().WindowManagerRuns(); }

unsigned long Win32Test::DisplayWindowOf(HWND window) { return CurrentWinBackend().NativeWindow(window); }

void Win32Test::SyncDisplay() { CurrentWinBackend().SyncDisplay(); }
