// The standard controls in a window built from a layout file. Generated 1920 x 1080 windows of
// about 500, 2,000 and 8,000 controls, in rows of cards each holding labels, buttons, a check
// box, a switch, a progress bar and a slider, are loaded from bytes into a UI manager, laid out
// and painted once. Rows: load + layout + first view ("per_control" seconds, "heap_per_control"
// bytes), beside the same window of plain base controls; the repaint after the pointer enters
// one button (what the window invalidates, painted), beside a full frame of the same window; and
// one drag step of a 600 x 60 slider over 0..100 with ticks and labels (snap, action, repaint),
// beside a repaint of the same slider alone.
// Targets: under 20 us and 1.5 KB a control to the first view; the hover repaint under 2 % of
// a full frame; the drag step within 1.2 times the slider's repaint. Also a digit display
// showing a megabyte of digits, painted, beside the same display showing what fits.
#include "framework/CControlGC.h"
#include "framework/IAdapterPlatform.h"
#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "surface/GSurface.h"
#include "surface/GMemorySurface.h"
#include "uicontrol/CButtonUI.h"
#include "uicontrol/CDigitLcdUI.h"
#include "uicontrol/CSliderUI.h"
#include "xmldesigner/XmlBuilder.h"

#include "BenchAdapter.h"
#include "BenchRatio.h"

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kCardsPerRow = 6, kCardControls = 9, kFrameControls = 1;

// A card: a frame holding a title label, a row of two buttons, a check box with its label, a
// switch, a progress bar and a slider. Plain cards name the base control for every class, with the same attributes.
std::string Card(bool plain)
{
    auto cls = [plain](const char* name) { return std::string(plain ? "CControlUI" : name); };
    return "<Control Class='CContainLayoutUI' layout='fill,fill' back-colors='all:#FFFFFF' border-show='always' "
           "border-colors='all:#D0D0D8' round-radius='rx:6;ry:6'><VLayout padding='8,8,8,8' interval='4'>"
           "<Control Class='" +
           cls("CLabelUI") +
           "' layout='fill,20' text='Card title'/>"
           "<HLayout layout='fill,28' interval='6'>"
           "<Control Class='" +
           cls("CButtonUI") +
           "' Name='ok' layout='fill,fill' text='OK'/>"
           "<Control Class='" +
           cls("CButtonUI") +
           "' layout='fill,fill' text='Cancel'/></HLayout>"
           "<HLayout layout='fill,24' interval='6'>"
           "<Control Class='" +
           cls("CCheckBoxUI") +
           "' layout='fill,fill' text='Remember'/>"
           "<Control Class='" +
           cls("CLabelUI") +
           "' layout='60,fill' text='note'/></HLayout>"
           "<Control Class='" +
           cls("CBinaryBoxUI") +
           "' layout='70,24' text='On;Off'/>"
           "<Control Class='" +
           cls("CProgressBarUI") +
           "' layout='fill,8' value='40'/>"
           "<Control Class='" +
           cls("CSliderUI") +
           "' layout='fill,30' tickstyle='ts_outside' value='60'/>"
           "</VLayout></Control>";
}

// The window's layout text with about `controls` controls; `made` receives the exact count.
std::string MakeLayout(int controls, bool plain, int& made)
{
    const int rows = std::max(1, (controls - kFrameControls) / (kCardsPerRow * kCardControls));
    std::string text = "<UI size='1920,1080'><Control Class='CContainLayoutUI' Name='window' layout='fill,fill' "
                       "back-colors='all:#F4F4F8'><VLayout interval='8' padding='8,8,8,8'>";
    const std::string card = Card(plain);
    for (int row = 0; row < rows; ++row) {
        text += "<HLayout layout='fill,180' interval='8'>";
        for (int i = 0; i < kCardsPerRow; ++i)
            text += card;
        text += "</HLayout>";
    }
    text += "</VLayout></Control></UI>";
    made = kFrameControls + rows * kCardsPerRow * kCardControls;
    return text;
}

