// What the UI manager sees of its native window. The manager touches the window system only
// through this interface; the Win32 adapter implements it.
#pragma once

#include "win32/WinTypes.h"

namespace TNC {

class IManageHandler;

// Show command of ShowWindow beyond the Win32 ones: full screen on the monitor under the cursor.
constexpr unsigned SW_UI_FULLSCREEN = 13;

class IAdapterPlatform {
public:
    IAdapterPlatform() = default;
    IAdapterPlatform(const IAdapterPlatform&) = default;
    IAdapterPlatform& operator=(const IAdapterPlatform&) = default;
    virtual ~IAdapterPlatform() = default;

    // Serves the platform messages and receives every message the manager does not consume.
    // The interface itself handles UIMSG_MANAGER_DESTROYED only: it drops the manage handler and
    // answers 1; every other message answers 0.
    virtual int OnPlatformHandler(UINT message, WPARAM wparam, LPARAM lparam);
    // Runs a modal loop for the window and returns its result.
    virtual unsigned MessageLoop() = 0;
    // Non-zero while maximised or full screen.
    virtual int IsZoomed() = 0;
    virtual int IsWindowVisible() = 0;
    virtual int SendMessageA(UINT message, WPARAM wparam, LPARAM lparam) = 0;
    // The message comes back through the window procedure on the UI thread.
    virtual int PostMessageA(UINT message, WPARAM wparam, LPARAM lparam) = 0;
    // Origin (0, 0).
    virtual void GetClientRect(RECT* rect) = 0;
    // Screen coordinates.
    virtual void GetWindowRect(RECT* rect) = 0;
    virtual void SetActiveWindow() = 0;
    virtual void EnableWindow(int enable) = 0;
    // Win32 show commands, plus SW_UI_FULLSCREEN.
    virtual void ShowWindow(unsigned command) = 0;
    virtual void MoveWindow(int x, int y, int width, int height, int repaint) = 0;
    // Null: the whole client area. In real-time render mode the rectangle goes back to the
    // manager as UIMSG_INVALIDATE_REALTIME instead.
    virtual void InvalidateRect(RECT* rect, int erase) = 0;
    virtual void ClientPointToScreen(POINT* point) = 0;
    virtual void ScreenPointToClient(POINT* point) = 0;
    // Screen coordinates.
    virtual void GetCursorGloablPos(POINT* point) = 0;
    virtual int AnimateWindow(DWORD time, DWORD flags) = 0;
    // Paints the client rectangle now (real-time render mode).
    virtual void OnRender(RECT& rect) = 0;

    // Borrowed; null until set and again after UIMSG_MANAGER_DESTROYED.
    IManageHandler* ManageHandler() const { return m_manageHandler; }
    void SetManageHandler(IManageHandler* handler) { m_manageHandler = handler; }
    unsigned LastShowCommand() const { return m_lastShowCommand; }

protected:
    IManageHandler* m_manageHandler = nullptr;
    // The last command given to ShowWindow.
    unsigned m_lastShowCommand = 0;
};

}  // namespace TNC
