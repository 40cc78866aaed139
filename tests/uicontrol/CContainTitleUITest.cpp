/*
 * Tests CContainTitleUI, the column header strip of a table. The tests cover how it shares its
 * width among columns by size mode, how a drag on a divider resizes a column within its limits,
 * and how a title drag or MoveColumPos reorders the visible list. They also cover how title clicks
 * cycle the sort order and how scrolled columns are clipped at the fixed ones. SortProbe records
 * each sort the header asks for instead of sorting, so a test can tell a sort click from a resize
 * or a drag. HeaderFixture builds a laid-out header with a 30-pixel title strip and sends it
 * packed mouse messages.
 */
#include "uicontrol/CContainTitleUI.h"

#include "framework/UIMessage.h"
#include "support/RecordingManager.h"
#include "uicontrol/CNodeDataText.h"
#include "uicontrol/CTableViewUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

// A header that records the sort requests it makes.
class SortProbe : public CContainTitleUI {
public:
    struct Sort {
        int column;
        OrderByType order;
    };
    std::vector<Sort> sorts;
    // Records the column and order of each sort the header asks for, and ignores the data type and
    // the last argument.
    void OnSortColum(int column, OrderByType order, DataType, int) override { sorts.push_back(Sort{column, order}); }
};

std::shared_ptr<TableHeaderNodeCell> MakeColumn(const char* title, int width, SizeMode mode)
{
    // Every column gets the same final argument, so the columns differ only in title, declared
    // width and size mode.
    return std::make_shared<TableHeaderNodeCell>(std::make_shared<CNodeDataText>(TnStringA(title)), width, mode, 0x25);
}

// A header 100 wide (title strip 30 high) with the given columns, laid out.
struct HeaderFixture {
    RecordingManager manager;
    SortProbe header;
    // The header is 200 high and 100 wide unless stated. The title height is set before the
    // columns are added, and OnReLayout runs last so widths exist before tests read them.
    explicit HeaderFixture(std::vector<std::shared_ptr<TableHeaderNodeCell>> columns, int width = 100)
    {
        header.Create(&manager, "header", "", 0, RECT{0, 0, width, 200}, nullptr, 0);
        header.SetTitleHeight(30);
        for (auto& column : columns)
            header.AppendColumn(column);
        header.OnReLayout();
    }
    int Send(UINT message, unsigned buttons, unsigned mods, POINT pt)
    {
        // Packs the button and modifier state into wparam and the point into lparam, and returns
        // the handler's result (1 when it consumed the message).
        return header.OnMessageHandler(message, UIMouseWParam(buttons, mods), UIPackPoint(pt.x, pt.y));
    }
    // A press and release at one point with no move between, which the header takes as a title
    // click rather than a drag.
    void Click(POINT pt)
    {
        Send(UIMSG_BUTTONDOWN, UI_MOUSE_LEFT, 0, pt);
        Send(UIMSG_BUTTONUP, UI_MOUSE_LEFT, 0, pt);
    }
    std::vector<int> Widths()
    {
        std::vector<int> widths;
        // Reads Width(1) of each visible column in visible order, not in the order the columns
        // were added.
        for (int i = 0; i < header.VisableColumnCount(); ++i)
            widths.push_back(header.GetColumn(i)->Width(1));
        return widths;
    }
};

}  // namespace

