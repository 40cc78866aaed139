/*
 * Maps values onto a straight axis drawn between two screen points and paints it: the view range
 * [m_viewMin, m_viewMax] is spread over the segment from m_start to m_end, pulled in at each end
 * by the head vector. updateDerived recomputes the cached head vector, view reciprocal, scroll
 * selection and minor step whenever the ends or head offset change, and the value-mapping members
 * read those caches. Each paint builds a Frame through makeFrame, which holds the shortened
 * segment, its direction and normals, and tick steps at least 4 pixels apart. paintScrollBar must
 * run before the tick painters because it sets m_scrollOffset and the frame's scroll width, which
 * ticks and labels are offset by. Grid lines, bands and fills span a second axis passed in as
 * other.
 */
#include "chart/LinearAxis.h"

#include "foundation/AttributeTable.h"
#include "foundation/GlobalScale.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "foundation/UtilsStringNumeric.h"
#include "foundation/UtilsStringSplit.h"
#include "function/CLanguageTranslator.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "uicontrol/CControlUI.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(LinearAxis)

namespace {

// Tolerance below which a view range counts as empty, and by which a value may pass the view
// maximum and still count as in the viewport.
constexpr double kEpsilon = 2.220446049250313e-16;
// Step positions closer than this (as a fraction of the view) to an end count as on it, so
// rounding never draws a tick twice at an end or drops the one on the view minimum.
constexpr double kFractionSlack = 1e-9;
constexpr double kPi = 3.14159265358979323846;

// Factors are held within +-1e9 (a value that many view lengths off the axis): past float range
// a factor is inf, and inf times an axis's zero component NaN, where a far point should clamp.
constexpr double kMaxFactor = 1e9;
VecFloat2 Scaled(const VecFloat2& v, double k) { return v.ScaleAll(float(std::clamp(k, -kMaxFactor, kMaxFactor))); }

float Dot(const VecFloat2& a, const VecFloat2& b) { return VecFloat2::MultiDot(a, b); }

// Only the word false, in any case, turns a flag off; empty or any other text turns it on.
bool IsFalseWord(const TnStringA& value) { return value.compare_no_case("false") == 0; }

GColor Colour(uint32_t packed) { return GColor(packed); }

// Label text of a value into a small local buffer.
struct LabelText {
    char local[160];
    // text is built over local, so the label's characters stay inside this object for the one call
    // that uses it.
    BasicStringBufferA text{local, int(sizeof(local))};
};

// Reads back a rectangle stored by RectToCorners: corner 0 is top-left and corner 2 bottom-right,
// with float coordinates truncated toward zero.
RECT CornersToRect(const VecFloat2 (&c)[4]) { return RECT{LONG(c[0].x), LONG(c[0].y), LONG(c[2].x), LONG(c[2].y)}; }

// Stores a rectangle as four corners going clockwise from top-left, the same shape drawLabel keeps
// for rotated labels, so both kinds go through one overlap check.
void RectToCorners(const RECT& r, VecFloat2 (&c)[4])
{
    c[0] = VecFloat2(float(r.left), float(r.top));
    c[1] = VecFloat2(float(r.right), float(r.top));
    c[2] = VecFloat2(float(r.right), float(r.bottom));
    c[3] = VecFloat2(float(r.left), float(r.bottom));
}

// All-zero corners mark a slot with no label (never drawn, or cleared while its end is being
// edited); the overlap checks in drawLabel skip such slots.
bool AllZero(const VecFloat2 (&c)[4])
{
    for (const VecFloat2& v : c)
        if (v.x != 0 || v.y != 0)
            return false;
    return true;
}

// Calls f(value, fraction, k) for the whole multiples k of step counted from origin whose
// fraction of the view [viewMin, viewMin + viewRange] is not below 0 and below 1 (at most 1
// with closedEnd). The count is bounded by limit, so no range or step can make it run away.
template <class F>
void ForEachStep(double origin, double step, double viewMin, double viewRange, int limit, bool closedEnd, F&& f)
{
    // A zero or non-finite step, non-finite bounds or an empty view give no calls at all.
    if (!(step != 0) || !std::isfinite(step) || !std::isfinite(origin) || !std::isfinite(viewMin) ||
        !std::isfinite(viewRange) || viewRange == 0)
        return;
    // Index of the first multiple at or after viewMin. Example: origin 0, step 10, view 25..75:
    // 2.5 less the slack rounds up to 3, so the calls are 30, 40, 50, 60 and 70 at fractions 0.1
    // to 0.9, and 80 stops the loop. The slack keeps a multiple that lands on viewMin
    // (3.0000000001 after division) from being pushed to the next one.
    const double first = std::ceil((viewMin - origin) / step - kFractionSlack);
    if (!std::isfinite(first))
        return;
    // With closedEnd a step exactly on the view maximum is included (fraction 1). Grid lines use
    // this to draw the far edge; ticks leave it out because the end tick is drawn on its own.
    const double end = closedEnd ? 1 + kFractionSlack : 1 - kFractionSlack;
    for (int i = 0; i < limit; ++i) {
        const double k = first + i;
        const double value = origin + k * step;
        double fraction = (value - viewMin) / viewRange;
        // A NaN fraction also fails this test and ends the loop.
        if (!(fraction < end))
            break;
        if (fraction < 0)
            fraction = 0;  // the view minimum itself, off by rounding
        f(value, fraction, k);
    }
}

// Ticks are at least 4 pixels apart: this many fit on an axis of that length, plus both ends.
int StepLimit(double len) { return len > 0 && len < 1e7 ? int(len / 4) + 3 : 0; }

}  // namespace

// [SECTION] Geometry

LinearAxis::Segment LinearAxis::segmentEnds(bool wholePixels) const
{
    // Both ends move inward by the head vector. With wholePixels the head is first truncated
    // toward zero. Example: ends (0,0) and (100,0) with head (5.7,0) give s=(5,0), e=(95,0) and
    // g=(90,0).
    VecFloat2 head = m_headVector;
    if (wholePixels)
        head = VecFloat2(float(int(head.x)), float(int(head.y)));
    Segment seg;
    seg.s = VecFloat2(float(m_start.x), float(m_start.y)) + head;
    seg.e = VecFloat2(float(m_end.x), float(m_end.y)) - head;
    seg.g = seg.e - seg.s;
    return seg;
}

// Same as segmentEnds with the length filled in. ValueVector uses segmentEnds directly because it
// needs no length.
LinearAxis::Segment LinearAxis::segment(bool wholePixels) const
{
    Segment seg = segmentEnds(wholePixels);
    seg.len = seg.g.Length();
    return seg;
}

// The precision unit carries the sign of the data range. Unit 0.5 over data 100..0 gives -0.5. An
// equal or NaN range gives 0, which makeFrame and the projections treat as no usable axis.
double LinearAxis::signedUnit() const
{
    const double range = m_dataMax - m_dataMin;
    return range > 0 ? m_unit : range < 0 ? -m_unit : 0;
}

