// Windows may be placed from any thread: a move or resize replaces the window's store while its
// owner thread copies a picture into it through a window DC.
#include "win32/Win32.h"

#include "support/GdiCanvas.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(WinWindowPaintThreads, PlacingAWindowWhileItsOwnerPresents)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &DefWindowProcA;
    wc.lpszClassName = "StorePlacedElsewhere";
    RegisterClassExA(&wc);
    HWND window = CreateWindowExA(0, "StorePlacedElsewhere", "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    GdiCanvas picture(256, 256, 32, true, 0xFF3366CC);
    std::atomic<bool> done{false};
    std::thread placer([&] {
        for (int round = 0; round < 400; ++round)
            SetWindowPos(window, nullptr, round % 7, round % 5, 16 + round % 240, 16 + (round * 7) % 240,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        done = true;
    });
    int copies = 0;
    while (!done || copies < 50) {
        HDC dc = GetDC(window);
        EXPECT_TRUE(BitBlt(dc, 0, 0, 256, 256, picture.dc(), 0, 0, SRCCOPY));
        ReleaseDC(window, dc);
        ++copies;
        // What the placer sends the window runs here, when its owner takes messages.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    placer.join();
    DestroyWindow(window);
}
