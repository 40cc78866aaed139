// The dense coverage sum against the rasteriser it stands in for: the same outlines, clipped to
// the same box, give the same alpha in every pixel under both fill rules.
#include "surface/SurfaceCoverageSum.h"
#include "surface/SurfaceRenderGlue.h"

#include <agg_conv_stroke.h>
#include <agg_path_storage.h>
#include <agg_scanline_p.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace TNC;

namespace {

// Wide and low: the sum deals its edges into bands of about 15 rows, so outlines cross bands.
const int kW = 2100, kH = 90;

// Adds one closed contour from a flat list of x, y pairs; the i + 1 bound drops a trailing odd
// value.
void Polygon(agg::path_storage& path, std::initializer_list<double> xy)
{
    const double* p = xy.begin();
    path.move_to(p[0], p[1]);
    for (size_t i = 2; i + 1 < xy.size(); i += 2)
        path.line_to(p[i], p[i + 1]);
    path.close_polygon();
}

// Flattens an ellipse, 0.6 as high as wide, into sides chords. The loop runs to i == sides, so the
// last vertex repeats the first. Reverse negates the angles, winding the ring the other way.
void Ring(agg::path_storage& path, double cx, double cy, double r, int sides, bool reverse)
{
    for (int i = 0; i <= sides; ++i) {
        const double a = (reverse ? -1 : 1) * 2 * M_PI * i / sides;
        const double x = cx + r * std::cos(a), y = cy + 0.6 * r * std::sin(a);
        i ? path.line_to(x, y) : path.move_to(x, y);
    }
    path.close_polygon();
}

struct Shape {
    const char* name;
    std::function<void(agg::path_storage&)> make;
    double stroke;  // width of the outline drawn instead of the fill, 0 for the fill
};

const Shape kShapes[] = {
    {"square with a hole wound the other way",
     [](agg::path_storage& p) {
         Polygon(p, {10.3, 5.7, 80.2, 5.7, 80.2, 70.1, 10.3, 70.1});
         Polygon(p, {30.5, 20.5, 30.5, 50.25, 60.75, 50.25, 60.75, 20.5});
     },
     0},
    {"square with a hole wound the same way",
     [](agg::path_storage& p) {
         Polygon(p, {110, 5, 180, 5, 180, 70, 110, 70});
         Polygon(p, {130.5, 20.5, 160.75, 20.5, 160.75, 50.25, 130.5, 50.25});
     },
     0},
    {"self-crossing star",
     [](agg::path_storage& p) { Polygon(p, {250, 2.5, 280.3, 85.1, 205.2, 33.3, 295.7, 33.3, 220.1, 85.1}); }, 0},
    {"overlapping rings",
     [](agg::path_storage& p) {
         for (int k = 0; k < 40; ++k)
             Ring(p, 330 + 13.7 * k, 45 + 20 * std::sin(k * 0.7), 8 + (k * 37 % 29), 40, k % 3 == 0);
     },
     0},
    {"crossing every side of the box",
     [](agg::path_storage& p) {
         Polygon(p, {-40.5, 30.2, 1200.3, -25.7, kW + 33.3, 60.6, 900.1, kH + 50.9});
         // The corners of this huge triangle lie far outside the box, so clipping alone decides
         // its pixels there.
         Polygon(p, {-1e6, -1e6, 1e6, -1e6, 1e6, 45.5});
     },
     0},
    {"outside the box", [](agg::path_storage& p) { Polygon(p, {-50, -50, -10, -40, -30, -5}); }, 0},
    {"slivers and edges on pixel boundaries",
     [](agg::path_storage& p) {
         // A one-pixel column on whole-pixel edges, followed by contours thinner than a pixel, the
         // last only 0.0001 high.
         Polygon(p, {1300, 10, 1301, 10, 1301, 80, 1300, 80});
         Polygon(p, {1310, 10, 1400, 10.1, 1400, 10.3});
         Polygon(p, {1420.5, 3, 1420.5, 88.5, 1420.6, 88.5});
         Polygon(p, {1430, 5, 1500, 5, 1500, 5.0001, 1430, 5.0001});
     },
     0},
    {"a zig-zag stroke overlapping itself",
     [](agg::path_storage& p) {
         p.move_to(1600, 10);
         for (int i = 1; i < 30; ++i)
             p.line_to(1600 + i * 9.3, i % 2 ? 85.5 : 4.25);
     },
     3},
    {"thin ring strokes past the edge",
     [](agg::path_storage& p) {
         for (int k = 0; k < 12; ++k)
             Ring(p, 1900 + 25 * k, 40 + (k % 4) * 9, 30, 40, k % 2);
     },
     1},
};

// The rasteriser's alpha of every pixel of the box.
std::vector<uint8_t> Rasterised(agg::path_storage& path, double stroke, bool evenOdd)
{
    // The reference result: the rasteriser clipped to the same box and stroked with the same miter
    // settings the test feeds to the sum. Each scanline's covers are copied into a box-sized mask
    // of zeros.
    SurfaceRasterizer ras;
    ras.clip_box(0, 0, kW, kH);
    ras.filling_rule(evenOdd ? agg::fill_even_odd : agg::fill_non_zero);
    if (stroke > 0) {
        agg::conv_stroke<agg::path_storage> outline(path);
        outline.width(stroke);
        outline.line_join(agg::miter_join);
        outline.miter_limit(4.0);
        ras.add_path(outline);
    } else {
        ras.add_path(path);
    }
    std::vector<uint8_t> mask(size_t(kW) * kH, 0);
    agg::scanline_p8 sl;
    if (ras.rewind_scanlines()) {
        sl.reset(ras.min_x(), ras.max_x());
        while (ras.sweep_scanline(sl)) {
            auto span = sl.begin();
            for (unsigned n = sl.num_spans(); n; --n, ++span)
                for (int i = 0; i < std::abs(int(span->len)); ++i)
                    mask[size_t(sl.y()) * kW + size_t(span->x + i)] = span->len < 0 ? span->covers[0] : span->covers[i];
        }
    }
    return mask;
}

// Feeds the source's contours to the sum's parts in turn.
template <class Source>
void Feed(CoverageSum& sum, Source& source, int parts)
{
    double x, y;
    unsigned cmd;
    // Starting at -1 makes the first vertex open part 0 even when it is not a move_to. Each later
    // move_to steps to the next part, wrapping, so with 3 parts the contours go to 0, 1, 2, 0, and
    // so on. Line and close commands stay with their contour's part.
    int part = -1;
    source.rewind(0);
    while (!agg::is_stop(cmd = source.vertex(&x, &y))) {
        if (agg::is_move_to(cmd) || part < 0)
            part = (part + 1) % parts;
        sum.part(part).add_vertex(x, y, cmd);
    }
}

}  // namespace

