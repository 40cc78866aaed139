// Hostile layout files: nesting across includes, work that multiplies across levels, integer
// words out of range, positions that are no numbers, unknown classes. Each ends with a log line
// naming the file, never with a crash, a hang or unbounded memory.
#include "support/DebugOutputCapture.h"
#include "xmldesigner/BuildBudget.h"
#include "xmldesigner/BuilderProbe.h"

#include "foundation/UtilsMath.h"
#include "framework/CControlGC.h"

#include <gtest/gtest.h>

#include <string>

using namespace TNC;

namespace {

std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Controls registered with the manager less those that left it.
int LiveControls(const RecordingManager& manager)
{
    int live = 0;
    for (const RecordingManager::Message& m : manager.messages)
        if (m.message == UIMSG_REGISTER_CONTROL)
            live += m.lparam == 1 ? 1 : -1;
    return live;
}

// Writes the files (a.xml, b.xml, ...) and builds a.xml.
void Build(TempFolder& folder, const std::vector<std::string>& files, JournalManager& manager)
{
    for (size_t i = 0; i < files.size(); ++i)
        WriteFile(folder.File(std::string(1, char('a' + i)) + ".xml"), files[i]);
    XmlBuilder builder;
    builder.ParseUiFile(folder.File("a.xml").c_str(), &manager, nullptr, nullptr, nullptr);
}

}  // namespace

// Three files of 700 nested elements, each including the next: the third passes the one nesting
// limit that counts across includes, and is named.
TEST(BuildBudget, NestingCountsAcrossIncludes)
{
    auto deep = [](const std::string& inner) { return "<UI>" + Repeat("<a>", 700) + inner + Repeat("</a>", 700) + "</UI>"; };
    JournalManager manager;
    BuilderScope scope;
    DebugOutputCapture output;
    TempFolder folder;
    Build(folder,
          {deep("<Control Class='TestRtBuilderLeaf' Name='first'/><include file='b.xml'/>"),
           deep("<include file='c.xml'/>"), deep("<Control Class='TestRtBuilderLeaf' Name='deepest'/>")},
          manager);
    EXPECT_NE(GCManager()->FindControl("first", &manager), nullptr);
    EXPECT_EQ(GCManager()->FindControl("deepest", &manager), nullptr);
    EXPECT_NE(output.Text().find("c.xml: elements nested too deeply"), std::string::npos) << output.Text();
}

