// The table control ("CTableViewUI" in layout files): a column header whose body shows rows of
// cells. Each row holds one span cell per absolute column; a cell's node data draws, edits,
// compares and saves its value. The table keeps the rows in stored order and shows them in a
// display order (an optional result list of stored indices, an optional sort by one column),
// with uniform or per-row heights, paging, a lead area of row numbers and check boxes, row and
// cell selection, keyboard moves and in-place editors over cells.
//
// Sources: rows, display order, heights, paging and layout (CTableViewUI.cpp); painting, input
// and editing (CTableViewUIPaint.cpp); the "Row"/"data" elements of layout files, the XML writer
// and the text print-out (CTableViewUIData.cpp). UI thread only.
#pragma once

#include "uicontrol/CContainTitleUI.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace TNC {

class CTableViewUI;

class TableRow : public IEventHandler, public CheckBoxMode {
public:
    using Cell = std::shared_ptr<CNodeSpanCell>;

    TableRow(int cells, TnStringA userData, unsigned long, unsigned long);
    ~TableRow() override;
    TableRow(const TableRow&) = delete;
    TableRow& operator=(const TableRow&) = delete;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

    CNodeSpanCell* GetCellObject(int index) const;
    // Where the cell pointer of index lies (null outside the cells), for walks that prefetch.
    const Cell* CellSlot(int index) const { return index >= 0 && index < Size() ? &m_cells[size_t(index)] : nullptr; }
    // Nothing for an index outside the cells.
    void SetCellObject(int index, Cell& cell);
    int Size() const { return int(m_cells.size()); }
    // Nothing for an index outside 0..Size or a count below 1.
    void OnAllocNodeCell(int index, int count);
    // The part of index .. index + count - 1 inside the row.
    void OnDeleteCol(int index, int count);
    void SwapCol(int i, int j);
    int SetCellSelected(int first, int end, int selected, int notify);
    int SetSelected(int selected, int notify);
    int SetDisable(int enabled, int notify);
    int SetVisable(int visible, int notify);
    int IsSelected() const { return (m_state & 0x8) != 0; }
    int IsEnabled() const { return (m_state & ItemState_Enable) != 0; }
    int IsVisible() const { return (m_state & ItemState_Visible) != 0; }
    // A negative height means none.
    void SetRowHeightCustom(int height);
    int CustomHeight() const { return m_customHeight; }
    int GetTableRowHeight(int fallback) const { return m_customHeight >= 0 ? m_customHeight : fallback; }
    void SetNotifyHandler(IEventHandler* handler);
    // For a new row of the table's own making (no custom height yet): the table needs no news.
    void AttachHandler(IEventHandler* handler) { m_handler = handler; }
    void SetSelectAction(std::shared_ptr<IActionNotify> action) { m_selectAction = std::move(action); }
    void NeedUpdateUI();
    void OnTranslateLanguage();

    RECT RowRect() const { return m_rect; }
    void SetRowRect(RECT rect) { m_rect = rect; }
    const TnStringA& UserData() const { return m_userData; }
    ItemState& State() { return m_state; }
    int ShownIndex() const { return m_shownIndex; }
    void SetShownIndex(int index) { m_shownIndex = index; }
    int Bottom() const { return m_bottom; }
    void SetBottom(int bottom) { m_bottom = bottom; }

private:
    RECT m_rect{0, 0, 0, 0};
    std::vector<Cell> m_cells;
    TnStringA m_userData;
    ItemState m_state = ItemState_Enable | ItemState_Visible;
    int m_shownIndex = -1;
    int m_customHeight = -1;
    int m_bottom = 0;
    IEventHandler* m_handler = nullptr;  // borrowed
    std::shared_ptr<IActionNotify> m_selectAction;
};

class CTableViewUI : public CContainTitleUI, public CSortContainer {
    UI_DECLARE_RUNTIME_CLASS(CTableViewUI)

public:
    // "repeat" of one "Row" element is cut here; "data" groups nest at most this deep.
    static constexpr int kMaxRepeat = 10000;
    static constexpr int kMaxDataDepth = 64;

