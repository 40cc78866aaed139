/*
 * Tests gpc_polygon_clip for difference, intersection, exclusive-or and union, and tests
 * gpc_free_polygon. Shape builds an input gpc_polygon whose arrays point into its own vectors, and
 * Clipped owns one result and frees it at scope end. Fixed cases compare contour, hole and vertex
 * counts and areas against hand-worked values. Further tests cover empty operands, a result passed
 * as an input, and allocation failures injected through PolygonClipTest. Random pairs are checked
 * against area identities, even-odd membership and the rule that outer contours run
 * counter-clockwise and holes clockwise.
 */
#include "graphics/PolygonClip.h"
#include "graphics/PolygonClipTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using Contour = std::vector<gpc_vertex>;

// An input polygon over vectors; the clipper only reads it.
struct Shape {
    std::vector<Contour> contours;
    std::vector<int32_t> holes;
    // One gpc_vertex_list per contour, pointing into contours. After construction, contours must
    // not be resized or these pointers go stale.
    std::vector<gpc_vertex_list> lists;
    // This is the view handed to the clipper; its hole and contour pointers refer to holes and
    // lists.
    gpc_polygon poly{0, nullptr, nullptr};

    Shape(std::vector<Contour> c = {}, std::vector<int32_t> h = {}) : contours(std::move(c)), holes(std::move(h))
    {
        // Missing hole flags default to 0, so holes has one flag per contour.
        holes.resize(contours.size(), 0);
        for (Contour& k : contours)
            lists.push_back({int32_t(k.size()), k.data()});
        // Built last, after both vectors have their final size, so the stored pointers stay valid.
        poly = {int32_t(contours.size()), holes.data(), lists.data()};
    }
    // Copies rebuild through the main constructor so that lists and poly point at the copy's own
    // vectors. A member-wise copy would keep pointers into the source. Because this constructor is
    // declared, there is no implicit move constructor, and moves use it too.
    Shape(const Shape& o) : Shape(o.contours, o.holes) {}
    gpc_polygon* get() { return &poly; }
};

// A polygon made by the clipper, freed at scope end.
struct Clipped {
    gpc_polygon p{0, nullptr, nullptr};
    Clipped() = default;
    // Clips straight into p, so the result's arrays belong to this object.
    Clipped(gpc_op op, gpc_polygon* a, gpc_polygon* b) { gpc_polygon_clip(op, a, b, &p); }
    // Copying is deleted so that each result is freed by exactly one destructor.
    Clipped(const Clipped&) = delete;
    ~Clipped() { gpc_free_polygon(&p); }
};

Contour Square(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Shoelace formula, positive for counter-clockwise order. Square(0, 0, 10, 10) sums 0 + 100 + 100
// + 0 = 200 and gives 100.
double SignedArea(const gpc_vertex* v, int n)
{
    double a = 0;
    for (int i = 0; i < n; ++i)
        a += v[i].x * v[(i + 1) % n].y - v[(i + 1) % n].x * v[i].y;
    return a / 2;
}

// Area of the outer contours less that of the holes, as the hole flags say.
double Area(const gpc_polygon& p)
{
    double a = 0;
    for (int i = 0; i < p.num_contours; ++i) {
        double c = std::fabs(SignedArea(p.contour[i].vertex, p.contour[i].num_vertices));
        // Holes count negative, so a ring nets the outer area less the hole, for example 100 - 16
        // = 84.
        a += p.hole && p.hole[i] ? -c : c;
    }
    return a;
}

int Holes(const gpc_polygon& p)
{
    int n = 0;
    for (int i = 0; i < p.num_contours; ++i)
        n += p.hole[i] != 0;
    return n;
}

int Vertices(const gpc_polygon& p)
{
    int n = 0;
    for (int i = 0; i < p.num_contours; ++i)
        n += p.contour[i].num_vertices;
    return n;
}

// Even-odd membership by counting the contour edges a ray to the right crosses.
bool Inside(const gpc_polygon& p, double x, double y)
{
    bool in = false;
    for (int c = 0; c < p.num_contours; ++c) {
        const gpc_vertex* v = p.contour[c].vertex;
        int n = p.contour[c].num_vertices;
        // j trails i from the last vertex, so the closing edge is tested too. Only edges
        // straddling y pass the first test, so horizontal edges are skipped and the division never
        // has a zero divisor. The crossing counts only when it lies right of x.
        for (int i = 0, j = n - 1; i < n; j = i++)
            if ((v[i].y > y) != (v[j].y > y) && x < v[j].x + (y - v[j].y) * (v[i].x - v[j].x) / (v[i].y - v[j].y))
                in = !in;
    }
    return in;
}

// Gives the membership each operation should produce for a point, from its membership in a and b.
bool Holds(gpc_op op, bool a, bool b)
{
    switch (op) {
    case GPC_DIFF: return a && !b;
    case GPC_INT: return a && b;
    case GPC_XOR: return a != b;
    case GPC_UNION: return a || b;
    }
    // Reached only for an op outside the four handled.
    return false;
}

// The order matches the results arrays built in the random tests, so results[k] is checked against
// kOps[k].
const gpc_op kOps[] = {GPC_DIFF, GPC_INT, GPC_XOR, GPC_UNION};

}  // namespace

