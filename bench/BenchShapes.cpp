// The shape workload (ShapeWorkload.h: ten kinds, sizes 8 to 256 px, 1000 translucent shapes
// each) drawn through the surface, through raw AGG (its own pixel formats and scanline renderer) and through
// Cairo's image surface, in BGRA32 and RGB24 (Cairo's 32-bit RGB24 there). Prints the time of
// each and how many times faster the surface is than either.
// Raw AGG draws every shape, rectangles included, through its rasteriser and scanline renderer;
// gradients go through its span gradient with a prepared 256-colour array. Cairo gets the same
// shapes as paths, and its own two-stop gradients.
// Times are the thread's CPU time, so that other load on the machine does not count.
// Arguments, for profiling one case: a kind name, a format name (BGRA32, RGB24), a size; with a
// size, each side runs 100 times longer, for a profiler to sample.
#include "graphics/GBrushGradient.h"
#include "surface/GSurface.h"

#include "ShapeWorkload.h"

#include <cairo.h>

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
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_span_gradient.h>
#include <agg_span_interpolator_linear.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using namespace ShapeWorkload;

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

// Gradients run from the shape's colour to its channels rotated and opaque, over a 256-entry
// ramp: across the box for a linear one, from the centre to the half width for a radial one.
// Gradient space is 0 to 100; each side gets the matrix from there to the canvas.
struct Gradients {
    Gradients(int kind, const std::vector<Shape>& shapes)
    {
        if (kind != FillLinear && kind != FillRadial)
            return;
        ramps.reserve(shapes.size());
        for (const Shape& s : shapes) {
            ramps.emplace_back();
            TNC::GradientStopsColors& ramp = ramps.back();
            ramp.SetColorsSize(256);
            ramp.AddColor(0, GColor(s.r, s.g, s.b, s.a));
            ramp.AddColor(1, GColor(s.g, s.b, s.r, 255));
            ramp.BuildLutColorBuffer();
            agg::trans_affine m = kind == FillLinear
                                      ? agg::trans_affine_scaling(s.w / 100, s.h / 100) *
                                            agg::trans_affine_translation(s.x, s.y)
                                      : agg::trans_affine_scaling(s.w / 200) *
                                            agg::trans_affine_translation(s.x + s.w / 2, s.y + s.h / 2);
            brushes.emplace_back(new TNC::GBrushGradientLinear);
            brushes.back()->SetGradientColors(&ramp);
            TNC::TransformGradient& gradient = brushes.back()->GradientTransMtx();
            gradient.kind = kind == FillLinear ? TNC::BrushStyleLinear : TNC::BrushStyleRadial;
            gradient.matrix = TNC::Transform2d(m.sx, m.shy, m.shx, m.sy, m.tx, m.ty);
            colours.emplace_back(256);
            for (unsigned i = 0; i < 256; ++i) {
                GColor c = ramp[i];
                colours.back()[i] = agg::rgba8(c.r, c.g, c.b, c.a);
            }
            inverses.push_back(m);
            inverses.back().invert();
        }
    }
    std::vector<TNC::GradientStopsColors> ramps;
    std::vector<std::unique_ptr<TNC::GBrushGradient>> brushes;
    std::vector<std::vector<agg::rgba8>> colours;
    std::vector<agg::trans_affine> inverses;
};

// AGG's span gradient reads colours through this.
struct AggColours {
    const std::vector<agg::rgba8>* c;
    unsigned size() const { return unsigned(c->size()); }
    const agg::rgba8& operator[](unsigned i) const { return (*c)[i]; }
};

template <class Function, class Renderer>
void AggGradient(const Gradients& gradients, size_t i, agg::rasterizer_scanline_aa<>& ras, Renderer& ren)
{
    static agg::scanline_u8 sl;
    static agg::span_allocator<agg::rgba8> allocator;
    agg::trans_affine inverse = gradients.inverses[i];
    agg::span_interpolator_linear<> interpolator(inverse);
    Function function;
    AggColours colours{&gradients.colours[i]};
    agg::span_gradient<agg::rgba8, agg::span_interpolator_linear<>, Function, AggColours> span(
        interpolator, function, colours, 0, 100);
    agg::render_scanlines_aa(ras, sl, ren, allocator, span);
}

