// Small text jobs: code-page conversion into builders, single UTF-8 characters, tests on
// text, file-name parts, integer text, and a fixed-capacity list of borrowed C strings.
#pragma once

#include <cstdint>

#include "foundation/StringBuffer.h"
#include "win32/WinTypes.h"

namespace UtilsString {

// Code pages are Windows numbers (0 ANSI, which is UTF-8 here; 65001 UTF-8; 936 GBK). A
// negative length reads up to the terminator. Each returns the count written, 0 when nothing
// was converted (the builder is then unchanged).
int MultiByteToUnicode(const char* text, int length, BasicStringBufferW& out, UINT codePage);
int UnicodeToMultiByte(const char16_t* wtext, int length, BasicStringBufferA& out, UINT codePage);
// Re-encodes narrow text through UTF-16. Equal code pages copy the text and return length.
int ToMultiByte(const char* text, int length, BasicStringBufferA& out, UINT fromCodePage, UINT toCodePage);

// Decodes the UTF-8 character at p (end null: as long as its lead byte says) into codePoint,
// U+FFFD for a malformed one; returns the bytes it takes.
int Utf8CharToWide(uint32_t& codePoint, const char* p, const char* end);
// Encodes one code point, without terminator; 0 when it does not fit or is above U+10FFFF.
int WideCharToUtf8(char* buffer, int size, uint32_t codePoint);
// UTF-8 characters of text, at most maxChars.
int GetCharsCount(const char* text, int maxChars);

// Whether the whole text is well-formed UTF-8, GBK.
bool IsUTF8(const char* text);
bool IsGBK(const char* text);
// A letter or '_', then letters, digits or '_', over length characters (negative: all).
int IsIdentfierA(const char* text, int length);
int IsIdentfierW(const char16_t* text, int length);
inline int IsIdentfier(const char* text, int length) { return IsIdentfierA(text, length); }
int IsLittleEnding();
// 1 when p lies below a local variable of this call on the current thread's stack.
int IsStackPtr(const void* p);

// Path parts; both '/' and '\' separate. Each writes out only when there is a result.
void GetFileName(const char* path, BasicStringBufferA& out);
// The directory part without its final separator.
void GetFilePath(const char* path, BasicStringBufferA& out);
// The last component without its suffix; the suffix starts at the last '.' (the first with
// firstDot).
void GetFileBaseNameA(const char* path, BasicStringBufferA& out, int firstDot);
void GetFileBaseNameW(const char16_t* path, BasicStringBufferW& out, int firstDot);
inline void GetFileBaseName(const char* path, BasicStringBufferA& out, int firstDot)
{
    GetFileBaseNameA(path, out, firstDot);
}
// The suffix without its point.
void GetFileSuffixA(const char* path, BasicStringBufferA& out, int firstDot);
void GetFileSuffixW(const char16_t* path, BasicStringBufferW& out, int firstDot);
inline void GetFileSuffix(const char* path, BasicStringBufferA& out, int firstDot)
{
    GetFileSuffixA(path, out, firstDot);
}
// The parent directory with its trailing separator: "a/b/c/" and "a/b/c" give "a/b/".
void GetPrevDirPathA(const char* path, BasicStringBufferA& out);
void GetPrevDirPathW(const char16_t* path, BasicStringBufferW& out);
inline void GetPrevDirPath(const char* path, BasicStringBufferA& out) { GetPrevDirPathA(path, out); }

// value in base (below 2: 10) with lower-case letters above 9; 0 gives an empty text.
void IntToString(int value, int base, BasicStringBufferA& out);
// Characters of value printed with "%d".
int GetIntegerCharCount(int value);
// Reads numbers in base 2, 8, 10 or 16 separated by any other characters into bytes of out
// (8-bit, wrapping); count receives the number of bytes.
void ConvertBaseTextToBytes(BasicStringBufferA& out, int& count, const char* text, int base);

}  // namespace UtilsString

// A fixed-capacity list of borrowed C strings: neither the array nor the strings are owned.
class StringConstList {
public:
    StringConstList(const char** items, int capacity) : m_items(items), m_capacity(capacity) {}

    // Ignores null and empty texts and texts beyond the capacity.
    void Add(const char* text);
    unsigned Size() const { return m_size; }
    // Index of the first entry that occurs inside text, -1 when none.
    int IsFind(const char* text, int ignoreCase) const;
    // Index of the first entry equal to text, -1 when none.
    int IsCompare(const char* text, int ignoreCase) const;

private:
    const char** m_items;
    uint32_t m_size = 0;
    int32_t m_capacity;
};
