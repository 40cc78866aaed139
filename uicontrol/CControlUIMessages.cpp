// Message handling of the base control: the dispatch, the base event handlers, hit testing,
// the message helpers, repaint, focus, capture and cursor requests.
#include "uicontrol/CControlUI.h"

#include "foundation/UtilsRect.h"
#include "framework/ILayout.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "function/CLanguageTranslator.h"
#include "uicontrol/ControlLinks.h"

namespace TNC {

// [SECTION] Dispatch

// The event handler sees every message first (its answer does not stop the base handling),
// except UIMSG_LOAD_SETTING; UIMSG_MANAGER_DESTROYED drops it unseen. Input is then mirrored to
// the parent, and the toolkit's control numbers are turned into the virtual handlers' calls.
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
    case UIMSG_BUTTONDOWN:
        return onButtonDown(wparam, lparam);
    case UIMSG_BUTTONUP:
        return onButtonUp(wparam, lparam);
    case UIMSG_BUTTONDBLCLK:
        return onButtonDoubleClick(wparam, lparam);
    case UIMSG_MOUSEENTER:
        OnMouseEnter(wparam, lparam);
        return 0;
    case UIMSG_MOUSEMOVE:
        return onMouseMoveMessage(wparam, lparam);
    case UIMSG_MOUSELEAVE:
        return onMouseLeaveMessage(wparam, lparam);
    case UIMSG_MOUSEWHEEL:
        return OnMouseWheel(wparam, lparam);
    case UIMSG_NCHITTEST:
        OnNcHitTest(UIUnpackPoint(lparam));
        return 0;
    case UIMSG_KEYDOWN:
        m_heldKey = uint8_t(wparam & 0xFF);
        return OnKeyDown(wparam, lparam);
    case UIMSG_KEYUP:
        m_heldKey = 0;
        return OnKeyUp(wparam, lparam);
    case UIMSG_SHORTCUT:
        if (IsVisible())
            DoShortCut(uint8_t(lparam & 0xFF), uint8_t(wparam & 0xFF));
        return 0;
    case UIMSG_CHAR:
        return OnChar(wparam, lparam);
    case UIMSG_THEME_CHANGED:
        doThemeChanged(int(wparam));
        return 1;
    case UIMSG_KILLFOCUS:
        OnKillFocus(wparam, lparam);
        return 0;
    case UIMSG_SETCURSOR:
    case UIMSG_MOUSEMOVE_PASS:
        return 1;
    case UIMSG_REFRESH:
        return onRefresh(reinterpret_cast<const RECT*>(wparam), int(lparam), false);
    case UIMSG_REFRESH_ASYNC:
        return onRefresh(nullptr, 0, true);
    case UIMSG_MANAGER_DESTROYED:
        NotifyMangerIsDestory();
        return 1;
    case UIMSG_TOOLTIP:
        NotifyManager(message, wparam, lparam);
        return 0;
    case UIMSG_LOAD_SETTING:
        loadSettingNode();
        return 0;
    case UIMSG_FONT_CHANGED:
        OnFontChange();
        return 1;
    case UIMSG_CTRL_KILLFOCUS:
        return onCtrlKillFocusMessage();
    case UIMSG_CTRL_SETFOCUS:
        return onCtrlSetFocusMessage();
    case UIMSG_SHOW_CONTROL:
        ShowControl(wparam != 0, true);
        return 1;
    case UIMSG_ENABLE_CONTROL:
        EnableControl(wparam != 0, true);
        return 1;
    case UIMSG_DESTROY:
        OnDestory();
        return 1;
    case UIMSG_SET_CURSOR:
        SetControlMouseCursor(CursorMouse(wparam));
        return 0;
    case UIMSG_REFRESH_HOST:
        if ((m_flags & CompositePart) && m_parent) {
            m_parent->Refresh(0);
            return 1;
        }
        RefreshRect(reinterpret_cast<RECT*>(wparam));
        return 0;
    case UIMSG_HSCROLL:
        return OnHSCrollBar(wparam, lparam);
    case UIMSG_VSCROLL:
        return OnVSCrollBar(wparam, lparam);
    case UIMSG_LANGUAGE_CHANGED:
        return onLanguageChanged();
    case UIMSG_LAYOUT_VISIBLE:
        return onLayoutVisible(wparam == 1);
    case UIMSG_LAYOUT_FIND:
        if (wparam && lparam && BoxLayoutMgr())
            *reinterpret_cast<ILayout**>(wparam) = BoxLayoutMgr()->FindLayoutByName(reinterpret_cast<const char*>(lparam));
        return 0;
    case UIMSG_RELAYOUT:
        ResetLayoutChilds(0);
        OnControlSize();
        return 0;
    default:
        return 0;
    }
}

