#include "graphics/GPathStorage.h"

#include <gtest/gtest.h>

using namespace TNC;

namespace {

// A 10 x 4 rectangle from (0, 0), closed.
void Box(GPathStorage& p)
{
    p.PathMoveTo(0, 0);
    p.PathLineTo(10, 0);
    p.PathLineTo(10, 4);
    p.PathLineTo(0, 4);
    p.ClosePath();
}

void Line(GPathStorage& p, double x1, double y1, double x2, double y2)
{
    p.PathMoveTo(x1, y1);
    p.PathLineTo(x2, y2);
}

}  // namespace

TEST(GPathStorageAlong, SingleGuideMapsAlongTheGuideAndAcrossIt)
{
    // A horizontal guide of length 100: x moves by 100 * position - 10 / 2, y by the offset.
    // A vertical guide turns the source a quarter: (s, e) becomes (-e, s).
    struct Case {
        const char* name;
        double x2, y2;
        uint32_t align;
        int distance;
        double position;
        int wrap;
        float firstX, firstY;  // where the source's (0, 0) lands
        float thirdX, thirdY;  // where (10, 4) lands
    } cases[] = {
        {"centred on a horizontal guide", 100, 0, 0, 0, 0.5, 0, 45, 0, 55, 4},
        {"with distance", 100, 0, 0, 3, 0.5, 0, 45, 3, 55, 7},
        {"vertical centre lifts by (h + 2) / 2", 100, 0, 4, 0, 0.5, 0, 45, 3, 55, 7},
        {"bottom lifts by h + 2", 100, 0, 8, 0, 0.5, 0, 45, 6, 55, 10},
        {"vertical guide", 0, 100, 0, 0, 0.5, 0, 0, 45, -4, 55},
        {"extrapolated before the start", 100, 0, 0, 0, 0, 0, -5, 0, 5, 4},
        {"wrapped onto the start", 100, 0, 0, 0, 0, 1, 0, 0, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GPathStorage source, guide, out;
        Box(source);
        Line(guide, 0, 0, c.x2, c.y2);
        TransAlongSinglePath p;
        p.source = &source;
        p.guide = &guide;
        p.alignment = c.align;
        p.distance = c.distance;
        p.position = c.position;
        p.wrap = c.wrap;
        out.generate_along_with_single_path(p);
        ASSERT_EQ(out.size(), 5u);
        EXPECT_NEAR(out[0].x, c.firstX, 1e-4);
        EXPECT_NEAR(out[0].y, c.firstY, 1e-4);
        EXPECT_NEAR(out[2].x, c.thirdX, 1e-4);
        EXPECT_NEAR(out[2].y, c.thirdY, 1e-4);
        EXPECT_EQ(out[4].cmd, unsigned(PathCmdEndPoly | PathFlagClose));
        EXPECT_DOUBLE_EQ(p.baseLength, 10);  // written back from the source's width
    }
}

TEST(GPathStorageAlong, OnePointGuideCopiesTheSourceUnchanged)
{
    GPathStorage source, guide, out;
    Box(source);
    guide.PathMoveTo(30, 30);
    TransAlongSinglePath p;
    p.source = &source;
    p.guide = &guide;
    p.position = 0.5;
    out.generate_along_with_single_path(p);
    ASSERT_EQ(out.size(), source.size());
    for (unsigned i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].x, source[i].x);
        EXPECT_EQ(out[i].y, source[i].y);
        EXPECT_EQ(out[i].cmd, source[i].cmd);
    }
    EXPECT_DOUBLE_EQ(p.baseLength, 10);

    TransAlongSinglePath missing;
    missing.source = &source;
    out.generate_along_with_single_path(missing);
    EXPECT_EQ(out.size(), source.size());
}

TEST(GPathStorageAlong, DoubleGuideInterpolatesBetweenTheGuides)
{
    // Guide 1 along y = 0 (length 100), guide 2 along y = 20 and twice as long: x is a distance
    // on guide 1 and scaled by 2 on guide 2; y runs from guide 1 (0) to guide 2 (base height).
    GPathStorage source, guide1, guide2, out;
    Box(source);
    Line(guide1, 0, 0, 100, 0);
    Line(guide2, 0, 20, 200, 20);
    TransAlongDoublePath p;
    p.source = &source;
    p.guide1 = &guide1;
    p.guide2 = &guide2;
    p.baseHeight = 4;
    out.generate_along_with_double_path(p);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_NEAR(out[1].x, 10, 1e-4);  // (10, 0) on guide 1
    EXPECT_NEAR(out[1].y, 0, 1e-4);
    EXPECT_NEAR(out[2].x, 20, 1e-4);  // (10, 4) on guide 2, at 10 * 200 / 100
    EXPECT_NEAR(out[2].y, 20, 1e-4);
    EXPECT_DOUBLE_EQ(p.baseLength, 10);

    TransAlongDoublePath missing = p;
    missing.guide2 = nullptr;
    out.generate_along_with_double_path(missing);
    EXPECT_EQ(out.size(), 5u);
}
