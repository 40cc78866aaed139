/*
 * Implements a scrolling grid of check-box cells held as shared pointers in m_items, with the
 * selected, hot and rollback indices remapped on every insert and delete. Geometry starts from a
 * row pitch R, which is the row height plus two intervals, scaled by the DPI factor.
 * GetShowIndexRange turns the vertical scroll position into the slice of items that can be seen;
 * OnReLayout places those cells before each paint, and DoPaint draws them in two passes. Mouse and
 * key input go through HitTestRowItem and MoveItem into SelectedItem, which scrolls, commits text
 * to the commit target and runs actions. Items also round-trip through the user settings via
 * OnSaveConfigSetting, OnLoadConfigSetting and parseElement.
 */
#include "uicontrol/CListBoxUI.h"

#include "foundation/AttributeTable.h"
#include "foundation/Char16String.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/FrameworkHooks.h"
#include "framework/IdleDeletion.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "function/DebugLoger.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GImageIconInfo.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/ThemeColor.h"
#include "uicontrol/CNodeDataText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CListBoxUI)

namespace {

// Key codes that OnKeyDown compares wparam against.
constexpr UINT kKeyEnter = 13, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
// Item text is data: "&" is shown as typed.
constexpr unsigned kNoPrefix = 0x800;

// Null when there is no resource registry; otherwise whatever the registry returns for the name.
GImageIconInfo* IconByName(const TnStringA& name)
{
    CResourceGraphics* registry = ResourceGraphics();
    return registry ? registry->GetSGImageIconInfo(name) : nullptr;
}

// Case-insensitive match on "true" only, so "1" or "yes" count as false.
bool IsTrue(const TnStringA& value) { return value.compare_no_case("true") == 0; }

using Row = AttributeRow<CListBoxUI, const TnStringA&>;

// ShellAttribute tries these names first and passes unmatched ones to the base class. "cursel"
// takes an index or an item name; a name with no match gives -1, which SelectedItem treats as
// clearing the selection.
const Row kListBoxRows[] = {
    {"EnableCheckBox", [](CListBoxUI& l, const TnStringA& v) { l.ShowMultiCheckBoxFlag(IsTrue(v)); }},
    {"commit-textid", [](CListBoxUI& l, const TnStringA& v) { l.SetCommitNames(IsTrue(v)); }},
    {"height_item", [](CListBoxUI& l, const TnStringA& v) { l.SetRowHeight(v.toInt(true)); }},
    {"width_item", [](CListBoxUI& l, const TnStringA& v) { l.SetColWidth(v.toInt(true)); }},
    {"colCount", [](CListBoxUI& l, const TnStringA& v) { l.SetColCount(v.toInt(true)); }},
    {"Capacity", [](CListBoxUI& l, const TnStringA& v) { l.SetCapacity(v.toInt(true)); }},
    {"icon-check", [](CListBoxUI& l, const TnStringA& v) { l.SetCheckBoxImage(SelectState_Checked, IconByName(v)); }},
    {"icon-uncheck", [](CListBoxUI& l, const TnStringA& v) { l.SetCheckBoxImage(SelectState_Unchecked, IconByName(v)); }},
    {"icon-unknowcheck", [](CListBoxUI& l, const TnStringA& v) { l.SetCheckBoxImage(SelectState_Unknown, IconByName(v)); }},
    {"text-align",
     [](CListBoxUI& l, const TnStringA& v) {
         // The current format is passed in, so the parse edits it instead of starting from zero.
         unsigned format = l.GetItemTextAlign();
         UtilsString::ParseToAlign(format, v.c_str());
         l.SetItemTextAlign(format);
     }},
    {"interval", [](CListBoxUI& l, const TnStringA& v) { l.SetInterval(v.toInt(true)); }},
    {"cursel",
     [](CListBoxUI& l, const TnStringA& v) {
         l.SelectedItem(v.is_number() ? v.toInt(false) : l.GetNodeIndexWithName(v.c_str()), 0);
     }},
};

// Decimal digits of a count (1 for 0).
int DigitsOf(int count)
{
    // Counts by repeated division, for example 250 gives 3; zero and negative counts give 1.
    int digits = 1;
    for (; count >= 10; count /= 10)
        ++digits;
    return digits;
}

}  // namespace

// Front colours come from the theme here; ChangeThemeColors reloads them unless the parent's
// colours are used.
CListBoxUI::CListBoxUI() { m_frontColors = GetThemeColorStyle(ThemeNo(), kThemeFront); }

CListBoxUI::~CListBoxUI()
{
    // Runs before m_items is cleared, so the items are still present while settings are saved.
    SaveSettingConfig();
    m_items.clear();
}

// [SECTION] Items

template <class Map>
void CListBoxUI::remapIndices(Map map)
{
    // Applies the map to each of the three indices; -1 (none) is left as it is.
    for (int* index : {&m_selected, &m_hot, &m_rollback})
        if (*index >= 0)
            *index = map(*index);
}

