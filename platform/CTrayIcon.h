// One icon with a tooltip in the taskbar's notification area for a window. Mouse events on the
// icon reach the window as its callback message: wParam the icon's id, lParam the mouse message.
#pragma once

#include "win32/Win32.h"

namespace TNC {

class CTrayIcon {
public:
    // An application message of the toolkit's own, so icon events never pass for commands.
    static constexpr UINT kDefaultCallbackMessage = WM_APP + 0x711;

    CTrayIcon();
    ~CTrayIcon();
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    // Nothing for a null window or an id of 0. A non-zero message replaces the callback message;
    // a null tip keeps the one set before. An icon, tip or hiding set before is applied here.
    void CreateTrayIcon(HWND window, unsigned id, const char* tip, unsigned message);
    void DeleteTrayIcon();
    void RemoveIcon();
    // Before CreateTrayIcon these remember the icon or text and return false.
    bool SetIcon(HICON icon);
    bool SetIcon(unsigned id);
    bool SetIcon(const char* name);
    void SetHideIcon();
    void SetShowIcon();
    // Tips longer than 127 bytes are cut, never inside a UTF-8 character.
    bool SetTooltipText(const char* text);
    // A string of the program's string table, at most 255 bytes.
    bool SetTooltipText(unsigned id);
    HICON GetIcon() const { return m_data.hIcon; }
    bool Enabled() const { return m_enabled; }
    bool IsVisible() const { return !m_hidden; }
    UINT GetCallbackMessage() const { return m_callbackMessage; }

private:
    void CopyTip(const char* text);

    NOTIFYICONDATAA m_data;
    HICON m_keptIcon = nullptr;
    UINT m_callbackMessage = kDefaultCallbackMessage;
    bool m_enabled = false;
    bool m_hidden = false;
};

}  // namespace TNC