// Each level's cap holds and the product does not: the build stops at its budget with a log
// line naming the file, and the controls it made are deleted.
TEST(BuildBudget, WorkMultipliedAcrossLevelsStopsAndReleasesWhatWasBuilt)
{
    const std::string box = "<Control Class='TestRtBuilderBox' Name='top'>";
    const std::string styles = "<Style id='s1' Style='" + Repeat("s2,", 16) + "'/><Style id='s2' Style='" +
                               Repeat("s3,", 16) + "'/><Style id='s3' Style='" + Repeat("s4,", 16) +
                               "'/><Style id='s4' layout='5,5'/>";
    struct Case {
        const char* name;
        std::vector<std::string> files;
    } cases[] = {
        {"nested repeats",
         {"<UI>" + box + "<VLayout repeat='10000'><Control Class='TestRtBuilderLeaf' repeat='10000'/></VLayout></Control></UI>"}},
        {"styles naming styles",
         {"<UI>" + styles + box + "<Control Class='TestRtBuilderLeaf' Style='" + Repeat("s1,", 16) +
          "' repeat='1000'/></Control></UI>"}},
        {"includes fanned out",
         {"<UI>" + box + "<VLayout repeat='100'><include file='b.xml'/></VLayout></Control></UI>",
          "<UI><VLayout repeat='100'><include file='c.xml'/></VLayout></UI>",
          "<UI><Control Class='TestRtBuilderLeaf' repeat='30'/></UI>"}},
        {"node data in repeats",
         {"<UI>" + box + "<VLayout repeat='10000'><VLayout repeat='10000'><NodeData Class='CNodeDataText'><a/></NodeData>"
                         "</VLayout></VLayout></Control></UI>"}},
    };
    // Smaller limits reach the same paths quickly.
    const BuildBudget::Limits before = BuildBudget::InstallLimits({BuildBudget::kMaxNesting, 2000, 20000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JournalManager manager;
        BuilderScope scope;
        DebugOutputCapture output;
        TempFolder folder;
        Build(folder, c.files, manager);
        EXPECT_TRUE(output.Text().find("the build asks for more than 2000 controls") != std::string::npos ||
                    output.Text().find("the build asks for more than 20000 units") != std::string::npos)
            << output.Text().substr(0, 400);
        EXPECT_NE(output.Text().find(".xml: the build asks"), std::string::npos) << "the file is named";
        EXPECT_EQ(LiveControls(manager), 0) << "what was built is deleted";
        EXPECT_EQ(GCManager()->FindControl("top", &manager), nullptr);
    }
    BuildBudget::InstallLimits(before);
}

// A window of many controls stays well inside the budget.
TEST(BuildBudget, LargeWindowsBuildWhole)
{
    JournalManager manager;
    BuilderScope scope;
    DebugOutputCapture output;
    TempFolder folder;
    Build(folder,
          {"<UI><Style id='s' layout='fill,20'/><Control Class='TestRtBuilderBox' Name='top'><VLayout repeat='100'><HLayout "
           "repeat='2'><Control Class='TestRtBuilderLeaf' Style='s' repeat='100'/></HLayout></VLayout></Control></UI>"},
          manager);
    EXPECT_EQ(LiveControls(manager), 20001);
    EXPECT_EQ(output.Text().find("the build asks"), std::string::npos);
}

// Integer words past the int range saturate with a log line naming the file, line and word;
// positions that are no numbers are refused; an unknown class is logged with the file.
TEST(BuildBudget, WordsOutOfRangeAreLoggedWithTheirFileAndLine)
{
    struct Case {
        const char* element;
        int built;
        const char* logged;
    } cases[] = {
        {"<Control Class='TestRtBuilderLeaf' repeat='-2147483649'/>", 0, "line 2: repeat=\"-2147483649\" is out of range"},
        {"<Control Class='TestRtBuilderLeaf' repeat='2147483648'/>", 10000, "line 2: repeat=\"2147483648\" is out of range"},
        {"<Control Class='TestRtBuilderLeaf' position='nan,0,10,10'/>", 1, "line 2: position=\"nan,0,10,10\""},
        {"<Control Class='TestRtBuilderLeaf' position='0,0,inf,10'/>", 1, "the position is ignored"},
        {"<Control Class='NoSuchClass'/>", 0, "a.xml: create [NoSuchClass] object faild"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        JournalManager manager;
        BuilderScope scope;
        DebugOutputCapture output;
        TempFolder folder;
        Build(folder, {std::string("<UI>\n") + c.element + "\n</UI>"}, manager);
        EXPECT_EQ(LiveControls(manager), c.built);
        EXPECT_NE(output.Text().find(c.logged), std::string::npos) << output.Text().substr(0, 400);
        EXPECT_NE(output.Text().find("a.xml"), std::string::npos);
    }
}

// A size that would overflow is held to the coordinate range, and is never negative.
TEST(BuildBudget, PositionsAreClampedWhenStored)
{
    JournalManager manager;
    BuilderScope scope;
    TempFolder folder;
    Build(folder,
          {"<UI><Control Class='TestRtBuilderBox' Name='wide' position='0,0,-2147483648,10'/>"
           "<Control Class='TestRtBuilderBox' Name='far' position='2147483647,0,2147483647,10'/></UI>"},
          manager);
    const RECT wide = GCManager()->FindControl("wide", &manager)->GetControlRect();
    EXPECT_EQ(wide.right - wide.left, 0);
    const RECT far = GCManager()->FindControl("far", &manager)->GetControlRect();
    EXPECT_LE(far.right, UtilsMath::kCoordLimit);
    EXPECT_GE(far.right, far.left);
}
