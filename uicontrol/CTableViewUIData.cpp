// The table's rows in layout files ("data" groups and "Row" elements), the XML writer and the
// plain-text print-out.
#include "uicontrol/CTableViewUI.h"

#include "foundation/StringBuffer.h"
#include "framework/FrameworkHooks.h"
#include "function/DebugLoger.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace TNC {

namespace {

// Rows one table reads from layout files over its life; a file could ask for billions.
constexpr int kMaxParsedRows = 1000000;

// Counts the decimal digits of a non-negative count, at least 1: 0 and 9 give 1, 10 gives 2, 120
// gives 3. It sets the width of the "No" column in the print-out.
int DigitsOf(int count)
{
    int digits = 1;
    for (; count >= 10; count /= 10)
        ++digits;
    return digits;
}

// Gives an empty string for null data. Otherwise the print text is written into a 256-byte stack
// buffer and copied out before that buffer goes out of scope.
std::string PrintTextOf(CNodeData* data)
{
    if (!data)
        return std::string();
    char buffer[256];
    BasicStringBufferA text(buffer, int(sizeof buffer));
    data->GetPrintText(text);
    return std::string(text.c_str());
}

}  // namespace

// [SECTION] Reader

void CTableViewUI::OnParseItemData(XMLItemA* item) { parseItem(item, 0); }

// A "data" element is only a group: its children are read one level deeper. Every other element
// goes to the base class reader first, and a "Row" element also becomes rows.
void CTableViewUI::parseItem(XMLItemA* item, int depth)
{
    if (!item)
        return;
    const TnStringA& label = item->LabelPair().first;
    if (label.compare_no_case("data") == 0) {
        // Deeper groups are skipped with a log line, so a deeply nested file cannot make the
        // recursion run away.
        if (depth >= kMaxDataDepth) {
            DebugLoger(__FILE__, __LINE__, "TNC::CTableViewUI::OnParseItemData", true)
                .printA("\"data\" groups nested deeper than %d are not read", kMaxDataDepth);
            return;
        }
        for (XMLItemA* child = item->FirstChild(); child; child = child->NextSibling())
            parseItem(child, depth + 1);
        return;
    }
    CContainTitleUI::OnParseItemData(item);
    if (label.compare_no_case("Row") == 0)
        parseRow(item);
}

void CTableViewUI::parseRow(XMLItemA* item)
{
    // A repeat of 0 or below makes no rows, because the loop body never runs.
    int repeat = item->FindAttributeInt("repeat", 1);
    if (repeat > kMaxRepeat) {
        DebugLoger(__FILE__, __LINE__, "TNC::CTableViewUI::OnParseItemData", true)
            .printA("repeat %d on <Row> cut to %d", repeat, kMaxRepeat);
        repeat = kMaxRepeat;
    }
    // With no "height" attribute the value is -1, which TableRow takes as no custom height.
    const int height = item->FindAttributeInt("height", -1);
    for (int copy = 0; copy < repeat; ++copy) {
        // The limit holds for every appended row, so a repetition cannot pass it.
        if (m_rowLimit > 0 && RowCounts() >= m_rowLimit)
            return;
        // This count covers all layout reads over the table's life and is never reset here, so
        // several files together also stop at the cap.
        if (m_parsedRows >= kMaxParsedRows) {
            DebugLoger(__FILE__, __LINE__, "TNC::CTableViewUI::OnParseItemData", true)
                .printA("more than %d rows from layout files: the rest are not read", kMaxParsedRows);
            return;
        }
        // A row makes a cell for every column.
        if (!SpendLayoutWork(1 + int64_t(ColumnCount())))
            return;
        ++m_parsedRows;
        TableRow* row = AppendRow("");
        if (!row)
            return;
        row->SetRowHeightCustom(height);
        // position counts the child elements, so a child without a "col" attribute fills the
        // column of its place. For example, the third child goes to column 2.
        int position = 0;
        for (XMLItemA* element = item->FirstChild(); element; element = element->NextSibling(), ++position) {
            const int col = element->FindAttributeInt("col", position);
            TableHeaderNodeCell* column = GetAbsColumn(col);
            // A bad column stops the whole Row element, but rows already appended, including this
            // one, stay with whatever cells they have.
            if (col < 0 || !column || !SpendLayoutWork(1))
                return;
            TnStringA className;
            element->FindAttribute("class", className);
            std::shared_ptr<CNodeData> data;
            // A "class" attribute chooses the node data type by name. Without it, or when creation
            // fails, the column's own type is used.
            if (!className.is_empty())
                data.reset(CreateNodeData(nullptr, nullptr, className.c_str()));
            if (!data)
                data = column->CreateThisColNodeData(this);
            if (!data)
                return;
            // Every attribute is handed to the node data, including "col" and "class".
            for (unsigned a = 0; a < element->AttrbuteCount(); ++a)
                data->ShellNodeDataAttribute(element->AttrbuteTextPair(a).first, element->AttrbuteTextPair(a).second);
            for (XMLItemA* child = element->FirstChild(); child; child = child->NextSibling())
                data->OnParseNodeData(child, this);
            if (CNodeSpanCell* cell = row->GetCellObject(col))
                cell->SetNodeData(data);
        }
    }
}

