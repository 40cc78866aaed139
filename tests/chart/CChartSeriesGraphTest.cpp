/*
 * Tests CChartSeriesGraph, which lays its CChartEleCircleNet nodes out on a circle in the chart
 * rectangle and joins pairs of them with curved edges through the centre. Edges live in a map from
 * the smaller node index to the larger, so each node starts at most one edge; deleting or
 * inserting nodes renumbers them. A node's size follows its count of edges and its hover state.
 * Mouse messages set that state, which also thickens a hot node's edges and fades the rest. Nodes
 * and edges can also come from layout items.
 */
#include "chart/CChartSeriesGraph.h"

#include "chart/CChartViewUI.h"
#include "framework/UIMessage.h"
#include "support/ChartProbes.h"
#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

using namespace TNC;

namespace {

// Counts the messages the view would receive.
struct Host : IEventHandler {
    // Counts each message kind and answers 1 to all of them.
    std::map<UINT, int> counts;
    int OnMessageHandler(UINT message, WPARAM, LPARAM) override
    {
        ++counts[message];
        return 1;
    }
};

// Records the pen width of every edge curve too.
struct EdgeSurface : RecordingSurface {
    EdgeSurface() : RecordingSurface(400, 400) {}
    // Keeps the pen width, then records the call as usual so Of still finds it.
    void BezierDivCurve3(const POINT* p, int width, const GColor& c, LineStyle* style) override
    {
        widths.push_back(width);
        RecordingSurface::BezierDivCurve3(p, width, c, style);
    }
    std::vector<int> widths;
};

// A graph of n nodes in a 202 x 202 chart rectangle: centre (101, 101), circle radius 80.
struct Graph {
    explicit Graph(int n)
    {
        // Node i gets colour 0x102030 + i, so an edge's colour shows which node it was taken from.
        for (int i = 0; i < n; ++i)
            graph.Add(std::make_shared<CChartEleCircleNet>(GColor(0x102030u + uint32_t(i))));
    }
    EdgeSurface Paint()
    {
        EdgeSurface s;
        graph.OnPaintSeries(&s, clip, nullptr);
        return s;
    }
    CChartEleCircleNet& Node(int i) { return *graph.Nodes()[size_t(i)]; }
    // The 202 x 202 clip used for each paint.
    const RECT clip{0, 0, 202, 202};
    CChartSeriesGraph graph;
};

}  // namespace

