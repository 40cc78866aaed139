/*
 * Implements the slider. Setters and attributes store values and tick settings, while mouse and
 * key handlers move the live thumb positions and commit values rounded to whole steps through
 * Snapped and CommitValue. Painting and hit testing share GetGeometry, which places the track
 * across the control by tick style, and ThumbCentre maps a value to a point on that track. DoPaint
 * first places the value-mark labels, then draws ticks whose labels give way to them, then the
 * track, the filled part and the thumbs. A button release sets the live positions back to the
 * committed values.
 */
#include "uicontrol/CSliderUI.h"

#include "foundation/AttributeTable.h"
#include "foundation/StrtodC.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsStringNumeric.h"
#include "framework/IdleDeletion.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "function/DebugLoger.h"
#include "graphics/ISurface.h"
#include "graphics/ShadowInfo.h"
#include "graphics/SurfaceTypes.h"
#include "graphics/ThemeColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CSliderUI)

namespace {

// The double machine epsilon: differences at or below it count as equal throughout this file.
constexpr double kEpsilon = 2.220446049250313e-16;
// Style slots passed to GetThemeColorStyle for the major and minor tick colours, read again on
// every theme change.
constexpr int kThemeMajorTicks = 8, kThemeMinorTicks = 9;

// Turns a computed double coordinate into an int through ClampCoord; every derived pixel position
// goes through it.
int Coord(double value) { return UtilsMath::ClampCoord(value); }

// Labels closer than this, in pixels, read as one.
constexpr int kLabelGap = 2;

// Overlap test with a margin: true when the boxes would touch once kLabelGap is allowed between
// them. For example, a box ending at x 10 and one starting at x 11 count as crowded, since 11 < 10
// + 2, provided they also meet vertically.
bool Crowded(const RECT& a, const RECT& b)
{
    return a.left < b.right + kLabelGap && b.left < a.right + kLabelGap && a.top < b.bottom + kLabelGap &&
           b.top < a.bottom + kLabelGap;
}

// Words accepted by the tickstyle attribute; any other word maps to TickMark_None.
const WordValue<TickMarkPositon> kTickStyleWords[] = {
    {"ts_outside", TickMark_Outside},
    {"ts_inside", TickMark_Inside},
    {"ts_cross", TickMark_Cross},
};

// A label format takes one double: exactly one conversion of e, E, f, F, g, G, a or A, with
// flags, width and precision as digits only; "%%" may appear anywhere. The format is copied into
// capped with its width and precision cut to kMaxFormatDigits, as axis labels are.
bool CapOneDoubleFormat(const char* format, std::string& capped)
{
    capped.clear();
    // Copies a run of digits, or the cap when the number is larger; a run of any length is read.
    auto digits = [&capped](const char*& p) {
        const char* start = p;
        long long n = 0;
        // The running number saturates at kMaxFormatDigits + 1, so a digit run of any length
        // cannot overflow, and such a run is written out as the cap itself.
        for (; *p >= '0' && *p <= '9'; ++p)
            n = std::min<long long>(n * 10 + (*p - '0'), kMaxFormatDigits + 1LL);
        if (n > kMaxFormatDigits)
            capped += std::to_string(kMaxFormatDigits);
        else
            capped.append(start, p);
    };
    // Counts real conversions only; "%%" escapes do not count.
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        capped += *p;
        if (*p != '%')
            continue;
        // An escaped percent is copied whole and skipped.
        if (p[1] == '%') {
            capped += *++p;
            continue;
        }
        ++p;
        // The conversion letter must directly follow the flags, width and optional precision. A
        // length modifier such as l, or a * width, therefore makes the format refused.
        while (*p && std::strchr("-+ #0", *p))
            capped += *p++;
        digits(p);
        if (*p == '.') {
            capped += *p++;
            digits(p);
        }
        // A trailing % or any other conversion letter, such as d, s or n, refuses the whole
        // format.
        if (!*p || !std::strchr("eEfFgGaA", *p))
            return false;
        capped += *p;
        ++conversions;
    }
    // Plain text with no conversion and formats with two or more conversions are both refused,
    // because snprintf is given exactly one double.
    return conversions == 1;
}

}  // namespace

