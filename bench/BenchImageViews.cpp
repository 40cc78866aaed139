// Painting image views: a 128 x 96 picture fitted into an N x N/2 view ("meet", "slice", and
// "meet" turned 30 degrees) and a GIF view's frame centred in its view. The baseline draws the
// same picture with the same clip outline and transform (the same frame at the same place)
// straight through the surface, so the ratio is the views' own cost over the drawing.
#include "framework/UIManager.h"
#include "graphics/GImage.h"
#include "graphics/GImageIconInfo.h"
#include "graphics/GPathStorage.h"
#include "surface/GSurface.h"
#include "uicontrol/CImageViewUI.h"

#include "BenchRatio.h"

#include <cmath>
#include <vector>

using namespace TNC;

namespace {

constexpr int kImageW = 128, kImageH = 96;
constexpr double kTurn = 30 * 3.141592653589793 / 180;

void FillPicture(GImage& image, int w, int h)
{
    image.AllocImage(w, h, PixelFormatRGBA32, 0);
    for (int i = 0; i < w * h * 4; ++i)
        image.Buffer()[i] = static_cast<unsigned char>((i % 4) == 3 ? 255 : i * 29);
}

struct Scene {
    int width, height;
    std::vector<unsigned char> pixels;
    GSurface surface;
    GImage image;
    GImageIconMulti icon;
    UIManager manager;

    explicit Scene(int n)
        : width(n), height(n / 2), pixels(size_t(width) * height * 4),
          surface(pixels.data(), width, height, width * 4, 32, nullptr)
    {
        FillPicture(image, kImageW, kImageH);
        icon.SetImageAllSame(&image);
    }
    RECT Rect() const { return RECT{0, 0, width, height}; }
};

// The transform the view paints with: fitted, turned about the centre.
Transform2d FitTransform(const RECT& r, int kind)
{
    const double w = kImageW, h = kImageH, rw = r.right - r.left, rh = r.bottom - r.top;
    const double f = kind == 1 ? std::max(rw / w, rh / h) : std::min(rw / w, rh / h);
    Transform2d t;
    t.translate(-w * 0.5, -h * 0.5);
    t.scale(f, f);
    t.rotate(kind == 2 ? kTurn : 0);
    t.translate(std::trunc((r.right + r.left) * 0.5), std::trunc((r.bottom + r.top) * 0.5));
    return t;
}

// kind 0 meet, 1 slice, 2 meet turned.
void View(benchmark::State& state)
{
    const int kind = int(state.range(0));
    Scene scene(int(state.range(1)));
    CImageViewUI view;
    view.Create(&scene.manager, "view", "", 0, scene.Rect(), nullptr, 0);
    view.SetImage(&scene.icon);
    view.ShellAttribute("ratio", kind == 1 ? "slice" : "meet");
    view.SetRoateAngle(kind == 2 ? kTurn : 0);
    for (auto _ : state) {
        view.DoPaint(&scene.surface, nullptr);
        benchmark::ClobberMemory();
    }
}

void Surface(benchmark::State& state)
{
    const int kind = int(state.range(0));
    Scene scene(int(state.range(1)));
    const RECT r = scene.Rect();
    for (auto _ : state) {
        GPathInlineStorage<128> clip;
        GPathStorage::build_radius_border_path(&clip, r, RoundRectRadius{}, 0, 0);
        PathTransInfo info;
        info.path = &clip;
        ImageStyle style;
        style.imageTransform = FitTransform(r, kind);
        scene.surface.DrawImage(info, &scene.image, nullptr, &style);
        benchmark::ClobberMemory();
    }
}

// A GIF of one frame: the view's work is the frame's rectangle and its centred place.
void GIFView(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    GImageGIF gif;
    FillPicture(gif, kImageW, kImageH);
    CGIFViewUI view;
    view.Create(&scene.manager, "gif", "", 0, scene.Rect(), nullptr, 0);
    view.SetGifImage(&gif);
    for (auto _ : state) {
        view.DoPaint(&scene.surface, nullptr);
        benchmark::ClobberMemory();
    }
}

void GIFSurface(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    GImage frame;
    FillPicture(frame, kImageW, kImageH);
    RECT source{0, 0, kImageW, kImageH};
    const int x = (scene.width - kImageW) / 2, y = (scene.height - kImageH) / 2;
    for (auto _ : state) {
        scene.surface.DrawImageRect(x, y, kImageW, kImageH, nullptr, &frame, &source, nullptr);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(View)->ArgsProduct({{0, 1, 2}, {256, 512, 1024}})->Unit(benchmark::kMicrosecond);
BENCHMARK(Surface)->ArgsProduct({{0, 1, 2}, {256, 512, 1024}})->Unit(benchmark::kMicrosecond);
BENCHMARK(GIFView)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(GIFSurface)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(View, Surface);
TNC_BENCH_RATIO(GIFView, GIFSurface);
TNC_BENCH_RATIO_MAIN()