int CListBoxUI::AddItem(std::shared_ptr<CNodeData> data, const char* name)
{
    // Appending also goes through the capacity reuse path in InsertItem.
    return InsertItem(GetCounts(), std::move(data), name);
}

int CListBoxUI::InsertItem(int index, std::shared_ptr<CNodeData> data, const char* name)
{
    const int count = GetCounts();
    // An out-of-range index is returned unchanged and nothing is inserted.
    if (index < 0 || index > count)
        return index;
    // Reuse starts only once count exceeds m_capacity, so with capacity 3 a fourth item is still
    // inserted and the fifth reuses the front.
    if (m_capacity > 0 && count > m_capacity) {
        // The first item takes the new content and moves to index - 1; those between move up.
        std::shared_ptr<CCheckBoxCell> reused = m_items.front();
        // Unchecks and clears the reused cell before the new data is set, so nothing of the old
        // item remains.
        RefillListItem(reused.get());
        reused->SetNotifyHandler(this);
        reused->SetNodeData(std::move(data));
        reused->SetName(name ? name : "");
        const int target = index > 0 ? index - 1 : 0;
        std::rotate(m_items.begin(), m_items.begin() + 1, m_items.begin() + target + 1);
        // The old front index becomes -1 because that item's content is gone; indices 1..target
        // shift down by one and the rest keep their values.
        remapIndices([target](int i) { return i == 0 ? -1 : i <= target ? i - 1 : i; });
    } else {
        auto cell = std::make_shared<CCheckBoxCell>(std::move(data));
        cell->SetNotifyHandler(this);
        cell->SetName(name ? name : "");
        m_items.insert(m_items.begin() + index, std::move(cell));
        // Indices at or after the insertion point shift up by one; for example a selection at 2
        // becomes 3 after inserting at 1.
        remapIndices([index](int i) { return i >= index ? i + 1 : i; });
    }
    // The prepaint message lays out again and clears this mark.
    m_relayoutMark = 1;
    return index;
}

int CListBoxUI::DeleteItem(int index)
{
    if (index < 0 || index >= GetCounts())
        return -1;
    m_items.erase(m_items.begin() + index);
    // The deleted index becomes -1 and later ones shift down; for example deleting 2 moves a
    // selection at 4 to 3.
    remapIndices([index](int i) { return i == index ? -1 : i > index ? i - 1 : i; });
    m_relayoutMark = 1;
    return index;
}

void CListBoxUI::Clear(int mark)
{
    m_items.clear();
    // Resets the indices directly, with no commit or action. mark 0 skips setting the relayout
    // flag.
    m_selected = m_rollback = m_hot = -1;
    if (mark)
        m_relayoutMark = 1;
}

int CListBoxUI::GetRowCounts() const
{
    const int count = GetCounts();
    // Rounds up: 7 items in 3 columns give 3 rows. A column count of 0 or less counts one item per
    // row.
    return m_colCount <= 0 ? count : (count + m_colCount - 1) / m_colCount;
}

CCheckBoxCell* CListBoxUI::GetListBoxItem(int index) const
{
    // Bounds-checked, so callers can pass -1 or a stale index and get null.
    return index >= 0 && index < GetCounts() ? m_items[size_t(index)].get() : nullptr;
}

CCheckBoxCell* CListBoxUI::GetListBoxItemByName(const char* name) const
{
    const int index = name ? GetNodeIndexWithName(name) : -1;
    return index >= 0 ? m_items[size_t(index)].get() : nullptr;
}

int CListBoxUI::GetNodeIndexWithName(const char* name) const
{
    // An empty name never matches, and the first match wins when names repeat.
    if (!name || !*name)
        return -1;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (std::strcmp(m_items[i]->Name().c_str(), name) == 0)
            return int(i);
    return -1;
}

// Items without node data are skipped; returns 1 at the first item whose data compares equal under
// the given mode.
int CListBoxUI::IsExist(const char* text, int mode) const
{
    for (const auto& item : m_items)
        if (item->GetNodeData() && item->GetNodeData()->Compare(text, mode) == 0)
            return 1;
    return 0;
}

int CListBoxUI::IsInVisibleView(int index)
{
    int first = 0, count = 0;
    // False when no items are visible, so nothing is in view then.
    return GetShowIndexRange(first, count) && index >= first && index < first + count;
}