// The step is the smallest whole multiple of unit times minor count that covers at least 4 pixels
// of view. Example: unit 1, minor count 2, view range 100: on 200 pixels 4 pixels hold 2 units,
// 2/2 rounds up to 1, so the step is 2. On 50 pixels 4 pixels hold 8 units, giving 4 and a step of
// 8.
double LinearAxis::stepFor(double viewRange, double len) const
{
    const double one = signedUnit() * m_minorCount;
    if (one == 0 || !(len > 0))
        return 0;
    // When the view range and the signed unit have opposite signs the count is negative, and the
    // step is reported as 0.
    const double count = std::ceil((viewRange * 4 / len) / one);
    if (!(count > 0) || !std::isfinite(count))
        return 0;
    return one * count;
}

// Fills the per-paint frame: the shortened segment, its unit direction h, the outward normal i,
// the tick direction j, and the minor and major steps. It returns false for no unit, a view
// narrower than kEpsilon, a non-finite range, a zero-length segment or no usable step, and the
// painters then draw nothing.
bool LinearAxis::makeFrame(Frame& f, bool wholePixels) const
{
    const double viewRange = m_viewMax - m_viewMin;
    if (signedUnit() == 0 || !std::isfinite(viewRange) || std::fabs(viewRange) < kEpsilon ||
        !std::isfinite(m_dataMax - m_dataMin))
        return false;
    f.seg = segment(wholePixels);
    if (!(f.seg.len > 0))
        return false;
    f.h = f.seg.g.ScaleAll(1.0f / f.seg.len);
    f.i = GetAxisVectorNormal();
    // Inside ticks point toward the coordinate centre; every other position uses the outward
    // normal.
    f.j = m_majorPos == TickMark_Inside ? VecFloat2(-f.i.x, -f.i.y) : f.i;
    f.minor = stepFor(viewRange, f.seg.len);
    f.major = f.minor * m_majorCount;
    return f.minor != 0 && std::isfinite(f.major);
}

// Runs after the ends or the head offset change. The head vector is the axis's unit direction
// times the head offset, or zero when the offset is not positive. A colour-map gradient is fitted
// to the bounding box of the shortened segment.
void LinearAxis::updateDerived()
{
    const VecFloat2 whole(float(m_end.x - m_start.x), float(m_end.y - m_start.y));
    m_headVector = m_headOffset <= 0 ? VecFloat2() : Scaled(whole.Normalization(), m_headOffset);
    const Segment seg = segment(false);
    if (GBrushGradient* gradient = GetAxisColorMapGradient()) {
        RECT r{LONG(std::min(seg.s.x, seg.e.x)), LONG(std::min(seg.s.y, seg.e.y)), LONG(std::max(seg.s.x, seg.e.x)),
               LONG(std::max(seg.s.y, seg.e.y))};
        gradient->ApplyBrushRect(r);
    }
    const double viewRange = m_viewMax - m_viewMin;
    if (std::fabs(viewRange) > kEpsilon && seg.len > 0) {
        const double step = stepFor(viewRange, seg.len);
        // When no step can be made, the previous m_minorStep is kept.
        if (step != 0)
            m_minorStep = step;
    }
    const double dataRange = m_dataMax - m_dataMin;
    // The view bounds as fractions of the data range. Example: data 0..200 and view 50..150 give
    // (0.25, 0.75); paintScrollBar places the thumb by these.
    m_select = VecFloat2(float((m_viewMin - m_dataMin) / dataRange), float((m_viewMax - m_dataMin) / dataRange));
    // The reciprocal is only refreshed for a non-empty view, so an empty view keeps the last one.
    if (std::fabs(viewRange) > kEpsilon)
        m_viewRecip = 1 / viewRange;
}

// [SECTION] Value mapping

double LinearAxis::GetValueInPercent(double v) const { return (v - m_viewMin) / (m_viewMax - m_viewMin); }

// Example: s=(10,100), g=(200,0), view 0..50 and v=25 give fraction 0.5 and the point (110,100).
// Values outside the view extrapolate past the ends, with the factor held to ±1e9 by Scaled.
VecFloat2 LinearAxis::ViewPoint(double v) const
{
    const Segment seg = segment(false);
    return seg.s + Scaled(seg.g, GetValueInPercent(v));
}

POINT LinearAxis::ViewPointRound(double v) const { return ViewPoint(v).ToPointInt(); }

// Offset from the shortened start rather than an absolute point; an empty view returns the whole
// segment vector.
VecFloat2 LinearAxis::ValueVector(double v) const
{
    const Segment seg = segmentEnds(false);
    const double range = m_viewMax - m_viewMin;
    return range == 0 ? seg.g : Scaled(seg.g, (v - m_viewMin) / range);
}

// Points from the end back toward the start and uses the cached reciprocal. Example: segment
// length 200, view range 50 and w=5 give a vector of length 20.
VecFloat2 LinearAxis::WeightVector(double w) const
{
    const Segment seg = segment(false);
    return Scaled(seg.s - seg.e, w * m_viewRecip);
}

// Projects the point perpendicularly onto the axis line, so any distance off the line is ignored.
// Example: s=(10,100), g=(200,0), view 0..50 and the point (60,37) give along 10000 over len2
// 40000, which is 0.25, so the value is 12.5. A zero-length segment gives the view minimum.
double LinearAxis::ScreenPointToValue(double x, double y) const
{
    const Segment seg = segment(false);
    const double len2 = double(seg.len) * seg.len;
    if (len2 == 0)
        return m_viewMin;
    const double along = seg.g.x * (x - seg.s.x) + seg.g.y * (y - seg.s.y);
    return m_viewMin + (m_viewMax - m_viewMin) * along / len2;
}

// The fraction may pass 1 by up to kEpsilon but may not go below 0. It is computed from the live
// view bounds, whereas IsViewportArea uses the cached reciprocal and the closed range [0,1].
int LinearAxis::IsInViewport(double v) const
{
    const double f = GetValueInPercent(v);
    return f >= 0 && f - 1 < kEpsilon;
}

int LinearAxis::IsViewportArea(double v) const
{
    const double f = (v - m_viewMin) * m_viewRecip;
    return f >= 0 && f <= 1;
}

// withoutHead removes the head vector twice, once for each end.
VecFloat2 LinearAxis::DirectionVector(int normalise, int withoutHead) const
{
    VecFloat2 d(float(m_end.x - m_start.x), float(m_end.y - m_start.y));
    if (withoutHead)
        d = d - Scaled(m_headVector, 2);
    return normalise ? d.Normalization() : d;
}

// The head is truncated to whole pixels before the ends are moved in.
void LinearAxis::GetAxisStartToEndPoint(POINT& s, POINT& e, int withoutHead) const
{
    s = m_start;
    e = m_end;
    if (withoutHead) {
        const LONG hx = LONG(m_headVector.x), hy = LONG(m_headVector.y);
        s = POINT{s.x + hx, s.y + hy};
        e = POINT{e.x - hx, e.y - hy};
    }
}

