// One shadow of a shape, and where it places the shape.
#pragma once

#include "foundation/Transform2d.h"
#include "graphics/GColor.h"

#include <cstdint>

namespace TNC {

struct ShadowInfo {
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    // Each side of the shape moves in by the spread before blurring; negative grows it.
    int32_t spreadX = 0;
    int32_t spreadY = 0;
    int32_t blurX = 0;
    int32_t blurY = 0;
    uint8_t inset = 0;
    // 0 keeps the shape's colour and takes only the shadow colour's alpha.
    uint8_t useColour = 1;
    GColor colour{0, 0, 0, 125};
    uint8_t enabled = 1;
};

// Extends T so that the shape in the box (x1, y1)-(x2, y2) keeps its centre, has each side moved
// in by the spread and is moved by the offset. A box of zero width or height gives a
// non-finite scale: such a shadow draws nothing.
void shadowPlacementTransform(const ShadowInfo& s, double x1, double y1, double x2, double y2, Transform2d& T);
// How far a blur radius reaches beyond the shape: none for a negative one, and never further
// than a coordinate goes (1 << 27), so areas grown by it stay within int.
inline int32_t shadowBlurReach(int32_t blur) { return blur < 0 ? 0 : blur > (1 << 27) ? (1 << 27) : blur; }

}  // namespace TNC
