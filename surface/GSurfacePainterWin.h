// The text painter with output: draws and measures text with GDI on the memory DC whose
// pixels the software surface also writes.
#pragma once

#include "surface/GSurfacePainter.h"
#include "win32/WinGdiTypes.h"

namespace TNC {

class GSurfacePainterWin : public GSurfacePainter {
public:
    // The DC is borrowed; the painter restores nothing in it beyond what each operation states,
    // except its clip: a DC that outlives the painter (a window's back buffer) is left unclipped,
    // so that the next paint starts from the whole buffer.
    explicit GSurfacePainterWin(HDC dc) : m_dc(dc) {}
    ~GSurfacePainterWin() override;
    GSurfacePainterWin(const GSurfacePainterWin&) = delete;
    GSurfacePainterWin& operator=(const GSurfacePainterWin&) = delete;

    SIZE GetTextSize(const char* text, int length) override;
    // Null for a null font and for the font already current; else the previous font.
    GFont* SelectPainterFont(GFont* font) override;
    // Clip regions are in device units, so the origin is added. Scoped or not, the box clips:
    // the reset to the whole buffer comes as a box too.
    void SetPainterClipRect(int x, int y, int w, int h, bool scoped, int originX, int originY) override;
    void DoPaintTextMultiLine(int x, int y, TextMultilineInfo* lines, uint32_t colour, unsigned format, int originX,
                              int originY) override;
    void DoPaintTextOutW(int x, int y, const char16_t* text, int length, uint32_t colour, unsigned format,
                         int originX, int originY) override;
    void DoPaintTextOutA(int x, int y, const char* text, int length, uint32_t colour, unsigned format, int originX,
                         int originY) override;
    void DoPaintTextOut(int x, int y, const char* text, int length, uint32_t colour, unsigned format, int originX,
                        int originY) override;
    void DoPaintTextW(RECT* box, const char16_t* text, int length, uint32_t colour, unsigned format, int originX,
                      int originY) override;
    void DoPaintTextA(RECT* box, const char* text, int length, uint32_t colour, unsigned format, int originX,
                      int originY) override;
    void DoPaintText(RECT* box, const char* text, int length, uint32_t colour, unsigned format, int originX,
                     int originY) override;
    void DoPaintTextAngleW(int x, int y, float angle, const char16_t* text, int length, uint32_t colour,
                           unsigned format, int originX, int originY) override;
    void DoPaintTextAngleA(int x, int y, float angle, const char* text, int length, uint32_t colour,
                           unsigned format, int originX, int originY) override;
    void DoPaintTextAngle(int x, int y, float angle, const char* text, int length, uint32_t colour,
                          unsigned format, int originX, int originY) override;

private:
    HDC m_dc;
    bool m_clipped = false;  // this painter selected a clip region into the DC
};

}  // namespace TNC
