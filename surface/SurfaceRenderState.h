// The rasteriser, scanlines and stroke pipelines a surface keeps between calls, so that the
// paint path allocates nothing once their buffers have grown. Internal to surface/.
#pragma once

#include "foundation/GlobalScale.h"
#include "foundation/Transform2d.h"
#include "graphics/GPathStorage.h"
#include "graphics/PathConvert.h"
#include "surface/SurfaceDenseCoverage.h"
#include "surface/SurfaceRenderGlue.h"
#include "surface/SurfaceVisibleRuns.h"

#include <agg_conv_bspline.h>
#include <agg_conv_curve.h>
#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_rounded_rect.h>

#include <algorithm>
#include <cmath>

namespace TNC {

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
    DenseCoverage dense;
    agg::scanline_p8 scanline;
    agg::scanline_bin scanlineBin;
    SurfaceSpanAllocator spans;
    std::vector<GColor> rampTable;
    AnySource source;
    agg::conv_stroke<AnySource> stroke{source};
    agg::conv_dash<AnySource> dash{source};
    agg::conv_stroke<agg::conv_dash<AnySource>> dashStroke{dash};
    ReachedPath reached;
    agg::conv_curve<ReachedPath> curve{reached};
    agg::conv_bspline<ReachedPath> bspline{reached};
    // What the renderers may touch of the buffer, right and bottom included: the whole buffer, or
    // the clip box when the rasteriser was left unclipped (GSurface::BeginRasterizer).
    RECT clip{0, 0, -1, -1};
    // The frame a one-call shadow is laid out and blurred in (GSurface::FillShadow).
    std::vector<agg::int8u> shadowFrame;
};

// Feeds a source into the rasteriser: drawing vertices through the transform (when given) and,
// when range.y > range.x, with their y clamped into [range.x, range.y]; vertices are clamped
// (a coordinate that is not a number becomes 0), edges are left to the rasteriser's clip box.
// (Any rasteriser with AGG's add_vertex and close_polygon: DenseCoverage too.)
template <class Raster, class Source>
void addPathClamped(Raster& ras, Source& source, const Transform2d* transform, const VecFloat2& range)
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

