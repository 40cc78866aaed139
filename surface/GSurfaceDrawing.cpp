// Path fills and strokes, the fixed shapes and the widget symbols of the surface.
#include "surface/GSurface.h"

#include "foundation/GlobalScale.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "graphics/GBrushGradient.h"
#include "graphics/ShadowInfo.h"
#include "surface/SurfaceCoverageSum.h"
#include "surface/SurfaceRectilinear.h"
#include "surface/SurfaceRenderState.h"
#include "surface/SurfaceWorkers.h"

#include <agg_arc.h>
#include <agg_curves.h>
#include <agg_ellipse.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace TNC {

template <class Source>
bool GSurface::ClipKeeps(Source& source, const BoundRect* box, const Transform2d* transform, double pad) const
{
    return box && RasterizesWhole(*box, transform) && ClipKeepsCoverage(source, transform, RasterClipBox(), pad);
}

template <class Source>
void GSurface::RasterizeStroke(Source& source, int w, const LineStyle* style, const Transform2d* transform,
                               const BoundRect* box)
{
    if (box) {
        // No join reaches further than twice the width (miter limit 4 times the half width).
        double pad = 2.0 * std::abs(w) + 1;
        BoundRect outline{box->minX - pad, box->minY - pad, box->maxX + pad, box->maxY + pad};
        // The centre line tells where the outline's slanted edges lie when the stroke is solid
        // and only moved (a scale or turn would change the pen's reach).
        int pen, cap;
        double dashStart;
        StrokeStyle(style, &pen, &cap, &dashStart);
        float dashes[6];
        const bool moved = !transform || (transform->sx == 1 && transform->sy == 1 && transform->shx == 0 &&
                                          transform->shy == 0);
        const bool keeps = moved && dashPatternFor(pen, w, dashes) == 0 && ClipKeeps(source, &outline, transform, pad);
        BeginRasterizer(&outline, transform, keeps);
    } else {
        BeginRasterizer();
    }
    StrokeInto(render->ras, source, w, style, transform);
    // The outline reaches past the vertices that PlaceShadow saw (half the width, further at
    // miter joins and caps): the pixels it covers are what the shadow must composite.
    RECT covered;
    if (shadow && rasterBoxValid(render->ras) && CoveredPixelBox(render->ras, render->scanline, covered))
        TouchShadow(covered.left, covered.top, covered.right + 1, covered.bottom + 1);
}

template <class Raster, class Source>
void GSurface::StrokeInto(Raster& ras, Source& source, int w, const LineStyle* style, const Transform2d* transform)
{
    int pen, cap;
    double dashStart;
    StrokeStyle(style, &pen, &cap, &dashStart);
    float dashes[6];
    int count = dashPatternFor(pen, w, dashes);
    const BoundRect visible = RasterClipBox();
    strokePath(*render, ras, source, w, cap, dashes, count, dashStart, transform, VecFloat2(), &visible);
}

namespace {

// A coverage sum fed in buffer pixels, its box's top-left corner at (left, top).
struct OffsetSum {
    CoverageSum& sum;
    double left, top;
    void add_vertex(double x, double y, unsigned cmd) { sum.add_vertex(x - left, y - top, cmd); }
    void close_polygon() { sum.close_polygon(); }
};

}  // namespace

template <class Feed>
void GSurface::RenderOutline(const DrawTarget& target, bool aliased, Feed&& feed)
{
    if (!rasterCellsFull(render->ras))
        return RenderRasterized(target, aliased);
    // Pass 2: the outline is fed again, for a band of rows of the clip box at a time, to a
    // coverage sum that steps each edge into the band's cells as the rasteriser would (the same
    // bytes) and keeps nothing else: its memory is the band's, however long the outline.
    const BoundRect clip = RasterClipBox();
    const int left = std::max(UtilsMath::ClampCoord(std::floor(clip.minX)), 0);
    const int top = std::max(UtilsMath::ClampCoord(std::floor(clip.minY)), 0);
    const int right = std::min(UtilsMath::ClampCoord(std::ceil(clip.maxX)), target.width);
    const int bottom = std::min(UtilsMath::ClampCoord(std::ceil(clip.maxY)), target.height);
    agg::rendering_buffer buffer;
    AttachBuffer(buffer, target.pixels, target.width, target.height, target.stride);
    const RECT whole{0, 0, target.width - 1, target.height - 1};
    CoverageSum sum;
    std::vector<uint8_t> mask;
    for (int x = left; x < right; x += CoverageSum::kMaxSide) {
        const int columns = std::min(right - x, CoverageSum::kMaxSide);
        const int bandRows = int(CoverageSum::kMaxDirectPixels / columns);
        for (int y = top; y < bottom; y += bandRows) {
            const int rows = std::min(bottom - y, bandRows);
            sum.beginDirect(columns, rows);
            OffsetSum band{sum, double(x), double(y)};
            feed(band);
            mask.resize(size_t(columns) * size_t(rows));
            sum.resolve(mask.data(), false);
            if (aliased)
                for (uint8_t& cover : mask)
                    cover = cover ? agg::cover_full : 0;
            coverageMaskByFormat(target.format, x, y, mask.data(), columns, rows, buffer, target.colour, whole);
            if (shadow)
                TouchShadow(x, y, x + columns, y + rows);
        }
    }
}

