/*
 * Draws a dial axis: a value range spread over an arc of a circle, with minor and major ticks,
 * numeric labels on the majors, the arc and an optional centre dot. Transform turns a value into
 * an angle with ValueAngle and a percentage of m_radius into a pixel radius through
 * GetCoordinateWeight, which applies the host coordinate set by the "Coord" attribute, when there
 * is one, then the system DPI scale. OnCalcAxisPosition fixes the centre and radius in pixels that
 * every paint step reads, so it must run before painting.
 */
#include "chart/CircleAxis.h"

#include "foundation/AttributeTable.h"
#include "foundation/GlobalScale.h"
#include "foundation/StrtodC.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsStringNumeric.h"
#include "foundation/UtilsStringSplit.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CircleAxis)

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEpsilon = 2.220446049250313e-16;

// Only "false", in any case, gives false; every other text counts as true.
bool IsFalseWord(const TnStringA& value) { return value.compare_no_case("false") == 0; }

const WordValue<int32_t> kTickPositions[] = {
    {"inside", TickMark_Inside}, {"outside", TickMark_Outside}, {"cross", TickMark_Cross},
    {"none", TickMark_None},     {"null", TickMark_None},
};

const WordValue<PenType> kPenTypes[] = {
    {"soild", PenSolid}, {"dash", PenDash}, {"dot", PenDot}, {"dashdot", PenDashDot}, {"dashdotdot", PenDashDotDot},
};

// The number of whole steps of fraction step that fit in 0..1 (plus rounding), at most the cap;
// -1 when the step is 0, negative or not finite, so nothing is drawn.
int StepCount(double step)
{
    if (!(step > 0) || !std::isfinite(step))
        return -1;
    // Example: step 0.25 gives floor 4, and 5 × 0.25 overshoots, so 4: ticks at 0, 0.25, 0.5, 0.75
    // and 1; step 0.3 gives 3, with ticks up to 0.9.
    double n = std::floor((1 + kEpsilon) / step);
    if (n >= CircleAxis::kMaxTicks)
        return CircleAxis::kMaxTicks;
    // The division may land one off the comparison the steps are drawn by.
    if ((n + 1) * step <= 1 + kEpsilon)
        n += 1;
    else if (n > 0 && n * step > 1 + kEpsilon)
        n -= 1;
    return n >= CircleAxis::kMaxTicks ? CircleAxis::kMaxTicks : int(n);
}

}  // namespace

// The stored origin is start minus π/2, so these match SetRadianRange(-120°, 240°): an arc from
// -210° to 30°, centred on -90°.
CircleAxis::CircleAxis() : m_origin(-210 * kPi / 180), m_sweep(240 * kPi / 180) {}

// [SECTION] Mapping

double CircleAxis::GetCoordinateWeight(double w)
{
    const double scale = get_system_point_dpi_scale();
    // The host's mapping comes first, then the DPI scale; without a host only the scale applies.
    return (m_host ? m_host->GetCoordinateWeight(w) : w) * scale;
}

void CircleAxis::Transform(double* x, double* y)
{
    // *y is a percentage of m_radius: 50 with m_radius 80 gives 40 before weighting.
    const double r = GetCoordinateWeight(m_radius * *y / 100);
    const double angle = ValueAngle(*x);
    *x = m_centrePixel.x + r * std::cos(angle);
    *y = m_centrePixel.y + r * std::sin(angle);
}

void CircleAxis::GetCoordinateValue(int x, int y, double* out, int count)
{
    if (!out)
        return;
    const double dx = x - m_centrePixel.x, dy = y - m_centrePixel.y;
    // out[0] is the pixel's screen angle in degrees, not a value of the axis range, and out[1] its
    // distance as a percentage of m_radius, without undoing the DPI scale; 50 pixels right of
    // centre with m_radius 100 gives 0 and 50.
    if (count > 0)
        out[0] = std::atan2(dy, dx) * 180 / kPi;
    if (count > 1)
        out[1] = m_radius != 0 ? std::hypot(dx, dy) / m_radius * 100 : 0;
}