// Tick colours come from the current theme; ChangeThemeColors reloads them.
CSliderUI::CSliderUI()
{
    m_majorColors = GetThemeColorStyle(ThemeNo(), kThemeMajorTicks);
    m_minorColors = GetThemeColorStyle(ThemeNo(), kThemeMinorTicks);
}

// [SECTION] Values

double CSliderUI::Snapped(double committed, double x) const
{
    // One minor interval in value units, precision x minor counts; for example, 0.5 x 2 = 1.
    const double step = m_minorCounts * m_precision;
    // Zero precision or a zero minor count gives no step, so the committed value stays.
    if (std::fabs(m_precision) <= kEpsilon || m_minorCounts == 0)
        return committed;
    const double d = x - committed;
    if (std::fabs(d) <= kEpsilon)
        return committed;
    // n counts whole steps of the move, truncated toward zero, and the remainder r adds one more
    // step when it exceeds half a step. For example, with committed 10 and step 1, x 12.7 gives
    // 13, x 12.3 gives 12 and x 7.4 gives 7. An exact half stays at n steps.
    const double n = std::trunc(d / step);
    const double r = d - n * step;
    double next = committed + n * step;
    if (r - step / 2 > kEpsilon)
        next += step;
    else if (r + step / 2 < kEpsilon)
        next -= step;
    return next;
}

// Only a change larger than kEpsilon is stored and runs the action, so mouse moves within one step
// trigger nothing.
void CSliderUI::CommitValue(double& committed, double next, int refresh)
{
    if (std::fabs(next - committed) <= kEpsilon)
        return;
    committed = next;
    TriggerAction();
    if (refresh)
        Refresh(0);
}

void CSliderUI::SetValue(double value, int refresh)
{
    UIRun run(this);  // the action may delete this control: that waits for the setter
    // NaN, infinities and values outside m_min..m_max are dropped without touching the live
    // position.
    if (!std::isfinite(value) || value < m_min || value > m_max)
        return;
    // Steps are counted from the committed value, not from m_min, so the result depends on where
    // the thumb was last committed.
    const double next = Snapped(m_value, value);
    // The live position takes the raw value while the committed one moves by steps; a button
    // release copies committed back to live.
    m_position1 = value;
    // This keeps thumb 2 at or below thumb 1. Each setter assigns its own position before calling
    // the other, so the nested call finds no crossing and the recursion stops after one level.
    if (m_rangeMode && value < m_position2)
        SetValue2(value, refresh);
    CommitValue(m_value, next, refresh);
}

void CSliderUI::SetValue2(double value, int refresh)
{
    UIRun run(this);  // the action may delete this control: that waits for the setter
    if (!std::isfinite(value) || value < m_min || value > m_max)
        return;
    const double next = Snapped(m_value2, value);
    m_position2 = value;
    // Raising thumb 2 past thumb 1 pushes thumb 1 up; this is done whatever the mode.
    if (value > m_position1)
        SetValue(value, refresh);
    CommitValue(m_value2, next, refresh);
}

void CSliderUI::GetSelectRange(double& low, double& high) const
{
    if (!m_rangeMode)
        return;
    // Thumb 2 is the lower end, so low takes m_value2 and high the inherited m_value.
    low = m_value2;
    high = m_value;
}

void CSliderUI::SetPrecision(double precision)
{
    if (std::isfinite(precision))
        m_precision = precision;
}

int CSliderUI::SetLabelFormat(const char* format)
{
    if (!format)
        return 0;
    // The checked copy is stored, not the caller's text, so a width or precision beyond
    // kMaxFormatDigits never reaches snprintf in PlaceLabel.
    std::string capped;
    if (!CapOneDoubleFormat(format, capped)) {
        DebugLoger(__FILE__, __LINE__, "TNC::CSliderUI::SetLabelFormat", true)
            .printA("label-format refused (one floating conversion expected): %s", format);
        return 0;
    }
    // A differing copy means some width or precision was cut; this is logged, but the format is
    // still accepted.
    if (capped != format)
        DebugLoger(__FILE__, __LINE__, "TNC::CSliderUI::SetLabelFormat", true)
            .printA("label-format width and precision cut to %d: %s", kMaxFormatDigits, capped.c_str());
    m_labelFormat = TnStringA(capped.c_str());
    return 1;
}

