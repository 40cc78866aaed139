// The surface's row fills and gradient spans against AGG's per-pixel renderers and span
// generator over the same blenders: same bytes.
#include "graphics/GradientColors.h"
#include "SurfaceCanvas.h"
#include "surface/SurfaceGradientSpans.h"
#include "surface/SurfaceRectilinear.h"
#include "surface/SurfaceRenderGlue.h"
#include "surface/SurfaceRenderState.h"
#include "surface/SurfaceSolidRows.h"

#include <agg_conv_stroke.h>
#include <agg_ellipse.h>
#include <agg_path_storage.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace TNC;

namespace {

const int kW = 61, kH = 37;

// Two copies of one random picture, top-down or bottom-up, for the fast and the per-pixel path.
struct Pair {
    Pair(int format, bool bottomUp, std::mt19937& rng)
        : rowBytes(kW * BytesPerPixel(format) + 3), fast(size_t(rowBytes) * kH)
    {
        for (auto& b : fast)
            b = uint8_t(rng());
        slow = fast;
        int stride = bottomUp ? -rowBytes : rowBytes;
        AttachBuffer(fastView, fast.data(), kW, kH, stride);
        AttachBuffer(slowView, slow.data(), kW, kH, stride);
    }
    int rowBytes;
    std::vector<uint8_t> fast, slow;
    agg::rendering_buffer fastView, slowView;
};

GColor RandomColour(std::mt19937& rng)
{
    // Opaque, fully transparent and the alphas near the ends are the edge cases of the formulas.
    static const int kAlphas[] = {0, 1, 2, 127, 128, 254, 255, 255};
    int a = rng() % 2 ? kAlphas[rng() % 8] : int(rng() % 256);
    return GColor(uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(a));
}

RECT RandomClip(std::mt19937& rng)
{
    if (rng() % 3 == 0)
        return RECT{0, 0, kW - 1, kH - 1};
    int x1 = int(rng() % kW) - 5, y1 = int(rng() % kH) - 5;
    return RECT{x1, y1, x1 + int(rng() % kW), y1 + int(rng() % kH)};
}

agg::rgba8 ToAgg(const GColor& c) { return agg::rgba8(c.r, c.g, c.b, c.a); }

template <class Scanline>
void RenderPerPixel(int format, agg::rendering_buffer& view, SurfaceRasterizer& ras, Scanline& sl, const GColor& colour,
                    const RECT& clip)
{
    WithPixelFormat(format, view, [&](auto& pf) {
        agg::renderer_base<std::decay_t<decltype(pf)>> ren(pf);
        if (!ren.clip_box(clip.left, clip.top, clip.right, clip.bottom))
            return;
        if constexpr (std::is_same_v<Scanline, agg::scanline_bin>)
            agg::render_scanlines_bin_solid(ras, sl, ren, ToAgg(colour));
        else
            agg::render_scanlines_aa_solid(ras, sl, ren, ToAgg(colour));
    });
}

// Colours with the alphas the blend formulas treat apart (0, 1, 254, 255) often.
std::vector<agg::rgba8> RandomColours(std::mt19937& rng, unsigned n)
{
    std::vector<agg::rgba8> colours(n);
    for (auto& c : colours) {
        GColor g = RandomColour(rng);
        c = ToAgg(g);
    }
    return colours;
}

// A random ellipse, polygon or fractional rectangle, partly outside the buffer at times.
void AddRandomShape(SurfaceRasterizer& ras, std::mt19937& rng)
{
    auto coord = [&](int range) { return int(rng() % (range * 16 + 160)) / 16.0 - 5; };
    switch (rng() % 3) {
    case 0: {
        agg::ellipse e(coord(kW), coord(kH), 1 + coord(kW) / 2, 1 + coord(kH) / 2);
        ras.add_path(e);
        break;
    }
    case 1:
        ras.move_to_d(coord(kW), coord(kH));
        for (int i = 0; i < 6; ++i)
            ras.line_to_d(coord(kW), coord(kH));
        break;
    default: {
        double x1 = coord(kW), y1 = coord(kH), x2 = coord(kW), y2 = coord(kH);
        ras.move_to_d(x1, y1);
        ras.line_to_d(x2, y1);
        ras.line_to_d(x2, y2);
        ras.line_to_d(x1, y2);
        break;
    }
    }
}

// Every format in both row orders, 40 random pictures, colours and clip boxes each; check draws
// on the pair and says whether both copies agree.
template <class Check>
void ForEachCase(std::mt19937& rng, Check&& check)
{
    for (int format = PixelFormatRGB24; format <= PixelFormatARGB32; ++format)
        for (bool bottomUp : {false, true})
            for (int round = 0; round < 40; ++round) {
                Pair p(format, bottomUp, rng);
                GColor colour = RandomColour(rng);
                RECT clip = RandomClip(rng);
                ASSERT_TRUE(check(format, p, colour, clip))
                    << "format " << format << " bottom-up " << bottomUp << " round " << round;
            }
}

}  // namespace

