// The dense coverage sum of thin strokes against the rasteriser it stands in for: the same
// outlines, the same blend, every byte within two and nearly all the same.
#include "surface/GSurface.h"
#include "surface/SurfaceDenseCoverage.h"
#include "surface/SurfacePixelFormats.h"
#include "surface/SurfaceRenderGlue.h"
#include "surface/SurfaceRenderState.h"

#include <agg_conv_stroke.h>
#include <agg_curves.h>
#include <agg_path_storage.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

using namespace TNC;

namespace {

const int kW = 160, kH = 120;

struct Curve {
    const char* name;
    std::vector<double> points;  // three control points a quadratic, four a cubic, else a polyline
    double width;
};

// Graph edges (a hairpin to the centre and back, a straight one through it), bows, an S, a loop
// crossing itself, a curve smaller than a pixel, lines nearly along an axis, and stroke widths
// around the thin-stroke limit.
const Curve kCurves[] = {
    {"hairpin", {20.5, 100, 80, 60, 24, 104}, 1},
    {"hairpin on whole pixels", {20, 100, 80, 60, 24, 104}, 1},
    {"straight through the centre", {10, 110, 80, 60, 150, 10}, 1},
    {"bow", {5, 60, 80, 0, 155, 60}, 1},
    {"wide bow", {5, 60, 80, 0, 155, 60}, 2},
    {"fractional width", {7.3, 20.7, 90.1, 110.2, 150.6, 15.4}, 1.5},
    {"s curve", {10, 10, 150, 10, 10, 110, 150, 110}, 1},
    {"loop", {20, 100, 150, -10, 10, -10, 140, 100}, 1},
    {"tiny", {50.2, 50.2, 50.5, 50.9, 50.7, 50.3}, 1},
    {"nearly horizontal", {5, 50, 80, 51, 155, 52.5}, 1},
    {"nearly vertical", {70, 5, 71, 60, 72.5, 115}, 1},
    {"zig-zag", {10, 10, 30, 100, 50, 12, 70, 98, 90, 20, 110, 110, 130, 5}, 1},
};

// Two copies of one picture of random bytes, to draw the same thing into by two ways.
struct TwinPictures {
    std::vector<uint8_t> first, second;
    agg::rendering_buffer firstView, secondView;

    TwinPictures(int width, int height, int bytes, std::mt19937& rng) : first(size_t(width) * height * bytes)
    {
        for (auto& b : first)
            b = uint8_t(rng());
        second = first;
        AttachBuffer(firstView, first.data(), width, height, width * bytes);
        AttachBuffer(secondView, second.data(), width, height, width * bytes);
    }
};

template <class Source>
void AddStroke(Source& source, double width, SurfaceRasterizer& ras, DenseCoverage& dense)
{
    agg::conv_stroke<Source> stroke(source);
    stroke.width(width);
    stroke.line_join(agg::miter_join);
    stroke.miter_limit(4.0);
    ras.reset();
    ras.add_path(stroke);
    double x, y;
    unsigned cmd;
    stroke.rewind(0);
    while (!agg::is_stop(cmd = stroke.vertex(&x, &y)))
        dense.add_vertex(x, y, cmd);
}

}  // namespace

