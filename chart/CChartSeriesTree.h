// A hierarchy drawn as a node-link diagram. Every node shows its cell content with a small
// circle at its centre; curved links join parents to children. The layout is made on every
// paint from the node sizes: levels a fixed distance apart, siblings side by side with a gap
// (a larger one between groups of different parents), parents centred over their children and
// neighbouring groups pushed apart; the diagram is then centred on a point of the chart
// rectangle, and may be flipped or turned radial. Nodes form an intrusive tree under an
// invisible root the series owns; every walk over it is iterative, so depth costs no stack.
#pragma once

#include "chart/CChartSeries.h"
#include "graphics/GStyleMarkShape.h"

#include <map>
#include <memory>
#include <vector>

namespace TNC {

class CNodeData;

enum TreeLayoutType : int32_t {
    TreeLayoutTopDown = 0,    // levels top to bottom, siblings left to right
    TreeLayoutBottomUp = 1,   // as 0 with every y negated
    TreeLayoutLeftRight = 2,  // levels left to right, siblings top to bottom
    TreeLayoutRightLeft = 3,  // as 2 with every x negated
    TreeLayoutRadial = 4,     // x is an angle in degrees, y a radius
    TreeLayoutNone = 5,       // nothing is drawn
};

class CChartEleTree : public CChartElement, public GStyleMarkShape {
    UI_DECLARE_RUNTIME_CLASS(CChartEleTree)

public:
    CChartEleTree();
    // Destroys the whole subtree.
    ~CChartEleTree() override;

    // A new child holding content, right after `after` (null: as the first child). Null, and
    // nothing added, when `after` is not a child of this node. The node owns the child.
    CChartEleTree* InsertChild(CChartEleTree* after, std::shared_ptr<CNodeData>& content);
    // Destroys every child with its subtree.
    void Clear();
    // This node and its subtree.
    void MovePosition(int dx, int dy);
    // The type's flip (1: y negated, 3: x negated) or polar turn (4) for the node and its
    // subtree; the other types change nothing. The ints are not read.
    void TransPos(TreeLayoutType type, int, int);
    // Width and height of the node and its subtree from GetNodeSize.
    void CalculateDimensions(ISurface* surface);
    // (10, 10) without content; else the content's fixed size, or its measured size plus the
    // layout size, each axis on its own (10 when nothing is measured).
    SIZE GetNodeSize(ISurface* surface);
    // The extent along the sibling axis; the node size when that is not positive.
    int GetChildNodeDistance(ISurface* surface);
    // 0 without children; else the middle of the first and last child's x.
    int CenterPosOfChilds() const;
    // Widens low.x, high.x and high.y by this node and its subtree; low.y is not touched.
    void TreeLimitRange(POINT& low, POINT& high);
    // Children into levels[depth], their children into levels[depth + 1] ..., each level in
    // pre-order.
    void TreeToList(std::map<int, std::vector<CChartEleTree*>>& levels, int depth, TreeLayoutType type);
    // Lays out the subtree for this node's layout type: this node at (x0, y0), level k of its
    // descendants at level step x k, siblings gap apart and groups of different parents
    // gap + groupGap apart, parents centred over their children.
    void GenerateCoordinates(int x0, int y0, int levelStep, int gap, int groupGap);
    // Polar positions (x an angle in degrees, y a radius): this node at (angle, radius); the
    // children of a node at radius r are e = atan2(arc, r + step) degrees apart, centred on
    // their parent's angle, at radius r + step.
    void TreePreLayoutCircle(ISurface* surface, int angle, int radius, double arc, int step);
    void SetNodeSize(int size) { m_nodeSize = size; }
    int GetNodeSizeValue() const { return m_nodeSize; }
    void DoPaintElementSquarify() {}