    CTableViewUI();
    ~CTableViewUI() override;

    // [SECTION] Rows
    TableRow* AppendRow(const char* userData);
    TableRow* AppendRow(TnStringA userData);
    // Null for an index outside 0..RowCounts.
    TableRow* InsertRow(int index, const char* userData);
    TableRow* InsertRow(int index, TnStringA userData);
    // 0 for n < 1 or an index outside the rows.
    int RemoveRows(int index, int n);
    int RemoveSelectRows(int refresh);
    void Clear(int refresh);
    int RowCounts() const { return int(m_rows.size()); }
    int VisableRowCount() const;
    TableRow* GetRow(int index) const;
    TableRow* FindRowPositionByUserData(const char* text) const;
    void SetVisibleResultList(std::vector<int>& list);
    void ClearVisibleResultList();
    void VisableAll(int visible, int refresh);
    void SelectAll(int selected, int refresh);
    void CheckBox(int row, SelectState state);
    void CheckBoxAll(int checked, int refresh);
    void GetCheckedRows(int checked, std::vector<TableRow*>& out);
    void GetSelectedRows(int selected, std::vector<TableRow*>& out);
    int GetSelectRowIndex(int from);

    // [SECTION] Cells (stored row, visible column)
    CNodeSpanCell* GetCellItem(int row, int col);
    CNodeData* GetCellNodeData(int row, int col, int create);
    TnStringA GetCellString(int row, int col);
    double GetCellNumber(int row, int col);
    void SetCellString(int row, int col, TnStringA& text);
    void SetCellNumber(int row, int col, double value, int precision, bool trim);
    int GetNodeIndexWithName(const char*) { return -1; }
    // Rotates the cells of an absolute column over the stored rows, by shift modulo the row count.
    void MoveColValueByCircle(int col, int shift);

    // [SECTION] Settings
    void SetRowHeight(int height);
    int GetRowHeight(int scaled) const;
    void SetStartingOfSerialNumber(int start) { m_startNumber = start; }
    void ShowNumText(bool show);
    void ShowMultiCheckBox(bool show);
    int IsShowCheckBox() const { return m_showCheckBox; }
    void SetTransposition(bool transposed);
    void EnableMultPage(bool enable) { m_paging = enable; }
    void SetPageSize(unsigned size) { m_pageSize = int(std::min<unsigned>(size, 0x7FFFFFFF)); }
    void SetPageCurSel(int page);
    int GetPageCurSel() const { return m_page; }
    int GetPageCounts() const;
    int IsSupportMultPage() const { return m_paging && m_pageSize > 0; }
    void SortColumn();
    void SetItemRoundRadius(const RoundRectRadius& radius) { m_itemRadius = radius; }
    void SetItemRoundSize(int rx, int ry);
    void SetGridLineStyle(unsigned bits);
    unsigned GridLineStyle() const { return m_gridLines; }
    void SetRowLimit(int limit) { m_rowLimit = limit; }
    int CurrentRow() const { return m_curRow; }
    int HotRow() const { return m_hotRow; }
    void EnablePaging(bool enable) { m_paging = enable; }

    // [SECTION] Geometry
    // Display indices of the rows in view.
    void GetShowIndexRange(int& first, int& n);
    int HitTestRow(POINT point);
    int HitTestCol(int x, int y);
    // 3 nothing, 2 a row, 4 a row's check box.
    int HitTestFlag(POINT point);
    int IsInClientViewBody(int row);
    int IsInVisibleView(int row) { return IsInClientViewBody(row); }
    int IsInClientViewBody(TableRow* row);
    int CalcLeadWidth();
    void CalcAllCustomHeightPos();
    int BinarySearchRow(int lo, int hi, int y);

