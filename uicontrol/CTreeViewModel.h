// The data and geometry model behind the tree controls (the tree list and the tree table): a
// tree of nodes under an embedded root, the numbering of the rows currently shown, the selected
// and hot node, tri-state check marks, search filtering, the text print-out and the per-row
// decorations (expand buttons, check boxes, connector lines, the first cell).
//
// The model is not a control: a host derives from it as its second base and implements the four
// pure operations through which the model asks for repaints, the column count, the scroll offset
// and the reaction to a new selection.
//
// Every walk over the tree (numbering, counting, freeing, printing, check propagation) is
// iterative, so a chain of any depth works. Numbering runs only after something that changes
// it (the tree, a collapsed flag, the search mask): `EnsureNumbering` does nothing otherwise.
// UI thread only.
#pragma once

#include "foundation/GlobalScale.h"
#include "foundation/PenType.h"
#include "foundation/TnString.h"
#include "framework/MouseDragHelper.h"
#include "graphics/GColor.h"
#include "uicontrol/CNodeCell.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

namespace TNC {

class CTreeViewModel;
class GImageIconInfo;
class ISurface;

// Bits of the model flags ("treemodel-flags").
enum TreeViewModelFlags : uint32_t {
    ShowCheckBox = 0x1,
    ExpandBtnTriStyle = 0x2,
    ShowTreeLine = 0x4,
    TreeNodeMovable = 0x8,
};

// The cells of one row, index = column; a slot may be null (a column without a cell).
class CTreeRowCell {
public:
    using Cell = std::shared_ptr<CNodeSpanCell>;

    int Size() const { return int(m_cells.size()); }
    // Null for a negative or too large index.
    CNodeSpanCell* GetSubCell(int index) const;
    void AppendDataCell(const Cell& cell) { m_cells.push_back(cell); }
    // 1 for 0 <= index <= Size, else 0.
    int InsertDataCell(int index, const Cell& cell);
    void RemoveDataCell(int index);
    // A column was inserted: count empty slots at index.
    void OnAllocNodeCell(int index, int count);
    // A column range was deleted; the range lies inside the row.
    void OnDeleteCol(int index, int count);
    void OnSetNodeRect(int index, int x, int y, int width, int height);
    void OnDrawTreeCell(int index, ISurface* surface, RECT rect, unsigned long colour, unsigned format);
    // Sets or clears the selected bit of slots first .. end - 1 (end < 0 or past the row: the
    // row's size); 1 when a bit changed.
    int SetCellSelected(int first, int end, bool selected);
    void Clear() { m_cells.clear(); }
    void OnNodeCollapsed() {}

private:
    std::vector<Cell> m_cells;
};

class CTreeModelNode : public CheckBoxMode {
public:
    // The matched bit (search result) and the visible bit of the visibility bits.
    static constexpr uint32_t Matched = 0x1, Visible = 0x2;
    // The row-selected bit of the row flags (multi-row selection of the tree table).
    static constexpr uint8_t RowSelected = 0x8;

    CTreeModelNode() = default;
    CTreeModelNode(const CTreeModelNode&) = delete;
    CTreeModelNode& operator=(const CTreeModelNode&) = delete;

    CTreeRowCell& RowCells() { return m_cells; }
    int IsHasChild() const { return m_firstChild != nullptr; }
    // Ancestors including the model's root: 1 for a top-level node.
    int NodeDepth() const;
    void SetExpandRect(int x, int y, int width, int height) { m_expandRect = RECT{x, y, x + width, y + height}; }
    RECT ExpandRect() const { return m_expandRect; }
    // Strictly inside: an empty expand rectangle (a leaf's) never holds a point.
    int PtInExpandRect(POINT pt) const;
    void SetClickAction(std::shared_ptr<IActionNotify> action) { m_clickAction = std::move(action); }
    void SetCellMatched(bool matched) { setBit(Matched, matched); }
    void SetCellVisable(bool visible) { setBit(Visible, visible); }
    uint32_t IsVisable(uint32_t mask) const { return mask & m_visibility; }
    // The language of every cell's content.
    void OnTranslateLanguage();

