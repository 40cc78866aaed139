/*
 * Tests for the tree table view: a fixture template builds a 300 x 200 table with three fill
 * columns and a small tree whose nodes each carry two data cells, paints it into a 32-bit surface
 * backed by a byte vector, and gives helpers to read pixels, find cell centres, send left-button
 * messages, read cell text and list selected rows or cells. Each test builds a fresh fixture, acts
 * through the control's message handler or API, then checks node state, painted pixels or recorded
 * text calls. The Manager parameter lets one test run under a manager that moves the focus.
 */
#include "uicontrol/CTreeTableViewUI.h"

#include "framework/UIMessage.h"
#include "function/XmlStorage.h"
#include "support/FakeWindowManager.h"
#include "support/RecordingManager.h"
#include "support/RecordingTextPainter.h"
#include "surface/GSurface.h"
#include "uicontrol/CEditTextUI.h"
#include "uicontrol/CNodeDataText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// Pixel puts red in the low byte and blue in the high byte, so "#0000FF" reads back as 0x00FF0000.
constexpr uint32_t kGrid = 0x00FF0000u;  // blue

// A 300 x 200 tree table: title 25, rows 25, no numbers unless asked, three fill columns.
// Tree: A { A1, A2 }, B { B1 }, C .. I; every node has the cells "<name>.1" and "<name>.2".
template <class Manager = RecordingManager>
struct TreeTableOn {
    static constexpr int kWidth = 300, kHeight = 200;
    Manager manager;
    CTreeTableViewUI tree;
    RecordingTextPainter painter;
    std::vector<unsigned char> pixels = std::vector<unsigned char>(size_t(kWidth) * kHeight * 4);
    // pixels is declared before surface, so its buffer exists when the surface is built over it;
    // the stride is kWidth * 4 bytes for 32-bit pixels.
    GSurface surface{pixels.data(), kWidth, kHeight, kWidth * 4, 32, &painter};
    // std::map iterates in name order, so RowsSelected and CellsSelected return sorted lists such
    // as A1, A2, B.
    std::map<std::string, CTreeModelNode*> n;

