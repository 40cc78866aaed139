/*
 * Paints, hit-tests and reads the layout attributes of pie or ring sectors and of notes. A note
 * maps its two data points through its coordinate system, draws a line between them and puts its
 * text, turned or not, at the end point. A sector maps its centre and diameters to pixels
 * (PixelCentre, PixelRadii), folds its angles into one turn, moves its centre along the middle
 * angle by the offset and collapses sectors thinner than a pixel. It fills the sector and draws
 * the label on a leader line. Each paint records the area it covered in m_painted, which a later
 * pointer move uses to ask for a repaint when the hover state changes.
 */
#include "chart/CChartElePie.h"

#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "foundation/UtilsStringNumeric.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/UIMessage.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"

#include <algorithm>
#include <cmath>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartEleNotes)
UI_IMPLEMENT_RUNTIME_CLASS(CChartElePie)

namespace {

const double kPi = 3.14159265358979323846;
// Pixel radius above which a sector is not drawn: 1 << 20 = 1,048,576.
const double kMaxRadius = 1 << 20;

// False when either coordinate is NaN or infinite.
bool Finite(const VecFloat2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Strict overlap: rectangles that only touch, such as a.right == b.left, do not meet.
bool Meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A value that does not parse leaves the colour as it was.
void ReadColour(const TnStringA& value, GColor& colour)
{
    uint32_t packed = 0;
    if (UtilsColor::ParseStringToColor(value.c_str(), &packed))
        colour = GColor(packed);
}

// The box of a ring sector: its four corners and the outer arc's turning points between them.
RECT SectorBox(const VecFloat2& c, double inner, double outer, double a1, double a2)
{
    // The centre only seeds the bounds; the first corner replaces it, so a ring's box holds the
    // centre only when the inner radius is 0.
    double x1 = c.x, y1 = c.y, x2 = c.x, y2 = c.y;
    bool first = true;
    auto add = [&](double a, double r) {
        const double x = c.x + r * std::cos(a), y = c.y + r * std::sin(a);
        x1 = first ? x : std::min(x1, x), y1 = first ? y : std::min(y1, y);
        x2 = first ? x : std::max(x2, x), y2 = first ? y : std::max(y2, y);
        first = false;
    };
    // Ordered, so a sector given from its larger angle to its smaller gets the same box.
    const double lo = std::min(a1, a2), hi = std::max(a1, a2);
    for (double a : {lo, hi})
        for (double r : {inner, outer})
            add(a, r);
    // A full turn or more reaches every side. Counted, not stepped by value: far from angle 0 a
    // step of one would not change k.
    const double quarter = kPi / 2, start = std::ceil(lo / quarter);
    // Each multiple of a quarter turn inside the sweep is where the outer arc reaches its furthest
    // x or y. For lo = 0.3 and hi = 2.0, start = 1, so only π/2 is added, raising y2 to c.y +
    // outer.
    for (int i = 0; i < 5 && (start + i) * quarter < hi; ++i)
        add((start + i) * quarter, outer);
    // Clamped to int coordinates, then grown by 2 pixels on every side.
    return RECT{UtilsMath::ClampCoord(x1) - 2, UtilsMath::ClampCoord(y1) - 2, UtilsMath::ClampCoord(x2) + 2,
                UtilsMath::ClampCoord(y2) + 2};
}

// The first two comma-separated numbers become x and y, narrowed to float.
VecFloat2 ReadPoint(const TnStringA& value)
{
    NumericalValueList numbers;
    numbers.ParseText(value.c_str(), ",");
    return VecFloat2(float(numbers[0]), float(numbers[1]));
}

}  // namespace

// [SECTION] Notes

CChartEleNotes::CChartEleNotes(CChartCoordinate* coordinate, const VecFloat2& start, const VecFloat2& end,
                               const GColor& lineColour, const GColor& textColour, uint32_t format)
    : m_coordinate(coordinate), m_format(format), m_start(start), m_end(end), m_lineColour(lineColour),
      m_textColour(textColour)
{
}

void CChartEleNotes::DoPaintElement(ISurface* surface, const GColor&, const RECT&, RECT*)
{
    // Without a surface or a coordinate system nothing is drawn.
    if (!surface || !m_coordinate)
        return;
    VecFloat2 s = m_start, e = m_end;
    m_coordinate->TransformFloat(&s.x, &s.y);
    m_coordinate->TransformFloat(&e.x, &e.y);
    // A point the coordinate system maps to NaN or infinity draws neither line nor text.
    if (!Finite(s) || !Finite(e))
        return;
    // The text is anchored at the mapped end point.
    const int ex = UtilsMath::ClampCoord(e.x), ey = UtilsMath::ClampCoord(e.y);
    surface->Line(UtilsMath::ClampCoord(s.x), UtilsMath::ClampCoord(s.y), ex, ey, m_lineSize, m_lineColour, nullptr);
    if (m_text.is_empty())
        return;
    const unsigned long colour = m_textColour.ToABGR();
    // Only a finite, non-zero angle goes through the turned-text call; a NaN angle gives plain
    // text.
    if (m_angle != 0 && std::isfinite(m_angle))
        surface->PaintTextAngle(ex, ey, m_angle, m_text.c_str(), -1, colour, m_format, nullptr, VecFloat2(2, 2));
    else
        surface->PaintTextOut(ex, ey, m_text.c_str(), -1, colour, m_format);
}

void CChartEleNotes::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("Coord") == 0) {
        if (CChartCoordinate* found = FindCoordinateOf<CChartCoordinate>(list, value))
            m_coordinate = found;
    } else if (name.compare_no_case("text") == 0) {
        m_text = value;
    } else if (name.compare_no_case("text-align") == 0) {
        // The format is updated in place from the alignment words.
        UtilsString::ParseToAlign(m_format, value.c_str());
    } else if (name.compare_no_case("text-angle") == 0) {
        // Degrees become radians: 90 gives about 1.5708.
        m_angle = float(value.tofloat(true) * kPi / 180);
    } else if (name.compare_no_case("text-color") == 0) {
        ReadColour(value, m_textColour);
    } else if (name.compare_no_case("line-color") == 0) {
        ReadColour(value, m_lineColour);
    } else if (name.compare_no_case("point-start") == 0) {
        m_start = ReadPoint(value);
    } else if (name.compare_no_case("point-end") == 0) {
        m_end = ReadPoint(value);
    } else if (name.compare_no_case("line-size") == 0) {
        m_lineSize = value.toInt(true);
    } else {
        CChartElement::ShellElementAttribute(name, value, list);
    }
}

