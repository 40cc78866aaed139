/*
 * Every switch accessor goes through an atomic pointer that starts at this file's own default set
 * and is swapped by InstallDisplaySwitches. The render mode lives in a separate global that
 * installing never touches. Each field is read and written with relaxed order, since each switch
 * is used on its own.
 */
#include "framework/UISwitches.h"

#include "framework/FrameworkHooks.h"

#include <atomic>

namespace {

TNC::DisplaySwitches g_ownSwitches;
std::atomic<TNC::DisplaySwitches*> g_switches{&g_ownSwitches};
std::atomic<int> g_realRenderMode{0};

// The acquire load pairs with the release store in InstallDisplaySwitches, so a reader that sees a
// newly installed record also sees the field values written before it was installed.
TNC::DisplaySwitches& Switches() { return *g_switches.load(std::memory_order_acquire); }

}  // namespace

void TNC::InstallDisplaySwitches(DisplaySwitches* switches)
{
    g_switches.store(switches ? switches : &g_ownSwitches, std::memory_order_release);
}

int ThemeNo() { return Switches().themeNo.load(std::memory_order_relaxed); }

void ChangeThemeNo(int theme, int force)
{
    if (theme == ThemeNo() && !force)
        return;
    Switches().themeNo.store(theme, std::memory_order_relaxed);
    TNC::ApplyThemeToAllControls(theme);
}

void EnableGlobalGrayscaleMode(int mode) { Switches().grayscaleMode.store(mode, std::memory_order_relaxed); }

int GetGlobalGrayscaleMode() { return Switches().grayscaleMode.load(std::memory_order_relaxed); }

void SetMouseTracePoint(POINT point)
{
    Switches().traceX.store(point.x, std::memory_order_relaxed);
    Switches().traceY.store(point.y, std::memory_order_relaxed);
}

POINT GetMouseTracePoint()
{
    return POINT{Switches().traceX.load(std::memory_order_relaxed), Switches().traceY.load(std::memory_order_relaxed)};
}

void SetRealRenderMode(int mode) { g_realRenderMode.store(mode, std::memory_order_relaxed); }

int GetRealRenderMode() { return g_realRenderMode.load(std::memory_order_relaxed); }
