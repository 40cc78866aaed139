// Vertices become the rasteriser's 1/256 pixel units the same way wherever the buffer's origin
// lies: a repaint into a buffer of the dirty rectangle alone moves a shape by whole pixels, often
// to negative coordinates, and must land it on the same sub-pixels as the whole window's buffer.
#include "surface/SurfaceSubpixel.h"

#include "SurfaceCanvas.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TNC;

namespace {

const GColor kInk(200, 60, 120, 255);

// A vertex on a half sub-pixel: what float vertices (a chart's) often are.
constexpr double kHalf = 0.5 / agg::poly_subpixel_scale;

}  // namespace

TEST(SurfaceSubpixel, HalvesRoundTheSameWayOnBothSidesOfZero)
{
    EXPECT_EQ(SubpixelRound(kHalf), 1);
    EXPECT_EQ(SubpixelRound(-kHalf), 0);
    EXPECT_EQ(SubpixelRound(3 * kHalf), 2);
    EXPECT_EQ(SubpixelRound(-3 * kHalf), -1);
    EXPECT_EQ(SubpixelRound(-0.3 / agg::poly_subpixel_scale), 0);
    EXPECT_EQ(SubpixelRound(-0.7 / agg::poly_subpixel_scale), -1);
    // Moved by whole pixels, a vertex keeps its sub-pixel.
    for (double v : {632.158203125, 17 + kHalf, 0.25 + kHalf, 100 - kHalf})
        for (int shift : {-700, -650, -18, -1, 1, 300}) {
            SCOPED_TRACE(testing::Message() << v << " by " << shift);
            EXPECT_EQ(SubpixelRound(v + shift), SubpixelRound(v) + shift * agg::poly_subpixel_scale);
        }
}

TEST(SurfaceSubpixel, ShapesOnHalfSubpixelsRepaintedInPartShowTheirWholePixels)
{
    GPathStorage polygon;
    polygon.PathMoveTo(60.25 + kHalf, 12 + 3 * kHalf);
    polygon.PathLineTo(131.5 + kHalf, 40.75 + kHalf);
    polygon.PathLineTo(96 + 5 * kHalf, 88.125 + kHalf);
    polygon.PathLineTo(41 + kHalf, 63.5 + 7 * kHalf);
    polygon.ClosePath();
    GPathStorage band = BoxPath(70.5 + kHalf, 30.25 + kHalf, 120 + 3 * kHalf, 75.75 + kHalf);
    struct Case {
        const char* name;
        std::function<void(GSurface&)> draw;
    };
    const Case cases[] = {
        {"a slanted fill", [&](GSurface& s) { s.FillPath(Info(polygon), kInk, 0); }},
        {"a thin stroke", [&](GSurface& s) { s.DrawPath(Info(polygon), kInk, 1, nullptr); }},
        {"a wide stroke", [&](GSurface& s) { s.DrawPath(Info(polygon), kInk, 3, nullptr); }},
        {"a fill along the axes", [&](GSurface& s) { s.FillPath(Info(band), kInk, 0); }},
    };
    // Each part leaves vertices left of and above it, negative in a buffer of the part alone.
    const RECT parts[] = {{80, 35, 140, 95}, {97, 0, 98, 100}, {0, 50, 200, 51}, {61, 13, 93, 45}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (const RECT& r : parts) {
            SCOPED_TRACE(testing::Message() << "part " << r.left << "," << r.top << " to " << r.right << "," << r.bottom);
            const RepaintCount count = RepaintAgainst(200, 100, r, k.draw);
            EXPECT_GT(count.lit, 0);
            EXPECT_EQ(count.differ, 0);
            EXPECT_EQ(count.outside, 0);
        }
    }
}
