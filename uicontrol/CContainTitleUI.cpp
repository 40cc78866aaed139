/*
 * A table's title strip: each column is a shared TableHeaderNodeCell in m_columns, and an optional
 * filter list maps visible positions to absolute column indices (an empty list means they are the
 * same). OnReLayout, run on every UIMSG_PREPAINT, turns each column's width mode into a base
 * width. It then places cells along the strip, with the first m_fixCount columns pinned and the
 * rest shifted by the column scroll bar, and it swaps the axes when transposed. Mouse handlers
 * select columns, drag dividers into width increments, drag columns into new filter positions, and
 * cycle sort orders. DoPaint draws only from the geometry OnReLayout left behind.
 */
#include "uicontrol/CContainTitleUI.h"

#include "foundation/AttributeTable.h"
#include "foundation/GlobalScale.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/FrameworkHooks.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "graphics/GFont.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/ThemeColor.h"
#include "graphics/UtilsColor.h"
#include "surface/ClipBoxSurface.h"
#include "uicontrol/CNodeDataText.h"
#include "uicontrol/CScrollBarUI.h"

#include <algorithm>
#include <climits>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CContainTitleUI)

namespace {

// Theme slots read both by the constructor and by ChangeThemeColors, so both always load the same
// four color styles.
constexpr int kThemeGrid = 2, kThemeNumbers = 6, kThemeTitleBack = 26, kThemeTitleText = 27;
constexpr uint32_t kExchangeLine = 0xF8;   // opaque red
constexpr uint32_t kSortArrow = 0x047CF2;  // orange

// "True" in any case, or any number other than zero; "yes", "false" and an empty value all count
// as false.
bool TextIsTrue(const TnStringA& value)
{
    return value.compare_no_case("true") == 0 || (value.is_number() && value.toInt(false) != 0);
}

void ApplyColorStyle(COLORSTYLE& style, const TnStringA& value)
{
    // Parsing into a copy leaves the style untouched when the text does not parse.
    COLORSTYLE parsed = style;
    if (UtilsColor::ParseColorStyle(value.c_str(), &parsed))
        style = parsed;
}

PenType PenOfWord(const TnStringA& v)
{
    // The word's position is cast to PenType, so this order must follow the enum: "dash" gives
    // PenType(1). Unknown words fall back to a solid pen.
    static const char* const kWords[] = {"solid", "dash", "dot", "dash-dot", "dash-dot-dot"};
    if (v.compare_no_case("default") == 0)
        return PenSolid;
    for (int i = 0; i < 5; ++i)
        if (v.compare_no_case(kWords[i]) == 0)
            return PenType(i);
    return PenSolid;
}

using Row = AttributeRow<CContainTitleUI, const TnStringA&>;

// ApplyAttribute matches a name against these rows and runs the row's setter. "clear-title" with a
// true value clears the columns with notification.
const Row kTitleRows[] = {
    {"clear-title",
     [](CContainTitleUI& t, const TnStringA& v) {
         if (TextIsTrue(v))
             t.ClearColumn(1);
     }},
    {"title-height", [](CContainTitleUI& t, const TnStringA& v) { t.SetTitleHeight(v.toInt(true)); }},
    {"title-font",
     [](CContainTitleUI& t, const TnStringA& v) {
         if (GFont* font = UtilsFont::GetHFont(v.c_str()))
             t.SetTitleFont(font);
     }},
    {"column-resize-enable", [](CContainTitleUI& t, const TnStringA& v) { t.EnableColumnResize(TextIsTrue(v)); }},
    {"fixcol", [](CContainTitleUI& t, const TnStringA& v) { t.SetFixColCount(v.toInt(true)); }},
    {"grid-line", [](CContainTitleUI& t, const TnStringA& v) { t.SetGridLineStyle(PenOfWord(v)); }},
    {"grid-type",
     [](CContainTitleUI& t, const TnStringA& v) {
         // The word's index becomes the GridFillMode; an unknown word leaves the mode as it was.
         static const char* const kWords[] = {"none", "row", "col", "cell"};
         for (int i = 0; i < 4; ++i)
             if (v.compare_no_case(kWords[i]) == 0)
                 t.SetGridFillMode(GridFillMode(i));
     }},
};

}  // namespace

// [SECTION] TableHeaderNodeCell

TableHeaderNodeCell::TableHeaderNodeCell() = default;

TableHeaderNodeCell::TableHeaderNodeCell(std::shared_ptr<CNodeData> title, int width, SizeMode mode, unsigned format)
    : CNodeCell(std::move(title)), m_baseWidth(width), m_width(mode, width), m_format(format)
{
}

int TableHeaderNodeCell::OnMessageHandler(UINT, WPARAM, LPARAM) { return 0; }

// The base width and the drag increment are added in 64 bits. Only a fixed column scaled with
// scaled == 1 is multiplied by the point DPI scale and by 1.2. Example: base 100, increment 20,
// scale 1.0 gives 144 for a fixed column; every other case gives 120, clamped to the int range.
int TableHeaderNodeCell::Width(int scaled) const
{
    const int64_t sum = int64_t(m_baseWidth) + m_increment;
    if (scaled == 1 && m_width.mode == SizeMode_Fixed)
        return TruncateToInt(get_system_point_dpi_scale() * double(sum) * 1.2);
    return int(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, sum)));
}

void TableHeaderNodeCell::SetPadding(int left, int top, int right, int bottom)
{
    // Padding stores left, right, top, bottom, an order that differs from the arguments, and each
    // value is cut to 16 bits.
    m_padding = Padding{int16_t(left), int16_t(right), int16_t(top), int16_t(bottom)};
}

void TableHeaderNodeCell::SetCellItemForBuild(XMLItemA* element)
{
    // The template is emptied first, so no attribute or child of an earlier element survives. A
    // null element leaves it empty.
    m_template.RemoveAllAttrbute();
    m_template.ReleaseChild();
    if (!element)
        return;
    for (unsigned a = 0; a < element->AttrbuteCount(); ++a)
        m_template.AppendAttrbute(element->AttrbuteTextPair(a).first, element->AttrbuteTextPair(a).second);
    m_template.Clone(element);
}

