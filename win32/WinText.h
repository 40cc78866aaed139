// Text output into memory DCs: anti-aliased glyphs in the DC's text colour under its clip
// region, origins and world transform. On 32-bit bitmaps text composites "source over" onto
// the non-premultiplied pixels, so text on an opaque background stays opaque (win32/README.md).
#pragma once

#include "win32/WinGdiTypes.h"

// (x, y) is the top-left corner of the text cell.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
// ETO_OPAQUE and ETO_CLIPPED; the advance array is not supported and must be null.
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* advances);
// The DT_ bits of WinGdiTypes.h; others are ignored. Returns the height of the text.
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
