// The surface's fills and strokes beside the same shapes drawn by raw AGG (its own pixel formats,
// blenders and pipelines), in each of the six pixel formats. The shapes are a fixed list from a
// fixed seed on a 512x384 canvas, with translucent colours.
#include "surface/GSurface.h"

#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_ellipse.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgb.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rounded_rect.h>
#include <agg_scanline_p.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchRatio.h"

namespace {

// Every timed iteration draws all kShapes shapes of one kind, and items processed are counted in
// shapes.
const int kWidth = 512, kHeight = 384, kShapes = 64;

// KindCount closes the enum, so it counts the five kinds and bounds the registration loop;
// kKindNames must keep the same order.
enum Kind { FillRect, FillRoundRect, FillEllipse, FillPolygon40, DashedStroke, KindCount };
const char* const kKindNames[] = {"FillRect", "FillRoundRect", "FillEllipse", "FillPolygon40", "DashedStroke"};
// The registration loop indexes this by format values 0 to 5, and Agg's switch reads the same
// values, so the order must follow the pixel-format enum.
const char* const kFormatNames[] = {"RGB24", "BGR24", "RGBA32", "BGRA32", "ABGR32", "ARGB32"};

struct Shape {
    int x, y, size;
    uint8_t r, g, b, a;
    std::vector<double> points;  // polygon and stroke vertices
};

// Seeded per kind, so each kind has its own list but gets the same list on every call; Toolkit and
// Agg therefore draw identical shapes.
std::vector<Shape> MakeShapes(Kind kind)
{
    uint64_t seed = 12345 + kind;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The state is shifted right by 11 and scaled so that every result lies in [0, 1).
        return (seed >> 11) * (1.0 / 9007199254740992.0);
    };
    std::vector<Shape> shapes(kShapes);
    for (Shape& s : shapes) {
        // Sizes run from 16 to 127, and x and y keep the whole square on the canvas: size 100
        // gives x from 0 to 411, so the right edge is at most 511.
        s.size = 16 + int(next() * 112);
        s.x = int(next() * (kWidth - s.size));
        s.y = int(next() * (kHeight - s.size));
        s.r = uint8_t(next() * 255), s.g = uint8_t(next() * 255), s.b = uint8_t(next() * 255);
        // Alpha runs from 128 to 254, so every shape blends with what lies beneath it.
        s.a = uint8_t(128 + next() * 127);
        // A polygon gets 40 vertices and a dashed polyline 6; the other kinds get none.
        int n = kind == FillPolygon40 ? 40 : kind == DashedStroke ? 6 : 0;
        for (int i = 0; i < n; ++i) {
            s.points.push_back(s.x + next() * s.size);
            s.points.push_back(s.y + next() * s.size);
        }
    }
    return shapes;
}

const int kStrokeWidth = 6;

// Polygons and dashed polylines are built once, outside the timed loop, for both sides.
struct Paths {
    // There is one entry per shape even when it has no points, so index i in the draw loops always
    // matches shape i. The toolkit path takes a line-to for every vertex, the first included,
    // while AGG needs move_to first.
    explicit Paths(const std::vector<Shape>& shapes)
    {
        for (const Shape& s : shapes) {
            toolkit.emplace_back();
            agg.emplace_back();
            for (size_t i = 0; i < s.points.size(); i += 2) {
                toolkit.back().PathLineTo(s.points[i], s.points[i + 1]);
                if (i == 0)
                    agg.back().move_to(s.points[i], s.points[i + 1]);
                else
                    agg.back().line_to(s.points[i], s.points[i + 1]);
            }
        }
    }
    std::vector<TNC::GPathStorage> toolkit;
    std::vector<agg::path_storage> agg;
};

void DrawWithSurface(TNC::GSurface& surface, Kind kind, const std::vector<Shape>& shapes, Paths& paths)
{
    RoundRectRadius radius;
    // One 8-pixel corner radius serves every rounded rectangle, the same as the rounded_rect on
    // the AGG side.
    set_round_rect_radius(&radius, 8, 8);
    TNC::LineStyle dashed{PenDash, TNC::LineCapButt, 1, 0};
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        GColor colour(s.r, s.g, s.b, s.a);
        // Right and bottom are exclusive: size 20 at x 10 covers pixels 10 to 29.
        RECT box{s.x, s.y, s.x + s.size, s.y + s.size};
        TNC::PathTransInfo info;
        info.path = &paths.toolkit[i];
        switch (kind) {
        case FillRect: surface.FillRect(box, colour); break;
        case FillRoundRect: surface.FillRoundRect(box, radius, colour); break;
        // The centre and radius are halved as integers, so an odd size of 31 gives radius 15.
        case FillEllipse: surface.FillEllipse(s.x + s.size / 2, s.y + s.size / 2, s.size / 2, s.size / 2, colour); break;
        case FillPolygon40: surface.FillPath(info, colour, 0); break;
        default: surface.DrawPath(info, colour, kStrokeWidth, &dashed); break;
        }
    }
}

