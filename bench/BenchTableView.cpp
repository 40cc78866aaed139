// The table view and the tree table at 1,000, 100,000 and 1,000,000 rows in a 1280 x 800 view.
//
// Table (columns: an integer, a number and a text cell per row): filling it, with the time and
// the heap kept per row (baseline: the same cells as std::strings in a std::vector of rows); one
// scroll step with its layout and paint, with uniform heights and with every tenth row of a
// custom height (baseline: the same step at 1,000 rows); a sort by each key type through the
// header's sort request (baseline: std::stable_sort of the same (key, row) pairs, gathered from
// a vector); the print-out of 100,000 rows (baseline: the same texts and widths printed from
// vectors).
//
// Tree table (five columns; 1,000 nodes as 10 x 100, 1,000,000 as 1,000 x 1,000): one scroll step
// (baseline: the step at 1,000 nodes) and inserting a column (baseline: an empty std::string
// inserted into every row of a vector of rows).
//
// Targets: each sort of 1,000,000 rows within 2x of its baseline; every scroll step at 1,000,000
// within 2x of the step at 1,000.
#include "framework/UIManager.h"
#include "surface/GSurface.h"
#include "uicontrol/CNodeDataNumber.h"
#include "uicontrol/CNodeDataText.h"
#include "uicontrol/CTableViewUI.h"
#include "uicontrol/CTreeTableViewUI.h"

#include "BenchHosted.h"
#include "BenchRatio.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// The size of the hosted view, handed to BenchHosted through Hosted.
constexpr int kWidth = 1280, kHeight = 800;

size_t HeapInUse()
{
    struct mallinfo2 info = mallinfo2();
    // In glibc's mallinfo2, uordblks is the bytes allocated from the arenas and hblkhd the bytes
    // in separately mapped blocks, so large allocations count too.
    return info.uordblks + info.hblkhd;
}

// The cells of row i: deterministic pseudo-random keys with repeats.
int64_t IntOf(int i) { return int64_t((uint64_t(i) * 2654435761u) % 1000003u); }
// Dividing by 7 gives the keys fractions. The modulus bounds the keys, so at 1,000,000 rows many
// of them must repeat.
double NumberOf(int i) { return double((uint64_t(i) * 40503u) % 99991u) / 7.0; }
// In the baseline, text keys compare as std::strings, so "item 10" sorts before "item 9".
std::string TextOf(int i) { return "item " + std::to_string((uint64_t(i) * 7919u) % 1000033u); }

std::shared_ptr<TableHeaderNodeCell> Column(const char* title)
{
    // Each column is a text header cell with SizeMode_Fill; the same call builds the table's three
    // columns and the tree's five.
    return std::make_shared<TableHeaderNodeCell>(std::make_shared<CNodeDataText>(TnStringA(title)), 0, SizeMode_Fill, 0x25);
}

// The views all have a title row of 30 px.
template <class Control>
struct Hosted : BenchHosted<Control, kWidth, kHeight> {
    // This runs after BenchHosted's constructor, so control is already made when the title height
    // is set.
    Hosted() { this->control->SetTitleHeight(30); }
};

// [SECTION] Table

void AddRow(CTableViewUI& table, int i)
{
    // This fills cells 0 to 2 of the new row, so the table must already hold its three columns;
    // Table's constructor appends them before any row.
    TableRow* row = table.AppendRow("");
    row->GetCellObject(0)->SetNodeData(std::make_shared<CNodeDataInt>(int(IntOf(i))));
    row->GetCellObject(1)->SetNodeData(std::make_shared<CNodeDataDouble>(NumberOf(i)));
    row->GetCellObject(2)->SetNodeData(std::make_shared<CNodeDataText>(TnStringA(TextOf(i).c_str())));
}

