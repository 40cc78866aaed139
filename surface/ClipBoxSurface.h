// A scoped clip box: replaces a surface's clip box and restores the saved one when released.
#pragma once

#include "win32/WinTypes.h"

namespace TNC {

class ISurface;

class ClipBoxSurface {
public:
    ClipBoxSurface() = default;
    // A null rectangle resets the clip box to the whole surface; a non-zero intersect cuts the
    // rectangle to the current box when they overlap.
    ClipBoxSurface(ISurface* surface, const RECT* rect, int intersect);
    ClipBoxSurface(const ClipBoxSurface&) = delete;
    ClipBoxSurface& operator=(const ClipBoxSurface&) = delete;
    ~ClipBoxSurface() { ReleaseClip(); }

    void GenerateClip(ISurface* surface, const RECT* rect, int intersect);
    // Restores the saved box once; later calls do nothing.
    void ReleaseClip();
    RECT GetClipRect() const { return savedClip; }

private:
    ISurface* surface = nullptr;
    RECT savedClip{0, 0, 0, 0};
};

}  // namespace TNC
