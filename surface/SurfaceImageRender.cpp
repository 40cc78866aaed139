// Image spans for every (target, source) pair of pixel formats.
#include "surface/SurfacePixelFormats.h"
#include "surface/SurfaceGrey.h"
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
        if (kind < 1 || kind > 8)
            return;
        for (; len; --len, ++span)
            span->r = span->g = span->b = agg::int8u(GreyLevel(kind, span->r, span->g, span->b));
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
