/*
 * Drives the list node data, which lays child node data out along a horizontal, vertical or
 * layered box. Probe children report fixed measured sizes and log the rectangle each is drawn
 * into, so a layout is checked as the text of those rectangles. Other tests cover padding,
 * attribute parsing, inserting and removing children, and the value child, which stands for the
 * whole list in commits, printing and comparison. Further tests cover adaptive size sums and
 * building children from elements of a loaded XML layout.
 */
#include "uicontrol/CNodeDataLists.h"

#include "function/XmlStorage.h"
#include "support/DebugOutputCapture.h"
#include "support/ScopedPointScale.h"
#include "uicontrol/CNodeDataNumber.h"
#include "uicontrol/CNodeDataText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// Content of a given measured size that records where it was drawn.
struct Probe : CNodeData {
    // Points at the test's shared log, so one vector gathers the draw order of every child.
    std::vector<RECT>* drawn;
    unsigned adaptWidth = 0, adaptHeight = 0;
    Probe(std::vector<RECT>* log, unsigned w, unsigned h) : drawn(log), adaptWidth(w), adaptHeight(h) {}
    void OnDrawNodeData(ISurface*, int, RECT rect, unsigned long, unsigned int, PathTransInfo*) override
    {
        drawn->push_back(rect);
    }
    unsigned int GetNodeAdaptWidth(const GFont*) override { return adaptWidth; }
    unsigned int GetNodeAdaptHeight(const GFont*) override { return adaptHeight; }
};

// Width and height come before their modes; the adapt fields are what the probe reports as its
// measured size.
struct Child {
    SizeMode widthMode;
    int width;
    SizeMode heightMode;
    int height;
    unsigned adaptWidth = 0, adaptHeight = 0;
};

// Formats each rectangle as "left,top-right,bottom " with a trailing space, so expected strings
// end in a space.
std::string Text(const std::vector<RECT>& rects)
{
    std::string text;
    for (const RECT& r : rects)
        text += std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
                std::to_string(r.bottom) + " ";
    return text;
}

const SizeMode Fill = SizeMode_Fill, Fixed = SizeMode_Fixed, Adapt = SizeMode_Adapt, Percent = SizeMode_Percent;

}  // namespace

TEST(CNodeDataLists, LaysChildrenOutByTheirElementLayouts)
{
    // Two fills in 101 with gap 3 share 98 at 49 each, so 0–49 and 52–101. Three fills in 100 get
    // 33 each, and the leftover pixel goes to the first: 0–34, 34–67, 67–100. A 20-wide fixed
    // child is pushed to 80–100 by 0x2 and to 40–60 by 0x1. Scale 2.0 doubles a fixed 20 × 5 to 40
    // × 10.
    struct Case {
        const char* name;
        LayoutBoxType type;
        int width, height, interval;
        unsigned format;
        double scale;
        std::vector<Child> children;
        // An adapt child measuring 0 wide is skipped with its gap, so the next fixed child starts
        // at 10 + 5. The adapt child measuring 12 × 8 adds margin 4, making 16 wide. The percent
        // child takes 50% of 103 − 2 × 3 = 97, truncated to 48, and fill takes the 33 left. With
        // 0x8, a 6-high child sits at 14–20 and a 50%-high child at 10–20.
        const char* drawn;
    } cases[] = {
        {"two fills share 101 with a gap of 3", LayoutBox_Horizontal, 101, 20, 3, 0, 1.0,
         {{Fill, 0, Fill, 0}, {Fill, 0, Fill, 0}}, "0,0-49,20 52,0-101,20 "},
        {"the first fill takes the extra pixel", LayoutBox_Horizontal, 100, 20, 0, 0, 1.0,
         {{Fill, 0, Fill, 0}, {Fill, 0, Fill, 0}, {Fill, 0, Fill, 0}}, "0,0-34,20 34,0-67,20 67,0-100,20 "},
        {"a fixed child at the right", LayoutBox_Horizontal, 100, 20, 3, 0x2, 1.0, {{Fixed, 20, Fill, 0}},
         "80,0-100,20 "},
        {"a fixed child centred", LayoutBox_Horizontal, 100, 20, 3, 0x1, 1.0, {{Fixed, 20, Fill, 0}}, "40,0-60,20 "},
        {"fixed sizes are scaled", LayoutBox_Horizontal, 100, 20, 3, 0, 2.0, {{Fixed, 20, Fixed, 5}}, "0,0-40,10 "},
        {"an empty adapt child takes no gap", LayoutBox_Horizontal, 100, 20, 5, 0, 1.0,
         {{Fixed, 10, Fill, 0}, {Adapt, 0, Fill, 0}, {Fixed, 10, Fill, 0}}, "0,0-10,20 15,0-25,20 "},
        {"adapt adds its margin; percent of the length left by the gaps", LayoutBox_Horizontal, 103, 20, 3, 0, 1.0,
         {{Adapt, 4, Adapt, 0, 12, 8}, {Percent, 50, Fill, 0}, {Fill, 0, Fill, 0}},
         "0,0-16,8 19,0-67,20 70,0-103,20 "},
        {"cross placement at the bottom; percent of the height", LayoutBox_Horizontal, 40, 20, 0, 0x8, 1.0,
         {{Fixed, 10, Fixed, 6}, {Fixed, 10, Percent, 50}}, "0,14-10,20 10,10-20,20 "},
        {"a column with the axes exchanged", LayoutBox_Vertical, 30, 100, 2, 0x8 | 0x1, 1.0,
         {{Fixed, 10, Fixed, 20}, {Fill, 0, Fixed, 30}}, "10,48-20,68 0,70-30,100 "},
        {"layers cover the whole content", LayoutBox_Layered, 50, 20, 3, 0, 1.0,
         {{Fixed, 10, Fixed, 5}, {Fill, 0, Fill, 0}}, "0,0-50,20 0,0-50,20 "},
    };
    // In the column the main length is 20 + 2 + 30 = 52, so 0x8 starts it at 100 − 52 = 48, and
    // 0x1 centres the 10-wide child at 10–20. Layered children each get the whole 50 × 20 content,
    // whatever their fixed sizes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the point scale for this case; only the scaled case uses 2.0.
        ScopedPointScale scale(c.scale);
        std::vector<RECT> drawn;
        CNodeDataLists list(c.type);
        list.SetLayoutInterval(c.interval);
        for (const Child& child : c.children) {
            auto probe = std::make_shared<Probe>(&drawn, child.adaptWidth, child.adaptHeight);
            // For an Adapt mode the number given is the margin added to the measured size.
            probe->SetElementLayout(child.width, child.height, child.widthMode, child.heightMode);
            list.AddChildNodeData(probe);
        }
        list.OnDrawNodeData(nullptr, 0, RECT{0, 0, c.width, c.height}, 0, c.format, nullptr);
        EXPECT_EQ(Text(drawn), c.drawn);
    }
}

