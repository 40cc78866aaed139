#include "graphics/GPathStorage.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

using namespace TNC;

namespace {

struct Stored {
    float x, y;
    unsigned cmd;
};

std::vector<Stored> Dump(GPathStorage& p)
{
    std::vector<Stored> out;
    for (unsigned i = 0; i < p.size(); ++i)
        out.push_back({p[i].x, p[i].y, p[i].cmd});
    return out;
}

class Shift : public PathTransform {
public:
    void Transform(double* x, double* y) override
    {
        *x += 100;
        *y += 10;
    }
};

}  // namespace

TEST(GPathStorage, MoveToOntoTheLineEndIsDroppedOnlyAfterALine)
{
    GPathStorage p;
    p.PathMoveTo(5, 5);
    p.PathMoveTo(5, 5);
    EXPECT_EQ(p.size(), 2u);  // a single point: the second move-to is kept

    GPathStorage q;
    q.PathLineTo(0, 0);  // an empty path starts with a move-to
    q.PathLineTo(5, 5);
    q.PathMoveTo(5, 5);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].cmd, unsigned(PathCmdMoveTo));
    EXPECT_EQ(q[1].cmd, unsigned(PathCmdLineTo));
}

TEST(GPathStorage, CloseAddsOneMarkerAndRelativeInputRestartsAtTheOrigin)
{
    GPathStorage p;
    p.ClosePath();
    EXPECT_EQ(p.size(), 0u);
    p.PathMoveTo(1, 2);
    p.PathLineTo(3, 4);
    p.ClosePath();
    p.ClosePath();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[2].cmd, 0x4Fu);
    EXPECT_EQ(p[2].x, 0.f);
    EXPECT_EQ(p.IsClosed(), 1);

    double x = 1, y = 1;
    p.RelToAbs(&x, &y);
    EXPECT_EQ(x, 1);  // after the close marker relative input stays as given
    p.PathMoveTo(10, 10);
    p.RelToAbs(&x, &y);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 11);
}

TEST(GPathStorage, SmoothCurvesReflectThePreviousControlPoint)
{
    GPathStorage p;
    p.PathMoveTo(0, 0);
    p.Curve4(10, 0, 20, 10);  // no curve before: control 1 is the last point
    p.Curve3(40, 10);         // reflects (10, 0) about (20, 10)
    auto v = Dump(p);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[1].x, 0.f);
    EXPECT_EQ(v[1].cmd, unsigned(PathCmdCurve4));
    EXPECT_EQ(v[4].x, 30.f);
    EXPECT_EQ(v[4].y, 20.f);
    EXPECT_EQ(v[4].cmd, unsigned(PathCmdCurve3));

    GPathStorage q;
    q.Curve3(1, 1);  // no current point: nothing
    EXPECT_EQ(q.size(), 0u);
    POINT pts[3] = {{0, 0}, {5, 5}, {10, 0}};
    q.PathCurve3(pts);
    POINT again[3] = {{10, 0}, {15, 5}, {20, 0}};
    q.PathCurve3(again);  // starts where the path ends: no joining line
    EXPECT_EQ(q.size(), 5u);
}

TEST(GPathStorage, SubPathsReadBackSeparatelyThroughTheTransform)
{
    GPathStorage p;
    EXPECT_EQ(p.StartNewPath(), 0);
    p.PathMoveTo(0, 0);
    p.PathLineTo(1, 0);
    int second = p.StartNewPath();
    EXPECT_EQ(second, 3);
    EXPECT_EQ(p.StartNewPath(), 3);  // already separated
    p.PathMoveTo(7, 8);
    p.PathLineTo(9, 9);
    EXPECT_EQ(p.PathIDCounts(), 1);

    Shift shift;
    p.SetTransform(&shift);
    p.rewind(second);
    double x, y;
    EXPECT_EQ(p.vertex(&x, &y), unsigned(PathCmdMoveTo));
    EXPECT_EQ(x, 107);
    EXPECT_EQ(y, 18);
    EXPECT_EQ(p.vertex(&x, &y), unsigned(PathCmdLineTo));
    EXPECT_EQ(p.vertex(&x, &y), unsigned(PathCmdStop));

    GPathStorage copy;
    copy.ConcatPath(p, 0);  // the first sub-path only, transformed
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[1].x, 101.f);
}

