// Presenting a window: a 16 x 16 box drawn through a window DC of an N x N window, released,
// reaches the display back end (the headless one, recording as a display would: it reads the
// reported area of what the window shows and copies it into its image). Baseline: the old
// full-frame pass of the same change, reading the whole shown image and comparing it with the
// last one for the changed box. The ratio should fall with the window's area.
#include "win32/Win32.h"
#include "win32/WinBackendTest.h"
#include "win32/WinDesktopTest.h"

#include "BenchRatio.h"

#include <algorithm>
#include <cstring>

namespace {

struct BenchWindow {
    HWND window = nullptr;
    explicit BenchWindow(int size)
    {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "BenchPresent";
        RegisterClassExA(&wc);
        window = CreateWindowExA(0, "BenchPresent", "", WS_POPUP | WS_VISIBLE, 0, 0, size, size, nullptr, nullptr,
                                 nullptr, nullptr);
    }
    ~BenchWindow() { DestroyWindow(window); }
    // A 16 x 16 box in a colour of its own each time.
    void DrawBox(int step)
    {
        HDC dc = GetDC(window);
        RECT box{8, 8, 24, 24};
        SetBkColor(dc, static_cast<COLORREF>(step * 2654435761u) & 0xFFFFFF);
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &box, "", 0, nullptr);
        ReleaseDC(window, dc);
    }
};

void PresentArea(benchmark::State& state)
{
    Win32Test::RecordPresentations(true);
    BenchWindow w(static_cast<int>(state.range(0)));
    int step = 0;
    for (auto _ : state)
        w.DrawBox(++step);
    Win32Test::WindowImage shown;
    Win32Test::ReadPresentedImage(w.window, &shown);
    benchmark::DoNotOptimize(shown.pixels.data());
    Win32Test::RecordPresentations(false);
}

void PresentWholeFrame(benchmark::State& state)
{
    Win32Test::RecordPresentations(false);
    BenchWindow w(static_cast<int>(state.range(0)));
    Win32Test::WindowImage last, now;
    Win32Test::ReadShownImage(w.window, &last);
    int step = 0;
    for (auto _ : state) {
        w.DrawBox(++step);
        Win32Test::ReadShownImage(w.window, &now);
        LONG top = now.height, bottom = 0;
        for (LONG y = 0; y < now.height; ++y)
            if (std::memcmp(&now.pixels[size_t(y) * now.width], &last.pixels[size_t(y) * now.width], now.width * 4u) != 0) {
                top = std::min(top, y);
                bottom = y + 1;
            }
        benchmark::DoNotOptimize(top + bottom);
        last.pixels.swap(now.pixels);
    }
}

}  // namespace

BENCHMARK(PresentArea)->Arg(256)->Arg(1024)->Arg(2048);
BENCHMARK(PresentWholeFrame)->Arg(256)->Arg(1024)->Arg(2048);
TNC_BENCH_RATIO(PresentArea, PresentWholeFrame);
TNC_BENCH_RATIO_MAIN()