TEST(PolygonClip, BooleanOperationsGiveExpectedContours)
{
    // Crosses itself at 5, 5, forming two triangles of area 25, which gives 50 and 6 vertices. Cut
    // at y = 4, each triangle keeps a triangle of area 8, which gives 16.
    const Contour bowTie = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    // An L shape of area 400 - 100 = 300. The square 5..15 takes 50 + 25 = 75 from it, leaving
    // 225.
    const Contour stairs = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    // The repeated points include a closing copy of the first; the case expects them dropped,
    // leaving 4 vertices.
    const Contour repeats = {{0, 0}, {0, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 0}};
    struct Case {
        const char* name;
        gpc_op op;
        Shape subject, clip;
        int contours, holes;
        // The overlap union is 100 + 100 - 25 = 175, and the exclusive-or is 175 - 25 = 150 as two
        // six-vertex L shapes. The island in a hole gives 100 - 36 + 4 = 68.
        double area;
        int vertices;  // -1: not checked
    };
    // Expected areas are worked out by hand from the squares' sides.
    const Case cases[] = {
        {"disjoint union", GPC_UNION, Shape({Square(0, 0, 10, 10)}), Shape({Square(20, 0, 30, 10)}), 2, 0, 200, 8},
        {"disjoint intersection", GPC_INT, Shape({Square(0, 0, 10, 10)}), Shape({Square(20, 0, 30, 10)}), 0, 0, 0, 0},
        {"square minus inner square", GPC_DIFF, Shape({Square(0, 0, 10, 10)}), Shape({Square(3, 3, 7, 7)}), 2, 1, 84, 8},
        {"inner square minus square", GPC_DIFF, Shape({Square(3, 3, 7, 7)}), Shape({Square(0, 0, 10, 10)}), 0, 0, 0, 0},
        {"overlap intersection", GPC_INT, Shape({Square(0, 0, 10, 10)}), Shape({Square(5, 5, 15, 15)}), 1, 0, 25, 4},
        {"overlap union", GPC_UNION, Shape({Square(0, 0, 10, 10)}), Shape({Square(5, 5, 15, 15)}), 1, 0, 175, 8},
        {"overlap exclusive-or", GPC_XOR, Shape({Square(0, 0, 10, 10)}), Shape({Square(5, 5, 15, 15)}), 2, 0, 150, 12},
        {"shared edge union", GPC_UNION, Shape({Square(0, 0, 10, 10)}), Shape({Square(10, 0, 20, 10)}), 1, 0, 200, 4},
        {"shared edge intersection", GPC_INT, Shape({Square(0, 0, 10, 10)}), Shape({Square(10, 0, 20, 10)}), 0, 0, 0, 0},
        {"shared edge exclusive-or", GPC_XOR, Shape({Square(0, 0, 10, 10)}), Shape({Square(10, 0, 20, 10)}), 1, 0, 200, 4},
        {"same square minus itself", GPC_DIFF, Shape({Square(0, 0, 10, 10)}), Shape({Square(0, 0, 10, 10)}), 0, 0, 0, 0},
        {"aligned horizontal edges", GPC_INT, Shape({Square(0, 0, 10, 10)}), Shape({Square(5, 0, 15, 10)}), 1, 0, 50, 4},
        {"step in a bound", GPC_DIFF, Shape({stairs}), Shape({Square(5, 5, 15, 15)}), 1, 0, 225, -1},
        {"corner touching squares", GPC_UNION, Shape({Square(0, 0, 10, 10)}), Shape({Square(10, 10, 20, 20)}), 2, 0, 200, 8},
        {"coincident vertices dropped", GPC_UNION, Shape({repeats}), Shape(), 1, 0, 100, 4},
        {"two-point contour adds nothing", GPC_UNION, Shape({Square(0, 0, 10, 10), {{2, 2}, {8, 8}}}), Shape(), 1, 0, 100, 4},
        {"two-point contour alone", GPC_UNION, Shape({{{0, 0}, {5, 5}}}), Shape(), 0, 0, 0, 0},
        {"bow tie splits at its crossing", GPC_UNION, Shape({bowTie}), Shape(), 2, 0, 50, 6},
        {"bow tie cut by a square", GPC_INT, Shape({bowTie}), Shape({Square(0, 0, 10, 4)}), 2, 0, 16, 6},
        // Input hole flags are not read: nesting and the even-odd rule make the hole.
        {"hole by nesting", GPC_INT, Shape({Square(0, 0, 10, 10), Square(3, 3, 7, 7)}), Shape({Square(0, 0, 10, 10)}), 2, 1, 84, 8},
        {"twice the same contour is empty", GPC_UNION, Shape({Square(0, 0, 10, 10), Square(0, 0, 10, 10)}), Shape(), 0, 0, 0, 0},
        {"island in a hole", GPC_UNION, Shape({Square(0, 0, 10, 10), Square(2, 2, 8, 8)}), Shape({Square(4, 4, 6, 6)}), 3, 1, 68, 12},
    };
    // Each case is copied by value through Shape's copy constructor, so its pointers stay valid.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        Clipped r(c.op, c.subject.get(), c.clip.get());
        EXPECT_EQ(r.p.num_contours, c.contours);
        // With a wrong contour count the remaining checks mean nothing, so they are skipped.
        if (r.p.num_contours != c.contours)
            continue;
        EXPECT_EQ(Holes(r.p), c.holes);
        EXPECT_NEAR(Area(r.p), c.area, 1e-9);
        if (c.vertices >= 0) {
            EXPECT_EQ(Vertices(r.p), c.vertices);
        }
        // The subject's vertex counts must be unchanged, since the clipper only reads its
        // operands.
        for (size_t k = 0; k < c.subject.contours.size(); ++k)
            EXPECT_EQ(c.subject.poly.contour[k].num_vertices, int32_t(c.subject.contours[k].size()));
    }
}