    // extra adds top-level rows after B: the default 7 gives C through I, and 0 leaves the five
    // rows A, A1, A2, B, B1.
    explicit TreeTableOn(bool numbers = false, int extra = 7)
    {
        tree.Create(&manager, "tt", "", 0, RECT{0, 0, kWidth, kHeight}, nullptr, 0);
        tree.SetTitleHeight(25);
        tree.ShowNumText(numbers);
        for (const char* title : {"Name", "B", "C"})
            tree.AppendColumn(std::make_shared<TableHeaderNodeCell>(std::make_shared<CNodeDataText>(TnStringA(title)), 0,
                                                                    SizeMode_Fill, 0x25));
        n["A"] = Add(nullptr, "A");
        n["A1"] = Add(n["A"], "A1");
        n["A2"] = Add(n["A"], "A2");
        n["B"] = Add(nullptr, "B");
        n["B1"] = Add(n["B"], "B1");
        for (int i = 0; i < extra; ++i) {
            // For i = 0 the name is "C"; for i = 6 it is "I".
            const std::string name(1, char('C' + i));
            n[name] = Add(nullptr, name.c_str());
        }
        tree.OnControlSize();
        Paint();
    }
    CTreeModelNode* Add(CTreeModelNode* parent, const char* name)
    {
        parent = parent ? parent : tree.RootNode();
        auto text = [](std::string s) { return std::make_shared<CNodeSpanCell>(std::make_shared<CNodeDataText>(TnStringA(s.c_str()))); };
        // Inserting after the parent's last child appends, so siblings keep insertion order; the
        // name is cell 0, and the two appended cells become cells 1 and 2.
        CTreeModelNode* node = tree.InsertTreeItem(parent, parent->LastChild(), text(name));
        node->RowCells().AppendDataCell(text(std::string(name) + ".1"));
        node->RowCells().AppendDataCell(text(std::string(name) + ".2"));
        return node;
    }
    void Paint()
    {
        RECT area{0, 0, kWidth, kHeight};
        // Clearing first means painter.calls holds only this paint's text, which the row-number
        // test depends on.
        painter.calls.clear();
        tree.OnPaintControl(&surface, &area, &area);
    }
    uint32_t Pixel(int x, int y) const
    {
        // Four bytes per pixel: (10, 2) starts at byte (2 * 300 + 10) * 4 = 2440.
        const unsigned char* p = &pixels[(size_t(y) * kWidth + size_t(x)) * 4];
        return uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
    }
    POINT CellPoint(CTreeModelNode* node, int column)
    {
        // x comes from the column's header cell and y from the node's row, so the point lies in
        // that column on that row.
        const RECT title = tree.GetColumn(column)->CellRect();
        const RECT row = node->RowRect();
        return POINT{(title.left + title.right) / 2, (row.top + row.bottom) / 2};
    }
    int Mouse(UINT message, unsigned mods, POINT pt)
    {
        // Every message reports the left button, with mods adding Shift or Ctrl.
        return tree.OnMessageHandler(message, UIMouseWParam(UI_MOUSE_LEFT, mods), UIPackPoint(pt.x, pt.y));
    }
    void Click(POINT pt, unsigned mods = 0)
    {
        Mouse(UIMSG_BUTTONDOWN, mods, pt);
        Mouse(UIMSG_BUTTONUP, mods, pt);
    }
    std::string Text(CTreeModelNode* node, int index)
    {
        CNodeSpanCell* cell = node->RowCells().GetSubCell(index);
        TnStringA text;
        // A missing cell or cell data yields an empty string.
        if (cell && cell->GetNodeData())
            cell->GetNodeData()->NodeDataToEditor(text);
        return text.c_str();
    }
    std::vector<std::string> RowsSelected()
    {
        std::vector<std::string> names;
        for (auto& [name, node] : n)
            if (node->RowFlags() & CTreeModelNode::RowSelected)
                names.push_back(name);
        return names;
    }
    std::vector<std::string> CellsSelected()
    {
        std::vector<std::string> cells;
        for (auto& [name, node] : n)
            for (int c = 0; c < node->RowCells().Size(); ++c)
                if (node->RowCells().GetSubCell(c)->GetNodeState() & 0x8)
                    cells.push_back(name + ":" + std::to_string(c));
        return cells;
    }
    CEditTextUI* AddEditor()
    {
        auto* editor = new CEditTextUI;
        editor->Create(&manager, "ed", "", 0, RECT{0, 0, 10, 10}, &tree, 0);
        // The editor is a child of the tree, handed to it and then hidden, so a visible editor
        // later shows that a double click opened it.
        tree.SetEditorUI(ShareControl<CControlUI>(editor));
        editor->ShowControl(false, false);
        return editor;
    }
};
using TreeTableFixture = TreeTableOn<>;

}  // namespace

TEST(CTreeTableViewUI, CheckBoxInTheFirstColumnRowSelectionElsewhere)
{
    TreeTableFixture f;
    CTreeModelNode* b = f.n["B"];
    const RECT box = b->CheckBoxRect();
    const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    // The check box centre must fall in column 0 for the first click to mean "check" rather than
    // "select".
    ASSERT_EQ(f.tree.PtInColumn(centre.x, centre.y), 0);
    f.Click(centre);
    EXPECT_EQ(b->CheckState(), SelectState_Checked);
    EXPECT_EQ(f.tree.SelectedNode(), nullptr);
    // Same row height, other column: this selects B and leaves its check as it was.
    f.Click(POINT{f.CellPoint(b, 1).x, centre.y});
    EXPECT_EQ(b->CheckState(), SelectState_Checked);
    EXPECT_EQ(f.tree.SelectedNode(), b);
    EXPECT_EQ(f.RowsSelected(), (std::vector<std::string>{"B"}));
}

