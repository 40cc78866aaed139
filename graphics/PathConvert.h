// Pre-converts a path as a PathConvType asks before a generator or the rasteriser reads it, and
// sets up arcs. Internal: includes the rasteriser library's converters.
#pragma once

#include "graphics/GPathStorage.h"

#include <agg_arc.h>
#include <agg_conv_bspline.h>
#include <agg_conv_curve.h>

#include <cmath>

namespace TNC {

// v kept within reach of the origin; NaN becomes 0.
inline double Reach(double v, double reach) { return v > reach ? reach : (v >= -reach ? v : (v < 0 ? -reach : 0)); }

// Vertices reach the curve converters, the stroke generators and the rasteriser within this
// distance of the origin, where their arithmetic stays finite and a stroke's offsets keep
// sub-pixel precision; the rasteriser's clipper keeps the slope of every edge it cuts.
constexpr double kRasterReach = 1e12;

// A path read as the converters take it: each coordinate within kRasterReach, NaN as 0.
// Subdividing a curve with a point that is not a number never finds a piece flat enough, and
// stops only 2^32 pieces later. A curve converter it steers flattens a curve whose control
// polygon is longer than kLongCurve as coarsely as one of that length: the incremental method
// takes a step every 4 units of the polygon, 10^11 steps for a curve out to the reach.
class ReachedPath {
public:
    static constexpr double kLongCurve = 1 << 20;

    ReachedPath() = default;
    explicit ReachedPath(GPathStorage& path) : path(&path) {}
    void attach(GPathStorage& p) { path = &p; }
    void steer(agg::conv_curve<ReachedPath>* converter) { curve = converter; }
    void rewind(unsigned id)
    {
        path->rewind(id);
        queued = taken = 0;
        lastX = lastY = 0;
    }
    unsigned vertex(double* x, double* y)
    {
        unsigned cmd;
        if (taken < queued) {
            const Point& p = queue[taken++];
            *x = p.x;
            *y = p.y;
            cmd = p.cmd;
        } else {
            cmd = read(x, y);
            if (curve && (cmd == PathCmdCurve3 || cmd == PathCmdCurve4))
                scaleCurve(cmd, *x, *y);
        }
        if (IsVertexCommand(cmd)) {
            lastX = *x;
            lastY = *y;
        }
        return cmd;
    }

private:
    struct Point {
        double x = 0, y = 0;
        unsigned cmd = PathCmdStop;
    };
    unsigned read(double* x, double* y)
    {
        const unsigned cmd = path->vertex(x, y);
        if (IsVertexCommand(cmd)) {
            *x = Reach(*x, kRasterReach);
            *y = Reach(*y, kRasterReach);
        }
        return cmd;
    }
    // The converter reads the rest of the curve next: it is read ahead, to measure the polygon
    // from the current point, and handed out from the queue.
    void scaleCurve(unsigned cmd, double x, double y)
    {
        double length = std::hypot(x - lastX, y - lastY);
        queued = taken = 0;
        for (unsigned n = cmd == PathCmdCurve3 ? 1 : 2; n > 0; --n) {
            Point& p = queue[queued++];
            p = Point();
            p.cmd = read(&p.x, &p.y);
            if (!IsVertexCommand(p.cmd))
                break;
            length += std::hypot(p.x - x, p.y - y);
            x = p.x;
            y = p.y;
        }
        curve->approximation_scale(length > kLongCurve ? kLongCurve / length : 1.0);
    }

    GPathStorage* path = nullptr;
    agg::conv_curve<ReachedPath>* curve = nullptr;
    Point queue[2];
    unsigned queued = 0, taken = 0;
    double lastX = 0, lastY = 0;
};

// An arc generator set up for the arguments as BoundArc bounds them; false, leaving it as it
// was, when one is not finite.
inline bool InitArc(agg::arc& arc, double cx, double cy, double rx, double ry, double a1, double a2, bool ccw)
{
    double scale;
    if (!BoundArc(rx, ry, a1, a2, ccw, scale))
        return false;
    arc.approximation_scale(scale);
    arc.init(cx, cy, rx, ry, a1, a2, ccw);
    return true;
}

// Calls fn with a B-spline through the vertices, the curves flattened, or the stored vertices.
// The converters (over `reached`) are the caller's, so that a surface can keep its own between
// calls.
template <class Fn>
void ConvertPath(GPathStorage& path, int conv, ReachedPath& reached, agg::conv_bspline<ReachedPath>& bspline,
                 agg::conv_curve<ReachedPath>& curve, Fn&& fn)
{
    reached.attach(path);
    reached.steer(nullptr);
    switch (conv) {
    case PathConvBSpline:
        bspline.attach(reached);
        fn(bspline);
        break;
    case PathConvCurveInc:
    case PathConvCurveDiv:
        curve.attach(reached);
        reached.steer(&curve);
        curve.approximation_method(conv == PathConvCurveInc ? agg::curve_inc : agg::curve_div);
        fn(curve);
        break;
    default:
        fn(path);
        break;
    }
}

// The same with converters of its own.
template <class Fn>
void ConvertPath(GPathStorage& path, int conv, Fn&& fn)
{
    ReachedPath reached(path);
    agg::conv_bspline<ReachedPath> bspline(reached);
    bspline.interpolation_step(0.02);
    agg::conv_curve<ReachedPath> curve(reached);
    ConvertPath(path, conv, reached, bspline, curve, fn);
}

}  // namespace TNC
