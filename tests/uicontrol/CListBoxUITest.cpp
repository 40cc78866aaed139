/*
 * Exercises a list box control inside a fixed-size fixture. Items are added as text node data with
 * names, and a prepaint message lays them out. A recording commit target collects what the list
 * reports. Tests drive the control through messages, attribute strings, and selection and check
 * calls, then read back indices, commits, scroll positions, printed text and saved settings. Every
 * table-driven case builds a fresh fixture, so no selection, hot item or commit carries from one
 * case into the next.
 */
#include "uicontrol/CListBoxUI.h"

#include "framework/UIMessage.h"
#include "function/XmlStorage.h"
#include "support/FileText.h"
#include "support/RecordingManager.h"
#include "support/RecordingTextPainter.h"
#include "surface/GSurface.h"
#include "uicontrol/CNodeDataText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// Stands in for the list's commit target and keeps each report as one string, the code and text
// joined by a blank, so a test can compare the whole sequence with a vector.
struct CommitRecorder : ICommitTarget {
    std::vector<std::string> commits;  // "code text"
    void OnSummitTarget(FourCode code, const char* text) override
    {
        // The code's four chars need not end in a terminator, so strnlen caps the read at four. A
        // null text is written as (null), giving entries such as clr (null).
        commits.push_back(std::string(code.chars, strnlen(code.chars, 4)) + " " + (text ? text : "(null)"));
    }
};

// A 300 x 150 list: rows of 30, five shown in one column.
struct ListFixture {
    static constexpr int kWidth = 300, kHeight = 150;
    RecordingManager manager;
    CListBoxUI list;
    CommitRecorder target;

    // The commit target is attached only after the items are added and laid out, so nothing done
    // while building reaches the recorder.
    explicit ListFixture(int items = 0, int columns = 1, int interval = 0)
    {
        list.Create(&manager, "list", "", 0, RECT{0, 0, kWidth, kHeight}, nullptr, 0);
        list.SetColCount(columns);
        list.SetInterval(interval);
        for (int i = 0; i < items; ++i)
            Add(("item" + std::to_string(i)).c_str(), ("n" + std::to_string(i)).c_str());
        // Runs the layout pass once the items exist, so cell rectangles and the row count are set
        // before a test reads them.
        Layout();
        list.SetCommitTarget(&target);
    }
    void Add(const char* text, const char* name = "") { list.AddItem(std::make_shared<CNodeDataText>(TnStringA(text)), name); }
    void Layout() { list.OnMessageHandler(UIMSG_PREPAINT, 0, 0); }
    // Joins each item as text/name with single blanks, e.g. item0/n0 item1/n1. An empty name
    // leaves the text followed by a bare slash.
    std::string Texts()
    {
        std::string out;
        for (int i = 0; i < list.GetCounts(); ++i) {
            TnStringA text;
            list.GetNodeData(i)->NodeDataToEditor(text);
            out += (out.empty() ? "" : " ") + std::string(text.c_str()) + "/" + list.GetListBoxItem(i)->Name().c_str();
        }
        return out;
    }
    std::string Printed(const char* prefix, int columns)
    {
        return CaptureFileText([&](FILE* file) { list.PrintToFile(file, prefix, columns); });
    }
};

}  // namespace

// Three columns of pitch 100 (width 96 between intervals of 2), rows of 34: seven items make
// three rows, item 6 alone in row 2; the interval around each item is no item.
TEST(CListBoxUI, GridPlacementAndHitTest)
{
    // Seven items in three columns give ceil(7 / 3) = 3 rows. Item 6 sits at row 2, column 0, so
    // its top is 2 * 34 plus the interval of 2.
    ListFixture f(7, 3, 2);
    EXPECT_EQ(f.list.GetRowCounts(), 3);
    const RECT six = f.list.GetListBoxItem(6)->CellRect();
    EXPECT_EQ(six.left, 2);
    EXPECT_EQ(six.top, 2 * 34 + 2);
    EXPECT_EQ(six.right - six.left, 96);
    EXPECT_EQ(six.bottom - six.top, 30);
    struct Case {
        POINT pt;
        int index;
    } cases[] = {
        {{10, 10}, 0}, {{110, 10}, 1}, {{290, 40}, 5},  {{10, 80}, 6},   {{150, 80}, -1},
        {{1, 10}, -1}, {{10, 1}, -1},  {{99, 10}, -1}, {{10, 140}, -1}, {{10, -5}, -1},
    };
    // The misses: (150, 80) is row 2, column 1, where no eighth item exists. (1, 10), (10, 1) and
    // (99, 10) fall in the interval around item 0, which spans x 2 to 98. y = 140 is past the
    // three rows, and y = -5 is above the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pt.x) + "," + std::to_string(c.pt.y));
        EXPECT_EQ(f.list.HitTestRowItem(c.pt), c.index);
    }
}

