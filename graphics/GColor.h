// The colour value: four bytes red, green, blue, alpha (255 opaque). A packed colour is
// 0xTTBBGGRR with transparency in the top byte, so alpha = 255 - TT.
#pragma once

#include <cstdint>

class GColor {
public:
    GColor() = default;
    GColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
    explicit GColor(uint32_t packed)
        : GColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF, (packed >> 24) ^ 0xFF)
    {
    }
    // The alpha argument replaces the packed transparency.
    GColor(uint32_t packed, uint8_t alpha) : GColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF, alpha) {}

    bool operator==(const GColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const GColor& o) const { return !(*this == o); }

    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
};