// Appending a path to itself used to read the vertices it was adding, for ever.
TEST(GPathStorage, ConcatOfItselfDoublesThePath)
{
    GPathStorage p;
    p.PathMoveTo(1, 2);
    p.PathLineTo(3, 4);
    p.ConcatPath(p, 0);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[2].x, 1.f);
    EXPECT_EQ(p[3].y, 4.f);
}

// Appending a path gives what adding its vertices one by one does, on any storage: the move at
// its start is left out where it lands on the line's end, and a path appended to itself doubles.
TEST(GPathStorage, AppendPathAddsVerticesAsAddVertexWould)
{
    auto fill = [](GPathStorage& p, std::initializer_list<Stored> vertices) {
        for (const Stored& v : vertices)
            p.add_vertex(v.x, v.y, v.cmd);
    };
    const std::initializer_list<Stored> head = {{0, 0, PathCmdMoveTo}, {5, 5, PathCmdLineTo}};
    const std::initializer_list<Stored> tail = {
        {5, 5, PathCmdMoveTo}, {6, 6, PathCmdLineTo}, {7, 7, PathCmdLineTo}, {9, 9, PathCmdMoveTo}};
    GPathStorage::Vertex array[4], sourceArray[2];
    GPathStorage plainTarget, plainSource;
    GPathBufferStorage bufferTarget(array, 4), bufferSource(sourceArray, 2);
    struct Case {
        const char* what;
        GPathStorage& target;
        GPathStorage& source;
    };
    for (const Case& c :
         {Case{"heap onto heap", plainTarget, plainSource}, Case{"heap onto buffer", bufferTarget, plainSource},
          Case{"buffer onto heap", plainTarget, bufferSource}}) {
        c.target.clear();
        c.source.clear();
        fill(c.target, head);
        fill(c.source, tail);
        GPathStorage expected;
        fill(expected, head);
        for (const Stored& v : Dump(c.source))
            expected.add_vertex(v.x, v.y, v.cmd);
        c.target.AppendPath(c.source);
        const std::vector<Stored> got = Dump(c.target), want = Dump(expected);
        ASSERT_EQ(got.size(), 5u) << c.what;  // the move onto (5, 5) left out
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i].x == want[i].x && got[i].y == want[i].y && got[i].cmd == want[i].cmd)
                << c.what << " " << i;
    }
    plainSource.AppendPath(plainSource);
    ASSERT_EQ(plainSource.size(), 8u);
    EXPECT_EQ(plainSource[4].x, 5.f);
    EXPECT_EQ(plainSource[7].y, 9.f);
}

TEST(GPathStorage, BufferStorageSpillsPastItsArrayToTheHeap)
{
    GPathStorage::Vertex array[3];
    GPathBufferStorage p(array, 3);
    for (int i = 0; i < 5; ++i)
        p.PathLineTo(i, i * 2);
    EXPECT_EQ(array[2].x, 2.f);
    EXPECT_EQ(p[4].y, 8.f);

    GPathBufferStorage copy(p);  // owns its vertices
    array[0].x = 99;
    EXPECT_EQ(copy[0].x, 0.f);
    EXPECT_EQ(copy[4].y, 8.f);

    GPathLinesStorage lines;
    lines.PathMoveTo(1, 1);
    lines.PathLineTo(2, 2);
    GPathLinesStorage linesCopy(lines);
    lines[0].x = 50;
    EXPECT_EQ((*linesCopy.Path())[0].x, 1.f);
}