void CListBoxUI::SelectedItem(int index, int silent)
{
    UIRun run(this);  // the target or the actions may delete this control: that waits for the setter
    // An out-of-range index means clearing the selection.
    if (index < 0 || index >= GetCounts())
        index = -1;
    // Reselecting the current item returns early, with no commit or action.
    if (index == m_selected)
        return;
    // A disabled target is refused and the current selection stays.
    if (index >= 0 && !(m_items[size_t(index)]->GetNodeState() & ItemState_Enable))
        return;
    m_selected = index;
    if (index >= 0) {
        // Scroll the item's row into view (rows counted from 1).
        int first = 0, count = 0;
        if (GetShowIndexRange(first, count)) {
            const int c = std::max<int>(m_colCount, 1), r = GetRowHeight(1);
            // For example, with 2 columns, first 4 and count 6: firstRow is 3 and endRow is 5.
            // Index 4 is row 3, so the scroll goes to 2*R. Index 9 is row 5, so the scroll goes to
            // 5*R minus the page. Rows equal to the edges also scroll, since they may be only
            // partly shown.
            const int row = index / c + 1, firstRow = first / c + 1;
            const int endRow = (first + count) / c + ((first + count) % c ? 1 : 0);
            if (row <= firstRow)
                SetScrollbarPos(2, (row - 1) * r);
            else if (row >= endRow)
                SetScrollbarPos(2, row * r - GetScrollbarPage(2));
        }
    }
    Refresh(0);
    // Commits even when silent; only the item's node action and TriggerAction are gated by silent.
    DoCommitText();
    if (!silent) {
        if (m_selected >= 0)
            m_items[size_t(m_selected)]->DoNodeAction();
        TriggerAction();
    }
    m_rollback = m_selected;
}

int CListBoxUI::SelectedItemByName(const char* name, int silent)
{
    // Returns 1 whenever the name is found, even if SelectedItem then refuses a disabled item.
    const int index = name ? GetNodeIndexWithName(name) : -1;
    if (index < 0)
        return 0;
    SelectedItem(index, silent);
    return 1;
}

void CListBoxUI::TriggerActionItem(int index)
{
    // Runs the item's action object directly, without selecting it or committing text.
    if (CCheckBoxCell* item = GetListBoxItem(index))
        if (auto action = item->ActionOfNode())
            action->DoAction();
}

void CListBoxUI::ShowMultiCheckBox(bool show)
{
    // Hiding unchecks every item, so the checked states are lost; ShowMultiCheckBoxFlag keeps
    // them.
    if (uint8_t(show) == m_checkBoxes)
        return;
    m_checkBoxes = show;
    if (!show)
        for (const auto& item : m_items)
            item->SetCheckState(SelectState_Unchecked);
    Refresh(0);
}

int CListBoxUI::SetCheckedState(int index, SelectState state)
{
    // Returns 0 when check boxes are off, the index is invalid or the state is already set. This
    // method neither repaints nor commits.
    CCheckBoxCell* item = m_checkBoxes ? GetListBoxItem(index) : nullptr;
    if (!item || item->CheckState() == state)
        return 0;
    item->SetCheckState(state);
    return 1;
}

bool CListBoxUI::IsCheckedState(int index) const
{
    CCheckBoxCell* item = GetListBoxItem(index);
    return item && item->CheckState() == SelectState_Checked;
}

void CListBoxUI::RefillListItem(CCheckBoxCell* cell)
{
    if (!cell)
        return;
    // Used when a cell is reused past the capacity.
    cell->SetCheckState(SelectState_Unchecked);
    cell->Clear();
}

void CListBoxUI::SetCheckBoxImage(int state, GImageIconInfo* image)
{
    // Slots 0 to 2 are chosen by check state in DoPaint; any other state is ignored.
    if (state >= 0 && state <= 2)
        m_checkImages[state] = image;
}

void CListBoxUI::SetEditCtrlUI(CControlUI* control)
{
    // Reparents only when needed; a null control just clears the editor.
    if (control && control->GetParent() != this)
        ChangeParent(control, this, nullptr);
    m_editor = control;
}

void CListBoxUI::hideEditor()
{
    // Called on scrolling and on clicks on items; a hidden editor is left alone.
    if (m_editor && m_editor->IsVisible())
        m_editor->ShowControl(false, true);
}

void CListBoxUI::DoCommitText()
{
    ICommitTarget* target = GetCommitTarget();
    if (!target)
        return;
    TnStringA text;
    // In check-box mode the selection is ignored: the target is cleared, then gets one item for
    // each checked cell in list order.
    if (m_checkBoxes) {
        target->OnSummitTarget(COMMIT_CLEAR, nullptr);
        for (const auto& item : m_items) {
            if (item->CheckState() != SelectState_Checked)
                continue;
            // Reset per item so an item without data commits empty text rather than the previous
            // item's text.
            text = "";
            if (item->GetNodeData())
                item->GetNodeData()->NodeDataToEditor(text);
            target->OnSummitTarget(COMMIT_ITEM, text.c_str());
        }
        return;
    }
    // Without check boxes, nothing is committed when there is no selection.
    CCheckBoxCell* item = GetListBoxItem(m_selected);
    if (!item)
        return;
    // Commits the item's name in place of its editor text when names are to be committed.
    if (m_commitNames)
        text = item->Name();
    else if (item->GetNodeData())
        item->GetNodeData()->NodeDataToEditor(text);
    target->OnSummitTarget(COMMIT_TEXT, text.c_str());
}

