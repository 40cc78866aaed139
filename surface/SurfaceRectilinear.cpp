#include "surface/SurfaceRectilinear.h"

#include "surface/SurfaceSolidRows.h"

#include <agg_renderer_base.h>

#include <algorithm>
#include <climits>
#include <type_traits>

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
    int cx1 = agg::iround(x1 * kScale), cy1 = agg::iround(y1 * kScale);
    int cx2 = agg::iround(x2 * kScale), cy2 = agg::iround(y2 * kScale);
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

}  // namespace TNC
