// One frame of a carousel of three 1920 x 1080 pictures at 400 x 150, 800 x 300 and 1600 x 600
// (the control's whole paint: the two veiled neighbours, the current page and the dots), beside
// the same three pictures, two veils and three dots drawn straight through the surface.
// Target: within 1.1 times the direct drawing.
#include "framework/CControlGC.h"
#include "framework/UIManager.h"
#include "graphics/GImage.h"
#include "surface/GSurface.h"
#include "uicontrol/CCarouselUI.h"

#include "BenchRatio.h"

#include <memory>
#include <vector>

using namespace TNC;

namespace {

constexpr int kPictureWidth = 1920, kPictureHeight = 1080;

// Three pictures of stripes in different colours, made once.
std::vector<std::unique_ptr<GImage>>& Pictures()
{
    static std::vector<std::unique_ptr<GImage>> pictures = [] {
        std::vector<std::unique_ptr<GImage>> made;
        for (int p = 0; p < 3; ++p) {
            auto image = std::make_unique<GImage>();
            image->AllocImage(kPictureWidth, kPictureHeight, PixelFormatRGBA32, 0);
            for (int y = 0; y < kPictureHeight; ++y) {
                unsigned char* row = image->RowPtr(0, y);
                for (int x = 0; x < kPictureWidth; ++x) {
                    row[x * 4 + 0] = (unsigned char)(x * (p + 1));
                    row[x * 4 + 1] = (unsigned char)(y * (3 - p));
                    row[x * 4 + 2] = (unsigned char)((x + y) >> 3);
                    row[x * 4 + 3] = 255;
                }
            }
            made.push_back(std::move(image));
        }
        return made;
    }();
    return pictures;
}

struct Canvas {
    explicit Canvas(int w, int h)
        : width(w), height(h), pixels(size_t(w) * h * 4, 0xFF), surface(pixels.data(), w, h, w * 4, 32, nullptr)
    {
    }
    int width, height;
    std::vector<unsigned char> pixels;
    GSurface surface;
};

void CarouselFrame(benchmark::State& state)
{
    const int w = int(state.range(0)), h = w * 3 / 8;
    CControlGC registry;
    InstallGCManager(&registry);
    {
        UIManager manager;
        CCarouselUI carousel;
        carousel.Create(&manager, "carousel", "", 0, RECT{0, 0, w, h}, nullptr, 0);
        carousel.ShellAttribute("front-colors", "all:#000000");
        carousel.SetBkShowTiming(ShowModel_Never);  // the baseline draws no background
        for (auto& picture : Pictures())
            carousel.AddCarouselPage(picture.get(), 0, TnStringA(""));
        Canvas canvas(w, h);
        for (auto _ : state)
            carousel.OnPaintControl(&canvas.surface, nullptr, nullptr);
        manager.DestoryManger();
    }
    InstallGCManager(nullptr);
}

// The same drawing calls with the same rectangles and colours, made by hand.
void DirectFrame(benchmark::State& state)
{
    const int w = int(state.range(0)), h = w * 3 / 8;
    const int half = w / 2;
    const RECT prev{0, 20, int(float(half) * (1.0f - 20.0f / float(h))), h};
    const RECT next{int(float(w) - float(half) * (1.0f - 24.0f / float(h))), 24, w, h};
    const RECT current{(w - half) / 2, 0, (w - half) / 2 + half, h};
    const GColor veil(0, 0, 0, 150), bright(0, 0, 0, 255);
    Canvas canvas(w, h);
    auto& pictures = Pictures();
    for (auto _ : state) {
        GSurface& s = canvas.surface;
        s.DrawImageRect(prev.left, prev.top, prev.right - prev.left, prev.bottom - prev.top, nullptr,
                        pictures[2].get(), nullptr, nullptr);
        s.FillRect(prev, veil);
        s.DrawImageRect(next.left, next.top, next.right - next.left, next.bottom - next.top, nullptr,
                        pictures[1].get(), nullptr, nullptr);
        s.FillRect(next, veil);
        s.DrawImageRect(current.left, current.top, half, h, nullptr, pictures[0].get(), nullptr, nullptr);
        const int first = (w - 3 * 23 + 23) / 2;
        for (int i = 0; i < 3; ++i)
            s.FillEllipse(first + i * 23, h - 20, 7, 7, i == 0 ? bright : veil);
    }
}

}  // namespace

BENCHMARK(CarouselFrame)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectFrame)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(CarouselFrame, DirectFrame);
TNC_BENCH_RATIO_MAIN()
