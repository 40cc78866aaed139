/*
 * Runs a one-column tree list on top of a scroll area, with rows of one fixed height from
 * GetRowHeight(1). Bar 1 scrolls sideways and bar 2 scrolls down, both in pixels, and RowsExtent
 * gives the pixel offset of a row. OnReLayout sets the vertical range, finds the rows on the page
 * and places them. DoPaint first renumbers, places the rows again when the top row is stale and
 * sets the horizontal range from a cached widest row. It then paints backgrounds, the hot and
 * selected rows, the items and the lines. Mouse handlers map a point to a row by adding the
 * vertical scroll.
 */
#include "uicontrol/CTreeListUI.h"

#include "foundation/Char16String.h"
#include "foundation/UtilsRect.h"
#include "framework/FrameworkHooks.h"
#include "framework/UIMessage.h"
#include "function/DebugLoger.h"
#include "graphics/GFont.h"
#include "graphics/ISurface.h"
#include "uicontrol/CNodeDataText.h"

#include <algorithm>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CTreeListUI)

namespace {

constexpr UINT kKeyUp = 38, kKeyDown = 40;

}  // namespace

CTreeListUI::~CTreeListUI() { Clear(0); }

// [SECTION] Model operations

void CTreeListUI::OnInvalidateRect(RECT* rect, int client)
{
    // Client 0 means rect is in control coordinates; otherwise it is a client rectangle, and a
    // null one refreshes nothing.
    if (client == 0)
        RefreshRect(rect);
    else if (rect)
        RefreshClientRect(*rect);
}

// The model's origin moves opposite to the scroll: scrolled 30 down, rows are shifted by -30.
POINT CTreeListUI::GetScrollOffsetPoint() { return POINT{-GetScrollbarPos(1), -GetScrollbarPos(2)}; }

void CTreeListUI::OnSelectItem(CTreeModelNode* previous)
{
    int first = -1, count = 0;
    GetShowIndexRange(first, count);
    // Keeps the selection on the page. A row at or above the first shown row scrolls to the top;
    // one at or past the last shown row scrolls so its bottom meets the page's bottom. With
    // RowsExtent(10) at 200 and a page of 100, row 9 gives position 100.
    if (count > 0 && IsNodeShown(m_selected)) {
        const int row = m_selected->RowNumber();
        if (row <= first)
            SetScrollbarPos(2, RowsExtent(row));
        else if (row >= first + count - 1)
            SetScrollbarPos(2, RowsExtent(row + 1) - GetScrollbarPage(2));
    }
    RefreshTreeNode(previous, m_selected, m_rect.left, m_width);
    TriggerAction();
}

// [SECTION] Geometry

void CTreeListUI::GetShowIndexRange(int& first, int& count)
{
    EnsureNumbering();
    if (m_rowCount == 0) {
        first = -1;
        count = 0;
        return;
    }
    if (m_height <= 0)
        return;
    // At least 1, so a zero row height cannot divide by zero.
    const int r = std::max(1, GetRowHeight(1));
    const int v = GetScrollbarPos(2);
    first = v / r;
    // Counts a partly shown bottom row too. Rows 20 high, position 45 and height 100 give first 2
    // and min(7, rows - 1) - 2 + 1, which is 6 rows with 8 or more rows and 3 with 5 rows.
    count = std::min((m_height + v) / r, int(m_rowCount) - 1) - first + 1;
}

void CTreeListUI::OnReLayout()
{
    if (!m_manager || IsTreeEmpty())
        return;
    EnsureNumbering();
    // The range first: after rows went away it moves the position back onto them.
    const int r = GetRowHeight(1);
    SetScrollbarRange(2, 0, RowsExtent(m_rowCount));
    int first = -1, count = 0;
    GetShowIndexRange(first, count);
    if (count <= 0 || first < 0)
        return;
    m_topRowNode = GetRowNode(first);
    const int v = GetScrollbarPos(2), x0 = m_rect.left - GetScrollbarPos(1);
    // The first shown row may start above the control: position 45 with rows 20 high puts row 2 at
    // top - 5.
    int y = m_rect.top - v + r * first;
    // The visible list is a ring closed by m_root, which is the stop mark as well as the row
    // limit.
    for (CTreeModelNode* node = m_topRowNode; node && node != &m_root && node->RowNumber() < first + count;
         node = node->VisibleNext()) {
        PlaceTreeRow(node, x0, m_rect.left, y, m_width);
        y += r;
    }
}

