/*
 * Implements both two-state controls. The check box keeps four borrowed icon slots: three state
 * icons and an extra icon. It maps attributes to these slots through a word table and toggles its
 * state with SetSelected on a click or on Activate. When painting it lays out the box, the extra
 * icon and the text in a row. The binary box reuses that state and click handling, takes its
 * colours from three theme slots, and paints a pill-shaped track. Its knob sits right when
 * selected and left otherwise, with the state's text on the far side.
 */
#include "uicontrol/CCheckBoxUI.h"

#include "foundation/AttributeTable.h"
#include "foundation/UtilsMath.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "function/CLanguageTranslator.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GImageIconInfo.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/ThemeColor.h"
#include "surface/ClipBoxSurface.h"
#include "uicontrol/PressBehavior.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CCheckBoxUI)
UI_IMPLEMENT_RUNTIME_CLASS(CBinaryBoxUI)

namespace {

// Theme slots for the switch's track, text and knob colours.
constexpr int kThemeSwitchBack = 30, kThemeSwitchText = 31, kThemeSwitchFront = 32;

GImageIconInfo* IconNamed(const TnStringA& name)
{
    // Null when there is no resource registry.
    return ResourceGraphics() ? ResourceGraphics()->GetSGImageIconInfo(name) : nullptr;
}

// Icon attributes and the slot each fills.
const WordValue<int> kIconAttributes[] = {
    {"icon-check", SelectState_Checked},
    {"icon-uncheck", SelectState_Unchecked},
    {"icon-unknowcheck", SelectState_Unknown},
    {"icon", CCheckBoxUI::kIconExtra},
};

}  // namespace

// [SECTION] CCheckBoxUI

CCheckBoxUI::CCheckBoxUI() : CSelectState(this)
{
    // The box starts unchecked, and its background is never drawn.
    m_selectState = SelectState_Unchecked;
    SetBkShowTiming(ShowModel_Never);
}

void CCheckBoxUI::SetCheckBoxImage(SelectState index, GImageIconInfo* icon)
{
    // The unsigned cast turns a negative index into a huge one, so the single upper bound also
    // rejects negatives.
    if (unsigned(index) <= unsigned(kIconExtra))
        m_icons[index] = icon;
}

void CCheckBoxUI::GetControlValueText(BasicStringBufferA& out) { out.format("%d", IsSelected()); }

void CCheckBoxUI::SetControlValueText(const TnStringA& text)
{
    // The comparisons ignore case, so "TRUE" and "False" are accepted as well.
    if (text.compare_no_case("0") == 0 || text.compare_no_case("false") == 0)
        SetSelected(0, 0, 1);
    else if (text.compare_no_case("1") == 0 || text.compare_no_case("true") == 0)
        SetSelected(1, 0, 1);
}

// Both Unchecked and Unknown become checked; only Checked becomes unchecked.
void CCheckBoxUI::Activate() { SetSelected(m_selectState != SelectState_Checked, 0, 1); }

void CCheckBoxUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    CControlUI::ShellAttribute(name, value);
    int slot;
    // An icon attribute fills its slot with whatever lookup returns for the value; all other names
    // go to the selection attributes.
    if (FindWordValue(kIconAttributes, name.c_str(), slot))
        m_icons[slot] = IconNamed(value);
    else
        ShellSelectAttribute(name, value);
}

int CCheckBoxUI::OnNcHitTest(POINT)
{
    SetMouseCursor(CursorHand);
    return 1;
}

int CCheckBoxUI::OnLButtonUp(WPARAM, LPARAM lparam)
{
    // Only a release judged a click toggles the state; the release is not passed on to CControlUI.
    if (PressBehavior::IsClick(*this, lparam))
        SetSelected(m_selectState != SelectState_Checked, 0, 1);
    return 1;
}

