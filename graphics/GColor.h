// The colour values: GColor (four bytes red, green, blue, alpha; 255 opaque), GColorHSV and the
// four-state record COLORSTYLE. A packed colour is 0xTTBBGGRR with transparency in the top
// byte, so alpha = 255 - TT.
#pragma once

#include <cstdint>

class GColor {
public:
    GColor() = default;
    GColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}
    explicit GColor(uint32_t packed)
        : GColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF, (packed >> 24) ^ 0xFF)
    {
    }
    // The alpha argument replaces the packed transparency.
    GColor(uint32_t packed, uint8_t alpha) : GColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF, alpha) {}

    bool operator==(const GColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const GColor& o) const { return !(*this == o); }

    // Packed with transparency 0: alpha is dropped.
    uint32_t ToABGR() const { return r | (g << 8) | (b << 16); }
    // Scales red, green and blue by k/256 in place (a channel stops at 255); alpha stays.
    GColor& ToAlphaSoild(unsigned k);
    // Each of red, green and blue inverted; alpha stays.
    GColor ToComplementaryColor() const;
    // The grey level in the three low bytes and 255 in the top byte.
    uint32_t ToGray() const;
    // Hue in degrees, saturation and value 0-1.
    void ToHsvColor(float& h, float& s, float& v) const;
    // This colour moved in HSV by the given amounts (hue in degrees); alpha stays.
    GColor DistanceColorWithHSV(float dh, float ds, float dv) const;

    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
};

class GColorHSV {
public:
    GColorHSV() = default;
    GColorHSV(float hue, float saturation, float value, uint8_t opacity)
        : h(hue), s(saturation), v(value), alpha(opacity)
    {
    }

    GColor ToRGBColor() const;

    float h = 0;  // degrees
    float s = 1.0f;
    float v = 1.0f;
    int32_t alpha = 255;
};

// Packed colours of the four states, in the state order used everywhere.
struct COLORSTYLE {
    uint32_t normal = 0;
    uint32_t highlight = 0;
    uint32_t selected = 0;
    uint32_t disable = 0;
};
