// The tree table ("CTreeTableViewUI" in layout files): the tree model shown as a table under the
// column header: one row per shown node, one cell per column, the tree decorations (expand button,
// check box, connector lines) in the first visible column, a numbers column in the header's lead
// area, grid lines, row and cell selection and in-place editing of cells. A node's cells are
// indexed by the column's absolute position, so re-ordering columns does not move cells.
//
// Layout files: "tree" elements become nodes (column 0 made from the header's first column);
// their "cell" children fill the other columns ("col", default their position). UI thread only.
#pragma once

#include "uicontrol/CContainTitleUI.h"
#include "uicontrol/CTreeViewModel.h"

namespace TNC {

class CTreeTableViewUI : public CContainTitleUI, public CTreeViewModel {
    UI_DECLARE_RUNTIME_CLASS(CTreeTableViewUI)

public:
    // Nesting of "tree" elements read from a layout file, and nodes one element may make.
    static constexpr int kMaxParseDepth = 1000;
    static constexpr int kMaxParsedNodes = 1000000;

    CTreeTableViewUI();
    ~CTreeTableViewUI() override;

    // [SECTION] Control and header overrides
    CControlUI* HitTestControl(POINT point) override;
    void ChangeThemeColors(int theme) override;
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnParseItemData(XMLItemA* item) override;
    void OnControlSize() override;
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnMouseLeave(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonDown(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonCliked(WPARAM wparam, LPARAM lparam) override;
    int OnKeyDown(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    void OnReLayout() override;
    void OnChangeHeaderColWidth() override { OnReLayout(); }
    void OnInsertColumn(int index, int count) override;
    void OnDeleteColumn(int index, int count) override;
    void OnPaintMovingColum(int column, int dx, ISurface* surface, RECT* clip) override;

    // [SECTION] The model's operations as the host answers them
    void OnInvalidateRect(RECT* rect, int client) override;
    int GetModelColumCount() override { return 1; }
    POINT GetScrollOffsetPoint() override;
    void OnSelectItem(CTreeModelNode* previous) override;
    void OnSubtreeRemoved(const CTreeModelNode* node) override;

    // [SECTION] Nodes, geometry and settings
    CTreeModelNode* InsertTreeItem(CTreeModelNode* parent, CTreeModelNode* after, std::shared_ptr<CNodeSpanCell> cell)
    {
        return InsertTreeNode(parent, after, std::move(cell));
    }
    // A "tree" element (nodes under parent) or a "cell" element (a cell of parent's row).
    void ParseTreeItemData(XMLItemA* item, CTreeModelNode* parent, int column);
    void GetTreeNodeCellRect(CTreeModelNode* node, int column, RECT* rect);
    int CalcLeadWidth();
    void SetGridLineStyle(unsigned bits);
    unsigned GridLineStyle() const { return m_gridLines; }
    void ShowNumText(bool show);
    void SetStartingOfSerialNumber(int first) { m_firstNumber = first; }
    void OnDbClickCell(CTreeModelNode* node, int column);
    void ShowEditor(CTreeModelNode* node, int column);
    CTreeModelNode* EditorNode() const { return m_editorNode; }
    int EditorColumn() const { return m_editorCol; }
    void GetShowIndexRange(int& first, int& count);

private:
    void parseTree(XMLItemA* item, CTreeModelNode* parent, int column, int depth, int& budget);
    void DoPaintColum(int column, int xLimit, int first, int last, int dx, int yOrigin, uint32_t colour, ISurface* surface,
                      RECT* clip);
    int DoPaintNumCtrl(ISurface* surface, RECT* clip, int first, int last);
    void DrawGridFill(ISurface* surface, int first, int last, RECT control, RECT* clip);
    void DrawRowBackIntervalFill(ISurface* surface, int first, int last, RECT* clip);
    void FillItem(ISurface* surface, RECT r, const RECT& control, uint32_t colour);
    // The node under a window point's row (clamped to the rows), null for an empty tree.
    CTreeModelNode* NodeAt(POINT pt);
    // Nodes from a to b by row number (either order) along the visible ring.
    template <class Visit>
    void ForRange(CTreeModelNode* a, CTreeModelNode* b, Visit visit);
    void SelectCellBlock(CTreeModelNode* a, CTreeModelNode* b, int c1, int c2, bool selected);
    void ClearAllSelections(bool cells);
    CControlUI* EditorOf(int column) const;
    void ForgetEditor();
    RECT BodyRect() const;

    unsigned m_gridLines = 3;
    int m_editEnabled = 1;
    int m_showNumbers = 1;
    CTreeModelNode* m_editorNode = nullptr;  // borrowed; forgotten when its subtree goes
    int m_editorCol = -1;
    int m_firstNumber = 1;
    std::shared_ptr<CNodeData> m_editorTarget;
    int m_nodeCount = -1;       // counted once a numbering (the lead width and numbers need it)
    uint32_t m_countStamp = 0;
};

}  // namespace TNC