    CTreeModelNode* Parent() const { return m_parent; }
    CTreeModelNode* FirstChild() const { return m_firstChild; }
    CTreeModelNode* LastChild() const { return m_lastChild; }
    CTreeModelNode* PrevSibling() const { return m_prevSibling; }
    CTreeModelNode* NextSibling() const { return m_nextSibling; }
    // The visible ring (valid for shown nodes after numbering).
    CTreeModelNode* VisibleNext() const { return m_visibleNext; }
    CTreeModelNode* VisiblePrev() const { return m_visiblePrev; }
    int RowNumber() const { return m_row; }
    int Depth() const { return m_depth; }
    int IsCollapsed() const { return m_collapsed; }
    RECT RowRect() const { return m_rowRect; }
    int RowTop() const { return m_rowTop; }
    int ContentX() const { return m_contentX; }
    uint8_t& RowFlags() { return m_rowFlags; }

private:
    friend class CTreeViewModel;

    void setBit(uint32_t bit, bool on) { m_visibility = on ? (m_visibility | bit) : (m_visibility & ~bit); }
    // Parent, child and sibling links to null; the visible links to the node itself.
    void clearLinks();

    // What the walks over the tree read and write comes first, beside the check state of the
    // base, so a node's walk touches as few cache lines as it can.
    CTreeModelNode* m_parent = nullptr;
    CTreeModelNode* m_firstChild = nullptr;
    CTreeModelNode* m_nextSibling = nullptr;
    int m_collapsed = 0;
    uint32_t m_visibility = Visible;
    int m_depth = -1;
    int m_row = -1;
    uint32_t m_shownStamp = 0;  // the numbering pass that showed the node last
    uint8_t m_rowFlags = 0;
    CTreeModelNode* m_visiblePrev = this;
    CTreeModelNode* m_visibleNext = this;
    CTreeModelNode* m_lastChild = nullptr;
    CTreeModelNode* m_prevSibling = nullptr;
    int m_contentX = 0;
    int m_rowTop = 0;
    RECT m_rowRect{0, 0, 0, 0};
    RECT m_expandRect{0, 0, 0, 0};
    CTreeRowCell m_cells;
    std::shared_ptr<IActionNotify> m_clickAction;
};

class CTreeViewModel : public MouseDragHelper {
public:
    // The most nodes the pool of removed nodes keeps.
    static constexpr int kPoolLimit = 500;

    CTreeViewModel();
    virtual ~CTreeViewModel();
    CTreeViewModel(const CTreeViewModel&) = delete;
    CTreeViewModel& operator=(const CTreeViewModel&) = delete;

    // [SECTION] What the host implements
    // client 0: rect in control coordinates (null: the whole control); else rect in the scroll
    // area's content coordinates (null: nothing).
    virtual void OnInvalidateRect(RECT* rect, int client) = 0;
    virtual int GetModelColumCount() = 0;
    // (-horizontal scroll position, -vertical scroll position).
    virtual POINT GetScrollOffsetPoint() = 0;
    // After the selected node changed.
    virtual void OnSelectItem(CTreeModelNode* previous) = 0;
    // Before node and its subtree are freed (the root for Clear): hosts forget what they keep of it.
    virtual void OnSubtreeRemoved(const CTreeModelNode*) {}

    // [SECTION] Building and removal
    // Links a new node with cell as column 0 after `after` (a child of parent), or first when
    // after is null; null for a null parent or an `after` of another parent.
    CTreeModelNode* InsertTreeNode(CTreeModelNode* parent, CTreeModelNode* after, std::shared_ptr<CNodeSpanCell> cell);
    // Frees the node and its subtree; the selected, hot and top-row nodes are forgotten when
    // they lie inside it. 1, or 0 for a null node or the root.
    int RemoveItem(CTreeModelNode* node);
    void Clear(int notify);
    CTreeModelNode* RootNode() { return &m_root; }
    int IsTreeEmpty() const { return m_root.m_firstChild == nullptr; }
    uint32_t GetRowCount() const { return m_rowCount; }
    // GetNodeChildCount of the root, counted when asked (numbering does not need it).
    int GetNodeCount() const { return GetNodeChildCount(&m_root); }
    int GetNodeChildCount(const CTreeModelNode* node) const;
    CTreeModelNode* AllocTreeObject();
    void ReclaimTreeObject(CTreeModelNode* node);
    int PoolSize() const { return int(m_pool.size()); }