// Left and right step one item, up and down one row; both ends clamp; without a selection the
// walk starts before the first item (forward) or after the last (backward).
TEST(CListBoxUI, ArrowKeysMoveTheSelection)
{
    struct Case {
        int start;
        UINT key;
        int expected;
    } cases[] = {
        {-1, 40, 2}, {-1, 38, 4}, {-1, 39, 0}, {-1, 37, 6}, {2, 39, 3}, {5, 40, 6},
        {1, 38, 0},  {6, 39, 6},  {0, 37, 0},  {4, 38, 1},  {3, 13, 3},
    };
    // Row steps move by three and clamp: 5 plus 3 would be 8, so it stops at 6, and 1 minus 3
    // stops at 0. With no selection, a forward row step from -1 gives 2 and a backward one from 7
    // gives 4. Key 13 is still reported handled, returning 1, but leaves item 3 selected.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.key));
        ListFixture f(7, 3, 0);
        f.list.SelectedItem(c.start, 1);
        EXPECT_EQ(f.list.OnMessageHandler(UIMSG_KEYDOWN, c.key, 0), 1);
        EXPECT_EQ(f.list.GetSelectedSel(), c.expected);
    }
    // In one column a row is one item, so the key that stepped from -1 to 2 in three columns now
    // reaches item 0.
    ListFixture one(3, 1, 0);
    one.list.OnMessageHandler(UIMSG_KEYDOWN, 40, 0);
    EXPECT_EQ(one.list.GetSelectedSel(), 0);
}

TEST(CListBoxUI, DisabledItemIsRefusedWithoutACommit)
{
    ListFixture f(3);
    f.list.SelectedItem(0, 1);
    // Selecting item 0 may already have reported a commit; clearing the record keeps only what the
    // refused selection would send.
    f.target.commits.clear();
    f.list.GetListBoxItem(1)->ShellNodeCellAttribute("state", "-enable");
    f.list.SelectedItem(1, 0);
    EXPECT_EQ(f.list.GetSelectedSel(), 0);
    EXPECT_TRUE(f.target.commits.empty());
    f.list.OnMessageHandler(UIMSG_KEYDOWN, 40, 0);  // the key reaches the disabled item too
    // The step from 0 lands on disabled item 1 and is refused rather than skipping on to item 2,
    // so the selection stays at 0.
    EXPECT_EQ(f.list.GetSelectedSel(), 0);
}

TEST(CListBoxUI, CommitsSelectionOrCheckedItems)
{
    struct Case {
        const char* name;
        std::function<void(ListFixture&)> act;
        std::vector<std::string> commits;
    } cases[] = {
        {"selection commits its text", [](ListFixture& f) { f.list.SelectedItem(1, 0); }, {"str item1"}},
        {"commit-textid commits the name",
         [](ListFixture& f) {
             f.list.ShellAttribute("commit-textid", "True");
             f.list.SelectedItem(2, 0);
         },
         {"str n2"}},
        {"checked items in order",
         [](ListFixture& f) {
             f.list.ShellAttribute("EnableCheckBox", "true");
             f.list.SetCheckedState(2, SelectState_Checked);
             f.list.SetCheckedState(0, SelectState_Checked);
             f.list.DoCommitText();
         },
         {"clr (null)", "strs item0", "strs item2"}},
        {"the second checked",
         [](ListFixture& f) {
             f.list.ShowMultiCheckBox(true);
             f.list.SetCheckedState(1, SelectState_Checked);
             f.list.OnMessageHandler(UIMSG_KEYDOWN, 13, 0);
         },
         {"clr (null)", "strs item1"}},
        {"a click on a check box toggles it",
         [](ListFixture& f) {
             f.list.ShowMultiCheckBox(true);
             const RECT box = f.list.GetListBoxItem(2)->CheckBoxRect();
             // Points two pixels right of and five below the box's corner, so both the press and
             // the release land inside the check box of item 2.
             const LPARAM at = UIPackPoint(box.left + 2, box.top + 5);
             f.list.OnMessageHandler(UIMSG_BUTTONDOWN, UIMouseWParam(UI_MOUSE_LEFT, 0), at);
             f.list.OnMessageHandler(UIMSG_BUTTONUP, UIMouseWParam(UI_MOUSE_LEFT, 0), at);
             EXPECT_EQ(f.list.GetSelectedSel(), -1);
         },
         {"clr (null)", "strs item2"}},
        {"check boxes off clears the checks",
         [](ListFixture& f) {
             f.list.ShowMultiCheckBox(true);
             f.list.SetCheckedState(1, SelectState_Checked);
             f.list.ShowMultiCheckBox(false);
             f.list.ShowMultiCheckBox(true);
             f.list.DoCommitText();
         },
         {"clr (null)"}},
    };
    // Each case acts on a fresh three-item list and compares the full commit sequence. A plain
    // selection reports code str with the item text, or with its name once commit-textid is set.
    // With check boxes on, a commit reports clr with no text, then one strs per checked item in
    // index order. So checking 2 before 0 still reports item0 first. Turning the boxes off and on
    // again drops earlier checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f(3);
        c.act(f);
        EXPECT_EQ(f.target.commits, c.commits);
    }
}