// Input is mirrored one level up: the parent does not mirror UIMSG_SYNC_INPUT again.
int CControlUI::TranslateSyncMsg(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (!LoadLink(m_parent))  // refreshes of other threads pass here too
        return 0;
    switch (message) {
    case UIMSG_BUTTONDOWN:
    case UIMSG_BUTTONUP:
    case UIMSG_BUTTONDBLCLK:
    case UIMSG_MOUSEENTER:
    case UIMSG_MOUSEMOVE:
    case UIMSG_MOUSELEAVE:
    case UIMSG_MOUSEWHEEL:
    case UIMSG_KEYDOWN:
    case UIMSG_KEYUP:
    case UIMSG_CHAR:
    case UIMSG_IME_COMMIT:
    case UIMSG_SCROLL_CHANGED: {
        UISyncInputData record{message, wparam, lparam};
        m_parent->OnMessageHandler(UIMSG_SYNC_INPUT, AsWParam(this), AsLParam(&record));
        return 0;
    }
    default:
        return 0;
    }
}

// [SECTION] Pointer and focus messages

// Press state machine of the left button:
//   press (anywhere)        -> PressedState set, edge grab decided from the press point
//   press inside the rect   -> also anchor, focus, capture as the flags ask, OnLButtonDown
//   move, left held, grab   -> AdjustLayoutControlSize (deltas from the press point)
//   release (anywhere)      -> PressedState cleared, capture released, OnLButtonUp, drag end
int CControlUI::onButtonDown(WPARAM wparam, LPARAM lparam)
{
    const POINT point = UIUnpackPoint(lparam);
    const unsigned button = UIMouseButtons(wparam);
    if (button == UI_MOUSE_LEFT) {
        m_flags |= PressedState;
        if (m_manager) {
            SetMouseTracePoint(point);
            grabEdge(point);
        }
        if (!UtilsRect::PointInRect(&m_rect, point))
            return 0;
        onLeftPressInside();
        return OnLButtonDown(wparam, lparam);
    }
    if (button == UI_MOUSE_RIGHT && UtilsRect::PointInRect(&m_rect, point))
        return OnRButtonDown(wparam, lparam);
    return 0;
}

void CControlUI::onLeftPressInside()
{
    if (m_flags & DragAnchor)
        Extras().dragAnchor = RECT{m_x, m_y, m_x + m_width, m_y + m_height};
    if ((m_flags & AllowFocusWhenClick) && !(m_flags & FocusState))
        SetFocus();
    if (m_flags & AllowCaptureMouseWhenClick)
        SetCaptureCtl();
}

// Edges within 6 pixels of the press may be grabbed: left before right, top before bottom.
void CControlUI::grabEdge(POINT point)
{
    uint8_t grabbed = 0;
    if ((m_edgeState & 0x80) && point.x < m_rect.left + 6)
        grabbed |= 1;
    else if ((m_edgeState & 0x40) && point.x > m_rect.right - 6)
        grabbed |= 2;
    if ((m_edgeState & 0x20) && point.y < m_rect.top + 6)
        grabbed |= 4;
    else if ((m_edgeState & 0x10) && point.y > m_rect.bottom - 6)
        grabbed |= 8;
    m_edgeState = uint8_t((m_edgeState & 0xF0) | grabbed);
}

int CControlUI::onButtonUp(WPARAM wparam, LPARAM lparam)
{
    const unsigned button = UIMouseButtons(wparam);
    if (button == UI_MOUSE_RIGHT)
        return OnRButtonUp(wparam, lparam);
    if (button != UI_MOUSE_LEFT)
        return 0;
    m_flags &= ~uint64_t(PressedState);
    if (m_flags & AllowCaptureMouseWhenClick)
        ReleaseCaptureCtl();
    const int result = OnLButtonUp(wparam, lparam);
    if (m_attachedLayout)
        m_attachedLayout->OnLayoutMessageProc(UIMSG_LAYOUT_DRAGEND, 0, 0);
    if (m_manager && (m_flags & HideWndWhenClick))
        NotifyManager(UIMSG_WINDOW_SHOW, 0, 0);
    return result;
}

