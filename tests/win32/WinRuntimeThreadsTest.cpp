/*
 * Runs debug output and GBK conversion from four threads at once. The test counts the lines the
 * sink receives and the conversions that fail. The sink's counter is atomic because the sink is
 * called from every thread.
 */
#include "win32/Win32.h"
#include "win32/Win32Test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(WinRuntimeThreads, DebugOutputAndGbkConversionFromManyThreads)
{
    std::atomic<int> lines{0};
    Win32Test::SetDebugOutputSink([](const char*, void* ctx) { ++*static_cast<std::atomic<int>*>(ctx); }, &lines);
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                OutputDebugStringA("line\n");
                char gbk[8];
                // U+4E2D and U+6587 each take two bytes in GBK, so a correct conversion yields
                // exactly 4 bytes.
                if (WideCharToMultiByte(CP_GBK, 0, u"\u4E2D\u6587", 2, gbk, 8, nullptr, nullptr) != 4)
                    ++failures;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    Win32Test::SetDebugOutputSink(nullptr, nullptr);
    // 4 threads × 200 lines = 800 sink calls, with none lost or merged.
    EXPECT_EQ(lines.load(), 800);
    EXPECT_EQ(failures.load(), 0);
}
