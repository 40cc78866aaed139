/*
 * Saves a surface's clip box, installs another, and puts the saved box back on release.
 * ReleaseClip restores it and clears the surface pointer, so the destructor's call afterwards does
 * nothing.
 */
#include "surface/ClipBoxSurface.h"

#include "foundation/UtilsRect.h"
#include "graphics/ISurface.h"

#include <algorithm>

namespace TNC {

ClipBoxSurface::ClipBoxSurface(ISurface* s, const RECT* rect, int intersect) { GenerateClip(s, rect, intersect); }

void ClipBoxSurface::GenerateClip(ISurface* s, const RECT* rect, int intersect)
{
    if (!s)
        return;
    surface = s;
    int x, y, w, h;
    s->GetClipBox(&x, &y, &w, &h);
    savedClip = RECT{x, y, x + w, y + h};
    if (!rect) {
        s->ResetClipBox();
        return;
    }
    RECT r = *rect;
    RECT cut;
    // When the rectangles do not overlap, the rectangle is kept uncut rather than emptied.
    if (intersect && UtilsRect::IntersectRectangle(&cut, &r, &savedClip))
        r = cut;
    // Only the origin is clamped and the right edge stays, so the box shrinks: left -5, right 20
    // gives x 0, width 20.
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    s->SetClipBox(r.left, r.top, r.right - r.left, r.bottom - r.top, true);
}

void ClipBoxSurface::ReleaseClip()
{
    if (!surface)
        return;
    surface->SetClipBox(savedClip.left, savedClip.top, savedClip.right - savedClip.left,
                        savedClip.bottom - savedClip.top, true);
    surface = nullptr;
}

}  // namespace TNC
