// The pickers in a window without a display, at three sizes each. Rows: one drag step on the
// colour picker's hue ring (the pointer moves a few degrees: hue, the six fields, the action,
// then the repaint of what the move invalidated), beside a repaint of the same picker with
// nothing changed; one page turn of the month calendar (a click on its next-month button: the
// month, the title edits, then the repaint), beside the same calendar's repaint.
// Targets: the drag step at 320 x 400 under 2 ms; the page turn with its repaint under 1 ms.
// ... and opening a list combo of 100, 1,000 and 10,000 items in a headless window: the size
// query, the placement and the drop-down window's first paint (synchronous), beside painting the
// same open list into a surface of the drop-down's size. Target: under 5 ms at 10,000 items.
#include "framework/CControlGC.h"
#include "framework/IAdapterPlatform.h"
#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "graphics/GFont.h"
#include "platform/UIManagerPopDropdown.h"
#include "platform/UISystemStartUp.h"
#include "platform/WindowPlatform.h"
#include "surface/GMemorySurface.h"
#include "surface/GSurface.h"
#include "uicontrol/CButtonUI.h"
#include "uicontrol/CColorPickerUI.h"
#include "uicontrol/CComboListUI.h"
#include "uicontrol/CDateUI.h"
#include "uicontrol/CNodeDataText.h"

#include "BenchAdapter.h"
#include "BenchRatio.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

constexpr int kWidth = 1400, kHeight = 1000;

// One control alone in a window: its own control registry, manager and adapter.
template <class Control>
struct Window {
    explicit Window(RECT rect)
    {
        InstallGCManager(registry.get());
        font.CreateFontObject("DejaVu Sans", 12, 0);
        manager = std::make_unique<UIManager>();
        manager->InitPlatformAdapter(adapter);
        adapter->SetManageHandler(manager.get());
        control = new Control;
        control->Create(manager.get(), "picker", "", 0, rect, nullptr, 0);
        control->SetFont(&font);
        Paint(RECT{0, 0, kWidth, kHeight});
    }
    ~Window()
    {
        manager.reset();
        registry.reset();
        InstallGCManager(nullptr);
    }
    // Pointer input as the window delivers it: the manager first, then the capture or hot control.
    void Input(UINT message, WPARAM wparam, LPARAM lparam)
    {
        manager->OnMessageHandler(message, wparam, lparam);
        manager->ToHotHandler(message, wparam, lparam);
    }
    void Paint(RECT view) { manager->OnDrawControls(&Canvas(), &view); }
    void PaintInvalid()
    {
        Paint(adapter->invalid);
        adapter->invalid = RECT{0, 0, 0, 0};
    }
    static GSurface& Canvas()
    {
        static std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
        static GSurface surface{pixels.data(), kWidth, kHeight, kWidth * 4, 32, nullptr};
        return surface;
    }

    std::unique_ptr<CControlGC> registry = std::make_unique<CControlGC>();
    std::shared_ptr<BenchAdapter> adapter = std::make_shared<BenchAdapter>(kWidth, kHeight);
    std::unique_ptr<UIManager> manager;
    GFont font;  // outlives the controls: the registry deletes them with the manager
    Control* control = nullptr;
};

// Sizes: width by height, the middle one the budget's.
RECT PickerRect(int64_t width) { return RECT{10, 10, 10 + int(width), 10 + int(width * 5 / 4)}; }
RECT CalendarRect(int64_t width) { return RECT{10, 10, 10 + int(width), 10 + int(width * 17 / 16)}; }

struct CountingAction : IActionNotify {
    int runs = 0;
    int DoAction() override { return ++runs; }
};

// The pointer pressed on the ring moves between two points a few degrees apart on it.
void ColourRingDrag(benchmark::State& state)
{
    Window<CColorPickerUI> window(PickerRect(state.range(0)));
    auto action = std::make_shared<CountingAction>();
    window.control->BindAction(action);
    RECT area;
    int r = 0, t = 0;
    window.control->GetColorRadius(area, r, t);
    const int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2, mid = r - t / 2;
    auto onRing = [&](double degrees) {
        const double a = degrees * 3.14159265358979323846 / 180;
        return UIPackPoint(int(cx + mid * std::cos(a)), int(cy + mid * std::sin(a)));
    };
    const WPARAM held = UIMouseWParam(UI_MOUSE_LEFT, 0);
    window.Input(UIMSG_MOUSEMOVE, 0, onRing(0));
    window.Input(UIMSG_BUTTONDOWN, held, onRing(0));
    window.PaintInvalid();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        window.Input(UIMSG_MOUSEMOVE, held, onRing(flip ? 5 : 10));
        window.PaintInvalid();
    }
    window.Input(UIMSG_BUTTONUP, held, onRing(flip ? 5 : 10));
    state.counters["actions"] = action->runs;
}

// The baseline: the same picker repainted, nothing changed.
void ColourRepaint(benchmark::State& state)
{
    Window<CColorPickerUI> window(PickerRect(state.range(0)));
    const RECT rect = window.control->GetControlRect();
    for (auto _ : state)
        window.Paint(rect);
}

