/*
 * A scroll bar control: it holds a range (min..max), a page and a position, lays five boxes along
 * its axis (start arrow, start page area, thumb, end page area, end arrow), and paints the arrows
 * and thumb in the theme's front colours. Setters clamp the position, re-run UpdataSBarRect and
 * report changes to the parent synchronously, or post them to the manager when there is no parent.
 * Pointer handlers drive a press, drag and release cycle that maps pointer movement back to
 * positions. DoPaint re-lays the boxes before drawing, so paint always matches the current range
 * and size.
 */
#include "uicontrol/CScrollBarUI.h"

#include "foundation/AttributeTable.h"
#include "foundation/Char16String.h"
#include "foundation/UtilsMath.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/ThemeColor.h"

#include <algorithm>
#include <cstring>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CScrollBarUI)

namespace {

// Theme style index for the bar's front colours, read at construction and again on every theme
// change.
constexpr int kThemeBarFront = 3;

// A rectangle from positions along the bar (a0..a1) and across it (c0..c1).
RECT AxisRect(bool horizontal, int a0, int a1, int c0, int c1)
{
    // Horizontal bars run along x, so a0..a1 become left..right and c0..c1 top..bottom; vertical
    // bars swap the two.
    return horizontal ? RECT{a0, c0, a1, c1} : RECT{c0, a0, c1, a1};
}

// Half-open, so neighbouring boxes never both hold a point and an empty arrow box holds none.
bool Inside(const RECT& box, POINT point)
{
    return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

using Row = AttributeRow<CScrollBarUI, const TnStringA&>;

// ShellAttribute tries these rows before its own names and the base control's.
const Row kScrollBarRows[] = {
    {"arrow-size", [](CScrollBarUI& b, const TnStringA& v) { b.SetArrowSize(v.toInt(true)); }},
    {"scroll-pos-percent", [](CScrollBarUI& b, const TnStringA& v) { b.SetScrollPosWithPercentage(v.toInt(true)); }},
    {"scroll-small", [](CScrollBarUI& b, const TnStringA& v) { b.SetSmallWhenNoFocus(v.is_true()); }},
};

}  // namespace

CScrollBarUI::CScrollBarUI()
{
    // Background and border are never drawn; the "rect" draw style picks the plain FillRect thumb
    // in DoPaint.
    SetBkShowTiming(ShowModel_Never);
    SetBorderShowTiming(ShowModel_Never);
    m_frontColors = GetThemeColorStyle(ThemeNo(), kThemeBarFront);
    SetDrawStyleWithFourCode("rect");
}

// [SECTION] Queries

int CScrollBarUI::IsValid() const { return m_page > 0 && m_max - m_page > 0 && m_min < m_max; }

// The query getters below answer 0 while the bar is invalid, so an idle bar reports no scroll.
int CScrollBarUI::GetScrollPos() const { return IsValid() ? m_position : 0; }

int CScrollBarUI::GetScrollPage() const { return IsValid() ? m_page : 0; }

// IsValid guarantees max > min, so the division cannot be by zero; with min 0, max 200 and
// position 50 this gives 25.
int CScrollBarUI::GetPercentage() const { return IsValid() ? m_position * 100 / (m_max - m_min) : 0; }

int CScrollBarUI::IsScrollPosEnd() const { return IsValid() && m_position == m_max - m_page; }

// These two depend on visibility, not validity; for example max 500 and page 200 give a distance
// of 300.
unsigned CScrollBarUI::GetScrollMaxValue() const { return IsVisible() ? unsigned(m_max) : 0; }

unsigned CScrollBarUI::GetScrollDistance() const { return IsVisible() ? unsigned(std::max(0, m_max - m_page)) : 0; }

CControlUI* CScrollBarUI::HitTestControl(POINT point)
{
    // An idle bar lets clicks through to what lies under it.
    return IsValid() ? CControlUI::HitTestControl(point) : nullptr;
}

// [SECTION] Setters

void CScrollBarUI::notifyParent(UINT message, WPARAM wparam, LPARAM lparam)
{
    // With neither a parent nor a manager, the message is dropped.
    if (m_parent)
        m_parent->OnMessageHandler(message, wparam, lparam);
    else if (m_manager)
        m_manager->PostMsg(message, wparam, lparam);
}

int CScrollBarUI::SetScrollRange(int minimum, int maximum)
{
    // A reversed or unchanged range is refused with 0; min equal to max is accepted but leaves the
    // bar invalid.
    if (maximum < minimum || (minimum == m_min && maximum == m_max))
        return 0;
    m_min = minimum;
    m_max = maximum;
    UpdataSBarRect();
    notifyParent(horizontal() ? UIMSG_HSCROLL_RANGE : UIMSG_VSCROLL_RANGE, AsWParam(this), m_max);
    Refresh(0);
    return 1;
}

int CScrollBarUI::SetScrollPage(int page)
{
    // Negative pages become 0; a page change re-lays the boxes but sends no message and does not
    // repaint.
    page = std::max(page, 0);
    if (page == m_page)
        return 0;
    m_page = page;
    UpdataSBarRect();
    return 1;
}

int CScrollBarUI::SetScrollPos(int position, int)
{
    if (m_max <= m_min)
        return 0;
    // The second argument is ignored. With min 0, max 1000 and page 300, a request of 900 lands at
    // 700 and -5 lands at 0.
    int requested = std::max(position, 0);
    requested = std::max(requested, m_min);
    // A page longer than the range leaves nowhere to go but the start.
    const int last = std::max(m_max - m_page, m_min);
    const int target = std::min(requested, last);
    if (target == m_position)
        return 0;
    m_position = target;
    // When layout is refused (page not below max), the new position stays stored, but no message
    // or repaint follows.
    if (!UpdataSBarRect())
        return 0;
    // wparam packs the position with the bar's id; lparam is the bar itself.
    notifyParent(horizontal() ? UIMSG_HSCROLL : UIMSG_VSCROLL, UIPackScrollBar(m_position, int(m_id)), AsLParam(this));
    // Only a request strictly past max - page counts: in the example above, 700 sends nothing and
    // 701 sends UIMSG_SCROLL_END. Inner bars name their area in that message.
    if (requested > m_max - m_page)
        SendToManager(UIMSG_SCROLL_END, (m_flags & ScrollInner) ? AsWParam(m_parent) : AsWParam(this), 0);
    Refresh(0);
    return 1;
}

int CScrollBarUI::SetScrollPosEnd()
{
    // While the bar is pressed it does not jump to its end, so following the end never fights a
    // drag.
    if (m_flags & PressedState)
        return 0;
    return SetScrollPos(m_max - m_page);
}

int CScrollBarUI::SetScrollPosWithPercentage(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // With max 1000, page 300 and 50 percent, the target is 350 before SetScrollPos clamps it.
    return SetScrollPos(int(double(m_max - m_page) * percent / 100));
}

void CScrollBarUI::SetScrollType(unsigned type)
{
    // Any type other than 1 becomes 2 (vertical).
    m_type = type == 1 ? 1 : 2;
    if (m_autoPage)
        SetScrollPage(horizontal() ? m_width : m_height);
}

void CScrollBarUI::SetAutoAdjustPage(bool on)
{
    if (on == m_autoPage)
        return;
    m_autoPage = on;
    // The page is only taken from the size once a manager is attached.
    if (on && m_manager)
        SetScrollPage(horizontal() ? m_width : m_height);
}

void CScrollBarUI::SetArrowSize(int size)
{
    if (size <= 0 || size == m_arrowSize)
        return;
    m_arrowSize = size;
    UpdataSBarRect();
}

bool CScrollBarUI::ShowPageArrowButton(bool show)
{
    if (show != m_showArrows) {
        m_showArrows = show;
        UpdataSBarRect();
    }
    // Returns false whether or not anything changed.
    return false;
}

// [SECTION] Layout

CScrollBarUI::TrackLengths CScrollBarUI::trackLengths() const
{
    const int arrows = m_showArrows ? m_arrowSize : 0;
    const int length = horizontal() ? m_rect.right - m_rect.left : m_rect.bottom - m_rect.top;
    // Example: length 200 with 15-pixel arrows gives a track of 170; min 0, max 999 and page 250
    // give a thumb share of 42.5, raised to m_minThumb when smaller.
    const int track = length - 2 * arrows;
    const float share = float(track) / float(double(m_max) - m_min + 1) * float(m_page);
    return TrackLengths{track, std::max(UtilsMath::ClampCoord(share), m_minThumb)};
}

// Lays the five boxes along the bar. The thumb's offset is 0 when the thumb fills the track or
// the page leaves no room (the ratio would divide by zero or turn negative).
int CScrollBarUI::UpdataSBarRect()
{
    // Compared as unsigned, so a negative max counts as very large and does not stop layout.
    if (unsigned(m_page) >= unsigned(m_max))
        return 0;
    m_position = std::clamp(m_position, m_min, std::max(m_min, m_max - m_page));
    // Without HotState every state bit, drag included, is cleared.
    if (!(m_flags & HotState))
        m_state = 0;
    const bool across = horizontal();
    // Boxes keep 1 pixel clear of both sides across the bar.
    const int c0 = (across ? m_rect.top : m_rect.left) + 1;
    const int c1 = (across ? m_rect.bottom : m_rect.right) - 1;
    const int lo = across ? m_rect.left : m_rect.top;
    const int hi = across ? m_rect.right : m_rect.bottom;
    const int arrows = m_showArrows ? m_arrowSize : 0;
    const TrackLengths lengths = trackLengths();
    const double steps = double(m_max) - m_page - m_min + 1;
    int offset = 0;
    if (lengths.track > lengths.thumb && steps > 0)
        offset = UtilsMath::ClampCoord(float(lengths.track - lengths.thumb) / float(steps) * float(m_position));
    // Flipped bars measure from the far end; 2 * (thumb / 2) rounds an odd thumb down to even.
    // With hi 200, arrows 15, offset 64 and thumb 42, the thumb starts at 79.
    const int start = m_flip ? hi - arrows - offset - 2 * (lengths.thumb / 2) : lo + arrows + offset;
    m_startArrow = AxisRect(across, lo, lo + arrows, c0, c1);
    m_startPage = AxisRect(across, lo + arrows, start, c0, c1);
    // The thumb box spans thumb + 1 pixels, and the end page area starts right after it.
    m_thumb = AxisRect(across, start, start + lengths.thumb + 1, c0, c1);
    m_endPage = AxisRect(across, start + lengths.thumb + 1, hi - arrows, c0, c1);
    m_endArrow = AxisRect(across, hi - arrows, hi, c0, c1);
    return 1;
}

// [SECTION] Life and messages

void CScrollBarUI::OnCreate()
{
    ShowControl(true, true);
    if (m_parent) {
        // Bars inside a parent take their page from their own length and are flagged FixedOnView.
        m_autoPage = true;
        ModifyControlFlags(FixedOnView, 0);
    }
    // Normalises the type and, with auto page on, pulls the page from the current size.
    SetScrollType(m_type);
}

void CScrollBarUI::OnControlSize()
{
    if (m_autoPage)
        SetScrollPage(horizontal() ? m_width : m_height);
    if (IsVisible())
        UpdataSBarRect();
}

void CScrollBarUI::OnShow(bool)
{
    // Only inner bars tell their area that they were shown.
    if (m_flags & ScrollInner)
        SendParentMessage(UIMSG_SCROLLBAR_SHOWN, 0, 0);
}

int CScrollBarUI::OnNcHitTest(POINT)
{
    // Always shows a hand cursor and returns 0.
    SetMouseCursor(CursorHand);
    return 0;
}

int CScrollBarUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Inner bars outlive the destruction of their area's other children.
    if (message == UIMSG_DESTROY && (m_flags & ScrollInner))
        return 0;
    return CControlUI::OnMessageHandler(message, wparam, lparam);
}

