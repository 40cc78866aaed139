/*
 * Keeps a list of virtual monitors under one mutex and answers the Win32 monitor queries from it.
 * A monitor handle is its list position plus one, so lookups index the vector and fail past its
 * end. MonitorFromPoint picks the monitor whose rectangle is nearest the point by squared
 * distance, and GetMonitorInfoA, GetDpiForMonitor and GetDeviceCaps copy the chosen record out.
 * CreateDCA hands out numbered display contexts mapped to a monitor handle, which GetDeviceCaps
 * resolves back to a record; SetMonitors, the test hook, replaces the list.
 */
#include "win32/WinMonitor.h"

#include "win32/WinGdiObjects.h"

#include "win32/WinMonitorTest.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Used whenever the list is reset; its work area is the whole monitor.
const Win32Test::MonitorConfig kDefaultMonitor = {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 96, {508, 286}};

// Guards g_monitors, g_displayContexts and g_nextDisplayContext.
std::mutex g_monitorsMutex;
// Never empty, since SetMonitors always assigns at least one record; MonitorFromPoint relies on
// this when it reads element 0.
std::vector<Win32Test::MonitorConfig> g_monitors{kDefaultMonitor};
// Display contexts are numbered, each naming its monitor.
std::map<HDC, HMONITOR> g_displayContexts;
// Starts at 1 so no context is null, and only grows, so a deleted number is not handed out again.
uintptr_t g_nextDisplayContext = 1;
// Exchange lets exactly one caller see false, even across threads.
std::atomic<bool> g_awarenessSet{false};

// Handles are positions counted from 1, so a handle never points at freed memory.
HMONITOR HandleOf(size_t index) { return reinterpret_cast<HMONITOR>(index + 1); }

// The monitor's record, or false for a handle that names none.
bool Find(HMONITOR monitor, Win32Test::MonitorConfig* config)
{
    // A null handle wraps to the largest size_t here and is rejected below; the record is copied
    // under the lock so the caller can use it after release.
    size_t index = reinterpret_cast<size_t>(monitor) - 1;
    std::lock_guard<std::mutex> lock(g_monitorsMutex);
    if (monitor == nullptr || index >= g_monitors.size())
        return false;
    *config = g_monitors[index];
    return true;
}

// Distance to the nearest pixel of the rectangle, whose right and bottom edges are exclusive; 0
// inside. Example: rectangle {0,0,1920,1080} and point (1920,5) give dx 1, dy 0, so 1.
int64_t DistanceSquared(const RECT& rect, POINT point)
{
    int64_t dx = point.x < rect.left ? rect.left - point.x : (point.x >= rect.right ? point.x - rect.right + 1 : 0);
    int64_t dy = point.y < rect.top ? rect.top - point.y : (point.y >= rect.bottom ? point.y - rect.bottom + 1 : 0);
    return dx * dx + dy * dy;
}

// Named from the handle number, so position 0 gives DISPLAY1.
void DeviceName(HMONITOR monitor, char (&name)[CCHDEVICENAME])
{
    std::snprintf(name, sizeof(name), "\\\\.\\DISPLAY%zu", reinterpret_cast<size_t>(monitor));
}

}  // namespace

void Win32Test::SetMonitors(const MonitorConfig* monitors, int count)
{
    std::lock_guard<std::mutex> lock(g_monitorsMutex);
    // A null list or a count of 0 or less restores the default so the list stays non-empty.
    if (monitors == nullptr || count <= 0)
        g_monitors.assign(1, kDefaultMonitor);
    else
        g_monitors.assign(monitors, monitors + count);
    // An empty or inverted work area becomes the monitor rectangle.
    for (MonitorConfig& m : g_monitors) {
        if (m.work.right <= m.work.left || m.work.bottom <= m.work.top)
            m.work = m.rect;
    }
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags)
{
    std::lock_guard<std::mutex> lock(g_monitorsMutex);
    // Later monitors must be strictly nearer, so the first one wins a tie.
    size_t nearest = 0;
    int64_t best = DistanceSquared(g_monitors[0].rect, point);
    for (size_t i = 1; i < g_monitors.size(); ++i) {
        int64_t d = DistanceSquared(g_monitors[i].rect, point);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    // A point inside a monitor returns it whatever the flags; otherwise only exactly
    // MONITOR_DEFAULTTONEAREST gives the nearest, MONITOR_DEFAULTTOPRIMARY position 0, and any
    // other value null.
    if (best == 0 || flags == MONITOR_DEFAULTTONEAREST)
        return HandleOf(nearest);
    return flags == MONITOR_DEFAULTTOPRIMARY ? HandleOf(0) : nullptr;
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info)
{
    Win32Test::MonitorConfig config;
    // Only the two exact record sizes are accepted.
    if (info == nullptr || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXA)) ||
        !Find(monitor, &config))
        return FALSE;
    info->rcMonitor = config.rect;
    info->rcWork = config.work;
    info->dwFlags = monitor == HandleOf(0) ? MONITORINFOF_PRIMARY : 0;
    if (info->cbSize == sizeof(MONITORINFOEXA))
        DeviceName(monitor, static_cast<MONITORINFOEXA*>(info)->szDevice);
    return TRUE;
}