TEST(SurfaceFastPath, RowFillsMatchTheBlenderForEveryLengthAndAlpha)
{
    std::mt19937 rng(1);
    for (int format = PixelFormatRGB24; format <= PixelFormatARGB32; ++format) {
        SCOPED_TRACE(format);
        // Lengths around the 16-pixel blocks; every alpha, so both formulas meet every weight.
        for (int a = 0; a < 256; ++a) {
            Pair p(format, false, rng);
            GColor colour{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(a)};
            unsigned n = 1 + rng() % 50, x = rng() % (kW - n);
            int y = int(rng() % kH);
            WithPixelFormat(format, p.fastView, [&](auto& pf) {
                // Two rows through one filler: the second reuses the blocks the first set up.
                SolidRows<std::decay_t<decltype(pf)>> rows(ToAgg(colour));
                rows.fill(pf, int(x), y, n);
                rows.fill(pf, int(x), (y + 1) % kH, n);
            });
            WithPixelFormat(format, p.slowView, [&](auto& pf) {
                pf.blend_hline(int(x), y, n, ToAgg(colour), agg::cover_full);
                pf.blend_hline(int(x), (y + 1) % kH, n, ToAgg(colour), agg::cover_full);
            });
            ASSERT_EQ(p.fast, p.slow) << "alpha " << a << " length " << n;
        }
    }
}

TEST(SurfaceFastPath, ShapesMatchThePerPixelRenderer)
{
    std::mt19937 rng(2);
    SurfaceRasterizer ras;
    agg::scanline_p8 sl;
    agg::scanline_bin bin;
    ForEachCase(rng, [&](int format, Pair& p, const GColor& colour, const RECT& clip) {
        bool aliased = rng() % 4 == 0;
        ras.reset();
        AddRandomShape(ras, rng);
        // The rasteriser keeps its cells, so both renderers sweep the same coverage.
        if (aliased) {
            renderSolidAliased(format, p.fastView, ras, bin, colour, clip);
            RenderPerPixel(format, p.slowView, ras, bin, colour, clip);
        } else {
            renderSolid(format, p.fastView, ras, sl, colour, clip);
            RenderPerPixel(format, p.slowView, ras, sl, colour, clip);
        }
        return p.fast == p.slow;
    });
}

