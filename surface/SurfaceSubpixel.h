// Device pixels to the rasteriser's fixed-point units (1/256 pixel). Internal to surface/.
#pragma once

#include <agg_basics.h>
#include <agg_rasterizer_sl_clip.h>

#include <cmath>

namespace TNC {

// Halves are rounded up on both sides of zero; AGG's iround takes them away from zero. A shape
// moved by whole pixels, as a repaint into a buffer of the dirty rectangle alone moves it (its
// vertices left of or above the buffer negative), then lands on the same sub-pixels as in the
// whole window's buffer. (Float vertices, such as a chart's, fall on halves often.)
inline int SubpixelRound(double v) { return int(std::floor(v * agg::poly_subpixel_scale + 0.5)); }

// AGG's double-precision clipping conversion with that rounding.
struct SurfaceRasterConv : agg::ras_conv_dbl {
    static int xi(double v) { return SubpixelRound(v); }
    static int yi(double v) { return SubpixelRound(v); }
};

typedef agg::rasterizer_sl_clip<SurfaceRasterConv> SurfaceRasterClip;

}  // namespace TNC
