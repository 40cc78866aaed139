/*
 * Paints two dial elements: an arc or filled sector between two values, and a needle that is a
 * line or a triangle. Every position goes through a borrowed PathTransform, given to the
 * constructor or found by the "Coord" attribute; widths given in points are scaled by the system
 * DPI scale. Each ShellElementAttribute first tries a static table of name-to-setter rows, then
 * "Coord", then passes the name to the base element.
 */
#include "chart/CChartEleMeter.h"

#include "foundation/AttributeTable.h"
#include "foundation/GlobalScale.h"
#include "foundation/UtilsMath.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"

#include <cmath>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartEleMeterArc)
UI_IMPLEMENT_RUNTIME_CLASS(CChartEleMeterPin)

namespace {

// Parses with the same tofloat(true) call for every numeric attribute.
double ToNumber(const TnStringA& value) { return value.tofloat(true); }

// A colour text that does not parse keeps the old colour.
void ReadColour(const TnStringA& value, GColor& colour)
{
    uint32_t packed = 0;
    // The colour is assigned only when parsing succeeds.
    if (UtilsColor::ParseStringToColor(value.c_str(), &packed))
        colour = GColor(packed);
}

bool Finite(const VecFloat2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

VecFloat2 Place(PathTransform* transform, double x, double y)
{
    // Transformed in float, so coordinates past float range come out infinite; the Finite checks
    // then stop the paint.
    float fx = float(x), fy = float(y);
    transform->TransformFloat(&fx, &fy);
    return VecFloat2(fx, fy);
}

}  // namespace

// [SECTION] Arc

CChartEleMeterArc::CChartEleMeterArc(PathTransform* transform, const GColor& colour, double cx, double cy, double r,
                                     double v1, double v2, double penSize)
    : m_transform(transform), m_cx(cx), m_cy(cy), m_r(r), m_v1(v1), m_v2(v2), m_penSize(penSize), m_colour(colour)
{
}

void CChartEleMeterArc::DoPaintElement(ISurface* surface, const GColor&, const RECT&, RECT*)
{
    if (!surface || !m_transform)
        return;
    const VecFloat2 c = Place(m_transform, m_cx, m_cy);
    // The ends lie at (v1, r) and (v2, r): x is the value and y the radius, both taken relative to
    // the placed centre.
    const VecFloat2 p1 = Place(m_transform, m_v1, m_r) - c, p2 = Place(m_transform, m_v2, m_r) - c;
    if (!Finite(c) || !Finite(p1) || !Finite(p2))
        return;
    // The radius comes from the first end only; the second end gives only its angle.
    const double radius = p1.Length();
    // Angles are measured in screen pixels, where y grows downwards.
    const double a1 = std::atan2(p1.y, p1.x), a2 = std::atan2(p2.y, p2.x);
    if (m_sector) {
        GPathInlineStorage<128> path;
        path.PathRing(c.x, c.y, radius, radius, a1, a2, radius);
        if (path.size() == 0)
            return;  // equal angles: an empty sector
        PathTransInfo info;
        info.path = &path;
        surface->FillPath(info, m_colour, 0);
        return;
    }
    // Example: a 12-point pen at a DPI scale of 1.5 is 18 pixels wide, clamped by ClampCoord.
    const int width = UtilsMath::ClampCoord(get_system_point_dpi_scale() * m_penSize);
    surface->Arc(c.x, c.y, radius, radius, a1, a2, width, m_colour, nullptr);
}

void CChartEleMeterArc::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    using Row = AttributeRow<CChartEleMeterArc, const TnStringA&>;
    // Built once, on the first call; the lambdas capture nothing and write the element they are
    // given. Any "isSector" text but "true", in any case, turns the sector off.
    static const Row kRows[] = {
        {"cx", [](CChartEleMeterArc& e, const TnStringA& v) { e.m_cx = ToNumber(v); }},
        {"cy", [](CChartEleMeterArc& e, const TnStringA& v) { e.m_cy = ToNumber(v); }},
        {"r", [](CChartEleMeterArc& e, const TnStringA& v) { e.m_r = ToNumber(v); }},
        {"v1", [](CChartEleMeterArc& e, const TnStringA& v) { e.m_v1 = ToNumber(v); }},
        {"v2", [](CChartEleMeterArc& e, const TnStringA& v) { e.m_v2 = ToNumber(v); }},
        {"pen-size", [](CChartEleMeterArc& e, const TnStringA& v) { e.m_penSize = ToNumber(v); }},
        {"isSector", [](CChartEleMeterArc& e, const TnStringA& v) { e.m_sector = v.compare_no_case("true") == 0; }},
        {"color", [](CChartEleMeterArc& e, const TnStringA& v) { ReadColour(v, e.m_colour); }},
    };
    // When a row matches, only its setter runs.
    if (ApplyAttribute(kRows, *this, name.c_str(), value))
        return;
    if (name.compare_no_case("Coord") == 0) {
        // Without a list the transform is cleared, and IsVaild then reports 0.
        m_transform = list ? list->FindCChartCoordinate(value) : nullptr;
        return;
    }
    CChartElement::ShellElementAttribute(name, value, list);
}

