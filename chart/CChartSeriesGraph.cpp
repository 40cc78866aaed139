/*
 * Draws a graph whose visible nodes sit evenly on a circle, with each edge a curve bent toward the
 * circle's centre. Nodes come from layout items or from Add and Insert. Edges live in a map from
 * the smaller end to the larger, so a node keys at most one edge, and AddEdge with the same
 * smaller end replaces the earlier one. Insert and Delete renumber the edges to match. Each paint
 * lays the nodes out first, then draws the edges, then the nodes. Pointer moves update each node's
 * hot state, and edges with a node that reports IsHotNode are drawn thick while the rest fade.
 */
#include "chart/CChartSeriesGraph.h"

#include "foundation/UtilsMath.h"
#include "framework/UIMessage.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartEleCircleNet)
UI_IMPLEMENT_RUNTIME_CLASS(CChartSeriesGraph)

namespace {

// Layout tags match without regard to case.
bool SameTag(const XMLItemA* item, const char* tag) { return item->LabelPair().first.compare_no_case(tag) == 0; }

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

// [SECTION] The node

void CChartEleCircleNet::DoPaintElement(ISurface* surface, const GColor&, const RECT&, RECT*)
{
    if (!surface)
        return;
    // A hot node is drawn 2 pixels larger.
    const int r = m_radius + (IsHot() ? 2 : 0);
    surface->FillEllipse(m_x, m_y, r, r, m_colour);
}

int CChartEleCircleNet::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_MOUSEMOVE) {
        const POINT p = UIUnpackPoint(lparam);
        // The squares are taken in 64-bit so distant pointers cannot overflow.
        const long long dx = p.x - m_x, dy = p.y - m_y;
        const long long r = m_radius;
        // A point on the rim counts as inside. A repaint is asked for only when SetHot returns
        // true.
        if (SetHot(r * r >= dx * dx + dy * dy))
            RequestRepaint(host);
    }
    // The base handler always sees the message too.
    return CChartElement::OnNotifyMessage(host, message, wparam, lparam);
}

void CChartEleCircleNet::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("r") == 0) {
        m_radius = value.toInt(true);
    } else if (name.compare_no_case("visable") == 0) {
        // Any value but "false", in any case, makes the node visible.
        m_visible = value.compare_no_case("false") == 0 ? 0 : 1;
    } else if (name.compare_no_case("color") == 0) {
        uint32_t packed = 0;
        // A colour that fails to parse leaves the old one.
        if (UtilsColor::ParseStringToColor(value.c_str(), &packed))
            m_colour = GColor(packed);
    } else {
        CChartElement::ShellElementAttribute(name, value, list);
    }
}

// [SECTION] The node list and the edges

void CChartSeriesGraph::Add(NodePtr node)
{
    if (node)
        m_nodes.push_back(std::move(node));
}

void CChartSeriesGraph::Insert(int index, NodePtr node)
{
    // Only existing positions are accepted, so adding at the end goes through Add.
    if (!node || index < 0 || index >= Size())
        return;
    m_nodes.insert(m_nodes.begin() + index, std::move(node));
    // Every end at or above index moves up by one; the order of the ends stays, so each edge
    // keeps its smaller end as the key.
    std::map<int, int> moved;
    for (const auto& [a, b] : m_edges)
        moved.emplace(a >= index ? a + 1 : a, b >= index ? b + 1 : b);
    m_edges.swap(moved);
}

void CChartSeriesGraph::Delete(int index)
{
    if (index < 0 || index >= Size())
        return;
    m_nodes.erase(m_nodes.begin() + index);
    std::map<int, int> kept;
    // Edges touching the removed node go, and higher ends shift down. Example: deleting 2 from
    // {0→2, 3→5} leaves {2→4}.
    for (const auto& [a, b] : m_edges)
        if (a != index && b != index)
            kept.emplace(a > index ? a - 1 : a, b > index ? b - 1 : b);
    m_edges.swap(kept);
}

void CChartSeriesGraph::Clear()
{
    m_nodes.clear();
    m_edges.clear();
}

void CChartSeriesGraph::AddEdge(int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= Size() || b >= Size())
        return;
    // An edge is rejected unless both ends are existing, distinct nodes.
    m_edges[std::min(a, b)] = std::max(a, b);
}

CChartElement* CChartSeriesGraph::FindChartElement(const char* name)
{
    if (!name || !*name)
        return nullptr;
    for (const NodePtr& node : m_nodes)
        if (std::strcmp(node->Name().c_str(), name) == 0)
            return node.get();
    return nullptr;
}

void CChartSeriesGraph::OnTranslateLanguage()
{
    for (const NodePtr& node : m_nodes)
        node->OnTranslateLanguage();
}

// [SECTION] Layout items

void CChartSeriesGraph::OnParseItemData(XMLItemA* item, ICoordList* list)
{
    if (!item)
        return;
    if (SameTag(item, "CChartElement")) {
        TnStringA className;
        if (!item->FindAttribute("class", className))
            return;
        // made owns the new object until it proves to be a node.
        std::unique_ptr<CChartElement> made(CreateRuntimeObject<CChartElement>(className.c_str()));
        NodePtr node(dynamic_cast<CChartEleCircleNet*>(made.get()));
        if (!node)
            return;  // not a node class: made is destroyed
        // made gives up the object so leaving scope does not destroy it.
        made.release();
        for (uint32_t i = 0; i < item->AttrbuteCount(); ++i)
            node->ShellElementAttribute(item->AttrbuteTextPair(i).first, item->AttrbuteTextPair(i).second, nullptr);
        CControlUI* host = list ? list->GetHostControlUI() : nullptr;
        for (XMLItemA* child = item->FirstChild(); child; child = child->NextSibling())
            node->OnParseElementData(child, host);
        Add(std::move(node));
    } else if (SameTag(item, "Edge")) {
        TnStringA src, dst;
        // Both ends are required, and AddEdge refuses ends beyond the nodes parsed so far, so
        // edges must come after their nodes.
        if (item->FindAttribute("src", src) && item->FindAttribute("dst", dst))
            AddEdge(src.toInt(true), dst.toInt(true));
    }
}

