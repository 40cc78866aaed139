/*
 * Wraps one NOTIFYICONDATAA record for Shell_NotifyIconA. CreateTrayIcon fills in the record and
 * adds the icon. The setters change one field and send NIM_MODIFY only while the icon is added.
 * DeleteTrayIcon removes the icon and resets the kept icon, the hiding and the callback message.
 * m_keptIcon holds the last non-null icon so that SetShowIcon can restore it after SetHideIcon
 * sends a null one.
 */
#include "platform/CTrayIcon.h"

#include <cstring>

namespace TNC {

namespace {

// Only the low 16 bits are used, as an ordinal among the predefined system icons (null instance).
HICON LoadSystemIcon(unsigned id) { return LoadIconA(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(id & 0xFFFF))); }

}  // namespace

CTrayIcon::CTrayIcon() { std::memset(&m_data, 0, sizeof(m_data)); }

CTrayIcon::~CTrayIcon() { DeleteTrayIcon(); }

void CTrayIcon::CopyTip(const char* text)
{
    const size_t limit = sizeof(m_data.szTip) - 1;
    size_t length = std::strlen(text);
    if (length > limit) {
        length = limit;
        // text[length] is the first byte not copied. Stepping back over continuation bytes
        // (10xxxxxx) drops a character cut in half: if a 3-byte character starts at byte 126, the
        // length becomes 126.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memset(m_data.szTip, 0, sizeof(m_data.szTip));
    std::memcpy(m_data.szTip, text, length);
}

void CTrayIcon::CreateTrayIcon(HWND window, unsigned id, const char* tip, unsigned message)
{
    if (!window || id == 0)
        return;
    if (message)
        m_callbackMessage = message;
    // If the load fails, an icon set earlier is kept.
    if (HICON icon = LoadSystemIcon(id))
        m_keptIcon = icon;
    // An icon hidden before creation is added with no icon.
    m_data.hIcon = m_hidden ? nullptr : m_keptIcon;
    m_data.cbSize = sizeof(m_data);
    m_data.uCallbackMessage = m_callbackMessage;
    m_data.hWnd = window;
    m_data.uID = id;
    m_data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    if (tip)
        CopyTip(tip);
    Shell_NotifyIconA(NIM_ADD, &m_data);
    m_enabled = true;
}

void CTrayIcon::DeleteTrayIcon()
{
    Shell_NotifyIconA(NIM_DELETE, &m_data);
    m_enabled = false;
    m_hidden = false;
    m_keptIcon = nullptr;
    m_callbackMessage = kDefaultCallbackMessage;
}

// Unlike DeleteTrayIcon, this keeps the kept icon, the hiding and the callback message for a later
// CreateTrayIcon.
void CTrayIcon::RemoveIcon()
{
    m_data.uFlags = 0;
    Shell_NotifyIconA(NIM_DELETE, &m_data);
    m_enabled = false;
}

bool CTrayIcon::SetIcon(HICON icon)
{
    if (icon)
        m_keptIcon = icon;
    // A null icon is sent to the shell but never replaces m_keptIcon.
    m_data.hIcon = icon;
    m_data.uFlags = NIF_ICON;
    return m_enabled && Shell_NotifyIconA(NIM_MODIFY, &m_data);
}

bool CTrayIcon::SetIcon(unsigned id) { return SetIcon(LoadSystemIcon(id)); }

bool CTrayIcon::SetIcon(const char* name) { return SetIcon(LoadIconA(nullptr, name)); }

void CTrayIcon::SetHideIcon()
{
    if (m_hidden)
        return;
    SetIcon(static_cast<HICON>(nullptr));
    m_hidden = true;
}

void CTrayIcon::SetShowIcon()
{
    if (!m_hidden)
        return;
    SetIcon(m_keptIcon);
    m_hidden = false;
}

bool CTrayIcon::SetTooltipText(const char* text)
{
    if (text)
        CopyTip(text);
    if (!m_enabled)
        return false;
    m_data.uFlags = NIF_TIP;
    return Shell_NotifyIconA(NIM_MODIFY, &m_data) != FALSE;
}

bool CTrayIcon::SetTooltipText(unsigned id)
{
    char text[256] = {};
    if (LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof(text)) <= 0)
        return false;  // no such string: the tip stays
    return SetTooltipText(text);
}

}  // namespace TNC
