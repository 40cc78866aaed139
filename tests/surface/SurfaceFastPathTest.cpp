// The surface's row fills against AGG's per-pixel renderers over the same blenders: same bytes.
#include "surface/SurfaceRenderGlue.h"
#include "surface/SurfaceSolidRows.h"

#include <agg_ellipse.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>

#include <gtest/gtest.h>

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
void RenderPerPixel(int format, agg::rendering_buffer& view, SurfaceRasterizer& ras, Scanline& sl,
                    const GColor& colour, const RECT& clip)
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
            WithPixelFormat(format, p.fastView, [&](auto& pf) { solidRow(pf, x, y, n, ToAgg(colour)); });
            WithPixelFormat(format, p.slowView,
                            [&](auto& pf) { pf.blend_hline(x, y, n, ToAgg(colour), agg::cover_full); });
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
