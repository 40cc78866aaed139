// The view window of a linear axis: setting it, paging it with the scroll bar, the wheel and
// plot drags, extending the data range as data arrives, and the in-place editor of its ends.
#include "chart/LinearAxis.h"

#include "foundation/UtilsStringNumeric.h"
#include "framework/UIMessage.h"
#include "uicontrol/CEditTextUI.h"

#include <algorithm>
#include <cmath>

namespace TNC {

namespace {

// The gap between 1 and the next larger double, used as the tolerance for an empty view range, an
// empty data range and a value at or below the data minimum.
constexpr double kEpsilon = 2.220446049250313e-16;

// A null host is skipped, so callers may pass whatever host they were given.
void Refresh(IEventHandler* host, WPARAM wparam, LPARAM lparam)
{
    if (host)
        host->OnMessageHandler(UIMSG_REFRESH, wparam, lparam);
}

// True when p lies inside the quadrilateral that the four corners enclose.
bool InCorners(const VecFloat2 (&corners)[4], POINT p) { return VecFloat2::PtInRegion(p.x, p.y, corners, 4) != 0; }

}  // namespace

// [SECTION] The window

int LinearAxis::IsScrollVaild() const
{
    // A window counts as pageable only when zoom is on and its ends, as fractions of the data
    // range, satisfy 0 ≤ start < end ≤ 1. For example, data 0..100 with view 20..50 gives 0.2 and
    // 0.5, which is valid.
    if (!m_zoom)
        return 0;
    const double range = m_dataMax - m_dataMin;
    const double f0 = (m_viewMin - m_dataMin) / range, f1 = (m_viewMax - m_dataMin) / range;
    return f0 >= 0 && f0 <= 1 && f0 < f1 && f1 <= 1;
}

void LinearAxis::SetDataRange(double a, double b, int keepView)
{
    if (a == b)
        return;
    m_dataMin = a;
    m_dataMax = b;
    if (keepView) {
        m_viewMin = a;
        m_viewMax = b;
    } else {
        // c and d are the old view ends as fractions of the new range. For example, with range
        // 0..100 and view 50..150, c is 0.5 and d is 1.5, so only the view maximum is clamped to
        // 100. With view 200..300, both fractions are above 1 and the whole range is shown.
        const double c = (m_viewMin - a) / (b - a), d = (m_viewMax - a) / (b - a);
        // A window wholly outside the new range would shrink to one of its ends: show it all.
        if (c >= d || (c < 0 && d < 0) || (c > 1 && d > 1)) {
            m_viewMin = a;
            m_viewMax = b;
        } else {
            if (c < 0)
                m_viewMin = a;
            else if (c > 1)
                m_viewMin = b;
            if (d < 0)
                m_viewMax = a;
            else if (d > 1)
                m_viewMax = b;
        }
    }
    updateDerived();
}

void LinearAxis::SetSelectRange(double a, double b)
{
    // The fractions are taken against the current data range. For example, with data 0..100,
    // calling (-10, 50) gives fa = -0.1, so the view becomes -10..50 and the data range becomes
    // -10..100. m_select is not touched here.
    const double range = m_dataMax - m_dataMin;
    const double fa = (a - m_dataMin) / range, fb = (b - m_dataMin) / range;
    if (fa >= fb)
        return;
    m_viewMin = a;
    m_viewMax = b;
    if (fa < 0)
        m_dataMin = a;
    if (fb > 1)
        m_dataMax = b;
    updateDerived();
}

// Only the fractions change, keeping their width; for example, 0.3..0.5 becomes 0..0.2. The view
// values stay until the selection is applied.
void LinearAxis::MovePageToStart() { m_select = VecFloat2(0, m_select.y - m_select.x); }

void LinearAxis::MovePageToEnd() { m_select = VecFloat2(1 - (m_select.y - m_select.x), 1); }

int LinearAxis::OnChangePageRange(double delta, double minSize, unsigned type)
{
    // minSize is forced into range: above 1 it becomes 0.9, and below 0 it becomes 0.1.
    if (minSize > 1)
        minSize = 0.9;
    else if (minSize < 0)
        minSize = 0.1;
    // Each change starts from m_storedPage, not m_select, so delta is the whole offset since the
    // page was stored. Type 1 shifts the page, type 2 moves its start and type 3 moves its end; if
    // the result is narrower than minSize, the other end is pushed out to keep that width.
    double s = m_storedPage.x, e = m_storedPage.y;
    switch (type) {
    case 1:
        s += delta;
        e += delta;
        break;
    case 2:
        s = std::max(0.0, s + delta);
        if (minSize >= e - s)
            e = s + minSize;
        break;
    case 3:
        e = std::min(1.0, e + delta);
        if (minSize >= e - s)
            s = e - minSize;
        break;
    default:
        break;
    }
    // A page that falls off either end slides back inside with its width kept. For example, stored
    // 0.8..1.0 shifted by 0.1 gives 0.9..1.1, which becomes 0.8..1.0.
    if (s < 0) {
        e -= s;
        s = 0;
    }
    if (e > 1) {
        s = 1 - (e - s);
        e = 1;
    }
    const float fs = float(s), fe = float(e);
    if (std::fabs(fs - m_select.x) > 2.220446e-16f || std::fabs(fe - m_select.y) > 2.220446e-16f) {
        m_select = VecFloat2(fs, fe);
        return 1;
    }
    return 0;
}

void LinearAxis::applySelection()
{
    const double range = m_dataMax - m_dataMin;
    // Fractions within 0..1 map inside the data range. For example, data 0..200 with selection
    // 0.25..0.5 gives 50..100. An empty selection is ignored by SetSelectRange.
    SetSelectRange(m_select.x * range + m_dataMin, m_select.y * range + m_dataMin);
}

double LinearAxis::smallestPage() const
{
    // The smallest page is the larger of m_minPageUnits units and m_minPagePixels pixels, both as
    // fractions of the data range. For example, with unit 1, data 0..100 and a 500-pixel segment,
    // these are 0.01 and 0.02, so 0.02 is used. With no length, the pixel term is 0.
    const double len = segment(false).len;
    const double units = std::fabs(m_minPageUnits * signedUnit() / (m_dataMax - m_dataMin));
    const double pixels = len > 0 ? m_minPagePixels / len : 0;
    return std::max(units, pixels);
}

// [SECTION] Scroll bar, wheel and drags

unsigned LinearAxis::HitScrollThumbStates(POINT p, VecFloat2 dir) const
{
    if (std::fabs(m_viewMax - m_viewMin) <= kEpsilon || !IsScrollVaild())
        return ScrollHitNone;
    // Corners 0 and 1 are pulled back and corners 2 and 3 pushed forward by 4 pixels along dir, so
    // the handles can be grabbed just outside the thumb.
    const VecFloat2 widen = dir.ScaleAll(4);
    const VecFloat2 wide[4] = {m_thumb[0] - widen, m_thumb[1] - widen, m_thumb[2] + widen, m_thumb[3] + widen};
    if (!VecFloat2::PtInRegion(p.x, p.y, wide, 4))
        return ScrollHitNone;
    const VecFloat2 at(float(p.x), float(p.y));
    // The start handle is tested before the end handle, so it wins on a thumb narrower than 8
    // pixels.
    if (std::fabs(VecFloat2::MultiDot(dir, at - m_startHandle)) < 4)
        return ScrollHitStart;
    if (std::fabs(VecFloat2::MultiDot(dir, m_endHandle - at)) < 4)
        return ScrollHitEnd;
    return VecFloat2::PtInRegion(p.x, p.y, m_thumb, 4) ? ScrollHitThumb : ScrollHitNone;
}

unsigned LinearAxis::HitScrollThumbFlags(POINT p) const
{
    return IsScrollVaild() ? HitScrollThumbStates(p, DirectionVector(1, 0)) : unsigned(ScrollHitNone);
}

int LinearAxis::DoMousemoveScrollView(IEventHandler* host, int dx, int dy, unsigned type)
{
    if (type == 0)
        return 0;
    const VecFloat2 a = DirectionVector(0, 1);
    const double len2 = a.LengthSquare();
    if (len2 == 0)
        return 0;
    // Projecting the drag onto the segment and dividing by its squared length gives the drag as a
    // fraction of the whole segment, which the scroll bar spans. For example, a 100-pixel drag
    // along a 400-pixel axis gives 0.25.
    const double delta = (double(a.x) * dx + double(a.y) * dy) / len2;
    if (delta == 0 || !OnChangePageRange(delta, smallestPage(), type))
        return 0;
    applySelection();
    Refresh(host, 0, 0);
    return 1;
}

int LinearAxis::DoMoveViewByPoint(IEventHandler* host, int dx, int dy, unsigned type)
{
    if (type == 0)
        return 0;
    const VecFloat2 a = DirectionVector(0, 1);
    const double len = a.Length();
    if (len == 0)
        return 0;
    const double along = (double(a.x) * dx + double(a.y) * dy) / len;
    // The drag is turned from pixels into view values, then into a fraction of the data range. For
    // example, a 100-pixel drag on a 400-pixel axis with view 0..50 of data 0..200 gives 50 × 100
    // / 400 / 200 = 0.0625. Like the scroll drag, it offsets m_storedPage.
    const double delta = (m_viewMax - m_viewMin) * along / len / (m_dataMax - m_dataMin);
    if (delta == 0 || !std::isfinite(delta) || !OnChangePageRange(delta, smallestPage(), type))
        return 0;
    applySelection();
    Refresh(host, 0, 0);
    return 1;
}

int LinearAxis::onWheel(IEventHandler* host, WPARAM wparam)
{
    const auto* wheel = reinterpret_cast<const UIMouseWheelData*>(wparam);
    if (!IsScrollVaild() || !wheel || segment(false).len == 0 || wheel->deltaV == 0)
        return 0;
    // The page is stored first so the shift starts from the current selection. Each notch moves
    // the page by one minor step whatever its size; a positive delta moves it toward the start.
    StorageTrackPage();
    const double step = m_minorStep / (m_dataMax - m_dataMin);
    if (!OnChangePageRange(wheel->deltaV > 0 ? -step : step, smallestPage(), 1))
        return 0;
    applySelection();
    Refresh(host, 0, 0);
    return 1;
}

int LinearAxis::NotifyZoomRange(double v)
{
    // The value's address goes in wparam with lparam 0, the only form the extend-range case
    // accepts. The host is null.
    return OnNotifyMessage(nullptr, UIMSG_CHART_EXTENDRANGE, reinterpret_cast<WPARAM>(&v), 0);
}

int LinearAxis::onExtendRange(WPARAM wparam, LPARAM lparam)
{
    const double v = *reinterpret_cast<const double*>(wparam);
    (void)lparam;
    // With an empty data range, the view range becomes the data range; SetDataRange leaves things
    // unchanged if the view is empty too.
    if (std::fabs(m_dataMax - m_dataMin) < kEpsilon) {
        SetDataRange(m_viewMin, m_viewMax, 0);
        return 1;
    }
    const double f = (v - m_dataMin) / (m_dataMax - m_dataMin);
    // A value at or below the minimum extends the start, and one above the maximum extends the
    // end; values in between change nothing. For example, with data 0..100, v = 120 gives data
    // 0..120, and the page fractions then move to the end at their old width.
    if (f < kEpsilon) {
        SetDataRange(v, m_dataMax, 0);
        MovePageToEnd();
    } else if (f > 1) {
        SetDataRange(m_dataMin, v, 0);
        MovePageToEnd();
    }
    return 1;
}

// [SECTION] The editor

void LinearAxis::openEditor(IEventHandler* host, POINT p)
{
    CControlUI* editor = GetEditUI();
    if (!editor)
        return;
    // The editor hides on commit or when it loses focus, and it reports commits to this axis.
    editor->ModifyControlFlags(HideWhenCommited | HideWhenKillFocus, 0);
    editor->SetCommitTarget(this);
    auto* edit = dynamic_cast<CEditTextUI*>(editor);
    int end = -1;
    // The hit label picks the end being edited; the editor is given that end's value at the axis's
    // decimal precision.
    if (InCorners(m_startLabelCorners, p))
        end = 0;
    else if (InCorners(m_endLabelCorners, p))
        end = 1;
    if (end >= 0 && edit) {
        edit->SetPercision(GetDecimalPrecision());
        edit->SetNumber(end == 0 ? m_viewMin : m_viewMax, 0);
    }
    // The same end again does nothing more. Leaving both labels hides the editor, and a new end
    // asks for a repaint.
    if (end == m_editingEnd)
        return;
    m_editingEnd = end;
    if (end < 0)
        editor->ShowControl(false, false);
    else
        Refresh(host, 0, 0);
}

void LinearAxis::endEditing()
{
    CControlUI* editor = GetEditUI();
    // Only an edit in progress is closed.
    if (m_editingEnd < 0 || !editor)
        return;
    m_editingEnd = -1;
    editor->ShowControl(false, false);
}

void LinearAxis::OnSummitTarget(FourCode code, const char* text)
{
    if (code != COMMIT_TEXT || !text)
        return;
    const double v = UtilsString::ParserToDouble(text, false);
    // The parsed value replaces the chosen end through SetSelectRange, which ignores an empty or
    // inverted window. For example, start 60 against view 10..50 is dropped, but editing still
    // ends.
    if (m_editingEnd == 0)
        SetSelectRange(v, m_viewMax);
    else if (m_editingEnd == 1)
        SetSelectRange(m_viewMin, v);
    else
        return;
    m_editingEnd = -1;
}

// [SECTION] Messages

int LinearAxis::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The base class handles every message first, and its answer is returned unless a case below
    // decides otherwise.
    const int answer = CChartAxis::OnNotifyMessage(host, message, wparam, lparam);
    const POINT p = UIUnpackPoint(lparam);
    switch (message) {
    case UIMSG_BUTTONDOWN:
        // This records the part of the scroll bar that was hit, the grab point and the stored
        // page, so later moves offset from them. Any edit is closed whether or not something was
        // hit.
        if ((wparam & 0xFFFF) == 2) {
            m_scrollHit = int32_t(HitScrollThumbFlags(p));
            if (m_scrollHit != ScrollHitNone) {
                m_grab = p;
                StorageTrackPage();
            }
            endEditing();
        }
        return answer;
    case UIMSG_BUTTONDBLCLK:
        if ((wparam & 0xFFFF) == 2)
            openEditor(host, p);
        return answer;
    case UIMSG_MOUSEMOVE:
        // Without bit 0x2 the move is a hover: the hit state is tracked, and a refresh with lparam
        // 1 happens only when it changes. With the bit set, the move drags by its offset from the
        // grab point.
        if (!(wparam & 0x2)) {
            const int32_t state = int32_t(HitScrollThumbFlags(p));
            if (state != m_scrollHit) {
                m_scrollHit = state;
                Refresh(host, 0, 1);
            }
            return 0;
        }
        if (IsScrollVaild() && m_scrollHit != ScrollHitNone)
            return DoMousemoveScrollView(host, p.x - m_grab.x, p.y - m_grab.y, unsigned(m_scrollHit));
        return 0;
    case UIMSG_MOUSEWHEEL:
        return onWheel(host, wparam);
    case UIMSG_KEYDOWN:
        if (IsScrollVaild()) {
            // These are the Windows arrow-key codes: up and down for a vertical axis, left and
            // right for a horizontal one.
            if (m_vertical && (wparam == 0x26 || wparam == 0x28))
                return OnMoveAxis(host, wparam == 0x26);
            if (!m_vertical && (wparam == 0x25 || wparam == 0x27))
                return OnMoveAxis(host, wparam == 0x25);
        }
        return 0;
    case UIMSG_CHART_EXTENDRANGE:
        if (wparam && lparam == 0) {
            // Zoom off answers 0 instead of the base answer.
            if (!m_zoom)
                return 0;
            onExtendRange(wparam, lparam);
        }
        return answer;
    case UIMSG_CHART_NEWESTPOS:
        if (wparam && lparam == 0)
            m_newestPos = std::max(m_newestPos, *reinterpret_cast<const double*>(wparam));
        return answer;
    case UIMSG_CHART_USERLINE:
        if (wparam && lparam == 0)
            m_userValue = *reinterpret_cast<const double*>(wparam);
        return answer;
    case UIMSG_CHART_MOUSEPOS:
        // The value is kept for GetCurHitValue, and the message always answers 1.
        m_pointerValue = ScreenPointToValue(p.x, p.y);
        return 1;
    default:
        return answer;
    }
}

}  // namespace TNC
