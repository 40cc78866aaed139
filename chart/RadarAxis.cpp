/*
 * Maps a point (angle in radians, value) onto a circle whose centre sits at fractions cx, cy of
 * the plot rectangle. Values from m_min to m_min + m_span map linearly onto radii from zero to the
 * scaled radius. It paints alternating background sectors, spokes, value rings, the outer
 * boundary, degree labels and a vertical value scale, and draws the pointer's cross-line ring.
 * Chart messages route pointer moves and bar drawing, hit-testing and view tests here.
 * OnCalcAxisPosition must set m_centrePixel before mapping or painting, since every position is
 * taken from it.
 */
#include "chart/RadarAxis.h"

#include "foundation/AttributeTable.h"
#include "foundation/GlobalScale.h"
#include "foundation/StrtodC.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsStringNumeric.h"
#include "framework/EventInterfaces.h"
#include "framework/UIMessage.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"

#include <algorithm>
#include <cmath>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(RadarAxis)

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;

bool IsFalseWord(const TnStringA& value) { return value.compare_no_case("false") == 0; }

void Refresh(IEventHandler* host)
{
    if (host)
        host->OnMessageHandler(UIMSG_REFRESH, 0, 1);
}

// A count from a caller: 0 or less refused, the rest held to the bound.
bool TakeCount(int count, int32_t& field)
{
    // For example, 0 or -3 leaves the field as it was, and a count above kMaxDivisions stores
    // kMaxDivisions. Callers ignore the result.
    if (count <= 0)
        return false;
    field = count > RadarAxis::kMaxDivisions ? RadarAxis::kMaxDivisions : count;
    return true;
}

// These word tables serve the "type" and "major-style" attributes.
const WordValue<int32_t> kStyles[] = {{"Polar", RadarStylePolar}, {"Radar", RadarStyleRadar}};
const WordValue<int32_t> kPositions[] = {
    {"inside", TickMark_Inside}, {"outside", TickMark_Outside}, {"cross", TickMark_Cross}};

void DrawFilled(ISurface* surface, GPathStorage& path, const GColor& colour)
{
    PathTransInfo info;
    info.path = &path;
    surface->FillPath(info, colour, 0);
}

void DrawOutline(ISurface* surface, GPathStorage& path, const GColor& colour, LineStyle* style)
{
    PathTransInfo info;
    info.path = &path;
    // The outline is always one pixel wide.
    surface->DrawPath(info, colour, 1, style);
}

}  // namespace

// [SECTION] Mapping

int RadarAxis::RadiusPixels() const { return UtilsMath::ClampCoord(get_system_point_dpi_scale() * m_radius); }

double RadarAxis::GetRadiusValue(double v) const
{
    // Example: with m_min 0, m_span 100, radius 200 and scale 1, the value 25 lies 50 pixels out.
    // Values below m_min give a negative radius, which lands on the opposite side of the centre. A
    // zero span puts every value at the centre.
    return m_span == 0 ? 0 : get_system_point_dpi_scale() * m_radius * (v - m_min) / m_span;
}

VecFloat2 RadarAxis::ViewPoint(double angle, double v) const
{
    const double r = GetRadiusValue(v);
    return VecFloat2(float(m_centrePixel.x + std::cos(angle) * r), float(m_centrePixel.y + std::sin(angle) * r));
}

POINT RadarAxis::ViewPointRound(double angle, double v) const
{
    const VecFloat2 p = ViewPoint(angle, v);
    return POINT{UtilsMath::ClampCoord(double(p.x)), UtilsMath::ClampCoord(double(p.y))};
}

void RadarAxis::Transform(double* x, double* y)
{
    // Here the angle is in radians, measured from the +x direction towards +y, which points down
    // the screen. This differs from the clockwise-from-top degrees used by the painting code.
    const double r = GetRadiusValue(*y);
    const double angle = *x;
    *x = m_centrePixel.x + std::cos(angle) * r;
    *y = m_centrePixel.y + std::sin(angle) * r;
}

