/*
 * Tests the shape generators of GPathStorage and GPathBufferStorage by dumping their vertices with
 * StoredVertices and comparing them with expected lists or with a plainer generator. Points builds
 * an expected list from bare points, the first as a move-to and the rest as line-tos, all shifted
 * by offset to match generators that take a 0.5 shift as their last argument. Several tests check
 * fallbacks: equal angles, zero or negative rounding, out-of-range angles, negative directions and
 * too few points give a plainer shape or nothing. Every GPathBufferStorage here is built with a
 * null buffer and size zero.
 */
#include "graphics/GPathStorage.h"

#include "support/PathVertices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace TNC;

namespace {

using Stored = StoredVertex;

std::vector<Stored> Dump(GPathStorage& p) { return StoredVertices(p); }

std::vector<Stored> Points(std::initializer_list<POINT> points, float offset = 0)
{
    std::vector<Stored> out;
    for (const POINT& p : points)
        out.push_back({p.x + offset, p.y + offset, out.empty() ? unsigned(PathCmdMoveTo) : unsigned(PathCmdLineTo)});
    return out;
}

// The marker a closed sub-path ends with; its stored coordinates are (0, 0).
const unsigned kClose = PathCmdEndPoly | PathFlagClose;

}  // namespace

TEST(GPathStorageShapes, PieStartsWithTwoMoveTosAndClosesAtTheCentre)
{
    GPathStorage same;
    // Equal start and end angles give an empty path.
    same.PathPie(10, 10, 5, 5, 1, 1);
    EXPECT_EQ(same.size(), 0u);

    GPathStorage pie;
    pie.PathPie(10, 20, 5, 5, 0, M_PI / 2);
    std::vector<Stored> v = Dump(pie);
    ASSERT_GE(v.size(), 5u);
    EXPECT_EQ(v[0], (Stored{10, 20, PathCmdMoveTo}));
    // Radius 5 at angle 0 from the centre (10, 20) gives (15, 20).
    EXPECT_EQ(v[1], (Stored{15, 20, PathCmdMoveTo}));  // the arc's own start at angle 0
    // The sector returns to its centre with a line just before the close marker.
    EXPECT_EQ(v[v.size() - 2], (Stored{10, 20, PathCmdLineTo}));
    EXPECT_EQ(v.back().cmd, kClose);
}

TEST(GPathStorageShapes, RingWithoutInnerRadiusReturnsToTheCentre)
{
    GPathStorage full, hollow;
    // A thickness equal to the radius leaves no inner radius, so the ring ends with a line back to
    // the centre (0, 0).
    full.PathRing(0, 0, 10, 10, 0, M_PI, 10);
    // Thickness 4 leaves an inner radius of 10 - 4 = 6, so the inner arc ends at angle 0 on (6,
    // 0).
    hollow.PathRing(0, 0, 10, 10, 0, M_PI, 4);
    EXPECT_EQ(full[full.size() - 1].cmd, unsigned(PathCmdLineTo));
    EXPECT_EQ(full[full.size() - 1].x, 0.f);
    EXPECT_EQ(full[full.size() - 1].y, 0.f);
    // The inner arc runs back from the end angle to the start angle at radius 6.
    Stored last = Dump(hollow).back();
    EXPECT_NEAR(last.x, 6, 1e-5);
    EXPECT_NEAR(last.y, 0, 1e-5);
    EXPECT_NE(hollow[hollow.size() - 1].cmd, kClose);
}