void CScrollBarUI::ChangeThemeColors(int theme)
{
    CControlUI::ChangeThemeColors(theme);
    if (!(m_flags & UseParColorFg))
        SetControlColorsStyle(ColorSceneFront, GetThemeColorStyle(theme, kThemeBarFront));
}

void CScrollBarUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (ApplyAttribute(kScrollBarRows, *this, name.c_str(), value))
        return;
    // Matched as a case-insensitive substring; a value naming neither axis keeps the type but
    // still re-lays.
    if (name.compare_no_case("orientation") == 0) {
        if (stristr(value.c_str(), "horizontal", -1))
            m_type = 1;
        else if (stristr(value.c_str(), "vertical", -1))
            m_type = 2;
        UpdataSBarRect();
        return;
    }
    CControlUI::ShellAttribute(name, value);
}

void CScrollBarUI::CloneAttribute(CControlUI* source)
{
    // Copies range, press and drag state only from another scroll bar; arrow visibility and the
    // small-when-idle setting are not copied here.
    if (CScrollBarUI* bar = dynamic_cast<CScrollBarUI*>(source)) {
        m_min = bar->m_min;
        m_max = bar->m_max;
        m_page = bar->m_page;
        m_position = bar->m_position;
        m_dragStart = bar->m_dragStart;
        m_press = bar->m_press;
        m_type = bar->m_type;
        m_arrowSize = bar->m_arrowSize;
        m_minThumb = bar->m_minThumb;
        m_state = bar->m_state;
        m_autoPage = bar->m_autoPage;
        m_flip = bar->m_flip;
    }
    CControlUI::CloneAttribute(source);
}

