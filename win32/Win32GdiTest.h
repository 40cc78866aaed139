// Test hooks of the GDI families. Not Win32: tests use these to see which installed face
// fontconfig chose, which Windows has no call for.
#pragma once

#include "win32/WinGdiTypes.h"

#include <cstddef>
#include <string>

namespace Win32Test {

// Family name of the face that draws the character in this font; empty for an invalid font.
std::string FontFaceFor(HFONT font, char32_t character);
// The glyph cache (on by default): off makes text draw from outlines every time; the budget is in bytes
// (empties the cache; the default returns with SetGlyphCacheBytes(0)). Returns the bytes held.
void SetGlyphCacheEnabled(bool enabled);
void SetGlyphCacheBytes(size_t bytes);
size_t GlyphCacheBytes();

}  // namespace Win32Test