// [SECTION] Writer

void CTableViewUI::SaveDataToStringWithXml(XMLItemA* parent)
{
    // Without rows or columns nothing is written, not even the "data" element.
    if (!parent || m_rows.empty() || m_columns.empty())
        return;
    XMLItemA* data = parent;
    // An existing "data" parent is filled directly. Any other parent gets a new "data" child.
    if (parent->LabelPair().first.compare_no_case("data") != 0)
        data = parent->AppendChild("data", "", XMLItemKind_Object, 1);
    if (!data)
        return;
    char number[16];
    // Rows are written in stored order, not display order. Each cell records its absolute column
    // index, so a reader can place it even if the columns are reordered.
    for (TableRow* row : m_rows) {
        XMLItemA* element = data->AppendChild("row", "", XMLItemKind_Object, 1);
        for (int j = 0; j < ColumnCount(); ++j) {
            XMLItemA* cell = element->AppendChild("cell", "", XMLItemKind_Object, 1);
            std::snprintf(number, sizeof number, "%d", j);
            cell->SetAttribute("col", TnStringA(number));
            if (CNodeSpanCell* c = row->GetCellObject(j))
                if (c->GetNodeData())
                    c->GetNodeData()->OnSaveConfigSetting(cell);
        }
    }
}

// [SECTION] Print-out

void CTableViewUI::PrintToFile(FILE* file, const char* prefix)
{
    if (!file)
        return;
    if (!prefix)
        prefix = "";
    // The print-out is row-per-line with space-padded columns, headed by the class name, the
    // control name and the row count.
    const int count = RowCounts();
    std::fprintf(file, "%s%s(%s):size=%d\n", prefix, GetObjectClassName(), m_name.c_str(), count);
    if (count == 0) {
        std::fflush(file);
        return;
    }
    // Every print text is asked for once: the widths need them all before the first row.
    const int columns = ColumnCount();
    std::vector<std::string> titles(static_cast<size_t>(columns));
    // Cell texts are kept in one flat row-major block. Row i, column j sits at i * columns + j.
    std::vector<std::string> cells(size_t(count) * size_t(columns));
    // Each column is at least 10 characters wide and grows to its longest title or cell text.
    std::vector<size_t> widths(static_cast<size_t>(columns), 10);
    for (int j = 0; j < columns; ++j) {
        titles[size_t(j)] = PrintTextOf(m_columns[size_t(j)]->GetNodeData().get());
        widths[size_t(j)] = std::max(widths[size_t(j)], titles[size_t(j)].size());
    }
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < columns; ++j) {
            CNodeSpanCell* cell = m_rows[size_t(i)]->GetCellObject(j);
            std::string& text = cells[size_t(i) * size_t(columns) + size_t(j)];
            text = PrintTextOf(cell ? cell->GetNodeData().get() : nullptr);
            widths[size_t(j)] = std::max(widths[size_t(j)], text.size());
        }
    const int w = DigitsOf(count);
    std::fputs(prefix, file);
    // The number column is as wide as the digits of the row count. For example, 120 rows give a
    // width of 3.
    std::fprintf(file, "%*s ", w, "No");
    for (int j = 0; j < columns; ++j)
        std::fprintf(file, "%-*s ", int(widths[size_t(j)]), titles[size_t(j)].c_str());
    std::fputs("\n", file);
    for (int i = 0; i < count; ++i) {
        std::fputs(prefix, file);
        // Numbers start at 1 and follow stored order; m_startNumber is not used here.
        std::fprintf(file, "%*d ", w, i + 1);
        for (int j = 0; j < columns; ++j)
            std::fprintf(file, "%-*s ", int(widths[size_t(j)]), cells[size_t(i) * size_t(columns) + size_t(j)].c_str());
        std::fputs("\n", file);
    }
    std::fflush(file);
}

}  // namespace TNC
