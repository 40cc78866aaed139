#include "surface/SurfaceCoverageSum.h"

#include "surface/SurfaceSubpixel.h"
#include "surface/SurfaceWorkers.h"

#include <agg_rasterizer_sl_clip.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

namespace TNC {

namespace {

// The cells of a band fit in half the processor's second-level cache (1 MB on current ones,
// where 256 KB to 1 MB measure alike), beside the edges and the mask rows.
constexpr size_t kBandBytes = 512 * 1024;

constexpr int kShift = agg::poly_subpixel_shift, kScale = agg::poly_subpixel_scale, kMask = agg::poly_subpixel_mask;

// The rasteriser's alpha of a doubled area (in 1/256 pixel squared units).
inline uint8_t AlphaOf(long long area, bool evenOdd)
{
    long long cover = area >> (kShift * 2 + 1 - 8);
    if (cover < 0)
        cover = -cover;
    if (evenOdd) {
        cover &= 511;
        if (cover > 256)
            cover = 512 - cover;
    }
    return uint8_t(cover > 255 ? 255 : cover);
}

// p / d rounded down, and the remainder (d > 0).
struct FloorDivision {
    FloorDivision(int p, int d) : quotient(p / d), remainder(p % d)
    {
        if (remainder < 0) {
            --quotient;
            remainder += d;
        }
    }
    int quotient, remainder;
};

// The steps of an edge across whole rows (or columns): p / d each, rounded down, plus one where
// the remainders carried since the first, partial, step (whose remainder is mod) add up to d.
class WholeSteps {
public:
    WholeSteps(int p, int d, int mod) : step(p, d), mod(mod - d), d(d) {}
    int next()
    {
        int delta = step.quotient;
        mod += step.remainder;
        if (mod >= 0) {
            mod -= d;
            ++delta;
        }
        return delta;
    }

private:
    FloorDivision step;
    int mod, d;
};

}  // namespace

// Edges an outline holds before its bands are resolved on the workers: with fewer, handing the
// bands out costs about what stepping them does.
constexpr size_t kParallelEdges = 32768;

class CoverageSum::Band {
public:
    // Starts the band of rows top to top + height of a box columns wide.
    void start(int top, int height, int width)
    {
        columns = width;
        stride = width + 1;
        bandTop = top;
        bandHeight = height;
        // Every cell and span is left empty by resolve: only growing needs new ones.
        if (cells.size() < size_t(height) * size_t(stride))
            cells.resize(size_t(height) * size_t(stride), Cell{0, 0});
        if (spans.size() < size_t(height))
            spans.resize(size_t(height), RowSpan{INT_MAX, -1});
    }
    void step(int x1, int y1, int x2, int y2);
    // Writes the band's rows of the mask (a box columns wide), leaving its cells empty.
    void resolve(uint8_t* mask, bool evenOdd);

private:
    struct Cell {
        int cover, area;
    };
    struct RowSpan {
        int first, last;
    };
    void stepRow(int ey, int x1, int y1, int x2, int y2);
    void addToRow(int ey, int first, int last, int cover, int area);

    std::vector<Cell> cells;     // a column more than the box a row
    std::vector<RowSpan> spans;  // the columns of the cells each row holds
    int columns = 0, stride = 0, bandTop = 0, bandHeight = 0;
};

// Written at every vertex: a cache line of its own, apart from the other parts' on other threads.
struct alignas(64) CoverageSum::Part::Clipping {
    SurfaceRasterClip clipper;
    double startX = 0, startY = 0;
    bool lineTo = false;  // the open contour has an edge: a close adds the one back to its start
};

CoverageSum::Part::Part() : clipping(new Clipping) {}

CoverageSum::Part::~Part() = default;

void CoverageSum::Part::start(int width, int height, int rowsABand, size_t bandCount)
{
    direct = nullptr;
    rows = height;
    bandRows = rowsABand;
    if (bands.size() < bandCount)
        bands.resize(bandCount);
    for (std::vector<Edge>& band : bands)
        band.clear();
    clipping->clipper.clip_box(0, 0, width, height);
    clipping->lineTo = false;
}

void CoverageSum::Part::add_vertex(double x, double y, unsigned cmd)
{
    if (agg::is_move_to(cmd)) {
        close_polygon();
        clipping->clipper.move_to(clipping->startX = x, clipping->startY = y);
        clipping->lineTo = false;
    } else if (agg::is_vertex(cmd)) {
        clipping->clipper.line_to(*this, x, y);
        clipping->lineTo = true;
    } else if (agg::is_close(cmd)) {
        close_polygon();
    }
}

void CoverageSum::Part::close_polygon()
{
    if (clipping->lineTo) {
        clipping->clipper.line_to(*this, clipping->startX, clipping->startY);
        clipping->lineTo = false;
    }
}

void CoverageSum::Part::line(int x1, int y1, int x2, int y2)
{
    if (direct) {
        direct->step(x1, y1, x2, y2);
        return;
    }
    // The rows the edge's cells lie in (the stepping starts a cell in the row of either end).
    const int top = std::max(0, std::min(y1, y2) >> kShift);
    const int bottom = std::min(rows - 1, std::max(y1, y2) >> kShift);
    for (int band = top / bandRows, last = bottom / bandRows; band <= last; ++band)
        bands[size_t(band)].push_back(Edge{x1, y1, x2, y2});
}

CoverageSum::CoverageSum() = default;

CoverageSum::~CoverageSum() = default;

bool CoverageSum::begin(int width, int height, int partsWanted)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || (long long)width * height > kMaxPixels ||
        partsWanted < 1)
        return false;
    direct.reset();
    columns = width;
    rows = height;
    bandRows = int(std::clamp<size_t>(kBandBytes / (2 * sizeof(int) * size_t(width + 1)), 1, size_t(height)));
    const size_t bandCount = size_t((height + bandRows - 1) / bandRows);
    partCount = size_t(partsWanted);
    while (parts.size() < partCount)
        parts.emplace_back(new Part);
    for (size_t i = 0; i < partCount; ++i)
        parts[i]->start(width, height, bandRows, bandCount);
    return true;
}

