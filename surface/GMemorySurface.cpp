#include "surface/GMemorySurface.h"

#include "win32/WinDC.h"

namespace TNC {

GMemorySurface::GMemorySurface(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_dc = CreateCompatibleDC(nullptr);
    unsigned char* bits = nullptr;
    m_bitmap = m_dc ? CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0)
                    : nullptr;
    if (!m_bitmap || !bits) {
        if (m_dc)
            DeleteDC(m_dc);
        m_dc = nullptr;
        m_bitmap = nullptr;
        return;
    }
    SelectObject(m_dc, m_bitmap);
    SetBkMode(m_dc, TRANSPARENT);  // text lies over what was drawn, as in a window's memory DC
    m_painter = std::make_unique<GSurfacePainterWin>(m_dc);
    AttchFormat(bits, width, height, width * 4, 32, m_painter.get());
}

GMemorySurface::~GMemorySurface()
{
    // The painter lets go of the DC first; the DC goes before the bitmap, so the bitmap is no
    // longer selected when it is deleted.
    m_painter.reset();
    if (m_dc)
        DeleteDC(m_dc);
    if (m_bitmap)
        DeleteObject(m_bitmap);
}

bool GMemorySurface::SaveAsPNG(const char* path)
{
    RECT whole{0, 0, Width(), Height()};
    return SaveAsImageFile(path, whole);
}

}  // namespace TNC