int CTreeListUI::CalcHorzScrollRangMax(GFont* font)
{
    EnsureNumbering();
    // A cached extent of -1 means none was computed yet; the cache holds while the font and
    // m_stamp stay the same.
    if (m_extent >= 0 && m_extentFont == font && m_extentStamp == m_stamp)
        return m_extent;
    const int s = ScaledSpacing(), e = ScaledExpand(), c = ScaledCheck(), o = ScaledChildOffset();
    // Indent per level, for example 10 + 6 + 4 + 9 + 12 = 41, so a depth-2 node with 100-pixel
    // data needs 100 + 82 + 50 = 232.
    const int perLevel = o + c / 2 + 2 * s + e + c;
    int widest = 0;
    // Every shown node counts, not only the page, so the range does not change while scrolling.
    for (CTreeModelNode* node = m_root.VisibleNext(); node != &m_root; node = node->VisibleNext()) {
        CNodeSpanCell* cell = node->RowCells().GetSubCell(0);
        if (!cell || !cell->GetNodeData())
            continue;
        const int width = int(cell->GetNodeData()->GetNodeAdaptWidth(font)) + node->Depth() * perLevel + 50;
        widest = std::max(widest, width);
    }
    m_extent = widest;
    m_extentFont = font;
    m_extentStamp = m_stamp;
    return widest;
}

RECT CTreeListUI::rowFillRect(int row) const
{
    const int r = GetRowHeight(1);
    const int y = RowsExtent(row) + m_rect.top - GetScrollbarPos(2);
    // The fill stops one pixel above the next row's top.
    return RECT{m_rect.left, y, m_rect.right, y + r - 1};
}

// The natural height covers every row; the natural width is the widest row in the control's font.
int CTreeListUI::LayoutAdaptHeight(int) { return RowsExtent(GetRowCount()); }

int CTreeListUI::LayoutAdaptWidth(int) { return CalcHorzScrollRangMax(m_font); }

void CTreeListUI::OnControlSize()
{
    CScrollAreaUI::OnControlSize();
    RECT client = GetControlClientRect();
    // After a resize the scroll bars are placed again inside the new client area.
    UpdateScrollBarPostion(&client);
}

// [SECTION] Painting

void CTreeListUI::DrawRowBackIntervalFill(ISurface* surface, int, int end, RECT* clip)
{
    // Stripes need two colours or more; rows take them by row number modulo the count, so with 3
    // colours row 7 gets colour 1.
    if (m_intervalColours.size() < 2 || !surface)
        return;
    const size_t n = m_intervalColours.size();
    // Starts at the top row and stops at the first node not shown or at end; the first argument is
    // not read.
    for (CTreeModelNode* node = m_topRowNode; IsNodeShown(node) && node->RowNumber() < end; node = node->VisibleNext()) {
        const RECT row = node->RowRect();
        if (!clip || UtilsRect::IsRectIntersect(&row, clip))
            surface->FillRect(row, GColor(m_intervalColours[size_t(node->RowNumber()) % n]));
    }
}

void CTreeListUI::drawLevelLines(ISurface* surface, int first, int last)
{
    const uint32_t colour = IsEnabled() ? m_lineColors.normal : m_lineColors.disable;
    GFont* font = surface->GetCurrentFontObject();
    // Falls back to 13 pixels without a font, plus 2.
    const int textHeight = (font ? font->FontPixelHeight() : 13) + 2;
    RECT clip = m_rect;
    DrawShownLevelLines(surface, clip, colour, textHeight, first, last, m_rect.left - GetScrollbarPos(1) + 10,
                        m_rect.top - GetScrollbarPos(2));
}

