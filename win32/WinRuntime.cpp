/*
 * Implements the run-time and kernel calls of win32/WinRuntime.h on glibc and Linux system calls.
 * Debugger output goes through one mutex-guarded sink that tests install, and reaches standard
 * error only when the environment asks. System time comes from a test override or the real-time
 * clock, while counters and ticks use the monotonic clock. VirtualAlloc records each mapping's
 * size in a locked map, so VirtualFree, given only the address, can unmap it whole.
 */
#include "win32/WinRuntime.h"
#include "win32/WinEnvironment.h"

#include "win32/Win32Test.h"
#include "win32/WinCodePage.h"

#include <malloc.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

// Folds only A to Z, so results never depend on the locale; bytes above 127 compare by value.
inline int AsciiLower(int c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Guards the sink and its context together and stays held while the sink runs, so lines from
// different threads reach it one at a time.
std::mutex g_sinkMutex;
Win32Test::DebugOutputSink g_sink = nullptr;
void* g_sinkContext = nullptr;

std::atomic<bool> g_timeOverridden{false};
std::atomic<uint64_t> g_timeOverride{0};

// 100-ns intervals between 1601-01-01 and 1970-01-01.
const uint64_t kEpochDifference = 116444736000000000ULL;

}  // namespace

int _stricmp(const char* a, const char* b) { return _strnicmp(a, b, static_cast<size_t>(-1)); }

int _strnicmp(const char* a, const char* b, size_t count)
{
    // Stops at the first difference or at a terminator both share and returns the difference of
    // the folded values: "Abc" against "abD" gives 'c' - 'd', that is -1.
    for (size_t i = 0; i < count; ++i) {
        int ca = AsciiLower(static_cast<unsigned char>(a[i]));
        int cb = AsciiLower(static_cast<unsigned char>(b[i]));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
    return 0;
}

int _wcsicmp(const WCHAR* a, const WCHAR* b) { return _wcsnicmp(a, b, static_cast<size_t>(-1)); }

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        // Code units outside A to Z pass through unchanged, so letters beyond ASCII still differ
        // by case.
        int ca = AsciiLower(a[i]);
        int cb = AsciiLower(b[i]);
        if (ca != cb || ca == 0)
            return ca - cb;
    }
    return 0;
}

void Win32Test::SetDebugOutputSink(DebugOutputSink sink, void* context)
{
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_sink = sink;
    g_sinkContext = context;
}

// Without a debugger the lines go nowhere, as on Windows; TARNIC_DEBUG_OUTPUT (set, not "0")
// sends them to standard error. Read once.
static bool DebugOutputToStderr()
{
    static const bool enabled = [] {
        const char* value = std::getenv("TARNIC_DEBUG_OUTPUT");
        return value != nullptr && *value != 0 && std::strcmp(value, "0") != 0;
    }();
    return enabled;
}

void OutputDebugStringA(LPCSTR text)
{
    if (text == nullptr)
        return;
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    if (g_sink != nullptr)
        g_sink(text, g_sinkContext);
    else if (DebugOutputToStderr())
        std::fputs(text, stderr);
}

void OutputDebugStringW(LPCWSTR text)
{
    if (text == nullptr)
        return;
    // A length of -1 makes the count include the closing zero, so the first call sizes the string
    // and the second fills it, terminator included.
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return;
    std::string narrow(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &narrow[0], bytes, nullptr, nullptr);
    OutputDebugStringA(narrow.c_str());
}

void Win32Test::SetSystemTimeOverride(const FILETIME* time)
{
    if (time != nullptr)
        g_timeOverride = (static_cast<uint64_t>(time->dwHighDateTime) << 32) | time->dwLowDateTime;
    g_timeOverridden = time != nullptr;
}

void GetSystemTimeAsFileTime(LPFILETIME out)
{
    uint64_t intervals;
    if (g_timeOverridden) {
        intervals = g_timeOverride;
    } else {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        // One second after 1970 gives kEpochDifference plus 10,000,000; nanoseconds are divided by
        // 100 and the remainder dropped.
        intervals = kEpochDifference + static_cast<uint64_t>(ts.tv_sec) * 10000000ULL + static_cast<uint64_t>(ts.tv_nsec) / 100;
    }
    out->dwLowDateTime = static_cast<DWORD>(intervals);
    out->dwHighDateTime = static_cast<DWORD>(intervals >> 32);
}

int _localtime64_s(struct tm* out, const int64_t* time)
{
    if (out == nullptr)
        return EINVAL;
    const int64_t kLastSecond = 32535215999LL;  // 3000-12-31 23:59:59 UTC
    // A null, negative or too-late time skips the conversion and takes the failure path below.
    if (time != nullptr && *time >= 0 && *time <= kLastSecond) {
        time_t seconds = static_cast<time_t>(*time);
        if (localtime_r(&seconds, out) != nullptr)
            return 0;
    }
    *out = tm{};
    out->tm_sec = out->tm_min = out->tm_hour = out->tm_mday = out->tm_mon = out->tm_year = -1;
    out->tm_wday = out->tm_yday = out->tm_isdst = -1;
    return EINVAL;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* out)
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Nanoseconds, matching the fixed frequency of 1,000,000,000 that QueryPerformanceFrequency
    // reports.
    out->QuadPart = static_cast<LONGLONG>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* out)
{
    out->QuadPart = 1000000000LL;
    return TRUE;
}

