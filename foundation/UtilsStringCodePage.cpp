/*
 * Converts text between a Windows code page and UTF-16 in caller buffers. Each converter first
 * scans its input for units at 0x80 or above. Text without any is copied one unit at a time, and
 * anything else goes to the platform's MultiByteToWideChar or WideCharToMultiByte. A null out
 * turns either path into a size query.
 */
#include "foundation/UtilsStringCodePage.h"

#include "win32/WinCodePage.h"

#include <algorithm>
#include <type_traits>

namespace {

template <typename Char>
bool IsAsciiRun(const Char* text, int count)
{
    if (text == nullptr)
        return true;
    for (int i = 0; (count < 0 || i < count) && text[i] != 0; ++i) {
        // The cast to the unsigned type makes a char byte such as 0xE4 compare as 228 rather than
        // as a negative number, so it fails the test.
        if (static_cast<std::make_unsigned_t<Char>>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

template <typename Char>
int TextLength(const Char* text)
{
    int n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

// The one-to-one copy of pure ASCII text; a null out asks for the whole length.
template <typename From, typename To>
int CopyAscii(const From* text, int length, To* out, int outCapacity)
{
    if (length < 0)
        length = TextLength(text);
    if (out == nullptr)
        return length;
    // With outCapacity 3 and length 5, three units are copied and out[3] gets the zero; a negative
    // capacity copies nothing.
    int count = std::clamp(outCapacity, 0, length);
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<To>(static_cast<std::make_unsigned_t<From>>(text[i]));
    out[count] = 0;
    return count;
}

}  // namespace

namespace UtilsString {

bool IsASCIITextA(const char* text, int count) { return IsAsciiRun(text, count); }

bool IsASCIITextW(const char16_t* wtext, int count) { return IsAsciiRun(wtext, count); }

// The ASCII test stops at the given length: text past it may not belong to the caller.
int ConverterMultiByteToWideChar(UINT codePage, const char* text, int length, char16_t* out, int outCapacity)
{
    if (text == nullptr || *text == 0 || length == 0)
        return 0;
    if (!IsASCIITextA(text, length))
        return MultiByteToWideChar(codePage, 0, text, length, out, out ? outCapacity : 0);
    return CopyAscii(text, length, out, outCapacity);
}

int ConverterWideCharToMultiByte(UINT codePage, const char16_t* wtext, int length, char* out, int outCapacity)
{
    if (wtext == nullptr || *wtext == 0 || length == 0)
        return 0;
    if (!IsASCIITextW(wtext, length))
        return WideCharToMultiByte(codePage, 0, wtext, length, out, out ? outCapacity : 0, nullptr, nullptr);
    return CopyAscii(wtext, length, out, outCapacity);
}

}  // namespace UtilsString
