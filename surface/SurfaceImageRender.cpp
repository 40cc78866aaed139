// Image spans for every (target, source) pair of pixel formats.
#include "surface/SurfacePixelFormats.h"
#include "surface/SurfaceRenderGlue.h"

#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_span_converter.h>
#include <agg_span_image_filter_rgb.h>
#include <agg_span_image_filter_rgba.h>
#include <agg_span_interpolator_linear.h>
#include <agg_trans_affine.h>

#include <algorithm>
#include <type_traits>

namespace TNC {

namespace {

typedef agg::span_interpolator_linear<agg::trans_affine, 8> ImageInterpolator;

class GrayConverter {
public:
    explicit GrayConverter(int kind) : kind(kind) {}
    void prepare() {}
    void generate(agg::rgba8* span, int, int, unsigned len)
    {
        for (; len; --len, ++span) {
            unsigned r = span->r, g = span->g, b = span->b, v;
            switch (kind) {
            case 1: v = (38 * r + 75 * g + 15 * b) >> 7; break;
            case 2: v = (r + g + b) / 3; break;
            case 3: v = (std::min({r, g, b}) + std::max({r, g, b})) / 2; break;
            case 4: v = std::max({r, g, b}); break;
            case 5: v = std::min({r, g, b}); break;
            case 6: v = r; break;
            case 7: v = g; break;
            case 8: v = b; break;
            default: continue;
            }
            span->r = span->g = span->b = agg::int8u(v);
        }
    }

private:
    int kind;
};

// The bilinear clipping filter of a source format: three channels for 24-bit sources.
template <class SourcePixfmt>
using ImageFilter = std::conditional_t<
    SourcePixfmt::num_components == 3, agg::span_image_filter_rgb_bilinear_clip<SourcePixfmt, ImageInterpolator>,
    agg::span_image_filter_rgba_bilinear_clip<SourcePixfmt, ImageInterpolator>>;

}  // namespace

void renderImage(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                 SurfaceSpanAllocator& spans, int sourceFormat, agg::rendering_buffer& source,
                 const Transform2d& imageInverse, int grayKind, const RECT& clip)
{
    if (!rasterBoxValid(ras))
        return;
    agg::trans_affine inverse(imageInverse.sx, imageInverse.shy, imageInverse.shx, imageInverse.sy, imageInverse.tx,
                              imageInverse.ty);
    ImageInterpolator interpolator(inverse);
    WithPixelFormat(format, target, [&](auto& pf) {
        agg::renderer_base<std::decay_t<decltype(pf)>> ren(pf);
        if (!ren.clip_box(clip.left, clip.top, clip.right, clip.bottom))
            return;
        WithPixelFormat(sourceFormat, source, [&](auto& src) {
            ImageFilter<std::decay_t<decltype(src)>> filter(src, agg::rgba8(0, 0, 0, 0), interpolator);
            if (grayKind == 0) {
                agg::render_scanlines_aa(ras, sl, ren, spans, filter);
                return;
            }
            GrayConverter gray(grayKind);
            agg::span_converter<decltype(filter), GrayConverter> converted(filter, gray);
            agg::render_scanlines_aa(ras, sl, ren, spans, converted);
        });
    });
}

}  // namespace TNC