void DrawWithSurface(TNC::GSurface& surface, int kind, const std::vector<Shape>& shapes, Paths& paths,
                     const Gradients& gradients)
{
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        GColor colour(s.r, s.g, s.b, s.a);
        RECT box = Box(s);
        TNC::PathTransInfo info;
        info.path = &paths.toolkit[i];
        switch (kind) {
        case FillLinear:
        case FillRadial: surface.FillPathGradient(info, gradients.brushes[i].get()); break;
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
                 const Gradients& gradients, agg::rasterizer_scanline_aa<>& ras, agg::scanline_p8& sl)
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
            // One stroke converter for all shapes, as the surface keeps its own between calls.
            static agg::conv_stroke<agg::path_storage> stroke(paths.agg[i]);
            stroke.attach(paths.agg[i]);
            stroke.width(kStrokeWidth);
            ras.add_path(stroke);
            break;
        }
        default: ras.add_path(paths.agg[i]); break;
        }
        if (kind == FillLinear)
            AggGradient<agg::gradient_x>(gradients, i, ras, ren);
        else if (kind == FillRadial)
            AggGradient<agg::gradient_radial>(gradients, i, ras, ren);
        else
            agg::render_scanlines_aa_solid(ras, sl, ren, agg::rgba8(s.r, s.g, s.b, s.a));
    }
}

void CairoPath(cairo_t* cr, const Shape& s)
{
    const std::vector<double>& p = s.poly;
    if (p.empty()) {
        cairo_rectangle(cr, s.x, s.y, s.w, s.h);
        return;
    }
    cairo_move_to(cr, p[0], p[1]);
    for (size_t i = 2; i < p.size(); i += 2)
        cairo_line_to(cr, p[i], p[i + 1]);
    cairo_close_path(cr);
}

void DrawWithCairo(cairo_t* cr, int kind, const std::vector<Shape>& shapes)
{
    for (const Shape& s : shapes) {
        RECT box = Box(s);
        cairo_new_path(cr);
        cairo_set_source_rgba(cr, s.r / 255.0, s.g / 255.0, s.b / 255.0, s.a / 255.0);
        switch (kind) {
        case FillRectA: cairo_rectangle(cr, box.left, box.top, s.w, s.h); break;
        case FillRound: {
            double r = CornerRadius(s), x1 = box.left, y1 = box.top, x2 = box.right, y2 = box.bottom;
            cairo_new_sub_path(cr);
            cairo_arc(cr, x2 - r, y1 + r, r, -agg::pi / 2, 0);
            cairo_arc(cr, x2 - r, y2 - r, r, 0, agg::pi / 2);
            cairo_arc(cr, x1 + r, y2 - r, r, agg::pi / 2, agg::pi);
            cairo_arc(cr, x1 + r, y1 + r, r, agg::pi, 3 * agg::pi / 2);
            cairo_close_path(cr);
            break;
        }
        case FillEllipse: {
            int r = int(s.w) / 2;
            cairo_arc(cr, box.left + r, box.top + r, r, 0, 2 * agg::pi);
            break;
        }
        default: CairoPath(cr, s); break;
        }
        if (kind == StrokeRect || kind == StrokePoly10) {
            cairo_stroke(cr);
            continue;
        }
        if (kind == FillLinear || kind == FillRadial) {
            cairo_pattern_t* pattern =
                kind == FillLinear
                    ? cairo_pattern_create_linear(s.x, 0, s.x + s.w, 0)
                    : cairo_pattern_create_radial(s.x + s.w / 2, s.y + s.h / 2, 0, s.x + s.w / 2, s.y + s.h / 2, s.w / 2);
            cairo_pattern_add_color_stop_rgba(pattern, 0, s.r / 255.0, s.g / 255.0, s.b / 255.0, s.a / 255.0);
            cairo_pattern_add_color_stop_rgba(pattern, 1, s.g / 255.0, s.b / 255.0, s.r / 255.0, 1);
            cairo_set_source(cr, pattern);
            cairo_fill(cr);
            cairo_pattern_destroy(pattern);
            continue;
        }
        cairo_fill(cr);
    }
}