std::shared_ptr<CNodeData> TableHeaderNodeCell::CreateThisColNodeData(CControlUI* host)
{
    TnStringA className;
    // Without a "class" attribute, className stays empty and CreateItemNodeData gets an empty
    // name.
    m_template.FindAttribute("class", className);
    return CreateItemNodeData(&m_template, className, host);
}

void TableHeaderNodeCell::SetCellRect(int x, int y, int width, int height)
{
    SetRect(x, y, width, height);
    // The clip is reset to the whole cell here; OnReLayout narrows it afterwards for scrolled
    // columns.
    m_cellClip = CellRect();
}

TableHeaderNodeCell* TableHeaderNodeCell::HitTestCell(POINT pt) { return PtInCell(pt) ? this : nullptr; }

TableHeaderNodeCell* TableHeaderNodeCell::HitTestCellLine(POINT pt, int transposed)
{
    const RECT r = CellRect();
    // A point counts as on the divider when it lies less than 6 pixels from the cell's right edge,
    // or from its bottom edge when transposed.
    const int d = transposed ? pt.y - r.bottom : pt.x - r.right;
    return std::abs(d) < 6 ? this : nullptr;
}

void TableHeaderNodeCell::OnDrawTitleCellText(ISurface* surface, RECT rect, unsigned long colour, unsigned format,
                                              int, int)
{
    if (!GetNodeData() || !surface)
        return;
    // The title is drawn first. The sort arrow goes over the rightmost 20 pixels, or over the
    // whole cell when the cell is narrower.
    OnDrawNodeCell(surface, 0, rect, colour, format, nullptr);
    if (m_order == OrderBy_None)
        return;
    RECT arrow = rect;
    arrow.left = std::max(rect.left, rect.right - 20);
    GPathLinesStorage path;
    path.generate_triangle_right_angle_path(arrow, m_order == OrderBy_Ascending ? 1 : 0, 3, 0.5);
    PathTransInfo info;
    info.path = &path;
    surface->FillPath(info, GColor(kSortArrow, 255), 0);
}

// [SECTION] Construction

CContainTitleUI::CContainTitleUI()
{
    m_titleFont = UtilsFont::GetDefaultFont(0, 8);
    const int theme = ThemeNo();
    m_gridColors = GetThemeColorStyle(theme, kThemeGrid);
    m_numberColors = GetThemeColorStyle(theme, kThemeNumbers);
    m_titleBackColors = GetThemeColorStyle(theme, kThemeTitleBack);
    m_titleTextColors = GetThemeColorStyle(theme, kThemeTitleText);
}

CContainTitleUI::~CContainTitleUI()
{
    // The raw pointers into columns are cleared before the shared pointers that may own those
    // cells go away.
    m_resizing = m_sorted = nullptr;
    m_columns.clear();
    m_editor.reset();
}

void CContainTitleUI::ChangeThemeColors(int theme)
{
    CScrollAreaUI::ChangeThemeColors(theme);
    m_gridColors = GetThemeColorStyle(theme, kThemeGrid);
    m_numberColors = GetThemeColorStyle(theme, kThemeNumbers);
    m_titleBackColors = GetThemeColorStyle(theme, kThemeTitleBack);
    m_titleTextColors = GetThemeColorStyle(theme, kThemeTitleText);
}

// [SECTION] Columns

int CContainTitleUI::AppendColumn(Column column) { return InsertColumn(ColumnCount(), std::move(column)) < 0 ? -1 : ColumnCount(); }

// The result is index + 1, so success is never 0 and failure is -1. A null column or an index
// outside 0..ColumnCount() inserts nothing.
int CContainTitleUI::InsertColumn(int index, Column column)
{
    if (!column || index < 0 || index > ColumnCount())
        return -1;
    m_columns.insert(m_columns.begin() + index, std::move(column));
    OnInsertColumn(index, 1);
    return index + 1;
}

int CContainTitleUI::SetColumns(std::vector<Column>& columns)
{
    // An empty list leaves the current columns in place. Otherwise the old columns are dropped
    // without notification, null entries are skipped, and one OnInsertColumn covers all new
    // columns.
    if (columns.empty())
        return 1;
    ClearColumn(0);
    for (const Column& column : columns)
        if (column)
            m_columns.push_back(column);
    OnInsertColumn(0, ColumnCount());
    return ColumnCount() + 1;
}

void CContainTitleUI::RemoveColum(unsigned index)
{
    if (index >= m_columns.size())
        return;
    // The resize and sort pointers are cleared before erase, since erasing may destroy the cell
    // they point to.
    TableHeaderNodeCell* gone = m_columns[index].get();
    if (m_resizing == gone)
        m_resizing = nullptr;
    if (m_sorted == gone)
        m_sorted = nullptr;
    m_columns.erase(m_columns.begin() + index);
    // The list maps to absolute indices: the entry of the removed column goes, later ones shift.
    auto it = std::find(m_filter.begin(), m_filter.end(), int(index));
    if (it != m_filter.end())
        m_filter.erase(it);
    for (int& entry : m_filter)
        if (entry > int(index))
            --entry;
    OnDeleteColumn(int(index), 1);
    // The column scroll range is rebuilt from the visible widths that remain.
    SetScrollbarRange(m_colBar, 0, GetColumWidthSum());
}

void CContainTitleUI::ClearColumn(int notify)
{
    const int count = ColumnCount();
    m_resizing = m_sorted = nullptr;
    // A column drag in progress is cancelled too. With notify 0 the delete callback and the scroll
    // range update are skipped.
    m_exchangeSource = m_exchangeTarget = -1;
    m_columns.clear();
    if (notify) {
        OnDeleteColumn(0, count);
        SetScrollbarRange(m_colBar, 0, 0);
    }
}