void CSliderUI::SetTickCount(int minor, int major)
{
    m_minorCounts = minor;
    m_majorCounts = major;
}

void CSliderUI::SetTickLineSize(int minor, int major)
{
    m_minorLineSize = minor;
    m_majorLineSize = major;
}

// Ids other than minor and major are ignored.
void CSliderUI::SetTickMarkCount(TickMarkID id, int count)
{
    if (id == TickMark_Minor)
        m_minorCounts = count;
    else if (id == TickMark_Major)
        m_majorCounts = count;
}

void CSliderUI::SetTickMarkLineSize(TickMarkID id, int size)
{
    if (id == TickMark_Minor)
        m_minorLineSize = size;
    else if (id == TickMark_Major)
        m_majorLineSize = size;
}

// Either id sets the one shared style, so minor and major ticks always share their placement.
void CSliderUI::SetTickMarkStyle(TickMarkID id, TickMarkPositon style)
{
    if (id == TickMark_Minor || id == TickMark_Major)
        m_tickStyle = style;
}

// Multiplies |precision| by 10 until it is whole within a relative 1e-9. For example, 0.25 becomes
// 2.5 and then 25, giving 2 decimals; 1/3 never becomes whole and gives 6; zero gives 0.
int CSliderUI::RangeDecimals() const
{
    double scaled = std::fabs(m_precision);
    for (int decimals = 0; decimals < 6; ++decimals, scaled *= 10)
        if (std::fabs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, scaled))
            return decimals;
    return 6;
}

void CSliderUI::GetControlValueText(BasicStringBufferA& out)
{
    // Single mode uses the progress bar's text.
    if (!m_rangeMode) {
        CProgressBarUI::GetControlValueText(out);
        return;
    }
    const int decimals = RangeDecimals();
    // min and max make the text read low,high even when the committed values have crossed; for
    // example, values 70 and 20 with precision 0.5 give "20.0,70.0".
    out.format("%.*f,%.*f", decimals, std::min(m_value, m_value2), decimals, std::max(m_value, m_value2));
}

// The base class updates its colours first; the tick styles are then reloaded using ThemeNo().
void CSliderUI::ChangeThemeColors(int theme)
{
    CProgressBarUI::ChangeThemeColors(theme);
    m_majorColors = GetThemeColorStyle(ThemeNo(), kThemeMajorTicks);
    m_minorColors = GetThemeColorStyle(ThemeNo(), kThemeMinorTicks);
}

void CSliderUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // value goes through SetValue, so it is range checked and snapped and runs the action. Counts
    // and slider size are stored raw, line sizes are clamped, select-model turns range mode on
    // only for "range" in any case, and other names go to the progress bar.
    if (name.compare_no_case("value") == 0)
        SetValue(value.tofloat(true), 1);
    else if (name.compare_no_case("major-counts") == 0)
        m_majorCounts = value.toInt(true);
    else if (name.compare_no_case("minor-counts") == 0)
        m_minorCounts = value.toInt(true);
    else if (name.compare_no_case("major-line-size") == 0)
        m_majorLineSize = UtilsMath::ClampCoord(value.toInt(true));
    else if (name.compare_no_case("minor-line-size") == 0)
        m_minorLineSize = UtilsMath::ClampCoord(value.toInt(true));
    else if (name.compare_no_case("slidersize") == 0)
        m_sliderSize = value.toInt(true);
    else if (name.compare_no_case("precision") == 0)
        SetPrecision(value.tofloat(true));
    else if (name.compare_no_case("label-format") == 0)
        SetLabelFormat(value.c_str());
    else if (name.compare_no_case("select-model") == 0)
        m_rangeMode = value.compare_no_case("range") == 0 ? 1 : 0;
    else if (name.compare_no_case("tickstyle") == 0)
        m_tickStyle = WordValueOr(kTickStyleWords, value.c_str(), TickMark_None);
    else
        CProgressBarUI::ShellAttribute(name, value);
}