TEST(GPathStorageShapes, RoundRingFallsBackToThePlainRing)
{
    struct Case {
        const char* name;
        // a2 is the end angle; the third row's rounding of 0.5 equals the whole sector from 0 to
        // 0.5.
        double a2, thickness, rounding;
    } cases[] = {
        {"rounding 0", 2.0, 4, 0},
        {"negative rounding", 2.0, 4, -0.1},
        {"rounding as wide as the sector", 0.5, 4, 0.5},
        {"no inner radius", 2.0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GPathStorage round, plain;
        round.PathRingRound(50, 40, 10, 10, 0, c.a2, c.thickness, c.rounding);
        plain.PathRing(50, 40, 10, 10, 0, c.a2, c.thickness);
        EXPECT_EQ(Dump(round), Dump(plain));
    }
}

TEST(GPathStorageShapes, RoundRingIsAClosedLoopInsideTheOuterRadius)
{
    for (double thickness : {4.0, 10.0}) {
        SCOPED_TRACE(thickness);
        GPathStorage ring;
        ring.PathRingRound(50, 40, 10, 10, 0, M_PI / 2, thickness, 0.2);
        std::vector<Stored> v = Dump(ring);
        ASSERT_GT(v.size(), 8u);
        EXPECT_EQ(v.front().cmd, unsigned(PathCmdMoveTo));
        EXPECT_NEAR(v.back().x, v.front().x, 1e-4);  // ends where the first corner began
        EXPECT_NEAR(v.back().y, v.front().y, 1e-4);
        int curves = 0;
        for (const Stored& s : v) {
            // The bound 10 / cos 0.2 ≈ 10.203 leaves room for quadratic control points beyond the
            // outer arc.
            EXPECT_LE(std::hypot(s.x - 50, s.y - 40), 10.0 / std::cos(0.2) + 1e-4);  // controls may sit outside
            curves += s.cmd == PathCmdCurve3;
        }
        EXPECT_EQ(curves, thickness < 10 ? 8 : 6);  // four rounded corners, or two and the point
    }
}

TEST(GPathStorageShapes, WebTabSlantsTowardsTheNarrowEdge)
{
    // k = trunc(30 / tan 66°) = 13 for the horizontal types, trunc(100 / tan 66°) = 44 for the
    // vertical ones; the curves' control points are the slanted sides' corners.
    const RECT r{0, 0, 100, 30};
    struct Case {
        int type;
        POINT start, control1, control2, end;
    } cases[] = {
        {0, {0, 30}, {13, 0}, {87, 0}, {100, 30}},
        {1, {100, 0}, {87, 30}, {13, 30}, {0, 0}},
        {2, {100, 30}, {0, -14}, {0, 44}, {100, 0}},
        {3, {0, 0}, {100, 44}, {100, -14}, {0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GPathStorage tab;
        tab.CreateWebTabPath(r, 66, c.type, 4, 0);
        std::vector<Stored> v = Dump(tab);
        // Eight vertices: the start at 0, the two curves' control points at 2 and 5, and the end
        // at 7.
        ASSERT_EQ(v.size(), 8u);
        EXPECT_EQ(v[0], (Stored{float(c.start.x), float(c.start.y), PathCmdMoveTo}));
        EXPECT_EQ(v[2], (Stored{float(c.control1.x), float(c.control1.y), PathCmdCurve3}));
        EXPECT_EQ(v[5], (Stored{float(c.control2.x), float(c.control2.y), PathCmdCurve3}));
        EXPECT_EQ(v[7], (Stored{float(c.end.x), float(c.end.y), PathCmdLineTo}));
    }
}

TEST(GPathStorageShapes, WebTabDefaultsReplaceOutOfRangeAngleAndRadius)
{
    const RECT r{10, 10, 110, 40};
    GPathStorage reference;
    reference.CreateWebTabPath(r, 66, 0, 4, 1);
    EXPECT_EQ(reference[reference.size() - 1].x, 10.f);  // close returns to the start with a line
    EXPECT_EQ(reference[reference.size() - 1].y, 40.f);
    // Angles 0, 120 and -5 with radius 0 must match the reference built with 66 and 4.
    for (double angle : {0.0, 120.0, -5.0}) {
        SCOPED_TRACE(angle);
        GPathStorage tab;
        tab.CreateWebTabPath(r, angle, 0, 0, 1);
        EXPECT_EQ(Dump(tab), Dump(reference));
    }
}

TEST(GPathStorageShapes, BorderPathCutsRoundsOrSlantsTheCorners)
{
    const RECT r{0, 0, 40, 20};
    // The expected octagon reads the eight values as x then y radius for top-left, top-right,
    // bottom-right and bottom-left: top-left 4, 2 cuts from (0, 2) to (4, 0).
    RoundRectRadius none{}, cut{4, 2, 0, 0, 4, 2, 0, 3};
    RoundRectRadius slant{6, 0, 6, 0, 0, 0, 0, 0};
    GPathStorage::build_radius_border_path(nullptr, r, cut, 1, 0);  // a null path is ignored

    std::vector<Stored> corners = Points({{0, 0}, {40, 0}, {40, 20}, {0, 20}});
    corners.push_back({0, 0, kClose});
    GPathStorage square;
    GPathStorage::build_radius_border_path(&square, r, none, 1, 0);
    EXPECT_EQ(Dump(square), corners);

    // Top-left and bottom-right are cut; a corner with one zero radius keeps its second point.
    std::vector<Stored> octagon = Points({{0, 2}, {4, 0}, {40, 0}, {40, 18}, {36, 20}, {0, 17}});
    octagon.push_back({0, 0, kClose});
    GPathStorage chamfered;
    GPathStorage::build_radius_border_path(&chamfered, r, cut, 1, 0);
    EXPECT_EQ(Dump(chamfered), octagon);

    std::vector<Stored> parallelogram = Points({{6, 0}, {46, 0}, {40, 20}, {0, 20}});
    parallelogram.push_back({0, 0, kClose});
    GPathStorage slanted;
    // With the last argument 1, the top-left x radius 6 shifts the top edge right by 6, from (6,
    // 0) to (46, 0).
    GPathStorage::build_radius_border_path(&slanted, r, slant, 1, 1);
    EXPECT_EQ(Dump(slanted), parallelogram);

    GPathStorage rounded, rect;
    GPathStorage::build_radius_border_path(&rounded, r, cut, 0, 0);
    // With cut mode 0 the border equals PathRect given the same eight radii.
    rect.PathRect(0, 0, 40, 20, 4, 2, 0, 0, 4, 2, 0, 3);
    EXPECT_EQ(Dump(rounded), Dump(rect));
}

TEST(GPathStorageShapes, TrianglesFollowTheDirectionAndIgnoreNegativeOnes)
{
    const RECT r{0, 0, 20, 20};
    GPathBufferStorage untouched(nullptr, 0);
    untouched.PathMoveTo(1, 1);
    // Direction -1 makes all three generators leave the path as it was, one vertex.
    untouched.generate_triangle_right_angle_path(r, -1, 4, 0.5);
    untouched.generate_triangle_scrollbar_path(r, -1, 4, 2, 0.5);
    untouched.generate_triangle_sort_path(r, -1, 4, 0.5);
    EXPECT_EQ(untouched.size(), 1u);

    GPathBufferStorage down(nullptr, 0), wrapped(nullptr, 0);
    down.generate_triangle_right_angle_path(r, 0, 4, 0.5);
    wrapped.PathMoveTo(1, 1);  // emptied first
    // Direction 4 draws the same triangle as 0, centred on (10, 10) with size 4.
    wrapped.generate_triangle_right_angle_path(r, 4, 4, 0.5);
    EXPECT_EQ(Dump(down), Points({{6, 8}, {10, 12}, {14, 8}}, 0.5f));
    EXPECT_EQ(Dump(wrapped), Dump(down));

    GPathBufferStorage chevron(nullptr, 0);
    chevron.generate_triangle_scrollbar_path(r, 2, 4, 2, 0);
    EXPECT_EQ(Dump(chevron), Points({{9, 14}, {13, 10}, {9, 6}, {7, 6}, {11, 10}, {7, 14}}));

    GPathBufferStorage sort(nullptr, 0);
    sort.generate_triangle_sort_path(r, 1, 4, 0);
    EXPECT_EQ(Dump(sort), Points({{6, 9}, {10, 5}, {14, 9}, {12, 9}, {12, 15}, {8, 15}, {8, 9}}));

    GPathBufferStorage bubble(nullptr, 0);
    // The notch of 3 puts the bubble's bottom edge at 20 - 3 = 17, with its tip at (10, 20).
    bubble.generate_triangle_path(1, r, 3);
    EXPECT_EQ(Dump(bubble), Points({{20, 17}, {13, 17}, {10, 20}, {7, 17}, {0, 17}, {0, 0}, {20, 0}, {20, 17}}, 0.5f));

    GPathBufferStorage radial(nullptr, 0);
    radial.generate_triangle_path_with_radial(10, 10, 5, 0, M_PI / 2, 4, 0);
    // Tip (15, 10); the base points lie 4 away from it at ±45°.
    EXPECT_EQ(Dump(radial), Points({{15, 10}, {17, 12}, {17, 7}}));
}

TEST(GPathStorageShapes, ArrowheadSizeDependsOnlyOnTheGivenSize)
{
    Arrow big, a, again;
    GPathStorage::generate_arrowhead(big, 40);
    GPathStorage::generate_arrowhead(a, 10);
    GPathStorage::generate_arrowhead(again, 10);
    double k = std::pow(10, 0.7);
    // 10^0.7 ≈ 5.01, so d2 ≈ 20.05, d3 ≈ 15.04 and d4 ≈ 10.02, while d1 stays 2.
    EXPECT_DOUBLE_EQ(a.d1, 2);
    EXPECT_DOUBLE_EQ(a.d2, 4 * k);
    EXPECT_DOUBLE_EQ(a.d3, 3 * k);
    EXPECT_DOUBLE_EQ(a.d4, 2 * k);
    // A second call with the same size gives the same values.
    EXPECT_EQ(again.d2, a.d2);
}

TEST(GPathStorageShapes, ArrowheadPathPutsAHeadAtEverySubPathEnd)
{
    GPathStorage line;
    line.PathMoveTo(0, 0);
    line.PathLineTo(100, 0);
    line.PathMoveTo(0, 50);
    line.PathLineTo(0, 150);
    auto polygons = [](GPathStorage& p) {
        int n = 0;
        for (unsigned i = 0; i < p.size(); ++i)
            n += p[i].cmd == PathCmdMoveTo;
        return n;
    };

    Arrow tail{1, 1, 2, 1};
    GPathBufferStorage tailOnly(nullptr, 0), empty(nullptr, 0), heads(nullptr, 0), both(nullptr, 0);
    GPathStorage nothing;
    // Only the fourth argument draws nothing; neither argument draws a default head at each of the
    // two sub-path ends; both draw four polygons.
    tailOnly.generate_arrowhead_path(line, PathConvNone, nullptr, &tail);
    empty.generate_arrowhead_path(nothing, PathConvNone, nullptr, nullptr);
    heads.generate_arrowhead_path(line, PathConvNone, nullptr, nullptr);
    both.generate_arrowhead_path(line, PathConvNone, &tail, &tail);
    EXPECT_EQ(tailOnly.size(), 0u);
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(polygons(heads), 2);
    EXPECT_EQ(polygons(both), 4);
    // The default head sits on the ends (100, 0) and (0, 150), not on the starts.
    BoundRect box = heads.PathBox(0, false);
    EXPECT_GT(box.maxX, 95);
    EXPECT_GT(box.maxY, 145);
    EXPECT_LT(box.minY, 0);  // the head reaches across the line
}

TEST(GPathStorageShapes, BSplineNeedsTwoPointsAndRunsFromFirstToLast)
{
    POINT pts[4] = {{0, 0}, {10, 20}, {30, 20}, {40, 0}};
    GPathStorage one, two, spline;
    one.PathBSpline(pts, 1);
    // Two points give a single straight line between them.
    two.PathBSpline(pts, 2);
    spline.PathBSpline(pts, 4);
    EXPECT_EQ(one.size(), 0u);
    EXPECT_EQ(Dump(two), Points({{0, 0}, {10, 20}}));
    ASSERT_GT(spline.size(), 100u);  // 50 points for each of the three spans
    EXPECT_EQ(spline[0].cmd, unsigned(PathCmdMoveTo));
    Stored last = Dump(spline).back();
    EXPECT_NEAR(last.x, 40, 1e-4);
    EXPECT_NEAR(last.y, 0, 1e-4);
}

TEST(GPathStorageShapes, DegreeCurvesHave361PointsWithinTheirRadius)
{
    struct Case {
        const char* name;
        void (GPathStorage::*generate)(double);
        double minRadius, maxRadius;
    } cases[] = {
        {"petal", &GPathStorage::generate_petal5, 0, 10},
        {"star", &GPathStorage::generate_star_round, 6.4, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GPathStorage p;
        (p.*c.generate)(10);
        // 361 points, from 0° to 360° inclusive in one-degree steps.
        ASSERT_EQ(p.size(), 361u);
        double lo = 1e9, hi = 0;
        for (unsigned i = 0; i < p.size(); ++i) {
            double r = std::hypot(p[i].x, p[i].y);
            lo = std::min(lo, r), hi = std::max(hi, r);
        }
        // The petal's minimum radius is 0 and the rounded star's is 6.4 for size 10.
        EXPECT_NEAR(lo, c.minRadius, 1e-3);
        EXPECT_NEAR(hi, c.maxRadius, 1e-3);
    }
    GPathStorage gear;
    // These arguments make the gear generator add nothing.
    gear.generate_gear_wheel(12, 20, 3, 4);
    EXPECT_EQ(gear.size(), 0u);
}

TEST(GPathStorageShapes, SuperellipseTouchesTheRectangleEdges)
{
    GPathStorage p;
    p.CreateG3RoundRectPath(RECT{0, 0, 100, 60}, 2);
    ASSERT_EQ(p.size(), 361u);
    BoundRect box = p.PathBox(0, false);
    EXPECT_NEAR(box.minX, 0, 1e-4);
    EXPECT_NEAR(box.maxX, 100, 1e-4);
    EXPECT_NEAR(box.minY, 0, 1e-4);
    EXPECT_NEAR(box.maxY, 60, 1e-4);
    // The first and the 361st point coincide, closing the loop.
    EXPECT_EQ(p[0].x, p[360].x);
    EXPECT_EQ(p[0].y, p[360].y);
}

TEST(GPathStorageShapes, FivePointedStarStartsAboveTheCentre)
{
    GPathBufferStorage star(nullptr, 0);
    star.generate_five_pointed_star(50, 50, 20, 0);
    // Ten corners and the close marker.
    ASSERT_EQ(star.size(), 11u);
    EXPECT_NEAR(star[0].x, 50, 1e-4);
    // The first corner sits radius 20 above the centre, at y = 50 - 20.
    EXPECT_NEAR(star[0].y, 30, 1e-4);
    EXPECT_EQ(star[10].cmd, kClose);
    // Inner corners lie at 20 × sin 18° / cos 36° ≈ 7.64 from the centre.
    for (int k = 1; k < 10; k += 2)  // the inner corners
        EXPECT_NEAR(std::hypot(star[k].x - 50, star[k].y - 50), 20 * std::sin(M_PI / 10) / std::cos(M_PI / 5), 1e-4);
}
