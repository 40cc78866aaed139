// SVG painting: every styled sub-path of a document filled and stroked in document order.
#include "surface/GSurface.h"

#include "graphics/GBrushGradient.h"
#include "graphics/GPathStorageSVG.h"
#include "surface/SurfaceGrey.h"
#include "surface/SurfaceRenderState.h"

#include <agg_conv_curve.h>
#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>

#include <algorithm>
#include <cmath>

namespace TNC {

namespace {

// Coordinates reach the rasteriser within this many pixels of the origin, where its fixed-point
// cells and clipper cannot overflow; far outside any buffer, so what is visible does not change.
constexpr double kPixelReach = 2097152.0;
// Document coordinates before flattening and stroking, and stroke widths, stay within this many
// units, which bounds the points the curve and stroke generators make.
constexpr double kDocumentReach = 1e7;

// The sub-path that starts at one vertex of the document's storage, whatever id it is rewound to.
class SubPathSource {
public:
    SubPathSource(GPathStorage& path, unsigned id) : path(path), id(id) {}
    void rewind(unsigned) { path.rewind(id); }
    unsigned vertex(double* x, double* y) { return path.vertex(x, y); }

private:
    GPathStorage& path;
    unsigned id;
};

// Keeps every point within reach of the origin (NaN becomes 0) and records the box of the points.
template <class Source>
class ReachSource {
public:
    ReachSource(Source& source, double reach) : source(source), reach(reach) {}
    void rewind(unsigned id) { source.rewind(id); }
    unsigned vertex(double* x, double* y)
    {
        unsigned cmd = source.vertex(x, y);
        if (agg::is_vertex(cmd)) {
            *x = Reach(*x, reach);
            *y = Reach(*y, reach);
            box.minX = std::min(box.minX, *x);
            box.minY = std::min(box.minY, *y);
            box.maxX = std::max(box.maxX, *x);
            box.maxY = std::max(box.maxY, *y);
        }
        return cmd;
    }

    BoundRect box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};

private:
    Source& source;
    double reach;
};

// An outline made in document units, mapped to buffer pixels.
template <class Stroke>
void AddMapped(SurfaceRasterizer& ras, Stroke& stroke, const Transform2d& t)
{
    TransformedSource<Stroke> mapped(stroke, t);
    ReachSource<TransformedSource<Stroke>> reach(mapped, kPixelReach);
    addPathClamped(ras, reach, nullptr, VecFloat2());
}

// Kind 0 keeps the colour; 1 to 8 are the grey conversions and any other kind is luminance.
GColor Grey(const GColor& c, int gray)
{
    if (gray == 0)
        return c;
    uint8_t level = uint8_t(GreyLevel(gray, c.r, c.g, c.b));
    return GColor(level, level, level, c.a);
}

// A document's colour stops seen through a grey conversion and the fill's opacity.
class GreyStops : public GradientColors {
public:
    // Opacity outside 0 to 1 is clamped; not a number is 0.
    GreyStops(const GradientStopsColors& stops, int gray, double opacity)
        : stops(stops), gray(gray), opacity(opacity > 0 ? std::min(opacity, 1.0) : 0.0)
    {
    }
    void SetColorsSize(int) override {}
    unsigned Size() const override { return stops.Size(); }
    GColor operator[](unsigned i) const override { return Paint(stops[i]); }
    GColor GetColor(double t) const override { return Paint(stops.GetColor(t)); }

private:
    GColor Paint(GColor c) const
    {
        c = Grey(c, gray);
        c.a = uint8_t(c.a * opacity);
        return c;
    }

