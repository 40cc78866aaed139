// The shared shape workload (ten kinds, sizes 8 to 256 px, 1000 translucent shapes each) drawn
// through the surface and through raw AGG (its own pixel formats and scanline renderer), in
// BGRA32 and RGB24. Prints the time of each side and how many times faster the surface is.
// Raw AGG draws every shape, rectangles included, through its rasteriser and scanline renderer.
// Times are the thread's CPU time, so that other load on the machine does not count.
#include "surface/GSurface.h"

#include "shapes.h"

#include <agg_conv_stroke.h>
#include <agg_ellipse.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgb.h>
#include <agg_pixfmt_rgba.h>
// GCC 12 wrongly sees the rasteriser's vertex variables as unset once an ellipse is inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <agg_rasterizer_scanline_aa.h>
#pragma GCC diagnostic pop
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rounded_rect.h>
#include <agg_scanline_p.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

const int kShapes = 1000, kRepeats = 3, kStrokeWidth = 2;
const int kSizes[] = {8, 16, 32, 64, 128, 256};

template <class F>
double CpuMs(F&& f)
{
    timespec t0, t1;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
    f();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
    return (t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) / 1e6;
}

// Rounded corners as a GUI draws them: 8 px, less on small shapes.
int CornerRadius(const Shape& s) { return std::min(8, int(s.w) / 4); }

// Rectangles, rounded rectangles and ellipses take whole pixels on the surface; AGG gets the same.
RECT Box(const Shape& s) { return RECT{LONG(s.x), LONG(s.y), LONG(s.x + s.w), LONG(s.y + s.h)}; }

// Every shape as a path for both sides, built outside the timed loops.
struct Paths {
    explicit Paths(const std::vector<Shape>& shapes)
    {
        for (const Shape& s : shapes) {
            toolkit.emplace_back();
            agg.emplace_back();
            std::vector<double> points = s.poly;
            if (points.empty())
                points = {s.x, s.y, s.x + s.w, s.y, s.x + s.w, s.y + s.h, s.x, s.y + s.h};
            for (size_t i = 0; i < points.size(); i += 2) {
                if (i == 0) {
                    toolkit.back().PathMoveTo(points[0], points[1]);
                    agg.back().move_to(points[0], points[1]);
                } else {
                    toolkit.back().PathLineTo(points[i], points[i + 1]);
                    agg.back().line_to(points[i], points[i + 1]);
                }
            }
            toolkit.back().ClosePath();
            agg.back().close_polygon();
        }
    }
    std::vector<TNC::GPathStorage> toolkit;
    std::vector<agg::path_storage> agg;
};

// Gradient fills are not on the surface yet; both sides skip them.
bool Measured(int kind) { return kind != FillLinear && kind != FillRadial; }

void DrawWithSurface(TNC::GSurface& surface, int kind, const std::vector<Shape>& shapes, Paths& paths)
{
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        GColor colour(s.r, s.g, s.b, s.a);
        RECT box = Box(s);
        TNC::PathTransInfo info;
        info.path = &paths.toolkit[i];
        switch (kind) {
        case FillRectA: surface.FillRect(box, colour); break;
        case FillRound: {
            RoundRectRadius radius;
            set_round_rect_radius(&radius, CornerRadius(s), CornerRadius(s));
            surface.FillRoundRect(box, radius, colour);
            break;
        }
        case FillEllipse:
            surface.FillEllipse(box.left + int(s.w) / 2, box.top + int(s.h) / 2, int(s.w) / 2, int(s.h) / 2, colour);
            break;
        case StrokeRect:
        case StrokePoly10: surface.DrawPath(info, colour, kStrokeWidth, nullptr); break;
        default: surface.FillPath(info, colour, 0); break;
        }
    }
}

template <class PixFmt>
void DrawWithAgg(agg::rendering_buffer& buffer, int kind, const std::vector<Shape>& shapes, Paths& paths,
                 agg::rasterizer_scanline_aa<>& ras, agg::scanline_p8& sl)
{
    PixFmt pf(buffer);
    agg::renderer_base<PixFmt> ren(pf);
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        RECT box = Box(s);
        ras.reset();
        switch (kind) {
        case FillRectA: {
            agg::rounded_rect shape(box.left, box.top, box.right, box.bottom, 0);
            ras.add_path(shape);
            break;
        }
        case FillRound: {
            agg::rounded_rect shape(box.left, box.top, box.right, box.bottom, CornerRadius(s));
            shape.normalize_radius();
            ras.add_path(shape);
            break;
        }
        case FillEllipse: {
            int r = int(s.w) / 2;
            agg::ellipse shape(box.left + r, box.top + r, r, r);
            ras.add_path(shape);
            break;
        }
        case StrokeRect:
        case StrokePoly10: {
            agg::conv_stroke<agg::path_storage> stroke(paths.agg[i]);
            stroke.width(kStrokeWidth);
            ras.add_path(stroke);
            break;
        }
        default: ras.add_path(paths.agg[i]); break;
        }
        agg::render_scanlines_aa_solid(ras, sl, ren, agg::rgba8(s.r, s.g, s.b, s.a));
    }
}

template <class AggPixFmt>
void Table(const char* formatName, int format, int bytes)
{
    std::printf("\n%s: CPU milliseconds for %d shapes, best of %d\n", formatName, kShapes, kRepeats);
    std::printf("%-13s %5s %10s %10s %8s\n", "kind", "size", "surface", "agg", "speedup");
    int stride = W * bytes;
    std::vector<unsigned char> pixels(size_t(stride) * H);
    TNC::GSurface surface(pixels.data(), W, H, stride, bytes * 8, nullptr);
    surface.SetPixelFormat(PixelFormatType(format));
    agg::rendering_buffer buffer(pixels.data(), W, H, stride);
    agg::rasterizer_scanline_aa<> ras;
    agg::scanline_p8 sl;
    for (int kind = 0; kind < KindCount; ++kind)
        for (int size : kSizes) {
            if (!Measured(kind)) {
                std::printf("%-13s %5d %10s %10s %8s\n", kind_name[kind], size, "-", "-", "-");
                continue;
            }
            std::vector<Shape> shapes = make_shapes(kind, size, kShapes);
            Paths paths(shapes);
            double toolkit = 1e300, agg = 1e300;
            for (int i = 0; i < kRepeats; ++i) {
                toolkit = std::min(toolkit, CpuMs([&] { DrawWithSurface(surface, kind, shapes, paths); }));
                agg = std::min(agg, CpuMs([&] { DrawWithAgg<AggPixFmt>(buffer, kind, shapes, paths, ras, sl); }));
            }
            std::printf("%-13s %5d %10.3f %10.3f %7.2fx\n", kind_name[kind], size, toolkit, agg, agg / toolkit);
        }
}

}  // namespace

int main()
{
    Table<agg::pixfmt_bgra32>("BGRA32", PixelFormatBGRA32, 4);
    Table<agg::pixfmt_rgb24>("RGB24", PixelFormatRGB24, 3);
    return 0;
}
