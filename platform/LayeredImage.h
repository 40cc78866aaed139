// A 32-bit bottom-up picture selected into a memory DC, presented on a layered window with
// per-pixel alpha. The shadow window, the translucent panel and the docking overlays each
// render one, fill it and push it to the screen once.
#pragma once

#include "win32/Win32.h"

namespace TNC {

class LayeredImage {
public:
    // Zeroed pixels; a size that is not positive, or a bitmap that cannot be made, leaves an
    // image without pixels (Bits() null) that presents nothing.
    LayeredImage(int width, int height);
    ~LayeredImage();
    LayeredImage(const LayeredImage&) = delete;
    LayeredImage& operator=(const LayeredImage&) = delete;

    // Bottom-up rows: the first word is the picture's bottom-left pixel (premultiplied BGRA).
    DWORD* Bits() const { return m_bits; }
    HDC DC() const { return m_dc; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The picture's pixel at column x of row y counted from the top.
    DWORD& At(int x, int y) { return m_bits[static_cast<size_t>(m_height - 1 - y) * m_width + x]; }

    // UpdateLayeredWindow at the screen position with the image's size, source-over with the
    // constant alpha and the pixels' own alpha.
    bool Present(HWND window, POINT position, BYTE constantAlpha);

private:
    int m_width = 0;
    int m_height = 0;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    DWORD* m_bits = nullptr;
};

}  // namespace TNC
