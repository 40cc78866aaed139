#include "surface/SurfaceRectilinear.h"

#include "surface/SurfaceSolidRows.h"

#include <agg_renderer_base.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace TNC {

namespace {

constexpr int kShift = agg::poly_subpixel_shift, kScale = agg::poly_subpixel_scale;
// Runs up to this many pixels wide are drawn a column at a time.
constexpr int kNarrowRun = 4;
// Narrow runs side by side go down together, up to this many pixels.
constexpr int kNarrowGroup = 8;
// Bands of at least this many rows blend their narrow groups with weights worked out once.
constexpr int kWeightedRows = 8;
// A column costs a few instructions a row: its pixels are asked for this many rows ahead.
constexpr int kColumnAhead = 24;
// Bars are painted in tiles this many columns wide; a row of a tile paints its blocks of
// kBarBlock columns from the first to the last that the row crosses.
constexpr int kBarTile = 64, kBarBlock = 16;

// Signed rows (1/256 units) of pixel row py that the edge crosses, positive downwards.
int RowCrossing(const RectilinearOutline::Edge& e, int py)
{
    int top = py << kShift, bottom = top + kScale;
    int lo = std::min(e.y1, e.y2), hi = std::max(e.y1, e.y2);
    int dy = std::max(0, std::min(hi, bottom) - std::max(lo, top));
    return e.y2 > e.y1 ? dy : -dy;
}

// The rasteriser's coverage of a doubled area sum: non-zero rule, no gamma.
unsigned Alpha(int area)
{
    int cover = area >> (2 * kShift + 1 - agg::cover_shift);
    if (cover < 0)
        cover = -cover;
    return unsigned(std::min(cover, int(agg::cover_mask)));
}

// One row's coverage as runs: pixels x1..x2 at alpha.
struct Run {
    int x1, x2;
    unsigned alpha;
};

// The runs of a row whose edges cross it by dy[i] (edges sorted by x). At most two runs an edge.
int RowRuns(const RectilinearOutline& outline, const int* dy, Run* runs)
{
    int n = 0;
    int left = 0;  // sum of dy over the edges whose cell lies left of the pixel
    for (int i = 0; i < outline.count;) {
        if (dy[i] == 0) {
            ++i;
            continue;
        }
        int cell = outline.edges[i].x >> kShift, base = cell << kShift;
        // The edges in this cell: the pixel's own sum, and what they add to the pixels after it.
        int area = left << (kShift + 1), added = 0;
        for (; i < outline.count && (outline.edges[i].x >> kShift) == cell; ++i) {
            area += 2 * dy[i] * (base + kScale - outline.edges[i].x);
            added += dy[i];
        }
        if (unsigned a = Alpha(area))
            runs[n++] = {cell, cell, a};
        left += added;
        // Up to the next edge's cell, the coverage of the edges passed so far.
        int next = cell + 1;
        while (i < outline.count && dy[i] == 0)
            ++i;
        int end = i < outline.count ? (outline.edges[i].x >> kShift) - 1 : next - 1;
        if (end >= next)
            if (unsigned a = Alpha(left << (kShift + 1)))
                runs[n++] = {next, end, a};
    }
    return n;
}

}  // namespace

void clipRectilinear(RectilinearOutline& outline, double x1, double y1, double x2, double y2)
{
    // The rasteriser's own conversion and ordering of its clip box.
    int cx1 = SubpixelRound(x1), cy1 = SubpixelRound(y1);
    int cx2 = SubpixelRound(x2), cy2 = SubpixelRound(y2);
    if (cx1 > cx2)
        std::swap(cx1, cx2);
    if (cy1 > cy2)
        std::swap(cy1, cy2);
    for (int i = 0; i < outline.count; ++i) {
        RectilinearOutline::Edge& e = outline.edges[i];
        e.x = std::clamp(e.x, cx1, cx2);
        e.y1 = std::clamp(e.y1, cy1, cy2);
        e.y2 = std::clamp(e.y2, cy1, cy2);
    }
}