ULONGLONG GetTickCount64()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<ULONGLONG>(ts.tv_sec) * 1000ULL + static_cast<ULONGLONG>(ts.tv_nsec) / 1000000ULL;
}

// Truncated to 32 bits, so the value wraps every 2^32 ms, about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

void Sleep(DWORD milliseconds)
{
    // 1500 ms becomes 1 s and 500,000,000 ns. When a signal interrupts, nanosleep writes the time
    // left into ts, so the loop sleeps only the remainder.
    timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

static thread_local DWORD t_lastError = 0;

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD code) { t_lastError = code; }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(intptr_t(-1)); }

BOOL GetProcessAffinityMask(HANDLE process, PDWORD_PTR processMask, PDWORD_PTR systemMask)
{
    if (process != GetCurrentProcess() || processMask == nullptr || systemMask == nullptr)
        return FALSE;
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    // With 4 processors online the system mask is (1 << 4) - 1 = 0xF; 64 or more gives every bit
    // without shifting by 64.
    const int system = online > 0 ? static_cast<int>(std::min<long>(online, 64)) : 1;
    *systemMask = system >= 64 ? ~DWORD_PTR(0) : (DWORD_PTR(1) << system) - 1;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) {
        *processMask = *systemMask;
        return TRUE;
    }
    DWORD_PTR mask = 0;
    for (int cpu = 0; cpu < 64; ++cpu)
        if (CPU_ISSET(cpu, &set))
            mask |= DWORD_PTR(1) << cpu;
    *processMask = mask != 0 ? mask : *systemMask;
    return TRUE;
}

__time64_t _time64(__time64_t* out)
{
    __time64_t now = static_cast<__time64_t>(time(nullptr));
    if (out != nullptr)
        *out = now;
    return now;
}

int _putenv_s(const char* name, const char* value)
{
    if (name == nullptr || *name == '\0' || std::strchr(name, '=') != nullptr || value == nullptr)
        return EINVAL;
    // An empty value removes the variable instead of setting it empty; a failure returns the errno
    // left by setenv or unsetenv.
    const int result = *value ? setenv(name, value, 1) : unsetenv(name);
    return result == 0 ? 0 : errno;
}

void _tzset() { tzset(); }

struct tm* _localtime64(const __time64_t* time)
{
    // Each call on a thread overwrites this buffer, so the next call changes what an earlier
    // pointer shows.
    thread_local struct tm local;
    return _localtime64_s(&local, time) == 0 ? &local : nullptr;
}

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    int64_t product = static_cast<int64_t>(number) * numerator;
    bool negative = (product < 0) != (denominator < 0);
    uint64_t p = product < 0 ? static_cast<uint64_t>(-product) : static_cast<uint64_t>(product);
    uint64_t d = denominator < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(denominator))
                                 : static_cast<uint64_t>(denominator);
    // Adding half the divisor rounds the magnitude half up: MulDiv(5, 3, 2) gives (15 + 1) / 2 =
    // 8, and MulDiv(-5, 3, 2) gives -8.
    uint64_t q = (p + d / 2) / d;
    // A negative result may reach 2^31, which is INT_MIN; a positive one must stay at most
    // 0x7FFFFFFF.
    if (q > 0x7FFFFFFFULL + (negative ? 1 : 0))
        return -1;
    return negative ? static_cast<int>(-static_cast<int64_t>(q)) : static_cast<int>(q);
}

int _heapmin()
{
    malloc_trim(0);
    return 0;
}

namespace {

// The size of each mapping VirtualAlloc made: MEM_RELEASE names only the address.
std::mutex g_mappingsLock;
std::map<void*, size_t> g_mappings;

}  // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect)
{
    if (address || size == 0 || allocationType != (MEM_RESERVE | MEM_COMMIT) || protect != PAGE_READWRITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Anonymous pages come zero-filled, as committed memory does on Windows.
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(g_mappingsLock);
    g_mappings[pages] = size;
    return pages;
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType)
{
    size_t mapped = 0;
    {
        std::lock_guard<std::mutex> hold(g_mappingsLock);
        // Only the exact start address VirtualAlloc returned is found; an inner pointer or an
        // address already released fails.
        auto found = g_mappings.find(address);
        if (freeType != MEM_RELEASE || size != 0 || found == g_mappings.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Erased under the lock so a second release fails, while munmap runs after the lock is
        // dropped.
        mapped = found->second;
        g_mappings.erase(found);
    }
    munmap(address, mapped);
    return TRUE;
}
