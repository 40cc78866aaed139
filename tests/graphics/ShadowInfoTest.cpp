/*
 * Checks ShadowInfo defaults, shadowPlacementTransform and GColor's packed colour form. The
 * placement scales the box about its centre so that each side moves in by the spread. It then
 * shifts the box by the offset and appends this to whatever the transform already held.
 */
#include "graphics/ShadowInfo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TNC;

TEST(ShadowInfo, DefaultsAreAnEnabledTranslucentBlackOuterShadow)
{
    ShadowInfo s;
    EXPECT_EQ(s.offsetX | s.offsetY | s.spreadX | s.spreadY | s.blurX | s.blurY, 0);
    EXPECT_EQ(s.inset, 0);
    EXPECT_EQ(s.useColour, 1);
    EXPECT_EQ(s.enabled, 1);
    EXPECT_EQ(s.colour, GColor(0, 0, 0, 125));
}

TEST(ShadowInfo, PlacementShrinksAboutTheCentreThenOffsets)
{
    struct Case {
        const char* name;
        int spreadX, spreadY, offsetX, offsetY;
        Transform2d before;
        double want[4];  // the placed box corners x1, y1, x2, y2
    };
    // For the 100 by 50 box, spread 10, 5 scales by (100 - 20) / 100 = 0.8 and (50 - 10) / 50 =
    // 0.8 about 50, 25. That gives 10..90 and 5..45, and the 4, 4 offset makes 14, 9, 94, 49.
    // After a prior scale of 2, x = 200 maps to (200 - 50) · 0.8 + 54 = 174.
    const Case cases[] = {
        {"spread and offset", 10, 5, 4, 4, Transform2d(), {14, 9, 94, 49}},
        {"negative spread grows", -10, -5, 0, 0, Transform2d(), {-10, -5, 110, 55}},
        {"nothing", 0, 0, 0, 0, Transform2d(), {0, 0, 100, 50}},
        // Placement is appended: the earlier transform applies to the shape first.
        {"after an existing transform", 10, 5, 4, 4, Transform2dScaling(2), {14, 9, 174, 89}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShadowInfo s;
        s.spreadX = c.spreadX;
        s.spreadY = c.spreadY;
        s.offsetX = c.offsetX;
        s.offsetY = c.offsetY;
        Transform2d t = c.before;
        shadowPlacementTransform(s, 0, 0, 100, 50, t);
        double x1 = 0, y1 = 0, x2 = 100, y2 = 50;
        t.transform(&x1, &y1);
        t.transform(&x2, &y2);
        EXPECT_NEAR(x1, c.want[0], 1e-9);
        EXPECT_NEAR(y1, c.want[1], 1e-9);
        EXPECT_NEAR(x2, c.want[2], 1e-9);
        EXPECT_NEAR(y2, c.want[3], 1e-9);
    }
}

TEST(ShadowInfo, ZeroWidthBoxGivesNonFiniteScale)
{
    ShadowInfo s;
    s.spreadX = 2;
    Transform2d t;
    // The box from x 5 to 5 has width 0, so the x scale divides by zero.
    shadowPlacementTransform(s, 5, 0, 5, 50, t);
    EXPECT_FALSE(std::isfinite(t.sx));
}

TEST(GColor, PackedFormCarriesTransparency)
{
    struct Case {
        const char* name;
        GColor colour, want;
    };
    // The high byte is transparency, and alpha is 255 minus it, so 0x80 gives 127. The low byte is
    // red.
    const Case cases[] = {
        {"default is opaque black", GColor(), {0, 0, 0, 255}},
        {"opaque red", GColor(0xFFu), {255, 0, 0, 255}},
        {"transparency 0x80 gives alpha 127", GColor(0x80000000u), {0, 0, 0, 127}},
        {"bytes in order r, g, b", GColor(0x00332211u), {0x11, 0x22, 0x33, 255}},
        {"alpha argument replaces transparency", GColor(0xFF332211u, 7), {0x11, 0x22, 0x33, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.colour, c.want);
    }
    // Equality compares alpha as well as the colour channels.
    EXPECT_NE(GColor(1, 2, 3, 4), GColor(1, 2, 3, 5));
}