template <class Source>
bool GSurface::PaintAsBands(Source& outline, const DrawTarget& target, const Transform2d* transform)
{
    RectilinearOutline edges;
    if (shadow || !collectRectilinear(outline, transform, edges))
        return false;
    const BoundRect clip = RasterClipBox();
    clipRectilinear(edges, clip.minX, clip.minY, clip.maxX, clip.maxY);
    agg::rendering_buffer buffer;
    AttachBuffer(buffer, target.pixels, width, height, target.stride);
    renderRectilinear(target.format, buffer, edges, target.colour, RECT{0, 0, width - 1, height - 1});
    return true;
}

template <class Source>
bool GSurface::StrokeAsBands(Source& source, const DrawTarget& target, int w, const LineStyle* style,
                             const Transform2d* transform)
{
    // Round joins and dashes are not rectilinear.
    int pen, cap;
    double dashStart;
    StrokeStyle(style, &pen, &cap, &dashStart);
    float dashes[6];
    if (shadow || cap == 1 || dashPatternFor(pen, w, dashes) > 0)
        return false;
    return PaintAsBands(solidStroke(*render, source, w, cap), target, transform);
}

template <class Source>
void GSurface::StrokeSource(Source& source, const DrawTarget& target, int w, const LineStyle* style,
                            const Transform2d* transform, bool aliased, const BoundRect* box)
{
    if (!aliased && StrokeAsBands(source, target, w, style, transform))
        return;
    RasterizeStroke(source, w, style, transform, box);
    RenderOutline(target, aliased, [&](auto& sum) { StrokeInto(sum, source, w, style, transform); });
}

template <class Source>
void GSurface::FillSource(Source& source, const DrawTarget& target, const Transform2d* transform,
                          const VecFloat2& yRange, bool aliased, const BoundRect* box)
{
    if (!aliased && !(yRange.y > yRange.x) && PaintAsBands(source, target, transform))
        return;
    const bool clamped = yRange.y > yRange.x;
    BeginRasterizer(box, transform, !clamped && ClipKeeps(source, box, transform, 0));
    addPathClamped(render->ras, source, transform, yRange);
    RenderOutline(target, aliased, [&](auto& sum) { addPathClamped(sum, source, transform, yRange); });
}

// [SECTION] Filling and stroking paths

namespace {

// The box of a path's vertices as the rasteriser reads them: the stored box when it holds (see
// PathVertexBox), else measured over the converted source (a B-spline, a transformed path), so
// that the rasteriser need not cut a shape that crosses the clip box. None under a vertical
// clamp, which moves vertices after the box is taken.
template <class Source>
const BoundRect* MeasuredBox(const PathTransInfo& info, Source& source, const BoundRect* known, BoundRect& box)
{
    if (known || info.yRange.y > info.yRange.x)
        return known;
    return SourceVertexBox(source, box) ? &box : nullptr;
}

}  // namespace

void GSurface::PlacePathShadow(const PathTransInfo& info, Transform2d& device)
{
    if (!shadow)
        return;
    // The box of the stored vertices, stretched down to a vertical clamp range when one is given.
    BoundRect box = info.path->PathBox(0, false);
    if (info.yRange.x != info.yRange.y) {
        box.minY = std::max(box.minY, double(info.yRange.x));
        box.maxY = std::max(box.maxY, double(info.yRange.y));
    }
    PlaceShadow(box.minX, box.minY, box.maxX, box.maxY, device);
}

void GSurface::FillPath(const PathTransInfo& info, const GColor& colour, int aliased)
{
    DrawTarget target;
    if (!info.path || info.path->size() == 0 || !BeginDraw(colour, target))
        return;
    Transform2d device = DeviceTransform(info.offsetX, info.offsetY);
    PlacePathShadow(info, device);
    BoundRect box;
    const BoundRect* known = PathVertexBox(info, box) ? &box : nullptr;
    ConvertPath(*info.path, info.conv, render->reached, render->bspline, render->curve, [&](auto& source) {
        FillSource(source, target, &device, info.yRange, aliased != 0, MeasuredBox(info, source, known, box));
    });
}

