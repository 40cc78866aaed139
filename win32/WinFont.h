// GDI fonts over FreeType and fontconfig: font creation, text extents and glyph outlines.
// Face names are resolved by fontconfig (metric-compatible aliases, Chinese names to a CJK
// face); a character the chosen face lacks is taken from the next face that has it.
#pragma once

#include "win32/WinGdiTypes.h"

HFONT CreateFontIndirectA(const LOGFONTA* logFont);
// Sizes in logical units of the DC's current font: cx the sum of the advances, cy ascent + descent.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
// GGO_METRICS and GGO_NATIVE (quadratic records, y up, outlines always unhinted). A null
// buffer or a size of 0 asks for the size; GDI_ERROR on failure or a buffer too small.
DWORD GetGlyphOutlineW(HDC dc, UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD bufferSize,
                       LPVOID buffer, const MAT2* matrix);
