/*
 * Implements a table whose rows are stored in insertion order in m_rows and shown through two
 * optional mappings: a visible-result list of stored indices, and sort keys that order those shown
 * rows by one column. Cells report changes to their TableRow, and each row reports to the table
 * through messages. These messages keep a count of rows with custom heights, mark cumulative
 * bottoms stale and repaint changed rows. OnReLayout re-sorts if needed, recomputes bottoms, lead
 * width and scroll ranges, then places the shown rows, their check boxes and their cells. Every
 * rectangle is first built in an unmapped frame and passed through Map, so the same code serves
 * the transposed layout.
 */
#include "uicontrol/CTableViewUI.h"

#include "foundation/AttributeTable.h"
#include "foundation/GlobalScale.h"
#include "foundation/UtilsRect.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "graphics/GFont.h"
#include "graphics/ThemeColor.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CTableViewUI)

namespace {

constexpr int kThemeCheckBoxes = 4;

// Only "true" in any case counts here. TextIsTrue also accepts non-zero numbers, so "1" enables
// "shownumber" but not "EnableCheckBox" or "multpage".
bool IsTrueWord(const TnStringA& value) { return value.compare_no_case("true") == 0; }
bool TextIsTrue(const TnStringA& value) { return IsTrueWord(value) || (value.is_number() && value.toInt(false) != 0); }

using Row = AttributeRow<CTableViewUI, const TnStringA&>;

// The table's own attribute names, each with the setter it drives; ShellAttribute applies them
// after the base has seen the name.
const Row kTableRows[] = {
    {"clear-row",
     [](CTableViewUI& t, const TnStringA& v) {
         // A false value does nothing; it never undoes an earlier clear.
         if (TextIsTrue(v))
             t.Clear(1);
     }},
    {"EnableCheckBox", [](CTableViewUI& t, const TnStringA& v) { t.ShowMultiCheckBox(IsTrueWord(v)); }},
    {"multpage", [](CTableViewUI& t, const TnStringA& v) { t.EnableMultPage(IsTrueWord(v)); }},
    {"shownumber", [](CTableViewUI& t, const TnStringA& v) { t.ShowNumText(TextIsTrue(v)); }},
    {"pagesize", [](CTableViewUI& t, const TnStringA& v) { t.SetPageSize(unsigned(std::max(0, v.toInt(true)))); }},
    {"rowHeight", [](CTableViewUI& t, const TnStringA& v) { t.SetRowHeight(v.toInt(true)); }},
    {"cursel",
     [](CTableViewUI& t, const TnStringA& v) {
         // A non-numeric value leaves the selection as it is.
         if (v.is_number())
             t.SetCurSel(v.toInt(false), 1, 1);
     }},
    {"limit-rows", [](CTableViewUI& t, const TnStringA& v) { t.SetRowLimit(v.toInt(true)); }},
    {"swap", [](CTableViewUI& t, const TnStringA& v) { t.SetTransposition(TextIsTrue(v)); }},
    {"start-num", [](CTableViewUI& t, const TnStringA& v) { t.SetStartingOfSerialNumber(v.toInt(true)); }},
};

// Saturates instead of wrapping: 3,000,000,000 becomes INT_MAX.
int ClampInt(int64_t value) { return int(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, value))); }

}  // namespace

// [SECTION] TableRow

TableRow::TableRow(int cells, TnStringA userData, unsigned long, unsigned long) : m_userData(std::move(userData))
{
    // A negative count gives an empty row: nothing is reserved and the loop does not run.
    m_cells.reserve(size_t(std::max(0, cells)));
    for (int i = 0; i < cells; ++i) {
        m_cells.push_back(std::make_shared<CNodeSpanCell>());
        m_cells.back()->SetNotifyHandler(this);
    }
}

TableRow::~TableRow()
{
    // A row with a custom height (>= 0) was counted once in the table's m_customCount, so leaving
    // takes that count back.
    if (m_handler && m_customHeight >= 0)
        m_handler->OnMessageHandler(UIMSG_ROW_HEIGHT, WPARAM(intptr_t(-1)), 0);
    m_handler = nullptr;
    // Cells are shared pointers and may outlive the row, so they are detached before it goes.
    for (Cell& cell : m_cells)
        if (cell)
            cell->SetNotifyHandler(nullptr);
}

int TableRow::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // A cell change is not forwarded as it is; it becomes one UIMSG_ROW_CHANGED carrying this row.
    if (message == UIMSG_CELL_CHANGED) {
        NeedUpdateUI();
        return 1;
    }
    return m_handler ? m_handler->OnMessageHandler(message, wparam, lparam) : 0;
}

CNodeSpanCell* TableRow::GetCellObject(int index) const
{
    return index >= 0 && index < Size() ? m_cells[size_t(index)].get() : nullptr;
}

void TableRow::SetCellObject(int index, Cell& cell)
{
    if (index < 0 || index >= Size())
        return;
    // A null cell is accepted; that slot then reads as null through GetCellObject.
    m_cells[size_t(index)] = cell;
    if (cell)
        cell->SetNotifyHandler(this);
}

