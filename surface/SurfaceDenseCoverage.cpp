#include "surface/SurfaceDenseCoverage.h"

#include "surface/SurfacePixelFormats.h"
#include "surface/SurfaceSubpixel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TNC {

namespace {

constexpr int kPrefetchRows = 8;
constexpr float kMargin = 1.0f / 1024;

template <class PixFmt>
constexpr size_t PixFmtBytes(const PixFmt&)
{
    return PixFmt::pix_width;
}

#if defined(__SSE2__)

// Blends two pixels (eight 16-bit channels) with a weight a channel, as SurfaceBlenderRgba does:
// a colour channel moves by ((colour - pixel) * weight) >> 8 (the 32-bit product's arithmetic
// shift, put together from its high and low halves), the alpha channel becomes
// A + weight - ((A * weight + 255) >> 8), at most 255 (which a weight of 256, the copy, reaches).
inline __m128i BlendTwoPixels(__m128i pixels, __m128i weights, __m128i colour, __m128i alphaLanes)
{
    const __m128i difference = _mm_sub_epi16(colour, pixels);
    const __m128i low = _mm_mullo_epi16(difference, weights), high = _mm_mulhi_epi16(difference, weights);
    const __m128i moved = _mm_add_epi16(pixels, _mm_or_si128(_mm_slli_epi16(high, 8), _mm_srli_epi16(low, 8)));
    const __m128i kept = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(pixels, weights), _mm_set1_epi16(255)), 8);
    const __m128i alpha = _mm_min_epi16(_mm_sub_epi16(_mm_add_epi16(pixels, weights), kept), _mm_set1_epi16(255));
    return _mm_or_si128(_mm_and_si128(alphaLanes, alpha), _mm_andnot_si128(alphaLanes, moved));
}

#endif

}  // namespace

bool DenseCoverage::begin(double x1, double y1, double x2, double y2)
{
    const double reach = double(1 << 30);
    if (!(x1 > -reach && y1 > -reach && x2 >= x1 && y2 >= y1 && x2 < reach && y2 < reach))
        return false;
    left = int(std::floor(x1));
    top = int(std::floor(y1));
    const double wide = std::floor(x2) - left + 1, tall = std::ceil(y2) - top + 1;
    if (!(wide * tall <= double(kMaxPixels)))
        return false;
    columns = int(wide);
    rows = int(tall);
    // An edge at the right end of the box puts the rest of its area one column further; a row is
    // summed four cells at a time, past its last cell into cells that stay zero.
    stride = columns + 2 + 3;
    if (area.size() < size_t(stride) * size_t(rows))
        area.resize(size_t(stride) * size_t(rows), 0.0f);
    if (rowFirst.size() < size_t(rows)) {
        rowFirst.resize(size_t(rows), INT_MAX);
        rowLast.resize(size_t(rows), -1);
    }
    open = false;
    return true;
}

void DenseCoverage::add_vertex(double x, double y, unsigned cmd)
{
    if (agg::is_move_to(cmd) || agg::is_vertex(cmd)) {
        // The rasteriser's grid: 1/256 of a pixel, from the box's corner.
        x = SubpixelRound(x) / double(agg::poly_subpixel_scale) - left;
        y = SubpixelRound(y) / double(agg::poly_subpixel_scale) - top;
        // The caller keeps the outline inside the box; a vertex outside it must not reach past
        // the buffer all the same.
        x = std::clamp(x, 0.0, double(columns));
        y = std::clamp(y, 0.0, double(rows));
        if (agg::is_move_to(cmd)) {
            close_polygon();
            startX = lastX = x;
            startY = lastY = y;
            open = true;
        } else if (open) {
            edge(lastX, lastY, x, y);
            lastX = x;
            lastY = y;
        }
    } else if (agg::is_close(cmd)) {
        close_polygon();
    }
}

void DenseCoverage::close_polygon()
{
    if (open)
        edge(lastX, lastY, startX, startY);
    open = false;
}

