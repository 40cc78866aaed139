// The layout engine: passes over flat boxes of 10 to 10,000 children that mix the four size modes
// with limits, full passes over nested trees, and the relayout after one leaf changes. Every
// figure is nanoseconds per child (per layout object placed) per pass. The baseline is the same
// engine at 100 children, in the same binary: a pass that grows linearly keeps the cost per child
// at 10,000 within 1.5x of it. A plain loop that hands every control its rectangle directly shows
// the floor of visiting a child at all. A window-shaped tree whose rows, cards and button rows
// take their heights from their content is laid out again as its window goes from 2,560 to 1,920
// pixels wide and back (500, 5,000 and 20,000 controls), counting the content measurements per
// box and the placements per control in a pass.
#include "framework/CLayoutBox.h"
#include "framework/CLayoutControl.h"

#include "tests/support/FakeLayoutControl.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

constexpr int kDepth = 6;
constexpr int kFanOut = 6;

// Every fourth child is fixed, percent (1 % of the row, held to its maximum), adaptive or fill;
// every other fill child has a maximum below the share, so two clamping rounds run each pass.
struct FlatBox {
    explicit FlatBox(int n) : box(LayoutBox_Horizontal), controls(n)
    {
        for (int i = 0; i < n; ++i) {
            FakeLayoutControl& control = controls[i];
            control.adaptWidth = 4;
            switch (i % 4) {
            case 0: box.AddLayoutCtrl(&control, 3, 0, SizeMode_Fixed, SizeMode_Fill); break;
            case 1: {
                CLayoutControl* item = box.AddLayoutCtrl(&control, 1, 80, SizeMode_Percent, SizeMode_Percent);
                item->SetWidthMin(SizeValue(SizeMode_Fixed, 2));
                item->SetWidthMax(SizeValue(SizeMode_Fixed, 4));
                break;
            }
            case 2: box.AddLayoutCtrl(&control, 1, 0, SizeMode_Adapt, SizeMode_Adapt); break;
            default: {
                CLayoutControl* item = box.AddLayoutCtrl(&control, 0, 0, SizeMode_Fill, SizeMode_Fill);
                if (i % 8 == 3)
                    item->SetWidthMax(SizeValue(SizeMode_Fixed, 5));
                break;
            }
            }
        }
        box.OnLayoutMessageProc(UIMSG_LAYOUT_INTERVAL, 1, 0);
    }

    CLayoutBox box;
    std::vector<FakeLayoutControl> controls;
};

int Width(int n) { return n * 12; }

void FlatPass(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    FlatBox flat(n);
    for (auto _ : state) {
        flat.box.Layout(0, 0, Width(n), 40, 0);
        benchmark::DoNotOptimize(flat.controls.back().placed);
    }
    state.counters["children"] = n;
}

// The floor: each control handed a precomputed rectangle through the same virtual call.
void DirectPlacement(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    std::vector<FakeLayoutControl> controls(n);
    std::vector<IControlUI*> faces;
    for (FakeLayoutControl& control : controls)
        faces.push_back(&control);
    for (auto _ : state) {
        int x = 0;
        for (IControlUI* face : faces) {
            face->Layout(x, 0, 10, 40, 0);
            x += 11;
        }
        benchmark::DoNotOptimize(controls.back().placed);
    }
    state.counters["children"] = n;
}

// Boxes alternate direction by level; the deepest boxes hold fake controls, half fixed, half fill.
struct Tree {
    explicit Tree(int depth) { Grow(root, depth, 0); }

    void Grow(CLayoutBox& box, int depth, int level)
    {
        ++objects;
        if (level + 1 == depth) {
            for (int i = 0; i < kFanOut; ++i) {
                leaves.push_back(std::make_unique<FakeLayoutControl>());
                CLayoutControl* item = box.AddLayoutCtrl(leaves.back().get(), 8, 0, i % 2 ? SizeMode_Fill : SizeMode_Fixed,
                                                         SizeMode_Fill);
                items.push_back(item);
                ++objects;
            }
            return;
        }
        for (int i = 0; i < kFanOut; ++i) {
            CLayoutBox* child = level % 2 ? box.AddVerLayout(0, 0, SizeMode_Fill, SizeMode_Fill)
                                          : box.AddHorLayout(0, 0, SizeMode_Fill, SizeMode_Fill);
            Grow(*child, depth, level + 1);
        }
    }