int CTreeListUI::DoPaint(ISurface* surface, RECT* rect)
{
    // Nothing more is painted when the scroll area's own paint fails.
    if (!CScrollAreaUI::DoPaint(surface, rect) || !surface)
        return 0;
    // Step 1: numbering and the horizontal extent (both only when out of date).
    EnsureNumbering();
    // After a collapse or removal the remembered top row may no longer be shown.
    if (!m_topRowNode || !IsNodeShown(m_topRowNode))
        OnReLayout();
    // A new range can show or hide the horizontal bar and change the client area, so the bars are
    // placed again only when the scroll state changed.
    const unsigned before = GetScrollStateCode();
    SetScrollbarRange(1, 0, CalcHorzScrollRangMax(surface->GetCurrentFontObject()));
    if (GetScrollStateCode() != before) {
        RECT client = GetControlClientRect();
        UpdateScrollBarPostion(&client);
    }
    // An empty tree paints its tips instead of rows and counts as painted.
    if (IsTreeEmpty()) {
        RECT area = m_rect;
        DoPaintEmptyTips(surface, area, rect);
        return 1;
    }
    int first = -1, count = 0;
    GetShowIndexRange(first, count);
    if (count <= 0 || first < 0)
        return 0;
    const int last = first + count;
    // Step 2: row backgrounds, the hot row, the selected row.
    DrawRowBackIntervalFill(surface, first, last, rect);
    const bool rounded = !is_round_rect_radius_empty(&m_itemRadius);
    auto fillRow = [&](int row, uint32_t colour) {
        const RECT fill = rowFillRect(row);
        // Rows outside the dirty rectangle are skipped.
        if (rect && !UtilsRect::IsRectIntersect(&fill, rect))
            return;
        if (rounded)
            surface->FillRoundRect(fill, m_itemRadius, GColor(colour));
        else
            surface->FillRect(fill, GColor(colour));
    };
    if (IsNodeShown(m_hot) && m_hot->RowNumber() >= first && m_hot->RowNumber() < last)
        fillRow(m_hot->RowNumber(), m_frontColors.highlight);
    // The selected fill comes after the hot one, so on the same row the selected colour wins.
    if (IsNodeShown(m_selected) && m_selected->RowNumber() >= first && m_selected->RowNumber() < last)
        fillRow(m_selected->RowNumber(), m_frontColors.selected);
    // Step 3: the rows' buttons, check boxes and cells.
    const bool enabled = IsEnabled();
    const int status = GetPaintStatus(true);
    for (CTreeModelNode* node = m_topRowNode; IsNodeShown(node) && node->RowNumber() < last; node = node->VisibleNext()) {
        // Every shown row gets its button and check box; the data cell is drawn only when cell 0
        // exists, from the row's content x.
        DrawTreeItem(surface, rect, node, enabled ? m_itemColors.normal : m_itemColors.disable, 0);
        if (!node->RowCells().GetSubCell(0))
            continue;
        RECT cell = node->RowRect();
        cell.left = node->ContentX();
        // Disabled wins over selected, and selected over normal.
        const uint32_t text = !enabled ? m_textColors.disable : node == m_selected ? m_textColors.selected : m_textColors.normal;
        DrawTreeDataCell(surface, status, rect, node, cell, text);
    }
    // Step 4: connector lines.
    if (m_modelFlags & ShowTreeLine)
        drawLevelLines(surface, first, last);
    return 1;
}

// [SECTION] Input

CControlUI* CTreeListUI::HitTestControl(POINT point)
{
    CControlUI* hit = CScrollAreaUI::HitTestControl(point);
    // Only when the scroll area answers with itself is the row's cell asked for a control inside
    // it.
    if (hit != this)
        return hit;
    // The point's y is turned into content y: scrolled 40 down, a click 10 below the top is at 50.
    CTreeModelNode* node = PtInTreeNode(point.y + GetScrollbarPos(2) - m_rect.top);
    CNodeSpanCell* cell = node ? node->RowCells().GetSubCell(0) : nullptr;
    if (cell && cell->GetNodeData())
        if (CControlUI* inner = cell->GetNodeData()->HitTestCellControl(point))
            return inner;
    return this;
}

int CTreeListUI::OnLButtonDown(WPARAM wparam, LPARAM lparam)
{
    const POINT pt = UIUnpackPoint(lparam);
    CTreeModelNode* node = PtInTreeNode(pt.y + GetScrollbarPos(2) - m_rect.top);
    if (!node)
        return CScrollAreaUI::OnLButtonDown(wparam, lparam);
    // When either test reports a hit, the click is answered here with no selection and no base
    // handling.
    if (PtInTreeItemCheckBox(node, pt) || PtInExpandBtn(node, pt))
        return 1;
    SelectItem(node);
    Refresh(0);
    return CScrollAreaUI::OnLButtonDown(wparam, lparam);
}

int CTreeListUI::OnMouseMove(WPARAM wparam, LPARAM lparam)
{
    const POINT pt = UIUnpackPoint(lparam);
    // While dragging a movable node with the left button, only the drag point moves and the hot
    // row is not tracked.
    if ((UIMouseButtons(wparam) & UI_MOUSE_LEFT) && (m_modelFlags & TreeNodeMovable) && m_nodeMove.IsDragMoveEnable()) {
        m_nodeMove.UpdateCurrentDragPoint(pt);
        Refresh(0);
        return CScrollAreaUI::OnMouseMove(wparam, lparam);
    }
    CTreeModelNode* node = PtInTreeNode(pt.y + GetScrollbarPos(2) - m_rect.top);
    // The hot row changes only with the pointer's row, and both the old and the new row are
    // refreshed.
    if (node != m_hot) {
        CTreeModelNode* previous = SetHighLightItem(node);
        RefreshTreeNode(previous, node, m_rect.left, m_width);
    }
    return CScrollAreaUI::OnMouseMove(wparam, lparam);
}

