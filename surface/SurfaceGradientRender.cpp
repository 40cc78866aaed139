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

typedef agg::span_interpolator_linear<agg::trans_affine, 8> GradientInterpolator;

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
                const RECT& clip)
{
    Function function;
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

}  // namespace TNC