    int Touched() const
    {
        int count = 0;
        for (const auto& leaf : leaves)
            count += leaf->layoutCount;
        return count;
    }

    CLayoutBox root;
    std::vector<std::unique_ptr<FakeLayoutControl>> leaves;
    std::vector<CLayoutControl*> items;
    int objects = 0;
};

int TreeExtent() { return 40000; }

void TreePass(benchmark::State& state)
{
    Tree tree(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tree.root.Layout(0, 0, TreeExtent(), TreeExtent(), 0);
        benchmark::DoNotOptimize(tree.leaves.back()->placed);
    }
    state.counters["children"] = tree.objects;
}

// One leaf gets a new fixed size and rebuilds with force: its own box lays out again.
void RelayoutFixedLeaf(benchmark::State& state)
{
    Tree tree(kDepth);
    tree.root.Layout(0, 0, TreeExtent(), TreeExtent(), 0);
    CLayoutControl* leaf = tree.items[tree.items.size() / 2];
    int before = tree.Touched();
    int width = 8;
    for (auto _ : state) {
        width = width == 8 ? 9 : 8;
        leaf->SetLayoutInfo(width, 0, SizeMode_Fixed, SizeMode_Fill);
        leaf->RebuildLayout(true);
    }
    state.counters["children"] = tree.objects;
    state.counters["touched"] = double(tree.Touched() - before) / double(state.iterations());
}

// One adaptive leaf's content changes: every box above it answers adaptive, so the walk reaches
// the root and the whole tree is laid out again.
void RelayoutAdaptiveLeaf(benchmark::State& state)
{
    Tree tree(kDepth);
    CLayoutControl* leaf = tree.items[tree.items.size() / 2];
    leaf->SetLayoutInfo(0, 0, SizeMode_Adapt, SizeMode_Fill);
    FakeLayoutControl* control = tree.leaves[tree.items.size() / 2].get();
    tree.root.Layout(0, 0, TreeExtent(), TreeExtent(), 0);
    int before = tree.Touched();
    for (auto _ : state) {
        control->adaptWidth = control->adaptWidth == 5 ? 6 : 5;
        leaf->RebuildLayout(false);
    }
    state.counters["children"] = tree.objects;
    state.counters["touched"] = double(tree.Touched() - before) / double(state.iterations());
}

// A control whose measured size, as the base control's text sizes, does not depend on what it
// is asked with.
struct FixedAnswerControl : FakeLayoutControl {
    int LayoutAdaptWidth(int height) override
    {
        CLayoutBase::AnswerIgnoresArgument();
        return FakeLayoutControl::LayoutAdaptWidth(height);
    }
    int LayoutAdaptHeight(int width) override
    {
        CLayoutBase::AnswerIgnoresArgument();
        return FakeLayoutControl::LayoutAdaptHeight(width);
    }
};

// Rows of five cards; a card is a column of a title, a text and a row of three buttons, all
// measured: the rows, cards and button rows are adaptive in height.
struct AdaptiveWindow {
    explicit AdaptiveWindow(int count) : root(LayoutBox_Vertical)
    {
        while (int(controls.size()) + 5 <= count) {
            CLayoutBox* row = root.AddHorLayout(0, 0, SizeMode_Fill, SizeMode_Adapt);
            row->OnLayoutMessageProc(UIMSG_LAYOUT_INTERVAL, 8, 0);
            ++boxes;
            for (int card = 0; card < 5 && int(controls.size()) + 5 <= count; ++card) {
                CLayoutBox* column = row->AddVerLayout(0, 0, SizeMode_Fill, SizeMode_Adapt);
                column->SetPadding(8, 8, 8, 8);
                Add(column, 0, SizeMode_Fill, 18);
                Add(column, 0, SizeMode_Fill, 34);
                CLayoutBox* buttons = column->AddHorLayout(0, 0, SizeMode_Fill, SizeMode_Adapt);
                for (int b = 0; b < 3; ++b)
                    Add(buttons, 80, SizeMode_Fixed, 28);
                boxes += 2;
            }
        }
    }

    void Add(CLayoutBox* box, int width, SizeMode widthMode, int height)
    {
        controls.push_back(std::make_unique<FixedAnswerControl>());
        controls.back()->adaptHeight = height;
        box->AddLayoutCtrl(controls.back().get(), width, 0, widthMode, SizeMode_Adapt);
    }