struct Table : Hosted<CTableViewUI> {
    // A raw pointer for the benchmarks to use; the control stays owned by control.
    CTableViewUI* table = control.get();
    explicit Table(int rows, bool customEveryTenth = false)
    {
        for (const char* title : {"integer", "number", "text"})
            table->AppendColumn(Column(title));
        for (int i = 0; i < rows; ++i) {
            AddRow(*table, i);
            // With customEveryTenth, rows 0, 10, 20 and so on get 40 px, so 1,000 rows hold 100
            // custom heights.
            if (customEveryTenth && i % 10 == 0)
                table->GetRow(i)->SetRowHeightCustom(40);
        }
        // Layout and a first paint happen before any timing, so the first Step does not pay for
        // them.
        table->OnControlSize();
        Paint();
    }
};

struct VectorRows {
    std::vector<std::vector<std::string>> rows;
    explicit VectorRows(int count)
    {
        rows.reserve(size_t(count));
        // The same cell values as AddRow, held as strings; to_string of a double prints six
        // decimals.
        for (int i = 0; i < count; ++i)
            rows.push_back({std::to_string(IntOf(i)), std::to_string(NumberOf(i)), TextOf(i)});
    }
};

void TableFill(benchmark::State& state)
{
    const int count = int(state.range(0));
    size_t heap = 0;
    for (auto _ : state) {
        // Building the empty table and its columns is untimed. Only the appends below are timed
        // and measured for heap.
        state.PauseTiming();
        auto* table = new Table(0);
        const size_t before = HeapInUse();
        state.ResumeTiming();
        for (int i = 0; i < count; ++i)
            AddRow(*table->table, i);
        state.PauseTiming();
        // With Iterations(1), this is the heap growth of one fill of count rows.
        heap = HeapInUse() - before;
        delete table;
        state.ResumeTiming();
    }
    state.counters["heap_per_row"] = double(heap) / count;
    // An iteration-invariant rate, inverted: count times iterations over the time, flipped, reads
    // as seconds per row, so 1,000,000 rows in 2 s shows 2 us.
    state.counters["per_row"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void TableFillVector(benchmark::State& state)
{
    const int count = int(state.range(0));
    size_t heap = 0;
    for (auto _ : state) {
        // The heap is counted from before the rows are built, so the vectors and strings all
        // count; short strings can fit inside std::string without any heap.
        const size_t before = HeapInUse();
        VectorRows rows(count);
        state.PauseTiming();
        heap = HeapInUse() - before;
        state.ResumeTiming();
        // DoNotOptimize keeps the built rows from being optimised away.
        benchmark::DoNotOptimize(rows.rows.data());
    }
    state.counters["heap_per_row"] = double(heap) / count;
}

void TableScrollStep(benchmark::State& state)
{
    // The table is built outside the timing, and each iteration is one Step on that same table.
    Table table(int(state.range(0)));
    for (auto _ : state)
        table.Step();
}

void TableScrollStepAt1000(benchmark::State& state)
{
    // Always 1,000 rows whatever the argument, so every size is set against the same step.
    Table table(1000);
    for (auto _ : state)
        table.Step();
}

void TableScrollStepCustom(benchmark::State& state)
{
    // The same step with every tenth row 40 px high.
    Table table(int(state.range(0)), true);
    for (auto _ : state)
        table.Step();
}

void TableScrollStepCustomAt1000(benchmark::State& state)
{
    Table table(1000, true);
    for (auto _ : state)
        table.Step();
}

// range(1): the key type, also the column.
void TableSort(benchmark::State& state)
{
    Table table(int(state.range(0)));
    // int(type) is passed as the column, so DataType_Int, DataType_Number and DataType_Text must
    // equal the indices of the integer, number and text columns.
    const DataType type = DataType(state.range(1));
    // Warm, as the baseline's buffers are: the first sort makes the table's key buffers.
    table.table->OnSortColum(int(type), OrderBy_Descending, type, 0);
    bool ascending = true;
    for (auto _ : state) {
        // Alternating the direction makes each timed sort reverse the previous order, instead of
        // sorting rows that are already in the requested order.
        table.table->OnSortColum(int(type), ascending ? OrderBy_Ascending : OrderBy_Descending, type, 0);
        ascending = !ascending;
    }
    benchmark::DoNotOptimize(table.table->GetTableRow(0));
}

template <class Key>
void StableSortPairs(benchmark::State& state, const std::vector<Key>& keys)
{
    std::vector<std::pair<Key, int>> pairs;
    for (auto _ : state) {
        pairs.clear();
        pairs.reserve(keys.size());
        // The pairs are rebuilt inside the timing, as the table must gather its keys too. The
        // comparison looks only at the key, so equal keys keep their row order.
        for (size_t i = 0; i < keys.size(); ++i)
            pairs.emplace_back(keys[i], int(i));
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const std::pair<Key, int>& a, const std::pair<Key, int>& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(pairs.data());
    }
}

void TableSortBaseline(benchmark::State& state)
{
    const int count = int(state.range(0));
    // range(1) picks the key type; default takes the text keys.
    switch (state.range(1)) {
    case DataType_Int: {
        std::vector<int64_t> keys;
        for (int i = 0; i < count; ++i)
            keys.push_back(IntOf(i));
        StableSortPairs(state, keys);
        break;
    }
    case DataType_Number: {
        std::vector<double> keys;
        for (int i = 0; i < count; ++i)
            keys.push_back(NumberOf(i));
        StableSortPairs(state, keys);
        break;
    }
    default: {
        std::vector<std::string> keys;
        for (int i = 0; i < count; ++i)
            keys.push_back(TextOf(i));
        StableSortPairs(state, keys);
        break;
    }
    }
}

void TablePrint(benchmark::State& state)
{
    Table table(int(state.range(0)));
    // /dev/null takes the output, so the time is the formatting and the write calls, not the disk.
    FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state)
        table.table->PrintToFile(sink, "");
    std::fclose(sink);
}

void TablePrintVector(benchmark::State& state)
{
    const int count = int(state.range(0));
    VectorRows rows(count);
    const std::vector<std::string> titles{"integer", "number", "text"};
    FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        // Every column is at least 10 wide, then widened to fit its title and its longest cell.
        std::vector<size_t> widths(3, 10);
        for (size_t j = 0; j < 3; ++j) {
            widths[j] = std::max(widths[j], titles[j].size());
            for (const auto& row : rows.rows)
                widths[j] = std::max(widths[j], row[j].size());
        }
        // The width of the row-number column: 100,000 rows give 6 digits.
        const int digits = int(std::to_string(count).size());
        std::fprintf(sink, "%s%s(%s):size=%d\n", "", "CTableViewUI", "view", count);
        std::fprintf(sink, "%*s ", digits, "No");
        for (size_t j = 0; j < 3; ++j)
            std::fprintf(sink, "%-*s ", int(widths[j]), titles[j].c_str());
        std::fputs("\n", sink);
        for (int i = 0; i < count; ++i) {
            std::fprintf(sink, "%*d ", digits, i + 1);
            for (size_t j = 0; j < 3; ++j)
                std::fprintf(sink, "%-*s ", int(widths[j]), rows.rows[size_t(i)][j].c_str());
            std::fputs("\n", sink);
        }
        // The output is flushed every iteration, so the buffered text is written within the
        // timing.
        std::fflush(sink);
    }
    std::fclose(sink);
}