TEST(PolygonClip, EmptyOperandFollowsTheOperation)
{
    struct Case {
        gpc_op op;
        bool subjectEmpty, clipEmpty;
        double area;  // the subject's square has area 100, the clip's 25
    };
    const Case cases[] = {
        {GPC_DIFF, true, false, 0},   {GPC_DIFF, false, true, 100}, {GPC_INT, true, false, 0},
        {GPC_INT, false, true, 0},    {GPC_XOR, true, false, 25},   {GPC_XOR, false, true, 100},
        {GPC_UNION, true, false, 25}, {GPC_UNION, false, true, 100}, {GPC_DIFF, true, true, 0},
        {GPC_INT, true, true, 0},     {GPC_XOR, true, true, 0},     {GPC_UNION, true, true, 0},
    };
    for (const Case& c : cases) {
        // The gpc_op value is printed as an integer.
        SCOPED_TRACE(std::to_string(c.op) + (c.subjectEmpty ? " empty subject" : "") + (c.clipEmpty ? " empty clip" : ""));
        Shape subject = c.subjectEmpty ? Shape() : Shape({Square(0, 0, 10, 10)});
        Shape clip = c.clipEmpty ? Shape() : Shape({Square(20, 0, 25, 5)});
        Clipped r(c.op, subject.get(), clip.get());
        EXPECT_NEAR(Area(r.p), c.area, 1e-9);
        // An empty result is expected to hold no arrays at all, not just zero counts.
        if (c.area == 0) {
            EXPECT_EQ(r.p.num_contours, 0);
            EXPECT_EQ(r.p.contour, nullptr);
            EXPECT_EQ(r.p.hole, nullptr);
        }
    }
}

TEST(PolygonClip, InputPassedAsResultIsReplaced)
{
    Shape square({Square(0, 0, 10, 10)}), inner({Square(3, 3, 7, 7)});
    gpc_polygon a{0, nullptr, nullptr};
    // A union with a null clip fills a with the square as a clipper-made polygon, so later calls
    // can replace and free it.
    gpc_polygon_clip(GPC_UNION, square.get(), nullptr, &a);
    // a is both subject and result here. Its old arrays give way to the difference, 100 - 16 = 84.
    gpc_polygon_clip(GPC_DIFF, &a, inner.get(), &a);
    EXPECT_NEAR(Area(a), 84, 1e-9);
    gpc_polygon_clip(GPC_UNION, &a, &a, &a);  // one object as all three
    EXPECT_NEAR(Area(a), 84, 1e-9);
    gpc_free_polygon(&a);
    // Freeing resets the count to 0, so the second free has nothing to release.
    EXPECT_EQ(a.num_contours, 0);
    gpc_free_polygon(&a);  // stays safe once emptied
}