// Each row the edge crosses: its height there (signed by its direction) spread over the columns
// it passes, each pixel getting the part of that height times the width right of the edge; what
// lies right of the last pixel the edge touches goes into the column after it, where the row's
// running sum carries it on.
void DenseCoverage::edge(double x0, double y0, double x1, double y1)
{
    if (y0 == y1)
        return;
    double direction = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        direction = -1;
    }
    const double slope = (x1 - x0) / (y1 - y0);
    double x = x0;
    const int yEnd = std::min(rows, int(std::ceil(y1)));
    for (int y = std::max(0, int(std::floor(y0))); y < yEnd; ++y) {
        // A row the edge crosses whole, or the part it crosses of its first and last rows.
        const bool whole = y >= y0 && y + 1 <= y1;
        const double dy = whole ? 1.0 : std::min(double(y + 1), y1) - std::max(double(y), y0);
        const double xNext = whole ? x + slope : x + slope * dy, d = whole ? direction : dy * direction;
        const double a = std::min(x, xNext), b = std::max(x, xNext);
        // The floor and ceiling of non-negative values, without the library's cases for others.
        const int ai = int(a), bTrunc = int(b), bi = bTrunc + (double(bTrunc) < b);
        const double aFloor = ai, bCeil = bi;
        float* row = area.data() + size_t(y) * size_t(stride);
        int last;
        if (bi <= ai + 1) {
            // Within one column: the part right of the edge's middle.
            const double middle = 0.5 * (x + xNext) - aFloor;
            row[ai] += float(d - d * middle);
            row[ai + 1] += float(d * middle);
            last = ai + 1;
        } else {
            // Across columns: triangles in the first and last, a constant share between.
            const double s = 1 / (b - a), af = a - aFloor, bf = b - bCeil + 1;
            const double first = 0.5 * s * (1 - af) * (1 - af), end = 0.5 * s * bf * bf;
            row[ai] += float(d * first);
            if (bi == ai + 2) {
                row[ai + 1] += float(d * (1 - first - end));
            } else {
                const double second = s * (1.5 - af);
                row[ai + 1] += float(d * (second - first));
                for (int k = ai + 2; k < bi - 1; ++k)
                    row[k] += float(d * s);
                const double before = second + (bi - ai - 3) * s;
                row[bi - 1] += float(d * (1 - before - end));
            }
            row[bi] += float(d * end);
            last = bi;
        }
        rowFirst[size_t(y)] = std::min(rowFirst[size_t(y)], ai);
        rowLast[size_t(y)] = std::max(rowLast[size_t(y)], last);
        x = xNext;
    }
}

// The coverage of a row's cells, clearing them: a running sum (in order, cell by cell, so that
// every sum is what it always was) turned into the rasteriser's alpha, four at a time. The
// alpha is 256 times the coverage, towards zero for a positive sum and away from it for a
// negative one, at most 255. (The sums are multiples of 1/512 of a pixel; the margin covers the
// float's rounding.) Rounding away from zero of -v is the negated floor of v, so both signs take
// the floor of 256 * sum + margin. Writes count rounded up to four covers.
void DenseCoverage::SumRow(float* cells, agg::int8u* covers, int count)
{
    float sum = 0;
#if defined(__SSE2__)
    const __m128 scale = _mm_set1_ps(256), margin = _mm_set1_ps(kMargin), zero = _mm_setzero_ps();
    for (int i = 0; i < count; i += 4) {
        const float s0 = sum + cells[i], s1 = s0 + cells[i + 1], s2 = s1 + cells[i + 2], s3 = s2 + cells[i + 3];
        sum = s3;
        _mm_storeu_ps(cells + i, zero);
        const __m128 scaled = _mm_mul_ps(_mm_set_ps(s3, s2, s1, s0), scale);
        const __m128 v = _mm_add_ps(scaled, margin);
        const __m128i whole = _mm_cvttps_epi32(v);
        const __m128i floor = _mm_add_epi32(whole, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(whole), v)));
        const __m128i negative = _mm_castps_si128(_mm_cmplt_ps(scaled, zero));
        const __m128i level = _mm_sub_epi32(_mm_xor_si128(floor, negative), negative);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(level, level), level);
        const int packed = _mm_cvtsi128_si32(bytes);
        std::memcpy(covers + i, &packed, 4);
    }
#else
    for (int i = 0; i < count; ++i) {
        sum += cells[i];
        cells[i] = 0;
        const float scaled = 256 * sum;
        const float v = scaled + kMargin;
        const int whole = int(v);
        const int floor = whole - (float(whole) > v);
        covers[i] = agg::int8u(std::min(scaled < 0 ? -floor : floor, 255));
    }
#endif
}