// [SECTION] Tree table

struct TreeTable : Hosted<CTreeTableViewUI> {
    CTreeTableViewUI* tree = control.get();
    explicit TreeTable(int fanTop, int fanLeaf)
    {
        for (const char* title : {"name", "a", "b", "c", "d"})
            tree->AppendColumn(Column(title));
        std::shared_ptr<CNodeData> text = std::make_shared<CNodeDataText>(TnStringA("value"));
        // Each node goes after its parent's last child. InsertTreeItem supplies the first cell and
        // four more follow, five in all for the five columns, and every cell shares the one text
        // object.
        auto add = [&](CTreeModelNode* parent) {
            CTreeModelNode* node = tree->InsertTreeItem(parent, parent->LastChild(), std::make_shared<CNodeSpanCell>(text));
            for (int c = 1; c < 5; ++c)
                node->RowCells().AppendDataCell(std::make_shared<CNodeSpanCell>(text));
            return node;
        };
        // fanTop top nodes, each with fanLeaf children: 10 and 99 give 10 x (1 + 99) = 1,000
        // nodes.
        for (int i = 0; i < fanTop; ++i) {
            CTreeModelNode* top = add(tree->RootNode());
            for (int j = 0; j < fanLeaf; ++j)
                add(top);
        }
        tree->OnControlSize();
        Paint();
    }
};

