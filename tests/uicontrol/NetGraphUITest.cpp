#include "uicontrol/NetGraphUI.h"

#include "support/RecordingSurface.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>

using namespace TNC;

namespace {

bool SamePositions(const NetGraphUI& a, const NetGraphUI& b)
{
    for (int i = 0; i < NetGraphUI::kNodeCount; ++i)
        if (a.GetNode(i).x != b.GetNode(i).x || a.GetNode(i).y != b.GetNode(i).y)
            return false;
    return true;
}

}  // namespace

// Seeded with the time in seconds: two graphs built within one second are alike (a pair that
// straddles a second is built again).
TEST(NetGraphUI, GraphsBuiltWithinOneSecondStartAlike)
{
    RegistryScope registry;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        NetGraphUI first, second;
        if (std::time(nullptr) != before)
            continue;
        EXPECT_TRUE(SamePositions(first, second));
        NetGraphUI seeded{uint32_t(before)};
        EXPECT_TRUE(SamePositions(first, seeded));
        return;
    }
    FAIL() << "no pair built within one second";
}

// The graph has its own generator: the process's sequence goes on as if nothing was built.
TEST(NetGraphUI, TheProcessRandSequenceIsUntouched)
{
    RegistryScope registry;
    std::srand(42);
    const int expected[3] = {std::rand(), std::rand(), std::rand()};
    std::srand(42);
    NetGraphUI graph;
    for (int value : expected)
        EXPECT_EQ(std::rand(), value);
}

TEST(NetGraphUI, EdgesCoolingAndPositions)
{
    RegistryScope registry;
    NetGraphUI graph(7), other(8);
    const int ends[NetGraphUI::kEdgeCount][2] = {{1, 2},  {1, 3},  {1, 4},  {2, 5},  {2, 6},  {2, 7},  {2, 8},
                                                 {2, 9},  {3, 10}, {3, 11}, {3, 12}, {3, 13}, {3, 14}, {3, 15},
                                                 {3, 16}, {4, 17}, {4, 18}, {4, 19}, {4, 0},  {4, 1}};
    for (int i = 0; i < NetGraphUI::kEdgeCount; ++i) {
        EXPECT_EQ(graph.GetEdge(i).a, ends[i][0]);
        EXPECT_EQ(graph.GetEdge(i).b, ends[i][1]);
    }
    EXPECT_EQ(graph.GetIterations(), 501);
    EXPECT_FALSE(SamePositions(graph, other));
    // Relaxed positions are finite and the displacements spent.
    for (int i = 0; i < NetGraphUI::kNodeCount; ++i) {
        EXPECT_TRUE(std::isfinite(graph.GetNode(i).x) && std::isfinite(graph.GetNode(i).y));
        EXPECT_EQ(graph.GetNode(i).dx, 0.0);
    }
    // Nodes 1 and 2 share an edge twice over ((1, 2) and (4, 1) pulls 1 towards 4): connected
    // nodes end nearer than the whole square's diagonal.
    const double dx = graph.GetNode(1).x - graph.GetNode(2).x, dy = graph.GetNode(1).y - graph.GetNode(2).y;
    EXPECT_LT(std::sqrt(dx * dx + dy * dy), 400.0);
}

// Only the background and border phases paint; a click is not handled.
TEST(NetGraphUI, ShowsOnlyItsBackgroundAndBorder)
{
    RegistryScope registry;
    RecordingManager manager;
    NetGraphUI graph(1);
    graph.Create(&manager, "graph", "", 0, RECT{0, 0, 100, 80}, nullptr, 0);
    graph.ShellAttribute("back-colors", "normal:#102030");
    graph.SetBorderShowTiming(ShowModel_Always);
    RecordingSurface surface(100, 80);
    EXPECT_EQ(graph.DoPaint(&surface, nullptr), 0);
    EXPECT_TRUE(surface.calls.empty());
    graph.OnPaintControl(&surface, nullptr, nullptr);
    for (const auto& call : surface.calls)
        EXPECT_TRUE(call.op == "FillRect" || call.op == "FillRoundRect" || call.op == "Rect" ||
                    call.op == "RoundRect" || call.op == "FillPath" || call.op == "DrawPath")
            << call.op;
    EXPECT_FALSE(surface.calls.empty());
    EXPECT_EQ(graph.OnLButtonUp(0, 0), 0);
}