void TableRow::OnAllocNodeCell(int index, int count)
{
    // An index equal to Size() appends; a count below 1 does nothing.
    if (index < 0 || index > Size() || count < 1)
        return;
    std::vector<Cell> added;
    added.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        added.push_back(std::make_shared<CNodeSpanCell>());
        added.back()->SetNotifyHandler(this);
    }
    m_cells.insert(m_cells.begin() + index, added.begin(), added.end());
}

void TableRow::OnDeleteCol(int index, int count)
{
    if (count <= 0 || index < 0 || index >= Size())
        return;
    // The end is clamped, and the addition is done in 64 bits. With Size 5, index 3 and count 10,
    // the cells from 3 to 5 go.
    const int end = int(std::min<int64_t>(Size(), int64_t(index) + count));
    m_cells.erase(m_cells.begin() + index, m_cells.begin() + end);
}

void TableRow::SwapCol(int i, int j)
{
    if (i == j || !GetCellObject(i) || !GetCellObject(j))
        return;
    // Only the node data swaps, so each cell keeps its rectangle and its handler.
    std::shared_ptr<CNodeData> a = m_cells[size_t(i)]->GetNodeData();
    m_cells[size_t(i)]->SetNodeData(m_cells[size_t(j)]->GetNodeData());
    m_cells[size_t(j)]->SetNodeData(std::move(a));
}

int TableRow::SetCellSelected(int first, int end, int selected, int notify)
{
    if (first < 0)
        return 0;
    // A negative or too-large end means up to the last cell; a first at or past the end changes
    // nothing.
    if (end < 0 || end > Size())
        end = Size();
    int changed = 0;
    for (int i = first; i < end; ++i) {
        if (!m_cells[size_t(i)])
            continue;
        ItemState& state = m_cells[size_t(i)]->GetNodeState();
        const ItemState next = selected ? (state | 0x8) : (state & ~0x8);
        if (next != state) {
            state = next;
            changed = 1;
        }
    }
    if (changed && notify)
        NeedUpdateUI();
    return changed;
}

int TableRow::SetSelected(int selected, int notify)
{
    // A disabled row refuses, and setting the same state returns 0 without running the select
    // action.
    if (!IsEnabled() || (IsSelected() != 0) == (selected != 0))
        return 0;
    m_state = selected ? (m_state | 0x8) : (m_state & ~0x8);
    if (notify)
        NeedUpdateUI();
    // The action runs for deselecting as well as selecting.
    if (m_selectAction)
        m_selectAction->DoAction();
    return 1;
}

int TableRow::SetDisable(int enabled, int notify)
{
    if ((IsEnabled() != 0) == (enabled != 0))
        return 0;
    m_state = enabled ? (m_state | ItemState_Enable) : (m_state & ~ItemState_Enable);
    if (notify)
        NeedUpdateUI();
    return 1;
}

int TableRow::SetVisable(int visible, int notify)
{
    if ((IsVisible() != 0) == (visible != 0))
        return 0;
    m_state = visible ? (m_state | ItemState_Visible) : (m_state & ~ItemState_Visible);
    // Reported to the handler on each change, so the table can mark its cumulative bottoms stale.
    OnMessageHandler(UIMSG_ROW_VISIBLE, WPARAM(visible != 0), 0);
    if (notify)
        NeedUpdateUI();
    return 1;
}

void TableRow::SetRowHeightCustom(int height)
{
    // Every negative height means no custom height, so -7 after -1 sends nothing.
    if (height < 0)
        height = -1;
    if (height == m_customHeight)
        return;
    const int before = m_customHeight;
    m_customHeight = height;
    // Gaining a custom height counts +1, dropping it counts -1, and a change between two custom
    // heights only asks for the bottoms to be invalidated.
    if (before < 0)
        OnMessageHandler(UIMSG_ROW_HEIGHT, 1, 0);
    else if (height < 0)
        OnMessageHandler(UIMSG_ROW_HEIGHT, WPARAM(intptr_t(-1)), 0);
    else
        OnMessageHandler(UIMSG_ROW_HEIGHT, 0, 1);
}

void TableRow::SetNotifyHandler(IEventHandler* handler)
{
    m_handler = handler;
    // The new handler learns this row's custom-height count and its visibility, and is asked to
    // invalidate bottoms.
    if (m_customHeight >= 0)
        OnMessageHandler(UIMSG_ROW_HEIGHT, 1, 0);
    OnMessageHandler(UIMSG_ROW_HEIGHT, 0, 1);
    OnMessageHandler(UIMSG_ROW_VISIBLE, WPARAM(IsVisible()), 0);
}

// The row passes itself in wparam; the table casts it back in its UIMSG_ROW_CHANGED case.
void TableRow::NeedUpdateUI() { OnMessageHandler(UIMSG_ROW_CHANGED, WPARAM(this), 0); }

void TableRow::OnTranslateLanguage()
{
    for (Cell& cell : m_cells)
        if (cell && cell->GetNodeData())
            cell->GetNodeData()->OnTranslateLanguage();
}

// [SECTION] Construction

CTableViewUI::CTableViewUI()
{
    ModifyControlFlags(AllowFocusWhenClick, 0);
    m_checkColors = GetThemeColorStyle(ThemeNo(), kThemeCheckBoxes);
}

