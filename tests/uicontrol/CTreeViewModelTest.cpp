/*
 * Exercises the tree model through ModelHost, a subclass that answers the model's host callbacks
 * with fixed values and records invalidations and the previous node of each selection change.
 * SmallTree builds one fixed seven-node tree so each test can name its nodes. Most tests first
 * number the rows with ReBuildDepth and then read them back through the visible ring, GetRowNode
 * and RowNumber. The tests cover numbering after collapse and search, counts and depths, stepping,
 * selection, tri-state checks, printing, a deep chain, node pooling, removal and attribute
 * parsing.
 */
#include "uicontrol/CTreeViewModel.h"

#include "support/FileText.h"
#include "uicontrol/CNodeDataText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// The smallest host: it records what the model asks of it.
struct ModelHost : CTreeViewModel {
    // Incremented once per OnInvalidateRect; the pool test expects exactly one call from Clear(1).
    int invalidations = 0;
    // The node passed to each OnSelectItem call, in order, so tests can see which selections
    // reached the host.
    std::vector<CTreeModelNode*> previousSelections;

    void OnInvalidateRect(RECT*, int) override { ++invalidations; }
    int GetModelColumCount() override { return 1; }
    // A fixed zero offset, so the model never sees any scrolling.
    POINT GetScrollOffsetPoint() override { return POINT{0, 0}; }
    void OnSelectItem(CTreeModelNode* previous) override { previousSelections.push_back(previous); }

    // A null parent means the root. Inserting after the parent's current last child keeps siblings
    // in the order they were added. Each node gets one span cell that wraps a text item.
    CTreeModelNode* Add(CTreeModelNode* parent, const char* text)
    {
        parent = parent ? parent : RootNode();
        return InsertTreeNode(parent, parent->LastChild(),
                              std::make_shared<CNodeSpanCell>(std::make_shared<CNodeDataText>(TnStringA(text))));
    }
    // The shown rows along the visible ring, as "text" words.
    std::string Ring()
    {
        std::string out;
        // The visible ring is circular through the root, so the walk starts at the root's
        // successor and ends when it gets back to the root. On a model that has not been numbered
        // yet, the ring yields an empty string.
        for (CTreeModelNode* node = RootNode()->VisibleNext(); node != RootNode(); node = node->VisibleNext())
            out += (out.empty() ? "" : " ") + Text(node);
        return out;
    }
    static std::string Text(CTreeModelNode* node)
    {
        // Navigation can return null, and "null" keeps the expected strings readable.
        if (!node)
            return "null";
        TnStringA text;
        // The text is read back from the first sub cell, the one that Add created.
        node->RowCells().GetSubCell(0)->GetNodeData()->NodeDataToEditor(text);
        return text.c_str();
    }
    std::string Print(const char* prefix)
    {
        // Turns PrintToFile output into a string so it can be compared directly.
        return CaptureFileText([&](FILE* file) { PrintToFile(file, prefix); });
    }
};

// A { A1 { A1a }, A2 }, B { B1 }, C
struct SmallTree {
    ModelHost model;
    std::map<std::string, CTreeModelNode*> n;
    // Nodes are inserted in pre-order, so with nothing collapsed the rows are A 0, A1 1, A1a 2, A2
    // 3, B 4, B1 5 and C 6.
    SmallTree()
    {
        n["A"] = model.Add(nullptr, "A");
        n["A1"] = model.Add(n["A"], "A1");
        n["A1a"] = model.Add(n["A1"], "A1a");
        n["A2"] = model.Add(n["A"], "A2");
        n["B"] = model.Add(nullptr, "B");
        n["B1"] = model.Add(n["B"], "B1");
        n["C"] = model.Add(nullptr, "C");
    }
};

}  // namespace

