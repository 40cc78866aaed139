/*
 * Measures text through the current font and draws nothing: font selection stores nothing, and the
 * clip and every paint call ignore their arguments. A bare GSurfacePainter therefore reports (0,
 * 0) until a subclass sets currentFont.
 */
#include "surface/GSurfacePainter.h"

#include "graphics/GFont.h"

namespace TNC {

GFont* GSurfacePainter::GetPainterCurrentFont() { return currentFont; }

// A virtual call, so a subclass that overrides only GetTextSizeA also changes what this returns.
SIZE GSurfacePainter::GetTextSize(const char* text, int length) { return GetTextSizeA(text, length); }

SIZE GSurfacePainter::GetTextSizeW(const char16_t* text, int length)
{
    return currentFont ? currentFont->GetTextSizeW(text, length) : SIZE{0, 0};
}

SIZE GSurfacePainter::GetTextSizeA(const char* text, int length)
{
    return currentFont ? currentFont->GetTextSizeA(text, length) : SIZE{0, 0};
}

GFont* GSurfacePainter::SelectPainterFont(GFont*) { return nullptr; }

// The clip, the multi-line call and all nine single-text paint calls are empty in the base.
void GSurfacePainter::SetPainterClipRect(int, int, int, int, bool, int, int) {}
void GSurfacePainter::DoPaintTextMultiLine(int, int, TextMultilineInfo*, uint32_t, unsigned, int, int) {}
void GSurfacePainter::DoPaintTextOutW(int, int, const char16_t*, int, uint32_t, unsigned, int, int) {}
void GSurfacePainter::DoPaintTextOutA(int, int, const char*, int, uint32_t, unsigned, int, int) {}
void GSurfacePainter::DoPaintTextOut(int, int, const char*, int, uint32_t, unsigned, int, int) {}
void GSurfacePainter::DoPaintTextW(RECT*, const char16_t*, int, uint32_t, unsigned, int, int) {}
void GSurfacePainter::DoPaintTextA(RECT*, const char*, int, uint32_t, unsigned, int, int) {}
void GSurfacePainter::DoPaintText(RECT*, const char*, int, uint32_t, unsigned, int, int) {}
void GSurfacePainter::DoPaintTextAngleW(int, int, float, const char16_t*, int, uint32_t, unsigned, int, int) {}
void GSurfacePainter::DoPaintTextAngleA(int, int, float, const char*, int, uint32_t, unsigned, int, int) {}
void GSurfacePainter::DoPaintTextAngle(int, int, float, const char*, int, uint32_t, unsigned, int, int) {}

}  // namespace TNC
