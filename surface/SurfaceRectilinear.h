// Outlines whose edges all run along the axes - a stroked rectangle under an axis-aligned
// transform, a horizontal or vertical line with butt or square caps - filled band by band
// instead of through the rasteriser's cells. Internal to surface/.
//
// The rasteriser works in 1/256 pixel units and sums, for each pixel, twice the signed area of
// the outline over it: a vertical edge at x, crossing dy units of a pixel row, adds
// 2 * dy * clamp(px * 256 + 256 - x, 0, 256) to pixel px; horizontal edges add nothing. The
// coverage is that sum shifted down by 9, made positive and cut to 255 (non-zero rule). Rows
// between the rows of the edges' ends share one set of runs, so a rectangle of any size costs a
// few runs a row, and every pixel gets exactly the coverage the rasteriser gives it.
#pragma once

#include "foundation/Transform2d.h"
#include "graphics/GColor.h"
#include "surface/SurfaceSubpixel.h"
#include "win32/WinTypes.h"

#include <agg_basics.h>
#include <agg_rendering_buffer.h>

#include <cmath>

namespace TNC {

struct RectilinearOutline {
    static constexpr int kMaxEdges = 16;
    // A vertical edge at x from y1 to y2, in the direction it was drawn; 1/256 pixel units.
    struct Edge {
        int x, y1, y2;
    };
    Edge edges[kMaxEdges];
    int count = 0;
};

namespace RectilinearDetail {

// Coordinates within a million pixels keep every sum inside 32 bits; others go to the rasteriser.
constexpr double kMaxCoordinate = 1 << 20;

inline bool addEdge(RectilinearOutline& out, int x1, int y1, int x2, int y2)
{
    if (y1 == y2)
        return true;  // horizontal or a point: no area
    if (x1 != x2 || out.count == RectilinearOutline::kMaxEdges)
        return false;
    out.edges[out.count++] = {x1, y1, y2};
    return true;
}

}  // namespace RectilinearDetail

// Reads the source's contours as the rasteriser would take them (vertices through the transform,
// in its units, every contour closed). False, with out unusable, when an edge is slanted, there
// are too many edges or a coordinate is out of range.
template <class Source>
bool collectRectilinear(Source& source, const Transform2d* transform, RectilinearOutline& out)
{
    using namespace RectilinearDetail;
    out.count = 0;
    int startX = 0, startY = 0, lastX = 0, lastY = 0;
    bool open = false;
    double x, y;
    unsigned cmd;
    source.rewind(0);
    while (!agg::is_stop(cmd = source.vertex(&x, &y))) {
        if (agg::is_vertex(cmd)) {
            if (transform)
                transform->transform(&x, &y);
            if (!(std::fabs(x) < kMaxCoordinate && std::fabs(y) < kMaxCoordinate))
                return false;
            int ix = SubpixelRound(x), iy = SubpixelRound(y);
            if (agg::is_move_to(cmd)) {
                if (open && !addEdge(out, lastX, lastY, startX, startY))
                    return false;
                startX = ix;
                startY = iy;
                open = true;
            } else if (open && !addEdge(out, lastX, lastY, ix, iy)) {
                return false;
            }
            lastX = ix;
            lastY = iy;
        } else if (agg::is_end_poly(cmd) && open) {
            if (!addEdge(out, lastX, lastY, startX, startY))
                return false;
            lastX = startX;
            lastY = startY;
        }
    }
    return !open || addEdge(out, lastX, lastY, startX, startY);
}

// The rasteriser's clip box (pixels, as given to its clip_box): edges beyond a side move onto it,
// their ends are cut to the top and bottom.
void clipRectilinear(RectilinearOutline& outline, double x1, double y1, double x2, double y2);

// Paints the outline's coverage in one colour; clip is the renderer's inclusive pixel box.
void renderRectilinear(int format, agg::rendering_buffer& target, const RectilinearOutline& outline,
                       const GColor& colour, const RECT& clip);

// A filled rectangle one pixel wide: pixel column x, rows y1 .. y2 in 1/256 pixel units
// (y1 < y2), already cut to the clip box as clipRectilinear cuts an outline.
struct ColumnBarEdges {
    int x, y1, y2;
};

// Paints bars in ascending, distinct columns, giving every pixel the bytes renderRectilinear
// gives it for that bar's rectangle alone: a pixel row crossed by dy units of the bar is covered
// min(dy, 255). One bar at a time goes down its column, a cache line a pixel; here the rows are
// painted from the top, each as runs of neighbouring bars, so the bars of a dense chart line
// share their cache lines. clip is the renderer's inclusive pixel box.
void renderColumnBars(int format, agg::rendering_buffer& target, const ColumnBarEdges* bars, size_t count,
                      const GColor& colour, const RECT& clip);

}  // namespace TNC