void CircleAxis::OnCalcAxisPosition(RECT rc)
{
    const double scale = get_system_point_dpi_scale();
    // cx and cy are in points: cx 100 at scale 1.5 is 150, then plus rc.left without a host, or
    // mapped through the host's Transform with one.
    double x = m_cx * scale, y = m_cy * scale;
    if (m_host) {
        m_host->Transform(&x, &y);
    } else {
        x += rc.left;
        y += rc.top;
    }
    m_centrePixel = POINT{UtilsMath::ClampCoord(x), UtilsMath::ClampCoord(y)};
    m_radiusPixel = UtilsMath::ClampCoord(GetCoordinateWeight(m_radius));
    CChartAxis::OnCalcAxisPosition(rc);
}

// [SECTION] Settings

void CircleAxis::SetAxisRange(double min, double max)
{
    m_min = min;
    m_span = max - min;
    if (m_span != 0 && std::isfinite(m_span))
        m_recip = 1 / m_span;
    // The precision takes the span's sign so steps stay positive: range 100 to 0 gives span -100
    // and m_recip -0.01, and with precision -1 each step is positive while labels count down from
    // 100.
    if ((m_span < 0) != (m_precision < 0))
        m_precision = -m_precision;
    SetReCalcDataScreenPoint(1);
}

void CircleAxis::SetCenter(double cx, double cy)
{
    m_cx = cx;
    m_cy = cy;
    SetReCalcDataScreenPoint(1);
}

void CircleAxis::SetPrecision(double precision)
{
    // Rejects magnitudes below kEpsilon, NaN and infinities, leaving the old precision.
    if (!(std::fabs(precision) >= kEpsilon) || !std::isfinite(precision))
        return;
    m_precision = m_span < 0 ? -std::fabs(precision) : std::fabs(precision);
}

void CircleAxis::SetRadianRange(double start, double sweep)
{
    if (sweep == 0 || !std::isfinite(start) || !std::isfinite(sweep))
        return;
    double end = start + sweep;
    // Example: start 0 and sweep -π/2 give end -π/2, raised by one turn to 3π/2, so the sweep
    // becomes 3π/2 (270°) going forward; a sweep above 2π is kept as is.
    if (end < start)  // raised by whole turns, in one step however far below it lies
        end += std::ceil((start - end) / (2 * kPi)) * 2 * kPi;
    m_sweep = end - start;
    m_origin = start - kPi / 2;
    SetReCalcDataScreenPoint(1);
}

void CircleAxis::SetRadianRangeByAngle(int startDegrees, int sweepDegrees)
{
    SetRadianRange(startDegrees * kPi / 180, sweepDegrees * kPi / 180);
}

void CircleAxis::SetRadius(int radius)
{
    if (radius < 0)
        return;
    m_radius = radius;
    SetReCalcDataScreenPoint(1);
}

void CircleAxis::SetTickMarkCount(TickMarkID id, int count)
{
    // Counts stay positive through this setter, which the modulo by the major count in
    // paintMinorTicks needs.
    if (count <= 0)
        return;
    (id == TickMark_Minor ? m_minorCount : m_majorCount) = count;
}

void CircleAxis::SetTickMarkLineSize(TickMarkID id, int length)
{
    (id == TickMark_Minor ? m_minorLength : m_majorLength) = UtilsMath::ClampCoord(length);
}

void CircleAxis::SetTickMarkStyle(TickMarkID id, TickMarkPositon position)
{
    (id == TickMark_Minor ? m_minorPos : m_majorPos) = position;
}

void CircleAxis::SetTickMarkInfo(TickMarkID id, int count, int length, TickMarkPositon position)
{
    SetTickMarkCount(id, count);
    SetTickMarkLineSize(id, length);
    SetTickMarkStyle(id, position);
}

// [SECTION] Painting

CircleAxis::TickRadii CircleAxis::radiiFor(int position, int length) const
{
    // Example with b 100, arc size 4, baseline spacing 2, length 6 and label spacing 3: inside 96
    // to 90, label 87; outside 104 to 110, label 113; cross 97 to 103, label 106.
    const double b = m_radiusPixel, h = m_arcSize / 2;
    TickRadii r;
    if (position == TickMark_Inside) {
        r.from = b - m_baselineSpacing - h;
        r.to = r.from - length;
        r.label = r.to - m_labelSpacing;
    } else if (position == TickMark_Outside) {
        r.from = h + m_baselineSpacing + b;
        r.to = r.from + length;
        r.label = r.to + m_labelSpacing;
    } else {
        r.from = b - length / 2;
        r.to = b + length / 2;
        r.label = r.to + m_labelSpacing;
    }
    return r;
}

