// Whole rows of one colour at full coverage, for the surface's pixel formats. Internal to surface/.
//
// The per-pixel blend of SurfacePixelFormats.h at full coverage, rewritten so that every byte of
// a row follows one formula the compiler vectorises, with a = alpha and c the byte:
//   colour:  c + (((src - c) * a) >> 8)          = (c * (256 - a) + src * a) >> 8
//   alpha:   c + a - ((c * a + 255) >> 8)        = ((c * (256 - a)) >> 8) + a
// Both fit 16 bits. An opaque colour is copied, as the pixel formats do at full coverage.
#pragma once

#include "surface/SurfacePixelFormats.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace TNC {

// The byte position of each channel in a pixel of the format, -1 for a missing alpha.
template <class PixFmt>
struct SolidRowLayout {
    typedef typename PixFmt::order_type Order;
    static constexpr int kBytes = PixFmt::pix_width;
    static int alphaIndex()
    {
        if constexpr (kBytes == 4)
            return Order::A;
        else
            return -1;
    }
};

// Every row of a canvas lies a page or more from the next, where the processor's own prefetcher
// does not follow, so the first touch of each row of a shape waits on memory. The renderers ask
// for rows this far ahead, up to this many cache lines of each.
constexpr int kPrefetchRows = 8, kPrefetchLines = 4;

// Rows y1..y2, columns x1..x2 (inside the buffer) towards the cache, for writing.
template <class PixFmt>
void prefetchRows(PixFmt& pf, int x1, int x2, int y1, int y2)
{
    for (int y = y1; y <= y2; ++y) {
        const agg::int8u* row = pf.row_ptr(y);
        size_t from = size_t(x1) * PixFmt::pix_width, to = size_t(x2 + 1) * PixFmt::pix_width;
        for (int k = 0; k < kPrefetchLines && from < to; ++k, from += 64)
            __builtin_prefetch(row + from, 1);
    }
}

// The rows of an area as a renderer draws them from the top: the first rows are asked for at once
// (a rasterised shape's load while the rasteriser sorts its cells), each further one as the row
// kPrefetchRows before it is drawn.
template <class PixFmt>
class RowPrefetch {
public:
    // Rows y1..y2, columns x1..x2, cut by the caller to the buffer.
    RowPrefetch(PixFmt& pf, int x1, int x2, int y1, int y2) : pf(pf), x1(x1), x2(x2), y2(y2)
    {
        if (x1 <= x2)
            prefetchRows(pf, x1, x2, y1, std::min(y2, y1 + kPrefetchRows - 1));
    }
    // The rasteriser's cells inside the renderer's clip box.
    template <class Rasterizer, class Renderer>
    RowPrefetch(PixFmt& pf, const Rasterizer& ras, const Renderer& ren)
        : RowPrefetch(pf, std::max(ras.min_x(), ren.xmin()), std::min(ras.max_x(), ren.xmax()),
                      std::max(ras.min_y(), ren.ymin()), std::min(ras.max_y(), ren.ymax()))
    {
    }
    // Row y is being drawn.
    void drawing(int y)
    {
        if (x1 <= x2 && y + kPrefetchRows <= y2)
            prefetchRows(pf, x1, x2, y + kPrefetchRows, y + kPrefetchRows);
    }

private:
    PixFmt& pf;
    int x1, x2, y2;
};

// AGG's scanline loop over a rasteriser's coverage, with the rows prefetched ahead: calls
// fn(y, span) for every span of every row.
template <class PixFmt, class Renderer, class Rasterizer, class Scanline, class SpanFn>
void sweepSpans(PixFmt& pf, const Renderer& ren, Rasterizer& ras, Scanline& sl, SpanFn&& fn)
{
    RowPrefetch<PixFmt> prefetch(pf, ras, ren);
    if (!ras.rewind_scanlines())
        return;
    sl.reset(ras.min_x(), ras.max_x());
    while (ras.sweep_scanline(sl)) {
        int y = sl.y();
        prefetch.drawing(y);
        auto span = sl.begin();
        for (unsigned n = sl.num_spans(); n; --n, ++span)
            fn(y, *span);
    }
}

