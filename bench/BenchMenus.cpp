// Pop-up menus and the pop-up window pool in headless windows. Menus of 10, 30 and 100 items are
// written as a layout file, loaded into a CPopupMenuEx and shown with TrackDropPop up to their
// first paint (the window's paint, synchronous), beside painting the same menu's controls into a
// surface of the same size (what the paint itself costs). The pool: a manager's first show (its
// window and adapter made) beside a second show of the same manager.
// Targets: to the first paint under 2 ms at 30 items, growing no faster than the items; a second
// pool show under a fifth of the first.
#include "framework/UIManager.h"
#include "platform/CPopupMenuEx.h"
#include "surface/GMemorySurface.h"
#include "platform/PopWindowManager.h"
#include "platform/UISystemStartUp.h"
#include "xmldesigner/XmlBuilder.h"

#include "BenchRatio.h"

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

using namespace TNC;

namespace {

// The start-up record for the whole run: fonts, resources, the control registry, the pool.
UISystemStartUp& Record()
{
    static UISystemStartUp* record = [] {
        auto* r = new UISystemStartUp;
        InitializeUISystem(r);
        return r;
    }();
    return *record;
}

// A layout file of `items` menu items of 180 x 26, every fifth checked, every seventh a
// pop-up item.
std::string MenuFile(int items)
{
    const std::string path = "/tmp/tarnic-bench-menu-" + std::to_string(getpid()) + "-" + std::to_string(items) + ".xml";
    std::string text = "<UI><VLayout>";
    for (int i = 0; i < items; ++i)
        text += "<Control Class='CButtonMenuUI' Name='item" + std::to_string(i) + "' text='Menu item " +
                std::to_string(i) + "' nID='" + std::to_string(100 + i) + "' layout='180,26'/>";
    text += "</VLayout></UI>";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    return path;
}

void PumpAll()
{
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void MenuToFirstPaint(benchmark::State& state)
{
    Record();
    const int items = int(state.range(0));
    const std::string file = MenuFile(items);
    CPopupMenuEx menu;
    menu.CreatePopupMenu();
    menu.LoadMenuUI(file.c_str());
    HWND window = menu.Window().GetHWND();
    for (auto _ : state) {
        menu.TrackDropPop(0x28, 100, 20);
        UpdateWindow(window);
        state.PauseTiming();
        ShowWindow(window, SW_HIDE);
        PumpAll();
        state.ResumeTiming();
    }
    state.counters["items"] = items;
    std::remove(file.c_str());
}

void MenuPaintOnly(benchmark::State& state)
{
    Record();
    const int items = int(state.range(0));
    const std::string file = MenuFile(items);
    CPopupMenuEx menu;
    menu.CreatePopupMenu();
    menu.LoadMenuUI(file.c_str());
    menu.TrackDropPop(0x28, 100, 20);
    PumpAll();
    RECT client{};
    menu.ManagerUI()->GetAdapterPlatform()->GetClientRect(&client);
    GMemorySurface surface(client.right, client.bottom);  // text through the same painter as the window's
    for (auto _ : state) {
        RECT dirty = client;
        menu.ManagerUI()->OnDrawControls(&surface, &dirty);
        benchmark::DoNotOptimize(surface.Buffer());
    }
    state.counters["items"] = items;
    ShowWindow(menu.Window().GetHWND(), SW_HIDE);
    PumpAll();
    std::remove(file.c_str());
}

std::unique_ptr<UIManager> PoolManager()
{
    auto manager = std::make_unique<UIManager>();
    XmlBuilder builder;
    std::string text = "<UI><VLayout>";
    for (int i = 0; i < 10; ++i)
        text += "<Control Class='CButtonMenuUI' text='Item' layout='180,26'/>";
    text += "</VLayout></UI>";
    builder.LoadBuffer(text.c_str(), manager.get(), nullptr, nullptr, nullptr, 1);
    return manager;
}

void PoolFirstShow(benchmark::State& state)
{
    Record();
    for (auto _ : state) {
        state.PauseTiming();
        auto pool = std::make_unique<PopWindowManager>();
        std::unique_ptr<UIManager> manager = PoolManager();
        state.ResumeTiming();
        pool->PopDropShow(manager.get(), 300, 300, 0xA, "pop", WIDGET_FRAME_POP | WIDGET_TOOL);
        state.PauseTiming();
        pool.reset();
        manager.reset();
        PumpAll();
        state.ResumeTiming();
    }
}

void PoolSecondShow(benchmark::State& state)
{
    Record();
    PopWindowManager pool;
    std::unique_ptr<UIManager> manager = PoolManager();
    pool.PopDropShow(manager.get(), 300, 300, 0xA, "pop", WIDGET_FRAME_POP | WIDGET_TOOL);
    for (auto _ : state) {
        pool.PopDropShow(manager.get(), 300, 300, 0xA, "pop", WIDGET_FRAME_POP | WIDGET_TOOL);
        state.PauseTiming();
        PumpAll();
        state.ResumeTiming();
    }
    manager.reset();
}

}  // namespace

BENCHMARK(MenuToFirstPaint)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(MenuPaintOnly)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(PoolFirstShow)->Unit(benchmark::kMicrosecond);
BENCHMARK(PoolSecondShow)->Unit(benchmark::kMicrosecond);

TNC_BENCH_RATIO(MenuToFirstPaint, MenuPaintOnly);
TNC_BENCH_RATIO(PoolSecondShow, PoolFirstShow);
TNC_BENCH_RATIO_MAIN();
