// The list box and the tree list at 1,000 and 1,000,000 entries.
//
// List box (one column, rows of 30, a 300 x 600 view): filling it (baseline: the texts pushed
// into a std::vector<std::string>), one scroll step with its re-layout and paint (baseline: the
// same step at 1,000 items), and a commit with every other item checked (baseline: the checked
// texts of a vector handed to the same sink).
//
// Tree list (all expanded; shapes 10 x 100, 1,000 x 1,000 and 100 x 100 x 100): building it
// (baseline: parent indices and child lists in std::vectors), one scroll step (baseline: the
// step on the 10 x 100 tree), renumbering after one node was collapsed or expanded and setting
// the check state of the whole tree (baseline for both: a pre-order walk over the vectors that
// numbers, or sets the state of, the same nodes), and a toggle followed by a paint, which also
// measures every shown row's width for the horizontal extent.
//
// Targets: a scroll step at 1,000,000 within 2x of the step at 1,000 for both controls;
// renumbering and checking within 2x of the baseline walk.
#include "framework/UIManager.h"
#include "surface/GSurface.h"
#include "uicontrol/CListBoxUI.h"
#include "uicontrol/CNodeDataText.h"
#include "uicontrol/CTreeListUI.h"

#include "BenchHosted.h"
#include "BenchRatio.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

constexpr int kWidth = 300, kHeight = 600;

template <class Control>
using Hosted = BenchHosted<Control, kWidth, kHeight>;

std::string ItemText(int i) { return "item " + std::to_string(i); }

// [SECTION] List box

struct CountingSink : ICommitTarget {
    size_t bytes = 0;
    void OnSummitTarget(FourCode code, const char* text) override { bytes += code.code + (text ? std::strlen(text) : 0); }
};

struct List : Hosted<CListBoxUI> {
    CListBoxUI* list = control.get();

    explicit List(int count)
    {
        for (int i = 0; i < count; ++i)
            list->AddItem(std::make_shared<CNodeDataText>(TnStringA(ItemText(i).c_str())), nullptr);
        Paint();
    }
};

void ListFill(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        CListBoxUI list;
        for (int i = 0; i < count; ++i)
            list.AddItem(std::make_shared<CNodeDataText>(TnStringA(ItemText(i).c_str())), nullptr);
        benchmark::DoNotOptimize(list.GetCounts());
    }
}

void ListFillVector(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        std::vector<std::string> items;
        for (int i = 0; i < count; ++i)
            items.push_back(ItemText(i));
        benchmark::DoNotOptimize(items.data());
    }
}

void ListScrollStep(benchmark::State& state)
{
    List list(int(state.range(0)));
    for (auto _ : state)
        list.Step();
}

void ListScrollStepAt1000(benchmark::State& state)
{
    List list(1000);
    for (auto _ : state)
        list.Step();
}

void ListCommitHalfChecked(benchmark::State& state)
{
    List list(int(state.range(0)));
    CountingSink sink;
    list.list->SetCommitTarget(&sink);
    list.list->ShowMultiCheckBox(true);
    for (int i = 0; i < list.list->GetCounts(); i += 2)
        list.list->SetCheckedState(i, SelectState_Checked);
    for (auto _ : state)
        list.list->DoCommitText();
    benchmark::DoNotOptimize(sink.bytes);
}

void ListCommitVector(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<std::string> items;
    std::vector<char> checked;
    for (int i = 0; i < count; ++i) {
        items.push_back(ItemText(i));
        checked.push_back(i % 2 == 0);
    }
    CountingSink sink;
    ICommitTarget* target = &sink;
    for (auto _ : state) {
        target->OnSummitTarget(COMMIT_CLEAR, nullptr);
        for (size_t i = 0; i < items.size(); ++i)
            if (checked[i])
                target->OnSummitTarget(COMMIT_ITEM, items[i].c_str());
    }
    benchmark::DoNotOptimize(sink.bytes);
}

// [SECTION] Tree list

// Fan-out per level (0 ends the shape).
std::vector<int> Shape(const benchmark::State& state)
{
    std::vector<int> shape;
    for (int i = 0; i < 3 && state.range(i) > 0; ++i)
        shape.push_back(int(state.range(i)));
    return shape;
}

// The nodes share one content: what is measured is the tree, not a million texts.
struct Tree : Hosted<CTreeListUI> {
    CTreeListUI* tree = control.get();
    std::shared_ptr<CNodeData> text = std::make_shared<CNodeDataText>(TnStringA("node"));

    explicit Tree(const std::vector<int>& shape)
    {
        Build(shape);
        Paint();
    }
    void Build(const std::vector<int>& shape)
    {
        std::vector<CTreeModelNode*> level{tree->RootNode()}, next;
        for (int fan : shape) {
            next.clear();
            for (CTreeModelNode* parent : level)
                for (int i = 0; i < fan; ++i)
                    next.push_back(tree->InsertTreeItem(parent, parent->LastChild(), std::make_shared<CNodeSpanCell>(text)));
            level.swap(next);
        }
    }
};

// The baseline tree: parent indices and child lists, walked in pre-order with a stack.
struct VectorTree {
    std::vector<int> parent;
    std::vector<std::vector<int>> children;
    std::vector<int> row;
    std::vector<char> collapsed;
    std::vector<int> state;
    std::vector<int> stack;