// The normal to the end-to-start direction, flipped when it does not point away from the
// coordinate centre (a zero dot product also flips it).
VecFloat2 LinearAxis::GetAxisVectorNormal() const
{
    const VecFloat2 back = VecFloat2(float(m_start.x - m_end.x), float(m_start.y - m_end.y)).Normalization();
    VecFloat2 n = back.VectorNormal();
    const POINT centre = CoordinateCenterPoint();
    const VecFloat2 away(float(m_start.x - centre.x), float(m_start.y - centre.y));
    if (Dot(n, away) <= 0)
        n = VecFloat2(-n.x, -n.y);
    return n;
}

// Returns t such that p + t times the other axis's direction lies on the line through the other
// axis's start parallel to this axis; the result does not depend on which way the normal points.
// Example: this axis horizontal, other direction (0,-200) starting at (50,300), p=(70,100):
// toStart·n over d·n is -1, and p moves to (70,300). Parallel axes or no unit give 0.
double LinearAxis::GetProjectionOnTheNormalVector(LinearAxis* other, POINT p) const
{
    if (!other || signedUnit() == 0)
        return 0;
    const VecFloat2 n = DirectionVector(1, 0).VectorNormal();
    const VecFloat2 d = other->DirectionVector(0, 0);
    const float dn = Dot(d, n);
    if (dn == 0)
        return 0;
    const VecFloat2 toStart(float(other->m_start.x - p.x), float(other->m_start.y - p.y));
    return Dot(toStart, n) / dn;
}

// a is placed against the whole data range rather than the view, and b is a fraction of the scroll
// strip less 5 pixels. The point sits 2 pixels off the axis, on a side chosen by m_vertical and
// flipped for inside ticks.
VecFloat2 LinearAxis::ViewSketchPoint(double a, double b) const
{
    const Segment seg = segment(false);
    const VecFloat2 p = seg.s + Scaled(seg.g, (a - m_dataMin) / (m_dataMax - m_dataMin));
    VecFloat2 n = seg.g.Normalization().VectorNormal();
    float sign = m_vertical ? 1.0f : -1.0f;
    if (m_majorPos == TickMark_Inside)
        sign = -sign;
    n = n.ScaleAll(sign);
    return p + n.ScaleAll(2) + Scaled(n, (m_scrollSize - 5) * b);
}

// The width is the pixel length of a weight along the axis; the height uses the same strip height
// as ViewSketchPoint.
VecFloat2 LinearAxis::ViewSketchSize(double w, double h) const
{
    return VecFloat2(WeightVector(w).Length(), float((m_scrollSize - 5) * h));
}

double LinearAxis::GetPrecisionUnit(int signedOne) const { return signedOne ? signedUnit() : m_unit; }

// The pixel length of one minor (or, below, major) unit, truncated as GetCoordinateWeight
// truncates.
double LinearAxis::MinorUnit() { return GetCoordinateWeight(signedUnit() * m_minorCount); }

double LinearAxis::MajorUnit() { return GetCoordinateWeight(signedUnit() * m_minorCount * m_majorCount); }

// [SECTION] Coordinate system

void LinearAxis::Transform(double* x, double* y)
{
    const VecFloat2 p = ViewPoint(*x);
    *x = p.x;
    *y = p.y;
}

// Only the weight is converted; the second value is left as it was.
void LinearAxis::Transform2x2(double* w, double*) { *w = GetCoordinateWeight(*w); }

// Fills m so that screen x = m[0] + m[1]·v and y = m[3] + m[4]·v; the second coordinate adds
// nothing. Example: s=(10,100), g=(200,0), view 0..50 give kx=4 and m={10,4,0,100,0,0}, so v=25
// lands at x=110. An empty or non-finite range returns 0 and leaves m unchanged.
int LinearAxis::GetAffineMap(double (&m)[6])
{
    const double range = m_viewMax - m_viewMin;
    if (range == 0 || !std::isfinite(range))
        return 0;
    const Segment seg = segment(false);
    const double kx = seg.g.x / range, ky = seg.g.y / range;
    const double map[6] = {seg.s.x - kx * m_viewMin, kx, 0, seg.s.y - ky * m_viewMin, ky, 0};
    std::copy(map, map + 6, m);
    return 1;
}

int LinearAxis::IsInPath(double x, double) { return m_viewMin <= x && x <= m_viewMax; }

// Uses the truncated x part of the weight's pixel vector, or the y part when that truncates to 0,
// as an absolute value. Example: g=(200,0), view range 50, w=5 give 20. A vertical g=(0,-200)
// gives vx=0, so |−20| = 20. A non-finite result gives 0.
double LinearAxis::GetCoordinateWeight(double w)
{
    const Segment seg = segment(false);
    const double vx = seg.g.x * w * m_viewRecip, vy = seg.g.y * w * m_viewRecip;
    const double part = std::trunc(vx) != 0 ? std::trunc(vx) : std::trunc(vy);
    return std::isfinite(part) ? std::fabs(part) : 0;
}

// Only out[0] is written, whatever count is.
void LinearAxis::GetCoordinateValue(int x, int y, double* out, int count)
{
    if (out && count > 0)
        out[0] = ScreenPointToValue(x, y);
}

// While m_newestPos still holds this sentinel, the data minimum is returned instead.
double LinearAxis::GetAxisNewTimePos(int) { return m_newestPos == -1.7976931348623157e308 ? m_dataMin : m_newestPos; }

void LinearAxis::GetDataRange(int, double& min, double& max)
{
    min = m_dataMin;
    max = m_dataMax;
}

// The base class translates first. The title is then replaced only when it is not empty and a
// translation is found.
void LinearAxis::OnTranslateLanguage()
{
    CChartAxis::OnTranslateLanguage();
    TnStringA translated;
    if (!m_title.is_empty() && LangTranslateToTnString(translated, m_title.c_str(), 0))
        m_title = translated;
}

// [SECTION] Settings

void LinearAxis::SetAxisPosition(int x1, int y1, int x2, int y2)
{
    // Every change of ends recomputes the cached values through updateDerived.
    m_start = POINT{x1, y1};
    m_end = POINT{x2, y2};
    updateDerived();
}

// A negative offset is taken as 0, and an unchanged value skips the recompute.
void LinearAxis::SetAxisHeadOffset(int offset)
{
    const double value = offset < 0 ? 0 : offset;
    if (value == m_headOffset)
        return;
    m_headOffset = value;
    updateDerived();
}

// Nothing is recomputed here; the layout takes effect at the next OnCalcAxisPosition.
void LinearAxis::SetLayoutType(AxisLayoutType type, double value)
{
    m_layoutType = type;
    m_layoutValue = value;
}

// Zero is ignored and the sign is dropped; signedUnit supplies the direction.
void LinearAxis::SetPrecisionUnit(double unit)
{
    if (unit != 0)
        m_unit = std::fabs(unit);
}

void LinearAxis::SetScrollSize(int size)
{
    if (size > 0)
        m_scrollSize = size;
}

void LinearAxis::SetTickMarkCount(TickMarkID id, int count)
{
    if (count <= 0)
        return;  // a zero major count would make the major step 0
    if (id == TickMark_Minor)
        m_minorCount = count;
    else if (id == TickMark_Major)
        m_majorCount = count;
}

