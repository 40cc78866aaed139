/*
 * Multiplies T by centre-to-origin, spread scaling and back-plus-offset translations.
 */
#include "graphics/ShadowInfo.h"

namespace TNC {

void shadowPlacementTransform(const ShadowInfo& s, double x1, double y1, double x2, double y2, Transform2d& T)
{
    double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    double w = x2 - x1, h = y2 - y1;
    T.multiply(Transform2dTranslation(-cx, -cy));
    // Width 100, spreadX 10: scale 0.8 keeps 80, 10 off each side.
    T.multiply(Transform2dScaling((w - 2.0 * s.spreadX) / w, (h - 2.0 * s.spreadY) / h));
    T.multiply(Transform2dTranslation(s.offsetX + cx, s.offsetY + cy));
}

}  // namespace TNC