template <class PixFmt>
void DrawWithAgg(agg::rendering_buffer& buffer, Kind kind, const std::vector<Shape>& shapes, Paths& paths,
                 agg::rasterizer_scanline_aa<>& ras, agg::scanline_p8& sl)
{
    PixFmt pf(buffer);
    agg::renderer_base<PixFmt> ren(pf);
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        agg::rgba8 colour(s.r, s.g, s.b, s.a);
        ras.reset();
        switch (kind) {
        case FillRect:
            // blend_bar takes inclusive corners, hence the -1: x 10 with size 20 fills 10 to 29,
            // as the surface's box does. It writes the rows directly, so continue skips the
            // rasteriser and the scanline render.
            ren.blend_bar(s.x, s.y, s.x + s.size - 1, s.y + s.size - 1, colour, agg::cover_full);
            continue;
        case FillRoundRect: {
            agg::rounded_rect shape(s.x, s.y, s.x + s.size, s.y + s.size, 8);
            shape.normalize_radius();
            ras.add_path(shape);
            break;
        }
        case FillEllipse: {
            // s.size / 2 divides integers before the conversion, so 31 gives 15.0, matching the
            // surface's integer radius.
            double r = s.size / 2;
            agg::ellipse shape(s.x + r, s.y + r, r, r);
            ras.add_path(shape);
            break;
        }
        case FillPolygon40: ras.add_path(paths.agg[i]); break;
        default: {
            agg::conv_dash<agg::path_storage> dash(paths.agg[i]);
            // Dashes of 24 px and gaps of 9 px for a stroke width of 6.
            dash.add_dash(3 * kStrokeWidth + 6, kStrokeWidth + 3);
            // The dash and stroke converters are built for each shape inside the timed loop.
            agg::conv_stroke<agg::conv_dash<agg::path_storage>> stroke(dash);
            stroke.width(kStrokeWidth);
            stroke.line_join(agg::miter_join);
            stroke.miter_limit(1.0);
            ras.add_path(stroke);
            break;
        }
        }
        agg::render_scanlines_aa_solid(ras, sl, ren, colour);
    }
}

// Only the two lowest format values, RGB24 and BGR24, take three bytes a pixel; every other format
// takes four.
int BytesPerPixel(int format) { return format <= PixelFormatBGR24 ? 3 : 4; }

void Toolkit(benchmark::State& state, int format, Kind kind)
{
    std::vector<Shape> shapes = MakeShapes(kind);
    Paths paths(shapes);
    int stride = kWidth * BytesPerPixel(format);
    std::vector<unsigned char> pixels(size_t(stride) * kHeight);
    // The surface draws straight into pixels, and the stride matches the format's bytes per pixel.
    TNC::GSurface surface(pixels.data(), kWidth, kHeight, stride, BytesPerPixel(format) * 8, nullptr);
    surface.SetPixelFormat(PixelFormatType(format));
    for (auto _ : state) {
        DrawWithSurface(surface, kind, shapes, paths);
        // ClobberMemory keeps the pixel writes from being dropped as dead stores.
        benchmark::ClobberMemory();
    }
    // Items are shapes, so the report shows shapes drawn per second.
    state.SetItemsProcessed(int64_t(state.iterations()) * kShapes);
}

void Agg(benchmark::State& state, int format, Kind kind)
{
    std::vector<Shape> shapes = MakeShapes(kind);
    Paths paths(shapes);
    int stride = kWidth * BytesPerPixel(format);
    std::vector<unsigned char> pixels(size_t(stride) * kHeight);
    agg::rendering_buffer buffer(pixels.data(), kWidth, kHeight, stride);
    agg::rasterizer_scanline_aa<> ras;
    agg::scanline_p8 sl;
    for (auto _ : state) {
        // The format picks the template instantiation at run time: one branch per iteration, not
        // per shape. default covers ARGB32.
        switch (format) {
        case PixelFormatRGB24: DrawWithAgg<agg::pixfmt_rgb24>(buffer, kind, shapes, paths, ras, sl); break;
        case PixelFormatBGR24: DrawWithAgg<agg::pixfmt_bgr24>(buffer, kind, shapes, paths, ras, sl); break;
        case PixelFormatRGBA32: DrawWithAgg<agg::pixfmt_rgba32>(buffer, kind, shapes, paths, ras, sl); break;
        case PixelFormatBGRA32: DrawWithAgg<agg::pixfmt_bgra32>(buffer, kind, shapes, paths, ras, sl); break;
        case PixelFormatABGR32: DrawWithAgg<agg::pixfmt_abgr32>(buffer, kind, shapes, paths, ras, sl); break;
        default: DrawWithAgg<agg::pixfmt_argb32>(buffer, kind, shapes, paths, ras, sl); break;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kShapes);
}

// Toolkit and AGG side by side for every shape kind and format.
const bool kRegistered = [] {
    // This runs during static initialisation, before main, and registers 5 kinds x 6 formats x 2
    // sides = 60 benchmarks named like FillRect/RGB24/Toolkit.
    for (int kind = 0; kind < KindCount; ++kind)
        for (int format = 0; format < 6; ++format) {
            std::string name = std::string(kKindNames[kind]) + "/" + kFormatNames[format];
            benchmark::RegisterBenchmark((name + "/Toolkit").c_str(), Toolkit, format, Kind(kind));
            benchmark::RegisterBenchmark((name + "/Agg").c_str(), Agg, format, Kind(kind));
        }
    return true;
}();

}  // namespace

// This is called during static initialisation with the two side suffixes; the int only gives the
// call a place to run.
static const int kRatios = BenchRatio::AddSuffix("Toolkit", "Agg");

TNC_BENCH_RATIO_MAIN()
