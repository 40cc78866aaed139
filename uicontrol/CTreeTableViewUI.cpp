/*
 * Shows the tree model as a table under a column header, with one row per shown node and one cell
 * per column. OnReLayout numbers the rows, sizes the numbers strip, sets the vertical scroll range
 * and gives every shown row and cell its rectangle. DoPaint and the mouse handlers read those
 * rectangles back, so both depend on a layout made after the tree last changed. m_topRowNode is
 * the first shown row, and painting and hit-testing walk forward from it through the visible
 * order. The in-place editor is tied to m_editorNode, m_editorCol and m_editorTarget, and
 * ForgetEditor must clear all three before that node, its column or the tree goes away.
 */
#include "uicontrol/CTreeTableViewUI.h"

#include "foundation/Char16String.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "framework/FrameworkHooks.h"
#include "framework/UIMessage.h"
#include "function/DebugLoger.h"
#include "graphics/GFont.h"
#include "graphics/ISurface.h"
#include "surface/ClipBoxSurface.h"

#include <algorithm>
#include <cstdio>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CTreeTableViewUI)

namespace {

// Compared with wparam in OnKeyDown. No other key moves the selection.
constexpr UINT kKeyUp = 38, kKeyDown = 40;
// Cell texts are data: "&" is shown as typed.
constexpr unsigned kNoPrefix = 0x800;

// A null clip counts as meeting every rectangle, so the callers can pass an optional paint rect
// straight through.
bool Meets(const RECT& r, const RECT* clip) { return !clip || UtilsRect::IsRectIntersect(&r, clip); }

// "true" in any case counts as true, as does a number that is not zero. So "TRUE" and "2" give
// true, while "0", "yes" and "" give false.
bool TextIsTrue(const TnStringA& value)
{
    return value.compare_no_case("true") == 0 || (value.is_number() && value.toInt(false) != 0);
}

}  // namespace

CTreeTableViewUI::CTreeTableViewUI() { ModifyControlFlags(AllowFocusWhenClick, 0); }

// The editor is detached and hidden before the tree is cleared. Otherwise it would keep pointing
// at node data that the clear releases.
CTreeTableViewUI::~CTreeTableViewUI()
{
    ForgetEditor();
    CTreeViewModel::Clear(0);
}

// [SECTION] Model operations

void CTreeTableViewUI::OnInvalidateRect(RECT* rect, int client)
{
    // Client 0 passes rect through as it is, possibly null, while any other value needs a rect and
    // ignores null.
    if (client == 0)
        RefreshRect(rect);
    else if (rect)
        RefreshClientRect(*rect);
}

// Bar 2 is the vertical bar, the one every row computation in this file divides by the row height.
POINT CTreeTableViewUI::GetScrollOffsetPoint() { return POINT{-GetScrollbarPos(1), -GetScrollbarPos(2)}; }

// When the new selection is shown, the view scrolls to keep it in sight. A row at or above the
// first shown row becomes the top row, and a row at or below the last shown row gets its bottom
// aligned with the page bottom. Rows shown only in part at either edge also scroll.
void CTreeTableViewUI::OnSelectItem(CTreeModelNode* previous)
{
    int first = -1, count = 0;
    GetShowIndexRange(first, count);
    if (count > 0 && IsNodeShown(m_selected)) {
        const int row = m_selected->RowNumber();
        if (row <= first)
            SetScrollbarPos(2, RowsExtent(row));
        else if (row >= first + count - 1)
            SetScrollbarPos(2, RowsExtent(row + 1) - GetScrollbarPage(2));
    }
    // Both the old and the new selected rows are repainted across the full width, since either may
    // have been outside the old view.
    RefreshTreeNode(previous, m_selected, m_rect.left, m_width);
    TriggerAction();
}

// m_editorNode is a borrowed pointer, so an editor inside a removed subtree is forgotten before
// the node can dangle.
void CTreeTableViewUI::OnSubtreeRemoved(const CTreeModelNode* node)
{
    if (m_editorNode && IsInSubtree(m_editorNode, node))
        ForgetEditor();
}

// [SECTION] Geometry

RECT CTreeTableViewUI::BodyRect() const
{
    // Clamping the top to the bottom keeps the rectangle from inverting when the title is taller
    // than the control.
    RECT body = m_rect;
    body.top = std::min<LONG>(body.bottom, body.top + TitleHeight(1));
    return body;
}

// first is the row at the scroll position, and count runs to the row holding the body's last
// pixel, capped at the last row. Example: height 220, title 20, row height 20, scroll 50 and 100
// rows gives first 2, last min(12, 99) = 12 and count 11. That count includes rows cut at both
// edges.
void CTreeTableViewUI::GetShowIndexRange(int& first, int& count)
{
    EnsureNumbering();
    if (m_rowCount == 0) {
        first = -1;
        count = 0;
        return;
    }
    const int title = TitleHeight(1);
    // With no body height the outputs are left as they were, which is why every caller first sets
    // them to -1 and 0.
    if (m_height - title <= 0)
        return;
    // Clamped to at least 1 so a zero row height cannot divide by zero.
    const int r = std::max(1, GetRowHeight(1));
    const int v = GetScrollbarPos(2);
    first = v / r;
    count = std::min((m_height + v - title) / r, int(m_rowCount) - 1) - first + 1;
}