// The block loop of a blend: every byte of a block has its own add and post, one keep for all.
// Inlined into a baseline and an AVX2 copy; the AVX2 one runs where the processor has it.
template <int kBlock, bool kPost>
inline __attribute__((always_inline)) void blendBlocks(agg::int8u* p, size_t blocks, const uint16_t* add,
                                                       const uint16_t* post, uint16_t keep)
{
    for (; blocks; --blocks, p += kBlock)
        for (int k = 0; k < kBlock; ++k)
            p[k] = agg::int8u((uint16_t(p[k] * keep + add[k]) >> 8) + (kPost ? post[k] : 0));
}

// A row's whole blocks, then its last bytes (fewer than a block) blended as a block of their own
// in a copy: a byte loop over up to 60 of them cost more than all the blocks of a 64-pixel row.
template <int kBlock, bool kPost>
inline __attribute__((always_inline)) void blendRow(agg::int8u* p, size_t bytes, const uint16_t* add,
                                                    const uint16_t* post, uint16_t keep)
{
    const size_t whole = bytes / kBlock * kBlock, rest = bytes - whole;
    blendBlocks<kBlock, kPost>(p, whole / kBlock, add, post, keep);
    if (rest) {
        agg::int8u last[kBlock] = {};
        std::memcpy(last, p + whole, rest);
        blendBlocks<kBlock, kPost>(last, 1, add, post, keep);
        std::memcpy(p + whole, last, rest);
    }
}

#if defined(__x86_64__) || defined(__i386__)
template <int kBlock, bool kPost>
__attribute__((target("avx2"))) void blendRowAvx2(agg::int8u* p, size_t bytes, const uint16_t* add,
                                                  const uint16_t* post, uint16_t keep)
{
    blendRow<kBlock, kPost>(p, bytes, add, post, keep);
}

inline bool rowsHaveAvx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

// Rows of one colour at full coverage in one pixel format: the blocks are set up at the first
// long row and serve every row after it.
template <class PixFmt>
class SolidRows {
public:
    explicit SolidRows(const agg::rgba8& colour) : c(colour) {}

    // n pixels from (x, y); the caller has clipped them.
    void fill(PixFmt& pf, int x, int y, unsigned n)
    {
        // Short rows go pixel by pixel: setting up the blocks costs more than it saves there.
        if (n < kShortRow || c.a == 0) {
            pf.blend_hline(x, y, n, c, agg::cover_full);
            return;
        }
        if (!ready)
            setUp();
        agg::int8u* p = pf.row_ptr(y) + x * L::kBytes;
        size_t bytes = size_t(n) * L::kBytes, whole = bytes / kBlock * kBlock;
        if (c.a == 255) {
            for (size_t i = 0; i < whole; i += kBlock)
                std::memcpy(p + i, pattern, kBlock);
            std::memcpy(p + whole, pattern, bytes - whole);
            return;
        }
        constexpr bool kPost = L::kBytes == 4;
#if defined(__x86_64__) || defined(__i386__)
        if (rowsHaveAvx2())
            blendRowAvx2<kBlock, kPost>(p, bytes, add, post, keep);
        else
#endif
            blendRow<kBlock, kPost>(p, bytes, add, post, keep);
    }

private:
    typedef SolidRowLayout<PixFmt> L;
    static constexpr unsigned kShortRow = 8;
    // Whole AVX2 registers: 16 pixels of 4 bytes, 32 of 3.
    static constexpr int kBlock = L::kBytes == 4 ? 64 : 96;

