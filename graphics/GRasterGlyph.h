// Views over 1-bit glyph bitmaps the caller owns: rows of (width + 7) / 8 bytes, most
// significant bit first, top row first. Neither class copies or frees the bytes.
#pragma once

#include <cstdint>

namespace TNC {

class GRasterGlyph {
public:
    // Width byte, height byte, then the bitmap.
    explicit GRasterGlyph(const uint8_t* data) { Attach(data); }
    GRasterGlyph(const uint8_t* data, unsigned index) { Attach(data, index); }
    GRasterGlyph(const uint8_t* pixels, unsigned w, unsigned h) : bits(pixels), width(w), height(h) {}

    void Attach(const uint8_t* data)
    {
        width = data[0];
        height = data[1];
        bits = data + 2;
    }
    // Glyph-font data: a count n, n little-endian 16-bit offsets, then glyphs at 1 + 2n + offset.
    // The index is not checked against n.
    void Attach(const uint8_t* data, unsigned index)
    {
        unsigned n = data[0];
        const uint8_t* entry = data + 1 + 2 * index;
        Attach(data + 1 + 2 * n + (entry[0] | (entry[1] << 8)));
    }

    const uint8_t* Bits() const { return bits; }

    const uint8_t* bits = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
};

// A table of equally sized glyphs, one after another.
class UIFontBM {
public:
    UIFontBM(uint8_t* pixels, int w, int h) : data(pixels), width(w), height(h) {}
    int Width() const { return width; }
    int Height() const { return height; }
    // Bytes of one row.
    unsigned GlphySize() const { return unsigned(width + 7) / 8; }
    uint8_t* GetGlphyByIndex(int index) const { return data + index * int(GlphySize()); }

private:
    uint8_t* data;
    int32_t width;
    int32_t height;
};

}  // namespace TNC
