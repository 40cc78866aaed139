/*
 * Checks the ternary and parallel axes. It covers the triangle's vertices and where part pairs
 * land, a percent radius and side labels, and cross lines inside the triangle only. It also covers
 * how a parallel axis takes its member axes from an axis list or AddAxis. Systems plays the chart
 * view's list of named coordinate systems so that axis-list names resolve.
 */
#include "chart/TernaryAxis.h"

#include "chart/ParallelAxis.h"
#include "framework/EventInterfaces.h"
#include "framework/UIMessage.h"
#include "support/RecordingSurface.h"
#include "support/ScopedPointScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace TNC;

namespace {

void Apply(CChartCoordinate& axis, const char* name, const char* value, ICoordList* list = nullptr)
{
    axis.ShellCoordinateAttribute(name, value, list);
}

struct Host : IEventHandler {
    int refreshes = 0;
    int OnMessageHandler(UINT message, WPARAM, LPARAM) override
    {
        refreshes += message == UIMSG_REFRESH;
        return 1;
    }
};

// Coordinate systems by name, as the chart view keeps them.
struct Systems : ICoordList {
    void HandlerCChartCoordinate(UINT, WPARAM, LPARAM) override {}
    // Linear search by axis name; the first match wins, and an unknown name gives nullptr.
    PathTransform* FindCChartCoordinate(const TnStringA& name) override
    {
        for (auto& c : coordinates)
            if (c->GetAxisName() == name)
                return c.get();
        return nullptr;
    }
    CControlUI* GetHostControlUI() override { return nullptr; }
    CControlUI* GetHostEditControlUI() override { return nullptr; }
    // Creates a system of type T, names it and returns it as T, while the vector keeps ownership
    // for the life of the list.
    template <class T>
    T* Add(const char* name)
    {
        coordinates.push_back(std::make_unique<T>());
        coordinates.back()->SetAxisNameText(name);
        return static_cast<T*>(coordinates.back().get());
    }
    std::vector<std::unique_ptr<CChartCoordinate>> coordinates;
};

// A fixed-radius triangle of radius 100 centred at (200, 200).
void Triangle(TernaryAxis& axis)
{
    Apply(axis, "r-mode", "fixed");
    Apply(axis, "r", "100");
    Apply(axis, "cx", "0.5");
    Apply(axis, "cy", "0.5");
    axis.OnCalcAxisPosition(RECT{0, 0, 400, 400});
}

}  // namespace

TEST(TernaryAxis, VerticesAndPointsOfTheTriangle)
{
    ScopedPointScale scale(1.0);
    TernaryAxis axis;
    Triangle(axis);
    // At radius 100 about (200, 200), the top vertex lies 100 above the centre, and the lower two
    // lie 50 below it and 100 sin 60, about 86.6, to each side.
    EXPECT_EQ(axis.Vertex(0).x, 200);
    EXPECT_EQ(axis.Vertex(0).y, 100);
    EXPECT_EQ(axis.Vertex(1).x, 113);  // 200 - 86.6, truncated
    EXPECT_EQ(axis.Vertex(1).y, 250);
    EXPECT_EQ(axis.Vertex(2).x, 200 + 86);
    struct Case {
        const char* name;
        double a, b;
        POINT at;
    };
    // a runs up side A from the lower left; the third part 100 - a - b goes back along B.
    const Case cases[] = {
        {"all a", 100, 0, axis.Vertex(0)},
        {"all b", 0, 100, axis.Vertex(1)},
        {"all c", 0, 0, axis.Vertex(2)},
        {"(20, 90) is held to (20, 80)", 20, 90, axis.ViewPointRound(20, 80)},
    };
    // (20, 90) sums to 110, over 100, and is expected where (20, 80) lands, with b giving way so
    // the parts total 100; each target goes through the same axis, so a pixel is allowed for
    // rounding.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const POINT p = axis.ViewPointRound(c.a, c.b);
        EXPECT_NEAR(p.x, c.at.x, 1);
        EXPECT_NEAR(p.y, c.at.y, 1);
    }
    // (20, 80) has no third part: it lies on side A.
    const VecFloat2 onA = axis.Axis(0).ViewPoint(20), p = axis.ViewPoint(20, 90);
    EXPECT_FLOAT_EQ(p.x, onA.x);
    EXPECT_FLOAT_EQ(p.y, onA.y);
    double x = 20, y = 90;
    axis.Transform(&x, &y);
    EXPECT_FLOAT_EQ(float(x), onA.x);
}

