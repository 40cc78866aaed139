/*
 * Checks GColor packing, channel scaling, grey conversion and HSV shifts, and the conversion from
 * GColorHSV back to RGB, with alpha carried unchanged through each step.
 */
#include "graphics/GColor.h"

#include <gtest/gtest.h>

TEST(GColor, PackedTransparencyBecomesAlpha)
{
    EXPECT_EQ(GColor(), GColor(0, 0, 0, 255));
    // The packed top byte is read as transparency: 0x00 gives alpha 255 and 0x80 gives 127. An
    // explicit second argument sets alpha outright.
    EXPECT_EQ(GColor(0x80000000u), GColor(0, 0, 0, 127));
    EXPECT_EQ(GColor(0x00332211u), GColor(0x11, 0x22, 0x33, 255));
    EXPECT_EQ(GColor(0xFF332211u, 9), GColor(0x11, 0x22, 0x33, 9));
    EXPECT_NE(GColor(0x00332211u), GColor(0x11, 0x22, 0x33, 254));
    // With alpha 0, ToABGR yields only the three colour bytes and a zero top byte.
    EXPECT_EQ(GColor(0x11, 0x22, 0x33, 0).ToABGR(), 0x332211u);
}

TEST(GColor, ChannelOperationsKeepAlpha)
{
    GColor c(200, 100, 3, 77);
    // ToAlphaSoild scales each channel by n/256 in place and returns the object itself. For
    // example, 200·128/256 = 100, and 3·128/256 = 1.5 truncates to 1.
    EXPECT_EQ(&c.ToAlphaSoild(128), &c);
    EXPECT_EQ(c, GColor(100, 50, 1, 77));
    EXPECT_EQ(GColor(200, 100, 3, 77).ToAlphaSoild(0), GColor(0, 0, 0, 77));
    EXPECT_EQ(GColor(200, 100, 3, 77).ToAlphaSoild(256), GColor(200, 100, 3, 77));
    // At 512 the channels double: 400 stops at 255, 100 becomes 200 and 3 becomes 6.
    EXPECT_EQ(GColor(200, 100, 3, 77).ToAlphaSoild(512), GColor(255, 200, 6, 77));  // stops at 255
    // The complement subtracts each channel from 255 and keeps alpha.
    EXPECT_EQ(GColor(200, 100, 0, 77).ToComplementaryColor(), GColor(55, 155, 255, 77));
}

TEST(GColor, GrayWeighsGreenMost)
{
    // y = (38 r + 75 g + 15 b) >> 7 in the three low bytes, 255 on top.
    EXPECT_EQ(GColor(255, 255, 255, 0).ToGray(), 0xFFFFFFFFu);
    // For red, 38·255 = 9690 and >> 7 gives 75 = 0x4B. For green, 75·255 >> 7 = 149 = 0x95. For
    // blue, 15·255 >> 7 = 29 = 0x1D. The weights sum to 128, so white stays at 255.
    EXPECT_EQ(GColor(255, 0, 0, 255).ToGray(), 0xFF4B4B4Bu);
    EXPECT_EQ(GColor(0, 255, 0, 255).ToGray(), 0xFF959595u);
    EXPECT_EQ(GColor(0, 0, 255, 255).ToGray(), 0xFF1D1D1Du);
}

TEST(GColor, MovesThroughHsv)
{
    struct Case {
        const char* name;
        GColor from;
        float dh, ds, dv;
        GColor want;
    };
    const Case cases[] = {
        {"hue +120 turns red green", GColor(255, 0, 0, 40), 120, 0, 0, GColor(0, 255, 0, 40)},
        {"hue -120 turns red blue", GColor(255, 0, 0, 255), -120, 0, 0, GColor(0, 0, 255, 255)},
        {"no saturation is grey", GColor(255, 0, 0, 255), 0, -1, 0, GColor(255, 255, 255, 255)},
        {"value clamps at 1", GColor(0, 0, 100, 255), 0, 0, 2, GColor(0, 0, 255, 255)},
        {"value clamps at 0", GColor(0, 0, 100, 255), 0, 0, -2, GColor(0, 0, 0, 255)},
        {"half value", GColor(0, 255, 0, 255), 0, 0, -0.5f, GColor(0, 127, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The deltas are added to hue, saturation and value. Value clamps into 0..1, and half of
        // 255 truncates to 127.
        EXPECT_EQ(c.from.DistanceColorWithHSV(c.dh, c.ds, c.dv), c.want);
    }
    float h, s, v;
    GColor(0, 0, 255, 255).ToHsvColor(h, s, v);
    EXPECT_FLOAT_EQ(h, 240);
    EXPECT_FLOAT_EQ(s, 1);
    EXPECT_FLOAT_EQ(v, 1);
}

TEST(GColorHSV, ConvertsToRgbWithItsAlpha)
{
    EXPECT_EQ(GColorHSV().ToRGBColor(), GColor(255, 0, 0, 255));
    // Each lit channel becomes 0.8 × 255 = 204, and alpha passes through unchanged, even when it
    // is 0.
    EXPECT_EQ(GColorHSV(120, 1, 0.8f, 200).ToRGBColor(), GColor(0, 204, 0, 200));
    EXPECT_EQ(GColorHSV(60, 1, 0.8f, 0).ToRGBColor(), GColor(204, 204, 0, 0));
    EXPECT_EQ(GColorHSV(180, 0.5f, 1.5f, 1).ToRGBColor(), GColor(191, 255, 255, 1));  // 1.5 clamps
}