void CListBoxUI::MoveItem(int delta)
{
    const int count = GetCounts();
    if (delta == 0 || count == 0)
        return;
    // With no selection, forward moves start from -1 and backward moves from count. So delta 1
    // lands on 0, and delta -1 on the last item of 5, which is 4.
    const int start = m_selected >= 0 ? m_selected : delta <= 0 ? count : -1;
    // Clamped to 0..count-1; a disabled target leaves the selection where it was.
    SelectedItem(std::max(0, std::min(start + delta, count - 1)), 0);
}

// [SECTION] Texts

TnStringA CListBoxUI::GetControlText()
{
    // Falls back to the control's own text when nothing is selected.
    CCheckBoxCell* item = GetListBoxItem(m_selected);
    if (!item)
        return m_text;
    TnStringA text;
    if (item->GetNodeData())
        item->GetNodeData()->NodeDataToEditor(text);
    return text;
}

void CListBoxUI::GetControlValueText(BasicStringBufferA& out)
{
    CCheckBoxCell* item = GetListBoxItem(m_selected);
    if (!item) {
        CScrollAreaUI::GetControlValueText(out);
        return;
    }
    // A named item reports its name; an unnamed one reports its data's editor text.
    if (!item->Name().is_empty()) {
        out.append(item->Name().c_str());
        return;
    }
    TnStringA text;
    if (item->GetNodeData())
        item->GetNodeData()->NodeDataToEditor(text);
    out.append(text.c_str());
}

void CListBoxUI::SetControlValueText(const TnStringA& text)
{
    // Exact, case-sensitive names. Every match is selected in turn, each selection committing and
    // running actions, so with duplicates the last one wins.
    for (int i = 0; i < GetCounts(); ++i)
        if (std::strcmp(m_items[size_t(i)]->Name().c_str(), text.c_str()) == 0)
            SelectedItem(i, 0);
}

// [SECTION] Geometry

void CListBoxUI::SetRowHeight(int height)
{
    // Values of 0 or less are ignored; larger values are capped to fit the int16 field.
    if (height > 0)
        m_rowHeight = int16_t(std::min(height, 32767));
}

// Negative widths become 0, which means the automatic width.
void CListBoxUI::SetColWidth(int width) { m_colWidth = std::clamp(width, 0, 32767); }

void CListBoxUI::SetColCount(int count)
{
    if (count > 0)
        m_colCount = int16_t(std::min(count, 32767));
}

void CListBoxUI::SetInterval(int interval)
{
    // Negative values are ignored and values are capped at 10000.
    if (interval >= 0)
        m_interval = std::min(interval, 10000);
}

int CListBoxUI::GetRowHeight(int scaled) const
{
    // For example, height 30 and interval 2 give a pitch of 34; at scale 1.5 that is int(51.0),
    // which is 51.
    const int pitch = m_rowHeight + 2 * m_interval;
    return scaled == 1 ? int(get_system_point_dpi_scale() * pitch) : pitch;
}

int CListBoxUI::GetColWidth(int scaled) const
{
    // Unscaled callers get the stored value, including 0 for automatic.
    if (scaled != 1)
        return m_colWidth;
    if (m_colWidth > 0)
        return int(get_system_point_dpi_scale() * m_colWidth);
    // The automatic width shares m_width among the columns minus both intervals. For example, 300
    // wide, 3 columns and interval 5 give 90. It can go negative, which LayoutAdaptWidth checks
    // for.
    return m_width / std::max<int>(m_colCount, 1) - 2 * m_interval;
}

int CListBoxUI::GetPaddingLeft() const
{
    // Bit 0x2 puts the grid against the right edge and is tested before 0x1, which centres it;
    // neither bit keeps it at the left.
    if (m_itemAlign & 0x2)
        return m_rect.right - GetRowWidth();
    if (m_itemAlign & 0x1)
        return int((double(m_rect.left) + m_rect.right - GetRowWidth()) * 0.5);
    return m_rect.left;
}

int CListBoxUI::GetRowWidth() const
{
    // Widened so that pitch times column count cannot overflow before ClampCoord.
    const long long pitch = static_cast<long long>(GetColWidth(1)) + 2 * m_interval;
    return UtilsMath::ClampCoord(pitch * std::max<int>(m_colCount, 1));
}

bool CListBoxUI::GetShowIndexRange(int& first, int& count)
{
    const int items = GetCounts();
    const int r = GetRowHeight(1);
    // False for an empty list, zero height or zero pitch, so callers skip drawing and layout.
    if (items == 0 || m_height <= 0 || r <= 0)
        return false;
    const int c = std::max<int>(m_colCount, 1), v = std::max(0, GetScrollbarPos(2));
    // Starts at the beginning of the first row touched by the scroll. For example, R 34, 2 columns
    // and scroll 50 give first 2.
    first = (v / r) * c;
    // Rows from the top of the content through the last one partly shown: (100 + 50 + 33) / 34
    // gives 5 for a height of 100.
    const int rows = (m_height + v + r - 1) / r;
    // Capped at the item count and measured from first, so 7 items give count 5. It goes to 0 or
    // below when scrolled past the end.
    count = int(std::min<int64_t>(int64_t(c) * rows, items)) - first;
    return count > 0;
}

