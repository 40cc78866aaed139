/*
 * Wraps a CListBoxUI drop-down in a combo. Item calls are forwarded to m_list, which
 * OnCreateDropUI sets, and return -1, 0 or null while there is no list. Attributes select items by
 * name or index; an index can wait in m_pendingSel until the items are parsed. With check boxes,
 * the list's commits rebuild the text as a comma-separated list, and closing the drop-down fires
 * SelectChange when that text changed. UIMSG_DROP_QUERYSIZE is answered by QueryDropSize, which
 * chooses a column count and a height from the screen's work area.
 */
#include "uicontrol/CComboListUI.h"

#include "foundation/UtilsStringSplit.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"
#include "uicontrol/CListBoxUI.h"
#include "uicontrol/CNodeDataText.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CComboListUI)

namespace {

// True only for a non-empty run of decimal digits. "12" passes, while "", "-1" and "1a" fail.
bool IsIndexText(const char* text)
{
    if (!text || !*text)
        return false;
    for (const char* p = text; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

}  // namespace

// [SECTION] Items

int CComboListUI::AddItem(std::shared_ptr<CNodeData> data, const char* name)
{
    return m_list ? m_list->AddItem(std::move(data), name) : -1;
}

int CComboListUI::InsertItem(int index, std::shared_ptr<CNodeData> data, const char* name)
{
    return m_list ? m_list->InsertItem(index, std::move(data), name) : -1;
}

int CComboListUI::DeleteItem(int index) { return m_list ? m_list->DeleteItem(index) : -1; }

int CComboListUI::GetCounts() const { return m_list ? m_list->GetCounts() : 0; }

int CComboListUI::GetCurSel() const { return m_list ? m_list->GetSelectedSel() : -1; }

TnStringA CComboListUI::GetCurSelDataValue() const
{
    // The selected cell's Name is the item's value. Without a list or a selection the result is an
    // empty string.
    CCheckBoxCell* cell = m_list ? m_list->GetListBoxItem(m_list->GetSelectedSel()) : nullptr;
    return cell ? TnStringA(cell->Name()) : TnStringA();
}

CCheckBoxCell* CComboListUI::GetNodeCell(const char* name) const
{
    return m_list ? m_list->GetListBoxItemByName(name) : nullptr;
}

CCheckBoxCell* CComboListUI::GetNodeCellByPos(int index) const
{
    return m_list ? m_list->GetListBoxItem(index) : nullptr;
}

std::shared_ptr<CNodeData> CComboListUI::GetNodeDataByPos(int index) const
{
    // Bounds are checked here, unlike GetNodeCellByPos, which leaves the index to the list.
    if (!m_list || index < 0 || index >= m_list->GetCounts())
        return nullptr;
    return m_list->GetNodeData(index);
}

void CComboListUI::GetNodeTextID(int index, TnStringA& out) const
{
    if (CCheckBoxCell* cell = GetNodeCellByPos(index))
        out = TnStringA(cell->Name());
}

int CComboListUI::SetCurSel(int index, int silent)
{
    // Returns the index on success and -1 for a missing list or an index out of range.
    if (!m_list || index < 0 || index >= m_list->GetCounts())
        return -1;
    m_list->SelectedItem(index, silent);
    return index;
}

int CComboListUI::SetCurSelByName(const char* name, int silent)
{
    // A null or empty name returns 0 before the list is asked.
    if (!name || !*name)
        return 0;
    return m_list ? m_list->SelectedItemByName(name, silent) : -1;
}

void CComboListUI::ResetContent()
{
    // The column count is reset even without a list.
    m_colCount = 1;
    if (!m_list)
        return;
    m_list->Clear(1);
    m_list->SetColCount(1);
}

int CComboListUI::SetItemHeight(int height)
{
    // Converts the height by dividing it by the DPI scale. For example, 36 at scale 1.5 sets rows
    // of 24. The argument is returned unchanged, including when it is not positive.
    if (height > 0 && m_list)
        m_list->SetRowHeight(int(height / get_system_point_dpi_scale()));
    return height;
}

void CComboListUI::DoRollBack()
{
    if (m_list)
        m_list->DoRollBack();
}

void CComboListUI::TriggerCurselAction()
{
    // Runs the action of the selected row. The list receives the selection as it is, including
    // when nothing is selected.
    if (m_list)
        m_list->TriggerActionItem(m_list->GetSelectedSel());
}

// [SECTION] Control overrides

bool CComboListUI::IsCheckList() const { return m_list && m_list->IsMultiCheckBox(); }

// With check boxes the list sends COMMIT_CLEAR and one COMMIT_ITEM per checked item on every
// change: the text follows them and the drop-down stays open.
void CComboListUI::OnSummitTarget(FourCode code, const char* text)
{
    if (IsCheckList() && (code == COMMIT_CLEAR || code == COMMIT_ITEM)) {
        // COMMIT_CLEAR starts a new round and each COMMIT_ITEM appends. For example, clear, "A",
        // "B" gives "A, B".
        if (code == COMMIT_CLEAR)
            m_checkedTexts.clear();
        else if (text) {
            if (!m_checkedTexts.empty())
                m_checkedTexts += ", ";
            m_checkedTexts += text;
        }
        SetEditText(m_checkedTexts.c_str(), 0);
        Refresh(0);
        return;
    }
    // Other codes, and every code for a list without check boxes, are handled by the combo base.
    CComboBaseUI::OnSummitTarget(code, text);
}

// The list was sized to the drop-down only now: its selected row scrolls to the top (as far as
// the list lets it), or the list to its start.
void CComboListUI::OnDropOpened()
{
    if (!m_list)
        return;
    // The list is laid out before and after scrolling, so the row height and the scroll range are
    // current. For example, with row 7 selected in three columns, the scroll goes to row 2 times
    // the row height.
    m_list->OnReLayout();
    const int selected = m_list->GetSelectedSel();
    const int row = selected >= 0 ? selected / std::max<int>(1, m_list->GetColCount()) : 0;
    m_list->SetScrollbarPos(2, row * m_list->GetRowHeight(1));
    m_list->OnReLayout();
    m_list->Refresh(0);
}

void CComboListUI::OnDropClosed()
{
    // Lists without check boxes leave closing to the base behaviour.
    if (!IsCheckList())
        return;
    TnStringA now;
    GetEditText(now);
    // The selection change fires only when the joined text differs from m_textAtOpen.
    if (m_textAtOpen != now.c_str())
        SelectChange();
}

void CComboListUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("DropBgColor") == 0)
        return;  // taken and not used: the list paints its own background
    if (name.compare_no_case("HasTripe") == 0 || name.compare_no_case("EnableCheckBox") == 0 ||
        name.compare_no_case("commit-textid") == 0) {
        if (m_list)
            m_list->ShellAttribute(name, value);
        return;
    }
    if (name.compare_no_case("cursel") == 0) {
        // A name match wins. Only a value that names no item is tried as an index.
        if (!m_list || m_list->SelectedItemByName(value.c_str(), 0))
            return;
        if (IsIndexText(value.c_str())) {
            // The index is kept until OnParseItemData, because items parsed later may not exist
            // yet. It is selected silently when the combo is already running an action.
            m_pendingSel = value.toInt(false);
            m_list->SelectedItem(m_pendingSel, IsHasControlFlags(InTriggerAction) ? 1 : 0);
        }
        return;
    }
    if (name.compare_no_case("option-list") == 0) {
        std::vector<std::pair<std::string, std::string>> pairs;
        UtilsString::SplitAttribute(value.c_str(), pairs, ',');
        // A value that yields no pairs leaves the existing items in place.
        if (pairs.empty())
            return;
        ResetContent();
        for (const auto& pair : pairs)
            AddItem(std::make_shared<CNodeDataText>(TnStringA(pair.first.c_str())), pair.second.c_str());
        return;
    }
    CComboBaseUI::ShellAttribute(name, value);
}