// [SECTION] Pointer
//
// Press state machine:
//   down on the thumb          -> dragging (ThumbDragged, drag start = position)
//   move while dragging        -> position = drag start + scaled pointer delta
//   up while dragging          -> dragging ends
//   up elsewhere (not dragging) -> one page towards the end of the bar that was hit

int CScrollBarUI::OnLButtonDown(WPARAM, LPARAM lparam)
{
    // Capture is taken on every press; the press point is the origin for drag deltas in
    // OnMouseMove.
    NotifyManager(UIMSG_SETCAPTURE, 0, 0);
    m_press = UIUnpackPoint(lparam);
    if (Inside(m_thumb, m_press)) {
        m_state |= ThumbDragged;
        m_dragStart = m_position;
        Refresh(0);
    }
    return 1;
}

int CScrollBarUI::OnLButtonUp(WPARAM, LPARAM lparam)
{
    NotifyManager(UIMSG_RELEASECAPTURE, 0, 0);
    // A release that ends a drag never pages, even when it lands over a page area.
    if (m_dragStart != -1 || (m_state & ThumbDragged)) {
        m_dragStart = -1;
        if (m_state & ThumbDragged) {
            m_state &= ~ThumbDragged;
            Refresh(0);
        }
        return 1;
    }
    const POINT point = UIUnpackPoint(lparam);
    // Paging uses the release point, not the press point.
    if (Inside(m_startArrow, point) || Inside(m_startPage, point))
        moveByPage(-1);
    else if (Inside(m_endPage, point) || Inside(m_endArrow, point))
        moveByPage(1);
    return 1;
}

