#include "uicontrol/CTreeListUI.h"

#include "framework/UIMessage.h"
#include "function/XmlStorage.h"
#include "support/FileText.h"
#include "support/RecordingManager.h"
#include "support/RecordingTextPainter.h"
#include "surface/GSurface.h"
#include "uicontrol/CContainLayoutUI.h"
#include "uicontrol/CNodeDataText.h"
#include "uicontrol/ControlProbe.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace TNC;

namespace {

constexpr uint32_t kSelectedFill = 0x000000FFu;  // red
constexpr uint32_t kHotFill = 0x0000FF00u;       // green

// A 200 x 100 tree (rows of 25, four shown) painted into a surface of its size.
// Tree: A { A1, A2 }, B { B1 }, C.
struct TreeFixture {
    static constexpr int kWidth = 200, kHeight = 100;
    RecordingManager manager;
    CTreeListUI tree;
    RecordingTextPainter painter;
    std::vector<unsigned char> pixels = std::vector<unsigned char>(size_t(kWidth) * kHeight * 4);
    GSurface surface{pixels.data(), kWidth, kHeight, kWidth * 4, 32, &painter};
    std::map<std::string, CTreeModelNode*> n;

    TreeFixture()
    {
        tree.Create(&manager, "tree", "", 0, RECT{0, 0, kWidth, kHeight}, nullptr, 0);
        COLORSTYLE front;
        front.selected = kSelectedFill;
        front.highlight = kHotFill;
        tree.SetControlColorsStyle(ColorSceneFront, front);
        n["A"] = Add(nullptr, "A");
        n["A1"] = Add(n["A"], "A1");
        n["A2"] = Add(n["A"], "A2");
        n["B"] = Add(nullptr, "B");
        n["B1"] = Add(n["B"], "B1");
        n["C"] = Add(nullptr, "C");
        Paint();
    }
    CTreeModelNode* Add(CTreeModelNode* parent, const char* text)
    {
        parent = parent ? parent : tree.RootNode();
        return tree.InsertTreeItem(parent, parent->LastChild(),
                                   std::make_shared<CNodeSpanCell>(std::make_shared<CNodeDataText>(TnStringA(text))));
    }
    void Paint()
    {
        RECT area{0, 0, kWidth, kHeight};
        painter.calls.clear();
        tree.OnPaintControl(&surface, &area, &area);
    }
    uint32_t Pixel(int x, int y) const
    {
        const unsigned char* p = &pixels[(size_t(y) * kWidth + size_t(x)) * 4];
        return uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;  // BGRA to packed RGB
    }
    int Send(UINT message, WPARAM wparam, POINT pt) { return tree.OnMessageHandler(message, wparam, UIPackPoint(pt.x, pt.y)); }
    int Click(POINT pt)
    {
        Send(UIMSG_BUTTONDOWN, UIMouseWParam(UI_MOUSE_LEFT, 0), pt);
        return Send(UIMSG_BUTTONUP, UIMouseWParam(UI_MOUSE_LEFT, 0), pt);
    }
    static POINT Centre(RECT r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    std::string Printed()
    {
        return CaptureFileText([this](FILE* file) { tree.PrintToFile(file, ""); });
    }
};

}  // namespace

// A click on a check box or an expand button acts on that node and leaves the selection; a
// click elsewhere on a row selects it.
TEST(CTreeListUI, ClicksOnCheckBoxAndExpandButtonLeaveTheSelection)
{
    struct Case {
        const char* name;
        std::function<POINT(TreeFixture&)> where;
        const char* selected;
        SelectState stateOfA1;
        int collapsedA;
    } cases[] = {
        {"check box of A", [](TreeFixture& f) { return TreeFixture::Centre(f.n["A"]->CheckBoxRect()); }, "B",
         SelectState_Checked, 0},
        {"expand button of A", [](TreeFixture& f) { return TreeFixture::Centre(f.n["A"]->ExpandRect()); }, "B",
         SelectState_Unchecked, 1},
        {"text of A1", [](TreeFixture& f) { return POINT{f.n["A1"]->ContentX() + 5, 37}; }, "A1",
         SelectState_Unchecked, 0},
        {"the selected row", [](TreeFixture&) { return POINT{150, 80}; }, "B", SelectState_Unchecked, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f;
        f.tree.SelectItem(f.n["B"]);
        f.Paint();
        f.Click(c.where(f));
        EXPECT_EQ(f.tree.SelectedNode(), f.n[c.selected]);
        EXPECT_EQ(f.n["A1"]->CheckState(), c.stateOfA1);
        EXPECT_EQ(f.n["A"]->IsCollapsed(), c.collapsedA);
    }
}

TEST(CTreeListUI, UpAndDownKeysMoveTheSelection)
{
    struct Case {
        const char* start;
        UINT key;
        const char* expected;
    } cases[] = {
        {nullptr, 40, nullptr}, {nullptr, 38, nullptr}, {"A", 40, "A1"}, {"A1", 38, "A"},
        {"A2", 40, "B"},        {"C", 40, "C"},         {"A", 38, "A"},  {"B", 38, "A2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start ? c.start : "none") + " " + std::to_string(c.key));
        TreeFixture f;
        f.tree.SelectItem(c.start ? f.n[c.start] : nullptr);
        EXPECT_EQ(f.tree.OnMessageHandler(UIMSG_KEYDOWN, c.key, 0), 1);
        EXPECT_EQ(f.tree.SelectedNode(), c.expected ? f.n[c.expected] : nullptr);
    }
}

// The selected fill follows the row; under a collapsed parent the node has no row to fill.
TEST(CTreeListUI, SelectedNodeUnderCollapsedParentIsNotHighlighted)
{
    TreeFixture f;
    f.tree.SelectItem(f.n["A2"]);
    f.Paint();
    EXPECT_EQ(f.Pixel(170, 2 * 25 + 12), kSelectedFill);
    f.tree.Expand(f.n["A"], 1);
    f.Paint();
    for (int row = 0; row < 3; ++row)
        EXPECT_NE(f.Pixel(170, row * 25 + 12), kSelectedFill) << row;
    EXPECT_EQ(f.tree.SelectedNode(), f.n["A2"]);
}

// Hover makes a row hot; with node moving on and the left button held the hot row stays and
// the drag tracker records the pointer.
TEST(CTreeListUI, HotRowStaysWhileANodeDragIsTracked)
{
    TreeFixture f;
    f.Send(UIMSG_MOUSEMOVE, 0, POINT{150, 30});
    EXPECT_EQ(f.tree.HotNode(), f.n["A1"]);
    f.Paint();
    EXPECT_EQ(f.Pixel(170, 37), kHotFill);
    f.tree.ShellAttribute("treemodel-flags", "TreeNodeMovable");
    f.tree.NodeMoveTracker().SetBeginDragPoint(POINT{150, 30});
    f.Send(UIMSG_MOUSEMOVE, UIMouseWParam(UI_MOUSE_LEFT, 0), POINT{150, 80});
    EXPECT_EQ(f.tree.HotNode(), f.n["A1"]);
    EXPECT_EQ(f.tree.NodeMoveTracker().DragState(), DragStateMoving);
    EXPECT_EQ(f.tree.NodeMoveTracker().MoveOffset().cy, 50);
    f.Send(UIMSG_MOUSEMOVE, 0, POINT{150, 80});
    EXPECT_EQ(f.tree.HotNode(), f.n["B"]);
    f.Send(UIMSG_MOUSELEAVE, 0, POINT{500, 500});
    EXPECT_EQ(f.tree.HotNode(), nullptr);
}

// Removing the subtree that holds the selected, hot and top rows leaves nothing dangling:
// painting and hovering afterwards stay clean under the address sanitizer.
TEST(CTreeListUI, RemovalInsideTheShownPageThenPaintAndHover)
{
    TreeFixture f;
    for (int i = 0; i < 20; ++i)
        f.Add(f.n["B1"], "leaf");
    f.Paint();
    f.tree.SetScrollbarPos(2, 25 * 6);  // the page starts inside B1's children
    f.Paint();
    CTreeModelNode* top = f.tree.TopRowNode();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Parent(), f.n["B1"]);
    f.tree.SelectItem(top->NextSibling());
    f.Send(UIMSG_MOUSEMOVE, 0, POINT{150, 60});
    ASSERT_NE(f.tree.HotNode(), nullptr);
    f.tree.RemoveItem(f.n["B"]);
    EXPECT_EQ(f.tree.SelectedNode(), nullptr);
    EXPECT_EQ(f.tree.HotNode(), nullptr);
    EXPECT_EQ(f.tree.TopRowNode(), nullptr);
    f.Paint();
    f.Send(UIMSG_MOUSEMOVE, 0, POINT{150, 10});
    f.tree.OnMessageHandler(UIMSG_KEYDOWN, 40, 0);
    f.Paint();
    EXPECT_EQ(f.tree.GetRowCount(), 4u);
}

// Cell text is data: an ampersand is drawn as typed.
TEST(CTreeListUI, CellTextDrawsWithoutPrefix)
{
    TreeFixture f;
    f.Add(nullptr, "R&D");
    f.Paint();
    f.tree.SetScrollbarPos(2, 100);
    f.Paint();
    int drawn = 0;
    for (const RecordingTextPainter::Call& call : f.painter.calls)
        drawn += call.text == "R&D";
    EXPECT_EQ(drawn, 1);
}

// "repeat" copies an element with its children; child "tree" elements become child nodes.
TEST(CTreeListUI, RepeatCopiesNodesWithTheirChildren)
{
    TreeFixture f;
    f.tree.Clear(1);
    XmlStorageA document;
    const std::string text = "<tree text='P' repeat='3'><tree text='c'/><Other text='x'/></tree>";
    ASSERT_EQ(document.LoadBuffer(text.c_str(), int(text.size()), 1), 0);
    f.tree.OnParseItemData(document.Root()->FirstChild());
    EXPECT_EQ(f.Printed(), "P\n| `-- c\nP\n| `-- c\nP\n`-- c\n");
}

// Nesting deeper than the cap is not read (the log names it); the levels above it are. (The XML
// reader refuses such documents itself; a document built in memory or read as JSON is not.)
TEST(CTreeListUI, TreeElementsNestedPastTheCapAreCut)
{
    TreeFixture f;
    f.tree.Clear(1);
    XmlStorageA document;
    XMLItemA* item = document.Root();
    for (int i = 0; i < CTreeListUI::kMaxParseDepth + 5; ++i) {
        item = item->AppendChild("tree", "", XMLItemKind_Null, 1);
        item->SetAttribute("text", TnStringA("n"));
    }
    f.tree.OnParseItemData(document.Root()->FirstChild());
    f.tree.ReBuildDepth();
    EXPECT_EQ(int(f.tree.GetRowCount()), CTreeListUI::kMaxParseDepth);
}

// A chain far deeper than a stack allows recursion builds, paints at its far end and clears.
TEST(CTreeListUI, DeepChainPaintsAndClears)
{
    TreeFixture f;
    f.tree.Clear(1);
    CTreeModelNode* node = f.tree.RootNode();
    for (int i = 0; i < 100000; ++i)
        node = f.Add(node, "x");
    f.Paint();
    f.tree.SelectItem(node);
    f.Paint();
    EXPECT_EQ(f.tree.TopRowNode()->RowNumber(), 100000 - 4);
    f.tree.Clear(1);
    f.Paint();
}

TEST(CTreeListUI, TreeElementsFromALayoutFile)
{
    RecordingManager manager;
    RegistryScope registry;
    CContainLayoutUI box;
    box.Create(&manager, "box", "", 0, RECT{0, 0, 300, 200}, nullptr, 0);
    const char* layout = R"(<UI><Control Class="CTreeListUI" Name="files" rowHeight="20" treemodel-flags="-ShowCheckBox"
        layout="fill,fill">
          <tree text="src"><tree text="main.cpp"/><tree text="util.cpp"/></tree>
          <tree text="README"/>
        </Control></UI>)";
    ASSERT_EQ(XmlBuilder::LoadControlUIString(layout, &box, nullptr, 1), 1);
    auto* tree = dynamic_cast<CTreeListUI*>(box.FindControlByName("files", 1));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetRowHeight(0), 20);
    EXPECT_EQ(tree->IsHasTreeViewModelFlags(ShowCheckBox), 0u);
    tree->ReBuildDepth();
    EXPECT_EQ(tree->GetRowCount(), 4u);
    EXPECT_EQ(tree->RootNode()->FirstChild()->LastChild()->RowNumber(), 2);
}