int CContainTitleUI::VisableColumnCount() const
{
    // With a filter, the visible count is its size, capped at the number of columns.
    if (m_filter.empty())
        return ColumnCount();
    return std::min(int(m_filter.size()), ColumnCount());
}

int CContainTitleUI::GetColumPos(int index) const
{
    // An index past the end of the filter, or any index when there is no filter, maps to itself.
    if (index >= 0 && index < int(m_filter.size()))
        return m_filter[size_t(index)];
    return index;
}

TableHeaderNodeCell* CContainTitleUI::GetAbsColumn(int index) const
{
    return index >= 0 && index < ColumnCount() ? m_columns[size_t(index)].get() : nullptr;
}

TableHeaderNodeCell* CContainTitleUI::GetColumn(int index) const
{
    if (index < 0 || index >= VisableColumnCount())
        return nullptr;
    // The visible index goes through the filter to an absolute index. Both steps return null when
    // out of range.
    return GetAbsColumn(GetColumPos(index));
}

int CContainTitleUI::SetColumFilterList(std::vector<int>& list)
{
    // The list is checked in full before the filter changes: any index outside the columns rejects
    // the whole list, with result 1.
    for (int entry : list)
        if (entry < 0 || entry >= ColumnCount())
            return 1;
    m_filter = list;
    Refresh(0);
    return 0;
}

void CContainTitleUI::SwapTitleColum(int i, int j)
{
    if (i < 0 || j < 0 || i == j)
        return;
    // Swapping needs an explicit list, so an empty filter is first filled with the identity order.
    if (m_filter.empty())
        for (int k = 0; k < ColumnCount(); ++k)
            m_filter.push_back(k);
    if (i >= int(m_filter.size()) || j >= int(m_filter.size()))
        return;
    std::swap(m_filter[size_t(i)], m_filter[size_t(j)]);
    Refresh(0);
}

void CContainTitleUI::MoveColumPos(int from, int gap)
{
    // gap is a slot between columns, 0..size. A gap equal to from or from + 1 would leave the
    // order unchanged. Gaps inside the fixed columns are refused, so no column is moved in front
    // of them.
    if (from < 0 || gap < 0 || from == gap || gap == from + 1 || gap < m_fixCount)
        return;
    if (m_filter.empty()) {
        if (from >= ColumnCount() || gap > ColumnCount())
            return;
        for (int k = 0; k < ColumnCount(); ++k)
            m_filter.push_back(k);
    } else if (from >= int(m_filter.size()) || gap > int(m_filter.size())) {
        return;
    }
    const int entry = m_filter[size_t(from)];
    m_filter.erase(m_filter.begin() + from);
    // Removing the entry shifts later slots left by one, hence gap - 1. Example: {0, 1, 2, 3},
    // from 1, gap 3 becomes {0, 2, 3}, then {0, 2, 1, 3}.
    m_filter.insert(m_filter.begin() + (gap > from ? gap - 1 : gap), entry);
    Refresh(0);
}

int CContainTitleUI::FindColumnIndexByName(const TnStringA& name) const
{
    // Case-sensitive match, unlike GetColumnIndexByName. Both return a visible index, not an
    // absolute one.
    for (int i = 0; i < VisableColumnCount(); ++i)
        if (TableHeaderNodeCell* column = GetColumn(i))
            if (column->Name().compare(name) == 0)
                return i;
    return -1;
}

int CContainTitleUI::GetColumnIndexByName(const char* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < VisableColumnCount(); ++i)
        if (TableHeaderNodeCell* column = GetColumn(i))
            if (column->Name().compare_no_case(name) == 0)
                return i;
    return -1;
}

void CContainTitleUI::SetColumnName(int index, const char* name)
{
    if (TableHeaderNodeCell* column = GetColumn(index))
        column->SetName(TnStringA(name ? name : ""));
}

void CContainTitleUI::SetColWidth(unsigned index, SizeValue width)
{
    // The width is set through a visible index, and OnChangeHeaderColWidth runs only when that
    // column exists.
    if (TableHeaderNodeCell* column = GetColumn(int(index))) {
        column->SetWidth(width);
        OnChangeHeaderColWidth();
    }
}

int CContainTitleUI::GetColWidth(unsigned index) const
{
    TableHeaderNodeCell* column = GetColumn(int(index));
    // The scaled width, as used for layout; 0 when there is no column.
    return column ? column->Width(1) : 0;
}

int CContainTitleUI::GetColumWidthSum() const
{
    int64_t sum = 0;
    for (int i = 0; i < VisableColumnCount(); ++i)
        if (TableHeaderNodeCell* column = GetColumn(i))
            sum += column->Width(1);
    // Summed in 64 bits so many wide columns cap at INT_MAX instead of wrapping.
    return int(std::min<int64_t>(sum, INT_MAX));
}

int CContainTitleUI::GetColumCellXBound(int index, int& left, int& right) const
{
    TableHeaderNodeCell* column = GetColumn(index);
    if (!column)
        return 0;
    const RECT r = column->CellRect();
    // Lo and Hi are the cell's edges along the strip.
    left = Lo(r);
    right = Hi(r);
    return 1;
}

void CContainTitleUI::GetColumnAreaRect(int index, RECT* rect) const
{
    int left = 0, right = 0;
    // The area spans the whole control across the strip, covering both the title and the body
    // under the column.
    if (!rect || !GetColumCellXBound(index, left, right))
        return;
    *rect = m_transposed ? RECT{m_rect.left, left, m_rect.right, right} : RECT{left, m_rect.top, right, m_rect.bottom};
}

unsigned CContainTitleUI::TextAlign(unsigned index) const
{
    TableHeaderNodeCell* column = GetColumn(int(index));
    return column ? column->TextFormat() : 0x25;
}

int CContainTitleUI::LayoutAdaptWidth(int) { return GetColumWidthSum(); }

// [SECTION] Editors