// Arrows and the track both move a whole page, on release, with no auto-repeat.
void CScrollBarUI::moveByPage(int direction)
{
    // On a flipped bar the start end moves forward, so directions swap.
    if (m_flip)
        direction = -direction;
    // SetScrollPos clamps, so paging past either end stops there.
    SetScrollPos(m_position + direction * m_page);
}

int CScrollBarUI::OnMouseMove(WPARAM wparam, LPARAM lparam)
{
    CControlUI::OnMouseMove(wparam, lparam);
    const POINT point = UIUnpackPoint(lparam);
    if (!(m_state & ThumbDragged)) {
        updateHotState(point);
        return 1;
    }
    const TrackLengths lengths = trackLengths();
    // A thumb that fills the track has nowhere to go.
    if (lengths.track <= lengths.thumb)
        return 1;
    const int delta = horizontal() ? point.x - m_press.x : point.y - m_press.y;
    // The inverse of the offset mapping in UpdataSBarRect: 750 steps over 128 free pixels turn a
    // 64-pixel drag into 375 units.
    const double units = double(m_max - m_min - m_page + 1) / double(lengths.track - lengths.thumb) * delta;
    // Clamped to the int range before conversion, so a huge scale cannot overflow the cast.
    const int moved = int(std::clamp(units, -2147483647.0, 2147483647.0));
    SetScrollPos(m_flip ? m_dragStart - moved : m_dragStart + moved);
    return 1;
}

