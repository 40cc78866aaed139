// A network drawn as a ring: nodes evenly on a circle around a point of the chart rectangle,
// edges as curves bowing through the circle's centre. A node grows with its edge count; the
// node under the pointer grows a little more, its edges thicken and the others fade. The
// series places its nodes itself on every paint, so they need no coordinate system.
#pragma once

#include "chart/CChartSeries.h"

#include <map>
#include <memory>
#include <vector>

namespace TNC {

class CChartEleCircleNet : public CChartElement {
    UI_DECLARE_RUNTIME_CLASS(CChartEleCircleNet)

public:
    CChartEleCircleNet() = default;
    explicit CChartEleCircleNet(GColor colour) : m_colour(colour) {}

    // A filled disc of the node radius (2 more while hot) in the node colour.
    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    // A pointer move sets the hot state by the node's disc; every message then reaches the base.
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    // "r", "visable" and "color", any case; the rest to the element base.
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    int GetDegree() const { return m_degree; }
    void SetDegree(int degree) { m_degree = degree; }
    int IsVisible() const { return m_visible; }
    void SetVisible(int visible) { m_visible = visible ? 1 : 0; }
    int IsHotNode() { return IsHot() ? 1 : 0; }
    POINT GetCenter() const { return POINT{m_x, m_y}; }
    void SetCenter(int x, int y)
    {
        m_x = x;
        m_y = y;
    }
    // Pixels; the series replaces it on every paint.
    int GetRadius() const { return m_radius; }
    void SetRadius(int radius) { m_radius = radius; }
    const GColor& GetColor() const { return m_colour; }
    void SetColor(const GColor& colour) { m_colour = colour; }

private:
    int m_degree = 0;
    int m_visible = 1;
    int m_x = 0;
    int m_y = 0;
    int m_radius = 1;
    GColor m_colour{0x124578u};
};

class CChartSeriesGraph : public CChartSeries {
    UI_DECLARE_RUNTIME_CLASS(CChartSeriesGraph)

public:
    using NodePtr = std::shared_ptr<CChartEleCircleNet>;

    CChartSeriesGraph() = default;

    void OnTranslateLanguage() override;
    void OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty) override;
    // Every node sees every message; the answer is always 1.
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    // "CChartElement" items make nodes, "Edge" items ("src", "dst") join them.
    void OnParseItemData(XMLItemA* item, ICoordList* list) override;
    // Exact case.
    CChartElement* FindChartElement(const char* name) override;

    void Add(NodePtr node);
    // Before index, 0 <= index < Size(); edges at or above index move up with their nodes.
    void Insert(int index, NodePtr node);
    // Drops the node and its edges; the edges above it move down with their nodes.
    void Delete(int index);
    void Clear();
    int Size() const { return int(m_nodes.size()); }
    const std::vector<NodePtr>& Nodes() const { return m_nodes; }
    // Smaller index -> larger index: a node is the smaller end of at most one edge, so a new edge
    // replaces the one with the same smaller end. Loops and unknown nodes are ignored.
    void AddEdge(int a, int b);
    const std::map<int, int>& Edges() const { return m_edges; }
    // Fractions of the chart rectangle.
    void SetCenterPosition(double fx, double fy)
    {
        m_centreX = fx;
        m_centreY = fy;
    }
    void SetRadius(int radius) { m_radius = radius; }
    // SizeMode_Percent: a percentage of half the rectangle's shorter side; others: pixels.
    void SetRadiusMode(SizeMode mode) { m_radiusMode = mode; }
    void SetStartAngle(double radians) { m_startAngle = float(radians); }

private:
    // Degrees, positions and radii of this paint, then the edges and the nodes.
    void drawGraph(ISurface* surface, const RECT& clip, RECT* dirty);
    void layoutNodes(const RECT& clip, POINT& centre);
    // The edge's two nodes when both exist and are visible.
    bool visibleEnds(int a, int b, CChartEleCircleNet*& na, CChartEleCircleNet*& nb) const;

    std::vector<NodePtr> m_nodes;
    std::map<int, int> m_edges;
    float m_startAngle = 3.1415927f;
    int m_radius = 80;
    SizeMode m_radiusMode = SizeMode_Percent;
    double m_centreX = 0.5;
    double m_centreY = 0.5;
};

}  // namespace TNC
