// Building a window from a layout file. Generated layouts of 500, 5,000 and 20,000 controls,
// shaped like an application window (a header row, a sidebar, rows of framed cards holding a
// label, a check box and buttons, layout boxes nested six deep, some controls with background,
// border and radius), are loaded from bytes into a UI manager, laid out 1920 pixels wide, and their first
// 1920 x 1080 view is painted. Rows: each phase alone, the three together, and the baseline:
// raw rapidxml parsing the same bytes. Counters: time per control ("per_control", seconds)
// and the heap each phase keeps per control ("heap_per_control", bytes). The re-layout row takes
// the same window with the card rows, cards and button rows sized by their content and lays it
// out as the window goes from 2,560 to 1,920 pixels wide and back, counting content measurements
// per box ("measures_per_box") and moves per control ("moves_per_control") in a pass; its
// baseline is the floor of any pass over that tree: the controls visited in the same order, one
// field read of each.
#include "framework/CControlGC.h"
#include "framework/CLayoutBox.h"
#include "framework/UIManager.h"
#include "function/RapidXml.h"
#include "surface/GSurface.h"
#include "uicontrol/CControlUI.h"
#include "xmldesigner/XmlBuilder.h"

#include "BenchRatio.h"

#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {
int64_t g_moves = 0;  // controls of the generated windows that moved
}

// The containers of the generated window: a control with its own vertical box, measured by it.
class BenchBox : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(BenchBox)
    ILayout* BoxLayoutMgr() override { return &box; }
    int LayoutAdaptWidth(int height) override { return box.GetAdaptWidth(0, height); }
    int LayoutAdaptHeight(int width) override { return box.GetAdaptHeight(width, 0); }
    void OnControlSize() override
    {
        ++g_moves;
        CControlUI::OnControlSize();
    }
    CLayoutBox box{LayoutBox_Vertical};
};
UI_IMPLEMENT_RUNTIME_CLASS(BenchBox)

class BenchLeaf : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(BenchLeaf)
    void OnControlSize() override
    {
        ++g_moves;
        CControlUI::OnControlSize();
    }
};
UI_IMPLEMENT_RUNTIME_CLASS(BenchLeaf)

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// A card: six controls; the buttons sit six layout boxes deep (the body row, the content
// column, the card row, the card's column and row, the inner box's row).
const char kCard[] =
    "<Control Class='BenchBox' Style='card' layout='fill,fill'><VLayout padding='8,8,8,8' interval='4'>"
    "<Control Class='CControlUI' Name='label' layout='fill,20' text='Label'/>"
    "<HLayout interval='4'>"
    "<Control Class='CControlUI' Name='check' layout='20,20' border-colors='#606060' border-show='always'/>"
    "<Control Class='BenchBox' layout='fill,fill' round-radius='4' back-colors='#E0E8FF'><HLayout interval='6'>"
    "<Control Class='CControlUI' Name='ok' layout='80,28' back-colors='#4070E0' round-radius='6' text='OK'/>"
    "<Control Class='CControlUI' Name='cancel' layout='80,28' back-colors='#A0A0B0' round-radius='6' text='Cancel'/>"
    "</HLayout></Control></HLayout></VLayout></Control>";
constexpr int kCardControls = 6, kCardsPerRow = 5, kFrameControls = 20;

std::string AdaptiveCard()
{
    std::string card = kCard;
    auto replace = [&card](const std::string& from, const std::string& to) {
        for (size_t at = card.find(from); at != std::string::npos; at = card.find(from, at + to.size()))
            card.replace(at, from.size(), to);
    };
    replace("Style='card' layout='fill,fill'", "Style='card' layout='fill,adapt'");
    replace("<VLayout padding='8,8,8,8' interval='4'>", "<VLayout layout='fill,adapt' padding='8,8,8,8' interval='4'>");
    replace("<HLayout interval='4'>", "<HLayout layout='fill,adapt' interval='4'>");
    replace("<HLayout interval='6'>", "<HLayout layout='fill,adapt' interval='6'>");
    replace("layout='fill,fill' round-radius='4'", "layout='fill,adapt' round-radius='4'");
    replace("Class='CControlUI'", "Class='BenchLeaf'");
    return card;
}