void CContainTitleUI::SetEditorUI(std::shared_ptr<CControlUI> editor)
{
    // A null editor only clears the shared editor. A present one is set to hide itself after a
    // commit and on losing focus.
    m_editor = std::move(editor);
    if (m_editor)
        m_editor->ModifyControlFlags(HideWhenCommited | HideWhenKillFocus, 0);
}

void CContainTitleUI::SetColumEditorUI(int index, std::shared_ptr<CControlUI> editor)
{
    if (!editor)
        return;
    // The editor is parented and hidden before its column is looked up.
    editor->SetParent(this);
    editor->ShowControl(false, false);
    editor->ModifyControlFlags(HideWhenCommited | HideWhenKillFocus, 0);
    if (TableHeaderNodeCell* column = GetColumn(index))
        column->SetEditor(std::move(editor));
}

// [SECTION] Settings

void CContainTitleUI::SetFixColCount(int count)
{
    // Negative counts are ignored; a count larger than the visible columns just pins all of them.
    if (count >= 0)
        m_fixCount = count;
}

void CContainTitleUI::SetTitleHeight(int height)
{
    // Negative heights are ignored; others are clamped to the coordinate range.
    if (height >= 0)
        m_titleHeight = UtilsMath::ClampCoord(height);
}

int CContainTitleUI::TitleHeight(int scaled) const
{
    // The stored height is unscaled; scaled == 1 applies the point DPI scale and truncates.
    return scaled == 1 ? TruncateToInt(m_titleHeight * get_system_point_dpi_scale()) : m_titleHeight;
}

unsigned long CContainTitleUI::GridLineColor() const { return IsEnabled() ? m_gridColors.normal : m_gridColors.disable; }

void CContainTitleUI::SetLeadWidth(int width)
{
    if (width == m_leadWidth)
        return;
    // An unchanged width skips placing the scroll bars again.
    m_leadWidth = width;
    PlaceScrollBars();
}

void CContainTitleUI::SetTransposedFlag(bool transposed)
{
    m_transposed = transposed;
    // Bar 1 and bar 2 swap roles when transposed: m_colBar always scrolls along the columns,
    // m_rowBar across them.
    m_colBar = transposed ? 2 : 1;
    m_rowBar = transposed ? 1 : 2;
}

int CContainTitleUI::GetFixColumWidth() const
{
    int sum = 0;
    const int n = std::min(m_fixCount, VisableColumnCount());
    for (int i = 0; i < n; ++i)
        if (TableHeaderNodeCell* column = GetColumn(i))
            sum += column->Width(1);
    return sum;
}

void CContainTitleUI::PlaceScrollBars()
{
    // The scroll bars are placed in the client area minus the title strip and the lead width, each
    // clamped so the area cannot turn inside out.
    RECT client = GetControlClientRect();
    if (UtilsRect::IsRectangleEmpty(&client))
        return;
    const int title = TitleHeight(1);
    if (m_transposed) {
        client.left = std::min(client.right, client.left + title);
        client.top = std::min(client.bottom, client.top + m_leadWidth);
    } else {
        client.top = std::min(client.bottom, client.top + title);
        client.left = std::min(client.right, client.left + m_leadWidth);
    }
    UpdateScrollBarPostion(&client);
}

void CContainTitleUI::OnControlSize()
{
    CScrollAreaUI::OnControlSize();
    PlaceScrollBars();
}

// [SECTION] Layout

RECT CContainTitleUI::Map(RECT r) const
{
    // The axes are swapped about the control's top-left corner. Example: m_rect at (10, 20), cell
    // {30, 20, 80, 44} becomes {10, 40, 34, 90}, so a 50×24 cell turns into 24×50.
    if (!m_transposed)
        return r;
    const LONG l = m_rect.left, t = m_rect.top;
    return RECT{l + (r.top - t), t + (r.left - l), l + (r.bottom - t), t + (r.right - l)};
}

RECT CContainTitleUI::StripRect() const
{
    // The title band: the title height across the strip, cut to the control's size.
    RECT strip = m_rect;
    const int title = TitleHeight(1);
    if (m_transposed)
        strip.right = std::min<LONG>(strip.right, strip.left + title);
    else
        strip.bottom = std::min<LONG>(strip.bottom, strip.top + title);
    return strip;
}