TEST(CNodeDataLists, PaddingInsetsTheContentAndAnEmptyContentDrawsNothing)
{
    std::vector<RECT> drawn;
    CNodeDataLists list;
    list.AddChildNodeData(std::make_shared<Probe>(&drawn, 0, 0));
    // Three values set left 4, top 2 and right 6 and leave bottom at 0, so 10,10-60,30 insets to
    // 14,12-54,30.
    list.ShellNodeDataAttribute("PADDING", "4,2,6");
    list.OnDrawNodeData(nullptr, 0, RECT{10, 10, 60, 30}, 0, 0, nullptr);
    EXPECT_EQ(Text(drawn), "14,12-54,30 ");
    drawn.clear();
    // Padding of 30 on each side exceeds the width of 50, and the resulting empty content draws no
    // child.
    list.SetPadding(30, 0, 30, 0);
    list.OnDrawNodeData(nullptr, 0, RECT{10, 10, 60, 30}, 0, 0, nullptr);
    EXPECT_TRUE(drawn.empty());
}

TEST(CNodeDataLists, AttributesAndChildEditing)
{
    CNodeDataLists list;
    // "Y" selects the vertical box; an unknown name such as "diagonal" leaves the type unchanged.
    list.ShellNodeDataAttribute("box-type", "Y");
    EXPECT_EQ(list.GetLayoutType(), LayoutBox_Vertical);
    list.ShellNodeDataAttribute("box-type", "diagonal");
    EXPECT_EQ(list.GetLayoutType(), LayoutBox_Vertical);
    list.ShellNodeDataAttribute("interval", "-2");
    EXPECT_EQ(list.GetLayoutInterval(), -2) << "the attribute takes a gap as written";
    // The setter ignores a negative gap and keeps −2, although the attribute accepted one.
    list.SetLayoutInterval(-5);
    EXPECT_EQ(list.GetLayoutInterval(), -2);
    list.ShellNodeDataAttribute("layout", "adapt, 12");
    ElementLayout layout;
    list.GetElementLayout(layout);
    // "adapt, 12" gives the height a Fixed mode, since 12 is a plain number.
    EXPECT_EQ(layout.heightMode, SizeMode_Fixed);

    auto a = std::make_shared<CNodeDataText>("a");
    auto b = std::make_shared<CNodeDataText>("b");
    // Adding or inserting nullptr is refused with 0. Each accepted call returns 1, including an
    // index of 99 past the end, and the same node may be added twice.
    EXPECT_EQ(list.AddChildNodeData(nullptr), 0);
    EXPECT_EQ(list.AddChildNodeData(a), 1);
    EXPECT_EQ(list.InsertChildNodeData(0, b), 1);
    EXPECT_EQ(list.InsertChildNodeData(99, a), 1);
    EXPECT_EQ(list.InsertChildNodeData(0, nullptr), 0);
    // Index −1 removes one of the three children, leaving two with b still first; an index past
    // the end reads as nullptr.
    EXPECT_EQ(list.RemoveChildNodeData(-1), 1);
    ASSERT_EQ(list.ChildCounts(), 2);
    EXPECT_EQ(list.GetChildNode(0), b);
    EXPECT_EQ(list.GetChildNode(2), nullptr);
}

