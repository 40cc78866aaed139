// Small text rules shared by the reference-counted strings and the string builders.
#pragma once

#include <cstddef>
#include <functional>

#include "foundation/Char16String.h"
#include "foundation/CharClass.h"
#include "foundation/UtilsStringCodePage.h"

// The count rule of the constructors and init: count < 0 or beyond the text means the
// whole text; a null text or count 0 give 0.
template <typename C>
size_t TakenLength(const C* text, int count)
{
    if (!text || count == 0)
        return 0;
    return count < 0 ? TextLength(text) : TextLength(text, size_t(count));
}

// Length of the character at p: UTF-8 bytes for narrow text, 1 or 2 units (a surrogate
// pair) for UTF-16. A sequence cut short by the terminator ends before it.
template <typename C>
inline int CharLengthAt(const C* p)
{
    int n;
    if constexpr (sizeof(C) == 1)
        n = mbclen_utf8(p);
    else
        n = mbclen_utf16(p);
    for (int i = 1; i < n; ++i)
        if (!p[i])
            return i;
    return n > 0 ? n : 1;
}

// Whether p points into [begin, begin + len], terminator included.
template <typename C>
bool PointsInto(const C* p, const C* begin, size_t len)
{
    return p && std::less_equal<const C*>()(begin, p) && std::less_equal<const C*>()(p, begin + len);
}

// Length of a decimal text without the trailing zeros of its fraction and a point left
// bare: "1.500" keeps 3, "1.000" and "1." keep 1. Only '0' characters count, so "1.5e10"
// keeps 5. A text without a point keeps its length.
template <typename C>
size_t FloatLastZeroLength(const C* text, size_t len)
{
    size_t point = 0;
    while (point < len && text[point] != '.')
        ++point;
    if (point == len)
        return len;
    size_t keep = len;
    while (keep > point + 1 && text[keep - 1] == '0')
        --keep;
    return keep == point + 1 ? point : keep;
}

// The 7-bit test and the code-page converters, chosen by the source's width: narrow text is
// converted to UTF-16 and UTF-16 to narrow text.
inline bool IsAsciiText(const char* text, int count) { return UtilsString::IsASCIITextA(text, count); }
inline bool IsAsciiText(const char16_t* text, int count) { return UtilsString::IsASCIITextW(text, count); }
inline int ConvertWidth(UINT codePage, const char* text, int length, char16_t* out, int outCapacity)
{
    return UtilsString::ConverterMultiByteToWideChar(codePage, text, length, out, outCapacity);
}
inline int ConvertWidth(UINT codePage, const char16_t* text, int length, char* out, int outCapacity)
{
    return UtilsString::ConverterWideCharToMultiByte(codePage, text, length, out, outCapacity);
}

// Integer value of a narrow text: atoi, or with evaluate set and an operator among
// + - * / ( ) after the leading sign, the arithmetic value truncated to int.
int TextToInt(const char* text, bool evaluate);
// The same for UTF-16 text: the low bytes of its first 64 units are read.
int TextToInt(const char16_t* text, bool evaluate);