// Every allocation of a clip is made to fail in turn: each time the call must free what it
// built, free an input passed as result, and give an empty polygon (the leak checker watches).
TEST(PolygonClip, AllocationFailureFreesAndGivesEmptyResult)
{
    // Even-odd makes the nested squares a ring. Set against a bow tie reaching past it, the clip
    // makes more than ten allocations, which the final check relies on.
    Shape ring({Square(0, 0, 10, 10), Square(3, 3, 7, 7)});
    Shape bowTie({{{-2, -2}, {12, 12}, {12, -2}, {-2, 12}}});
    // The reference result is computed before any limit is set.
    Clipped full(GPC_XOR, ring.get(), bowTie.get());
    int failures = 0;
    // Raising the limit by one each round fails each allocation in turn until the clip completes.
    // The cap of 10000 only bounds the loop.
    for (int limit = 0; limit < 10000; ++limit) {
        gpc_polygon a{0, nullptr, nullptr};
        // The input is rebuilt each round with no limit in force, since a failed round leaves a
        // empty.
        gpc_polygon_clip(GPC_UNION, ring.get(), nullptr, &a);
        PolygonClipTest::SetAllocationLimit(limit);
        gpc_polygon_clip(GPC_XOR, &a, bowTie.get(), &a);
        bool failed = PolygonClipTest::AllocationFailed();
        // The limit is cleared before the checks and before the next round's setup.
        PolygonClipTest::SetAllocationLimit(-1);
        if (!failed) {
            EXPECT_NEAR(Area(a), Area(full.p), 1e-9);
            gpc_free_polygon(&a);
            break;
        }
        ++failures;
        EXPECT_EQ(a.num_contours, 0);
        EXPECT_EQ(a.contour, nullptr);
        EXPECT_EQ(a.hole, nullptr);
    }
    // More than ten failing rounds show the limit really reached allocations inside the clip.
    EXPECT_GT(failures, 10);
}

namespace {

// One vertex at a random angle and radius in each of n equal sectors: a simple polygon, and with
// n >= 8 every gap is under a right angle, so it holds the disc of radius rMin * cos(pi / 4).
Contour Star(std::mt19937& rng, double cx, double cy, double rMin, double rMax, int n)
{
    std::uniform_real_distribution<double> unit(0, 1), radius(rMin, rMax);
    Contour c;
    for (int i = 0; i < n; ++i) {
        // Vertex i lies in the sector from i to i + 1 times 2π / n. The vertices therefore come in
        // angular order, and the contour does not cross itself.
        double a = (i + unit(rng)) * 6.283185307179586 / n, r = radius(rng);
        c.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return c;
}

// Random shapes whose area is known from their contours: star-shaped polygons, stars with a
// star-shaped hole, and rectangles and triangles on a coarse integer grid, where edges and
// vertices of the two operands often coincide.
Shape RandomShape(std::mt19937& rng, int kind)
{
    std::uniform_real_distribution<double> centre(30, 70);
    std::uniform_int_distribution<int> count(3, 24), grid(0, 6);
    if (kind == 0)
        return Shape({Star(rng, centre(rng), centre(rng), 5, 40, count(rng))});
    if (kind == 1) {
        double cx = centre(rng), cy = centre(rng);
        // The outer star has 8 + count ≥ 11 vertices, so it holds the disc of radius 25 · cos(π/4)
        // ≈ 17.7. That disc contains the whole hole, whose radius is at most 15, so the flags 0, 1
        // match the nesting.
        return Shape({Star(rng, cx, cy, 25, 40, 8 + count(rng)), Star(rng, cx, cy, 3, 15, count(rng))}, {0, 1});
    }
    int x0 = grid(rng), y0 = grid(rng), x1 = grid(rng), y1 = grid(rng);
    if (rng() % 2)
        return Shape({Square(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1)});
    // Three grid points may be collinear, giving a triangle of area 0; Area takes absolute values,
    // so either winding works.
    return Shape({{{double(x0), double(y0)}, {double(x1), double(y1)}, {double(grid(rng)), double(grid(rng))}}});
}

// Self-crossing contours: vertices anywhere in the box, or on a coarse integer grid where
// vertices, edges and crossings of the two operands often coincide.
Shape RandomTangle(std::mt19937& rng, bool grid)
{
    std::uniform_real_distribution<double> coord(0, 100);
    std::uniform_int_distribution<int> count(3, 12), node(0, 8);
    // One or two contours of 3 to 12 vertices each.
    std::vector<Contour> contours(1 + rng() % 2);
    for (Contour& c : contours) {
        int n = count(rng);
        for (int i = 0; i < n; ++i)
            c.push_back(grid ? gpc_vertex{double(node(rng)), double(node(rng))} : gpc_vertex{coord(rng), coord(rng)});
    }
    return Shape(contours);
}

// Every operation's result, sampled at random points, holds exactly where the even-odd
// membership of the operands says it should.
void ExpectMembership(std::mt19937& rng, Shape& a, Shape& b, const Clipped (&results)[4])
{
    // The bounding box of both operands, widened by 1 so that samples also fall outside both.
    double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
    for (Shape* s : {&a, &b})
        for (const Contour& c : s->contours)
            for (const gpc_vertex& v : c) {
                x1 = std::min(x1, v.x - 1);
                y1 = std::min(y1, v.y - 1);
                x2 = std::max(x2, v.x + 1);
                y2 = std::max(y2, v.y + 1);
            }
    std::uniform_real_distribution<double> xs(x1, x2), ys(y1, y2);
    for (int i = 0; i < 40; ++i) {
        double x = xs(rng), y = ys(rng);
        // The inputs are judged by the same even-odd test, so nested and self-crossing contours
        // count as in the fixed cases.
        bool inA = Inside(a.poly, x, y), inB = Inside(b.poly, x, y);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Inside(results[k].p, x, y), Holds(kOps[k], inA, inB)) << "op " << k << " at " << x << ", " << y;
    }
}

// Outer contours run counter-clockwise and holes clockwise.
void ExpectOrientation(const gpc_polygon& p)
{
    for (int i = 0; i < p.num_contours; ++i)
        EXPECT_EQ(SignedArea(p.contour[i].vertex, p.contour[i].num_vertices) < 0, p.hole[i] != 0);
}

}  // namespace

