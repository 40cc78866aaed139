/*
 * Implements the option control and its group container. An option announces itself to its parent
 * with UIMSG_OPTION_GROUP: lparam 1 on create, and 0 on UIMSG_DESTROY or deletion. The container
 * keeps these borrowed pointers in m_members. On UIMSG_SELECTION_CHANGED the container unselects
 * the same-ID siblings with UIMSG_SET_SELECTED and restacks the members, and m_busy keeps that
 * step from re-entering itself. Painting picks colours from the option's state and draws the web,
 * line or up face, or else falls back to the node button's drawing.
 */
#include "uicontrol/COptionUI.h"

#include "foundation/UtilsRect.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/SurfaceTypes.h"
#include "graphics/ThemeColor.h"
#include "uicontrol/CNodeDataQuote.h"
#include "uicontrol/PressBehavior.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(COptionUI)
UI_IMPLEMENT_RUNTIME_CLASS(CContainOptionUI)

namespace {

constexpr int kThemeOptionBack = 16, kThemeOptionText = 17;
// The slant of a "web" tab's sides, in degrees, and its corner radius.
constexpr double kTabSlant = 70.0, kTabRadius = 4.0;
// Thickness in pixels of the selection bar of the "line" and "up" styles.
constexpr int kBarThickness = 4;

// Room for the two slanted sides of a tab of the given extent across the strip.
int SlantAllowance(int extent)
{
    // Computed on the first call only. The allowance is the extent divided by tan 70°, truncated,
    // then doubled: an extent of 30 gives int(30 / 2.747) = 10, so 20 px.
    static const double kTan = std::tan(kTabSlant * 3.141592653589793 / 180.0);
    return int(extent / kTan) * 2;
}

bool StrictlyInside(const RECT& outer, const RECT* inner)
{
    // A null inner rect counts as not inside, so a repaint without a rect always draws the border.
    return inner && outer.left < inner->left && outer.top < inner->top && outer.right > inner->right &&
           outer.bottom > inner->bottom;
}

}  // namespace

// [SECTION] COptionUI

COptionUI::COptionUI() : CSelectState(this)
{
    // Background and text colours come from the current theme, and "web" is the initial draw
    // style, so a bare option paints as a slanted tab.
    m_backColors = GetThemeColorStyle(ThemeNo(), kThemeOptionBack);
    m_textColors = GetThemeColorStyle(ThemeNo(), kThemeOptionText);
    SetBorderShowTiming(ShowModel_Always);
    SetDrawStyleWithFourCode("web");
}

COptionUI::~COptionUI() { LeaveGroup(); }

void COptionUI::LeaveGroup()
{
    // Sends lparam 0, which a CContainOptionUI parent treats as a request to drop this option from
    // its members; removing a pointer that is not there changes nothing, so calling this both on
    // UIMSG_DESTROY and in the destructor is harmless.
    if (m_parent)
        m_parent->OnMessageHandler(UIMSG_OPTION_GROUP, AsWParam(this), 0);
}

void COptionUI::GetControlValueText(BasicStringBufferA& out) { out.format("%d", IsSelected()); }

void COptionUI::Activate() { SetSelected(1, 0, 1); }

void COptionUI::ChangeThemeColors(int theme)
{
    CButtonNodeUI::ChangeThemeColors(theme);
    m_backColors = GetThemeColorStyle(theme, kThemeOptionBack);
    // The text colours follow the theme only when the option does not take its text colour from
    // its parent; the background always follows.
    if (!(m_flags & UseParColorText))
        SetControlColorsStyle(ColorSceneType(2), GetThemeColorStyle(theme, kThemeOptionText));
}

void COptionUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // Unlike Activate, "click" does nothing on a disabled option, and it repaints; neither "click"
    // nor "orientation" reaches the other handlers.
    if (name.compare_no_case("click") == 0) {
        if (IsEnabled()) {
            SetSelected(1, 0, 1);
            Refresh(0);
        }
        return;
    }
    if (name.compare_no_case("orientation") == 0) {
        m_orientation = value.toInt(false);
        return;
    }
    // Every other name goes to all three handlers in turn, so a name known to more than one is
    // applied by each.
    m_nodeList.ShellNodeDataAttribute(name, value);
    ShellSelectAttribute(name, value);
    CButtonNodeUI::ShellAttribute(name, value);
}

