/*
 * Implements the push button on top of the label. The constructor sets centred text, the hand
 * cursor, corner radii of 8, the theme's button background and one drop shadow. A left-button
 * release that PressBehavior judges a click runs the action. Painting draws the label text in a
 * content rectangle that PressBehavior moves by m_pressedOffset while the button is pressed.
 * Attribute and clone handling go to the label, plus the pressed offset.
 */
#include "uicontrol/CButtonUI.h"

#include "foundation/UtilsMath.h"
#include "foundation/UtilsStringNumeric.h"
#include "framework/UISwitches.h"
#include "graphics/ThemeColor.h"
#include "uicontrol/PressBehavior.h"

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CButtonUI)

namespace {

constexpr int kThemeButtonBack = 0;

}  // namespace

CButtonUI::CButtonUI()
{
    m_textAlign = TextLayout_Center | TextLayout_VCenter;
    m_cursor = CursorHand;
    set_round_rect_radius(&m_radius, 8, 8);
    // The background colours come from theme slot kThemeButtonBack; ChangeThemeColors reads the
    // same slot again for a new theme.
    m_backColors = GetThemeColorStyle(ThemeNo(), kThemeButtonBack);
    SetBorderShowTiming(ShowModel_Never);
    SetBkShowTiming(ShowModel_Always);
    m_shadows.AddShadow(3, 3, 3, 3, 1, 1, GColor(0, 0, 0, 120), false, true);
}

void CButtonUI::SetButtonStyle(ButtonStyle style)
{
    if (style == ButtonStyle_NoBack) {
        SetBkShowTiming(ShowModel_Never);
    } else if (style == ButtonStyle_Flat) {
        SetBkShowTiming(ShowModel_Never);
        SetBorderShowTiming(ShowModel_Never);
    }
}

void CButtonUI::Activate()
{
    // Each flag change is followed by its own refresh, so both appearances are drawn before the
    // action runs.
    ModifyControlFlags(PressedState, 0);
    Refresh(0);
    ModifyControlFlags(PressedState, 1);
    Refresh(0);
    TriggerAction();
}

void CButtonUI::ChangeThemeColors(int theme)
{
    // The label updates its colours first; the button background is then taken from its own theme
    // slot.
    CLabelUI::ChangeThemeColors(theme);
    m_backColors = GetThemeColorStyle(theme, kThemeButtonBack);
}

void CButtonUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // The label sees every name first, including the two handled below.
    CLabelUI::ShellAttribute(name, value);
    if (name.compare_no_case("offset-textdown") == 0) {
        NumericalValueList numbers;
        numbers.ParseText(value.c_str(), ",");
        // For example "3,4" gives an offset of (3,4); each number is passed through ClampCoord.
        m_pressedOffset = POINT{UtilsMath::ClampCoord(numbers[0]), UtilsMath::ClampCoord(numbers[1])};
    } else if (name.compare_no_case("click") == 0) {
        TriggerAction();
    }
}

void CButtonUI::OnCreate()
{
    CLabelUI::OnCreate();
    ModifyControlFlags(StaticState, 1);
}

int CButtonUI::OnLButtonUp(WPARAM wparam, LPARAM lparam)
{
    // The repaint comes before the click test, so the released look is drawn whether or not the
    // action runs.
    Refresh(0);
    if (PressBehavior::IsClick(*this, lparam))
        TriggerAction();
    return CControlUI::OnLButtonUp(wparam, lparam);
}

int CButtonUI::OnLButtonCliked(WPARAM wparam, LPARAM lparam)
{
    Refresh(0);
    return CControlUI::OnLButtonCliked(wparam, lparam);
}

RECT CButtonUI::ContentRect() const { return PressBehavior::PressedContentRect(*this, m_pressedOffset); }

int CButtonUI::DoPaint(ISurface* surface, RECT* rect)
{
    // Drawing in ContentRect shifts the text by the pressed offset; PressBehavior picks the text
    // colour from the control's state.
    DrawLabel(surface, ContentRect(), GetPaintStatus(false), m_text.c_str(), PressBehavior::StateTextColour(*this), rect);
    return 1;
}

void CButtonUI::CloneAttribute(CControlUI* source)
{
    CButtonUI* button = dynamic_cast<CButtonUI*>(source);
    if (!button)
        return;
    // A source that is not a button copies nothing, not even the label's attributes.
    m_pressedOffset = button->m_pressedOffset;
    CLabelUI::CloneAttribute(source);
}

}  // namespace TNC