int CCheckBoxUI::DoPaint(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    // Rectangles: box, extra icon and text in a row, vertically centred from the left.
    const double scale = get_system_point_dpi_scale();
    const unsigned long colour = IsEnabled() ? m_textColors.normal : m_textColors.disable;
    const unsigned status = unsigned(GetPaintStatus(true));
    // For example, a scale of 1.5 gives a box side of lround(25.5) = 26.
    const int boxSide = int(std::lround(17 * scale));
    SIZE iconSize{0, 0};
    if (GImageIconInfo* icon = m_icons[kIconExtra]) {
        icon->ExtentSize(status, iconSize, 0);
        // The extra icon is limited to the control's width less 3*scale, and to its height.
        iconSize.cx = std::min<LONG>(iconSize.cx, m_rect.right - int(3 * scale + m_rect.left));
        iconSize.cy = std::min<LONG>(iconSize.cy, m_rect.bottom - m_rect.top);
    }
    const char* text = m_text.c_str();
    // The text is measured only when it is non-empty; otherwise its slot is zero-sized.
    const SIZE textSize = *text ? surface->GetTextSize(text, -1) : SIZE{0, 0};
    LayoutPosition items[3] = {{RECT{}, boxSide, boxSide},
                               {RECT{}, iconSize.cx, iconSize.cy},
                               {RECT{}, textSize.cx, textSize.cy}};
    UtilsMath::RectLayoutCalculator(items, 3, m_rect, 36, 1, int(6 * scale), 0);
    const RECT& box = items[0].rect;

    // Draw: the state icon, a dot or the surface's check box; the extra icon; the text.
    if (GImageIconInfo* stateIcon = m_icons[m_selectState]) {
        stateIcon->DoPaintImageRect(surface, status, box, 1.0, 1.0);
    } else if (IsDrawStyleWithFourCode('d', 'o', 't', 0)) {
        // In the dot style the ring's radius is half the box side less the scale, and the inner
        // dot is 0.618 of that. A box of 17 at scale 1 gives radius 7 and a dot of 4.
        const int radius = int(((box.right - box.left) >> 1) - scale);
        const int cx = (box.left + box.right) >> 1, cy = (box.top + box.bottom) >> 1;
        surface->Ellipse(cx, cy, radius, radius, int(scale), GColor(colour), nullptr);
        if (m_selectState == SelectState_Checked) {
            const int dot = int(radius * 0.618);
            surface->FillEllipse(cx, cy, dot, dot, GColor(colour));
        }
    } else {
        surface->DrawCheckBox(box, GColor(colour), unsigned(m_selectState), 8);
    }
    if (GImageIconInfo* icon = m_icons[kIconExtra])
        icon->DoPaintImageRect(surface, status, items[1].rect, 1.0, 1.0);
    // The text is drawn from the top-left corner of its laid-out slot.
    if (*text)
        surface->PaintTextOut(items[2].rect.left, items[2].rect.top, text, int(std::strlen(text)), colour, 0);
    return 1;
}

void CCheckBoxUI::CloneAttribute(CControlUI* source)
{
    CCheckBoxUI* other = dynamic_cast<CCheckBoxUI*>(source);
    if (!other)
        return;
    // Icon pointers and the state are copied before the base attributes; a source that is not a
    // check box copies nothing.
    std::copy(std::begin(other->m_icons), std::end(other->m_icons), std::begin(m_icons));
    m_selectState = other->m_selectState;
    CControlUI::CloneAttribute(source);
}

int CCheckBoxUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // wparam points to the int that receives the state; a null wparam falls through to the base
    // handling.
    if (message == UIMSG_QUERY_SELECTED && wparam) {
        *reinterpret_cast<int*>(wparam) = IsSelected();
    } else if (message == UIMSG_SET_SELECTED) {
        // Only controls of this very class (exact name) may set it: an option group's message
        // must not reach its neighbouring check boxes.
        const CControlUI* from = reinterpret_cast<const CControlUI*>(lparam);
        if (from && std::strcmp(from->GetObjectClassName(), GetObjectClassName()) != 0)
            return 0;
        // Only wparam 1 selects; any other value deselects. A null sender is accepted.
        SetSelected(wparam == 1, 0, 0);
        return 1;
    }
    return CControlUI::OnMessageHandler(message, wparam, lparam);
}

int CCheckBoxUI::LayoutAdaptWidth(int)
{
    const double scale = get_system_point_dpi_scale();
    // The width is the text width (at least that of adaptText), plus 30*scale for the box and
    // gaps, plus the extra icon's width.
    int width = GetStringSize(m_text.c_str()).cx;
    const TnStringA& minText = ReadExtras().adaptText;
    if (!minText.is_empty())
        width = std::max<int>(width, GetStringSize(minText.c_str()).cx);
    width += int(std::lround(30 * scale));
    if (GImageIconInfo* icon = m_icons[kIconExtra]) {
        SIZE size{0, 0};
        icon->ExtentSize(unsigned(GetPaintStatus(true)), size, 0);
        width += size.cx;
    }
    return width;
}

// [SECTION] CBinaryBoxUI

CBinaryBoxUI::CBinaryBoxUI()
{
    const int theme = ThemeNo();
    m_backColors = GetThemeColorStyle(theme, kThemeSwitchBack);
    m_textColors = GetThemeColorStyle(theme, kThemeSwitchText);
    // The switch takes all three colour sets from its own theme slots, replacing those set by the
    // check box.
    m_frontColors = GetThemeColorStyle(theme, kThemeSwitchFront);
    m_shadows.AddShadow(3, 3, 3, 3, 1, 1, GColor(0, 0, 0, 120), false, true);
}

int CBinaryBoxUI::SetCheckStateText(const char* selected, const char* unselected)
{
    // A null pointer gives an empty text.
    m_selectedText = TnStringA(selected ? selected : "");
    m_unselectedText = TnStringA(unselected ? unselected : "");
    return 1;
}

void CBinaryBoxUI::ChangeThemeColors(int theme)
{
    CControlUI::ChangeThemeColors(theme);
    m_backColors = GetThemeColorStyle(theme, kThemeSwitchBack);
    // Text and knob colours from the theme are skipped when the corresponding UseParColor flag is
    // set.
    if (!(m_flags & UseParColorText))
        m_textColors = GetThemeColorStyle(theme, kThemeSwitchText);
    if (!(m_flags & UseParColorFg))
        m_frontColors = GetThemeColorStyle(theme, kThemeSwitchFront);
}

void CBinaryBoxUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("text") != 0) {
        CCheckBoxUI::ShellAttribute(name, value);
        return;
    }
    // For example, "On;Off" gives "On" and "Off". "On;Off;x" gives the same, with the third part
    // dropped. ";" gives two empty texts, and a value without ';' changes nothing.
    const char* split = std::strchr(value.c_str(), ';');
    if (!split)
        return;
    const TnStringA selected(value.c_str(), int(split - value.c_str()));
    const char* rest = split + 1;
    const char* end = std::strchr(rest, ';');
    const TnStringA unselected = end ? TnStringA(rest, int(end - rest)) : TnStringA(rest);
    SetCheckStateText(selected.c_str(), unselected.c_str());
}

CBinaryBoxUI::Knob CBinaryBoxUI::KnobPlace() const
{
    const int height = m_rect.bottom - m_rect.top;
    const int inset = int(4 * get_system_point_dpi_scale());
    const int gap = int(height * 0.5 - inset);
    // For height 30 at scale 1, inset is 4 and gap is 11. The knob centre is left+15 when off or
    // right-15 when on, with radius int(10.45) = 10.
    const int cx = IsSelected() ? m_rect.right - gap - inset : m_rect.left + gap + inset;
    return Knob{cx, int((m_rect.top + m_rect.bottom) * 0.5), int(gap * 0.95), gap};
}

void CBinaryBoxUI::BuildTrack(GPathStorage& path) const
{
    // A corner radius of half the height rounds both ends into a pill.
    const int r = int((m_rect.bottom - m_rect.top) * 0.5);
    path.PathRect(m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, r, r, r, r, r, r,
                  r, r);
}

int CBinaryBoxUI::DoPaintShadow(ISurface* surface, bool inset, RECT*)
{
    if (!surface || !m_shadows.IsShadowCount(inset))
        return 0;
    // Clipping uses the current clip if there is one, else the parent's rectangle, else the
    // control's own rectangle.
    RECT clip = m_currentClip ? *m_currentClip : m_parent ? m_parent->GetControlRect() : m_rect;
    ClipBoxSurface clipBox;
    clipBox.GenerateClip(surface, &clip, 0);
    GPathInlineStorage<64> track;
    BuildTrack(track);
    PathTransInfo info;
    info.path = &track;
    m_shadows.DrawShadow(surface, info, inset);
    return 1;
}

int CBinaryBoxUI::DoPaint(ISurface* surface, RECT* rect)
{
    if (!surface)
        return 0;
    // The outer shadow is part of the switch's own face.
    DoPaintShadow(surface, false, rect);
    const bool enabled = IsEnabled();
    const bool selected = IsSelected() != 0;
    // Disabled takes precedence over selected when choosing the track colour.
    const uint32_t track = !enabled ? m_backColors.disable : selected ? m_backColors.selected : m_backColors.normal;
    const uint32_t knob = enabled ? m_frontColors.normal : m_frontColors.disable;
    const unsigned long text = enabled ? m_textColors.normal : m_textColors.disable;

    const int r = int((m_rect.bottom - m_rect.top) * 0.5);
    RoundRectRadius radius;
    set_round_rect_radius(&radius, r, r);
    surface->FillRoundRect(m_rect, radius, GColor(track));
    const Knob k = KnobPlace();
    surface->FillEllipse(k.cx, k.cy, k.radius, k.radius, GColor(knob));
    constexpr unsigned kCentredLine = 37;
    if (selected) {
        // When selected, the text fills the space left of the knob; when not selected, the space
        // right of it.
        RECT box{m_rect.left, m_rect.top, k.cx - k.gap, m_rect.bottom};
        surface->PaintTextA(&box, m_selectedText.c_str(), -1, text, kCentredLine);
    } else {
        RECT box{k.cx + k.gap, m_rect.top, m_rect.right, m_rect.bottom};
        surface->PaintTextA(&box, m_unselectedText.c_str(), -1, text, kCentredLine);
    }
    return 1;
}

int CBinaryBoxUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_LANGUAGE_CHANGED) {
        TnStringA translated;
        // Each text is replaced only when the translation call reports success; the check box
        // handling follows in every case.
        if (LangTranslateToTnString(translated, m_selectedText.c_str(), 0))
            m_selectedText = translated;
        if (LangTranslateToTnString(translated, m_unselectedText.c_str(), 0))
            m_unselectedText = translated;
    }
    return CCheckBoxUI::OnMessageHandler(message, wparam, lparam);
}

int CBinaryBoxUI::LayoutAdaptWidth(int)
{
    const int widest = std::max<int>(GetStringSize(m_selectedText.c_str()).cx, GetStringSize(m_unselectedText.c_str()).cx);
    // For example, texts 40 and 30 wide with a height of 24 give 40+24+4 = 68.
    return widest + (m_rect.bottom - m_rect.top) + 4;
}

}  // namespace TNC
