// Painting and hit testing a control tree. A 1920 x 1080 BGRA window holds a balanced tree of
// controls (four children per control) with backgrounds, rounded corners, borders and, on every
// tenth leaf, a shadow. Measured: a full frame, and the repaint of one leaf's rectangle, which the
// dirty-rectangle culling should bring under 2 % of the full frame; and the manager's hit test of
// a point, whose cost at 5,000 controls should stay within 2x of its cost at 50, since a balanced
// tree only adds levels (a sweep over every leaf, and a pointer's path). Rows are paired with the
// full frame and with the 50-control tree. A last pair paints an 800 x 600 window whose roots are
// many small top-level controls without a background (as `<Control repeat="N"/>` at the root
// gives), so the cost is the walk over the roots: its baseline paints 1,000 such roots N / 1,000
// times, so a ratio of 1 is linear in the root count; the same window with its roots hidden
// gives the cost of skipping one ("per_root", seconds).
#include "framework/UIManager.h"
#include "surface/GSurface.h"
#include "uicontrol/CControlUI.h"

#include "BenchRatio.h"

#include <memory>
#include <vector>

using namespace TNC;

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kFanOut = 4;

struct Tree {
    UIManager manager;
    std::vector<std::unique_ptr<CControlUI>> controls;
    std::vector<CControlUI*> leaves;

    explicit Tree(int count)
    {
        Add(nullptr, RECT{0, 0, kWidth, kHeight}, count);
    }

    // Splits rect among kFanOut children (alternating rows and columns) until count is spent.
    void Add(CControlUI* parent, RECT rect, int count)
    {
        auto control = std::make_unique<CControlUI>();
        control->SetExternalOwner(true);
        CControlUI* c = control.get();
        c->Create(&manager, "", "", 0, parent ? Relative(rect, parent) : rect, parent, 0);
        COLORSTYLE back, border;
        back.normal = 0x00F0E0D0u + unsigned(controls.size() % 200);
        border.normal = 0x00404040u;
        c->SetControlColorsStyle(ColorSceneBack, back);
        c->SetControlColorsStyle(ColorSceneBorder, border);
        c->SetBorderShowTiming(ShowModel_Always);
        RoundRectRadius radius{4, 4, 4, 4, 4, 4, 4, 4};
        c->SetBorderRoundSize(radius);
        controls.push_back(std::move(control));
        const int rest = count - 1;
        if (rest <= 0) {
            leaves.push_back(c);
            if (leaves.size() % 10 == 0)
                c->GetShadowContain()->AddShadow(2, 2, 4, 4, 0, 0, GColor(0, 0, 0, 96), false, true);
            return;
        }
        const bool rows = (rect.right - rect.left) < (rect.bottom - rect.top);
        const int parts = rest < kFanOut ? rest : kFanOut;
        for (int i = 0; i < parts; ++i) {
            RECT part = rect;
            if (rows) {
                const int h = (rect.bottom - rect.top) / parts;
                part.top = rect.top + i * h + 1;
                part.bottom = part.top + h - 2;
            } else {
                const int w = (rect.right - rect.left) / parts;
                part.left = rect.left + i * w + 1;
                part.right = part.left + w - 2;
            }
            Add(c, part, rest / parts + (i < rest % parts ? 1 : 0));
        }
    }

    static RECT Relative(RECT rect, CControlUI* parent)
    {
        const RECT p = parent->GetControlRect();
        return RECT{rect.left - p.left, rect.top - p.top, rect.right - p.left, rect.bottom - p.top};
    }
};

struct Window {
    std::vector<unsigned char> pixels = std::vector<unsigned char>(size_t(kWidth) * kHeight * 4);
    GSurface surface{pixels.data(), kWidth, kHeight, kWidth * 4, 32, nullptr};
};

void FullFrame(benchmark::State& state)
{
    Tree tree(int(state.range(0)));
    Window window;
    RECT dirty{0, 0, kWidth, kHeight};
    for (auto _ : state)
        tree.manager.OnDrawControls(&window.surface, &dirty);
}

void OneControl(benchmark::State& state)
{
    Tree tree(int(state.range(0)));
    Window window;
    RECT dirty = tree.leaves[tree.leaves.size() / 2]->GetControlRect();
    for (auto _ : state)
        tree.manager.OnDrawControls(&window.surface, &dirty);
}

