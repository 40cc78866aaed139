/*
 * Checks how CTableViewUI reads row data from XML, writes it back as XML, and prints itself.
 * DataFixture builds a 300 x 200 table under a RecordingManager with one fill text column per
 * title. Read loads an XML buffer and passes the outermost element to OnParseItemData, and Texts
 * flattens every cell row by row. Printed captures what PrintToFile writes. The last test instead
 * builds a whole table, with titles, rows and an editor, from a layout string through XmlBuilder.
 */
#include "uicontrol/CTableViewUI.h"

#include "function/XmlStorage.h"
#include "support/FileText.h"
#include "support/RecordingManager.h"
#include "uicontrol/CContainLayoutUI.h"
#include "uicontrol/CNodeDataText.h"
#include "uicontrol/ControlProbe.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

// A table of three text columns named by their titles.
struct DataFixture {
    RecordingManager manager;
    CTableViewUI table;
    XmlStorageA document;

    explicit DataFixture(std::vector<const char*> titles = {"Name", "Kind", "Size"})
    {
        table.Create(&manager, "grid", "", 0, RECT{0, 0, 300, 200}, nullptr, 0);
        for (const char* title : titles)
            table.AppendColumn(std::make_shared<TableHeaderNodeCell>(std::make_shared<CNodeDataText>(TnStringA(title)), 0,
                                                                     SizeMode_Fill, 0x25));
    }
    void Read(const std::string& xml)
    {
        // LoadBuffer returns 0 on success. Root()->FirstChild() is the outermost element of the
        // buffer, which may be a <data> group or a bare <Row>.
        ASSERT_EQ(document.LoadBuffer(xml.c_str(), int(xml.size()), 1), 0);
        table.OnParseItemData(document.Root()->FirstChild());
    }
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        // The flattening is row-major, so two rows of three columns give six strings. A cell no
        // element filled gives "".
        for (int r = 0; r < table.RowCounts(); ++r)
            for (int c = 0; c < table.ColumnCount(); ++c)
                texts.push_back(table.GetCellString(r, c).c_str());
        return texts;
    }
    std::string Printed(const char* prefix = "")
    {
        return CaptureFileText([&](FILE* file) { table.PrintToFile(file, prefix); });
    }
};

}  // namespace