// Past the capacity the first item takes the new content and moves to the end.
TEST(CListBoxUI, CapacityReusesTheFirstItem)
{
    ListFixture f;
    // Capacity 2 still lets a third item in. Only the fourth addition reuses the first item, a,
    // leaving b, c and d in that order.
    f.list.ShellAttribute("Capacity", "2");
    for (const char* text : {"a", "b", "c", "d"})
        f.Add(text, text);
    EXPECT_EQ(f.list.GetCounts(), 3);
    EXPECT_EQ(f.Texts(), "b/b c/c d/d");
}

// Deleting or inserting keeps the selected and hot indices on their items; -1 when it went.
TEST(CListBoxUI, IndicesFollowTheirItems)
{
    struct Case {
        const char* name;
        std::function<void(CListBoxUI&)> act;
        int selected, hot;
    } cases[] = {
        {"delete before", [](CListBoxUI& l) { l.DeleteItem(0); }, 1, 2},
        {"delete the selected", [](CListBoxUI& l) { l.DeleteItem(2); }, -1, 2},
        {"delete the hot", [](CListBoxUI& l) { l.DeleteItem(3); }, 2, -1},
        {"delete after", [](CListBoxUI& l) { EXPECT_EQ(l.DeleteItem(4), 4); }, 2, 3},
        {"invalid delete", [](CListBoxUI& l) { EXPECT_EQ(l.DeleteItem(9), -1); }, 2, 3},
        {"insert before", [](CListBoxUI& l) { l.InsertItem(1, nullptr, "x"); }, 3, 4},
        {"clear", [](CListBoxUI& l) { l.Clear(1); }, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f(5);
        f.list.SelectedItem(2, 1);
        // Each case starts with item 2 selected and the mouse at y = 95, which is row 3 of rows 30
        // high (90 to 120), so item 3 is hot.
        f.list.OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(50, 3 * 30 + 5));
        ASSERT_EQ(f.list.GetClikedItemSel(), 3);
        // Removing an item before an index shifts the index down one, inserting shifts it up one,
        // and removing its own item sets it to -1. DeleteItem returns the removed index, 4, or -1
        // for the out-of-range 9, and then leaves both indices alone.
        c.act(f.list);
        EXPECT_EQ(f.list.GetSelectedSel(), c.selected);
        EXPECT_EQ(f.list.GetClikedItemSel(), c.hot);
    }
}

// Five rows shown at the top: item 10 scrolls so that its row ends at the page bottom; item 0
// brings the list back to the top.
TEST(CListBoxUI, SelectionScrollsItsRowIntoView)
{
    ListFixture f(20);
    // Only the page's being positive is checked, so the expected position is computed from
    // whatever page the layout gave.
    const int page = f.list.GetScrollbarPage(2);
    ASSERT_GT(page, 0);
    f.list.SelectedItem(10, 0);
    // Row 10 ends at 11 * 30 = 330, and the position puts that end at the page's lower edge; a
    // page of 150 would give 180.
    EXPECT_EQ(f.list.GetScrollbarPos(2), 11 * 30 - page);
    // Laid out again before the visibility check, which then reads the layout at the new scroll
    // position.
    f.Layout();
    EXPECT_TRUE(f.list.IsInVisibleView(10));
    f.list.SelectedItem(0, 0);
    EXPECT_EQ(f.list.GetScrollbarPos(2), 0);
}