// [SECTION] Painting and messages

int CChartSeriesGraph::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Every node sees every message, and the series always reports 1.
    for (const NodePtr& node : m_nodes)
        node->OnNotifyMessage(host, message, wparam, lparam);
    return 1;
}

void CChartSeriesGraph::OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty)
{
    // A radius below 1 draws nothing, whether it is in pixels or a percent.
    if (!surface || m_nodes.empty() || m_radius < 1)
        return;
    GShadowContain& shadows = GetShadows();
    // The whole graph is drawn once inside each shadow and then once plainly.
    for (int i = 0; i < shadows.Count(); ++i) {
        surface->BeginShadow(shadows.GetShadows(i));
        drawGraph(surface, clip, dirty);
        surface->EndShadow(nullptr);
    }
    drawGraph(surface, clip, dirty);
}

bool CChartSeriesGraph::visibleEnds(int a, int b, CChartEleCircleNet*& na, CChartEleCircleNet*& nb) const
{
    if (a < 0 || b < 0 || a >= Size() || b >= Size())
        return false;
    na = m_nodes[size_t(a)].get();
    nb = m_nodes[size_t(b)].get();
    return na->IsVisible() && nb->IsVisible();
}

void CChartSeriesGraph::layoutNodes(const RECT& clip, POINT& centre)
{
    int shown = 0;
    for (const NodePtr& node : m_nodes) {
        // Degrees are counted afresh from the edges at each layout.
        node->SetDegree(0);
        shown += node->IsVisible();
    }
    for (const auto& [a, b] : m_edges)
        if (a < Size() && b < Size()) {  // an edge naming a missing node does not count
            m_nodes[size_t(a)]->SetDegree(m_nodes[size_t(a)]->GetDegree() + 1);
            m_nodes[size_t(b)]->SetDegree(m_nodes[size_t(b)]->GetDegree() + 1);
        }
    const int w = clip.right - clip.left, h = clip.bottom - clip.top;
    // m_centreX and m_centreY place the centre as fractions of the clip: 0.5 puts it in the
    // middle.
    centre = POINT{UtilsMath::ClampCoord(w * m_centreX + clip.left), UtilsMath::ClampCoord(h * m_centreY + clip.top)};
    // In percent mode the radius is that percent of half the shorter side less 2. Example: a
    // 200×100 clip at 80 gives (100 - 2)·0.5·0.8, which is 39.
    const int radius = m_radiusMode == SizeMode_Percent ? int((std::min(w, h) - 2) * 0.5 * m_radius / 100) : m_radius;
    double angle = m_startAngle;
    // Visible nodes are spread evenly from m_startAngle: four of them sit a quarter turn apart.
    const double step = shown ? kTwoPi / shown : 0;
    for (const NodePtr& node : m_nodes) {
        if (!node->IsVisible())
            continue;  // keeps its old place and takes none on the circle
        node->SetCenter(UtilsMath::ClampCoord(std::cos(angle) * radius + centre.x),
                        UtilsMath::ClampCoord(centre.y - std::sin(angle) * radius));
        // Nodes with fewer than two edges get radius 3, and a node with 4 edges gets 12.
        node->SetRadius(node->GetDegree() < 2 ? 3 : 3 * node->GetDegree());
        angle += step;
    }
}

void CChartSeriesGraph::drawGraph(ISurface* surface, const RECT& clip, RECT* dirty)
{
    POINT centre;
    layoutNodes(clip, centre);
    // Pass 1: is the pointer on a node that has an edge?
    bool focus = false;
    CChartEleCircleNet *na = nullptr, *nb = nullptr;
    for (const auto& [a, b] : m_edges)
        if (visibleEnds(a, b, na, nb) && (na->IsHotNode() || nb->IsHotNode())) {
            focus = true;
            break;
        }
    // Pass 2: the other edges, faded while an edge is in focus; then the focused ones, thick.
    auto curve = [&](int width, GColor colour) {
        // A quadratic curve from one end to the other, with the circle's centre as its control
        // point.
        const POINT points[3] = {na->GetCenter(), centre, nb->GetCenter()};
        surface->BezierDivCurve3(points, width, colour, nullptr);
    };
    for (const auto& [a, b] : m_edges)
        if (visibleEnds(a, b, na, nb) && !na->IsHotNode() && !nb->IsHotNode()) {
            GColor colour = na->GetColor();
            // Alpha 50 fades the edges that are not in focus.
            if (focus)
                colour.a = 50;
            curve(1, colour);
        }
    if (focus)
        for (const auto& [a, b] : m_edges)
            if (visibleEnds(a, b, na, nb) && (na->IsHotNode() || nb->IsHotNode()))
                curve(3, na->GetColor());
    // Pass 3: the nodes above their edges.
    const GColor black(0, 0, 0, 255);
    // Nodes are painted last so they cover the ends of their curves.
    for (const NodePtr& node : m_nodes)
        if (node->IsVisible())
            node->DoPaintElement(surface, black, clip, dirty);
}

}  // namespace TNC