    // Content in a rectangle of the node's size, then the centre circle.
    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    // A pointer move over the node's marker shows its tool tip; leaving it hides it. Always 1.
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    // "r" (exact case) is the node size; the rest to the element base.
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;
    // "element" and "Control" items replace the content.
    void OnParseElementData(XMLItemA* item, CControlUI* host) override;

    TreeLayoutType GetLayoutType() const { return m_layoutType; }
    void SetLayoutType(TreeLayoutType type) { m_layoutType = type; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    void SetPosition(int x, int y)
    {
        m_x = x;
        m_y = y;
    }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    CChartEleTree* Parent() const { return m_parent; }
    CChartEleTree* FirstChild() const { return m_firstChild; }
    CChartEleTree* LastChild() const { return m_lastChild; }
    CChartEleTree* PrevSibling() const { return m_prev; }
    CChartEleTree* NextSibling() const { return m_next; }

    // fn(node, depth) for every descendant in pre-order, depth 0 for the children.
    template <class Fn>
    void ForEachDescendant(Fn&& fn);
    // This node and then its descendants.
    template <class Fn>
    void ForEachInSubtree(Fn&& fn)
    {
        fn(this);
        ForEachDescendant([&](CChartEleTree* node, int) { fn(node); });
    }

private:
    int m_nodeSize = 20;
    TreeLayoutType m_layoutType = TreeLayoutTopDown;
    int m_x = 0;
    int m_y = 0;
    int m_width = 10;
    int m_height = 10;
    CChartEleTree* m_parent = nullptr;
    CChartEleTree* m_firstChild = nullptr;
    CChartEleTree* m_lastChild = nullptr;
    CChartEleTree* m_prev = nullptr;
    CChartEleTree* m_next = nullptr;
};

template <class Fn>
void CChartEleTree::ForEachDescendant(Fn&& fn)
{
    CChartEleTree* node = m_firstChild;
    int depth = 0;
    while (node) {
        fn(node, depth);
        if (node->m_firstChild) {
            node = node->m_firstChild;
            ++depth;
            continue;
        }
        while (node != this && !node->m_next) {
            node = node->m_parent;
            --depth;
        }
        node = node == this ? nullptr : node->m_next;
    }
}

class CChartSeriesTree : public CChartSeries {
    UI_DECLARE_RUNTIME_CLASS(CChartSeriesTree)

public:
    CChartSeriesTree() = default;

    void OnTranslateLanguage() override;
    void OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty) override;
    // Pointer messages to every node, others to the top-level nodes; always 1.
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    // "CChartElement" items become nodes, their nested "CChartElement" items child nodes.
    void OnParseItemData(XMLItemA* item, ICoordList* list) override;
    // Pre-order, exact case.
    CChartElement* FindChartElement(const char* name) override;

    // Invisible; its children are the top-level nodes and its layout type is the diagram's.
    CChartEleTree* GetRootNode() { return &m_root; }
    // Absolute values.
    void SetLeafInterval(int pixels);
    void SetGroupInterval(int pixels);
    int GetLeafInterval() const { return m_leafInterval; }
    int GetGroupInterval() const { return m_groupInterval; }
    void SetLevelDistance(int pixels) { m_levelDistance = pixels; }
    // Fractions of the chart rectangle.
    void SetCenterPosition(double fx, double fy)
    {
        m_centreX = fx;
        m_centreY = fy;
    }
    // Lays the tree out around (0, 0) as a paint does before moving it into place.
    void UpdateTreePosition(ISurface* surface);

private:
    void parseTreeItem(XMLItemA* item, CChartEleTree* parent, CControlUI* host);
    void paintLinks(ISurface* surface, const RECT& clip);

    double m_centreX = 0.5;
    double m_centreY = 0.5;
    int m_leafInterval = 6;
    int m_groupInterval = 6;
    int m_levelDistance = 100;
    uint32_t m_lineColour = 0x57950E;
    int m_lineType = 0;
    int m_lineWidth = 2;
    CChartEleTree m_root;
};

}  // namespace TNC