// Only the second coordinate is tested, against the pixel radius with both ends included. The
// first is ignored.
int RadarAxis::IsInPath(double, double y) { return y >= 0 && y <= RadiusPixels(); }

double RadarAxis::GetCoordinateWeight(double w)
{
    // This is the same scale as GetRadiusValue without the m_min offset, so it turns a length in
    // values into pixels.
    return m_span == 0 ? 0 : get_system_point_dpi_scale() * m_radius * w / m_span;
}

void RadarAxis::GetCoordinateValue(int x, int y, double* out, int count)
{
    if (!out)
        return;
    const double dx = x - m_centrePixel.x, dy = y - m_centrePixel.y;
    const int S = RadiusPixels();
    // The angle is returned in half-turns (atan2 divided by pi, so -1 to 1). The value is worked
    // back from the distance to the centre. count bounds how many of the two are written.
    if (count > 0)
        out[0] = std::atan2(dy, dx) / kPi;
    if (count > 1)
        out[1] = S != 0 ? std::hypot(dx, dy) / S * m_span + m_min : m_min;
}

void RadarAxis::OnCalcAxisPosition(RECT rc)
{
    // Example: a rectangle from 0 to 400 across with cx 0.5 puts the centre at 200.
    m_centrePixel = POINT{UtilsMath::ClampCoord(rc.left + (rc.right - rc.left) * m_cx),
                          UtilsMath::ClampCoord(rc.top + (rc.bottom - rc.top) * m_cy)};
    CChartAxis::OnCalcAxisPosition(rc);
}

// [SECTION] Settings

void RadarAxis::SetAxisInfo(double minimum, double span, int majors)
{
    m_min = minimum;
    m_span = span;
    // A majors count of 0 or less keeps the current number of divisions, as the "range" attribute
    // relies on.
    TakeCount(majors, m_majors);
    SetReCalcDataScreenPoint(1);
}

void RadarAxis::SetRadius(int radius)
{
    m_radius = radius;
    SetReCalcDataScreenPoint(1);
}

void RadarAxis::SetThetaMajor(int count) { TakeCount(count, m_majorTheta); }

void RadarAxis::SetTickStyle(int length, TickMarkPositon position)
{
    m_tickLength = UtilsMath::ClampCoord(length);
    m_majorPos = position;
}

void RadarAxis::SetlayoutCenter(double cx, double cy)
{
    m_cx = cx;
    m_cy = cy;
    SetReCalcDataScreenPoint(1);
}

// [SECTION] Painting

VecFloat2 RadarAxis::spokePoint(double degrees, double r) const
{
    // Degrees run clockwise from the top. 0 gives (c.x, c.y - r), and 90 gives (c.x + r, c.y),
    // since screen y grows downwards.
    const double a = (90 - degrees) * kDegree;
    return VecFloat2(float(m_centrePixel.x + r * std::cos(a)), float(m_centrePixel.y - r * std::sin(a)));
}

void RadarAxis::addPolygon(GPathStorage& path, double r) const
{
    // There is one vertex per spoke, starting at the top. This needs m_majorTheta of at least 1,
    // which TakeCount keeps for the setters.
    const double delta = 360.0 / m_majorTheta;
    for (int k = 0; k < m_majorTheta; ++k) {
        const VecFloat2 p = spokePoint(k * delta, r);
        k == 0 ? path.PathMoveTo(p.x, p.y) : path.PathLineTo(p.x, p.y);
    }
    path.ClosePath();
}