    explicit VectorTree(const std::vector<int>& shape)
    {
        parent.push_back(-1);
        children.emplace_back();
        std::vector<int> level{0}, next;
        for (int fan : shape) {
            next.clear();
            for (int p : level)
                for (int i = 0; i < fan; ++i) {
                    const int id = int(parent.size());
                    parent.push_back(p);
                    children.emplace_back();
                    children[size_t(p)].push_back(id);
                    next.push_back(id);
                }
            level.swap(next);
        }
        row.assign(parent.size(), -1);
        collapsed.assign(parent.size(), 0);
        state.assign(parent.size(), 2);
    }
    template <class Visit>
    void Walk(bool intoCollapsed, Visit visit)
    {
        stack.assign(children[0].rbegin(), children[0].rend());
        while (!stack.empty()) {
            const int node = stack.back();
            stack.pop_back();
            visit(node);
            if (intoCollapsed || !collapsed[size_t(node)])
                stack.insert(stack.end(), children[size_t(node)].rbegin(), children[size_t(node)].rend());
        }
    }
    int Number()
    {
        int counter = 0;
        Walk(false, [&](int node) { row[size_t(node)] = counter++; });
        return counter;
    }
};

void TreeBuild(benchmark::State& state)
{
    const std::vector<int> shape = Shape(state);
    for (auto _ : state) {
        state.PauseTiming();
        Tree* tree = new Tree(std::vector<int>{});
        state.ResumeTiming();
        tree->Build(shape);
        state.PauseTiming();
        delete tree;
        state.ResumeTiming();
    }
}

void TreeBuildVector(benchmark::State& state)
{
    const std::vector<int> shape = Shape(state);
    for (auto _ : state) {
        VectorTree tree(shape);
        benchmark::DoNotOptimize(tree.parent.data());
    }
}

void TreeScrollStep(benchmark::State& state)
{
    Tree tree(Shape(state));
    for (auto _ : state)
        tree.Step();
}

void TreeScrollStepAt1000(benchmark::State& state)
{
    Tree tree(std::vector<int>{10, 100});
    for (auto _ : state)
        tree.Step();
}

// Collapsing and expanding the first top-level node in turn, then numbering the rows.
void TreeToggleRenumber(benchmark::State& state)
{
    Tree tree(Shape(state));
    CTreeModelNode* first = tree.tree->RootNode()->FirstChild();
    int collapsed = 0;
    for (auto _ : state) {
        collapsed = !collapsed;
        tree.tree->Expand(first, collapsed);
        tree.tree->EnsureNumbering();
    }
}

void TreeToggleRenumberVector(benchmark::State& state)
{
    VectorTree tree(Shape(state));
    for (auto _ : state) {
        tree.collapsed[1] = !tree.collapsed[1];
        benchmark::DoNotOptimize(tree.Number());
    }
}

void TreeTogglePaint(benchmark::State& state)
{
    Tree tree(Shape(state));
    CTreeModelNode* first = tree.tree->RootNode()->FirstChild();
    int collapsed = 0;
    for (auto _ : state) {
        collapsed = !collapsed;
        tree.tree->Expand(first, collapsed);
        tree.Paint();
    }
}

void TreeCheckRoot(benchmark::State& state)
{
    Tree tree(Shape(state));
    SelectState next = SelectState_Checked;
    for (auto _ : state) {
        tree.tree->SetChildItemCheckState(tree.tree->RootNode(), next);
        next = next == SelectState_Checked ? SelectState_Unchecked : SelectState_Checked;
    }
}

void TreeCheckRootVector(benchmark::State& state)
{
    VectorTree tree(Shape(state));
    int next = 1;
    for (auto _ : state) {
        tree.state[0] = next;
        tree.Walk(true, [&](int node) { tree.state[size_t(node)] = next; });
        next = next == 1 ? 2 : 1;
    }
    benchmark::DoNotOptimize(tree.state.data());
}

void ListSizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond); }

void TreeShapes(benchmark::internal::Benchmark* b)
{
    b->Args({10, 100, 0})->Args({1000, 1000, 0})->Args({100, 100, 100})->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(ListFill)->Apply(ListSizes)->Iterations(3);
BENCHMARK(ListFillVector)->Apply(ListSizes)->Iterations(3);
BENCHMARK(ListScrollStep)->Apply(ListSizes);
BENCHMARK(ListScrollStepAt1000)->Apply(ListSizes);
BENCHMARK(ListCommitHalfChecked)->Apply(ListSizes);
BENCHMARK(ListCommitVector)->Apply(ListSizes);
BENCHMARK(TreeBuild)->Apply(TreeShapes)->Iterations(3);
BENCHMARK(TreeBuildVector)->Apply(TreeShapes)->Iterations(3);
BENCHMARK(TreeScrollStep)->Apply(TreeShapes);
BENCHMARK(TreeScrollStepAt1000)->Apply(TreeShapes);
BENCHMARK(TreeToggleRenumber)->Apply(TreeShapes);
BENCHMARK(TreeToggleRenumberVector)->Apply(TreeShapes);
BENCHMARK(TreeTogglePaint)->Apply(TreeShapes);
BENCHMARK(TreeCheckRoot)->Apply(TreeShapes);
BENCHMARK(TreeCheckRootVector)->Apply(TreeShapes);
TNC_BENCH_RATIO(ListFill, ListFillVector);
TNC_BENCH_RATIO(ListScrollStep, ListScrollStepAt1000);
TNC_BENCH_RATIO(ListCommitHalfChecked, ListCommitVector);
TNC_BENCH_RATIO(TreeBuild, TreeBuildVector);
TNC_BENCH_RATIO(TreeScrollStep, TreeScrollStepAt1000);
TNC_BENCH_RATIO(TreeToggleRenumber, TreeToggleRenumberVector);
TNC_BENCH_RATIO(TreeCheckRoot, TreeCheckRootVector);
TNC_BENCH_RATIO_MAIN()