TEST(SurfaceFastPath, BoxesMatchThePerPixelRenderer)
{
    std::mt19937 rng(3);
    ForEachCase(rng, [&](int format, Pair& p, const GColor& colour, const RECT& clip) {
        // Corners anywhere around the buffer, left and right either way round.
        RECT box{int(rng() % (kW + 20)) - 10, int(rng() % (kH + 20)) - 10, int(rng() % (kW + 20)) - 10,
                 int(rng() % (kH + 20)) - 10};
        fillSolidBox(format, p.fastView, box, colour, clip);
        WithPixelFormat(format, p.slowView, [&](auto& pf) {
            agg::renderer_base<std::decay_t<decltype(pf)>> ren(pf);
            if (!ren.clip_box(clip.left, clip.top, clip.right, clip.bottom))
                return;
            int x1 = std::min(box.left, box.right - 1), x2 = std::max(box.left, box.right - 1);
            for (int y = box.top; y < box.bottom; ++y)
                ren.blend_hline(x1, y, x2, ToAgg(colour), agg::cover_full);
        });
        return p.fast == p.slow;
    });
}

TEST(SurfaceFastPath, ColourRowsMatchTheBlenderForEveryLength)
{
    std::mt19937 rng(4);
    for (int format = PixelFormatRGB24; format <= PixelFormatARGB32; ++format) {
        SCOPED_TRACE(format);
        for (int round = 0; round < 200; ++round) {
            Pair p(format, false, rng);
            unsigned n = 1 + rng() % 50, x = rng() % (kW - n);
            int y = int(rng() % kH);
            std::vector<agg::rgba8> colours = RandomColours(rng, n);
            WithPixelFormat(format, p.fastView, [&](auto& pf) {
                typedef std::decay_t<decltype(pf)> PixFmt;
                colourRow<PixFmt>(pf.row_ptr(y) + x * PixFmt::pix_width, n, colours.data());
            });
            WithPixelFormat(format, p.slowView, [&](auto& pf) {
                pf.blend_color_hspan(int(x), y, n, colours.data(), nullptr, agg::cover_full);
            });
            ASSERT_EQ(p.fast, p.slow) << "round " << round << " length " << n;
        }
    }
}

namespace {

// The ramp as AGG's span gradient reads it, one virtual lookup a pixel.
struct RampReference {
    const GradientColors& ramp;
    double opacity;
    unsigned size() const { return ramp.Size(); }
    agg::rgba8 operator[](unsigned i) const
    {
        GColor c = ramp[i];
        return agg::rgba8(c.r, c.g, c.b, agg::int8u(int(c.a * opacity)));
    }
};

template <class Function>
void RenderGradientReference(int format, agg::rendering_buffer& view, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                             const RampReference& colours, const agg::trans_affine& inverse, const RECT& clip)
{
    agg::trans_affine m = inverse;
    GradientInterpolator interpolator(m);
    Function function;
    agg::span_gradient<agg::rgba8, GradientInterpolator, Function, const RampReference> span(interpolator, function,
                                                                                             colours, 0, 100);
    SurfaceSpanAllocator spans;
    WithPixelFormat(format, view, [&](auto& pf) {
        agg::renderer_base<std::decay_t<decltype(pf)>> ren(pf);
        if (ren.clip_box(clip.left, clip.top, clip.right, clip.bottom))
            agg::render_scanlines_aa(ras, sl, ren, spans, span);
    });
}

// A ramp of unrelated colours, so that any index off by one shows.
class NoiseRamp : public GradientColors {
public:
    NoiseRamp(std::mt19937& rng, unsigned size)
    {
        for (unsigned i = 0; i < size; ++i)
            colours.push_back(RandomColour(rng));
    }
    void SetColorsSize(int) override {}
    unsigned Size() const override { return unsigned(colours.size()); }
    GColor operator[](unsigned i) const override { return colours[i]; }
    GColor GetColor(double) const override { return GColor(); }

private:
    std::vector<GColor> colours;
};

// Noise; stops ramps built, unbuilt, or resized after the build (a table shorter than the ramp);
// a two-colour ramp computed per entry.
std::unique_ptr<GradientColors> RandomRamp(std::mt19937& rng)
{
    if (rng() % 3 == 0)
        return std::make_unique<NoiseRamp>(rng, 1 + rng() % 400);
    if (rng() % 5 == 0)
        return std::make_unique<GradientLinearColors>(RandomColour(rng), RandomColour(rng));
    auto ramp = std::make_unique<GradientStopsColors>();
    ramp->SetColorsSize(1 + int(rng() % 400));
    for (int i = 0, n = 1 + int(rng() % 3); i < n; ++i)
        ramp->AddColor((rng() % 101) / 100.0, RandomColour(rng));
    if (rng() % 6)
        ramp->BuildLutColorBuffer();
    if (rng() % 6 == 0)
        ramp->SetColorsSize(1 + int(rng() % 400));
    return ramp;
}

}  // namespace