TEST(GPathStorage, BoxesOfEmptyAndFractionalPaths)
{
    GPathStorage empty;
    BoundRect b = empty.PathBox(0, false);
    EXPECT_EQ(b.minX, -DBL_MAX);
    EXPECT_EQ(b.maxY, DBL_MAX);
    RECT whole = empty.PathBoxToRect(0, false);  // the plane, cut to what a RECT holds
    EXPECT_EQ(whole.left, INT32_MIN);
    EXPECT_EQ(whole.bottom, INT32_MAX);

    GPathStorage far;
    far.PathMoveTo(-1e20, 5);
    far.PathLineTo(3e9, 1e38);
    RECT cut = far.PathBoxToRect(0, false);
    EXPECT_EQ(cut.left, INT32_MIN);
    EXPECT_EQ(cut.top, 5);
    EXPECT_EQ(cut.right, INT32_MAX);
    EXPECT_EQ(cut.bottom, INT32_MAX);
    POINT screen;
    far.GetScreenPoint(screen, 0, 10, -10);
    EXPECT_EQ(screen.x, INT32_MIN);
    EXPECT_EQ(screen.y, -5);
    far.GetScreenPoint(screen, 1, INT32_MAX, 0);  // the offset cannot wrap either
    EXPECT_EQ(screen.x, INT32_MAX);

    GPathStorage p;
    p.PathMoveTo(0.2, 0.7);
    p.PathLineTo(3.1, 4.0);
    p.ClosePath();  // the (0, 0) marker is not a point of the box
    RECT r = p.PathBoxToRect(0, false);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 4);
    EXPECT_EQ(r.bottom, 4);
}

TEST(GPathStorage, HitTestIsEvenOddOverTheCorners)
{
    GPathStorage p;
    p.PathMoveTo(10, 10);
    p.PathLineTo(30, 10);
    p.PathLineTo(10, 30);
    p.ClosePath();
    struct Case {
        double x, y;
        int inside;
    };
    const Case cases[] = {{12, 12, 1}, {25, 25, 0}, {-5, -5, 0}, {5, 12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(p.HitTestPoint(c.x, c.y), c.inside);
    }

    GPathStorage lone;  // a single point then a marker is skipped
    lone.PathMoveTo(0, 0);
    lone.add_vertex(0, 0, PathCmdStop);
    lone.PathMoveTo(0, 0);
    lone.PathLineTo(20, 0);
    lone.PathLineTo(20, 20);
    EXPECT_EQ(lone.HitTestPoint(15, 5), 1);
}

TEST(GPathStorage, EllipseAndRoundedRectangleEndWithAClosedCounterClockwiseMarker)
{
    GPathEllipseStorage e(20, 20, 10, 10);
    unsigned n = e.size();
    ASSERT_GT(n, 8u);
    EXPECT_EQ(e[0].cmd, unsigned(PathCmdMoveTo));
    EXPECT_EQ(e[0].x, 30.f);
    EXPECT_EQ(e[n - 1].cmd, 0x5Fu);
    EXPECT_EQ(e[n - 1].x, e[n - 2].x);

    // Radii of 30 on a 40-wide box are scaled down so the corners fit; PathRect keeps them.
    GPathRectStorage r(0, 0, 40, 20, 30, 30, 30, 30, 30, 30, 30, 30);
    EXPECT_EQ(r[r.size() - 1].cmd, 0x5Fu);
    BoundRect box = r.PathBox(0, false);
    EXPECT_NEAR(box.maxX, 40, 1e-4);
    EXPECT_NEAR(box.maxY, 20, 1e-4);
    GPathStorage raw;
    raw.PathRect(0, 0, 40, 20, 30, 30, 30, 30, 30, 30, 30, 30);
    EXPECT_GT(raw.PathBox(0, false).maxY, 20.5);
}

TEST(GPathStorage, JoinedArcContinuesTheSubPath)
{
    GPathStorage p;
    p.PathMoveTo(0, 0);
    p.PathJoinArcTo(10, 0, 10, 10, M_PI, 2 * M_PI, true);  // starts at (0, 0)
    EXPECT_EQ(p[1].cmd, unsigned(PathCmdLineTo));
    EXPECT_NE(p[1].x, 0.f);  // the coincident first point was dropped

    GPathStorage q;
    q.PathMoveTo(0, 0);
    q.PathArcTo(10, 0, 10, 10, 0, 1, true);
    EXPECT_EQ(q[1].cmd, unsigned(PathCmdMoveTo));
}
