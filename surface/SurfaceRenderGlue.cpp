#include "surface/SurfaceRenderGlue.h"

#include "surface/SurfaceSolidRows.h"

#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>

#include <algorithm>
#include <cstdlib>
#include <type_traits>

namespace TNC {

namespace {

agg::rgba8 ToAgg(const GColor& c) { return agg::rgba8(c.r, c.g, c.b, c.a); }

// A base renderer limited to the buffer and then to the clip box; false when nothing is left.
template <class PixFmt>
bool ClipRenderer(agg::renderer_base<PixFmt>& ren, const RECT& clip)
{
    return ren.clip_box(clip.left, clip.top, clip.right, clip.bottom);
}

// Glyph rows are expanded into this many covers at a time; wider glyphs go in chunks.
constexpr int kGlyphSpan = 64;

}  // namespace

// Pixels x1..x2 of row y at full coverage, cut to the renderer's clip box.
template <class PixFmt>
void SolidHline(agg::renderer_base<PixFmt>& ren, SolidRows<PixFmt>& rows, int x1, int x2, int y)
{
    if (y < ren.ymin() || y > ren.ymax())
        return;
    x1 = std::max(x1, ren.xmin());
    x2 = std::min(x2, ren.xmax());
    if (x1 <= x2)
        rows.fill(ren.ren(), x1, y, unsigned(x2 - x1 + 1));
}

// The scanline loop of AGG's solid renderers, with runs at full coverage (the inside of every
// shape, and every run of an aliased one) sent to the row fills.
template <class Scanline>
void RenderSolidScanlines(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, Scanline& sl,
                          const GColor& colour, const RECT& clip)
{
    if (!rasterBoxValid(ras))
        return;
    agg::rgba8 c = ToAgg(colour);
    WithPixelFormat(format, target, [&](auto& pf) {
        typedef std::decay_t<decltype(pf)> PixFmt;
        agg::renderer_base<PixFmt> ren(pf);
        if (!ClipRenderer(ren, clip))
            return;
        SolidRows<PixFmt> rows(c);
        sweepSpans(pf, ren, ras, sl, [&](int y, const typename Scanline::span& span) {
            int x = span.x;
            if constexpr (std::is_same_v<Scanline, agg::scanline_bin>) {
                SolidHline(ren, rows, x, x + std::abs(int(span.len)) - 1, y);
            } else if (span.len > 0) {
                ren.blend_solid_hspan(x, y, unsigned(span.len), c, span.covers);
            } else if (*span.covers == agg::cover_full) {
                SolidHline(ren, rows, x, x - span.len - 1, y);
            } else {
                ren.blend_hline(x, y, unsigned(x - span.len - 1), c, *span.covers);
            }
        });
    });
}

void renderSolid(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                 const GColor& colour, const RECT& clip)
{
    RenderSolidScanlines(format, target, ras, sl, colour, clip);
}

void renderSolidAliased(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_bin& sl,
                        const GColor& colour, const RECT& clip)
{
    RenderSolidScanlines(format, target, ras, sl, colour, clip);
}

void fillSolidBox(int format, agg::rendering_buffer& target, const RECT& box, const GColor& colour, const RECT& clip)
{
    if (colour.a == 0)
        return;
    int x1 = std::min(box.left, box.right - 1), x2 = std::max(box.left, box.right - 1);
    WithPixelFormat(format, target, [&](auto& pf) {
        typedef std::decay_t<decltype(pf)> PixFmt;
        agg::renderer_base<PixFmt> ren(pf);
        if (!ClipRenderer(ren, clip))
            return;
        SolidRows<PixFmt> rows(ToAgg(colour));
        int y1 = std::max<int>(box.top, ren.ymin()), y2 = std::min<int>(box.bottom - 1, ren.ymax());
        RowPrefetch<PixFmt> prefetch(pf, std::max(x1, ren.xmin()), std::min(x2, ren.xmax()), y1, y2);
        for (int y = y1; y <= y2; ++y) {
            prefetch.drawing(y);
            SolidHline(ren, rows, x1, x2, y);
        }
    });
}

void glyphRasterByFormat(int format, int x, int y, const GRasterGlyph& glyph, agg::rendering_buffer& target,
                         const GColor& colour, const RECT& clip)
{
    int width = int(glyph.width), height = int(glyph.height);
    const unsigned char* rows = glyph.Bits();
    if (!rows || width <= 0 || height <= 0 || colour.a == 0)
        return;
    int rowBytes = (width + 7) / 8;
    WithPixelFormat(format, target, [&](auto& pf) {
        agg::renderer_base<std::decay_t<decltype(pf)>> ren(pf);
        if (!ClipRenderer(ren, clip))
            return;
        agg::int8u covers[kGlyphSpan];
        for (int k = 0; k < height; ++k) {
            int py = y - height + k;
            if (py < ren.ymin() || py > ren.ymax())
                continue;
            const unsigned char* bits = rows + k * rowBytes;
            for (int cx = 0; cx < width; cx += kGlyphSpan) {
                int n = std::min(kGlyphSpan, width - cx);
                for (int i = 0; i < n; ++i) {
                    int bit = cx + i;
                    covers[i] = (bits[bit >> 3] & (0x80 >> (bit & 7))) ? agg::cover_full : 0;
                }
                int x0 = x + cx;
                int from = std::max(x0, ren.xmin()), to = std::min(x0 + n - 1, ren.xmax());
                if (from <= to)
                    pf.blend_solid_hspan(from, py, unsigned(to - from + 1), ToAgg(colour), covers + (from - x0));
            }
        }
    });
}

void coverageMaskByFormat(int format, int x, int y, const uint8_t* covers, int w, int h,
                          agg::rendering_buffer& target, const GColor& colour, const RECT& clip)
{
    if (!covers || w <= 0 || h <= 0 || colour.a == 0)
        return;
    WithPixelFormat(format, target, [&](auto& pf) {
        agg::renderer_base<std::decay_t<decltype(pf)>> ren(pf);
        if (!ClipRenderer(ren, clip))
            return;
        const int from = std::max(x, ren.xmin()), to = std::min(x + w - 1, ren.xmax());
        if (from > to)
            return;
        const agg::rgba8 c = ToAgg(colour);
        for (int k = std::max(0, ren.ymin() - y); k < h && y + k <= ren.ymax(); ++k) {
            const uint8_t* row = covers + size_t(k) * size_t(w) + (from - x);
            // Only the covered part of the row, as the rasteriser's spans would give it.
            int a = 0, b = to - from;
            while (a <= b && row[a] == 0)
                ++a;
            while (b >= a && row[b] == 0)
                --b;
            if (a <= b)
                pf.blend_solid_hspan(from + a, y + k, unsigned(b - a + 1), c, row + a);
        }
    });
}

bool attachSubRect(agg::rendering_buffer& view, int bytesPerPixel, int x1, int y1, int x2, int y2)
{
    x2 = std::min(x2, int(view.width()) - 1);
    y2 = std::min(y2, int(view.height()) - 1);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    if (x1 > x2 || y1 > y2)
        return false;
    int stride = view.stride();
    // The new lowest address is the rectangle's first row in memory: its top row for a
    // top-down view, its bottom row for a bottom-up one.
    agg::int8u* lowest = view.row_ptr(stride >= 0 ? y1 : y2) + x1 * bytesPerPixel;
    view.attach(lowest, unsigned(x2 - x1 + 1), unsigned(y2 - y1 + 1), stride);
    return true;
}

}  // namespace TNC
