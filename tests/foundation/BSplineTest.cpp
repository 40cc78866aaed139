#include "foundation/BSpline.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TNC;

namespace {

// (0,0), (1,1), (2,0): the natural spline has second derivative -3 at x = 1.
BSpline Arch()
{
    BSpline s;
    s.AddControlPoint({2, 0});
    s.AddControlPoint({0, 0});
    s.AddControlPoint({1, 1});
    return s;
}

}  // namespace

TEST(BSpline, ValuesInsideAndBeyondThePoints)
{
    struct Case {
        const char* name;
        double x, y;
    };
    // Inside: the cubic on [0, 1] is 1.5x - 0.5x^3. Outside: lines with slopes 1.5 and -1.5.
    const Case cases[] = {
        {"control point", 1, 1},
        {"first half", 0.5, 0.6875},
        {"second half", 1.5, 0.6875},
        {"left extrapolation", -1, -1.5},
        {"last point is extrapolated from itself", 2, 0},
        {"right extrapolation", 3, -1.5},
    };
    BSpline s = Arch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(s.Get(c.x), c.y, 1e-12);
    }
}

TEST(BSpline, FewerThanThreePointsGiveZero)
{
    BSpline s;
    EXPECT_EQ(s.Get(0), 0);
    s.AddControlPoint({0, 5});
    s.AddControlPoint({1, 7});
    for (double x : {-1.0, 0.0, 0.5, 2.0})
        EXPECT_EQ(s.Get(x), 0) << x;
    EXPECT_EQ(s.GetStateful(0.5), 0);
}

TEST(BSpline, PointsStaySortedByX)
{
    BSpline s = Arch();
    s.AddControlPoint({1.5f, 3});
    s.AddControlPoint({1, 9});  // equal x goes after the existing point
    const std::vector<VecFloat2> want = {{0, 0}, {1, 1}, {1, 9}, {1.5f, 3}, {2, 0}};
    EXPECT_EQ(s.GetControlPoints(), want);
}

TEST(BSpline, EditsAreSeenByTheNextEvaluation)
{
    BSpline s = Arch();
    EXPECT_NEAR(s.Get(0.5), 0.6875, 1e-12);

    s.DeleteControlPoint(-1);
    s.DeleteControlPoint(3);
    EXPECT_EQ(s.GetControlPoints().size(), 3u);
    EXPECT_NEAR(s.Get(0.5), 0.6875, 1e-12);

    // Moving a point in place needs the flag: the count does not change.
    s.GetControlPoints()[1].y = 2;
    s.ChangeStatusFlag();
    EXPECT_NEAR(s.Get(0.5), 2 * 0.6875, 1e-12);

    s.DeleteControlPoint(1);
    EXPECT_EQ(s.Get(0.5), 0);
    s.Clear();
    EXPECT_TRUE(s.GetControlPoints().empty());
}

TEST(BSpline, CapacityRefusesExtraPoints)
{
    BSpline s;
    s.SetCapacityMaxPoint(2);
    s.SetCapacityMaxPoint(0);  // ignored
    EXPECT_TRUE(s.AddControlPoint({0, 0}));
    EXPECT_TRUE(s.AddControlPoint({1, 1}));
    EXPECT_FALSE(s.AddControlPoint({2, 0}));
    EXPECT_EQ(s.GetControlPoints().size(), 2u);
}

TEST(BSpline, StatefulLookupMatchesBinarySearch)
{
    const double xs[] = {0, 1, 2.5, 3, 4.5, 6, 7, 9};
    const double ys[] = {1, -2, 0.5, 4, 3, -1, 2, 0};
    BSpline s(8, xs, ys);
    ASSERT_EQ(s.GetControlPoints().size(), 8u);
    BSpline reference(8, xs, ys);
    // Forward, backward and jumping sweeps exercise the neighbour steps and the fallback search.
    const double sweep[] = {-1, 0, 0.3, 0.9, 1, 1.7, 2.5, 2.9, 3.5, 4.6, 5.9, 6.5, 8, 9, 10,
                            8.5, 6.8, 6.1, 4.4, 3.1, 0.2, 7.5, 1.1, 8.9, 2.6};
    for (double x : sweep)
        EXPECT_NEAR(s.GetStateful(x), reference.Get(x), 1e-12) << x;
    // The curve passes through its control points.
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(s.Get(xs[i]), ys[i], 1e-12) << xs[i];
}

TEST(BSpline, ArrayConstructorToleratesMissingArrays)
{
    BSpline s(3, nullptr, nullptr);
    EXPECT_TRUE(s.GetControlPoints().empty());
    EXPECT_TRUE(s.AddControlPoint({0, 0}));
    EXPECT_TRUE(BSpline(5).AddControlPoint({0, 0}));
}