void CListBoxUI::OnReLayout()
{
    const int r = GetRowHeight(1);
    // The scroll range is the full content height, set even when nothing is laid out below.
    SetScrollbarRange(2, 0, r * GetRowCounts());
    int first = 0, count = 0;
    const int v = GetScrollbarPos(2);
    if (v < 0 || m_items.empty() || r <= 0 || !GetShowIndexRange(first, count))
        return;
    const double s = get_system_point_dpi_scale();
    const int n = std::max<int>(m_colCount, 1), w = GetColWidth(1), x0 = GetPaddingLeft();
    const int m = int(s * m_interval), h = int(s * m_rowHeight);
    const int checkWidth = int(std::lround(s * 15)), checkOffset = int(std::lround(s * 4));
    // Starts above the top by the part of the row scrolled off: scroll 50 and R 34 put y0 at top -
    // 16.
    int y0 = m_rect.top - v % r;
    for (int i = first; i < first + count; ++i) {
        const int column = i % n;
        // Each column advances by the width plus two scaled intervals, with one interval before
        // the cell.
        const int x = UtilsMath::ClampCoord(static_cast<long long>(w + 2 * m) * column + x0 + m), y = y0 + m;
        CCheckBoxCell* item = m_items[size_t(i)].get();
        item->SetRect(x, y, w, h);
        // A scaled 15-wide box inset by 4 from the cell's left, as tall as the cell.
        item->SetCheckBoxRect(x + checkOffset, y, checkWidth, h);
        // first is a multiple of n, so rows begin at column 0 and y0 advances after the last
        // column.
        if (column == n - 1)
            y0 += r;
    }
}

int CListBoxUI::HitTestRowItem(POINT point)
{
    const int w = GetColWidth(1), x0 = GetPaddingLeft(), r = GetRowHeight(1);
    if (w <= 0 || r <= 0 || point.x < x0)
        return -1;
    const int pitch = w + 2 * m_interval;
    // For example, x0 10, width 90 and interval 5 give a pitch of 100, so x 215 falls in column 2.
    const int column = (point.x - x0) / pitch;
    if (column >= m_colCount)
        return -1;
    const int top = m_rect.top - GetScrollbarPos(2);
    if (point.y < top)
        return -1;
    const int row = (point.y - top) / r;
    // With an interval set, points in the gaps around a cell hit nothing.
    if (m_interval > 0) {
        const RECT item{x0 + m_interval + column * pitch, top + row * r + m_interval,
                        x0 + m_interval + column * pitch + w, top + row * r + m_interval + r};
        if (!UtilsRect::PointInRect(&item, point))
            return -1;
    }
    // Widened so the row times the column count cannot overflow; points below the last item give
    // an index past count and return -1.
    const int64_t index = int64_t(column) + int64_t(row) * m_colCount;
    return index >= 0 && index < GetCounts() ? int(index) : -1;
}

// The parameter is ignored; the height is every row's pitch.
int CListBoxUI::LayoutAdaptHeight(int) { return GetRowHeight(1) * GetRowCounts(); }

// Reports 0 when the automatic column width comes out negative.
int CListBoxUI::LayoutAdaptWidth(int) { return GetColWidth(1) < 0 ? 0 : GetRowWidth(); }

void CListBoxUI::OnCreate()
{
    CScrollAreaUI::OnCreate();
    // The scroll bar is placed for the client rect after the base class has created the control.
    RECT client = GetControlClientRect();
    UpdateScrollBarPostion(&client);
}

void CListBoxUI::OnControlSize()
{
    // Scroll bars are placed first, then the base class resizes, then the cells are placed for the
    // new size.
    RECT client = GetControlClientRect();
    UpdateScrollBarPostion(&client);
    CScrollAreaUI::OnControlSize();
    OnReLayout();
}

// [SECTION] Input

void CListBoxUI::refreshItem(int index)
{
    // Repaints just that cell; -1 and stale indices do nothing, so the hot index can be passed as
    // is.
    if (CCheckBoxCell* item = GetListBoxItem(index)) {
        RECT area = item->CellRect();
        RefreshRect(&area);
    }
}

CControlUI* CListBoxUI::HitTestControl(POINT point)
{
    // Child controls found by the base class, such as the editor, take priority over items.
    CControlUI* hit = CScrollAreaUI::HitTestControl(point);
    if (hit != this)
        return hit;
    CCheckBoxCell* item = GetListBoxItem(HitTestRowItem(point));
    // An item's data may expose an inner control under the point; otherwise the list itself is
    // hit.
    if (item && item->GetNodeData())
        if (CControlUI* inner = item->GetNodeData()->HitTestCellControl(point))
            return inner;
    return this;
}