// Deletes every row without a refresh.
CTableViewUI::~CTableViewUI() { Clear(0); }

void CTableViewUI::ChangeThemeColors(int theme)
{
    CContainTitleUI::ChangeThemeColors(theme);
    m_checkColors = GetThemeColorStyle(theme, kThemeCheckBoxes);
}

// [SECTION] Rows

TableRow* CTableViewUI::AppendRow(const char* userData) { return InsertRow(RowCounts(), userData); }
TableRow* CTableViewUI::AppendRow(TnStringA userData) { return InsertRow(RowCounts(), std::move(userData)); }

TableRow* CTableViewUI::InsertRow(int index, const char* userData)
{
    return InsertRow(index, TnStringA(userData ? userData : ""));
}

TableRow* CTableViewUI::InsertRow(int index, TnStringA userData)
{
    // An index equal to RowCounts() is accepted and appends.
    if (index < 0 || index > RowCounts())
        return nullptr;
    auto* row = new TableRow(ColumnCount(), std::move(userData), 0, 0);
    m_rows.insert(m_rows.begin() + index, row);
    row->AttachHandler(this);
    // Result entries at or after the insertion point move down one. Inserting at 2 turns 2 into 3
    // and 5 into 6, and leaves 0 and 1 as they are.
    if (index < RowCounts() - 1)
        for (int& entry : m_resultList)
            if (entry >= index)
                ++entry;
    // Unsorted, the hot and current rows shift past the new row; sorted, positions come from the
    // re-sort instead.
    if (!HasActiveSort()) {
        if (m_hotRow >= index)
            ++m_hotRow;
        if (m_curRow >= index)
            ++m_curRow;
    } else {
        NeedReSort();
    }
    InvalidateBottoms();
    return row;
}

void CTableViewUI::OnRowsErased(int index, int count)
{
    // Entries of the removed rows go; later entries follow their rows down.
    size_t out = 0;
    // Removing index 2 with count 3 turns entries 1, 3 and 6 into 1 and 3: the 3 is dropped and
    // the 6 shifts down.
    for (int entry : m_resultList) {
        if (entry >= index && entry < index + count)
            continue;
        m_resultList[out++] = entry >= index + count ? entry - count : entry;
    }
    m_resultList.resize(out);
    ReleaseEditorTarget();
    // The sort keys hold stored row numbers that are now stale, so they are dropped and a re-sort
    // is marked.
    ClearSortData();
    if (HasActiveSort())
        NeedReSort();
    // With no rows left to show, both become -1.
    const int last = VisableRowCount() - 1;
    m_hotRow = std::min(m_hotRow, last);
    m_curRow = std::min(m_curRow, last);
    InvalidateBottoms();
}

int CTableViewUI::RemoveRows(int index, int n)
{
    if (n < 1 || index < 0 || index >= RowCounts())
        return 0;
    const int k = std::min(n, RowCounts() - index);
    // The pointers are copied before the erase so they can be deleted once m_rows no longer holds
    // them.
    std::vector<TableRow*> gone(m_rows.begin() + index, m_rows.begin() + index + k);
    m_rows.erase(m_rows.begin() + index, m_rows.begin() + index + k);
    for (TableRow* row : gone)
        delete row;
    OnRowsErased(index, k);
    return 1;
}

int CTableViewUI::RemoveSelectRows(int refresh)
{
    // Maps old positions to new ones, -1 for deleted rows. With rows 1 and 3 of 0..4 selected, the
    // map is 0, -1, 1, -1, 2.
    std::vector<int> newIndex(m_rows.size(), -1);
    size_t out = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        TableRow* row = m_rows[i];
        if (row->IsSelected()) {
            delete row;
            continue;
        }
        newIndex[i] = int(out);
        m_rows[out++] = row;
    }
    // Nothing was selected: no state changes and 0 is returned.
    if (out == m_rows.size())
        return 0;
    m_rows.resize(out);
    size_t kept = 0;
    // Entries of deleted rows and out-of-range entries are dropped; the rest take their rows' new
    // positions.
    for (int entry : m_resultList)
        if (entry >= 0 && entry < int(newIndex.size()) && newIndex[size_t(entry)] >= 0)
            m_resultList[kept++] = newIndex[size_t(entry)];
    m_resultList.resize(kept);
    ReleaseEditorTarget();
    ClearSortData();
    if (HasActiveSort())
        NeedReSort();
    InvalidateBottoms();
    m_hotRow = std::min(m_hotRow, VisableRowCount() - 1);
    m_curRow = std::min(m_curRow, RowCounts() - 1);
    // The row now at the current position is selected without a repaint request of its own.
    if (m_curRow >= 0)
        if (TableRow* row = GetTableRow(m_curRow))
            row->SetSelected(1, 0);
    if (refresh)
        Refresh(0);
    return 1;
}

