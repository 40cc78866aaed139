// Test hooks of the GDI families. Not Win32: tests use these to see which installed face
// fontconfig chose, which Windows has no call for.
#pragma once

#include "win32/WinGdiTypes.h"

#include <string>

namespace Win32Test {

// Family name of the face that draws the character in this font; empty for an invalid font.
std::string FontFaceFor(HFONT font, char32_t character);

}  // namespace Win32Test