// The width comes from the widest number, the starting number plus the node count, plus 10 pixels.
// Example: start 1 and 250 nodes make the text "251", which is 3 × 8 + 10 = 34 pixels without a
// font. It is zero when the tree is empty or numbers are hidden.
int CTreeTableViewUI::CalcLeadWidth()
{
    if (IsTreeEmpty() || !m_showNumbers)
        return 0;
    EnsureNumbering();
    // The node count changes only with the tree, which renumbers it: counted once a numbering.
    if (m_countStamp != m_stamp || m_nodeCount < 0) {
        m_nodeCount = GetNodeCount();
        m_countStamp = m_stamp;
    }
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%d", m_firstNumber + m_nodeCount);
    const int width = m_font ? int(m_font->GetTextSize(text, length).cx) : length * 8;
    return width + 10;
}

// The lead width is set before the base relayout, so the header columns are placed after the
// numbers strip.
void CTreeTableViewUI::OnReLayout()
{
    if (!m_manager || VisableColumnCount() == 0)
        return;
    EnsureNumbering();
    SetLeadWidth(CalcLeadWidth());
    CContainTitleUI::OnReLayout();
    if (IsTreeEmpty())
        return;
    const int r = GetRowHeight(1);
    // The scroll range is the extent of all rows, which lets GetShowIndexRange and DoPaintNumCtrl
    // turn the position back into a row.
    SetScrollbarRange(2, 0, RowsExtent(m_rowCount));
    int first = -1, count = 0;
    GetShowIndexRange(first, count);
    if (count <= 0 || first < 0)
        return;
    // Painting and selection start their walks from this node, so it must be refreshed whenever
    // the scroll position or the rows change.
    m_topRowNode = GetRowNode(first);
    TableHeaderNodeCell* lead = GetColumn(0);
    const int x0 = lead ? lead->CellRect().left : m_rect.left + m_leadWidth;
    // This is the top of the first shown row in window coordinates. Example: top 100, title 20,
    // scroll 50, row height 20 and first 2 give 110, which is 10 pixels above the body top at 120
    // because row 2 is partly scrolled off.
    int y = m_rect.top + TitleHeight(1) - GetScrollbarPos(2) + r * first;
    const int columns = VisableColumnCount();
    // The visible order comes back to the root, which is not a row, so the walk stops there as
    // well as after the last shown row.
    for (CTreeModelNode* node = m_topRowNode; node && node != &m_root && node->RowNumber() < first + count;
         node = node->VisibleNext()) {
        PlaceTreeRow(node, x0, m_rect.left, y, m_width);
        for (int i = 0; i < columns; ++i)
            if (TableHeaderNodeCell* column = GetColumn(i))
                node->RowCells().OnSetNodeRect(GetColumPos(i), column->CellRect().left, y, column->Width(1), r);
        y += r;
    }
    // An open editor follows its cell through scrolling and column resizing. Its position is
    // relative to the control and the view origin.
    if (m_editorNode && m_editorCol >= 0)
        if (CControlUI* editor = EditorOf(m_editorCol))
            if (editor->IsVisible() && IsNodeShown(m_editorNode)) {
                RECT cell{0, 0, 0, 0};
                GetTreeNodeCellRect(m_editorNode, m_editorCol, &cell);
                const POINT origin = ViewOrigin();
                editor->MoveControl(cell.left - m_rect.left - origin.x, cell.top - m_rect.top - origin.y,
                                    std::max(0, int(cell.right - cell.left)), std::max(0, int(cell.bottom - cell.top - 1)), 0);
                RECT clip = editor->GetControlRect(), body = BodyRect(), cut{0, 0, 0, 0};
                // The editor is clipped to the body so it never draws over the header. With no
                // overlap it gets an empty clip.
                if (!UtilsRect::IntersectRectangle(&cut, &clip, &body))
                    cut = RECT{0, 0, 0, 0};
                editor->SetClipZoom(cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top);
            }
}

// The column's horizontal bounds are combined with the row's vertical bounds. A null node or rect
// leaves rect untouched.
void CTreeTableViewUI::GetTreeNodeCellRect(CTreeModelNode* node, int column, RECT* rect)
{
    if (!node || !rect)
        return;
    int left = 0, right = 0;
    GetColumCellXBound(column, left, right);
    const RECT row = node->RowRect();
    *rect = RECT{left, row.top, right, row.bottom};
}

void CTreeTableViewUI::OnControlSize()
{
    OnReLayout();
    CContainTitleUI::OnControlSize();
}

void CTreeTableViewUI::OnInsertColumn(int index, int count)
{
    // Each node's cells get count new slots at index, which keeps every row in step with the
    // header's absolute column positions.
    for (CTreeModelNode* node = NextPreOrder(&m_root, true); node; node = NextPreOrder(node, true))
        node->RowCells().OnAllocNodeCell(index, count);
}

void CTreeTableViewUI::OnDeleteColumn(int index, int count)
{
    // The editor is dropped first, because its column or its target cell may be among those
    // deleted.
    ForgetEditor();
    for (CTreeModelNode* node = NextPreOrder(&m_root, true); node; node = NextPreOrder(node, true))
        node->RowCells().OnDeleteCol(index, count);
}

// [SECTION] Settings