// The box of a source's drawing vertices, as the rasteriser reads them; false when it has none or
// one is not finite.
template <class Source>
bool SourceVertexBox(Source& source, BoundRect& box)
{
    box = BoundRect{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    double x, y;
    unsigned cmd;
    source.rewind(0);
    while (!agg::is_stop(cmd = source.vertex(&x, &y)))
        if (agg::is_vertex(cmd))
            box = BoundRect{std::min(box.minX, x), std::min(box.minY, y), std::max(box.maxX, x), std::max(box.maxY, y)};
    return box.minX <= box.maxX && std::isfinite(box.minX) && std::isfinite(box.maxX) && std::isfinite(box.minY) &&
           std::isfinite(box.maxY);
}

// Whether the rasteriser's own clipping to `clip` leaves every covered pixel inside it as an
// unclipped rasterisation covers it. The clipper moves an edge only where it crosses the box's
// edge, and there a vertical or horizontal edge keeps its exact sub-pixels; a slanted one is cut
// at a rounded point. `pad` grows each vertex and slanted edge by what a stroke's joins and caps
// add around them (0 for a fill). A polygon's closing edge counts, as the rasteriser closes it;
// a source with curves is left to the whole rasterisation.
template <class Source>
bool ClipKeepsCoverage(Source& source, const Transform2d* transform, const BoundRect& clip, double pad)
{
    auto reachesEdge = [&clip](double x1, double y1, double x2, double y2, double grow) {
        const double minX = std::min(x1, x2) - grow, maxX = std::max(x1, x2) + grow;
        const double minY = std::min(y1, y2) - grow, maxY = std::max(y1, y2) + grow;
        const bool meets = maxX >= clip.minX && minX <= clip.maxX && maxY >= clip.minY && minY <= clip.maxY;
        const bool within = minX > clip.minX && maxX < clip.maxX && minY > clip.minY && maxY < clip.maxY;
        return meets && !within;
    };
    auto slantReaches = [&](double x1, double y1, double x2, double y2) {
        return x1 != x2 && y1 != y2 && reachesEdge(x1, y1, x2, y2, pad);
    };
    double x, y, lastX = 0, lastY = 0, startX = 0, startY = 0;
    bool open = false;
    unsigned cmd;
    source.rewind(0);
    while (!agg::is_stop(cmd = source.vertex(&x, &y))) {
        if (!IsVertexCommand(cmd))
            continue;
        // A curve's control points do not bound where its flattened edges slant.
        if (agg::is_curve(cmd))
            return false;
        if (transform)
            transform->transform(&x, &y);
        if (!std::isfinite(x) || !std::isfinite(y) || (pad > 0 && reachesEdge(x, y, x, y, pad)))
            return false;
        if (agg::is_move_to(cmd)) {
            if (open && slantReaches(lastX, lastY, startX, startY))
                return false;
            startX = x, startY = y, open = true;
        } else if (slantReaches(lastX, lastY, x, y)) {
            return false;
        }
        lastX = x, lastY = y;
    }
    return !(open && slantReaches(lastX, lastY, startX, startY));
}

// Whether a shape whose vertices' box (buffer pixels) crosses the clip box is rasterised whole
// and cut to the clip box as it renders, rather than clipped: a clipped edge ends on the box's
// edge rounded to sub-pixels, which changes the coverage all along it by a level, so that a
// repaint of part of a window would not show the pixels of a paint of the whole. Up to a modest
// size: the cells cost the outline's length, however little of it shows.
inline bool RasterizeWhole(const BoundRect& shape, const BoundRect& clip)
{
    constexpr double kWholeShapeSide = 4096;
    return shape.maxX - shape.minX <= kWholeShapeSide && shape.maxY - shape.minY <= kWholeShapeSide &&
           shape.maxX > clip.minX && shape.minX < clip.maxX && shape.maxY > clip.minY && shape.minY < clip.maxY;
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

// A solid stroke's outline: round joins with round caps, else miter joins.
template <class Stroke>
void setSolidStroke(Stroke& stroke, double width, int cap)
{
    stroke.width(width);
    stroke.line_cap(AggLineCap(cap));
    stroke.line_join(cap == 1 ? agg::round_join : agg::miter_join);
    stroke.miter_limit(4.0);
}

// The outline of a solid stroke of the source.
template <class Source>
agg::conv_stroke<AnySource>& solidStroke(SurfaceRenderState& rs, Source& source, double width, int cap)
{
    rs.source.set(source);
    setSolidStroke(rs.stroke, width, cap);
    return rs.stroke;
}

// Strokes a source into ras (the surface's rasteriser or any other with its vertex interface):
// dashed when count > 0 (pairs of dash and gap; a single length is its own gap). A dashed stroke
// is dashed only where it passes through visible (buffer pixels), when given.
template <class Raster, class Source>
void strokePath(SurfaceRenderState& rs, Raster& ras, Source& source, double width, int cap, const float* dashes,
                int count, double dashStart, const Transform2d* transform, const VecFloat2& range,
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
        if (visible && period > 0 && std::isfinite(period) &&
            PathUnitBox(*visible, transform, std::abs(width) + 1, box)) {
            VisibleRuns runs(box, period);
            runs.ForEach(source, [&](VisibleRuns& run, double phase) {
                rs.source.set(run);
                rs.dash.dash_start(phase == 0 ? dashStart : std::fmod(dashStart + phase, period));
                addPathClamped(ras, rs.dashStroke, transform, range);
            });
            return;
        }
        rs.source.set(source);
        rs.dash.dash_start(dashStart);
        addPathClamped(ras, rs.dashStroke, transform, range);
    } else {
        addPathClamped(ras, solidStroke(rs, source, width, cap), transform, range);
    }
}

}  // namespace TNC