bool GSurface::FillColumnBars(const ColumnBar* bars, size_t count, const GColor& colour)
{
    if (pixelRatio != 1 || shadow || blendCompType != BlendCompNormal)
        return false;
    // Each bar's two vertical edges as FillPath hands them to the band filler: float vertices
    // moved by the origin, in the rasteriser's units, cut to the clip box.
    const BoundRect clip = RasterClipBox();
    std::vector<ColumnBarEdges> edges;
    edges.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const ColumnBar& bar = bars[i];
        if (i > 0 && bar.x <= bars[i - 1].x)
            return false;
        const double x = double(bar.x) + viewportX;
        const double top = double(float(bar.top)) + viewportY, bottom = double(float(bar.bottom)) + viewportY;
        const double reach = RectilinearDetail::kMaxCoordinate;
        if (!(std::fabs(x) < reach && std::fabs(x + 1) < reach && std::fabs(top) < reach && std::fabs(bottom) < reach))
            return false;
        RectilinearOutline outline;
        outline.count = 2;
        const int y1 = SubpixelRound(top), y2 = SubpixelRound(bottom);
        outline.edges[0] = {int(x) * agg::poly_subpixel_scale, y2, y1};
        outline.edges[1] = {(int(x) + 1) * agg::poly_subpixel_scale, y1, y2};
        clipRectilinear(outline, clip.minX, clip.minY, clip.maxX, clip.maxY);
        const int across = outline.edges[1].x - outline.edges[0].x;
        if (across == 0)
            continue;  // beside the clip box
        if (across != agg::poly_subpixel_scale)
            return false;  // part of a pixel inside it
        const RectilinearOutline::Edge& e = outline.edges[1];
        if (e.y1 != e.y2)
            edges.push_back(ColumnBarEdges{int(x), std::min(e.y1, e.y2), std::max(e.y1, e.y2)});
    }
    DrawTarget target;
    if (!BeginDraw(colour, target))
        return true;
    agg::rendering_buffer buffer;
    AttachBuffer(buffer, target.pixels, width, height, target.stride);
    renderColumnBars(target.format, buffer, edges.data(), edges.size(), target.colour,
                     RECT{0, 0, width - 1, height - 1});
    return true;
}

void GSurface::DrawPath(const PathTransInfo& info, const GColor& colour, int w, LineStyle* style)
{
    DrawTarget target;
    if (!info.path || info.path->size() == 0 || !BeginDraw(colour, target))
        return;
    Transform2d device = DeviceTransform(info.offsetX, info.offsetY);
    PlacePathShadow(info, device);
    // Paths always start their dash pattern at 0.
    LineStyle pathStyle = style ? *style : LineStyle{PenSolid, lineCap, 0, 0};
    pathStyle.dashStart = 0;
    BoundRect box;
    const BoundRect* known = PathVertexBox(info, box) ? &box : nullptr;
    ConvertPath(*info.path, info.conv, render->reached, render->bspline, render->curve, [&](auto& source) {
        StrokeSource(source, target, w, &pathStyle, &device, false, MeasuredBox(info, source, known, box));
    });
}

namespace {

// The vertices first to end of a path without transform, read without its cursor, so that runs of
// one path can be read by several threads at once.
class PathRun {
public:
    PathRun(GPathStorage& path, unsigned first, unsigned end) : path(path), first(first), end(end), next(first) {}
    void rewind(unsigned) { next = first; }
    unsigned vertex(double* x, double* y)
    {
        if (next >= end)
            return PathCmdStop;
        const GPathStorage::Vertex& v = path[next++];
        *x = v.x;
        *y = v.y;
        return v.cmd;
    }

private:
    GPathStorage& path;
    const unsigned first, end;
    unsigned next;
};

}  // namespace

bool GSurface::PathCoverage(GPathStorage& path, int w, const LineStyle* style, const RECT& box, uint8_t* fill,
                            uint8_t* outline)
{
    // A fill's and an outline's sums a thread: their buffers grow to the largest path once.
    // (Named by reference for the workers, where the name alone is their own.)
    static thread_local CoverageSum threadSums[2];
    CoverageSum& fillSum = threadSums[0];
    CoverageSum& outlineSum = threadSums[1];
    int pen, cap;
    double dashStart;
    StrokeStyle(style, &pen, &cap, &dashStart);
    float dashes[6];
    if (path.GetTransform() || (outline && (w <= 0 || dashPatternFor(pen, w, dashes) > 0)))
        return false;
    // A large path is clipped (and stroked) in runs of whole contours on the surface's workers:
    // four runs a worker even out contours of different lengths.
    const int workers = SurfaceWorkerCount();
    const int parts = path.size() < kWorkerPathVertices || workers == 1 ? 1 : 4 * workers;
    const int width = int(box.right - box.left), height = int(box.bottom - box.top);
    if ((fill && !fillSum.begin(width, height, parts)) || (outline && !outlineSum.begin(width, height, parts)))
        return false;
    // The box's corner moves to the origin as a surface of the box's size would see it.
    Transform2d toBox;
    toBox.tx = -double(box.left);
    toBox.ty = -double(box.top);
    // The rasteriser reads up to the path's first stop (one run stops there by itself).
    unsigned end = path.size();
    for (unsigned i = 0; parts > 1 && i < end; ++i)
        if (path[i].cmd == PathCmdStop)
            end = i;
    const std::vector<unsigned> runs = ContourRuns(path, end, parts);
    // The outline's runs first: stroking makes them the longest tasks.
    const int strokeTasks = outline ? parts : 0;
    RunOnSurfaceWorkers(strokeTasks + (fill ? parts : 0), [&](int task) {
        const int k = task < strokeTasks ? task : task - strokeTasks;
        PathRun run(path, runs[size_t(k)], runs[size_t(k) + 1]);
        if (task < strokeTasks) {
            agg::conv_stroke<PathRun> stroke(run);
            setSolidStroke(stroke, w, cap);
            addPathClamped(outlineSum.part(k), stroke, &toBox, VecFloat2());
        } else {
            addPathClamped(fillSum.part(k), run, &toBox, VecFloat2());
        }
    });
    CoverageSum* sums[2];
    uint8_t* masks[2];
    int count = 0;
    if (outline) {
        sums[count] = &outlineSum;
        masks[count++] = outline;
    }
    if (fill) {
        sums[count] = &fillSum;
        masks[count++] = fill;
    }
    CoverageSum::Resolve(sums, masks, count, false);
    return true;
}

