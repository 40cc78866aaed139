/*
 * Implements two picture-only buttons whose look and natural size come from GImageIconInfo icons
 * borrowed from the resource registry and looked up by name in the shell attributes.
 * CButtonImageUI paints its one icon into the whole control rectangle at its scale factors and, on
 * a click, repaints and runs its action before the base handler. CButtonSwitchImageUI keeps a
 * checked flag that picks which of its two icons is shown; a click toggles the flag through
 * SetCheck, which runs the action only on a real change. Both pass the paint status to the icon as
 * its state index, so painting and the adapt sizes follow the control's state.
 */
#include "uicontrol/CButtonImageUI.h"

#include "foundation/UtilsMath.h"
#include "foundation/UtilsStringNumeric.h"
#include "framework/IdleDeletion.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GImageIconInfo.h"
#include "uicontrol/PressBehavior.h"

#include <cmath>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CButtonImageUI)
UI_IMPLEMENT_RUNTIME_CLASS(CButtonSwitchImageUI)

namespace {

// Null when there is no graphics resource registry; otherwise whatever the registry returns for
// the name.
GImageIconInfo* IconNamed(const TnStringA& name)
{
    return ResourceGraphics() ? ResourceGraphics()->GetSGImageIconInfo(name) : nullptr;
}

// The icon's extent for the given state, or 0 by 0 with no icon, which makes both image buttons
// adapt to zero.
SIZE IconSize(GImageIconInfo* icon, int status)
{
    SIZE size{0, 0};
    if (icon)
        icon->ExtentSize(unsigned(status), size, 0);
    return size;
}

}  // namespace

// [SECTION] CButtonImageUI

CButtonImageUI::CButtonImageUI()
{
    SetBkShowTiming(ShowModel_Never);
    SetBorderShowTiming(ShowModel_Never);
    m_cursor = CursorHand;
}

// Each axis is checked on its own: SetScale(NaN, 2) keeps the old x and sets y to 2, and
// SetScale(10000, 1) stores 8192 for x.
void CButtonImageUI::SetScale(double x, double y)
{
    if (std::isfinite(x) && x >= 0)
        m_scaleX = std::min(x, kMaxScale);
    if (std::isfinite(y) && y >= 0)
        m_scaleY = std::min(y, kMaxScale);
}

void CButtonImageUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("icon") == 0) {
        m_icon = IconNamed(value);
    } else if (name.compare_no_case("scale") == 0) {
        NumericalValueList numbers;
        numbers.ParseText(value.c_str(), ",");
        SetScale(numbers[0], numbers[1]);
    } else {
        CControlUI::ShellAttribute(name, value);
    }
}

int CButtonImageUI::OnLButtonUp(WPARAM wparam, LPARAM lparam)
{
    // The repaint and the action both come before the base handler sees the release.
    if (PressBehavior::IsClick(*this, lparam)) {
        Refresh(0);
        TriggerAction();
    }
    return CControlUI::OnLButtonUp(wparam, lparam);
}

int CButtonImageUI::DoPaint(ISurface* surface, RECT*)
{
    if (m_icon && surface)
        m_icon->DoPaintImageRect(surface, unsigned(GetPaintStatus(false)), m_rect, m_scaleX, m_scaleY);
    return 1;
}

void CButtonImageUI::CloneAttribute(CControlUI* source)
{
    CButtonImageUI* other = dynamic_cast<CButtonImageUI*>(source);
    if (!other)
        return;
    m_icon = other->m_icon;
    CControlUI::CloneAttribute(source);
}

int CButtonImageUI::LayoutAdaptWidth(int)
{
    // Example: an icon 32 pixels wide at scale 1.5 gives 48; the product goes through ClampCoord
    // before it becomes an int.
    return UtilsMath::ClampCoord(IconSize(m_icon, GetPaintStatus(false)).cx * m_scaleX);
}

int CButtonImageUI::LayoutAdaptHeight(int)
{
    return UtilsMath::ClampCoord(IconSize(m_icon, GetPaintStatus(false)).cy * m_scaleY);
}

// [SECTION] CButtonSwitchImageUI

void CButtonSwitchImageUI::SetCheck(int checked)
{
    UIRun run(this);  // the action may delete this control: that waits for the setter
    if (checked == m_checked)
        return;
    m_checked = checked;
    TriggerAction();
    Refresh(0);
}

void CButtonSwitchImageUI::SetCheckIcons(GImageIconInfo* checked, GImageIconInfo* unchecked)
{
    m_iconChecked = checked;
    m_iconUnchecked = unchecked;
}

void CButtonSwitchImageUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // Any value other than "true" (case ignored) clears the flag; the name still reaches the base
    // below.
    if (name.compare_no_case("Default") == 0 || name.compare_no_case("selected") == 0)
        m_checked = value.compare_no_case("true") == 0 ? 1 : 0;
    else if (name.compare_no_case("icon-check") == 0)
        m_iconChecked = IconNamed(value);
    else if (name.compare_no_case("icon-uncheck") == 0)
        m_iconUnchecked = IconNamed(value);
    CControlUI::ShellAttribute(name, value);
}

int CButtonSwitchImageUI::OnLButtonUp(WPARAM wparam, LPARAM lparam)
{
    // Unlike the plain image button, the base handles the release first and the toggle follows; 1
    // is returned either way.
    CControlUI::OnLButtonUp(wparam, lparam);
    if (PressBehavior::IsClick(*this, lparam))
        SetCheck(m_checked ? 0 : 1);
    return 1;
}

int CButtonSwitchImageUI::DoPaint(ISurface* surface, RECT*)
{
    if (GImageIconInfo* icon = CurrentIcon(); icon && surface)
        icon->DoPaintImageRect(surface, unsigned(GetPaintStatus(false)), m_rect, 1.0, 1.0);
    return 1;
}

void CButtonSwitchImageUI::CloneAttribute(CControlUI* source)
{
    CButtonSwitchImageUI* other = dynamic_cast<CButtonSwitchImageUI*>(source);
    if (!other)
        return;
    m_checked = other->m_checked;
    m_iconChecked = other->m_iconChecked;
    m_iconUnchecked = other->m_iconUnchecked;
    CControlUI::CloneAttribute(source);
}

// Uses the icon of the current flag, so toggling can change the adapt width and height.
SIZE CButtonSwitchImageUI::CurrentIconSize() { return IconSize(CurrentIcon(), GetPaintStatus(false)); }

int CButtonSwitchImageUI::LayoutAdaptWidth(int) { return CurrentIconSize().cx; }

int CButtonSwitchImageUI::LayoutAdaptHeight(int) { return CurrentIconSize().cy; }

}  // namespace TNC