HRESULT GetDpiForMonitor(HMONITOR monitor, MONITOR_DPI_TYPE type, UINT* dpiX, UINT* dpiY)
{
    Win32Test::MonitorConfig config;
    if (dpiX == nullptr || dpiY == nullptr || type < MDT_EFFECTIVE_DPI || type > MDT_RAW_DPI || !Find(monitor, &config))
        return E_INVALIDARG;
    *dpiX = *dpiY = config.dpi;
    // Pixels per inch from the physical size: 1920 pixels across 508 mm is 1920 * 25.4 / 508 = 96.
    // Without a positive size both axes keep the configured DPI.
    if (type == MDT_RAW_DPI && config.physicalMillimetres.cx > 0 && config.physicalMillimetres.cy > 0) {
        *dpiX = static_cast<UINT>(std::lround((config.rect.right - config.rect.left) * 25.4 / config.physicalMillimetres.cx));
        *dpiY = static_cast<UINT>(std::lround((config.rect.bottom - config.rect.top) * 25.4 / config.physicalMillimetres.cy));
    }
    return S_OK;
}

HRESULT SetProcessDpiAwareness(PROCESS_DPI_AWARENESS awareness)
{
    if (awareness < PROCESS_DPI_UNAWARE || awareness > PROCESS_PER_MONITOR_DPI_AWARE)
        return E_INVALIDARG;
    // An invalid value returns before the flag is touched, so it does not use up the one setting.
    return g_awarenessSet.exchange(true) ? E_ACCESSDENIED : S_OK;
}

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR, const void*)
{
    // Windows also takes a monitor's device name as the driver.
    const char* wanted = device != nullptr ? device : driver;
    if (wanted == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_monitorsMutex);
    // Only the driver DISPLAY with no device picks the primary; any other name is matched against
    // each monitor's device name.
    HMONITOR monitor = device == nullptr && std::strcmp(wanted, "DISPLAY") == 0 ? HandleOf(0) : nullptr;
    char name[CCHDEVICENAME];
    for (size_t i = 0; i < g_monitors.size() && monitor == nullptr; ++i) {
        DeviceName(HandleOf(i), name);
        if (std::strcmp(name, wanted) == 0)
            monitor = HandleOf(i);
    }
    if (monitor == nullptr)
        return nullptr;
    // The map stores the handle, not the record, so the context follows whatever monitor later
    // sits at that position.
    HDC dc = reinterpret_cast<HDC>(g_nextDisplayContext++);
    g_displayContexts[dc] = monitor;
    return dc;
}

int GetDeviceCaps(HDC dc, int index)
{
    HMONITOR monitor;
    {
        std::lock_guard<std::mutex> lock(g_monitorsMutex);
        auto found = g_displayContexts.find(dc);
        if (found == g_displayContexts.end())
            return 0;
        monitor = found->second;
    }
    Win32Test::MonitorConfig config;
    // The lock is released first because Find takes the same non-recursive mutex; a monitor
    // removed since CreateDCA gives 0.
    if (!Find(monitor, &config))
        return 0;
    switch (index) {
    case HORZSIZE: return config.physicalMillimetres.cx;
    case VERTSIZE: return config.physicalMillimetres.cy;
    case HORZRES: return config.rect.right - config.rect.left;
    case VERTRES: return config.rect.bottom - config.rect.top;
    case LOGPIXELSX:
    case LOGPIXELSY: return static_cast<int>(config.dpi);
    default: return 0;
    }
}

BOOL Win32Internal::DeleteDisplayContext(HDC dc)
{
    std::lock_guard<std::mutex> lock(g_monitorsMutex);
    // True only for a context made by CreateDCA and not yet deleted.
    return g_displayContexts.erase(dc) != 0;
}
