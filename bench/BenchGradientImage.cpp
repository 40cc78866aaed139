// Gradient fills and scaled, rotated bilinear image drawing through the surface, beside raw AGG
// doing the same on a 256x256 RGBA canvas.
#include "graphics/GBrushGradient.h"
#include "graphics/GImage.h"
#include "surface/GSurface.h"

#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_span_gradient.h>
#include <agg_span_image_filter_rgba.h>
#include <agg_span_interpolator_linear.h>

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchRatio.h"

namespace {

const int kSize = 256, kImage = 64;
const double kAngle = 0.3, kScale = 3.0;

// Gradient units 0-100 across the canvas, as the brushes map them.
agg::trans_affine GradientMatrix()
{
    // The scale maps the brush's 0 to 100 units onto 0 to 256 pixels, so unit 50 lands on pixel
    // 128, the canvas centre.
    return agg::trans_affine_scaling(kSize / 100.0);
}

std::vector<unsigned char> MakeImagePixels()
{
    // 64 x 64 pixels at 4 bytes each gives 16,384 bytes.
    std::vector<unsigned char> pixels(size_t(kImage) * kImage * 4);
    // Red is the low byte of the byte offset and green the next byte, so the pixel at offset 260
    // gets red 4 and green 1; blue is fixed and alpha is opaque.
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = uint8_t(i), pixels[i + 1] = uint8_t(i >> 8), pixels[i + 2] = 90, pixels[i + 3] = 255;
    return pixels;
}

agg::trans_affine ImageMatrix()
{
    // AGG's *= applies each step after the previous one. The image is centred on the origin,
    // scaled from 64 to 192 pixels and turned by kAngle radians about its centre. It is then moved
    // to the canvas centre, so source point (32, 32) ends at (128, 128).
    agg::trans_affine m = agg::trans_affine_translation(-kImage / 2.0, -kImage / 2.0);
    m *= agg::trans_affine_scaling(kScale);
    m *= agg::trans_affine_rotation(kAngle);
    m *= agg::trans_affine_translation(kSize / 2.0, kSize / 2.0);
    return m;
}

// Fills the whole canvas with the span generator's colours, once per iteration.
template <class Span>
void RenderCanvas(benchmark::State& state, agg::renderer_base<agg::pixfmt_rgba32>& ren, Span& span)
{
    // The allocator, rasterizer and scanline are built once, outside the timed loop, so only
    // rasterizing and span generation are measured.
    agg::span_allocator<agg::rgba8> allocator;
    agg::rasterizer_scanline_aa<> ras;
    agg::scanline_u8 sl;
    for (auto _ : state) {
        // Without reset the rasterizer would keep the previous iteration's cells and the square
        // would pile up each pass.
        ras.reset();
        // A square over the whole canvas; the rasterizer closes the outline itself, so no closing
        // line_to is needed.
        ras.move_to_d(0, 0);
        ras.line_to_d(kSize, 0);
        ras.line_to_d(kSize, kSize);
        ras.line_to_d(0, kSize);
        agg::render_scanlines_aa(ras, sl, ren, allocator, span);
        // Keeps the pixel writes from being treated as dead stores.
        benchmark::ClobberMemory();
    }
}

void SurfaceGradient(benchmark::State& state)
{
    // The argument is one of the brush styles registered on SurfaceGradient below.
    int kind = int(state.range(0));
    std::vector<unsigned char> pixels(size_t(kSize) * kSize * 4);
    TNC::GSurface surface(pixels.data(), kSize, kSize, kSize * 4, 32, nullptr);
    surface.SetPixelFormat(PixelFormatRGBA32);
    TNC::GradientStopsColors ramp;
    ramp.SetColorsSize(256);
    ramp.AddColor(0, GColor(40, 120, 220, 255));
    ramp.AddColor(1, GColor(220, 60, 50, 255));
    // The lookup table is built from the two stops before the brush reads it in the loop.
    ramp.BuildLutColorBuffer();
    TNC::GBrushGradientLinear brush;
    brush.SetGradientColors(&ramp);
    const agg::trans_affine m = GradientMatrix();
    brush.GradientTransMtx().kind = kind;
    // Transform2d takes the six coefficients in the same order as agg::trans_affine, so the
    // surface gets the same mapping as the AGG runs.
    brush.GradientTransMtx().matrix = TNC::Transform2d(m.sx, m.shy, m.shx, m.sy, m.tx, m.ty);
    TNC::GPathStorage box;
    box.PathRect(0, 0, kSize, kSize, 0, 0, 0, 0, 0, 0, 0, 0);
    TNC::PathTransInfo info;
    info.path = &box;
    for (auto _ : state) {
        surface.FillPathGradient(info, &brush);
        benchmark::ClobberMemory();
    }
}

template <class Gradient>
void AggGradient(benchmark::State& state)
{
    std::vector<unsigned char> pixels(size_t(kSize) * kSize * 4);
    agg::rendering_buffer buffer(pixels.data(), kSize, kSize, kSize * 4);
    agg::pixfmt_rgba32 pf(buffer);
    agg::renderer_base<agg::pixfmt_rgba32> ren(pf);
    std::vector<agg::rgba8> ramp(256);
    for (int i = 0; i < 256; ++i)
        ramp[size_t(i)] = agg::rgba8(40, 120, 220, 255).gradient(agg::rgba8(220, 60, 50, 255), i / 255.0);
    // span_gradient needs only size() and operator[] from its colour source; this adapter lends
    // them from the vector without copying.
    struct Colours {
        const std::vector<agg::rgba8>& c;
        unsigned size() const { return unsigned(c.size()); }
        const agg::rgba8& operator[](unsigned i) const { return c[i]; }
    } colours{ramp};
    // The interpolator maps canvas pixels back into gradient space, so it needs the inverse of the
    // unit-to-pixel mapping.
    agg::trans_affine inverse = GradientMatrix();
    inverse.invert();
    agg::span_interpolator_linear<> interpolator(inverse);
    Gradient function;
    agg::span_gradient<agg::rgba8, agg::span_interpolator_linear<>, Gradient, Colours> span(
        interpolator, function, colours, 0, 100);
    RenderCanvas(state, ren, span);
}

void SurfaceImage(benchmark::State& state)
{
    std::vector<unsigned char> pixels(size_t(kSize) * kSize * 4);
    TNC::GSurface surface(pixels.data(), kSize, kSize, kSize * 4, 32, nullptr);
    surface.SetPixelFormat(PixelFormatRGBA32);
    std::vector<unsigned char> source = MakeImagePixels();
    TNC::GImage image;
    image.AttachOtherMemImage(source.data(), kImage, kImage, kImage * 4, PixelFormatRGBA32);
    const agg::trans_affine m = ImageMatrix();
    TNC::ImageStyle style;
    style.imageTransform = TNC::Transform2d(m.sx, m.shy, m.shx, m.sy, m.tx, m.ty);
    TNC::GPathStorage box;
    box.PathRect(0, 0, kSize, kSize, 0, 0, 0, 0, 0, 0, 0, 0);
    TNC::PathTransInfo info;
    info.path = &box;
    for (auto _ : state) {
        surface.DrawImage(info, &image, nullptr, &style);
        benchmark::ClobberMemory();
    }
}

void AggImage(benchmark::State& state)
{
    std::vector<unsigned char> pixels(size_t(kSize) * kSize * 4);
    agg::rendering_buffer buffer(pixels.data(), kSize, kSize, kSize * 4);
    agg::pixfmt_rgba32 pf(buffer);
    agg::renderer_base<agg::pixfmt_rgba32> ren(pf);
    std::vector<unsigned char> source = MakeImagePixels();
    agg::rendering_buffer sourceBuffer(source.data(), kImage, kImage, kImage * 4);
    agg::pixfmt_rgba32 sourceFormat(sourceBuffer);
    // Inverted so each canvas pixel is traced back to a point in the 64 x 64 source.
    agg::trans_affine inverse = ImageMatrix();
    inverse.invert();
    agg::span_interpolator_linear<> interpolator(inverse);
    // The clipping variant gives transparent black wherever the sample falls outside the source
    // image.
    agg::span_image_filter_rgba_bilinear_clip<agg::pixfmt_rgba32, agg::span_interpolator_linear<>> span(
        sourceFormat, agg::rgba8(0, 0, 0, 0), interpolator);
    RenderCanvas(state, ren, span);
}

}  // namespace

BENCHMARK(SurfaceGradient)->Arg(TNC::BrushStyleLinear)->Arg(TNC::BrushStyleRadial)->Arg(TNC::BrushStyleConic);
BENCHMARK_TEMPLATE(AggGradient, agg::gradient_x);
BENCHMARK_TEMPLATE(AggGradient, agg::gradient_circle);
BENCHMARK_TEMPLATE(AggGradient, agg::gradient_conic);
BENCHMARK(SurfaceImage);
BENCHMARK(AggImage);

// Static initialization registers every surface and AGG pair before main runs; the sum exists only
// so the calls are evaluated. The surface runs are named by their argument's numeric value.
static const int kRatios = BenchRatio::Add("SurfaceGradient/1", "AggGradient<agg::gradient_x>") +
                           BenchRatio::Add("SurfaceGradient/2", "AggGradient<agg::gradient_circle>") +
                           BenchRatio::Add("SurfaceGradient/3", "AggGradient<agg::gradient_conic>") +
                           BenchRatio::Add("SurfaceImage", "AggImage");

TNC_BENCH_RATIO_MAIN()