    const GradientStopsColors& stops;
    int gray;
    double opacity;
};

// The approximation scale for flattening and stroking in document units: the transform's largest
// stretch, lowered so that no sub-path or stroke width flattens as if it spanned more than
// kPixelReach pixels (further out the points are clamped anyway).
template <class Source>
double FlatteningScale(const Transform2d& t, ReachSource<Source>& source, double strokeWidth)
{
    double x, y;
    source.rewind(0);
    while (!agg::is_stop(source.vertex(&x, &y))) {
    }
    const BoundRect& box = source.box;
    double extent = std::max({box.maxX - box.minX, box.maxY - box.minY, strokeWidth, 1.0});
    double sx, sy;
    t.scaling_abs(&sx, &sy);
    double scale = std::max(sx, sy);
    if (!(scale * extent <= kPixelReach))
        scale = kPixelReach / extent;
    return std::max(scale, 1e-6);
}

// A pattern that would cut one sub-path into more dashes than this draws it solid.
constexpr double kMaxDashes = 100000;

template <class Source>
double PathLength(Source& source)
{
    double x, y, lastX = 0, lastY = 0, length = 0;
    unsigned cmd;
    source.rewind(0);
    while (!agg::is_stop(cmd = source.vertex(&x, &y))) {
        if (agg::is_line_to(cmd))
            length += std::hypot(x - lastX, y - lastY);
        if (agg::is_vertex(cmd)) {
            lastX = x;
            lastY = y;
        }
    }
    return length;
}

// The pairs (dash, gap) of a style; a single length is its own gap and a trailing odd length is
// not used. False when the pattern is unusable (a negative or non-finite length, no length at
// all, or far too many dashes along the path): the line is then drawn solid.
template <class Dash>
bool SetDashes(Dash& dash, const std::vector<float>& lengths, double offset, double pathLength)
{
    // Only whole pairs are used, and at most the dash generator's 16, so only they count
    // towards the pattern's length.
    size_t count = lengths.size() > 1 ? std::min<size_t>(lengths.size() & ~size_t(1), 32) : lengths.size();
    std::vector<float> used(lengths.begin(), lengths.begin() + long(count));
    if (used.size() == 1)
        used.push_back(used[0]);
    double total = 0;
    for (float d : used) {
        if (!(d >= 0 && std::isfinite(d)))
            return false;
        total += d;
    }
    if (!(total > 0 && std::isfinite(total)) || pathLength / total > kMaxDashes)
        return false;
    dash.remove_all_dashes();
    for (size_t i = 0; i + 1 < used.size(); i += 2)
        dash.add_dash(used[i], used[i + 1]);
    // The pattern repeats, so only the offset's remainder matters; AGG would walk a long offset
    // one dash at a time.
    double start = std::isfinite(offset) ? std::fmod(offset, total) : 0;
    dash.dash_start(start < 0 ? start + total : start);
    return true;
}

// Fills the rasterised shape with a document's gradient, placed on the box of the shape's points;
// the placement is written into the gradient's transform.
void PaintGradient(int format, SurfaceRenderState& rs, agg::rendering_buffer& buffer, MetaGradient& gradient,
                   double opacity, const BoundRect& shape, int gray, const RECT& clip)
{
    // The five values are fractions of the filled shape's box in buffer pixels.
    double minX = std::floor(shape.minX), minY = std::floor(shape.minY);
    double w = std::floor(shape.maxX) - minX, h = std::floor(shape.maxY) - minY;
    const double* f = gradient.values;
    GreyStops ramp(*gradient.stops, gray, opacity);
    double focusX = 0, focusY = 0;
    if (gradient.kind == SvgGradientRadial) {
        double cx = minX + w * f[0], cy = minY + h * f[1], r = w * f[2];
        CalcRadialGradientTransform(cx, cy, r, r, 0, gradient.transform, 100);
        // The focus in gradient units, where the radius is 100.
        if (r != 0) {
            focusX = (minX + w * f[3] - cx) * 100 / r;
            focusY = (minY + h * f[4] - cy) * 100 / r;
        }
    } else {
        CalcLinearGradientTransform(minX + w * f[0], minY + h * f[1], minX + w * f[2], minY + h * f[3],
                                    gradient.transform, 100);
    }
    Transform2d inverse = ~gradient.transform.matrix;
    // A gradient of no length or radius paints its last colour.
    if (!IsFiniteTransform(inverse))
        renderSolid(format, buffer, rs.ras, rs.scanline, ramp[ramp.Size() - 1], clip);
    else
        renderGradientClamped(format, buffer, rs.ras, rs.scanline, rs.spans, ramp,
                            gradient.kind == SvgGradientRadial ? 2 : 1, focusX, focusY, inverse, clip);
}

}  // namespace

void GSurface::PaintSVG(GPathStorageSVG* svg, VIEW_BOX* box, GrayConv gray)
{
    if (!pixels || !svg || svg->PathCounts() == 0)
        return;
    double docWidth = svg->Width(), docHeight = svg->Height();
    double x = viewportX, y = viewportY, w = std::trunc(docWidth), h = std::trunc(docHeight);
    if (box) {
        x += box->boxX;
        y += box->boxY;
        w = box->boxWidth;
        h = box->boxHeight;
    }
    // The document is stretched to the box; without a size of its own it is only moved there.
    Transform2d base = svg->FitTransform();
    if (docWidth != 0 && docHeight != 0)
        base *= Transform2dScaling(w / docWidth, h / docHeight);
    base *= Transform2dTranslation(x, y);
    if (activeRatioTransform)
        base *= *activeRatioTransform;
    for (int i = 0; i < svg->PathCounts(); ++i) {
        MetaPathStyle& style = svg->MetaStyle(i);
        PaintSVGStyle(*svg, style, style.transform * base, gray);
    }
}

