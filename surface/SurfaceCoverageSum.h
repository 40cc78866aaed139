// The coverage of a whole path, pixel by pixel, as the rasteriser gives it, summed in a dense
// buffer instead of sorted cells. Internal to surface/.
//
// The rasteriser keeps a cell (a covered height and an area) for every pixel an edge crosses,
// sorts each row's cells by x and sweeps them into spans. A map of a few hundred thousand
// vertices makes millions of cells, and sorting them costs more than making them. Here the same
// edges (the rasteriser's own clipping) are stepped as the rasteriser steps them, so every cell
// gets the same integers, but added straight into a buffer of one cell a pixel; a running sum
// along each row then gives each pixel's alpha as the sweep would: the bytes are the
// rasteriser's, and nothing is sorted. A buffer for the whole box would not stay in cache (eight
// bytes a pixel) while an outline wanders all over it, so the clipped edges are first dealt into
// bands of rows that do; each band then steps the edges that reach into it.
#pragma once

#include <agg_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace TNC {

class CoverageSum {
public:
    // Pixels a box may hold (width times height), and its longest side.
    static constexpr long long kMaxPixels = 1LL << 24;
    static constexpr int kMaxSide = 8192;

    CoverageSum();
    ~CoverageSum();

    // Starts an outline clipped to the box 0, 0, width, height (device pixels); false, with
    // nothing started, when that box is empty, holds more than kMaxPixels pixels or a side is
    // longer than kMaxSide.
    bool begin(int width, int height);
    // The rasteriser's vertex interface: a move starts a contour (closing the open one), a line
    // adds an edge, a close returns to the contour's start.
    void add_vertex(double x, double y, unsigned cmd);
    void close_polygon();
    // Writes the alpha of every pixel of the box (width times height bytes, row after row) under
    // the non-zero or the even-odd rule, and leaves the buffer empty for the next outline.
    void resolve(uint8_t* mask, bool evenOdd);

    // One clipped edge (24.8 fixed point), from the rasteriser's clipping.
    void line(int x1, int y1, int x2, int y2);

private:
    struct Cell {
        int cover, area;
    };
    struct RowSpan {
        int first, last;
    };
    struct Edge {
        int x1, y1, x2, y2;
    };
    struct Clipping;  // the rasteriser's clipper, feeding line

    void step(int x1, int y1, int x2, int y2);
    void stepRow(int ey, int x1, int y1, int x2, int y2);
    void addToRow(int ey, int first, int last, int cover, int area);

    std::unique_ptr<Clipping> clipping;
    std::vector<std::vector<Edge>> bands;  // the edges reaching into each band
    std::vector<Cell> cells;               // one band's, a column more than the box a row
    std::vector<RowSpan> spans;            // the columns of the cells each row of the band holds
    int columns = 0, rows = 0, stride = 0, bandRows = 0;
    int bandTop = 0, bandHeight = 0;  // the band being stepped
};

}  // namespace TNC
