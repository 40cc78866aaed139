// Leaving out the vertices a picture cannot show: which vertices a run keeps, and that a dense
// map drawn through its geographic system looks like its full outlines drawn directly.
#include "chart/CChartElePath.h"
#include "chart/CCoordinateGeo.h"
#include "chart/PathSimplifier.h"
#include "support/GeneratedWorld.h"
#include "support/PathVertices.h"
#include "surface/GSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace TNC;

namespace {

struct Pt {
    double x, y;
};

GPathStorage Ring(const std::vector<Pt>& points, bool close)
{
    GPathStorage path;
    for (size_t i = 0; i < points.size(); ++i)
        path.add_vertex(points[i].x, points[i].y, i ? PathCmdLineTo : PathCmdMoveTo);
    if (close)
        path.ClosePath();
    return path;
}

// The distance from p to the segment a-b.
double SegmentDistance(Pt p, Pt a, Pt b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

std::vector<Pt> Line(int n, double dx, double dy)
{
    std::vector<Pt> points;
    for (int i = 0; i < n; ++i)
        points.push_back({10 + i * dx, 10 + i * dy});
    return points;
}

}  // namespace

TEST(PathSimplifier, KeepsWhatMovesTheOutlineByMoreThanTheTolerance)
{
    struct Case {
        const char* what;
        std::vector<Pt> points;
        std::vector<size_t> kept;  // indexes into points
    };
    std::vector<Pt> square = {{0, 0}, {5, 0.1}, {10, 0}, {10.1, 5}, {10, 10}, {5, 9.9}, {0, 10}, {0, 0}};
    std::vector<Pt> spike = {{0, 0}, {5, 0}, {10, 0}, {5, 0.2}, {0, 0.1}};  // runs back over itself
    std::vector<Pt> dot = {{3, 3}, {3.1, 3}, {3.1, 3.1}, {3, 3.1}, {3, 3}};
    const std::vector<Case> cases = {
        {"a straight run keeps its ends, and a vertex every kMaxSpan", Line(70, 0.5, 0.25), {0, 32, 64, 69}},
        {"jitter below the tolerance goes, corners stay", square, {0, 2, 4, 6, 7}},
        {"a turn back is kept though it lies on the line", spike, {0, 2, 4}},
        {"a ring within the tolerance is copied whole (its outline shows as a dot)", dot, {0, 1, 2, 3, 4}},
        {"three vertices or fewer are copied", {{0, 0}, {0.1, 0}, {0.2, 0}}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        GPathStorage in = Ring(c.points, true), out;
        PathSimplifier().Simplify(in, 0.25, out);
        std::vector<StoredVertex> expected;
        for (size_t k : c.kept)
            expected.push_back({float(c.points[k].x), float(c.points[k].y),
                                k ? unsigned(PathCmdLineTo) : unsigned(PathCmdMoveTo)});
        expected.push_back({0, 0, PathCmdEndPoly | PathFlagClose});
        EXPECT_EQ(StoredVertices(out), expected) << c.what;
    }
}

TEST(PathSimplifier, ReadsThroughTheTransformAndKeepsCommandsOfOtherRuns)
{
    struct Double : PathTransform {
        void Transform(double* x, double* y) override
        {
            *x *= 2;
            *y *= 2;
        }
    } twice;
    GPathStorage in = Ring(Line(5, 1, 0), false);  // open, no close
    in.PathMoveTo(0, 0);
    in.add_vertex(1, 1, PathCmdCurve3);  // a run with a curve is copied
    in.add_vertex(2, 0, PathCmdCurve3);
    in.PathLineTo(3, 0);
    in.SetTransform(&twice);
    GPathStorage out;
    PathSimplifier().Simplify(in, 0.25, out);
    EXPECT_EQ(out.GetTransform(), nullptr);
    const std::vector<StoredVertex> expected = {{20, 20, PathCmdMoveTo}, {28, 20, PathCmdLineTo},
                                                {0, 0, PathCmdMoveTo},   {2, 2, PathCmdCurve3},
                                                {4, 0, PathCmdCurve3},   {6, 0, PathCmdLineTo}};
    EXPECT_EQ(StoredVertices(out), expected);
    GPathStorage none;
    PathSimplifier().Simplify(in, 0, none);  // no tolerance: every vertex
    EXPECT_EQ(none.size(), in.size());
}

TEST(PathSimplifier, EveryDroppedVertexLiesNearTheKeptOutline)
{
    // Wobbly rings of every size, from a few pixels to a few hundred.
    unsigned seed = 99;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8 & 0xFFFF; };
    for (double radius : {1.5, 4.0, 20.0, 300.0}) {
        std::vector<Pt> points;
        for (int i = 0; i <= 400; ++i) {
            const double a = (i % 400) * 0.015707963267948967, r = radius * (1 + (next() % 100) / 2000.0);
            points.push_back({500 + r * std::cos(a), 500 + r * std::sin(a)});
        }
        GPathStorage in = Ring(points, true), out;
        for (double tolerance : {0.125, 0.25, 1.0}) {
            out.clear();
            PathSimplifier().Simplify(in, tolerance, out);
            ASSERT_GE(out.size(), 4u);
            EXPECT_LT(out.size(), in.size()) << radius;
            // Walk the input along the kept vertices (they are a subsequence of it).
            size_t segment = 0;
            double worst = 0;
            for (const Pt& p : points) {
                Pt a{out[unsigned(segment)].x, out[unsigned(segment)].y};
                Pt b{out[unsigned(segment + 1)].x, out[unsigned(segment + 1)].y};
                worst = std::max(worst, SegmentDistance(p, a, b));
                if (float(p.x) == float(b.x) && float(p.y) == float(b.y) && segment + 2 < out.size() - 1)
                    ++segment;
            }
            EXPECT_LE(worst, tolerance + 1e-4) << radius << " " << tolerance;
        }
    }
}

namespace {

struct Picture {
    Picture(int w, int h) : w(w), h(h), bytes(size_t(w) * size_t(h) * 4, 0), surface(bytes.data(), w, h, w * 4, 32, nullptr)
    {
        surface.Clear(GColor(214, 230, 242, 255));
    }
    int w, h;
    std::vector<unsigned char> bytes;
    GSurface surface;
};

// Shares of pixels whose largest channel difference exceeds each of the levels.
std::vector<double> Differing(const Picture& a, const Picture& b, const std::vector<int>& levels)
{
    std::vector<double> shares(levels.size(), 0);
    const size_t pixels = size_t(a.w) * size_t(a.h);
    for (size_t i = 0; i < pixels; ++i) {
        int most = 0;
        for (int c = 0; c < 4; ++c)
            most = std::max(most, std::abs(int(a.bytes[i * 4 + c]) - int(b.bytes[i * 4 + c])));
        for (size_t k = 0; k < levels.size(); ++k)
            shares[k] += most > levels[k];
    }
    for (double& s : shares)
        s /= double(pixels);
    return shares;
}

}  // namespace

// The map is drawn from its vertices in pixels with those within an eighth of a pixel of the
// outline left out, from coverage masks on repaints. Against its full outlines drawn directly,
// the picture may differ by more than 4 levels in at most 1 % of the pixels and by more than 16
// in 0.05 % (it does in 0.81 % and 0.01 % at 640x360, 0.23 % and none at 1280x720).
TEST(PathSimplifier, ADenseMapLooksLikeItsFullOutlines)
{
    const std::string text = GeneratedWorld(1500000, 4242);  // 1,500 rings
    struct Case {
        int w, h;
    };
    for (const Case& c : {Case{640, 360}, Case{1280, 720}}) {
        CCoordinateGeo geo(-180, 180, 85, -85);
        geo.OnCalcAxisPosition(RECT{0, 0, c.w, c.h});
        CChartElePathGeo map(&geo, PathConvNone);
        ASSERT_TRUE(map.LoadGeoJsonText(text.data(), text.size(), "dense"));
        map.ShowBorder(1);
        GPathStorage full = *map.GetPath();
        for (unsigned i = 0; i < full.size(); ++i)
            if (IsVertexCommand(full[i].cmd))
                geo.TransformFloat(&full[i].x, &full[i].y);
        full.SetTransform(nullptr);
        Picture direct(c.w, c.h);
        PathTransInfo info;
        info.path = &full;
        direct.surface.FillPath(info, map.GetBackGroundColor(), 0);
        direct.surface.DrawPath(info, GColor(0x235689u, 100), 2, nullptr);
        std::vector<unsigned char> first;
        for (int paint = 0; paint < 2; ++paint) {  // drawn, then from masks: the same bytes
            Picture drawn(c.w, c.h);
            map.DoPaintElement(&drawn.surface, GColor(), RECT{0, 0, c.w, c.h}, nullptr);
            if (paint == 0)
                first = drawn.bytes;
            else
                EXPECT_TRUE(drawn.bytes == first) << c.w;
            const std::vector<double> shares = Differing(drawn, direct, {4, 16});
            EXPECT_LE(shares[0], 0.01) << c.w << " paint " << paint;
            EXPECT_LE(shares[1], 0.0005) << c.w << " paint " << paint;
            EXPECT_GT(Differing(drawn, Picture(c.w, c.h), {16})[0], 0.1);  // the map shows
        }
    }
}