void CTreeTableViewUI::SetGridLineStyle(unsigned bits)
{
    // Bit 0x1 draws a line under each row and bit 0x2 draws the column and lead separators (see
    // DoPaint). An unchanged value skips the repaint.
    if (bits == m_gridLines)
        return;
    m_gridLines = bits;
    Refresh(0);
}

void CTreeTableViewUI::ShowNumText(bool show)
{
    // The stored flag is an int, so the bool is widened to compare. OnControlSize then relays out
    // so the lead width follows the new setting.
    if (int(show) == m_showNumbers)
        return;
    m_showNumbers = show;
    OnControlSize();
    Refresh(0);
}

// [SECTION] Painting

void CTreeTableViewUI::FillItem(ISurface* surface, RECT r, const RECT& control, uint32_t colour)
{
    // Fills only the part inside the control, and nothing when they do not overlap. A non-empty
    // m_itemRadius gives rounded corners.
    RECT cut;
    if (!UtilsRect::IntersectRectangle(&cut, &r, &control))
        return;
    if (is_round_rect_radius_empty(&m_itemRadius))
        surface->FillRect(cut, GColor(colour));
    else
        surface->FillRoundRect(cut, m_itemRadius, GColor(colour));
}

// Backgrounds cycle through the colours by row number, so row 7 with 3 colours takes colour 1.
// Fewer than two colours draws nothing.
void CTreeTableViewUI::DrawRowBackIntervalFill(ISurface* surface, int, int last, RECT* clip)
{
    const size_t n = m_intervalColours.size();
    if (n < 2)
        return;
    for (CTreeModelNode* node = m_topRowNode; IsNodeShown(node) && node->RowNumber() < last; node = node->VisibleNext()) {
        const RECT row = node->RowRect();
        if (Meets(row, clip))
            surface->FillRect(row, GColor(m_intervalColours[size_t(node->RowNumber()) % n]));
    }
}

void CTreeTableViewUI::DrawGridFill(ISurface* surface, int first, int last, RECT control, RECT* clip)
{
    const uint32_t colour = m_frontColors.highlight;
    auto shown = [&](CTreeModelNode* node) { return IsNodeShown(node) && node->RowNumber() < last; };
    switch (m_fillMode) {
    // Row mode highlights rows that carry RowSelected, plus the hot row.
    case GridFill_Row:
        for (CTreeModelNode* node = m_topRowNode; shown(node); node = node->VisibleNext())
            if (node->RowNumber() >= first && ((node->RowFlags() & CTreeModelNode::RowSelected) || node == m_hot) &&
                Meets(node->RowRect(), clip))
                FillItem(surface, node->RowRect(), control, colour);
        break;
    case GridFill_Col: {
        // The column highlight ends at the bottom of the last shown row. It reaches the control's
        // bottom only when no row is shown.
        int bottom = control.bottom;
        for (CTreeModelNode* node = m_topRowNode; shown(node); node = node->VisibleNext())
            bottom = node->RowRect().bottom;
        for (int c = 0; c < VisableColumnCount(); ++c) {
            TableHeaderNodeCell* column = GetColumn(c);
            if (!column)
                continue;
            RECT r = column->CellRect();
            if (!Meets(r, clip))
                continue;
            r.bottom = bottom;
            if ((column->GetNodeState() & 0x8) || c == m_hotCol)
                FillItem(surface, r, control, colour);
        }
        break;
    }
    // Cell mode highlights cells whose state has bit 0x8, plus the cell under the pointer. Cells
    // without a sub-cell can still be hot.
    case GridFill_Cell:
        for (int c = 0; c < VisableColumnCount(); ++c) {
            int left = 0, right = 0;
            if (!GetColumCellXBound(c, left, right))
                continue;
            for (CTreeModelNode* node = m_topRowNode; shown(node); node = node->VisibleNext()) {
                CNodeSpanCell* cell = node->RowCells().GetSubCell(c);
                const bool on = (cell && (cell->GetNodeState() & 0x8)) || (node == m_hot && c == m_hotCol);
                const RECT r{left, node->RowRect().top, right, node->RowRect().bottom};
                if (on && Meets(r, clip))
                    FillItem(surface, r, control, colour);
            }
        }
        break;
    default:
        break;
    }
}