// [SECTION] Gradient fills

void GSurface::FillPathGradient(const PathTransInfo& info, GBrushGradient* brush)
{
    PaintPathGradient(info, brush, false, 0, nullptr);
}

void GSurface::DrawPathGradient(const PathTransInfo& info, GBrushGradient* brush, int w, LineStyle* style)
{
    PaintPathGradient(info, brush, true, w, style);
}

void GSurface::PaintPathGradient(const PathTransInfo& info, GBrushGradient* brush, bool stroke, int w, LineStyle* style)
{
    if (!brush)
        return;
    double opacity = 1.0;
    if (shadow) {
        if (!shadow->enabled || shadow->colour.a == 0)
            return;
        if (shadow->useColour) {
            if (stroke)
                DrawPath(info, shadow->colour, w, style);
            else
                FillPath(info, shadow->colour, 0);
            return;
        }
        opacity = shadow->colour.a / 255.0;
    }
    GradientColors* ramp = brush->GetStatusColors();
    DrawTarget target;
    if (!ramp || ramp->Size() < (stroke ? 1u : 2u) || !info.path || info.path->size() == 0 ||
        !BeginDraw(GColor(0, 0, 0, 255), target))
        return;
    Transform2d device = DeviceTransform(info.offsetX, info.offsetY);
    PlacePathShadow(info, device);
    LineStyle pathStyle = style ? *style : LineStyle{PenSolid, lineCap, 0, 0};
    pathStyle.dashStart = 0;
    BoundRect box;
    const BoundRect* known = PathVertexBox(info, box) ? &box : nullptr;
    ConvertPath(*info.path, info.conv, render->reached, render->bspline, render->curve, [&](auto& source) {
        known = MeasuredBox(info, source, known, box);
        if (stroke) {
            RasterizeStroke(source, w, &pathStyle, &device, known);
        } else {
            BeginRasterizer(known, &device);
            addPathClamped(render->ras, source, &device, info.yRange);
        }
    });
    NoteCellsFull("TNC::GSurface::PaintPathGradient");
    const TransformGradient& gradient = brush->GradientTransMtx();
    Transform2d inverse = gradient.matrix * device;
    inverse.invert();
    agg::rendering_buffer buffer;
    AttachBuffer(buffer, target.pixels, target.width, target.height, target.stride);
    renderGradient(target.format, buffer, render->ras, render->scanline, render->spans, render->rampTable,
                   gradient.kind, *ramp, opacity, inverse, render->clip);
}

void GSurface::GouraudRender(POINT p1, POINT p2, POINT p3, const GColor& c1, const GColor& c2, const GColor& c3)
{
    if (!pixels)
        return;
    double xy[6] = {double(p1.x), double(p1.y), double(p2.x), double(p2.y), double(p3.x), double(p3.y)};
    BoundRect box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (int i = 0; i < 6; i += 2) {
        xy[i] += viewportX;
        xy[i + 1] += viewportY;
        if (activeRatioTransform)
            activeRatioTransform->transform(&xy[i], &xy[i + 1]);
        xy[i] = std::trunc(xy[i]);
        xy[i + 1] = std::trunc(xy[i + 1]);
        box = BoundRect{std::min(box.minX, xy[i] - 1), std::min(box.minY, xy[i + 1] - 1), std::max(box.maxX, xy[i] + 1),
                        std::max(box.maxY, xy[i + 1] + 1)};
    }
    // The triangle's box (a pixel wider for its dilated edges) lets a repaint rasterise it whole.
    BeginRasterizer(&box);
    const GColor colours[3] = {c1, c2, c3};
    agg::rendering_buffer buffer;
    AttachBuffer(buffer, pixels, width, height, stride);
    renderGouraud(pixelFormat, buffer, render->ras, render->scanline, render->spans, xy, colours, 1.0, render->clip);
}

// [SECTION] Lines and curves

void GSurface::Line(int x1, int y1, int x2, int y2, int w, const GColor& colour, LineStyle* style)
{
    if (w <= 0 || (x1 == x2 && y1 == y2))
        return;
    // A segment is drawn wherever it crosses the clip box, ends inside or not: a repaint of part
    // of a window shows there what a paint of the whole shows. One whose box, widened by the pen
    // and its caps, misses the clip box is skipped (unless a shadow may move it into the box).
    const double reach = double(w) + 1;
    if (!shadow && (std::max(x1, x2) + reach < double(clipX) || std::min(x1, x2) - reach > double(clipX) + clipWidth ||
                    std::max(y1, y2) + reach < double(clipY) || std::min(y1, y2) - reach > double(clipY) + clipHeight))
        return;
    DrawTarget target;
    if (!BeginDraw(colour, target))
        return;
    // An odd width runs along pixel centres, so a one-pixel line lights one pixel row.
    double half = (w & 1) ? 0.5 : 0;
    double ax = x1 + half, ay = y1 + half, bx = x2 + half, by = y2 + half;
    Transform2d device = DeviceTransform(0, 0);
    const Transform2d* transform = &device;
    if (shadow) {
        PlaceShadow(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), device);
        device.transform(&ax, &ay);
        device.transform(&bx, &by);
        transform = nullptr;
    }
    LineSource line(ax, ay, bx, by);
    BoundRect box{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    StrokeSource(line, target, w, style, transform, x1 == x2 || y1 == y2, &box);
}