// Lengths are not checked here, and ids other than minor and major change nothing.
void LinearAxis::SetTickMarkLineSize(TickMarkID id, int length)
{
    if (id == TickMark_Minor)
        m_minorLen = length;
    else if (id == TickMark_Major)
        m_majorLen = length;
}

// Only major ticks have a position; paintMinorTicks follows it as well.
void LinearAxis::SetTickMarkStyle(TickMarkID id, TickMarkPositon position)
{
    if (id == TickMark_Major)
        m_majorPos = position;
}

// Each part goes through its own setter, so a non-positive count is still ignored.
void LinearAxis::SetTickMarkInfo(TickMarkID id, int count, int length, TickMarkPositon position)
{
    SetTickMarkCount(id, count);
    SetTickMarkLineSize(id, length);
    SetTickMarkStyle(id, position);
}

// [SECTION] Attributes

void LinearAxis::applyTickStyle(const TnStringA& value, bool major)
{
    std::vector<std::pair<std::string, std::string>> items;
    UtilsString::SplitAttribute(value.c_str(), items, ';');
    const TickMarkID id = major ? TickMark_Major : TickMark_Minor;
    for (const auto& item : items) {
        const TnStringA key(item.first.c_str());
        const TnStringA text(item.second.c_str());
        if (key.compare_no_case("step") == 0) {
            SetTickMarkCount(id, text.toInt(true));
        } else if (key.compare_no_case("length") == 0 || (major && key.compare_no_case("width") == 0)) {
            SetTickMarkLineSize(id, UtilsMath::ClampCoord(text.toInt(true)));
        } else if (major && key.compare_no_case("type") == 0) {
            static const WordValue<int32_t> kPositions[] = {
                {"inside", TickMark_Inside}, {"outside", TickMark_Outside}, {"cross", TickMark_Cross}};
            FindWordValue(kPositions, text.c_str(), m_majorPos);  // another word keeps the position
        }
    }
}

// Table rows are tried first, then the range and layout names, then the base class. The rows write
// fields directly; only head-size goes through a setter that recomputes the head vector.
void LinearAxis::ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    using Row = AttributeRow<LinearAxis, const TnStringA&>;
    auto pair = [](const TnStringA& v, double& a, double& b) {
        NumericalValueList numbers;
        numbers.ParseText(v.c_str(), ",");
        a = numbers[0];
        b = numbers[1];
    };
    static const Row kRows[] = {
        {"text", [](LinearAxis& a, const TnStringA& v) { a.m_title = v; }},
        {"Normal-Offset",
         [](LinearAxis& a, const TnStringA& v) { a.m_normalOffset = UtilsMath::ClampCoord(v.toInt(true)); }},
        {"head-size",
         [](LinearAxis& a, const TnStringA& v) { a.SetAxisHeadOffset(UtilsMath::ClampCoord(v.toInt(true))); }},
        {"unit", [](LinearAxis& a, const TnStringA& v) { a.m_unit = std::fabs(ToNumber(v)); }},
        {"major-style", [](LinearAxis& a, const TnStringA& v) { a.applyTickStyle(v, true); }},
        {"minor-style", [](LinearAxis& a, const TnStringA& v) { a.applyTickStyle(v, false); }},
        {"sapce-label",
         [](LinearAxis& a, const TnStringA& v) { a.m_labelSpacing = UtilsMath::ClampCoord(v.toInt(true)); }},
        {"text-angle", [](LinearAxis& a, const TnStringA& v) { a.m_labelAngle = float(ToNumber(v) / 180 * kPi); }},
        {"Vertical", [](LinearAxis& a, const TnStringA& v) { a.m_vertical = !IsFalseWord(v); }},
        {"show-gridline", [](LinearAxis& a, const TnStringA& v) { a.m_showGridLine = !IsFalseWord(v); }},
        {"show-gridbk", [](LinearAxis& a, const TnStringA& v) { a.m_showGridBk = !IsFalseWord(v); }},
        {"zoom", [](LinearAxis& a, const TnStringA& v) { a.m_zoom = !IsFalseWord(v); }},
        {"scroll-size",
         [](LinearAxis& a, const TnStringA& v) { a.m_scrollSize = UtilsMath::ClampCoord(v.toInt(true)); }},
    };
    if (ApplyAttribute(kRows, *this, name.c_str(), value))
        return;
    double a = 0, b = 0;
    // "range" sets the data range and then the view to the same bounds; "range-show" and
    // "view-port" move only the view.
    if (name.compare_no_case("range") == 0) {
        pair(value, a, b);
        SetDataRange(a, b, 0);
        SetSelectRange(a, b);
    } else if (name.compare_no_case("range-show") == 0 || name.compare_no_case("view-port") == 0) {
        pair(value, a, b);
        SetSelectRange(a, b);
    } else if (name.compare_no_case("axis-layout-value") == 0) {
        // "min" and "max" leave m_layoutValue as it was.
        if (value.compare_no_case("min") == 0) {
            m_layoutType = AxisLayoutMin;
        } else if (value.compare_no_case("max") == 0) {
            m_layoutType = AxisLayoutMax;
        } else {
            double number = 0;
            int mode = 0;
            const char* end = nullptr;
            const char* text = value.c_str();
            // Only a whole number is taken: "12px" or a word changes nothing.
            if (UtilsString::ParserNumericalValue(text, nullptr, &end, number, mode) && end && *end == '\0' &&
                std::isfinite(number)) {
                m_layoutType = AxisLayoutValue;
                m_layoutValue = number;
            }
        }
    } else {
        CChartAxis::ShellCoordinateAttribute(name, value, list);
    }
}

// [SECTION] Layout

void LinearAxis::defaultEnds(RECT rc, POINT& s, POINT& e) const
{
    // A vertical axis runs bottom to top on the left edge (the right for AxisLayoutMax); a
    // horizontal one runs left to right on the bottom edge (the top for AxisLayoutMax). Example:
    // rc (0,0,400,300), vertical, offset -10 gives s=(-10,300) and e=(-10,0). AxisLayoutValue
    // starts from the min-side place.
    if (m_vertical) {
        const LONG x = (m_layoutType == AxisLayoutMax ? rc.right : rc.left) + m_normalOffset;
        s = POINT{x, rc.bottom};
        e = POINT{x, rc.top};
    } else {
        const LONG y = (m_layoutType == AxisLayoutMax ? rc.top : rc.bottom) + m_normalOffset;
        s = POINT{rc.left, y};
        e = POINT{rc.right, y};
    }
}

// The same mapping as ViewPoint, but for given ends and without touching the caches. This lets the
// other axis be asked where it would show a value before it has been laid out.
VecFloat2 LinearAxis::valuePointOn(POINT s, POINT e, double v) const
{
    const VecFloat2 whole(float(e.x - s.x), float(e.y - s.y));
    const VecFloat2 head = m_headOffset <= 0 ? VecFloat2() : Scaled(whole.Normalization(), m_headOffset);
    const VecFloat2 from = VecFloat2(float(s.x), float(s.y)) + head;
    const VecFloat2 g = whole - Scaled(head, 2);
    return from + Scaled(g, GetValueInPercent(v));
}

