// Whole rows of one colour at full coverage, for the surface's pixel formats. Internal to surface/.
//
// The per-pixel blend of SurfacePixelFormats.h at full coverage, rewritten so that every byte of
// a row follows one formula the compiler vectorises, with a = alpha and c the byte:
//   colour:  c + (((src - c) * a) >> 8)          = (c * (256 - a) + src * a) >> 8
//   alpha:   c + a - ((c * a + 255) >> 8)        = ((c * (256 - a)) >> 8) + a
// Both fit 16 bits. An opaque colour is copied, as the pixel formats do at full coverage.
#pragma once

#include "surface/SurfacePixelFormats.h"

#include <cstdint>
#include <cstring>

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

template <class PixFmt>
void copySolidRow(agg::int8u* p, unsigned n, const agg::rgba8& c)
{
    typedef SolidRowLayout<PixFmt> L;
    constexpr int kBlock = 16 * L::kBytes;
    agg::int8u block[kBlock];
    for (int k = 0; k < kBlock; k += L::kBytes) {
        block[k + L::Order::R] = c.r;
        block[k + L::Order::G] = c.g;
        block[k + L::Order::B] = c.b;
        if (L::alphaIndex() >= 0)
            block[k + L::alphaIndex()] = c.a;
    }
    size_t bytes = size_t(n) * L::kBytes, i = 0;
    for (; i + kBlock <= bytes; i += kBlock)
        std::memcpy(p + i, block, kBlock);
    std::memcpy(p + i, block, bytes - i);
}

template <class PixFmt>
void blendSolidRow(agg::int8u* p, unsigned n, const agg::rgba8& c)
{
    typedef SolidRowLayout<PixFmt> L;
    // Sixteen pixels a block: whole vector registers for both pixel widths.
    constexpr int kBlock = 16 * L::kBytes;
    const uint16_t a = c.a, keep = uint16_t(256 - a);
    uint16_t add[kBlock], post[kBlock];
    for (int k = 0; k < kBlock; k += L::kBytes) {
        add[k + L::Order::R] = uint16_t(c.r * a);
        add[k + L::Order::G] = uint16_t(c.g * a);
        add[k + L::Order::B] = uint16_t(c.b * a);
        post[k + L::Order::R] = post[k + L::Order::G] = post[k + L::Order::B] = 0;
        if (L::alphaIndex() >= 0) {
            add[k + L::alphaIndex()] = 0;
            post[k + L::alphaIndex()] = a;
        }
    }
    size_t bytes = size_t(n) * L::kBytes, i = 0;
    for (; i + kBlock <= bytes; i += kBlock) {
        agg::int8u* q = p + i;
        for (int k = 0; k < kBlock; ++k)
            q[k] = agg::int8u((uint16_t(q[k] * keep + add[k]) >> 8) + post[k]);
    }
    for (int k = 0; i < bytes; ++i, ++k)
        p[i] = agg::int8u((uint16_t(p[i] * keep + add[k]) >> 8) + post[k]);
}

// n pixels from (x, y) in the colour at full coverage; the caller has clipped them.
template <class PixFmt>
void solidRow(PixFmt& pf, int x, int y, unsigned n, const agg::rgba8& c)
{
    agg::int8u* p = pf.row_ptr(y) + x * PixFmt::pix_width;
    if (c.a == 255)
        copySolidRow<PixFmt>(p, n, c);
    else if (c.a)
        blendSolidRow<PixFmt>(p, n, c);
}

}  // namespace TNC
