// The per-format render glue of the surface: solid coverage, solid boxes, 1-bit glyphs and
// sub-rectangle views. Internal to surface/. Clip rectangles are inclusive pixel boxes.
#pragma once

#include "foundation/Transform2d.h"
#include "graphics/GColor.h"
#include "graphics/GRasterGlyph.h"
#include "graphics/GradientColors.h"
#include "surface/SurfaceSubpixel.h"
#include "win32/WinTypes.h"

#include <agg_color_rgba.h>
#include <agg_rasterizer_scanline_aa_nogamma.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_bin.h>
#include <agg_scanline_p.h>
#include <agg_span_allocator.h>

#include <cmath>
#include <vector>

namespace TNC {

class AnySource;

// Edges are clipped to the clip box in double precision before they become fixed-point cells,
// so a vertex far outside the buffer (beyond the cells' integer range) keeps its edge's slope.
typedef agg::rasterizer_scanline_aa_nogamma<SurfaceRasterClip> SurfaceRasterizer;

// Row 0 is the top row: at `lowest` for a positive stride, at the last row in memory for a
// negative one (a bottom-up bitmap).
inline void AttachBuffer(agg::rendering_buffer& buffer, unsigned char* lowest, int width, int height, int stride)
{
    buffer.attach(lowest, unsigned(width), unsigned(height), stride);
}

// False for the inverse of a degenerate transform.
inline bool IsFiniteTransform(const Transform2d& m)
{
    return std::isfinite(m.sx) && std::isfinite(m.shy) && std::isfinite(m.shx) && std::isfinite(m.sy) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// False when nothing was rasterised: every operation then skips its renderer.
inline bool rasterBoxValid(const SurfaceRasterizer& ras)
{
    return double(ras.max_x()) - ras.min_x() >= 0 && double(ras.max_y()) - ras.min_y() >= 0;
}

// True when the rasteriser ran out of cells: AGG keeps at most 4M and drops every cell past them
// without a word, so what it holds is only part of the outline.
bool rasterCellsFull(const SurfaceRasterizer& ras);

// Anti-aliased coverage of the rasteriser in one colour.
void renderSolid(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                 const GColor& colour, const RECT& clip);
// Every cell the shape touches gets the colour at full coverage.
void renderSolidAliased(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_bin& sl,
                        const GColor& colour, const RECT& clip);
// Rows box.top .. box.bottom - 1, columns min(left, right - 1) .. max(left, right - 1), without the rasteriser.
void fillSolidBox(int format, agg::rendering_buffer& target, const RECT& box, const GColor& colour, const RECT& clip);
// A 1-bit glyph, rows (width + 7) / 8 bytes, most significant bit first, top row first; (x, y)
// is the pixel just below its bottom-left corner. Any format outside 0-5 draws nothing.
void glyphRasterByFormat(int format, int x, int y, const GRasterGlyph& glyph, agg::rendering_buffer& target,
                         const GColor& colour, const RECT& clip);
// An 8-bit coverage mask, w covers a row, top row first, its top-left pixel at (x, y).
void coverageMaskByFormat(int format, int x, int y, const uint8_t* covers, int w, int h,
                          agg::rendering_buffer& target, const GColor& colour, const RECT& clip);
// The same mask at each of `count` top-left points in turn, each moved by (dx, dy): the bytes of
// as many coverageMaskByFormat calls. The mask's covered columns are found once, and the target
// rows of the marks a few places ahead are prefetched while one mark blends: a plot of scattered
// marks touches a new cache line with nearly every row, and waits on memory, not on the blend.
void coverageMaskAtPointsByFormat(int format, const POINT* points, size_t count, int dx, int dy,
                                  const uint8_t* covers, int w, int h, agg::rendering_buffer& target,
                                  const GColor& colour, const RECT& clip);
typedef agg::span_allocator<agg::rgba8> SurfaceSpanAllocator;

// Paints the rasterised area with a source image seen through `imageInverse` (buffer pixels to
// source pixels), sampled bilinearly at pixel centres; samples outside the source are
// transparent. A non-zero gray kind converts every sample before blending:
// 1 luminance (38 R + 75 G + 15 B) >> 7, 2 average, 3 (min + max) / 2, 4 maximum, 5 minimum,
// 6 red, 7 green, 8 blue copied to all three. Unknown formats draw nothing.
void renderImage(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                 SurfaceSpanAllocator& spans, int sourceFormat, agg::rendering_buffer& source,
                 const Transform2d& imageInverse, int grayKind, const RECT& clip);
// Blends the source's pixels one to one into the target box (source pixel (u, v) onto target
// pixel (u + dx, v + dy)), inside clip and the target: what renderImage gives for a whole-pixel translation,
// without sampling. False, drawing nothing, unless both formats hold four bytes a pixel.
bool blitImage(int format, agg::rendering_buffer& target, int sourceFormat, agg::rendering_buffer& source, int dx,
               int dy, const RECT& clip);
// Paints the rasterised area with a colour ramp: `gradientInverse` maps buffer pixels into
// gradient space, where the ramp runs from 0 to 100. Kind 1 linear (x), 2 radial (distance
// from the origin), 3 conic (angle from the negative x axis); any other kind draws nothing.
// Every colour's alpha is scaled by the opacity. `scratch` holds a copy of the ramp when one is
// needed, kept by the caller so that its memory is reused. An inverse that is not finite (that of
// a gradient over a box of no size) fills with the ramp's last colour; one that takes the area
// far from the ramp maps each pixel alone, within reach of it.
void renderGradient(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                    SurfaceSpanAllocator& spans, std::vector<GColor>& scratch, int kind, const GradientColors& ramp,
                    double opacity, const Transform2d& gradientInverse, const RECT& clip);
// A document's gradient: linear (kind 1, along x) or radial with its focus at (focusX, focusY)
// (any other kind); the ramp runs from 0 to 100 in gradient space. Gradient coordinates are kept
// within reach of the ramp, so that a transform however steep stays in integer range; a focus
// outside the circle is moved onto its edge, one that is not finite to the centre.
void renderGradientClamped(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                           SurfaceSpanAllocator& spans, const GradientColors& ramp, int kind, double focusX,
                           double focusY, const Transform2d& gradientInverse, const RECT& clip);
// A triangle with its colours interpolated between the corners, each edge moved out by the
// dilation so that neighbouring triangles leave no seam. Corners are held within 2^24 pixels of
// the origin; one that is not finite draws nothing.
void renderGouraud(int format, agg::rendering_buffer& target, SurfaceRasterizer& ras, agg::scanline_p8& sl,
                   SurfaceSpanAllocator& spans, const double* xy, const GColor* colours, double dilation,
                   const RECT& clip);
// Strokes a path (already in buffer pixels) with the source image as a band as high as the
// image, repeated along the line every width x scale pixels.
void renderPattern(int format, agg::rendering_buffer& target, int sourceFormat, agg::rendering_buffer& source,
                   AnySource& path, double scale, const RECT& clip);
// Re-points the view at the inclusive rectangle cut to it; false, view unchanged, when empty.
bool attachSubRect(agg::rendering_buffer& view, int bytesPerPixel, int x1, int y1, int x2, int y2);

}  // namespace TNC