    void setUp()
    {
        const uint16_t a = c.a;
        keep = uint16_t(256 - a);
        for (int k = 0; k < kBlock; k += L::kBytes) {
            pattern[k + L::Order::R] = c.r;
            pattern[k + L::Order::G] = c.g;
            pattern[k + L::Order::B] = c.b;
            add[k + L::Order::R] = uint16_t(c.r * a);
            add[k + L::Order::G] = uint16_t(c.g * a);
            add[k + L::Order::B] = uint16_t(c.b * a);
            post[k + L::Order::R] = post[k + L::Order::G] = post[k + L::Order::B] = 0;
            if (L::alphaIndex() >= 0) {
                pattern[k + L::alphaIndex()] = c.a;
                add[k + L::alphaIndex()] = 0;
                post[k + L::alphaIndex()] = a;
            }
        }
        ready = true;
    }

    agg::rgba8 c;
    bool ready = false;
    uint16_t keep = 0;
    agg::int8u pattern[kBlock];
    uint16_t add[kBlock], post[kBlock];
};

// The weighted blend of a byte run: each byte has its own keep, add and post. Inlined into a
// baseline and an AVX2 copy, as the block loop is.
inline __attribute__((always_inline)) void blendWeighted(agg::int8u* p, size_t n, const uint16_t* keep,
                                                         const uint16_t* add, const agg::int8u* post)
{
    for (size_t i = 0; i < n; ++i)
        p[i] = agg::int8u((uint16_t(p[i] * keep[i] + add[i]) >> 8) + post[i]);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) inline void blendWeightedAvx2(agg::int8u* p, size_t n, const uint16_t* keep,
                                                             const uint16_t* add, const agg::int8u* post)
{
    blendWeighted(p, n, keep, add, post);
}
#endif

// A row of colours blended at the same columns row after row (a linear gradient down a box):
// the blend of colourRow below with each byte's weights worked out once, so that every row
// costs one multiply and add a byte.
template <class PixFmt>
class RepeatedColourRow {
public:
    void setUp(const agg::rgba8* colours, unsigned n)
    {
        typedef typename L::Order Order;
        size_t bytes = size_t(n) * L::kBytes;
        keep.resize(bytes);
        add.resize(bytes);
        post.assign(bytes, 0);
        for (unsigned i = 0; i < n; ++i) {
            const agg::rgba8 c = colours[i];
            const uint16_t w = uint16_t(c.a + (c.a == 255)), k = uint16_t(256 - w);
            size_t at = size_t(i) * L::kBytes;
            for (int b = 0; b < L::kBytes; ++b)
                keep[at + b] = k;
            add[at + Order::R] = uint16_t(c.r * w);
            add[at + Order::G] = uint16_t(c.g * w);
            add[at + Order::B] = uint16_t(c.b * w);
            if (L::alphaIndex() >= 0) {
                add[at + L::alphaIndex()] = 0;
                post[at + L::alphaIndex()] = c.a;
            }
        }
    }
    // Pixels first .. first + n - 1 of the run, from p.
    void blend(agg::int8u* p, unsigned first, unsigned n) const
    {
        size_t at = size_t(first) * L::kBytes, bytes = size_t(n) * L::kBytes;
#if defined(__x86_64__) || defined(__i386__)
        // A few pixels (a frame's side, row after row) cost less inline than through a call.
        if (rowsHaveAvx2() && bytes >= kInlineBytes) {
            blendWeightedAvx2(p, bytes, keep.data() + at, add.data() + at, post.data() + at);
            return;
        }
#endif
        blendWeighted(p, bytes, keep.data() + at, add.data() + at, post.data() + at);
    }

private:
    typedef SolidRowLayout<PixFmt> L;
    static constexpr size_t kInlineBytes = 32;
    std::vector<uint16_t> keep, add;
    std::vector<agg::int8u> post;
};