void CSliderUI::OnControlSize()
{
    CProgressBarUI::OnControlSize();
    // This overwrites any slidersize attribute on every resize; for example, a horizontal slider
    // 30 pixels high gets a radius of 10.
    m_sliderSize = IsHorzLayout() ? Height() / 3 : Width() / 3;
}

int CSliderUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // The message is still passed on to the base handler after the value is set.
    if (message == UIMSG_SET_TEXT && lparam)
        SetValue(UtilsString::ParserToInt(reinterpret_cast<const char*>(lparam), 10), 1);
    return CProgressBarUI::OnMessageHandler(message, wparam, lparam);
}

// [SECTION] Geometry

CSliderUI::Geometry CSliderUI::GetGeometry() const
{
    Geometry g{m_rect, 0, IsHorzLayout()};
    // inset keeps a thumb of radius m_sliderSize inside the control at either end. f is the track
    // thickness and o its distance from the edge for the inside and outside styles.
    const int inset = m_sliderSize + 1, f = m_fillSize, o = m_degreeOffset;
    // Across the slider: a = top (left), b = bottom (right) of the control.
    const int a = g.horizontal ? m_rect.top : m_rect.left, b = g.horizontal ? m_rect.bottom : m_rect.right;
    int first, second;
    // Inside puts the track o pixels from the top or left, outside o pixels from the bottom or
    // right, and any other style centres it. For example, a horizontal control 40 high at top 0
    // with f 4 gets 18..22 when centred.
    switch (m_tickStyle) {
    case TickMark_Inside:
        first = a + o;
        second = first + f;
        break;
    case TickMark_Outside:
        second = b - o;
        first = second - f;
        break;
    default:
        first = Coord((a + b - f) * 0.5);
        second = first + f;
        break;
    }
    if (g.horizontal) {
        g.track = RECT{m_rect.left + inset, first, m_rect.right - inset, second};
        // The control's width less both insets of m_sliderSize + 1.
        g.length = m_width - 2 * m_sliderSize - 2;
    } else {
        g.track = RECT{first, m_rect.top + inset, second, m_rect.bottom - inset};
        g.length = m_height - 2 * m_sliderSize - 2;
    }
    return g;
}

POINT CSliderUI::ThumbCentre(const Geometry& g, double value) const
{
    // Ratio(value) scales the track length. Horizontal thumbs move right from the track's left
    // edge, while vertical ones move up from its bottom, so larger values sit higher.
    const double along = g.length * Ratio(value);
    if (g.horizontal)
        return POINT{Coord(g.track.left + along), (g.track.top + g.track.bottom) >> 1};
    return POINT{(g.track.left + g.track.right) >> 1, Coord(g.track.bottom - along)};
}

int CSliderUI::HitTestThumb(POINT point) const
{
    const Geometry g = GetGeometry();
    // The hit box is a rectangle, not the drawn circle: m_sliderSize + 1 along the slider and
    // m_degreeOffset across it, on both sides of the centre.
    const int along = m_sliderSize + 1, across = m_degreeOffset;
    auto holds = [&](double value) {
        const POINT c = ThumbCentre(g, value);
        const int dx = g.horizontal ? along : across, dy = g.horizontal ? across : along;
        return point.x >= c.x - dx && point.x <= c.x + dx && point.y >= c.y - dy && point.y <= c.y + dy;
    };
    // Thumb 1 is tested first, so it wins where the two boxes overlap; in single mode thumb 2 is
    // never hit.
    if (holds(m_position1))
        return 1;
    if (m_rangeMode && holds(m_position2))
        return 2;
    return 0;
}

bool CSliderUI::TicksDrawable(const Geometry& g) const
{
    const double step = m_minorCounts * m_precision;
    // !(step > 0) also rejects NaN and negative steps.
    if (!(step > 0) || g.length <= 0)
        return false;
    // (max - min) / step is the number of intervals; for example, a range of 100 with step 1 is
    // drawn on a 150-pixel track but not on a 90-pixel one.
    return (m_max - m_min) / step <= g.length;
}