void GSurface::Arc(double cx, double cy, double rx, double ry, double a1, double a2, int w, const GColor& colour,
                   LineStyle* style)
{
    DrawTarget target;
    agg::arc arc;
    cx += 0.5;
    cy += 0.5;
    if (w <= 0 || !InitArc(arc, cx, cy, rx, ry, a1, a2, true) || !BeginDraw(colour, target))
        return;
    Transform2d device = DeviceTransform(0, 0);
    PlaceShadow(cx - rx, cy - ry, cx + rx, cy + ry, device);
    BoundRect box{cx - std::abs(rx), cy - std::abs(ry), cx + std::abs(rx), cy + std::abs(ry)};
    StrokeSource(arc, target, w, style, &device, false, &box);
}

namespace {

// Strokes up to this wide (logical pixels) go to the dense coverage sum.
constexpr int kDenseStrokeWidth = 2;

}  // namespace

// Strokes a flattened curve. One pass over its vertices gives their box (the shadow's placement,
// and the rasteriser's: inside the clip box it skips clipping) and tells whether a step runs
// slantwise by a pixel or more both ways: such a stroke has slanted sides, so the band filler,
// which would stroke the whole curve only to find that out, is not tried.
template <class Curve>
void GSurface::StrokeCurve(Curve& curve, int w, const GColor& colour, LineStyle* style)
{
    DrawTarget target;
    if (w <= 0 || !BeginDraw(colour, target))
        return;
    Transform2d device = DeviceTransform(0, 0);
    double x, y, lastX = 0, lastY = 0;
    BoundRect box{1e300, 1e300, -1e300, -1e300};
    bool slanted = false, first = true;
    curve.rewind(0);
    while (!agg::is_stop(curve.vertex(&x, &y))) {
        box.minX = std::min(box.minX, x);
        box.minY = std::min(box.minY, y);
        box.maxX = std::max(box.maxX, x);
        box.maxY = std::max(box.maxY, y);
        double dx = x - lastX, dy = y - lastY;
        device.transform_2x2(&dx, &dy);
        slanted = slanted || (!first && std::abs(dx) >= 1 && std::abs(dy) >= 1);
        lastX = x;
        lastY = y;
        first = false;
    }
    if (first || !(box.maxX - box.minX < 1e9 && box.maxY - box.minY < 1e9))
        return StrokeSource(curve, target, w, style, &device, false);
    if (shadow)
        PlaceShadow(box.minX, box.minY, box.maxX, box.maxY, device);
    if (!slanted && StrokeAsBands(curve, target, w, style, &device))
        return;
    if (StrokeDense(curve, target, w, style, device, box))
        return;
    RasterizeStroke(curve, w, style, &device, &box);
    RenderOutline(target, false, [&](auto& sum) { StrokeInto(sum, curve, w, style, &device); });
}

// A thin solid stroke (a graph's edges, a tree's links) is nearly all edge: its coverage is summed
// densely (SurfaceDenseCoverage.h) instead of through the rasteriser's sorted cells, when its
// outline lies inside the clip box and the buffer. False when the rasteriser must draw it.
template <class Source>
bool GSurface::StrokeDense(Source& source, const DrawTarget& target, int w, const LineStyle* style,
                           const Transform2d& device, const BoundRect& box)
{
    int pen, cap;
    double dashStart;
    StrokeStyle(style, &pen, &cap, &dashStart);
    float dashes[6];
    if (shadow || w > kDenseStrokeWidth || dashPatternFor(pen, w, dashes) > 0)
        return false;
    // The vertices' box widened as for the rasteriser (no join reaches further), through the
    // transform.
    const double pad = 2.0 * w + 1;
    const double xs[4] = {box.minX - pad, box.maxX + pad, box.minX - pad, box.maxX + pad};
    const double ys[4] = {box.minY - pad, box.minY - pad, box.maxY + pad, box.maxY + pad};
    BoundRect outline{1e300, 1e300, -1e300, -1e300};
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        device.transform(&x, &y);
        outline.minX = std::min(outline.minX, x);
        outline.minY = std::min(outline.minY, y);
        outline.maxX = std::max(outline.maxX, x);
        outline.maxY = std::max(outline.maxY, y);
    }
    // The whole outline is summed wherever the clip box lies, and only what lies inside the clip
    // box is blended: a repaint of part of a window sums the stroke as a paint of the whole does
    // (the rasteriser's alpha can differ by a level).
    const RECT shown = DeviceClipBox();
    const RECT clip{std::max<LONG>(shown.left, 0), std::max<LONG>(shown.top, 0),
                    std::min<LONG>(shown.right, width) - 1, std::min<LONG>(shown.bottom, height) - 1};
    if (clip.left > clip.right || clip.top > clip.bottom || outline.maxX < clip.left || outline.minX > clip.right + 1 ||
        outline.maxY < clip.top || outline.minY > clip.bottom + 1)
        return false;
    if (!render->dense.begin(outline.minX, outline.minY, outline.maxX, outline.maxY))
        return false;
    addPathClamped(render->dense, solidStroke(*render, source, w, cap), &device, VecFloat2());
    agg::rendering_buffer buffer;
    AttachBuffer(buffer, target.pixels, width, height, target.stride);
    render->dense.render(target.format, buffer, target.colour, &clip);
    return true;
}