void renderRectilinear(int format, agg::rendering_buffer& target, const RectilinearOutline& source,
                       const GColor& colour, const RECT& clip)
{
    if (colour.a == 0 || source.count == 0)
        return;
    RectilinearOutline outline = source;
    std::sort(outline.edges, outline.edges + outline.count,
              [](const RectilinearOutline::Edge& a, const RectilinearOutline::Edge& b) { return a.x < b.x; });
    // Rows that hold an edge's end get their own runs; the rows between two of them share theirs.
    int ends[2 * RectilinearOutline::kMaxEdges];
    int nEnds = 0;
    for (int i = 0; i < outline.count; ++i) {
        ends[nEnds++] = outline.edges[i].y1 >> kShift;
        ends[nEnds++] = outline.edges[i].y2 >> kShift;
    }
    std::sort(ends, ends + nEnds);
    nEnds = int(std::unique(ends, ends + nEnds) - ends);

    agg::rgba8 c(colour.r, colour.g, colour.b, colour.a);
    WithPixelFormat(format, target, [&](auto& pf) {
        typedef std::decay_t<decltype(pf)> PixFmt;
        agg::renderer_base<PixFmt> ren(pf);
        if (!ren.clip_box(clip.left, clip.top, clip.right, clip.bottom))
            return;
        SolidRows<PixFmt> rows(c);
        // Keeps its memory from shape to shape on this thread.
        static thread_local RepeatedColourRow<PixFmt> group;
        Run runs[2 * RectilinearOutline::kMaxEdges];
        int dy[RectilinearOutline::kMaxEdges];
        auto paint = [&](int y1, int y2) {
            y1 = std::max(y1, ren.ymin());
            y2 = std::min(y2, ren.ymax());
            if (y1 > y2)
                return;
            for (int i = 0; i < outline.count; ++i)
                dy[i] = RowCrossing(outline.edges[i], y1);
            int n = RowRuns(outline, dy, runs);
            for (int k = 0; k < n; ++k) {
                runs[k].x1 = std::max(runs[k].x1, ren.xmin());
                runs[k].x2 = std::min(runs[k].x2, ren.xmax());
            }
            // The columns the band's runs cover, and whether one of them is wide.
            int from = INT_MAX, to = INT_MIN;
            bool wide = false;
            for (int k = 0; k < n; ++k)
                if (runs[k].x1 <= runs[k].x2) {
                    from = std::min(from, runs[k].x1);
                    to = std::max(to, runs[k].x2);
                    wide = wide || runs[k].x2 - runs[k].x1 >= kNarrowRun;
                }
            // Rows of a band lie a page or more apart, beyond the processor's own prefetcher:
            // narrow runs side by side (the sides of a frame) go down their columns together,
            // asking for their pixels some rows ahead. Beside a wide run (the edges of a filled
            // rectangle) they go along the rows with it, which are fetched anyway.
            for (int k = 0; k < n && !wide;) {
                if (runs[k].x1 > runs[k].x2 || runs[k].x2 - runs[k].x1 >= kNarrowRun) {
                    ++k;
                    continue;
                }
                // The colour at each pixel's coverage, as the pixel formats weaken it, so that
                // every row is one weighted blend.
                agg::rgba8 colours[kNarrowGroup];
                int gx = runs[k].x1, width = 0;
                for (; k < n && runs[k].x1 == gx + width && runs[k].x2 - runs[k].x1 < kNarrowRun &&
                       runs[k].x2 - gx < kNarrowGroup;
                     ++k)
                    for (; gx + width <= runs[k].x2; ++width) {
                        colours[width] = c;
                        colours[width].a = agg::int8u(((runs[k].alpha + 1) * c.a) >> 8);
                    }
                int offset = gx * PixFmt::pix_width;
                if (y2 - y1 < kWeightedRows) {
                    // Too few rows to repay the weights.
                    for (int y = y1; y <= y2; ++y)
                        for (int i = 0; i < width; ++i)
                            pf.blend_pixel(gx + i, y, colours[i], agg::cover_full);
                    continue;
                }
                group.setUp(colours, unsigned(width));
                for (int y = y1; y <= std::min(y2, y1 + kColumnAhead - 1); ++y)
                    __builtin_prefetch(pf.row_ptr(y) + offset, 1);
                for (int y = y1; y <= y2; ++y) {
                    if (y + kColumnAhead <= y2)
                        __builtin_prefetch(pf.row_ptr(y + kColumnAhead) + offset, 1);
                    group.blend(pf.row_ptr(y) + offset, 0, unsigned(width));
                }
            }
            if (!wide)
                return;
            RowPrefetch<PixFmt> prefetch(pf, from, to, y1, y2);
            // A tall band of translucent runs side by side (a filled rectangle: its edge columns
            // and its inside) blends each row as one weighted run, its weights worked out once.
            // A single run, or an opaque inside, which is copied, goes along the rows run by run.
            bool joined = y2 - y1 >= kWeightedRows && c.a != 255;
            int joinedRuns = 0;
            for (int k = 0, x = from; k < n && joined; ++k)
                if (runs[k].x1 <= runs[k].x2) {
                    joined = runs[k].x1 == x;
                    x = runs[k].x2 + 1;
                    ++joinedRuns;
                }
            joined = joined && joinedRuns > 1;
            if (joined) {
                static thread_local std::vector<agg::rgba8> colours;
                colours.resize(size_t(to - from + 1));
                for (int k = 0; k < n; ++k)
                    for (int x = runs[k].x1; x <= runs[k].x2; ++x) {
                        colours[size_t(x - from)] = c;
                        if (runs[k].alpha != agg::cover_full)
                            colours[size_t(x - from)].a = agg::int8u(((runs[k].alpha + 1) * c.a) >> 8);
                    }
                group.setUp(colours.data(), unsigned(colours.size()));
                const int offset = from * PixFmt::pix_width;
                for (int y = y1; y <= y2; ++y) {
                    prefetch.drawing(y);
                    group.blend(pf.row_ptr(y) + offset, 0, unsigned(colours.size()));
                }
                return;
            }
            for (int y = y1; y <= y2; ++y) {
                prefetch.drawing(y);
                for (int k = 0; k < n; ++k) {
                    const Run& r = runs[k];
                    if (r.x1 > r.x2)
                        continue;
                    if (r.alpha == agg::cover_full && r.x2 - r.x1 >= kNarrowRun)
                        rows.fill(pf, r.x1, y, unsigned(r.x2 - r.x1 + 1));
                    else
                        pf.blend_hline(r.x1, y, unsigned(r.x2 - r.x1 + 1), c, agg::int8u(r.alpha));
                }
            }
        };
        for (int k = 0; k < nEnds; ++k) {
            paint(ends[k], ends[k]);
            if (k + 1 < nEnds)
                paint(ends[k] + 1, ends[k + 1] - 1);
        }
    });
}

