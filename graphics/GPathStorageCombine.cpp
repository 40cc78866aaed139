// Clipping a path to a rectangle and combining two paths.
#include "graphics/GPathStorage.h"
#include "graphics/PolygonBoolean.h"

#include <agg_conv_clip_polygon.h>

#include <algorithm>

namespace TNC {

// Clipping uses agg's polygon clipper, which reads this path as its vertex source; the clipped
// result is appended to out, and nothing happens when out is null.
void GPathStorage::clip_polygon(GPathStorage* out, double x1, double y1, double x2, double y2)
{
    if (!out)
        return;
    agg::conv_clip_polygon<GPathStorage> clipped(*this);
    // The clip box wants its minimum corner first, so corners given in either order are sorted;
    // (10, 0, 0, 5) becomes the box 0,0 to 10,5.
    clipped.clip_box(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    out->AppendSource(clipped, false);
}

void GPathStorage::combination_path(GPathStorage* out, GPathStorage* a, GPathStorage* b, CombinationPathFlag op)
{
    if (!out || !a || !b)
        return;
    PolygonBoolean combined;
    switch (op) {
    case CombinationUnion: combined.Combine(*a, *b, GPC_UNION); break;
    case CombinationXor: combined.Combine(*a, *b, GPC_XOR); break;
    case CombinationFirstMinusSecond: combined.Combine(*a, *b, GPC_DIFF); break;
    // There is no separate reversed difference: the operands are swapped and the same difference
    // is taken.
    case CombinationSecondMinusFirst: combined.Combine(*b, *a, GPC_DIFF); break;
    // Any flag not listed, intersection included, gives the intersection.
    default: combined.Combine(*a, *b, GPC_INT); break;
    }
    out->AppendSource(combined, false);
}

}  // namespace TNC
