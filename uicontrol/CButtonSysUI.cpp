/*
 * Implements the window caption buttons: each paints a small glyph chosen by its command type, 10
 * pixels scaled by the system DPI a side, in the text colour of its theme. A click, or the "click"
 * attribute, goes through RunCommand, which repaints, runs the action and then sends the command
 * to the manager, except for hide-parent, which hides the parent directly. The maximise glyph asks
 * the manager whether the window is zoomed each time it paints.
 */
#include "uicontrol/CButtonSysUI.h"

#include "foundation/AttributeTable.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "graphics/ISurface.h"
#include "graphics/ThemeColor.h"
#include "uicontrol/PressBehavior.h"

#include <algorithm>
#include <cmath>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CButtonSysUI)

namespace {

constexpr int kThemeSysText = 19;
constexpr uint32_t kCloseHotColour = 0x1F1FF3;  // red

const WordValue<CmdEventType> kSysTypeWords[] = {
    {"min", CmdEvent_Min},
    {"max", CmdEvent_Max},
    {"fullscreen", CmdEvent_FullScreen},
    {"remove", CmdEvent_Remove},
    {"close", CmdEvent_Close},
    {"close-custom", CmdEvent_CloseCustom},
    {"hide", CmdEvent_Hide},
    {"hide-parent", CmdEvent_HideParent},
};

}  // namespace

CButtonSysUI::CButtonSysUI()
{
    // The text colours come from the theme's system-text style; ChangeThemeColors renews them
    // unless UseParColorText is set.
    SetControlColorsStyle(ColorSceneText, GetThemeColorStyle(ThemeNo(), kThemeSysText));
    m_radius = RoundRectRadius{};
    SetBorderShowTiming(ShowModel_Never);
    SetBkShowTiming(ShowModel_Never);
}

void CButtonSysUI::ChangeThemeColors(int theme)
{
    CButtonUI::ChangeThemeColors(theme);
    if (!(m_flags & UseParColorText))
        SetControlColorsStyle(ColorSceneText, GetThemeColorStyle(theme, kThemeSysText));
}

void CButtonSysUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // "click" is the sys button's own: it must not run the plain button's action as well.
    if (name.compare_no_case("click") == 0) {
        RunCommand();
        return;
    }
    CButtonUI::ShellAttribute(name, value);
    // The base button gets "sysType" as well, before the word table is searched.
    if (name.compare_no_case("sysType") == 0)
        FindWordValue(kSysTypeWords, value.c_str(), m_type);
}

void CButtonSysUI::RunCommand()
{
    Refresh(0);
    TriggerAction();
    if (m_type == CmdEvent_HideParent) {
        if (m_parent)
            m_parent->ShowControl(false, true);
        return;
    }
    // The control itself travels as wparam and the command as lparam.
    SendToManager(UIMSG_SYSCOMMAND, AsWParam(this), LPARAM(m_type));
}

int CButtonSysUI::OnLButtonUp(WPARAM, LPARAM lparam)
{
    // The base handler is not called, so the release runs only RunCommand; 1 is returned whether
    // or not it was a click.
    if (PressBehavior::IsClick(*this, lparam))
        RunCommand();
    return 1;
}

int CButtonSysUI::DoPaint(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    // Example: at a DPI scale of 1.5 the glyph is 15 pixels a side.
    const int side = int(std::lround(10 * get_system_point_dpi_scale()));
    // A type outside these cases draws nothing.
    switch (m_type) {
    case CmdEvent_Min:
        PaintMinimiseGlyph(surface, side);
        break;
    case CmdEvent_Max:
    case CmdEvent_FullScreen:
        PaintMaximiseGlyph(surface, side);
        break;
    case CmdEvent_Remove:
    case CmdEvent_Close:
    case CmdEvent_CloseCustom:
    case CmdEvent_Hide:
    case CmdEvent_HideParent:
        PaintCloseGlyph(surface, side);
        break;
    }
    return 1;
}

void CButtonSysUI::PaintHoverFill(ISurface* surface)
{
    if (m_flags & HotState)
        surface->FillRect(m_rect, GColor(m_backColors.highlight));
}

void CButtonSysUI::PaintCloseGlyph(ISurface* surface, int side)
{
    const RECT& r = m_rect;
    int x0, y0, x1, y1;
    // Example, side 10 in a 30 by 20 rect at the origin: x0 10, y0 5, x1 20, y1 15. A rect 8 by 6
    // instead gives m 6, x0 1, y0 0, x1 8, y1 7.
    if (r.right - r.left > side && r.bottom - r.top > side) {
        x0 = (r.left + r.right - side) >> 1;
        y0 = (r.top + r.bottom - side) >> 1;
        x1 = x0 + side;
        y1 = y0 + side;
    } else {
        // Too small for the glyph: the smaller side, plus one pixel.
        const int m = std::min(r.right - r.left, r.bottom - r.top);
        x0 = (r.left + r.right - m) >> 1;
        y0 = (r.top + r.bottom - m) >> 1;
        x1 = x0 + m + 1;
        y1 = y0 + m + 1;
    }
    // Only the close glyph changes colour when hot; the minimise and maximise glyphs get the hover
    // fill instead.
    const GColor colour((m_flags & HotState) ? kCloseHotColour : m_textColors.normal);
    LineStyle style{PenSolid, LineCapRound, 1, 0};
    surface->Line(x0, y0, x1, y1, 1, colour, &style);
    surface->Line(x1, y0, x0, y1, 1, colour, &style);
}

void CButtonSysUI::PaintMinimiseGlyph(ISurface* surface, int side)
{
    PaintHoverFill(surface);
    const int x0 = (m_rect.left + m_rect.right - side) >> 1;
    const int y = (m_rect.top + m_rect.bottom) >> 1;
    surface->Line(x0, y, x0 + side, y, 1, GColor(m_textColors.normal), nullptr);
}

void CButtonSysUI::PaintMaximiseGlyph(ISurface* surface, int side)
{
    PaintHoverFill(surface);
    const int x0 = (m_rect.left + m_rect.right - side) >> 1;
    const int y0 = (m_rect.top + m_rect.bottom - side) >> 1;
    const int x1 = x0 + side, y1 = y0 + side;
    const GColor colour(m_textColors.normal);
    // A plain square only when a manager exists and answers UIMSG_IS_ZOOMED with zero; without a
    // manager the restore glyph is drawn.
    if (m_manager && NotifyManager(UIMSG_IS_ZOOMED, 0, 0) == 0) {
        surface->Rect(RECT{x0, y0, x1, y1}, 1, colour, nullptr);
        return;
    }
    // Restore: the front window and the corner of the one behind it.
    surface->Rect(RECT{x0, y0 + 2, x1 - 2, y1}, 1, colour, nullptr);
    // With x0 10, y0 5 and side 10 the front box is 10,7 to 18,15, and the lines trace the back
    // window from 12,7 up to 12,5, across to 19,5, down to 19,13 and back to 17,13.
    surface->Line(x0 + 2, y0 + 2, x0 + 2, y0, 1, colour, nullptr);
    surface->Line(x0 + 2, y0, x1 - 1, y0, 1, colour, nullptr);
    surface->Line(x1 - 1, y0, x1 - 1, y1 - 2, 1, colour, nullptr);
    surface->Line(x1 - 1, y1 - 2, x1 - 3, y1 - 2, 1, colour, nullptr);
}

}  // namespace TNC