    int Placements() const
    {
        int count = 0;
        for (const auto& control : controls)
            count += control->layoutCount;
        return count;
    }

    CLayoutBox root;
    std::vector<std::unique_ptr<FakeLayoutControl>> controls;
    int boxes = 1;
};

void Relayout(benchmark::State& state)
{
    AdaptiveWindow window(int(state.range(0)));
    window.root.Layout(0, 0, 1920, 40000, 0);
    const uint64_t measured = CLayoutBox::MeasurementsOnThread();
    const int placed = window.Placements();
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        window.root.Layout(0, 0, wide ? 2560 : 1920, 40000, 0);
    }
    const double passes = double(state.iterations());
    state.counters["children"] = double(window.controls.size());
    state.counters["measures_per_box"] = double(CLayoutBox::MeasurementsOnThread() - measured) / passes / window.boxes;
    state.counters["moves_per_control"] = double(window.Placements() - placed) / passes / double(window.controls.size());
}

// Five repetitions each; the summary keeps the fastest, as other work on the machine only ever
// adds time.
BENCHMARK(FlatPass)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(DirectPlacement)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(TreePass)->Arg(4)->Arg(5)->Arg(kDepth)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(RelayoutFixedLeaf)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(RelayoutAdaptiveLeaf)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(Relayout)->Arg(500)->Arg(5000)->Arg(20000)->Repetitions(5)->Unit(benchmark::kNanosecond);

// Prints the usual table, then nanoseconds per child per pass, the relayout figures and the
// ratios, each from the fastest repetition.
class PerChildReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            Figure& figure = figures[name];
            double ns = run.GetAdjustedCPUTime();
            if (figure.ns == 0 || ns < figure.ns) {
                figure.ns = ns;
                figure.children = Counter(run, "children");
                figure.touched = Counter(run, "touched");
                figure.measures = Counter(run, "measures_per_box");
                figure.moves = Counter(run, "moves_per_control");
            }
        }
    }

    void Summary() const
    {
        std::printf("\nnanoseconds per child per pass\n");
        for (const auto& entry : figures) {
            if (entry.first.rfind("Relayout/", 0) == 0)
                std::printf("  %-24s %10.2f  (%.2f measurements a box, %.2f placements a control)\n",
                            entry.first.c_str(), entry.second.ns / entry.second.children, entry.second.measures,
                            entry.second.moves);
            else if (entry.second.touched == 0)
                std::printf("  %-24s %10.2f\n", entry.first.c_str(), entry.second.ns / entry.second.children);
        }
        std::printf("relayout after one leaf changes, tree of %.0f layouts\n", figures.count("RelayoutFixedLeaf") ? figures.at("RelayoutFixedLeaf").children : 0.0);
        for (const auto& entry : figures) {
            if (entry.second.touched > 0)
                std::printf("  %-24s %10.0f ns, %8.0f controls placed\n", entry.first.c_str(), entry.second.ns, entry.second.touched);
        }
        Ratio("FlatPass/10000", "FlatPass/100", "flat box, 10,000 vs 100 children (target <= 1.5)");
        Ratio("DirectPlacement/10000", "DirectPlacement/100", "direct placement, 10,000 vs 100");
        Ratio("FlatPass/10000", "DirectPlacement/10000", "flat box vs direct placement at 10,000");
        Ratio("TreePass/6", "TreePass/4", "nested tree, depth 6 vs depth 4");
        Ratio("Relayout/20000", "Relayout/5000", "re-layout, 20,000 vs 5,000 controls");
    }

private:
    struct Figure {
        double ns = 0;
        double children = 0;
        double touched = 0;
        double measures = 0;
        double moves = 0;
    };

    static double Counter(const Run& run, const char* name)
    {
        auto found = run.counters.find(name);
        return found == run.counters.end() ? 0.0 : found->second.value;
    }

    void Ratio(const char* a, const char* b, const char* label) const
    {
        auto x = figures.find(a), y = figures.find(b);
        if (x == figures.end() || y == figures.end() || y->second.ns == 0)
            return;
        double perChildA = x->second.ns / x->second.children, perChildB = y->second.ns / y->second.children;
        std::printf("ratio %-52s %6.2f\n", label, perChildA / perChildB);
    }

    std::map<std::string, Figure> figures;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    PerChildReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Summary();
    benchmark::Shutdown();
    return 0;
}