POINT CSliderUI::TickOrigin(const Geometry& g, int position) const
{
    const int o = m_degreeOffset;
    // Origins sit m_degreeOffset beyond the track edge, on side 1 below or right and on any other
    // side above or left. Like ThumbCentre, they start at the track's left or bottom.
    if (g.horizontal)
        return POINT{g.track.left, position == 1 ? g.track.bottom + o : g.track.top - o};
    return POINT{position == 1 ? g.track.right + o : g.track.left - o, g.track.bottom};
}

// [SECTION] Mouse and keys

int CSliderUI::OnLButtonDown(WPARAM wparam, LPARAM lparam)
{
    m_downPoint = UIUnpackPoint(lparam);
    // A press on a thumb records its start fraction; later moves add the total mouse travel to
    // this, not to the last position.
    m_activeThumb = HitTestThumb(m_downPoint);
    if (m_activeThumb)
        m_dragStart = Ratio(m_activeThumb == 1 ? m_position1 : m_position2);
    return CProgressBarUI::OnLButtonDown(wparam, lparam);
}

int CSliderUI::OnMouseMove(WPARAM wparam, LPARAM lparam)
{
    // Signed 16-bit points: a drag past the window's left or top edge pins the thumb at its end.
    const POINT point = UIUnpackPoint(lparam);
    // A drag needs both a thumb picked at press time and the left button still down.
    if (m_activeThumb && (UIMouseButtons(wparam) & UI_MOUSE_LEFT)) {
        const Geometry g = GetGeometry();
        if (g.length <= 0)
            return 1;
        // Travel since the press, as a fraction of the track length; for example, 50 pixels on a
        // 200-pixel track adds 0.25.
        const float d = g.horizontal ? float(point.x - m_downPoint.x) / g.length
                                     : float(point.y - m_downPoint.y) / g.length;
        if (d == 0)
            return 1;
        // Vertical travel is subtracted because larger values sit higher, and clamping to 0..1
        // keeps the value inside the range. For example, min 0, max 100 and a start of 0.5 plus
        // 0.25 give 75.
        const double e = std::min(std::max(g.horizontal ? m_dragStart + d : m_dragStart - d, 0.0), 1.0);
        const double next = float(m_min + (m_max - m_min) * e);
        // The setters are called with refresh 0; the single Refresh below repaints the live thumb
        // even when the committed value did not move.
        if (m_activeThumb == 1)
            SetValue(next, 0);
        else
            SetValue2(next, 0);
        Refresh(0);
        return 1;
    }
    // Without a drag, hovering only changes which thumb is highlighted, and it repaints only when
    // that changes.
    const int hit = HitTestThumb(point);
    if (hit != m_activeThumb) {
        m_activeThumb = hit;
        Refresh(0);
    }
    return 1;
}

int CSliderUI::OnLButtonUp(WPARAM wparam, LPARAM lparam)
{
    m_activeThumb = 0;
    // On release the live positions jump to the committed, snapped values, with a repaint only if
    // one of them differed.
    bool moved = std::fabs(m_position1 - m_value) > kEpsilon;
    m_position1 = m_value;
    if (m_rangeMode) {
        moved = moved || std::fabs(m_position2 - m_value2) > kEpsilon;
        m_position2 = m_value2;
    }
    if (moved)
        Refresh(0);
    return CProgressBarUI::OnLButtonUp(wparam, lparam);
}

int CSliderUI::OnMouseLeave(WPARAM wparam, LPARAM lparam)
{
    // Leaving clears the highlight so no thumb stays marked active.
    if (m_activeThumb) {
        m_activeThumb = 0;
        Refresh(0);
    }
    return CProgressBarUI::OnMouseLeave(wparam, lparam);
}

int CSliderUI::OnKeyDown(WPARAM wparam, LPARAM)
{
    const double step = m_minorCounts * m_precision;
    // Keys act only on a thumb under the mouse or being dragged, and only with a non-zero step.
    if (!m_activeThumb || step == 0)
        return 1;
    int direction = 0;
    // The low byte is matched against the key codes of the arrows and the plus and minus keys;
    // left, down and minus lower the value, while up, right and plus raise it.
    switch (wparam & 0xFF) {
    case 37: case 40: case 109: case 189:
        direction = -1;
        break;
    case 38: case 39: case 107: case 187:
        direction = 1;
        break;
    default:
        return 1;
    }
    // Moves one step from the committed value. The setter refuses a result past min or max, so the
    // thumb stops before an end that is not a whole step away.
    if (m_activeThumb == 1)
        SetValue(m_value + direction * step, 1);
    else
        SetValue2(m_value2 + direction * step, 1);
    return 1;
}

