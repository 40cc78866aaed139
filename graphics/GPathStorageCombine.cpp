// Clipping a path to a rectangle and combining two paths.
#include "graphics/GPathStorage.h"

#include <agg_conv_clip_polygon.h>

#include <algorithm>

namespace TNC {

void GPathStorage::clip_polygon(GPathStorage* out, double x1, double y1, double x2, double y2)
{
    if (!out)
        return;
    agg::conv_clip_polygon<GPathStorage> clipped(*this);
    clipped.clip_box(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    out->AppendSource(clipped, false);
}

}  // namespace TNC