// [SECTION] Pie

CChartElePie::CChartElePie(CChartCoordinate* coordinate, double cx, double cy, double a1, double a2, float r0, float r1,
                           const GColor& colour, int offset)
    : m_coordinate(coordinate), m_colour(colour), m_cx(cx), m_cy(cy), m_a1(a1), m_a2(a2), m_offset(offset), m_r0(r0),
      m_r1(r1)
{
}

void CChartElePie::PixelRadii(double& inner, double& outer)
{
    // The sizes are diameters, so halving gives radii; without a coordinate system these data-unit
    // radii are returned.
    inner = m_r0 * 0.5;
    outer = m_r1 * 0.5;
    if (!m_coordinate)
        return;
    // Measured along the diagram's shorter side, so a circle fits either way round.
    const RECT d = m_coordinate->RectDiagram();
    // For a diagram 400 wide and 300 high alongX is false, so the mapped height is used.
    const bool alongX = d.right - d.left < d.bottom - d.top;
    for (double* r : {&inner, &outer}) {
        double w = *r, h = *r;
        m_coordinate->Transform2x2(&w, &h);
        *r = alongX ? w : h;
    }
}

VecFloat2 CChartElePie::PixelCentre()
{
    // Without a coordinate system the centre stays in data values.
    double x = m_cx, y = m_cy;
    if (m_coordinate)
        m_coordinate->Transform(&x, &y);
    return VecFloat2(float(x), float(y));
}

