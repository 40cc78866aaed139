/*
 * Tests the static boolean combination of two paths and the rectangle clip by building squares
 * with Square, combining them under a numeric flag and checking the result through two helpers.
 * ContourCount walks the output, expects each contour to be a move-to, line-tos and a close
 * marker, and counts the move-tos. Inside runs one even-odd crossing test over every contour at
 * once, so a hole left by a difference reads as outside. The result is appended after whatever the
 * output already holds, and a null operand or output adds nothing.
 */
#include "graphics/GPathStorage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TNC;

namespace {

// Appends a closed square with corner (x, y) and side size: one move-to, three line-tos and a
// close marker.
void Square(GPathStorage& p, double x, double y, double size)
{
    p.PathMoveTo(x, y);
    p.PathLineTo(x + size, y);
    p.PathLineTo(x + size, y + size);
    p.PathLineTo(x, y + size);
    p.ClosePath();
}

// Contours of a combined path, each checked to be move-to, line-tos and a close marker.
int ContourCount(GPathStorage& p)
{
    int contours = 0;
    // Tracks whether a contour is open, so a move-to before the previous close, or a close with
    // nothing open, fails the test.
    bool inside = false;
    for (unsigned i = 0; i < p.size(); ++i) {
        unsigned cmd = p[i].cmd;
        if (cmd == PathCmdMoveTo) {
            EXPECT_FALSE(inside);
            inside = true;
            ++contours;
        } else if (cmd == (PathCmdEndPoly | PathFlagClose)) {
            EXPECT_TRUE(inside);
            inside = false;
        } else {
            EXPECT_EQ(cmd, unsigned(PathCmdLineTo));
        }
    }
    // A contour still open at the end fails as well.
    EXPECT_FALSE(inside);
    return contours;
}

// Even-odd over all contours together, so that a hole counts as outside.
int Inside(GPathStorage& p, double x, double y)
{
    int crossings = 0;
    unsigned first = 0;
    // Each vertex's edge runs to the next vertex, or from a contour's last vertex back to its
    // move-to held in first, so every contour closes on its own.
    for (unsigned i = 0; i < p.size(); ++i) {
        if (p[i].cmd == PathCmdMoveTo)
            first = i;
        // Close markers are not vertex commands and start no edge.
        if (!IsVertexCommand(p[i].cmd))
            continue;
        bool last = i + 1 == p.size() || !IsVertexCommand(p[i + 1].cmd) || p[i + 1].cmd == PathCmdMoveTo;
        const auto& a = p[i];
        const auto& b = p[last ? first : i + 1];
        // Counts edges that straddle the horizontal line at y and cross it right of x. Example:
        // edge (10, 0)-(10, 10) with probe (5, 5) straddles y = 5 and crosses at x = 10 > 5, so it
        // counts.
        if ((a.y > y) != (b.y > y) && a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y) > x)
            ++crossings;
    }
    return crossings & 1;
}

using Flag = GPathStorage::CombinationPathFlag;

}  // namespace

