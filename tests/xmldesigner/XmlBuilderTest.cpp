// Documents: what is built, what is told to the manager, the parent and the handler, styles,
// element dispatch, the UI element, includes and the files they name.
#include "support/DebugOutputCapture.h"
#include "support/FakePlatformAdapter.h"
#include "support/ScopedPointScale.h"
#include "support/TempFolder.h"
#include "xmldesigner/BuilderProbe.h"
#include "xmldesigner/LayoutFiles.h"

#include "framework/CControlGC.h"
#include "framework/UIManager.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/UtilsColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace TNC;

// The documents in these tests name both classes in Class attributes; their runtime-class
// implementations are given here.
UI_IMPLEMENT_RUNTIME_CLASS(TestRtBuilderLeaf)
UI_IMPLEMENT_RUNTIME_CLASS(TestRtBuilderBox)

namespace {

// Looks the name up among the manager's controls. dynamic_cast gives nullptr when there is no
// match or the control is of another type.
TestRtBuilderLeaf* Find(const char* name, IManageHandler* manager)
{
    return dynamic_cast<TestRtBuilderLeaf*>(GCManager()->FindControl(name, manager));
}

// Counts whole-line matches only, not lines that merely contain the text.
int CountOf(const std::vector<std::string>& lines, const std::string& line)
{
    return int(std::count(lines.begin(), lines.end(), line));
}

}  // namespace

TEST(XmlBuilder, BuildsOnlyTheFirstElementButRecordsStylesOfAll)
{
    JournalManager manager;
    HandlerProbe handler;
    BuilderScope scope;
    XmlBuilder builder;
    // The result of 1 means the build ran. Only the first element is built, so never stays absent.
    EXPECT_EQ(builder.ParseUiFile(FixturePath("first-element.xml").c_str(), &manager, nullptr, nullptr, &handler), 1);
    TestRtBuilderLeaf* first = Find("first", &manager);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->attributes,
              (std::vector<std::string>{"Class=TestRtBuilderLeaf", "Name=first", "id=later", "color=red"}));
    EXPECT_EQ(Find("never", &manager), nullptr);
    // The skin name matches the fixture's file name without its extension.
    EXPECT_EQ(std::string(builder.SkinName().c_str()), "first-element");
    // The order of a build: loading flag, the elements, relayout, loading flag cleared before
    // the relayout reaches the manager, then the handler.
    const std::vector<std::string> tail(scope.journal.end() - 3, scope.journal.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"manager flags 1 clear", "manager message 2320", "handler message 2190"}));
    // The loading flag is the very first entry, set before any element is built.
    EXPECT_EQ(scope.journal.front(), "manager flags 1 set");
}

TEST(XmlBuilder, EmptyRootBuildsAndSendsNothing)
{
    JournalManager manager;
    HandlerProbe handler;
    BuilderScope scope;
    XmlBuilder builder;
    // An empty root returns 0, and a buffer holding only a comment is not built either.
    EXPECT_EQ(builder.ParseUiFile(FixturePath("empty-root.xml").c_str(), &manager, nullptr, nullptr, &handler), 0);
    builder.LoadBuffer("<!-- nothing -->", &manager, nullptr, nullptr, &handler, 1);
    // Neither call left a journal line or a manager message.
    EXPECT_TRUE(scope.journal.empty());
    EXPECT_TRUE(manager.messages.empty());
}