TEST(CChartSeriesGraph, AnEdgeIsKeyedByItsSmallerEndAndBadEdgesAreIgnored)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> added;
        std::map<int, int> expected;
    };
    // A loop, an end past node 3 and a negative end are dropped, and 2,1 is stored as 1 to 2. A
    // later edge from 0 replaces the earlier one, since the map keeps one entry per smaller end.
    const Case cases[] = {
        {"a later edge with the same smaller end replaces", {{0, 2}, {0, 3}}, {{0, 3}}},
        {"stored smaller end first", {{3, 0}}, {{0, 3}}},
        {"a loop", {{2, 2}}, {}},
        {"past the last node", {{1, 4}}, {}},
        {"negative", {{-1, 2}}, {}},
        {"several", {{0, 1}, {2, 1}, {3, 2}}, {{0, 1}, {1, 2}, {2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph g(4);
        for (const auto& [a, b] : c.added)
            g.graph.AddEdge(a, b);
        EXPECT_EQ(g.graph.Edges(), c.expected);
    }
}

TEST(CChartSeriesGraph, NodesSitOnTheCircleFromTheLeftAQuarterTurnApart)
{
    Graph g(4);
    g.Paint();
    // Start angle pi (left of the centre); angles grow, and with y down the next lies below.
    const POINT expected[] = {{21, 101}, {101, 181}, {181, 101}, {101, 21}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(g.Node(i).GetCenter().x, expected[i].x, 1);
        EXPECT_NEAR(g.Node(i).GetCenter().y, expected[i].y, 1);
    }
}

TEST(CChartSeriesGraph, NodeRadiusGrowsWithItsEdgesAndWhileHot)
{
    Graph g(5);
    g.graph.AddEdge(0, 3);
    g.graph.AddEdge(1, 3);
    g.graph.AddEdge(2, 3);
    EdgeSurface s = g.Paint();
    const auto discs = s.Of("FillEllipse");
    ASSERT_EQ(discs.size(), 5u);
    // Half the width of the disc's rectangle.
    auto radius = [](const RecordingSurface::Call& call) { return (call.rect.right - call.rect.left) / 2; };
    EXPECT_EQ(radius(discs[3]), 9);  // three edges
    EXPECT_EQ(radius(discs[0]), 3);  // one edge
    EXPECT_EQ(radius(discs[4]), 3);  // none

    // The pointer on node 0: it grows by 2 and a repaint is asked for once.
    Host host;
    const POINT at = g.Node(0).GetCenter();
    // Two moves a few pixels off the centre both land on node 0 and answer 1. Only the first,
    // which makes the node hot, asks for a refresh.
    EXPECT_EQ(g.graph.OnNotifyMessage(&host, UIMSG_MOUSEMOVE, 0, UIPackPoint(at.x + 2, at.y)), 1);
    EXPECT_EQ(g.graph.OnNotifyMessage(&host, UIMSG_MOUSEMOVE, 0, UIPackPoint(at.x + 3, at.y)), 1);
    EXPECT_EQ(host.counts[UIMSG_REFRESH], 1);
    EXPECT_EQ(g.Node(0).IsHotNode(), 1);
    s = g.Paint();
    // The hot node's radius of 3 grows by 2.
    EXPECT_EQ(radius(s.Of("FillEllipse")[0]), 5);
    g.graph.OnNotifyMessage(&host, UIMSG_MOUSELEAVE, 0, 0);
    // Leaving the graph ends the hover.
    EXPECT_EQ(g.Node(0).IsHotNode(), 0);
}

TEST(CChartSeriesGraph, AHotNodeThickensItsEdgesAndFadesTheOthers)
{
    Graph g(4);
    g.graph.AddEdge(0, 1);
    g.graph.AddEdge(2, 3);
    EdgeSurface s = g.Paint();
    // Edges away from any hot node are drawn 1 pixel wide.
    EXPECT_EQ(s.widths, (std::vector<int>{1, 1}));
    for (const auto& curve : s.Of("BezierDivCurve3")) {
        EXPECT_EQ(curve.colour >> 24, 0u);  // opaque
        EXPECT_EQ(curve.points[1].x, 101);  // through the centre
        EXPECT_EQ(curve.points[1].y, 101);
    }
    const POINT at = g.Node(3).GetCenter();
    // No host here; hovering node 3 still makes it hot for the next paint.
    g.graph.OnNotifyMessage(nullptr, UIMSG_MOUSEMOVE, 0, UIPackPoint(at.x, at.y));
    s = g.Paint();
    // The other edge faded first, then the hot node's edge thick in the colour of its smaller end.
    EXPECT_EQ(s.widths, (std::vector<int>{1, 3}));
    const auto curves = s.Of("BezierDivCurve3");
    // The faded edge keeps node 0's colour, with 255 - 50 in the top byte.
    EXPECT_EQ(curves[0].colour, 0x102030u | uint32_t(255 - 50) << 24);
    // 0x102032 is node 2's colour, the smaller end of edge 2-3.
    EXPECT_EQ(curves[1].colour, 0x102032u);
    // The curve's third control point ends at the hot node 3.
    EXPECT_EQ(curves[1].points[2].x, at.x);
}

TEST(CChartSeriesGraph, AHiddenNodeIsSkippedWithItsEdgesAndTheOthersCloseTheGap)
{
    Graph g(4);
    g.graph.AddEdge(0, 1);
    g.graph.AddEdge(1, 2);
    // Both the attribute name and its value match in any case.
    g.Node(1).ShellElementAttribute("VISABLE", "FALSE", nullptr);
    const EdgeSurface s = g.Paint();
    EXPECT_EQ(s.Of("FillEllipse").size(), 3u);
    // Both edges touch node 1, so neither is drawn.
    EXPECT_TRUE(s.Of("BezierDivCurve3").empty());
    // Three nodes a third of a turn apart, from the left.
    const double pi = 3.14159265358979;
    const int shown[] = {0, 2, 3};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const double angle = pi + k * 2 * pi / 3;
        EXPECT_NEAR(g.Node(shown[k]).GetCenter().x, 101 + 80 * std::cos(angle), 1.5);
        EXPECT_NEAR(g.Node(shown[k]).GetCenter().y, 101 - 80 * std::sin(angle), 1.5);
    }
    // "no" is not read as false: the node becomes visible again.
    g.Node(1).ShellElementAttribute("visable", "no", nullptr);
    EXPECT_EQ(g.Node(1).IsVisible(), 1);
}

TEST(CChartSeriesGraph, DeleteDropsTheNodesEdgesAndRenumbersInsertMovesThemUp)
{
    Graph g(5);
    g.graph.AddEdge(0, 2);
    g.graph.AddEdge(1, 4);
    g.graph.AddEdge(2, 3);
    // Deleting node 2 drops 0-2 and 2-3. Node 4 becomes node 3, so 1-4 turns into 1-3.
    g.graph.Delete(2);
    EXPECT_EQ(g.graph.Size(), 4);
    EXPECT_EQ(g.graph.Edges(), (std::map<int, int>{{1, 3}}));
    // Inserting at 1 moves every index from 1 up by one, so 1-3 becomes 2-4.
    g.graph.Insert(1, std::make_shared<CChartEleCircleNet>());
    EXPECT_EQ(g.graph.Edges(), (std::map<int, int>{{2, 4}}));
    g.graph.Delete(7);  // ignored
    // Inserting at 5 when there are five nodes leaves the size at 5.
    g.graph.Insert(5, std::make_shared<CChartEleCircleNet>());
    EXPECT_EQ(g.graph.Size(), 5);
    // Every edge still joins two existing nodes, so each is drawn.
    EXPECT_EQ(g.Paint().Of("BezierDivCurve3").size(), 1u);
    // Clearing removes nodes and edges, so nothing is painted.
    g.graph.Clear();
    EXPECT_TRUE(g.graph.Edges().empty());
    EXPECT_TRUE(g.Paint().calls.empty());
}

TEST(CChartSeriesGraph, LayoutItemsMakeNodesAndEdges)
{
    // Element tags match in any case, but only CChartEleCircleNet items become nodes; the point,
    // the unknown class and the classless item are skipped. Edge tags also match in any case. The
    // edge without dst is dropped, "1+1" evaluates to 2, src 2 dst 0 is stored as 0 to 2, and the
    // Other tag adds nothing.
    const char* text = R"(<CChartSeries class="CChartSeriesGraph" name="net">
        <CChartElement class="CChartEleCircleNet" name="a" color="#FF0000"/>
        <CChartElement class="CChartEleCircleNet" name="b" visable="false"/>
        <CChartElement class="CChartElePoint" name="not a node"/>
        <CChartElement class="NoSuchClass"/>
        <CChartElement name="no class"/>
        <cchartelement class="CChartEleCircleNet" name="c" r="7"/>
        <EDGE src="2" dst="0"/>
        <Edge src="1"/>
        <Edge src="1" dst="1+1"/>
        <Other src="0" dst="1"/>
      </CChartSeries>)";
    ChartItems items(text);
    ASSERT_TRUE(items.loaded);
    CChartSeriesGraph graph;
    for (XMLItemA* item = items.First()->FirstChild(); item; item = item->NextSibling())
        graph.OnParseItemData(item, nullptr);
    ASSERT_EQ(graph.Size(), 3);
    EXPECT_EQ(graph.Edges(), (std::map<int, int>{{0, 2}, {1, 2}}));
    EXPECT_EQ(graph.Nodes()[0]->GetColor(), GColor(255, 0, 0, 255));
    EXPECT_EQ(graph.Nodes()[1]->IsVisible(), 0);
    EXPECT_EQ(graph.Nodes()[2]->GetRadius(), 7);
    // Names are found in exact case only, and an empty name finds nothing.
    EXPECT_EQ(graph.FindChartElement("c"), graph.Nodes()[2].get());
    EXPECT_EQ(graph.FindChartElement("C"), nullptr);
    EXPECT_EQ(graph.FindChartElement(""), nullptr);
}

TEST(CChartSeriesGraph, NothingIsDrawnWithoutNodesOrRadius)
{
    // Neither an empty graph nor a zero radius paints anything.
    Graph none(0);
    EXPECT_TRUE(none.Paint().calls.empty());
    Graph g(3);
    g.graph.SetRadius(0);
    EXPECT_TRUE(g.Paint().calls.empty());
    // Pixels mode, and the centre moved to a corner.
    g.graph.SetRadius(30);
    // In fixed mode the radius counts pixels. Centred at (0, 0) with a start angle of 0, node 0
    // sits at (30, 0).
    g.graph.SetRadiusMode(SizeMode_Fixed);
    g.graph.SetCenterPosition(0, 0);
    g.graph.SetStartAngle(0);
    g.Paint();
    EXPECT_EQ(g.Node(0).GetCenter().x, 30);
    EXPECT_EQ(g.Node(0).GetCenter().y, 0);
}
