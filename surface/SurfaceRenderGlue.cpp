#include "surface/SurfaceRenderGlue.h"

#include "surface/SurfaceSolidRows.h"

#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <type_traits>
#include <utility>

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

namespace {

// The rasteriser keeps its cells to itself. An explicit instantiation may name a private member
// (access is not checked there), and this one hands out a pointer to the rasteriser's cells.
struct CellsOfRasterizer {
    typedef agg::rasterizer_cells_aa<agg::cell_aa> SurfaceRasterizer::*type;
    friend type CellsMember(CellsOfRasterizer);
};

template <class Tag, typename Tag::type Member>
struct ExposeMember {
    friend typename Tag::type CellsMember(Tag) { return Member; }
};

template struct ExposeMember<CellsOfRasterizer, &SurfaceRasterizer::m_outline>;

// AGG's default: at most 1024 blocks of 4096 cells.
constexpr unsigned kRasterCells = 1024u * 4096u;

}  // namespace

bool rasterCellsFull(const SurfaceRasterizer& ras)
{
    return (ras.*CellsMember(CellsOfRasterizer())).total_cells() >= kRasterCells;
}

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

namespace {

// The rows of a band of marks fill about this many bytes: well inside a core's own cache.
constexpr unsigned kBandBytes = 256 * 1024;
// Marks banded together; it bounds the lists a call builds.
constexpr size_t kMarksAtOnce = size_t(1) << 16;

#if defined(__SSE2__)
// One covered row of a mask blended into a four-byte format with SSE2, two pixels a step: the
// toolkit's blend (SurfacePixelFormats.h) to the bit, alpha channel and the copy of an opaque
// colour at full cover included. A scatter plot blends millions of such pixels a frame, and the
// blender's byte-at-a-time arithmetic costs a few times what memory does. The colour's
// arithmetic shift is done on magnitudes, in 16-bit lanes:
//   (d * a) >> 8  =  d >= 0 ? (|d| a) >> 8 : -((|d| a + 255) >> 8),   |d| a <= 255 * 255.
class CoverRowBlend {
public:
    // `colour` in the format's byte order; `alphaByte` where the format keeps its alpha.
    CoverRowBlend(const uint8_t (&colour)[4], int alphaByte, unsigned alpha)
    {
        m_colour = _mm_setr_epi16(colour[0], colour[1], colour[2], colour[3], colour[0], colour[1], colour[2],
                                  colour[3]);
        const short lane[4] = {short(alphaByte == 0 ? -1 : 0), short(alphaByte == 1 ? -1 : 0),
                               short(alphaByte == 2 ? -1 : 0), short(alphaByte == 3 ? -1 : 0)};
        m_alphaLanes = _mm_setr_epi16(lane[0], lane[1], lane[2], lane[3], lane[0], lane[1], lane[2], lane[3]);
        m_alphaValue = alpha;
        m_opaque = alpha == 255;
    }

    // The weight of each cover, ((cover + 1) * alpha) >> 8, four times a pixel: a mask's
    // weights are worked out once for all its stamps.
    std::vector<uint16_t> Weights(const uint8_t* covers, size_t count) const
    {
        std::vector<uint16_t> weights(count * 4);
        for (size_t i = 0; i < count; ++i)
            std::fill_n(weights.begin() + ptrdiff_t(i * 4), 4, uint16_t(((covers[i] + 1u) * m_alphaValue) >> 8));
        return weights;
    }

    // `count` pixels under their weights (four a pixel, as Weights gives them).
    void Blend(uint8_t* pixels, const uint16_t* weights, unsigned count) const
    {
        for (; count >= 2; count -= 2, pixels += 8, weights += 8) {
            const __m128i c = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels)), Zero());
            const __m128i out = Pixels(c, _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights)));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(out, out));
        }
        if (count) {
            uint32_t one;
            std::memcpy(&one, pixels, 4);
            const __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(one)), Zero());
            const __m128i out = Pixels(c, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights)));
            one = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
            std::memcpy(pixels, &one, 4);
        }
    }

private:
    static __m128i Zero() { return _mm_setzero_si128(); }

    // Two pixels, four 16-bit channels each, under the weights a'.
    __m128i Pixels(__m128i c, __m128i a) const
    {
        // Colour: c + (((s - c) * a') >> 8).
        const __m128i negative = _mm_cmpgt_epi16(c, m_colour);
        const __m128i magnitude = _mm_sub_epi16(_mm_max_epi16(c, m_colour), _mm_min_epi16(c, m_colour));
        const __m128i scaled = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(magnitude, a), _mm_and_si128(negative, _mm_set1_epi16(255))), 8);
        const __m128i colour = _mm_add_epi16(c, _mm_sub_epi16(_mm_xor_si128(scaled, negative), negative));
        // Alpha: A + a' - ((A * a' + 255) >> 8).
        const __m128i covered =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(c, a), _mm_set1_epi16(255)), 8);
        const __m128i alpha = _mm_sub_epi16(_mm_add_epi16(c, a), covered);
        __m128i out = _mm_or_si128(_mm_and_si128(m_alphaLanes, alpha), _mm_andnot_si128(m_alphaLanes, colour));
        if (m_opaque) {
            // An opaque colour at full cover (the only cover weighing 255) is copied, not blended.
            const __m128i full = _mm_cmpeq_epi16(a, _mm_set1_epi16(255));
            out = _mm_or_si128(_mm_and_si128(full, m_colour), _mm_andnot_si128(full, out));
        }
        return out;
    }

    __m128i m_colour, m_alphaLanes;
    unsigned m_alphaValue;
    bool m_opaque;
};
#endif

}  // namespace

