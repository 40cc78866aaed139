/*
 * Covers the base node data: the "layout" attribute scanner, how element layouts and stored
 * measured sizes interact, which commits reach EditorToNodeData, creating node data by class name
 * through the runtime registry, and the shared text-drawing helpers. EditProbe records each editor
 * hand-off. TestRtNodeDataOtherRoot belongs to another runtime hierarchy and counts its
 * constructions, which proves that CreateNodeData refuses it without building one.
 */
#include "uicontrol/CNodeData.h"

#include "foundation/UtilsMath.h"
#include "support/DebugOutputCapture.h"
#include "support/RecordingTextPainter.h"
#include "surface/GSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

// A class of another hierarchy, counting constructions (outside the unnamed namespace: the
// registry macros define members nothing here calls).
struct TestRtNodeDataOtherRoot {
    UI_DECLARE_RUNTIME_ROOT(TestRtNodeDataOtherRoot, RuntimeHierarchy::Control)
    static int constructed;
    TestRtNodeDataOtherRoot() { ++constructed; }
    virtual ~TestRtNodeDataOtherRoot() = default;
};
// Stays at zero unless a constructor runs; the creation test relies on that.
int TestRtNodeDataOtherRoot::constructed = 0;
UI_IMPLEMENT_RUNTIME_CLASS(TestRtNodeDataOtherRoot)

namespace {

struct EditProbe : CNodeData {
    std::vector<std::string> edits;
    // Records each text handed to the editor hook, so the commit test can see which commits got
    // through.
    void EditorToNodeData(const TnStringA& text) override { edits.push_back(text.c_str()); }
};


ElementLayout Layout(CNodeData& node)
{
    ElementLayout out;
    node.GetElementLayout(out);
    return out;
}

}  // namespace

TEST(CNodeData, LayoutAttributeScanner)
{
    // Entries split on commas or semicolons and match regardless of case and spacing. "adapt"
    // followed by a number takes that number as its margin, "%" marks a percent, and a sign and
    // fraction are dropped, so −12.9 % becomes 12. Values beyond the coordinate limit are clamped.
    // Fewer than two entries leave the default Fill, Fill with zero sizes.
    struct Case {
        const char* value;
        int width, height;
        SizeMode widthMode, heightMode;
    } cases[] = {
        {"adapt, 30", 0, 30, SizeMode_Adapt, SizeMode_Fixed},
        {"50%;adapt 4", 50, 4, SizeMode_Percent, SizeMode_Adapt},
        {"fill, 24", 0, 24, SizeMode_Fill, SizeMode_Fixed},
        {"adapt3, fill", 3, 0, SizeMode_Adapt, SizeMode_Fill},
        {"  ADAPT , -12.9 %", 0, 12, SizeMode_Adapt, SizeMode_Percent},
        // Only two entries are read; the third must not land anywhere.
        {"10, 20, 30", 10, 20, SizeMode_Fixed, SizeMode_Fixed},
        {"99999999999999, 1", UtilsMath::kCoordLimit, 1, SizeMode_Fixed, SizeMode_Fixed},
        // A single entry changes nothing.
        {"120", 0, 0, SizeMode_Fill, SizeMode_Fill},
        {"fill", 0, 0, SizeMode_Fill, SizeMode_Fill},
        {"", 0, 0, SizeMode_Fill, SizeMode_Fill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CNodeData node;
        // The attribute name itself matches regardless of case.
        node.ShellNodeDataAttribute("LAYOUT", c.value);
        ElementLayout got = Layout(node);
        EXPECT_EQ(got.width, c.width);
        EXPECT_EQ(got.height, c.height);
        EXPECT_EQ(got.widthMode, c.widthMode);
        EXPECT_EQ(got.heightMode, c.heightMode);
    }
}

TEST(CNodeData, FillFillKeepsAnExistingRecord)
{
    CNodeData node;
    // With no layout set yet there is no record to hold a measured width, so it stays 0.
    node.StorageNodeAdaptWidth(5);  // no record yet: nothing
    EXPECT_EQ(Layout(node).adaptWidth, 0);
    node.SetElementLayout(40, 20, SizeMode_Fixed, SizeMode_Adapt);
    node.StorageNodeAdaptWidth(7);
    node.StorageNodeAdaptHeight(9);
    // Fill in both directions keeps the existing record whole, sizes, modes and measured values
    // alike.
    node.SetElementLayout(10, 10, SizeMode_Fill, SizeMode_Fill);
    ElementLayout got = Layout(node);
    EXPECT_EQ(got.width, 40);
    EXPECT_EQ(got.widthMode, SizeMode_Fixed);
    EXPECT_EQ(got.adaptWidth, 7);
    EXPECT_EQ(got.adaptHeight, 9);
    // Any other layout replaces the record and clears the measured sizes.
    node.SetElementLayout(1, 2, SizeMode_Percent, SizeMode_Fill);
    EXPECT_EQ(Layout(node).adaptWidth, 0) << "a new layout resets the measured sizes";
}

TEST(CNodeData, OnlyATextCommitReachesTheEditorHook)
{
    EditProbe node;
    // A null text, a clear commit and an item commit all stop before the hook; only the text
    // commit "kept" reaches it.
    node.OnSummitTarget(COMMIT_TEXT, nullptr);
    node.OnSummitTarget(COMMIT_CLEAR, "x");
    node.OnSummitTarget(COMMIT_ITEM, "x");
    node.OnSummitTarget(COMMIT_TEXT, "kept");
    EXPECT_EQ(node.edits, std::vector<std::string>{"kept"});
}

TEST(CNodeData, CreateNodeDataByNameOnly)
{
    // The first argument plays no part in the lookup, and the class name matches regardless of
    // case.
    std::unique_ptr<CNodeData> made(CreateNodeData("ignored", nullptr, "cnodedata"));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetObjectClassName(), "CNodeData");

    for (const char* name : {"NoSuchNodeData", "TestRtNodeDataOtherRoot"}) {
        SCOPED_TRACE(name);
        DebugOutputCapture capture;
        // An unknown name and a class from another hierarchy both return nullptr and log "create
        // NodeData [name] object faild.", spelled as the code writes it.
        EXPECT_EQ(CreateNodeData(nullptr, nullptr, name), nullptr);
        EXPECT_NE(capture.Text().find(std::string("create NodeData [") + name + "] object faild."), std::string::npos);
    }
    EXPECT_EQ(TestRtNodeDataOtherRoot::constructed, 0) << "refused before construction";
}

