/*
 * Checks that GRasterGlyph reads width and height and points Bits() past the header, for a lone
 * glyph and a font-table entry, and that UIFontBM indexes fixed-size glyphs.
 */
#include "graphics/GRasterGlyph.h"

#include <gtest/gtest.h>

using namespace TNC;

TEST(GRasterGlyph, AttachReadsSingleGlyphsAndFontTables)
{
    const uint8_t single[] = {3, 2, 0xC0, 0x40};
    GRasterGlyph a(single);
    EXPECT_EQ(a.width, 3u);
    EXPECT_EQ(a.height, 2u);
    EXPECT_EQ(a.Bits(), single + 2);

    // Two glyphs at offsets 0 and 5 behind the 5-byte header.
    const uint8_t font[] = {2, 0, 0, 5, 0, 1, 1, 0x80, 0, 0, 9, 4, 0xAA};
    GRasterGlyph b(font, 1);
    EXPECT_EQ(b.width, 9u);
    EXPECT_EQ(b.height, 4u);
    EXPECT_EQ(b.Bits(), font + 12);

    uint8_t table[32] = {};
    UIFontBM bm(table, 9, 8);
    // Each glyph takes GlphySize bytes, so glyph 3 starts 3 × 2 = 6 bytes in.
    EXPECT_EQ(bm.GlphySize(), 2u);
    EXPECT_EQ(bm.GetGlphyByIndex(3), table + 6);
}