int CountOf(const std::string& text, const char* what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The window's layout text with about `controls` controls; `made` receives the exact count.
// Adaptive: rows, cards and button rows take their heights from their content.
std::string MakeLayout(int controls, int& made, bool adaptive = false)
{
    std::string text = "<UI size='1920,1080'><Style id='card' back-colors='#FFFFFF' border-colors='#D0D0D8' "
                       "border-show='always' round-radius='6'/>"
                       "<Control Class='BenchBox' Name='window' layout='fill,fill' back-colors='#F4F4F8'>"
                       "<HLayout layout='fill,48' interval='8' padding='8,8,8,8'>";
    for (int i = 0; i < 6; ++i)
        text += "<Control Class='CControlUI' layout='120,fill' back-colors='#3050A0' round-radius='4'/>";
    text += "</HLayout><HLayout><Control Class='BenchBox' Name='sidebar' layout='220,fill' back-colors='#E8E8F0'>"
            "<VLayout interval='4' padding='6,6,6,6'>";
    for (int i = 0; i < 12; ++i)
        text += "<Control Class='CControlUI' layout='fill,28' back-colors='#D8D8E8'/>";
    text += "</VLayout></Control><VLayout interval='8' padding='8,8,8,8'>";
    const int rows = std::max(1, (controls - kFrameControls) / (kCardControls * kCardsPerRow));
    for (int row = 0; row < rows; ++row) {
        text += adaptive ? "<HLayout layout='fill,adapt' interval='8'>" : "<HLayout layout='fill,150' interval='8'>";
        for (int card = 0; card < kCardsPerRow; ++card)
            text += adaptive ? AdaptiveCard() : std::string(kCard);
        text += "</HLayout>";
    }
    text += "</VLayout></HLayout></Control></UI>";
    made = kFrameControls + rows * kCardsPerRow * kCardControls;
    return text;
}

size_t HeapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// One built window: its own control registry (which deletes the controls) and manager.
struct Window {
    explicit Window(const std::string& text)
    {
        InstallGCManager(registry.get());
        manager = std::make_unique<UIManager>();
        XmlBuilder builder;
        builder.LoadBuffer(text.c_str(), manager.get(), nullptr, nullptr, nullptr, 1);
    }
    ~Window()
    {
        manager.reset();
        registry.reset();
        InstallGCManager(nullptr);
    }
    // Flags 1: every control lays out its children again, also when it did not move.
    void Layout() { manager->LayoutBox()->Layout(0, 0, kWidth, kHeight, 1); }
    void Paint()
    {
        RECT view{0, 0, kWidth, kHeight};
        manager->OnDrawControls(&Canvas(), &view);
    }
    // One canvas for every window; the rows make it before they time anything.
    static GSurface& Canvas()
    {
        static std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
        static GSurface surface{pixels.data(), kWidth, kHeight, kWidth * 4, 32, nullptr};
        return surface;
    }

    std::unique_ptr<CControlGC> registry = std::make_unique<CControlGC>();
    std::unique_ptr<UIManager> manager;
};

void SetCounters(benchmark::State& state, int controls, size_t heap)
{
    state.counters["controls"] = controls;
    state.counters["per_control"] =
        benchmark::Counter(controls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["heap_per_control"] = double(heap) / controls;
}

void Load(benchmark::State& state)
{
    int controls = 0;
    const std::string text = MakeLayout(int(state.range(0)), controls);
    size_t heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = HeapInUse();
        state.ResumeTiming();
        auto window = std::make_unique<Window>(text);
        state.PauseTiming();
        heap = HeapInUse() - before;
        window.reset();
        state.ResumeTiming();
    }
    SetCounters(state, controls, heap);
}

void Layout(benchmark::State& state)
{
    int controls = 0;
    Window window(MakeLayout(int(state.range(0)), controls));
    const size_t before = HeapInUse();
    window.Layout();
    const size_t heap = HeapInUse() - before;
    for (auto _ : state)
        window.Layout();
    SetCounters(state, controls, heap);
}

void Paint(benchmark::State& state)
{
    int controls = 0;
    Window window(MakeLayout(int(state.range(0)), controls));
    window.Layout();
    Window::Canvas();
    const size_t before = HeapInUse();
    window.Paint();
    const size_t heap = HeapInUse() - before;
    for (auto _ : state)
        window.Paint();
    SetCounters(state, controls, heap);
}

// What a host waits for: the file's bytes to the first picture.
void LoadLayoutPaint(benchmark::State& state)
{
    int controls = 0;
    const std::string text = MakeLayout(int(state.range(0)), controls);
    size_t heap = 0;
    Window::Canvas();
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = HeapInUse();
        state.ResumeTiming();
        auto window = std::make_unique<Window>(text);
        window->Layout();
        window->Paint();
        state.PauseTiming();
        heap = HeapInUse() - before;
        window.reset();
        state.ResumeTiming();
    }
    SetCounters(state, controls, heap);
}