TEST(SurfaceFastPath, GradientsMatchAggsSpanGradient)
{
    std::mt19937 rng(5);
    SurfaceRasterizer ras;
    agg::scanline_p8 sl;
    SurfaceSpanAllocator spans;
    std::vector<GColor> scratch;
    ForEachCase(rng, [&](int format, Pair& p, const GColor&, const RECT& clip) {
        int kind = 1 + int(rng() % 3);
        std::unique_ptr<GradientColors> ramp = RandomRamp(rng);
        double opacity = rng() % 2 ? 1.0 : (rng() % 256) / 255.0;
        // Gradient space is 0-100; rotated, sheared and scaled, at times by far, at times by little.
        auto unit = [&] { return (int(rng() % 2001) - 1000) / 500.0; };
        agg::trans_affine m(unit() * 40, unit() * 10, unit() * 10, unit() * 40, unit() * 30, unit() * 30);
        if (rng() % 3 == 0)
            m.shx = 0;  // rows repeat their colours: a linear gradient reuses them
        if (std::fabs(m.determinant()) < 1e-3)
            m = agg::trans_affine_scaling(0.7);
        agg::trans_affine inverse = ~m;
        Transform2d inverseT(inverse.sx, inverse.shy, inverse.shx, inverse.sy, inverse.tx, inverse.ty);
        ras.reset();
        AddRandomShape(ras, rng);
        renderGradient(format, p.fastView, ras, sl, spans, scratch, kind, *ramp, opacity, inverseT, clip);
        RampReference colours{*ramp, opacity};
        if (kind == 1)
            RenderGradientReference<agg::gradient_x>(format, p.slowView, ras, sl, colours, inverse, clip);
        else if (kind == 2)
            RenderGradientReference<agg::gradient_radial>(format, p.slowView, ras, sl, colours, inverse, clip);
        else
            RenderGradientReference<GradientConicSweep>(format, p.slowView, ras, sl, colours, inverse, clip);
        return p.fast == p.slow;
    });
}

