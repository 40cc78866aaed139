// The coverage of a narrow outline (a thin stroke along a curve) summed in a dense buffer of
// signed areas, instead of the rasteriser's cells. Internal to surface/.
//
// AGG's rasteriser keeps a cell for every pixel an edge crosses, sorts each row's cells by x and
// sweeps them into spans. A one-pixel stroke is nearly all edge: four cells or more for each
// pixel of its length, and the sorting and the sweep cost more than the pixels themselves. Here
// each edge adds its signed area straight into the buffer cell of every pixel it crosses (the
// area between the edge and the pixel's right side goes to the next column), so that a running
// sum along a row gives each pixel's coverage: nothing is sorted. The coverage is what the
// rasteriser computes (the area inside the outline, summed where it overlaps itself, non-zero,
// clamped to one), vertices on the same 1/256 pixel grid. The rasteriser rounds each cell's
// area to that grid and the sums here do not, so an alpha can differ by a level or two (about
// one byte in a thousand of a thin stroke's pixels). A stroke's rows are short (three to six
// pixels) and their covers change from pixel to pixel, so render works four pixels at a time
// without branches where the processor allows (SumRow, BlendCovers); the bytes are the same.
#pragma once

#include "graphics/GColor.h"
#include "win32/WinTypes.h"

#include <agg_basics.h>
#include <agg_color_rgba.h>
#include <agg_rendering_buffer.h>

#include <vector>

namespace TNC {

class DenseCoverage {
public:
    // Pixels a buffer may hold (width times height of the outline's box): a larger box goes to
    // the rasteriser.
    static constexpr long long kMaxPixels = 1LL << 22;

    // Starts an outline whose vertices all lie within x1..x2, y1..y2 (device pixels, within 2^30
    // of the origin); false, with nothing started, when that box holds too many pixels.
    bool begin(double x1, double y1, double x2, double y2);
    // The rasteriser's vertex interface: a move starts a contour, a line adds an edge, a close
    // (and every move and the render) closes the open contour back to its start.
    void add_vertex(double x, double y, unsigned cmd);
    void close_polygon();
    // Blends the covered pixels inside clip (inclusive; the whole target when null) in colour
    // into the target and leaves the buffer empty for the next outline.
    void render(int format, agg::rendering_buffer& target, const GColor& colour, const RECT* clip = nullptr);

    // The two steps of a row of render, four pixels at a time where the processor allows, here
    // for tests that hold them to the plain sum and to the pixel formats' own blend.
    // SumRow: the alpha of each running sum of count cells, clearing them; it reads, clears and
    // writes count rounded up to four (the cells past count must be zero).
    static void SumRow(float* cells, agg::int8u* covers, int count);
    // BlendCovers: count covers blended in colour from pixel (x, y) on, in the picture's row; it
    // reads count rounded up to four covers.
    static void BlendCovers(int format, agg::rendering_buffer& target, int x, int y, const agg::int8u* covers,
                            int count, const GColor& colour);

private:
    void edge(double x0, double y0, double x1, double y1);
    template <class PixFmt>
    static void BlendRow(PixFmt& pf, int x, int y, const agg::int8u* covers, int count, const agg::rgba8& c);

    std::vector<float> area;
    std::vector<agg::int8u> coverRow;
    std::vector<int> rowFirst, rowLast;
    int left = 0, top = 0, columns = 0, rows = 0, stride = 0;
    double startX = 0, startY = 0, lastX = 0, lastY = 0;
    bool open = false;
};

}  // namespace TNC