void LinearAxis::OnCalcAxisPosition(RECT rc)
{
    // The base class is laid out first.
    CChartCoordinate::OnCalcAxisPosition(rc);
    POINT s, e;
    defaultEnds(rc, s, e);
    if (m_layoutType == AxisLayoutValue && m_perpendicular && m_perpendicular != this) {
        // The axis runs through the point where the other axis, at its own default place,
        // shows the layout value; the normal offset moves it on from there.
        POINT ps, pe;
        m_perpendicular->defaultEnds(rc, ps, pe);
        // Uses the perpendicular axis's own view range and head offset.
        const VecFloat2 at = m_perpendicular->valuePointOn(ps, pe, m_layoutValue);
        // A non-finite or far point leaves the axis at its default place.
        if (std::isfinite(at.x) && std::isfinite(at.y) && std::fabs(at.x) < 1e9 && std::fabs(at.y) < 1e9) {
            if (m_vertical)
                s.x = e.x = LONG(at.x) + m_normalOffset;
            else
                s.y = e.y = LONG(at.y) + m_normalOffset;
        }
    }
    SetAxisPosition(s, e);
}

// [SECTION] Painting

void LinearAxis::OnPaintChart(ISurface* surface, RECT*)
{
    // Frames are built with whole-pixel heads, so painted ticks follow the integer ends.
    Frame f;
    if (!surface || !makeFrame(f, true))
        return;
    m_viewRecip = 1 / (m_viewMax - m_viewMin);
    // paintScrollBar goes first: it resets and sets m_scrollOffset and f.scrollBar, which the tick
    // and label painters read.
    paintScrollBar(surface, f);
    // With a major count of 1 every minor step is a major one, so there are no minor ticks to
    // draw.
    if (m_majorPos != TickMark_None && m_majorCount > 1)
        paintMinorTicks(surface, f);
    if (m_majorPos != TickMark_None)
        paintMajorTicksAndLabels(surface, f);
    const GColor axis = Colour(GetAxisColorAt(AxisColorAxis));
    // The axis line runs between the raw ends, heads included; when a scroll strip is shown a
    // second line runs along its far side.
    surface->Line(m_start.x, m_start.y, m_end.x, m_end.y, 1, axis, nullptr);
    if (f.scrollBar)
        surface->Line(int(m_start.x + m_scrollOffset.x), int(m_start.y + m_scrollOffset.y),
                      int(m_end.x + m_scrollOffset.x), int(m_end.y + m_scrollOffset.y), 1, axis, nullptr);
}

void LinearAxis::paintScrollBar(ISurface* surface, const Frame& frame)
{
    // The frame is passed as const but its scroll width is written here for the painters that
    // follow.
    Frame& f = const_cast<Frame&>(frame);
    // Cleared first so that, with no scroll bar, no offset is left over from an earlier paint.
    m_scrollOffset = VecFloat2();
    f.scrollBar = 0;
    if (!IsScrollVaild())
        return;
    const double scale = get_system_point_dpi_scale();
    // Example: scroll size 12 at scale 1 gives a 12-pixel strip whose thick thumb line runs along
    // its middle, 6 pixels out.
    const int b = int(m_scrollSize * scale);
    f.scrollBar = b;
    VecFloat2 t0 = f.seg.s + Scaled(f.seg.g, m_select.x);
    VecFloat2 t1 = f.seg.s + Scaled(f.seg.g, m_select.y);
    const float shortest = float(int(5 * scale));
    if ((t1 - t0).Length() < shortest) {
        // The far end grows; at the axis's end the near end moves back instead.
        t1 = t0 + f.h.ScaleAll(shortest);
        if (Dot(t1 - f.seg.e, f.h) > 0) {
            t1 = f.seg.e;
            t0 = t1 - f.h.ScaleAll(shortest);
        }
    }
    const VecFloat2 across = f.i.ScaleAll(float(b));
    const VecFloat2 half = f.i.ScaleAll(float(b) / 2);
    surface->Line(int(t0.x + half.x), int(t0.y + half.y), int(t1.x + half.x), int(t1.y + half.y), b,
                  GColor(GetAxisColorAt(AxisColorScroll), 200), nullptr);
    const GColor axis = Colour(GetAxisColorAt(AxisColorAxis));
    const VecFloat2 start(float(m_start.x), float(m_start.y)), end(float(m_end.x), float(m_end.y));
    // Short cross lines mark both thumb ends and both raw axis ends across the strip.
    for (const VecFloat2& p : {t0, t1, start, end})
        surface->Line(UtilsMath::ClampCoord(p.x), UtilsMath::ClampCoord(p.y), UtilsMath::ClampCoord(p.x + across.x),
                      UtilsMath::ClampCoord(p.y + across.y), 1, axis, nullptr);
    // The thumb's quad and its two far corners are kept in members for other members to read.
    m_thumb[0] = t0;
    m_thumb[1] = t0 + across;
    m_thumb[2] = t1 + across;
    m_thumb[3] = t1;
    m_startHandle = t0 + across;
    m_endHandle = t1 + across;
    if (m_scrollHit != ScrollHitNone) {
        const VecFloat2 a = t0 + half, c = t1 + half;
        // The cursor sits on the start, the end or the middle of the thumb, according to the part
        // recorded in m_scrollHit.
        const VecFloat2 at = m_scrollHit == ScrollHitStart ? a
                             : m_scrollHit == ScrollHitEnd ? c
                                                           : (a + c).ScaleAll(0.5f);
        DrawCursor(surface, at, GColor(GetAxisColorAt(AxisColorAxis), 160), 10);
    }
    m_scrollOffset = across;
}

void LinearAxis::paintMinorTicks(ISurface* surface, const Frame& f)
{
    VecFloat2 from, to;
    const VecFloat2 tick = f.j.ScaleAll(float(m_minorLen));
    // Outside ticks start past the scroll strip; cross ticks straddle the axis by half the length
    // each way (7 gives 3 and 3); any other position draws from the tick tip back to the axis.
    switch (m_majorPos) {
    case TickMark_Outside:
        from = m_scrollOffset;
        to = tick + m_scrollOffset;
        break;
    case TickMark_Cross:
        from = f.j.ScaleAll(-float(m_minorLen >> 1));
        to = f.j.ScaleAll(float(m_minorLen >> 1));
        break;
    default:
        from = tick;
        break;
    }
    const GColor colour = Colour(GetAxisColorAt(AxisColorTickMinor));
    const double majorCount = m_majorCount;
    ForEachStep(m_dataMin, f.minor, m_viewMin, m_viewMax - m_viewMin, StepLimit(f.seg.len), false,
                [&](double, double fraction, double k) {
                    // Multiples of the major count are skipped because major ticks are drawn
                    // there. Example: major count 5 skips k=0, 5, 10 and so on.
                    if (std::fmod(k, majorCount) != 0)
                        DrawNormalVectorLine(surface, f.seg.s, Scaled(f.seg.g, fraction), from, to, colour, 1, nullptr);
                });
}

