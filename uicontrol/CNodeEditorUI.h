// A diagram: the container's children are its nodes, and edges drawn over them join a point on
// one node to a point on another with a horizontal S-shaped curve and a dot at each end. Edges
// come from "Edge" elements of a layout file (a "start" and an "end" child naming a node with
// "ui" and placing the point with "x", "y" fractions and "dx", "dy" pixels) or from AddEdge.
//
// An edge keeps its nodes through weak handles on the nodes' signal policy (framework/
// SlotPolicy.h): a node that is destroyed clears its handles, and its edges are no longer drawn.
#pragma once

#include "uicontrol/CContainLayoutUI.h"

#include <memory>
#include <vector>

namespace TNC {

// One edge as callers give and read it: each end a point on a control, as fractions of its
// width and height plus a pixel offset. A null control: the edge is not drawn.
struct ConnectEdge {
    double startX = 0, startY = 0;
    int startDx = 0, startDy = 0;
    CControlUI* startControl = nullptr;
    double endX = 0, endY = 0;
    int endDx = 0, endDy = 0;
    CControlUI* endControl = nullptr;
};

class CNodeEditorUI : public CContainLayoutUI {
    UI_DECLARE_RUNTIME_CLASS(CNodeEditorUI)

public:
    // Edges a layout file may add to one editor; more are ignored with a log line.
    static constexpr int kMaxFileEdges = 100000;

    CNodeEditorUI() = default;
    ~CNodeEditorUI() override;

    // Appends a copy; the controls are held weakly from here on.
    void AddEdge(const ConnectEdge& edge);
    // Removes every edge; repaints when refresh is non-zero.
    void Clear(int refresh);
    int GetEdgeCount() const { return int(m_edges.size()); }
    // The edge at index with the controls that still exist (null for a destroyed one); an empty
    // edge outside the list.
    ConnectEdge GetEdge(int index) const;
    uint32_t GetEdgeLineColor() const { return m_lineColor; }
    uint32_t GetEdgePointColor() const { return m_pointColor; }
    // The point of one end on control's rectangle, truncated.
    static POINT AnchorPoint(CControlUI* control, double fx, double fy, int dx, int dy);

    // Every name to the container first; then "color-edgeline", "color-edgepoint".
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    // "Edge" elements with a "start" and an "end" child add an edge (nodes looked up among the
    // descendants); nothing else is parsed.
    void OnParseItemData(XMLItemA* item) override;
    // Clicks on the background are left to others.
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    // The edges, over the children; always 0.
    int DoPaintFinished(ISurface* surface, RECT* rect) override;

private:
    // A weak handle on a control: registered with its signal policy, cleared when it dies.
    class NodeHandle : public IXSlotBase {
    public:
        explicit NodeHandle(CControlUI* control);
        ~NodeHandle() override;
        NodeHandle(const NodeHandle&) = delete;
        NodeHandle& operator=(const NodeHandle&) = delete;
        // Null once the control was destroyed.
        CControlUI* Get() const { return IsVaild() ? m_control : nullptr; }

    private:
        CControlUI* m_control;
    };
    struct StoredEdge {
        ConnectEdge edge;  // the controls are read through the handles only
        std::unique_ptr<NodeHandle> start, end;
    };

    std::vector<StoredEdge> m_edges;
    uint32_t m_lineColor = 0x16C9F7;
    uint32_t m_pointColor = 0x19CC8C;
    int m_fileEdges = 0;
};

}  // namespace TNC