template <class AggPixFmt>
void Table(const char* formatName, int format, int bytes, const char* onlyKind, int onlySize)
{
    std::printf("\n%s: CPU milliseconds for %d shapes, best of %d\n", formatName, kShapes, kRepeats);
    std::printf("%-13s %5s %10s %10s %10s %8s %8s\n", "kind", "size", "surface", "agg", "cairo", "vs agg", "vs cairo");
    int stride = kCanvasWidth * bytes;
    std::vector<unsigned char> pixels(size_t(stride) * kCanvasHeight);
    TNC::GSurface surface(pixels.data(), kCanvasWidth, kCanvasHeight, stride, bytes * 8, nullptr);
    surface.SetPixelFormat(PixelFormatType(format));
    agg::rendering_buffer buffer(pixels.data(), kCanvasWidth, kCanvasHeight, stride);
    agg::rasterizer_scanline_aa<> ras;
    agg::scanline_p8 sl;
    // Cairo's own buffer: its RGB24 keeps 4 bytes a pixel.
    std::vector<unsigned char> cairoPixels(size_t(kCanvasWidth) * 4 * kCanvasHeight);
    cairo_surface_t* cairoSurface = cairo_image_surface_create_for_data(
        cairoPixels.data(), bytes == 4 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, kCanvasWidth, kCanvasHeight,
        kCanvasWidth * 4);
    cairo_t* cr = cairo_create(cairoSurface);
    cairo_set_line_width(cr, kStrokeWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 4.0);
    for (int kind = 0; kind < KindCount; ++kind)
        for (int size : kSizes) {
            if ((onlyKind && std::strcmp(onlyKind, kKindNames[kind]) != 0) || (onlySize && size != onlySize))
                continue;
            std::vector<Shape> shapes = MakeShapes(kind, size, kShapes);
            Paths paths(shapes);
            Gradients gradients(kind, shapes);
            double toolkit = 1e300, agg = 1e300, cairo = 1e300;
            for (int i = 0; i < (onlySize ? 100 : 1) * kRepeats; ++i) {
                toolkit = std::min(toolkit, CpuMs([&] { DrawWithSurface(surface, kind, shapes, paths, gradients); }));
                agg = std::min(agg, CpuMs([&] {
                    DrawWithAgg<AggPixFmt>(buffer, kind, shapes, paths, gradients, ras, sl);
                }));
                cairo = std::min(cairo, CpuMs([&] {
                    DrawWithCairo(cr, kind, shapes);
                    cairo_surface_flush(cairoSurface);
                }));
            }
            std::printf("%-13s %5d %10.3f %10.3f %10.3f %7.2fx %7.2fx%s\n", kKindNames[kind], size, toolkit, agg, cairo,
                        agg / toolkit, cairo / toolkit, cairo < toolkit ? "  slower than cairo" : "");
        }
    cairo_destroy(cr);
    cairo_surface_destroy(cairoSurface);
}

}  // namespace

int main(int argc, char** argv)
{
    const char *onlyKind = nullptr, *onlyFormat = nullptr;
    int onlySize = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::atoi(argv[i]) > 0)
            onlySize = std::atoi(argv[i]);
        else
            (std::strcmp(argv[i], "BGRA32") == 0 || std::strcmp(argv[i], "RGB24") == 0 ? onlyFormat : onlyKind) =
                argv[i];
    }
    if (!onlyFormat || std::strcmp(onlyFormat, "BGRA32") == 0)
        Table<agg::pixfmt_bgra32>("BGRA32", PixelFormatBGRA32, 4, onlyKind, onlySize);
    if (!onlyFormat || std::strcmp(onlyFormat, "RGB24") == 0)
        Table<agg::pixfmt_rgb24>("RGB24", PixelFormatRGB24, 3, onlyKind, onlySize);
    return 0;
}
