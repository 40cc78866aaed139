/*
 * Exercises CTableViewUI through its message handler and painting. TableOn builds a 300 x 200
 * table with three fill columns and a chosen number of filled rows over a 32-bit pixel buffer and
 * a RecordingTextPainter. Shown, Column and the selection helpers read rows in display order,
 * while GetRow and SetCellString address stored order, and the tests rely on that difference.
 * CellPoint and Click turn a display row and column into mouse messages. The manager is a template
 * parameter so the editor-focus test can run under FakeWindowManager. Many steps call OnReLayout
 * first, because the sorted order, row bottoms and page ranges are only recomputed there.
 */
#include "uicontrol/CTableViewUI.h"

#include "framework/UIMessage.h"
#include "support/FakeWindowManager.h"
#include "support/RecordingManager.h"
#include "support/RecordingTextPainter.h"
#include "surface/GSurface.h"
#include "uicontrol/CEditTextUI.h"
#include "uicontrol/CNodeDataText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

// This is the value compared against Pixel() to detect the highlight fill.
constexpr uint32_t kFill = 0x000000FFu;  // red

std::shared_ptr<TableHeaderNodeCell> MakeColumn(const char* title)
{
    return std::make_shared<TableHeaderNodeCell>(std::make_shared<CNodeDataText>(TnStringA(title)), 0, SizeMode_Fill,
                                                 0x25);
}

// An edit that records what the table tells it.
class EditProbe : public CEditTextUI {
public:
    std::vector<UINT> seen;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        // Only these two messages are logged, so a test can check what text the table gave the
        // editor and in which order.
        if (message == UIMSG_SET_TEXT || message == UIMSG_SELECT_ALL)
            seen.push_back(message);
        return CEditTextUI::OnMessageHandler(message, wparam, lparam);
    }
};

// A 300 x 200 table: title strip 25, rows of 25 (seven shown), three fill columns "A" "B" "C",
// cells "r<row>c<column>".
template <class Manager = RecordingManager>
struct TableOn {
    static constexpr int kWidth = 300, kHeight = 200;
    Manager manager;
    CTableViewUI table;
    RecordingTextPainter painter;
    std::vector<unsigned char> pixels = std::vector<unsigned char>(size_t(kWidth) * kHeight * 4);
    GSurface surface{pixels.data(), kWidth, kHeight, kWidth * 4, 32, &painter};

