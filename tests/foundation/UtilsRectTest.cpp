/*
 * Tests the rectangle and point helpers: the GRect class with its operators and resizing members,
 * the free UtilsRect functions on RECT, and GPoint, GVectorF and GPointF arithmetic. Most tests
 * are tables of cases run under SCOPED_TRACE so that a failure names its case. RectIs compares
 * through UtilsRect::IsRectEqual and on a mismatch prints both edge sets, so RECT failures show
 * the actual coordinates rather than a bare boolean.
 */
#include "foundation/UtilsRect.h"

#include "foundation/Transform2d.h"

#include <gtest/gtest.h>

using namespace TNC;

namespace {

// Turns the int that IsRectEqual returns into a bool for the assertion helper.
bool Same(const RECT& a, const RECT& b)
{
    return UtilsRect::IsRectEqual(&a, &b) != 0;
}

::testing::AssertionResult RectIs(const RECT& got, const RECT& want)
{
    if (Same(got, want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.left << ", " << got.top << ", " << got.right << ", "
                                         << got.bottom << "), want (" << want.left << ", " << want.top << ", "
                                         << want.right << ", " << want.bottom << ")";
}

}  // namespace

TEST(GRect, TakesEdgesInRectOrder)
{
    GRect r(1, 2, 3, 4);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 4);
    EXPECT_TRUE(RectIs(r.ToRECT(), {1, 2, 3, 4}));
    EXPECT_EQ(r.Width(), 2);
    EXPECT_EQ(r.Height(), 2);
    EXPECT_EQ(r.Length(), 8);
    EXPECT_EQ(GRect(10, 10, 0, 5).Area(), 50);  // absolute value
    // 100000 by 100000 is 10^10, beyond a 32-bit int, so Area's result type must be wide enough to
    // hold it.
    EXPECT_EQ(GRect(0, 0, 100000, 100000).Area(), 10000000000LL);
}

TEST(GRect, IntersectionAndBoundingBox)
{
    struct Case {
        const char* name;
        GRect a, b;
        GRect intersection, bounds;
    };
    // Edges are exclusive for intersection: rectangles that share only x = 10 give an empty result
    // while their bounding box still spans both, and an all-zero operand still pulls the box out
    // to the origin.
    const Case cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, {0, 0, 20, 20}},
        {"touching edges do not intersect", {0, 0, 10, 10}, {10, 0, 20, 10}, {}, {0, 0, 20, 10}},
        {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, {}, {0, 0, 30, 30}},
        {"nested", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, {0, 0, 10, 10}},
        {"empty operand takes part in the box", {0, 0, 0, 0}, {5, 5, 8, 8}, {}, {0, 0, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a & c.b, c.intersection);
        EXPECT_EQ(c.a | c.b, c.bounds);
        GRect r;
        // IntersectRect returns 1 only for a non-empty overlap, and it still writes the empty
        // rectangle into r otherwise, as the next check on r shows.
        EXPECT_EQ(r.IntersectRect(c.a, c.b), c.intersection.IsRectEmpty() ? 0 : 1);
        EXPECT_EQ(r, c.intersection);
        r = c.a;
        r.UnionRect(c.b);
        EXPECT_EQ(r, c.bounds);
    }
}

TEST(GRect, EdgeInclusiveHitTestAndShiftedCentre)
{
    GRect r(0, 0, 10, 10);
    // Unlike intersection, the hit test counts the right and bottom edges as inside.
    EXPECT_EQ(r.IsInRect(10, 10), 1);
    EXPECT_EQ(r.IsInRect(0, 0), 1);
    EXPECT_EQ(r.IsInRect(11, 5), 0);
    EXPECT_EQ(r.IsInRect(5, -1), 0);
    // (-3, -3, 0, 0) gives (-2, -2), which matches left + 3 / 2 = -3 + 1; (left + right) / 2 with
    // truncation would give -1 instead.
    POINT c = GRect(-3, -3, 0, 0).CenterPoint();
    EXPECT_EQ(c.x, -2);
    EXPECT_EQ(c.y, -2);
}