// Paints one visible column's rows, shifted by dx. xLimit trims scrolling columns so they do not
// paint under the lead and fixed columns, and a value of 0 or less turns the trim off.
void CTreeTableViewUI::DoPaintColum(int column, int xLimit, int first, int last, int dx, int yOrigin, uint32_t colour,
                                     ISurface* surface, RECT* clip)
{
    TableHeaderNodeCell* header = GetColumn(column);
    if (!header)
        return;
    RECT area{0, 0, 0, 0};
    GetColumnAreaRect(column, &area);
    UtilsRect::OffsetRect(&area, dx, 0);
    if (!IsFixColum(column) && xLimit > 0)
        area.left = std::max<LONG>(area.left, xLimit);
    if (UtilsRect::IsRectangleEmpty(&area))
        return;
    // Drawing is clipped to the column area while the scope object lives, so cell text cannot
    // spill into neighbouring columns.
    ClipBoxSurface scope(surface, &area, 1);
    const TableHeaderNodeCell::Padding& pad = header->GetPadding();
    auto inset = [&](RECT r) {
        r.left += pad.left;
        r.top += pad.top;
        r.right -= pad.right;
        r.bottom -= pad.bottom;
        return r;
    };
    auto shown = [&](CTreeModelNode* node) { return IsNodeShown(node) && node->RowNumber() < last; };
    // The first visible column draws the tree part of each row, then the node's first cell
    // starting at ContentX, which is past the indent and buttons.
    if (column == 0) {
        const bool enabled = IsEnabled();
        const int status = GetPaintStatus(true);
        for (CTreeModelNode* node = m_topRowNode; shown(node); node = node->VisibleNext()) {
            DrawTreeItem(surface, clip, node, enabled ? m_itemColors.normal : m_itemColors.disable, dx);
            if (CNodeSpanCell* cell = node->RowCells().GetSubCell(0)) {
                RECT r = cell->CellRect();
                r.left = node->ContentX() + dx;
                r.right += dx;
                DrawTreeDataCell(surface, status, clip, node, inset(r), colour);
            }
        }
        // Connector lines are drawn once for the whole range, after the rows. The spacing passed
        // in follows the font's height, with a fallback when there is no font.
        if (m_modelFlags & ShowTreeLine) {
            GFont* font = surface->GetCurrentFontObject();
            RECT control = m_rect;
            DrawShownLevelLines(surface, control, enabled ? m_lineColors.normal : m_lineColors.disable,
                                (font ? font->FontPixelHeight() : 13) + 2, first, last,
                                dx + int(header->CellRect().left) + 10, yOrigin);
        }
        return;
    }
    // Other columns find their cell by absolute position.
    const int a = GetColumPos(column);
    const unsigned format = header->TextFormat() | kNoPrefix;
    for (CTreeModelNode* node = m_topRowNode; shown(node); node = node->VisibleNext()) {
        if (node->RowRect().bottom <= m_rect.top)
            continue;
        CNodeSpanCell* cell = node->RowCells().GetSubCell(a);
        if (!cell)
            continue;
        RECT r = cell->CellRect();
        UtilsRect::OffsetRect(&r, dx, 0);
        // Only cells that lie wholly inside the control vertically are drawn. A row cut at the top
        // is skipped rather than drawn over the header.
        if (!Meets(r, &area) || r.top < m_rect.top || r.bottom > m_rect.bottom || r.bottom <= r.top)
            continue;
        node->RowCells().OnDrawTreeCell(a, surface, inset(r), colour, format);
    }
}

// Fills the lead strip below the title and draws the row numbers into it. Returns 0 when no rows
// are in range and 1 otherwise, even with numbers hidden.
int CTreeTableViewUI::DoPaintNumCtrl(ISurface* surface, RECT* clip, int first, int last)
{
    const RECT lead{m_rect.left, m_rect.top + TitleHeight(1), m_rect.left + m_leadWidth, m_rect.bottom};
    const bool enabled = IsEnabled();
    if (m_leadWidth > 0)
        surface->FillRect(lead, GColor(enabled ? m_backColors.normal : m_backColors.disable));
    if (last <= first)
        return 0;
    if (!m_showNumbers)
        return 1;
    char text[24];
    // The box width is measured on the largest number, so every number gets the same box.
    int length = std::snprintf(text, sizeof text, "%d", m_nodeCount + m_firstNumber);
    GFont* font = surface->GetCurrentFontObject();
    const int w = font ? int(font->GetTextSize(text, length).cx) : length * 8;
    const uint32_t colour = enabled ? m_numberColors.normal : m_numberColors.disable;
    // The top row's number is its index from the scroll position plus the starting number,
    // computed in long long so a large start cannot overflow. Example: scroll 50, row height 20
    // and start 1 make row 2 number 3.
    long long number = (long long)GetScrollbarPos(2) / std::max(1, GetRowHeight(1)) + m_firstNumber;
    for (CTreeModelNode* node = m_topRowNode; IsNodeShown(node) && node->RowNumber() < last; node = node->VisibleNext()) {
        const RECT row = node->RowRect();
        RECT box{m_rect.left + 2, row.top, m_rect.left + w + 7, row.bottom};
        length = std::snprintf(text, sizeof text, "%lld", number++);
        if (Meets(row, clip))
            surface->PaintTextA(&box, text, length, colour, 0x26);
    }
    return 1;
}

