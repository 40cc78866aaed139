/*
 * Serves system queries and module loading from the process's own state. Metrics and the work area
 * come from the monitor layer: the primary monitor is the one at point (0, 0), and the virtual
 * screen is the union of the monitors counted from handle 1. Names matching the built-in library
 * table resolve to pointers into that table. GetProcAddress and FreeLibrary recognise those
 * handles by address and answer from the table, while other names go to dlopen, dlsym and dlclose.
 * The drag-full-windows switch is one process-wide atomic flag.
 */
#include "win32/WinSystem.h"

#include "win32/WinLayered.h"
#include "win32/WinMonitor.h"
#include "win32/WinResource.h"
#include "win32/WinRuntime.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Starts on. Relaxed order is enough because no other data is published through it.
std::atomic<BOOL> g_dragFullWindows{TRUE};

MONITORINFO PrimaryMonitor()
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info;
}

// The bounds of every monitor and how many there are.
RECT VirtualScreen(int* count)
{
    *count = 0;
    RECT bounds{};
    // Handles are tried as 1, 2, 3, ... and the scan stops at the first one GetMonitorInfoA
    // rejects. Example: {0,0,1920,1080} and {1920,0,3200,1024} give {0,0,3200,1080} and a count of
    // 2. With no monitor the result is a zero rectangle and a count of 0.
    for (int i = 0;; ++i) {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (!GetMonitorInfoA(reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(i + 1)), &info))
            break;
        const RECT& r = info.rcMonitor;
        // The first monitor seeds the bounds, so the zero rectangle never pulls them toward the
        // origin.
        bounds = *count == 0 ? r
                             : RECT{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                                    std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
        ++*count;
    }
    return bounds;
}

// The system libraries whose functions the toolkit looks up by name: the layer serves them.
struct Export {
    const char* name;
    FARPROC address;
};
// An entry's address serves as its module handle (see SystemModule). Unused export slots hold a
// null name, which GetProcAddress skips.
struct SystemLibrary {
    const char* name;
    Export exports[2];
};
const SystemLibrary kSystemLibraries[] = {
    {"user32", {{"UpdateLayeredWindow", reinterpret_cast<FARPROC>(&UpdateLayeredWindow)},
                {"SetLayeredWindowAttributes", reinterpret_cast<FARPROC>(&SetLayeredWindowAttributes)}}},
    {"dwmapi", {{"DwmIsCompositionEnabled", reinterpret_cast<FARPROC>(&DwmIsCompositionEnabled)}, {nullptr, nullptr}}},
};

// Matches only handles that point at an entry of the table; any other handle gives null.
const SystemLibrary* FindSystemLibrary(const void* module)
{
    for (const SystemLibrary& library : kSystemLibraries)
        if (module == &library)
            return &library;
    return nullptr;
}

}  // namespace

// "USER32.DLL", "user32" and the like: the name without ".dll", in any case.
HMODULE Win32Internal::SystemModule(LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    std::string base(name);
    // A name must be longer than ".dll" to lose it. "USER32.DLL" becomes "USER32" and matches
    // "user32" ignoring case, while ".dll" alone is kept and matches nothing.
    if (base.size() > 4 && _stricmp(base.c_str() + base.size() - 4, ".dll") == 0)
        base.resize(base.size() - 4);
    for (const SystemLibrary& library : kSystemLibraries)
        if (_stricmp(base.c_str(), library.name) == 0)
            return reinterpret_cast<HMODULE>(const_cast<SystemLibrary*>(&library));
    return nullptr;
}

BOOL SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT)
{
    switch (action) {
    case SPI_GETWORKAREA:
        if (pvParam == nullptr)
            return FALSE;
        *static_cast<RECT*>(pvParam) = PrimaryMonitor().rcWork;
        return TRUE;
    case SPI_GETDRAGFULLWINDOWS:
        if (pvParam == nullptr)
            return FALSE;
        *static_cast<BOOL*>(pvParam) = g_dragFullWindows.load(std::memory_order_relaxed);
        return TRUE;
    // Any nonzero uiParam turns the switch on; pvParam is not used.
    case SPI_SETDRAGFULLWINDOWS:
        g_dragFullWindows.store(uiParam != 0 ? TRUE : FALSE, std::memory_order_relaxed);
        return TRUE;
    // Unknown actions fail without touching pvParam.
    default:
        return FALSE;
    }
}