int CListBoxUI::OnVSCrollBar(WPARAM wparam, LPARAM lparam)
{
    // A zero lparam is not handled and reports 0.
    if (lparam == 0)
        return 0;
    CScrollAreaUI::OnVSCrollBar(wparam, lparam);
    hideEditor();
    Refresh(0);
    return 1;
}

int CListBoxUI::OnMouseMove(WPARAM wparam, LPARAM lparam)
{
    const int index = HitTestRowItem(UIUnpackPoint(lparam));
    // Both the old and new hot cells repaint so the highlight moves.
    if (index != m_hot) {
        const int previous = m_hot;
        m_hot = index;
        refreshItem(previous);
        refreshItem(index);
    }
    return CScrollAreaUI::OnMouseMove(wparam, lparam);
}

int CListBoxUI::OnMouseLeave(WPARAM wparam, LPARAM lparam)
{
    // Clears the highlight when the pointer leaves the list.
    if (m_hot >= 0) {
        refreshItem(m_hot);
        m_hot = -1;
    }
    return CScrollAreaUI::OnMouseLeave(wparam, lparam);
}

int CListBoxUI::OnLButtonDown(WPARAM wparam, LPARAM lparam)
{
    int first = 0, count = 0;
    // Returns without passing the press to the base class when nothing is visible or the click
    // misses the items.
    if (m_items.empty() || !GetShowIndexRange(first, count))
        return 1;
    const POINT pt = UIUnpackPoint(lparam);
    const int index = HitTestRowItem(pt);
    if (index < 0)
        return 0;
    CCheckBoxCell* item = m_items[size_t(index)].get();
    // A click in the box toggles checked and unchecked, while an unknown state stays unknown; it
    // neither selects nor commits.
    if (m_checkBoxes && item->PtInCheckBox(pt)) {
        const SelectState now = item->CheckState();
        SetCheckedState(index, now == SelectState_Unchecked ? SelectState_Checked
                               : now == SelectState_Checked ? SelectState_Unchecked
                                                            : now);
        refreshItem(index);
        return 1;
    }
    // Selecting commits and runs actions before the base class sees the press.
    SelectedItem(index, 0);
    hideEditor();
    return CScrollAreaUI::OnLButtonDown(wparam, lparam);
}

int CListBoxUI::OnLButtonUp(WPARAM wparam, LPARAM lparam)
{
    // A release beside the items (one whose press opened the drop-down this list shows in, say)
    // chooses nothing.
    const POINT point = UIUnpackPoint(lparam);
    // This commits a second time after the press has already committed through SelectedItem.
    if (UtilsRect::PointInRect(&m_rect, point) && HitTestRowItem(point) >= 0)
        DoCommitText();
    return CScrollAreaUI::OnLButtonUp(wparam, lparam);
}

int CListBoxUI::OnKeyDown(WPARAM wparam, LPARAM)
{
    // Up and Down move by a whole row of the grid; Left and Right move by one item.
    const int columns = std::max<int>(m_colCount, 1);
    switch (wparam) {
    case kKeyEnter:
        // Enter commits and runs the list's action but not the item's node action; every key
        // returns 1 without the base class.
        DoCommitText();
        TriggerAction();
        break;
    case kKeyLeft:
        MoveItem(-1);
        break;
    case kKeyUp:
        MoveItem(-columns);
        break;
    case kKeyRight:
        MoveItem(1);
        break;
    case kKeyDown:
        MoveItem(columns);
        break;
    default:
        break;
    }
    return 1;
}

int CListBoxUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_CHILD_DELEGATE:
        // Detaches the control passed in wparam from the UI tree when both parameters are set.
        if (lparam && wparam)
            reinterpret_cast<CControlUI*>(wparam)->BreakAwayUITree();
        break;
    case UIMSG_PREPAINT:
        // Cells are placed again before every paint, so the scroll position and size are always
        // current.
        OnReLayout();
        m_relayoutMark = 0;
        break;
    case UIMSG_LANGUAGE_CHANGED:
        // Forwarded to each item's node data; items without data are skipped.
        for (const auto& item : m_items)
            if (item->GetNodeData())
                item->GetNodeData()->OnTranslateLanguage();
        break;
    default:
        break;
    }
    return CScrollAreaUI::OnMessageHandler(message, wparam, lparam);
}

// [SECTION] Painting

