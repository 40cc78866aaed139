#include "surface/SurfaceDenseCoverage.h"

#include "surface/SurfacePixelFormats.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace TNC {

namespace {

constexpr int kPrefetchRows = 8;
constexpr float kMargin = 1.0f / 1024;

template <class PixFmt>
constexpr size_t PixFmtBytes(const PixFmt&)
{
    return PixFmt::pix_width;
}

}  // namespace

bool DenseCoverage::begin(double x1, double y1, double x2, double y2)
{
    if (!(x1 >= 0 && y1 >= 0 && x2 >= x1 && y2 >= y1))
        return false;
    left = int(std::floor(x1));
    top = int(std::floor(y1));
    const double wide = std::floor(x2) - left + 1, tall = std::ceil(y2) - top + 1;
    if (!(wide * tall <= double(kMaxPixels)))
        return false;
    columns = int(wide);
    rows = int(tall);
    // An edge at the right end of the box puts the rest of its area one column further.
    stride = columns + 2;
    if (area.size() < size_t(stride) * size_t(rows))
        area.resize(size_t(stride) * size_t(rows), 0.0f);
    if (rowFirst.size() < size_t(rows)) {
        rowFirst.resize(size_t(rows), INT_MAX);
        rowLast.resize(size_t(rows), -1);
    }
    open = false;
    return true;
}

void DenseCoverage::add_vertex(double x, double y, unsigned cmd)
{
    if (agg::is_move_to(cmd) || agg::is_vertex(cmd)) {
        // The rasteriser's grid: 1/256 of a pixel, from the box's corner.
        x = agg::iround(x * agg::poly_subpixel_scale) / double(agg::poly_subpixel_scale) - left;
        y = agg::iround(y * agg::poly_subpixel_scale) / double(agg::poly_subpixel_scale) - top;
        // The caller keeps the outline inside the box; a vertex outside it must not reach past
        // the buffer all the same.
        x = std::clamp(x, 0.0, double(columns));
        y = std::clamp(y, 0.0, double(rows));
        if (agg::is_move_to(cmd)) {
            close_polygon();
            startX = lastX = x;
            startY = lastY = y;
            open = true;
        } else if (open) {
            edge(lastX, lastY, x, y);
            lastX = x;
            lastY = y;
        }
    } else if (agg::is_close(cmd)) {
        close_polygon();
    }
}

void DenseCoverage::close_polygon()
{
    if (open)
        edge(lastX, lastY, startX, startY);
    open = false;
}

// Each row the edge crosses: its height there (signed by its direction) spread over the columns
// it passes, each pixel getting the part of that height times the width right of the edge; what
// lies right of the last pixel the edge touches goes into the column after it, where the row's
// running sum carries it on.
void DenseCoverage::edge(double x0, double y0, double x1, double y1)
{
    if (y0 == y1)
        return;
    double direction = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        direction = -1;
    }
    const double slope = (x1 - x0) / (y1 - y0);
    double x = x0;
    const int yEnd = std::min(rows, int(std::ceil(y1)));
    for (int y = std::max(0, int(std::floor(y0))); y < yEnd; ++y) {
        const double dy = std::min(double(y + 1), y1) - std::max(double(y), y0);
        const double xNext = x + slope * dy, d = dy * direction;
        const double a = std::min(x, xNext), b = std::max(x, xNext);
        const double aFloor = std::floor(a), bCeil = std::ceil(b);
        const int ai = int(aFloor), bi = int(bCeil);
        float* row = area.data() + size_t(y) * size_t(stride);
        int last;
        if (bi <= ai + 1) {
            // Within one column: the part right of the edge's middle.
            const double middle = 0.5 * (x + xNext) - aFloor;
            row[ai] += float(d - d * middle);
            row[ai + 1] += float(d * middle);
            last = ai + 1;
        } else {
            // Across columns: triangles in the first and last, a constant share between.
            const double s = 1 / (b - a), af = a - aFloor, bf = b - bCeil + 1;
            const double first = 0.5 * s * (1 - af) * (1 - af), end = 0.5 * s * bf * bf;
            row[ai] += float(d * first);
            if (bi == ai + 2) {
                row[ai + 1] += float(d * (1 - first - end));
            } else {
                const double second = s * (1.5 - af);
                row[ai + 1] += float(d * (second - first));
                for (int k = ai + 2; k < bi - 1; ++k)
                    row[k] += float(d * s);
                const double before = second + (bi - ai - 3) * s;
                row[bi - 1] += float(d * (1 - before - end));
            }
            row[bi] += float(d * end);
            last = bi;
        }
        rowFirst[size_t(y)] = std::min(rowFirst[size_t(y)], ai);
        rowLast[size_t(y)] = std::max(rowLast[size_t(y)], last);
        x = xNext;
    }
}

void DenseCoverage::render(int format, agg::rendering_buffer& target, const GColor& colour)
{
    close_polygon();
    const agg::rgba8 c(colour.r, colour.g, colour.b, colour.a);
    if (coverRow.size() < size_t(stride))
        coverRow.resize(size_t(stride));
    agg::int8u* covers = coverRow.data();
    WithPixelFormat(format, target, [&](auto& pf) {
        for (int y = 0; y < rows; ++y) {
            // A thin stroke touches a few pixels of each of many rows: every row is a miss in
            // the buffer and in the picture unless asked for ahead.
            const int ahead = y + kPrefetchRows;
            if (ahead < rows && rowFirst[size_t(ahead)] <= rowLast[size_t(ahead)]) {
                __builtin_prefetch(area.data() + size_t(ahead) * size_t(stride) + rowFirst[size_t(ahead)]);
                if (top + ahead < int(pf.height()))
                    __builtin_prefetch(pf.row_ptr(top + ahead) + size_t(left + rowFirst[size_t(ahead)]) * PixFmtBytes(pf), 1);
            }
            const int first = rowFirst[size_t(y)], last = rowLast[size_t(y)];
            if (first > last)
                continue;
            rowFirst[size_t(y)] = INT_MAX;
            rowLast[size_t(y)] = -1;
            float* row = area.data() + size_t(y) * size_t(stride);
            float sum = 0;
            for (int x = first; x <= last; ++x) {
                sum += row[x];
                row[x] = 0;
                // The rasteriser's alpha: 256 times the coverage, towards zero for a positive sum
                // and away from it for a negative one, at most 255. (The sums are multiples of
                // 1/512 of a pixel; the margin covers the float's rounding.)
                const float scaled = 256 * sum;
                int level;
                if (scaled >= 0) {
                    level = int(scaled + kMargin);
                } else {
                    const float up = -scaled - kMargin;
                    level = int(up);
                    level += float(level) < up;
                }
                covers[x] = agg::int8u(std::min(level, 255));
            }
            // The runs of covered pixels, as the rasteriser's spans.
            for (int x = first; x <= last;) {
                if (!covers[x]) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end <= last && covers[end])
                    ++end;
                if (left + x < int(pf.width()) && top + y < int(pf.height()))
                    pf.blend_solid_hspan(left + x, top + y, unsigned(std::min(end, int(pf.width()) - left) - x), c,
                                         covers + x);
                x = end;
            }
        }
    });
}

}  // namespace TNC