// One pass of the re-layout row, apart so that a profiler can count what it alone does.
__attribute__((noinline)) void RelayoutPass(Window& window, int width)
{
    window.manager->LayoutBox()->Layout(0, 0, width, kHeight, 0);
}

// A real resize: flags 0, so only what moved lays out again.
void Relayout(benchmark::State& state)
{
    int controls = 0;
    const std::string text = MakeLayout(int(state.range(0)), controls, true);
    const int boxes = CountOf(text, "<HLayout") + CountOf(text, "<VLayout") + CountOf(text, "'BenchBox'") + 1;
    Window window(text);
    window.manager->LayoutBox()->Layout(0, 0, kWidth, kHeight, 0);
    const uint64_t measured = CLayoutBox::MeasurementsOnThread();
    const int64_t moved = g_moves;
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        RelayoutPass(window, wide ? 2560 : kWidth);
    }
    SetCounters(state, controls, 0);
    const double passes = double(state.iterations());
    state.counters["measures_per_box"] = double(CLayoutBox::MeasurementsOnThread() - measured) / passes / boxes;
    state.counters["moves_per_control"] = double(g_moves - moved) / passes / controls;
}

// The re-layout's floor: the same window's controls visited depth first, as a pass visits them,
// reading one field of each (its rectangle's left edge) and nothing else.
void RelayoutWalk(benchmark::State& state)
{
    int controls = 0;
    Window window(MakeLayout(int(state.range(0)), controls, true));
    window.manager->LayoutBox()->Layout(0, 0, kWidth, kHeight, 0);
    std::vector<CControlUI*> stack;
    for (auto _ : state) {
        long long sum = 0;
        for (CControlUI* root : window.manager->Roots()) {
            stack.push_back(root);
            while (!stack.empty()) {
                CControlUI* control = stack.back();
                stack.pop_back();
                sum += control->GetControlRect().left;
                for (CControlUI* child = control->LastChild(); child; child = child->PrevSibling())
                    stack.push_back(child);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    SetCounters(state, controls, 0);
}

// The baseline: rapidxml parsing a copy of the same bytes, with the storage's flags.
void RapidXml(benchmark::State& state)
{
    int controls = 0;
    const std::string text = MakeLayout(int(state.range(0)), controls);
    std::vector<char> copy(text.size() + 1);
    for (auto _ : state) {
        std::copy(text.c_str(), text.c_str() + text.size() + 1, copy.begin());
        auto document = std::make_unique<rapidxml::xml_document<char>>();
        document->parse<rapidxml::parse_no_data_nodes>(copy.data());
        benchmark::DoNotOptimize(document->first_node());
    }
    SetCounters(state, controls, 0);
}

}  // namespace

BENCHMARK(Load)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(Layout)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(Paint)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadLayoutPaint)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(Relayout)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RelayoutWalk)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RapidXml)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
TNC_BENCH_RATIO(Load, RapidXml);
TNC_BENCH_RATIO(LoadLayoutPaint, RapidXml);
TNC_BENCH_RATIO(Relayout, RelayoutWalk);
TNC_BENCH_RATIO_MAIN()
