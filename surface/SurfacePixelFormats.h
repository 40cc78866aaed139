// The six pixel formats of the surface, put together once. Internal to surface/.
//
// The blenders are the toolkit's own non-premultiplied blend, exact to the bit:
//   a' = ((cover + 1) * alpha) >> 8
//   c  = c + (((src - c) * a') >> 8)          for each colour channel
//   A  = A + a' - ((A * a' + 255) >> 8)        for the alpha channel of 32-bit formats
// AGG 2.6's own blenders round instead, so they are replaced here; AGG's pixel formats copy an
// opaque colour at full cover without blending, as the surface requires.
#pragma once

#include "graphics/SurfaceTypes.h"

#include <agg_pixfmt_rgb.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rendering_buffer.h>

namespace TNC {

template <class Order>
struct SurfaceBlenderRgb {
    typedef agg::rgba8 color_type;
    typedef Order order_type;
    typedef agg::int8u value_type;

    static AGG_INLINE void blend_pix(value_type* p, unsigned cr, unsigned cg, unsigned cb, unsigned alpha,
                                     agg::cover_type cover)
    {
        blend_pix(p, cr, cg, cb, ((cover + 1) * alpha) >> 8);
    }
    static AGG_INLINE void blend_pix(value_type* p, unsigned cr, unsigned cg, unsigned cb, unsigned alpha)
    {
        int a = int(alpha);
        p[Order::R] = value_type(p[Order::R] + (((int(cr) - p[Order::R]) * a) >> 8));
        p[Order::G] = value_type(p[Order::G] + (((int(cg) - p[Order::G]) * a) >> 8));
        p[Order::B] = value_type(p[Order::B] + (((int(cb) - p[Order::B]) * a) >> 8));
    }
};

template <class Order>
struct SurfaceBlenderRgba : agg::conv_rgba_plain<agg::rgba8, Order> {
    typedef agg::int8u value_type;

    static AGG_INLINE void blend_pix(value_type* p, unsigned cr, unsigned cg, unsigned cb, unsigned alpha,
                                     agg::cover_type cover)
    {
        blend_pix(p, cr, cg, cb, ((cover + 1) * alpha) >> 8);
    }
    static AGG_INLINE void blend_pix(value_type* p, unsigned cr, unsigned cg, unsigned cb, unsigned alpha)
    {
        SurfaceBlenderRgb<Order>::blend_pix(p, cr, cg, cb, alpha);
        unsigned da = p[Order::A];
        p[Order::A] = value_type(alpha + da - ((alpha * da + 255) >> 8));
    }
};

typedef agg::pixfmt_alpha_blend_rgb<SurfaceBlenderRgb<agg::order_rgb>, agg::rendering_buffer, 3> SurfacePixfmtRGB24;
typedef agg::pixfmt_alpha_blend_rgb<SurfaceBlenderRgb<agg::order_bgr>, agg::rendering_buffer, 3> SurfacePixfmtBGR24;
typedef agg::pixfmt_alpha_blend_rgba<SurfaceBlenderRgba<agg::order_rgba>, agg::rendering_buffer> SurfacePixfmtRGBA32;
typedef agg::pixfmt_alpha_blend_rgba<SurfaceBlenderRgba<agg::order_bgra>, agg::rendering_buffer> SurfacePixfmtBGRA32;
typedef agg::pixfmt_alpha_blend_rgba<SurfaceBlenderRgba<agg::order_abgr>, agg::rendering_buffer> SurfacePixfmtABGR32;
typedef agg::pixfmt_alpha_blend_rgba<SurfaceBlenderRgba<agg::order_argb>, agg::rendering_buffer> SurfacePixfmtARGB32;

// Calls fn(pixfmt) with the pixel format of `format` over the buffer; false for an unknown format.
// Every per-pixel loop is thus compiled once per format, with no format test inside it.
template <class Fn>
bool WithPixelFormat(int format, agg::rendering_buffer& buffer, Fn&& fn)
{
    switch (format) {
    case PixelFormatRGB24: { SurfacePixfmtRGB24 pf(buffer); fn(pf); return true; }
    case PixelFormatBGR24: { SurfacePixfmtBGR24 pf(buffer); fn(pf); return true; }
    case PixelFormatRGBA32: { SurfacePixfmtRGBA32 pf(buffer); fn(pf); return true; }
    case PixelFormatBGRA32: { SurfacePixfmtBGRA32 pf(buffer); fn(pf); return true; }
    case PixelFormatABGR32: { SurfacePixfmtABGR32 pf(buffer); fn(pf); return true; }
    case PixelFormatARGB32: { SurfacePixfmtARGB32 pf(buffer); fn(pf); return true; }
    default: return false;
    }
}

inline int BytesPerPixel(int format) { return format == PixelFormatRGB24 || format == PixelFormatBGR24 ? 3 : 4; }

}  // namespace TNC