int CListBoxUI::DoPaint(ISurface* surface, RECT* rect)
{
    // Returns 0 only for an empty list or a null surface.
    if (m_items.empty() || !surface)
        return 0;
    int first = 0, count = 0;
    if (!GetShowIndexRange(first, count))
        return 1;
    const int end = first + count;
    // Pass 1: interval backgrounds.
    const size_t colours = m_intervalColours.size();
    // Stripes need at least two colours and cycle by absolute index, so each item keeps its colour
    // while scrolling.
    if (colours >= 2)
        for (int i = first; i < end; ++i) {
            CCheckBoxCell* item = m_items[size_t(i)].get();
            const RECT area = item->CellRect();
            if ((item->GetNodeState() & ItemState_Visible) && (!rect || UtilsRect::IsRectIntersect(&area, rect)))
                surface->FillRect(area, GColor(m_intervalColours[size_t(i) % colours]));
        }
    // Pass 2: fills, check boxes and content.
    const double scale = get_system_point_dpi_scale();
    // A scaled copy is used for the fills; the clip path below uses the unscaled radius.
    RoundRectRadius radius = m_itemRadius;
    for (int16_t* v : {&radius.leftTopX, &radius.leftTopY, &radius.rightTopX, &radius.rightTopY,
                       &radius.rightBottomX, &radius.rightBottomY, &radius.leftBottomX, &radius.leftBottomY})
        *v = int16_t(*v * scale);
    const bool rounded = !is_round_rect_radius_empty(&m_itemRadius);
    const bool enabled = IsEnabled();
    const int status = GetPaintStatus(true);
    for (int i = first; i < end; ++i) {
        CCheckBoxCell* item = m_items[size_t(i)].get();
        RECT area = item->CellRect();
        if (rect && !UtilsRect::IsRectIntersect(&area, rect))
            continue;
        // Cells wholly above or below the list are skipped.
        if (area.bottom < m_rect.top || area.top > m_rect.bottom)
            continue;
        // The fills are inset by one pixel on each side.
        area.left += 1;
        area.right -= 1;
        uint32_t colour = m_textColors.normal;
        if (i == m_selected) {
            surface->FillRoundRect(area, radius, GColor(m_frontColors.selected));
            colour = m_textColors.selected;
        } else if (i == m_hot) {
            surface->FillRoundRect(area, radius, GColor(m_frontColors.highlight));
        }
        if (m_checkBoxes) {
            const RECT box = item->CheckBoxRect();
            const SelectState state = item->CheckState();
            GImageIconInfo* image = state >= 0 && state <= 2 ? m_checkImages[state] : nullptr;
            if (image)
                image->DoPaintImageRect(surface, unsigned(status), box, 1.0, 1.0);
            else
                surface->DrawCheckBox(box, GColor(m_frontColors.normal), unsigned(state), 8);
            // Content starts 3 pixels right of the box.
            area.left = box.right + 3;
        }
        // Disabled text colour overrides the selected colour.
        if (!enabled || !(item->GetNodeState() & ItemState_Enable))
            colour = m_textColors.disable;
        GPathInlineStorage<64> outline;
        PathTransInfo clip;
        PathTransInfo* trans = nullptr;
        if (rounded) {
            GPathStorage::build_radius_border_path(&outline, item->CellRect(), m_itemRadius, 0, 0);
            clip.path = &outline;
            trans = &clip;
        }
        // Item text is drawn with its ampersands shown as typed.
        item->OnDrawNodeCell(surface, 0, area, colour, m_itemTextFormat | kNoPrefix, trans);
    }
    return 1;
}

// [SECTION] Attributes, layout files and settings

void CListBoxUI::ChangeThemeColors(int theme)
{
    CScrollAreaUI::ChangeThemeColors(theme);
    // A control using its parent's foreground keeps its colours.
    if (!(m_flags & UseParColorFg))
        m_frontColors = GetThemeColorStyle(theme, kThemeFront);
}

void CListBoxUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (ApplyAttribute(kListBoxRows, *this, name.c_str(), value))
        return;
    CScrollAreaUI::ShellAttribute(name, value);
}

void CListBoxUI::OnParseItemData(XMLItemA* item)
{
    // Child items whose label stristr matches "element" become list items; the rest go to the base
    // class.
    if (item && stristr(item->LabelPair().first.c_str(), "element", 0))
        parseElement(item, false);
    else
        CScrollAreaUI::OnParseItemData(item);
}

