// A small pixel buffer in any of the six formats, read back independently of the surface.
#pragma once

#include "surface/GSurface.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace TNC {

// Reaches the surface's shadow buffer, which only shadow compositing reads.
struct GSurfaceTestAccess {
    static unsigned char* ShadowBuffer(GSurface& s) { return s.shadowBuffer; }
    static RECT ShadowDirtyRect(GSurface& s) { return s.shadowDirtyRect; }
    static int ShadowStride(GSurface& s) { return s.ShadowStride(); }
    // True when there is no shadow buffer or all of it is zero.
    static bool ShadowBufferClear(GSurface& s)
    {
        size_t size = size_t(std::abs(s.ShadowStride())) * size_t(s.ShadowFrameHeight());
        for (size_t i = 0; s.shadowBuffer && i < size; ++i)
            if (s.shadowBuffer[i])
                return false;
        return true;
    }
};

struct SurfaceCanvas {
    SurfaceCanvas(int format, bool bottomUp, int w = 40, int h = 30)
        : format(format), width(w), height(h), bytes(format <= PixelFormatBGR24 ? 3 : 4),
          rowBytes((w * bytes + 3) & ~3), memory(size_t(rowBytes) * h, 0),
          surface(memory.data(), w, h, bottomUp ? -rowBytes : rowBytes, bytes * 8, nullptr), bottomUp(bottomUp)
    {
        surface.SetPixelFormat(PixelFormatType(format));
    }

    // Row 0 is the top row: the last row in memory of a bottom-up buffer.
    unsigned char* At(int x, int y)
    {
        int row = bottomUp ? height - 1 - y : y;
        return memory.data() + size_t(row) * rowBytes + x * bytes;
    }

    // Reads (r, g, b, a) through the format's byte order; 24-bit pixels read alpha 255.
    GColor Pixel(int x, int y)
    {
        const unsigned char* p = At(x, y);
        switch (format) {
        case PixelFormatRGB24: return GColor(p[0], p[1], p[2], 255);
        case PixelFormatBGR24: return GColor(p[2], p[1], p[0], 255);
        case PixelFormatRGBA32: return GColor(p[0], p[1], p[2], p[3]);
        case PixelFormatBGRA32: return GColor(p[2], p[1], p[0], p[3]);
        case PixelFormatABGR32: return GColor(p[3], p[2], p[1], p[0]);
        default: return GColor(p[1], p[2], p[3], p[0]);
        }
    }

    void SetPixel(int x, int y, GColor c)
    {
        unsigned char* p = At(x, y);
        unsigned char v[4];
        switch (format) {
        case PixelFormatRGB24: v[0] = c.r, v[1] = c.g, v[2] = c.b; break;
        case PixelFormatBGR24: v[0] = c.b, v[1] = c.g, v[2] = c.r; break;
        case PixelFormatRGBA32: v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a; break;
        case PixelFormatBGRA32: v[0] = c.b, v[1] = c.g, v[2] = c.r, v[3] = c.a; break;
        case PixelFormatABGR32: v[0] = c.a, v[1] = c.b, v[2] = c.g, v[3] = c.r; break;
        default: v[0] = c.a, v[1] = c.r, v[2] = c.g, v[3] = c.b; break;
        }
        std::memcpy(p, v, size_t(bytes));
    }

    bool IsBlank(int x, int y)
    {
        const unsigned char* p = At(x, y);
        for (int i = 0; i < bytes; ++i)
            if (p[i])
                return false;
        return true;
    }

    int CountLit()
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += !IsBlank(x, y);
        return n;
    }

    bool AllBlank() { return CountLit() == 0; }

    int format, width, height, bytes, rowBytes;
    std::vector<unsigned char> memory;
    GSurface surface;
    bool bottomUp;
};

// A closed axis-aligned box path, and the path argument that draws it as it stands.
inline GPathStorage BoxPath(double x1, double y1, double x2, double y2)
{
    GPathStorage p;
    p.PathMoveTo(x1, y1);
    p.PathLineTo(x2, y1);
    p.PathLineTo(x2, y2);
    p.PathLineTo(x1, y2);
    p.ClosePath();
    return p;
}

inline PathTransInfo Info(GPathStorage& path)
{
    PathTransInfo info;
    info.path = &path;
    return info;
}

// A window repaints part of itself with the clip box on the dirty rectangle, or into a buffer of
// that rectangle alone with the viewport origin moved. RepaintAgainst draws into a canvas of
// width x height whole, then both ways over part (BGRA, top row first), and counts the pixels
// inside part that a repaint shows otherwise than the whole paint (once a way) and those the
// clipped paint touched outside part.
struct RepaintCount {
    int lit = 0, differ = 0, outside = 0;
};

inline RepaintCount RepaintAgainst(int width, int height, const RECT& part, const std::function<void(GSurface&)>& draw)
{
    const int w = part.right - part.left, h = part.bottom - part.top;
    SurfaceCanvas whole(PixelFormatBGRA32, false, width, height), clipped(PixelFormatBGRA32, false, width, height);
    SurfaceCanvas own(PixelFormatBGRA32, false, w, h);
    draw(whole.surface);
    clipped.surface.SetClipBox(part.left, part.top, w, h, true);
    draw(clipped.surface);
    own.surface.SetViewportOrg(-part.left, -part.top);
    draw(own.surface);
    RepaintCount count;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (x < part.left || x >= part.right || y < part.top || y >= part.bottom) {
                count.outside += !clipped.IsBlank(x, y);
                continue;
            }
            count.lit += !whole.IsBlank(x, y);
            count.differ += clipped.Pixel(x, y) != whole.Pixel(x, y);
            count.differ += own.Pixel(x - part.left, y - part.top) != whole.Pixel(x, y);
        }
    return count;
}

}  // namespace TNC
