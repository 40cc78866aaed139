// Gouraud triangles and image-pattern strokes for every pixel format.
#include "surface/SurfacePixelFormats.h"
#include "surface/SurfaceRenderGlue.h"
#include "surface/SurfaceRenderState.h"

#include <agg_pattern_filters_rgba.h>
#include <agg_rasterizer_outline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_outline_image.h>
#include <agg_renderer_scanline.h>
#include <agg_span_gouraud_rgba.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace TNC {

void renderGouraud(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                   SurfaceSpanAllocator& spans, const double* xy, const GColor* c, double dilation,
                   const RECT& clip)
{
    // AGG's Gouraud span rounds edge positions to ints of 1/16 pixel and takes their differences:
    // corners are held within 2^24 pixels, so both stay in range. A corner that far off moves a
    // little; what the buffer shows of the triangle barely changes.
    constexpr double kReach = 1 << 24;
    double corners[6];
    for (int i = 0; i < 6; ++i) {
        if (!std::isfinite(xy[i]))
            return;
        corners[i] = std::max(-kReach, std::min(xy[i], kReach));
    }
    auto rgba = [](const GColor& k) { return agg::rgba8(k.r, k.g, k.b, k.a); };
    agg::span_gouraud_rgba<agg::rgba8> span(rgba(c[0]), rgba(c[1]), rgba(c[2]), corners[0], corners[1], corners[2],
                                           corners[3], corners[4], corners[5], dilation);
    ras.add_path(span);
    if (!rasterBoxValid(ras))
        return;
    WithPixelFormat(format, target, [&](auto& pf) {
        agg::renderer_base<std::decay_t<decltype(pf)>> ren(pf);
        if (ren.clip_box(clip.left, clip.top, clip.right, clip.bottom))
            agg::render_scanlines_aa(ras, sl, ren, spans, span);
    });
}

void renderPattern(int format, agg::rendering_buffer& target, int sourceFormat, agg::rendering_buffer& source,
                   AnySource& path, double scale, const RECT& clip)
{
    WithPixelFormat(format, target, [&](auto& pf) {
        typedef agg::renderer_base<std::decay_t<decltype(pf)>> BaseRenderer;
        BaseRenderer base(pf);
        if (!base.clip_box(clip.left, clip.top, clip.right, clip.bottom))
            return;
        WithPixelFormat(sourceFormat, source, [&](auto& src) {
            // The pixel format answers width, height and pixel(x, y) as the pattern wants;
            // three-byte sources read alpha 255.
            agg::pattern_filter_bilinear_rgba8 filter;
            agg::line_image_pattern<agg::pattern_filter_bilinear_rgba8> pattern(filter);
            pattern.create(src);
            agg::renderer_outline_image<BaseRenderer, decltype(pattern)> ren(base, pattern);
            ren.scale_x(scale);
            ren.start_x(0);
            agg::rasterizer_outline_aa<decltype(ren)> ras(ren);
            ras.line_join(agg::outline_miter_accurate_join);
            ras.round_cap(false);
            // The outline rasteriser works in fixed point, which a vertex far outside the clip
            // box overflows: such a path is cut to its runs through the box, each started at
            // the pattern's phase there.
            const double pad = src.height() + 2.0;
            const BoundRect box{clip.left - pad, clip.top - pad, clip.right + 1 + pad, clip.bottom + 1 + pad};
            const double period = pattern.pattern_width() / double(agg::line_subpixel_scale) * scale;
            if (AllInside(path, box) || !(period > 0) || !std::isfinite(period)) {
                ras.add_path(path);
                return;
            }
            VisibleRuns runs(box, period);
            runs.ForEach(path, [&](VisibleRuns& run, double phase) {
                ren.start_x(phase / scale);
                ras.add_path(run);
            });
        });
    });
}

}  // namespace TNC