void CContainTitleUI::OnReLayout()
{
    const int count = VisableColumnCount();
    const int lead = m_leadWidth, title = TitleHeight(1);
    // The width along the strip left for columns, minus the row scroll bar when it is active.
    int available = ExtentAlong() - lead;
    if (IsScrollVaild(m_rowBar))
        available -= GetScrollBarUISize();
    const int body = ExtentAcross() - title;
    int fills = 0;
    int64_t taken = 0;
    for (int i = 0; i < count; ++i) {
        TableHeaderNodeCell* column = GetColumn(i);
        if (!column)
            continue;
        const SizeValue width = column->GetWidthValue();
        const int64_t lo = column->SizeMin(), hi = column->SizeMax();
        switch (width.mode) {
        case SizeMode_Fill:
            ++fills;
            break;
        case SizeMode_Fixed:
            // A fixed column's base width is clamped to its limits, but taken grows by the
            // unclamped value.
            column->SetBaseWidth(int(std::min(hi, std::max<int64_t>(width.value, lo))));
            taken += width.value;
            break;
        case SizeMode_Percent: {
            // Example: 20 percent of 500 available gives 100, then clamped to the column's limits.
            int64_t w = TruncateToInt(width.value / 100.0 * available);
            w = std::min(hi, std::max(lo, w));
            column->SetBaseWidth(int(w));
            taken += w;
            break;
        }
        default:
            break;
        }
        if (i < m_fixCount)
            column->SetWidthIncrement(0);
    }
    if (fills > 0) {
        int64_t share = 0, remainder = 0;
        // The space left is shared evenly, and the first remainder fill columns get one extra
        // pixel. Example: 501 available, 200 taken, two fills give 151 and 150. When nothing is
        // left, fills get 0, raised to their minimum.
        if (taken < available) {
            share = (available - taken) / fills;
            remainder = (available - taken) % fills;
        }
        for (int i = 0; i < count; ++i) {
            TableHeaderNodeCell* column = GetColumn(i);
            if (!column || column->GetWidthValue().mode != SizeMode_Fill)
                continue;
            int64_t w = share + (remainder > 0 ? 1 : 0);
            if (remainder > 0)
                --remainder;
            w = std::min<int64_t>(column->SizeMax(), std::max<int64_t>(column->SizeMin(), w));
            column->SetBaseWidth(int(w));
        }
    }
    SetScrollbarRange(m_colBar, 0, GetColumWidthSum());

    // Geometry along the strip, computed as if not transposed and mapped afterwards; the edges are
    // held in the coordinate range however wide the columns are.
    const LONG left = m_rect.left, top = m_rect.top;
    // Fixed columns start after the lead width and never scroll.
    const int fixed = std::min(m_fixCount, count);
    int x = left + lead;
    for (int i = 0; i < fixed; ++i) {
        TableHeaderNodeCell* column = GetColumn(i);
        if (!column)
            continue;
        const int w = UtilsMath::ClampCoord(column->Width(1));
        column->SetCellRect(x, top, w, title);
        column->SetColClipRect(x, top + title, w, body);
        x = UtilsMath::ClampCoord(static_cast<long long>(x) + w);
    }
    const int fixedEnd = x;
    // Example: one fixed column of 150 gives fixedEnd 150. With scroll 40 the next column, 60
    // wide, spans 110..170 but is clipped to 150..170, a visible width of 20, so it never draws
    // over the fixed part.
    x -= GetScrollbarPos(m_colBar);
    for (int i = fixed; i < count; ++i) {
        TableHeaderNodeCell* column = GetColumn(i);
        if (!column)
            continue;
        const int w = UtilsMath::ClampCoord(column->Width(1));
        column->SetCellRect(x, top, w, title);
        const int start = std::max(x, fixedEnd);
        const int visible = std::max(0, x + w - start);
        column->SetCellClipRect(start, top, visible, title);
        column->SetColClipRect(start, top + title, visible, body);
        x = UtilsMath::ClampCoord(static_cast<long long>(x) + w);
    }
    // Everything above is laid out horizontally; a transposed strip maps the cell, cell clip and
    // column clip rectangles to vertical afterwards.
    if (!m_transposed)
        return;
    for (int i = 0; i < count; ++i)
        if (TableHeaderNodeCell* column = GetColumn(i)) {
            const RECT clip = column->CellClipRect();
            const RECT r = Map(column->CellRect());
            column->SetRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
            column->SetCellClipRect(Map(clip));
            column->SetColClipRect(Map(column->ColClipRect()));
        }
}

// [SECTION] Hit tests

int CContainTitleUI::PtInColumn(int x, int y) const
{
    // Cells are half-open along the strip, so a point on a shared edge belongs to the right-hand
    // column.
    const int along = Along(POINT{x, y});
    for (int i = 0; i < VisableColumnCount(); ++i)
        if (TableHeaderNodeCell* column = GetColumn(i)) {
            const RECT r = column->CellRect();
            if (Lo(r) <= along && along < Hi(r))
                return i;
        }
    return -1;
}

// Returns a gap for MoveColumPos: a point in the left half of column i gives i, the right half i +
// 1, and past the last cell gives count. Example: column 2 spans 200..300, along 260 gives 3.
int CContainTitleUI::PtInTargetColumn(int x, int y) const
{
    const int along = Along(POINT{x, y});
    const int count = VisableColumnCount();
    for (int i = 0; i < count; ++i)
        if (TableHeaderNodeCell* column = GetColumn(i)) {
            const RECT r = column->CellRect();
            if (along < Hi(r))
                return along <= (Lo(r) + Hi(r)) / 2 ? i : i + 1;
        }
    return count;
}

int CContainTitleUI::PtInTitle(POINT pt) const
{
    // Only the near edge plus the title height is tested; points before the strip count as inside.
    return m_transposed ? pt.x < m_rect.left + TitleHeight(1) : pt.y < m_rect.top + TitleHeight(1);
}

int CContainTitleUI::hitTestHeaderCellLine(POINT pt) const
{
    const int along = Along(pt);
    for (int i = 0; i < VisableColumnCount(); ++i)
        if (TableHeaderNodeCell* column = GetColumn(i))
            if (std::abs(along - Hi(column->CellRect())) < 5)
                return i;
    return -1;
}

int CContainTitleUI::hitTestColLine(POINT pt) const { return PtInTitle(pt) ? hitTestHeaderCellLine(pt) : -1; }

// [SECTION] Input

void CContainTitleUI::SelectColumnRange(int a, int b, bool selected)
{
    if (a < 0 || b < 0)
        return;
    // The range is inclusive and may be given in either order.
    for (int i = std::min(a, b); i <= std::max(a, b); ++i)
        if (TableHeaderNodeCell* column = GetColumn(i))
            column->GetNodeState() = selected ? (column->GetNodeState() | 0x8) : (column->GetNodeState() & ~0x8);
}

int CContainTitleUI::OnLButtonDown(WPARAM wparam, LPARAM lparam)
{
    const POINT pt = UIUnpackPoint(lparam);
    const int col = PtInColumn(pt.x, pt.y);
    if (col < 0)
        return 0;
    m_hotCol = col;
    // Ctrl adds the column to the selection. Shift selects from the current column, or from column
    // 0 when there is none, to this one. A plain click on another column makes it the only
    // selection.
    const unsigned mods = UIMouseModifiers(wparam);
    if (mods & UI_KEY_CTRL) {
        GetColumn(col)->GetNodeState() |= 0x8;
    } else if (mods & UI_KEY_SHIFT) {
        if (m_curCol < 0)
            m_curCol = 0;
        SelectColumnRange(0, VisableColumnCount() - 1, false);
        SelectColumnRange(m_curCol, col, true);
        Refresh(0);
    } else if (col != m_curCol) {
        m_curCol = col;
        SelectColumnRange(0, VisableColumnCount() - 1, false);
        SelectColumnRange(col, col, true);
    }
    if (!PtInTitle(pt))
        return 0;
    // A divider takes priority over a column drag. A drag starts only on a non-fixed column that
    // allows its position to change.
    const int line = m_resizeEnabled ? hitTestColLine(pt) : -1;
    if (line >= 0) {
        m_resizing = GetColumn(line);
        m_dragStart = Along(pt);
        // The increment at the start is kept, so a drag adds to any earlier resize.
        m_dragIncrement = m_resizing->WidthIncrement();
    } else if (col >= m_fixCount && GetColumn(col)->IsExchangePos()) {
        m_exchangeSource = col;
        m_exchangeTarget = -1;
        m_dragStart = Along(pt);
        m_dragIncrement = 0;
    }
    return 1;
}