TEST(CContainTitleUI, LayoutSharesTheWidthByMode)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, SizeMode>> columns;  // declared width, mode
        int sizeMax;                                   // applied to the last column when > 0
        std::vector<int> widths;
    } cases[] = {
        {"three fills share 100", {{0, SizeMode_Fill}, {0, SizeMode_Fill}, {0, SizeMode_Fill}}, 0, {34, 33, 33}},
        {"a fixed 10 reports 12", {{10, SizeMode_Fixed}}, 0, {12}},
        {"fixed and fill", {{40, SizeMode_Fixed}, {0, SizeMode_Fill}}, 0, {48, 60}},
        {"percent of the width", {{30, SizeMode_Percent}, {50, SizeMode_Percent}}, 0, {30, 50}},
        {"percent held by the maximum", {{30, SizeMode_Percent}, {50, SizeMode_Percent}}, 40, {30, 40}},
        {"adapt keeps its width and is not counted", {{70, SizeMode_Adapt}, {0, SizeMode_Fill}}, 0, {70, 100}},
        {"nothing left for a fill: its minimum", {{120, SizeMode_Fixed}, {0, SizeMode_Fill}}, 0, {144, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<TableHeaderNodeCell>> columns;
        for (auto& spec : c.columns)
            columns.push_back(MakeColumn("t", spec.first, spec.second));
        if (c.sizeMax > 0)
            columns.back()->SetSizeMax(c.sizeMax);
        HeaderFixture f(columns);
        EXPECT_EQ(f.Widths(), c.widths);
        // For every case, LayoutAdaptWidth(0) equals the sum of the reported widths.
        EXPECT_EQ(f.header.LayoutAdaptWidth(0), [&] {
            int sum = 0;
            for (int w : c.widths)
                sum += w;
            return sum;
        }());
    }
}

// Dragging a divider: never below the minimum (1 when it is 0), never above the maximum.
TEST(CContainTitleUI, ResizingIsBoundedByMinimumAndMaximum)
{
    struct Case {
        const char* name;
        int sizeMin, sizeMax, dragTo;
        int width;
    } cases[] = {
        {"wider", 10, 0, 60, 60},        {"narrower", 10, 0, 25, 25},     {"past the minimum", 10, 0, -40, 10},
        {"minimum 0 means 1", 0, 0, -40, 1}, {"past the maximum", 10, 45, 200, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Adapt mode keeps the declared 40 through layout, so the divider starts exactly at x 40.
        auto column = MakeColumn("a", 40, SizeMode_Adapt);
        column->SetSizeMin(c.sizeMin);
        if (c.sizeMax > 0)
            column->SetSizeMax(c.sizeMax);
        HeaderFixture f({column, MakeColumn("b", 40, SizeMode_Adapt)});
        EXPECT_EQ(f.Send(UIMSG_BUTTONDOWN, UI_MOUSE_LEFT, 0, POINT{39, 10}), 1);  // on the divider at 40
        f.Send(UIMSG_MOUSEMOVE, UI_MOUSE_LEFT, 0, POINT{39 + (c.dragTo - 40), 10});
        f.Send(UIMSG_BUTTONUP, UI_MOUSE_LEFT, 0, POINT{39 + (c.dragTo - 40), 10});
        EXPECT_EQ(column->Width(1), c.width);
        EXPECT_TRUE(f.header.sorts.empty()) << "a resize is no sort click";
    }
}

TEST(CContainTitleUI, ExchangeMovesOnlyTheFilterList)
{
    struct Case {
        const char* name;
        // MoveColumPos(from, gap) takes a gap between visible columns: 0 is before the first and 4
        // after the last of four. Gaps from and from + 1 would leave the order unchanged and are
        // refused, as are gaps inside the fixed columns and gaps past the end.
        int fixed, from, gap;
        std::vector<int> order;  // visible index -> absolute index afterwards
    } cases[] = {
        {"to the front", 0, 2, 0, {2, 0, 1, 3}},
        {"to the end", 0, 0, 4, {1, 2, 3, 0}},
        {"own gap refused", 0, 1, 1, {0, 1, 2, 3}},
        {"next gap refused", 0, 1, 2, {0, 1, 2, 3}},
        {"before the fixed columns refused", 2, 3, 1, {0, 1, 2, 3}},
        {"after the fixed columns", 2, 3, 2, {0, 1, 3, 2}},
        {"gap past the end refused", 0, 0, 5, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderFixture f({MakeColumn("a", 20, SizeMode_Adapt), MakeColumn("b", 20, SizeMode_Adapt),
                         MakeColumn("c", 20, SizeMode_Adapt), MakeColumn("d", 20, SizeMode_Adapt)});
        f.header.SetFixColCount(c.fixed);
        f.header.MoveColumPos(c.from, c.gap);
        std::vector<int> order;
        for (int i = 0; i < f.header.VisableColumnCount(); ++i)
            order.push_back(f.header.GetColumPos(i));
        EXPECT_EQ(order, c.order);
        // Only the visible list is reordered; the four columns themselves are neither added nor
        // dropped.
        EXPECT_EQ(f.header.ColumnCount(), 4);
    }
}

// A drag in the strip from the first title to the right of the third drops it after the third.
TEST(CContainTitleUI, DraggingATitleExchangesColumns)
{
    auto a = MakeColumn("a", 30, SizeMode_Adapt);
    // Three 30-wide columns: a spans 0 to 30, b 30 to 60 and c 60 to 90. The press at x 10 is
    // inside a and the release at 80 is inside c.
    HeaderFixture f({a, MakeColumn("b", 30, SizeMode_Adapt), MakeColumn("c", 30, SizeMode_Adapt)});
    f.Send(UIMSG_BUTTONDOWN, UI_MOUSE_LEFT, 0, POINT{10, 10});
    f.Send(UIMSG_MOUSEMOVE, UI_MOUSE_LEFT, 0, POINT{80, 10});
    f.Send(UIMSG_BUTTONUP, UI_MOUSE_LEFT, 0, POINT{80, 10});
    EXPECT_EQ(f.header.GetColumn(2), a.get());
    // The press moved before release, so no sort was asked for.
    EXPECT_TRUE(f.header.sorts.empty());
}

TEST(CContainTitleUI, TitleClicksCycleTheSortOrder)
{
    auto a = MakeColumn("a", 40, SizeMode_Adapt), b = MakeColumn("b", 40, SizeMode_Adapt);
    HeaderFixture f({a, b});
    // In the two 40-wide columns, x 15 lies in a (0 to 40) and x 55 in b (40 to 80). Three clicks
    // on a give ascending, descending, then none.
    for (int i = 0; i < 3; ++i)
        f.Click(POINT{15, 10});
    ASSERT_EQ(f.header.sorts.size(), 3u);
    EXPECT_EQ(f.header.sorts[0].order, OrderBy_Ascending);
    EXPECT_EQ(f.header.sorts[1].order, OrderBy_Descending);
    EXPECT_EQ(f.header.sorts[2].order, OrderBy_None);
    // The fourth click starts a again at ascending. Clicking b then records column 1 and resets a
    // to none.
    f.Click(POINT{15, 10});
    f.Click(POINT{55, 10});
    EXPECT_EQ(f.header.sorts.back().column, 1);
    EXPECT_EQ(a->SortOrder(), OrderBy_None) << "another title resets the first";
    EXPECT_EQ(b->SortOrder(), OrderBy_Ascending);
    // y 150 is below the 30-high strip, so the click is not a title click and the count stays at
    // 5.
    f.Click(POINT{15, 150});  // below the strip: no sort
    EXPECT_EQ(f.header.sorts.size(), 5u);
}

TEST(CContainTitleUI, ScrolledColumnsAreClippedAtTheFixedColumns)
{
    auto fixed = MakeColumn("f", 30, SizeMode_Adapt), partly = MakeColumn("p", 40, SizeMode_Adapt),
         wholly = MakeColumn("w", 40, SizeMode_Adapt);
    // In declared order: fixed spans 0 to 30, wholly 30 to 70, partly 70 to 110 and x 110 to 170.
    // A scroll of 50 moves every column after the first left by 50.
    HeaderFixture f({fixed, wholly, partly, MakeColumn("x", 60, SizeMode_Adapt)});
    f.header.SetFixColCount(1);
    // The fixed count takes effect through OnControlSize and OnReLayout. The scroll position set
    // next needs another OnReLayout before the rectangles move.
    f.header.OnControlSize();
    f.header.OnReLayout();
    f.header.SetScrollbarPos(1, 50);
    f.header.OnReLayout();
    // wholly: 30 - 50 .. 70 - 50 lies under the fixed column (0 .. 30)
    EXPECT_EQ(wholly->CellRect().left, -20);
    EXPECT_EQ(wholly->CellClipRect().right - wholly->CellClipRect().left, 0);
    EXPECT_EQ(wholly->ColClipRect().right - wholly->ColClipRect().left, 0);
    // partly: 20 .. 60, visible from 30
    EXPECT_EQ(partly->CellRect().left, 20);
    EXPECT_EQ(partly->CellClipRect().left, 30);
    EXPECT_EQ(partly->ColClipRect().left, 30);
    EXPECT_EQ(partly->ColClipRect().right, 60);
    EXPECT_EQ(fixed->CellRect().left, 0);
}

TEST(CContainTitleUI, FilterListsAndRemovalKeepIndicesInRange)
{
    auto a = MakeColumn("a", 20, SizeMode_Adapt), b = MakeColumn("b", 20, SizeMode_Adapt),
         c = MakeColumn("c", 20, SizeMode_Adapt);
    HeaderFixture f({a, b, c});
    std::vector<int> bad{0, 3};
    // Index 3 is out of range for three columns, so the list is refused with 1. The valid list {2,
    // 0} returns 0 and shows c first, then a.
    EXPECT_EQ(f.header.SetColumFilterList(bad), 1);
    std::vector<int> list{2, 0};
    EXPECT_EQ(f.header.SetColumFilterList(list), 0);
    EXPECT_EQ(f.header.VisableColumnCount(), 2);
    EXPECT_EQ(f.header.GetColumn(0), c.get());
    // After b at absolute index 1 is removed, c drops from index 2 to 1 and its filter entry
    // follows, so the visible order stays c, a.
    f.header.RemoveColum(1);  // b: the entry of c follows it down
    EXPECT_EQ(f.header.GetColumn(0), c.get());
    EXPECT_EQ(f.header.GetColumn(1), a.get());
    // An index past the end removes nothing. Inserting past the end or inserting a null column
    // returns -1 and adds nothing.
    f.header.RemoveColum(7);
    EXPECT_EQ(f.header.ColumnCount(), 2);
    EXPECT_EQ(f.header.InsertColumn(5, MakeColumn("z", 1, SizeMode_Fixed)), -1);
    EXPECT_EQ(f.header.InsertColumn(0, nullptr), -1);
}

// Transposed, the strip runs down the left edge: columns follow each other downwards.
TEST(CContainTitleUI, TransposedGeometrySwapsTheAxes)
{
    RecordingManager manager;
    CTableViewUI table;
    // The table spans 10,20 to 210,120, so it is 200 wide and 100 high. The 30-wide strip then
    // spans x 10 to 40.
    table.Create(&manager, "t", "", 0, RECT{10, 20, 210, 120}, nullptr, 0);
    table.SetTransposition(true);
    table.SetTitleHeight(30);
    table.ShowNumText(false);
    table.AppendColumn(MakeColumn("a", 40, SizeMode_Percent));
    table.AppendColumn(MakeColumn("b", 0, SizeMode_Fill));
    table.OnReLayout();
    EXPECT_EQ(table.GetColScrollBarTypeID(), 2u);
    EXPECT_EQ(table.GetRowScrollBarTypeID(), 1u);
    const RECT a = table.GetColumn(0)->CellRect(), b = table.GetColumn(1)->CellRect();
    EXPECT_EQ(a.left, 10);
    EXPECT_EQ(a.right, 40);
    EXPECT_EQ(a.top, 20);
    // Forty percent of the 100-high table gives column a 20 to 60. The fill column b takes the
    // rest, 60 to 120.
    EXPECT_EQ(a.bottom, 60);
    EXPECT_EQ(b.top, 60);
    EXPECT_EQ(b.bottom, 120) << "the fill column takes the rest of the height";
    // A column's clip rectangle runs from the strip's right edge, 40, to the table's right edge,
    // 210.
    EXPECT_EQ(table.GetColumn(1)->ColClipRect().left, 40);
    EXPECT_EQ(table.GetColumn(1)->ColClipRect().right, 210);
    // y 70 falls in b (60 to 120), so column 1 is hit. x 39 is inside the strip, whose right edge
    // is 40, and x 41 is outside it.
    EXPECT_EQ(table.PtInColumn(15, 70), 1);
    EXPECT_EQ(table.PtInTitle(POINT{39, 100}), 1);
    EXPECT_EQ(table.PtInTitle(POINT{41, 100}), 0);
}
