/*
 * Paints a rounded rectangle: a null surface draws nothing, no brush falls back to a solid rounded
 * fill, and otherwise the brush fills a path traced with the four corner radii.
 */
#include "graphics/GradientRoundRect.h"

#include "graphics/GBrushGradient.h"
#include "graphics/GPathStorage.h"

namespace TNC {

void GradientRoundRect::DrawBackGround(ISurface* surface, RECT& rect)
{
    if (!surface)
        return;
    if (!gradient) {
        surface->FillRoundRect(rect, radius, solidColor);
        return;
    }
    GPathInlineStorage<64> outline;
    // Corners run clockwise from the top left, each an x then a y radius.
    outline.PathRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, radius.leftTopX,
                     radius.leftTopY, radius.rightTopX, radius.rightTopY, radius.rightBottomX, radius.rightBottomY,
                     radius.leftBottomX, radius.leftBottomY);
    gradient->ApplyBrushRect(rect);
    PathTransInfo info;
    info.path = &outline;
    surface->FillPathGradient(info, gradient);
}

}  // namespace TNC
