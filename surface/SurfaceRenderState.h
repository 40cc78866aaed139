// The rasteriser, scanlines and stroke pipelines a surface keeps between calls, so that the
// paint path allocates nothing once their buffers have grown. Internal to surface/.
#pragma once

#include "foundation/GlobalScale.h"
#include "foundation/Transform2d.h"
#include "graphics/GPathStorage.h"
#include "graphics/PathConvert.h"
#include "surface/SurfaceRenderGlue.h"

#include <agg_conv_bspline.h>
#include <agg_conv_curve.h>
#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_rounded_rect.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace TNC {

// v kept within reach of the origin; NaN becomes 0.
inline double Reach(double v, double reach) { return v > reach ? reach : (v >= -reach ? v : (v < 0 ? -reach : 0)); }

// Vertices reach the stroke generators and the rasteriser within this distance of the origin,
// where their arithmetic stays finite and a stroke's offsets keep sub-pixel precision; the
// rasteriser's clipper keeps the slope of every edge it cuts.
constexpr double kRasterReach = 1e12;

// Any vertex source behind one type, so the stroke pipelines are built once per surface. Its
// vertices are kept within kRasterReach.
class AnySource {
public:
    template <class Source>
    void set(Source& source)
    {
        object = &source;
        rewindFn = [](void* o, unsigned id) { static_cast<Source*>(o)->rewind(id); };
        vertexFn = [](void* o, double* x, double* y) -> unsigned {
            unsigned cmd = static_cast<Source*>(o)->vertex(x, y);
            if (agg::is_vertex(cmd)) {
                *x = Reach(*x, kRasterReach);
                *y = Reach(*y, kRasterReach);
            }
            return cmd;
        };
    }
    void rewind(unsigned id) { rewindFn(object, id); }
    unsigned vertex(double* x, double* y) { return vertexFn(object, x, y); }

private:
    void* object = nullptr;
    void (*rewindFn)(void*, unsigned) = nullptr;
    unsigned (*vertexFn)(void*, double*, double*) = nullptr;
};

// The two-vertex source of a straight line.
class LineSource {
public:
    LineSource(double x1, double y1, double x2, double y2) : x{x1, x2}, y{y1, y2} {}
    void rewind(unsigned) { index = 0; }
    unsigned vertex(double* px, double* py)
    {
        if (index > 1)
            return agg::path_cmd_stop;
        *px = x[index];
        *py = y[index];
        return index++ ? agg::path_cmd_line_to : agg::path_cmd_move_to;
    }

private:
    double x[2], y[2];
    unsigned index = 0;
};

struct SurfaceRenderState {
    SurfaceRenderState() { bspline.interpolation_step(0.02); }

    SurfaceRasterizer ras;
    agg::scanline_p8 scanline;
    agg::scanline_bin scanlineBin;
    SurfaceSpanAllocator spans;
    std::vector<GColor> rampTable;
    AnySource source;
    agg::conv_stroke<AnySource> stroke{source};
    agg::conv_dash<AnySource> dash{source};
    agg::conv_stroke<agg::conv_dash<AnySource>> dashStroke{dash};
    GPathStorage noPath;
    agg::conv_curve<GPathStorage> curve{noPath};
    agg::conv_bspline<GPathStorage> bspline{noPath};
};

// Feeds a source into the rasteriser: drawing vertices through the transform (when given) and,
// when range.y > range.x, with their y clamped into [range.x, range.y]; vertices are clamped
// (a coordinate that is not a number becomes 0), edges are left to the rasteriser's clip box.
template <class Source>
void addPathClamped(SurfaceRasterizer& ras, Source& source, const Transform2d* transform, const VecFloat2& range)
{
    double x, y;
    unsigned cmd;
    bool clamp = range.y > range.x;
    // The identity (no origin, no ratio, no shadow) leaves every vertex as it is.
    if (transform && transform->sx == 1 && transform->shy == 0 && transform->shx == 0 && transform->sy == 1 &&
        transform->tx == 0 && transform->ty == 0)
        transform = nullptr;
    source.rewind(0);
    ras.close_polygon();
    while (!agg::is_stop(cmd = source.vertex(&x, &y))) {
        if (IsVertexCommand(cmd)) {
            if (transform)
                transform->transform(&x, &y);
            if (clamp)
                y = y < range.x ? range.x : (y > range.y ? range.y : y);
            x = Reach(x, kRasterReach);
            y = Reach(y, kRasterReach);
        }
        ras.add_vertex(x, y, cmd);
    }
}