int CControlUI::onButtonDoubleClick(WPARAM wparam, LPARAM lparam)
{
    const unsigned button = UIMouseButtons(wparam);
    if (button == UI_MOUSE_RIGHT)
        return OnRButtonCliked(wparam, lparam);
    if (button != UI_MOUSE_LEFT)
        return 0;
    m_flags |= PressedState;
    const POINT point = UIUnpackPoint(lparam);
    if (!UtilsRect::PointInRect(&m_rect, point))
        return 0;
    onLeftPressInside();
    return OnLButtonCliked(wparam, lparam);
}

// The first move over the control announces the entry to the manager (through the parent and
// the event handler) and then to the control itself.
int CControlUI::onMouseMoveMessage(WPARAM wparam, LPARAM lparam)
{
    const POINT point = UIUnpackPoint(lparam);
    if (!(m_flags & HotState)) {
        SendToManager(UIMSG_MOUSEENTER, AsWParam(this), lparam);
        OnMessageHandler(UIMSG_MOUSEENTER, wparam, lparam);
        m_flags |= HotState;
        UpdateMarginStateFlag();
        if (IsRedrawHovn())
            Refresh(0);
    }
    if ((wparam & UI_MOUSE_LEFT) && (m_edgeState & 0x0F))
        AdjustLayoutControlSize(point);
    PopTipUI(1);
    OnNcHitTest(point);
    OnMouseMove(wparam, lparam);
    return 0;
}

// A leave whose point is still over the control (and its parent) is ignored: the manager
// sends leaves up the ancestors, and a child's leave must not end the parent's hot state.
int CControlUI::onMouseLeaveMessage(WPARAM wparam, LPARAM lparam)
{
    const POINT point = UIUnpackPoint(lparam);
    if (!(m_flags & HotState))
        return 1;
    if (HitTest(point) && (!m_parent || m_parent->HitTest(point)))
        return 1;
    if (UIMouseButtons(wparam) == 0)
        SetMouseCursor(CursorArrow);
    PopTipUI(HitTestPopUI(point));
    const int result = OnMouseLeave(wparam, lparam);
    if (result)
        m_flags &= ~uint64_t(HotState);
    if (IsRedrawHovn())
        Refresh(0);
    UpdateMarginStateFlag();
    TipHide();
    if (m_flags & HideWhenLeave)
        ShowControl(false, true);
    return result;
}

CControlUI* CControlUI::compositeAncestor() const
{
    for (CControlUI* up = m_parent; up; up = up->m_parent)
        if (up->m_flags & CompositePart)
            return up;
    return nullptr;
}

int CControlUI::onCtrlKillFocusMessage()
{
    m_flags &= ~uint64_t(FocusState);
    OnCtrlKillFocus();
    CControlUI* composite = compositeAncestor();
    if (composite)
        composite->Refresh(0);
    if (m_flags & HideWhenKillFocus) {
        ShowControl(false, true);
        return 1;
    }
    if (!composite)
        Refresh(0);
    UpdateMarginStateFlag();
    return 1;
}

int CControlUI::onCtrlSetFocusMessage()
{
    m_flags |= FocusState;
    UpdateMarginStateFlag();
    OnCtrlSetFocus();
    CControlUI* composite = compositeAncestor();
    (composite ? composite : this)->Refresh(0);
    return 1;
}

// The layout hides (hidden bit 1) or shows the control; the change is reported only when it
// made the visibility what the layout asked for.
int CControlUI::onLayoutVisible(bool visible)
{
    const uint8_t before = m_hiddenBits;
    m_hiddenBits = ReturnBitFlag(m_hiddenBits, HiddenSelf, visible ? 1 : 0);
    if (m_hiddenBits != before && IsVisible() == visible) {
        doShowChanged(visible);
        NotifyChildControlVisableChange(visible);
    }
    return 1;
}

int CControlUI::onLanguageChanged()
{
    TnStringA translated;
    if (LangTranslateToTnString(translated, m_text.c_str(), 0))
        SetControlText(translated, 0);
    return 0;
}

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
    CControlUI* tip = GetPopTipUI();
    if (tip && tip->IsVisible())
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
    const TnStringA& tooltip = ReadExtras().tooltip;
    if (!tooltip.is_empty() && (m_flags & HotState))
        TipTrack((m_rect.left + m_rect.right) / 2, m_rect.top, tooltip.c_str());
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
    if (!MarginAreaHolds(point))
        return false;
    return !(m_flags & ClipZoom) || UtilsRect::PointInRect(&ReadExtras().clipZoomRect, point);
}