// The manager's hit test of each point in turn, round and round.
void TimeHitTests(benchmark::State& state, Tree& tree, const std::vector<POINT>& points)
{
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree.manager.HitTestControl(points[i]));
        i = i + 1 == points.size() ? 0 : i + 1;
    }
}

// The points are taken before timing: reading each leaf's rectangle inside the loop would time
// a cache miss of the bench's own at the larger sizes.
void HitTest(benchmark::State& state, int count)
{
    Tree tree(count);
    std::vector<POINT> points;
    for (CControlUI* leaf : tree.leaves) {
        const RECT r = leaf->GetControlRect();
        points.push_back(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    TimeHitTests(state, tree, points);
}

void HitTestTree(benchmark::State& state) { HitTest(state, int(state.range(0))); }
// The baseline: the same test at 50 controls whatever the row's argument.
void HitTestAt50(benchmark::State& state) { HitTest(state, 50); }

// The same test along a pointer's path: moves of a few pixels, row after row across the window,
// as mouse moves come. The sweep above visits every leaf in turn, so at 5,000 controls each pass
// cycles the whole tree through the first-level cache; along a path the controls near the
// pointer stay cached, and the cost is the walk itself.
void HitTestMoves(benchmark::State& state, int count)
{
    Tree tree(count);
    std::vector<POINT> points;
    for (int y = 2; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 3)
            points.push_back(POINT{(y / 7) % 2 ? kWidth - 1 - x : x, y});
    TimeHitTests(state, tree, points);
}

void HitTestPath(benchmark::State& state) { HitTestMoves(state, int(state.range(0))); }
void HitTestPathAt50(benchmark::State& state) { HitTestMoves(state, 50); }

struct Roots {
    UIManager manager;
    std::vector<std::unique_ptr<CControlUI>> controls;

    Roots(int count, bool visible)
    {
        for (int i = 0; i < count; ++i) {
            auto control = std::make_unique<CControlUI>();
            control->SetExternalOwner(true);
            // 4 x 4 tiles side by side across the window, then over one another.
            const int tile = i % (200 * 150), x = tile % 200 * 4, y = tile / 200 * 4;
            control->Create(&manager, "", "", 0, RECT{x, y, x + 4, y + 4}, nullptr, 0);
            if (!visible)
                control->ShowControl(false, false);
            controls.push_back(std::move(control));
        }
    }
};

void PaintRoots(benchmark::State& state, int count, int times, bool visible)
{
    Roots roots(count, visible);
    std::vector<unsigned char> pixels(size_t(800) * 600 * 4);
    GSurface surface{pixels.data(), 800, 600, 800 * 4, 32, nullptr};
    RECT dirty{0, 0, 800, 600};
    for (auto _ : state)
        for (int i = 0; i < times; ++i)
            roots.manager.OnDrawControls(&surface, &dirty);
    state.counters["per_root"] = benchmark::Counter(double(count) * times, benchmark::Counter::kIsIterationInvariantRate |
                                                                               benchmark::Counter::kInvert);
}

void ManyRoots(benchmark::State& state) { PaintRoots(state, int(state.range(0)), 1, true); }
void ManyRootsAt1000(benchmark::State& state) { PaintRoots(state, 1000, int(state.range(0) / 1000), true); }
void HiddenRoots(benchmark::State& state) { PaintRoots(state, int(state.range(0)), 1, false); }

}  // namespace

BENCHMARK(FullFrame)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneControl)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(HitTestTree)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kNanosecond);
BENCHMARK(HitTestAt50)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kNanosecond);
BENCHMARK(HitTestPath)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kNanosecond);
BENCHMARK(HitTestPathAt50)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kNanosecond);
BENCHMARK(ManyRoots)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ManyRootsAt1000)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(HiddenRoots)->Arg(1000)->Arg(50000)->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(OneControl, FullFrame);
TNC_BENCH_RATIO(ManyRoots, ManyRootsAt1000);
TNC_BENCH_RATIO(HitTestTree, HitTestAt50);
TNC_BENCH_RATIO(HitTestPath, HitTestPathAt50);
TNC_BENCH_RATIO_MAIN()