TEST(TernaryAxis, PercentRadiusAndTexts)
{
    ScopedPointScale scale(1.0);
    TernaryAxis axis;
    Apply(axis, "text1", "Sand");
    Apply(axis, "r", "50");
    axis.OnCalcAxisPosition(RECT{0, 0, 402, 302});  // half of (300 - 2) is 150; 50 % is 75
    // Without r-mode fixed, r 50 is a percent; LONG(302 * 0.6) is 181, so the top vertex is
    // expected at y 106, 75 above it.
    EXPECT_EQ(axis.Vertex(0).y, LONG(302 * 0.6) - 75);
    RecordingSurface s(402, 302);
    axis.OnPaintChartBackground(&s, nullptr);
    EXPECT_FALSE(s.Of("Line").empty());  // grid lines
    axis.OnPaintChart(&s, nullptr);
    std::vector<std::string> texts;
    for (const auto& call : s.Of("PaintTextOut"))
        texts.push_back(call.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Sand"), texts.end());
    // Only text1 is set, yet Axis-B is expected among the labels too.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Axis-B"), texts.end());
}

TEST(TernaryAxis, CrossLinesInsideTheTriangleOnly)
{
    ScopedPointScale scale(1.0);
    TernaryAxis axis;
    Triangle(axis);
    Host host;
    // Here a plain UIMSG_MOUSEMOVE moves the cross line, and the centre lies inside the triangle.
    axis.OnNotifyMessage(&host, UIMSG_MOUSEMOVE, 0, UIPackPoint(200, 200));
    EXPECT_EQ(axis.GetCrossLinePoint().x, 200);
    EXPECT_EQ(host.refreshes, 1);
    RecordingSurface s(400, 400);
    axis.OnPaintChart(&s, nullptr);
    int fromPointer = 0;
    for (const auto& call : s.Of("Line"))
        fromPointer += call.points[0].x == 200 && call.points[0].y == 200;
    EXPECT_EQ(fromPointer, 3);
    // (5, 5) is outside: the point is cleared and one refresh is asked for; (6, 5) finds it
    // cleared and asks for none, leaving 2.
    axis.OnNotifyMessage(&host, UIMSG_MOUSEMOVE, 0, UIPackPoint(5, 5));
    axis.OnNotifyMessage(&host, UIMSG_MOUSEMOVE, 0, UIPackPoint(6, 5));
    EXPECT_EQ(axis.GetCrossLinePoint().x, -1);
    EXPECT_EQ(host.refreshes, 2);
}

TEST(ParallelAxis, LaysOutItsAxesSideBySide)
{
    ScopedPointScale scale(1.0);
    Systems systems;
    systems.Add<LinearAxis>("a");
    systems.Add<LinearAxis>("b");
    systems.Add<LinearAxis>("c");
    systems.Add<CChartCoordinate>("plain");
    struct Case {
        const char* name;
        const char* list;
        const char* horizontal;
        std::vector<POINT> starts;
    };
    // In 300 x 200 from (10, 10), standing axes start on the bottom edge at y 210 with 150 pixel
    // gaps, and lying ones start on the left edge at x 10 with 100 pixel gaps. Commas, semicolons
    // and spaces all separate names, and an unknown, non-linear or repeated name is left out.
    const Case cases[] = {
        {"one axis sits at the left edge", "a", "true", {{10, 210}}},
        {"three axes share the width", "a, b;c", "true", {{10, 210}, {160, 210}, {310, 210}}},
        {"lying axes share the height", "a,b,c", "false", {{10, 10}, {10, 110}, {10, 210}}},
        {"unknown names and other kinds are skipped", "x,plain,b,b", "true", {{10, 210}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParallelAxis parallel;
        Apply(parallel, "horizontal", c.horizontal);
        Apply(parallel, "axis-list", c.list, &systems);
        ASSERT_EQ(size_t(parallel.GetAxisCount()), c.starts.size());
        parallel.OnCalcAxisPosition(RECT{10, 10, 310, 210});
        for (size_t i = 0; i < c.starts.size(); ++i) {
            EXPECT_EQ(parallel.GetAxis(int(i))->GetAxisStart().x, c.starts[i].x);
            EXPECT_EQ(parallel.GetAxis(int(i))->GetAxisStart().y, c.starts[i].y);
        }
    }
}

TEST(ParallelAxis, TransformPicksTheAxisAndLeavesThePointWithoutAxes)
{
    ScopedPointScale scale(1.0);
    ParallelAxis empty;
    double x = 3.5, y = 7;
    empty.Transform(&x, &y);
    EXPECT_EQ(x, 3.5);
    EXPECT_EQ(y, 7);

    LinearAxis a, b;
    a.SetAxisNameText("Left");
    ParallelAxis parallel;
    // Null is refused with -1, and an axis already added gets its existing index back; names match
    // without regard to case.
    EXPECT_EQ(parallel.AddAxis(nullptr), -1);
    EXPECT_EQ(parallel.AddAxis(&a), 0);
    EXPECT_EQ(parallel.AddAxis(&b), 1);
    EXPECT_EQ(parallel.AddAxis(&a), 0);
    EXPECT_EQ(parallel.GetAxisIndexByName("left", 0), 0);
    EXPECT_EQ(parallel.GetAxisIndexByName("none", 0), -1);
    parallel.OnCalcAxisPosition(RECT{0, 0, 100, 100});
    struct Case {
        double axis, value, x, y;
    };
    // x picks the axis and y is the value. With two axes across 100 pixels, 1.9 and 7 land on the
    // last, at x 100, and -3 and NaN on the first, at x 0. Values 0 .. 100 run from y 100 up to y
    // 0.
    const Case cases[] = {
        {0, 0, 0, 100}, {1.9, 50, 100, 50}, {7, 100, 100, 0}, {-3, 100, 0, 0}, {std::nan(""), 0, 0, 100},
    };
    for (const Case& c : cases) {
        double px = c.axis, py = c.value;
        parallel.Transform(&px, &py);
        EXPECT_NEAR(px, c.x, 1e-3) << c.axis;
        EXPECT_NEAR(py, c.y, 1e-3) << c.axis;
    }
}