TEST(CTreeTableViewUI, ShiftSelectsRowsOrTheHotColumnsCells)
{
    for (GridFillMode mode : {GridFill_Row, GridFill_Cell}) {
        SCOPED_TRACE(mode);
        TreeTableFixture f;
        f.tree.SetGridFillMode(mode);
        // A1 becomes the anchor; the Shift click on B then marks every row between them in display
        // order.
        f.Click(f.CellPoint(f.n["A1"], 1));
        f.Click(f.CellPoint(f.n["B"], 2), UI_KEY_SHIFT);
        EXPECT_EQ(f.tree.SelectedNode(), f.n["A1"]) << "the anchor stays";
        EXPECT_EQ(f.RowsSelected(), (std::vector<std::string>{"A1", "A2", "B"}));
        if (mode == GridFill_Cell) {
            // In cell mode only column 2, where the Shift click landed, is marked in each row.
            EXPECT_EQ(f.CellsSelected(), (std::vector<std::string>{"A1:2", "A2:2", "B:2"}));
        } else {
            EXPECT_TRUE(f.CellsSelected().empty());
        }
        // Ctrl adds C and keeps the earlier range.
        f.Click(f.CellPoint(f.n["C"], 1), UI_KEY_CTRL);
        EXPECT_EQ(f.RowsSelected(), (std::vector<std::string>{"A1", "A2", "B", "C"}));
    }
}

TEST(CTreeTableViewUI, VerticalGridLinesEndAtTheLastRow)
{
    // Under a 25-pixel title, each row is 25 high, so B1 spans y 125 to 150; y 140 is inside it,
    // while 151 and 170 are below the last row.
    TreeTableFixture f(false, 0);  // five rows: A, A1, A2, B, B1 end at y = 150
    f.tree.SetGridLineStyle(0x2);
    f.tree.ShellAttribute("grid-line", "solid");
    f.tree.ShellAttribute("grid-colors", "all:#0000FF");
    f.Paint();
    int left = 0, right = 0;
    // A return of 1 means column 1 has bounds; the test reads just inside its right edge.
    ASSERT_EQ(f.tree.GetColumCellXBound(1, left, right), 1);
    EXPECT_EQ(f.Pixel(right - 1, 140), kGrid);
    EXPECT_NE(f.Pixel(right - 1, 170), kGrid);
    EXPECT_NE(f.Pixel(right - 1, 151), kGrid);
}

TEST(CTreeTableViewUI, NumbersFollowTheScrollPosition)
{
    TreeTableFixture f(true);
    // Numbers need a lead column; wider than 10 shows it was reserved.
    EXPECT_GT(f.tree.GetLeadWidth(0), 10);
    // Scrolling 75 pixels moves three rows of 25 out of view, so the first number painted is "4".
    f.tree.SetScrollbarPos(2, 75);
    f.Paint();
    std::vector<std::string> numbers;
    for (const auto& call : f.painter.calls)
        if (!call.text.empty() && call.text.find_first_not_of("0123456789") == std::string::npos)
            numbers.push_back(call.text);
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.front(), "4");
}

TEST(CTreeTableViewUI, ColumnChangesReachEveryNode)
{
    TreeTableFixture f;
    f.tree.Expand(f.n["B"], 1);  // B1 hidden
    // B is collapsed, yet B1 must still lose column 1, so that cell 1 then holds the former ".2"
    // text.
    f.tree.RemoveColum(1);
    for (auto& [name, node] : f.n) {
        SCOPED_TRACE(name);
        EXPECT_EQ(node->RowCells().Size(), 2);
        EXPECT_EQ(f.Text(node, 1), name + ".2");
    }
    f.tree.InsertColumn(1, std::make_shared<TableHeaderNodeCell>());
    EXPECT_EQ(f.n["B1"]->RowCells().Size(), 3);
    // An inserted header with no data leaves a null slot at index 1 in every node, hidden ones
    // included.
    EXPECT_EQ(f.n["B1"]->RowCells().GetSubCell(1), nullptr);
    f.Paint();
}