// Stroked rectangles and lines with miter joins, and filled rectangles, under axis-aligned
// transforms, at fractional positions, widths and rasteriser clip boxes: the bands give every
// pixel the rasteriser's coverage.
TEST(SurfaceFastPath, RectilinearStrokesMatchTheRasteriser)
{
    std::mt19937 rng(6);
    SurfaceRasterizer ras;
    agg::scanline_p8 sl;
    int banded = 0, cases = 0;
    ForEachCase(rng, [&](int format, Pair& p, const GColor& colour, const RECT& clip) {
        // Sixteenths of a pixel at times, any fraction at others.
        auto coord = [&](int range) {
            double v = int(rng() % unsigned(range * 16 + 160)) / 16.0 - 5;
            return rng() % 2 ? v : v + (rng() % 1000) / 997.0;
        };
        agg::path_storage path;
        double x1 = coord(kW), y1 = coord(kH), x2 = coord(kW), y2 = coord(kH);
        path.move_to(x1, y1);
        if (rng() % 4 == 0) {
            path.line_to(rng() % 2 ? x2 : x1, rng() % 2 ? y1 : y2);  // an open line, with caps
        } else {
            path.line_to(x2, y1);
            path.line_to(x2, y2);
            path.line_to(x1, y2);
            path.close_polygon();
        }
        agg::conv_stroke<agg::path_storage> stroke(path);
        stroke.width(0.25 + (rng() % 40) / 8.0);
        stroke.line_join(agg::miter_join);
        stroke.miter_limit(4.0);
        stroke.line_cap(rng() % 2 ? agg::butt_cap : agg::square_cap);
        double sx = (rng() % 2 ? 1 : -1) * (0.5 + (rng() % 8) / 4.0),
               sy = (rng() % 2 ? 1 : -1) * (0.5 + (rng() % 8) / 4.0);
        Transform2d m(sx, 0, 0, sy, sx < 0 ? kW : 0, sy < 0 ? kH : 0);
        double cx1 = coord(kW), cy1 = coord(kH), cx2 = coord(kW), cy2 = coord(kH);

        // The stroke's outline, or at times the path itself filled.
        auto compare = [&](auto& source) {
            RectilinearOutline outline;
            ++cases;
            if (!collectRectilinear(source, &m, outline))
                return true;  // a reverted inner join is slanted: the rasteriser draws it
            ++banded;
            clipRectilinear(outline, cx1, cy1, cx2, cy2);
            renderRectilinear(format, p.fastView, outline, colour, clip);

            ras.reset();
            ras.clip_box(cx1, cy1, cx2, cy2);
            TransformedSource<std::decay_t<decltype(source)>> transformed(source, m);
            ras.add_path(transformed);
            renderSolid(format, p.slowView, ras, sl, colour, clip);
            return p.fast == p.slow;
        };
        return rng() % 5 ? compare(stroke) : compare(path);
    });
    EXPECT_GT(banded, cases * 3 / 4) << "most of these strokes are rectilinear";
}

// An image drawn one to one at whole pixels: the rows blended straight from it against the
// bilinear sampler over the same rectangle, every four-byte format both ways, random pixels
// (any alpha, with runs of transparent and opaque ones), offsets partly off the buffer and clips.
TEST(SurfaceFastPath, ImageBlitsMatchTheSampler)
{
    std::mt19937 rng(5);
    SurfaceRasterizer ras;
    agg::scanline_p8 sl;
    SurfaceSpanAllocator spans;
    const int fourByte[] = {PixelFormatRGBA32, PixelFormatBGRA32, PixelFormatABGR32, PixelFormatARGB32};
    ForEachCase(rng, [&](int format, Pair& p, const GColor&, const RECT& clip) {
        const int sourceFormat = fourByte[rng() % 4];
        const int w = 1 + int(rng() % 40), h = 1 + int(rng() % 30);
        std::vector<uint8_t> image(size_t(w) * h * 4);
        for (auto& b : image)
            b = uint8_t(rng());
        // Most rounds lay runs of transparent and opaque pixels over the random ones, as a heat
        // map or an icon has: the blit skips the one and copies the other four pixels at a time.
        const int alphaAt = sourceFormat == PixelFormatABGR32 || sourceFormat == PixelFormatARGB32 ? 0 : 3;
        for (size_t i = 0, n = image.size() / 4; rng() % 4 && i < n;) {
            const size_t run = std::min<size_t>(n - i, 1 + rng() % 12);
            const int kind = int(rng() % 3);  // transparent, opaque, or left random
            for (size_t k = i; k < i + run && kind < 2; ++k)
                image[k * 4 + alphaAt] = kind ? 255 : 0;
            i += run;
        }
        agg::rendering_buffer source;
        AttachBuffer(source, image.data(), w, h, w * 4);
        const int dx = int(rng() % (kW + 10)) - 10, dy = int(rng() % (kH + 10)) - 10;
        const bool blitted = blitImage(format, p.fastView, sourceFormat, source, dx, dy, clip);
        if (BytesPerPixel(format) != 4)
            return !blitted && p.fast == p.slow;  // three-byte targets take the sampler
        ras.reset();
        ras.clip_box(clip.left, clip.top, clip.right + 1.0, clip.bottom + 1.0);
        ras.move_to_d(dx, dy);
        ras.line_to_d(dx + w, dy);
        ras.line_to_d(dx + w, dy + h);
        ras.line_to_d(dx, dy + h);
        renderImage(format, p.slowView, ras, sl, spans, sourceFormat, source, Transform2d(1, 0, 0, 1, -dx, -dy), 0,
                    clip);
        return blitted && p.fast == p.slow;
    });
}

