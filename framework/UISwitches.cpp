#include "framework/UISwitches.h"

#include "framework/FrameworkHooks.h"

#include <atomic>

namespace {

std::atomic<int> g_themeNo{0};
std::atomic<int> g_grayscaleMode{-1};
std::atomic<int> g_realRenderMode{0};
std::atomic<LONG> g_traceX{0};
std::atomic<LONG> g_traceY{0};

}  // namespace

int ThemeNo() { return g_themeNo.load(std::memory_order_relaxed); }

void ChangeThemeNo(int theme, int force)
{
    if (theme == ThemeNo() && !force)
        return;
    g_themeNo.store(theme, std::memory_order_relaxed);
    TNC::ApplyThemeToAllControls(theme);
}

void EnableGlobalGrayscaleMode(int mode) { g_grayscaleMode.store(mode, std::memory_order_relaxed); }

int GetGlobalGrayscaleMode() { return g_grayscaleMode.load(std::memory_order_relaxed); }

void SetMouseTracePoint(POINT point)
{
    g_traceX.store(point.x, std::memory_order_relaxed);
    g_traceY.store(point.y, std::memory_order_relaxed);
}

POINT GetMouseTracePoint()
{
    return POINT{g_traceX.load(std::memory_order_relaxed), g_traceY.load(std::memory_order_relaxed)};
}

void SetRealRenderMode(int mode) { g_realRenderMode.store(mode, std::memory_order_relaxed); }

int GetRealRenderMode() { return g_realRenderMode.load(std::memory_order_relaxed); }