int CTreeListUI::OnMouseLeave(WPARAM wparam, LPARAM lparam)
{
    // Only a row that was hot needs refreshing.
    if (CTreeModelNode* previous = SetHighLightItem(nullptr))
        RefreshTreeNode(previous, nullptr, m_rect.left, m_width);
    return CScrollAreaUI::OnMouseLeave(wparam, lparam);
}

int CTreeListUI::OnKeyDown(WPARAM wparam, LPARAM)
{
    if (wparam == kKeyUp || wparam == kKeyDown) {
        // MoveTreeNodeStep moves the selection one shown row up or down.
        SelectItem(MoveTreeNodeStep(m_selected, wparam == kKeyUp ? -1 : 1));
        Refresh(0);
    }
    // Every key is reported handled and none reaches the scroll area.
    return 1;
}

int CTreeListUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_CHILD_DELEGATE:
        // Both parameters must be non-zero before the control in wparam is detached.
        if (lparam && wparam)
            reinterpret_cast<CControlUI*>(wparam)->BreakAwayUITree();
        break;
    case UIMSG_PREPAINT:
        OnReLayout();
        break;
    case UIMSG_LANGUAGE_CHANGED:
        CTreeViewModel::OnTranslateLanguage();
        break;
    default:
        break;
    }
    // Every message also goes on to the scroll area after the cases above.
    return CScrollAreaUI::OnMessageHandler(message, wparam, lparam);
}

// [SECTION] Attributes and layout files

void CTreeListUI::ChangeThemeColors(int theme)
{
    CScrollAreaUI::ChangeThemeColors(theme);
    ChangeModelThemeColors(theme);
}

void CTreeListUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // Attributes the model knows are not passed on to the scroll area.
    if (ShellModelAttribute(name, value))
        return;
    CScrollAreaUI::ShellAttribute(name, value);
}

void CTreeListUI::OnParseItemData(XMLItemA* item)
{
    // The tree is built under the root before the scroll area reads the element.
    ParseTreeItemData(item, &m_root);
    CScrollAreaUI::OnParseItemData(item);
}

void CTreeListUI::ParseTreeItemData(XMLItemA* item, CTreeModelNode* parent)
{
    // The budget is passed by reference, so all nested calls share one node limit.
    int budget = kMaxParsedNodes;
    parseTree(item, parent ? parent : &m_root, 0, budget);
}

// Depth and the number of nodes are bounded: a file may nest or repeat without end.
void CTreeListUI::parseTree(XMLItemA* item, CTreeModelNode* parent, int depth, int& budget)
{
    // The tag test ignores case; an element without "tree" in its tag is skipped along with its
    // children.
    if (!item || !stristr(item->LabelPair().first.c_str(), "tree", 0))
        return;
    if (depth >= kMaxParseDepth) {
        DebugLoger(__FILE__, __LINE__, "TNC::CTreeListUI::ParseTreeItemData", true)
            .printA("tree nodes nested deeper than %d are not read", kMaxParseDepth);
        return;
    }
    // Defaults to 1; a repeat of 0 or less makes no node.
    int repeat = item->FindAttributeInt("repeat", 1);
    if (repeat > 10000) {
        DebugLoger(__FILE__, __LINE__, "TNC::CTreeListUI::ParseTreeItemData", true)
            .printA("repeat %d on <%s> cut to 10000", repeat, item->LabelPair().first.c_str());
        repeat = 10000;
    }
    TnStringA className;
    item->FindAttribute("class", className);
    for (int copy = 0; copy < repeat; ++copy) {
        if (budget <= 0) {
            if (budget == 0)
                DebugLoger(__FILE__, __LINE__, "TNC::CTreeListUI::ParseTreeItemData", true)
                    .printA("more than %d tree nodes in one element: the rest are not read", kMaxParsedNodes);
            // Setting -1 logs the limit only once; later calls see a negative budget and return
            // quietly.
            budget = -1;
            return;
        }
        --budget;
        if (!SpendLayoutWork(1))
            return;
        // Appending after the last child keeps document order, and each copy gets its own node
        // data.
        CTreeModelNode* node = InsertTreeNode(parent, parent->LastChild(),
                                              std::make_shared<CNodeSpanCell>(CreateItemNodeData(item, className, this)));
        if (!node)
            return;
        // Children are read under every copy: repeat 3 with two "tree" children makes 9 nodes.
        for (XMLItemA* child = item->FirstChild(); child; child = child->NextSibling())
            parseTree(child, node, depth + 1, budget);
    }
}

}  // namespace TNC