void CTableViewUI::Clear(int refresh)
{
    // The editor is hidden and released before the rows it may target are deleted.
    HideEditor(m_editorCol);
    ReleaseEditorTarget();
    std::vector<TableRow*> rows;
    // m_rows is emptied before the deletes, so messages sent by dying rows find the table already
    // without rows.
    rows.swap(m_rows);
    for (TableRow* row : rows)
        delete row;
    m_editorRow = m_editorCol = m_hotRow = m_curRow = -1;
    m_sortColumn = -1;
    m_hotCol = m_curCol = -1;
    m_resultList.clear();
    ClearSortData();
    InvalidateBottoms();
    if (refresh) {
        SetScrollbarRange(m_rowBar, 0, 0);
        Refresh(0);
    }
}

int CTableViewUI::VisableRowCount() const { return m_resultActive ? int(m_resultList.size()) : RowCounts(); }

TableRow* CTableViewUI::GetRow(int index) const
{
    return index >= 0 && index < RowCounts() ? m_rows[size_t(index)] : nullptr;
}

// Sort keys are used only when the order is not OrderBy_None and their count matches the shown
// count. With 3 shown rows and keys sorted as rows 4, 1, 2, display 0 gives stored row 4.
int CTableViewUI::DisplayToStored(int display) const
{
    const int count = VisableRowCount();
    if (display < 0 || display >= count)
        return -1;
    if (m_order != OrderBy_None && int(SortDataCounts()) == count)
        return At(unsigned(display)).row;
    if (m_resultActive)
        return m_resultList[size_t(display)];
    return display;
}

TableRow* CTableViewUI::GetTableRow(int display) const { return GetRow(DisplayToStored(display)); }

TableRow* CTableViewUI::FindRowPositionByUserData(const char* text) const
{
    if (!text)
        return nullptr;
    // The first match wins, compared without case.
    for (TableRow* row : m_rows)
        if (row->UserData().compare_no_case(text) == 0)
            return row;
    return nullptr;
}

void CTableViewUI::SetVisibleResultList(std::vector<int>& list)
{
    // The list is copied, and the keys built for the previous shown set are dropped.
    m_resultList = list;
    m_resultActive = 1;
    ClearSortData();
    if (HasActiveSort())
        NeedReSort();
    InvalidateBottoms();
    Refresh(0);
}

void CTableViewUI::ClearVisibleResultList()
{
    m_resultActive = 0;
    ClearSortData();
    if (HasActiveSort())
        NeedReSort();
    InvalidateBottoms();
    Refresh(0);
}

void CTableViewUI::VisableAll(int visible, int refresh)
{
    for (TableRow* row : m_rows)
        row->SetVisable(visible, 0);
    if (refresh)
        Refresh(0);
}

void CTableViewUI::SelectAll(int selected, int refresh)
{
    for (TableRow* row : m_rows)
        row->SetSelected(selected, 0);
    if (refresh)
        Refresh(0);
}

void CTableViewUI::CheckBox(int row, SelectState state)
{
    // A display index. The repaint area is widened on the leading side by the lead width, where
    // OnReLayout places the check box.
    TableRow* r = GetTableRow(row);
    if (!r || r->CheckState() == state)
        return;
    r->SetCheckState(state);
    RECT area = r->RowRect();
    if (m_transposed)
        area.top -= m_leadWidth;
    else
        area.left -= m_leadWidth;
    RefreshRect(&area);
}

void CTableViewUI::CheckBoxAll(int checked, int refresh)
{
    // Hidden rows keep their check state.
    for (TableRow* row : m_rows)
        if (row->IsVisible())
            row->SetCheckState(checked ? SelectState_Checked : SelectState_Unchecked);
    if (refresh) {
        RECT lead = m_rect;
        if (m_transposed)
            lead.bottom = lead.top + m_leadWidth;
        else
            lead.right = lead.left + m_leadWidth;
        RefreshRect(&lead);
    }
}

void CTableViewUI::GetCheckedRows(int checked, std::vector<TableRow*>& out)
{
    const SelectState wanted = checked ? SelectState_Checked : SelectState_Unchecked;
    // Walks display order, so the output follows the current sort and result list; hidden rows are
    // left out.
    for (int i = 0; i < VisableRowCount(); ++i)
        if (TableRow* row = GetTableRow(i))
            if (row->IsVisible() && row->CheckState() == wanted)
                out.push_back(row);
}

void CTableViewUI::GetSelectedRows(int selected, std::vector<TableRow*>& out)
{
    for (int i = 0; i < VisableRowCount(); ++i)
        if (TableRow* row = GetTableRow(i))
            if (row->IsVisible() && row->IsSelected() == (selected != 0))
                out.push_back(row);
}

int CTableViewUI::GetSelectRowIndex(int from)
{
    // -1 starts the search at 0; anything lower returns -1 at once.
    if (from < -1)
        return -1;
    for (int i = std::max(0, from); i < VisableRowCount(); ++i)
        if (TableRow* row = GetTableRow(i))
            if (row->IsEnabled() && row->IsSelected())
                return i;
    return -1;
}

// [SECTION] Cells

CNodeSpanCell* CTableViewUI::GetCellItem(int row, int col)
{
    TableRow* r = GetRow(row);
    // Unlike GetTableRow, row here is a stored index; col goes through GetColumPos to the cell's
    // position.
    return r ? r->GetCellObject(GetColumPos(col)) : nullptr;
}