TEST(GPathStorageCombine, OperationsOnOverlappingAndNestedSquares)
{
    // a = (0, 0)-(10, 10); b lies beside it, overlaps its right half or sits inside it.
    struct Case {
        const char* name;
        double bx, by, bsize;
        int flag;
        int contours;
        // Each probe pairs a point with the expected Inside result. In the overlap intersection
        // only x 5 to 10 is kept, so (7, 5) is inside while (2, 5) and (12, 5) are not.
        std::vector<std::pair<POINT, int>> probes;
    } cases[] = {
        {"disjoint union", 20, 0, 10, 0, 2, {{{5, 5}, 1}, {{25, 5}, 1}, {{15, 5}, 0}}},
        {"disjoint intersection", 20, 0, 10, 1, 0, {}},
        {"overlap union", 5, 0, 10, 0, 1, {{{2, 5}, 1}, {{12, 5}, 1}}},
        {"overlap intersection", 5, 0, 10, 1, 1, {{{2, 5}, 0}, {{7, 5}, 1}, {{12, 5}, 0}}},
        {"overlap exclusive-or", 5, 0, 10, 2, 2, {{{2, 5}, 1}, {{7, 5}, 0}, {{12, 5}, 1}}},
        {"first minus second", 5, 0, 10, 3, 1, {{{2, 5}, 1}, {{7, 5}, 0}, {{12, 5}, 0}}},
        {"second minus first", 5, 0, 10, 4, 1, {{{2, 5}, 0}, {{7, 5}, 0}, {{12, 5}, 1}}},
        {"unknown flag intersects", 5, 0, 10, 7, 1, {{{2, 5}, 0}, {{7, 5}, 1}, {{12, 5}, 0}}},
        {"square minus inner square leaves a hole", 3, 3, 4, 3, 2, {{{1, 1}, 1}, {{5, 5}, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GPathStorage a, b, out;
        Square(a, 0, 0, 10);
        Square(b, c.bx, c.by, c.bsize);
        // The cast turns each row's number into the flag; 7 names no case and is expected to act
        // like 1.
        GPathStorage::combination_path(&out, &a, &b, Flag(c.flag));
        EXPECT_EQ(ContourCount(out), c.contours);
        for (const auto& [pt, inside] : c.probes)
            EXPECT_EQ(Inside(out, pt.x, pt.y), inside) << pt.x << "," << pt.y;
    }
}

TEST(GPathStorageCombine, EmptyOrMissingOperands)
{
    struct Case {
        const char* name;
        bool aEmpty, bEmpty;
        int flag;
        int contours;
    } cases[] = {
        {"empty first, union gives the second", true, false, 0, 1},
        {"empty second, difference gives the first", false, true, 3, 1},
        {"empty first, difference gives nothing", true, false, 3, 0},
        {"empty second, intersection gives nothing", false, true, 1, 0},
        {"empty second, second minus first gives nothing", false, true, 4, 0},
        {"both empty", true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GPathStorage a, b, out;
        if (!c.aEmpty)
            Square(a, 0, 0, 10);
        if (!c.bEmpty)
            Square(b, 20, 0, 10);
        GPathStorage::combination_path(&out, &a, &b, Flag(c.flag));
        EXPECT_EQ(ContourCount(out), c.contours);
    }

    GPathStorage a, out;
    Square(a, 0, 0, 10);
    // Each of these three calls has a null argument and adds nothing to out.
    GPathStorage::combination_path(&out, &a, nullptr, GPathStorage::CombinationUnion);
    GPathStorage::combination_path(&out, nullptr, &a, GPathStorage::CombinationUnion);
    GPathStorage::combination_path(nullptr, &a, &a, GPathStorage::CombinationUnion);
    EXPECT_EQ(out.size(), 0u);
}

TEST(GPathStorageCombine, ResultIsAppendedAfterWhatTheOutputHolds)
{
    GPathStorage a, b, out;
    Square(a, 0, 0, 10);
    Square(b, 5, 5, 10);
    out.PathMoveTo(100, 100);
    GPathStorage::combination_path(&out, &a, &b, GPathStorage::CombinationUnion);
    EXPECT_EQ(out[0].x, 100.f);
    EXPECT_EQ(out[1].cmd, unsigned(PathCmdMoveTo));
    // Measured from vertex 1 so the earlier (100, 100) is left out; the union of (0, 0)-(10, 10)
    // and (5, 5)-(15, 15) spans x 0 to 15.
    BoundRect box = out.PathBox(1, false);
    EXPECT_DOUBLE_EQ(box.minX, 0);
    EXPECT_DOUBLE_EQ(box.maxX, 15);
}

TEST(GPathStorageCombine, ClipPolygonOrdersTheBoxCorners)
{
    // A triangle reaching past the box on two sides.
    GPathStorage triangle;
    triangle.PathMoveTo(-5, -5);
    triangle.PathLineTo(20, 5);
    triangle.PathLineTo(5, 20);
    triangle.ClosePath();

    GPathStorage ordered, swapped;
    triangle.clip_polygon(&ordered, 0, 0, 10, 10);
    // Giving the corners in the opposite order must yield the same vertices.
    triangle.clip_polygon(&swapped, 10, 10, 0, 0);
    ASSERT_GT(ordered.size(), 3u);
    ASSERT_EQ(swapped.size(), ordered.size());
    for (unsigned i = 0; i < ordered.size(); ++i) {
        EXPECT_EQ(swapped[i].x, ordered[i].x);
        EXPECT_EQ(swapped[i].y, ordered[i].y);
        EXPECT_EQ(swapped[i].cmd, ordered[i].cmd);
    }
    BoundRect box = ordered.PathBox(0, false);
    EXPECT_DOUBLE_EQ(box.minX, 0);
    EXPECT_DOUBLE_EQ(box.minY, 0);
    EXPECT_DOUBLE_EQ(box.maxX, 10);
    EXPECT_DOUBLE_EQ(box.maxY, 10);
    EXPECT_EQ(ordered.HitTestPoint(8, 8), 1);
    // At y = 9 the edge from (-5, -5) to (5, 20) lies at x = -5 + 10 × 14 / 25 = 0.6, so x = 0
    // falls outside the clipped shape.
    EXPECT_EQ(ordered.HitTestPoint(0, 9), 0);  // inside the box, left of the triangle
}
