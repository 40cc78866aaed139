// Gradient spans for every pixel format, on AGG's span gradient.
#include "surface/SurfacePixelFormats.h"
#include "surface/SurfaceRenderGlue.h"

#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_span_gradient.h>
#include <agg_span_interpolator_linear.h>
#include <agg_trans_affine.h>

#include <cmath>
#include <type_traits>

namespace TNC {

namespace {

// Maps pixel centres into gradient space one pixel at a time, keeping the result within
// kGradientReach units of the origin on each axis: far beyond the ramp's 0 to 100 every colour
// function has settled, and the integer maths of AGG's functions stays within range.
class GradientInterpolator {
public:
    enum { subpixel_shift = 8, subpixel_scale = 1 << subpixel_shift };
    static constexpr double kGradientReach = 1000;

    explicit GradientInterpolator(const agg::trans_affine& matrix) : matrix(matrix) {}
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
        *x = Subpixel(tx);
        *y = Subpixel(ty);
    }

private:
    static int Subpixel(double v)
    {
        v = v > kGradientReach ? kGradientReach : (v >= -kGradientReach ? v : -kGradientReach);
        return agg::iround(v * subpixel_scale);
    }

    const agg::trans_affine& matrix;
    double px = 0;
    double py = 0;
};

// The angle from the negative x axis, once round the centre over 0 .. d. AGG's own conic
// function folds the angle at the x axis instead.
struct GradientConicSweep {
    static int calculate(int x, int y, int d)
    {
        return int(agg::uround((std::atan2(double(y), double(x)) + agg::pi) * d / (2 * agg::pi)));
    }
};

// The ramp as AGG's colour function, alpha scaled by the opacity.
class RampColors {
public:
    RampColors(const GradientColors& ramp, double opacity) : ramp(ramp), opacity(opacity) {}
    unsigned size() const { return ramp.Size(); }
    agg::rgba8 operator[](unsigned i) const
    {
        GColor c = ramp[i];
        return agg::rgba8(c.r, c.g, c.b, agg::int8u(int(c.a * opacity)));
    }

private:
    const GradientColors& ramp;
    double opacity;
};

template <class Function>
void RenderWith(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                SurfaceSpanAllocator& spans, const RampColors& colours, GradientInterpolator& interpolator,
                const RECT& clip, Function function = Function())
{
    agg::span_gradient<agg::rgba8, GradientInterpolator, Function, const RampColors> span(interpolator, function,
                                                                                            colours, 0, 100);
    WithPixelFormat(format, target, [&](auto& pf) {
        agg::renderer_base<std::decay_t<decltype(pf)>> ren(pf);
        if (ren.clip_box(clip.left, clip.top, clip.right, clip.bottom))
            agg::render_scanlines_aa(ras, sl, ren, spans, span);
    });
}

}  // namespace

void renderGradient(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                    SurfaceSpanAllocator& spans, int kind, const GradientColors& ramp, double opacity,
                    const Transform2d& gradientInverse, const RECT& clip)
{
    if (!rasterBoxValid(ras) || ramp.Size() == 0)
        return;
    const Transform2d& m = gradientInverse;
    if (!IsFiniteTransform(m))
        return;
    agg::trans_affine inverse(m.sx, m.shy, m.shx, m.sy, m.tx, m.ty);
    GradientInterpolator interpolator(inverse);
    RampColors colours(ramp, opacity);
    switch (kind) {
    case 1:
        RenderWith<agg::gradient_x>(format, target, ras, sl, spans, colours, interpolator, clip);
        break;
    case 2:
        RenderWith<agg::gradient_radial>(format, target, ras, sl, spans, colours, interpolator, clip);
        break;
    case 3:
        RenderWith<GradientConicSweep>(format, target, ras, sl, spans, colours, interpolator, clip);
        break;
    default:
        break;
    }
}

void renderGradientFocus(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                         SurfaceSpanAllocator& spans, const GradientColors& ramp, double focusX, double focusY,
                         const Transform2d& gradientInverse, const RECT& clip)
{
    const Transform2d& m = gradientInverse;
    if (!rasterBoxValid(ras) || ramp.Size() == 0 || !IsFiniteTransform(m))
        return;
    // A focus outside the circle is moved onto its edge; one that is not finite to the centre.
    double d = std::hypot(focusX, focusY);
    if (!std::isfinite(d)) {
        focusX = focusY = 0;
    } else if (d > 99) {
        focusX *= 99 / d;
        focusY *= 99 / d;
    }
    agg::trans_affine inverse(m.sx, m.shy, m.shx, m.sy, m.tx, m.ty);
    GradientInterpolator interpolator(inverse);
    RampColors colours(ramp, 1.0);
    RenderWith<agg::gradient_radial_focus>(format, target, ras, sl, spans, colours, interpolator, clip,
                                           agg::gradient_radial_focus(100, focusX, focusY));
}

}  // namespace TNC
