// Run-time and kernel functions the toolkit calls that glibc lacks: case-insensitive
// comparison, debugger output, system and local time, high-resolution counters, MulDiv,
// _heapmin and whole mappings of pages.
#pragma once

#include "win32/WinTypes.h"

#include <cstdint>
#include <ctime>

int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);
// Wide forms fold ASCII letters only, as the C locale does on Windows.
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count);

// Debugger output goes to a sink when one is installed (win32/Win32Test.h); else it is dropped,
// as on Windows without a debugger, unless the environment variable TARNIC_DEBUG_OUTPUT is set
// (to anything but "0"), which sends it to standard error.
void OutputDebugStringA(LPCSTR text);
void OutputDebugStringW(LPCWSTR text);

void GetSystemTimeAsFileTime(LPFILETIME out);
// Local calendar time of seconds since 1970 (0 up to the end of year 3000); returns 0, or
// EINVAL with every field of out set to -1 when the time is out of range.
int _localtime64_s(struct tm* out, const int64_t* time);
// Seconds since 1970 in 64 bits, as the run-time library counts them.
typedef int64_t __time64_t;
__time64_t _time64(__time64_t* out);
// _localtime64_s into a per-thread buffer; null when the time is out of its range.
struct tm* _localtime64(const __time64_t* time);
BOOL QueryPerformanceCounter(LARGE_INTEGER* out);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* out);
DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD milliseconds);
DWORD GetCurrentThreadId();
// The calling thread's last error code.
DWORD GetLastError();
void SetLastError(DWORD code);
DWORD GetCurrentProcessId();
// The pseudo handle of the calling process, which GetProcessAffinityMask takes.
HANDLE GetCurrentProcess();
typedef DWORD_PTR* PDWORD_PTR;
// The processors (the first 64) the calling process may run on, as a restricted CPU set or a
// container gives them, and the system's; FALSE for another process or a null pointer.
BOOL GetProcessAffinityMask(HANDLE process, PDWORD_PTR processMask, PDWORD_PTR systemMask);

// number * numerator / denominator with a 64-bit intermediate, rounded half away from zero;
// -1 when the denominator is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);

// Gives the heap's free memory back to the system; 0.
int _heapmin();

// Pages mapped apart from the C library's heap: reserved and committed at once, read-write,
// zero-filled; freed whole with MEM_RELEASE and a size of 0. Other types and protections fail.
#define MEM_COMMIT 0x00001000
#define MEM_RESERVE 0x00002000
#define MEM_RELEASE 0x00008000
#define PAGE_READWRITE 0x04
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_PARAMETER 87
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);