void LinearAxis::labelOffsetAndAngle(const Frame& f, VecFloat2& offset, float& angle) const
{
    // Labels sit out along the normal by the spacing plus the scroll strip, plus the tick length
    // for outside ticks or half of it for cross ticks.
    offset = f.i.ScaleAll(float(m_labelSpacing + f.scrollBar));
    if (m_majorPos == TickMark_Outside)
        offset = offset + f.j.ScaleAll(float(m_majorLen));
    else if (m_majorPos == TickMark_Cross)
        offset = offset + f.j.ScaleAll(float(m_majorLen >> 1));
    angle = 0;
    if (m_labelAngle != 0)
        angle = float(m_labelAngle - std::acos(std::max(-1.0f, std::min(1.0f, f.j.x))));
}

bool LinearAxis::drawLabel(ISurface* surface, const Frame& f, const VecFloat2& offset, double fraction, float angle,
                           const VecFloat2 (*avoid)[4], int avoidCount, VecFloat2 (&corners)[4])
{
    LabelText label;
    // The fraction is turned back into a value across the view, so fraction 0 and 1 label the view
    // ends.
    GetAxisLabelTickText(label.text, fraction * (m_viewMax - m_viewMin) + m_viewMin);
    const char* text = label.text.c_str();
    const VecFloat2 along = Scaled(f.seg.g, fraction);
    const unsigned long colour = GetAxisColorAt(AxisColorText);
    // An unrotated label is refused when its rectangle meets any non-empty avoided rectangle. A
    // rotated one is refused when an avoided corner lies inside its polygon. On refusal nothing is
    // drawn and corners is left untouched.
    if (angle == 0) {
        const RECT r = GetLabelTextRect(surface, f.seg.s, along, offset, surface->GetTextSize(text, -1));
        for (int n = 0; n < avoidCount; ++n) {
            if (AllZero(avoid[n]))
                continue;
            const RECT other = CornersToRect(avoid[n]);
            if (UtilsRect::IsRectIntersect(&r, &other))
                return false;
        }
        surface->PaintTextOut(r.left, r.top, text, -1, colour, 0);
        RectToCorners(r, corners);
        return true;
    }
    const VecFloat2 anchor = f.seg.s + along + offset;
    VecFloat2 polygon[4];
    surface->GetTextAnglePloygon(int(anchor.x), int(anchor.y), angle, text, -1, 4, VecFloat2(), &polygon);
    for (int n = 0; n < avoidCount; ++n) {
        if (AllZero(avoid[n]))
            continue;
        for (const VecFloat2& corner : avoid[n])
            if (VecFloat2::PtInRegion(corner.x, corner.y, polygon, 4))
                return false;
    }
    DrawNormalVectorTextAngle(surface, f.seg.s, along, offset, text, -1, angle, colour, nullptr, VecFloat2());
    std::copy(polygon, polygon + 4, corners);
    return true;
}

void LinearAxis::placeEditor(ISurface* surface, const Frame& f, const VecFloat2& offset, double fraction)
{
    CControlUI* editor = GetEditUI();
    if (!editor)
        return;
    if (!editor->IsVisible())
        editor->ShowControl(true, false);
    // The editor is placed where the label would be, 4 pixels larger than its adapted size, and
    // moved into its parent's coordinates when it has one.
    const SIZE size{editor->LayoutAdaptWidth(0) + 4, editor->LayoutAdaptHeight(0) + 4};
    RECT r = GetLabelTextRect(surface, f.seg.s, Scaled(f.seg.g, fraction), offset, size);
    if (CControlUI* parent = editor->GetParent())
        r = CControlUI::GetOppositePosition(parent->GetControlRect(), r);
    editor->MoveControl(r, 0);
}

void LinearAxis::paintMajorTicksAndLabels(ISurface* surface, const Frame& f)
{
    // The previous font is restored at the end, only when one was swapped in.
    GFont* previous = GetFont() ? surface->SelectFontObject(GetFont()) : nullptr;
    const GColor colour = Colour(GetAxisColorAt(AxisColorTickMajor));
    VecFloat2 offset;
    float angle = 0;
    labelOffsetAndAngle(f, offset, angle);
    VecFloat2 from, to;
    const VecFloat2 tick = f.j.ScaleAll(float(m_majorLen));
    switch (m_majorPos) {
    case TickMark_Outside:
        from = m_scrollOffset;
        to = tick + m_scrollOffset;
        break;
    case TickMark_Cross:
        from = f.j.ScaleAll(-float(m_majorLen >> 1));
        to = f.j.ScaleAll(float(m_majorLen >> 1));
        break;
    default:
        to = tick;
        break;
    }
    const VecFloat2 zero;
    // With a head offset, ticks also mark the raw ends beyond the shortened segment.
    if (m_headOffset > 0) {
        const VecFloat2 start(float(m_start.x), float(m_start.y)), end(float(m_end.x), float(m_end.y));
        DrawNormalVectorLine(surface, start, zero, from, to, colour, 1, nullptr);
        DrawNormalVectorLine(surface, end, zero, from, to, colour, 1, nullptr);
    }
    CControlUI* editor = GetEditUI();
    // No end is being edited, so a visible editor is hidden.
    if (m_editingEnd < 0 && editor && editor->IsVisible())
        editor->ShowControl(false, false);
    VecFloat2 last[4] = {};
    DrawNormalVectorLine(surface, f.seg.s, zero, from, to, colour, 1, nullptr);
    // The start label goes first and becomes the one the next label avoids; the end label is drawn
    // next, so each inner label avoids both the last label drawn and the end label.
    if (m_editingEnd == 0) {
        placeEditor(surface, f, offset, 0);
    } else if (drawLabel(surface, f, offset, 0, angle, nullptr, 0, m_startLabelCorners)) {
        std::copy(m_startLabelCorners, m_startLabelCorners + 4, last);
    }
    DrawNormalVectorLine(surface, f.seg.s, f.seg.g, from, to, colour, 1, nullptr);
    if (m_editingEnd == 1) {
        placeEditor(surface, f, offset, 1);
        // The end slot is cleared while it is edited, so inner labels do not avoid a label that is
        // not shown.
        std::fill(m_endLabelCorners, m_endLabelCorners + 4, VecFloat2());
    } else {
        drawLabel(surface, f, offset, 1, angle, nullptr, 0, m_endLabelCorners);
    }
    bool first = true;
    ForEachStep(m_dataMin, f.major, m_viewMin, m_viewMax - m_viewMin, StepLimit(f.seg.len), false,
                [&](double, double fraction, double) {
                    // Because the end is left open, the end tick is never repeated either.
                    const bool skip = first && fraction < kFractionSlack;  // the start has its tick
                    first = false;
                    if (skip)
                        return;
                    DrawNormalVectorLine(surface, f.seg.s, Scaled(f.seg.g, fraction), from, to, colour, 1, nullptr);
                    const VecFloat2 avoid[2][4] = {
                        {last[0], last[1], last[2], last[3]},
                        {m_endLabelCorners[0], m_endLabelCorners[1], m_endLabelCorners[2], m_endLabelCorners[3]}};
                    VecFloat2 corners[4];
                    if (drawLabel(surface, f, offset, fraction, angle, avoid, 2, corners))
                        std::copy(corners, corners + 4, last);
                });
    if (GetFont())
        surface->SelectFontObject(previous);
}