void RadarAxis::OnPaintChartBackground(ISurface* surface, RECT*)
{
    if (!surface)
        return;
    const int S = RadiusPixels();
    const double delta = 360.0 / m_majorTheta;
    const POINT c = m_centrePixel;
    if (m_showGridBk) {
        const GColor interval(GetAxisColorAt(AxisColorInterval));
        GPathInlineStorage<128> path;
        // Only every other division is shaded, so six divisions fill sectors 0, 2 and 4 and leave
        // the rest bare.
        for (int k = 0; k < m_majorTheta; k += 2) {
            const double t = k * delta;
            path.clear();
            // In radar style the sector is a triangle between two spoke ends. In polar style it is
            // a pie slice of the circle.
            if (m_style == RadarStyleRadar) {
                const VecFloat2 a = spokePoint(t, S), b = spokePoint(t + delta, S);
                path.PathMoveTo(c.x, c.y);
                path.PathLineTo(a.x, a.y);
                path.PathLineTo(b.x, b.y);
                path.ClosePath();
            } else {
                // A spoke at t degrees lies at the screen angle t - 90.
                path.PathPie(c.x, c.y, S, S, (t - 90) * kDegree, (t + delta - 90) * kDegree);
            }
            DrawFilled(surface, path, interval);
        }
    }
    paintGrid(surface);
}

void RadarAxis::paintGrid(ISurface* surface)
{
    const int S = RadiusPixels();
    const double delta = 360.0 / m_majorTheta;
    const POINT c = m_centrePixel;
    const GColor colour(GetAxisColorAt(AxisColorGridLine));
    // The spokes are drawn whether or not the grid is shown.
    for (int k = 0; k < m_majorTheta; ++k) {
        const POINT end = spokePoint(k * delta, S).ToPointInt();
        surface->Line(c.x, c.y, end.x, end.y, 1, colour, nullptr);
    }
    if (!m_showGrid)
        return;
    LineStyle style{GetGridLineType(), LineCapStyle(1), 1};
    // The step is whole pixels. For example, S = 200 with five divisions gives rings at 40, 80,
    // 120 and 160. The ring at S is left to the boundary that OnPaintChart draws. When there are
    // more divisions than pixels the step is 0 and no rings are drawn.
    const int step = S / m_majors;
    if (step <= 0)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    surface->GetClipBox(&x, &y, &w, &h);
    const RECT shown{x, y, x + w, y + h};
    // Only rings that can reach the clip box are stroked: about a view from a huge radius they are
    // a thousand whole circles a paint, none of them seen. A polygon's edges come in to its
    // radius times cos(half a division); the one-pixel pen, its joins and its coverage reach a
    // few pixels either side.
    const double inner = m_style == RadarStyleRadar ? std::max(std::cos(kPi / m_majorTheta), 0.0) : 1.0;
    GPathInlineStorage<128> path;
    for (int r = step; r < S; r += step) {
        // Example: a polar ring at r = 100 tests a band of radius 100 and reach 4. A radar ring
        // with six divisions has cos 30° ≈ 0.866, so it tests a radius of 93.3 with a reach of
        // about 10.7.
        const double middle = r * (1 + inner) / 2, reach = r * (1 - inner) / 2 + 4;
        if (!UtilsMath::EllipseBandMeetsBox(c.x, c.y, middle, middle, reach, shown))
            continue;
        if (m_style == RadarStyleRadar) {
            path.clear();
            addPolygon(path, r);
            DrawOutline(surface, path, colour, &style);
        } else {
            surface->Ellipse(c.x, c.y, r, r, 1, colour, &style);
        }
    }
}

