// The table view's body: painting under the header, selection by mouse and keyboard, check
// boxes and the in-place editors over cells.
#include "uicontrol/CTableViewUI.h"

#include "foundation/UtilsRect.h"
#include "framework/UIMessage.h"
#include "graphics/GFont.h"
#include "graphics/ISurface.h"
#include "surface/ClipBoxSurface.h"
#include "uicontrol/CScrollBarUI.h"

#include <algorithm>
#include <cstdio>

namespace TNC {

namespace {

// Key codes compared against the WPARAM of key messages in OnKeyDown and OnKeyUp.
constexpr UINT kKeyTab = 0x09, kKeyCtrl = 0x11, kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27, kKeyDown = 0x28;
// Cell texts are data: "&" is shown as typed.
constexpr unsigned kNoPrefix = 0x800;

// A null dirty rectangle means the whole control is being painted, so every rectangle meets it.
bool Meets(const RECT& r, const RECT* dirty) { return !dirty || UtilsRect::IsRectIntersect(&r, dirty); }

// The characters that open the editor in cell mode.
bool OpensEditor(WPARAM ch)
{
    // Returns true for every code from 28 to 126 and for the listed lower codes; 0, 3, 8, 9, 22,
    // 24, 26, 27 and anything above 126 do not open the editor.
    return ch == 1 || ch == 2 || (ch >= 4 && ch <= 7) || (ch >= 10 && ch <= 21) || ch == 23 || ch == 25 ||
           (ch >= 28 && ch <= 126);
}

}  // namespace

// [SECTION] Painting

RECT CTableViewUI::BodyRect() const
{
    // The header band is taken off the top, or off the left when transposed. The min keeps the
    // body from turning inside out: with top 0, bottom 20 and a header of 30, top becomes min(20,
    // 30) = 20, an empty body.
    RECT body = m_rect;
    if (m_transposed)
        body.left = std::min<LONG>(body.right, body.left + TitleHeight(1));
    else
        body.top = std::min<LONG>(body.bottom, body.top + TitleHeight(1));
    return body;
}

// Clips r to the control rectangle first, so nothing is drawn when they do not overlap; round
// corners are used only when m_itemRadius is not empty.
void CTableViewUI::FillItem(ISurface* surface, RECT r, const RECT& control, uint32_t colour)
{
    RECT cut;
    if (!UtilsRect::IntersectRectangle(&cut, &r, &control))
        return;
    if (is_round_rect_radius_empty(&m_itemRadius))
        surface->FillRect(cut, GColor(colour));
    else
        surface->FillRoundRect(cut, m_itemRadius, GColor(colour));
}

// With no visible rows only the empty tips and the base painting run. Otherwise the layers go back
// to front under a clip to the body: interval stripes, highlight fills, cell text, grid lines,
// then the lead strip. The base painting runs last, after the clip object's scope has ended.
int CTableViewUI::DoPaint(ISurface* surface, RECT* rect)
{
    if (!surface)
        return 0;
    RECT body = BodyRect();
    if (VisableRowCount() == 0) {
        DoPaintEmptyTips(surface, body, rect);
        return CContainTitleUI::DoPaint(surface, rect);
    }
    // GetShowIndexRange yields the first shown row index and how many rows are shown; end is
    // exclusive.
    int first = -1, n = 0;
    GetShowIndexRange(first, n);
    if (n > 0 && first >= 0) {
        const int end = first + n;
        ClipBoxSurface clip(surface, &body, 1);
        DrawRowBackIntervalFill(surface, first, end, rect);
        DrawGridFill(surface, first, end, m_rect, rect);
        for (int c = 0; c < VisableColumnCount(); ++c)
            DoPaintColum(c, first, end, surface, rect);
        DrawGridLines(surface, first, end, rect);
        DoPaintNumCtrl(surface, rect, first, end);
    }
    return CContainTitleUI::DoPaint(surface, rect);
}

void CTableViewUI::DrawRowBackIntervalFill(ISurface* surface, int first, int end, RECT* rect)
{
    // Stripes need at least two colours. Row i takes colour i % colours, so with three colours
    // rows 0, 1, 2, 3 get colours 0, 1, 2, 0. The index is the row's own, so a stripe stays with
    // its row while scrolling.
    const size_t colours = m_intervalColours.size();
    if (colours < 2)
        return;
    for (int i = first; i < end; ++i) {
        TableRow* row = GetTableRow(i);
        if (!row || !row->IsVisible())
            continue;
        const RECT r = row->RowRect();
        if (Meets(r, rect))
            surface->FillRect(r, GColor(m_intervalColours[size_t(i) % colours]));
    }
}

void CTableViewUI::DrawGridFill(ISurface* surface, int first, int end, RECT control, RECT* rect)
{
    // All three fill modes share the one highlight colour.
    const uint32_t colour = m_frontColors.highlight;
    switch (m_fillMode) {
    case GridFill_Row:
        for (int i = first; i < end; ++i) {
            TableRow* row = GetTableRow(i);
            if (!row || !row->IsVisible())
                continue;
            // A checked row counts as highlighted only while check boxes are shown.
            const bool checked = m_showCheckBox && row->CheckState() == SelectState_Checked;
            if ((row->IsSelected() || checked || i == m_hotRow || i == m_curRow) && Meets(row->RowRect(), rect))
                FillItem(surface, row->RowRect(), control, colour);
        }
        break;
    case GridFill_Col: {
        // Column highlights are cut off at the far edge of the last visible row, found by scanning
        // back from end. With no visible row, the control's edge is kept.
        int bottom = HiAcross(control);
        for (int i = end - 1; i >= first; --i)
            if (TableRow* row = GetTableRow(i))
                if (row->IsVisible()) {
                    bottom = HiAcross(row->RowRect());
                    break;
                }
        for (int c = 0; c < VisableColumnCount(); ++c) {
            TableHeaderNodeCell* column = GetColumn(c);
            if (!column)
                continue;
            RECT clip = column->ColClipRect();
            if (!Meets(clip, rect))
                continue;
            (m_transposed ? clip.right : clip.bottom) = bottom;
            if ((column->GetNodeState() & 0x8) || c == m_hotCol)
                FillItem(surface, clip, control, colour);
        }
        break;
    }
    case GridFill_Cell:
        for (int c = 0; c < VisableColumnCount(); ++c) {
            TableHeaderNodeCell* column = GetColumn(c);
            if (!column)
                continue;
            const RECT clip = column->ColClipRect();
            for (int i = first; i < end; ++i) {
                TableRow* row = GetTableRow(i);
                if (!row || !row->IsVisible())
                    continue;
                CNodeSpanCell* cell = row->GetCellObject(c);
                // A cell lights when its node state has bit 0x8, when it is the hot cell (hot row
                // and hot column together), or when it is the current cell.
                const bool on = (cell && (cell->GetNodeState() & 0x8)) || (i == m_hotRow && c == m_hotCol) ||
                                (i == m_curRow && c == m_curCol);
                if (!on)
                    continue;
                // The piece is the row's rectangle narrowed to the column's span on the other
                // axis.
                RECT piece = row->RowRect();
                if (m_transposed) {
                    piece.top = clip.top;
                    piece.bottom = clip.bottom;
                } else {
                    piece.left = clip.left;
                    piece.right = clip.right;
                }
                if (Meets(piece, rect))
                    FillItem(surface, piece, control, colour);
            }
        }
        break;
    default:
        break;
    }
}

// col is the visible column index; GetColumPos maps it to the position used to fetch the cell from
// each row. Text is inset by the column padding plus 4 pixels on the left and right. Disabled rows
// draw with state 3. The text uses the normal colour only when the control, the row and the cell
// are all enabled.
void CTableViewUI::DoPaintColum(int col, int first, int end, ISurface* surface, RECT* rect)
{
    TableHeaderNodeCell* column = GetColumn(col);
    if (!column)
        return;
    const RECT clip = column->ColClipRect();
    if (UtilsRect::IsRectangleEmpty(&clip) || !Meets(clip, rect))
        return;
    ClipBoxSurface scope(surface, &clip, 1);
    const int a = GetColumPos(col);
    const TableHeaderNodeCell::Padding& pad = column->GetPadding();
    const unsigned format = column->TextFormat() | kNoPrefix;
    const bool enabled = IsEnabled();
    for (int i = first; i < end; ++i) {
        TableRow* row = GetTableRow(i);
        if (!row || !row->IsVisible())
            continue;
        CNodeSpanCell* cell = row->GetCellObject(a);
        if (!cell)
            continue;
        RECT r = cell->CellRect();
        if (!Meets(r, rect))
            continue;
        r.left += pad.left + 4;
        r.right -= pad.right + 4;
        r.top += pad.top;
        r.bottom -= pad.bottom;
        const bool live = enabled && row->IsEnabled() && (cell->GetNodeState() & ItemState_Enable);
        cell->OnDrawNodeCell(surface, row->IsEnabled() ? 0 : 3, r, live ? m_textColors.normal : m_textColors.disable,
                             format, nullptr);
    }
}

// Bit 0x1 of m_gridLines draws row separators and bit 0x2 draws column separators. Column lines
// stop at lastBottom, the far edge of the last visible row, so they do not run past the data.
void CTableViewUI::DrawGridLines(ISurface* surface, int first, int end, RECT* rect)
{
    if (m_gridLines == 0)
        return;
    LineStyle style;
    style.penTypeOfStyle = m_gridPen;
    const GColor colour(static_cast<uint32_t>(GridLineColor()));
    int lastBottom = HiAcross(m_rect);
    for (int i = end - 1; i >= first; --i)
        if (TableRow* row = GetTableRow(i))
            if (row->IsVisible()) {
                lastBottom = HiAcross(row->RowRect());
                break;
            }
    // Each separator sits on the row's own last pixel (bottom - 1, or right - 1 when transposed),
    // inside the row rectangle.
    if (m_gridLines & 0x1)
        for (int i = first; i < end; ++i) {
            TableRow* row = GetTableRow(i);
            if (!row || !row->IsVisible() || !Meets(row->RowRect(), rect))
                continue;
            const RECT r = row->RowRect();
            if (m_transposed)
                surface->Line(r.right - 1, r.top, r.right - 1, r.bottom, 1, colour, &style);
            else
                surface->Line(r.left, r.bottom - 1, r.right, r.bottom - 1, 1, colour, &style);
        }
    if (!(m_gridLines & 0x2))
        return;
    // The divider between the lead strip and the cells is drawn only when the strip carries
    // numbers or check boxes.
    if (m_showNumbers || m_showCheckBox) {
        if (m_transposed)
            surface->Line(m_rect.left, m_rect.top + m_leadWidth, m_rect.right, m_rect.top + m_leadWidth, 1, colour, &style);
        else
            surface->Line(m_rect.left + m_leadWidth, m_rect.top, m_rect.left + m_leadWidth, m_rect.bottom, 1, colour, &style);
    }
    for (int c = 0; c < VisableColumnCount(); ++c) {
        TableHeaderNodeCell* column = GetColumn(c);
        if (!column)
            continue;
        const RECT clip = column->ColClipRect();
        if (UtilsRect::IsRectangleEmpty(&clip) || !Meets(clip, rect))
            continue;
        if (m_transposed)
            surface->Line(clip.left, clip.bottom - 1, lastBottom, clip.bottom - 1, 1, colour, &style);
        else
            surface->Line(clip.right - 1, clip.top, clip.right - 1, lastBottom, 1, colour, &style);
    }
}

// The lead strip, m_leadWidth thick and clamped to the control, is filled first. Row numbers and
// check boxes are then painted over it.
void CTableViewUI::DoPaintNumCtrl(ISurface* surface, RECT* rect, int first, int end)
{
    if (m_leadWidth <= 0)
        return;
    const bool enabled = IsEnabled();
    RECT lead = m_rect;
    if (m_transposed)
        lead.bottom = std::min<LONG>(lead.bottom, lead.top + m_leadWidth);
    else
        lead.right = std::min<LONG>(lead.right, lead.left + m_leadWidth);
    surface->FillRect(lead, GColor(enabled ? m_backColors.normal : m_backColors.disable));
    if (m_showNumbers) {
        char text[24];
        // The widest label is taken from the largest number, VisableRowCount() + m_startNumber, so
        // all number boxes share one width. Example: 120 rows from 1 gives "121"; with no font
        // this measures 3 × 8 = 24 wide, so the extent is 29.
        int length = std::snprintf(text, sizeof text, "%lu", (unsigned long)(VisableRowCount() + int64_t(m_startNumber)));
        GFont* font = surface->GetCurrentFontObject();
        const SIZE widest = font ? font->GetTextSize(text, length) : SIZE{length * 8, 16};
        const int extent = (m_transposed ? widest.cy : widest.cx) + 5;
        const uint32_t colour = enabled ? m_numberColors.normal : m_numberColors.disable;
        // Numbering starts at m_startNumber + first and advances only for visible rows, so a
        // hidden row uses up no number.
        long long number = (long long)m_startNumber + first;
        for (int i = first; i < end; ++i) {
            TableRow* row = GetTableRow(i);
            if (!row || !row->IsVisible())
                continue;
            const RECT r = row->RowRect();
            RECT box = m_transposed ? RECT{r.left, m_rect.top, r.right, m_rect.top + extent}
                                    : RECT{m_rect.left, r.top, m_rect.left + extent, r.bottom};
            length = std::snprintf(text, sizeof text, "%lld", number++);
            if (Meets(box, rect))
                surface->PaintTextA(&box, text, length, colour, m_transposed ? 0x29 : 0x26);
        }
    }
    if (m_showCheckBox)
        for (int i = first; i < end; ++i) {
            TableRow* row = GetTableRow(i);
            if (!row || !row->IsVisible())
                continue;
            const RECT box = row->CheckBoxRect();
            if (!Meets(box, rect))
                continue;
            const uint32_t colour = row->IsEnabled() && enabled ? m_checkColors.normal : m_checkColors.disable;
            surface->DrawCheckBox(box, GColor(colour), unsigned(row->CheckState()), 8);
        }
}

// Draws the column being dragged as a ghost. The base draws first, then the column's band is
// shifted by offset along the header axis and filled with m_movingColour. The shown cells of that
// column are redrawn inside the band with the same shift, inset 4 pixels on each side.
void CTableViewUI::OnPaintMovingColum(int column, int offset, ISurface* surface, RECT* dirty)
{
    CContainTitleUI::OnPaintMovingColum(column, offset, surface, dirty);
    TableHeaderNodeCell* cell = GetColumn(column);
    if (!cell || !surface)
        return;
    RECT band = cell->ColClipRect();
    UtilsRect::OffsetRect(&band, m_transposed ? 0 : offset, m_transposed ? offset : 0);
    ClipBoxSurface scope(surface, &band, 0);
    surface->FillRect(band, GColor(m_movingColour, 100));
    int first = -1, n = 0;
    GetShowIndexRange(first, n);
    if (n <= 0 || first < 0)
        return;
    const int a = GetColumPos(column);
    for (int i = first; i < first + n; ++i) {
        TableRow* row = GetTableRow(i);
        CNodeSpanCell* c = row && row->IsVisible() ? row->GetCellObject(a) : nullptr;
        if (!c)
            continue;
        RECT r = c->CellRect();
        UtilsRect::OffsetRect(&r, m_transposed ? 0 : offset, m_transposed ? offset : 0);
        r.left += 4;
        r.right -= 4;
        // The ghost text always uses state 0 and the normal colour, whatever the row's enabled
        // state.
        c->OnDrawNodeCell(surface, 0, r, m_textColors.normal, cell->TextFormat() | kNoPrefix, nullptr);
    }
}

// [SECTION] Check boxes

namespace {

// The select-all box is 30 pixels long, ends where the lead width ends, follows the column scroll
// position, and spans the header thickness. Example: left 0, lead 40, scroll 0, title 24 gives
// {10, 0, 40, 24}. A scroll of 40 moves it to {-30, 0, 0, 24}, outside the control.
RECT AllCheckRect(const RECT& control, int lead, int scroll, int title, bool transposed)
{
    if (transposed)
        return RECT{control.left, control.top + lead - scroll - 30, control.left + title, control.top + lead - scroll};
    return RECT{control.left + lead - scroll - 30, control.top, control.left + lead - scroll, control.top + title};
}

}  // namespace

// The state passed is 2 when no visible row is checked (also when there are no rows), 1 when the
// checked count equals VisableRowCount(), and 0 otherwise.
void CTableViewUI::DrawAllCheckBox(ISurface* surface, RECT* dirty, unsigned long colour)
{
    if (!m_showCheckBox || !surface)
        return;
    const RECT box = AllCheckRect(m_rect, m_leadWidth, GetScrollbarPos(m_colBar), TitleHeight(1), m_transposed);
    if (!Meets(box, dirty))
        return;
    int checked = 0;
    for (int i = 0; i < VisableRowCount(); ++i)
        if (TableRow* row = GetTableRow(i))
            if (row->IsVisible() && row->CheckState() == SelectState_Checked)
                ++checked;
    const unsigned state = checked == 0 ? 2 : checked == VisableRowCount() ? 1 : 0;
    surface->DrawCheckBox(box, GColor(uint32_t(colour)), state, 8);
}

// Clicking the header's select-all box toggles all rows. If every visible row is already checked,
// CheckBoxAll(0, 1) runs; otherwise CheckBoxAll(1, 1) runs. Hidden rows do not count against
// "all", and an empty table always takes the check-all branch.
void CTableViewUI::OnClickHeader(POINT point)
{
    if (!m_showCheckBox)
        return;
    const RECT box = AllCheckRect(m_rect, m_leadWidth, GetScrollbarPos(m_colBar), TitleHeight(1), m_transposed);
    if (!UtilsRect::PointInRect(&box, point))
        return;
    // The loop stops at the first visible unchecked row.
    bool all = VisableRowCount() > 0;
    for (int i = 0; i < VisableRowCount() && all; ++i)
        if (TableRow* row = GetTableRow(i))
            all = !row->IsVisible() || row->CheckState() == SelectState_Checked;
    CheckBoxAll(all ? 0 : 1, 1);
}

// Repaints only the union of the two items, old and new, in the shape of the current fill mode.
// Nothing is refreshed when neither item exists.
void CTableViewUI::RefreshRowsRect(int row1, int row2, int col1, int col2)
{
    RECT area{0, 0, 0, 0};
    bool any = false;
    auto add = [&](RECT r) {
        if (any)
            UtilsRect::UnionRectangle(&area, &area, &r);
        else
            area = r;
        any = true;
    };
    switch (m_fillMode) {
    case GridFill_Row:
        for (int r : {row1, row2})
            if (TableRow* row = GetRow(r))
                add(row->RowRect());
        break;
    case GridFill_Col:
        for (int c : {col1, col2})
            if (TableHeaderNodeCell* column = GetColumn(c))
                add(column->ColClipRect());
        break;
    case GridFill_Cell: {
        // In cell mode the row's position comes from a uniform row height: y = near edge + title +
        // ShownIndex × height − scroll. Example: edge 0, title 24, ShownIndex 3, height 20, scroll
        // 30 gives y = 54. Rows with a negative ShownIndex are skipped.
        const int height = GetRowHeight(1), position = GetScrollbarPos(m_rowBar);
        for (auto cell : {std::make_pair(row1, col1), std::make_pair(row2, col2)}) {
            TableRow* row = GetRow(cell.first);
            TableHeaderNodeCell* column = GetColumn(cell.second);
            if (!row || !column || row->ShownIndex() < 0)
                continue;
            const int y = LoAcross(m_rect) + TitleHeight(1) + row->ShownIndex() * height - position;
            const RECT title = column->CellRect();
            add(m_transposed ? RECT{y, title.top, y + height, title.bottom} : RECT{title.left, y, title.right, y + height});
        }
        break;
    }
    default:
        break;
    }
    if (any)
        RefreshRect(&area);
}

// [SECTION] Selection

void CTableViewUI::SetCurSel(int row, int n, int refresh)
{
    // A negative row clears the selection. A valid row with n <= 0 changes nothing. Only enabled
    // rows are deselected and reselected, and changed is set whenever SetSelected returns nonzero.
    if (row >= 0 && n <= 0)
        return;
    bool changed = false;
    const int count = VisableRowCount();
    for (int i = 0; i < count; ++i)
        if (TableRow* r = GetTableRow(i))
            if (r->IsEnabled() && r->SetSelected(0, 0))
                changed = true;
    // Selects up to n rows from row, stopping at the visible row count.
    if (row >= 0)
        for (int i = row; i < count && i < row + n; ++i)
            if (TableRow* r = GetTableRow(i))
                if (r->IsEnabled() && r->SetSelected(1, 0))
                    changed = true;
    int first = -1, shown = 0;
    GetShowIndexRange(first, shown);
    // Scrolling follows only with uniform row heights. A row at or above the first shown row
    // scrolls to the top, at local × height. A row at or past the last shown one has its far edge
    // aligned with the page end: height 20, local 10, page 100 gives 220 − 100 = 120.
    if (row >= 0 && shown > 0 && !UsesCustomHeights()) {
        const int height = GetRowHeight(1);
        const int local = row - PageStart();
        if (first >= row)
            SetScrollbarPos(m_rowBar, local * height);
        else if (row >= first + shown - 1)
            SetScrollbarPos(m_rowBar, (local + 1) * height - GetScrollbarPage(m_rowBar));
    }
    if (refresh && changed)
        Refresh(0);
}

// Corners may come in any order. The column end passed on is exclusive, hence max + 1. Any
// negative corner makes this a no-op.
void CTableViewUI::SelectCellRange(int r1, int r2, int c1, int c2, bool selected)
{
    if (r1 < 0 || r2 < 0 || c1 < 0 || c2 < 0)
        return;
    for (int i = std::min(r1, r2); i <= std::max(r1, r2); ++i)
        if (TableRow* row = GetTableRow(i))
            row->SetCellSelected(std::min(c1, c2), std::max(c1, c2) + 1, selected, 0);
}

void CTableViewUI::ClearCellSelection()
{
    // Runs over every row in m_rows, hidden ones included.
    for (TableRow* row : m_rows)
        row->SetCellSelected(0, -1, 0, 0);
}

// Any open editor is hidden first, and the header gets the click before the body. A missing or
// disabled row returns 0, so the click is not handled here.
int CTableViewUI::OnLButtonDown(WPARAM wparam, LPARAM lparam)
{
    HideEditor(m_editorCol);
    if (CContainTitleUI::OnLButtonDown(wparam, lparam))
        return 1;
    const POINT pt = UIUnpackPoint(lparam);
    const int index = HitTestRow(pt);
    TableRow* row = GetTableRow(index);
    if (!row || !row->IsEnabled())
        return 0;
    const bool cellMode = m_fillMode == GridFill_Cell;
    const unsigned mods = UIMouseModifiers(wparam);
    // Ctrl toggles the clicked row, and in cell mode the hot cell, leaving all other selections
    // alone.
    if (mods & UI_KEY_CTRL) {
        m_curRow = index;
        row->SetSelected(!row->IsSelected(), 1);
        if (cellMode && m_hotCol >= 0)
            if (CNodeSpanCell* cell = row->GetCellObject(m_hotCol))
                row->SetCellSelected(m_hotCol, m_hotCol + 1, !(cell->GetNodeState() & 0x8), 0);
        Refresh(0);
        return 1;
    }
    // Shift selects the span from the anchor m_curRow to the clicked row, after clearing
    // everything else. The anchor itself is not moved.
    if ((mods & UI_KEY_SHIFT) && m_curRow >= 0) {
        for (int i = 0; i < VisableRowCount(); ++i)
            if (TableRow* r = GetTableRow(i))
                r->SetSelected(0, 0);
        if (cellMode)
            ClearCellSelection();
        for (int i = std::min(m_curRow, index); i <= std::max(m_curRow, index); ++i)
            if (TableRow* r = GetTableRow(i)) {
                r->SetSelected(1, 0);
                if (cellMode && m_hotCol >= 0)
                    r->SetCellSelected(m_hotCol, m_hotCol + 1, 1, 0);
            }
        Refresh(0);
        return 1;
    }
    // A plain click makes the clicked row current and its only selected row; in cell mode only the
    // cell in m_curCol is selected. m_curCol is not changed here.
    m_curRow = index;
    if (cellMode) {
        ClearCellSelection();
        if (m_curCol >= 0)
            row->SetCellSelected(m_curCol, m_curCol + 1, 1, 0);
    }
    SetCurSel(index, 1, 1);
    Refresh(0);
    return 1;
}

int CTableViewUI::OnMouseMove(WPARAM wparam, LPARAM lparam)
{
    // The hot row and column are saved before the base call, so changes to them during that call
    // are still seen as changes below.
    const int hotRow = m_hotRow, hotCol = m_hotCol;
    if (CContainTitleUI::OnMouseMove(wparam, lparam))
        return 1;
    const POINT pt = UIUnpackPoint(lparam);
    const bool dragging = (m_flags & PressedState) && (UIMouseButtons(wparam) & UI_MOUSE_LEFT);
    // Dragging in cell mode unselects the rectangle from the anchor (m_curRow, m_curCol) to the
    // previous hot cell, then selects the rectangle to the new one.
    if (dragging && m_fillMode == GridFill_Cell) {
        const int r = HitTestRow(pt);
        if (r >= 0 && m_curRow >= 0 && (r != hotRow || m_hotCol != hotCol)) {
            m_hotRow = r;
            SelectCellRange(m_curRow, hotRow, m_curCol, hotCol, false);
            SelectCellRange(m_curRow, r, m_curCol, m_hotCol, true);
            Refresh(0);
            return 1;
        }
    } else if (dragging) {
        const int r = HitTestRow(pt);
        if (r >= 0 && r != hotRow && m_curRow >= 0) {
            if (hotRow >= 0)
                for (int i = std::min(m_curRow, hotRow); i <= std::max(m_curRow, hotRow); ++i)
                    if (TableRow* row = GetTableRow(i))
                        row->SetSelected(0, 0);
            m_hotRow = r;
            for (int i = std::min(m_curRow, r); i <= std::max(m_curRow, r); ++i)
                if (TableRow* row = GetTableRow(i))
                    row->SetSelected(1, 0);
            Refresh(0);
            return 1;
        }
    }
    // Flag 4 is the value OnLButtonUp treats as a check-box hit; the hot row is left unchanged
    // over it.
    if (HitTestFlag(pt) != 4)
        m_hotRow = HitTestRow(pt);
    if (m_hotRow != hotRow || m_hotCol != hotCol)
        Refresh(0);
    return 0;
}

int CTableViewUI::OnMouseLeave(WPARAM wparam, LPARAM lparam)
{
    CContainTitleUI::OnMouseLeave(wparam, lparam);
    // Repaints only if something was hot.
    if (m_hotRow >= 0 || m_hotCol >= 0) {
        m_hotRow = -1;
        m_hotCol = -1;
        Refresh(0);
    }
    return 1;
}

int CTableViewUI::OnLButtonUp(WPARAM wparam, LPARAM lparam)
{
    if (CContainTitleUI::OnLButtonUp(wparam, lparam))
        return 1;
    const POINT pt = UIUnpackPoint(lparam);
    const int flag = HitTestFlag(pt);
    const int index = HitTestRow(pt);
    TableRow* row = GetTableRow(index);
    // Flag 2 repaints just the released row. Flag 4 toggles its check box: checked becomes
    // unchecked, any other state except unknown becomes checked, and an unknown state stays as it
    // is.
    if (flag == 2 && row) {
        RECT r = row->RowRect();
        RefreshRect(&r);
    } else if (flag == 4 && row) {
        const SelectState state = row->CheckState();
        if (state == SelectState_Checked)
            CheckBox(index, SelectState_Unchecked);
        else if (state != SelectState_Unknown)
            CheckBox(index, SelectState_Checked);
    }
    Refresh(0);
    return 1;
}

int CTableViewUI::OnLButtonCliked(WPARAM wparam, LPARAM lparam)
{
    if (CContainTitleUI::OnLButtonCliked(wparam, lparam))
        return 1;
    const POINT pt = UIUnpackPoint(lparam);
    // Clicks on a check box are consumed without opening an editor.
    if (HitTestFlag(pt) == 4)
        return 1;
    const int row = HitTestRow(pt);
    const int col = HitTestCol(pt.x, pt.y);
    if (row >= 0 && col >= 0 && m_editEnabled)
        OnDbClickCell(row, col);
    // The current row follows the click, becoming -1 when the click missed every row.
    if (row != m_curRow) {
        m_curRow = row;
        Refresh(0);
    }
    return 1;
}

// [SECTION] Keyboard

int CTableViewUI::GetMoveRowIndex(int row, int previous)
{
    // The next or previous row index wraps around; stepping back by count − 1 equals −1 modulo
    // count. With one row or none, the row is returned unchanged.
    const int count = VisableRowCount();
    if (count <= 1)
        return row;
    if (IsSupportMultPage()) {
        const int start = PageStart();
        const int capacity = GetPageCapacity(m_page);
        if (capacity <= 1)
            return row;
        const int step = previous ? capacity - 1 : 1;
        // In multi-page mode the move wraps within the current page. Example: start 20, capacity
        // 10: next from 29 gives offset 9 and (9 + 1) % 10 = 0, so 20; previous from 20 gives (0 +
        // 9) % 10 = 9, so 29.
        const int offset = (((row - start) % capacity) + capacity) % capacity;
        return start + (offset + step) % capacity;
    }
    const int step = previous ? count - 1 : 1;
    // Example: count 5, next from 4 gives 0, and previous from 0 gives 4. The int64_t sum keeps
    // row + step from overflowing.
    return int((int64_t(row) + step) % count);
}

int CTableViewUI::JumpViewRow(int row, int previous)
{
    // Returns 0 when there is no usable row scroll bar, or when the row lies strictly between the
    // first and last shown rows and so needs no scroll.
    if (!GetScrollbarUI(m_rowBar) || !IsScrollVaild(m_rowBar))
        return 0;
    int first = -1, n = 0;
    GetShowIndexRange(first, n);
    if (n <= 0 || first < 0 || (first < row && row < first + n - 1))
        return 0;
    const int height = GetRowHeight(1);
    const int64_t local = row - PageStart();
    int64_t position = 0;
    // Moving back puts the row at the top of the view. Moving forward puts its far edge at the end
    // of the view.
    if (previous) {
        position = local * height;
    } else {
        // The view ends at the control's far edge, or at the near edge of the column scroll bar
        // when that bar is in use.
        int64_t end = HiAcross(m_rect);
        if (IsScrollVaild(m_colBar))
            if (CScrollBarUI* bar = GetScrollbarUI(m_colBar))
                end = LoAcross(bar->GetControlRect());
        // Example: near edge 0, title 24, height 20, local 10, end 200 gives 220 + 24 − 200 = 44.
        // The result is clamped to [0, INT32_MAX].
        position = (local + 1) * height + LoAcross(m_rect) + TitleHeight(1) - end;
    }
    SetScrollbarPos(m_rowBar, int(std::max<int64_t>(0, std::min<int64_t>(position, INT32_MAX))));
    return 1;
}

int CTableViewUI::MoveRow(int previous)
{
    if (VisableRowCount() == 0)
        return 0;
    // An open editor moves to the same column of the next row before the current row moves.
    if (m_editorRow >= 0 && m_editorCol >= 0) {
        const int next = GetMoveRowIndex(m_editorRow, previous);
        if (next != m_editorRow)
            ShowEditor(next, m_editorCol, 0);
    }
    // With no current row the editor may have moved, but the selection does not.
    if (m_curRow < 0)
        return 1;
    int first = -1, n = 0;
    GetShowIndexRange(first, n);
    if (n <= 0)
        return 0;
    const int next = GetMoveRowIndex(m_curRow, previous);
    // Only the old and new rows change selection; other selected rows stay selected.
    if (next != m_curRow) {
        if (TableRow* old = GetTableRow(m_curRow))
            old->SetSelected(0, 1);
        if (TableRow* row = GetTableRow(next))
            row->SetSelected(1, 1);
        m_curRow = next;
        JumpViewRow(next, previous);
        Refresh(0);
    }
    return 1;
}

int CTableViewUI::OnKeyDown(WPARAM wparam, LPARAM lparam)
{
    // Arrow keys move rows along the row axis. They move columns only when the fill mode is not
    // row mode. Transposing swaps which arrows do which.
    const bool columns = m_fillMode != GridFill_Row;
    switch (wparam) {
    case kKeyLeft:
        if (m_transposed)
            MoveRow(1);
        else if (columns)
            MoveCol(1, 1);
        break;
    case kKeyUp:
        if (!m_transposed)
            MoveRow(1);
        else if (columns)
            MoveCol(1, 1);
        break;
    case kKeyRight:
        if (m_transposed)
            MoveRow(0);
        else if (columns)
            MoveCol(0, 1);
        break;
    case kKeyDown:
        if (!m_transposed)
            MoveRow(0);
        else if (columns)
            MoveCol(0, 1);
        break;
    case kKeyTab:
        MoveRow(0);
        break;
    case 0x41:
    case 0x61:
        // With Ctrl held, 0x41 or 0x61 selects all once; the latch stops key repeat from doing it
        // again until OnKeyUp releases it.
        if ((UIKeyModifiers(lparam) & UI_KEY_CTRL) && !m_selectAllLatch) {
            m_selectAllLatch = true;
            SelectAll(1, 1);
        }
        break;
    default:
        break;
    }
    return 1;
}

// The select-all latch lasts while the chord is held: letting go of A or Ctrl releases it.
int CTableViewUI::OnKeyUp(WPARAM wparam, LPARAM)
{
    if (wparam == 0x41 || wparam == 0x61 || wparam == kKeyCtrl)
        m_selectAllLatch = false;
    return 1;
}

int CTableViewUI::OnChar(WPARAM wparam, LPARAM lparam)
{
    // Only cell mode with no Shift, Ctrl or Alt handles characters here; everything else goes to
    // the base class.
    if (m_fillMode != GridFill_Cell || (UIKeyModifiers(lparam) & (UI_KEY_SHIFT | UI_KEY_CTRL | UI_KEY_ALT)))
        return CContainTitleUI::OnChar(wparam, lparam);
    // Characters that do not open the editor, and any character while the control is disabled or
    // hidden, are swallowed.
    if (!IsEnabled() || !IsVisible() || !OpensEditor(wparam))
        return 1;
    // ShowEditor records a negative row or column as given and then does nothing, which skips the
    // forwarding below.
    ShowEditor(m_curRow, m_curCol, 0);
    // The character that opened the editor is the first one typed into it.
    if (m_editorRow >= 0 && m_editorCol >= 0)
        if (CControlUI* editor = EditorOf(m_editorCol))
            if (editor->IsVisible())
                editor->OnMessageHandler(UIMSG_CHAR_MIRROR, wparam, lparam);
    return 1;
}

// [SECTION] Editing

CControlUI* CTableViewUI::EditorOf(int col) const
{
    TableHeaderNodeCell* column = GetColumn(col);
    if (!column)
        return nullptr;
    // A column's own editor wins over the shared m_editor; an unknown column has no editor.
    return column->Editor() ? column->Editor().get() : m_editor.get();
}

// Any editor, shared or per-column, still committing into m_editorTarget is detached and hidden
// before the target is dropped. Matching is by raw pointer.
void CTableViewUI::ReleaseEditorTarget()
{
    if (!m_editorTarget)
        return;
    auto forget = [&](CControlUI* editor) {
        if (editor && editor->GetCommitTarget() == m_editorTarget.get()) {
            editor->SetCommitTarget(nullptr);
            editor->ShowControl(false, true);
        }
    };
    forget(m_editor.get());
    for (const Column& column : m_columns)
        forget(column->Editor().get());
    m_editorTarget.reset();
}

void CTableViewUI::ShowEditor(int row, int col, int refresh)
{
    // Row and column are recorded before any early return, so MoveRow and OnChar see the requested
    // position even when no editor is shown.
    m_editorRow = row;
    m_editorCol = col;
    TableHeaderNodeCell* column = GetColumn(col);
    if (row < 0 || col < 0 || !column)
        return;
    CControlUI* editor = EditorOf(col);
    if (!editor)
        return;
    if (!IsInClientViewBody(row)) {
        // Scrolled away: it paints nothing and commits nowhere until its row is shown again.
        editor->SetClipZoom(0, 0, 0, 0);
        editor->SetCommitTarget(nullptr);
        return;
    }
    TableRow* r = GetTableRow(row);
    if (!r)
        return;
    const int a = GetColumPos(col);
    CNodeSpanCell* cell = r->GetCellObject(a);
    // A missing cell is created on demand when its position lies inside the row. The column then
    // supplies node data for it if the cell has none.
    if (!cell && a >= 0 && a < r->Size()) {
        TableRow::Cell made = std::make_shared<CNodeSpanCell>();
        r->SetCellObject(a, made);
        cell = made.get();
    }
    if (!cell)
        return;
    if (!cell->GetNodeData())
        cell->SetNodeData(column->CreateThisColNodeData(this));
    std::shared_ptr<CNodeData> data = cell->GetNodeData();
    if (!data)
        return;
    if (editor->GetParent() != this)
        editor->SetParent(this);
    const RECT r0 = cell->CellRect();
    const POINT origin = ViewOrigin();
    // Position is relative to the control and the view origin. The height is one pixel short, so
    // the editor stops above the row's last pixel, where DrawGridLines draws the row line. A
    // negative size aborts the move.
    const int x = r0.left - m_rect.left - origin.x, y = r0.top - m_rect.top - origin.y;
    const int w = r0.right - r0.left, h = r0.bottom - r0.top - 1;
    if (w < 0 || h < 0)
        return;
    editor->MoveControl(x, y, w, h, 0);
    // A new cell (or a hidden editor) gets the cell's text; one that only follows scrolling keeps
    // what is being typed.
    const bool fresh = !editor->IsVisible() || m_editorTarget != data || editor->GetCommitTarget() != data.get();
    if (fresh) {
        TnStringA text;
        data->NodeDataToEditor(text);
        editor->OnMessageHandler(UIMSG_SET_TEXT, AsWParam(this), AsLParam(text.c_str()));
        editor->OnMessageHandler(UIMSG_SELECT_ALL, AsWParam(this), 1);
    }
    // The editor takes focus only when it first becomes visible.
    if (!editor->IsVisible()) {
        editor->ShowControl(true, true);
        editor->SetFocus();
        ModifyControlFlags(RehitOnButtonDown, 0);
    }
    // The editor is clipped to the body so it never paints over the header; when the two do not
    // overlap, the clip is zero.
    RECT clip = editor->GetControlRect();
    const RECT body = BodyRect();
    RECT cut;
    if (!UtilsRect::IntersectRectangle(&cut, &clip, &body))
        cut = RECT{0, 0, 0, 0};
    editor->SetClipZoom(cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top);
    // The editor's commit target is set last, after text and placement, so the fresh check above
    // compares against the previous cell.
    m_editorTarget = data;
    editor->SetCommitTarget(data.get());
    if (refresh)
        editor->Refresh(0);
}

void CTableViewUI::HideEditor(int col)
{
    // Only the column's own editor is hidden here, and m_editorCol is kept.
    if (col < 0)
        return;
    if (TableHeaderNodeCell* column = GetColumn(col))
        if (column->Editor())
            column->Editor()->ShowControl(false, true);
    m_editorRow = -1;
}

void CTableViewUI::Commit(const char* text)
{
    // The editor position is read and cleared before anything else, so a second Commit without a
    // new ShowEditor returns at once.
    const int row = m_editorRow, col = m_editorCol;
    if (row < 0)
        return;
    m_editorRow = m_editorCol = -1;
    TableHeaderNodeCell* column = GetColumn(col);
    if (!column || !column->Editor())
        return;
    column->Editor()->ShowControl(false, true);
    // A null text hides the editor without writing. Otherwise the displayed row is mapped to its
    // stored index before the text is written back.
    if (text)
        if (CNodeData* data = GetCellNodeData(DisplayToStored(row), col, 1))
            data->EditorToNodeData(TnStringA(text));
}

// [SECTION] Hit testing of embedded controls

CControlUI* CTableViewUI::HitTestControl(POINT point)
{
    // A control the base class finds other than this one wins. Otherwise, the node data of an
    // enabled row's cell under the point may offer an inner control.
    CControlUI* hit = CContainTitleUI::HitTestControl(point);
    if (hit != this)
        return hit;
    const int col = HitTestCol(point.x, point.y);
    TableRow* row = GetTableRow(HitTestRow(point));
    if (col < 0 || !row || !row->IsEnabled())
        return hit;
    CNodeSpanCell* cell = row->GetCellObject(GetColumPos(col));
    if (cell && cell->GetNodeData())
        if (CControlUI* inner = cell->GetNodeData()->HitTestCellControl(point))
            return inner;
    return hit;
}

}  // namespace TNC
