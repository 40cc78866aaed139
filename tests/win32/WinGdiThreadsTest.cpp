#include "win32/Win32.h"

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
    SIZE expected[3];
    {
        GdiCanvas canvas(8, 8);
        SelectObject(canvas.dc(), shared);
        for (int i = 0; i < 3; ++i)
            GetTextExtentPoint32A(canvas.dc(), texts[i], static_cast<int>(std::strlen(texts[i])), &expected[i]);
    }
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            GdiCanvas canvas(200, 40);
            HFONT own = MakeFont(t % 2 ? "SimSun" : "Times New Roman", -14 - t, t % 2 ? FW_BOLD : FW_NORMAL);
            for (int round = 0; round < 20; ++round) {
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
            SelectObject(canvas.dc(), shared);
            DeleteObject(own);
            SelectObject(canvas.dc(), GetCurrentObject(GetDC(nullptr), OBJ_FONT));
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
    DeleteObject(shared);
}