    // [SECTION] Numbering and lookup
    void ReBuildDepth();
    // ReBuildDepth when the numbering is out of date.
    void EnsureNumbering();
    // The tree, a collapsed flag or a visibility bit changed behind the model's back.
    void InvalidateNumbering() { m_numberingDirty = true; }
    // Shown after the last numbering.
    bool IsNodeShown(const CTreeModelNode* node) const;
    int GetRowHeight(int scaled) const;
    // The height of that many rows in pixels, held in the coordinate range.
    int RowsExtent(long long rows) const;
    // The node shown at row, or null.
    CTreeModelNode* GetRowNode(int row);
    // The node of the row under y (content coordinates), clamped to the rows; null when empty.
    CTreeModelNode* PtInTreeNode(int y);
    CTreeModelNode* FindTreeNodeByLineNum(CTreeModelNode* node, int row);
    int IsInVisibleView(CTreeModelNode* node);
    std::shared_ptr<CNodeData> GetNodeData(int row, int column);
    int GetTreeNodeCellYBound(CTreeModelNode* node, int& top, int& bottom);
    CTreeModelNode* TopRowNode() const { return m_topRowNode; }
    void SetTopRowNode(CTreeModelNode* node) { m_topRowNode = node; }
    // Row geometry of one shown row at y: row rectangle (left .. left + width), row top, expand
    // and check-box rectangles and content x. x0 is the scrolled left origin; the expand centre
    // starts 10 pixels right of it.
    void PlaceTreeRow(CTreeModelNode* node, int x0, int left, int y, int width);

    // [SECTION] Navigation and selection
    CTreeModelNode* GetTreeUpEntry(CTreeModelNode* node);
    CTreeModelNode* GetTreeLeafEntry(CTreeModelNode* node);
    CTreeModelNode* MoveTreeNodeStep(CTreeModelNode* node, int steps);
    // The previous selected node.
    CTreeModelNode* SelectItem(CTreeModelNode* node);
    CTreeModelNode* SelectedNode() const { return m_selected; }
    // The previous hot node.
    CTreeModelNode* SetHighLightItem(CTreeModelNode* node);
    CTreeModelNode* HotNode() const { return m_hot; }
    // 1 when the collapsed flag changed to `collapsed`.
    int Expand(CTreeModelNode* node, int collapsed);
    int IsExpand(CTreeModelNode* node) const { return node && node->m_collapsed == 0; }
    void SetAllSelectState(bool selected);

    // [SECTION] Check states
    int GetChildItemCheckState(CTreeModelNode* node);
    void SetChildItemCheckState(CTreeModelNode* node, SelectState state);
    // Propagates the node's own state up to the root and down its subtree.
    void SetTreeItemCheckBox(CTreeModelNode* node, SelectState state);
    int PtInTreeItemCheckBox(CTreeModelNode* node, POINT pt);
    int PtInExpandBtn(CTreeModelNode* node, POINT pt);

    // [SECTION] Search
    void SetSearchMode(int mode);
    // Starts a search (clears every matched bit) for a text; a null or empty text ends it.
    void MatchTextNode(const char* text);
    void ItemMatched(CTreeModelNode* node);
    void ItemChildMatched(CTreeModelNode* node);
    // Marks every node whose column-0 text contains text (ASCII case ignored), with its
    // ancestors; the number of nodes that matched themselves. Call after MatchTextNode (text).
    int MarkTextMatchedNodes(const char* text);
    uint32_t VisibilityMask() const { return m_visibilityMask; }