void RadarAxis::OnPaintChart(ISurface* surface, RECT* dirty)
{
    if (!surface)
        return;
    const int S = RadiusPixels();
    const POINT c = m_centrePixel;
    const int L = m_tickLength;
    // The outer boundary shares the grid-line flag with the rings.
    if (m_showGrid) {
        const GColor axis(GetAxisColorAt(AxisColorAxis));
        if (m_style == RadarStyleRadar) {
            GPathInlineStorage<128> path;
            addPolygon(path, S);
            DrawOutline(surface, path, axis, nullptr);
        } else {
            surface->Ellipse(c.x, c.y, S, S, 1, axis, nullptr);
        }
    }
    // A cross point with both coordinates non-negative means the pointer was last inside the
    // circle. The transparent colour makes OnPaintCrossLine fall back to the axis colour.
    if (m_showCrossLine && m_crossPoint.x >= 0 && m_crossPoint.y >= 0)
        OnPaintCrossLine(surface, dirty, m_crossPoint, nullptr, GColor(0, 0, 0, 0));
    const double delta = 360.0 / m_majorTheta;
    // Ticks are drawn only in polar style. Each one crosses the boundary from S - L to S + L.
    if (m_style == RadarStylePolar) {
        const GColor tick(GetAxisColorAt(AxisColorTickMajor));
        for (int k = 0; k < m_majorTheta; ++k) {
            const POINT a = spokePoint(k * delta, S - L).ToPointInt(), b = spokePoint(k * delta, S + L).ToPointInt();
            surface->Line(a.x, a.y, b.x, b.y, 1, tick, nullptr);
        }
    }
    GFont* previous = GetFont() ? surface->SelectFontObject(GetFont()) : nullptr;
    for (int k = 0; k < m_majorTheta; ++k) {
        char text[64];
        const int n = FormatDoubleC(text, sizeof(text), "%g", k * delta);
        // Degree labels sit 15 pixels beyond the tick length. They are drawn while this system's
        // font is selected, and the previous font is restored after the scale.
        const POINT p = spokePoint(k * delta, L + S + 15).ToPointInt();
        if (n > 0)
            surface->PaintTextOut(p.x, p.y, text, n, GetAxisColorAt(AxisColorText), 5);
    }
    paintRadialScale(surface, S);
    if (GetFont())
        surface->SelectFontObject(previous);
}

void RadarAxis::paintRadialScale(ISurface* surface, int S)
{
    const POINT c = m_centrePixel;
    const int L = m_tickLength;
    const GColor axis(GetAxisColorAt(AxisColorAxis));
    LineStyle plain{PenSolid, LineCapStyle(1), 1};
    // The scale runs straight up from the centre along the 0° spoke.
    surface->Line(c.x, c.y, c.x, c.y - S, 1, axis, &plain);
    const int step = S / m_majors;
    // There are m_majors + 1 labels. Example: m_min 0, m_span 100 and four divisions give 0, 25,
    // 50, 75 and 100. Because the step is whole pixels, the top label can fall a little short of
    // S.
    for (int k = 0; k <= m_majors; ++k) {
        const int y = c.y - k * step;
        surface->Line(c.x - L, y, c.x + L, y, 1, axis, nullptr);
        char text[64];
        const int n = FormatDoubleC(text, sizeof(text), "%g", m_min + k * m_span / m_majors);
        if (n > 0)
            surface->PaintTextOut(c.x - L - 4, y, text, n, GetAxisColorAt(AxisColorText), 0x2 | 0x4);
    }
}

void RadarAxis::OnPaintCrossLine(ISurface* surface, RECT*, POINT p, LineStyle* style, const GColor& colour)
{
    if (!surface)
        return;
    // The ring passes through p, so its radius is p's distance from the centre.
    const double r = std::hypot(double(p.x - m_centrePixel.x), double(p.y - m_centrePixel.y));
    // A colour with zero alpha means "use the axis colour". A missing style falls back to a
    // one-pixel pen of type 1.
    const GColor pen = colour.a != 0 ? colour : GColor(GetAxisColorAt(AxisColorAxis));
    LineStyle fallback{PenType(1), LineCapStyle(1), 1};
    LineStyle* used = style ? style : &fallback;
    if (m_style == RadarStyleRadar) {
        GPathInlineStorage<128> path;
        addPolygon(path, r);
        DrawOutline(surface, path, pen, used);
    } else {
        const int radius = UtilsMath::ClampCoord(r);
        surface->Ellipse(m_centrePixel.x, m_centrePixel.y, radius, radius, 1, pen, used);
    }
}

void RadarAxis::OnPaintChartCrossLine(ISurface* surface, RECT* dirty, double a, double b, LineStyle* style,
                                      const GColor& colour)
{
    const VecFloat2 p = ViewPoint(a, b);
    // Points that are not finite draw nothing.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    OnPaintCrossLine(surface, dirty, ViewPointRound(a, b), style, colour);
}

