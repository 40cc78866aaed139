/*
 * Keeps a list of edges between child controls and paints them as curves with end dots after the
 * children are drawn. Each stored edge copies the caller's geometry and holds its two controls
 * through NodeHandle objects registered with each control's signal policy. Painting and GetEdge
 * read the controls only through these handles, so a destroyed control just hides its edges. Edges
 * come from AddEdge or from "Edge" elements parsed from the layout, which are capped at
 * kMaxFileEdges per editor.
 */
#include "uicontrol/CNodeEditorUI.h"

#include "foundation/Char16String.h"
#include "foundation/UtilsMath.h"
#include "function/DebugLoger.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CNodeEditorUI)

CNodeEditorUI::NodeHandle::NodeHandle(CControlUI* control) : m_control(control)
{
    // Registering with the control's signal policy lets it mark the handle invalid when the
    // control is destroyed.
    m_control->GetSignalPolicy()->AddSlot(this);
}

CNodeEditorUI::NodeHandle::~NodeHandle()
{
    // A handle whose control is already gone has nothing left to unregister from.
    if (IsVaild())
        m_control->GetSignalPolicy()->RemoveSlot(this);
}

// All handles are released here without a repaint.
CNodeEditorUI::~CNodeEditorUI() { Clear(0); }

void CNodeEditorUI::AddEdge(const ConnectEdge& edge)
{
    StoredEdge stored;
    stored.edge = edge;
    if (edge.startControl)
        stored.start = std::make_unique<NodeHandle>(edge.startControl);
    if (edge.endControl)
        stored.end = std::make_unique<NodeHandle>(edge.endControl);
    // The raw pointers are cleared in the stored copy so that the handles stay the only route to
    // the controls.
    stored.edge.startControl = stored.edge.endControl = nullptr;
    m_edges.push_back(std::move(stored));
}

void CNodeEditorUI::Clear(int refresh)
{
    m_edges.clear();
    if (refresh)
        Refresh(0);
}

ConnectEdge CNodeEditorUI::GetEdge(int index) const
{
    // Out of range gives a default edge with null controls and zero geometry.
    if (index < 0 || index >= GetEdgeCount())
        return ConnectEdge{};
    const StoredEdge& stored = m_edges[size_t(index)];
    ConnectEdge edge = stored.edge;
    edge.startControl = stored.start ? stored.start->Get() : nullptr;
    edge.endControl = stored.end ? stored.end->Get() : nullptr;
    return edge;
}

POINT CNodeEditorUI::AnchorPoint(CControlUI* control, double fx, double fy, int dx, int dy)
{
    // For rect {100, 50, 300, 150}, fx 0.5, fy 1, dx 3 and dy -2, the point is (203, 148).
    const RECT r = control->GetControlRect();
    return POINT{UtilsMath::ClampCoord(double(r.right - r.left) * fx + r.left + dx),
                 UtilsMath::ClampCoord(double(r.bottom - r.top) * fy + r.top + dy)};
}

void CNodeEditorUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // The container sees every name, the two colour names included. A colour that fails to parse
    // keeps its previous value.
    CContainLayoutUI::ShellAttribute(name, value);
    uint32_t packed = 0;
    if (name.compare_no_case("color-edgeline") == 0) {
        if (UtilsColor::ParseStringToColor(value.c_str(), &packed))
            m_lineColor = packed;
    } else if (name.compare_no_case("color-edgepoint") == 0) {
        if (UtilsColor::ParseStringToColor(value.c_str(), &packed))
            m_pointColor = packed;
    }
}

void CNodeEditorUI::OnParseItemData(XMLItemA* item)
{
    // The tag need only contain "Edge" as a substring.
    if (!item || !stristr(item->LabelPair().first.c_str(), "Edge", 0))
        return;
    XMLItemA* start = item->FindChildByName("start", 0);
    XMLItemA* end = item->FindChildByName("end", 0);
    if (!start || !end)
        return;
    if (m_fileEdges >= kMaxFileEdges) {
        // The counter keeps growing past the cap, so the log line is written exactly once, at the
        // first ignored edge.
        if (m_fileEdges++ == kMaxFileEdges)
            DebugLoger(__FILE__, __LINE__, "TNC::CNodeEditorUI::OnParseItemData", true)
                .printA("node editor \"%s\": more than %d edges, the rest ignored", GetVarName().c_str(),
                        kMaxFileEdges);
        return;
    }
    // Counted before the ends are resolved, so edges whose controls are not found also use up the
    // cap.
    ++m_fileEdges;
    ConnectEdge edge;
    auto readEnd = [this](XMLItemA* from, double& x, double& y, int& dx, int& dy, CControlUI*& control) {
        TnStringA name;
        from->FindAttribute("ui", name);
        // An end whose name is empty or not found among the descendants keeps a null control and
        // zero geometry. The edge is still added but never drawn.
        control = name.is_empty() ? nullptr : FindControlByName(name.c_str(), 1);
        if (!control)
            return;
        x = from->FindAttributeFloat("x", 0);
        y = from->FindAttributeFloat("y", 0);
        dx = UtilsMath::ClampCoord(from->FindAttributeFloat("dx", 0));
        dy = UtilsMath::ClampCoord(from->FindAttributeFloat("dy", 0));
    };
    readEnd(start, edge.startX, edge.startY, edge.startDx, edge.startDy, edge.startControl);
    readEnd(end, edge.endX, edge.endY, edge.endDx, edge.endDy, edge.endControl);
    AddEdge(edge);
}

int CNodeEditorUI::OnLButtonUp(WPARAM, LPARAM) { return 0; }

int CNodeEditorUI::DoPaintFinished(ISurface* surface, RECT*)
{
    if (!surface || m_edges.empty())
        return 0;
    const bool enabled = IsEnabled();
    const GColor line(enabled ? m_lineColor : m_borderColors.disable);
    const GColor point(enabled ? m_pointColor : m_borderColors.disable);
    const double scale = get_system_point_dpi_scale();
    // Both sizes follow the DPI scale and are truncated: at scale 1.5 the line is 3 wide and the
    // dots have radius 6.
    const int width = int(2 * scale), radius = int(4 * scale);
    for (const StoredEdge& stored : m_edges) {
        CControlUI* from = stored.start ? stored.start->Get() : nullptr;
        CControlUI* to = stored.end ? stored.end->Get() : nullptr;
        if (!from || !to)
            continue;
        const ConnectEdge& e = stored.edge;
        const POINT p1 = AnchorPoint(from, e.startX, e.startY, e.startDx, e.startDy);
        const POINT p2 = AnchorPoint(to, e.endX, e.endY, e.endDx, e.endDy);
        const LONG middle = (p1.x + p2.x) >> 1;
        // Both inner control points sit at the middle x, so the curve leaves and enters each end
        // horizontally. From (0, 0) to (100, 50) the control points are (50, 0) and (50, 50).
        const POINT curve[4] = {p1, {middle, p1.y}, {middle, p2.y}, p2};
        surface->BezierDiv(curve, width, line, nullptr);
        surface->FillEllipse(p1.x, p1.y, radius, radius, point);
        surface->FillEllipse(p2.x, p2.y, radius, radius, point);
    }
    return 0;
}

}  // namespace TNC