void CircleAxis::paintTick(ISurface* surface, double angle, const TickRadii& r, int width, const GColor& colour)
{
    const double c = std::cos(angle), s = std::sin(angle);
    GPathInlineStorage<4> path;
    path.PathMoveTo(m_centrePixel.x + r.from * c, m_centrePixel.y + r.from * s);
    path.PathLineTo(m_centrePixel.x + r.to * c, m_centrePixel.y + r.to * s);
    PathTransInfo info;
    info.path = &path;
    surface->DrawPath(info, colour, width, nullptr);
}

void CircleAxis::paintMinorTicks(ISurface* surface)
{
    // Step as a fraction of the span: minor count 5, precision 1 and span 100 give 0.05, so 20
    // steps and 21 minor positions before any cap.
    const double step = m_minorCount * m_precision * m_recip;
    const int count = StepCount(step);
    const TickRadii r = radiiFor(m_minorPos, m_minorLength);
    const GColor colour(GetAxisColorAt(AxisColorTickMinor));
    const bool underMajors = m_minorPos == m_majorPos;
    for (int k = 0; k <= count; ++k) {
        // Major ticks fall on every m_majorCount-th minor position: with a major count of 4, k =
        // 0, 4, 8 and so on are skipped.
        if (underMajors && k % m_majorCount == 0)
            continue;  // a major tick stands there
        paintTick(surface, m_origin + k * step * m_sweep, r, m_minorWidth, colour);
    }
}

void CircleAxis::paintMajorTicks(ISurface* surface)
{
    // A major step spans m_majorCount minor steps: with the numbers above and a major count of 4,
    // 20 units and step 0.2, so six ticks labelled 0, 20 … 100 when m_min is 0.
    const double valueStep = double(m_majorCount) * m_precision * m_minorCount;
    const double step = valueStep * m_recip;
    // At least the first tick, even when the step passes the end.
    const int count = std::max(StepCount(step), 0);
    // Within kEpsilon of 2π counts as a full turn, where the first and last ticks coincide.
    const bool fullTurn = m_sweep >= 2 * kPi - kEpsilon;
    const TickRadii r = radiiFor(m_majorPos, m_majorLength);
    const GColor colour(GetAxisColorAt(AxisColorTickMajor));
    // The previous font is put back after the loop only when one was selected here.
    GFont* previous = GetFont() ? surface->SelectFontObject(GetFont()) : nullptr;
    for (int k = 0; k <= count; ++k) {
        const double angle = m_origin + k * step * m_sweep;
        paintTick(surface, angle, r, m_majorWidth, colour);
        if (k == 0 && fullTurn)
            continue;  // its label would lie under the last one
        char text[64];
        const int n = FormatDoubleC(text, sizeof(text), "%g", m_min + k * valueStep);
        const double x = m_centrePixel.x + r.label * std::cos(angle), y = m_centrePixel.y + r.label * std::sin(angle);
        // A label is skipped when formatting failed or its position is not finite; the tick itself
        // is already drawn.
        if (n > 0 && std::isfinite(x) && std::isfinite(y))
            surface->PaintTextOut(UtilsMath::ClampCoord(x), UtilsMath::ClampCoord(y), text, n,
                                  GetAxisColorAt(AxisColorTickMajor), 5);
    }
    if (GetFont())
        surface->SelectFontObject(previous);
}

void CircleAxis::OnPaintChart(ISurface* surface, RECT*)
{
    if (!surface || m_precision == 0 || !std::isfinite(m_precision) || !std::isfinite(m_origin)
        || !std::isfinite(m_sweep) || !std::isfinite(m_min))
        return;
    if (m_minorPos != TickMark_None)
        paintMinorTicks(surface);
    if (m_majorPos != TickMark_None)
        paintMajorTicks(surface);
    const double b = m_radiusPixel;
    surface->Arc(m_centrePixel.x, m_centrePixel.y, b, b, m_origin, m_origin + m_sweep, m_arcSize,
                 GColor(GetAxisColorAt(AxisColorAxis)), &m_arcStyle);
    if (m_showCentre && m_centreRadius > 0)
        surface->FillEllipse(m_centrePixel.x, m_centrePixel.y, m_centreRadius, m_centreRadius,
                             GColor(GetAxisColorAt(AxisColorScroll)));
}

// [SECTION] Attributes

