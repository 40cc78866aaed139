// The facade through which a host makes the native window of a UI manager: one CWidgetWnd,
// the toolkit's window flags as Win32 styles, the platform adapter and the modal loops.
#pragma once

#include "platform/CWidgetWnd.h"

#include <memory>

namespace TNC {

class IAdapterPlatform;
class IManageHandler;

constexpr unsigned WIDGET_FRAME_MAIN = 0x2;
constexpr unsigned WIDGET_FRAME_POP = 0x4;
constexpr unsigned WIDGET_TOOL = 0x8;
constexpr unsigned WIDGET_RESIZABLE = 0x10;
constexpr unsigned WIDGET_VISIBLE = 0x20;
constexpr unsigned WIDGET_DISABLED = 0x40;
constexpr unsigned WIDGET_TOPMOST = 0x80;
constexpr unsigned WIDGET_TRANS = 0x100;

class WindowPlatform {
public:
    WindowPlatform() = default;
    WindowPlatform(const WindowPlatform&) = delete;
    WindowPlatform& operator=(const WindowPlatform&) = delete;

    // Nothing when the window exists. The rectangle is not used: the window starts at
    // (200, 200), 200 x 200, and takes its size from the layout.
    void CreatePlatform(WindowPlatform* parent, const char* title, unsigned flags, RECT rect);
    std::shared_ptr<IAdapterPlatform> CreateAapter(IManageHandler* manager, int closable);
    void CenterWindow() { m_window.CenterWindow(); }
    unsigned DoModal() { return m_window.DoModal(); }
    unsigned DoModalRealTime(void (*idle)()) { return m_window.DoModalRealTime(idle); }
    int IsShow() { return ::IsWindowVisible(m_window.GetHWND()); }
    CWidgetWnd& Window() { return m_window; }
    HWND GetHWND() const { return m_window.GetHWND(); }

private:
    CWidgetWnd m_window;
};

}  // namespace TNC

extern "C" {
// A window of the registered window class of that name, as a visible child of parent; null
// when the name is unknown or names no window class. The caller deletes it.
CWidgetWnd* CreateWidgetWindow(const char* className, const char* varName, const char* title, HWND parent,
                               RECT* rect);
}