void COptionUI::OnCreate()
{
    // Joins before the base creation runs; a container adds the pointer only once, however often
    // it is announced.
    if (m_parent)
        m_parent->OnMessageHandler(UIMSG_OPTION_GROUP, AsWParam(this), 1);
    // The first node entry quotes m_text and is sized to its content both ways; the line style
    // measures this entry for its bar width.
    auto face = std::make_shared<CNodeDataTextLayoutQuote>(*this, m_text);
    face->SetElementLayout(0, 0, SizeMode_Adapt, SizeMode_Adapt);
    m_nodeList.AddChildNodeData(face);
    CButtonNodeUI::OnCreate();
}

void COptionUI::OnShow(bool show)
{
    CButtonNodeUI::OnShow(show);
    // The message goes whenever the option is selected, not hidden by its own flag and has a
    // parent; the show argument is not part of the test.
    if (IsSelected() && !(m_hiddenBits & HiddenSelf) && m_parent)
        SendParentMessage(UIMSG_OPTION_SHOWN, AsWParam(this), 0);
}

int COptionUI::OnLButtonUp(WPARAM, LPARAM lparam)
{
    // Only a release that PressBehavior counts as a click selects; the release is reported handled
    // either way.
    if (PressBehavior::IsClick(*this, lparam)) {
        SetSelected(1, 0, 1);
        Refresh(0);
    }
    return 1;
}

int COptionUI::DoPaintShadow(ISurface* surface, bool inset, RECT* rect)
{
    // The tab and bar styles draw no shadow; returning 1 reports it handled.
    if (IsWebStyle() || IsLineStyle() || IsUpStyle())
        return 1;
    return CButtonNodeUI::DoPaintShadow(surface, inset, rect);
}

int COptionUI::DoPaintBackGround(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    // Priority is disabled, then selected, then hot, then normal, so a selected option keeps its
    // selected colour under the pointer.
    const uint32_t packed = !IsEnabled()           ? m_backColors.disable
                            : IsSelected()         ? m_backColors.selected
                            : (m_flags & HotState) ? m_backColors.highlight
                                                   : m_backColors.normal;
    if (IsWebStyle()) {
        GPathInlineStorage<64> tab;
        tab.CreateWebTabPath(m_rect, kTabSlant, m_orientation, kTabRadius, 1);
        GColor colour(packed);
        // The tab fill is made opaque whatever alpha the theme colour carries.
        colour.a = 255;
        PathTransInfo info;
        info.path = &tab;
        surface->FillPath(info, colour, 0);
    } else if (IsUpStyle()) {
        // The "up" style fills only while hot, with the highlight colour, whatever its selected
        // state.
        if (m_flags & HotState)
            surface->FillRect(m_rect, GColor(m_backColors.highlight));
    } else if (!IsLineStyle()) {
        // Neither web, up nor line: a plain face filled inside the margins, as a custom outline
        // when either rounded-line flag is set, else as a round rect.
        const RECT area = GetMarginAreaRect();
        if (m_flags & (RoundRadiusDrawLine | RoundRadiusParl)) {
            GPathInlineStorage<64> outline;
            BuildOutlinePath(outline, area);
            PathTransInfo info;
            info.path = &outline;
            surface->FillPath(info, GColor(packed), 0);
        } else {
            RoundRectRadius radius;
            GetRoundRadiusWithRect(area, radius);
            surface->FillRoundRect(area, radius, GColor(packed));
        }
    }
    return 1;
}