void GSurface::PaintSVGStyle(GPathStorageSVG& svg, MetaPathStyle& style, const Transform2d& t, int gray)
{
    RECT device = GetClipRect();
    RECT clip{device.left, device.top, device.right - 1, device.bottom - 1};
    agg::rendering_buffer buffer;
    AttachBuffer(buffer, pixels, width, height, stride);
    SubPathSource path(svg, unsigned(style.pathId));
    SurfaceRasterizer& ras = render->ras;

    if (style.fillOn) {
        // Mapped first and flattened in buffer pixels. Its box lets a repaint rasterise it whole,
        // as a paint of the whole window does.
        TransformedSource<SubPathSource> mapped(path, t);
        ReachSource<TransformedSource<SubPathSource>> reach(mapped, kPixelReach);
        agg::conv_curve<ReachSource<TransformedSource<SubPathSource>>> curve(reach);
        ReachSource<decltype(curve)> shape(curve, kPixelReach);
        BoundRect box;
        BeginRasterizer(SourceVertexBox(shape, box) ? &box : nullptr);
        ras.filling_rule(style.evenOdd ? agg::fill_even_odd : agg::fill_non_zero);
        addPathClamped(ras, shape, nullptr, VecFloat2());
        NoteCellsFull("TNC::GSurface::PaintSVG");
        MetaGradient& gradient = style.gradient;
        if (gradient.stops && gradient.stops->ProfilePointSize() > 0)
            PaintGradient(pixelFormat, *render, buffer, gradient, style.fillOpacity, shape.box, gray, clip);
        else
            renderSolid(pixelFormat, buffer, ras, render->scanline, Grey(style.fillColor, gray), clip);
        // The rule is read while the cells are swept; other drawing expects the default back.
        ras.filling_rule(agg::fill_non_zero);
    }

    if (style.strokeOn && std::isfinite(style.strokeWidth)) {
        // Flattened and stroked in document units, then mapped: the width scales with the document.
        ReachSource<SubPathSource> reach(path, kDocumentReach);
        double strokeWidth = Reach(style.strokeWidth, kDocumentReach);
        // Curves, round joins and caps are flattened for the size they are drawn at.
        double scale = FlatteningScale(t, reach, strokeWidth);
        agg::conv_curve<ReachSource<SubPathSource>> curve(reach);
        curve.approximation_scale(scale);
        // The line's box widened by as far as a join or cap reaches, for the rasteriser as above.
        BoundRect box;
        const double reachOut = std::abs(strokeWidth) * std::max(double(style.miterLimit), 2.0) + 1;
        const bool boxed = std::isfinite(reachOut) && SourceVertexBox(curve, box);
        box = BoundRect{box.minX - reachOut, box.minY - reachOut, box.maxX + reachOut, box.maxY + reachOut};
        BeginRasterizer(boxed ? &box : nullptr, &t);
        agg::conv_dash<agg::conv_curve<ReachSource<SubPathSource>>> dash(curve);
        if (style.dashed && SetDashes(dash, style.dashArray, style.dashOffset, PathLength(curve))) {
            agg::conv_stroke<decltype(dash)> stroke(dash);
            stroke.width(strokeWidth);
            stroke.line_join(agg::round_join);
            stroke.line_cap(agg::butt_cap);
            stroke.approximation_scale(scale);
            AddMapped(ras, stroke, t);
        } else {
            agg::conv_stroke<decltype(curve)> stroke(curve);
            stroke.width(strokeWidth);
            stroke.line_cap(agg::line_cap_e(std::clamp(style.lineCap, 0, 2)));
            // A miter longer than the limit becomes a bevel, not a cut-off spike.
            int join = std::clamp(style.lineJoin, 0, 4);
            stroke.line_join(join == agg::miter_join ? agg::miter_join_revert : agg::line_join_e(join));
            stroke.miter_limit(style.miterLimit);
            stroke.inner_join(agg::inner_bevel);
            stroke.approximation_scale(scale);
            AddMapped(ras, stroke, t);
        }
        NoteCellsFull("TNC::GSurface::PaintSVG");
        renderSolid(pixelFormat, buffer, ras, render->scanline, Grey(style.strokeColor, gray), clip);
    }
}

}  // namespace TNC