void CComboListUI::OnParseItemData(XMLItemA* item)
{
    if (!m_list)
        return;
    m_list->OnParseItemData(item);
    // The pending index is cleared only once it selects a row. An index still out of range keeps
    // waiting for the next parse.
    if (m_pendingSel >= 0 && SetCurSel(m_pendingSel, 0) >= 0)
        m_pendingSel = -1;
}

void CComboListUI::OnCreate()
{
    CComboBaseUI::OnCreate();
    // The rows take the combo's height, converted by SetItemHeight.
    SetItemHeight(Height());
}

void CComboListUI::OnControlSize()
{
    // The items follow the edit's horizontal alignment, on one line, vertically centred.
    if (m_list)
        m_list->SetItemTextAlign((GetTextAlign() & 0x3) | 0x8024);
    CComboBaseUI::OnControlSize();
    // The rows follow the combo's height again after every resize.
    SetItemHeight(Height());
}

CControlUI* CComboListUI::OnCreateDropUI(IManageHandler* manager)
{
    auto* list = new CListBoxUI();
    if (!list->Create(manager, "", "", 0, 0, 0, 10, 10, nullptr, 0)) {
        delete list;
        return nullptr;
    }
    // The list is kept for all the forwarding calls above.
    m_list = list;
    return list;
}