TEST(CNodeData, DrawNodeTextPlacesOneItemInTheNarrowedRect)
{
    struct Case {
        unsigned format;
        int x, y;
    } cases[] = {
        {0x0, 12, 20},
        {0x1 | 0x4, (12 + 98 - 16) / 2, (20 + 60 - 16) / 2},
        {0x2 | 0x8, 98 - 16 - 1, 60 - 16 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        RecordingTextPainter painter;
        unsigned char pixels[4 * 4 * 4] = {};
        GSurface surface(pixels, 4, 4, 16, 32, &painter);
        CNodeData::DrawNodeTextA(&surface, 0, RECT{10, 20, 100, 60}, 0x123456, c.format, "ab", -1);
        ASSERT_EQ(painter.calls.size(), 1u);
        EXPECT_EQ(painter.calls[0].text, "ab");
        EXPECT_EQ(painter.calls[0].x, c.x);
        EXPECT_EQ(painter.calls[0].y, c.y);
        // The helper handles placement itself and passes format 0 on to the painter.
        EXPECT_EQ(painter.calls[0].format, 0u);
    }
    RecordingTextPainter painter;
    unsigned char pixels[4 * 4 * 4] = {};
    GSurface surface(pixels, 4, 4, 16, 32, &painter);
    // A length of 0 and a null text each draw nothing.
    CNodeData::DrawNodeTextW(&surface, 0, RECT{0, 0, 50, 20}, 0, 0, u"ab", 0);
    CNodeData::DrawNodeTextA(&surface, 0, RECT{0, 0, 50, 20}, 0, 0, nullptr, -1);
    EXPECT_TRUE(painter.calls.empty());
}

TEST(CNodeData, EveryKindALayoutFileNamesIsCreatedByName)
{
    // Each class a layout file can name must be registered, and must report that exact name back.
    for (const char* name : {"CNodeData", "CNodeDataLists", "CNodeDataSolidColor", "CNodeDataControl",
                             "CNodeDataImage", "CNodeDataText", "CNodeDataTextAlign", "CNodeDataTextGradient",
                             "CNodeDataImageGradient", "CNodeDataInt", "CNodeDataDouble", "CNodeDataColor",
                             "CNodeDataDate", "CNodeDataDateTime", "CNodeDataBarOfPercent", "CNodeHtmlTextData",
                             "CNodeDataLegendMark", "CNodeDataLegendLine"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<CNodeData> made(CreateNodeData(nullptr, nullptr, name));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->GetObjectClassName(), name);
    }
}