TEST(CTableViewUIData, RowsFromDataElements)
{
    // Cells fill columns left to right unless col sets the index, and repeat makes that many
    // copies of a row. A col at or past the column count (5 against 3 columns) or a negative col
    // ends the row and any repetitions left. Groups nested in <data> are read through. A row limit
    // of 2 caps the appended rows, so the repeat of 5 yields two and the second <Row> is dropped.
    struct Case {
        const char* name;
        std::string xml;
        int limit;
        std::vector<std::string> texts;
    } cases[] = {
        {"cells by position and by col", "<data><Row><a text='x'/><b text='y' col='2'/></Row></data>", -1,
         {"x", "", "y"}},
        {"repeat copies", "<Row repeat='3'><a text='p'/><b text='q'/></Row>", -1,
         {"p", "q", "", "p", "q", "", "p", "q", ""}},
        {"col past the columns ends the row and the repetitions",
         "<data><Row repeat='3'><a text='k'/><b text='z' col='5'/><c text='never'/></Row></data>", -1, {"k", "", ""}},
        {"nested groups", "<data><data><Row><a text='deep'/></Row></data></data>", -1, {"deep", "", ""}},
        {"limit-rows holds per appended row", "<data><Row repeat='5'><a text='r'/></Row><Row><a text='s'/></Row></data>",
         2, {"r", "", "", "r", "", ""}},
        {"negative col ends the row", "<Row><a text='m'/><b col='-1' text='n'/></Row>", -1, {"m", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFixture f;
        // The cases pass -1 where every row is expected to be kept.
        f.table.SetRowLimit(c.limit);
        f.Read(c.xml);
        EXPECT_EQ(f.Texts(), c.texts);
    }
}

TEST(CTableViewUIData, RepeatedRowsHoldTheirOwnNodeData)
{
    DataFixture f;
    f.Read("<Row repeat='3' height='40'><a text='p'/><b text='q'/></Row>");
    ASSERT_EQ(f.table.RowCounts(), 3);
    // Each repetition gets its own node data, so writing row 0 leaves row 1 at "p". The height
    // attribute is applied to every copy, including the third.
    EXPECT_NE(f.table.GetCellNodeData(0, 0, 0), f.table.GetCellNodeData(1, 0, 0));
    EXPECT_NE(f.table.GetCellNodeData(1, 1, 0), f.table.GetCellNodeData(2, 1, 0));
    TnStringA changed("changed");
    f.table.SetCellString(0, 0, changed);
    EXPECT_STREQ(f.table.GetCellString(1, 0).c_str(), "p");
    EXPECT_EQ(f.table.GetRow(2)->CustomHeight(), 40);
}

TEST(CTableViewUIData, RepeatIsCut)
{
    DataFixture f({"only"});
    // A repeat of 50000 is cut to exactly kMaxRepeat rows.
    f.Read("<Row repeat='50000'><a text='r'/></Row>");
    EXPECT_EQ(f.table.RowCounts(), CTableViewUI::kMaxRepeat);
}

TEST(CTableViewUIData, WrittenAndReadBackGivesTheSameTexts)
{
    DataFixture f;
    // The second row gives no element for column 1, and an empty text for column 2, so both read
    // back as "". "&amp;" is stored as "R&D".
    f.Read("<data><Row><a text='one'/><b text='R&amp;D'/><c text='3'/></Row><Row><a text='two'/><c text=''/></Row></data>");
    XmlStorageA out;
    ASSERT_EQ(out.LoadBuffer("<root/>", 7, 1), 0);
    XMLItemA* root = out.Root()->FirstChild();
    // The saved form is a <data> element under root with lowercase <row> children. Each cell
    // element carries its column index, so the third child of the first row has col "2".
    f.table.SaveDataToStringWithXml(root);
    XMLItemA* data = root->FirstChild();
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(data->LabelPair().first.c_str(), "data");
    EXPECT_STREQ(data->FirstChild()->LabelPair().first.c_str(), "row");
    TnStringA col;
    data->FirstChild()->GetChildObject(2)->FindAttribute("col", col);
    EXPECT_STREQ(col.c_str(), "2");

    DataFixture back;
    // Reading the saved <data> into a fresh table must reproduce the same six texts, so write and
    // read round-trip.
    back.table.OnParseItemData(data);
    EXPECT_EQ(back.Texts(), f.Texts());
    EXPECT_EQ(back.Texts(), (std::vector<std::string>{"one", "R&D", "3", "two", "", ""}));
}

TEST(CTableViewUIData, PrintOutPadsColumns)
{
    DataFixture f;
    f.Read("<data><Row><a text='alpha'/><b text='fourteen bytes'/><c text='1'/></Row>"
           "<Row><a text='b'/><b text='x'/></Row></data>");
    // Each text column is padded to at least 10 characters, or to its longest text ("fourteen
    // bytes" is 14), plus one space. The number column is as wide as the digits of the row count.
    // With 2 rows that is one digit, so the title "No" overflows it by a character.
    EXPECT_EQ(f.Printed("> "), "> CTableViewUI(grid):size=2\n"
                               "> No Name       Kind           Size       \n"
                               "> 1 alpha      fourteen bytes 1          \n"
                               "> 2 b          x                         \n");
    DataFixture empty;
    // A table with no rows prints only its name line.
    EXPECT_EQ(empty.Printed(), "CTableViewUI(grid):size=0\n");
}

TEST(CTableViewUIData, PrintOutNumberWidthFollowsTheRowCount)
{
    DataFixture f({"only"});
    f.Read("<Row repeat='120'><a text='v'/></Row>");
    const std::string printed = f.Printed("P");
    const size_t title = printed.find('\n') + 1;
    // With 120 rows the number column is three digits wide, so "No" is right-aligned as " No" and
    // row 120 fills it exactly.
    EXPECT_EQ(printed.substr(title, printed.find('\n', title) - title), "P No only       ");
    EXPECT_NE(printed.find("\nP120 v          \n"), std::string::npos);
}

TEST(CTableViewUIData, LayoutFileBuildsTitlesRowsAndEditor)
{
    RecordingManager manager;
    RegistryScope registry;
    CContainLayoutUI box;
    box.Create(&manager, "box", "", 0, RECT{0, 0, 400, 300}, nullptr, 0);
    const char* layout = R"(<UI><Control Class="CTableViewUI" Name="t" layout="fill,fill" title-height="30"
        rowHeight="22" fixcol="1" grid-type="row" EnableCheckBox="true">
          <Title text="Name" width="120" enable-sort="true"/>
          <Title text="Qty" width="fill" text-align="right"><CellForColumn class="CNodeDataInt"/></Title>
          <EditUI><Control Class="CEditTextUI" Name="ed"/></EditUI>
          <Data><Row><a text="bolt"/><b text="12"/></Row><Row repeat="2"><a text="nut"/><b text="3"/></Row></Data>
        </Control></UI>)";
    // LoadControlUIString returns 1 when the layout built. The table gets two columns from the
    // Title elements, three rows from one <Row> plus a repeat of 2, and its editor from <EditUI>.
    ASSERT_EQ(XmlBuilder::LoadControlUIString(layout, &box, nullptr, 1), 1);
    auto* table = dynamic_cast<CTableViewUI*>(box.FindControlByName("t", 1));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->ColumnCount(), 2);
    EXPECT_EQ(table->RowCounts(), 3);
    EXPECT_EQ(table->TitleHeight(0), 30);
    EXPECT_EQ(table->GetRowHeight(0), 22);
    EXPECT_EQ(table->GetFixColCount(), 1);
    EXPECT_EQ(table->GetGridFillMode(), GridFill_Row);
    EXPECT_TRUE(table->IsShowCheckBox());
    // Only the first Title sets enable-sort, so the second column reports 0.
    EXPECT_EQ(table->GetColumn(0)->IsSortEnabled(), 1);
    EXPECT_EQ(table->GetColumn(1)->IsSortEnabled(), 0);
    EXPECT_STREQ(table->GetCellString(0, 1).c_str(), "12");
    EXPECT_STREQ(table->GetCellString(2, 0).c_str(), "nut");
    ASSERT_NE(table->GetEditorUI(), nullptr);
    // The editor built from <EditUI> exists but stays hidden until an edit starts.
    EXPECT_FALSE(table->GetEditorUI()->IsVisible());
}