int GetSystemMetrics(int index)
{
    int count = 0;
    // Both monitor scans run on every call, whatever index is asked.
    const RECT screen = VirtualScreen(&count);
    const RECT primary = PrimaryMonitor().rcMonitor;
    switch (index) {
    case SM_CXSCREEN: return primary.right - primary.left;
    case SM_CYSCREEN: return primary.bottom - primary.top;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;  // the input system's double-click square
    case SM_XVIRTUALSCREEN: return screen.left;
    case SM_YVIRTUALSCREEN: return screen.top;
    case SM_CXVIRTUALSCREEN: return screen.right - screen.left;
    case SM_CYVIRTUALSCREEN: return screen.bottom - screen.top;
    case SM_CMONITORS: return count;
    default: return 0;
    }
}

void GetSystemInfo(LPSYSTEM_INFO info)
{
    if (info == nullptr)
        return;
    *info = SYSTEM_INFO{};
#if defined(__aarch64__)
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM64;
#else
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
    info->dwProcessorType = PROCESSOR_AMD_X8664;
#endif
    long page = sysconf(_SC_PAGESIZE);
    // A failing sysconf (-1) falls back to 4096.
    info->dwPageSize = page > 0 ? static_cast<DWORD>(page) : 4096;
    info->dwAllocationGranularity = 65536;
    unsigned cores = std::thread::hardware_concurrency();
    info->dwNumberOfProcessors = cores != 0 ? cores : 1;
    // One bit per processor, so 8 processors give 0xFF. At 64 or more every bit is set, which
    // keeps the shift below the mask's width.
    info->dwActiveProcessorMask = info->dwNumberOfProcessors >= 64 ? ~DWORD_PTR(0)
                                                                     : (DWORD_PTR(1) << info->dwNumberOfProcessors) - 1;
    info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x10000);
    info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(0x7FFFFFFEFFFF);
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    std::string path(256, '\0');
    // getcwd fails with ERANGE while the buffer is short, so the buffer doubles until the path
    // fits. Any other failure returns 0.
    while (getcwd(&path[0], path.size()) == nullptr) {
        if (errno != ERANGE)
            return 0;
        path.resize(path.size() * 2);
    }
    // Cuts the unused tail so that size() is the path length.
    path.resize(std::strlen(path.c_str()));
    // Example: for "/home" (5 characters), a null buffer or a size of 5 returns 6, the size
    // including the terminator. A size of 6 copies 6 bytes and returns 5.
    if (buffer == nullptr || size <= path.size())
        return static_cast<DWORD>(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

HRESULT DwmIsCompositionEnabled(BOOL* enabled)
{
    if (enabled == nullptr)
        return E_INVALIDARG;
    *enabled = TRUE;
    return S_OK;
}

HMODULE LoadLibraryA(LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    // Built-in names are checked first, so "user32.dll" never reaches dlopen.
    if (HMODULE system = Win32Internal::SystemModule(name))
        return system;
    return static_cast<HMODULE>(dlopen(name, RTLD_NOW | RTLD_LOCAL));
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    if (module == nullptr || name == nullptr || IS_INTRESOURCE(name))
        return nullptr;
    if (const SystemLibrary* library = FindSystemLibrary(module)) {
        for (const Export& e : library->exports)
            if (e.name != nullptr && std::strcmp(e.name, name) == 0)
                return e.address;
        // A name missing from a built-in entry gives null without asking dlsym.
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(dlsym(module, name));
}

BOOL FreeLibrary(HMODULE module)
{
    // Built-in handles were never loaded, so freeing one only reports success.
    if (FindSystemLibrary(module) != nullptr)
        return TRUE;
    return module != nullptr && dlclose(module) == 0;
}

int ChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR*) { return 0; }
BOOL SetPixelFormat(HDC, int, const PIXELFORMATDESCRIPTOR*) { return FALSE; }
// Only releasing the context (null) succeeds, since no context is ever created.
BOOL wglMakeCurrent(HDC, HGLRC context) { return context == nullptr; }
BOOL wglDeleteContext(HGLRC) { return FALSE; }