    // [SECTION] Flags and settings
    void ModifyTreeViewModelFlags(uint32_t bits, int op, int notify);
    uint32_t GetTreeViewModelFlags() const { return m_modelFlags; }
    uint32_t IsHasTreeViewModelFlags(uint32_t bits) const { return bits & m_modelFlags; }
    void SetCheckBoxImage(int state, GImageIconInfo* image);
    void SetLevelLineType(PenType type) { m_levelLine = type; }
    void SetItemRoundRadius(const RoundRectRadius& radius) { m_itemRadius = radius; }
    void SetItemRoundSize(int x, int y);
    void SetLevelLineColor(uint32_t) {}
    void ChangeModelThemeColors(int theme);
    void OnTranslateLanguage();
    // true when the name is the model's.
    bool ShellModelAttribute(const TnStringA& name, const TnStringA& value);
    // Sizes in points: values <= 0 are ignored, others rounded.
    void SetSpacing(double value) { storeSize(m_spacing, value); }
    void SetExpandSize(double value) { storeSize(m_expandSize, value); }
    void SetCheckBoxSize(double value) { storeSize(m_checkBoxSize, value); }
    void SetChildOffsetX(double value) { storeSize(m_childOffset, value); }
    void SetRowHeight(int height);
    MouseDragHelper& NodeMoveTracker() { return m_nodeMove; }

    // [SECTION] Drawing (called by the hosts while painting)
    void DrawTreeItem(ISurface* surface, RECT* clip, CTreeModelNode* node, uint32_t colour, int dx);
    void DrawTreeItemLevelLine(ISurface* surface, RECT& clip, CTreeModelNode* node, uint32_t colour, int textHeight,
                               int firstRow, int xOrigin, int yOrigin);
    // The connector lines of the shown rows first .. last - 1, and of the nodes above whose lines
    // run through them (from the top row node).
    void DrawShownLevelLines(ISurface* surface, RECT& clip, uint32_t colour, int textHeight, int first, int last,
                             int xOrigin, int yOrigin);
    void DrawTreeDataCell(ISurface* surface, int state, RECT* clip, CTreeModelNode* node, RECT rect, uint32_t colour);
    void DrawTreeCell(CNodeSpanCell*, RECT, uint32_t, unsigned) {}
    // Repaints the union of the two rows (x .. x + width); a null node adds nothing.
    void RefreshTreeNode(CTreeModelNode* a, CTreeModelNode* b, int x, int width);

    // [SECTION] Text output
    void PrintToFile(FILE* file, const char* prefix);

protected:
    // probe is node or lies below it.
    static bool IsInSubtree(const CTreeModelNode* probe, const CTreeModelNode* node);
    // Pre-order successor inside the tree; with descend false the node's children are skipped.
    CTreeModelNode* NextPreOrder(const CTreeModelNode* node, bool descend) const;
    // The scaled sizes.
    int ScaledSpacing() const;
    int ScaledExpand() const;
    int ScaledCheck() const;
    int ScaledChildOffset() const;

    CTreeModelNode m_root;
    std::deque<CTreeModelNode*> m_pool;
    int m_poolLimit = kPoolLimit;
    uint32_t m_rowCount = 0;
    int m_rowHeight = 25;
    int m_spacing = 3;
    int m_expandSize = 6;
    int m_checkBoxSize = 14;
    int m_childOffset = 8;
    uint32_t m_modelFlags = ShowCheckBox | ShowTreeLine;
    uint32_t m_visibilityMask = CTreeModelNode::Visible;
    PenType m_levelLine = PenDot;
    RoundRectRadius m_itemRadius{};
    GImageIconInfo* m_checkImages[3] = {nullptr, nullptr, nullptr};  // borrowed
    CTreeModelNode* m_topRowNode = nullptr;
    CTreeModelNode* m_selected = nullptr;
    CTreeModelNode* m_hot = nullptr;
    MouseDragHelper m_nodeMove;
    COLORSTYLE m_lineColors;
    COLORSTYLE m_itemColors;
    bool m_numberingDirty = true;
    uint32_t m_stamp = 0;

private:
    static void storeSize(int& field, double value);
    // Forgets the selected, hot and top-row nodes that lie in node's subtree.
    void forgetReferencesInto(const CTreeModelNode* node);
    // Frees the subtree of a node already unlinked from its parent.
    void freeDetached(CTreeModelNode* node);
    int expandCentreX(const CTreeModelNode* node, int x0) const;
};

}  // namespace TNC