TEST(PolygonClip, RandomPairsAgreeWithAreaAndMembershipOracles)
{
    // A fixed seed lets any failing pair be reproduced from its index.
    std::mt19937 rng(20261214);
    for (int pair = 0; pair < 300; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        int kind = pair % 3;
        // Both operands share a kind, except that every fifth pair clips against a plain star.
        Shape a = RandomShape(rng, kind), b = RandomShape(rng, pair % 5 == 0 ? 0 : kind);
        const Clipped results[4] = {{GPC_DIFF, a.get(), b.get()},
                                    {GPC_INT, a.get(), b.get()},
                                    {GPC_XOR, a.get(), b.get()},
                                    {GPC_UNION, a.get(), b.get()}};
        double areaA = Area(a.poly), areaB = Area(b.poly);
        double diff = Area(results[0].p), inter = Area(results[1].p), xorArea = Area(results[2].p),
               uni = Area(results[3].p);
        // Scaled with the input areas; the + 1 keeps a nonzero tolerance when both are empty.
        double tolerance = 1e-9 * (areaA + areaB + 1);
        EXPECT_NEAR(uni + inter, areaA + areaB, tolerance);
        EXPECT_NEAR(diff + inter, areaA, tolerance);
        EXPECT_NEAR(xorArea, uni - inter, tolerance);
        // Shallow copies of the result structs, used only as read-only operands. Their arrays stay
        // owned by results.
        gpc_polygon d = results[0].p, i = results[1].p;
        // Difference and intersection must not overlap, so clipping one by the other leaves no
        // area.
        Clipped overlap(GPC_INT, &d, &i);
        EXPECT_NEAR(Area(overlap.p), 0, tolerance);
        for (const Clipped& r : results)
            ExpectOrientation(r.p);
        ExpectMembership(rng, a, b, results);
        // Stops at the first failing pair to keep the output short.
        if (HasFailure())
            break;
    }
}

TEST(PolygonClip, SelfCrossingPairsAgreeWithMembershipOracle)
{
    std::mt19937 rng(7);
    for (int pair = 0; pair < 200; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        // Both operands use the same mode: even pairs take real coordinates and odd pairs take
        // grid nodes.
        Shape a = RandomTangle(rng, pair % 2), b = RandomTangle(rng, pair % 2);
        const Clipped results[4] = {{GPC_DIFF, a.get(), b.get()},
                                    {GPC_INT, a.get(), b.get()},
                                    {GPC_XOR, a.get(), b.get()},
                                    {GPC_UNION, a.get(), b.get()}};
        // There are no area identities here, because the shoelace area of a self-crossing contour
        // is not its even-odd area.
        for (const Clipped& r : results)
            ExpectOrientation(r.p);
        ExpectMembership(rng, a, b, results);
        if (HasFailure())
            break;
    }
}