// [SECTION] Needle

CChartEleMeterPin::CChartEleMeterPin(PathTransform* transform, const GColor& colour, double cx, double cy, double v1,
                                     double v2, double pinSize, double pinWeight)
    : m_transform(transform), m_cx(cx), m_cy(cy), m_v1(v1), m_v2(v2), m_pinWeight(pinWeight), m_pinSize(pinSize),
      m_colour(colour)
{
}

void CChartEleMeterPin::DoPaintElement(ISurface* surface, const GColor&, const RECT&, RECT*)
{
    if (!surface || !m_transform)
        return;
    // The tip is the point (v1, v2) in the transform's space.
    const VecFloat2 c = Place(m_transform, m_cx, m_cy), tip = Place(m_transform, m_v1, m_v2);
    const VecFloat2 toCentre = c - tip;
    const float length = toCentre.Length();
    // A tip on the centre gives length 0, and there is no direction to draw.
    if (!Finite(c) || !Finite(tip) || !(length > 0) || !std::isfinite(length))
        return;  // no direction to point in
    // A unit vector from the tip towards the centre.
    const VecFloat2 u = toCentre.ScaleAll(1 / length);
    // The needle width in pixels, from points times the DPI scale.
    const int d = UtilsMath::ClampCoord(get_system_point_dpi_scale() * m_pinSize);
    GPathInlineStorage<8> path;
    PathTransInfo info;
    info.path = &path;
    if (m_drawType == MeterPinTriangle) {
        // A kite of width d across the centre: tip, one side, a tail d pixels behind the centre,
        // the other side. Example: d = 10 gives a 10-pixel base and a 10-pixel tail.
        const VecFloat2 n = u.VectorNormal().ScaleAll(d / 2.0f);
        const VecFloat2 tail = c + u.ScaleAll(float(d));
        path.PathMoveTo(tip.x, tip.y);
        path.PathLineTo(c.x - n.x, c.y - n.y);
        path.PathLineTo(tail.x, tail.y);
        path.PathLineTo(c.x + n.x, c.y + n.y);
        path.ClosePath();
        surface->FillPath(info, m_colour, 0);
        return;
    }
    VecFloat2 start = c;
    // A positive weight starts the line that far behind the centre; only the x result of the 2 x 2
    // part is used, so it scales without a shift.
    if (m_pinWeight > 0) {
        double w = m_pinWeight, unused = 0;
        m_transform->Transform2x2(&w, &unused);
        if (std::isfinite(w))
            start = c + u.ScaleAll(float(w));
    }
    path.PathMoveTo(start.x, start.y);
    path.PathLineTo(tip.x, tip.y);
    LineStyle style{PenSolid, LineCapStyle(1), 1, 0};
    surface->DrawPath(info, m_colour, d, &style);
}

void CChartEleMeterPin::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    using Row = AttributeRow<CChartEleMeterPin, const TnStringA&>;
    static const Row kRows[] = {
        {"cx", [](CChartEleMeterPin& e, const TnStringA& v) { e.m_cx = ToNumber(v); }},
        {"cy", [](CChartEleMeterPin& e, const TnStringA& v) { e.m_cy = ToNumber(v); }},
        {"v1", [](CChartEleMeterPin& e, const TnStringA& v) { e.m_v1 = ToNumber(v); }},
        {"v2", [](CChartEleMeterPin& e, const TnStringA& v) { e.m_v2 = ToNumber(v); }},
        {"pin-weight", [](CChartEleMeterPin& e, const TnStringA& v) { e.m_pinWeight = ToNumber(v); }},
        {"pin-size", [](CChartEleMeterPin& e, const TnStringA& v) { e.m_pinSize = ToNumber(v); }},
        {"color", [](CChartEleMeterPin& e, const TnStringA& v) { ReadColour(v, e.m_colour); }},
        {"style-draw", [](CChartEleMeterPin& e, const TnStringA& v) {
             // Any text but "triangle" gives the line style.
             e.m_drawType = v.compare_no_case("triangle") == 0 ? MeterPinTriangle : MeterPinLine;
         }},
    };
    if (ApplyAttribute(kRows, *this, name.c_str(), value))
        return;
    if (name.compare_no_case("Coord") == 0) {
        m_transform = list ? list->FindCChartCoordinate(value) : nullptr;
        return;
    }
    // Names neither in the table nor "Coord" reach the base element.
    CChartElement::ShellElementAttribute(name, value, list);
}

}  // namespace TNC