void CChartElePie::DoPaintElement(ISurface* surface, const GColor&, const RECT&, RECT*)
{
    // An empty sweep or a non-finite angle paints nothing and leaves m_painted as the last paint
    // left it.
    if (!surface || !m_coordinate || m_a1 == m_a2 || !std::isfinite(m_a1) || !std::isfinite(m_a2))
        return;
    VecFloat2 c = PixelCentre();
    double inner = 0, outer = 0;
    PixelRadii(inner, outer);
    // A radius past a million pixels would make arcs of millions of vertices; nothing shows of it.
    if (!Finite(c) || !(std::fabs(inner) <= kMaxRadius) || !(std::fabs(outer) <= kMaxRadius))
        return;
    // The angles as the ring's arcs take them: a turn is a turn, so a sweep past one is one and an
    // angle far from 0 is taken modulo a turn. The box, the label and the narrow test then work
    // on angles near 0, where the difference of two is finite and stepping from one moves.
    double a1 = m_a1, a2 = m_a2, scale = 1;
    BoundArc(outer, outer, a1, a2, true, scale);
    // Half the sweep is rounded through float before it is added: a1 = 0 and a2 = π/2 give mid ≈
    // π/4.
    const double mid = a1 + double(float((a2 - a1) * 0.5));
    // Applied before the box is taken, so the recorded area holds the grown rim.
    if (IsHot())
        outer += kHoverGrowth;
    VecFloat2 centre = c;
    if (m_offset != 0) {
        // The shift is cut to whole pixels: an offset of 10 at mid = π/4 moves 7.07, so 7 on each
        // axis.
        centre.x += float(int(m_offset * std::cos(mid)));
        centre.y += float(int(m_offset * std::sin(mid)));
    }
    // Recorded before the clip test, so a sector outside the shown area still has the area a hover
    // repaint needs.
    m_painted = SectorBox(centre, inner, outer, a1, a2);
    int x = 0, y = 0, w = 0, h = 0;
    surface->GetClipBox(&x, &y, &w, &h);
    const RECT shown{x, y, x + w, y + h};
    // A sector narrower than a pixel at its rim cannot be seen alone (a ring of a million of them
    // is a million fills): the one holding a whole pixel's angle fills that pixel's angle, the
    // others fill nothing, and none of them draws a label.
    const double rim = std::max(std::fabs(inner), std::fabs(outer));
    // With rim 100 and a sweep of 0.005 rad the arc is 0.5 pixel, so the sector is narrow; the
    // negated test also treats NaN as narrow.
    const bool narrow = !(std::fabs(a2 - a1) * rim >= 1);
    if (narrow) {
        if (!(rim > 0))
            return;
        // step is one pixel of arc at the rim. With rim 100, step = 0.01: a sector from 0.123 to
        // 0.127 has first = 0.13, past its end, and fills nothing, while one from 0.128 to 0.131
        // fills 0.13 to 0.14.
        const double step = 1 / rim, first = std::ceil(std::min(a1, a2) / step) * step;
        if (!(first < std::max(a1, a2)))
            return;
        a1 = first;
        a2 = first + step;
    }
    if (Meets(m_painted, shown))
        fillSector(surface, centre, inner, outer, a1, a2);
    // The label starts from the centre before the offset (paintLabel adds the offset to the
    // radius), and its box joins the recorded area.
    if (!narrow && IsDrawDataLabel() && !m_text.is_empty()) {
        const RECT label = paintLabel(surface, c, std::max(inner, outer), mid, shown);
        UtilsRect::UnionRectangle(&m_painted, &m_painted, &label);
    }
}

void CChartElePie::fillSector(ISurface* surface, const VecFloat2& centre, double inner, double outer, double a1,
                              double a2)
{
    // The path is built in a 128-vertex buffer on the stack.
    GPathStorage::Vertex room[128];
    GPathBufferStorage path(room, 128);
    PathTransInfo info;
    info.path = &path;
    // Round style rounds the corners by kRoundCorner and needs curve conversion; the ring's
    // thickness is outer - inner.
    if (m_round) {
        path.PathRingRound(centre.x, centre.y, outer, outer, a1, a2, outer - inner, kRoundCorner);
        info.conv = PathConvCurveInc;
    } else {
        path.PathRing(centre.x, centre.y, outer, outer, a1, a2, outer - inner);
    }
    surface->FillPath(info, m_colour, 0);
}

RECT CChartElePie::paintLabel(ISurface* surface, const VecFloat2& c, double radius, double mid, const RECT& shown)
{
    // R is where the leader starts on the rim and M, 50 pixels further out, where it ends.
    const int R = m_offset + UtilsMath::ClampCoord(radius);
    const int M = R + 50;
    const double cs = std::cos(mid), sn = std::sin(mid);
    const int cx = UtilsMath::ClampCoord(c.x), cy = UtilsMath::ClampCoord(c.y);
    const SIZE size = surface->GetTextSize(m_text.c_str(), m_text.length());
    // The text lies along the ray from the leader's start to past its end, a text height either side.
    const double far = R + 54 + size.cx, side = size.cy + 2;
    const double x1 = cx + R * cs, y1 = cy + R * sn, x2 = cx + far * cs, y2 = cy + far * sn;
    const RECT box{UtilsMath::ClampCoord(std::min(x1, x2) - side), UtilsMath::ClampCoord(std::min(y1, y2) - side),
                   UtilsMath::ClampCoord(std::max(x1, x2) + side), UtilsMath::ClampCoord(std::max(y1, y2) + side)};
    // The box is returned even when nothing is drawn, so the recorded area still covers the label.
    if (!Meets(box, shown))
        return box;
    const int px = cx + int(M * cs), py = cy + int(M * sn);
    surface->Line(cx + int(R * cs), cy + int(R * sn), px, py, 1, m_colour, nullptr);
    // The text colour is the data label's background colour value.
    const unsigned long colour = GetDataLabelInfo()->GetDataLabelBgColor();
    // On the right half the text starts just past the leader's end, moved across the ray by half
    // its height plus one so it lies centred on the ray.
    if (cs >= 0) {
        const double v = (size.cy >> 1) + 1;
        surface->PaintTextAngle(UtilsMath::ClampCoord(px + v * sn), UtilsMath::ClampCoord(py - v * cs), float(mid),
                                m_text.c_str(), m_text.length(), colour, 1, nullptr, VecFloat2(2, 2));
    } else {
        // Turned half a circle further so that it reads from left to right.
        const double v = size.cx + R + 54, u = (size.cy >> 1) + 1;
        surface->PaintTextAngle(UtilsMath::ClampCoord(cx + int(v * cs) - u * sn),
                                UtilsMath::ClampCoord(cy + int(v * sn) + u * cs), float(mid - kPi), m_text.c_str(),
                                m_text.length(), colour, 1, nullptr, VecFloat2(2, 2));
    }
    return box;
}