// Many stamps of one coverage mask in one call (banded, SIMD rows in the four-byte formats)
// against one BlendCoverageMask call a stamp, in every format and row order: the same bytes,
// with clip boxes cutting the marks, an origin, marks overlapping (their order shows), masks of
// several sizes with empty rows, every cover value, the alphas at the ends of the blend, and a
// buffer tall enough for several bands.
TEST(SurfaceFastPath, MaskStampsAtManyPointsMatchOneStampAPoint)
{
    struct Case {
        int maskW, maskH, alpha;
        RECT clip;  // x, y, width, height of the clip box
        POINT origin;
    };
    const Case cases[] = {
        {10, 10, 200, {0, 0, 600, 240}, {0, 0}},   // the scatter marks' mask and alpha
        {16, 16, 255, {37, 11, 500, 200}, {0, 0}}, // opaque: full covers are copied
        {1, 1, 1, {0, 0, 600, 240}, {-3, 5}},       // one pixel, the faintest alpha
        {33, 7, 128, {300, 100, 1, 90}, {7, -9}},   // a clip one pixel wide
        {68, 68, 254, {-20, -20, 700, 300}, {0, 0}}, // marks across two bands
        {5, 9, 0, {0, 0, 600, 240}, {0, 0}},        // transparent: nothing
    };
    std::mt19937 rng(58);
    for (int format = PixelFormatRGB24; format <= PixelFormatARGB32; ++format)
        for (bool bottomUp : {false, true})
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "format " << format << " bottom-up " << bottomUp << " mask "
                                                << c.maskW << "x" << c.maskH << " alpha " << c.alpha);
                SurfaceCanvas many(format, bottomUp, 600, 240), one(format, bottomUp, 600, 240);
                for (size_t i = 0; i < many.memory.size(); ++i)
                    many.memory[i] = uint8_t((i * 2654435761u) >> 13);
                one.memory = many.memory;
                std::vector<uint8_t> covers(size_t(c.maskW) * size_t(c.maskH));
                for (size_t i = 0; i < covers.size(); ++i)
                    covers[i] = i < 256 && c.maskW * c.maskH >= 256 ? uint8_t(i)
                                : rng() % 4 == 0                     ? 0
                                : rng() % 4 == 0                     ? 255
                                                                     : uint8_t(rng());
                if (c.maskH > 2)  // an empty row
                    std::fill_n(covers.begin() + c.maskW, c.maskW, 0);
                std::vector<POINT> points;
                for (int i = 0; i < 400; ++i)
                    points.push_back(i % 7 == 3 ? points.back()  // the same place again
                                                : POINT{LONG(rng() % 680) - 40, LONG(rng() % 320) - 40});
                const GColor colour{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(c.alpha)};
                for (SurfaceCanvas* s : {&many, &one}) {
                    s->surface.SetClipBox(c.clip.left, c.clip.top, c.clip.right, c.clip.bottom, false);
                    s->surface.SetViewportOrg(c.origin.x, c.origin.y);
                }
                ASSERT_TRUE(many.surface.BlendCoverageMaskAt(points.data(), points.size(), covers.data(), c.maskW,
                                                             c.maskH, colour));
                for (const POINT& p : points)
                    ASSERT_TRUE(one.surface.BlendCoverageMask(p.x, p.y, covers.data(), c.maskW, c.maskH, colour));
                ASSERT_TRUE(many.memory == one.memory);
            }
}