void RadarAxis::OnPaintAxisDataLabel(ISurface* surface, double degrees, const char*, int, unsigned long)
{
    if (!surface || !std::isfinite(degrees))
        return;
    char text[64];
    const int n = FormatDoubleC(text, sizeof(text), "%g", degrees);
    // The label is placed from the clamped m_radius rather than from RadiusPixels, plus the tick
    // length and 15 pixels.
    const POINT p = spokePoint(degrees, double(UtilsMath::ClampCoord(m_radius)) + m_tickLength + 15).ToPointInt();
    if (n > 0)
        surface->PaintTextOut(p.x, p.y, text, n, GetAxisColorAt(AxisColorText), 5);
}

// [SECTION] Bars

void RadarAxis::drawBarRing(ISurface* surface, const DrawBarInfo* bar)
{
    // Bars of zero angular range or zero weight, and a zero span, draw nothing.
    if (m_span == 0 || !surface || !bar || bar->range == 0 || bar->weight == 0)
        return;
    const double inner = GetRadiusValue(bar->x), outer = GetRadiusValue(bar->x + bar->weight);
    // The bar's x and x + weight give the inner and outer radii. Its base and range are radians,
    // shifted back a quarter turn so that base 0 starts at the top.
    const double a1 = bar->base - kPi / 2, a2 = bar->base + bar->range - kPi / 2;
    if (!std::isfinite(inner) || !std::isfinite(outer) || !std::isfinite(a1) || !std::isfinite(a2))
        return;
    GPathInlineStorage<128> path;
    path.PathRing(m_centrePixel.x, m_centrePixel.y, outer, outer, a1, a2, outer - inner);
    if (path.size() == 0)
        return;
    // When bit 0x4 of the bar's state is set, a fixed colour replaces the bar's own.
    DrawFilled(surface, path, (bar->state & 0x4) ? GColor(0x126598u) : bar->colour);
}

int RadarAxis::hitBar(const DrawBarInfo* bar) const
{
    if (m_span == 0 || !bar || bar->weight == 0 || bar->range == 0)
        return 0;
    // The stored pointer position is measured as fractions of the bar's range and weight, and both
    // must lie from 0 to 1. Example: a bar with x 10 and weight 20 and a hit value of 20 gives
    // across = 0.5.
    const double across = (m_hitPos.y - bar->x) / bar->weight, along = (m_hitPos.x - bar->base) / bar->range;
    return across >= 0 && across <= 1 && along >= 0 && along <= 1;
}

int RadarAxis::barInView(const DrawBarInfo* bar) const
{
    if (m_span == 0 || !bar || bar->weight == 0 || bar->range == 0)
        return 0;
    // Only the bar's two edges are tested against m_min to m_min + m_span. Example: with span 100,
    // a bar at 90 with weight 30 has a = 0.9, so it counts as in view.
    const double a = (bar->x - m_min) / m_span, b = (bar->x + bar->weight - m_min) / m_span;
    return (a >= 0 && a <= 1) || (b >= 0 && b <= 1);
}

// [SECTION] Messages

void RadarAxis::resetCrossLine(IEventHandler* host)
{
    // A point that is already cleared sends no refresh.
    if (m_crossPoint.x < 0 && m_crossPoint.y < 0)
        return;
    m_crossPoint = POINT{-1, -1};
    Refresh(host);
}

void RadarAxis::onPointer(IEventHandler* host, POINT p)
{
    const int S = RadiusPixels();
    const double dx = p.x - m_centrePixel.x, dy = p.y - m_centrePixel.y;
    const double d = std::hypot(dx, dy);
    if (m_showCrossLine) {
        // Inside the circle the cross point follows the pointer and refreshes on every move.
        // Outside, it is cleared.
        if (d < S) {
            m_crossPoint = p;
            Refresh(host);
        } else {
            resetCrossLine(host);
        }
    }
    // The angle from the top, clockwise, in 0..2pi.
    double angle = std::atan2(dx, -dy);
    if (angle < 0)
        angle += 2 * kPi;
    const double value = S != 0 ? d * m_span / S + m_min : m_min;
    // The angle is stored truncated to whole radians, and the value is stored clamped as a
    // coordinate. hitBar reads both.
    m_hitPos = POINT{LONG(angle), UtilsMath::ClampCoord(value)};
}

