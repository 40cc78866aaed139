// Message handling of the base control: the dispatch, the base event handlers, hit testing,
// the message helpers, repaint, focus, capture and cursor requests.
#include "uicontrol/CControlUI.h"

#include "foundation/UtilsRect.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"

namespace TNC {

// [SECTION] Dispatch

int CControlUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (m_eventHandler) {
        if (message == UIMSG_MANAGER_DESTROYED)
            m_eventHandler = nullptr;
        else if (message != UIMSG_LOAD_SETTING)
            m_eventHandler->OnMessageHandler(message, wparam, lparam);
    }
    TranslateSyncMsg(message, wparam, lparam);
    if (message < UIMSG_FIRST || message > UIMSG_LAST_CONTROL)
        return 0;
    switch (message) {
    case UIMSG_THEME_CHANGED:
        doThemeChanged(int(wparam));
        return 1;
    case UIMSG_MANAGER_DESTROYED:
        NotifyMangerIsDestory();
        return 1;
    case UIMSG_FONT_CHANGED:
        OnFontChange();
        return 1;
    case UIMSG_SHOW_CONTROL:
        ShowControl(wparam != 0, true);
        return 1;
    case UIMSG_ENABLE_CONTROL:
        EnableControl(wparam != 0, true);
        return 1;
    case UIMSG_DESTROY:
        OnDestory();
        return 1;
    case UIMSG_RELAYOUT:
        ResetLayoutChilds(0);
        OnControlSize();
        return 0;
    default:
        return 0;
    }
}

int CControlUI::TranslateSyncMsg(UINT, WPARAM, LPARAM) { return 0; }

void CControlUI::doShowChanged(bool show)
{
    if (!m_manager)
        return;
    if (m_flags & PopupProperties)
        NotifyManager(UIMSG_POPUP_VISIBLE, AsWParam(this), show);
    OnShow(show);
}

// [SECTION] Base event handlers

void CControlUI::Activate() {}
void CControlUI::OnCreate() {}
void CControlUI::OnFontChange() {}
void CControlUI::OnShow(bool) {}
void CControlUI::OnCtrlKillFocus() {}
void CControlUI::OnCtrlSetFocus() {}

void CControlUI::OnControlSize()
{
    if (m_popTip && m_popTip->IsVisible())
        PopTipUI(1);
}

int CControlUI::OnKillFocus(WPARAM, LPARAM) { return 0; }
int CControlUI::OnHSCrollBar(WPARAM, LPARAM) { return 1; }
int CControlUI::OnVSCrollBar(WPARAM, LPARAM) { return 1; }
int CControlUI::OnSetCursor(WPARAM, LPARAM) { return 1; }

int CControlUI::OnNcHitTest(POINT)
{
    SetMouseCursor(m_cursor);
    return 0;
}

int CControlUI::OnMouseMove(WPARAM, LPARAM)
{
    if (!m_tooltip.is_empty() && (m_flags & HotState))
        TipTrack((m_rect.left + m_rect.right) / 2, m_rect.top, m_tooltip.c_str());
    return 1;
}

int CControlUI::OnMouseEnter(WPARAM, LPARAM) { return 1; }
int CControlUI::OnMouseLeave(WPARAM, LPARAM) { return 1; }
int CControlUI::OnMouseWheel(WPARAM, LPARAM) { return 0; }

int CControlUI::OnLButtonDown(WPARAM, LPARAM)
{
    Refresh(0);
    return 1;
}

int CControlUI::OnLButtonUp(WPARAM, LPARAM) { return 1; }
int CControlUI::OnLButtonCliked(WPARAM, LPARAM) { return 0; }
int CControlUI::OnRButtonDown(WPARAM, LPARAM) { return 0; }
int CControlUI::OnRButtonUp(WPARAM, LPARAM) { return 0; }
int CControlUI::OnRButtonCliked(WPARAM, LPARAM) { return 0; }
int CControlUI::OnKeyDown(WPARAM, LPARAM) { return 0; }
int CControlUI::OnKeyUp(WPARAM, LPARAM) { return 0; }
int CControlUI::OnChar(WPARAM, LPARAM) { return 0; }
int CControlUI::OnTimerEvent(unsigned, unsigned) { return 1; }
int CControlUI::OnDropBegin() { return 1; }
int CControlUI::OnDropEnd() { return 1; }