size_t HeapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// One built window: its own control registry (which deletes the controls), manager and adapter.
struct Window {
    explicit Window(const std::string& text)
    {
        InstallGCManager(registry.get());
        manager = std::make_unique<UIManager>();
        manager->InitPlatformAdapter(adapter);
        adapter->SetManageHandler(manager.get());
        XmlBuilder builder;
        builder.LoadBuffer(text.c_str(), manager.get(), nullptr, nullptr, nullptr, 1);
    }
    ~Window()
    {
        manager.reset();
        registry.reset();
        InstallGCManager(nullptr);
    }
    void Layout() { manager->LayoutBox()->Layout(0, 0, kWidth, kHeight, 1); }
    // Pointer input as the window delivers it: the manager first, then the capture or hot control.
    void Input(UINT message, WPARAM wparam, LPARAM lparam)
    {
        manager->OnMessageHandler(message, wparam, lparam);
        manager->ToHotHandler(message, wparam, lparam);
    }
    void Paint(RECT view) { manager->OnDrawControls(&Canvas(), &view); }
    static GSurface& Canvas()
    {
        static std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
        static GSurface surface{pixels.data(), kWidth, kHeight, kWidth * 4, 32, nullptr};
        return surface;
    }

    std::unique_ptr<CControlGC> registry = std::make_unique<CControlGC>();
    std::shared_ptr<BenchAdapter> adapter = std::make_shared<BenchAdapter>(kWidth, kHeight);
    std::unique_ptr<UIManager> manager;
};

void SetCounters(benchmark::State& state, int controls, size_t heap)
{
    state.counters["controls"] = controls;
    state.counters["per_control"] =
        benchmark::Counter(controls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["heap_per_control"] = double(heap) / controls;
}

void FirstView(benchmark::State& state, bool plain)
{
    int controls = 0;
    const std::string text = MakeLayout(int(state.range(0)), plain, controls);
    size_t heap = 0;
    Window::Canvas();
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = HeapInUse();
        state.ResumeTiming();
        auto window = std::make_unique<Window>(text);
        window->Layout();
        window->Paint(RECT{0, 0, kWidth, kHeight});
        state.PauseTiming();
        heap = HeapInUse() - before;
        window.reset();
        state.ResumeTiming();
    }
    SetCounters(state, controls, heap);
}

void Controls(benchmark::State& state) { FirstView(state, false); }
void PlainControls(benchmark::State& state) { FirstView(state, true); }

// The pointer enters a button in the middle of the window and leaves it again; each iteration
// paints what the entry invalidated.
void HoverRepaint(benchmark::State& state)
{
    int controls = 0;
    Window window(MakeLayout(int(state.range(0)), false, controls));
    window.Layout();
    window.Paint(RECT{0, 0, kWidth, kHeight});
    std::vector<CControlUI*> all;
    for (CControlUI* root : window.manager->Roots())
        root->FindAllControl(all, 1);
    // Buttons inside the first view.
    std::vector<CButtonUI*> buttons;
    for (CControlUI* control : all)
        if (auto* button = dynamic_cast<CButtonUI*>(control);
            button && button->GetVarName() == "ok" && button->GetControlRect().bottom < kHeight)
            buttons.push_back(button);
    if (buttons.empty()) {
        state.SkipWithError("no button");
        return;
    }
    const RECT target = buttons[buttons.size() / 2]->GetControlRect();
    const LPARAM inside = UIPackPoint((target.left + target.right) / 2, (target.top + target.bottom) / 2);
    const LPARAM outside = UIPackPoint(target.left - 3, target.top - 3);
    long long area = 0;
    for (auto _ : state) {
        window.adapter->invalid = RECT{0, 0, 0, 0};
        window.Input(UIMSG_MOUSEMOVE, 0, inside);
        RECT dirty = window.adapter->invalid;
        window.Paint(dirty);
        area = (long long)(dirty.right - dirty.left) * (dirty.bottom - dirty.top);
        state.PauseTiming();
        window.Input(UIMSG_MOUSEMOVE, 0, outside);
        state.ResumeTiming();
    }
    state.counters["dirty_pixels"] = double(area);
}

// The baseline of the hover: one full frame of the same window.
void FullFrame(benchmark::State& state)
{
    int controls = 0;
    Window window(MakeLayout(int(state.range(0)), false, controls));
    window.Layout();
    window.Paint(RECT{0, 0, kWidth, kHeight});
    for (auto _ : state)
        window.Paint(RECT{0, 0, kWidth, kHeight});
}

// A 600 x 60 slider over 0..100 with ticks and labels, alone in its window.
const char kSliderWindow[] = "<UI size='1920,1080'><HLayout padding='20,20,20,20'><Control Class='CSliderUI' "
                             "Name='slider' layout='600,60' select-model='single' precision='1' major-counts='10' "
                             "tickstyle='ts_outside'/></HLayout></UI>";

