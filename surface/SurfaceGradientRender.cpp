// Gradient spans for every pixel format: AGG's span gradient, a span of colours at a time.
#include "graphics/GradientColors.h"
#include "surface/SurfaceGradientSpans.h"
#include "surface/SurfacePixelFormats.h"
#include "surface/SurfaceRenderGlue.h"
#include "surface/SurfaceSolidRows.h"

#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace TNC {

namespace {

// The ramp as a table: a built stops table is read in place; any other ramp, or any opacity but
// 1, is copied into the scratch table with every alpha scaled by the opacity.
const GColor* RampTable(const GradientColors& ramp, double opacity, std::vector<GColor>& scratch)
{
    unsigned size = ramp.Size();
    if (opacity == 1.0) {
        if (auto stops = dynamic_cast<const GradientStopsColors*>(&ramp))
            if (stops->LutColorBuffer().size() >= size)
                return stops->LutColorBuffer().data();
    }
    scratch.resize(size);
    for (unsigned i = 0; i < size; ++i) {
        GColor c = ramp[i];
        c.a = uint8_t(int(c.a * opacity));
        scratch[i] = c;
    }
    return scratch.data();
}

// Full runs at least this long are worth the weights of a repeated row.
constexpr int kRepeatedRun = 16;

// AGG's scanline loop for span generators, with the colours of a span made in one pass and runs
// at full coverage blended a row at a time.
template <class Function, class Interpolator, class PixFmt>
void RenderSpans(PixFmt& pf, SurfaceRasterizer& ras, agg::scanline_p8& sl, SurfaceSpanAllocator& spans,
                 const Interpolator& interpolator, const GColor* table, unsigned size, const RECT& clip)
{
    agg::renderer_base<PixFmt> ren(pf);
    if (!ren.clip_box(clip.left, clip.top, clip.right, clip.bottom))
        return;
    // A linear gradient whose x in gradient space does not depend on the row gives every row the
    // same colours for the same pixels: a full run that starts and ends where the last one did
    // (the inside of a box, row after row) reuses its colours.
    const agg::trans_affine& m = interpolator.transformer();
    bool rowsRepeat = std::is_same_v<Function, agg::gradient_x> && m.shx == 0;
    // The weights keep their memory from shape to shape on this thread.
    static thread_local RepeatedColourRow<PixFmt> kept;
    int keptX = 0, keptLen = 0;
    sweepSpans(pf, ren, ras, sl, [&](int y, const agg::scanline_p8::span& span) {
        int x = span.x, len = std::abs(int(span.len));
        bool full = span.len < 0 && *span.covers == agg::cover_full;
        agg::rgba8* colours = spans.allocate(unsigned(len));
        if (rowsRepeat && full && len >= kRepeatedRun) {
            if (x != keptX || len != keptLen) {
                gradientSpan<Function>(interpolator, x, y, unsigned(len), table, size, colours);
                kept.setUp(colours, unsigned(len));
                keptX = x;
                keptLen = len;
            }
            int from = std::max(x, ren.xmin()), to = std::min(x + len - 1, ren.xmax());
            if (y >= ren.ymin() && y <= ren.ymax() && from <= to)
                kept.blend(pf.row_ptr(y) + from * PixFmt::pix_width, unsigned(from - x), unsigned(to - from + 1));
            return;
        }
        gradientSpan<Function>(interpolator, x, y, unsigned(len), table, size, colours);
        if (!full) {
            ren.blend_color_hspan(x, y, len, colours, span.len > 0 ? span.covers : nullptr, *span.covers);
            return;
        }
        int from = std::max(x, ren.xmin()), to = std::min(x + len - 1, ren.xmax());
        if (y >= ren.ymin() && y <= ren.ymax() && from <= to)
            colourRow<PixFmt>(pf.row_ptr(y) + from * PixFmt::pix_width, unsigned(to - from + 1), colours + (from - x));
    });
}

template <class Function, class Interpolator>
void RenderWith(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                SurfaceSpanAllocator& spans, const Interpolator& interpolator, const GColor* table, unsigned size,
                const RECT& clip)
{
    WithPixelFormat(format, target,
                    [&](auto& pf) { RenderSpans<Function>(pf, ras, sl, spans, interpolator, table, size, clip); });
}

template <class Interpolator>
void RenderKind(int kind, int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                SurfaceSpanAllocator& spans, const Interpolator& interpolator, const GColor* table, unsigned size,
                const RECT& clip)
{
    if (kind == 1)
        RenderWith<agg::gradient_x>(format, target, ras, sl, spans, interpolator, table, size, clip);
    else if (kind == 2)
        RenderWith<GradientRadialBounded>(format, target, ras, sl, spans, interpolator, table, size, clip);
    else
        RenderWith<GradientConicSweep>(format, target, ras, sl, spans, interpolator, table, size, clip);
}

// Maps pixel centres into gradient space one pixel at a time, keeping the result within
// kGradientReach units of the origin on each axis: far beyond the ramp's 0 to 100 every colour
// function has settled, and the integer maths of AGG's functions stays within range. With
// keepAngle a far point is drawn in along its line to the origin instead of each axis being cut
// alone, so that its angle, all a conic gradient reads, stays.
class ClampedGradientInterpolator {
public:
    enum { subpixel_shift = 8, subpixel_scale = 1 << subpixel_shift };
    static constexpr double kGradientReach = 1000;

