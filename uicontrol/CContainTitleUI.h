// The column header of the tables ("CContainTitleUI" in layout files): a scroll area with a strip
// of column titles along its top edge (its left edge while transposed) and the column model of a
// table: columns in insertion order, a filter list mapping visible to absolute indices, fixed
// columns, widths shared out over the client width, resizing and re-ordering by mouse, sorting by
// clicking a title, the grid style of the body and the in-place editors a host shows over cells.
//
// The header draws only the strip; the table view and the tree table derive from it, lay out and
// paint the body from the geometry it leaves in every column (title rectangle, the visible part
// of it, the band of the body it covers) and react through its six virtual notifications.
//
// While transposed, every rule that speaks of x, width, left and right uses y, height, top and
// bottom: geometry is computed along the strip and mapped through a swap of the axes around the
// control's top-left corner. UI thread only.
#pragma once

#include "foundation/PenType.h"
#include "framework/SizeValue.h"
#include "function/XMLItem.h"
#include "uicontrol/CNodeCell.h"
#include "uicontrol/CScrollAreaUI.h"
#include "uicontrol/CSortContainer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace TNC {

class GFont;

// What a selection and the hot item cover in the body.
enum GridFillMode {
    GridFill_None = 0,
    GridFill_Row = 1,
    GridFill_Col = 2,
    GridFill_Cell = 3,
};

// One column: its title (the cell's content), widths, text format, sort settings, insets of its
// body cells, its editor and the template its body cells' content is made from.
class TableHeaderNodeCell : public CNodeCell, public MatchFeatures {
public:
    struct Padding {
        int16_t left = 0, right = 0, top = 0, bottom = 0;
    };

    TableHeaderNodeCell();
    TableHeaderNodeCell(std::shared_ptr<CNodeData> title, int width, SizeMode mode, unsigned format);
    virtual int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam);

    // Base + increment; scaled and fixed: point scale x (base + increment) x 1.2.
    int Width(int scaled) const;
    int BaseWidth() const { return m_baseWidth; }
    void SetBaseWidth(int width) { m_baseWidth = width; }
    int WidthIncrement() const { return m_increment; }
    void SetWidthIncrement(int increment) { m_increment = increment; }
    SizeValue GetWidthValue() const { return m_width; }
    void SetWidth(SizeValue width) { m_width = width; }
    unsigned TextFormat() const { return m_format; }
    void SetTextFormat(unsigned format) { m_format = format; }

    int IsSortEnabled() const { return m_sortEnabled; }
    void EnableSort(int enable) { m_sortEnabled = enable; }
    int CaseInsensitive() const { return m_caseInsensitive; }
    DataType SortDataType() const { return m_sortType; }
    OrderByType SortOrder() const { return m_order; }
    void SetSortOrder(OrderByType order) { m_order = order; }

    unsigned SizeMin() const { return m_sizeMin; }
    unsigned SizeMax() const { return m_sizeMax; }
    void SetSizeMin(int size) { m_sizeMin = unsigned(size); }
    void SetSizeMax(int size) { m_sizeMax = unsigned(size); }
    bool IsExchangePos() const { return m_exchange; }
    void EnableExchangePos(bool allow) { m_exchange = allow; }
    void SetPadding(int left, int top, int right, int bottom);
    const Padding& GetPadding() const { return m_padding; }

    std::shared_ptr<CControlUI>& Editor() { return m_editor; }
    void SetEditor(std::shared_ptr<CControlUI> editor) { m_editor = std::move(editor); }
    // Empties the template and copies element (attributes and children) into it.
    void SetCellItemForBuild(XMLItemA* element);
    // Content for a body cell: the template's "class" (a text for none or an unknown one), given
    // every template attribute and then the template's children with host.
    std::shared_ptr<CNodeData> CreateThisColNodeData(CControlUI* host);

    // Title rectangle (also copied to the title's clip rectangle).
    void SetCellRect(int x, int y, int width, int height);
    void SetCellClipRect(int x, int y, int width, int height) { m_cellClip = RECT{x, y, x + width, y + height}; }
    void SetColClipRect(int x, int y, int width, int height) { m_colClip = RECT{x, y, x + width, y + height}; }
    RECT CellClipRect() const { return m_cellClip; }
    RECT ColClipRect() const { return m_colClip; }
    void SetCellClipRect(RECT rect) { m_cellClip = rect; }
    void SetColClipRect(RECT rect) { m_colClip = rect; }
    TableHeaderNodeCell* HitTestCell(POINT pt);
    // The right edge (bottom edge when transposed) closer than 6 pixels.
    TableHeaderNodeCell* HitTestCellLine(POINT pt, int transposed);
    // The title, then a sort arrow in the rightmost 20 pixels while sorted.
    void OnDrawTitleCellText(ISurface* surface, RECT rect, unsigned long colour, unsigned format, int, int);