// Rows follow pre-order over the shown nodes; collapsed subtrees and unmatched nodes drop out;
// every row's lookup answers the node the ring holds there, even when the hot or top-row node
// is a hidden node whose stale number equals the row.
TEST(CTreeViewModel, NumberingAndVisibleRingAfterCollapseAndSearch)
{
    // Each change runs after the full tree has been numbered and A1a has been made both the hot
    // node and the top row. The ring is the expected list of shown texts.
    struct Case {
        const char* name;
        std::function<void(SmallTree&)> change;
        const char* ring;
    } cases[] = {
        {"all shown", [](SmallTree&) {}, "A A1 A1a A2 B B1 C"},
        {"A1 collapsed", [](SmallTree& t) { t.model.Expand(t.n["A1"], 1); }, "A A1 A2 B B1 C"},
        {"A collapsed", [](SmallTree& t) { t.model.Expand(t.n["A"], 1); }, "A B B1 C"},
        {"search 1",
         [](SmallTree& t) {
             // The "1" search keeps A1, A1a and B1, plus their ancestors A and B, so A2 and C drop
             // out.
             t.model.MatchTextNode("1");
             t.model.MarkTextMatchedNodes("1");
         },
         "A A1 A1a B B1"},
        {"search before marking shows nothing", [](SmallTree& t) { t.model.MatchTextNode("x"); }, ""},
        {"search ended",
         [](SmallTree& t) {
             t.model.MatchTextNode("b");
             t.model.MarkTextMatchedNodes("b");
             // An empty search text ends the search, and every node is shown again.
             t.model.MatchTextNode("");
         },
         "A A1 A1a A2 B B1 C"},
        {"search under a collapsed match",
         [](SmallTree& t) {
             t.model.Expand(t.n["A1"], 1);
             t.model.MatchTextNode("a");
             // Four matches (A, A1, A1a and A2) for a lower-case "a" show that matching ignores
             // case here. A1a still stays hidden under the collapsed A1.
             EXPECT_EQ(t.model.MarkTextMatchedNodes("a"), 4);
         },
         "A A1 A2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallTree t;
        // A1a is numbered row 2 here. After a collapse or search hides it, it keeps that stale
        // number, and GetRowNode(2) must still answer the node the ring holds at row 2.
        t.model.ReBuildDepth();  // stale numbers from the full tree
        t.model.SetHighLightItem(t.n["A1a"]);
        t.model.SetTopRowNode(t.n["A1a"]);
        c.change(t);
        // The first row, when there is one, must be numbered 0.
        EXPECT_EQ(t.model.GetRowNode(0) ? t.model.GetRowNode(0)->RowNumber() : 0, 0);
        EXPECT_EQ(t.model.Ring(), c.ring);
        int row = 0;
        // Walks the ring and checks that each node's number, the lookup by that number and the
        // shown flag all agree with the node's position.
        for (CTreeModelNode* node = t.model.RootNode()->VisibleNext(); node != t.model.RootNode();
             node = node->VisibleNext(), ++row) {
            EXPECT_EQ(node->RowNumber(), row);
            EXPECT_EQ(t.model.GetRowNode(row), node);
            EXPECT_TRUE(t.model.IsNodeShown(node));
        }
        // The row count equals the ring length, and one row past the end has no node.
        EXPECT_EQ(int(t.model.GetRowCount()), row);
        EXPECT_EQ(t.model.GetRowNode(row), nullptr);
        // A y far below every row hits the last row, or nothing when no row is shown.
        EXPECT_EQ(t.model.PtInTreeNode(100000), row ? t.model.GetRowNode(row - 1) : nullptr);
    }
}

TEST(CTreeViewModel, CountsDepthsAndEmptyModel)
{
    ModelHost empty;
    empty.ReBuildDepth();
    EXPECT_EQ(empty.IsTreeEmpty(), 1);
    EXPECT_EQ(empty.GetRowCount(), 0u);
    EXPECT_EQ(empty.PtInTreeNode(10), nullptr);

    SmallTree t;
    t.model.ReBuildDepth();
    // GetNodeChildCount counts every descendant, not only direct children: seven below the root
    // and three below A.
    EXPECT_EQ(t.model.GetNodeChildCount(t.model.RootNode()), 7);
    EXPECT_EQ(t.model.GetNodeChildCount(t.n["A"]), 3);
    // Depth counts from 0 at the top level, while NodeDepth is one higher for the same node.
    EXPECT_EQ(t.n["A1a"]->Depth(), 2);
    EXPECT_EQ(t.n["A1a"]->NodeDepth(), 3);
    EXPECT_EQ(t.model.FindTreeNodeByLineNum(t.model.RootNode(), 3), t.n["A2"]);
    EXPECT_EQ(t.model.FindTreeNodeByLineNum(t.model.RootNode(), 5), t.n["B1"]);
    // Unmatched nodes count themselves but not their subtree.
    t.model.MatchTextNode("zz");
    // Nothing matches "zz", so each top-level node counts itself but none of its subtree, giving
    // 3.
    EXPECT_EQ(t.model.GetNodeChildCount(t.model.RootNode()), 3);
}

TEST(CTreeViewModel, NavigationStopsAtBothEnds)
{
    // A negative number of steps moves up and a positive one moves down. The collapsed node, if
    // named, is collapsed first.
    struct Case {
        const char* start;
        int steps;
        const char* collapsed;
        const char* expected;
    } cases[] = {
        {"A", -1, nullptr, "A"},   {"C", 1, nullptr, "C"},     {"A2", -1, nullptr, "A1a"},
        {"A2", -1, "A1", "A1"},    {"B", -1, nullptr, "A2"},   {"A", 2, nullptr, "A1a"},
        {"A1a", 1, nullptr, "A2"}, {"A", 1, "A", "B"},         {"B1", -3, nullptr, "A1a"},
        {"C", -100, nullptr, "A"}, {"A", 100, nullptr, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + std::to_string(c.steps));
        SmallTree t;
        if (c.collapsed)
            t.model.Expand(t.n[c.collapsed], 1);
        // For example, A2 up one step is A1a, or A1 when A1 is collapsed. Steps past either end
        // stop at A or at C.
        EXPECT_EQ(ModelHost::Text(t.model.MoveTreeNodeStep(t.n[c.start], c.steps)), c.expected);
    }
    SmallTree t;
    // A null start returns null.
    EXPECT_EQ(t.model.MoveTreeNodeStep(nullptr, 1), nullptr);
}

TEST(CTreeViewModel, SelectionReportsPreviousAndRunsClickAction)
{
    struct Counter : IActionNotify {
        int runs = 0;
        int DoAction() override { return ++runs; }
    };
    SmallTree t;
    auto counter = std::make_shared<Counter>();
    t.n["B"]->SetClickAction(counter);
    // SelectItem returns the previously selected node, which is null at first.
    EXPECT_EQ(t.model.SelectItem(t.n["A"]), nullptr);
    EXPECT_EQ(t.model.SelectItem(t.n["B"]), t.n["A"]);
    // Selecting B again returns B and neither reports to the host nor runs the action, so the
    // action ran once and the host saw two changes.
    EXPECT_EQ(t.model.SelectItem(t.n["B"]), t.n["B"]);  // already selected: nothing
    EXPECT_EQ(counter->runs, 1);
    EXPECT_EQ(t.model.previousSelections, (std::vector<CTreeModelNode*>{nullptr, t.n["A"]}));
}

// G { P { L1, L2, L3 }, Q }: a family's state follows its children; each ancestor above takes
// the state of its own children; a node's subtree follows the node.
TEST(CTreeViewModel, TriStateChecksPropagate)
{
    // The tree is G { P { L1, L2, L3 }, Q }.
    ModelHost m;
    CTreeModelNode* g = m.Add(nullptr, "G");
    CTreeModelNode* p = m.Add(g, "P");
    CTreeModelNode* l[3] = {m.Add(p, "L1"), m.Add(p, "L2"), m.Add(p, "L3")};
    CTreeModelNode* q = m.Add(g, "Q");
    // Sets the node's own state first, then lets the model carry it down to the subtree and up
    // through the ancestors.
    auto set = [&](CTreeModelNode* node, SelectState state) {
        node->SetCheckState(state);
        m.SetTreeItemCheckBox(node, state);
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        // Cases act in turn on the same tree, so each row expects the state left by every earlier
        // act. After L1 alone, P and G are mixed (Unknown). After all three leaves, P is checked
        // but G stays mixed because Q is unchecked.
        SelectState g, p, l1, l2, l3, q;
    } cases[] = {
        {"first leaf checked", [&] { set(l[0], SelectState_Checked); }, SelectState_Unknown, SelectState_Unknown,
         SelectState_Checked, SelectState_Unchecked, SelectState_Unchecked, SelectState_Unchecked},
        {"last leaf checked",
         [&] {
             set(l[1], SelectState_Checked);
             set(l[2], SelectState_Checked);
         },
         SelectState_Unknown, SelectState_Checked, SelectState_Checked, SelectState_Checked, SelectState_Checked,
         SelectState_Unchecked},
        {"Q checked too", [&] { set(q, SelectState_Checked); }, SelectState_Checked, SelectState_Checked,
         SelectState_Checked, SelectState_Checked, SelectState_Checked, SelectState_Checked},
        {"one leaf unchecked", [&] { set(l[1], SelectState_Unchecked); }, SelectState_Unknown, SelectState_Unknown,
         SelectState_Checked, SelectState_Unchecked, SelectState_Checked, SelectState_Checked},
        {"toggle 0 gives 1", [&] { EXPECT_EQ(m.PtInTreeItemCheckBox(p, POINT{5, 5}), 1); }, SelectState_Checked,
         SelectState_Checked, SelectState_Checked, SelectState_Checked, SelectState_Checked, SelectState_Checked},
        {"toggle 1 gives 2", [&] { EXPECT_EQ(m.PtInTreeItemCheckBox(p, POINT{5, 5}), 1); }, SelectState_Unknown,
         SelectState_Unchecked, SelectState_Unchecked, SelectState_Unchecked, SelectState_Unchecked,
         SelectState_Checked},
        {"toggle 2 gives 1", [&] { EXPECT_EQ(m.PtInTreeItemCheckBox(p, POINT{5, 5}), 1); }, SelectState_Checked,
         SelectState_Checked, SelectState_Checked, SelectState_Checked, SelectState_Checked, SelectState_Checked},
        {"outside the box nothing", [&] { EXPECT_EQ(m.PtInTreeItemCheckBox(p, POINT{50, 5}), 0); },
         SelectState_Checked, SelectState_Checked, SelectState_Checked, SelectState_Checked, SelectState_Checked,
         SelectState_Checked},
    };
    // The box is 10 by 10 at P's origin, so (5, 5) hits it and (50, 5) misses.
    p->SetCheckBoxRect(0, 0, 10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A hit on P's box when P is mixed checks P and its leaves, and a hit when P is checked
        // unchecks them. Q is not touched, so G follows as either checked or mixed.
        c.act();
        EXPECT_EQ(g->CheckState(), c.g);
        EXPECT_EQ(p->CheckState(), c.p);
        EXPECT_EQ(l[0]->CheckState(), c.l1);
        EXPECT_EQ(l[1]->CheckState(), c.l2);
        EXPECT_EQ(l[2]->CheckState(), c.l3);
        EXPECT_EQ(q->CheckState(), c.q);
    }
    EXPECT_EQ(m.GetChildItemCheckState(l[0]), 1);
    m.ModifyTreeViewModelFlags(ShowCheckBox, 1, 0);
    // After the flag change, a hit inside P's box does nothing and returns 0.
    EXPECT_EQ(m.PtInTreeItemCheckBox(p, POINT{5, 5}), 0);
}

// Connectors: "| " under a top-level node with a next sibling, "|   " or four blanks under
// deeper ones, a backtick for a last child; a row without cells prints "."; later cells "| ".
TEST(CTreeViewModel, PrintOutDrawsConnectors)
{
    SmallTree t;
    // A second cell on C prints after "| " on the same line.
    t.n["C"]->RowCells().AppendDataCell(std::make_shared<CNodeSpanCell>(std::make_shared<CNodeDataText>(TnStringA("c2"))));
    CTreeModelNode* d = t.model.Add(t.n["B1"], "d");
    t.model.Add(d, "e");
    // d has no cells, so its line prints "."; its child e still prints with connectors.
    d->RowCells().Clear();
    // A is collapsed, yet its children still print.
    t.model.Expand(t.n["A"], 1);  // collapsed nodes print too
    EXPECT_EQ(t.model.Print(""),
              "A\n"
              "| |-- A1\n"
              "| |   `-- A1a\n"
              "| `-- A2\n"
              "B\n"
              "| `-- B1\n"
              ".\n"
              "|         `-- e\n"
              "C| c2\n");
    // The prefix starts every printed line.
    EXPECT_EQ(t.model.Print("> ").substr(0, 15), "> A\n> | |-- A1\n");
}

// A chain far deeper than any stack allows recursion for numbers, counts, prints and frees.
TEST(CTreeViewModel, DeepChainNumbersPrintsAndClears)
{
    constexpr int kDepth = 100000;
    ModelHost m;
    CTreeModelNode* node = m.RootNode();
    // A null after-node makes each new node the first child of the one before, giving one chain
    // 100000 levels deep.
    for (int i = 0; i < kDepth; ++i)
        node = m.InsertTreeNode(node, nullptr, std::make_shared<CNodeSpanCell>(std::make_shared<CNodeDataText>(TnStringA("x"))));
    m.ReBuildDepth();
    EXPECT_EQ(int(m.GetRowCount()), kDepth);
    EXPECT_EQ(m.GetNodeChildCount(m.RootNode()), kDepth);
    // The deepest node has depth kDepth - 1 because depths start at 0.
    EXPECT_EQ(node->Depth(), kDepth - 1);
    EXPECT_EQ(m.GetRowNode(kDepth - 1), node);
    // Checks the whole chain from the top. Unchecking the deepest node must then carry that state
    // all the way up; with a single child at each level, no mixed state arises.
    m.SetChildItemCheckState(m.RootNode()->FirstChild(), SelectState_Checked);
    node->SetCheckState(SelectState_Unchecked);
    m.SetTreeItemCheckBox(node, SelectState_Unchecked);
    EXPECT_EQ(m.RootNode()->FirstChild()->CheckState(), SelectState_Unchecked);
    // Lines grow with the depth (four blanks a level): the chain is cut to four before printing.
    m.SelectItem(node);
    // Removes the fifth level and everything below it, which includes the selected deepest node,
    // so the selection is forgotten.
    m.RemoveItem(m.RootNode()->FirstChild()->FirstChild()->FirstChild()->FirstChild()->FirstChild());
    EXPECT_EQ(m.SelectedNode(), nullptr);
    EXPECT_EQ(m.Print(""), "x\n`-- x\n    `-- x\n        `-- x\n");
    m.Clear(0);
    EXPECT_EQ(m.IsTreeEmpty(), 1);
    // Freeing the remaining nodes fills the pool to its limit, and the rest of the nodes are
    // destroyed.
    EXPECT_EQ(m.PoolSize(), CTreeViewModel::kPoolLimit);
}

TEST(CTreeViewModel, PoolKeepsFiveHundredOldestFirst)
{
    ModelHost m;
    for (int i = 0; i < 600; ++i)
        m.Add(nullptr, "n");
    CTreeModelNode* first = m.RootNode()->FirstChild();
    first->SetCheckState(SelectState_Checked);
    // Clearing with 1 causes exactly one invalidation, and 500 of the 600 freed nodes stay pooled.
    m.Clear(1);
    EXPECT_EQ(m.invalidations, 1);
    EXPECT_EQ(m.PoolSize(), 500);
    // The first node freed is reused first. It keeps its check state but loses its parent link and
    // its cells.
    CTreeModelNode* reused = m.AllocTreeObject();
    EXPECT_EQ(reused, first);  // oldest first, state kept, links and cells cleared
    EXPECT_EQ(reused->CheckState(), SelectState_Checked);
    EXPECT_EQ(reused->Parent(), nullptr);
    EXPECT_EQ(reused->RowCells().Size(), 0);
    m.ReclaimTreeObject(reused);
    // The pool is already full, so a node handed back beyond 500 is not kept.
    m.ReclaimTreeObject(new CTreeModelNode);  // a 501st is destroyed
    EXPECT_EQ(m.PoolSize(), 500);
}

// Removing a subtree forgets the selected, hot and top-row nodes inside it, and only those.
TEST(CTreeViewModel, RemovalForgetsReferencesInsideTheSubtree)
{
    SmallTree t;
    t.model.SelectItem(t.n["A1a"]);
    t.model.SetHighLightItem(t.n["A1"]);
    t.model.SetTopRowNode(t.n["B"]);
    // RemoveItem returns 1 on success. The selected A1a and the hot A1 lie inside the removed
    // subtree, but the top row B does not.
    EXPECT_EQ(t.model.RemoveItem(t.n["A1"]), 1);
    EXPECT_EQ(t.model.SelectedNode(), nullptr);
    EXPECT_EQ(t.model.HotNode(), nullptr);
    EXPECT_EQ(t.model.TopRowNode(), t.n["B"]);
    // Removal does not renumber rows, so the ring is empty until ReBuildDepth runs.
    EXPECT_EQ(t.model.Ring(), "");  // not numbered yet
    t.model.ReBuildDepth();
    EXPECT_EQ(t.model.Ring(), "A A2 B B1 C");
    EXPECT_EQ(t.n["A"]->FirstChild(), t.n["A2"]);
    // A2 becomes A's first child and has no previous sibling.
    EXPECT_EQ(t.n["A2"]->PrevSibling(), nullptr);
    // The root cannot be removed.
    EXPECT_EQ(t.model.RemoveItem(t.model.RootNode()), 0);
    EXPECT_EQ(t.model.InsertTreeNode(nullptr, nullptr, nullptr), nullptr);
    // An after-node whose parent differs from the given parent is rejected.
    EXPECT_EQ(t.model.InsertTreeNode(t.n["A"], t.n["B1"], nullptr), nullptr);  // after of another parent
}

TEST(CTreeViewModel, AttributesSetFlagsSizesAndPen)
{
    struct Case {
        const char* name;
        const char* value;
        // Flags start at ShowCheckBox | ShowTreeLine, as the rowHeight case shows. In the first
        // case, "-" clears a flag and "+" sets one, with ";", "|", "," and spaces accepted as
        // separators. The second case shows that the attribute name ignores case, that "~" clears
        // ShowTreeLine when it is set, and that an unknown word is ignored.
        uint32_t flags;
    } cases[] = {
        {"treemodel-flags", "-ShowCheckBox; +ExpandBtnTriStyle | TreeNodeMovable", ExpandBtnTriStyle | ShowTreeLine | TreeNodeMovable},
        {"TREEMODEL-FLAGS", " ~ShowTreeLine,unknown", ShowCheckBox},
        {"rowHeight", "10*3", ShowCheckBox | ShowTreeLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ModelHost m;
        EXPECT_TRUE(m.ShellModelAttribute(c.name, c.value));
        EXPECT_EQ(m.GetTreeViewModelFlags(), c.flags);
        // Dragging nodes is enabled exactly when TreeNodeMovable ends up set.
        EXPECT_EQ(m.NodeMoveTracker().IsDragMoveEnable(), (c.flags & TreeNodeMovable) ? 1 : 0);
    }
    ModelHost m;
    m.ShellModelAttribute("rowHeight", "10*3");
    // The value "10*3" gives a row height of 30.
    EXPECT_EQ(m.GetRowHeight(0), 30);
    // An attribute the model does not know returns false.
    EXPECT_FALSE(m.ShellModelAttribute("width", "3"));
}