// The user's settings give content and names: saving and loading twice gives the same items,
// and loading replaces what the list held (without repetitions or scripts).
TEST(CListBoxUI, SettingsSavedAndLoadedTwiceGiveTheSameItems)
{
    ListFixture f;
    f.Add("alpha", "a");
    // An ampersand in the text and an empty name both have to survive saving and loading
    // unchanged.
    f.Add("R&D", "");
    f.Add("gamma", "g");
    XmlStorageA settings;
    XMLItemA* node = settings.Root()->AppendChild("list", "", XMLItemKind_Object, 1);
    f.list.OnSaveConfigSetting(node);
    f.list.OnSaveConfigSetting(node);  // a second save replaces the first
    EXPECT_EQ(node->GetChildCounts(), 1u);
    // The repeat value lands on the first saved item, alpha, yet each load below must still hold
    // alpha once.
    node->FindChildByName("data", 0)->FirstChild()->FirstChild()->SetAttribute("repeat", TnStringA("5"));
    // The second round loads what the first round saved, so the result must be stable across a
    // save and load. Each round starts from a list holding a stale item.
    for (int round = 0; round < 2; ++round) {
        ListFixture g;
        g.Add("stale", "s");
        g.list.OnLoadConfigSetting(node);
        EXPECT_EQ(g.Texts(), "alpha/a R&D/ gamma/g");
        g.list.OnSaveConfigSetting(node);
    }
}

TEST(CListBoxUI, PrintOutsInOneAndSeveralColumns)
{
    ListFixture f;
    for (const char* text : {"one", "two", "three", "a rather long item"})
        f.Add(text);
    // The header gives the control name and item count. Each line numbers an item from 1, and the
    // prefix sits between the number and the text.
    EXPECT_EQ(f.Printed("", 0), "CListBoxUI(list):size=4\n1 one\n2 two\n3 three\n4 a rather long item\n");
    EXPECT_EQ(f.Printed("> ", 5), "> CListBoxUI(list):size=4\n1 > one\n2 > two\n3 > three\n4 > a rather long item\n");
    // Three columns lay four items out row by row, each entry padded with trailing blanks, and the
    // fourth starts a second line.
    EXPECT_EQ(f.Printed("", 3),
              "CListBoxUI(list):size=4\n"
              "1 one                2 two        3 three      \n"
              "4 a rather long item \n");
    for (int i = 0; i < 8; ++i)
        f.Add("x");
    // With twelve items the numbers are padded to two digits. The header CListBoxUI(list):size=12
    // is 24 characters, so the slice starts at its newline.
    EXPECT_EQ(f.Printed("", 1).substr(24, 14), "\n 1 one\n 2 two");
}

TEST(CListBoxUI, ItemsFromLayoutElements)
{
    ListFixture f;
    XmlStorageA document;
    const std::string text = "<list><element text='A' textid='a' repeat='2' state='-enable'/><Other text='x'/>"
                             "<ELEMENT text='B'/></list>";
    ASSERT_EQ(document.LoadBuffer(text.c_str(), int(text.size()), 1), 0);
    // Every child of the list element is offered to the parser. repeat 2 yields two disabled A/a
    // items, Other is ignored, and ELEMENT in capitals gives B with an empty name.
    for (XMLItemA* item = document.Root()->FirstChild()->FirstChild(); item; item = item->NextSibling())
        f.list.OnParseItemData(item);
    EXPECT_EQ(f.Texts(), "A/a A/a B/");
    EXPECT_FALSE(f.list.GetListBoxItem(1)->GetNodeState() & ItemState_Enable);
    // cursel takes a name or an index. a names only disabled items, so nothing is selected, while
    // 2 picks item B.
    f.list.ShellAttribute("cursel", "a");
    EXPECT_EQ(f.list.GetSelectedSel(), -1);  // disabled
    f.list.ShellAttribute("cursel", "2");
    EXPECT_EQ(f.list.GetSelectedSel(), 2);
}

// Item text is data: an ampersand is drawn as typed.
TEST(CListBoxUI, ItemTextDrawsWithoutPrefix)
{
    ListFixture f;
    f.Add("R&D");
    f.Layout();
    RecordingTextPainter painter;
    std::vector<unsigned char> pixels(size_t(ListFixture::kWidth) * ListFixture::kHeight * 4);
    // A 32-bit surface of the fixture's size, four bytes per pixel, whose text calls go to the
    // recording painter.
    GSurface surface{pixels.data(), ListFixture::kWidth, ListFixture::kHeight, ListFixture::kWidth * 4, 32, &painter};
    RECT area{0, 0, ListFixture::kWidth, ListFixture::kHeight};
    f.list.OnPaintControl(&surface, &area, &area);
    // Counts draw calls whose text is exactly R&D; one such call shows the ampersand was drawn as
    // typed.
    int drawn = 0;
    for (const RecordingTextPainter::Call& call : painter.calls)
        drawn += call.text == "R&D";
    EXPECT_EQ(drawn, 1);
}