TEST(CNodeDataLists, TheValueChildStandsForTheList)
{
    CNodeDataLists list;
    // An empty list has no value child, so Compare returns −1.
    EXPECT_EQ(list.Compare("x", 0), -1);
    list.AddChildNodeData(std::make_shared<CNodeDataText>("label"));
    list.AddChildNodeData(std::make_shared<CNodeDataInt>(7));
    // Index 1 makes the int child the list's value, so the "42" commit is parsed as a number
    // there.
    list.SetValueIndex(1);
    list.OnSummitTarget(COMMIT_TEXT, "42");
    TnStringShortA64 printed;
    printed.append("n=");
    // Printing appends to what the buffer holds, keeping the "n=" prefix.
    list.GetPrintText(printed);
    EXPECT_STREQ(printed.c_str(), "n=42");
    ValuePack pack;
    list.GetValueData(DataType_Int, pack);
    EXPECT_EQ(pack.integer, 42);
    list.SetValueIndex(0);
    // With the text child as value, "LABEL" compares equal to "label" when the second argument is
    // 1.
    EXPECT_EQ(list.Compare("LABEL", 1), 0);
    // An index past the children leaves no value child, so the editor text stays "kept".
    list.SetValueIndex(5);
    TnStringA editor("kept");
    list.NodeDataToEditor(editor);
    EXPECT_STREQ(editor.c_str(), "kept");
}

TEST(CNodeDataLists, AdaptiveSizeSumsAdaptAndFixedChildren)
{
    std::vector<RECT> drawn;
    CNodeDataLists list;
    EXPECT_EQ(list.GetNodeAdaptWidth(nullptr), 0u);
    const Child children[] = {{Adapt, 5, Fixed, 7, 10, 3}, {Fixed, 20, Adapt, 0, 99, 4}, {Fill, 0, Percent, 50, 8, 8}};
    for (const Child& child : children) {
        auto probe = std::make_shared<Probe>(&drawn, child.adaptWidth, child.adaptHeight);
        probe->SetElementLayout(child.width, child.height, child.widthMode, child.heightMode);
        list.AddChildNodeData(probe);
    }
    // Width: the adapt child counts its measured 10 without its margin, the fixed child its 20,
    // and the fill child nothing; the second child's measured 99 is ignored because its width is
    // fixed.
    EXPECT_EQ(list.GetNodeAdaptWidth(nullptr), 10u + 20u) << "the adapt margin is not counted";
    // Height: fixed 7 plus the adapt child's measured 4; the percent height counts for nothing.
    EXPECT_EQ(list.GetNodeAdaptHeight(nullptr), 7u + 4u);
}

TEST(CNodeDataLists, ParsesElementsOfALayoutFile)
{
    XmlStorageA document;
    // The element tag matches regardless of case. A repeat makes one node per copy, and an
    // oversized repeat is capped. A misspelled class falls back to text and logs a message. Nested
    // lists parse their own elements. Tags that are not elements are skipped.
    ASSERT_EQ(document.LoadBuffer("<list>"
                                  "<element class='CNodeDataInt' text='5' repeat='2'/>"
                                  "<Element class='CNodeDataTxet' text='typo' layout='fill, 20'/>"
                                  "<sub-element class='CNodeDataLists' box-type='z'>"
                                  "<element text='inner'/><ignored/></sub-element>"
                                  "<other class='CNodeDataInt'/>"
                                  "<element class='CNodeData' repeat='100000000'/>"
                                  "</list>",
                                  -1, 1),
              0);
    CNodeDataLists list;
    DebugOutputCapture capture;
    // Walks the children of <list>, the first element under the document root.
    for (XMLItemA* item = document.Root()->FirstChild()->FirstChild(); item; item = item->NextSibling())
        list.OnParseNodeData(item, nullptr);
    // The count is two ints, the typo text node and the nested list, plus the capped repeat of
    // kMaxRepeat.
    ASSERT_EQ(list.ChildCounts(), 4 + CNodeDataLists::kMaxRepeat);

    ValuePack pack;
    list.GetChildNode(1)->GetValueData(DataType_Int, pack);
    EXPECT_EQ(pack.integer, 5);
    EXPECT_NE(list.GetChildNode(0), list.GetChildNode(1)) << "each repeat is a node of its own";

    auto typo = std::dynamic_pointer_cast<CNodeDataText>(list.GetChildNode(2));
    ASSERT_NE(typo, nullptr) << "a misspelled class becomes text";
    EXPECT_STREQ(typo->GetValue().c_str(), "typo");
    ElementLayout layout;
    typo->GetElementLayout(layout);
    EXPECT_EQ(layout.height, 20);
    EXPECT_NE(capture.Text().find("create NodeData [CNodeDataTxet] object faild."), std::string::npos);

    auto nested = std::dynamic_pointer_cast<CNodeDataLists>(list.GetChildNode(3));
    ASSERT_NE(nested, nullptr);
    // Box type "z" selects the layered box.
    EXPECT_EQ(nested->GetLayoutType(), LayoutBox_Layered);
    ASSERT_EQ(nested->ChildCounts(), 1);
    EXPECT_EQ(nested->GetChildNode(0)->Compare("inner", 0), 0) << "no class: text";
}