int CContainTitleUI::OnMouseMove(WPARAM wparam, LPARAM lparam)
{
    const POINT pt = UIUnpackPoint(lparam);
    const bool left = (UIMouseButtons(wparam) & UI_MOUSE_LEFT) != 0;
    if (left && m_resizing) {
        const int64_t base = m_resizing->BaseWidth();
        // Example: base 80, starting increment 0, dragged 50 right with a maximum of 100 gives
        // increment 20. The lower limit is SizeMin, or 1 when SizeMin is 0, so a column never
        // reaches zero width.
        int64_t increment = int64_t(m_dragIncrement) + (Along(pt) - m_dragStart);
        const int64_t lower = m_resizing->SizeMin() == 0 ? 1 : m_resizing->SizeMin();
        if (base + increment > int64_t(m_resizing->SizeMax()))
            increment = int64_t(m_resizing->SizeMax()) - base;
        else if (base + increment < lower)
            increment = lower - base;
        m_resizing->SetWidthIncrement(int(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, increment))));
        SetScrollbarRange(m_colBar, 0, GetColumWidthSum());
        OnChangeHeaderColWidth();
        Refresh(0);
        return 1;
    }
    if (left && m_exchangeSource >= 0) {
        // The gap under the pointer and the drag offset are stored only for DoPaint's marker and
        // moving cell; the move happens on button up.
        m_exchangeTarget = PtInTargetColumn(pt.x, pt.y);
        m_dragIncrement = Along(pt) - m_dragStart;
        Refresh(0);
        return 1;
    }
    const int col = PtInColumn(pt.x, pt.y);
    // In column fill mode, dragging with the button held re-selects from the current column to the
    // column under the pointer, clearing the previous range first.
    if (left && m_fillMode == GridFill_Col && (m_flags & PressedState)) {
        if (col >= 0 && col != m_hotCol) {
            SelectColumnRange(m_curCol, m_hotCol, false);
            SelectColumnRange(m_curCol, col, true);
            m_hotCol = col;
            Refresh(0);
            return 1;
        }
        return 0;
    }
    m_hotCol = col;
    if (!left) {
        // The divider flag is what OnNcHitTest reads to choose the cursor.
        m_overDivider = hitTestColLine(pt) >= 0;
        if (PtInTitle(pt))
            CScrollAreaUI::OnMouseMove(wparam, lparam);
    }
    return 0;
}

int CContainTitleUI::OnMouseLeave(WPARAM wparam, LPARAM lparam) { return CScrollAreaUI::OnMouseLeave(wparam, lparam); }

int CContainTitleUI::OnNcHitTest(POINT)
{
    if (!m_resizeEnabled)
        return 0;
    SetControlMouseCursor(m_overDivider ? (m_transposed ? CursorResizeNS : CursorResizeWE) : CursorArrow);
    return 1;
}

int CContainTitleUI::OnLButtonUp(WPARAM wparam, LPARAM lparam)
{
    const POINT pt = UIUnpackPoint(lparam);
    // The flag is read before the pointer is cleared, so the release that ends a resize is not
    // taken as a sort click.
    const bool resized = m_resizing != nullptr;
    m_resizing = nullptr;
    // A drag that never reached a target gap moves nothing; MoveColumPos may still refuse the gap
    // it was given.
    if (m_exchangeSource >= 0 && m_exchangeTarget >= 0) {
        MoveColumPos(m_exchangeSource, m_exchangeTarget);
        m_exchangeSource = m_exchangeTarget = -1;
        Refresh(0);
        return 1;
    }
    m_exchangeSource = m_exchangeTarget = -1;
    if (!PtInTitle(pt) || !UtilsRect::PointInRect(&m_rect, pt))
        return 0;
    // Sorting happens only on a plain click, not on a divider or after a resize. The order steps
    // through the three OrderByType values in turn. The column's absolute index goes to
    // OnSortColum, and the arrow of any other sorted column is cleared.
    if (!m_overDivider && !resized) {
        const int col = PtInColumn(pt.x, pt.y);
        if (col < 0)
            return 0;
        TableHeaderNodeCell* column = GetColumn(col);
        if (column->IsSortEnabled()) {
            const OrderByType order = OrderByType((int(column->SortOrder()) + 1) % 3);
            column->SetSortOrder(order);
            OnSortColum(GetColumPos(col), order, column->SortDataType(), column->CaseInsensitive());
            if (m_sorted && m_sorted != column)
                m_sorted->SetSortOrder(OrderBy_None);
            m_sorted = column;
            Refresh(0);
        }
    }
    return CScrollAreaUI::OnLButtonUp(wparam, lparam);
}

int CContainTitleUI::OnLButtonCliked(WPARAM, LPARAM lparam)
{
    const POINT pt = UIUnpackPoint(lparam);
    const int col = PtInColumn(pt.x, pt.y);
    // Only the current column changes here; the result is whether the click was in the title
    // strip.
    if (col >= 0)
        m_curCol = col;
    return PtInTitle(pt);
}

