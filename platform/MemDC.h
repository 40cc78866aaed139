// A GDI memory device context over a DIB section whose pixels the software surface writes
// directly; RenderClip, a scoped clip region of a DC; and the OpenGL loader offered to hosts.
#pragma once

#include "win32/Win32.h"

class MemDC {
public:
    MemDC() = default;
    // direction 1: bottom-up rows (the first row in memory is the bottom one); -1: top-down.
    MemDC(HDC source, RECT rect, int bits, BYTE alpha, int copySource, int direction);
    ~MemDC() { Release(); }
    MemDC(const MemDC&) = delete;
    MemDC& operator=(const MemDC&) = delete;

    // True and nothing changed when a memory DC exists already; false when no bitmap could be
    // made (an empty rectangle, a side above 0xFFFFFF), the memory DC then kept for Release.
    bool CreateMemDC(HDC source, RECT rect, int bits, BYTE alpha, int copySource, int direction);
    // The bitmap starts with the caller's pixels (rows of the object's current bit depth).
    bool CreateMemDCWithPixels(HDC source, RECT rect, void* pixels, int bits, BYTE alpha, int direction);
    void Release();

    HDC GetSafeHdc() const { return m_memDC; }
    operator HDC() const { return m_memDC; }
    unsigned char* Bits() const { return m_bits; }
    const RECT& Rect() const { return m_rect; }
    int Width() const { return m_rect.right - m_rect.left; }
    int Height() const { return m_rect.bottom - m_rect.top; }
    int Left() const { return m_rect.left; }
    int Top() const { return m_rect.top; }
    int BitPixel() const { return m_bitDepth; }
    // Bytes per row for the width and bit depth; 0 for a depth it does not know.
    int Stride() const;
    // 0..254: 24-bit buffers blend toward white by (255 - level), others toward black by level
    // with alpha 255; other levels change nothing.
    void SetBrightness(int level);
    void AlphaBit() {}
    void InitializeGL() {}
    void DeInitializeGL();

    static void ChoosePixelFormatHDC(HDC dc);
    // Loads the OpenGL library and its function finder once; 0. Without OpenGL the loader
    // answers null for every name.
    static int InitializeGLFunctions(HWND window, HDC dc);
    static int LoadGL() { return 0; }
    using GLProc = void* (*)(const char* name);
    static GLProc LoadGetAdress();

private:
    void SetUpDC();

    HDC m_sourceDC = nullptr;
    HDC m_memDC = nullptr;
    unsigned char* m_bits = nullptr;
    HGLRC m_glContext = nullptr;
    BITMAPINFO m_info{};
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    int m_stride = 0;
    RECT m_rect{};
    int m_copySource = 1;
    int m_bitDepth = 24;
    BYTE m_alpha = 255;
};

// Clips a DC to a rectangle (and a rounded one) until released; the DC's clip box before is
// restored.
class RenderClip {
public:
    RenderClip() = default;
    ~RenderClip() { ReleaseClip(); }
    RenderClip(const RenderClip&) = delete;
    RenderClip& operator=(const RenderClip&) = delete;

    void GenerateClip(HDC dc, RECT rect);
    void GenerateRoundClip(HDC dc, RECT rect, int ellipseWidth, int ellipseHeight);
    void ReleaseClip();

private:
    void Generate(HDC dc, RECT rect, const SIZE* ellipse);

    HDC m_dc = nullptr;
    HRGN m_newRegion = nullptr;
    HRGN m_savedRegion = nullptr;
};
