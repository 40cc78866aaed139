// Gradient colours a span at a time, as AGG's span gradient computes them for a ramp from 0 to
// 100, and the gradient functions of the surface. Internal to surface/.
#pragma once

#include "graphics/GColor.h"

#include <agg_color_rgba.h>
#include <agg_span_gradient.h>
#include <agg_span_interpolator_linear.h>
#include <agg_trans_affine.h>

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace TNC {

typedef agg::span_interpolator_linear<agg::trans_affine, 8> GradientInterpolator;

// The angle from the negative x axis, once round the centre over 0 .. d. AGG's own conic
// function folds the angle at the x axis instead.
struct GradientConicSweep {
    static int calculate(int x, int y, int d)
    {
        return int(agg::uround((std::atan2(double(y), double(x)) + agg::pi) * d / (2 * agg::pi)));
    }
};

// The ramp's end in gradient units, and the shift from interpolator to gradient units.
constexpr int kGradientEnd = 100 * agg::gradient_subpixel_scale;
constexpr int kGradientDownscale = GradientInterpolator::subpixel_shift - agg::gradient_subpixel_shift;

// AGG's radial function, whose int squares overflow for points far outside the gradient (a
// brush fitted to a small shape painting a large one). Every distance past the ramp's end gives
// its last colour, so a point that far answers a distance past it.
struct GradientRadialBounded {
    static constexpr int kReach = 32767;  // the sum of two squares within it still fits an int
    static int calculate(int x, int y, int d)
    {
        if (x > kReach || x < -kReach || y > kReach || y < -kReach)
            return kReach;
        return agg::gradient_radial::calculate(x, y, d);
    }
};
static_assert(kGradientEnd < GradientRadialBounded::kReach, "the ramp ends within the bounded reach");

// AGG's ((d - 0) * size) / end, cut to 0 .. size - 1. Below 0 and from the end on the cut decides
// alone, so the division is by a constant over a small range: a multiply, in 64 bits so that no
// ramp size overflows it.
inline unsigned rampIndex(int d, unsigned size)
{
    if (d <= 0)
        return 0;
    if (d >= kGradientEnd)
        return size - 1;
    return unsigned(uint64_t(unsigned(d)) * size / unsigned(kGradientEnd));
}

// Colours of pixels x .. x + len - 1 of row y: the same interpolation as AGG's span gradient,
// with the ramp read from a table of `size` colours. The interpolator is AGG's linear one, or one
// with the same sub-pixel scale that maps each pixel alone.
template <class Function, class Interpolator>
void gradientSpan(const Interpolator& interpolator, int x, int y, unsigned len, const GColor* table, unsigned size,
                  agg::rgba8* out)
{
    static_assert(int(Interpolator::subpixel_shift) == int(GradientInterpolator::subpixel_shift),
                  "gradient units are taken from the interpolator's sub-pixels by one shift");
    auto colourAt = [&](int gx, int gy) {
        const GColor& c = table[rampIndex(
            Function::calculate(gx >> kGradientDownscale, gy >> kGradientDownscale, kGradientEnd), size)];
        return agg::rgba8(c.r, c.g, c.b, c.a);
    };
    if constexpr (std::is_same_v<Interpolator, GradientInterpolator>) {
        if (len == 1) {
            // The interpolator's first point is its start, rounded as begin() rounds it; the
            // divisions that set up its steps are not needed for one pixel (an anti-aliased edge).
            double tx = x + 0.5, ty = y + 0.5;
            interpolator.transformer().transform(&tx, &ty);
            *out = colourAt(agg::iround(tx * GradientInterpolator::subpixel_scale),
                            agg::iround(ty * GradientInterpolator::subpixel_scale));
            return;
        }
    }
    // A local copy keeps the stepping in registers, and drops the y steps a linear gradient ignores.
    Interpolator in = interpolator;
    in.begin(x + 0.5, y + 0.5, len);
    for (unsigned i = 0; i < len; ++i, ++in) {
        int gx, gy;
        in.coordinates(&gx, &gy);
        out[i] = colourAt(gx, gy);
    }
}

}  // namespace TNC
