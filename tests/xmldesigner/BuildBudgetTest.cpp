// Hostile layout files: nesting across includes, work that multiplies across levels, integer
// words out of range, positions that are no numbers, unknown classes. Each ends with a log line
// naming the file, never with a crash, a hang or unbounded memory.
#include "support/DebugOutputCapture.h"
#include "xmldesigner/BuildBudget.h"
#include "xmldesigner/BuilderProbe.h"

#include "foundation/UtilsMath.h"
#include "framework/CControlGC.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GImage.h"
#include "graphics/GImageIconInfo.h"
#include "xmldesigner/LayoutPicture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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
        // What controls make from their items counts too: no element alone passes the budget.
        {"node-data lists in lists",
         {"<UI>" + box +
          "<Control Class='CButtonNodeUI'><element class='CNodeDataLists' repeat='1000'>"
          "<element repeat='100'/></element></Control></Control></UI>"}},
        {"tree nodes",
         {"<UI>" + box +
          "<Control Class='CTreeListUI'><tree repeat='150'><tree repeat='100'/></tree></Control>"
          "<Control Class='CTreeTableViewUI'><Title text='a'/><tree repeat='150'><tree repeat='100'/>"
          "</tree></Control></Control></UI>"}},
        {"table rows",
         {"<UI>" + box + "<Control Class='CTableViewUI'><Title text='a'/><Title text='b'/>" +
          Repeat("<Row repeat='3000'><c/><c/></Row>", 2) + "</Control></Control></UI>"}},
        {"list items and combo options",
         {"<UI>" + box + "<Control Class='CListBoxUI'>" + Repeat("<element repeat='8000'/>", 2) +
          "</Control><Control Class='CComboListUI'>" + Repeat("<element repeat='8000'/>", 2) +
          "</Control></Control></UI>"}},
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

// Integer words at the ends of the int range, and numbers as large as a double holds, are held in
// the coordinate range (or a smaller one) as they are read: each layout below builds, lays out
// and paints with no signed overflow (the tests run under the undefined-behaviour sanitizer).
TEST(BuildBudget, WordsAtTheIntRangeAreClampedWhenRead)
{
    const std::string chart = "<Control Class='CChartViewUI' layout='fill,fill' chart-padding='36,16,16,32'><Data>"
                              "<CChartCoordinate class='LinearAxis' name='x' range='0,100' head-size='%A'/>"
                              "<CChartCoordinate class='LinearAxis' name='y' range='0,100' Vertical='true'/>"
                              "<CChartCoordinate class='CCoordinateAffine' name='plane' axisx='x' axisy='y'>"
                              "<CChartSeries class='CChartSeriesContain'>%E</CChartSeries>%S"
                              "</CChartCoordinate></Data></Control>";
    const std::string tree = "<tree text='a'><cell text='1'/><tree text='b'><tree text='c'/></tree></tree>"
                             "<tree text='d' repeat='30'/>";
    struct Case {
        const char* name;
        std::string layout;  // $ stands for the value
        bool number;         // read as a number, so 1e308 is a value too
    };
    auto inChart = [&](const std::string& axis, const std::string& element, const std::string& series) {
        std::string text = chart;
        for (const auto& [mark, part] :
             {std::pair<std::string, std::string>{"%A", axis}, {"%E", element}, {"%S", series}})
            text.replace(text.find(mark), mark.size(), part);
        return text;
    };
    const Case cases[] = {
        {"label icon-interval",
         "<Control Class='CLabelUI' text='Label' icon='dot' icon-interval='$' layout='fill,fill'/>", false},
        {"image button scale", "<Control Class='CButtonImageUI' icon='dot' scale='$,$' layout='adapt,adapt'/>", true},
        {"line series r",
         inChart("10", "",
                 "<CChartSeries class='CChartSeriesLine' line-mode='line' mark-type='rect' r='$'>"
                 "<MathExpr value='50+20*sin(x)' linespace='0,100,25' Coord='plane'/></CChartSeries>"),
         true},
        {"legend r",
         inChart("10",
                 "<CChartElement class='CChartEleLegendBox' Coord='plane' v1='50' v2='50' layout='96,48'>"
                 "<element class='CNodeDataLegendMark' mark-type='rect' r='$' layout='22,fill'/></CChartElement>",
                 ""),
         true},
        {"legend layout",
         inChart("10",
                 "<CChartElement class='CChartEleLegendBox' Coord='plane' v1='50' v2='50' layout='$,$'>"
                 "<element class='CNodeDataLists' layout='fill,22' interval='$'><element class='CNodeDataTextAlign' "
                 "text='a' layout='$,fill'/><element class='CNodeDataTextAlign' text='b' layout='$,$'/></element>"
                 "</CChartElement>",
                 ""),
         false},
        {"path border-size",
         inChart("10",
                 "<CChartElement class='CChartElePath' Coord='plane' border-show='true' border-color='#1F3F80' "
                 "border-size='$'><lineto x='8' y='10'/><lineto x='40' y='10'/><lineto x='20' y='55'/>"
                 "</CChartElement><CChartElement class='CChartEleRect' Coord='plane' x1='5' y1='8' x2='90' y2='30' "
                 "border-color='#1F3F80' border-size='$'/>",
                 ""),
         true},
        {"axis head-size", inChart("$", "", ""), false},
        // A small inner radius too: the bezel's brushes are fitted to the inner disc, so they are
        // sampled far outside it.
        {"attitude indicator r-inner",
         "<Control Class='CChartViewUI' layout='fill,fill'><Data><CChartCoordinate class='CCoordinateAffineTrans' "
         "name='frame' transmode-x='%' transmode-y='%'><CChartSeries class='CChartSeriesContain'><CChartElement "
         "class='CChartEleAttitudeIndicator' Coord='frame' cx='0.5' cy='0.5' r-outer='104' r-inner='$'/>"
         "<CChartElement class='CChartEleAttitudeIndicator' Coord='frame' cx='0.5' cy='0.5' r-outer='104' "
         "r-inner='1'/></CChartSeries></CChartCoordinate></Data></Control>",
         true},
        {"list box width_item",
         "<Control Class='CListBoxUI' width_item='$' colCount='30' layout='fill,fill'><element text='a' repeat='90'/>"
         "</Control>",
         false},
        {"table title-height, width, size-min, size",
         "<Control Class='CTableViewUI' title-height='$' size='$' layout='fill,fill'><Title text='a' width='$' "
         "size-min='$'/><Title text='b' width='$'/><Row repeat='3'><c text='x'/><c text='y'/></Row></Control>",
         false},
        {"title and menu size",
         "<Control Class='CContainTitleUI' size='$' layout='fill,100'/><Control Class='CContainMenuUI' size='$' "
         "layout='fill,100'/>",
         false},
        {"slider sizes",
         "<Control Class='CSliderUI' select-model='range' tickstyle='ts_cross' precision='5' major-counts='10' "
         "minor-counts='2' fillsize='$' major-line-size='$' minor-line-size='$' value='60' layout='fill,40'/>"
         "<Control Class='CSliderUI' tickstyle='ts_outside' precision='5' major-counts='10' fillsize='$' "
         "major-line-size='$' layout='40,fill'/>",
         false},
        {"tree list",
         "<Control Class='CTreeListUI' rowHeight='$' Interval='$' sub-line-offset='$' cursel='20' "
         "treemodel-flags='ShowCheckBox,ShowTreeLine' layout='fill,fill'>" + tree + "</Control>",
         false},
        {"tree table",
         "<Control Class='CTreeTableViewUI' rowHeight='$' Interval='$' sub-line-offset='$' start-num='$' "
         "shownumber='true' treemodel-flags='ShowCheckBox,ShowTreeLine' layout='fill,fill'><Title text='Name' "
         "width='fill'/><Title text='Size' width='$'/>" + tree + "</Control>",
         false},
    };
    // The icon the labels and buttons name.
    GImage picture;
    picture.AllocImage(16, 16, PixelFormatRGBA32, 1);
    CResourceGraphics resources;
    auto* dot = new GImageIconMulti;
    dot->SetImageAllSame(&picture);
    resources.AddSGImageIconInfo(TnStringA("dot"), dot);
    InstallResourceGraphics(&resources);
    TempFolder folder;
    for (const Case& c : cases) {
        for (const char* value : {"2147483648", "-2147483648", "1e308", "-1e308"}) {
            if (!c.number && std::strchr(value, 'e'))
                continue;
            SCOPED_TRACE(std::string(c.name) + " = " + value);
            std::string layout = "<UI size='320,240'><VLayout>" + c.layout + "</VLayout></UI>";
            for (size_t at = layout.find('$'); at != std::string::npos; at = layout.find('$', at))
                layout.replace(at, 1, value);
            WriteFile(folder.File("a.xml"), layout);
            EXPECT_NE(RenderLayoutFile(folder.File("a.xml").c_str()), nullptr);
        }
    }
    InstallResourceGraphics(nullptr);
}

