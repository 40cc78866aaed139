/*
 * Checks the geometry helpers in UtilsMath through tables of named cases. It covers
 * point-in-polygon and point-on-segment tests, line and segment crossings, laying out rectangles
 * in a box, triangle corners, sign and angle helpers, whether an ellipse band meets a box,
 * Lagrange interpolation and least-squares fits. Where a function reports through an output
 * argument, the test presets a marker there, so a case with no result must leave the marker in
 * place.
 */
#include "foundation/UtilsMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

void ExpectPoint(POINT got, POINT want)
{
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
}

}  // namespace

TEST(UtilsMath, PtInRegionIsEvenOdd)
{
    const POINT square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // A bow tie: its two triangles meet at (5, 5).
    const POINT bowTie[] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    struct Case {
        const char* name;
        const POINT* polygon;
        int count;
        POINT point;
        int inside;
    };
    // Even-odd: (2, 5) lies in the bow tie's left triangle and (5, 2) in the gap between its
    // triangles, while a point on the right edge counts as inside.
    const Case cases[] = {
        {"centre", square, 4, {5, 5}, 1},
        {"outside right", square, 4, {15, 5}, 0},
        {"on right edge", square, 4, {10, 5}, 1},
        {"above", square, 4, {5, -1}, 0},
        {"left lobe of bow tie", bowTie, 4, {2, 5}, 1},
        {"gap of bow tie", bowTie, 4, {5, 2}, 0},
        {"no vertices", square, 0, {5, 5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UtilsMath::PtInRegion(c.point, c.polygon, c.count), c.inside);
        std::vector<POINT> list(c.polygon, c.polygon + c.count);
        EXPECT_EQ(UtilsMath::PtInRegion(c.point, list), c.inside);
    }
    // Far coordinates do not overflow the edge crossing.
    const POINT diamond[] = {{0, -2000000000}, {2000000000, 0}, {0, 2000000000}, {-2000000000, 0}};
    EXPECT_EQ(UtilsMath::PtInRegion(POINT{0, 0}, diamond, 4), 1);
    EXPECT_EQ(UtilsMath::PtInRegion(POINT{1500000000, 1500000000}, diamond, 4), 0);
}

TEST(UtilsMath, PtInLineChecksDistanceAndExtent)
{
    struct Case {
        const char* name;
        POINT p, a, b;
        int tolerance;
        int onLine;
    };
    // (5, 6) lies |5 − 6| / √2 ≈ 0.71 from y = x, within tolerance 1, while (5, 8) lies 3 / √2 ≈
    // 2.12 away; (20, 20) is on the line but past the segment's end.
    const Case cases[] = {
        {"near the diagonal", {5, 6}, {0, 0}, {10, 10}, 1, 1},
        {"too far from the diagonal", {5, 8}, {0, 0}, {10, 10}, 1, 0},
        {"on the line beyond the segment", {20, 20}, {0, 0}, {10, 10}, 1, 0},
        {"end point", {10, 10}, {0, 0}, {10, 10}, 0, 1},
        {"horizontal segment", {4, 1}, {0, 0}, {10, 0}, 2, 1},
        {"reversed segment", {5, 6}, {10, 10}, {0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UtilsMath::PtInLine(c.p, c.a, c.b, c.tolerance), c.onLine);
    }
}

TEST(UtilsMath, LineCrossings)
{
    struct Case {
        const char* name;
        POINT p1, p2, p3, p4;
        int lines, segments;  // results of LineCrossPoint and LineCrossPointInside
        POINT at;             // where both meet, when they do
    };
    const POINT untouched = {-99, -99};
    // In the second row, the lines y = x and y = 2 − x meet at (1, 1), but the second segment
    // spans x from 2 to 3, so only LineCrossPoint reports the point.
    const Case cases[] = {
        {"diagonals cross", {0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, 1, {1, 1}},
        {"segments apart, lines cross", {0, 0}, {1, 1}, {2, 0}, {3, -1}, 1, 0, {1, 1}},
        {"parallel", {0, 0}, {10, 0}, {0, 5}, {10, 5}, 0, 0, untouched},
        {"meet at an end point", {0, 0}, {2, 0}, {2, 0}, {2, 2}, 1, 1, {2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        POINT out = untouched;
        EXPECT_EQ(UtilsMath::LineCrossPoint(c.p1, c.p2, c.p3, c.p4, out), c.lines);
        ExpectPoint(out, c.lines ? c.at : untouched);
        out = untouched;
        EXPECT_EQ(UtilsMath::LineCrossPointInside(c.p1, c.p2, c.p3, c.p4, out), c.segments);
        ExpectPoint(out, c.segments ? c.at : untouched);
    }
}

TEST(UtilsMath, RectLayoutCalculatorPlacesVisibleItems)
{
    const RECT box = {0, 0, 100, 50};
    const RECT unset = {-1, -1, -1, -1};
    struct Case {
        const char* name;
        unsigned align;
        int horizontal, spacing, reverse;
        LayoutPosition items[3];
        RECT want[3];
    };
    // Centred row: 10 + 4 + 20 = 34 wide, so it starts at (100 − 34) / 2 = 33, and the 10-high
    // items sit from 20 to 30 in the 50-high box; reversed lays the second item first. A zero-size
    // item keeps the unset rect and takes no spacing.
    const Case cases[] = {
        {"centred row", 0x1 | 0x4, 1, 4, 0,
         {{unset, 10, 10}, {unset, 20, 10}, {unset, 0, 0}},
         {{33, 20, 43, 30}, {47, 20, 67, 30}, unset}},
        {"reversed row", 0x1 | 0x4, 1, 4, 1,
         {{unset, 10, 10}, {unset, 20, 10}, {unset, 0, 0}},
         {{57, 20, 67, 30}, {33, 20, 53, 30}, unset}},
        {"hidden middle item takes no space", 0, 1, 5, 0,
         {{unset, 10, 10}, {unset, 0, 0}, {unset, 20, 10}},
         {{0, 0, 10, 10}, unset, {15, 0, 35, 10}}},
        {"right and bottom keep a 1-pixel margin", 0x2 | 0x8, 1, -3, 0,
         {{unset, 10, 10}, {unset, 20, 20}, {unset, 0, 0}},
         {{69, 39, 79, 49}, {79, 29, 99, 49}, unset}},
        {"right wins over centre", 0x1 | 0x2, 1, 0, 0,
         {{unset, 10, 10}, {unset, 0, 0}, {unset, 0, 0}},
         {{89, 0, 99, 10}, unset, unset}},
        {"centred column", 0x1 | 0x4, 0, 2, 0,
         {{unset, 10, 10}, {unset, 20, 20}, {unset, 0, 0}},
         {{45, 9, 55, 19}, {40, 21, 60, 41}, unset}},
        {"bottom column", 0x8, 0, 0, 0,
         {{unset, 10, 10}, {unset, 20, 20}, {unset, 0, 0}},
         {{0, 19, 10, 29}, {0, 29, 20, 49}, unset}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutPosition items[3] = {c.items[0], c.items[1], c.items[2]};
        // Right and bottom: the row ends at 99, so the second item starts at 99 − 20 = 79 and the
        // first at 79 − 10 = 69, with the −3 spacing adding nothing. Centred column: 10 + 2 + 20 =
        // 32 high, starting at 9. Bottom column: 49 − 30 = 19.
        UtilsMath::RectLayoutCalculator(items, 3, box, c.align, c.horizontal, c.spacing, c.reverse);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(items[i].rect.left, c.want[i].left);
            EXPECT_EQ(items[i].rect.top, c.want[i].top);
            EXPECT_EQ(items[i].rect.right, c.want[i].right);
            EXPECT_EQ(items[i].rect.bottom, c.want[i].bottom);
        }
    }
}

TEST(UtilsMath, TrianglePointCorners)
{
    const RECT box = {0, 0, 20, 20};
    struct Case {
        const char* name;
        int direction;
        POINT want[3];
    };
    const POINT untouched = {-1, -1};
    // In a 20 × 20 box centred on (10, 10) with size 4, the down triangle has its base from x 6 to
    // 14 at y 8 and its tip at y 12; the other directions turn this shape.
    const Case cases[] = {
        {"down", 0, {{6, 8}, {14, 8}, {10, 12}}},
        {"up", 1, {{6, 12}, {14, 12}, {10, 8}}},
        {"right", 2, {{8, 14}, {8, 6}, {12, 10}}},
        {"left", 3, {{12, 6}, {12, 14}, {8, 10}}},
        {"negative writes nothing", -1, {untouched, untouched, untouched}},
        {"above 3 writes nothing", 4, {untouched, untouched, untouched}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        POINT out[3] = {untouched, untouched, untouched};
        UtilsMath::TrianglePoint(out, box, c.direction, 4);
        for (int i = 0; i < 3; ++i)
            ExpectPoint(out[i], c.want[i]);
    }
}

TEST(UtilsMath, SignAndAngle)
{
    EXPECT_EQ(UtilsMath::IsSameSign(1, 2), 1);
    EXPECT_EQ(UtilsMath::IsSameSign(-1, 0), 1);  // zero counts with the negatives
    EXPECT_EQ(UtilsMath::IsSameSign(0, 1), 0);
    EXPECT_EQ(UtilsMath::IsSameSign(-3, 3), 0);
    // Both results match the angle of the vector from the first point to the second: (0, 4) gives
    // π/2 and (−1, 0) gives π.
    EXPECT_DOUBLE_EQ(UtilsMath::VectorAngle(1, 1, 1, 5), M_PI / 2);
    EXPECT_DOUBLE_EQ(UtilsMath::VectorAngle(0, 0, -1, 0), M_PI);
}

// A ring far round the box (a radar's grid circle of 2^27 pixels about an 800 x 600 view) or
// wholly beside it misses it, even where its bounding box covers the box; one crossing it, or
// inside it, meets it. Whatever it answers 0 for, no point of the curve comes within reach.
TEST(UtilsMath, EllipseBandMeetsBoxOnlyWhereTheBandMayTouch)
{
    const RECT view{0, 0, 800, 600};
    const double kNaN = std::nan("");
    struct Case {
        double cx, cy, rx, ry, reach;
        RECT box;
        int meets;
    };
    // The view's corners lie 500 from (400, 300); radius 505 less reach 2 puts the band's inner
    // edge at 503, beyond every corner, while 501 comes within 2. A radius of 998 about x = −1000
    // reaches x = −2, within 2 of the left edge. The NaN centre, zero radius and infinite reach
    // all give 1.
    const Case cases[] = {
        {400, 300, 1 << 27, 1 << 27, 2, view, 0},  // round the box
        {400, 300, 505, 505, 2, view, 0},          // the corners 500 away, inside the inner edge
        {400, 300, 501, 501, 2, view, 1},          // within reach of the corners
        {400, 300, 100, 100, 2, view, 1},          // inside the box
        {400, 300, 1 << 27, 200, 2, view, 1},      // a flat one across it
        {-1000, 300, 500, 500, 2, view, 0},        // beside it
        {-1000, 300, 998, 998, 2, view, 1},
        {0, 0, 100, 100, 2, RECT{80, 80, 100, 100}, 0},  // in the corner of its bounding square
        {0, 0, 1000, 10, 2, RECT{0, 20, 10, 30}, 0},     // above a flat one
        {0, 0, 1000, 10, 2, RECT{990, -1, 1001, 1}, 1},  // over its end
        {kNaN, 0, 10, 10, 2, view, 1},
        {0, 0, 0, 10, 2, view, 1},
        {0, 0, 10, 10, HUGE_VAL, view, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UtilsMath::EllipseBandMeetsBox(c.cx, c.cy, c.rx, c.ry, c.reach, c.box), c.meets)
            << c.cx << "," << c.cy << " r " << c.rx << "," << c.ry;

    // A fixed seed keeps the generated cases the same on every run.
    unsigned seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(n));
    };
    int around = 0, beside = 0;
    for (int i = 0; i < 2000; ++i) {
        const double cx = next(200) - 100, cy = next(200) - 100, rx = 1 + next(120), ry = 1 + next(120);
        const double reach = next(4);
        const int x = next(300) - 150, y = next(300) - 150;
        const RECT box{x, y, x + 1 + next(60), y + 1 + next(60)};
        if (UtilsMath::EllipseBandMeetsBox(cx, cy, rx, ry, reach, box))
            continue;
        // Misses are split by whether the box centre lies inside the ellipse or outside, and both
        // kinds must occur more than 50 times so that the sampling covers both.
        const double u = (box.left + box.right) / 2.0 - cx, v = (box.top + box.bottom) / 2.0 - cy;
        (std::hypot(u / rx, v / ry) < 1 ? around : beside) += 1;
        // Samples 4000 points on the curve and requires each to lie farther than reach from the
        // nearest point of the box.
        for (int k = 0; k < 4000; ++k) {
            const double t = 2 * M_PI * k / 4000, px = cx + rx * std::cos(t), py = cy + ry * std::sin(t);
            const double dx = std::max({box.left - px, 0.0, px - box.right});
            const double dy = std::max({box.top - py, 0.0, py - box.bottom});
            ASSERT_GT(std::hypot(dx, dy), reach) << i << ": " << px << "," << py;
        }
    }
    EXPECT_GT(around, 50);
    EXPECT_GT(beside, 50);
}

TEST(UtilsMath, LagrangeInterpolation)
{
    const VecFloat2 parabola[] = {{0, 0}, {1, 1}, {2, 4}};
    // Through (0, 0), (1, 1) and (2, 4) the curve is y = x², so 3 gives 9 and 1.5 gives 2.25; the
    // first two points alone give the line y = x.
    EXPECT_DOUBLE_EQ(UtilsMath::InterpolationLagrange(parabola, 3, 3), 9);
    EXPECT_DOUBLE_EQ(UtilsMath::InterpolationLagrange(parabola, 3, 1.5), 2.25);
    EXPECT_DOUBLE_EQ(UtilsMath::InterpolationLagrange(parabola, 2, 3), 3);  // the line through two points
    EXPECT_EQ(UtilsMath::InterpolationLagrange(parabola, 1, 3), 0);
    EXPECT_EQ(UtilsMath::InterpolationLagrange(nullptr, 3, 3), 0);
}

TEST(UtilsMath, LeastSquaresFits)
{
    using Fit = void (*)(const VecFloat2*, int, double&, double&);
    struct Case {
        const char* name;
        Fit fit;
        VecFloat2 points[3];
        double first, second;
    };
    const Case cases[] = {
        {"line y = 2x + 1", UtilsMath::LinearFit, {{0, 1}, {1, 3}, {2, 5}}, 2, 1},
        {"exponential y = 3 * 2^x", UtilsMath::LinearFitExp, {{0, 3}, {1, 6}, {2, 12}}, 3, 2},
        {"power y = 2 * x^3", UtilsMath::LinearFitPower, {{1, 2}, {2, 16}, {3, 54}}, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double first = 0, second = 0;
        c.fit(c.points, 3, first, second);
        EXPECT_NEAR(first, c.first, 1e-9);
        EXPECT_NEAR(second, c.second, 1e-9);

        // A single point or a null array leaves both outputs at the -7 marker.
        first = second = -7;
        c.fit(c.points, 1, first, second);
        c.fit(nullptr, 3, first, second);
        EXPECT_EQ(first, -7);
        EXPECT_EQ(second, -7);
    }
}