int CTreeTableViewUI::DoPaint(ISurface* surface, RECT* rect)
{
    if (!surface)
        return 0;
    RECT body = BodyRect();
    if (IsTreeEmpty() || VisableColumnCount() == 0) {
        DoPaintEmptyTips(surface, body, rect);
        return CContainTitleUI::DoPaint(surface, rect);
    }
    EnsureNumbering();
    // A top row that was collapsed or removed since the last layout forces a relayout before
    // anything walks from it.
    if (!m_topRowNode || !IsNodeShown(m_topRowNode))
        OnReLayout();
    // Columns to the right of this x scroll, so non-fixed columns are trimmed here.
    const int xLimit = m_rect.left + m_leadWidth + GetFixColumWidth();
    const uint32_t colour = IsEnabled() ? m_textColors.normal : m_textColors.disable;
    int first = -1, count = 0;
    GetShowIndexRange(first, count);
    if (count > 0 && first >= 0) {
        const int last = first + count;
        const int yOrigin = m_rect.top + TitleHeight(1) - GetScrollbarPos(2);
        // Layers are drawn in order: backgrounds, highlights, cell content, grid lines and then
        // numbers, all clipped to the body. The base class draws last.
        ClipBoxSurface clip(surface, &body, 1);
        DrawRowBackIntervalFill(surface, first, last, rect);
        DrawGridFill(surface, first, last, m_rect, rect);
        for (int c = 0; c < VisableColumnCount(); ++c)
            DoPaintColum(c, xLimit, first, last, 0, yOrigin, colour, surface, rect);
        LineStyle style;
        style.penTypeOfStyle = m_gridPen;
        const GColor grid(static_cast<uint32_t>(GridLineColor()));
        // The vertical lines stop at the last row's bottom instead of running to the control's
        // bottom.
        int lastBottom = body.top;
        for (CTreeModelNode* node = m_topRowNode; IsNodeShown(node) && node->RowNumber() < last; node = node->VisibleNext()) {
            const RECT row = node->RowRect();
            lastBottom = row.bottom;
            if ((m_gridLines & 0x1) && Meets(row, rect))
                surface->Line(m_rect.left, row.bottom - 1, m_rect.right, row.bottom - 1, 1, grid, &style);
        }
        if (m_gridLines & 0x2) {
            if (m_showNumbers)
                surface->Line(m_rect.left + m_leadWidth, body.top, m_rect.left + m_leadWidth, m_rect.bottom, 1, grid, &style);
            for (int c = 0; c < VisableColumnCount(); ++c) {
                int left = 0, right = 0;
                // A scrolled column's separator is skipped once its right edge passes behind the
                // fixed area.
                if (GetColumCellXBound(c, left, right) && (IsFixColum(c) || right >= xLimit))
                    surface->Line(right - 1, body.top, right - 1, lastBottom - 1, 1, grid, &style);
            }
        }
        DoPaintNumCtrl(surface, rect, first, last);
    }
    return CContainTitleUI::DoPaint(surface, rect);
}

// The base draws the dragged header first. Then a translucent band covers the body under it and
// the column's rows are repainted at the drag offset, with the trim turned off.
void CTreeTableViewUI::OnPaintMovingColum(int column, int dx, ISurface* surface, RECT* clip)
{
    if (column < 0 || !surface)
        return;
    CContainTitleUI::OnPaintMovingColum(column, dx, surface, clip);
    int left = 0, right = 0;
    int first = -1, count = 0;
    GetShowIndexRange(first, count);
    if (!GetColumCellXBound(column, left, right) || count <= 0 || first < 0)
        return;
    const RECT band{left + dx, m_rect.top + TitleHeight(1), right + dx, m_rect.bottom};
    ClipBoxSurface scope(surface, &band, 0);
    surface->FillRect(band, GColor(m_movingColour, 100));
    DoPaintColum(column, -1, first, first + count, dx, m_rect.top + TitleHeight(1) - GetScrollbarPos(2),
                 IsEnabled() ? m_textColors.normal : m_textColors.disable, surface, clip);
}

// [SECTION] Input

CTreeModelNode* CTreeTableViewUI::NodeAt(POINT pt)
{
    // Window y becomes content y by removing the control top and the title and adding the scroll
    // position. Example: top 100, title 20, scroll 50 and y 135 give 65.
    return PtInTreeNode(pt.y - m_rect.top - TitleHeight(1) + GetScrollbarPos(2));
}

template <class Visit>
void CTreeTableViewUI::ForRange(CTreeModelNode* a, CTreeModelNode* b, Visit visit)
{
    // Both ends must be shown. They are swapped so the walk always runs forward, and both are
    // visited. The root check stops the walk if b is never reached.
    if (!IsNodeShown(a) || !IsNodeShown(b))
        return;
    if (a->RowNumber() > b->RowNumber())
        std::swap(a, b);
    for (CTreeModelNode* node = a;; node = node->VisibleNext()) {
        visit(node);
        if (node == b || node == &m_root)
            break;
    }
}

// The columns are inclusive in either order, while SetCellSelected takes an end that is excluded.
// Example: c1 3 and c2 1 select [1, 4).
void CTreeTableViewUI::SelectCellBlock(CTreeModelNode* a, CTreeModelNode* b, int c1, int c2, bool selected)
{
    if (c1 < 0 || c2 < 0)
        return;
    ForRange(a, b, [&](CTreeModelNode* node) {
        node->RowCells().SetCellSelected(std::min(c1, c2), std::max(c1, c2) + 1, selected);
    });
}

// Clears the row flag on every node the pre-order walk reaches, and with cells also clears their
// cell selection.
void CTreeTableViewUI::ClearAllSelections(bool cells)
{
    for (CTreeModelNode* node = NextPreOrder(&m_root, true); node; node = NextPreOrder(node, true)) {
        node->RowFlags() &= uint8_t(~CTreeModelNode::RowSelected);
        if (cells)
            node->RowCells().SetCellSelected(0, -1, false);
    }
}