void coverageMaskAtPointsByFormat(int format, const POINT* points, size_t count, int dx, int dy,
                                  const uint8_t* covers, int w, int h, agg::rendering_buffer& target,
                                  const GColor& colour, const RECT& clip)
{
    if (!points || count == 0 || !covers || w <= 0 || h <= 0 || colour.a == 0)
        return;
    // The first and last covered column of each mask row (first > last for an empty row). Zero
    // covers change no byte, so blending only these is what the single stamp does.
    std::vector<std::pair<int, int>> spans(size_t(h), {0, -1});
    for (int k = 0; k < h; ++k) {
        const uint8_t* row = covers + size_t(k) * size_t(w);
        int a = 0, b = w - 1;
        while (a <= b && row[a] == 0)
            ++a;
        while (b >= a && row[b] == 0)
            --b;
        spans[size_t(k)] = {a, b};
    }
    WithPixelFormat(format, target, [&](auto& pf) {
        using PixFmt = std::decay_t<decltype(pf)>;
        agg::renderer_base<PixFmt> ren(pf);
        if (!ClipRenderer(ren, clip))
            return;
        // Calls row(k, y, from, to, x) for every mask row of the mark at p that lies in buffer
        // rows top .. bottom and is covered inside the clip box, with the buffer row and the
        // columns it covers there.
        auto forEachRow = [&](const POINT& p, int top, int bottom, auto&& row) {
            const int x = p.x + dx, y = p.y + dy;
            for (int k = std::max(0, top - y); k < h && y + k <= bottom; ++k) {
                const std::pair<int, int>& span = spans[size_t(k)];
                const int from = std::max(x + span.first, ren.xmin()), to = std::min(x + span.second, ren.xmax());
                if (from <= to)
                    row(k, y + k, from, to, x);
            }
        };
        // The marks go band by band down the clip box, each band a slice of rows that stays in
        // the nearest caches while every mark touching it is blended there, in the marks' order.
        // Each pixel lies in one band, so it sees its blends in the same order as when the marks
        // go one after another: the same bytes, without fetching rows scattered all over the
        // buffer again and again.
        const int top = ren.ymin(), bottom = ren.ymax();
        const int bandRows = std::max(8, int(kBandBytes / std::max(1u, unsigned(std::abs(target.stride())))));
        const size_t bands = size_t((bottom - top) / bandRows + 1);
        std::vector<uint32_t> first(bands + 1), listed;
        auto stamp = [&](auto&& blendRow) {
            for (size_t done = 0; done < count; done += kMarksAtOnce) {
                const POINT* marks = points + done;
                const size_t n = std::min(count - done, kMarksAtOnce);
                // The bands each mark touches, counted, then the marks listed band by band.
                auto bandsOf = [&](const POINT& p, size_t& b0, size_t& b1) {
                    const int x = p.x + dx, y = p.y + dy;
                    const int y0 = std::max(y, top), y1 = std::min(y + h - 1, bottom);
                    if (y0 > y1 || x > ren.xmax() || x + w - 1 < ren.xmin())
                        return false;
                    b0 = size_t((y0 - top) / bandRows);
                    b1 = size_t((y1 - top) / bandRows);
                    return true;
                };
                std::fill(first.begin(), first.end(), 0);
                size_t b0 = 0, b1 = 0;
                for (size_t i = 0; i < n; ++i)
                    if (bandsOf(marks[i], b0, b1))
                        for (size_t b = b0; b <= b1; ++b)
                            ++first[b + 1];
                for (size_t b = 0; b < bands; ++b)
                    first[b + 1] += first[b];
                listed.resize(first[bands]);
                std::vector<uint32_t> next(first.begin(), first.end() - 1);
                for (size_t i = 0; i < n; ++i)
                    if (bandsOf(marks[i], b0, b1))
                        for (size_t b = b0; b <= b1; ++b)
                            listed[next[b]++] = uint32_t(i);
                for (size_t b = 0; b < bands; ++b) {
                    const int rowTop = top + int(b) * bandRows, rowBottom = std::min(bottom, rowTop + bandRows - 1);
                    for (uint32_t j = first[b]; j < first[b + 1]; ++j)
                        forEachRow(marks[listed[j]], rowTop, rowBottom, [&](int k, int y, int from, int to, int x) {
                            blendRow(from, y, covers + size_t(k) * size_t(w) + (from - x), unsigned(to - from + 1));
                        });
                }
            }
        };
#if defined(__SSE2__)
        if constexpr (PixFmt::pix_width == 4) {
            using Order = typename PixFmt::order_type;
            uint8_t bytes[4];
            bytes[Order::R] = colour.r;
            bytes[Order::G] = colour.g;
            bytes[Order::B] = colour.b;
            bytes[Order::A] = colour.a;
            const CoverRowBlend row(bytes, Order::A, colour.a);
            const std::vector<uint16_t> weights = row.Weights(covers, size_t(w) * size_t(h));
            stamp([&](int x, int y, const uint8_t* rowCovers, unsigned n) {
                row.Blend(pf.row_ptr(y) + x * 4, weights.data() + (rowCovers - covers) * 4, n);
            });
            return;
        }
#endif
        const agg::rgba8 c = ToAgg(colour);
        stamp([&](int x, int y, const uint8_t* rowCovers, unsigned n) { pf.blend_solid_hspan(x, y, n, c, rowCovers); });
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
