// Table rows from bytes: the document's root element is read as table data ("data" groups and
// "Row" elements) into a table of three columns, written with the table's XML writer and read
// into a second table, written and read into a third. Kinds that write nothing come back as
// the columns' text, so texts are compared from the second round on: the third table holds the
// second one's texts. The same element is read into a tree table of three columns ("tree" and
// "cell" elements), laid out and printed.
#include "framework/CControlGC.h"
#include "framework/UIManager.h"
#include "function/XmlStorage.h"
#include "fuzz/FuzzCheck.h"
#include "uicontrol/CNodeDataText.h"
#include "uicontrol/CTableViewUI.h"
#include "uicontrol/CTreeTableViewUI.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace TNC;

namespace {

void AddColumns(CContainTitleUI& header)
{
    for (const char* title : {"a", "b", "c"})
        header.AppendColumn(std::make_shared<TableHeaderNodeCell>(std::make_shared<CNodeDataText>(TnStringA(title)), 0,
                                                                  SizeMode_Fill, 0x25));
}

std::vector<std::string> Texts(CTableViewUI& table)
{
    std::vector<std::string> texts;
    for (int r = 0; r < table.RowCounts(); ++r)
        for (int c = 0; c < table.ColumnCount(); ++c)
            texts.push_back(table.GetCellString(r, c).c_str());
    return texts;
}

// Writes table into a fresh document and reads it into next.
void Copy(CTableViewUI& table, CTableViewUI& next)
{
    XmlStorageA saved;
    XMLItemA* data = saved.Root()->AppendChild("data", "", XMLItemKind_Object, 1);
    table.SaveDataToStringWithXml(data);
    next.OnParseItemData(data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    XmlStorageA document;
    if (document.LoadBuffer(text.c_str(), int(text.size()), 1) != 0)
        return 0;
    XMLItemA* root = document.Root()->FirstChild();
    if (!root)
        return 0;
    CControlGC registry;
    InstallGCManager(&registry);
    {
        UIManager manager;
        CTableViewUI first, second, third;
        CTreeTableViewUI tree;
        for (CTableViewUI* table : {&first, &second, &third}) {
            table->SetExternalOwner(true);
            table->Create(&manager, "t", "", 0, RECT{0, 0, 300, 200}, nullptr, 0);
            AddColumns(*table);
            table->SetRowLimit(5000);  // a short run per input; repeats are cut at 10,000 anyway
        }
        first.OnParseItemData(root);
        Copy(first, second);
        FUZZ_CHECK(second.RowCounts() == first.RowCounts());
        Copy(second, third);
        FUZZ_CHECK(Texts(third) == Texts(second));
        first.OnReLayout();
        FuzzPrinted([&](FILE* file) { first.PrintToFile(file, ""); });

        tree.SetExternalOwner(true);
        tree.Create(&manager, "tree", "", 0, RECT{0, 0, 300, 200}, nullptr, 0);
        AddColumns(tree);
        tree.OnParseItemData(root);
        tree.OnReLayout();
        FuzzPrinted([&](FILE* file) { tree.PrintToFile(file, ""); });
        tree.CTreeViewModel::Clear(0);
        manager.DestoryManger();
    }
    InstallGCManager(nullptr);
    return 0;
}