int CTreeTableViewUI::OnLButtonDown(WPARAM wparam, LPARAM lparam)
{
    if (CContainTitleUI::OnLButtonDown(wparam, lparam))
        return 1;
    const POINT pt = UIUnpackPoint(lparam);
    if (PtInTitle(pt))
        return 1;
    CTreeModelNode* node = NodeAt(pt);
    if (!node)
        return 0;
    // Clicks on a check box or expand button in the first column only repaint and leave the
    // selection alone.
    if (PtInColumn(pt.x, pt.y) == 0 && (PtInTreeItemCheckBox(node, pt) || PtInExpandBtn(node, pt))) {
        Refresh(0);
        return 1;
    }
    const bool cellMode = m_fillMode == GridFill_Cell;
    const unsigned mods = UIMouseModifiers(wparam);
    // Ctrl toggles the row, and in cell mode the hot cell, without moving m_selected, so it stays
    // the anchor for Shift.
    if (mods & UI_KEY_CTRL) {
        node->RowFlags() ^= CTreeModelNode::RowSelected;
        if (cellMode)
            if (CNodeSpanCell* cell = node->RowCells().GetSubCell(m_hotCol))
                node->RowCells().SetCellSelected(m_hotCol, m_hotCol + 1, !(cell->GetNodeState() & 0x8));
    } else if ((mods & UI_KEY_SHIFT) && m_selected) {
        ClearAllSelections(cellMode);
        ForRange(m_selected, node, [&](CTreeModelNode* n) {
            n->RowFlags() |= CTreeModelNode::RowSelected;
            if (cellMode && m_hotCol >= 0)
                n->RowCells().SetCellSelected(m_hotCol, m_hotCol + 1, true);
        });
    } else {
        // A plain click selects only this node through SelectItem. In cell mode it also selects
        // the cell in m_curCol.
        ClearAllSelections(cellMode);
        SelectItem(node);
        node->RowFlags() |= CTreeModelNode::RowSelected;
        if (cellMode && m_curCol >= 0)
            node->RowCells().SetCellSelected(m_curCol, m_curCol + 1, true);
    }
    Refresh(0);
    return 1;
}

int CTreeTableViewUI::OnMouseMove(WPARAM wparam, LPARAM lparam)
{
    // The hot node and column are saved before the base and SetHighLightItem update them. The drag
    // code needs the old block to undo it.
    const int hotCol = m_hotCol;
    CTreeModelNode* hot = m_hot;
    if (CContainTitleUI::OnMouseMove(wparam, lparam))
        return 1;
    const POINT pt = UIUnpackPoint(lparam);
    if (PtInTitle(pt))
        return 0;
    CTreeModelNode* node = NodeAt(pt);
    SetHighLightItem(node);
    // A drag with the left button held first unselects the old block from the anchor to the
    // previous hot position, then selects the new one. Returns 0 when the drag changed nothing.
    if ((m_flags & PressedState) && (UIMouseButtons(wparam) & UI_MOUSE_LEFT)) {
        if (m_fillMode == GridFill_Cell) {
            if (m_selected && node && (node != hot || m_hotCol != hotCol)) {
                if (hot)
                    SelectCellBlock(m_selected, hot, m_curCol, hotCol, false);
                SelectCellBlock(m_selected, node, m_curCol, m_hotCol, true);
                Refresh(0);
                return 1;
            }
        } else if (m_selected && node && node != hot) {
            if (hot)
                ForRange(m_selected, hot, [](CTreeModelNode* n) { n->RowFlags() &= uint8_t(~CTreeModelNode::RowSelected); });
            ForRange(m_selected, node, [](CTreeModelNode* n) { n->RowFlags() |= CTreeModelNode::RowSelected; });
            Refresh(0);
            return 1;
        }
        return 0;
    }
    // Without a drag, only a change of hot row or column causes a repaint.
    if (node != hot || m_hotCol != hotCol)
        Refresh(0);
    return 1;
}

int CTreeTableViewUI::OnMouseLeave(WPARAM wparam, LPARAM lparam)
{
    CContainTitleUI::OnMouseLeave(wparam, lparam);
    // Only the row that was hot is repainted, and nothing is repainted if none was.
    if (CTreeModelNode* previous = SetHighLightItem(nullptr))
        RefreshTreeNode(previous, nullptr, m_rect.left, m_width);
    return 1;
}

int CTreeTableViewUI::OnLButtonUp(WPARAM wparam, LPARAM lparam)
{
    Refresh(0);
    return CContainTitleUI::OnLButtonUp(wparam, lparam);
}

// A click outside a check box or expand button goes to OnDbClickCell. That call ignores a null
// node, a column of -1, or editing switched off.
int CTreeTableViewUI::OnLButtonCliked(WPARAM wparam, LPARAM lparam)
{
    if (CContainTitleUI::OnLButtonCliked(wparam, lparam))
        return 1;
    const POINT pt = UIUnpackPoint(lparam);
    CTreeModelNode* node = NodeAt(pt);
    const int column = PtInColumn(pt.x, pt.y);
    if (column == 0 && (PtInTreeItemCheckBox(node, pt) || PtInExpandBtn(node, pt)))
        return 1;
    OnDbClickCell(node, column);
    Refresh(0);
    return 1;
}

int CTreeTableViewUI::OnKeyDown(WPARAM wparam, LPARAM)
{
    // Only the arrow keys move the selection, one visible row at a time. Every key is reported as
    // handled.
    if (wparam == kKeyUp || wparam == kKeyDown) {
        SelectItem(MoveTreeNodeStep(m_selected, wparam == kKeyUp ? -1 : 1));
        Refresh(0);
    }
    return 1;
}