// A click on the next-month button, then the repaint of what it invalidated; every other turn
// goes back with the previous-month button, so the grid stays in the years with lunar texts.
void CalendarPageTurn(benchmark::State& state)
{
    Window<CDateUI> window(CalendarRect(state.range(0)));
    window.control->SetCurselDate(2024, 1, 15, 1);
    window.Paint(RECT{0, 0, kWidth, kHeight});
    auto centre = [](const RECT& r) { return UIPackPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
    const LPARAM next = centre(window.control->GetNextButton()->GetControlRect());
    const LPARAM prev = centre(window.control->GetPrevButton()->GetControlRect());
    const WPARAM held = UIMouseWParam(UI_MOUSE_LEFT, 0);
    bool forward = false;
    for (auto _ : state) {
        forward = !forward;
        const LPARAM at = forward ? next : prev;
        window.Input(UIMSG_MOUSEMOVE, 0, at);
        window.Input(UIMSG_BUTTONDOWN, held, at);
        window.Input(UIMSG_BUTTONUP, held, at);
        window.PaintInvalid();
    }
    state.counters["month"] = window.control->GetCurrentDate().month;
}

// The baseline: the same calendar repainted, nothing changed.
void CalendarRepaint(benchmark::State& state)
{
    Window<CDateUI> window(CalendarRect(state.range(0)));
    window.control->SetCurselDate(2024, 1, 15, 1);
    const RECT rect = window.control->GetControlRect();
    window.Paint(rect);
    for (auto _ : state)
        window.Paint(rect);
}

}  // namespace

BENCHMARK(ColourRingDrag)->Arg(160)->Arg(320)->Arg(640)->Unit(benchmark::kMicrosecond);
BENCHMARK(ColourRepaint)->Arg(160)->Arg(320)->Arg(640)->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(ColourRingDrag, ColourRepaint);
BENCHMARK(CalendarPageTurn)->Arg(240)->Arg(320)->Arg(640)->Unit(benchmark::kMicrosecond);
BENCHMARK(CalendarRepaint)->Arg(240)->Arg(320)->Arg(640)->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(CalendarPageTurn, CalendarRepaint);

// [SECTION] Combos
namespace {

// The start-up record of the combo rows: fonts, resources, the control registry.
UISystemStartUp& ComboRecord()
{
    static UISystemStartUp* record = [] {
        auto* r = new UISystemStartUp;
        InitializeUISystem(r);
        return r;
    }();
    return *record;
}

void ComboPumpAll()
{
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

struct ListComboBench {
    GFont font;  // outlives the combo
    UIManager manager;
    WindowPlatform window;
    CComboListUI* combo = nullptr;
    HWND drop = nullptr;

    explicit ListComboBench(int items)
    {
        window.CreatePlatform(nullptr, "bench", WIDGET_FRAME_POP, RECT{});
        manager.InitPlatformAdapter(window.CreateAapter(&manager, 1));
        manager.OnMessageHandler(UIMSG_WINDOW_RESIZE, 0, UIPackSize(400, 300));
        manager.GetAdapterPlatform()->OnPlatformHandler(UIMSG_WINDOW_RESIZE, 0, UIPackSize(400, 300));
        combo = new CComboListUI();
        combo->Create(&manager, "combo", "", 0, RECT{20, 20, 220, 50}, nullptr, 0);
        for (int i = 0; i < items; ++i)
            combo->AddItem(std::make_shared<CNodeDataText>(TnStringA(("Item " + std::to_string(i)).c_str())), "");
        combo->SetCurSel(items / 2, 1);
        font.CreateFontObject("DejaVu Sans", 12, 0);
        combo->SetFont(&font);
        combo->GetDropControl()->SetFont(&font);
        drop = static_cast<UIManagerPopDropdown*>(combo->GetPopManager())->Window().GetHWND();
    }
    ~ListComboBench() { delete combo; }
};

void ListComboOpen(benchmark::State& state)
{
    ComboRecord();
    ListComboBench bench(int(state.range(0)));
    for (auto _ : state) {
        bench.combo->ShowDropWindows(1);
        UpdateWindow(bench.drop);
        state.PauseTiming();
        bench.combo->ShowDropWindows(0);
        ComboPumpAll();
        state.ResumeTiming();
    }
    state.counters["items"] = double(state.range(0));
}

void ListComboPaintOnly(benchmark::State& state)
{
    ComboRecord();
    ListComboBench bench(int(state.range(0)));
    bench.combo->ShowDropWindows(1);
    ComboPumpAll();
    CControlUI* list = bench.combo->GetDropControl();
    GMemorySurface surface(list->Width(), list->Height());
    auto* dropManager = static_cast<UIManagerPopDropdown*>(bench.combo->GetPopManager());
    for (auto _ : state) {
        RECT dirty = list->GetControlRect();
        dropManager->OnDrawControls(&surface, &dirty);
        benchmark::DoNotOptimize(surface.Buffer());
    }
    bench.combo->ShowDropWindows(0);
    ComboPumpAll();
    state.counters["items"] = double(state.range(0));
}

}  // namespace

BENCHMARK(ListComboOpen)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ListComboPaintOnly)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(ListComboOpen, ListComboPaintOnly);

TNC_BENCH_RATIO_MAIN()