int RadarAxis::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_CHART_MOUSEPOS:
        // The base class sees the move first. This message always returns 1.
        CChartAxis::OnNotifyMessage(host, message, wparam, lparam);
        onPointer(host, UIUnpackPoint(lparam));
        return 1;
    case UIMSG_MOUSELEAVE:
        if (m_showCrossLine)
            resetCrossLine(host);
        return CChartAxis::OnNotifyMessage(host, message, wparam, lparam);
    case UIMSG_CHART_DRAWBAR:
        // wparam carries the surface and lparam carries the bar.
        drawBarRing(reinterpret_cast<ISurface*>(wparam), reinterpret_cast<const DrawBarInfo*>(lparam));
        return 1;
    case UIMSG_CHART_HITBAR:
        return hitBar(reinterpret_cast<const DrawBarInfo*>(lparam));
    case UIMSG_CHART_BARINVIEW:
        return barInView(reinterpret_cast<const DrawBarInfo*>(lparam));
    default:
        return CChartAxis::OnNotifyMessage(host, message, wparam, lparam);
    }
}

// [SECTION] Attributes

void RadarAxis::ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    using Row = AttributeRow<RadarAxis, const TnStringA&>;
    // Each row pairs an attribute name with the setter it runs. "majors" and "major-tick" both set
    // the number of value divisions. "angle-start" is only stored.
    static const Row kRows[] = {
        {"type", [](RadarAxis& a, const TnStringA& v) { FindWordValue(kStyles, v.c_str(), a.m_style); }},
        {"cx", [](RadarAxis& a, const TnStringA& v) { a.SetlayoutCenter(ToNumber(v), a.m_cy); }},
        {"cy", [](RadarAxis& a, const TnStringA& v) { a.SetlayoutCenter(a.m_cx, ToNumber(v)); }},
        {"r", [](RadarAxis& a, const TnStringA& v) { a.m_radius = ToNumber(v); a.SetReCalcDataScreenPoint(1); }},
        {"angle-start", [](RadarAxis& a, const TnStringA& v) { a.m_angleStart = ToNumber(v); }},
        {"major-theta", [](RadarAxis& a, const TnStringA& v) { a.SetThetaMajor(v.toInt(true)); }},
        {"majors", [](RadarAxis& a, const TnStringA& v) { TakeCount(v.toInt(true), a.m_majors); }},
        {"major-tick", [](RadarAxis& a, const TnStringA& v) { TakeCount(v.toInt(true), a.m_majors); }},
        {"major-style", [](RadarAxis& a, const TnStringA& v) { FindWordValue(kPositions, v.c_str(), a.m_majorPos); }},
        {"show-crossline", [](RadarAxis& a, const TnStringA& v) { a.m_showCrossLine = !IsFalseWord(v); }},
        {"show-gridline", [](RadarAxis& a, const TnStringA& v) { a.m_showGrid = !IsFalseWord(v); }},
        {"show-gridbk", [](RadarAxis& a, const TnStringA& v) { a.m_showGridBk = !IsFalseWord(v); }},
    };
    if (ApplyAttribute(kRows, *this, name.c_str(), value))
        return;
    if (name.compare_no_case("range") == 0) {
        NumericalValueList numbers;
        numbers.ParseText(value.c_str(), ",");
        // The text is read as "minimum,span". Passing 0 divisions keeps the current count.
        SetAxisInfo(numbers[0], numbers[1], 0);
        return;
    }
    // Names that neither the table nor "range" handled go to the base class.
    CChartAxis::ShellCoordinateAttribute(name, value, list);
}

}  // namespace TNC