CControlUI* CTreeTableViewUI::HitTestControl(POINT point)
{
    CControlUI* hit = CContainTitleUI::HitTestControl(point);
    // The search goes past the base only when the base found this control outside the title. The
    // cell's data may then return a control inside the cell.
    if (hit != this || PtInTitle(point))
        return hit;
    CTreeModelNode* node = NodeAt(point);
    const int column = PtInColumn(point.x, point.y);
    CNodeSpanCell* cell = node && column >= 0 ? node->RowCells().GetSubCell(GetColumPos(column)) : nullptr;
    if (cell && cell->GetNodeData())
        if (CControlUI* inner = cell->GetNodeData()->HitTestCellControl(point))
            return inner;
    return hit;
}

// [SECTION] Editing

CControlUI* CTreeTableViewUI::EditorOf(int column) const
{
    TableHeaderNodeCell* header = GetColumn(column);
    if (!header)
        return nullptr;
    // A column's own editor wins, and columns without one share m_editor.
    return header->Editor() ? header->Editor().get() : m_editor.get();
}

void CTreeTableViewUI::ForgetEditor()
{
    // Hides only the editors whose commit target is the current target, so an editor reused
    // elsewhere is left alone. EditorOf reads m_editorCol, so this runs before the column is
    // reset.
    for (CControlUI* editor : {m_editor.get(), EditorOf(m_editorCol)})
        if (editor && m_editorTarget && editor->GetCommitTarget() == m_editorTarget.get()) {
            editor->SetCommitTarget(nullptr);
            editor->ShowControl(false, true);
        }
    // Every column editor is also checked, to catch one whose column is no longer m_editorCol.
    for (const Column& column : m_columns)
        if (column->Editor() && m_editorTarget && column->Editor()->GetCommitTarget() == m_editorTarget.get()) {
            column->Editor()->SetCommitTarget(nullptr);
            column->Editor()->ShowControl(false, true);
        }
    // The target is released last, after no editor refers to it through its raw pointer.
    m_editorTarget.reset();
    m_editorNode = nullptr;
    m_editorCol = -1;
}

void CTreeTableViewUI::OnDbClickCell(CTreeModelNode* node, int column)
{
    if (node && column >= 0 && m_editEnabled)
        ShowEditor(node, column);
}

void CTreeTableViewUI::ShowEditor(CTreeModelNode* node, int column)
{
    // The previous column's own editor is hidden. The shared editor is simply moved below.
    if (m_editorNode && m_editorCol >= 0)
        if (TableHeaderNodeCell* header = GetColumn(m_editorCol))
            if (header->Editor())
                header->Editor()->ShowControl(false, true);
    m_editorNode = node;
    m_editorCol = column;
    TableHeaderNodeCell* header = GetColumn(column);
    if (column < 0 || !node || !header)
        return;
    CControlUI* editor = EditorOf(column);
    if (!editor)
        return;
    if (editor->GetParent() != this)
        editor->SetParent(this);
    RECT cell{0, 0, 0, 0};
    GetTreeNodeCellRect(node, column, &cell);
    const POINT origin = ViewOrigin();
    const int w = cell.right - cell.left, h = cell.bottom - cell.top - 1;
    // Shows nothing for a negative size, such as a cell whose height is under one pixel.
    if (w < 0 || h < 0)
        return;
    editor->MoveControl(cell.left - m_rect.left - origin.x, cell.top - m_rect.top - origin.y, w, h, 0);
    RECT clip = editor->GetControlRect(), body = BodyRect(), cut{0, 0, 0, 0};
    if (!UtilsRect::IntersectRectangle(&cut, &clip, &body))
        cut = RECT{0, 0, 0, 0};
    editor->SetClipZoom(cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top);
    // The commit goes into the cell's content, made when the cell has none yet.
    const int a = GetColumPos(column);
    CTreeRowCell& cells = node->RowCells();
    // Makes sure a cell exists at the absolute position. An empty slot inside the row is replaced,
    // and a short row is first padded. Example: Size 2 and a 4 allocate two slots at 2, then
    // insert at 4.
    if (!cells.GetSubCell(a)) {
        if (a < cells.Size())
            cells.RemoveDataCell(a);
        else
            cells.OnAllocNodeCell(cells.Size(), a - cells.Size());
        cells.InsertDataCell(a, std::make_shared<CNodeSpanCell>());
    }
    CNodeSpanCell* target = cells.GetSubCell(a);
    if (target && !target->GetNodeData())
        target->SetNodeData(header->CreateThisColNodeData(this));
    std::shared_ptr<CNodeData> data = target ? target->GetNodeData() : nullptr;
    // The editor starts with the data's text, all of it selected.
    if (data) {
        TnStringA text;
        data->NodeDataToEditor(text);
        editor->OnMessageHandler(UIMSG_SET_TEXT, AsWParam(this), AsLParam(text.c_str()));
        editor->OnMessageHandler(UIMSG_SELECT_ALL, AsWParam(this), 1);
    }
    // m_editorTarget shares ownership of the data, which keeps it alive while the editor holds
    // only its raw pointer.
    m_editorTarget = data;
    editor->SetCommitTarget(data.get());
    editor->ShowControl(true, true);
    editor->SetFocus();
}

// [SECTION] Messages, attributes and layout files

int CTreeTableViewUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Lets the model retranslate first, then the base handles the message as usual.
    if (message == UIMSG_LANGUAGE_CHANGED)
        CTreeViewModel::OnTranslateLanguage();
    return CContainTitleUI::OnMessageHandler(message, wparam, lparam);
}