// n pixels from p, each in its own colour at full coverage, as the pixel formats blend them: an
// opaque colour is copied, a transparent one leaves the pixel. With w = a, or 256 for an opaque
// colour, one formula does all three: c = (c * (256 - w) + src * w) >> 8 and, for the alpha
// channel, ((A * (256 - w)) >> 8) + a. Both stay within 16 bits. The colours are four bytes each
// in SourceOrder (agg::rgba8 is agg::order_rgba); an image's rows are read in their own order.
template <class PixFmt, class SourceOrder>
void colourRowOf(agg::int8u* p, unsigned n, const agg::int8u* colours)
{
    typedef SolidRowLayout<PixFmt> L;
    typedef typename L::Order Order;
    typedef SourceOrder S;
    unsigned i = 0;
#ifdef __SSE2__
    if constexpr (L::kBytes == 4) {
        // Four pixels a step, two to a register of 16-bit channels. The word shuffle puts each
        // source channel where the format keeps it, the other broadcasts the source alpha.
        constexpr int kToFormat =
            (S::R << (2 * Order::R)) | (S::G << (2 * Order::G)) | (S::B << (2 * Order::B)) | (S::A << (2 * Order::A));
        constexpr int kAlpha = S::A * 0x55;
        constexpr bool kSameOrder =
            int(S::R) == int(Order::R) && int(S::G) == int(Order::G) && int(S::B) == int(Order::B);
        const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi16(255), whole = _mm_set1_epi16(256);
        const __m128i alphaLane = _mm_set_epi16(0, 0, 0, 0, 0, 0, 0, -1);
        const __m128i alphaLanes =
            _mm_or_si128(_mm_slli_si128(alphaLane, 2 * Order::A), _mm_slli_si128(alphaLane, 2 * Order::A + 8));
        // The movemask bits of the four source alpha bytes.
        constexpr int kAlphaBits = 0x1111 << S::A;
        auto blendTwo = [&](__m128i src, __m128i dst) {
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, kAlpha), kAlpha);
            src = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, kToFormat), kToFormat);
            __m128i w = _mm_sub_epi16(a, _mm_cmpeq_epi16(a, opaque));
            __m128i sum = _mm_add_epi16(_mm_mullo_epi16(dst, _mm_sub_epi16(whole, w)),
                                        _mm_andnot_si128(alphaLanes, _mm_mullo_epi16(src, w)));
            return _mm_add_epi16(_mm_srli_epi16(sum, 8), _mm_and_si128(src, alphaLanes));
        };
        for (; i + 4 <= n; i += 4, p += 16) {
            __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + size_t(i) * 4));
            // Four transparent colours leave the pixels as they are; four opaque ones in the
            // target's own order are the pixels. (A heat map or an icon is mostly both.)
            if ((_mm_movemask_epi8(_mm_cmpeq_epi8(src, zero)) & kAlphaBits) == kAlphaBits)
                continue;
            if (kSameOrder &&
                (_mm_movemask_epi8(_mm_cmpeq_epi8(src, _mm_set1_epi8(-1))) & kAlphaBits) == kAlphaBits) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p), src);
                continue;
            }
            __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i lo = blendTwo(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
            __m128i hi = blendTwo(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
        }
    }
#endif
    for (; i < n; ++i, p += L::kBytes) {
        const agg::int8u* c = colours + size_t(i) * 4;
        const unsigned w = c[S::A] + (c[S::A] == 255), keep = 256 - w;
        p[Order::R] = agg::int8u((p[Order::R] * keep + c[S::R] * w) >> 8);
        p[Order::G] = agg::int8u((p[Order::G] * keep + c[S::G] * w) >> 8);
        p[Order::B] = agg::int8u((p[Order::B] * keep + c[S::B] * w) >> 8);
        if constexpr (L::kBytes == 4)
            p[Order::A] = agg::int8u(((p[Order::A] * keep) >> 8) + c[S::A]);
    }
}

template <class PixFmt>
void colourRow(agg::int8u* p, unsigned n, const agg::rgba8* colours)
{
    static_assert(sizeof(agg::rgba8) == 4, "colours are four bytes each");
    colourRowOf<PixFmt, agg::order_rgba>(p, n, reinterpret_cast<const agg::int8u*>(colours));
}

}  // namespace TNC