// Numbers that are none and boxes of no size, each from a one-line layout: an edit's progress of
// NaN (in every control built on the edit), a pressed-text offset past the int range, an attitude
// indicator whose inner disc has no radius (its gradients fitted to nothing). Each builds and
// paints with no undefined conversion.
TEST(BuildBudget, NumbersThatAreNoneAndBoxesOfNoSizePaint)
{
    std::vector<std::string> lines;
    for (const char* edit : {"CEditTextUI", "CEditSpinBoxUI", "CComboListUI", "CComboDateUI", "CComboColorPickerUI",
                             "CComboDateRangeUI", "CCustomComboxUI"})
        for (const char* value : {"nan", "-nan"})
            lines.push_back(std::string("<Control Class='") + edit + "' text='12' back-progress='" + value +
                            "' layout='fill,30'/>");
    for (const char* button : {"CButtonUI", "CCheckBoxUI", "CButtonGradientUI"})
        lines.push_back(std::string("<Control Class='") + button +
                        "' text='a' offset-textdown='-2147483649,1' layout='fill,30'/>");
    lines.push_back("<Control Class='CChartViewUI' layout='fill,fill'><Data><CChartCoordinate "
                    "class='CCoordinateAffineTrans' name='frame' transmode-x='%' transmode-y='%'><CChartSeries "
                    "class='CChartSeriesContain'><CChartElement class='CChartEleAttitudeIndicator' Coord='frame' "
                    "cx='0.5' cy='0.5' r-outer='104' r-inner='0'/></CChartSeries></CChartCoordinate></Data>"
                    "</Control>");
    TempFolder folder;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        WriteFile(folder.File("a.xml"), "<UI size='320,240'><VLayout>" + line + "</VLayout></UI>");
        EXPECT_NE(RenderLayoutFile(folder.File("a.xml").c_str()), nullptr);
    }
}
