/*
 * Builds a 32-bit DIB section held in its own memory DC and pushes it to a layered window with
 * UpdateLayeredWindow. On any failure the constructor leaves m_bits null, and Present then returns
 * false without touching the window.
 */
#include "platform/LayeredImage.h"

namespace TNC {

LayeredImage::LayeredImage(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height makes the rows bottom-up, which At accounts for.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    m_dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    m_bitmap = m_dc ? CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!m_bitmap || !bits) {
        if (m_bitmap)
            DeleteObject(m_bitmap);
        m_bitmap = nullptr;
        return;
    }
    // The DC's previous bitmap is kept so the destructor can select it back before deleting the
    // DIB.
    m_oldBitmap = SelectObject(m_dc, m_bitmap);
    SetStretchBltMode(m_dc, HALFTONE);
    m_bits = static_cast<DWORD*>(bits);
    m_width = width;
    m_height = height;
}

LayeredImage::~LayeredImage()
{
    if (m_dc && m_oldBitmap)
        SelectObject(m_dc, m_oldBitmap);
    if (m_bitmap)
        DeleteObject(m_bitmap);
    if (m_dc)
        DeleteDC(m_dc);
}

bool LayeredImage::Present(HWND window, POINT position, BYTE constantAlpha)
{
    if (!m_bits)
        return false;
    SIZE size{m_width, m_height};
    POINT source{0, 0};
    // Source-over with AC_SRC_ALPHA uses each pixel's own alpha, scaled by the constant alpha; 255
    // shows the pixels as they are.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, constantAlpha, AC_SRC_ALPHA};
    return UpdateLayeredWindow(window, nullptr, &position, &size, m_dc, &source, 0, &blend, ULW_ALPHA) != FALSE;
}

}  // namespace TNC
