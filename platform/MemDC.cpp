/*
 * Creates an off-screen DIB in a memory DC whose viewport is shifted so that drawing uses the
 * source DC's logical coordinates. The DIB is optionally seeded from the source's pixels and takes
 * on its pen, brush and font. The file also loads the OpenGL library on demand and resolves its
 * functions. RenderClip narrows a DC's clip to a rectangle or rounded rectangle and later restores
 * the previous clip box.
 */
#include "platform/MemDC.h"

#include <mutex>

namespace {

// Upper bound on each side; a larger or non-positive size makes the create calls return false
// before any bitmap is made.
constexpr LONG kMaxSide = 0xFFFFFF;

// Guards the module loaded on demand and its wglGetProcAddress, both shared by every MemDC.
std::mutex g_glLock;
HMODULE g_openGL = nullptr;
FARPROC g_wglGetProcAddress = nullptr;

// Row bytes for a depth. Padded depths round up to a multiple of 4: width 10 at 24 bits gives 30
// bytes, padded to 32. Depths of 32 bits and above give width times bytes, so 10 at 32 bits is 40;
// any other depth gives 0.
int StrideOf(int width, int bits)
{
    switch (bits) {
    case 1: case 4: case 8: case 16: case 24: case 48:
        return ((width * bits + 7) / 8 + 3) & ~3;
    case 32: case 64: case 96: case 128:
        return width * (bits / 8);
    default:
        return 0;
    }
}

void* FindGLFunction(const char* name)
{
    std::lock_guard<std::mutex> lock(g_glLock);
    if (!name || !g_openGL)
        return nullptr;
    // wglGetProcAddress is asked first, falling back to the module's exports when it returns null;
    // the result is null until InitializeGLFunctions has loaded the library.
    if (g_wglGetProcAddress)
        if (void* found = reinterpret_cast<void* (*)(const char*)>(g_wglGetProcAddress)(name))
            return found;
    return reinterpret_cast<void*>(GetProcAddress(g_openGL, name));
}

void Offset(RECT& rect, POINT by)
{
    rect.left += by.x, rect.right += by.x, rect.top += by.y, rect.bottom += by.y;
}

}  // namespace

MemDC::MemDC(HDC source, RECT rect, int bits, BYTE alpha, int copySource, int direction)
    : m_rect(rect), m_copySource(copySource), m_bitDepth(bits), m_alpha(alpha)
{
    CreateMemDC(source, rect, bits, alpha, copySource, direction);
}