// [SECTION] Hit testing

bool CControlUI::HitTest(POINT point)
{
    const RECT area = GetMarginAreaRect();
    if (!UtilsRect::PointInRect(&area, point))
        return false;
    return !(m_flags & ClipZoom) || UtilsRect::PointInRect(&m_clipZoomRect, point);
}

// Children are asked from the last to the first: creation puts new children first, so the
// earliest-created of overlapping siblings wins.
CControlUI* CControlUI::HitTestControl(POINT point)
{
    if (!IsVisible() || (m_flags & StaticState) || m_disabledBits || !HitTest(point))
        return nullptr;
    for (CControlUI* child = m_lastChild; child; child = child->m_prevSibling)
        if (CControlUI* hit = child->HitTestControl(point))
            return hit;
    return this;
}

CControlUI* CControlUI::HitTestChildControl(POINT point)
{
    if (!IsVisible())
        return nullptr;
    for (CControlUI* child = m_lastChild; child; child = child->m_prevSibling) {
        if ((child->m_flags & StaticState) || !child->IsVisible() || !child->IsEnabled() || !child->HitTest(point))
            continue;
        CControlUI* inner = child->HitTestChildControl(point);
        return inner ? inner : child;
    }
    return nullptr;
}

// [SECTION] Message helpers

int CControlUI::SendParentMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    return m_parent ? m_parent->OnMessageHandler(message, wparam, lparam) : 0;
}

int CControlUI::SendToManager(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (!m_manager)
        return 0;
    SendParentMessage(message, wparam, lparam);
    if (m_eventHandler)
        m_eventHandler->OnMessageHandler(message, wparam, lparam);
    return m_manager->OnMessageHandler(message, wparam, lparam);
}

void CControlUI::SendToAllChilds(UINT message, WPARAM wparam, LPARAM lparam)
{
    OnMessageHandler(message, wparam, lparam);
    for (CControlUI* child = m_firstChild; child; child = child->m_nextSibling)
        child->SendToAllChilds(message, wparam, lparam);
}

// [SECTION] Repaint, focus, capture and cursor requests

void CControlUI::Refresh(int flag) { OnMessageHandler(UIMSG_REFRESH, 0, flag); }

void CControlUI::RefreshRect(RECT*) {}

void CControlUI::RefreshThreadSafe() { OnMessageHandler(UIMSG_REFRESH_ASYNC, 0, 0); }

void CControlUI::SetFocus() { NotifyManager(UIMSG_SET_FOCUS_CONTROL, AsWParam(this), 0); }

void CControlUI::SetCaptureCtl()
{
    if (IsVisible())
        NotifyManager(UIMSG_SET_CAPTURE_CONTROL, AsWParam(this), 1);
}

void CControlUI::ReleaseCaptureCtl() { NotifyManager(UIMSG_SET_CAPTURE_CONTROL, AsWParam(this), 0); }

void CControlUI::SetControlMouseCursor(CursorMouse kind)
{
    if (kind == m_cursor)
        return;
    m_cursor = kind;
    NotifyManager(UIMSG_SET_CURSOR, WPARAM(kind), 0);
}

int CControlUI::SetMouseCursor(CursorMouse kind)
{
    NotifyManager(UIMSG_SET_CURSOR, WPARAM(kind), 0);
    return 1;
}

void CControlUI::EnableBorderAdjustFlag(unsigned edge, bool enable)
{
    uint8_t bit = 0;
    switch (edge) {
    case 2:
        bit = 0x80;
        break;
    case 8:
        bit = 0x40;
        break;
    case 1:
        bit = 0x20;
        break;
    case 32:
        bit = 0x10;
        break;
    default:
        return;
    }
    m_edgeState = enable ? uint8_t(m_edgeState | bit) : uint8_t(m_edgeState & ~bit);
}

void CControlUI::AdjustLayoutControlSize(POINT) {}

}  // namespace TNC