TEST(CTreeTableViewUI, AnEditReachesTheNodesCell)
{
    TreeTableFixture f;
    CEditTextUI* editor = f.AddEditor();
    f.Mouse(UIMSG_BUTTONDBLCLK, 0, f.CellPoint(f.n["A2"], 1));
    ASSERT_TRUE(editor->IsVisible());
    EXPECT_EQ(f.tree.EditorNode(), f.n["A2"]);
    TnStringA text;
    editor->GetEditText(text);
    EXPECT_STREQ(text.c_str(), "A2.1");
    editor->SetEditText("edited", 0);
    // Key 13 commits the typed text into A2's column 1 cell.
    editor->OnMessageHandler(UIMSG_KEYDOWN, 13, 0);
    EXPECT_EQ(f.Text(f.n["A2"], 1), "edited");

    // An editor node in a removed subtree is forgotten.
    f.Mouse(UIMSG_BUTTONDBLCLK, 0, f.CellPoint(f.n["A1"], 2));
    ASSERT_EQ(f.tree.EditorNode(), f.n["A1"]);
    // A1 lies under A, so removing A must clear the editor node and commit target and hide the
    // editor; the paint afterwards must not touch the removed nodes.
    f.tree.RemoveItem(f.n["A"]);
    EXPECT_EQ(f.tree.EditorNode(), nullptr);
    EXPECT_EQ(editor->GetCommitTarget(), nullptr);
    EXPECT_FALSE(editor->IsVisible());
    f.Paint();
}

// Under the window's manager, which takes the focus from an editor that hides: Escape after a
// double click withdraws the edit and the cell keeps its text; losing the focus still commits.
TEST(CTreeTableViewUI, EscapeInTheEditorLeavesTheCellAsItWas)
{
    struct Case {
        const char* name;
        bool escape;
        const char* cell;
    } cases[] = {{"escape", true, "A2.1"}, {"the focus goes", false, "q"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeTableOn<FakeWindowManager> f;
        CEditTextUI* editor = f.AddEditor();
        f.Mouse(UIMSG_BUTTONDBLCLK, 0, f.CellPoint(f.n["A2"], 1));
        ASSERT_TRUE(editor->IsVisible());
        // The character goes to whatever holds the focus, here the open editor.
        f.manager.ToFocusHandler(UIMSG_CHAR, 'q', 0);
        if (c.escape)
            EXPECT_EQ(f.manager.ToFocusHandler(UIMSG_CHAR, 27, 0), 1);
        else
            f.manager.SetFocusUI(nullptr);
        EXPECT_FALSE(editor->IsVisible());
        EXPECT_EQ(f.Text(f.n["A2"], 1), c.cell);
    }
}

TEST(CTreeTableViewUI, TreeAndCellElements)
{
    TreeTableFixture f(false, 0);
    // The qualified call clears through the model base, leaving no rows before parsing.
    f.tree.CTreeViewModel::Clear(1);
    XmlStorageA document;
    const std::string xml = "<tree text='P' repeat='2'><cell text='p1'/><cell col='2' text='p2'/><cell col='7' text='no'/>"
                            "<tree text='Q'><cell text='q1'/></tree></tree>";
    ASSERT_EQ(document.LoadBuffer(xml.c_str(), int(xml.size()), 1), 0);
    // repeat='2' yields two P nodes; a cell without col fills column 1, col='2' fills column 2,
    // and col='7' past the three columns is not added, so the size stays 3.
    f.tree.OnParseItemData(document.Root()->FirstChild());
    CTreeModelNode* p = f.tree.RootNode()->FirstChild();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(f.Text(p, 0), "P");
    EXPECT_EQ(f.Text(p, 1), "p1");
    EXPECT_EQ(f.Text(p, 2), "p2");
    EXPECT_EQ(p->RowCells().Size(), 3);
    ASSERT_NE(p->FirstChild(), nullptr);
    EXPECT_EQ(f.Text(p->FirstChild(), 1), "q1");
    // The second P comes from the repeat.
    EXPECT_NE(p->NextSibling(), nullptr);
}