int CContainTitleUI::MoveCol(int previous, int refresh)
{
    const int count = VisableColumnCount();
    if (count <= 0)
        return 0;
    if (m_curCol < 0)
        return 1;
    // The move wraps: with 5 columns, the previous column of 0 is 4 and the next column of 4 is 0.
    const int next = previous ? (m_curCol + count - 1) % count : (m_curCol + 1) % count;
    if (next != m_curCol) {
        SelectColumnRange(m_curCol, m_curCol, false);
        SelectColumnRange(next, next, true);
        m_curCol = next;
        JumpViewCol(next, previous);
        if (refresh)
            Refresh(0);
    }
    return 1;
}

int CContainTitleUI::JumpViewCol(int index, int flag)
{
    CScrollBarUI* bar = GetScrollbarUI(m_colBar);
    if (!bar || !IsScrollVaild(m_colBar) || VisableColumnCount() == 0 || index < 0)
        return 0;
    int64_t position = 0;
    // Sums the widths of the first index - 1 visible columns. With flag 0, the gap between the
    // strip's lead edge and the scroll bar's start is added before the sum becomes the scroll
    // position.
    for (int i = 0; i < index - 1; ++i)
        if (TableHeaderNodeCell* column = GetColumn(i))
            position += column->Width(1);
    if (flag == 0) {
        const RECT barRect = bar->GetControlRect();
        position += m_transposed ? m_rect.top + m_leadWidth - barRect.top : m_rect.left + m_leadWidth - barRect.left;
    }
    SetScrollbarPos(m_colBar, TruncateToInt(double(position)));
    return 1;
}

CControlUI* CContainTitleUI::HitTestControl(POINT point)
{
    CControlUI* hit = CScrollAreaUI::HitTestControl(point);
    // Inside the title strip, a control drawn inside a column's title gets the hit ahead of the
    // strip itself.
    if (hit != this || !PtInTitle(point))
        return hit;
    const int col = PtInColumn(point.x, point.y);
    TableHeaderNodeCell* column = GetColumn(col);
    if (column && column->GetNodeData())
        if (CControlUI* inner = column->GetNodeData()->HitTestCellControl(point))
            return inner;
    return hit;
}

// [SECTION] Painting

int CContainTitleUI::DoPaint(ISurface* surface, RECT* rect)
{
    // A title height under 1 paints nothing and returns 0; no columns returns 1 without drawing.
    if (m_titleHeight < 1 || !surface)
        return 0;
    const int count = VisableColumnCount();
    if (count == 0)
        return 1;
    const RECT strip = StripRect();
    if (rect && !UtilsRect::IsRectIntersect(&strip, rect))
        return 0;
    const bool enabled = IsEnabled();
    const uint32_t back = enabled ? m_titleBackColors.normal : m_titleBackColors.disable;
    const uint32_t text = enabled ? m_titleTextColors.normal : m_titleTextColors.disable;
    const GColor grid(static_cast<uint32_t>(GridLineColor()));
    surface->FillRect(strip, GColor(back));
    // The title font is selected for the loop, and the previous font is put back at the end.
    GFont* previous = surface->SelectFontObject(m_titleFont);
    for (int i = 0; i < count; ++i) {
        TableHeaderNodeCell* column = GetColumn(i);
        if (!column)
            continue;
        const RECT clip = column->CellClipRect();
        if (UtilsRect::IsRectangleEmpty(&clip) || (rect && !UtilsRect::IsRectIntersect(&clip, rect)))
            continue;
        const RECT cell = column->CellRect();
        {
            // Each title is drawn inside its clip rectangle, so a scrolled cell cannot spill over
            // the fixed columns. The clip scope ends before the grid line is drawn.
            ClipBoxSurface scope(surface, &clip, 1);
            column->OnDrawTitleCellText(surface, cell, text, column->TextFormat() | 0x20, 0, 0);
        }
        if (m_transposed)
            surface->Line(cell.left, cell.bottom - 1, cell.right, cell.bottom - 1, 1, grid, nullptr);
        else
            surface->Line(cell.right - 1, cell.top, cell.right - 1, cell.bottom, 1, grid, nullptr);
    }
    if (m_exchangeTarget >= 0) {
        int at = 0;
        // The marker sits at the target's start edge, or after the last cell when the target gap
        // is past the end.
        if (TableHeaderNodeCell* target = GetColumn(m_exchangeTarget))
            at = Lo(target->CellRect());
        else if (TableHeaderNodeCell* last = GetColumn(count - 1))
            at = Hi(last->CellRect());
        if (m_transposed)
            surface->Line(strip.left, at, strip.right, at, 1, GColor(kExchangeLine), nullptr);
        else
            surface->Line(at, strip.top, at, strip.bottom, 1, GColor(kExchangeLine), nullptr);
        // The dragged cell is drawn again, shifted by the drag offset, over the strip.
        OnPaintMovingColum(m_exchangeSource, m_dragIncrement, surface, rect);
    }
    if (previous)
        surface->SelectFontObject(previous);
    return 1;
}

void CContainTitleUI::OnPaintMovingColum(int column, int offset, ISurface* surface, RECT*)
{
    TableHeaderNodeCell* cell = GetColumn(column);
    if (!cell || !surface)
        return;
    RECT r = cell->CellRect();
    UtilsRect::OffsetRect(&r, m_transposed ? 0 : offset, m_transposed ? offset : 0);
    const bool enabled = IsEnabled();
    // A translucent copy of the title background, with alpha 100, behind the dragged title.
    surface->FillRect(r, GColor(enabled ? m_titleBackColors.normal : m_titleBackColors.disable, 100));
    if (cell->GetNodeData())
        cell->GetNodeData()->OnDrawNodeData(surface, 0, r, enabled ? m_titleTextColors.normal : m_titleTextColors.disable,
                                            0x25, nullptr);
}

// [SECTION] Messages, attributes and layout files

void CContainTitleUI::TranslateTitles()
{
    // Every column is translated, including those the filter hides.
    for (const Column& column : m_columns)
        if (column->GetNodeData())
            column->GetNodeData()->OnTranslateLanguage();
}

int CContainTitleUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_CHILD_DELEGATE:
        // A delegated child named in wparam is cut out of the control tree when lparam is
        // non-zero.
        if (lparam && wparam)
            reinterpret_cast<CControlUI*>(wparam)->BreakAwayUITree();
        break;
    case UIMSG_PREPAINT:
        // Geometry is rebuilt before each paint, so any change to widths, filter or scrolling
        // needs only a Refresh.
        OnReLayout();
        break;
    case UIMSG_LANGUAGE_CHANGED:
        TranslateTitles();
        break;
    default:
        break;
    }
    return CScrollAreaUI::OnMessageHandler(message, wparam, lparam);
}

void CContainTitleUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // The base control sees every attribute first. The table's rows come next, then the three
    // color style names.
    CScrollAreaUI::ShellAttribute(name, value);
    if (ApplyAttribute(kTitleRows, *this, name.c_str(), value))
        return;
    if (name.compare_no_case("grid-colors") == 0)
        ApplyColorStyle(m_gridColors, value);
    else if (name.compare_no_case("title-back-colors") == 0)
        ApplyColorStyle(m_titleBackColors, value);
    else if (name.compare_no_case("title-text-colors") == 0)
        ApplyColorStyle(m_titleTextColors, value);
}

std::shared_ptr<CControlUI> CContainTitleUI::buildEditor(XMLItemA* element)
{
    // Only the element's first child is built. The editor starts hidden and hides itself after a
    // commit and on losing focus.
    XMLItemA* first = element ? element->FirstChild() : nullptr;
    if (!first)
        return nullptr;
    CControlUI* control = ParseControlWithBuilder(first, m_manager, this);
    if (!control)
        return nullptr;
    std::shared_ptr<CControlUI> editor = ShareControl(control);
    editor->ShowControl(false, false);
    editor->ModifyControlFlags(HideWhenCommited | HideWhenKillFocus, 0);
    return editor;
}

void CContainTitleUI::OnParseItemData(XMLItemA* item)
{
    if (!item)
        return;
    const TnStringA& label = item->LabelPair().first;
    // "Title" adds a column and "EditUI" sets the shared editor; any other item goes to the scroll
    // area.
    if (label.compare_no_case("Title") == 0)
        parseTitle(item);
    else if (label.compare_no_case("EditUI") == 0)
        SetEditorUI(buildEditor(item));
    else
        CScrollAreaUI::OnParseItemData(item);
}

void CContainTitleUI::parseTitle(XMLItemA* item)
{
    TnStringA className;
    item->FindAttribute("class", className);
    std::shared_ptr<CNodeData> title;
    // A named class that CreateNodeData cannot make falls back to a text title, as does a missing
    // class.
    if (!className.is_empty())
        title.reset(CreateNodeData(nullptr, nullptr, className.c_str()));
    if (!title)
        title = std::make_shared<CNodeDataText>();
    // Defaults before the attributes: fixed width 10, format 0x20, no sorting, no moving,
    // editable.
    auto column = std::make_shared<TableHeaderNodeCell>(title, 10, SizeMode_Fixed, 0x20);
    column->EnableSort(0);
    column->EnableExchangePos(false);
    unsigned format = 0x20;
    column->GetNodeState() |= ItemState_Editable;
    for (unsigned a = 0; a < item->AttrbuteCount(); ++a) {
        const TnStringA& name = item->AttrbuteTextPair(a).first;
        const TnStringA& value = item->AttrbuteTextPair(a).second;
        // Every attribute also reaches the title's node data, whether or not the column uses it.
        title->ShellNodeDataAttribute(name, value);
        if (name.compare_no_case("width") == 0 || name.compare_no_case("size") == 0) {
            ElementLayout layout;
            // A positive result means the layout text parsed; otherwise the default width stays.
            if (CNodeData::ScanLayoutValue(value.c_str(), layout) > 0) {
                column->SetWidth(SizeValue(layout.widthMode, layout.width));
                column->SetBaseWidth(layout.width);
            }
        } else if (name.compare_no_case("text-align") == 0) {
            UtilsString::ParseToAlign(format, value.c_str());
        } else if (name.compare_no_case("enable-sort") == 0) {
            column->EnableSort(TextIsTrue(value));
        } else if (name.compare_no_case("enable-edit") == 0) {
            ItemState& state = column->GetNodeState();
            state = TextIsTrue(value) ? (state | ItemState_Editable) : (state & ~ItemState_Editable);
        } else if (name.compare_no_case("enable") == 0) {
            ItemState& state = column->GetNodeState();
            state = TextIsTrue(value) ? (state | ItemState_Enable) : (state & ~ItemState_Enable);
        } else if (name.compare_no_case("enable-exchang-col") == 0 || name.compare_no_case("enable-resize") == 0) {
            column->EnableExchangePos(TextIsTrue(value));
        } else if (name.compare_no_case("size-min") == 0) {
            // Only positive limits are taken, clamped to the coordinate range.
            if (value.toInt(true) > 0)
                column->SetSizeMin(UtilsMath::ClampCoord(value.toInt(true)));
        } else if (name.compare_no_case("size-max") == 0) {
            if (value.toInt(true) > 0)
                column->SetSizeMax(UtilsMath::ClampCoord(value.toInt(true)));
        }
    }
    column->SetTextFormat(format);
    // "EditUI" children give the column its own editor and "CellForColumn" its cell template;
    // other children belong to the title's node data.
    for (XMLItemA* child = item->FirstChild(); child; child = child->NextSibling()) {
        const TnStringA& label = child->LabelPair().first;
        if (label.compare_no_case("EditUI") == 0) {
            if (std::shared_ptr<CControlUI> editor = buildEditor(child))
                column->SetEditor(editor);
        } else if (label.compare_no_case("CellForColumn") == 0) {
            column->SetCellItemForBuild(child);
        } else {
            title->OnParseNodeData(child, this);
        }
    }
    // The finished column goes after every existing column.
    AppendColumn(column);
}

}  // namespace TNC