int COptionUI::DoPaint(ISurface* surface, RECT*)
{
    // Selected forces paint status 2 regardless of hover or press; pressed shifts the content 2 px
    // right and down.
    const int status = IsSelected() ? 2 : GetPaintStatus(false);
    RECT rect = m_rect;
    if (m_flags & PressedState) {
        rect.left += 2;
        rect.top += 2;
    }
    if (IsWebStyle())
        m_nodeList.SetLayoutType(m_orientation > 1 ? LayoutBox_Vertical : LayoutBox_Horizontal);
    m_nodeList.SetLayoutInterval(m_iconInterval);
    m_nodeList.OnDrawNodeData(surface, status, rect, m_textColors.normal, m_textAlign | 0x20, nullptr);
    return 1;
}

uint32_t COptionUI::BarColour() const { return IsEnabled() ? m_backColors.highlight : m_backColors.disable; }

int COptionUI::DoPaintBorder(ISurface* surface, RECT* rect)
{
    if (!surface)
        return 0;
    RECT border = m_rect;
    // A border wider than 1 px is inset by its own width.
    if (m_borderSize > 1)
        UtilsRect::DeflateRect(&border, LONG(m_borderSize), LONG(m_borderSize), 0);
    // Skipped when the dirty area lies strictly inside the border, since then no border pixel
    // needs repainting.
    if (StrictlyInside(border, rect))
        return 0;
    // The disabled case takes the background palette's disabled colour, not the border palette's.
    const uint32_t colour = !IsEnabled()                    ? m_backColors.disable
                            : (IsFocused() || IsSelected()) ? m_borderColors.highlight
                                                            : m_borderColors.normal;
    if (IsWebStyle()) {
        GPathInlineStorage<64> tab;
        // Same tab path as the background, but with last argument 0, and stroked at the border
        // width.
        tab.CreateWebTabPath(border, kTabSlant, m_orientation, kTabRadius, 0);
        PathTransInfo info;
        info.path = &tab;
        surface->DrawPath(info, GColor(colour), int(m_borderSize), nullptr);
    } else if (IsLineStyle()) {
        if (IsSelected() && m_nodeList.ChildCounts() > 0) {
            // The bar is as wide as the first node entry's content and is centred: border 0 to 100
            // with w 40 gives x = 30, so the bar spans 30 to 70 along the bottom.
            const int w = int(m_nodeList.GetChildNode(0)->GetNodeAdaptWidth(m_font));
            const int x = int((border.left + border.right - w) * 0.5);
            surface->FillRect(RECT{x, border.bottom - kBarThickness, x + w, border.bottom}, GColor(BarColour()));
        }
    } else if (IsUpStyle()) {
        // The "up" bar spans the full border width along the top edge.
        if (IsSelected() && m_nodeList.ChildCounts() > 0)
            surface->FillRect(RECT{border.left, border.top, border.right, border.top + kBarThickness},
                              GColor(BarColour()));
    } else {
        return CButtonNodeUI::DoPaintBorder(surface, rect);
    }
    return 1;
}

int COptionUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_DESTROY:
        LeaveGroup();
        break;
    case UIMSG_QUERY_SELECTED:
        if (wparam)
            *reinterpret_cast<int*>(wparam) = IsSelected();
        break;
    case UIMSG_SET_SELECTED: {
        // Only an option that was selected runs its action when its group unselects it: one
        // never set (state 0) just becomes unselected.
        const bool unselectingUnset = wparam != 1 && m_selectState == SelectState_Unknown;
        SetSelected(wparam == 1, unselectingUnset ? 1 : 0, 0);
        // Returns without passing the message to the base handler.
        return 1;
    }
    default:
        break;
    }
    return CButtonNodeUI::OnMessageHandler(message, wparam, lparam);
}

int COptionUI::LayoutAdaptWidth(int height)
{
    // Slanted sides lengthen a horizontal tab by the allowance for its height.
    const int extra = m_orientation == 0 || m_orientation == 1 ? SlantAllowance(height) : 0;
    return extra + int(m_nodeList.GetNodeAdaptWidth(m_font));
}