namespace {

// How far (device pixels) a flattened curve's chords may stray from the curve.
constexpr double kCurveFlatness = 0.05;

// The approximation scale for AGG's even-step curves. They take a quarter of the control
// polygon's length in steps (at least 4): a step every 4 pixels, however straight the curve. Even
// steps of 1/n in t leave every chord within |B''| / (8 n^2) of the curve, and |B''| is at most
// 2 |P0 - 2 P1 + P2| for a quadratic, 6 times the larger second difference for a cubic: the steps
// are cut to what keeps that under kCurveFlatness, never raised. A long, gently bent curve (an
// edge of a graph across its ring) then takes tens of steps instead of hundreds, and a straight
// one four; each step costs the stroker a join and the rasteriser two edges. (Where a curve
// turns back on itself, as at the tip of a graph's edge between neighbours, the fewer joins
// change a few pixels by up to a tenth of their coverage.)
double CurveStepScale(const POINT* p, int count, const Transform2d& device)
{
    double length = 0, bend = 0;
    for (int i = 0; i + 1 < count; ++i) {
        double dx = double(p[i + 1].x) - p[i].x, dy = double(p[i + 1].y) - p[i].y;
        device.transform_2x2(&dx, &dy);
        length += std::sqrt(dx * dx + dy * dy);
    }
    for (int i = 0; i + 2 < count; ++i) {
        double dx = double(p[i].x) - 2.0 * p[i + 1].x + p[i + 2].x, dy = double(p[i].y) - 2.0 * p[i + 1].y + p[i + 2].y;
        device.transform_2x2(&dx, &dy);
        bend = std::max(bend, std::sqrt(dx * dx + dy * dy));
    }
    const double curvature = (count == 3 ? 2.0 : 6.0) * bend;
    const double steps = std::ceil(std::sqrt(curvature / (8 * kCurveFlatness)));
    const double even = length * 0.25;
    if (!(steps < even) || !(even > 0))
        return 1.0;
    // Half a step more than wanted, so that AGG's rounding never falls below it.
    return std::max(steps + 0.5, 4.0) / even;
}

}  // namespace