    explicit TableOn(int rows = 5)
    {
        table.Create(&manager, "table", "", 0, RECT{0, 0, kWidth, kHeight}, nullptr, 0);
        table.SetTitleHeight(25);
        COLORSTYLE front;
        front.highlight = kFill;
        // The front-scene highlight colour is what fills selected or checked rows, and the
        // checkbox test reads it back from the pixels.
        table.SetControlColorsStyle(ColorSceneFront, front);
        for (const char* title : {"A", "B", "C"})
            table.AppendColumn(MakeColumn(title));
        for (int r = 0; r < rows; ++r) {
            table.AppendRow("");
            for (int c = 0; c < 3; ++c) {
                TnStringA text;
                text.format("r%dc%d", r, c);
                table.SetCellString(r, c, text);
            }
        }
        // Sizing and layout run once here so rows have rectangles before any hit test or paint.
        table.OnControlSize();
        table.OnReLayout();
    }
    void Paint()
    {
        RECT area{0, 0, kWidth, kHeight};
        // Clearing the log means each paint's text calls are inspected on their own.
        painter.calls.clear();
        table.OnPaintControl(&surface, &area, &area);
    }
    uint32_t Pixel(int x, int y) const
    {
        const unsigned char* p = &pixels[(size_t(y) * kWidth + size_t(x)) * 4];
        // Byte 2 becomes the lowest byte, so a pixel can be compared directly with a colour value
        // such as kFill.
        return uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
    }
    // Text of the cell at a display row and a column.
    std::string Shown(int display, int col)
    {
        TableRow* row = table.GetTableRow(display);
        // A display index outside the shown rows, or a missing column, yields "".
        CNodeSpanCell* cell = row ? row->GetCellObject(col) : nullptr;
        TnStringA text;
        if (cell && cell->GetNodeData())
            cell->GetNodeData()->NodeDataToEditor(text);
        return text.c_str();
    }
    std::vector<std::string> Column(int col)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < table.VisableRowCount(); ++i)
            texts.push_back(Shown(i, col));
        return texts;
    }
    void SetColumn(int col, std::vector<const char*> texts)
    {
        for (size_t r = 0; r < texts.size(); ++r) {
            TnStringA text(texts[r]);
            table.SetCellString(int(r), col, text);
        }
    }
    POINT CellPoint(int display, int col)
    {
        const RECT title = table.GetColumn(col)->CellRect();
        // The y value assumes no scrolling: a 25-pixel title strip, 25 pixels per row, and 12 to
        // reach mid-row. For display row 2 that gives 25 + 50 + 12 = 87.
        return POINT{(title.left + title.right) / 2, 25 + display * 25 + 12};
    }
    int Mouse(UINT message, unsigned mods, POINT pt, unsigned buttons = UI_MOUSE_LEFT)
    {
        // The button mask and modifier keys travel in wparam, and the client point is packed into
        // lparam.
        return table.OnMessageHandler(message, UIMouseWParam(buttons, mods), UIPackPoint(pt.x, pt.y));
    }
    void Click(POINT pt, unsigned mods = 0)
    {
        Mouse(UIMSG_BUTTONDOWN, mods, pt);
        Mouse(UIMSG_BUTTONUP, mods, pt);
    }
    std::vector<int> SelectedRows()
    {
        std::vector<int> rows;
        for (int i = 0; i < table.VisableRowCount(); ++i)
            if (table.GetTableRow(i)->IsSelected())
                rows.push_back(i);
        return rows;
    }
    // "row:col" of every selected cell in display order.
    std::vector<std::string> SelectedCells()
    {
        std::vector<std::string> cells;
        for (int i = 0; i < table.VisableRowCount(); ++i)
            for (int c = 0; c < 3; ++c)
                if (table.GetTableRow(i)->GetCellObject(c)->GetNodeState() & 0x8)
                    cells.push_back(std::to_string(i) + ":" + std::to_string(c));
        return cells;
    }
    EditProbe* AddEditor()
    {
        // The editor is created as a child of the table and handed over through ShareControl. It
        // starts hidden, as an editor waiting for a cell.
        auto* editor = new EditProbe;
        editor->Create(&manager, "editor", "", 0, RECT{0, 0, 10, 10}, &table, 0);
        table.SetEditorUI(ShareControl<CControlUI>(editor));
        editor->ShowControl(false, false);
        return editor;
    }
};
using TableFixture = TableOn<>;

}  // namespace

