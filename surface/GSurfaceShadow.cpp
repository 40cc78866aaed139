// Shadows: the blur-and-composite step that ends shadow drawing mode, and the one-call shadow of a
// path, around it or inside its edge.
#include "surface/GSurface.h"

#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "graphics/ShadowInfo.h"
#include "surface/SurfaceBlur.h"
#include "surface/SurfacePixelFormats.h"
#include "surface/SurfaceRenderState.h"

#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>
#include <vector>

namespace TNC {

namespace {

// Composites one shadow pixel (bytes B, G, R, A; premultiplied in effect, being a blend into
// transparent black) under a target pixel of PixFmt, exact to the bit. AGG's premultiplied blender
// rounds differently and skips empty source pixels, where these rules shift every pixel by 8 bits.
template <class PixFmt>
struct ShadowCompositor {
    typedef typename PixFmt::order_type Order;

    // k = 255 - sa; every colour channel c becomes ((c k) >> 8) + s.
    static void Full(agg::int8u* p, const agg::int8u* s) { Mix(p, s, 256, 255 - s[3]); }
    // k = 255 - sa cv / 256; every colour channel c becomes ((cv + 1) s + c k) >> 8.
    static void Covered(agg::int8u* p, const agg::int8u* s, unsigned cv) { Mix(p, s, cv + 1, 255 - s[3] * cv / 256); }

private:
    // Colour channels (t s + c k) >> 8, alpha 255 - (((255 - A) k) >> 8). A blurred shadow pixel
    // keeps its colour at or below its alpha, so nothing exceeds 255; the cap only guards that.
    static void Mix(agg::int8u* p, const agg::int8u* s, unsigned t, unsigned k)
    {
        p[Order::R] = agg::int8u(std::min((t * s[2] + p[Order::R] * k) >> 8, 255u));
        p[Order::G] = agg::int8u(std::min((t * s[1] + p[Order::G] * k) >> 8, 255u));
        p[Order::B] = agg::int8u(std::min((t * s[0] + p[Order::B] * k) >> 8, 255u));
        if constexpr (PixFmt::num_components == 4)
            p[Order::A] = agg::int8u(255 - (((255 - p[Order::A]) * k) >> 8));
    }
};

// A scanline renderer for AGG's render_scanlines: composites the shadow under every pixel the
// rasteriser covers inside the inclusive area, by the coverage rule.
template <class PixFmt>
class ShadowCoverageRenderer {
public:
    // The shadow's pixel (x, y) lies under the target's (x + dx, y + dy); the area is the shadow's.
    ShadowCoverageRenderer(PixFmt& target, agg::rendering_buffer& shadow, const RECT& area, int dx = 0, int dy = 0)
        : target(target), shadow(shadow), area(area), dx(dx), dy(dy)
    {
    }
    void prepare() {}
    template <class Scanline>
    void render(const Scanline& sl)
    {
        int y = sl.y();
        if (y < area.top || y > area.bottom)
            return;
        const agg::int8u* shadowRow = shadow.row_ptr(y);
        auto span = sl.begin();
        for (unsigned n = sl.num_spans(); n; --n, ++span) {
            // A negative length is a run of one coverage value.
            bool run = span->len < 0;
            int x = span->x, len = run ? -span->len : span->len;
            for (int px = std::max(x, int(area.left)); px <= std::min(x + len - 1, int(area.right)); ++px) {
                unsigned cv = run ? span->covers[0] : span->covers[px - x];
                if (cv)
                    ShadowCompositor<PixFmt>::Covered(target.pix_ptr(px + dx, y + dy), shadowRow + px * 4, cv);
            }
        }
    }

private:
    PixFmt& target;
    agg::rendering_buffer& shadow;
    RECT area;
    int dx, dy;
};

// A scanline renderer that writes one colour, unblended, into every pixel of each span whatever
// its coverage, cut to the base renderer's clip box.
template <class BaseRenderer>
class SpanColourCopier {
public:
    SpanColourCopier(BaseRenderer& ren, const agg::rgba8& colour) : ren(ren), colour(colour) {}
    void prepare() {}
    template <class Scanline>
    void render(const Scanline& sl)
    {
        auto span = sl.begin();
        for (unsigned n = sl.num_spans(); n; --n, ++span) {
            int len = span->len < 0 ? -span->len : span->len;
            ren.copy_hline(span->x, sl.y(), span->x + len - 1, colour);
        }
    }

private:
    BaseRenderer& ren;
    agg::rgba8 colour;
};

void ClipRasterizer(SurfaceRasterizer& ras, const RECT& clip)
{
    ras.reset();
    ras.clip_box(clip.left, clip.top, clip.right, clip.bottom);
}

}  // namespace

RECT GSurface::DeviceClipBox() const
{
    double x1 = clipX + viewportX, y1 = clipY + viewportY;
    double x2 = x1 + clipWidth, y2 = y1 + clipHeight;
    if (pixelRatio != 1.0) {
        x1 = std::floor(x1 * pixelRatio);
        y1 = std::floor(y1 * pixelRatio);
        x2 = std::ceil(x2 * pixelRatio);
        y2 = std::ceil(y2 * pixelRatio);
    }
    using UtilsMath::ClampCoord;
    return RECT{ClampCoord(x1), ClampCoord(y1), ClampCoord(x2), ClampCoord(y2)};
}

void GSurface::ConsumeShadowArea(RECT blurred, RECT area, int blurX, int blurY, bool covered)
{
    const LONG fx = shadowFrame.left, fy = shadowFrame.top;
    auto within = [](RECT& r, const RECT& bound) {
        r = RECT{std::max(r.left, bound.left), std::max(r.top, bound.top), std::min(r.right, bound.right),
                 std::min(r.bottom, bound.bottom)};
        return r.left <= r.right && r.top <= r.bottom;
    };
    if (!within(blurred, RECT{0, 0, ShadowFrameWidth() - 1, ShadowFrameHeight() - 1}))
        return;
    agg::rendering_buffer shadowView, target;
    AttachBuffer(shadowView, shadowBuffer, ShadowFrameWidth(), ShadowFrameHeight(), ShadowStride());
    AttachBuffer(target, pixels, width, height, stride);
    blurByFormat(PixelFormatBGRA32, shadowView, blurX, blurY, blurred.left, blurred.top, blurred.right,
                 blurred.bottom);
    const bool shown = within(area, RECT{0, 0, width - 1, height - 1}) &&
                       within(area, RECT{blurred.left + fx, blurred.top + fy, blurred.right + fx, blurred.bottom + fy});
    WithPixelFormat(pixelFormat, target, [&](auto& pf) {
        typedef std::decay_t<decltype(pf)> PixFmt;
        if (!shown)
            return;
        if (covered) {
            const RECT inFrame{area.left - fx, area.top - fy, area.right - fx, area.bottom - fy};
            ShadowCoverageRenderer<PixFmt> composite(pf, shadowView, inFrame, fx, fy);
            agg::render_scanlines(render->ras, render->scanline, composite);
            return;
        }
        for (int y = area.top; y <= area.bottom; ++y) {
            const agg::int8u* s = shadowView.row_ptr(y - fy) + (area.left - fx) * 4;
            for (int x = area.left; x <= area.right; ++x, s += 4)
                ShadowCompositor<PixFmt>::Full(pf.pix_ptr(x, y), s);
        }
    });
    // The buffer is all zeros between uses.
    clearShadowBuffer(blurred.left + fx - viewportX, blurred.top + fy - viewportY, blurred.right - blurred.left,
                      blurred.bottom - blurred.top);
}

void GSurface::BeginShadow(ShadowInfo* s)
{
    if (shadow)
        return;
    SelectShadow(s);
    UtilsRect::SetRectEmpty(&shadowDirtyRect);
}

void GSurface::EndShadow(const PathTransInfo* info)
{
    const RECT& dirty = shadowDirtyRect;
    if (shadow && shadowBuffer && dirty.right > dirty.left && dirty.bottom > dirty.top) {
        if (!pixels)
            return;
        // The touched area is in the frame's pixels, the clip box in the buffer's.
        const LONG fx = shadowFrame.left, fy = shadowFrame.top;
        RECT clip = DeviceClipBox();
        RECT area{std::max(dirty.left + fx, clip.left), std::max(dirty.top + fy, clip.top),
                  std::min(clip.right, dirty.right + fx) - 1, std::min(clip.bottom, dirty.bottom + fy) - 1};
        // Blurred as far as the drawing went (RasterClipBox), composited inside the clip box.
        const BoundRect reach = RasterClipBox();
        RECT blurred{std::max<LONG>(dirty.left, LONG(std::floor(reach.minX))),
                     std::max<LONG>(dirty.top, LONG(std::floor(reach.minY))),
                     std::min<LONG>(dirty.right, LONG(std::ceil(reach.maxX))) - 1,
                     std::min<LONG>(dirty.bottom, LONG(std::ceil(reach.maxY))) - 1};
        bool covered = info && info->path;
        if (covered) {
            // In the frame's pixels, as the silhouette was drawn.
            ClipRasterizer(render->ras, RECT{clip.left - fx, clip.top - fy, clip.right - fx, clip.bottom - fy});
            Transform2d device = DeviceTransform(info->offsetX, info->offsetY);
            ConvertPath(*info->path, info->conv, render->reached, render->bspline, render->curve,
                        [&](auto& source) { addPathClamped(render->ras, source, &device, VecFloat2()); });
            NoteCellsFull("TNC::GSurface::EndShadow");
        }
        ConsumeShadowArea(blurred, area, shadow->blurX, shadow->blurY, covered);
    }
    SelectShadow(nullptr);
}

void GSurface::FillShadow(ShadowInfo* s, const PathTransInfo& info)
{
    if (!pixels || !info.path || !s)
        return;
    // The shape S, and the shape placed by the shadow F: the placement about the path's box first.
    Transform2d shape = BufferTransform(info.offsetX, info.offsetY), placed;
    BoundRect box = info.path->PathBox(0, true);
    shadowPlacementTransform(*s, box.minX, box.minY, box.maxX, box.maxY, placed);
    placed.multiply(shape);
    // A box of zero width or height casts no shadow.
    if (!IsFiniteTransform(placed))
        return;
    const bool inset = s->inset != 0;
    RECT clip = DeviceClipBox();
    clip = RECT{std::max<LONG>(clip.left, 0), std::max<LONG>(clip.top, 0), std::min<LONG>(clip.right, width),
                std::min<LONG>(clip.bottom, height)};
    if (clip.left >= clip.right || clip.top >= clip.bottom)
        return;
    // The silhouette is laid out and blurred in a frame of its own: the clip box widened by the
    // blur's reach, however far the buffer goes. Every pixel composited inside the clip box then
    // sees all of the silhouette within reach, as a paint of the whole window does, and not a
    // silhouette cut at the clip box or at the edge of a buffer that holds the dirty area alone.
    // (Blur radii above 254 act as 254.)
    const int rx = std::min(shadowBlurReach(s->blurX), 254), ry = std::min(shadowBlurReach(s->blurY), 254);
    const int frameX = clip.left - rx, frameY = clip.top - ry;
    const int frameW = clip.right - clip.left + 2 * rx, frameH = clip.bottom - clip.top + 2 * ry;
    shape.tx -= frameX;
    shape.ty -= frameY;
    placed.tx -= frameX;
    placed.ty -= frameY;
    Transform2d& silhouette = inset ? shape : placed;
    // Edges are cut at the frame only for a large shape: cutting moves their ends (see
    // RasterizeWhole), and it narrows the covered box from which the composited area is grown.
    // `vertices` is the box of the vertices the rasteriser reads, in path units: the stored ones,
    // or for a B-spline or a transformed path those of the converted source. Not known, the
    // shape is cut.
    const RECT frame{0, 0, frameW, frameH};
    auto begin = [&](SurfaceRasterizer& ras, const Transform2d& transform, const BoundRect* vertices) {
        ras.reset();
        if (!vertices) {
            ras.clip_box(frame.left, frame.top, frame.right, frame.bottom);
            return;
        }
        BoundRect outline{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        const double xs[4] = {vertices->minX, vertices->maxX, vertices->minX, vertices->maxX};
        const double ys[4] = {vertices->minY, vertices->minY, vertices->maxY, vertices->maxY};
        for (int i = 0; i < 4; ++i) {
            double x = xs[i], y = ys[i];
            transform.transform(&x, &y);
            outline = BoundRect{std::min(outline.minX, x), std::min(outline.minY, y), std::max(outline.maxX, x),
                                std::max(outline.maxY, y)};
        }
        if (RasterizeWhole(outline, BoundRect{0, 0, double(frameW), double(frameH)}))
            ras.reset_clipping();
        else
            ras.clip_box(frame.left, frame.top, frame.right, frame.bottom);
    };
    BoundRect vertices;
    bool measured = PathVertexBox(info, vertices);
    ConvertPath(*info.path, info.conv, render->reached, render->bspline, render->curve, [&](auto& source) {
        if (!measured)
            measured = SourceVertexBox(source, vertices);
        begin(render->ras, silhouette, measured ? &vertices : nullptr);
        addPathClamped(render->ras, source, &silhouette, VecFloat2());
    });
    NoteCellsFull("TNC::GSurface::FillShadow");
    RECT covered;
    if (!rasterBoxValid(render->ras) || !CoveredPixelBox(render->ras, render->scanline, covered))
        return;
    // The covered pixels grown by the blur radii, inside the frame: the whole blurred shadow that
    // can reach the clip box.
    const RECT area{std::max<LONG>(0, covered.left - rx), std::max<LONG>(0, covered.top - ry),
                    std::min<LONG>(frameW - 1, covered.right + rx), std::min<LONG>(frameH - 1, covered.bottom + ry)};
    std::vector<agg::int8u>& scratch = render->shadowFrame;
    const size_t frameStride = size_t(frameW) * 4;
    try {
        if (scratch.size() < frameStride * size_t(frameH))
            scratch.resize(frameStride * size_t(frameH));
    } catch (const std::bad_alloc&) {
        return;
    }
    for (int y = area.top; y <= area.bottom; ++y)
        std::fill_n(&scratch[size_t(y) * frameStride + size_t(area.left) * 4], size_t(area.right - area.left + 1) * 4, 0);
    agg::rendering_buffer shadowView(scratch.data(), unsigned(frameW), unsigned(frameH), int(frameStride));
    renderSolid(PixelFormatBGRA32, shadowView, render->ras, render->scanline, s->colour, area);
    if (inset) {
        // Only the rim where the shape and the placed shape differ keeps the colour.
        SurfaceRasterizer placedRas;
        begin(placedRas, placed, measured ? &vertices : nullptr);
        ConvertPath(*info.path, info.conv, render->reached, render->bspline, render->curve,
                    [&](auto& source) { addPathClamped(placedRas, source, &placed, VecFloat2()); });
        SurfacePixfmtBGRA32 pf(shadowView);
        agg::renderer_base<SurfacePixfmtBGRA32> ren(pf);
        ren.clip_box(area.left, area.top, area.right, area.bottom);
        SpanColourCopier<agg::renderer_base<SurfacePixfmtBGRA32>> clear(ren, agg::rgba8(0, 0, 0, 0));
        agg::render_scanlines(placedRas, render->scanline, clear);
    }
    blurByFormat(PixelFormatBGRA32, shadowView, s->blurX, s->blurY, area.left, area.top, area.right, area.bottom);
    // Composited inside the clip box, over the covered pixels grown by the whole reach of the
    // blur (every pixel of that box is composited, the empty ones too).
    const LONG reachX = shadowBlurReach(s->blurX), reachY = shadowBlurReach(s->blurY);
    const RECT shown{std::max<LONG>(clip.left, covered.left + frameX - reachX),
                     std::max<LONG>(clip.top, covered.top + frameY - reachY),
                     std::min<LONG>(clip.right - 1, covered.right + frameX + reachX),
                     std::min<LONG>(clip.bottom - 1, covered.bottom + frameY + reachY)};
    if (shown.left > shown.right || shown.top > shown.bottom)
        return;
    agg::rendering_buffer target;
    AttachBuffer(target, pixels, width, height, stride);
    static const agg::int8u kNone[4] = {0, 0, 0, 0};
    WithPixelFormat(pixelFormat, target, [&](auto& pf) {
        typedef std::decay_t<decltype(pf)> PixFmt;
        if (inset) {
            const RECT inFrame{shown.left - frameX, shown.top - frameY, shown.right - frameX, shown.bottom - frameY};
            ShadowCoverageRenderer<PixFmt> composite(pf, shadowView, inFrame, frameX, frameY);
            agg::render_scanlines(render->ras, render->scanline, composite);
            return;
        }
        for (int y = shown.top; y <= shown.bottom; ++y) {
            const int fy = y - frameY;
            for (int x = shown.left; x <= shown.right; ++x) {
                const int fx = x - frameX;
                const bool held = fx >= area.left && fx <= area.right && fy >= area.top && fy <= area.bottom;
                ShadowCompositor<PixFmt>::Full(pf.pix_ptr(x, y), held ? shadowView.row_ptr(fy) + fx * 4 : kNone);
            }
        }
    });
}

}  // namespace TNC
