#include "graphics/GPathStorage.h"
#include "graphics/PathConvert.h"

#include <agg_arc.h>
#include <agg_ellipse.h>
#include <agg_rounded_rect.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace TNC {

// [SECTION] PathTransform

void PathTransform::Transform(double*, double*) {}

void PathTransform::TransformFloat(float* x, float* y)
{
    double dx = *x, dy = *y;
    Transform(&dx, &dy);
    *x = float(dx);
    *y = float(dy);
}

void PathTransform::Transform2x2(double*, double*) {}
int PathTransform::IsInPath(double, double) { return 1; }
double PathTransform::GetCoordinateWeight(double v) { return v; }
int PathTransform::IsCartesianSystem() { return 1; }

// [SECTION] Storage and reading

GPathStorage::Vertex& GPathStorage::GetAt(unsigned index) { return heap[index]; }

void GPathStorage::push_back(const Vertex& v) { heap.push_back(v); }

void GPathStorage::clear()
{
    count = 0;
    cursor = 0;
    heap.clear();
}

int GPathStorage::StartNewPath()
{
    if (count == 0 || GetAt(count - 1).cmd == PathCmdStop)
        return int(count);
    add_vertex(0, 0, PathCmdStop);
    return int(count);
}

unsigned GPathStorage::last_vertex(double* x, double* y)
{
    if (count == 0) {
        *x = *y = 0;
        return PathCmdStop;
    }
    const Vertex& v = GetAt(count - 1);
    *x = v.x;
    *y = v.y;
    return v.cmd;
}

unsigned GPathStorage::prev_vertex(double* x, double* y)
{
    if (count < 2)
        return PathCmdStop;
    const Vertex& v = GetAt(count - 2);
    *x = v.x;
    *y = v.y;
    return v.cmd;
}

unsigned GPathStorage::last_command() { return count ? GetAt(count - 1).cmd : PathCmdStop; }

int GPathStorage::IsClosed() { return (last_command() & PathFlagClose) ? 1 : 0; }

int GPathStorage::PathIDCounts()
{
    for (unsigned i = 0; i < count; ++i)
        if (GetAt(i).cmd == PathCmdStop)
            return 1;
    return 0;
}

void GPathStorage::RelToAbs(double* x, double* y)
{
    double lx, ly;
    if (count && IsVertexCommand(last_vertex(&lx, &ly))) {
        *x += lx;
        *y += ly;
    }
}

// Edges beyond the LONG range (an empty path's box is the whole plane) stop at its ends; an
// edge that is not a number gives 0.
static LONG EdgeToLong(double edge)
{
    if (std::isnan(edge))
        return 0;
    return LONG(std::clamp(edge, double(INT32_MIN), double(INT32_MAX)));
}

int GPathStorage::GetScreenPoint(POINT& p, unsigned i, int dx, int dy)
{
    double x = 0, y = 0;
    unsigned cmd = get_transform_vertex(i, &x, &y);
    p.x = EdgeToLong(dx + std::trunc(x));
    p.y = EdgeToLong(dy + std::trunc(y));
    return IsVertexCommand(cmd) ? 1 : 0;
}