    // [SECTION] Selection and editing
    void SetCurSel(int row, int n, int refresh);
    int JumpViewRow(int row, int previous);
    void ShowEditor(int row, int col, int refresh);
    void HideEditor(int col);
    void OnDbClickCell(int row, int col) { ShowEditor(row, col, 0); }
    int EditorRow() const { return m_editorRow; }
    int EditorColumn() const { return m_editorCol; }
    void OnClickHeader(POINT point);
    void DrawAllCheckBox(ISurface* surface, RECT* dirty, unsigned long colour);
    void RefreshRowsRect(int row1, int row2, int col1, int col2);
    void OnClickColumHeader(unsigned) {}

    // [SECTION] Data
    void SaveDataToStringWithXml(XMLItemA* parent);
    void PrintToFile(FILE* file, const char* prefix);

    // [SECTION] Overrides
    void OnReLayout() override;
    void OnChangeHeaderColWidth() override {}
    void OnInsertColumn(int index, int count) override;
    void OnDeleteColumn(int index, int count) override;
    void OnSortColum(int column, OrderByType order, DataType type, int caseInsensitive) override;
    void OnPaintMovingColum(int column, int offset, ISurface* surface, RECT* dirty) override;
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
    int OnKeyUp(WPARAM wparam, LPARAM lparam) override;
    int OnChar(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

    // The row at a display index (null outside the display order).
    TableRow* GetTableRow(int display) const;
    // Rows on a page (a page below 0 counts as 0, one past the last as the last); 0 without rows.
    int GetPageCapacity(int page) const;

private:
    int DisplayToStored(int display) const;
    int PageStart() const;
    bool HasActiveSort() const { return m_sortColumn >= 0 && m_order != OrderBy_None; }
    bool UsesCustomHeights() const { return m_customCount > 0; }
    // Cumulative bottoms are recomputed at the next use.
    void InvalidateBottoms() { m_cumStamp = -1; }
    int MoveRow(int previous);
    int GetMoveRowIndex(int row, int previous);
    void Commit(const char* text);
    // Forgets the editor's target when the rows it edits go away.
    void ReleaseEditorTarget();
    CControlUI* EditorOf(int col) const;
    // Rows removed from storage: renumbers the result list and keeps the indices in range.
    void OnRowsErased(int index, int count);
    void SelectCellRange(int r1, int r2, int c1, int c2, bool selected);
    void ClearCellSelection();
    RECT BodyRect() const;
    void DoPaintColum(int col, int first, int end, ISurface* surface, RECT* rect);
    void DoPaintNumCtrl(ISurface* surface, RECT* rect, int first, int end);
    void DrawGridFill(ISurface* surface, int first, int end, RECT control, RECT* rect);
    void DrawRowBackIntervalFill(ISurface* surface, int first, int end, RECT* rect);
    void DrawGridLines(ISurface* surface, int first, int end, RECT* rect);
    void FillItem(ISurface* surface, RECT r, const RECT& control, uint32_t colour);
    void parseItem(XMLItemA* item, int depth);
    void parseRow(XMLItemA* item);

    COLORSTYLE m_checkColors;
    RoundRectRadius m_itemRadius{};
    std::vector<TableRow*> m_rows;
    std::vector<int> m_resultList;
    int m_resultActive = 0;
    unsigned m_gridLines = 3;
    int m_hotRow = -1;
    int m_curRow = -1;
    int m_editorRow = -1;
    int m_editorCol = -1;
    bool m_showNumbers = true;
    bool m_showCheckBox = false;
    bool m_editEnabled = true;
    bool m_selectAllLatch = false;
    bool m_paging = false;
    int m_pageSize = 100;
    int m_page = 0;
    int m_sortColumn = 0;
    int m_rowHeight = 25;
    int m_rowLimit = -1;
    int m_customCount = 0;
    int m_cumStamp = 0;
    int m_startNumber = 1;
    int m_parsedRows = 0;
    // Keeps the content an open editor commits into alive while rows change under it.
    std::shared_ptr<CNodeData> m_editorTarget;
};

}  // namespace TNC