void GSurface::BezierDiv(const POINT* p, int w, const GColor& colour, LineStyle* style)
{
    agg::curve4 curve;
    curve.approximation_method(agg::curve_inc);
    curve.approximation_scale(CurveStepScale(p, 4, DeviceTransform(0, 0)));
    curve.init(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
    StrokeCurve(curve, w, colour, style);
}

void GSurface::BezierDivCurve3(const POINT* p, int w, const GColor& colour, LineStyle* style)
{
    agg::curve3 curve;
    curve.approximation_method(agg::curve_inc);
    curve.approximation_scale(CurveStepScale(p, 3, DeviceTransform(0, 0)));
    curve.init(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
    StrokeCurve(curve, w, colour, style);
}

// [SECTION] Rectangles and ellipses

void GSurface::Rect(RECT rect, int w, const GColor& colour, LineStyle* style)
{
    RoundRectRadius none{};
    RoundRect(rect, none, w, colour, style);
}

void GSurface::RoundRect(RECT rect, const RoundRectRadius& radius, int w, const GColor& colour, LineStyle* style)
{
    DrawTarget target;
    if (w <= 0 || rect.left == rect.right || rect.top == rect.bottom || !BeginDraw(colour, target))
        return;
    double l = rect.left, t = rect.top;
    double r = rect.right, b = rect.bottom;
    // An odd width is centred on the outermost pixels, inside the rectangle.
    if (w & 1) {
        l += 0.5;
        t += 0.5;
        r -= 0.5;
        b -= 0.5;
    }
    agg::rounded_rect shape(l, t, r, b, 0);
    SetRoundRectRadii(shape, radius);
    // Laid out in logical coordinates and moved by the origin in the transform, exactly: a buffer
    // of the dirty area alone (its origin minus the area's corner) gets the sub-pixel positions a
    // buffer of the whole window gets.
    Transform2d scale = DeviceTransform(0, 0);
    BoundRect box{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
    PlaceShadow(box.minX, box.minY, box.maxX, box.maxY, scale);
    StrokeSource(shape, target, w, style, &scale, false, &box);
}

void GSurface::FillRect(RECT rect, const GColor& colour)
{
    RoundRectRadius none{};
    FillRoundRect(rect, none, colour);
}

void GSurface::FillRoundRect(RECT rect, const RoundRectRadius& radius, const GColor& colour)
{
    DrawTarget target;
    if (rect.left == rect.right || rect.top == rect.bottom || !BeginDraw(colour, target))
        return;
    double l = rect.left, t = rect.top;
    double r = rect.right, b = rect.bottom;
    Transform2d scale = DeviceTransform(0, 0);
    PlaceShadow(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b), scale);
    bool rounded = (radius.leftTopX || radius.rightTopX || radius.rightBottomX || radius.leftBottomX) &&
                   (radius.leftTopY || radius.rightTopY || radius.rightBottomY || radius.leftBottomY);
    if (rounded) {
        agg::rounded_rect shape(l, t, r, b, 0);
        SetRoundRectRadii(shape, radius);
        BoundRect box{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
        FillSource(shape, target, &scale, VecFloat2(), false, &box);
        return;
    }
    // Square corners: whole pixels row by row, without the rasteriser.
    scale.transform(&l, &t);
    scale.transform(&r, &b);
    // Far-off boxes (a shadow's offset, say) keep to the coordinate range, like every position.
    RECT box{UtilsMath::ClampCoord(l), UtilsMath::ClampCoord(t), UtilsMath::ClampCoord(r), UtilsMath::ClampCoord(b)};
    agg::rendering_buffer buffer;
    AttachBuffer(buffer, target.pixels, target.width, target.height, target.stride);
    RECT clip = GetClipRect();
    if (shadow) {
        // As far as the shadow's blur reaches (see RasterClipBox).
        const BoundRect reach = RasterClipBox();
        clip = RECT{LONG(std::floor(reach.minX)), LONG(std::floor(reach.minY)), LONG(std::ceil(reach.maxX)),
                    LONG(std::ceil(reach.maxY))};
    }
    fillSolidBox(target.format, buffer, box, target.colour, clip);
}

void GSurface::Ellipse(int cx, int cy, int rx, int ry, int w, const GColor& colour, LineStyle* style)
{
    DrawTarget target;
    if (w <= 0 || !BeginDraw(colour, target))
        return;
    cx = UtilsMath::ClampCoord(cx), cy = UtilsMath::ClampCoord(cy);
    rx = UtilsMath::ClampCoord(rx), ry = UtilsMath::ClampCoord(ry);
    double x = cx, y = cy;
    // A large ring is tens of thousands of vertices: one wholly beside the clip box or wholly
    // round it (a grid circle about a view) is not stroked. No join reaches past twice the width,
    // a pixel more for coverage; in device pixels, where the clip box is.
    const double ratio = pixelRatio;
    if (!shadow && !UtilsMath::EllipseBandMeetsBox((x + viewportX) * ratio, (y + viewportY) * ratio, rx * ratio,
                                                   ry * ratio, (2.0 * w + 1) * std::max(ratio, 1.0) + 1,
                                                   DeviceClipBox()))
        return;
    agg::ellipse shape(x, y, rx, ry, 0, false);
    Transform2d scale = DeviceTransform(0, 0);
    PlaceShadow(x - rx, y - ry, x + rx, y + ry, scale);
    BoundRect box{x - std::abs(rx), y - std::abs(ry), x + std::abs(rx), y + std::abs(ry)};
    StrokeSource(shape, target, w, style, &scale, false, &box);
}

void GSurface::FillEllipse(int cx, int cy, int rx, int ry, const GColor& colour)
{
    DrawTarget target;
    if (rx <= 0 || ry <= 0 || !BeginDraw(colour, target))
        return;
    cx = UtilsMath::ClampCoord(cx), cy = UtilsMath::ClampCoord(cy);
    rx = UtilsMath::ClampCoord(rx), ry = UtilsMath::ClampCoord(ry);
    double x = cx, y = cy;
    agg::ellipse shape(x, y, rx, ry, 0, false);
    Transform2d scale = DeviceTransform(0, 0);
    PlaceShadow(x - rx, y - ry, x + rx, y + ry, scale);
    BoundRect box{x - rx, y - ry, x + rx, y + ry};
    FillSource(shape, target, &scale, VecFloat2(), false, &box);
}

// [SECTION] Widgets

void GSurface::DrawCheckBox(RECT rect, const GColor& colour, unsigned state, int halfSize)
{
    DrawTarget target;
    if (!BeginDraw(colour, target))
        return;
    double scale = get_system_point_dpi_scale();
    int half = UtilsMath::ClampCoord(std::round(UtilsMath::ClampCoord(halfSize) * scale));
    int cx = (UtilsMath::ClampCoord(rect.left) + UtilsMath::ClampCoord(rect.right)) >> 1;
    int cy = (UtilsMath::ClampCoord(rect.top) + UtilsMath::ClampCoord(rect.bottom)) >> 1;
    RECT box{cx - half, cy - half, cx + half, cy + half};
    Rect(box, 1, colour, nullptr);
    if (state == 1) {
        FillRect(box, GColor(81, 162, 253, 255));
        int inset = int(4 * scale);
        double L = box.left + inset, R = box.right - inset, B = box.bottom - inset;
        double gx = (R + 2 * L) / 3, h = (R - L) * 0.666667, m = (R - L) * 0.57735;
        GPathLinesStorage tick;
        tick.PathMoveTo(gx - h / 2 + 0.5, B - m + 0.5);
        tick.PathLineTo(gx + 0.5, B + 0.5);
        tick.PathLineTo(gx + h + 0.5, B - 2 * m + 0.5);
        PathTransInfo info;
        info.path = tick.Path();
        LineStyle round{PenSolid, LineCapRound, 1, 0};
        DrawPath(info, GColor(255, 255, 255, 255), 2, &round);
    } else if (state == 0) {
        int inset = (box.right - box.left) * 3 / 13;
        FillRect(RECT{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset}, colour);
    }
}

void GSurface::DrawExpandButton(POINT c, int a, bool plus, const GColor& colour)
{
    // Within the coordinate limit the box's sums below stay in int range.
    using UtilsMath::ClampCoord;
    c = POINT{ClampCoord(c.x), ClampCoord(c.y)};
    a = ClampCoord(a);
    RECT box{c.x - a, c.y - a, c.x + a + 1, c.y + a + 1};
    Rect(box, 1, colour, nullptr);
    int x1 = (box.left + box.right - a) / 2, yc = (box.top + box.bottom) / 2;
    Line(x1, yc, x1 + a + 1, yc, 1, colour, nullptr);
    if (plus) {
        int xc = (box.left + box.right) / 2, y1 = (box.top + box.bottom - a) / 2;
        Line(xc, y1 - 1, xc, y1 + a, 1, colour, nullptr);
    }
}

void GSurface::DrawExpandTriButton(POINT c, int a, bool pointRight, const GColor& colour)
{
    using UtilsMath::ClampCoord;
    c = POINT{ClampCoord(c.x), ClampCoord(c.y)};
    a = ClampCoord(a);
    RECT box{c.x - a, c.y - a, c.x + a + 1, c.y + a + 1};
    GPathLinesStorage triangle;
    if (pointRight) {
        int cy = (box.top + box.bottom) >> 1, e = (box.left + box.right - a + 1) >> 1;
        triangle.PathMoveTo(e, cy + a - 1);
        triangle.PathLineTo(e, cy - a + 1);
        triangle.PathLineTo(e + a - 1, cy);
    } else {
        int t = (box.top + box.bottom - 2 * a + 4) / 2, d = (box.left + box.right - 2 * a + 4) / 2;
        int cy = t + 2 * a - 4, e = d + 2 * a - 4;
        triangle.PathMoveTo(e, t);
        triangle.PathLineTo(e, cy);
        triangle.PathLineTo(d, cy);
    }
    PathTransInfo info;
    info.path = triangle.Path();
    FillPath(info, colour, 0);
}

namespace {

// The first of the steps from, from + 4, from + 8 ... that is not below low.
long long FirstCoil(long long from, long long low) { return from >= low ? from : from + (low - from + 3) / 4 * 4; }

}  // namespace

void GSurface::DrawSpring(RECT r, bool horizontal, bool coiled, const GColor& colour)
{
    // Far-off rectangles keep to the coordinate range, and only the coils with a stroke ending in
    // the clip box are stepped through (the others draw nothing): a spring across the whole int
    // range is a billion coils.
    using UtilsMath::ClampCoord;
    r = RECT{ClampCoord(r.left), ClampCoord(r.top), ClampCoord(r.right), ClampCoord(r.bottom)};
    UtilsRect::DeflateRect(&r, 3, 3, 3, 3);
    if (horizontal) {
        int yc = (r.top + r.bottom) / 2;
        Line(r.left, yc - 5, r.left, yc + 5, 1, colour, nullptr);
        Line(r.right - 1, yc - 5, r.right - 1, yc + 5, 1, colour, nullptr);
        if (!coiled) {
            FillRect(RECT{r.left, yc - 1, r.right, yc + 1}, colour);
            return;
        }
        const long long last = std::min<long long>(r.right - 2, (long long)clipX + clipWidth);
        for (long long x = FirstCoil(r.left + 1, (long long)clipX - 1); x <= last; x += 4) {
            Line(int(x) + 1, yc - 1, int(x) + 1, yc - 4, 1, colour, nullptr);
            Line(int(x), yc, int(x), yc + 3, 1, colour, nullptr);
        }
    } else {
        int xc = (r.left + r.right) / 2;
        Line(xc - 5, r.top, xc + 5, r.top, 1, colour, nullptr);
        Line(xc - 5, r.bottom, xc + 5, r.bottom, 1, colour, nullptr);
        if (!coiled) {
            FillRect(RECT{xc - 1, r.top, xc + 1, r.bottom}, colour);
            return;
        }
        const long long last = std::min<long long>(r.bottom - 2, (long long)clipY + clipHeight);
        for (long long y = FirstCoil(r.top + 1, (long long)clipY - 1); y <= last; y += 4) {
            Line(xc - 1, int(y) + 1, xc - 4, int(y) + 1, 1, colour, nullptr);
            Line(xc, int(y), xc + 3, int(y), 1, colour, nullptr);
        }
    }
}

}  // namespace TNC