bool CoverageSum::beginDirect(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || (long long)width * height > kMaxDirectPixels)
        return false;
    columns = width;
    rows = bandRows = height;
    partCount = 1;
    if (parts.empty())
        parts.emplace_back(new Part);
    parts[0]->start(width, height, height, 0);
    if (!direct)
        direct.reset(new Band);
    direct->start(0, height, width);
    parts[0]->direct = direct.get();
    return true;
}

// The rasteriser's stepping of an edge (rasterizer_cells_aa::line), step for step, so that every
// cell gets the same integers; cells go straight into the band, and rows outside it are stepped
// over. Clipped to a box at most kMaxSide wide, every product fits an int.
void CoverageSum::Band::step(int x1, int y1, int x2, int y2)
{
    const int ey1 = y1 >> kShift, ey2 = y2 >> kShift, fy1 = y1 & kMask, fy2 = y2 & kMask;
    if (ey1 == ey2) {
        stepRow(ey1, x1, fy1, x2, fy2);
        return;
    }
    int dx = x2 - x1, dy = y2 - y1;
    int first = kScale, incr = 1;
    if (dx == 0) {
        // A vertical edge: one cell a row, all alike between its ends.
        const int ex = x1 >> kShift, twoFx = (x1 - (ex << kShift)) << 1;
        if (dy < 0) {
            first = 0;
            incr = -1;
        }
        int delta = first - fy1;
        addToRow(ey1, ex, ex, delta, twoFx * delta);
        delta = first + first - kScale;
        for (int ey = ey1 + incr; ey != ey2; ey += incr)
            addToRow(ey, ex, ex, delta, twoFx * delta);
        delta = fy2 - kScale + first;
        addToRow(ey2, ex, ex, delta, twoFx * delta);
        return;
    }
    int p = (kScale - fy1) * dx;
    if (dy < 0) {
        p = fy1 * dx;
        first = 0;
        incr = -1;
        dy = -dy;
    }
    const FloorDivision start(p, dy);
    int xFrom = x1 + start.quotient;
    stepRow(ey1, x1, fy1, xFrom, first);
    int ey = ey1 + incr;
    if (ey != ey2) {
        WholeSteps steps(kScale * dx, dy, start.remainder);
        for (; ey != ey2; ey += incr) {
            const int xTo = xFrom + steps.next();
            stepRow(ey, xFrom, kScale - first, xTo, first);
            xFrom = xTo;
        }
    }
    stepRow(ey, xFrom, kScale - first, x2, fy2);
}

