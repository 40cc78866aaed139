/*
 * Draws GradientRoundRect backgrounds onto SurfaceCanvas surfaces and reads pixels back. Without a
 * brush, the rectangle fills with the solid colour. With a brush, the gradient is refitted to each
 * rectangle it is drawn into and replaces the solid colour. The right and bottom edges are
 * exclusive, a nonzero radius leaves the corner pixels blank, and a null surface draws nothing.
 */
#include "graphics/GradientRoundRect.h"

#include "graphics/GBrushGradient.h"
#include "graphics/GradientColors.h"
#include "surface/SurfaceCanvas.h"

#include <gtest/gtest.h>

using namespace TNC;

namespace {

const GColor kRed(255, 0, 0, 255);
const GColor kBlue(0, 0, 255, 255);
const GColor kSolid(200, 30, 30, 255);

// Uses the same value r for both arguments of set_round_rect_radius; the cases use 0 for square
// corners.
RoundRectRadius Radii(int r)
{
    RoundRectRadius radii{};
    set_round_rect_radius(&radii, r, r);
    return radii;
}

}  // namespace

TEST(GradientRoundRect, WithoutABrushFillsTheSolidColour)
{
    struct Case {
        const char* name;
        int radius;
        bool cornerLit;
    };
    // With radius 6, the corner pixels 5, 5 and 24, 19 fall outside the rounding and stay blank.
    // With radius 0 they are filled.
    const Case cases[] = {{"square corners", 0, true}, {"rounded corners", 6, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SurfaceCanvas c(PixelFormatRGBA32, false);
        GradientRoundRect background(kSolid);
        background.SetRoundRectRadius(Radii(k.radius));
        RECT rect{5, 5, 25, 20};
        background.DrawBackGround(&c.surface, rect);

        EXPECT_EQ(c.Pixel(15, 12), kSolid);
        EXPECT_EQ(c.Pixel(5, 12), kSolid);
        EXPECT_EQ(c.Pixel(24, 12), kSolid);
        EXPECT_EQ(!c.IsBlank(5, 5), k.cornerLit);
        EXPECT_EQ(!c.IsBlank(24, 19), k.cornerLit);
        // Column 25 and row 20 are the exclusive right and bottom edges, so they stay blank.
        EXPECT_TRUE(c.IsBlank(25, 12));
        EXPECT_TRUE(c.IsBlank(15, 20));
    }
}

TEST(GradientRoundRect, BrushIsFittedToTheRectangleAndReplacesTheSolidColour)
{
    GradientLinearColors ramp(kRed, kBlue);
    GBrushGradientLinear brush(0, 0.5, 1, 0.5);
    brush.SetGradientColors(&ramp);
    GradientRoundRect background(&brush);
    background.SetSolidColor(kSolid);
    background.SetRoundRectRadius(Radii(6));

    // Drawn at two places, the ramp runs from red at the left edge to blue at the right edge of each.
    for (RECT rect : {RECT{5, 5, 35, 25}, RECT{12, 8, 32, 28}}) {
        SCOPED_TRACE(rect.left);
        // A fresh canvas for each placement means each check sees only one drawing.
        SurfaceCanvas c(PixelFormatBGRA32, true);
        background.DrawBackGround(&c.surface, rect);
        int mid = (rect.top + rect.bottom) / 2;
        // Sampling one pixel in from the left and two in from the right, at mid height, keeps the
        // samples inside the fill.
        GColor left = c.Pixel(rect.left + 1, mid), right = c.Pixel(rect.right - 2, mid);
        EXPECT_GT(left.r, 220);
        EXPECT_LT(left.b, 35);
        EXPECT_GT(right.b, 220);
        EXPECT_LT(right.r, 35);
        // The centre differs from kSolid, so the brush replaced the solid colour rather than
        // drawing over it.
        EXPECT_NE(c.Pixel((rect.left + rect.right) / 2, mid), kSolid);
        EXPECT_TRUE(c.IsBlank(rect.left, rect.top));  // the rounded corner
        EXPECT_TRUE(c.IsBlank(rect.right, mid));
    }
}

TEST(GradientRoundRect, DefaultIsOpaqueBlackAndANullSurfaceDrawsNothing)
{
    SurfaceCanvas c(PixelFormatRGB24, false);
    GradientRoundRect background;
    RECT rect{2, 2, 10, 10};
    // Drawing to a null surface must return without touching anything.
    background.DrawBackGround(nullptr, rect);
    c.surface.Clear(GColor(255, 255, 255, 255));
    background.DrawBackGround(&c.surface, rect);
    EXPECT_EQ(c.Pixel(5, 5), GColor(0, 0, 0, 255));
    // Column 10 is the exclusive right edge and keeps the white clear colour.
    EXPECT_EQ(c.Pixel(10, 5), GColor(255, 255, 255, 255));
}