// [SECTION] Painting

void CSliderUI::TickLine(const Geometry& g, double value, POINT origin, int position, bool major, POINT& foot,
                         POINT& end) const
{
    // The foot lies on the origin line at the value's place. The end is the line size away from
    // the track: added on side 1 and negated on side 2.
    const double along = g.length * Ratio(value);
    const int size = (position == 2 ? -1 : 1) * (major ? m_majorLineSize : m_minorLineSize);
    foot = end = origin;
    if (g.horizontal) {
        foot.x = end.x = Coord(origin.x + along);
        end.y = origin.y + size;
    } else {
        foot.y = end.y = Coord(origin.y - along);
        end.x = origin.x + size;
    }
}

bool CSliderUI::PlaceLabel(ISurface* surface, const Geometry& g, double value, POINT origin, int position,
                           TickLabel& out) const
{
    out.shown = false;
    // A negative snprintf result means formatting failed; text longer than the buffer is cut to
    // fit.
    if (std::snprintf(out.text, sizeof out.text, m_labelFormat.c_str(), value) < 0)
        return false;
    out.length = int(std::strlen(out.text));
    POINT foot, end;
    TickLine(g, value, origin, position, true, foot, end);
    // Labels sit 3 pixels past the major tick's end, on the far side from the track.
    const int gap = position == 2 ? -3 : 3;
    // As read below, bit 1 centres the box on the anchor horizontally, bit 2 right-aligns it, bit
    // 4 centres it vertically and bit 8 puts its bottom at the anchor. For example, 9 centres a
    // horizontal slider's side 2 label above its tick.
    out.format = g.horizontal ? (position == 1 ? 1 : 9) : (position == 1 ? 4 : 6);
    out.anchor = g.horizontal ? POINT{end.x, end.y + gap} : POINT{end.x + gap, end.y};
    // The box as PaintTextOut places the text about its anchor.
    const SIZE size = surface->GetTextSize(out.text, out.length);
    const int left = (out.format & 2) ? out.anchor.x - size.cx
                     : (out.format & 1) ? out.anchor.x - size.cx / 2
                                        : out.anchor.x;
    const int top = (out.format & 8) ? out.anchor.y - size.cy
                    : (out.format & 4) ? out.anchor.y - size.cy / 2
                                       : out.anchor.y;
    out.box = RECT{left, top, left + size.cx, top + size.cy};
    out.shown = true;
    return true;
}

CSliderUI::TickLabels CSliderUI::MarkLabels(ISurface* surface, const Geometry& g, int position) const
{
    const int style = m_tickStyle;
    // Style 3 counts as cross, marking both sides; inside marks side 1 only and outside side 2
    // only.
    const bool crossed = style == 3 || style == TickMark_Cross;
    const bool marked = position == 1 ? style == TickMark_Inside || crossed : style == TickMark_Outside || crossed;
    TickLabels labels;
    // Empty unless range mode is on and this side carries ticks.
    if (!m_rangeMode || !marked)
        return labels;
    labels.resize(2);
    const POINT origin = TickOrigin(g, position);
    // Index 0 is thumb 1's label and index 1 is thumb 2's; DoPaint picks them by thumb index.
    PlaceLabel(surface, g, m_position1, origin, position, labels[0]);
    PlaceLabel(surface, g, m_position2, origin, position, labels[1]);
    TickLabel &upper = labels[0], &lower = labels[1];
    // Labels are adjusted only when both formatted and their boxes are crowded.
    if (!upper.shown || !lower.shown || !Crowded(upper.box, lower.box))
        return labels;
    // When both texts are the same, one label is enough and thumb 2's is hidden.
    if (std::strcmp(upper.text, lower.text) == 0) {
        lower.shown = false;
        return labels;
    }
    // Thumb 1 holds the upper end: to the right on a horizontal slider, above on a vertical one.
    // Each label moves half the way, so both stay next to their thumbs.
    const int overlap = g.horizontal ? lower.box.right + kLabelGap - upper.box.left
                                     : upper.box.bottom + kLabelGap - lower.box.top;
    // No push is needed when the ordered boxes already keep the gap along the slider.
    if (overlap <= 0)
        return labels;
    // The overlap is split, with the odd pixel going to the upper label on a horizontal slider and
    // to the lower one on a vertical slider. For example, an overlap of 7 moves a horizontal upper
    // label 4 right and the lower one 3 left.
    const int half = overlap / 2, rest = overlap - half;
    auto shift = [&g](TickLabel& label, int by) {
        if (g.horizontal) {
            label.anchor.x += by;
            label.box.left += by;
            label.box.right += by;
        } else {
            label.anchor.y += by;
            label.box.top += by;
            label.box.bottom += by;
        }
    };
    shift(upper, g.horizontal ? rest : -half);
    shift(lower, g.horizontal ? -half : rest);
    return labels;
}

