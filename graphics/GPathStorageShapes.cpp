// The named outlines controls and charts draw: bordered rectangles, tabs, pies and rings,
// splines, arrows, stars and triangles.
#include "graphics/GPathStorage.h"
#include "graphics/PathConvert.h"

#include <agg_arrowhead.h>
#include <agg_conv_marker.h>
#include <agg_vcgen_markers_term.h>

#include <cmath>

namespace TNC {

namespace {

// The double machine epsilon, used as the zero threshold for ring radii and angle spans below.
const double kEpsilon = 2.220446049250313e-16;

double Radians(int degrees) { return degrees * M_PI / 180.0; }

// A unit vector at an angle in radians, narrowed to float for VecFloat2.
VecFloat2 Unit(double angle) { return VecFloat2(float(std::cos(angle)), float(std::sin(angle))); }

void AppendCurve3(GPathStorage& path, const VecFloat2& from, const VecFloat2& control, const VecFloat2& to)
{
    const VecFloat2 points[3] = {from, control, to};
    path.PathCurve3WithDouble(points);
}

}  // namespace

// [SECTION] Rounded and chamfered rectangles

void GPathStorage::build_radius_border_path(GPathStorage* path, const RECT& r, const RoundRectRadius& rr, int chamfer,
                                            int parallel)
{
    // A null path draws nothing. The parallel flag wins over chamfer, and with neither set the
    // radii become PathRect's rounded corners.
    if (!path)
        return;
    if (parallel) {
        build_radius_border_parl_path(path, r, rr);
        return;
    }
    if (!chamfer) {
        path->PathRect(r.left, r.top, r.right - r.left, r.bottom - r.top, rr.leftTopX, rr.leftTopY, rr.rightTopX,
                       rr.rightTopY, rr.rightBottomX, rr.rightBottomY, rr.leftBottomX, rr.leftBottomY);
        return;
    }
    // Each corner is cut from its first point to its second; an uncut corner keeps the second.
    struct Cut {
        int rx, ry;
        double x1, y1, x2, y2;
    };
    // Corners run left-top, right-top, right-bottom, left-bottom. With r = (0, 0, 100, 50) and a
    // 10 by 10 left-top cut, the outline goes to (0, 10) then (10, 0). A corner with a zero x or y
    // gets only its second point, which is the corner itself when both are zero.
    const Cut cuts[4] = {
        {rr.leftTopX, rr.leftTopY, double(r.left), double(r.top + rr.leftTopY), double(r.left + rr.leftTopX),
         double(r.top)},
        {rr.rightTopX, rr.rightTopY, double(r.right - rr.rightTopX), double(r.top), double(r.right),
         double(r.top + rr.rightTopY)},
        {rr.rightBottomX, rr.rightBottomY, double(r.right), double(r.bottom - rr.rightBottomY),
         double(r.right - rr.rightBottomX), double(r.bottom)},
        {rr.leftBottomX, rr.leftBottomY, double(r.left + rr.leftBottomX), double(r.bottom), double(r.left),
         double(r.bottom - rr.leftBottomY)},
    };
    for (const Cut& c : cuts) {
        if (c.rx && c.ry)
            path->PathLineTo(c.x1, c.y1);
        path->PathLineTo(c.x2, c.y2);
    }
    path->ClosePath();
}

void GPathStorage::build_radius_border_parl_path(GPathStorage* path, const RECT& r, const RoundRectRadius& rr)
{
    if (!path)
        return;
    // Here the pairs are offsets added to the corners: adding 10 to both top corners' x slides the
    // top edge right and gives a parallelogram.
    path->PathLineTo(r.left + rr.leftTopX, r.top + rr.leftTopY);
    path->PathLineTo(r.right + rr.rightTopX, r.top + rr.rightTopY);
    path->PathLineTo(r.right + rr.rightBottomX, r.bottom + rr.rightBottomY);
    path->PathLineTo(r.left + rr.leftBottomX, r.bottom + rr.leftBottomY);
    path->ClosePath();
}

void GPathStorage::CreateG3RoundRectPath(RECT r, double n)
{
    // A superellipse of 361 points: each direction is scaled by 1/k so that (s/b)^(2n) +
    // (c/a)^(2n) = 1. With n = 1 it is an ellipse (at 0 degrees k = 1/a, so x = cx + a), and a
    // larger n squares the corners.
    const int a = (r.right - r.left) >> 1, b = (r.bottom - r.top) >> 1;
    const int cx = (r.right + r.left) >> 1, cy = (r.bottom + r.top) >> 1;
    for (int i = 0; i <= 360; ++i) {
        double c = std::cos(Radians(i)), s = std::sin(Radians(i));
        double k = std::pow(std::pow(s / b, 2 * n) + std::pow(c / a, 2 * n), 1 / (2 * n));
        PathLineTo(c / k + cx, s / k + cy);
    }
}

// [SECTION] Web tab

void GPathStorage::CreateWebTabPath(RECT r, double angle, int type, double radius, int close)
{
    // An angle outside (0, 90] falls back to 66 degrees, and a non-positive radius falls back to
    // 4.
    if (angle <= 0 || angle > 90)
        angle = 66;
    if (radius <= 0)
        radius = 4.0;
    const float A = float(angle * M_PI / 180.0);
    const float c = std::cos(A), s = std::sin(A), rho = float(radius);
    const bool vertical = type == 2 || type == 3;
    // k is how far each sloped side runs along the narrow edge: the tab's depth over tan(angle). A
    // 20-deep tab at 45 degrees gives k = 20.
    const int k = int(float(vertical ? r.right - r.left : r.bottom - r.top) / std::tan(A));
    const float L = float(r.left), T = float(r.top), R = float(r.right), B = float(r.bottom);
    auto at = [](float x, float y) { return POINT{LONG(x), LONG(y)}; };

    // Start, then two rounded corners (curve start, control, end) joined by the narrow edge, then
    // the end.
    POINT start, end, corner1[3], corner2[3];
    // Each corner curve starts rho back along the sloped side, uses the sharp corner as its
    // control and ends rho along the narrow edge. Points are truncated to LONG.
    switch (type) {
    case 1:  // narrow edge at the bottom
        start = at(R, T);
        corner1[0] = at(R - k + c * rho, B - s * rho), corner1[1] = at(R - k, B), corner1[2] = at(R - k - rho, B);
        corner2[0] = at(L + k + rho, B), corner2[1] = at(L + k, B), corner2[2] = at(L + k - c * rho, B - s * rho);
        end = at(L, T);
        break;
    case 2:  // narrow edge on the left
        start = at(R, B);
        corner1[0] = at(L + s * rho, B - k + c * rho), corner1[1] = at(L, B - k), corner1[2] = at(L, B - k - rho);
        corner2[0] = at(L, T + k + rho), corner2[1] = at(L, T + k), corner2[2] = at(L + s * rho, T + k - c * rho);
        end = at(R, T);
        break;
    case 3:  // narrow edge on the right
        start = at(L, T);
        corner1[0] = at(R - s * rho, T + k - c * rho), corner1[1] = at(R, T + k), corner1[2] = at(R, T + k + rho);
        corner2[0] = at(R, B - k - rho), corner2[1] = at(R, B - k), corner2[2] = at(R - s * rho, B - k + c * rho);
        end = at(L, B);
        break;
    default:  // narrow edge on top
        start = at(L, B);
        corner1[0] = at(L + k - c * rho, T + s * rho), corner1[1] = at(L + k, T), corner1[2] = at(L + k + rho, T);
        corner2[0] = at(R - k - rho, T), corner2[1] = at(R - k, T), corner2[2] = at(R - k + c * rho, T + s * rho);
        end = at(R, B);
        break;
    }
    PathMoveTo(start.x, start.y);
    PathLineTo(corner1[0].x, corner1[0].y);
    PathCurve3(corner1);
    PathLineTo(corner2[0].x, corner2[0].y);
    PathCurve3(corner2);
    PathLineTo(end.x, end.y);
    // Without close, the side opposite the narrow edge stays open.
    if (close)
        PathLineTo(start.x, start.y);
}

// [SECTION] Pies and rings

void GPathStorage::PathPie(double cx, double cy, double rx, double ry, double a1, double a2)
{
    if (a1 == a2)
        return;
    PathMoveTo(cx, cy);
    PathArcTo(cx, cy, rx, ry, a1, a2, true);
    PathLineTo(cx, cy);
    ClosePath();
}

void GPathStorage::PathRing(double cx, double cy, double rx, double ry, double a1, double a2, double thickness)
{
    if (a1 == a2)
        return;
    PathMoveTo(cx, cy);
    PathArcTo(cx, cy, rx, ry, a1, a2, true);
    // The inner arc runs back from a2 to a1 so the band is traced in one direction. When thickness
    // equals rx there is no inner radius, and the outline returns to the centre like a pie.
    if (std::fabs(rx - thickness) > kEpsilon)
        PathJoinArcTo(cx, cy, rx - thickness, ry - thickness, a2, a1, false);
    else
        PathLineTo(cx, cy);
}

void GPathStorage::PathRingRound(double cx, double cy, double rx, double ry, double a1, double a2, double thickness,
                                 double rounding)
{
    // rounding is an angle. Zero or less, or a span no wider than it, gives the plain ring.
    if (rounding <= 0 || a2 - a1 - rounding < kEpsilon) {
        PathRing(cx, cy, rx, ry, a1, a2, thickness);
        return;
    }
    // Each corner is a quadratic curve whose control point is where the straight edge and the
    // arc's tangent meet; n(a) is the radius direction turned towards decreasing angle.
    auto normal = [](double a) { return Unit(a).VectorNormal(); };
    const double b1 = a1 + rounding, b2 = a2 - rounding;
    const VecFloat2 C{float(cx), float(cy)};
    // t is a tangent length: going t along the tangent from the arc point at b1 lands on the a1
    // edge, rx / cos(rounding) from the centre. For rx = 100 and rounding 0.1, t is about 10.03,
    // that control point about 100.50 out, and V about 90.47.
    const float t = float(rx * std::tan(rounding));

    // Pass 1: the outer edge.
    VecFloat2 P = Unit(b1).ScaleAll(float(rx));
    VecFloat2 O = P + normal(b1).ScaleAll(t);
    VecFloat2 V = O - O.Normalization().ScaleAll(t);
    AppendCurve3(*this, C + V, C + O, C + P);
    PathJoinArcTo(cx, cy, rx, ry, b1, b2, true);
    VecFloat2 H = Unit(b2).ScaleAll(float(rx));
    // The mirror image at a2: the control is t along the tangent towards increasing angle, and the
    // curve ends t back along the a2 edge.
    VecFloat2 I = H - normal(b2).ScaleAll(t);
    AppendCurve3(*this, C + H, C + I, C + I - I.Normalization().ScaleAll(t));

    // Pass 2: the inner edge, or the point of the sector when there is no inner radius.
    const double inner = rx - thickness;
    // The inner corners bulge outward, so their edge points lie t_i farther from the centre than
    // their controls.
    if (inner > kEpsilon) {
        const float ti = float(inner * std::tan(rounding));
        VecFloat2 H2 = Unit(b2).ScaleAll(float(inner));
        VecFloat2 I2 = H2 - normal(b2).ScaleAll(ti);
        VecFloat2 J2 = I2 + I2.Normalization().ScaleAll(ti);
        PathLineTo(C.x + J2.x, C.y + J2.y);
        AppendCurve3(*this, C + J2, C + I2, C + H2);
        PathJoinArcTo(cx, cy, inner, inner, b2, b1, false);
        VecFloat2 H3 = Unit(b1).ScaleAll(float(inner));
        VecFloat2 I3 = H3 + normal(b1).ScaleAll(ti);
        AppendCurve3(*this, C + H3, C + I3, C + I3 + I3.Normalization().ScaleAll(ti));
    } else {
        // With no inner circle, one curve with the centre as its control rounds the tip, from t
        // along a2 to t along a1.
        VecFloat2 S = C + Unit(a2).ScaleAll(t);
        PathLineTo(S.x, S.y);
        AppendCurve3(*this, S, C, C + Unit(a1).ScaleAll(t));
    }
    // Goes back along the a1 edge to V, the first point.
    PathLineTo(C.x + V.x, C.y + V.y);
}

// [SECTION] Splines and arrows

void GPathStorage::PathBSpline(const POINT* pts, int count)
{
    // Fewer than two points add nothing, and two add a single segment.
    if (count <= 1)
        return;
    if (count == 2) {
        PathMoveTo(pts[0].x, pts[0].y);
        PathLineTo(pts[1].x, pts[1].y);
        return;
    }
    GPathInlineStorage<256> line;
    for (int i = 0; i < count; ++i)
        line.add_vertex(pts[i].x, pts[i].y, i ? PathCmdLineTo : PathCmdMoveTo);
    agg::conv_bspline<GPathStorage> spline(line);
    // A step of 0.02 gives about fifty interpolated points per span between input points.
    spline.interpolation_step(0.02);
    AppendSource(spline, false);
}

void GPathStorage::generate_arrowhead(Arrow& a, double size)
{
    // k = size^0.7 keeps heads from growing as fast as the size: the default of 5 gives k of about
    // 3.09 and head values 2, 12.3, 9.3 and 6.2.
    double k = std::pow(size, 0.7);
    a = Arrow{2, 4 * k, 3 * k, 2 * k};
}

void GPathBufferStorage::generate_arrowhead_path(GPathStorage& line, PathConvType conv, const Arrow* head,
                                                 const Arrow* tail)
{
    // A tail given without a head adds nothing.
    if (line.size() == 0 || (!head && tail))
        return;
    // The terminal-marker generator keeps the first and last segment of every sub-path.
    agg::vcgen_markers_term ends;
    // The generator receives the line after the chosen conversion.
    ConvertPath(line, conv, [&](auto& source) {
        double x, y;
        unsigned cmd;
        source.rewind(0);
        while ((cmd = source.vertex(&x, &y)) != PathCmdStop)
            ends.add_vertex(x, y, cmd);
    });
    Arrow h;
    if (head)
        h = *head;
    else
        generate_arrowhead(h, 5);
    agg::arrowhead shape;
    shape.head(h.d1, h.d2, h.d3, h.d4);
    if (tail)
        shape.tail(tail->d1, tail->d2, tail->d3, tail->d4);
    else
        shape.no_tail();
    // conv_marker draws the arrowhead at each marker, turned along its segment.
    agg::conv_marker<agg::vcgen_markers_term, agg::arrowhead> arrows(ends, shape);
    AppendSource(arrows, false);
}

// [SECTION] Stars and flowers

// 361 points at whole degrees, each from the angle in radians.
template <class PointAt>
static void AppendDegreeCurve(GPathStorage& path, PointAt pointAt)
{
    for (int i = 0; i <= 360; ++i) {
        double x, y;
        pointAt(Radians(i), x, y);
        path.PathLineTo(x, y);
    }
}

// rho runs from 0 to size, so five petals meet at the origin. At t = 270 degrees, sin 5t = -1 and
// a petal tip lies size out.
void GPathStorage::generate_petal5(double size)
{
    AppendDegreeCurve(*this, [size](double t, double& x, double& y) {
        double rho = size * 0.5 * (1 - std::sin(5 * t));
        x = rho * std::cos(t);
        y = rho * std::sin(t);
    });
}

void GPathStorage::generate_soft_icon(double size)
{
    // This curve is not centred: exp spans 1/e to e, so both coordinates stay between about 0.18
    // and 1.36 times size. t = 0 gives (1.36 size, size/2).
    AppendDegreeCurve(*this, [size](double t, double& x, double& y) {
        x = size / 2 * std::exp(std::cos(t));
        y = size / 2 * std::exp(std::sin(t));
    });
}

void GPathStorage::generate_star_round(double size)
{
    AppendDegreeCurve(*this, [size](double t, double& x, double& y) {
        // rho swings between 0.64 size and size, making five bumps round the origin.
        double rho = size * (1 - 0.18 * (std::sin(5 * t) + 1));
        x = rho * std::cos(t);
        y = rho * std::sin(t);
    });
}

void GPathStorage::generate_gear_wheel(int, double, int, double) {}

void GPathBufferStorage::generate_five_pointed_star(double cx, double cy, double radius, double angle)
{
    // radius sin 18° / cos 36°, about 0.382 radius, is where a regular star's sides cross, so each
    // inner point lies on the line between two tips.
    const double inner = radius * std::sin(M_PI / 10) / std::cos(M_PI / 5);
    for (int k = 0; k < 5; ++k) {
        double alpha = angle + M_PI / 2 + k * 2 * M_PI / 5, beta = alpha + M_PI / 5;
        // Subtracting from the centre puts the first tip at angle 0 at (cx, cy - radius). Tips and
        // inner points alternate, ten in all.
        PathLineTo(cx - radius * std::cos(alpha), cy - radius * std::sin(alpha));
        PathLineTo(cx - inner * std::cos(beta), cy - inner * std::sin(beta));
    }
    ClosePath();
}

// [SECTION] Triangles and arrows

void GPathBufferStorage::generate_triangle_path(int type, RECT r, int a)
{
    const LONG L = r.left, T = r.top, R = r.right, B = r.bottom, cx = (L + R) >> 1, cy = (T + B) >> 1;
    POINT p[8];
    // A rectangle with a pointer a deep and 2a wide on one side: type 1 points down, 2 right, 32
    // up and any other left. For r = (0, 0, 40, 20), a = 5 and type 1, the body ends at y = 15 and
    // the tip is (20, 20).
    switch (type) {
    case 1:
        p[0] = {R, B - a}, p[1] = {cx + a, B - a}, p[2] = {cx, B}, p[3] = {cx - a, B - a};
        p[4] = {L, B - a}, p[5] = {L, T}, p[6] = {R, T}, p[7] = {R, B - a};
        break;
    case 2:
        p[0] = {R - a, T}, p[1] = {R - a, cy - a}, p[2] = {R, cy}, p[3] = {R - a, cy + a};
        p[4] = {R - a, B}, p[5] = {L, B}, p[6] = {L, T}, p[7] = {R - a, T};
        break;
    case 32:
        p[0] = {L, T + a}, p[1] = {cx - a, T + a}, p[2] = {cx, T}, p[3] = {cx + a, T + a};
        p[4] = {R, T + a}, p[5] = {R, B}, p[6] = {L, B}, p[7] = {L, T + a};
        break;
    default:
        p[0] = {L + a, B}, p[1] = {L + a, cy + a}, p[2] = {L, cy}, p[3] = {L + a, cy - a};
        p[4] = {L + a, T}, p[5] = {R, T}, p[6] = {R, B}, p[7] = {L + a, B};
        break;
    }
    // The eighth point repeats the first, and nothing clears the storage first.
    for (const POINT& q : p)
        PathLineTo(q.x + 0.5, q.y + 0.5);
}

void GPathBufferStorage::generate_triangle_path_with_radial(double cx, double cy, double distance, double angle,
                                                            double spread, double size, int inward)
{
    clear();
    // y is subtracted so angles run counter-clockwise on a y-down surface. The base points lie
    // size from the tip at angle ± spread/2: beyond the tip when inward is zero, and nearer the
    // centre otherwise. Coordinates are truncated to int, and the triangle is not closed.
    const double tipX = cx + distance * std::cos(angle), tipY = cy - distance * std::sin(angle);
    const double toward = inward ? -size : size;
    PathLineTo(int(tipX), int(tipY));
    for (double phi : {angle - spread / 2, angle + spread / 2})
        PathLineTo(int(tipX + toward * std::cos(phi)), int(tipY - toward * std::sin(phi)));
}

// Appends points, each moved by offset on both axes.
static void AppendOffsetPoints(GPathStorage& path, const POINT* p, int count, double offset)
{
    for (int i = 0; i < count; ++i)
        path.PathLineTo(p[i].x + offset, p[i].y + offset);
}

void GPathBufferStorage::generate_triangle_right_angle_path(RECT r, int dir, int s, double offset)
{
    // A negative direction leaves the storage untouched. Only dir & 3 counts, so 4 acts as 0.
    if (dir < 0)
        return;
    clear();
    const LONG cx = (r.left + r.right) >> 1, cy = (r.top + r.bottom) >> 1;
    POINT p[3];
    // 0 points down, 1 up, 2 right and 3 left, with s as both the half-width and the depth,
    // centred in r. For r = (0, 0, 20, 20), s = 4 and dir 0, the points are (6, 8), (10, 12), (14,
    // 8).
    switch (dir & 3) {
    case 0: {
        LONG y0 = (r.top + r.bottom - s) >> 1;
        p[0] = {cx - s, y0}, p[1] = {cx, y0 + s}, p[2] = {cx + s, y0};
        break;
    }
    case 1: {
        LONG y0 = (r.top + r.bottom + s) >> 1;
        p[0] = {cx - s, y0}, p[1] = {cx, y0 - s}, p[2] = {cx + s, y0};
        break;
    }
    case 2: {
        LONG x0 = (r.left + r.right - s) >> 1;
        p[0] = {x0, cy + s}, p[1] = {x0 + s, cy}, p[2] = {x0, cy - s};
        break;
    }
    default: {
        LONG x0 = (r.left + r.right + s) >> 1;
        p[0] = {x0, cy - s}, p[1] = {x0 - s, cy}, p[2] = {x0, cy + s};
        break;
    }
    }
    AppendOffsetPoints(*this, p, 3, offset);
}

void GPathBufferStorage::generate_triangle_scrollbar_path(RECT r, int dir, int s, int w, double offset)
{
    if (dir < 0)
        return;
    clear();
    const LONG cx = (r.left + r.right) >> 1, cy = (r.top + r.bottom) >> 1;
    POINT p[6];
    LONG sx = 0, sy = 0;
    // The outer chevron is placed so that it and the inner edge, w behind it, are centred
    // together: for dir 0 they span y0 - w to y0 + s, with the midpoint at (top + bottom) / 2.
    switch (dir & 3) {
    case 0: {
        LONG y0 = (r.top + r.bottom + w - s) >> 1;
        p[0] = {cx - s, y0}, p[1] = {cx, y0 + s}, p[2] = {cx + s, y0};
        sy = -w;
        break;
    }
    case 1: {
        LONG y0 = (r.top + r.bottom + s - w) >> 1;
        p[0] = {cx - s, y0}, p[1] = {cx, y0 - s}, p[2] = {cx + s, y0};
        sy = w;
        break;
    }
    case 2: {
        LONG x0 = (r.left + r.right + w - s) >> 1;
        p[0] = {x0, cy + s}, p[1] = {x0 + s, cy}, p[2] = {x0, cy - s};
        sx = -w;
        break;
    }
    default: {
        LONG x0 = (r.left + r.right + s - w) >> 1;
        p[0] = {x0, cy - s}, p[1] = {x0 - s, cy}, p[2] = {x0, cy + s};
        sx = w;
        break;
    }
    }
    // The inner edge: the same points in reverse order, shifted by the thickness.
    for (int i = 0; i < 3; ++i)
        p[5 - i] = {p[i].x + sx, p[i].y + sy};
    AppendOffsetPoints(*this, p, 6, offset);
}

void GPathBufferStorage::generate_triangle_sort_path(RECT r, int dir, int s, double offset)
{
    if (dir < 0)
        return;
    clear();
    const LONG cx = (r.left + r.right) >> 1, cy = (r.top + r.bottom) >> 1, h = s >> 1;
    POINT p[7];
    // A triangle plus a stem about s wide (h on each side) and s + 2 long behind the base. The
    // shift by one centres the 2s + 2 arrow: for dir 0 it spans y0 - s - 2 to y0 + s.
    switch (dir & 3) {
    case 0: {
        LONG y0 = (r.top + r.bottom + 2) >> 1;
        p[0] = {cx - s, y0}, p[1] = {cx, y0 + s}, p[2] = {cx + s, y0}, p[3] = {cx + h, y0};
        p[4] = {cx + h, y0 - s - 2}, p[5] = {cx - h, y0 - s - 2}, p[6] = {cx - h, y0};
        break;
    }
    case 1: {
        LONG y0 = (r.top + r.bottom - 2) >> 1;
        p[0] = {cx - s, y0}, p[1] = {cx, y0 - s}, p[2] = {cx + s, y0}, p[3] = {cx + h, y0};
        p[4] = {cx + h, y0 + s + 2}, p[5] = {cx - h, y0 + s + 2}, p[6] = {cx - h, y0};
        break;
    }
    case 2: {
        LONG x0 = (r.left + r.right + 2) >> 1;
        p[0] = {x0, cy + s}, p[1] = {x0 + s, cy}, p[2] = {x0, cy - s}, p[3] = {x0, cy - h};
        p[4] = {x0 - s - 2, cy - h}, p[5] = {x0 - s - 2, cy + h}, p[6] = {x0, cy + h};
        break;
    }
    default: {
        LONG x0 = (r.left + r.right - 2) >> 1;
        p[0] = {x0, cy - s}, p[1] = {x0 - s, cy}, p[2] = {x0, cy + s}, p[3] = {x0, cy + h};
        p[4] = {x0 + s + 2, cy + h}, p[5] = {x0 + s + 2, cy - h}, p[6] = {x0, cy - h};
        break;
    }
    }
    AppendOffsetPoints(*this, p, 7, offset);
}

}  // namespace TNC