void renderColumnBars(int format, agg::rendering_buffer& target, const ColumnBarEdges* bars, size_t count,
                      const GColor& colour, const RECT& clip)
{
    if (colour.a == 0 || count == 0)
        return;
    const agg::rgba8 c(colour.r, colour.g, colour.b, colour.a);
#ifdef __SSE2__
    // Each pixel's colour as one word, so that a tile row is worked out by whole-register stores
    // and read back by the blend the same way: the colour with no alpha, and where alpha goes.
    uint32_t base, unitAlpha;
    const agg::rgba8 clear(c.r, c.g, c.b, 0), unit(0, 0, 0, 1);
    std::memcpy(&base, &clear, sizeof base);
    std::memcpy(&unitAlpha, &unit, sizeof unitAlpha);
    const int alphaShift = __builtin_ctz(unitAlpha);
#endif
    WithPixelFormat(format, target, [&](auto& pf) {
        typedef std::decay_t<decltype(pf)> PixFmt;
        agg::renderer_base<PixFmt> ren(pf);
        if (!ren.clip_box(clip.left, clip.top, clip.right, clip.bottom))
            return;
        // Tiles of kBarTile columns from the first bar on, each with the rows its bars cross; a
        // column without a bar has no area.
        struct Tile {
            int x, width, firstRow, lastRow;
            // The rows each block of kBarBlock columns crosses, so that a row paints only the
            // blocks from the first to the last it crosses.
            int blockFirst[kBarTile / kBarBlock], blockLast[kBarTile / kBarBlock];
            alignas(16) int32_t top[kBarTile];
            alignas(16) int32_t bottom[kBarTile];
        };
        std::vector<Tile> tiles;
        int firstRow = INT_MAX, lastRow = INT_MIN;
        for (size_t i = 0; i < count;) {
            Tile t{std::max(bars[i].x, ren.xmin()), 0, INT_MAX, INT_MIN, {}, {}, {}, {}};
            std::fill(std::begin(t.blockFirst), std::end(t.blockFirst), INT_MAX);
            std::fill(std::begin(t.blockLast), std::end(t.blockLast), INT_MIN);
            for (; i < count && bars[i].x < t.x + kBarTile; ++i) {
                const ColumnBarEdges& b = bars[i];
                if (b.x < t.x || b.x > ren.xmax() || b.y1 >= b.y2)
                    continue;
                t.top[b.x - t.x] = b.y1;
                t.bottom[b.x - t.x] = b.y2;
                t.width = b.x - t.x + 1;
                const int first = std::max(b.y1 >> kShift, ren.ymin()),
                          last = std::min((b.y2 - 1) >> kShift, ren.ymax());
                int& blockFirst = t.blockFirst[(b.x - t.x) / kBarBlock];
                int& blockLast = t.blockLast[(b.x - t.x) / kBarBlock];
                blockFirst = std::min(blockFirst, first);
                blockLast = std::max(blockLast, last);
                t.firstRow = std::min(t.firstRow, first);
                t.lastRow = std::max(t.lastRow, last);
            }
            if (t.width > 0 && t.firstRow <= t.lastRow) {
                tiles.push_back(t);
                firstRow = std::min(firstRow, t.firstRow);
                lastRow = std::max(lastRow, t.lastRow);
            }
        }
        if (tiles.empty())
            return;
        // Row after row, the tiles crossing it from left to right: the row's pixels are read
        // in memory order, which the processor fetches ahead by itself. Each pixel's colour is
        // its bar's coverage of the row, min(dy, 255) of the dy units crossed, weakening the
        // colour as the band filler does; no crossing gives alpha 0, which leaves the pixel.
        auto alphaAt = [&](const Tile& t, int k, int rowTop, int rowBottom) {
            const int dy = std::min(t.bottom[k], rowBottom) - std::max(t.top[k], rowTop);
            const unsigned cover = unsigned(std::clamp(dy, 0, int(agg::cover_mask)));
            return agg::int8u(((cover + 1) * c.a) >> 8);
        };
        static_assert(sizeof(agg::rgba8) == sizeof(uint32_t), "a colour is one word");
        alignas(16) agg::rgba8 colours[kBarTile];
        for (int y = firstRow; y <= lastRow; ++y) {
            agg::int8u* row = pf.row_ptr(y);
            const int rowTop = y * kScale, rowBottom = rowTop + kScale;
#ifdef __SSE2__
            const __m128i top = _mm_set1_epi32(rowTop), bottom = _mm_set1_epi32(rowBottom);
            const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(int(agg::cover_mask));
            const __m128i one = _mm_set1_epi32(1), alpha = _mm_set1_epi32(c.a);
            const __m128i colour = _mm_set1_epi32(int(base)), shift = _mm_cvtsi32_si128(alphaShift);
            auto pick = [](__m128i mask, __m128i a, __m128i b) {
                return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
            };
#endif
            for (const Tile& t : tiles) {
                if (y < t.firstRow || y > t.lastRow)
                    continue;
                int from = -1, to = 0;
                for (int b = 0; b < kBarTile / kBarBlock; ++b)
                    if (y >= t.blockFirst[b] && y <= t.blockLast[b]) {
                        from = from < 0 ? b * kBarBlock : from;
                        to = std::min(t.width, (b + 1) * kBarBlock);
                    }
                if (from < 0)
                    continue;
                int k = from;
#ifdef __SSE2__
                // Four columns a step, stored as whole registers (the colour's word with the
                // alpha shifted in): the blend loads them back the same way, straight from the
                // stores.
                for (; k + 4 <= to; k += 4) {
                    const __m128i y1 = _mm_load_si128(reinterpret_cast<const __m128i*>(t.top + k));
                    const __m128i y2 = _mm_load_si128(reinterpret_cast<const __m128i*>(t.bottom + k));
                    __m128i cover = _mm_sub_epi32(pick(_mm_cmplt_epi32(y2, bottom), y2, bottom),
                                                  pick(_mm_cmpgt_epi32(y1, top), y1, top));
                    cover = pick(_mm_cmpgt_epi32(cover, zero), cover, zero);
                    cover = pick(_mm_cmpgt_epi32(cover, full), full, cover);
                    // (cover + 1) * alpha is at most 256 * 255: a 16-bit product does.
                    const __m128i a = _mm_srli_epi32(_mm_mullo_epi16(_mm_add_epi32(cover, one), alpha), 8);
                    _mm_store_si128(reinterpret_cast<__m128i*>(colours + k),
                                    _mm_or_si128(colour, _mm_sll_epi32(a, shift)));
                }
#endif
                for (; k < to; ++k) {
                    colours[k] = c;
                    colours[k].a = alphaAt(t, k, rowTop, rowBottom);
                }
                colourRow<PixFmt>(row + (t.x + from) * PixFmt::pix_width, unsigned(to - from), colours + from);
            }
        }
    });
}

}  // namespace TNC