bool MemDC::CreateMemDC(HDC source, RECT rect, int bits, BYTE alpha, int copySource, int direction)
{
    // Returns at once when a DC already exists, ignoring the new arguments.
    if (m_memDC)
        return true;
    m_copySource = copySource, m_rect = rect, m_alpha = alpha, m_sourceDC = source, m_bitDepth = bits;
    LONG w = rect.right - rect.left, h = rect.bottom - rect.top;
    m_memDC = CreateCompatibleDC(source);
    if (!m_memDC || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        return false;
    m_info = BITMAPINFO{};
    // direction sets the sign of the height: 1 gives bottom-up rows, -1 top-down.
    m_info.bmiHeader = BITMAPINFOHEADER{40, w, h * direction, 1, WORD(bits), BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = nullptr;
    m_bitmap = CreateDIBSection(source, &m_info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!m_bitmap)
        return false;
    m_bits = static_cast<unsigned char*>(pixels);
    // Rows are rounded to 4 bytes: width 10 at 24 bits gives (240 + 31) >> 3 = 33, masked to 32.
    m_stride = ((w * bits + 31) >> 3) & ~3;
    SetUpDC();
    if (m_copySource && m_sourceDC)
        BitBlt(m_memDC, rect.left, rect.top, w, h, m_sourceDC, rect.left, rect.top, SRCCOPY);
    return true;
}

bool MemDC::CreateMemDCWithPixels(HDC source, RECT rect, void* pixels, int bits, BYTE, int direction)
{
    if (m_memDC)
        return true;
    m_sourceDC = source, m_rect = rect;
    LONG w = rect.right - rect.left, h = rect.bottom - rect.top;
    m_stride = StrideOf(w, m_bitDepth);
    m_memDC = CreateCompatibleDC(source);
    if (!m_memDC || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        return false;
    m_info = BITMAPINFO{};
    m_info.bmiHeader = BITMAPINFOHEADER{40, w, h * direction, 1, WORD(bits), BI_RGB, DWORD(w * h), 96, 96, 0, 0};
    // CBM_INIT copies the caller's pixels into a device-dependent bitmap, so the pixels need not
    // outlive the call, and m_bits is not set here.
    m_bitmap = CreateDIBitmap(m_memDC, &m_info.bmiHeader, CBM_INIT, pixels, &m_info, DIB_RGB_COLORS);
    if (!m_bitmap)
        return false;
    SetUpDC();
    return true;
}

void MemDC::SetUpDC()
{
    SetStretchBltMode(m_memDC, HALFTONE);
    SetBkMode(m_memDC, TRANSPARENT);
    SelectObject(m_memDC, m_bitmap);
    // A negative viewport origin maps the logical point (rect.left, rect.top) to bitmap pixel
    // (0,0): for rect {100,50,...}, drawing at (100,50) writes the first pixel.
    SetViewportOrgEx(m_memDC, -m_rect.left, -m_rect.top, nullptr);
    if (m_sourceDC) {
        // The source's pen, brush and font are selected too, so text and lines drawn into the
        // buffer match the source DC.
        for (UINT type : {UINT(OBJ_PEN), UINT(OBJ_BRUSH), UINT(OBJ_FONT)})
            if (HGDIOBJ object = GetCurrentObject(m_sourceDC, type))
                SelectObject(m_memDC, object);
    }
}

void MemDC::Release()
{
    if (!m_memDC)
        return;
    // GL is released before the DC it may be current on is deleted.
    DeInitializeGL();
    if (m_previous)
        SelectObject(m_memDC, m_previous);
    DeleteDC(m_memDC);
    // The bitmap is deleted only after the DC that held it is gone.
    if (m_bitmap)
        DeleteObject(m_bitmap);
    m_memDC = nullptr, m_sourceDC = nullptr, m_bitmap = nullptr, m_bits = nullptr;
}

int MemDC::Stride() const { return StrideOf(Width(), m_bitDepth); }

void MemDC::SetBrightness(int level)
{
    // Levels outside 0..254 and a missing bitmap leave the pixels unchanged.
    if (level < 0 || level > 254 || !m_bits)
        return;
    m_stride = Stride();
    const int w = Width(), h = Height();
    for (int y = 0; y < h; ++y) {
        unsigned char* row = m_bits + size_t(y) * m_stride;
        if (m_bitDepth == 24) {
            // 24-bit pixels are blended toward white: level 128 turns 0 into (127 * 255) >> 8 =
            // 126 and 255 into 254.
            for (int i = 0; i < w * 3; ++i)
                row[i] = BYTE(((255 - level) * 255 + row[i] * level) >> 8);
        } else {
            // Other depths are read as 4-byte pixels: the colour channels are scaled by level /
            // 256, so level 128 halves 200 to 100, and alpha is set opaque.
            for (int x = 0; x < w; ++x) {
                unsigned char* p = row + x * 4;
                for (int c = 0; c < 3; ++c)
                    p[c] = BYTE((p[c] * level) >> 8);
                p[3] = 255;
            }
        }
    }
}

void MemDC::DeInitializeGL()
{
    // Unbinds any context current on this DC before deleting the context.
    if (m_memDC)
        wglMakeCurrent(m_memDC, nullptr);
    if (m_glContext) {
        wglDeleteContext(m_glContext);
        m_glContext = nullptr;
    }
}

void MemDC::ChoosePixelFormatHDC(HDC dc)
{
    if (!dc)
        return;
    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = sizeof(descriptor);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 24;
    descriptor.cDepthBits = 16;
    descriptor.cStencilBits = 8;
    // The format is set only when the system finds a match for 24-bit colour with a 16-bit depth
    // and 8-bit stencil buffer.
    if (int format = ChoosePixelFormat(dc, &descriptor))
        SetPixelFormat(dc, format, &descriptor);
}

int MemDC::InitializeGLFunctions(HWND, HDC)
{
    // Loads the library and the lookup once under the shared lock; later calls change nothing, and
    // the result is always 0.
    std::lock_guard<std::mutex> lock(g_glLock);
    if (!g_openGL)
        g_openGL = LoadLibraryA("opengl32.dll");
    if (g_openGL && !g_wglGetProcAddress)
        g_wglGetProcAddress = GetProcAddress(g_openGL, "wglGetProcAddress");
    return 0;
}

// Hands out the lookup, which returns null until the library is loaded.
MemDC::GLProc MemDC::LoadGetAdress() { return &FindGLFunction; }

void RenderClip::GenerateClip(HDC dc, RECT rect) { Generate(dc, rect, nullptr); }

void RenderClip::GenerateRoundClip(HDC dc, RECT rect, int ellipseWidth, int ellipseHeight)
{
    SIZE ellipse{ellipseWidth, ellipseHeight};
    Generate(dc, rect, &ellipse);
}

// The clip box and the viewport origin are in logical units; adding the origin turns them into the
// device coordinates that regions use.
void RenderClip::Generate(HDC dc, RECT rect, const SIZE* ellipse)
{
    // An earlier clip from this object is restored first, so calls do not stack.
    ReleaseClip();
    m_dc = dc;
    RECT box{};
    POINT origin{};
    GetClipBox(dc, &box);
    GetViewportOrgEx(dc, &origin);
    Offset(rect, origin);
    Offset(box, origin);
    m_savedRegion = CreateRectRgn(box.left, box.top, box.right, box.bottom);
    // The rounded rectangle lies inside its bounds, so it is already their intersection.
    m_newRegion = ellipse ? CreateRoundRectRgn(rect.left, rect.top, rect.right, rect.bottom, ellipse->cx, ellipse->cy)
                          : CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
    // RGN_AND keeps the existing clip and narrows it to the new shape.
    ExtSelectClipRgn(dc, m_newRegion, RGN_AND);
}

void RenderClip::ReleaseClip()
{
    if (!m_dc)
        return;
    // Restores the saved clip as a rectangle, then deletes both regions, since the DC keeps its
    // own copy of the one selected.
    SelectClipRgn(m_dc, m_savedRegion);
    DeleteObject(m_newRegion);
    DeleteObject(m_savedRegion);
    m_dc = nullptr, m_newRegion = nullptr, m_savedRegion = nullptr;
}