void CScrollBarUI::updateHotState(POINT point)
{
    // The thumb wins over the arrows; the page areas count as no hot part.
    unsigned state = 0;
    if (Inside(m_thumb, point))
        state = ThumbHot;
    else if (Inside(m_startArrow, point))
        state = StartArrowHot;
    else if (Inside(m_endArrow, point))
        state = EndArrowHot;
    // Nothing is repainted when the part is unchanged or shares a bit with the current state.
    if (state == m_state || (state & m_state))
        return;
    m_state = state;
    Refresh(0);
}

// [SECTION] Painting

int CScrollBarUI::DoPaint(ISurface* surface, RECT*)
{
    // Paints nothing while invalid, and re-lays first so the boxes follow size changes.
    if (!surface || !IsValid())
        return 0;
    UpdataSBarRect();
    // Small mode applies only when the option is on and the pointer is not over the bar.
    const bool small = m_smallWhenNotHot && !(m_flags & HotState);
    const bool across = horizontal();

    // Arrows: triangles pointing to their ends, filled without anti-aliasing.
    if (m_showArrows && !small) {
        GPathLinesStorage path;
        PathTransInfo info;
        info.path = &path;
        // The start arrow is filled opaque, while the end arrow below uses alpha 200; both use the
        // highlight colour when hot.
        path.generate_triangle_scrollbar_path(m_startArrow, across ? 3 : 1, 3, 2, 0.5);
        surface->FillPath(info, GColor((m_state & StartArrowHot) ? m_frontColors.highlight : m_frontColors.normal), 1);
        path.clear();
        path.generate_triangle_scrollbar_path(m_endArrow, across ? 2 : 0, 3, 2, 0.5);
        GColor end((m_state & EndArrowHot) ? m_frontColors.highlight : m_frontColors.normal);
        end.a = 200;
        surface->FillPath(info, end, 1);
    }

    // Thumb: 1 pixel off both sides across the bar; 4 pixels thick while small.
    const uint32_t packed = (m_state & ThumbDragged) ? m_frontColors.selected
                            : (m_state & ThumbHot)   ? m_frontColors.highlight
                                                     : m_frontColors.normal;
    RECT box = m_thumb;
    LONG& lead = across ? box.top : box.left;
    LONG& trail = across ? box.bottom : box.right;
    lead += 1;
    trail -= 1;
    if (small) {
        // A 12-pixel thickness gives a cut of 4 and a 4-pixel thumb; odd thicknesses keep one
        // extra pixel.
        const int cut = (trail - lead - 4) >> 1;
        lead += cut;
        trail -= cut;
    }
    // Any draw style other than "rect" or "rd" paints no thumb.
    if (IsDrawStyleWithFourCode('r', 'e', 'c', 't')) {
        surface->FillRect(box, GColor(packed));
    } else if (IsDrawStyleWithFourCode('r', 'd', 0, 0)) {
        // The radius is half the box height, and the fill uses alpha 200.
        const int16_t r = int16_t((box.bottom - box.top) * 0.5);
        RoundRectRadius radius{r, r, r, r, r, r, r, r};
        GColor colour(packed);
        colour.a = 200;
        surface->FillRoundRect(box, radius, colour);
    }
    return 1;
}

}  // namespace TNC