CNodeData* CTableViewUI::GetCellNodeData(int row, int col, int create)
{
    TableRow* r = GetRow(row);
    if (!r)
        return nullptr;
    const int a = GetColumPos(col);
    CNodeSpanCell* cell = r->GetCellObject(a);
    // With create set, a missing cell is made only inside the row's size, and missing data comes
    // from the column's factory.
    if (!cell && create && a >= 0 && a < r->Size()) {
        TableRow::Cell made = std::make_shared<CNodeSpanCell>();
        r->SetCellObject(a, made);
        cell = made.get();
    }
    if (!cell)
        return nullptr;
    if (!cell->GetNodeData() && create)
        if (TableHeaderNodeCell* column = GetAbsColumn(a))
            cell->SetNodeData(column->CreateThisColNodeData(this));
    return cell->GetNodeData().get();
}

TnStringA CTableViewUI::GetCellString(int row, int col)
{
    TnStringA text;
    if (CNodeData* data = GetCellNodeData(row, col, 0))
        data->NodeDataToEditor(text);
    return text;
}

double CTableViewUI::GetCellNumber(int row, int col) { return GetCellString(row, col).tofloat(true); }

void CTableViewUI::SetCellString(int row, int col, TnStringA& text)
{
    if (CNodeData* data = GetCellNodeData(row, col, 1))
        data->EditorToNodeData(text);
}

void CTableViewUI::SetCellNumber(int row, int col, double value, int precision, bool trim)
{
    TnStringA text;
    // Precision is held to 0..17, so 30 formats as "%.17f".
    text.format("%.*f", std::max(0, std::min(precision, 17)), value);
    if (trim)
        text.remove_float_last_zero();
    SetCellString(row, col, text);
}

void CTableViewUI::MoveColValueByCircle(int col, int shift)
{
    const int n = RowCounts();
    if (col < 0 || col >= ColumnCount() || shift == 0 || n == 0)
        return;
    // The shift is normalised in 64 bits. With n=5 and shift -2, k is 3: up by 2 is down by 3.
    const int k = int(((int64_t(shift) % n) + n) % n);
    if (k == 0)
        return;
    std::vector<std::shared_ptr<CNodeData>> values(static_cast<size_t>(n));
    // All values are read first so the rotation never overwrites one before it is read.
    for (int i = 0; i < n; ++i)
        if (CNodeSpanCell* cell = m_rows[size_t(i)]->GetCellObject(col))
            values[size_t(i)] = cell->GetNodeData();
    // Down by k: the last k values wrap to the top.
    std::rotate(values.begin(), values.end() - k, values.end());
    for (int i = 0; i < n; ++i)
        if (CNodeSpanCell* cell = m_rows[size_t(i)]->GetCellObject(col))
            cell->SetNodeData(values[size_t(i)]);
    Refresh(0);
}

// [SECTION] Settings

void CTableViewUI::SetRowHeight(int height)
{
    // Zero and negative heights are ignored.
    if (height > 0)
        m_rowHeight = height;
}

int CTableViewUI::GetRowHeight(int scaled) const
{
    // Scaled heights are truncated: 24 at a 1.5 scale gives 36.
    return scaled == 1 ? TruncateToInt(m_rowHeight * get_system_point_dpi_scale()) : m_rowHeight;
}

void CTableViewUI::ShowNumText(bool show)
{
    if (show == m_showNumbers)
        return;
    m_showNumbers = show;
    OnControlSize();
    Refresh(0);
}

void CTableViewUI::ShowMultiCheckBox(bool show)
{
    if (show == m_showCheckBox)
        return;
    m_showCheckBox = show;
    OnControlSize();
    Refresh(0);
}

void CTableViewUI::SetTransposition(bool transposed)
{
    if (transposed != m_transposed)
        SetTransposedFlag(transposed);
}

int CTableViewUI::GetPageCounts() const
{
    if (!m_paging || m_pageSize <= 0)
        return 0;
    const int64_t count = VisableRowCount();
    // Rounds up: 45 rows with a page size of 20 give 3 pages.
    return int((count + m_pageSize - 1) / m_pageSize);
}

void CTableViewUI::SetPageCurSel(int page)
{
    if (page == m_page)
        return;
    // The bound is the page count itself, not the last page; at that page GetShowIndexRange shows
    // no rows.
    m_page = std::max(0, std::min(page, GetPageCounts()));
}

// The product is taken in 64 bits and saturated.
int CTableViewUI::PageStart() const { return IsSupportMultPage() ? ClampInt(int64_t(m_page) * m_pageSize) : 0; }

int CTableViewUI::GetPageCapacity(int page) const
{
    const int count = VisableRowCount();
    if (count == 0 || m_pageSize <= 0)
        return 0;
    const int pages = int((int64_t(count) + m_pageSize - 1) / m_pageSize);
    page = std::max(0, std::min(page, pages - 1));
    if (page < pages - 1)
        return m_pageSize;
    // 45 rows in pages of 20: pages 0 and 1 hold 20 and page 2 holds 5. With 40 rows the remainder
    // is 0, so the last page holds 20.
    const int rest = count % m_pageSize;
    return rest ? rest : m_pageSize;
}

void CTableViewUI::SetItemRoundSize(int rx, int ry) { set_round_rect_radius(&m_itemRadius, rx, ry); }