// Columns when the rows do not fit the room below (or, with less than three rows below, above):
// as many as the room beside the combo holds, at most three. The height is then cut to the larger
// room, so the drop-down never leaves the work area and the list scrolls instead.
void CComboListUI::QueryDropSize(SIZE* size)
{
    IManageHandler* manager = GetManagerUI();
    if (!size || !m_list || !manager)
        return;
    POINT origin{0, 0};
    manager->ClientPointToScreen(&origin);
    // The range is inset 2 on each side and turned into screen coordinates through the manager's
    // origin.
    const int left = origin.x + m_rect.left + 2, right = origin.x + m_rect.right - 2;
    const int top = origin.y + m_rect.top, height = m_rect.bottom - m_rect.top;
    const int w = std::max(1, right - left);
    const int rowPitch = std::max(1, m_list->GetRowHeight(1));
    RECT work{0, 0, 0, 0};
    manager->OnMessageHandler(UIMSG_GET_WORKAREA, reinterpret_cast<WPARAM>(&work), 0);
    // A combo whose manager has no window (an off-screen picture) asks the drop-down's window.
    if (work.right <= work.left || work.bottom <= work.top)
        SendToPopWidgetMessage(UIMSG_GET_WORKAREA, reinterpret_cast<WPARAM>(&work), 0);
    const long long n = m_list->GetCounts();

    const int below = work.bottom - (top + height), above = top - work.top;
    // Below wins when it holds at least three rows. For example, with rowPitch 20 and below 200,
    // room is 200.
    const int room = below >= 3 * rowPitch ? below : above;
    int columns = 1;
    // For example, 30 rows of 20 need 600, more than 200. A combo 100 wide with 350 to the right
    // then gets 3 columns when m_maxCols allows it.
    if (n * rowPitch > room) {
        int space = work.right - left;
        // When the space to the right is narrower than the combo, the room left of its right edge
        // is used instead.
        if (space < w)
            space = right - work.left;
        columns = std::max(1, std::min<int>(space / w, m_maxCols));
    }
    m_colCount = int16_t(columns);
    m_list->SetColCount(columns);

    // Rounds up: 30 items in 3 columns give 10 rows, and an empty list still gets one row.
    const long long rows = std::max<long long>(1, (n + columns - 1) / columns);
    const int fit = std::max(below, above) - 2;
    long long cy = rowPitch * rows;
    // The height is cut only when there is room to cut to. For example, 200 fits under max(200,
    // 400)-2 = 398 and stays.
    if (fit > 0 && cy > fit)
        cy = fit;
    // The width never falls below m_dropMinWidth.
    size->cx = std::max(m_dropMinWidth, columns * w);
    size->cy = LONG(cy);
}

int CComboListUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_DROP_QUERYSIZE) {
        QueryDropSize(reinterpret_cast<SIZE*>(lparam));
        return 1;
    }
    return CComboBaseUI::OnMessageHandler(message, wparam, lparam);
}

}  // namespace TNC