private:
    int m_baseWidth = 0;
    int m_increment = 0;
    SizeValue m_width{SizeMode_Fixed, 0};
    unsigned m_format = 0x25;
    int m_sortEnabled = 1;
    int m_caseInsensitive = 0;
    DataType m_sortType = DataType_Text;
    OrderByType m_order = OrderBy_None;
    unsigned m_sizeMin = 10;
    unsigned m_sizeMax = 0xFFFFFFFFu;
    bool m_exchange = true;
    Padding m_padding;
    std::shared_ptr<CControlUI> m_editor;
    XMLItemA m_template;
    RECT m_cellClip{0, 0, 0, 0};
    RECT m_colClip{0, 0, 0, 0};
};

class CContainTitleUI : public CScrollAreaUI {
    UI_DECLARE_RUNTIME_CLASS(CContainTitleUI)

public:
    using Column = std::shared_ptr<TableHeaderNodeCell>;

    CContainTitleUI();
    ~CContainTitleUI() override;

    // [SECTION] What hosts override
    virtual void OnReLayout();
    virtual void OnChangeHeaderColWidth() {}
    virtual void OnInsertColumn(int, int) {}
    virtual void OnDeleteColumn(int, int) {}
    virtual void OnSortColum(int, OrderByType, DataType, int) {}
    virtual void OnPaintMovingColum(int column, int offset, ISurface* surface, RECT* dirty);