void CTableViewUI::SetGridLineStyle(unsigned bits)
{
    if (bits == m_gridLines)
        return;
    m_gridLines = bits;
    Refresh(0);
}

// [SECTION] Sorting

void CTableViewUI::OnSortColum(int column, OrderByType order, DataType type, int caseInsensitive)
{
    // The setters mark a re-sort only on a change, and a new column marks one too; SortColumn then
    // rebuilds the keys.
    SetOrderType(order);
    SetSortType(type, caseInsensitive);
    if (column != m_sortColumn)
        NeedReSort();
    m_sortColumn = column;
    SortColumn();
    Refresh(0);
}

void CTableViewUI::SortColumn()
{
    // Keys are left as they are; with m_order at OrderBy_None, DisplayToStored ignores them
    // anyway.
    if (m_sortColumn < 0 || m_order == OrderBy_None)
        return;
    ClearSortData();
    const int count = VisableRowCount();
    m_keys.reserve(size_t(count));
    auto stored = [&](int i) { return m_resultActive ? m_resultList[size_t(i)] : i; };
    // Rows, their cells and the cells' content lie apart on the heap: each is fetched a few rows
    // ahead of its use, one link of the chain per stage, so a long table is walked at the speed
    // of memory rather than of its latency.
    constexpr int kAhead = 32;
    // Prefetches at distances 32, 16, 8 and 4 reach the row, its cell slot, the cell and the
    // cell's data, in that order. These are hints only and do not change results.
    auto prefetch = [&](int i) {
        if (i + kAhead < count)
            __builtin_prefetch(GetRow(stored(i + kAhead)));
        if (i + kAhead / 2 < count)
            if (TableRow* row = GetRow(stored(i + kAhead / 2)))
                __builtin_prefetch(row->CellSlot(m_sortColumn));
        if (i + kAhead / 4 < count)
            if (TableRow* row = GetRow(stored(i + kAhead / 4)))
                if (const TableRow::Cell* slot = row->CellSlot(m_sortColumn))
                    __builtin_prefetch(slot->get());
        if (i + kAhead / 8 < count)
            if (CNodeSpanCell* cell = GetRow(stored(i + kAhead / 8))
                                          ? GetRow(stored(i + kAhead / 8))->GetCellObject(m_sortColumn)
                                          : nullptr)
                __builtin_prefetch(cell->GetNodeData().get());
    };
    for (int i = 0; i < count; ++i) {
        prefetch(i);
        SortData key;
        // Rows without a cell or data still get a default key, so the key count matches the shown
        // count that DisplayToStored checks.
        key.row = stored(i);
        if (TableRow* row = GetRow(key.row))
            if (CNodeSpanCell* cell = row->GetCellObject(m_sortColumn))
                if (CNodeData* data = cell->GetNodeData().get())
                    data->GetValueData(m_dataType, key);
        m_keys.push_back(std::move(key));
    }
    // The keys were rebuilt, so the sort is forced even if no setting changed; DoSort still does
    // nothing while paused.
    NeedReSort();
    DoSort();
    InvalidateBottoms();
}

// [SECTION] Heights, shown range and hit tests

void CTableViewUI::CalcAllCustomHeightPos()
{
    // m_cumStamp equal to m_customCount means the bottoms are current.
    if (!UsesCustomHeights() || m_cumStamp == m_customCount)
        return;
    const int count = VisableRowCount();
    if (count == 0)
        return;
    const int fallback = GetRowHeight(1);
    int64_t sum = 0;
    // Bottoms accumulate in display order, and hidden rows add nothing. Heights 20, hidden and 30
    // give bottoms 20, 20 and 50.
    for (int i = 0; i < count; ++i) {
        TableRow* row = GetTableRow(i);
        if (!row)
            continue;
        if (row->IsVisible())
            sum += row->GetTableRowHeight(fallback);
        row->SetBottom(ClampInt(sum));
    }
    m_cumStamp = m_customCount;
}