// Children are asked from the last to the first: creation puts new children first, so the
// earliest-created of overlapping siblings wins. A child is asked only when its margin area holds
// the point (HitTest narrows that area, never widens it): in a wide tree most siblings are turned
// away by that test alone, without a call.
CControlUI* CControlUI::HitTestControl(POINT point)
{
    if (!IsVisible() || (m_flags & StaticState) || m_disabledBits || !HitTest(point))
        return nullptr;
    for (CControlUI* child = m_lastChild; child; child = child->m_prevSibling)
        if (child->MarginAreaHolds(point))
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

// The area handed to the manager is the margin area cut to the request and to every ancestor,
// then united with the control rectangle. Timer threads refresh too (the manager's paths behind
// NeedUpdate and UIMSG_REFRESH_ASYNC are thread-safe): the links are followed under the read
// scope, so the UI thread cannot free the manager or an ancestor meanwhile.
int CControlUI::onRefresh(const RECT* cut, int flag, bool async)
{
    LinkReadScope links;
    IManageHandler* manager = LoadLink(m_manager);
    if (!manager || !IsVisible())
        return 1;
    CControlUI* parent = LoadLink(m_parent);
    if (!async && (m_flags & CompositePart) && parent) {
        parent->Refresh(flag);
        return 1;
    }
    RECT area = GetMarginAreaRect();
    RECT inside{};
    if (cut && UtilsRect::IntersectRectangle(&inside, &area, cut))
        area = inside;
    if (!clipToAncestors(area))
        return 1;
    UtilsRect::UnionRectangle(&area, &area, &m_rect);
    if (async)
        manager->OnMessageHandler(UIMSG_REFRESH_ASYNC, 0, AsLParam(&area));
    else
        manager->NeedUpdate(&area, flag);
    return 0;
}

bool CControlUI::clipToAncestors(RECT& area) const
{
    for (const CControlUI* up = LoadLink(m_parent); up; up = LoadLink(up->m_parent)) {
        RECT inside{};
        if (!up->IsVisible() || !UtilsRect::IntersectRectangle(&inside, &area, &up->m_rect))
            return false;
        area = inside;
    }
    return true;
}

void CControlUI::RefreshRect(RECT* rect)
{
    LinkReadScope links;
    IManageHandler* manager = LoadLink(m_manager);
    if (!manager || !IsVisible())
        return;
    RECT area = GetMarginAreaRect();
    if (!rect) {
        manager->OnMessageHandler(UIMSG_REFRESH, AsWParam(&area), 0);
        return;
    }
    RECT inside{};
    if (UtilsRect::IsRectangleEmpty(rect) || !UtilsRect::IntersectRectangle(&inside, rect, &area) ||
        !clipToAncestors(inside))
        return;
    UtilsRect::UnionRectangle(&area, &inside, rect);
    manager->OnMessageHandler(UIMSG_REFRESH, AsWParam(&area), 0);
}

// Straight to the repaint request, not through OnMessageHandler: the event handler and the
// overrides belong to the UI thread, which may be detaching this control meanwhile.
void CControlUI::RefreshThreadSafe() { onRefresh(nullptr, 0, true); }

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

// Resizing by a grabbed edge: the deltas run from the press, not from the previous move, and
// the manager lays out again after every move (also with no edge grabbed).
void CControlUI::AdjustLayoutControlSize(POINT point)
{
    if (!m_manager || !m_attachedLayout)
        return;
    const POINT start = GetMouseTracePoint();
    if (m_edgeState & 1)
        m_attachedLayout->OnLayoutMessageProc(UIMSG_LAYOUT_DRAGRESIZE, WPARAM(point.x - start.x), 0);
    else if (m_edgeState & 2)
        m_attachedLayout->OnLayoutMessageProc(UIMSG_LAYOUT_DRAGRESIZE, WPARAM(point.x - start.x), 1);
    if (m_edgeState & 4)
        m_attachedLayout->OnLayoutMessageProc(UIMSG_LAYOUT_DRAGRESIZE, WPARAM(point.y - start.y), 2);
    else if (m_edgeState & 8)
        m_attachedLayout->OnLayoutMessageProc(UIMSG_LAYOUT_DRAGRESIZE, WPARAM(point.y - start.y), 3);
    SendToManager(UIMSG_RELAYOUT, 0, 0);
}

}  // namespace TNC