// Blends a row of covers (a cover of 0 leaves its pixel as it is) in colour.
template <class PixFmt>
void DenseCoverage::BlendRow(PixFmt& pf, int x, int y, const agg::int8u* covers, int count, const agg::rgba8& c)
{
#if defined(__SSE2__)
    // Four-byte pixels, four at a time: the pixel format's blend (SurfacePixelFormats.h) without
    // its branches. A thin stroke's covers change from pixel to pixel, so that the per-pixel test
    // for a copy, and the search for runs of covered pixels, went wrong about every other pixel.
    if constexpr (PixFmt::pix_width == 4) {
        if (c.a == 0)
            return;
        typedef typename PixFmt::order_type Order;
        agg::int8u bytes[4];
        bytes[Order::R] = c.r;
        bytes[Order::G] = c.g;
        bytes[Order::B] = c.b;
        bytes[Order::A] = c.a;
        int packed;
        std::memcpy(&packed, bytes, 4);
        const __m128i zero = _mm_setzero_si128();
        const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(packed), zero);
        const __m128i alphaByte = _mm_set1_epi32(int(0xFFu << (8 * Order::A)));
        const __m128i alphaLanes = _mm_unpacklo_epi8(alphaByte, alphaByte);
        const __m128i alpha = _mm_set1_epi16(c.a), full = _mm_set1_epi16(255), one = _mm_set1_epi16(1);
        const __m128i opaque = c.a == 255 ? _mm_set1_epi16(-1) : zero;
        const __m128i lanes = _mm_setr_epi16(0, 1, 2, 3, 4, 4, 4, 4);
        agg::int8u* p = pf.row_ptr(y) + size_t(x) * 4;
        const int room = int(pf.width()) - x;
        for (int i = 0; i < count; i += 4, p += 16) {
            // Pixels past the last cover blend with weight 0, which leaves them as they are: four
            // are read and written back together while they lie in the picture's row.
            const int n = std::min(4, count - i);
            const bool inRow = i + 4 <= room;
            uint32_t some[4] = {0, 0, 0, 0};
            if (!inRow)
                std::memcpy(some, p, size_t(n) * 4);
            agg::int8u* at = inRow ? p : reinterpret_cast<agg::int8u*>(some);
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            int four;
            std::memcpy(&four, covers + i, 4);
            const __m128i cover = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
            // ((cover + 1) * alpha) >> 8, and 256 for an opaque colour at full cover: the copy.
            __m128i weight = _mm_srli_epi16(_mm_mullo_epi16(_mm_add_epi16(cover, one), alpha), 8);
            weight = _mm_sub_epi16(weight, _mm_and_si128(_mm_cmpeq_epi16(cover, full), opaque));
            weight = _mm_and_si128(weight, _mm_cmplt_epi16(lanes, _mm_set1_epi16(short(n))));
            const __m128i pairs = _mm_unpacklo_epi16(weight, weight);
            const __m128i low =
                BlendTwoPixels(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi32(pairs, pairs), colour, alphaLanes);
            const __m128i high =
                BlendTwoPixels(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi32(pairs, pairs), colour, alphaLanes);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_packus_epi16(low, high));
            if (!inRow)
                std::memcpy(p, some, size_t(n) * 4);
        }
        return;
    }
#endif
    // A cover of 0 blends with weight ((0 + 1) * alpha) >> 8 = 0: the span may hold uncovered pixels.
    pf.blend_solid_hspan(x, y, unsigned(count), c, covers);
}

void DenseCoverage::BlendCovers(int format, agg::rendering_buffer& target, int x, int y, const agg::int8u* covers,
                                int count, const GColor& colour)
{
    const agg::rgba8 c(colour.r, colour.g, colour.b, colour.a);
    WithPixelFormat(format, target, [&](auto& pf) { BlendRow(pf, x, y, covers, count, c); });
}

void DenseCoverage::render(int format, agg::rendering_buffer& target, const GColor& colour, const RECT* clip)
{
    close_polygon();
    const agg::rgba8 c(colour.r, colour.g, colour.b, colour.a);
    if (coverRow.size() < size_t(stride))
        coverRow.resize(size_t(stride));
    agg::int8u* covers = coverRow.data();
    WithPixelFormat(format, target, [&](auto& pf) {
        // The part of the target that may change, in the box's own columns and rows.
        const RECT whole{0, 0, int(pf.width()) - 1, int(pf.height()) - 1};
        const RECT shown = clip ? RECT{std::max(clip->left, whole.left), std::max(clip->top, whole.top),
                                       std::min(clip->right, whole.right), std::min(clip->bottom, whole.bottom)}
                                : whole;
        const int fromX = shown.left - left, toX = shown.right - left;
        for (int y = 0; y < rows; ++y) {
            const bool rowShown = top + y >= shown.top && top + y <= shown.bottom;
            // A thin stroke touches a few pixels of each of many rows: every row is a miss in
            // the buffer and in the picture unless asked for ahead.
            const int ahead = y + kPrefetchRows;
            if (ahead < rows && rowFirst[size_t(ahead)] <= rowLast[size_t(ahead)]) {
                __builtin_prefetch(area.data() + size_t(ahead) * size_t(stride) + rowFirst[size_t(ahead)]);
                const int aheadX = left + rowFirst[size_t(ahead)];
                if (top + ahead >= shown.top && top + ahead <= shown.bottom && aheadX >= 0 && aheadX <= whole.right)
                    __builtin_prefetch(pf.row_ptr(top + ahead) + size_t(aheadX) * PixFmtBytes(pf), 1);
            }
            const int first = rowFirst[size_t(y)], last = rowLast[size_t(y)];
            if (first > last)
                continue;
            rowFirst[size_t(y)] = INT_MAX;
            rowLast[size_t(y)] = -1;
            // Every row is summed, which clears it for the next outline; only shown pixels blend.
            SumRow(area.data() + size_t(y) * size_t(stride) + first, covers, last - first + 1);
            const int start = std::max(first, fromX), end = std::min(last, toX);
            if (rowShown && start <= end)
                BlendRow(pf, left + start, top + y, covers + (start - first), end - start + 1, c);
        }
    });
}

}  // namespace TNC
