// A surface that draws shapes and text: it owns a 32-bit top-down memory bitmap (blue, green,
// red, alpha) selected into a memory DC, and draws its text there with the GDI text painter.
// This is what a host takes to draw into pixels of its own and save them; a bare GSurface has
// no text painter.
#pragma once

#include "surface/GSurfacePainterWin.h"
#include "surface/GSurface.h"

#include <memory>

namespace TNC {

class GMemorySurface : public GSurface {
public:
    // The pixels start transparent black. A size that is not positive, or a bitmap that cannot be
    // made, leaves a surface with no buffer, on which every drawing does nothing.
    GMemorySurface(int width, int height);
    ~GMemorySurface() override;

    // The DC holding the bitmap, for GDI calls of the host's own; null without a buffer.
    HDC DC() const { return m_dc; }
    // The whole surface as a PNG file; false when nothing was written.
    bool SaveAsPNG(const char* path);

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    std::unique_ptr<GSurfacePainterWin> m_painter;
};

}  // namespace TNC
