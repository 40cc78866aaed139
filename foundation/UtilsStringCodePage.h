// Conversion between a Windows code page and UTF-16 in caller buffers, with a fast path
// for pure 7-bit text that never reaches the platform converter.
#pragma once

#include "win32/WinTypes.h"

namespace UtilsString {

// A negative length reads up to the terminator. Returns the count converted, 0 for nothing.
// Pure ASCII is widened one to one, at most outCapacity characters followed by a zero (the
// buffer holds outCapacity + 1 units); other text gives the platform converter's result.
// A null out asks for the size.
int ConverterMultiByteToWideChar(UINT codePage, const char* text, int length, char16_t* out, int outCapacity);
int ConverterWideCharToMultiByte(UINT codePage, const char16_t* wtext, int length, char* out, int outCapacity);

// True when none of the first count characters (negative: all) is 0x80 or above; a null or
// empty text and a count of 0 are ASCII.
bool IsASCIITextA(const char* text, int count);
bool IsASCIITextW(const char16_t* wtext, int count);
inline bool IsASCIIText(const char* text, int count) { return IsASCIITextA(text, count); }

}  // namespace UtilsString