TEST(GRect, ResizingMembers)
{
    struct Case {
        const char* name;
        void (*apply)(GRect&);
        GRect want;
    };
    // Every case starts from (10, 20, 30, 40). The four-argument forms move left, top, right and
    // bottom by their own amounts, for example inflate (1, 2, 3, 4) gives (9, 18, 33, 44). The
    // two-argument forms use x for both sides and y for top and bottom. Swap exchanges left with
    // right and top with bottom.
    const Case cases[] = {
        {"inflate four", [](GRect& r) { r.InflateRect(1, 2, 3, 4); }, {9, 18, 33, 44}},
        {"inflate two", [](GRect& r) { r.InflateRect(1, 2); }, {9, 18, 31, 42}},
        {"inflate by rect edges", [](GRect& r) { r.InflateRect(GRect(1, 2, 3, 4)); }, {9, 18, 33, 44}},
        {"deflate four", [](GRect& r) { r.DeflateRect(1, 2, 3, 4); }, {11, 22, 27, 36}},
        {"deflate two", [](GRect& r) { r.DeflateRect(1, 2); }, {11, 22, 29, 38}},
        {"offset", [](GRect& r) { r.OffsetRect(-5, 5); }, {5, 25, 25, 45}},
        {"translate", [](GRect& r) { r.Translate(1, 1); }, {11, 21, 31, 41}},
        {"set point keeps size", [](GRect& r) { r.SetPoint(0, 0); }, {0, 0, 20, 20}},
        {"set size", [](GRect& r) { r.SetSize(5, 6); }, {10, 20, 15, 26}},
        {"swap both pairs", [](GRect& r) { r.Swap(); }, {30, 40, 10, 20}},
        {"set rect empty", [](GRect& r) { r.SetRectEmpty(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GRect r(10, 20, 30, 40);
        c.apply(r);
        EXPECT_EQ(r, c.want);
    }
}

TEST(GRect, NormalizationSwapsReversedEdges)
{
    struct Case {
        const char* name;
        GRect in, want;
    };
    // Each reversed pair is swapped on its own; the member Normalization and the free
    // UtilsRect::Normal must agree on the same input.
    const Case cases[] = {
        {"both reversed", {10, 20, 0, 0}, {0, 0, 10, 20}},
        {"only x reversed", {10, 0, 0, 20}, {0, 0, 10, 20}},
        {"already normal", {0, 0, 10, 20}, {0, 0, 10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GRect g = c.in;
        g.Normalization();
        EXPECT_EQ(g, c.want);
        RECT r = c.in.ToRECT();
        UtilsRect::Normal(&r);
        EXPECT_TRUE(RectIs(r, c.want.ToRECT()));
    }
}

TEST(UtilsRect, IntersectRectangle)
{
    struct Case {
        const char* name;
        RECT a, b;
        int result;
        RECT out;  // the sentinel when untouched
    };
    const RECT sentinel = {-1, -1, -1, -1};
    // As with GRect, touching edges do not overlap. An empty or reversed operand never intersects,
    // even when it lies inside the other, and a failed call leaves the output at the sentinel.
    const Case cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, -5, 20, 5}, 1, {5, 0, 10, 5}},
        {"shared edge", {0, 0, 10, 10}, {10, 0, 20, 10}, 0, sentinel},
        {"shared bottom edge", {0, 0, 10, 10}, {0, 10, 10, 20}, 0, sentinel},
        {"apart", {0, 0, 10, 10}, {30, 30, 40, 40}, 0, sentinel},
        {"empty operand inside the other", {0, 0, 10, 10}, {2, 2, 2, 8}, 0, sentinel},
        {"reversed operand counts as empty", {10, 10, 0, 0}, {0, 0, 10, 10}, 0, sentinel},
        {"containment", {0, 0, 10, 10}, {2, 3, 4, 5}, 1, {2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT out = sentinel;
        EXPECT_EQ(UtilsRect::IntersectRectangle(&out, &c.a, &c.b), c.result);
        EXPECT_TRUE(RectIs(out, c.out));
        // IsRectIntersect must return the same value as IntersectRectangle for every case.
        EXPECT_EQ(UtilsRect::IsRectIntersect(&c.a, &c.b), c.result);
    }
}

TEST(UtilsRect, UnionRectangleSkipsEmptyOperands)
{
    struct Case {
        const char* name;
        RECT a, b;
        int result;
        RECT out;
    };
    // An empty operand, whether zero-width or reversed, is ignored. When both are empty the call
    // returns 0 and zeroes the output rather than leaving its old value.
    const Case cases[] = {
        {"both empty", {3, 3, 3, 9}, {7, 7, 1, 1}, 0, {0, 0, 0, 0}},
        {"first empty", {0, 0, 0, 0}, {1, 1, 5, 5}, 1, {1, 1, 5, 5}},
        {"second empty", {1, 1, 5, 5}, {-9, -9, -9, 20}, 1, {1, 1, 5, 5}},
        {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, 1, {0, 0, 30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT out = {-1, -1, -1, -1};
        EXPECT_EQ(UtilsRect::UnionRectangle(&out, &c.a, &c.b), c.result);
        EXPECT_TRUE(RectIs(out, c.out));
    }
}

TEST(UtilsRect, PointAndContainmentTests)
{
    RECT r = {0, 0, 10, 10};
    EXPECT_EQ(UtilsRect::PointInRect(&r, 10, 10), 1);  // right and bottom included
    EXPECT_EQ(UtilsRect::PointInRect(&r, POINT{0, 11}), 0);
    EXPECT_EQ(UtilsRect::PointInRect(&r, POINT{-1, 5}), 0);

    struct Case {
        const char* name;
        RECT inner;
        int contained;
    };
    // Containment is strict: an inner rectangle that shares any edge with the outer one, or equals
    // it, is not contained.
    const Case cases[] = {
        {"strictly inside", {1, 1, 9, 9}, 1},
        {"shares left edge", {0, 1, 9, 9}, 0},
        {"shares bottom edge", {1, 1, 9, 10}, 0},
        {"equal", {0, 0, 10, 10}, 0},
        {"sticks out", {1, 1, 11, 9}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UtilsRect::IsRectContain(&r, &c.inner), c.contained);
    }
    // Zero height alone makes the rectangle empty.
    RECT flat = {0, 0, 10, 0};
    EXPECT_EQ(UtilsRect::IsRectangleEmpty(&flat), 1);
    EXPECT_EQ(UtilsRect::IsRectangleEmpty(&r), 0);
}

TEST(UtilsRect, MovingAndShrinking)
{
    RECT r;
    UtilsRect::SetRect(&r, 10, 20, 30, 40);
    EXPECT_EQ(UtilsRect::OffsetRect(&r, 1, -1), 1);
    EXPECT_TRUE(RectIs(r, {11, 19, 31, 39}));
    // Left grows by 1, top by 2, right shrinks by 3 and bottom by 4: (11, 19, 31, 39) becomes (12,
    // 21, 28, 35).
    EXPECT_EQ(UtilsRect::DeflateRect(&r, 1, 2, 3, 4), 1);
    EXPECT_TRUE(RectIs(r, {12, 21, 28, 35}));
    UtilsRect::DeflateRect(&r, -20, 2, 0);  // negative amounts grow; no clamp
    // Left 12 + (-20) = -8 and right 28 - (-20) = 48, while top and bottom each move in by 2.
    EXPECT_TRUE(RectIs(r, {-8, 23, 48, 33}));
    UtilsRect::DeflateRect(&r, -30, -30, 1);  // clamp: left and top stay at 0 or more
    // From (-8, 23, 48, 33), adding -30 would give left -38 and top -7. Both are clamped to 0,
    // while right 78 and bottom 63 grow freely.
    EXPECT_TRUE(RectIs(r, {0, 0, 78, 63}));
    UtilsRect::SetRectEmpty(&r);
    EXPECT_TRUE(RectIs(r, {0, 0, 0, 0}));
}

TEST(UtilsRect, TransformRectMapsOnlyTwoCorners)
{
    struct Case {
        const char* name;
        Transform2d transform;
        RECT in, want;
    };
    // Only the left-top and right-bottom corners are mapped, and each result is truncated toward
    // zero. For example, scaling (-3, 3, 5, 7) by 0.5 gives (-1.5, 1.5, 2.5, 3.5) and then (-1, 1,
    // 2, 3). No normalising or bounding box follows.
    const Case cases[] = {
        {"half turn is not normalised", Transform2d(-1, 0, 0, -1, 0, 0), {1, 2, 3, 4}, {-1, -2, -3, -4}},
        {"scale truncates toward zero", Transform2dScaling(0.5), {-3, 3, 5, 7}, {-1, 1, 2, 3}},
        {"quarter turn maps corners, not the box", Transform2d(0, 1, -1, 0, 0, 0), {0, 0, 10, 20}, {0, 0, -20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r = c.in;
        UtilsRect::TransformRect(&r, c.transform);
        EXPECT_TRUE(RectIs(r, c.want));
    }
}

TEST(GPoint, IntegerPointArithmetic)
{
    GPoint a(1, 2), b(3, 5);
    EXPECT_EQ((a + b).x, 4);
    EXPECT_EQ((b - a).y, 3);
    EXPECT_EQ((a * 3).y, 6);
    // 1 * 3 + 2 * 5 = 13.
    EXPECT_EQ(a.DotProduct(b), 13);
    a.Swap();
    EXPECT_EQ(a.x, 2);
    EXPECT_EQ(a.y, 1);
    a.Translate(-2, 4);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 5);
}

TEST(GVectorF, VectorOperations)
{
    EXPECT_EQ(GVectorF(3, 4).Length(), 5);
    EXPECT_EQ(GVectorF(0, -7).Length(), 7);
    EXPECT_EQ(GVectorF(-2.5, 0).Length(), 2.5);
    // (x, y) becomes (y, -x), so (1, 2) gives (2, -1).
    GVectorF n = GVectorF(1, 2).NormalVector();
    EXPECT_EQ(n.x, 2);
    EXPECT_EQ(n.y, -1);
    GVectorF d = GVectorF(5, 7) - GVectorF(2, 3);
    EXPECT_EQ(d.x, 3);
    EXPECT_EQ(d.y, 4);
    // (3, 4) has length 5, so it scales to (0.6, 0.8).
    d.Normalization();
    EXPECT_DOUBLE_EQ(d.x, 0.6);
    EXPECT_DOUBLE_EQ(d.y, 0.8);
    GVectorF zero;
    // A zero vector is left at (0, 0).
    zero.Normalization();
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    GVectorF v(-1.5, 2.0);
    v *= 2;
    // (-1.5, 2) doubled is (-3, 4). Inverse negates both parts to (3, -4), PositiveSign then makes
    // y 4, and the dot product with (1, 1) is 3 + 4 = 7.
    v.Inverse();
    EXPECT_EQ(v.x, 3);
    EXPECT_EQ(v.y, -4);
    v.PositiveSign();
    EXPECT_EQ(v.y, 4);
    EXPECT_EQ(v.DotProduct(GVectorF(1, 1)), 7);

    // With factor 1, (1, 1) moved by (2, 3) lands at (4, 5).
    GPointF p = GPointF(1, 1).Translation(GVectorF(2, 3), 1);
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.y, 5);
}