    explicit ClampedGradientInterpolator(const agg::trans_affine& matrix, bool keepAngle = false)
        : matrix(matrix), keepAngle(keepAngle)
    {
    }
    const agg::trans_affine& transformer() const { return matrix; }
    void begin(double x, double y, unsigned)
    {
        px = x;
        py = y;
    }
    void operator++() { px += 1; }
    void coordinates(int* x, int* y) const
    {
        double tx = px, ty = py;
        matrix.transform(&tx, &ty);
        const double far = std::max(std::fabs(tx), std::fabs(ty));
        if (keepAngle && far > kGradientReach) {
            tx *= kGradientReach / far;
            ty *= kGradientReach / far;
        }
        *x = Subpixel(tx);
        *y = Subpixel(ty);
    }

private:
    // NaN (a far point's infinite parts summed) goes to the negative end.
    static int Subpixel(double v)
    {
        v = v > kGradientReach ? kGradientReach : (v >= -kGradientReach ? v : -kGradientReach);
        return agg::iround(v * subpixel_scale);
    }

    const agg::trans_affine& matrix;
    bool keepAngle;
    double px = 0;
    double py = 0;
};

// AGG's linear interpolator rounds gradient coordinates to ints of 1/256 unit and steps across a
// span by their differences: both stay in range while every pixel the spans can reach (the
// rasterised box and its span ends, a pixel past it) maps within this many units.
constexpr double kLinearInterpolatorReach = 1 << 20;

bool WithinLinearInterpolatorReach(const SurfaceRasterizer& ras, const agg::trans_affine& m)
{
    const double xs[2] = {ras.min_x() - 2.0, ras.max_x() + 2.0}, ys[2] = {ras.min_y() - 2.0, ras.max_y() + 2.0};
    for (double x : xs) {
        for (double y : ys) {
            double tx = x, ty = y;
            m.transform(&tx, &ty);
            if (!(std::fabs(tx) <= kLinearInterpolatorReach && std::fabs(ty) <= kLinearInterpolatorReach))
                return false;
        }
    }
    return true;
}

// The ramp as AGG's colour function.
class RampColors {
public:
    explicit RampColors(const GradientColors& ramp) : ramp(ramp) {}
    unsigned size() const { return ramp.Size(); }
    agg::rgba8 operator[](unsigned i) const
    {
        GColor c = ramp[i];
        return agg::rgba8(c.r, c.g, c.b, c.a);
    }

private:
    const GradientColors& ramp;
};

template <class Function>
void RenderClamped(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                   SurfaceSpanAllocator& spans, const GradientColors& ramp, const Transform2d& m, Function function,
                   const RECT& clip)
{
    agg::trans_affine inverse(m.sx, m.shy, m.shx, m.sy, m.tx, m.ty);
    ClampedGradientInterpolator interpolator(inverse);
    const RampColors colours(ramp);
    agg::span_gradient<agg::rgba8, ClampedGradientInterpolator, Function, const RampColors> span(
        interpolator, function, colours, 0, 100);
    WithPixelFormat(format, target, [&](auto& pf) {
        agg::renderer_base<std::decay_t<decltype(pf)>> ren(pf);
        if (ren.clip_box(clip.left, clip.top, clip.right, clip.bottom))
            agg::render_scanlines_aa(ras, sl, ren, spans, span);
    });
}

}  // namespace

void renderGradientClamped(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                         SurfaceSpanAllocator& spans, const GradientColors& ramp, int kind, double focusX,
                         double focusY, const Transform2d& gradientInverse, const RECT& clip)
{
    if (!rasterBoxValid(ras) || ramp.Size() == 0 || !IsFiniteTransform(gradientInverse))
        return;
    if (kind == 1) {
        RenderClamped(format, target, ras, sl, spans, ramp, gradientInverse, agg::gradient_x(), clip);
        return;
    }
    double d = std::hypot(focusX, focusY);
    if (!std::isfinite(d)) {
        focusX = focusY = 0;
    } else if (d > 99) {
        focusX *= 99 / d;
        focusY *= 99 / d;
    }
    RenderClamped(format, target, ras, sl, spans, ramp, gradientInverse,
                  agg::gradient_radial_focus(100, focusX, focusY), clip);
}

void renderGradient(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                    SurfaceSpanAllocator& spans, std::vector<GColor>& scratch, int kind, const GradientColors& ramp,
                    double opacity, const Transform2d& gradientInverse, const RECT& clip)
{
    unsigned size = ramp.Size();
    if (!rasterBoxValid(ras) || size == 0 || kind < 1 || kind > 3)
        return;
    const GColor* table = RampTable(ramp, opacity, scratch);
    const Transform2d& m = gradientInverse;
    // The inverse of a gradient over a box of no size: every point lies past its end.
    if (!IsFiniteTransform(m)) {
        renderSolid(format, target, ras, sl, table[size - 1], clip);
        return;
    }
    agg::trans_affine inverse(m.sx, m.shy, m.shx, m.sy, m.tx, m.ty);
    if (WithinLinearInterpolatorReach(ras, inverse))
        RenderKind(kind, format, target, ras, sl, spans, GradientInterpolator(inverse), table, size, clip);
    else
        RenderKind(kind, format, target, ras, sl, spans, ClampedGradientInterpolator(inverse, kind == 3), table, size,
                   clip);
}

}  // namespace TNC
