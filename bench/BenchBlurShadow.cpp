// The surface's blur and shadow beside raw AGG: a 1920x1080 BGRA buffer blurred whole at radius 4,
// 16 and 64 by GSurface::Blur and by agg::stack_blur_rgba32, and a shadowed rounded rectangle
// drawn by FillShadow and by AGG alone (render, stack blur, premultiplied blend).
#include "surface/GSurface.h"
#include "graphics/ShadowInfo.h"

// GCC 12 at -O3 mistakes the blur stack's pod_vector reallocation for a use after free.
#pragma GCC diagnostic ignored "-Wuse-after-free"
#include <agg_renderer_base.h>
#include <agg_blur.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_scanline.h>
#include <agg_rounded_rect.h>
#include <agg_scanline_p.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "BenchRatio.h"

namespace {

// Every row uses one 1920 x 1080 buffer of four bytes a pixel, so each row is 7,680 bytes.
const int kWidth = 1920, kHeight = 1080;

// Each byte, alpha included, gets bits 24 to 31 of its index times a constant, so the blur works
// on varied data that is the same on each call.
std::vector<unsigned char> Picture()
{
    std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t((i * 2654435761u) >> 24);
    return pixels;
}

void SurfaceBlur(benchmark::State& state)
{
    std::vector<unsigned char> pixels = Picture();
    // The surface draws into the vector's own bytes (32 bits a pixel, stride of the width times
    // 4). Each pass blurs the last pass's result in place.
    TNC::GSurface surface(pixels.data(), kWidth, kHeight, kWidth * 4, 32, nullptr);
    for (auto _ : state) {
        surface.Blur(0, 0, kWidth, kHeight, int(state.range(0)));
        // Keeps the blurred bytes observable, so the work is not dropped.
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(SurfaceBlur)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

void AggBlur(benchmark::State& state)
{
    std::vector<unsigned char> pixels = Picture();
    agg::rendering_buffer buffer(pixels.data(), kWidth, kHeight, kWidth * 4);
    agg::pixfmt_bgra32 pf(buffer);
    for (auto _ : state) {
        // The same radius horizontally and vertically, on a pixel format whose byte order matches
        // the surface's BGRA.
        agg::stack_blur_rgba32(pf, unsigned(state.range(0)), unsigned(state.range(0)));
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(AggBlur)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

// A 400x300 card with radius 16 at (700, 400), its shadow offset (6, 6) and blurred by 16.
void SurfaceShadowedRoundRect(benchmark::State& state)
{
    // Every byte is 240, so the background is light grey and opaque.
    std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4, 240);
    TNC::GSurface surface(pixels.data(), kWidth, kHeight, kWidth * 4, 32, nullptr);
    TNC::ShadowInfo shadow;
    shadow.offsetX = shadow.offsetY = 6;
    shadow.blurX = shadow.blurY = 16;
    TNC::GPathStorage card;
    card.PathRect(700, 400, 400, 300, 16, 16, 16, 16, 16, 16, 16, 16);
    TNC::PathTransInfo info;
    info.path = &card;
    // Each pass paints the shadow and then the white card over the same pixels, as the AGG row
    // does.
    for (auto _ : state) {
        surface.FillShadow(&shadow, info);
        surface.FillPath(info, GColor(255, 255, 255, 255), 0);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(SurfaceShadowedRoundRect)->Unit(benchmark::kMicrosecond);

void AggShadowedRoundRect(benchmark::State& state)
{
    // The shadow is drawn on a separate layer that starts fully transparent (all zero).
    std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4, 240), shadowPixels(pixels.size(), 0);
    agg::rendering_buffer target(pixels.data(), kWidth, kHeight, kWidth * 4);
    agg::rendering_buffer shadowBuffer(shadowPixels.data(), kWidth, kHeight, kWidth * 4);
    agg::pixfmt_bgra32_pre targetPf(target), shadowPf(shadowBuffer);
    agg::renderer_base<agg::pixfmt_bgra32_pre> targetRen(targetPf), shadowRen(shadowPf);
    agg::rasterizer_scanline_aa<> ras;
    agg::scanline_p8 sl;
    // The shadow is the card moved by (6, 6), so x 706..1106 and y 406..706. The area that gets
    // blurred grows by the radius on each side, to x 690..1122 and y 390..722, which is 432 x 332
    // pixels.
    const int blur = 16, x1 = 706 - blur, y1 = 406 - blur, x2 = 1106 + blur, y2 = 706 + blur;
    for (auto _ : state) {
        agg::rounded_rect shape(706, 406, 1106, 706, 16);
        ras.reset();
        ras.add_path(shape);
        // Black at alpha 125 goes onto the shadow layer only.
        agg::render_scanlines_aa_solid(ras, sl, shadowRen, agg::rgba8(0, 0, 0, 125));
        // A view into the shadow layer that starts at (x1, y1) and keeps the full stride, so the
        // blur touches only the 432 x 332 area.
        agg::rendering_buffer area(shadowBuffer.row_ptr(y1) + x1 * 4, x2 - x1, y2 - y1, kWidth * 4);
        agg::pixfmt_bgra32_pre areaPf(area);
        agg::stack_blur_rgba32(areaPf, blur, blur);
        // Blends the blurred rows onto the target as premultiplied pixels, at full coverage.
        for (int y = y1; y < y2; ++y)
            targetPf.blend_from(shadowPf, x1, y, x1, y, unsigned(x2 - x1), agg::cover_full);
        // Clears the area of the shadow layer. Without this, every pass would draw its shadow over
        // the last one, and the alpha would build up.
        for (int y = y1; y < y2; ++y)
            std::fill(shadowBuffer.row_ptr(y) + x1 * 4, shadowBuffer.row_ptr(y) + x2 * 4, 0);
        // The card is drawn last, at its unshifted place, so it covers the middle of the shadow.
        agg::rounded_rect card(700, 400, 1100, 700, 16);
        ras.reset();
        ras.add_path(card);
        agg::render_scanlines_aa_solid(ras, sl, targetRen, agg::rgba8(255, 255, 255, 255));
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(AggShadowedRoundRect)->Unit(benchmark::kMicrosecond);

}  // namespace

TNC_BENCH_RATIO(SurfaceBlur, AggBlur);
TNC_BENCH_RATIO(SurfaceShadowedRoundRect, AggShadowedRoundRect);

TNC_BENCH_RATIO_MAIN()
