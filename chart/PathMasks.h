// A map of many vertices costs the rasteriser tens of milliseconds a paint (its cost grows with
// the length of every outline in pixels, whatever the vertex count), though its view rarely
// changes between paints. Its fill and outline are rasterised once per view into coverage masks
// (a byte a pixel: the coverage the rasteriser gives that pixel) and blended from them with the
// paint's colours: the bytes drawing the path gives, in the time of blending its box twice.
// The surface sums a fill's and a solid outline's coverage densely (GSurface::PathCoverage) in a
// fraction of what drawing the path costs, so the first paint of a view makes its masks and
// blends them, and a repaint only blends. A dashed outline is rasterised the slow way: its masks
// are made on the second paint of a view, since while the view changes on every paint (a drag, a
// resize) making them would only add to drawing the path.
#pragma once

#include "graphics/GColor.h"
#include "graphics/GPathStorage.h"
#include "graphics/SurfaceTypes.h"

#include <cstdint>
#include <vector>

namespace TNC {

class GSurface;
class ISurface;

class PathMasks {
public:
    // Smaller paths are drawn directly: rasterising them costs about what blending masks would.
    static constexpr unsigned kMinVertices = 4096;
    // The largest box, in pixels, masks are made for (two bytes a pixel are kept).
    static constexpr int64_t kMaxPixels = int64_t(4096) * 4096;

    // The path changed: the next paint rasterises it again.
    void Invalidate();
    // Paints path (in pixels, without transform) within area: its fill in *fill and its outline
    // width pixels wide in *outline, each when given. False, drawing nothing, when the surface
    // cannot blend masks (a pixel ratio other than 1, shadow mode, another blend mode), the
    // path has fewer than kMinVertices vertices, the box is too large, the outline has no width,
    // or a mask the surface cannot sum densely is wanted on the box's first paint since it
    // changed: the caller draws it.
    bool Paint(ISurface* surface, GPathStorage& path, const RECT& area, const GColor* fill, const GColor* outline,
               int width, const LineStyle& style);
    // The masks' box (empty until a paint made them), for tests.
    RECT Box() const { return m_box; }

private:
    // The fill's coverage into m_fill and the outline's (m_width, m_style) into m_outline, each
    // when asked, summed by the target when it can, else (unless denseOnly) drawn into a scratch
    // surface; false, with the masks not made left empty, when one was not made.
    bool Rasterise(GSurface* target, GPathStorage& path, bool fill, bool outline, bool denseOnly);

    RECT m_box{0, 0, 0, 0};
    bool m_seen = false;                     // the box was painted once
    std::vector<uint8_t> m_fill, m_outline;  // empty until made
    int m_width = 0;
    LineStyle m_style;
};

}  // namespace TNC