void CTreeTableViewUI::ChangeThemeColors(int theme)
{
    CContainTitleUI::ChangeThemeColors(theme);
    ChangeModelThemeColors(theme);
}

void CTreeTableViewUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // Names the model takes do not reach the base. The base still sees "shownumber" and
    // "start-num".
    if (ShellModelAttribute(name, value))
        return;
    CContainTitleUI::ShellAttribute(name, value);
    if (name.compare_no_case("shownumber") == 0)
        ShowNumText(TextIsTrue(value));
    else if (name.compare_no_case("start-num") == 0)
        SetStartingOfSerialNumber(UtilsMath::ClampCoord(value.toInt(true)));
}

void CTreeTableViewUI::OnParseItemData(XMLItemA* item)
{
    CContainTitleUI::OnParseItemData(item);
    // Column -1 marks the top level, where only "tree" elements take effect.
    ParseTreeItemData(item, &m_root, -1);
}

void CTreeTableViewUI::ParseTreeItemData(XMLItemA* item, CTreeModelNode* parent, int column)
{
    // The node budget is per call, so each top-level element may make up to kMaxParsedNodes nodes.
    int budget = kMaxParsedNodes;
    parseTree(item, parent ? parent : &m_root, column, 0, budget);
}

// Depth and the number of nodes are bounded: a file may nest or repeat without end.
void CTreeTableViewUI::parseTree(XMLItemA* item, CTreeModelNode* parent, int column, int depth, int& budget)
{
    if (!item)
        return;
    const char* label = item->LabelPair().first.c_str();
    // Each copy of a "tree" element makes one node under parent, built from the header's first
    // column. Its attributes and children go to that node's data, and then each child is parsed
    // again under the new node.
    if (stristr(label, "tree", 0)) {
        if (depth >= kMaxParseDepth) {
            DebugLoger(__FILE__, __LINE__, "TNC::CTreeTableViewUI::ParseTreeItemData", true)
                .printA("tree nodes nested deeper than %d are not read", kMaxParseDepth);
            return;
        }
        TableHeaderNodeCell* first = GetAbsColumn(0);
        if (!first)
            return;
        // repeat is capped at 10000, and a value of 0 or less makes no node.
        int repeat = item->FindAttributeInt("repeat", 1);
        if (repeat > 10000) {
            DebugLoger(__FILE__, __LINE__, "TNC::CTreeTableViewUI::ParseTreeItemData", true)
                .printA("repeat %d on <%s> cut to 10000", repeat, label);
            repeat = 10000;
        }
        for (int copy = 0; copy < repeat; ++copy) {
            // The message is logged once, when the budget first runs out. After that it is -1, so
            // the calls that follow return without logging again.
            if (budget <= 0) {
                if (budget == 0)
                    DebugLoger(__FILE__, __LINE__, "TNC::CTreeTableViewUI::ParseTreeItemData", true)
                        .printA("more than %d tree nodes in one element: the rest are not read", kMaxParsedNodes);
                budget = -1;
                return;
            }
            --budget;
            // SpendLayoutWork returning false stops this element's copies at once.
            if (!SpendLayoutWork(1))
                return;
            std::shared_ptr<CNodeData> data = first->CreateThisColNodeData(this);
            if (!data)
                return;
            for (unsigned a = 0; a < item->AttrbuteCount(); ++a)
                data->ShellNodeDataAttribute(item->AttrbuteTextPair(a).first, item->AttrbuteTextPair(a).second);
            for (XMLItemA* child = item->FirstChild(); child; child = child->NextSibling())
                data->OnParseNodeData(child, this);
            CTreeModelNode* node = InsertTreeNode(parent, parent->LastChild(), std::make_shared<CNodeSpanCell>(data));
            if (!node)
                return;
            // A child's default column is its position among the element's children, counting from
            // 1. Example: children cell, tree and cell default to 1 and 3 for the two cells.
            int number = 1;
            for (XMLItemA* child = item->FirstChild(); child; child = child->NextSibling())
                parseTree(child, node, number++, depth + 1, budget);
        }
        return;
    }
    // A "cell" needs a real node to belong to, so cells at the top level are ignored.
    if (!stristr(label, "cell", 0) || parent == &m_root)
        return;
    const int col = item->FindAttributeInt("col", column);
    TableHeaderNodeCell* header = GetAbsColumn(col);
    // Column 0 holds the tree's own data, so only positions 1 and up are filled from cells.
    if (col <= 0 || !header || !SpendLayoutWork(1))
        return;
    TnStringA className;
    item->FindAttribute("class", className);
    std::shared_ptr<CNodeData> data;
    // A "class" attribute chooses the kind of node data by name. Otherwise the column makes its
    // default kind.
    if (!className.is_empty())
        data.reset(CreateNodeData(nullptr, nullptr, className.c_str()));
    else
        data = header->CreateThisColNodeData(this);
    if (!data)
        return;
    for (unsigned a = 0; a < item->AttrbuteCount(); ++a)
        data->ShellNodeDataAttribute(item->AttrbuteTextPair(a).first, item->AttrbuteTextPair(a).second);
    for (XMLItemA* child = item->FirstChild(); child; child = child->NextSibling())
        data->OnParseNodeData(child, this);
    parent->RowCells().InsertDataCell(col, std::make_shared<CNodeSpanCell>(data));
}

}  // namespace TNC
