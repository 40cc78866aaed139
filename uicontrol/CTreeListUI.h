// The scrolling tree control ("CTreeListUI" in layout files): one column of rows, each a node of
// the tree model with its expand button, optional check box, connector lines and one cell of
// node data. Rows are numbered and laid out before each paint (numbering only when something
// changed it); input turns into selection, expansion, check-box changes and hot-row tracking.
//
// Layout files: elements whose tag contains "tree" become nodes (their "class" names the node
// data, a text by default; child "tree" elements become child nodes, "repeat" makes copies).
#pragma once

#include "uicontrol/CScrollAreaUI.h"
#include "uicontrol/CTreeViewModel.h"

namespace TNC {

class CTreeListUI : public CScrollAreaUI, public CTreeViewModel {
    UI_DECLARE_RUNTIME_CLASS(CTreeListUI)

public:
    // Nesting of "tree" elements read from a layout file, and nodes one element may make.
    static constexpr int kMaxParseDepth = 1000;
    static constexpr int kMaxParsedNodes = 1000000;

    CTreeListUI() = default;
    ~CTreeListUI() override;

    CControlUI* HitTestControl(POINT point) override;
    void ChangeThemeColors(int theme) override;
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnParseItemData(XMLItemA* item) override;
    void OnControlSize() override;
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnMouseLeave(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonDown(WPARAM wparam, LPARAM lparam) override;
    int OnKeyDown(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    int LayoutAdaptWidth(int height) override;
    int LayoutAdaptHeight(int width) override;

    // The model's operations as the host answers them.
    void OnInvalidateRect(RECT* rect, int client) override;
    int GetModelColumCount() override { return 1; }
    POINT GetScrollOffsetPoint() override;
    void OnSelectItem(CTreeModelNode* previous) override;

    CTreeModelNode* InsertTreeItem(CTreeModelNode* parent, CTreeModelNode* after, std::shared_ptr<CNodeSpanCell> cell)
    {
        return InsertTreeNode(parent, after, std::move(cell));
    }
    // Nodes of a "tree" element (and its "tree" children) appended under parent.
    void ParseTreeItemData(XMLItemA* item, CTreeModelNode* parent);
    void OnReLayout();
    // first -1 and count 0 without rows; untouched for a control without height.
    void GetShowIndexRange(int& first, int& count);
    // The widest row's extent; recomputed only after the numbering or the font changed.
    int CalcHorzScrollRangMax(GFont* font);
    void DrawRowBackIntervalFill(ISurface* surface, int first, int end, RECT* clip);

private:
    void parseTree(XMLItemA* item, CTreeModelNode* parent, int depth, int& budget);
    RECT rowFillRect(int row) const;
    // The shown nodes whose connector lines may cross the page, above it and on it.
    void drawLevelLines(ISurface* surface, int first, int last);

    GFont* m_extentFont = nullptr;
    uint32_t m_extentStamp = 0;
    int m_extent = -1;
};

}  // namespace TNC