void CSliderUI::DrawTick(ISurface* surface, const Geometry& g, double value, POINT origin, int position, bool major,
                         uint32_t colour, const TickLabel* label, unsigned long textColour)
{
    POINT foot, end;
    TickLine(g, value, origin, position, major, foot, end);
    // A solid, round-capped line of width 1 in the given colour; the label is drawn at the anchor
    // and format that PlaceLabel chose.
    LineStyle style{PenSolid, LineCapRound, 1, 0};
    surface->Line(foot.x, foot.y, end.x, end.y, 1, GColor(colour), &style);
    if (label && label->shown)
        surface->PaintTextOut(label->anchor.x, label->anchor.y, label->text, label->length, textColour, label->format);
}

void CSliderUI::DrawTickLine(ISurface* surface, const Geometry& g, POINT origin, int position, uint32_t minor,
                             uint32_t major, const TickLabels& marks)
{
    // Zero precision or position 0 draws nothing, and TicksDrawable refuses steps that would put
    // more than one tick on each pixel.
    if (m_precision == 0 || position == 0 || !TicksDrawable(g))
        return;
    const unsigned long text = IsEnabled() ? m_textColors.normal : m_textColors.disable;
    const double step = m_minorCounts * m_precision;
    // Every m_majorCounts-th tick counted from m_min is major; counts below 1 make every tick
    // major.
    const int every = std::max(1, m_majorCounts);
    int k = 0;
    // v is recomputed from m_min and the index instead of accumulated, so rounding does not build
    // up, and the kEpsilon slack keeps a last tick landing on m_max. For example, min 0, max 10,
    // step 1 and every 5 give majors at 0, 5 and 10.
    for (double v = m_min; v - m_max <= kEpsilon; v = m_min + (++k) * step) {
        const bool isMajor = k % every == 0;
        TickLabel label;
        // A major label is hidden when it crowds any shown value-mark label on the same side.
        if (isMajor && PlaceLabel(surface, g, v, origin, position, label))
            for (const TickLabel& mark : marks)
                label.shown = label.shown && !(mark.shown && Crowded(mark.box, label.box));
        DrawTick(surface, g, v, origin, position, isMajor, isMajor ? major : minor, isMajor ? &label : nullptr, text);
    }
}

void CSliderUI::DrawTickLineMark(ISurface* surface, const Geometry& g, double value, const TickLabel* label,
                                 POINT origin, int position, uint32_t major)
{
    // Value marks are drawn as major ticks at the live thumb positions, with the highlight text
    // colour.
    const unsigned long text = IsEnabled() ? m_textColors.highlight : m_textColors.disable;
    DrawTick(surface, g, value, origin, position, true, major, label, text);
}

void CSliderUI::DrawThumb(ISurface* surface, POINT centre, int radius, bool active, uint32_t fill)
{
    // A fill disc is drawn under a soft shadow, then covered by a white disc and a smaller fill
    // disc, leaving a white ring. An active thumb's inner disc is 0.71 of the radius instead of
    // 0.615.
    ShadowInfo shadow;
    shadow.blurX = shadow.blurY = 1;
    shadow.colour = GColor(0, 0, 0, 120);
    surface->BeginShadow(&shadow);
    surface->FillEllipse(centre.x, centre.y, radius, radius, GColor(fill));
    surface->EndShadow(nullptr);
    surface->FillEllipse(centre.x, centre.y, radius, radius, GColor(0xFFFFFFu));
    const int inner = Coord(radius * (active ? 0.71 : 0.615));
    surface->FillEllipse(centre.x, centre.y, inner, inner, GColor(fill));
}

