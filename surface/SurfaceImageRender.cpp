// Image spans for every (target, source) pair of pixel formats.
#include "surface/SurfaceGrey.h"
#include "surface/SurfacePixelFormats.h"
#include "surface/SurfaceRenderGlue.h"
#include "surface/SurfaceSolidRows.h"

#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_span_converter.h>
#include <agg_span_image_filter.h>
#include <agg_span_interpolator_linear.h>
#include <agg_trans_affine.h>

#include <algorithm>
#include <type_traits>
#include <vector>

namespace TNC {

namespace {

// Eight sub-pixel bits, so each coordinate it yields splits by agg::image_subpixel_shift into a
// whole pixel and a 0 .. 255 fraction.
typedef agg::span_interpolator_linear<agg::trans_affine, 8> ImageInterpolator;

// A span converter run after the sampler: it sets red, green and blue to the grey level of the
// chosen kind and keeps alpha. Kinds outside 1 .. 8, which GreyLevel would treat as luminance,
// leave the span untouched here.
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

// Bilinear sampling of any source format, with transparent black outside the source. The
// weighted sum is rounded (plus 0x8000, then >> 16), which AGG 2.6's own filters leave out.
template <class SourcePixfmt>
class BilinearClipFilter : public agg::span_image_filter<SourcePixfmt, ImageInterpolator> {
    typedef agg::span_image_filter<SourcePixfmt, ImageInterpolator> base;
    typedef typename SourcePixfmt::order_type Order;
    static constexpr int kStep = SourcePixfmt::pix_step;

public:
    typedef agg::rgba8 color_type;

    BilinearClipFilter(SourcePixfmt& source, ImageInterpolator& interpolator) : base(source, interpolator, nullptr) {}

    void generate(agg::rgba8* span, int x, int y, unsigned len)
    {
        // The filter offsets move the start to the sample point, and the whole offsets are taken
        // back per pixel below.
        base::interpolator().begin(x + base::filter_dx_dbl(), y + base::filter_dy_dbl(), len);
        const int maxX = int(base::source().width()) - 1, maxY = int(base::source().height()) - 1;
        for (; len; --len, ++span, ++base::interpolator()) {
            int xh, yh;
            base::interpolator().coordinates(&xh, &yh);
            xh -= base::filter_dx_int();
            yh -= base::filter_dy_int();
            int xl = xh >> agg::image_subpixel_shift, yl = yh >> agg::image_subpixel_shift;
            // A whole position of -1 is still sampled, so its neighbour at 0 fades in at the left
            // or top edge. For example, xh = -64 gives xl = -1 and fx = 192: the column at -1 is
            // skipped, and column 0 adds with weight 192 * (256 - fy), a quarter of coverage lost.
            if (xl < -1 || yl < -1 || xl > maxX || yl > maxY) {
                *span = agg::rgba8(0, 0, 0, 0);
                continue;
            }
            unsigned fx = unsigned(xh) & agg::image_subpixel_mask, fy = unsigned(yh) & agg::image_subpixel_mask;
            // The four weights sum to 65536, so the sum shifted right by 16 is 0 .. 255. The
            // 0x8000 start rounds half up, and 65536 * 255 + 0x8000 still fits an unsigned.
            const unsigned weights[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
            unsigned sum[4] = {0x8000, 0x8000, 0x8000, 0x8000};
            for (int k = 0; k < 4; ++k) {
                int px = xl + (k & 1), py = yl + (k >> 1);
                if (px < 0 || py < 0 || px > maxX || py > maxY)
                    continue;  // transparent black adds nothing
                const agg::int8u* p = base::source().row_ptr(py) + px * kStep;
                sum[0] += weights[k] * p[Order::R];
                sum[1] += weights[k] * p[Order::G];
                sum[2] += weights[k] * p[Order::B];
                // A three-byte source counts as opaque wherever it lies.
                sum[3] += weights[k] * (kStep == 4 ? p[AlphaIndex()] : 255u);
            }
            *span = agg::rgba8(sum[0] >> 16, sum[1] >> 16, sum[2] >> 16, sum[3] >> 16);
        }
    }

private:
    // Three-byte orders have no alpha position.
    static constexpr int AlphaIndex()
    {
        // The zero is never used as an index, since the call above only happens for four-byte
        // pixels; it only lets the function compile for three-byte orders.
        if constexpr (kStep == 4)
            return Order::A;
        else
            return 0;
    }
};

}  // namespace

// Fills the rasterised shape with the source image under the inverse transform, optionally greyed.
// Nothing is drawn for an invalid raster box, a clip box off the target, or an unknown format of
// either buffer.
void renderImage(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                 SurfaceSpanAllocator& spans, int sourceFormat, agg::rendering_buffer& source,
                 const Transform2d& imageInverse, int grayKind, const RECT& clip)
{
    if (!rasterBoxValid(ras))
        return;
    // Arguments in AGG's order: sx, shy, shx, sy, tx, ty.
    agg::trans_affine inverse(imageInverse.sx, imageInverse.shy, imageInverse.shx, imageInverse.sy, imageInverse.tx,
                              imageInverse.ty);
    ImageInterpolator interpolator(inverse);
    WithPixelFormat(format, target, [&](auto& pf) {
        agg::renderer_base<std::decay_t<decltype(pf)>> ren(pf);
        if (!ren.clip_box(clip.left, clip.top, clip.right, clip.bottom))
            return;
        WithPixelFormat(sourceFormat, source, [&](auto& src) {
            BilinearClipFilter<std::decay_t<decltype(src)>> filter(src, interpolator);
            // Kind 0 samples straight through; any other kind goes through the grey converter.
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

// Copies the source, placed at dx, dy, into the target through the blend that colourRowOf applies,
// only when both formats have four-byte pixels. The rectangle is the overlap of target, clip and
// source, with inclusive right and bottom. For example, dx = 10, a source 5 wide and a target 12
// wide give x1 = 10 and x2 = 11, so two columns, if the clip allows.
bool blitImage(int format, agg::rendering_buffer& target, int sourceFormat, agg::rendering_buffer& source, int dx,
               int dy, const RECT& clip)
{
    bool done = false;
    WithPixelFormat(format, target, [&](auto& pf) {
        WithPixelFormat(sourceFormat, source, [&](auto& src) {
            typedef std::decay_t<decltype(src)> Source;
            if constexpr (std::decay_t<decltype(pf)>::pix_width == 4 && Source::pix_width == 4) {
                const int x1 = std::max({0, int(clip.left), dx});
                const int x2 = std::min({int(pf.width()) - 1, int(clip.right), dx + int(src.width()) - 1});
                const int y1 = std::max({0, int(clip.top), dy});
                const int y2 = std::min({int(pf.height()) - 1, int(clip.bottom), dy + int(src.height()) - 1});
                // Each row straight from the source's bytes, through the blend the sampler's
                // spans take (colourRowOf reads the source's channel order itself).
                for (int y = y1; x1 <= x2 && y <= y2; ++y)
                    colourRowOf<std::decay_t<decltype(pf)>, typename Source::order_type>(
                        pf.row_ptr(y) + x1 * 4, unsigned(x2 - x1 + 1), src.row_ptr(y - dy) + (x1 - dx) * 4);
                // Set even when the overlap is empty, so true means the format pair was handled,
                // not that pixels changed.
                done = true;
            }
        });
    });
    return done;
}

}  // namespace TNC