TEST(SurfaceCoverageSum, GivesTheRasterisersAlpha)
{
    CoverageSum sum;  // one for all cases: each resolve must leave it empty
    // 9 shapes, two fill rules and two part counts give 36 cases.
    for (const Shape& shape : kShapes)
        for (bool evenOdd : {false, true})
            for (int parts : {1, 3}) {
                SCOPED_TRACE(testing::Message()
                             << shape.name << (evenOdd ? ", even-odd" : ", non-zero") << ", " << parts << " parts");
                agg::path_storage path;
                shape.make(path);
                ASSERT_TRUE(sum.begin(kW, kH, parts));
                if (shape.stroke > 0) {
                    agg::conv_stroke<agg::path_storage> outline(path);
                    outline.width(shape.stroke);
                    outline.line_join(agg::miter_join);
                    outline.miter_limit(4.0);
                    Feed(sum, outline, parts);
                } else {
                    Feed(sum, path, parts);
                }
                // Prefilled with 77, so any byte that resolve fails to write shows up against the
                // reference's 0.
                std::vector<uint8_t> mask(size_t(kW) * kH, 77);
                sum.resolve(mask.data(), evenOdd);
                const std::vector<uint8_t> expected = Rasterised(path, shape.stroke, evenOdd);
                long covered = 0;
                for (size_t i = 0; i < mask.size(); ++i) {
                    ASSERT_EQ(int(mask[i]), int(expected[i])) << "pixel " << i % kW << "," << i / kW;
                    covered += mask[i] != 0;
                }
                // Every shape except the one wholly outside the box must light some pixel, so an
                // empty resolve cannot pass by matching an empty reference.
                if (std::string(shape.name) != "outside the box") {
                    EXPECT_GT(covered, 0);
                }
            }
}

TEST(SurfaceCoverageSum, RefusesEmptyAndHugeBoxes)
{
    CoverageSum sum;
    EXPECT_FALSE(sum.begin(0, 10));
    EXPECT_FALSE(sum.begin(10, -1));
    // kMaxPixels / 1000 + 1 columns by 1000 rows is just over kMaxPixels.
    EXPECT_FALSE(sum.begin(int(CoverageSum::kMaxPixels / 1000) + 1, 1000));
    // A small box after a refused one: a fill reaching past it is cut at its sides.
    ASSERT_TRUE(sum.begin(4, 2));
    // A rectangle from x -1 to 5 over a 4-wide box, 1.5 rows high. Row 0 is fully covered (255),
    // and row 1 is half covered, 0.5 * 256 = 128. The parts past either side are cut off, not
    // folded in.
    for (auto [x, y, cmd] : {std::tuple{-1.0, 0.0, agg::path_cmd_move_to}, {5.0, 0.0, agg::path_cmd_line_to},
                             {5.0, 1.5, agg::path_cmd_line_to}, {-1.0, 1.5, agg::path_cmd_line_to}})
        sum.add_vertex(x, y, cmd);
    uint8_t mask[8];
    sum.resolve(mask, false);
    const uint8_t expected[8] = {255, 255, 255, 255, 128, 128, 128, 128};
    EXPECT_TRUE(std::equal(mask, mask + 8, expected));
}