// The box of the pixels the rasteriser covers, inclusive; false when it covers none. Its cell box
// can be a column or row larger: an edge lying exactly on a pixel boundary leaves an empty cell
// past the last covered pixel. Sweeping leaves the rasteriser ready to render.
inline bool CoveredPixelBox(SurfaceRasterizer& ras, agg::scanline_p8& sl, RECT& box)
{
    if (!ras.rewind_scanlines())
        return false;
    sl.reset(ras.min_x(), ras.max_x());
    box = RECT{ras.max_x(), ras.max_y(), ras.min_x(), ras.min_y()};
    bool any = false;
    while (ras.sweep_scanline(sl)) {
        // Spans hold covered pixels only.
        auto span = sl.begin();
        for (unsigned n = sl.num_spans(); n; --n, ++span) {
            int x = span->x, len = span->len < 0 ? -span->len : span->len;
            box.left = std::min<LONG>(box.left, x);
            box.right = std::max<LONG>(box.right, x + len - 1);
            any = true;
        }
        if (sl.num_spans()) {
            box.top = std::min<LONG>(box.top, sl.y());
            box.bottom = std::max<LONG>(box.bottom, sl.y());
        }
    }
    ras.rewind_scanlines();
    return any;
}

// The eight corner radii, normalised so that adjacent radii fit the sides.
inline void SetRoundRectRadii(agg::rounded_rect& shape, const RoundRectRadius& r)
{
    shape.radius(r.leftTopX, r.leftTopY, r.rightTopX, r.rightTopY, r.rightBottomX, r.rightBottomY, r.leftBottomX,
                 r.leftBottomY);
    shape.normalize_radius();
}

// A vertex source seen through a transform.
template <class Source>
class TransformedSource {
public:
    TransformedSource(Source& source, const Transform2d& transform) : source(source), transform(transform) {}
    void rewind(unsigned id) { source.rewind(id); }
    unsigned vertex(double* x, double* y)
    {
        unsigned cmd = source.vertex(x, y);
        if (agg::is_vertex(cmd))
            transform.transform(x, y);
        return cmd;
    }

private:
    Source& source;
    const Transform2d& transform;
};

inline agg::line_cap_e AggLineCap(int cap)
{
    return cap == 1 ? agg::round_cap : (cap == 2 ? agg::square_cap : agg::butt_cap);
}

// The box of path units that the transform maps over a box of buffer pixels, widened by pad;
// false when the transform cannot be inverted.
inline bool PathUnitBox(const BoundRect& pixels, const Transform2d* transform, double pad, BoundRect& box)
{
    box = pixels;
    if (transform) {
        Transform2d inverse = *transform;
        if (!std::isnormal(inverse.determinant()))
            return false;
        inverse.invert();
        box = BoundRect{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        const double xs[4] = {pixels.minX, pixels.maxX, pixels.minX, pixels.maxX};
        const double ys[4] = {pixels.minY, pixels.minY, pixels.maxY, pixels.maxY};
        for (int i = 0; i < 4; ++i) {
            double x = xs[i], y = ys[i];
            inverse.transform(&x, &y);
            box = BoundRect{std::min(box.minX, x), std::min(box.minY, y), std::max(box.maxX, x), std::max(box.maxY, y)};
        }
    }
    box = BoundRect{box.minX - pad, box.minY - pad, box.maxX + pad, box.maxY + pad};
    return std::isfinite(box.minX) && std::isfinite(box.minY) && std::isfinite(box.maxX) && std::isfinite(box.maxY);
}

// The part of segment (x0, y0)-(x1, y1) inside the box, as parameters t0 <= t1 along it;
// false when none of it is.
inline bool ClipSegment(double x0, double y0, double x1, double y1, const BoundRect& box, double& t0, double& t1)
{
    const double p[4] = {x0 - x1, x1 - x0, y0 - y1, y1 - y0};
    const double q[4] = {x0 - box.minX, box.maxX - x0, y0 - box.minY, box.maxY - y0};
    t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
    }
    return true;
}

// Dashing costs time along the whole length of a path, also where none of it shows. Each
// sub-path is cut to its runs through the box (in path units), and every run is dashed on its
// own from the phase it has on the whole sub-path, so the visible dashes do not change.
class VisibleRuns {
public:
    VisibleRuns(const BoundRect& box, double period) : box(box), period(period) {}

