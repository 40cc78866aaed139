/*
 * Tests the runtime functions directly. It covers ASCII-only case-insensitive comparison and
 * delivery of debug output to a test sink. It also covers overriding the system time, MulDiv
 * rounding and overflow, and the performance counter. The remaining cases are _localtime64,
 * VirtualAlloc and VirtualFree rules, and the process affinity mask. Tests that install a sink or
 * a time override remove it before their assertions, so a failing check does not leave it in place
 * for later tests.
 */
#include "win32/Win32.h"
#include "win32/Win32Test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

TEST(WinRuntime, CaseInsensitiveComparisonFoldsAsciiOnly)
{
    EXPECT_EQ(_stricmp("Bold", "bOLD"), 0);
    EXPECT_LT(_stricmp("abc", "abd"), 0);
    // A string that is a prefix of a longer one sorts first.
    EXPECT_GT(_stricmp("abc", "ab"), 0);
    EXPECT_EQ(_strnicmp("ItalicX", "italicY", 6), 0);
    EXPECT_EQ(_wcsicmp(u"Tree", u"tREE"), 0);
    // É and é differ only outside ASCII, so no folding happens and they compare unequal.
    EXPECT_NE(_wcsicmp(u"\u00C9", u"\u00E9"), 0);
    EXPECT_EQ(_wcsnicmp(u"XMLa", u"xmlb", 3), 0);
}

TEST(WinRuntime, DebugOutputReachesTheSink)
{
    std::string seen;
    // The sink appends into the local string. It is cleared before the assertion so that nothing
    // writes into the string after this test returns.
    Win32Test::SetDebugOutputSink([](const char* text, void* ctx) { *static_cast<std::string*>(ctx) += text; }, &seen);
    OutputDebugStringA("narrow ");
    OutputDebugStringW(u"wide \u4E2D");
    Win32Test::SetDebugOutputSink(nullptr, nullptr);
    // The wide text arrives converted to UTF-8: U+4E2D becomes the three bytes E4 B8 AD.
    EXPECT_EQ(seen, "narrow wide \xE4\xB8\xAD");
}

TEST(WinRuntime, DebugOutputWithoutSinkIsSilentByDefault)
{
    // The check that stderr stays empty is made only when the variable is unset.
    if (std::getenv("TARNIC_DEBUG_OUTPUT") != nullptr)
        GTEST_SKIP() << "TARNIC_DEBUG_OUTPUT is set";
    testing::internal::CaptureStderr();
    OutputDebugStringA("narrow\n");
    OutputDebugStringW(u"wide\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(WinRuntime, SystemTimeIsCountedFrom1601)
{
    FILETIME fixed{0xD53E8000u, 0x019DB1DEu};  // 1970-01-01 00:00:00 UTC
    Win32Test::SetSystemTimeOverride(&fixed);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    Win32Test::SetSystemTimeOverride(nullptr);
    // While the override is installed, GetSystemTimeAsFileTime returns it exactly. Once it is
    // cleared, the real clock is far past the fixed value.
    EXPECT_EQ(now.dwLowDateTime, fixed.dwLowDateTime);
    EXPECT_EQ(now.dwHighDateTime, fixed.dwHighDateTime);
    GetSystemTimeAsFileTime(&now);
    EXPECT_GT(now.dwHighDateTime, fixed.dwHighDateTime);
}

TEST(WinRuntime, MulDivRoundsAndReportsOverflow)
{
    struct Case {
        int number, numerator, denominator, expected;
    } cases[] = {
        {10, 96, 72, 13},  {-10, 96, 72, -13}, {1, 1, 2, 1},   {-1, 1, 2, -1},
        {5, 3, 0, -1},     {0x7FFFFFFF, 2, 1, -1}, {12, 96, 96, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected);
    }
}

TEST(WinRuntime, PerformanceCounterAdvances)
{
    LARGE_INTEGER f, a, b;
    ASSERT_TRUE(QueryPerformanceFrequency(&f));
    EXPECT_GT(f.QuadPart, 0);
    QueryPerformanceCounter(&a);
    QueryPerformanceCounter(&b);
    // Two back-to-back reads may be equal, so only "not going backwards" is checked.
    EXPECT_GE(b.QuadPart, a.QuadPart);
}

TEST(WinRuntime, LocalTime64GivesCalendarFieldsAndRefusesNegativeTimes)
{
    __time64_t midsummer = 47217600;  // 1971-07-01 12:00 UTC: July 1971 in every time zone
    const struct tm* local = _localtime64(&midsummer);
    ASSERT_NE(local, nullptr);
    // tm_year counts from 1900 and tm_mon from 0, so 71 and 6 mean July 1971.
    EXPECT_EQ(local->tm_year, 71);
    EXPECT_EQ(local->tm_mon, 6);
    __time64_t negative = -1;
    EXPECT_EQ(_localtime64(&negative), nullptr);
    __time64_t now = 0;
    // _time64 both stores the time through its argument and returns it, and the two must agree.
    EXPECT_EQ(_time64(&now), now);
    EXPECT_GT(now, midsummer);
}

TEST(WinRuntime, VirtualAllocMapsZeroedPagesAndFreesThemWhole)
{
    // 12388 bytes spans four pages, and writing the last byte proves the partial fourth page is
    // mapped.
    const SIZE_T size = 3 * 4096 + 100;
    auto* pages = static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages[0] | pages[size - 1], 0);
    pages[size - 1] = 7;

    // A release must pass size 0 and the exact base address. A non-zero size, an address inside
    // the mapping and a second release all fail.
    EXPECT_FALSE(VirtualFree(pages, size, MEM_RELEASE)) << "a release names the address alone";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(VirtualFree(pages + 4096, 0, MEM_RELEASE)) << "not the start of a mapping";
    EXPECT_TRUE(VirtualFree(pages, 0, MEM_RELEASE));
    EXPECT_FALSE(VirtualFree(pages, 0, MEM_RELEASE)) << "already freed";

    struct Refused {
        SIZE_T size;
        DWORD type;
        DWORD protect;
    };
    // Zero size is refused, as are a commit without a reserve and a protection value other than
    // PAGE_READWRITE. SetLastError(0) first makes sure the error checked comes from this call.
    for (const Refused& refused : {Refused{0, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE},
                                   Refused{4096, MEM_COMMIT, PAGE_READWRITE},
                                   Refused{4096, MEM_RESERVE | MEM_COMMIT, 0x40}}) {
        SetLastError(0);
        EXPECT_EQ(VirtualAlloc(nullptr, refused.size, refused.type, refused.protect), nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
}

TEST(WinRuntime, ProcessAffinityIsWithinTheSystemsProcessors)
{
    DWORD_PTR mine = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &mine, &system));
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(mine & ~system, 0u);
    const unsigned processors = std::thread::hardware_concurrency();
    // With for example 8 processors the system mask is 0xFF. The bound keeps the shift below the
    // width of DWORD_PTR, and an unknown count (0) skips the check.
    if (processors > 0 && processors < 64) {
        EXPECT_EQ(system, (DWORD_PTR(1) << processors) - 1);
    }
    // A handle that is not the current process is refused, and so is a null output pointer.
    EXPECT_FALSE(GetProcessAffinityMask(reinterpret_cast<HANDLE>(intptr_t(42)), &mine, &system));
    EXPECT_FALSE(GetProcessAffinityMask(GetCurrentProcess(), nullptr, &system));
}