struct CountingAction : IActionNotify {
    int runs = 0;
    int DoAction() override { return ++runs; }
};

// One step of a drag: the pointer moves along the track (the value snaps and the action runs),
// then what the move invalidated is painted.
void SliderDrag(benchmark::State& state)
{
    Window window(kSliderWindow);
    window.Layout();
    window.Paint(RECT{0, 0, kWidth, kHeight});
    auto* slider = dynamic_cast<CSliderUI*>(window.manager->FindContrlByClassName("slider"));
    if (!slider) {
        state.SkipWithError("no slider");
        return;
    }
    auto action = std::make_shared<CountingAction>();
    slider->BindAction(action);
    const CSliderUI::Geometry g = slider->GetGeometry();
    const POINT thumb = slider->ThumbCentre(g, slider->Value());
    const WPARAM held = UIMouseWParam(UI_MOUSE_LEFT, 0);
    window.Input(UIMSG_MOUSEMOVE, 0, UIPackPoint(thumb.x, thumb.y));
    window.Input(UIMSG_BUTTONDOWN, held, UIPackPoint(thumb.x, thumb.y));
    const int step = std::max(1, g.length / 100);
    // Between about 2.7 and 5.4 values right of the press: each step commits a new value.
    int offset = 0;
    for (auto _ : state) {
        offset = offset == 3 * step ? 6 * step : 3 * step;
        window.adapter->invalid = RECT{0, 0, 0, 0};
        window.Input(UIMSG_MOUSEMOVE, held, UIPackPoint(thumb.x + offset, thumb.y));
        window.Paint(window.adapter->invalid);
    }
    window.Input(UIMSG_BUTTONUP, held, UIPackPoint(thumb.x + offset, thumb.y));
    state.counters["actions"] = action->runs;
}

// The baseline of the drag step: the same slider repainted, nothing changed.
void SliderRepaint(benchmark::State& state)
{
    Window window(kSliderWindow);
    window.Layout();
    window.Paint(RECT{0, 0, kWidth, kHeight});
    CControlUI* slider = window.manager->FindContrlByClassName("slider");
    if (!slider) {
        state.SkipWithError("no slider");
        return;
    }
    const RECT area = slider->GetControlRect();
    for (auto _ : state)
        window.Paint(area);
}

// A 300 x 40 digit display painted as a window paints it (its outer shadow, then its cells,
// clipped to the control) showing a megabyte of digits; against the same display showing the
// eight digits that fit.
void PaintDigitLcd(benchmark::State& state, size_t digits)
{
    CControlGC registry;
    InstallGCManager(&registry);
    {
        std::string text;
        for (size_t i = 0; i < digits; ++i)
            text += char('0' + i % 10);
        CDigitLcdUI lcd;
        lcd.MoveControl(10, 10, 300, 40, 0);
        lcd.SetControlText(text.c_str(), 0);
        GMemorySurface surface(320, 60);
        RECT area{10, 10, 310, 50};
        for (auto _ : state) {
            surface.Clear(GColor(255, 255, 255, 255));
            lcd.DoPaintShadow(&surface, false, &area);
            surface.SetClipBox(area.left, area.top, area.right - area.left, area.bottom - area.top, false);
            lcd.DoPaint(&surface, &area);
            surface.ResetClipBox();
        }
    }
    InstallGCManager(nullptr);
}

void DigitLcdMegabyte(benchmark::State& state) { PaintDigitLcd(state, size_t(1) << 20); }
void DigitLcdFits(benchmark::State& state) { PaintDigitLcd(state, 8); }

}  // namespace

BENCHMARK(DigitLcdMegabyte)->Unit(benchmark::kMicrosecond);
BENCHMARK(DigitLcdFits)->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(DigitLcdMegabyte, DigitLcdFits);
BENCHMARK(SliderDrag)->Unit(benchmark::kMicrosecond);
BENCHMARK(SliderRepaint)->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(SliderDrag, SliderRepaint);
BENCHMARK(Controls)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainControls)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(HoverRepaint)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullFrame)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(Controls, PlainControls);
TNC_BENCH_RATIO(HoverRepaint, FullFrame);
TNC_BENCH_RATIO_MAIN()
