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
//
// Contours are clipped independently and cells are integer sums, so neither the order of the
// edges nor the thread that steps them changes a byte: an outline may be fed in parts (whole
// contours each, one feeder a part) and its bands resolved on the surface's workers.
//
// An outline of more edges than memory can keep (a stroke zigzagging across the box a million
// times) is summed directly instead: every edge is stepped as it comes into cells for the whole
// box, and nothing else is kept.
#pragma once

#include <agg_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace TNC {

class CoverageSum {
    class Band;  // cells of a band of rows, a thread's own (or the whole box's, summed directly)

public:
    // Pixels a box may hold (width times height), and its longest side.
    static constexpr long long kMaxPixels = 1LL << 24;
    static constexpr int kMaxSide = 8192;
    // Pixels a box summed directly may hold: its cells take eight bytes a pixel.
    static constexpr long long kMaxDirectPixels = 1LL << 22;

    CoverageSum();
    ~CoverageSum();

    // Takes the edges of whole contours of the outline, clipped to the box, into its bands.
    class Part {
    public:
        Part();
        ~Part();
        // The rasteriser's vertex interface: a move starts a contour (closing the open one), a
        // line adds an edge, a close returns to the contour's start.
        void add_vertex(double x, double y, unsigned cmd);
        void close_polygon();
        // One clipped edge (24.8 fixed point), from the rasteriser's clipping.
        void line(int x1, int y1, int x2, int y2);

    private:
        friend class CoverageSum;
        struct Edge {
            int x1, y1, x2, y2;
        };
        struct Clipping;  // the rasteriser's clipper, feeding line
        void start(int width, int height, int bandRows, size_t bandCount);

        std::unique_ptr<Clipping> clipping;
        Band* direct = nullptr;                // the cells edges go to at once, when summed directly
        std::vector<std::vector<Edge>> bands;  // the edges reaching into each band
        int rows = 0, bandRows = 1;
    };

    // Starts an outline clipped to the box 0, 0, width, height (device pixels), fed in parts
    // (at least one); false, with nothing started, when that box is empty, holds more than
    // kMaxPixels pixels or a side is longer than kMaxSide.
    bool begin(int width, int height, int parts = 1);
    // Starts an outline summed directly, in one part, into cells for the whole box; false, with
    // nothing started, when the box is empty, holds more than kMaxDirectPixels pixels or is
    // wider than kMaxSide.
    bool beginDirect(int width, int height);
    // A feeder of whole contours. Parts may be fed at the same time, from different threads.
    Part& part(int index) { return *parts[size_t(index)]; }
    // The first part's vertex interface, for an outline fed in one.
    void add_vertex(double x, double y, unsigned cmd) { parts[0]->add_vertex(x, y, cmd); }
    void close_polygon() { parts[0]->close_polygon(); }
    // Writes the alpha of every pixel of the box (width times height bytes, row after row) under
    // the non-zero or the even-odd rule, and leaves the parts empty for the next outline. Bands
    // of many edges are resolved on the surface's workers.
    void resolve(uint8_t* mask, bool evenOdd);
    // Resolves count outlines into their masks at once: their bands share the workers' rounds.
    static void Resolve(CoverageSum* const* sums, uint8_t* const* masks, int count, bool evenOdd);

private:
    void resolveBand(int index, uint8_t* mask, bool evenOdd);

    std::vector<std::unique_ptr<Part>> parts;
    std::unique_ptr<Band> direct;  // the box's cells while an outline is summed directly
    size_t partCount = 0;
    int columns = 0, rows = 0, bandRows = 0;
};

}  // namespace TNC