int CSliderUI::DoPaint(ISurface* surface, RECT*)
{
    // A null surface paints nothing and returns 0.
    if (!surface)
        return 0;
    // Geometry and colours for the state.
    const Geometry g = GetGeometry();
    const bool enabled = IsEnabled();
    const uint32_t track = enabled ? m_frontColors.normal : m_frontColors.disable;
    const uint32_t fill = enabled ? m_frontColors.selected : m_frontColors.disable;
    const uint32_t minor = enabled ? m_minorColors.normal : m_minorColors.disable;
    const uint32_t major = enabled ? m_majorColors.normal : m_majorColors.disable;
    // The gradient colours are picked by the current paint status.
    GradientColors* colours = m_gradients[GetPaintStatus(true)];
    const int style = m_tickStyle;

    // Ticks and track; the value marks' labels are placed first, for the tick labels to give way
    // (indexed by side: 1 below or right of the track, 2 above or left).
    const TickLabels marks[3] = {{}, MarkLabels(surface, g, 1), MarkLabels(surface, g, 2)};
    // Ticks and their labels are drawn first and the track over them; cross and style 3 draw side
    // 2 and then side 1.
    if (style == TickMark_Inside) {
        DrawTickLine(surface, g, TickOrigin(g, 1), 1, minor, major, marks[1]);
    } else if (style == TickMark_Outside) {
        DrawTickLine(surface, g, TickOrigin(g, 2), 2, minor, major, marks[2]);
    } else if (style == 3 || style == TickMark_Cross) {
        DrawTickLine(surface, g, TickOrigin(g, 2), 2, minor, major, marks[2]);
        DrawTickLine(surface, g, TickOrigin(g, 1), 1, minor, major, marks[1]);
    }
    surface->FillRect(g.track, GColor(track));

    // Thumbs are drawn at the live positions, so they follow a drag between steps.
    const POINT thumb1 = ThumbCentre(g, m_position1);
    // Single mode fills from the track's left or bottom to thumb 1 and draws that thumb with
    // radius m_sliderSize.
    if (!m_rangeMode) {
        RECT part = g.track;
        if (g.horizontal)
            part.right = thumb1.x;
        else
            part.top = thumb1.y;
        FillBarRect(surface, part, g.track, colours, fill, g.horizontal);
        DrawThumb(surface, thumb1, m_sliderSize, m_activeThumb == 1, fill);
        return 1;
    }
    // Range mode: value marks, the part between the thumbs, both thumbs.
    for (int thumb = 0; thumb < 2; ++thumb) {
        const double position = thumb == 0 ? m_position1 : m_position2;
        for (int side : {1, 2})
            if (!marks[side].empty())
                DrawTickLineMark(surface, g, position, &marks[side][thumb], TickOrigin(g, side), side, major);
    }
    const POINT thumb2 = ThumbCentre(g, m_position2);
    // The fill spans between the two thumbs, whichever way round they are.
    RECT part = g.track;
    if (g.horizontal) {
        part.left = std::min(thumb1.x, thumb2.x);
        part.right = std::max(thumb1.x, thumb2.x);
    } else {
        part.top = std::min(thumb1.y, thumb2.y);
        part.bottom = std::max(thumb1.y, thumb2.y);
    }
    FillBarRect(surface, part, g.track, colours, fill, g.horizontal);
    // Range thumbs take their radius from the track thickness and offset, not from m_sliderSize;
    // for example, fill 4 and offset 15 give (4 + 30) >> 2 = 8.
    const int radius = (m_fillSize + 2 * m_degreeOffset) >> 2;
    DrawThumb(surface, thumb1, radius, m_activeThumb == 1, fill);
    DrawThumb(surface, thumb2, radius, m_activeThumb == 2, fill);
    return 1;
}

}  // namespace TNC