    // fn(run, phase) for every run: a polyline as a vertex source, and the length of the
    // sub-path before it.
    template <class Source, class Fn>
    void ForEach(Source& source, Fn&& fn)
    {
        double x, y;
        unsigned cmd;
        source.rewind(0);
        points.clear();
        closed = false;
        while (!agg::is_stop(cmd = source.vertex(&x, &y))) {
            if (agg::is_move_to(cmd)) {
                SubPath(fn);
                points.push_back({Reach(x, kRasterReach), Reach(y, kRasterReach)});
            } else if (agg::is_vertex(cmd)) {
                points.push_back({Reach(x, kRasterReach), Reach(y, kRasterReach)});
            } else if (agg::is_end_poly(cmd) && agg::is_closed(cmd)) {
                closed = true;
            }
        }
        SubPath(fn);
    }

    void rewind(unsigned) { at = 0; }
    unsigned vertex(double* x, double* y)
    {
        if (at >= run.size())
            return agg::path_cmd_stop;
        *x = run[at].x;
        *y = run[at].y;
        return at++ ? agg::path_cmd_line_to : agg::path_cmd_move_to;
    }

private:
    struct Point {
        double x, y;
    };

    template <class Fn>
    void SubPath(Fn&& fn)
    {
        // A closed sub-path is dashed along its closing side too, ending where it started.
        if (closed && points.size() > 1)
            points.push_back(points.front());
        double length = 0, runStart = 0;
        run.clear();
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const Point a = points[i], b = points[i + 1];
            const double step = std::hypot(b.x - a.x, b.y - a.y);
            double t0, t1;
            if (ClipSegment(a.x, a.y, b.x, b.y, box, t0, t1)) {
                if (t0 > 0 && !run.empty())
                    Flush(fn, runStart);
                if (run.empty()) {
                    run.push_back({a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y)});
                    runStart = length + t0 * step;
                }
                run.push_back({a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y)});
                if (t1 < 1)
                    Flush(fn, runStart);
            } else if (!run.empty()) {
                Flush(fn, runStart);
            }
            length += step;
        }
        if (!run.empty())
            Flush(fn, runStart);
        points.clear();
        closed = false;
    }

    template <class Fn>
    void Flush(Fn&& fn, double runStart)
    {
        at = 0;
        fn(*this, std::fmod(runStart, period));
        run.clear();
    }

    BoundRect box;
    double period;
    std::vector<Point> points, run;
    size_t at = 0;
    bool closed = false;
};

// Strokes a source: dashed when count > 0 (pairs of dash and gap; a single length is its own
// gap). A dashed stroke is dashed only where it passes through visible (buffer pixels), when given.
template <class Source>
void strokePath(SurfaceRenderState& rs, Source& source, double width, int cap, const float* dashes, int count,
                double dashStart, const Transform2d* transform, const VecFloat2& range,
                const BoundRect* visible = nullptr)
{
    if (count > 0) {
        rs.dash.remove_all_dashes();
        double period = 0;
        if (count == 1) {
            rs.dash.add_dash(dashes[0], dashes[0]);
            period = 2.0 * dashes[0];
        }
        for (int i = 0; i + 1 < count; i += 2) {
            rs.dash.add_dash(dashes[i], dashes[i + 1]);
            period += double(dashes[i]) + dashes[i + 1];
        }
        rs.dashStroke.width(width);
        rs.dashStroke.line_cap(AggLineCap(cap));
        rs.dashStroke.line_join(agg::miter_join);
        rs.dashStroke.miter_limit(1.0);
        BoundRect box;
        if (visible && period > 0 && std::isfinite(period) && PathUnitBox(*visible, transform, std::abs(width) + 1, box)) {
            VisibleRuns runs(box, period);
            runs.ForEach(source, [&](VisibleRuns& run, double phase) {
                rs.source.set(run);
                rs.dash.dash_start(phase == 0 ? dashStart : std::fmod(dashStart + phase, period));
                addPathClamped(rs.ras, rs.dashStroke, transform, range);
            });
            return;
        }
        rs.source.set(source);
        rs.dash.dash_start(dashStart);
        addPathClamped(rs.ras, rs.dashStroke, transform, range);
    } else {
        rs.source.set(source);
        rs.stroke.width(width);
        rs.stroke.line_cap(AggLineCap(cap));
        rs.stroke.line_join(cap == 1 ? agg::round_join : agg::miter_join);
        rs.stroke.miter_limit(4.0);
        addPathClamped(rs.ras, rs.stroke, transform, range);
    }
}

}  // namespace TNC
