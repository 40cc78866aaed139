/*
 * Turns a left-button drag into a splitter offset. A press clears the drag. Each move while
 * pressed stores the pointer's distance from the press point and lays the parent, or the bar's
 * box, out again. Release adds the drag to the committed offset. Because GetSplitControlOffsetW/H
 * return offset plus drag, the neighbours follow the pointer during the drag, before anything is
 * committed. Background and border are never shown, so the only paint is the hot fill.
 */
#include "uicontrol/CSplitBarUI.h"

#include "foundation/UtilsMath.h"
#include "framework/ILayout.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "graphics/ISurface.h"
#include "graphics/ThemeColor.h"

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CSplitBarUI)

namespace {

// Theme style slot for the bar's front colours, read at construction and again on each theme
// change.
constexpr int kThemeSplitFront = 11;

}  // namespace

CSplitBarUI::CSplitBarUI()
{
    // Capture keeps moves arriving after the pointer leaves the thin bar during a drag.
    m_flags |= AllowCaptureMouseWhenClick;
    SetBkShowTiming(ShowModel_Never);
    SetBorderShowTiming(ShowModel_Never);
    m_frontColors = GetThemeColorStyle(ThemeNo(), kThemeSplitFront);
}

// The sum is made in 64 bits so it cannot overflow before ClampCoord brings it back to an int
// coordinate.
int CSplitBarUI::GetSplitControlOffsetW() { return UtilsMath::ClampCoord((long long)(m_offsetX) + m_dragX); }

int CSplitBarUI::GetSplitControlOffsetH() { return UtilsMath::ClampCoord((long long)(m_offsetY) + m_dragY); }

void CSplitBarUI::ChangeThemeColors(int theme)
{
    CControlUI::ChangeThemeColors(theme);
    // With UseParColorFg set, the current front colours survive a theme change.
    if (!(m_flags & UseParColorFg))
        m_frontColors = GetThemeColorStyle(theme, kThemeSplitFront);
}

void CSplitBarUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    CControlUI::ShellAttribute(name, value);
}

int CSplitBarUI::OnNcHitTest(POINT)
{
    ILayout* box = m_attachedLayout ? m_attachedLayout->GetParentLayout() : nullptr;
    if (!box)
        return 0;
    // A horizontal box moves the bar along x, so it gets the west-east cursor.
    switch (box->GetLayoutType()) {
    case LayoutType_Horizontal:
        SetMouseCursor(CursorResizeWE);
        break;
    case LayoutType_Vertical:
        SetMouseCursor(CursorResizeNS);
        break;
    default:
        break;
    }
    return 1;
}

int CSplitBarUI::OnMouseMove(WPARAM, LPARAM lparam)
{
    if (!(m_flags & PressedState))
        return 1;
    // Packed points are signed: a captured drag past the window's left or top edge is negative.
    const POINT point = UIUnpackPoint(lparam);
    const POINT start = GetMouseTracePoint();
    // Pressed at x=100 and now at 130: m_dragX is 30 until release.
    m_dragX = UtilsMath::ClampCoord((long long)(point.x) - start.x);
    m_dragY = UtilsMath::ClampCoord((long long)(point.y) - start.y);
    if (m_parent) {
        m_parent->ResetLayoutChilds(1);
        m_parent->Refresh(0);
    } else if (ILayout* box = m_attachedLayout ? m_attachedLayout->GetParentLayout() : nullptr) {
        // A bar among the window's root controls: its box repeats its last pass.
        box->RebuildLayout(true);
        if (m_manager)
            m_manager->NeedUpdate(nullptr, 0);
    }
    return 1;
}

int CSplitBarUI::OnMouseLeave(WPARAM wparam, LPARAM lparam)
{
    SetMouseCursor(CursorArrow);
    return CControlUI::OnMouseLeave(wparam, lparam);
}

int CSplitBarUI::OnLButtonDown(WPARAM wparam, LPARAM lparam)
{
    m_dragX = m_dragY = 0;
    return CControlUI::OnLButtonDown(wparam, lparam);
}

int CSplitBarUI::OnLButtonUp(WPARAM wparam, LPARAM lparam)
{
    // Offset 20 with drag 30 becomes offset 50 and drag 0, so the reported offset stays 50 across
    // the release.
    m_offsetX = UtilsMath::ClampCoord((long long)(m_offsetX) + m_dragX);
    m_offsetY = UtilsMath::ClampCoord((long long)(m_offsetY) + m_dragY);
    m_dragX = m_dragY = 0;
    return CControlUI::OnLButtonUp(wparam, lparam);
}

int CSplitBarUI::DoPaint(ISurface* surface, RECT*)
{
    if (surface && (m_flags & HotState))
        surface->FillRect(m_rect, GColor(m_frontColors.highlight));
    return 1;
}

void CSplitBarUI::CloneAttribute(CControlUI* source)
{
    // Any other source is ignored entirely, the base attributes included.
    if (dynamic_cast<CSplitBarUI*>(source))
        CControlUI::CloneAttribute(source);
}

int CSplitBarUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // The base runs first so the hot state is current when the fill is repainted.
    const int result = CControlUI::OnMessageHandler(message, wparam, lparam);
    if (message == UIMSG_MOUSEENTER || message == UIMSG_MOUSELEAVE)
        Refresh(0);
    return result;
}

}  // namespace TNC
