// The stack blur of a rectangle of a buffer in any of the six pixel formats. Internal to surface/.
#pragma once

#include <agg_rendering_buffer.h>

namespace TNC {

// Blurs the inclusive rectangle, cut to the buffer, horizontally with radiusX and then vertically
// with radiusY; a radius of 0 or less skips its pass, radii above 254 act as 254. 24-bit formats
// blur three channels, 32-bit formats all four; unknown formats are left alone.
void blurByFormat(int format, agg::rendering_buffer& buffer, int radiusX, int radiusY, int x1, int y1, int x2,
                  int y2);

}  // namespace TNC