void TreeTableScrollStep(benchmark::State& state)
{
    TreeTable tree(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        tree.Step();
}

void TreeTableScrollStepAt1000(benchmark::State& state)
{
    // Always 1,000 nodes, so both tree shapes are set against the same step.
    TreeTable tree(10, 99);
    for (auto _ : state)
        tree.Step();
}

void TreeTableColumnInsert(benchmark::State& state)
{
    TreeTable tree(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        // Only the insertion is timed. Removing the column untimed returns the tree to five
        // columns for the next iteration.
        tree.tree->InsertColumn(1, Column("new"));
        state.PauseTiming();
        tree.tree->RemoveColum(1);
        state.ResumeTiming();
    }
}

void TreeTableColumnInsertVector(benchmark::State& state)
{
    // The same node count as the tree: 1,000 x (999 + 1) = 1,000,000 rows of five strings.
    const size_t nodes = size_t(state.range(0)) * size_t(state.range(1) + 1);
    std::vector<std::vector<std::string>> rows(nodes, std::vector<std::string>(5, "value"));
    for (auto _ : state) {
        // Inserting at position 1 moves the four strings after it in every row; the erase below
        // undoes this untimed.
        for (auto& row : rows)
            row.insert(row.begin() + 1, std::string());
        state.PauseTiming();
        for (auto& row : rows)
            row.erase(row.begin() + 1);
        state.ResumeTiming();
    }
}

void TableSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
}

void SortSizes(benchmark::internal::Benchmark* b)
{
    for (int type : {DataType_Int, DataType_Number, DataType_Text})
        for (int count : {1000, 100000, 1000000})
            b->Args({count, type});
    b->Unit(benchmark::kMillisecond);
}

// 1,000 nodes as 10 x (1 + 99), 1,000,000 as 1,000 x (1 + 999).
void TreeShapes(benchmark::internal::Benchmark* b)
{
    // range(0) is the number of top nodes and range(1) the children of each.
    b->Args({10, 99})->Args({1000, 999})->Unit(benchmark::kMicrosecond);
}

}  // namespace

// The fills run once, since each builds up to 1,000,000 rows and the heap figure is read from that
// one run; the prints and column inserts are capped at three iterations.
BENCHMARK(TableFill)->Apply(TableSizes)->Iterations(1);
BENCHMARK(TableFillVector)->Apply(TableSizes)->Iterations(1);
BENCHMARK(TableScrollStep)->Apply(TableSizes);
BENCHMARK(TableScrollStepAt1000)->Apply(TableSizes);
BENCHMARK(TableScrollStepCustom)->Apply(TableSizes);
BENCHMARK(TableScrollStepCustomAt1000)->Apply(TableSizes);
BENCHMARK(TableSort)->Apply(SortSizes);
BENCHMARK(TableSortBaseline)->Apply(SortSizes);
BENCHMARK(TablePrint)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TablePrintVector)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TreeTableScrollStep)->Apply(TreeShapes);
BENCHMARK(TreeTableScrollStepAt1000)->Apply(TreeShapes);
BENCHMARK(TreeTableColumnInsert)->Apply(TreeShapes)->Iterations(3);
BENCHMARK(TreeTableColumnInsertVector)->Apply(TreeShapes)->Iterations(3);
TNC_BENCH_RATIO(TableFill, TableFillVector);
TNC_BENCH_RATIO(TableScrollStep, TableScrollStepAt1000);
TNC_BENCH_RATIO(TableScrollStepCustom, TableScrollStepCustomAt1000);
TNC_BENCH_RATIO(TableSort, TableSortBaseline);
TNC_BENCH_RATIO(TablePrint, TablePrintVector);
TNC_BENCH_RATIO(TreeTableScrollStep, TreeTableScrollStepAt1000);
TNC_BENCH_RATIO(TreeTableColumnInsert, TreeTableColumnInsertVector);
TNC_BENCH_RATIO_MAIN()