TEST(CTableViewUI, DisplayOrderFollowsResultListAndSort)
{
    TableFixture f;
    std::vector<int> none;
    // An empty active result list hides every row, and painting and the shown range must cope with
    // zero rows. Clearing the list, rather than setting it, brings all five back.
    f.table.SetVisibleResultList(none);
    EXPECT_EQ(f.table.VisableRowCount(), 0);
    f.Paint();  // an empty active list shows nothing
    int first = 0, n = 7;
    f.table.GetShowIndexRange(first, n);
    EXPECT_EQ(n, 0);
    f.table.ClearVisibleResultList();
    EXPECT_EQ(f.table.VisableRowCount(), 5);

    f.SetColumn(0, {"e", "b", "d", "a", "c"});
    // Text order puts "a" first. The row appended next stays at the end until OnReLayout
    // re-applies the sort, which moves "0" ahead of the letters.
    f.table.OnSortColum(0, OrderBy_Ascending, DataType_Text, 0);
    EXPECT_EQ(f.Column(0), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    TnStringA zero("0");
    f.table.AppendRow("");
    f.table.SetCellString(5, 0, zero);
    // Until the next layout the new row shows in stored order.
    EXPECT_EQ(f.Column(0), (std::vector<std::string>{"e", "b", "d", "a", "c", "0"}));
    f.table.OnReLayout();
    EXPECT_EQ(f.Column(0), (std::vector<std::string>{"0", "a", "b", "c", "d", "e"}));
    f.table.OnSortColum(0, OrderBy_Descending, DataType_Text, 0);
    EXPECT_EQ(f.Column(0), (std::vector<std::string>{"e", "d", "c", "b", "a", "0"}));
}

TEST(CTableViewUI, SortingIsStableInBothDirections)
{
    TableFixture f(6);
    // Ties keep their stored order in both directions. As Int ascending, the 1s (rows 1, 3, 5)
    // come first, then the 2s (0, 2), then 10 (row 4). As text, "10" sorts between "1" and "2".
    // Column 1 is read back because its "r<n>c1" names the original row.
    f.SetColumn(0, {"2", "1", "2", "1", "10", "1"});
    struct Case {
        DataType type;
        OrderByType order;
        std::vector<std::string> rows;
    } cases[] = {
        {DataType_Int, OrderBy_Ascending, {"r1c1", "r3c1", "r5c1", "r0c1", "r2c1", "r4c1"}},
        {DataType_Int, OrderBy_Descending, {"r4c1", "r0c1", "r2c1", "r1c1", "r3c1", "r5c1"}},
        {DataType_Text, OrderBy_Ascending, {"r1c1", "r3c1", "r5c1", "r4c1", "r0c1", "r2c1"}},
        {DataType_Number, OrderBy_Descending, {"r4c1", "r0c1", "r2c1", "r1c1", "r3c1", "r5c1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.order));
        f.table.OnSortColum(0, c.order, c.type, 0);
        EXPECT_EQ(f.Column(1), c.rows);
    }
}

TEST(CTableViewUI, CustomHeightsGiveCumulativeBottoms)
{
    TableFixture f(3);
    // Row 0 is 30 high and the rest keep 25, so the bottoms are 30, 55 and 80. Offset 31 falls in
    // 30..55, which is row 1. HitTestRow adds the 25-pixel title strip to that y.
    f.table.GetRow(0)->SetRowHeightCustom(30);
    f.table.OnReLayout();
    EXPECT_EQ(f.table.GetRow(0)->Bottom(), 30);
    EXPECT_EQ(f.table.GetRow(1)->Bottom(), 55);
    EXPECT_EQ(f.table.GetRow(2)->Bottom(), 80);
    EXPECT_EQ(f.table.BinarySearchRow(0, 2, 31), 1);
    EXPECT_EQ(f.table.HitTestRow(POINT{100, 25 + 31}), 1);
    int first = -1, n = 0;
    f.table.GetShowIndexRange(first, n);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(n, 3) << "rows shorter than the view are all shown";
    // Bottoms stay current when rows go away or are hidden.
    f.table.RemoveRows(1, 1);
    f.table.OnReLayout();
    EXPECT_EQ(f.table.GetRow(1)->Bottom(), 55);
    f.table.GetRow(0)->SetVisable(0, 0);
    f.table.OnReLayout();
    EXPECT_EQ(f.table.GetRow(1)->Bottom(), 25);
}

TEST(CTableViewUI, PagesHoldThePageSize)
{
    TableFixture f(250);
    f.table.EnableMultPage(true);
    f.table.SetPageSize(100);
    // 250 rows at 100 per page give 3 pages holding 100, 100 and 50.
    EXPECT_EQ(f.table.GetPageCounts(), 3);
    EXPECT_EQ(f.table.GetPageCapacity(0), 100);
    EXPECT_EQ(f.table.GetPageCapacity(1), 100);
    EXPECT_EQ(f.table.GetPageCapacity(2), 50);
    EXPECT_EQ(f.table.GetPageCurSel(), 0) << "paging starts on page 0";
    f.table.SetPageCurSel(2);
    f.table.OnReLayout();
    int first = -1, n = 0;
    f.table.GetShowIndexRange(first, n);
    EXPECT_EQ(first, 200);
    // On page 2 the first shown row and the top-row hit are stored index 200, not 0.
    EXPECT_EQ(f.table.HitTestRow(POINT{100, 25 + 12}), 200);
    f.table.SetPageCurSel(9);  // clamped to the page count: past the last page
    // The page index is clamped to the page count, 3, which is one past the last page. That page
    // shows no rows and must still paint.
    EXPECT_EQ(f.table.GetPageCurSel(), 3);
    f.table.GetShowIndexRange(first, n);
    EXPECT_EQ(n, 0);
    f.Paint();
    f.table.RemoveRows(200, 50);
    // Removing the 50 rows of the last page leaves the full pages at 100.
    EXPECT_EQ(f.table.GetPageCapacity(1), 100);
}

TEST(CTableViewUI, MoveColValueByCircleRotatesByShiftModuloRows)
{
    struct Case {
        int col, shift;
        std::vector<std::string> column;
    } cases[] = {
        {0, 2, {"D", "E", "A", "B", "C"}}, {0, -2, {"C", "D", "E", "A", "B"}}, {0, 7, {"D", "E", "A", "B", "C"}},
        {0, -5, {"A", "B", "C", "D", "E"}}, {3, 1, {"A", "B", "C", "D", "E"}}, {-1, 1, {"A", "B", "C", "D", "E"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + " by " + std::to_string(c.shift));
        TableFixture f;
        f.SetColumn(0, {"A", "B", "C", "D", "E"});
        f.table.MoveColValueByCircle(c.col, c.shift);
        EXPECT_EQ(f.Column(0), c.column);
        // Only the named column rotates, and column 1 keeps its text.
        EXPECT_EQ(f.Shown(0, 1), "r0c1");
    }
}

TEST(CTableViewUI, IndexOperationsCheckTheirIndices)
{
    TableFixture f;
    // InsertRow accepts indices 0 through the row count (5). RemoveRows returns 0 for a start past
    // the rows, a negative start, or a zero count.
    EXPECT_EQ(f.table.InsertRow(-1, ""), nullptr);
    EXPECT_EQ(f.table.InsertRow(6, ""), nullptr);
    EXPECT_EQ(f.table.RemoveRows(5, 1), 0);
    EXPECT_EQ(f.table.RemoveRows(-1, 1), 0);
    EXPECT_EQ(f.table.RemoveRows(0, 0), 0);
    std::vector<int> list{4, 1, 3};
    f.table.SetVisibleResultList(list);
    // Removing stored rows 1 and 2 drops list entry 1 and renumbers 3 and 4 to 1 and 2. The shown
    // texts still name rows r4 and r3.
    EXPECT_EQ(f.table.RemoveRows(1, 2), 1);  // rows 1 and 2: the entry of 1 goes, 3 and 4 follow down
    EXPECT_EQ(f.Column(0), (std::vector<std::string>{"r4c0", "r3c0"}));
    // GetRow takes a stored index, so this selects r0, which is not in the result list. Removing
    // it cuts the count to 2 but leaves the shown rows alone.
    f.table.GetRow(0)->SetSelected(1, 0);
    EXPECT_EQ(f.table.RemoveSelectRows(0), 1);
    EXPECT_EQ(f.Column(0), (std::vector<std::string>{"r4c0", "r3c0"}));
    EXPECT_EQ(f.table.RowCounts(), 2);
}

TEST(CTableViewUI, MouseSelectionInRowAndCellModes)
{
    struct Case {
        const char* name;
        GridFillMode mode;
        std::vector<std::vector<int>> clicks;  // display row, column, modifiers
        std::vector<int> rows;
        std::vector<std::string> cells;
    } cases[] = {
        {"plain", GridFill_Row, {{1, 0, 0}}, {1}, {}},
        {"ctrl adds and removes", GridFill_Row, {{1, 0, 0}, {3, 0, UI_KEY_CTRL}, {1, 0, UI_KEY_CTRL}}, {3}, {}},
        {"shift spans from the anchor", GridFill_Row, {{1, 0, 0}, {3, 0, UI_KEY_SHIFT}}, {1, 2, 3}, {}},
        {"shift without an anchor is a click", GridFill_Row, {{2, 0, UI_KEY_SHIFT}}, {2}, {}},
        {"cell: plain", GridFill_Cell, {{1, 2, 0}}, {1}, {"1:2"}},
        {"cell: ctrl toggles the cell", GridFill_Cell, {{1, 2, 0}, {3, 1, UI_KEY_CTRL}}, {1, 3}, {"1:2", "3:1"}},
        {"cell: shift marks the clicked column", GridFill_Cell, {{0, 1, 0}, {2, 1, UI_KEY_SHIFT}}, {0, 1, 2},
         {"0:1", "1:1", "2:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableFixture f;
        f.table.SetGridFillMode(c.mode);
        for (const std::vector<int>& click : c.clicks)
            f.Click(f.CellPoint(click[0], click[1]), unsigned(click[2]));
        EXPECT_EQ(f.SelectedRows(), c.rows);
        if (c.mode == GridFill_Cell) {
            EXPECT_EQ(f.SelectedCells(), c.cells);
        }
    }
}

TEST(CTableViewUI, DragSelectsRowsOrACellBlock)
{
    for (GridFillMode mode : {GridFill_Row, GridFill_Cell}) {
        SCOPED_TRACE(mode);
        TableFixture f;
        f.table.SetGridFillMode(mode);
        f.Mouse(UIMSG_BUTTONDOWN, 0, f.CellPoint(1, 0));
        // The drag goes out to row 4 and back to row 3, and the selection follows the current
        // point, so it ends at rows 1 to 3. In cell mode the block covers columns 0 and 1, but
        // only the row where the drag began reports itself selected.
        f.Mouse(UIMSG_MOUSEMOVE, 0, f.CellPoint(4, 1));
        f.Mouse(UIMSG_MOUSEMOVE, 0, f.CellPoint(3, 1));
        f.Mouse(UIMSG_BUTTONUP, 0, f.CellPoint(3, 1));
        if (mode == GridFill_Cell) {
            EXPECT_EQ(f.SelectedRows(), (std::vector<int>{1}));
            EXPECT_EQ(f.SelectedCells(), (std::vector<std::string>{"1:0", "1:1", "2:0", "2:1", "3:0", "3:1"}));
        } else {
            EXPECT_EQ(f.SelectedRows(), (std::vector<int>{1, 2, 3}));
        }
    }
}

TEST(CTableViewUI, ArrowKeysWrapWithinRowsAndPages)
{
    struct Case {
        int rows, page, start;
        UINT key;
        int expected;
    } cases[] = {
        {5, -1, 4, 0x28, 0}, {5, -1, 0, 0x26, 4}, {5, -1, 2, 0x09, 3}, {250, 2, 249, 0x28, 200}, {250, 2, 200, 0x26, 249},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " key " + std::to_string(c.key));
        TableFixture f(c.rows);
        if (c.page >= 0) {
            f.table.EnableMultPage(true);
            f.table.SetPageCurSel(c.page);
            f.table.OnReLayout();
        }
        f.table.SetCurSel(c.start, 1, 0);
        f.table.OnReLayout();
        const RECT row = f.table.GetTableRow(c.start)->RowRect();
        // Clicking the row's centre makes the start row current before the key is sent, and the
        // handler returns 1 for a key it used.
        f.Click(POINT{(row.left + row.right) / 2, (row.top + row.bottom) / 2});
        ASSERT_EQ(f.table.CurrentRow(), c.start);
        EXPECT_EQ(f.table.OnMessageHandler(UIMSG_KEYDOWN, c.key, 0), 1);
        EXPECT_EQ(f.table.CurrentRow(), c.expected);
        EXPECT_TRUE(f.table.GetTableRow(c.expected)->IsSelected());
    }
}

TEST(CTableViewUI, CtrlASelectsAllOncePerChord)
{
    TableFixture f;
    const LPARAM ctrl = UIKeyLParam(UI_KEY_CTRL);
    f.table.OnMessageHandler(UIMSG_KEYDOWN, 'A', ctrl);
    EXPECT_EQ(f.SelectedRows().size(), 5u);
    f.table.SelectAll(0, 0);
    // A second key-down without a key-up counts as a repeat of the held chord and does nothing, so
    // the cleared selection stays empty. After the key-up, the chord selects all again.
    f.table.OnMessageHandler(UIMSG_KEYDOWN, 'A', ctrl);  // auto-repeat of the held chord
    EXPECT_TRUE(f.SelectedRows().empty());
    f.table.OnMessageHandler(UIMSG_KEYUP, 'A', ctrl);
    f.table.OnMessageHandler(UIMSG_KEYDOWN, 'A', ctrl);
    EXPECT_EQ(f.SelectedRows().size(), 5u);
}

TEST(CTableViewUI, CheckBoxesToggleAndHighlightInRowMode)
{
    TableFixture f;
    f.table.ShowMultiCheckBox(true);
    f.table.SetGridFillMode(GridFill_Row);
    f.table.OnReLayout();
    TableRow* row = f.table.GetTableRow(2);
    const RECT box = row->CheckBoxRect();
    const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    f.Click(centre);
    // A click on the box toggles between checked and unchecked, but a row in the unknown state
    // keeps it when clicked.
    EXPECT_EQ(row->CheckState(), SelectState_Checked);
    f.Click(centre);
    EXPECT_EQ(row->CheckState(), SelectState_Unchecked);
    row->SetCheckState(SelectState_Unknown);
    f.Click(centre);
    EXPECT_EQ(row->CheckState(), SelectState_Unknown) << "a partial state stays";
    // A checked row is filled even when not selected.
    f.table.SelectAll(0, 0);
    row->SetCheckState(SelectState_Checked);
    f.Paint();
    const POINT inside = f.CellPoint(2, 1);
    // The sample is 8 pixels above the cell centre, at y = 79, which is inside row 2 (75 to 100).
    // The checked row there shows the highlight fill with no selection, and unchecked row 3 does
    // not.
    EXPECT_EQ(f.Pixel(inside.x, inside.y - 8), kFill);
    const POINT other = f.CellPoint(3, 1);
    EXPECT_NE(f.Pixel(other.x, other.y - 8), kFill);
}

TEST(CTableViewUI, DoubleClickOpensTheEditorAndCommitWritesTheCell)
{
    TableFixture f(20);
    EditProbe* editor = f.AddEditor();
    const POINT pt = f.CellPoint(1, 1);
    f.Mouse(UIMSG_BUTTONDBLCLK, 0, pt);
    ASSERT_TRUE(editor->IsVisible());
    // On opening, the table first gives the editor the cell text, then asks it to select all.
    EXPECT_EQ(editor->seen, (std::vector<UINT>{UIMSG_SET_TEXT, UIMSG_SELECT_ALL}));
    TnStringA text;
    editor->GetEditText(text);
    EXPECT_STREQ(text.c_str(), "r1c1");
    const RECT cell = f.table.GetTableRow(1)->GetCellObject(1)->CellRect();
    const RECT placed = editor->GetControlRect();
    EXPECT_EQ(placed.left, cell.left);
    EXPECT_EQ(placed.top, cell.top);
    // The editor takes the cell's left and top, with its bottom one pixel short of the cell's.
    EXPECT_EQ(placed.bottom, cell.bottom - 1);

    editor->SetEditText("changed", 0);
    // Key 13 commits, so the typed text reaches cell (1, 1) and the editor hides.
    editor->OnMessageHandler(UIMSG_KEYDOWN, 13, 0);
    EXPECT_STREQ(f.table.GetCellString(1, 1).c_str(), "changed");
    EXPECT_FALSE(editor->IsVisible());

    // Scrolled out of view, an open editor paints nothing until its row is back.
    f.Mouse(UIMSG_BUTTONDBLCLK, 0, f.CellPoint(0, 1));
    ASSERT_TRUE(editor->IsVisible());
    RECT area{0, 0, TableFixture::kWidth, TableFixture::kHeight};
    f.table.SetScrollbarPos(2, 200);
    f.table.OnReLayout();
    // Scrolled by 200 pixels, row 0 is out of view and the editor's paint returns 0. Scrolling
    // back makes it paint again and return 1.
    EXPECT_EQ(editor->OnPaintControl(&f.surface, &area, &area), 0);
    f.table.SetScrollbarPos(2, 0);
    f.table.OnReLayout();
    EXPECT_EQ(editor->OnPaintControl(&f.surface, &area, &area), 1);
    // Rows going away take the editor's target with them.
    f.table.Clear(1);
    // Clearing the rows also clears the editor's commit target, so it holds no pointer to a
    // removed cell.
    EXPECT_EQ(editor->GetCommitTarget(), nullptr);
}

TEST(CTableViewUI, ACharacterInCellModeOpensTheEditorWithIt)
{
    TableFixture f;
    EditProbe* editor = f.AddEditor();
    f.Click(f.CellPoint(2, 1));
    // In cell mode a printable character opens the editor on the current cell with that character
    // as its text. EditorRow and EditorColumn record which cell.
    f.table.OnMessageHandler(UIMSG_CHAR, 'x', 0);
    ASSERT_TRUE(editor->IsVisible());
    TnStringA text;
    editor->GetEditText(text);
    EXPECT_STREQ(text.c_str(), "x");
    EXPECT_EQ(f.table.EditorRow(), 2);
    EXPECT_EQ(f.table.EditorColumn(), 1);
}

// Under the window's manager, which takes the focus from an editor that hides: Escape withdraws
// the edit and the cell keeps its text however the editor was opened; losing the focus still
// commits.
TEST(CTableViewUI, EscapeInTheEditorLeavesTheCellAsItWas)
{
    struct Case {
        const char* name;
        bool doubleClick;
        bool escape;
        const char* cell;
    } cases[] = {
        {"a letter opens it, escape", false, true, "r2c1"},
        {"a double click opens it, escape", true, true, "r2c1"},
        {"a letter opens it, the focus goes", false, false, "q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableOn<FakeWindowManager> f;
        EditProbe* editor = f.AddEditor();
        if (c.doubleClick) {
            f.Mouse(UIMSG_BUTTONDBLCLK, 0, f.CellPoint(2, 1));
            // ToFocusHandler delivers the letter to whichever control holds the focus, so the
            // assert below proves the editor took it.
            f.manager.ToFocusHandler(UIMSG_CHAR, 'q', 0);
            // The letter went through the focus: only if the editor holds it is there an edit
            // for Escape to withdraw.
            TnStringA typed;
            editor->GetEditText(typed);
            ASSERT_STREQ(typed.c_str(), "q");
        } else {
            f.Click(f.CellPoint(2, 1));
            f.table.OnMessageHandler(UIMSG_CHAR, 'q', 0);
        }
        ASSERT_TRUE(editor->IsVisible());
        if (c.escape)
            EXPECT_EQ(f.manager.ToFocusHandler(UIMSG_CHAR, 27, 0), 1);
        else
            f.manager.SetFocusUI(nullptr);
        EXPECT_FALSE(editor->IsVisible());
        EXPECT_STREQ(f.table.GetCellString(2, 1).c_str(), c.cell);
    }
}

TEST(CTableViewUI, CellTextsDrawWithoutPrefix)
{
    TableFixture f(1);
    TnStringA text("R&D");
    f.table.SetCellString(0, 0, text);
    f.Paint();
    bool found = false;
    for (const auto& call : f.painter.calls)
        found |= call.text == "R&D";
    // The painter must receive "R&D" itself, so the cell text is drawn with no prefix processing
    // of "&".
    EXPECT_TRUE(found) << "the & is shown as typed";
}