// One row's part of an edge (rasterizer_cells_aa::render_hline): y1, y2 within the row.
void CoverageSum::Band::stepRow(int ey, int x1, int y1, int x2, int y2)
{
    if (y1 == y2 || unsigned(ey - bandTop) >= unsigned(bandHeight))
        return;
    const int ex1 = x1 >> kShift, ex2 = x2 >> kShift, fx1 = x1 & kMask, fx2 = x2 & kMask;
    Cell* row = cells.data() + size_t(ey - bandTop) * size_t(stride);
    RowSpan& span = spans[size_t(ey - bandTop)];
    span.first = std::min(span.first, std::min(ex1, ex2));
    span.last = std::max(span.last, std::max(ex1, ex2));
    if (ex1 == ex2) {
        const int delta = y2 - y1;
        row[ex1].cover += delta;
        row[ex1].area += (fx1 + fx2) * delta;
        return;
    }
    int p = (kScale - fx1) * (y2 - y1), first = kScale, incr = 1, dx = x2 - x1;
    if (dx < 0) {
        p = fx1 * (y2 - y1);
        first = 0;
        incr = -1;
        dx = -dx;
    }
    const FloorDivision start(p, dx);
    int delta = start.quotient;
    row[ex1].cover += delta;
    row[ex1].area += (fx1 + first) * delta;
    int ex = ex1 + incr;
    y1 += delta;
    if (ex != ex2) {
        WholeSteps steps(kScale * (y2 - y1 + delta), dx, start.remainder);
        for (; ex != ex2; ex += incr) {
            delta = steps.next();
            row[ex].cover += delta;
            row[ex].area += kScale * delta;
            y1 += delta;
        }
    }
    delta = y2 - y1;
    row[ex2].cover += delta;
    row[ex2].area += (fx2 + kScale - first) * delta;
}

void CoverageSum::Band::addToRow(int ey, int first, int last, int cover, int area)
{
    if (unsigned(ey - bandTop) >= unsigned(bandHeight))
        return;
    Cell& cell = cells[size_t(ey - bandTop) * size_t(stride) + size_t(first)];
    cell.cover += cover;
    cell.area += area;
    RowSpan& span = spans[size_t(ey - bandTop)];
    span.first = std::min(span.first, first);
    span.last = std::max(span.last, last);
}

void CoverageSum::resolve(uint8_t* mask, bool evenOdd)
{
    CoverageSum* self = this;
    Resolve(&self, &mask, 1, evenOdd);
}

void CoverageSum::Resolve(CoverageSum* const* sums, uint8_t* const* masks, int count, bool evenOdd)
{
    size_t edges = 0;
    std::vector<std::pair<int, int>> bands;  // (sum, band), in the order given
    for (int s = 0; s < count; ++s) {
        CoverageSum& sum = *sums[s];
        if (sum.direct) {
            sum.parts[0]->close_polygon();
            sum.direct->resolve(masks[s], evenOdd);
            continue;
        }
        for (size_t i = 0; i < sum.partCount; ++i) {
            sum.parts[i]->close_polygon();
            for (const std::vector<Part::Edge>& band : sum.parts[i]->bands)
                edges += band.size();
        }
        for (int band = 0; band * sum.bandRows < sum.rows; ++band)
            bands.emplace_back(s, band);
    }
    const std::function<void(int)> resolveBand = [&](int task) {
        const auto [s, band] = bands[size_t(task)];
        sums[s]->resolveBand(band, masks[s], evenOdd);
    };
    if (edges < kParallelEdges) {
        for (size_t task = 0; task < bands.size(); ++task)
            resolveBand(int(task));
    } else {
        RunOnSurfaceWorkers(int(bands.size()), resolveBand);
    }
}

void CoverageSum::resolveBand(int index, uint8_t* mask, bool evenOdd)
{
    // Each thread its own cells, grown once to a band.
    static thread_local Band band;
    const int top = index * bandRows;
    band.start(top, std::min(bandRows, rows - top), columns);
    for (size_t i = 0; i < partCount; ++i) {
        std::vector<Part::Edge>& list = parts[i]->bands[size_t(index)];
        for (const Part::Edge& e : list)
            band.step(e.x1, e.y1, e.x2, e.y2);
        list.clear();
    }
    band.resolve(mask, evenOdd);
}

void CoverageSum::Band::resolve(uint8_t* mask, bool evenOdd)
{
    for (int y = bandTop; y < bandTop + bandHeight; ++y) {
        uint8_t* out = mask + size_t(y) * size_t(columns);
        RowSpan& span = spans[size_t(y - bandTop)];
        Cell* row = cells.data() + size_t(y - bandTop) * size_t(stride);
        // The column after the box holds the cells of edges clipped to its right side: they
        // cover nothing in it.
        const int last = std::min(span.last, columns - 1);
        if (span.first > last) {
            std::memset(out, 0, size_t(columns));
        } else {
            std::memset(out, 0, size_t(span.first));
            long long cover = 0;
            for (int x = span.first; x <= last; ++x) {
                cover += row[x].cover;
                out[x] = AlphaOf((cover << (kShift + 1)) - row[x].area, evenOdd);
                row[x] = Cell{0, 0};
            }
            // Past the last cell the row is covered only where an edge was clipped to the
            // box's right side.
            std::memset(out + last + 1, AlphaOf(cover << (kShift + 1), evenOdd), size_t(columns - last - 1));
        }
        row[columns] = Cell{0, 0};
        span = RowSpan{INT_MAX, -1};
    }
}

}  // namespace TNC