// [SECTION] Painting services

RECT LinearAxis::GetLabelTextRect(ISurface*, const VecFloat2& base, const VecFloat2& along, const VecFloat2& offset,
                                  SIZE size) const
{
    // The box is centred on the anchor, then shifted half its size along the offset direction.
    // Example: offset (0,10) and size 40×12 give left = x-20 and top = y, so the box hangs below
    // the anchor, centred.
    const VecFloat2 a = base + along + offset;
    const VecFloat2 d = offset.Normalization();
    const int hw = size.cx >> 1, hh = size.cy >> 1;
    RECT r;
    r.left = LONG(UtilsMath::ClampCoord(a.x)) + LONG(d.x * hw) - hw;
    r.top = LONG(UtilsMath::ClampCoord(a.y)) + LONG(d.y * hh) - hh;
    r.right = r.left + size.cx;
    r.bottom = r.top + size.cy;
    return r;
}

void LinearAxis::DrawNormalVectorLine(ISurface* surface, const VecFloat2& base, const VecFloat2& along,
                                      const VecFloat2& from, const VecFloat2& to, const GColor& colour, int width,
                                      LineStyle* style)
{
    // Both ends share base plus along, so from and to give the tick's extent relative to that
    // point.
    const VecFloat2 p = base + along + from, q = base + along + to;
    using UtilsMath::ClampCoord;
    surface->Line(ClampCoord(p.x + 0.05), ClampCoord(p.y + 0.05), ClampCoord(q.x + 0.05), ClampCoord(q.y + 0.05), width,
                  colour, style);
}

void LinearAxis::DrawNormalVectorTextAngle(ISurface* surface, const VecFloat2& base, const VecFloat2& along,
                                           const VecFloat2& offset, const char* text, int len, double angle,
                                           unsigned long colour, const GColor* background, const VecFloat2& padding)
{
    const VecFloat2 a = base + along + offset;
    const int x = UtilsMath::ClampCoord(a.x), y = UtilsMath::ClampCoord(a.y);
    // With a background, the rotated text's polygon is filled first, and the text is then painted
    // with the same background and padding.
    if (background) {
        VecFloat2 polygon[4];
        surface->GetTextAnglePloygon(x, y, float(angle), text, len, 4, padding, &polygon);
        GPathStorage path;
        for (int n = 0; n < 4; ++n)
            n == 0 ? path.PathMoveTo(polygon[n].x, polygon[n].y) : path.PathLineTo(polygon[n].x, polygon[n].y);
        path.ClosePath();
        PathTransInfo info;
        info.path = &path;
        surface->FillPath(info, *background, 0);
    }
    surface->PaintTextAngle(x, y, float(angle), text, len, colour, 4, background, padding);
}

// Draws a dot of radius 3 scaled pixels with an arrow along the axis on either side. Example:
// scale 1 and length 10 give a shaft from 4 to 14 pixels and a tip at 16.
void LinearAxis::DrawCursor(ISurface* surface, const VecFloat2& p, const GColor& colour, int length)
{
    const double scale = get_system_point_dpi_scale();
    const int r = int(3 * scale);
    surface->FillEllipse(int(p.x), int(p.y), r, r, colour);
    const VecFloat2 d = DirectionVector(1, 0);
    const float head = float(int(2 * scale));
    for (float sign : {1.0f, -1.0f}) {
        const VecFloat2 dir = d.ScaleAll(sign);
        const VecFloat2 a = p + Scaled(dir, 4 * scale), b = p + Scaled(dir, (4 + length) * scale);
        surface->Line(int(a.x), int(a.y), int(b.x), int(b.y), 1, colour, nullptr);
        const VecFloat2 n = dir.VectorNormal().ScaleAll(head);
        const VecFloat2 tip = b + dir.ScaleAll(head);
        GPathStorage path;
        path.PathMoveTo(tip.x, tip.y);
        path.PathLineTo(b.x + n.x, b.y + n.y);
        path.PathLineTo(b.x - n.x, b.y - n.y);
        path.ClosePath();
        PathTransInfo info;
        info.path = &path;
        surface->FillPath(info, colour, 0);
    }
}

// c and d are offsets from p along the other axis's direction that reach the lines through its
// start and its end parallel to this axis, so p+c to p+d spans the other axis. Returns false with
// no other axis or a parallel one.
bool LinearAxis::spanOffsets(LinearAxis* other, const VecFloat2& p, VecFloat2& c, VecFloat2& d) const
{
    if (!other)
        return false;
    const VecFloat2 dir = other->DirectionVector(0, 0);
    const VecFloat2 n = DirectionVector(1, 0).VectorNormal();
    const float dn = Dot(dir, n);
    if (dn == 0 || !std::isfinite(dn))
        return false;
    const VecFloat2 os(float(other->m_start.x), float(other->m_start.y));
    const VecFloat2 oe(float(other->m_end.x), float(other->m_end.y));
    c = dir.ScaleAll(Dot(os - p, n) / dn);
    d = dir.ScaleAll(Dot(oe - p, n) / dn);
    return true;
}

void LinearAxis::OnPaintAxisGridLine(ISurface* surface, RECT*, LinearAxis* other, const VecFloat2& offset)
{
    Frame f;
    VecFloat2 c, d;
    // The offsets are computed once at m_start and still hold at every ViewPoint, since those
    // points lie on the same line.
    if (!surface || !makeFrame(f, false) || !spanOffsets(other, VecFloat2(float(m_start.x), float(m_start.y)), c, d))
        return;
    LineStyle style{GetGridLineType(), LineCapStyle(1), 1};
    const GColor colour = Colour(GetAxisColorAt(AxisColorGridLine));
    // closedEnd draws a line at the view maximum as well.
    ForEachStep(m_dataMin, f.major, m_viewMin, m_viewMax - m_viewMin, StepLimit(f.seg.len), true,
                [&](double value, double, double) {
                    const VecFloat2 p = ViewPoint(value);
                    DrawNormalVectorLine(surface, p, offset, c, d, colour, 1, &style);
                });
}

void LinearAxis::OnPaintAxisGridFill(ISurface* surface, RECT*, LinearAxis* other)
{
    Frame f;
    VecFloat2 c, d;
    if (!surface || !makeFrame(f, false) || !spanOffsets(other, VecFloat2(float(m_start.x), float(m_start.y)), c, d))
        return;
    const GColor colour = Colour(GetAxisColorAt(AxisColorInterval));
    // Bands are the odd major intervals; start at the odd one holding the view minimum or the
    // one before it, and go on every second interval.
    double first = std::floor((m_viewMin - m_dataMin) / f.major);
    if (!std::isfinite(first))
        return;
    if (std::fmod(first, 2.0) == 0)
        first -= 1;
    const int limit = StepLimit(f.seg.len);
    for (int n = 0; n < limit; ++n) {
        const double from = m_dataMin + (first + 2.0 * n) * f.major;
        // The loop ends at the first band that starts at or past the view end; the first band may
        // begin before the view.
        if (!(GetValueInPercent(from) < 1))
            break;
        OnPaintAxisCustomFill(surface, nullptr, from, from + f.major, colour, other);
    }
}