TEST(SurfaceDenseCoverage, ThinStrokesMatchTheRasteriser)
{
    std::mt19937 rng(11);
    SurfaceRasterizer ras;
    agg::scanline_p8 sl;
    DenseCoverage dense;  // one for all cases: each render must leave it empty
    const GColor colours[] = {GColor(200, 30, 90, 255), GColor(20, 130, 240, 140), GColor(255, 255, 255, 1)};
    int cases = 0;
    long pixels = 0, differing = 0;
    for (const Curve& curve : kCurves)
        for (int format : {PixelFormatBGRA32, PixelFormatRGB24, PixelFormatARGB32})
            for (const GColor& colour : colours) {
                SCOPED_TRACE(testing::Message() << curve.name << " format " << format << " alpha " << int(colour.a));
                const int bytes = BytesPerPixel(format);
                TwinPictures pictures(kW, kH, bytes, rng);
                const std::vector<uint8_t>& fast = pictures.first;
                const std::vector<uint8_t>& slow = pictures.second;
                agg::rendering_buffer& fastView = pictures.firstView;
                agg::rendering_buffer& slowView = pictures.secondView;
                // Every outline lies inside the buffer, as the surface makes sure.
                ASSERT_TRUE(dense.begin(0, 0, kW, kH));
                const std::vector<double>& p = curve.points;
                if (p.size() == 6) {
                    agg::curve3_inc c(p[0], p[1], p[2], p[3], p[4], p[5]);
                    AddStroke(c, curve.width, ras, dense);
                } else if (p.size() == 8) {
                    agg::curve4_inc c(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
                    AddStroke(c, curve.width, ras, dense);
                } else {
                    agg::path_storage path;
                    path.move_to(p[0], p[1]);
                    for (size_t i = 2; i + 1 < p.size(); i += 2)
                        path.line_to(p[i], p[i + 1]);
                    AddStroke(path, curve.width, ras, dense);
                }
                renderSolid(format, slowView, ras, sl, colour, RECT{0, 0, kW - 1, kH - 1});
                dense.render(format, fastView, colour);
                ++cases;
                for (size_t i = 0; i < fast.size(); ++i) {
                    ASSERT_LE(std::abs(fast[i] - slow[i]), 2) << "byte " << i << " pixel " << i / bytes % kW << ","
                                                              << i / bytes / kW;
                    differing += fast[i] != slow[i];
                }
                pixels += long(fast.size());
            }
    EXPECT_EQ(cases, int(std::size(kCurves)) * 9);
    // The rasteriser rounds each cell's area to its sub-pixel grid and the sums here do not: an
    // alpha can differ by a level or two, which moves a channel by two at most, on about one
    // byte in a thousand.
    EXPECT_LT(differing * 200, pixels) << differing << " of " << pixels << " bytes differ";
}

// Outlines that overlap themselves (the two sides of a hairpin, crossing contours) are summed, as
// the rasteriser's non-zero rule does, and clamped to full coverage.
TEST(SurfaceDenseCoverage, OverlapsAddUpToFullCoverage)
{
    DenseCoverage dense;
    std::vector<uint8_t> pixels(size_t(8) * 4 * 4, 0);
    agg::rendering_buffer view;
    AttachBuffer(view, pixels.data(), 8, 4, 8 * 4);
    ASSERT_TRUE(dense.begin(0, 0, 8, 4));
    // Two half-pixel-high bands over row 1, columns 1..5 and 3..6: a quarter, a half, then full
    // where both lie (two halves), and a square wound the other way over column 7 (full too).
    auto band = [&](double x1, double x2, double y1, double y2) {
        dense.add_vertex(x1, y1, agg::path_cmd_move_to);
        dense.add_vertex(x2, y1, agg::path_cmd_line_to);
        dense.add_vertex(x2, y2, agg::path_cmd_line_to);
        dense.add_vertex(x1, y2, agg::path_cmd_line_to);
        dense.close_polygon();
    };
    band(1, 5, 1, 1.5);
    band(3, 7, 1.5, 2);
    band(3, 7, 1, 1.5);
    band(8, 7, 1, 2);
    dense.render(PixelFormatBGRA32, view, GColor(255, 255, 255, 255));
    auto alphaAt = [&](int x, int y) { return int(pixels[size_t(y * 8 + x) * 4 + 3]); };
    EXPECT_EQ(alphaAt(0, 1), 0);
    EXPECT_EQ(alphaAt(1, 1), 128);   // one half-high band
    EXPECT_EQ(alphaAt(3, 1), 255);   // three halves, clamped
    EXPECT_EQ(alphaAt(6, 1), 255);   // two halves
    EXPECT_EQ(alphaAt(7, 1), 255);   // the other winding
    EXPECT_EQ(alphaAt(3, 0), 0);
    EXPECT_EQ(alphaAt(3, 2), 0);
}

// The surface's curves (fewer flattening steps where a curve bends little; thin ones through the
// dense sum) against AGG's even steps at a step every 4 pixels, stroked by the rasteriser: every
// byte close, nearly all the same. Wide strokes and curves leaving the buffer take the
// rasteriser, with the new steps only.
TEST(SurfaceDenseCoverage, SurfaceCurvesKeepTheirPixels)
{
    struct Case {
        const char* name;
        std::vector<POINT> points;
        int width;
    };
    const Case cases[] = {
        {"hairpin to the centre", {{20, 100}, {80, 60}, {24, 104}}, 1},
        {"straight through the centre", {{10, 110}, {80, 60}, {150, 10}}, 1},
        {"bow", {{5, 60}, {80, 0}, {155, 60}}, 2},
        {"s curve", {{10, 10}, {150, 10}, {10, 110}, {150, 110}}, 1},
        {"wide bow", {{5, 60}, {80, 0}, {155, 60}}, 3},
        {"leaving the buffer", {{-30, 60}, {80, 140}, {190, 60}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> fast(size_t(kW) * kH * 4, 255);
        std::vector<uint8_t> slow = fast;
        GSurface surface(fast.data(), kW, kH, kW * 4, 32, nullptr);
        const GColor colour(30, 90, 200, 230);
        const POINT* p = c.points.data();
        SurfaceRasterizer ras;
        agg::scanline_p8 sl;
        DenseCoverage unused;
        ras.clip_box(0, 0, kW, kH);
        if (c.points.size() == 3) {
            surface.BezierDivCurve3(p, c.width, colour, nullptr);
            agg::curve3_inc curve(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
            AddStroke(curve, c.width, ras, unused);
        } else {
            surface.BezierDiv(p, c.width, colour, nullptr);
            agg::curve4_inc curve(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
            AddStroke(curve, c.width, ras, unused);
        }
        agg::rendering_buffer slowView;
        AttachBuffer(slowView, slow.data(), kW, kH, kW * 4);
        renderSolid(PixelFormatBGRA32, slowView, ras, sl, colour, RECT{0, 0, kW - 1, kH - 1});
        long difference = 0, covered = 0;
        for (size_t i = 0; i < fast.size(); ++i) {
            // Chords within 0.05 pixel of the curve move an edge pixel's coverage by 5 % at most;
            // at the hairpin's tip the joins of fewer chords fall a little differently (10 %).
            ASSERT_LE(std::abs(fast[i] - slow[i]), 26) << "byte " << i;
            difference += std::abs(fast[i] - slow[i]);
            covered += slow[i] != 255;
        }
        EXPECT_GT(covered, 100) << "the curve is drawn";
        EXPECT_LT(difference, 4 * covered) << "a covered byte moves by " << double(difference) / covered << " on average";
    }
}

// A row's alphas, four at a time, against the running sum taken cell by cell: 256 times the
// coverage towards zero for a positive sum, away from it for a negative one (a contour wound the
// other way), at most 255. Sums on level boundaries, float residues of either sign where a
// stroke's row sums back to nothing, overlaps past full coverage, and rows of every length
// around the group of four.
TEST(SurfaceDenseCoverage, RowSumsMatchThePlainSum)
{
    auto plain = [](const std::vector<float>& cells) {
        std::vector<int> levels;
        float sum = 0;
        for (float cell : cells) {
            sum += cell;
            const float scaled = 256 * sum;
            int level;
            if (scaled >= 0) {
                level = int(scaled + 1.0f / 1024);
            } else {
                const float up = -scaled - 1.0f / 1024;
                level = int(up);
                level += float(level) < up;
            }
            levels.push_back(std::min(level, 255));
        }
        return levels;
    };
    const float step = 1.0f / 512;
    std::vector<std::vector<float>> rows = {
        {0.25f, 0.5f, 0.25f, -1.0f},
        {-0.25f, -0.5f, -0.25f, 1.0f},
        {step, step, -2 * step},
        {-step, -step, 2 * step},
        {127 * step, step, step, 255 * step, -384 * step},
        {1.0f, 1.0f, 0.5f, -2.5f},
        {1e-8f, -2e-8f, 3e-9f},
        {0.3f, 0.4f - 1e-7f, -0.7f},
        {-0.3f, -0.4f + 1e-7f, 0.7f},
        {1.0f / 3, 1.0f / 3, 1.0f / 3, -1.0f},
        {0.999f, 0.001f, 0.0009765625f, -1.0009765625f},
    };
    std::mt19937 rng(5);
    for (int count = 1; count <= 9; ++count) {
        std::vector<float> row;
        for (int i = 0; i < count; ++i)
            row.push_back(float(double(int(rng() % 1025) - 512) / 512 * (1 + 1e-7 * double(int(rng() % 3) - 1))));
        rows.push_back(row);
    }
    for (const std::vector<float>& row : rows) {
        SCOPED_TRACE(testing::Message() << "a row of " << row.size() << " cells starting " << row[0]);
        std::vector<float> cells(row.size() + 4, 0.0f);
        std::copy(row.begin(), row.end(), cells.begin());
        std::vector<agg::int8u> covers(row.size() + 4, 77);
        DenseCoverage::SumRow(cells.data(), covers.data(), int(row.size()));
        const std::vector<int> expected = plain(row);
        for (size_t i = 0; i < row.size(); ++i)
            EXPECT_EQ(int(covers[i]), expected[i]) << "cell " << i;
        for (float cell : cells)
            ASSERT_EQ(cell, 0.0f) << "the cells are cleared";
    }
}

// Covers blended four pixels at a time against the pixel formats' own span blend, byte for byte:
// every format, colours opaque (a copy at full cover), nearly opaque, half, faint and
// transparent, rows of 1 to 11 pixels in the middle of the picture and ending at its right
// edge (where the last pixels cannot be taken four at a time), over random pixels.
TEST(SurfaceDenseCoverage, FourPixelBlendMatchesThePixelFormats)
{
    const agg::int8u covers[] = {0, 1, 2, 127, 128, 254, 255, 255, 0, 64, 255, 0};  // read by fours
    const GColor colours[] = {GColor(200, 30, 90, 255), GColor(20, 130, 240, 254), GColor(255, 255, 0, 128),
                              GColor(0, 0, 0, 1), GColor(90, 90, 90, 0)};
    const int width = 16, height = 2;
    std::mt19937 rng(17);
    for (int format : {PixelFormatRGB24, PixelFormatBGR24, PixelFormatRGBA32, PixelFormatBGRA32, PixelFormatABGR32,
                       PixelFormatARGB32})
        for (const GColor& colour : colours)
            for (int count = 1; count < int(std::size(covers)); ++count)
                for (int x : {2, width - count}) {
                    SCOPED_TRACE(testing::Message() << "format " << format << " alpha " << int(colour.a) << ", "
                                                    << count << " pixels from " << x);
                    TwinPictures pictures(width, height, BytesPerPixel(format), rng);
                    agg::rendering_buffer& fastView = pictures.firstView;
                    agg::rendering_buffer& plainView = pictures.secondView;
                    DenseCoverage::BlendCovers(format, fastView, x, 1, covers, count, colour);
                    WithPixelFormat(format, plainView, [&](auto& pf) {
                        pf.blend_solid_hspan(x, 1, unsigned(count), agg::rgba8(colour.r, colour.g, colour.b, colour.a),
                                             covers);
                    });
                    ASSERT_EQ(pictures.first, pictures.second);
                }
}