int COptionUI::LayoutAdaptHeight(int width)
{
    // For a vertical strip, the slanted ends add the allowance for the tab's width.
    const int extra = m_orientation == 2 || m_orientation == 3 ? SlantAllowance(width) : 0;
    return extra + int(m_nodeList.GetNodeAdaptHeight(m_font));
}

// [SECTION] CContainOptionUI

CContainOptionUI::CContainOptionUI() : CSelectState(this) {}

void CContainOptionUI::PruneMembers()
{
    // Children are sorted by address so that each member is found by binary search; members are
    // compared as pointers only, and remove_if keeps the joining order of the rest.
    std::vector<const CControlUI*> children;
    for (const CControlUI* child = m_firstChild; child; child = child->NextSibling())
        children.push_back(child);
    std::sort(children.begin(), children.end());
    m_members.erase(
        std::remove_if(m_members.begin(), m_members.end(),
                       [&](const CControlUI* m) { return !std::binary_search(children.begin(), children.end(), m); }),
        m_members.end());
}

const std::vector<CControlUI*>& CContainOptionUI::GetOptionMembers()
{
    PruneMembers();
    return m_members;
}

void CContainOptionUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("click") == 0) {
        // Unlike the option's "click", there is no enabled check, and "click" also reaches the
        // container's base handler.
        SetSelected(1, 0, 1);
        Refresh(0);
    } else {
        ShellSelectAttribute(name, value);
    }
    CContainLayoutUI::ShellAttribute(name, value);
}

// Pass 1: the other children with the changed control's ID are unselected. Pass 2: the members
// before the changed one go to the top one after the other (the nearest ends highest), those
// after it to the bottom (the nearest ends highest of them), and the changed one to the top.
void CContainOptionUI::GroupStep(CControlUI* changed)
{
    // Set for the whole step, so a UIMSG_SELECTION_CHANGED arriving while siblings are unselected
    // or restacked is ignored rather than re-entering.
    m_busy = 1;
    std::vector<CControlUI*> group;
    // The ID match runs over all children, not only joined members; changed travels as lparam.
    for (CControlUI* child = m_firstChild; child; child = child->NextSibling())
        if (child != changed && child->GetControlID() == changed->GetControlID())
            group.push_back(child);
    for (CControlUI* child : group)
        child->OnMessageHandler(UIMSG_SET_SELECTED, 0, AsLParam(changed));

    PruneMembers();
    // The loop runs over a copy, so it does not depend on m_members while members restack. With
    // members A B C D E and C changed, the final order from top to bottom is C, B, A, then the
    // others, then D, E.
    const std::vector<CControlUI*> members = m_members;
    bool after = false;
    for (CControlUI* member : members) {
        if (member == changed)
            after = true;
        else if (after)
            member->BringBottomMost();
        else
            member->BringTopMost();
    }
    changed->BringTopMost();
    Refresh(0);
    m_busy = 0;
}

int CContainOptionUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    CControlUI* subject = reinterpret_cast<CControlUI*>(wparam);
    switch (message) {
    case UIMSG_OPTION_GROUP:
        // lparam 1 adds a non-null pointer only once, and lparam 0 removes its first match; any
        // other lparam changes nothing.
        if (lparam == 1 && subject && std::find(m_members.begin(), m_members.end(), subject) == m_members.end())
            m_members.push_back(subject);
        else if (lparam == 0) {
            auto found = std::find(m_members.begin(), m_members.end(), subject);
            if (found != m_members.end())
                m_members.erase(found);
        }
        break;
    case UIMSG_QUERY_SELECTED:
        if (wparam)
            *reinterpret_cast<int*>(wparam) = IsSelected();
        break;
    case UIMSG_SELECTION_CHANGED:
        // Ignored while the group step is running, or when no subject is given.
        if (!m_busy && subject)
            GroupStep(subject);
        break;
    default:
        break;
    }
    // Every message, whether handled here or not, also goes to the container's base handler.
    return CContainLayoutUI::OnMessageHandler(message, wparam, lparam);
}

}  // namespace TNC
