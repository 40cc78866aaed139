/*
 * Checks the colour tables behind gradient brushes. GradientStopsColors keeps stops added with
 * AddColor and fills its lookup table only when BuildLutColorBuffer runs; until then, indexing
 * reads opaque black. The table reads up to index 127, and larger indexes read the last entry.
 * GradientLinearColors blends two colours in 256ths, and a segment table reads transparent before
 * its split. The GBrushGradient subclasses turn a rectangle into gradient parameters and a
 * transform matrix.
 */
#include "graphics/GBrushGradient.h"
#include "graphics/GradientColors.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TNC;

TEST(GradientStopsColors, BlackToWhiteTableSteps)
{
    // Stops map to 0 and 128; step (255 << 14) / 129 truncated.
    GradientStopsColors ramp;
    ramp.AddColor(0, GColor(0, 0, 0, 255));
    ramp.AddColor(1, GColor(255, 255, 255, 255));
    // The stops are stored, but no table exists until BuildLutColorBuffer runs.
    EXPECT_TRUE(ramp.IsColorEmpty());
    EXPECT_EQ(ramp[5], GColor(0, 0, 0, 255));  // no table yet
    ramp.BuildLutColorBuffer();
    // With the step 32386, entry i holds i * 32386 >> 14. Index 63 gives 2040318 >> 14 = 124, and
    // index 127 gives 4113022 >> 14 = 251, so the last entry stops short of white.
    const struct { unsigned index; uint8_t grey; } cases[] = {{0, 0}, {63, 124}, {127, 251}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ramp[c.index], GColor(c.grey, c.grey, c.grey, 255));
    }
    EXPECT_EQ(ramp.GetColor(1.0), ramp[127]);
    // An index past the table reads its last entry rather than running off the end.
    EXPECT_EQ(ramp[999], ramp[127]);
}

TEST(GradientStopsColors, StopEditsAndOddTables)
{
    GradientStopsColors single;
    // A single stop, wherever it sits, fills every entry with its colour.
    single.AddColor(0.7, GColor(1, 2, 3, 4));
    single.BuildLutColorBuffer();
    for (unsigned i : {0u, 64u, 127u})
        EXPECT_EQ(single[i], GColor(1, 2, 3, 4)) << i;

    GradientStopsColors same;
    same.AddColor(0.5, GColor(1, 1, 1, 255));
    same.AddColor(0.5, GColor(9, 9, 9, 255));
    same.AddColor(2.0, GColor(5, 5, 5, 255));  // clamped to 1
    // Three adds leave two stops, because the second add at 0.5 takes the place of the first.
    // Index 0 then reads the later colour 9, 9, 9.
    EXPECT_EQ(same.ProfilePointSize(), 2);
    same.SetRangeOfKey(1, 1);  // ignored
    same.BuildLutColorBuffer();
    EXPECT_EQ(same[0], GColor(9, 9, 9, 255));

    // A position that is not a number counts as the start.
    GradientStopsColors nan;
    nan.AddColor(std::nan(""), GColor(7, 7, 7, 255));
    nan.AddColor(1, GColor(8, 8, 8, 255));
    nan.BuildLutColorBuffer();
    EXPECT_EQ(nan[0], GColor(7, 7, 7, 255));
}

TEST(GradientLinearColors, BlendStepsBy256thsAndSegmentsStartAtTheSplit)
{
    GradientLinearColors linear(GColor(0, 200, 0, 255), GColor(255, 0, 0, 255));
    EXPECT_EQ(linear[256], GColor(255, 0, 0, 255));
    // At index 128, red is 255 * 128 / 256 = 127.5, truncated to 127, and green is 200 * 128 / 256
    // = 100.
    EXPECT_EQ(linear[128], GColor(127, 100, 0, 255));
    GradientLinearSegmentColors segment(0.5, GColor(0, 0, 0, 255), GColor(255, 255, 255, 255));
    // Below the split at 0.5 the segment reads transparent zero. From index 128 it starts at its
    // first colour.
    EXPECT_EQ(segment[127], GColor(0, 0, 0, 0));
    EXPECT_EQ(segment[128], GColor(0, 0, 0, 255));
}

TEST(GBrushGradient, ApplyToRectangleBuildsTheGradientMatrix)
{
    GBrushGradientLinear linear;
    linear.ApplyBrushRect(RECT{0, 0, 200, 100});
    const double params[] = {0, 0, 200, 100, 0, 0};
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(linear.GetParams(i), params[i]) << i;
    double x = 100, y = 0;
    linear.GradientTransMtx().matrix.transform(&x, &y);
    EXPECT_NEAR(x, 200.5, 1e-4);
    EXPECT_NEAR(y, 100.5, 1e-4);

    GBrushGradientConic conic(0.5, 0.5, 0);
    conic.ApplyBrushRect(RECT{0, 0, 10, 10});
    EXPECT_EQ(conic.GradientTransMtx().kind, BrushStyleConic);
    EXPECT_DOUBLE_EQ(conic.GetParams(2), 100);
}
