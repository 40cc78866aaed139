// Drop-down combos in headless windows. A list combo of 100, 1,000 and 10,000 items opens its
// drop-down: the size query, the placement and the window's first paint (synchronous), beside
// painting the same open list into a surface of the drop-down's size (what the paint costs).
// Target: the opening under 5 ms at 10,000 items.
#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "platform/UIManagerPopDropdown.h"
#include "platform/UISystemStartUp.h"
#include "platform/WindowPlatform.h"
#include "surface/GMemorySurface.h"
#include "uicontrol/CComboListUI.h"
#include "uicontrol/CNodeDataText.h"

#include "BenchRatio.h"

#include <memory>
#include <string>

using namespace TNC;

namespace {

// The start-up record for the whole run: fonts, resources, the control registry.
UISystemStartUp& Record()
{
    static UISystemStartUp* record = [] {
        auto* r = new UISystemStartUp;
        InitializeUISystem(r);
        return r;
    }();
    return *record;
}

void PumpAll()
{
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}


struct ListComboBench {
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
        drop = static_cast<UIManagerPopDropdown*>(combo->GetPopManager())->Window().GetHWND();
    }
    ~ListComboBench() { delete combo; }
};

void ListComboOpen(benchmark::State& state)
{
    Record();
    ListComboBench bench(int(state.range(0)));
    for (auto _ : state) {
        bench.combo->ShowDropWindows(1);
        UpdateWindow(bench.drop);
        state.PauseTiming();
        bench.combo->ShowDropWindows(0);
        PumpAll();
        state.ResumeTiming();
    }
    state.counters["items"] = double(state.range(0));
}

void ListComboPaintOnly(benchmark::State& state)
{
    Record();
    ListComboBench bench(int(state.range(0)));
    bench.combo->ShowDropWindows(1);
    PumpAll();
    CControlUI* list = bench.combo->GetDropControl();
    GMemorySurface surface(list->Width(), list->Height());
    auto* dropManager = static_cast<UIManagerPopDropdown*>(bench.combo->GetPopManager());
    for (auto _ : state) {
        RECT dirty = list->GetControlRect();
        dropManager->OnDrawControls(&surface, &dirty);
        benchmark::DoNotOptimize(surface.Buffer());
    }
    bench.combo->ShowDropWindows(0);
    PumpAll();
    state.counters["items"] = double(state.range(0));
}

}  // namespace

BENCHMARK(ListComboOpen)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ListComboPaintOnly)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(ListComboOpen, ListComboPaintOnly);
TNC_BENCH_RATIO_MAIN();
