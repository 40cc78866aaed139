/*
 * Byte-level conversions of an RGBA colour: scaling, inversion, grey, and shifts through HSV
 * space.
 */
#include "graphics/GColor.h"

#include "graphics/UtilsColor.h"

#include <algorithm>

namespace {

// An HSV colour as bytes: each channel scaled by 255, clamped and truncated.
GColor FromHsv(float h, float s, float v, uint8_t alpha)
{
    uint32_t packed = UtilsColor::HSVColor(h, s, v, 255);
    return GColor(packed, alpha);
}

}  // namespace

GColor& GColor::ToAlphaSoild(unsigned k)
{
    // k is a factor over 256: k = 128 turns 200 into 100, and k = 256 leaves channels unchanged.
    // The 64-bit product avoids overflow, the cap keeps the result within a byte, and alpha is
    // untouched.
    auto scale = [k](uint8_t c) { return static_cast<uint8_t>(std::min<uint64_t>(uint64_t{c} * k >> 8, 255)); };
    r = scale(r);
    g = scale(g);
    b = scale(b);
    return *this;
}

GColor GColor::ToComplementaryColor() const
{
    return GColor(static_cast<uint8_t>(~r), static_cast<uint8_t>(~g), static_cast<uint8_t>(~b), a);
}

uint32_t GColor::ToGray() const
{
    // The weights sum to 128, so the shift divides back and white stays 255. The grey fills the
    // low three bytes, with 0xFF in the top byte.
    uint32_t y = (38 * r + 75 * g + 15 * b) >> 7;
    return y | y << 8 | y << 16 | 0xFFu << 24;
}

void GColor::ToHsvColor(float& h, float& s, float& v) const
{
    UtilsColor::RGBToHSV(r / 255.0f, g / 255.0f, b / 255.0f, &h, &s, &v);
}

GColor GColor::DistanceColorWithHSV(float dh, float ds, float dv) const
{
    float h, s, v;
    ToHsvColor(h, s, v);
    return FromHsv(h + dh, s + ds, v + dv, a);
}

GColor GColorHSV::ToRGBColor() const { return FromHsv(h, s, v, static_cast<uint8_t>(alpha & 0xFF)); }