TEST(XmlBuilder, StyleValuesExpandInPlace)
{
    JournalManager manager;
    BuilderScope scope;
    XmlBuilder builder;
    ASSERT_EQ(builder.ParseUiFile(FixturePath("styles.xml").c_str(), &manager, nullptr, nullptr, nullptr), 1);
    struct Case {
        const char* name;
        std::vector<std::string> attributes;  // after Class and Name
    } cases[] = {
        {"list", {"id=a", "x=1", "id=b", "x=2", "id=c", "x=3"}},
        {"semicolons", {"id=a;b", "whole=semicolons"}},
        {"comma", {"id=,a", "whole=comma"}},
        {"order", {"x=own", "id=a", "x=1", "y=own"}},
        {"unknown", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRtBuilderLeaf* control = Find(c.name, &manager);
        ASSERT_NE(control, nullptr);
        // Skips the first two entries, Class and Name.
        std::vector<std::string> own(control->attributes.begin() + 2, control->attributes.end());
        EXPECT_EQ(own, c.attributes);
    }
    // A style keyed by "name" passes it on: it renames a control whose Name comes first.
    EXPECT_EQ(Find("before", &manager), nullptr);
    EXPECT_NE(Find("named", &manager), nullptr);
    EXPECT_NE(Find("after", &manager), nullptr);
    // A style naming itself applies four levels, then stops.
    TestRtBuilderLeaf* loop = Find("loop", &manager);
    ASSERT_NE(loop, nullptr);
    // level=deeper appears four times, once for each level the self-reference was followed.
    EXPECT_EQ(CountOf(loop->attributes, "level=deeper"), 4);
}

TEST(XmlBuilder, RegistryStyleSheetsApplyWhenTheDocumentHasNone)
{
    JournalManager manager;
    BuilderScope scope;
    CResourceGraphics resources;
    InstallResourceGraphics(&resources);
    resources.AddStyleSheet("sheet", {{"from", "registry"}});
    XmlBuilder builder;
    builder.LoadBuffer("<UI><Control Class='TestRtBuilderLeaf' Name='c' Style='sheet'/></UI>", &manager, nullptr,
                       nullptr, nullptr, 1);
    // The resource object is uninstalled before the checks, while it is still alive in this
    // function.
    InstallResourceGraphics(nullptr);
    ASSERT_NE(Find("c", &manager), nullptr);
    // The sheet's value arrives as the last attribute, after Class and Name.
    EXPECT_EQ(Find("c", &manager)->attributes.back(), "from=registry");
}

TEST(XmlBuilder, ReusedBuilderForgetsTheStylesOfTheLastDocument)
{
    JournalManager manager;
    BuilderScope scope;
    XmlBuilder builder;
    builder.LoadBuffer("<UI><Style id='s' x='1'/></UI>", &manager, nullptr, nullptr, nullptr, 1);
    // Once LoadBuffer returns, the document's style is already gone from the builder.
    EXPECT_EQ(builder.GetStyleNode("s"), nullptr);
    builder.LoadBuffer("<UI><Control Class='TestRtBuilderLeaf' Name='c' Style='s'/></UI>", &manager, nullptr, nullptr,
                       nullptr, 1);
    ASSERT_NE(Find("c", &manager), nullptr);
    // The control has only Class and Name, because the second document's Style='s' finds nothing.
    EXPECT_EQ(Find("c", &manager)->attributes.size(), 2u);
}

TEST(XmlBuilder, ElementsGoWhereTheirNameSays)
{
    JournalManager manager;
    BuilderScope scope;
    XmlBuilder builder;
    ASSERT_EQ(builder.ParseUiFile(FixturePath("dispatch.xml").c_str(), &manager, nullptr, nullptr, nullptr), 1);
    TestRtBuilderLeaf* host = Find("host", &manager);
    ASSERT_NE(host, nullptr);
    // SubItem, items and ITEM are item data; Titles is not, and its children are built; Data
    // inside a control gives its attributes and children, outside one nothing.
    EXPECT_EQ(host->items, (std::vector<std::string>{"SubItem", "items", "ITEM", "Row"}));
    EXPECT_NE(Find("in-titles", &manager), nullptr);
    EXPECT_EQ(host->attributes.back(), "Name=host");
    EXPECT_EQ(CountOf(host->attributes, "text=inside"), 1);
    // The Data element's text reached host once as an attribute and once in the journal, not
    // twice.
    EXPECT_EQ(CountOf(scope.journal, "host text=inside"), 1);
    for (const std::string& line : scope.journal)
        EXPECT_EQ(line.find("skipped"), std::string::npos) << line;
    EXPECT_NE(Find("on-window", &manager), nullptr);
    EXPECT_EQ(Find("elsewhere", &manager), nullptr);
    EXPECT_EQ(Find("in-window-element", &manager), nullptr);
}

TEST(XmlBuilder, UISizeResizesTheWindowOnlyWithoutAParent)
{
    ScopedPointScale pointScale(1.5);
    // Values of 1 and below act here as shares of the work area, and larger values as points
    // scaled by 1.5. So 400,300 with min-size 500,100 takes 500 and 300, giving 750 by 450.
    // size='1,0.25' gives the full 1920 and a quarter of the 1040 height, 260, unscaled.
    struct Case {
        const char* attributes;
        bool underParent;
        int width, height;  // 0, 0: no resize
    } cases[] = {
        // A share of the 1920-wide work area; 600 points at 1.5.
        {"size='0.5,600'", false, 960, 900},
        {"size='0.5,600'", true, 0, 0},
        {"size='400,300' min-size='500,100'", false, 750, 450},
        {"min-size='500,500'", false, 0, 0},
        {"size='1,0.25'", false, 1920, 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        JournalManager manager;
        BuilderScope scope;
        TestRtBuilderBox parent;
        parent.Create(&manager, "parent", nullptr, 0, RECT{0, 0, 10, 10}, nullptr, 0);
        XmlBuilder builder;
        std::string text = std::string("<UI ") + c.attributes + "/>";
        builder.LoadBuffer(text.c_str(), &manager, c.underParent ? &parent : nullptr, nullptr, nullptr, 1);
        // About collects the lparams of the manager's resize messages. Each one packs the width in
        // the low word and the height in the high word.
        std::vector<LPARAM> resizes = manager.About(UIMSG_WINDOW_RESIZE, nullptr);
        if (c.width == 0) {
            EXPECT_TRUE(resizes.empty());
            continue;
        }
        ASSERT_EQ(resizes.size(), 1u);
        EXPECT_EQ(LOWORD(resizes[0]), c.width);
        EXPECT_EQ(HIWORD(resizes[0]), c.height);
    }
}

TEST(XmlBuilder, UIColourAndMoveGoToTheirReceivers)
{
    JournalManager manager;
    BuilderScope scope;
    XmlBuilder builder;
    builder.LoadBuffer(
        "<UI back-color='#102030' can-move='TRUE' skinfilename='skin'>"
        "<Control Class='TestRtBuilderBox' Name='box'><UI back-color='#405060' can-move='true'/></Control></UI>",
        &manager, nullptr, nullptr, nullptr, 1);
    uint32_t outer = 0;
    // Parsing the same string with the same parser gives the exact value the builder should pass
    // in the message.
    UtilsColor::ParseStringToColor("#102030", &outer);
    EXPECT_EQ(manager.About(UIMSG_SET_BKCOLOR, reinterpret_cast<void*>(uintptr_t(outer))).size(), 1u);
    // can-move appears on both UI elements, yet the manager gets one move message, from the outer
    // element.
    EXPECT_EQ(manager.About(UIMSG_SET_CANMOVE, reinterpret_cast<void*>(1)).size(), 1u);
    // The nested UI element reports to its enclosing box instead, as one message 2174.
    EXPECT_EQ(CountOf(scope.journal, "box message 2174"), 1);
    EXPECT_EQ(std::string(builder.SkinName().c_str()), "skin");
}

TEST(XmlBuilder, IncludesResolveFromTheirOwnDirectory)
{
    JournalManager manager;
    HandlerProbe handler;
    BuilderScope scope;
    XmlBuilder builder;
    ASSERT_EQ(builder.ParseUiFile(FixturePath("include-top.xml").c_str(), &manager, nullptr, nullptr, &handler), 1);
    TestRtBuilderLeaf* top = Find("top", &manager);
    TestRtBuilderLeaf* middle = Find("middle", &manager);
    TestRtBuilderLeaf* bottom = Find("bottom", &manager);
    ASSERT_TRUE(top && middle && bottom);
    // The included controls are parented to top and to middle in turn.
    EXPECT_EQ(middle->GetParent(), top);
    EXPECT_EQ(bottom->GetParent(), middle);
    // Included builds tell the handler nothing; only the outer build does.
    EXPECT_EQ(std::count(handler.messages.begin(), handler.messages.end(), UIMSG_UI_LOADED), 1);
    TnStringShortA64 skin;
    bottom->GetSkinModule(skin);
    EXPECT_STREQ(skin.c_str(), "bottom");
}

TEST(XmlBuilder, CyclesOfFilesEndWithALogLine)
{
    struct Case {
        const char* file;
        // built lists the controls each case registers before the cycle is cut.
        std::vector<const char*> built;
    } cases[] = {
        {"self-include.xml", {"self"}},
        {"ping.xml", {"ping", "pong"}},
        {"uifile-loop.xml", {"holder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        JournalManager manager;
        BuilderScope scope;
        DebugOutputCapture output;
        XmlBuilder builder;
        EXPECT_EQ(builder.ParseUiFile(FixturePath(c.file).c_str(), &manager, nullptr, nullptr, nullptr), 1);
        int controls = 0;
        for (const RecordingManager::Message& m : manager.messages)
            controls += m.message == UIMSG_REGISTER_CONTROL && m.lparam == 1;
        EXPECT_EQ(controls, int(c.built.size()));
        for (const char* name : c.built)
            EXPECT_NE(Find(name, &manager), nullptr) << name;
        // Each cycle ends with the "already being built" line.
        EXPECT_NE(output.Text().find("already being built"), std::string::npos);
    }
}

// A folder that links to itself gives one file endless spellings: a file including itself
// twice through the link is still the file being built, not a new one each level down.
TEST(XmlBuilder, IncludesThroughASymbolicLinkAreTheSameFile)
{
    TempFolder folder;
    // loop is a link back to the folder itself, so loop/self.xml and loop/loop/self.xml both reach
    // self.xml.
    std::filesystem::create_directory_symlink(folder.Path(), folder.File("loop"));
    std::ofstream(folder.File("self.xml")) << "<UI><Control Class=\"TestRtBuilderLeaf\" Name=\"self\"/>"
                                              "<include file=\"loop/self.xml\"/><include file=\"loop/loop/self.xml\"/></UI>";
    JournalManager manager;
    BuilderScope scope;
    DebugOutputCapture output;
    XmlBuilder builder;
    EXPECT_EQ(builder.ParseUiFile(folder.File("self.xml").c_str(), &manager, nullptr, nullptr, nullptr), 1);
    int controls = 0;
    for (const RecordingManager::Message& m : manager.messages)
        controls += m.message == UIMSG_REGISTER_CONTROL && m.lparam == 1;
    // Only the outer self registered; both includes were seen as the file already being built.
    EXPECT_EQ(controls, 1);
    EXPECT_NE(output.Text().find("already being built"), std::string::npos);
}

TEST(XmlBuilder, DeepChainsOfIncludesStopAtTheCap)
{
    JournalManager manager;
    BuilderScope scope;
    DebugOutputCapture output;
    TempFolder folder;
    // Each fN.xml builds nN and includes f(N+1).xml. f19 names an f20 that is never written, but
    // the cap stops the chain earlier.
    for (int i = 0; i < 20; ++i)
        WriteFile(folder.File("f" + std::to_string(i) + ".xml"), "<UI><Control Class='TestRtBuilderLeaf' Name='n" +
                                                                     std::to_string(i) + "'/><include file='f" +
                                                                     std::to_string(i + 1) + ".xml'/></UI>");
    XmlBuilder builder;
    builder.ParseUiFile(folder.File("f0.xml").c_str(), &manager, nullptr, nullptr, nullptr);
    EXPECT_NE(Find("n15", &manager), nullptr);
    // f0 to f15 are built, sixteen files, and the include from f15 to f16 is refused.
    EXPECT_EQ(Find("n16", &manager), nullptr);
    EXPECT_NE(output.Text().find("nested more than 16 deep"), std::string::npos);
}

TEST(XmlBuilder, ParseErrorsNameTheFileLineAndColumn)
{
    JournalManager manager;
    BuilderScope scope;
    DebugOutputCapture output;
    TempFolder folder;
    WriteFile(folder.File("broken.xml"),
              "<UI>\n  <Control Class='TestRtBuilderLeaf'/>\n  <Control Name=bad/>\n</UI>\n");
    XmlBuilder builder;
    EXPECT_EQ(builder.ParseUiFile(folder.File("broken.xml").c_str(), &manager, nullptr, nullptr, nullptr), 0);
    EXPECT_NE(output.Text().find(folder.File("broken.xml") + ": XML error at line 3, column 17"), std::string::npos)
        << output.Text();
    // The manager got nothing, not even for the valid first control.
    EXPECT_TRUE(manager.messages.empty());
}

TEST(XmlBuilder, ControlFilesAnswerOneEvenWhenTheFileIsMissing)
{
    JournalManager manager;
    BuilderScope scope;
    DebugOutputCapture output;
    TestRtBuilderBox box;
    box.Create(&manager, "box", nullptr, 0, RECT{0, 0, 10, 10}, nullptr, 0);
    TestRtBuilderLeaf leaf;
    leaf.Create(&manager, "leaf", nullptr, 0, RECT{0, 0, 10, 10}, nullptr, 0);
    // A missing file logs its path, and still answers 1 for the box but 0 for the leaf.
    EXPECT_EQ(XmlBuilder::LoadControlUIFile("/no/such/file.xml", &box, nullptr), 1);
    EXPECT_NE(output.Text().find("/no/such/file.xml"), std::string::npos);
    EXPECT_EQ(XmlBuilder::LoadControlUIFile("/no/such/file.xml", &leaf, nullptr), 0);
    // A null path and an empty string both answer 0.
    EXPECT_EQ(XmlBuilder::LoadControlUIFile(static_cast<const char*>(nullptr), &box, nullptr), 0);
    EXPECT_EQ(XmlBuilder::LoadControlUIString("", &box, nullptr, 1), 0);
    EXPECT_EQ(
        XmlBuilder::LoadControlUIString("<UI><Control Class='TestRtBuilderLeaf' Name='in'/></UI>", &box, nullptr, 1),
        1);
    ASSERT_NE(Find("in", &manager), nullptr);
    // The control from the string is placed under the box.
    EXPECT_EQ(Find("in", &manager)->GetParent(), &box);
}

TEST(XmlBuilder, FrameworkSeamBuildsAControlUnderAParent)
{
    JournalManager manager;
    BuilderScope scope;
    TestRtBuilderBox host;
    host.Create(&manager, "host", nullptr, 0, RECT{0, 0, 10, 10}, nullptr, 0);
    InstallBuilderSeams();  // a framework test may have replaced the seam
    XmlStorageA document;
    ASSERT_EQ(document.LoadBuffer("<Control Class='TestRtBuilderLeaf' Name='cell'/>", -1, 1), 0);
    CControlUI* built = ParseControlWithBuilder(document.Root()->FirstChild(), &manager, &host);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetParent(), &host);
    // Without a manager, the seam builds nothing.
    EXPECT_EQ(ParseControlWithBuilder(document.Root()->FirstChild(), nullptr, &host), nullptr);
}

TEST(XmlBuilder, UISizeReachesTheWindowThroughTheManager)
{
    // A window adapter whose monitor work area is 1920 x 1040.
    struct WorkAreaAdapter : FakePlatformAdapter {
        int OnPlatformHandler(UINT message, WPARAM wparam, LPARAM lparam) override
        {
            // Only a call with a RECT to fill gets the work area; every call then goes on to the
            // fake.
            if (message == UIMSG_GET_WORKAREA && wparam)
                *reinterpret_cast<RECT*>(wparam) = RECT{0, 0, 1920, 1040};
            return FakePlatformAdapter::OnPlatformHandler(message, wparam, lparam);
        }
    };
    ScopedPointScale pointScale(1.0);
    UIManager manager;
    auto adapter = std::make_shared<WorkAreaAdapter>();
    manager.InitPlatformAdapter(adapter);
    BuilderScope scope;
    XmlBuilder builder;
    builder.LoadBuffer("<UI size='0.5,600'/>", &manager, nullptr, nullptr, nullptr, 1);
    std::vector<LPARAM> resizes;
    for (const FakePlatformAdapter::Call& call : adapter->calls)
        if (call.message == UIMSG_WINDOW_RESIZE)
            resizes.push_back(call.lparam);
    // At scale 1.0 the width is 0.5 of 1920, which is 960, and the height is 600 points unscaled.
    // They are packed with the height in the high word and the width in the low word.
    EXPECT_EQ(resizes, std::vector<LPARAM>{LPARAM((600 << 16) | 960)});
}