BoundRect GPathStorage::StoredBox(unsigned first, unsigned end)
{
    BoundRect box{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (unsigned i = first; i < std::min(end, count); ++i) {
        const Vertex& v = GetAt(i);
        if (!IsVertexCommand(v.cmd))
            continue;
        box.minX = std::min(box.minX, double(v.x));
        box.minY = std::min(box.minY, double(v.y));
        box.maxX = std::max(box.maxX, double(v.x));
        box.maxY = std::max(box.maxY, double(v.y));
    }
    return box;
}

BoundRect GPathStorage::PathBox(unsigned start, bool transformed)
{
    BoundRect box = StoredBox(start, count);
    if (transformed && transform) {
        transform->Transform(&box.minX, &box.minY);
        transform->Transform(&box.maxX, &box.maxY);
    }
    if (box.minX > box.maxX)
        std::swap(box.minX, box.maxX);
    if (box.minY > box.maxY)
        std::swap(box.minY, box.maxY);
    return box;
}

RECT GPathStorage::PathBoxToRect(unsigned start, bool transformed)
{
    BoundRect b = PathBox(start, transformed);
    return RECT{EdgeToLong(std::floor(b.minX)), EdgeToLong(std::floor(b.minY)), EdgeToLong(std::ceil(b.maxX)),
                EdgeToLong(std::ceil(b.maxY))};
}

int GPathStorage::HitTestPoint(double x, double y)
{
    unsigned i = 0;
    while (i < count) {
        // Pass 1: find the next run of drawing vertices.
        while (i < count && !IsVertexCommand(GetAt(i).cmd))
            ++i;
        unsigned first = i;
        while (i < count && IsVertexCommand(GetAt(i).cmd))
            ++i;
        if (i - first < 2)
            continue;
        // Pass 2: count crossings right of x over the run's closed polygon.
        int crossings = 0;
        double px, py, qx, qy;
        get_transform_vertex(i - 1, &px, &py);
        for (unsigned k = first; k < i; ++k) {
            get_transform_vertex(k, &qx, &qy);
            if ((qy > y) != (py > y)) {
                double at = px + (qx - px) * (y - py) / double(float(qy - py));
                if (at >= x)
                    ++crossings;
            }
            px = qx;
            py = qy;
        }
        if (crossings & 1)
            return 1;
    }
    return 0;
}

// [SECTION] Appending

void GPathStorage::add_vertex(double x, double y, unsigned cmd)
{
    Vertex v{float(x), float(y), cmd};
    if (cmd == PathCmdMoveTo && count >= 2) {
        const Vertex& last = GetAt(count - 1);
        // A move-to onto the end of a line would only split the outline.
        if (last.cmd == PathCmdLineTo && std::fabs(v.x - last.x) < 2.220446e-16f &&
            std::fabs(v.y - last.y) < 2.220446e-16f)
            return;
    }
    push_back(v);
    ++count;
}

void GPathStorage::PathMoveTo(double x, double y) { add_vertex(x, y, PathCmdMoveTo); }

void GPathStorage::PathLineTo(double x, double y) { add_vertex(x, y, count ? PathCmdLineTo : PathCmdMoveTo); }

void GPathStorage::PathHLineTo(double x)
{
    double lx, ly;
    if (last_vertex(&lx, &ly) != PathCmdStop)
        add_vertex(x, ly, PathCmdLineTo);
}

void GPathStorage::PathVLineTo(double y)
{
    double lx, ly;
    if (last_vertex(&lx, &ly) != PathCmdStop)
        add_vertex(lx, y, PathCmdLineTo);
}

void GPathStorage::ClosePath()
{
    if (count && IsVertexCommand(last_command()))
        add_vertex(0, 0, PathCmdEndPoly | PathFlagClose);
}

// The reflected control point of a smooth curve, or the last point when no curve precedes it.
static void SmoothControl(GPathStorage& path, double* cx, double* cy)
{
    double lx, ly, px, py;
    path.last_vertex(&lx, &ly);
    unsigned prev = path.prev_vertex(&px, &py);
    if (prev == PathCmdCurve3 || prev == PathCmdCurve4) {
        *cx = 2 * lx - px;
        *cy = 2 * ly - py;
    } else {
        *cx = lx;
        *cy = ly;
    }
}

void GPathStorage::Curve3(double x, double y)
{
    if (!IsVertexCommand(last_command()))
        return;
    double cx, cy;
    SmoothControl(*this, &cx, &cy);
    add_vertex(cx, cy, PathCmdCurve3);
    add_vertex(x, y, PathCmdCurve3);
}

void GPathStorage::Curve4(double x2, double y2, double x, double y)
{
    if (!IsVertexCommand(last_command()))
        return;
    double cx, cy;
    SmoothControl(*this, &cx, &cy);
    add_vertex(cx, cy, PathCmdCurve4);
    add_vertex(x2, y2, PathCmdCurve4);
    add_vertex(x, y, PathCmdCurve4);
}

// Starts a curve at (x, y): a move-to on an empty path, else a line-to unless the path
// already ends within half a pixel of it.
static void CurveStart(GPathStorage& path, double x, double y)
{
    double lx, ly;
    if (path.size() == 0) {
        path.add_vertex(x, y, PathCmdMoveTo);
        return;
    }
    path.last_vertex(&lx, &ly);
    if (std::fabs(x - lx) > 0.5 || std::fabs(y - ly) > 0.5)
        path.add_vertex(x, y, PathCmdLineTo);
}

// A curve of n points from start to end, the inner ones control points.
template <class Point>
static void AppendCurve(GPathStorage& path, const Point* p, int n, unsigned cmd)
{
    CurveStart(path, p[0].x, p[0].y);
    for (int i = 1; i < n; ++i)
        path.add_vertex(p[i].x, p[i].y, cmd);
}

void GPathStorage::PathCurve3(const POINT* p) { AppendCurve(*this, p, 3, PathCmdCurve3); }
void GPathStorage::PathCurve3WithDouble(const VecFloat2* p) { AppendCurve(*this, p, 3, PathCmdCurve3); }
void GPathStorage::PathCurve4(const POINT* p) { AppendCurve(*this, p, 4, PathCmdCurve4); }
void GPathStorage::PathCurve4WithDouble(const VecFloat2* p) { AppendCurve(*this, p, 4, PathCmdCurve4); }

namespace {

// Past this radius an arc keeps the vertex count of this one (its steps grow as the square root
// of the radius): 2^20 pixels, beyond which a pie's sector is not drawn at all.
constexpr double kArcStepRadius = 1 << 20;
// Past this many radians a step of the generator would barely change the angle, and past about
// 1e13 not at all: such angles are taken modulo a turn.
constexpr double kFarAngle = 1e9;

}  // namespace

bool BoundArc(double rx, double ry, double& a1, double& a2, bool ccw, double& scale)
{
    if (!std::isfinite(a1) || !std::isfinite(a2) || !std::isfinite(rx) || !std::isfinite(ry))
        return false;
    const double radius = (std::fabs(rx) + std::fabs(ry)) / 2;
    scale = radius > kArcStepRadius ? kArcStepRadius / radius : 1.0;
    const double turn = 2.0 * agg::pi;
    // The generator runs from a1 up to a2 counter-clockwise, from a1 down to a2 clockwise.
    double sweep = ccw ? a2 - a1 : a1 - a2;
    // The angle the generator starts from and keeps (the end follows from it); it keeps the end
    // when it steps the start.
    bool keepStart = true;
    if (!(sweep <= turn)) {
        // Past a whole turn the arc only repeats itself.
        sweep = turn;
    } else if (sweep < -turn) {
        // The generator steps the end (counter-clockwise) or the start (clockwise) a turn at a
        // time until the sweep runs its way: for ever at infinity. One step does the same.
        const double rest = std::isfinite(sweep) ? std::fmod(-sweep, turn) : 0;
        sweep = rest == 0 ? 0 : turn - rest;
        keepStart = ccw;
    } else if (std::fabs(a1) <= kFarAngle && std::fabs(a2) <= kFarAngle) {
        return true;
    }
    double& kept = keepStart ? a1 : a2;
    if (std::fabs(kept) > kFarAngle)
        kept = std::atan2(std::sin(kept), std::cos(kept));
    if (!keepStart)
        a1 = a2 + sweep;
    else
        a2 = ccw ? a1 + sweep : a1 - sweep;
    return true;
}

void GPathStorage::PathArcTo(double cx, double cy, double rx, double ry, double a1, double a2, bool ccw)
{
    agg::arc arc;
    if (InitArc(arc, cx, cy, rx, ry, a1, a2, ccw))
        AppendSource(arc, false);
}

void GPathStorage::PathJoinArcTo(double cx, double cy, double rx, double ry, double a1, double a2, bool ccw)
{
    agg::arc arc;
    if (InitArc(arc, cx, cy, rx, ry, a1, a2, ccw))
        AppendSource(arc, true);
}

void GPathStorage::PathEllipse(int cx, int cy, int rx, int ry)
{
    agg::ellipse ellipse(cx, cy, rx, ry);
    AppendSource(ellipse, false);
}

void GPathStorage::PathRect(double x, double y, double w, double h, double rx1, double ry1, double rx2, double ry2,
                            double rx3, double ry3, double rx4, double ry4)
{
    agg::rounded_rect rect(x, y, x + w, y + h, 0);
    rect.radius(rx1, ry1, rx2, ry2, rx3, ry3, rx4, ry4);
    AppendSource(rect, false);
}

void GPathStorage::ConcatPath(GPathStorage& other, unsigned id)
{
    double x, y;
    unsigned cmd;
    other.rewind(id);
    // Read whole before appending: reading a path while it grows never reaches its end.
    struct Read {
        double x, y;
        unsigned cmd;
    };
    std::vector<Read> read;
    while ((cmd = other.vertex(&x, &y)) != PathCmdStop)
        read.push_back({x, y, cmd});
    for (const Read& v : read)
        add_vertex(v.x, v.y, v.cmd);
}

// [SECTION] Editing in place

void GPathStorage::ConvertToPolarCoordinate(double cx, double cy)
{
    for (unsigned i = 0; i < count; ++i) {
        Vertex& v = GetAt(i);
        double dx = v.x - cx, dy = v.y - cy;
        v.x = float(std::atan2(dy, dx));
        v.y = float(std::sqrt(dx * dx + dy * dy));
    }
}

void GPathStorage::UpdateYValue(double lo, double hi)
{
    int n = int32_t(hi - lo) + 1;
    if (n <= 0)
        return;  // rand() % n would divide by zero or go negative
    for (unsigned i = 0; i < count; ++i)
        GetAt(i).y = float(std::rand() % n + lo);
}

void GPathStorage::AppendPath(GPathStorage& other)
{
    const unsigned n = other.count;
    unsigned i = 0;
    // The first two meet this path's end, where add_vertex may leave out a move; every later one
    // meets the vertex it met in other.
    for (; i < n && i < 2; ++i) {
        const Vertex v = other.GetAt(i);
        add_vertex(v.x, v.y, v.cmd);
    }
    if (this != &other && !dynamic_cast<GPathBufferStorage*>(this) && !dynamic_cast<GPathBufferStorage*>(&other)) {
        heap.insert(heap.end(), other.heap.begin() + i, other.heap.begin() + n);
        count += n - i;
        return;
    }
    for (; i < n; ++i) {
        const Vertex v = other.GetAt(i);
        push_back(v);
        ++count;
    }
}

// [SECTION] Buffer storages

GPathBufferStorage::GPathBufferStorage(const GPathBufferStorage& o) : GPathStorage(), external(nullptr), capacity(0)
{
    CopyFrom(o);
}

GPathBufferStorage& GPathBufferStorage::operator=(const GPathBufferStorage& o)
{
    if (this != &o)
        CopyFrom(o);
    return *this;
}

void GPathBufferStorage::CopyFrom(const GPathBufferStorage& o)
{
    auto& src = const_cast<GPathBufferStorage&>(o);
    heap.clear();
    count = 0;
    for (unsigned i = 0; i < o.count; ++i) {
        push_back(src.GetAt(i));
        ++count;
    }
    cursor = o.cursor;
    transform = o.transform;
}

GPathStorage::Vertex& GPathBufferStorage::GetAt(unsigned index)
{
    return int(index) < capacity ? external[index] : heap[index - capacity];
}

void GPathBufferStorage::push_back(const Vertex& v)
{
    if (int(count) < capacity)
        external[count] = v;
    else
        heap.push_back(v);
}

GPathLinesStorage::GPathLinesStorage() { std::memset(inlineVertices, 0, sizeof(inlineVertices)); }

// [SECTION] Prebuilt shapes

void GPathEllipseStorage::init_path(int cx, int cy, int rx, int ry)
{
    clear();
    PathEllipse(cx, cy, rx, ry);
}

void GPathRectStorage::init_path(int x, int y, int w, int h, int rx1, int ry1, int rx2, int ry2, int rx3, int ry3,
                                 int rx4, int ry4)
{
    clear();
    agg::rounded_rect rect(x, y, x + w, y + h, 0);
    rect.radius(rx1, ry1, rx2, ry2, rx3, ry3, rx4, ry4);
    rect.normalize_radius();
    AppendSource(rect, false);
}

}  // namespace TNC
