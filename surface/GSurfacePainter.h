// The text back-end a surface forwards its text to. The base class is complete and inert:
// drawing does nothing and measuring asks the current font, which only a subclass selects.
#pragma once

#include "win32/WinTypes.h"

#include <cstdint>

class TextMultilineInfo;

namespace TNC {

class GFont;

class GSurfacePainter {
public:
    GSurfacePainter() = default;
    virtual ~GSurfacePainter() = default;

    // May be null.
    virtual GFont* GetPainterCurrentFont();
    // (0, 0) for length 0 or without a current font; a negative length means NUL-terminated.
    virtual SIZE GetTextSize(const char* text, int length);
    virtual SIZE GetTextSizeW(const char16_t* text, int length);
    virtual SIZE GetTextSizeA(const char* text, int length);
    // Returns the font current before; the base stores nothing and returns null.
    virtual GFont* SelectPainterFont(GFont* font);
    // The surface's new clip box in its logical coordinates, with its viewport origin.
    virtual void SetPainterClipRect(int x, int y, int w, int h, bool scoped, int originX, int originY);
    virtual void DoPaintTextMultiLine(int x, int y, TextMultilineInfo* lines, uint32_t colour, unsigned format,
                                      int originX, int originY);
    virtual void DoPaintTextOutW(int x, int y, const char16_t* text, int length, uint32_t colour, unsigned format,
                                 int originX, int originY);
    virtual void DoPaintTextOutA(int x, int y, const char* text, int length, uint32_t colour, unsigned format,
                                 int originX, int originY);
    virtual void DoPaintTextOut(int x, int y, const char* text, int length, uint32_t colour, unsigned format,
                                int originX, int originY);
    virtual void DoPaintTextW(RECT* box, const char16_t* text, int length, uint32_t colour, unsigned format,
                              int originX, int originY);
    virtual void DoPaintTextA(RECT* box, const char* text, int length, uint32_t colour, unsigned format,
                              int originX, int originY);
    virtual void DoPaintText(RECT* box, const char* text, int length, uint32_t colour, unsigned format,
                             int originX, int originY);
    // Angle in radians about the placed point.
    virtual void DoPaintTextAngleW(int x, int y, float angle, const char16_t* text, int length, uint32_t colour,
                                   unsigned format, int originX, int originY);
    virtual void DoPaintTextAngleA(int x, int y, float angle, const char* text, int length, uint32_t colour,
                                   unsigned format, int originX, int originY);
    virtual void DoPaintTextAngle(int x, int y, float angle, const char* text, int length, uint32_t colour,
                                  unsigned format, int originX, int originY);

protected:
    // Borrowed from the font cache.
    GFont* currentFont = nullptr;
};

}  // namespace TNC
