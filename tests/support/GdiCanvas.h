// A memory DC over a DIB section filled with one colour, and the ink box of what was drawn
// on it: the tests of the GDI families read pixels through this.
#pragma once

#include "win32/Win32.h"

#include <algorithm>
#include <cstring>
#include <string>

inline HFONT MakeFont(const char* face, int height, int weight = FW_NORMAL, bool italic = false,
                      bool underline = false, bool strikeOut = false)
{
    LOGFONTA lf = {};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

class GdiCanvas {
public:
    // Rows are top-down for a positive direction, bottom-up (positive biHeight) otherwise.
    GdiCanvas(int width, int height, int bits = 32, bool topDown = true, DWORD fill = 0xFFFFFFFF)
        : width_(width), height_(height), bits_(bits), topDown_(topDown)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = topDown ? -height : height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = static_cast<WORD>(bits);
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels_), nullptr, 0);
        SelectObject(dc_, bitmap_);
        stride_ = ((width * bits + 31) / 32) * 4;
        Fill(fill);
        SetBkMode(dc_, TRANSPARENT);
    }
    ~GdiCanvas()
    {
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    BYTE* bits() const { return pixels_; }
    int Stride() const { return stride_; }

    // Pixel (x, y) counted from the top row, blue first.
    BYTE* At(int x, int y) const
    {
        int row = topDown_ ? y : height_ - 1 - y;
        return pixels_ + row * stride_ + x * (bits_ / 8);
    }
    // 0xAARRGGBB, alpha 0xFF for 24-bit pixels.
    DWORD Pixel(int x, int y) const
    {
        const BYTE* p = At(x, y);
        DWORD alpha = bits_ == 32 ? p[3] : 0xFF;
        return alpha << 24 | DWORD(p[2]) << 16 | DWORD(p[1]) << 8 | p[0];
    }
    void Fill(DWORD argb)
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                BYTE* p = At(x, y);
                p[0] = BYTE(argb), p[1] = BYTE(argb >> 8), p[2] = BYTE(argb >> 16);
                if (bits_ == 32)
                    p[3] = BYTE(argb >> 24);
            }
    }
    // Bounding box of the pixels whose colour differs from the background (empty when none).
    RECT Ink(DWORD background = 0xFFFFFFFF) const
    {
        RECT box = {width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (Pixel(x, y) != background)
                    box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                               std::max<LONG>(box.bottom, y + 1)};
        return box.left < box.right ? box : RECT{0, 0, 0, 0};
    }

private:
    int width_, height_, bits_;
    bool topDown_;
    int stride_ = 0;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    BYTE* pixels_ = nullptr;
};

inline bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }
inline bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}
inline bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