// Stored even when 0 (the dial then paints nothing), but always with the span's sign: a sign
// against the span would count ticks away from the range.
void CircleAxis::setPrecisionText(const TnStringA& value)
{
    const double p = std::fabs(ToNumber(value));
    m_precision = m_span < 0 ? -p : p;
}

void CircleAxis::applyTickStyle(const TnStringA& value, bool major)
{
    // The value is split on ';' into key and value pairs; unknown keys are skipped, and "step"
    // goes through SetTickMarkCount, so 0 or less is ignored.
    std::vector<std::pair<std::string, std::string>> items;
    UtilsString::SplitAttribute(value.c_str(), items, ';');
    const TickMarkID id = major ? TickMark_Major : TickMark_Minor;
    for (const auto& item : items) {
        const TnStringA key(item.first.c_str());
        const TnStringA text(item.second.c_str());
        if (key.compare_no_case("step") == 0)
            SetTickMarkCount(id, text.toInt(true));
        else if (key.compare_no_case("length") == 0)
            SetTickMarkLineSize(id, text.toInt(true));
        else if (key.compare_no_case("width") == 0)
            (major ? m_majorWidth : m_minorWidth) = UtilsMath::ClampCoord(text.toInt(true));
        else if (key.compare_no_case("type") == 0)
            FindWordValue(kTickPositions, text.c_str(), major ? m_majorPos : m_minorPos);
    }
}

void CircleAxis::ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    using Row = AttributeRow<CircleAxis, const TnStringA&>;
    // Built once on first use; each row applies one attribute, and "cx" and "cy" keep the other
    // centre coordinate.
    static const Row kRows[] = {
        {"cx", [](CircleAxis& a, const TnStringA& v) { a.SetCenter(ToNumber(v), a.m_cy); }},
        {"cy", [](CircleAxis& a, const TnStringA& v) { a.SetCenter(a.m_cx, ToNumber(v)); }},
        {"r", [](CircleAxis& a, const TnStringA& v) { a.SetRadius(UtilsMath::ClampCoord(ToNumber(v))); }},
        {"precision", [](CircleAxis& a, const TnStringA& v) { a.setPrecisionText(v); }},
        {"major-style", [](CircleAxis& a, const TnStringA& v) { a.applyTickStyle(v, true); }},
        {"minor-style", [](CircleAxis& a, const TnStringA& v) { a.applyTickStyle(v, false); }},
        {"sapce-label", [](CircleAxis& a, const TnStringA& v) { a.m_labelSpacing = UtilsMath::ClampCoord(ToNumber(v)); }},
        {"sapce-baseline", [](CircleAxis& a, const TnStringA& v) { a.m_baselineSpacing = UtilsMath::ClampCoord(ToNumber(v)); }},
        {"arc-size", [](CircleAxis& a, const TnStringA& v) { a.m_arcSize = UtilsMath::ClampCoord(ToNumber(v)); }},
        {"center-point-r", [](CircleAxis& a, const TnStringA& v) { a.m_centreRadius = UtilsMath::ClampCoord(ToNumber(v)); }},
        {"line-type", [](CircleAxis& a, const TnStringA& v) { FindWordValue(kPenTypes, v.c_str(), a.m_arcStyle.penTypeOfStyle); }},
        {"show-center-point", [](CircleAxis& a, const TnStringA& v) { a.m_showCentre = !IsFalseWord(v); }},
    };
    if (ApplyAttribute(kRows, *this, name.c_str(), value))
        return;
    // The host is looked up in the given list; with no list the current host stays.
    if (name.compare_no_case("Coord") == 0) {
        if (list)
            m_host = list->FindCChartCoordinate(value);
        return;
    }
    if (name.compare_no_case("range-angle") == 0 || name.compare_no_case("range") == 0) {
        NumericalValueList numbers;
        numbers.ParseText(value.c_str(), ",");
        // Example: "range" "0,100" sets the value range; "range-angle" "-120,120" becomes
        // SetRadianRangeByAngle(-120, 240), the second number being an end angle.
        const double a = numbers[0], b = numbers[1];
        if (name.compare_no_case("range") == 0)
            SetAxisRange(a, b);
        else if (std::isfinite(a) && std::isfinite(b))
            SetRadianRangeByAngle(UtilsMath::ClampCoord(a), UtilsMath::ClampCoord(b - a));
        return;
    }
    CChartAxis::ShellCoordinateAttribute(name, value, list);
}

}  // namespace TNC