bool CChartElePie::HitTest(POINT p)
{
    if (!m_coordinate || m_a1 == m_a2)
        return false;
    const VecFloat2 c = PixelCentre();
    double inner = 0, outer = 0;
    PixelRadii(inner, outer);
    const double dx = p.x - double(c.x), dy = p.y - double(c.y);
    // atan2 lies in (-π, π]; moved to [0, 2π) before being compared with the stored angles as
    // given.
    double angle = std::atan2(dy, dx);
    if (angle < 0)
        angle += 2 * kPi;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Distance is measured from the centre before the offset while the radii are pushed out by it:
    // offset 10, inner 0, outer 50 hit between 10 and 60 pixels.
    return m_a1 <= angle && angle < m_a2 && m_offset + inner < distance && distance <= m_offset + outer;
}

int CChartElePie::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_MOUSEMOVE && m_coordinate) {
        const bool hit = HitTest(UIUnpackPoint(lparam));
        // A refresh is asked for only when SetHot returns true.
        if (SetHot(hit) && host) {
            // The hovered sector grows, its label moves out: the old box grown by the growth holds both.
            const int grow = kHoverGrowth + 2;
            RECT area{m_painted.left - grow, m_painted.top - grow, m_painted.right + grow, m_painted.bottom + grow};
            // Before any paint the recorded area is empty, and 0 is passed in place of a
            // rectangle.
            const bool painted = m_painted.right > m_painted.left;
            host->OnMessageHandler(UIMSG_REFRESH, painted ? reinterpret_cast<WPARAM>(&area) : 0, 1);
        }
        // A hit is also reported to the coordinate system.
        if (hit)
            m_coordinate->SetCoordHitState(1);
    }
    return CChartElement::OnNotifyMessage(host, message, wparam, lparam);
}

void CChartElePie::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("Coord") == 0) {
        if (CChartCoordinate* found = FindCoordinateOf<CChartCoordinate>(list, value))
            m_coordinate = found;
    } else if (name.compare_no_case("text") == 0) {
        m_text = value;
    } else if (name.compare_no_case("cx") == 0) {
        m_cx = value.tofloat(true);
    } else if (name.compare_no_case("cy") == 0) {
        m_cy = value.tofloat(true);
    } else if (name.compare_no_case("a1") == 0) {
        // Angles are taken as written, in radians.
        m_a1 = value.tofloat(true);
    } else if (name.compare_no_case("a2") == 0) {
        m_a2 = value.tofloat(true);
    } else if (name.compare_no_case("r0") == 0) {
        m_r0 = float(value.tofloat(true));
    } else if (name.compare_no_case("r1") == 0) {
        m_r1 = float(value.tofloat(true));
    } else if (name.compare_no_case("center-offset") == 0) {
        const double v = value.tofloat(true);
        // A non-finite offset becomes 0; others are clamped to an int pixel count.
        m_offset = std::isfinite(v) ? UtilsMath::ClampCoord(v) : 0;
    } else if (name.compare_no_case("isRound") == 0) {
        // Only "true", in any case, turns round style on; any other value turns it off.
        m_round = value.compare_no_case("true") == 0 ? 1 : 0;
    } else if (name.compare_no_case("color") == 0) {
        ReadColour(value, m_colour);
    } else {
        CChartElement::ShellElementAttribute(name, value, list);
    }
}

}  // namespace TNC
