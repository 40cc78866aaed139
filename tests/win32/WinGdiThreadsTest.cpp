/*
 * Runs GDI text measuring and drawing on four threads at once, each with its own GdiCanvas, and
 * counts every result that differs from one the main thread computed first. The first test
 * compares text extents under a font all threads share, while each thread also draws with a font
 * of its own. The second test shrinks the glyph cache and compares whole pixel buffers while other
 * threads read the same cache. Reference results are always made before any worker starts, and the
 * count is checked only after every thread is joined.
 */
#include "win32/Win32.h"
#include "win32/Win32GdiTest.h"

#include "support/GdiCanvas.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

// Threads each measure and draw on a DC of their own, sharing one font and making fonts of
// their own (faces are shared underneath), while the results must match a lone thread's.
TEST(WinGdiThreads, MeasuringAndDrawingOnSeparateDCs)
{
    HFONT shared = MakeFont("Arial", -18);
    const char* texts[] = {"Hello, world", "\xE4\xB8\xAD\xE6\x96\x87 mixed", "Wjgpq|"};
    // Filled on the main thread before the workers start, so the workers only read it.
    SIZE expected[3];
    {
        GdiCanvas canvas(8, 8);
        SelectObject(canvas.dc(), shared);
        for (int i = 0; i < 3; ++i)
            GetTextExtentPoint32A(canvas.dc(), texts[i], static_cast<int>(std::strlen(texts[i])), &expected[i]);
    }
    // Atomic because several workers may count a mismatch at the same moment; the expectation runs
    // only after the join.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            GdiCanvas canvas(200, 40);
            HFONT own = MakeFont(t % 2 ? "SimSun" : "Times New Roman", -14 - t, t % 2 ? FW_BOLD : FW_NORMAL);
            for (int round = 0; round < 20; ++round) {
                // The index rotates with both round and thread, e.g. thread 1 starts on text 1 and
                // thread 2 on text 2, so the threads hit different texts at the same moment.
                const int i = (round + t) % 3;
                SelectObject(canvas.dc(), shared);
                SIZE size = {0, 0};
                GetTextExtentPoint32A(canvas.dc(), texts[i], static_cast<int>(std::strlen(texts[i])), &size);
                if (size.cx != expected[i].cx || size.cy != expected[i].cy)
                    ++mismatches;
                TextOutA(canvas.dc(), 0, 0, texts[i], static_cast<int>(std::strlen(texts[i])));
                SelectObject(canvas.dc(), own);
                RECT box = {0, 0, 200, 40};
                DrawTextA(canvas.dc(), texts[i], -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
            // Selecting shared again takes own out of the DC before own is deleted.
            SelectObject(canvas.dc(), shared);
            DeleteObject(own);
            // Leaves the canvas holding the screen DC's current font rather than shared, which the
            // main thread deletes after the join.
            SelectObject(canvas.dc(), GetCurrentObject(GetDC(nullptr), OBJ_FONT));
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
    DeleteObject(shared);
}

// Threads draw through one glyph cache small enough to evict while others read it; every
// thread's pixels match what one thread draws alone.
TEST(WinGdiThreads, SharedGlyphCacheUnderEviction)
{
    HFONT font = MakeFont("Arial", -15);
    const char* const texts[] = {"Shared glyphs 0123", "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE5\xBD\xA2", "Wjgpq| ABC xyz"};
    auto draw = [&](int i) {
        GdiCanvas canvas(220, 30);
        SelectObject(canvas.dc(), font);
        TextOutA(canvas.dc(), 2, 4, texts[i], static_cast<int>(std::strlen(texts[i])));
        // Copies Stride() bytes times 30 rows, the canvas height, before the canvas goes out of
        // scope at the end of the lambda.
        std::vector<BYTE> pixels(canvas.bits(), canvas.bits() + size_t(canvas.Stride()) * 30);
        SelectObject(canvas.dc(), GetCurrentObject(GetDC(nullptr), OBJ_FONT));
        return pixels;
    };
    // The reference buffers are drawn under the same 4096-byte limit as the threads, so only the
    // concurrency differs.
    Win32Test::SetGlyphCacheBytes(4096);
    std::vector<std::vector<BYTE>> expected;
    for (int i = 0; i < 3; ++i)
        expected.push_back(draw(i));
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 30; ++round) {
                const int i = (round + t) % 3;
                if (draw(i) != expected[i])
                    ++mismatches;
            }
        });
    for (std::thread& t : threads)
        t.join();
    // Passing 0 resets the cache size before the expectation runs, so a failure does not leave the
    // small cache for later tests.
    Win32Test::SetGlyphCacheBytes(0);
    EXPECT_EQ(mismatches.load(), 0);
    DeleteObject(font);
}