    // [SECTION] Control overrides
    CControlUI* HitTestControl(POINT point) override;
    void ChangeThemeColors(int theme) override;
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnParseItemData(XMLItemA* item) override;
    void OnControlSize() override;
    int OnNcHitTest(POINT point) override;
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnMouseLeave(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonDown(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonCliked(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    int LayoutAdaptWidth(int height) override;

    // [SECTION] Columns (index = visible index unless said otherwise)
    int AppendColumn(Column column);
    // Absolute index; -1 for a null column or an index outside 0..count.
    int InsertColumn(int index, Column column);
    int SetColumns(std::vector<Column>& columns);
    // Absolute index; nothing outside the columns. Filter entries above it are renumbered.
    void RemoveColum(unsigned index);
    void ClearColumn(int notify);
    int ColumnCount() const { return int(m_columns.size()); }
    int VisableColumnCount() const;
    int GetColumPos(int index) const;
    TableHeaderNodeCell* GetColumn(int index) const;
    // 1 (refused) when an entry is not below the column count.
    int SetColumFilterList(std::vector<int>& list);
    void ClearColumFilterList() { m_filter.clear(); }
    void SwapTitleColum(int i, int j);
    void MoveColumPos(int from, int gap);
    int FindColumnIndexByName(const TnStringA& name) const;
    int GetColumnIndexByName(const char* name) const;
    void SetColumnName(int index, const char* name);
    void SetColWidth(unsigned index, SizeValue width);
    int GetColWidth(unsigned index) const;
    int GetColumWidthSum() const;
    // 0 when there is no such column.
    int GetColumCellXBound(int index, int& left, int& right) const;
    unsigned TextAlign(unsigned index) const;

    // [SECTION] Editors
    void SetEditorUI(std::shared_ptr<CControlUI> editor);
    void SetColumEditorUI(int index, std::shared_ptr<CControlUI> editor);
    std::shared_ptr<CControlUI> GetEditorUI() const { return m_editor; }

    // [SECTION] Settings
    void SetFixColCount(int count);
    int GetFixColCount() const { return m_fixCount; }
    int IsFixColum(int index) const { return index < m_fixCount; }
    void SetTitleHeight(int height);
    int TitleHeight(int scaled) const;
    void SetTitleFont(GFont* font) { m_titleFont = font; }
    void SetMovingColor(unsigned long colour) { m_movingColour = uint32_t(colour); }
    void SetGridFillMode(GridFillMode mode) { m_fillMode = mode; }
    GridFillMode GetGridFillMode() const { return m_fillMode; }
    void SetGridLineStyle(PenType pen) { m_gridPen = pen; }
    PenType GetGridLineStyle() const { return m_gridPen; }
    unsigned long GridLineColor() const;
    void SetLeadWidth(int width);
    int GetLeadWidth(int) const { return m_leadWidth; }
    unsigned GetColScrollBarTypeID() const { return m_colBar; }
    unsigned GetRowScrollBarTypeID() const { return m_rowBar; }
    int IsTransposed() const { return m_transposed; }
    void EnableColumnResize(bool enable) { m_resizeEnabled = enable; }
    int JumpViewCol(int index, int flag);
    int CurrentColumn() const { return m_curCol; }
    int HotColumn() const { return m_hotCol; }
    void SetCurrentColumn(int index) { m_curCol = index; }

    // [SECTION] Hit tests (window coordinates)
    int PtInColumn(int x, int y) const;
    int PtInTargetColumn(int x, int y) const;
    int PtInTitle(POINT pt) const;
    int hitTestHeaderCellLine(POINT pt) const;
    int hitTestColLine(POINT pt) const;

protected:
    TableHeaderNodeCell* GetAbsColumn(int index) const;
    int GetFixColumWidth() const;
    void GetColumnAreaRect(int index, RECT* rect) const;
    int MoveCol(int previous, int refresh);
    // Places the bars in the client rectangle less the strip and the lead area.
    void PlaceScrollBars();
    // The coordinate along the strip (x, y while transposed) and across it.
    int Along(POINT pt) const { return m_transposed ? pt.y : pt.x; }
    int Across(POINT pt) const { return m_transposed ? pt.x : pt.y; }
    // A rectangle's low and high edge along the strip.
    int Lo(const RECT& r) const { return m_transposed ? r.top : r.left; }
    int Hi(const RECT& r) const { return m_transposed ? r.bottom : r.right; }
    int LoAcross(const RECT& r) const { return m_transposed ? r.left : r.top; }
    int HiAcross(const RECT& r) const { return m_transposed ? r.right : r.bottom; }
    // The control's extent along the strip and across it.
    int ExtentAlong() const { return m_transposed ? m_height : m_width; }
    int ExtentAcross() const { return m_transposed ? m_width : m_height; }
    // A rectangle computed as if not transposed, mapped to the control (the identity otherwise).
    RECT Map(RECT r) const;
    // The strip's rectangle in window coordinates.
    RECT StripRect() const;
    // Columns between a and b (inclusive, either order) get the selected bit set or cleared.
    void SelectColumnRange(int a, int b, bool selected);
    void SetTransposedFlag(bool transposed);
    void TranslateTitles();

    std::vector<Column> m_columns;
    std::vector<int> m_filter;
    std::shared_ptr<CControlUI> m_editor;
    COLORSTYLE m_titleBackColors;
    COLORSTYLE m_titleTextColors;
    COLORSTYLE m_gridColors;
    COLORSTYLE m_numberColors;
    uint32_t m_movingColour = 0x000B7578;
    PenType m_gridPen = PenDot;
    GridFillMode m_fillMode = GridFill_Cell;
    GFont* m_titleFont = nullptr;  // borrowed
    int m_dragIncrement = 0;       // the start increment of a resize, the offset of an exchange
    int m_dragStart = 0;
    int m_hotCol = -1;
    int m_curCol = -1;
    TableHeaderNodeCell* m_resizing = nullptr;  // borrowed
    TableHeaderNodeCell* m_sorted = nullptr;    // borrowed
    int m_overDivider = 0;
    int m_leadWidth = 0;
    int m_titleHeight = 80;
    int m_fixCount = 0;
    int m_exchangeSource = -1;
    int m_exchangeTarget = -1;
    bool m_resizeEnabled = true;
    bool m_transposed = false;
    unsigned m_colBar = 1;
    unsigned m_rowBar = 2;

private:
    void parseTitle(XMLItemA* item);
    std::shared_ptr<CControlUI> buildEditor(XMLItemA* element);
};

}  // namespace TNC