// Settings are the user's file: they give content and names, never scripts or repetitions.
void CListBoxUI::parseElement(XMLItemA* item, bool fromSettings)
{
    TnStringA className, name, command;
    item->FindAttribute("class", className);
    item->FindAttribute("textid", name);
    // Settings always give one copy. A repeat of zero or less adds nothing, and values above
    // kMaxRepeat are cut and logged.
    int repeat = fromSettings ? 1 : item->FindAttributeInt("repeat", 1);
    if (repeat > kMaxRepeat) {
        DebugLoger(__FILE__, __LINE__, "TNC::CListBoxUI::OnParseItemData", true)
            .printA("repeat %d on <%s> cut to %d", repeat, item->LabelPair().first.c_str(), kMaxRepeat);
        repeat = kMaxRepeat;
    }
    const bool hasCommand = !fromSettings && item->FindAttribute("cmd", command);
    // SpendLayoutWork can end the loop before all copies are made.
    for (int copy = 0; copy < repeat && SpendLayoutWork(1); ++copy) {
        // The class attribute picks the node data type.
        AddItem(CreateItemNodeData(item, className, this), name.c_str());
        // back() is the new cell in both InsertItem paths: appending past the capacity reuses the
        // front into the last slot.
        CCheckBoxCell* cell = m_items.back().get();
        // Every attribute of the element, class and textid included, is passed to the cell.
        for (unsigned a = 0; a < item->AttrbuteCount(); ++a) {
            const TnStringPairA& pair = item->AttrbuteTextPair(a);
            cell->ShellNodeCellAttribute(pair.first, pair.second);
        }
        // Scripts come from layout files only, never from settings.
        if (hasCommand)
            cell->SetSyntaxAst(command.c_str());
    }
}

// The "data" array an earlier save left is emptied and filled again, so a load reads the
// latest items.
void CListBoxUI::OnSaveConfigSetting(XMLItemA* node)
{
    if (!node)
        return;
    XMLItemA* data = node->FindChildByName("data", 0);
    if (data)
        data->ReleaseChild();
    else
        data = node->AppendChild("data", "", XMLItemKind_Array, 1);
    if (!data)
        return;
    // Items without data are not saved. Each saved item is an unnamed object wrapping one
    // "element" object.
    for (const auto& item : m_items) {
        if (!item->GetNodeData())
            continue;
        XMLItemA* entry = data->AppendChild("", "", XMLItemKind_Object, 1);
        XMLItemA* element = entry ? entry->AppendChild("element", "", XMLItemKind_Object, 1) : nullptr;
        if (!element)
            continue;
        item->GetNodeData()->OnSaveConfigSetting(element);
        // textid is written after the data's own settings.
        if (!item->Name().is_empty())
            element->SetAttribute("textid", item->Name());
    }
}

void CListBoxUI::OnLoadConfigSetting(XMLItemA* node)
{
    XMLItemA* data = node ? node->FindChildByName("data", 0) : nullptr;
    // Without a "data" child the current items are kept.
    if (!data)
        return;
    // Clearing also drops the selection, with no commit or action.
    Clear(1);
    for (XMLItemA* child = data->FirstChild(); child; child = child->NextSibling()) {
        // Accepts the saved form, an unnamed wrapper holding the element, and also a bare element.
        XMLItemA* element = child->LabelPair().first.is_empty() ? child->FirstChild() : child;
        if (element && stristr(element->LabelPair().first.c_str(), "element", 0))
            parseElement(element, true);
    }
    Refresh(0);
}

// [SECTION] Text output

void CListBoxUI::PrintToFile(FILE* file, const char* prefix, int columns)
{
    if (!file)
        return;
    if (!prefix)
        prefix = "";
    const int count = GetCounts();
    std::fprintf(file, "%s%s(%s):size=%d\n", prefix, GetObjectClassName(), m_name.c_str(), count);
    char numberFormat[16];
    // The number width is the digit count of count, so 250 items give "%3d ".
    std::snprintf(numberFormat, sizeof numberFormat, "%%%dd ", DigitsOf(count));
    std::vector<std::string> texts(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        char buffer[128];
        BasicStringBufferA text(buffer, int(sizeof buffer));
        if (m_items[size_t(i)]->GetNodeData())
            m_items[size_t(i)]->GetNodeData()->GetPrintText(text);
        texts[size_t(i)] = text.c_str();
    }
    // One item per line when columns is below 2 or exceeds the item count; there the prefix comes
    // after the number.
    if (columns < 2 || count < columns) {
        for (int i = 0; i < count; ++i) {
            std::fprintf(file, numberFormat, i + 1);
            std::fprintf(file, "%s%s\n", prefix, texts[size_t(i)].c_str());
        }
        return;
    }
    std::vector<std::string> columnFormats(static_cast<size_t>(columns));
    for (int j = 0; j < columns; ++j) {
        // Each column is at least 10 wide, widened to its longest text.
        size_t width = 10;
        for (int i = j; i < count; i += columns)
            width = std::max(width, texts[size_t(i)].size());
        columnFormats[size_t(j)] = "%-" + std::to_string(width) + "s ";
    }
    // Rows of the given width, each starting with the prefix; 5 items in 2 columns print as 1-2,
    // 3-4, then 5.
    for (int i = 0; i < count; i += columns) {
        std::fputs(prefix, file);
        for (int j = 0; j < columns && i + j < count; ++j) {
            std::fprintf(file, numberFormat, i + j + 1);
            std::fprintf(file, columnFormats[size_t(j)].c_str(), texts[size_t(i + j)].c_str());
        }
        std::fputs("\n", file);
    }
}

}  // namespace TNC