int CTableViewUI::BinarySearchRow(int lo, int hi, int y)
{
    const int fallback = GetRowHeight(1);
    // The bottoms never decrease in display order. With bottoms 20, 50, 60 and y=35, mid 1 covers
    // 20..50 and is returned.
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        TableRow* row = GetTableRow(mid);
        if (!row)
            return -1;
        const int bottom = row->Bottom();
        if (bottom - row->GetTableRowHeight(fallback) <= y && y <= bottom)
            return mid;
        if (bottom >= y)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

void CTableViewUI::GetShowIndexRange(int& first, int& n)
{
    const int count = VisableRowCount();
    if (count == 0) {
        first = -1;
        n = 0;
        return;
    }
    const int title = TitleHeight(1);
    const int position = GetScrollbarPos(m_rowBar);
    if (UsesCustomHeights()) {
        CalcAllCustomHeightPos();
        const int last = count - 1;
        first = BinarySearchRow(0, last, position);
        if (first < 0) {
            n = 0;
            return;
        }
        // The row at the far edge of the body ends the range; if none is found, the rows stop
        // short of it and run to the last.
        int end = BinarySearchRow(first, last, position - title + ExtentAcross());
        if (end < 0)
            end = last;
        n = end - first + 1;
        return;
    }
    const int body = ExtentAcross() - title;
    // Without a body, first and n keep whatever the caller passed in.
    if (body <= 0)
        return;
    const int height = std::max(1, GetRowHeight(1));
    // Rows scrolled past: a position of 45 with rows 20 high gives 2.
    const int d = position / height;
    int last = count - 1;
    if (IsSupportMultPage()) {
        const int pages = GetPageCounts();
        if (m_page >= pages) {
            first = -1;
            n = 0;
            return;
        }
        last = GetPageCapacity(m_page) - 1;
    }
    // With page 1 of size 20, d=2 and a body of 100 at position 45, end is min(7, 19), so n=6 and
    // first=22.
    first = PageStart() + d;
    const int end = std::min(ClampInt((int64_t(position) + body) / height), last);
    n = std::max(0, end - d + 1);
    if (n == 0)
        first = -1;
}

int CTableViewUI::HitTestRow(POINT point)
{
    // Scroll position plus the point's distance from the control's leading edge, less the title.
    // Points over the title come out negative and miss.
    const int64_t position = int64_t(GetScrollbarPos(m_rowBar)) + Across(point) - LoAcross(m_rect) - TitleHeight(1);
    if (position < 0)
        return -1;
    const int count = VisableRowCount();
    if (UsesCustomHeights()) {
        CalcAllCustomHeightPos();
        return BinarySearchRow(0, count - 1, ClampInt(position));
    }
    const int height = GetRowHeight(1);
    if (height <= 0 || count == 0)
        return -1;
    // A position past the current page's rows hits nothing.
    if (IsSupportMultPage() && position / height >= GetPageCapacity(m_page))
        return -1;
    const int64_t row = PageStart() + position / height;
    return row < count ? int(row) : -1;
}

int CTableViewUI::HitTestCol(int x, int y)
{
    // Column widths are subtracted until the position is used up. Widths 50 and 80 with position
    // 60 give column 1, and a click in the lead gives column 0.
    int64_t position = int64_t(GetScrollbarPos(m_colBar)) + Along(POINT{x, y}) - m_leadWidth - Lo(m_rect);
    for (int i = 0; i < VisableColumnCount(); ++i) {
        if (TableHeaderNodeCell* column = GetColumn(i))
            position -= column->Width(1);
        if (position <= 0)
            return i;
    }
    return -1;
}

int CTableViewUI::HitTestFlag(POINT point)
{
    TableRow* row = GetTableRow(HitTestRow(point));
    // 3 for no row, a disabled row or a miss; 4 inside the check box; 2 inside the row.
    if (!row || !row->IsEnabled())
        return 3;
    if (m_showCheckBox)
        return row->PtInCheckBox(point) ? 4 : 3;
    const RECT r = row->RowRect();
    return UtilsRect::PointInRect(&r, point) ? 2 : 3;
}

int CTableViewUI::IsInClientViewBody(int row)
{
    int first = -1, n = 0;
    GetShowIndexRange(first, n);
    return n > 0 && row >= first && row < first + n;
}

int CTableViewUI::IsInClientViewBody(TableRow* row)
{
    if (!row)
        return 0;
    const int index = row->ShownIndex();
    // ShownIndex comes from the last layout; comparing the row found there rejects a stale index.
    return IsInClientViewBody(index) && GetTableRow(index) == row;
}

int CTableViewUI::CalcLeadWidth()
{
    if (m_rows.empty())
        return 0;
    int width = 0;
    if (m_showNumbers) {
        char digits[24];
        // Sized for the widest number. 150 rows starting at 1 print "151", which is 3*8+4 = 28
        // without a font.
        const int length = std::snprintf(digits, sizeof digits, "%lld", (long long)RowCounts() + m_startNumber);
        if (m_font) {
            const SIZE size = m_font->GetTextSize(digits, length);
            width += (m_transposed ? size.cy : size.cx) + 4;
        } else {
            width += length * 8 + 4;
        }
    }
    if (m_showCheckBox)
        width += 30;
    return width;
}

// [SECTION] Layout

void CTableViewUI::OnReLayout()
{
    // Sorting is deferred until layout, so several changes cost one sort.
    if (m_needsSorting && HasActiveSort())
        SortColumn();
    CalcAllCustomHeightPos();
    SetLeadWidth(CalcLeadWidth());
    SetScrollbarRange(m_colBar, 0, GetColumWidthSum());
    const int count = VisableRowCount();
    if (count == 0) {
        SetScrollbarRange(m_rowBar, 0, 0);
        CContainTitleUI::OnReLayout();
        return;
    }
    const int height = GetRowHeight(1);
    int64_t range = 0;
    if (UsesCustomHeights()) {
        if (TableRow* last = GetTableRow(count - 1))
            range = last->Bottom();
    } else {
        // Paged, the scroll range covers only the current page's rows.
        range = int64_t(IsSupportMultPage() ? GetPageCapacity(m_page) : count) * height;
    }
    SetScrollbarRange(m_rowBar, 0, ClampInt(range));
    CContainTitleUI::OnReLayout();

    int first = -1, n = 0;
    GetShowIndexRange(first, n);
    if (n <= 0 || first < 0)
        return;
    const int title = TitleHeight(1);
    const int position = GetScrollbarPos(m_rowBar);
    const LONG left = m_rect.left, top = m_rect.top;
    // Rows span at least the view's width even when the columns are narrower.
    const int rowWidth = std::max(GetColumWidthSum(), ExtentAlong());
    const int x0 = left + m_leadWidth - GetScrollbarPos(m_colBar);
    int start = 0;
    if (UsesCustomHeights()) {
        TableRow* before = first > 0 ? GetTableRow(first - 1) : nullptr;
        start = before ? before->Bottom() : 0;
    } else {
        // The top of the first shown row in content space: position 45 with rows 20 high gives 40,
        // so the first row starts 5 units above the body.
        start = height > 0 ? position / height * height : 0;
    }
    // Row edges in 64 bits: heights from a file may sum past the coordinate range.
    const int64_t y0 = int64_t(top) + title + (int64_t(start) - position);
    int64_t y = y0;
    for (int i = first; i < first + n; ++i) {
        TableRow* row = GetTableRow(i);
        if (!row)
            continue;
        // Hidden rows get their shown index too, though they get no rectangle.
        row->SetShownIndex(i);
        if (!row->IsVisible())
            continue;
        const int h = row->GetTableRowHeight(height);
        if (m_showCheckBox) {
            const RECT box = Map(RECT{x0 - 30, ClampInt(y), x0, ClampInt(y + h)});
            row->SetCheckBoxRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
        }
        row->SetRowRect(Map(RECT{x0, ClampInt(y), x0 + rowWidth, ClampInt(y + h)}));
        y += h;
    }
    // A title's edges along the strip, in the unmapped frame.
    auto unmapped = [&](int v) { return m_transposed ? v - top + left : v; };
    for (int c = 0; c < VisableColumnCount(); ++c) {
        TableHeaderNodeCell* column = GetColumn(c);
        if (!column)
            continue;
        const int a = GetColumPos(c);
        const RECT title = column->CellRect();
        const int lo = unmapped(Lo(title)), hi = unmapped(Hi(title));
        y = y0;
        for (int i = first; i < first + n; ++i) {
            TableRow* row = GetTableRow(i);
            if (!row || !row->IsVisible())
                continue;
            const int h = row->GetTableRowHeight(height);
            if (CNodeSpanCell* cell = row->GetCellObject(a)) {
                const RECT r = Map(RECT{lo, ClampInt(y), hi, ClampInt(y + h)});
                cell->SetRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
            }
            y += h;
        }
    }
    // A visible editor follows its cell to its new place.
    if (m_editorRow >= 0 && m_editorCol >= 0)
        if (CControlUI* editor = EditorOf(m_editorCol))
            if (editor->IsVisible())
                ShowEditor(m_editorRow, m_editorCol, 0);
}

void CTableViewUI::OnInsertColumn(int index, int count)
{
    for (TableRow* row : m_rows)
        row->OnAllocNodeCell(index, count);
    // Columns inserted at or before the sort column push it along.
    if (m_sortColumn >= index)
        m_sortColumn += count;
}

void CTableViewUI::OnDeleteColumn(int index, int count)
{
    for (TableRow* row : m_rows)
        row->OnDeleteCol(index, count);
    HideEditor(m_editorCol);
    ReleaseEditorTarget();
    // Deleting 2 columns at index 2 moves sort column 5 to 3, clears column 3 to -1 and leaves
    // column 1 alone.
    if (m_sortColumn >= index + count)
        m_sortColumn -= count;
    else if (m_sortColumn >= index)
        m_sortColumn = -1;
}

void CTableViewUI::OnControlSize()
{
    CContainTitleUI::OnControlSize();
    OnReLayout();
}

// [SECTION] Messages and attributes

int CTableViewUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_ROW_HEIGHT:
        // wparam carries +1, -1 or 0 for the count of rows with custom heights; a non-zero lparam
        // asks for the bottoms to be invalidated.
        m_customCount += int(intptr_t(wparam));
        if (lparam)
            InvalidateBottoms();
        break;
    case UIMSG_ROW_VISIBLE:
        InvalidateBottoms();
        break;
    case UIMSG_LANGUAGE_CHANGED:
        for (TableRow* row : m_rows)
            row->OnTranslateLanguage();
        break;
    case UIMSG_ROW_CHANGED: {
        auto* row = reinterpret_cast<TableRow*>(wparam);
        // Only a row in the shown range is repainted.
        if (IsInClientViewBody(row)) {
            RECT r = row->RowRect();
            RefreshRect(&r);
        }
        break;
    }
    case UIMSG_SCROLLBAR_SHOWN:
        PlaceScrollBars();
        break;
    default:
        break;
    }
    // Every message then reaches the base, including the ones handled above.
    return CContainTitleUI::OnMessageHandler(message, wparam, lparam);
}

void CTableViewUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // The base sees each name first, then the table's own names from kTableRows.
    CContainTitleUI::ShellAttribute(name, value);
    ApplyAttribute(kTableRows, *this, name.c_str(), value);
}

}  // namespace TNC