void LinearAxis::OnPaintAxisCustomFill(ISurface* surface, RECT*, double from, double to, GColor colour,
                                       LinearAxis* other)
{
    VecFloat2 c, d;
    // The quad runs a+c, a+d, b+d, b+c and is not clipped to the view.
    if (!surface || m_unit == 0 || !spanOffsets(other, VecFloat2(float(m_start.x), float(m_start.y)), c, d))
        return;
    const VecFloat2 a = ViewPoint(from), b = ViewPoint(to);
    const VecFloat2 corners[4] = {a + c, a + d, b + d, b + c};
    GPathStorage path;
    for (int n = 0; n < 4; ++n) {
        const double x = UtilsMath::ClampCoord(corners[n].x), y = UtilsMath::ClampCoord(corners[n].y);
        n == 0 ? path.PathMoveTo(x, y) : path.PathLineTo(x, y);
    }
    path.ClosePath();
    PathTransInfo info;
    info.path = &path;
    surface->FillPath(info, colour, 0);
}

void LinearAxis::OnPaintAxisLastBorderLine(ISurface* surface, RECT*, LinearAxis* other)
{
    VecFloat2 c, d;
    const VecFloat2 start(float(m_start.x), float(m_start.y)), end(float(m_end.x), float(m_end.y));
    // Lines across the other axis at both raw ends, heads included.
    if (!surface || m_unit == 0 || !spanOffsets(other, start, c, d))
        return;
    const GColor colour = Colour(GetAxisColorAt(AxisColorAxis));
    DrawNormalVectorLine(surface, start, VecFloat2(), c, d, colour, 1, nullptr);
    DrawNormalVectorLine(surface, end, VecFloat2(), c, d, colour, 1, nullptr);
}

void LinearAxis::OnPaintUserLine(ISurface* surface, RECT*, POINT p, LineStyle* style, const GColor& colour,
                                 LinearAxis* other)
{
    VecFloat2 c, d;
    const VecFloat2 at(float(p.x), float(p.y));
    if (!surface || m_unit == 0 || !spanOffsets(other, at, c, d))
        return;
    LineStyle grid{GetGridLineType(), LineCapStyle(1), 1};
    // A colour with zero alpha falls back to the grid colour, and a missing style to the grid's
    // line type.
    const GColor pen = colour.a ? colour : Colour(GetAxisColorAt(AxisColorGridLine));
    DrawNormalVectorLine(surface, at, VecFloat2(), c, d, pen, 1, style ? style : &grid);
    const VecFloat2 from = at + c;
    // The value is read where the line meets the side of the other axis's start; the label shows
    // it plus m_userValue.
    const double v = ScreenPointToValue(from.x, from.y);
    LabelText label;
    GetAxisLabelTickText(label.text, v + m_userValue);
    OnPaintAxisDataLabel(surface, v, label.text.c_str(), label.text.length(), GetAxisColorAt(AxisColorText),
                         GColor(GetAxisColorAt(AxisColorInterval), 220));
}

void LinearAxis::OnPaintUserMajorTickLine(ISurface* surface, RECT*, double v)
{
    Frame f;
    // Only values inside the viewport get a tick.
    if (!surface || m_majorPos == TickMark_None || !IsInViewport(v) || !makeFrame(f, true))
        return;
    const VecFloat2 tick = f.j.ScaleAll(float(m_majorLen));
    VecFloat2 from, to = tick;
    if (m_majorPos == TickMark_Outside) {
        from = m_scrollOffset;
        to = tick + m_scrollOffset;
    } else if (m_majorPos == TickMark_Cross) {
        from = f.j.ScaleAll(-float(m_majorLen >> 1));
        to = f.j.ScaleAll(float(m_majorLen >> 1));
    }
    DrawNormalVectorLine(surface, f.seg.s, Scaled(f.seg.g, GetValueInPercent(v)), from, to,
                         Colour(GetAxisColorAt(AxisColorTickMajor)), 1, nullptr);
}

void LinearAxis::OnPaintAxisDataLabel(ISurface* surface, double v, const char* text, int len, unsigned long textColour,
                                      const GColor& background)
{
    Frame f;
    if (!surface || !text || len <= 0 || m_majorPos == TickMark_None || !makeFrame(f, true))
        return;
    // paintScrollBar is not run here, so the strip width is worked out again for the label offset.
    f.scrollBar = IsScrollVaild() ? int(m_scrollSize * get_system_point_dpi_scale()) : 0;
    VecFloat2 offset;
    float angle = 0;
    labelOffsetAndAngle(f, offset, angle);
    GFont* previous = GetFont() ? surface->SelectFontObject(GetFont()) : nullptr;
    const VecFloat2 along = Scaled(f.seg.g, GetValueInPercent(v));
    if (angle == 0) {
        const RECT r = GetLabelTextRect(surface, f.seg.s, along, offset, surface->GetTextSize(text, len));
        surface->FillRect(RECT{r.left - 3, r.top - 2, r.right + 3, r.bottom + 2}, background);
        surface->PaintTextOut(r.left, r.top, text, len, textColour, 0);
    } else {
        DrawNormalVectorTextAngle(surface, f.seg.s, along, offset, text, len, angle, textColour, &background,
                                  VecFloat2(2, 2));
    }
    if (GetFont())
        surface->SelectFontObject(previous);
}

void LinearAxis::DrawPaintGridLineByVector(ISurface* surface, RECT*, VecFloat2 a, VecFloat2 b)
{
    Frame f;
    if (!surface || !makeFrame(f, false))
        return;
    LineStyle style{GetGridLineType(), LineCapStyle(1), 1};
    const GColor colour = Colour(GetAxisColorAt(AxisColorGridLine));
    double next = 0;
    bool any = false;
    // Steps are counted from 0 rather than the data minimum.
    ForEachStep(0, f.major, m_viewMin, m_viewMax - m_viewMin, StepLimit(f.seg.len), true,
                [&](double value, double, double) {
                    if (!IsInViewport(value))
                        return;
                    DrawNormalVectorLine(surface, ViewPoint(value), VecFloat2(), a, b, colour, 1, &style);
                    next = value + f.major;
                    any = true;
                });
    // next less one step is the last line drawn. A line is added at the view maximum unless the
    // last line is already there. Example: view 0..95 with major 10 ends at 90, so 95 is drawn
    // too.
    if (!any || std::fabs(next - f.major - m_viewMax) > kEpsilon)
        DrawNormalVectorLine(surface, ViewPoint(m_viewMax), VecFloat2(), a, b, colour, 1, &style);
}

}  // namespace TNC
