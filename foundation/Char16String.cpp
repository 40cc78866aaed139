/*
 * Implements the C string routines for char16_t text with plain loops over 16-bit units, plus
 * case-insensitive searches for both character widths, locale-free number parsing and character
 * counting. Number parsing copies the leading ASCII units into a narrow buffer, lets StrtodC or
 * StrtollC parse that copy, and maps the stop position back one to one. Case-insensitive
 * comparison lowers only A to Z. Character counting steps by the length that each lead unit
 * announces.
 */
#include "foundation/Char16String.h"

#include "foundation/StrtodC.h"

#include <cstdint>

namespace {

// The C locale's lowering, also for units above 255, which it leaves alone.
int AsciiLower(int c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// The difference wraps to 16 bits, so 'a' against 'b' gives 65535: any mismatch is non-zero and
// positive.
int Difference16(char16_t a, char16_t b) { return static_cast<uint16_t>(a - b); }

// Bytes are taken as unsigned, so that those of 128 or more match only themselves.
int UnitOf(char c) { return static_cast<unsigned char>(c); }
int UnitOf(char16_t c) { return c; }

// Tries each start position in turn and compares lowered units until sub ends; count 3 tries only
// starts 0, 1 and 2. A mismatch at text's terminator ends a try, so nothing past it is read.
template <typename Char>
Char* FindIgnoringCase(const Char* text, const Char* sub, int count)
{
    if (*sub == 0)
        return const_cast<Char*>(text);
    for (int start = 0; text[start] != 0 && (count <= 0 || start < count); ++start) {
        const Char* t = text + start;
        size_t k = 0;
        while (sub[k] != 0 && AsciiLower(UnitOf(t[k])) == AsciiLower(UnitOf(sub[k])))
            ++k;
        if (sub[k] == 0)
            return const_cast<Char*>(t);
    }
    return nullptr;
}

// Copies the leading units below 128 (at most 127) into ascii; the run-time parser then works
// on that copy and the stop position maps back one to one.
const int kParseRoom = 128;

void CopyLeadingAscii(const char16_t* text, char (&ascii)[kParseRoom])
{
    int n = 0;
    // Stops at the first unit of 128 or more, so a parse of 1.5 followed by a non-ASCII unit sees
    // only 1.5.
    for (; n < kParseRoom - 1 && text[n] != 0 && text[n] < 128; ++n)
        ascii[n] = static_cast<char>(text[n]);
    ascii[n] = 0;
}

template <typename Number, typename Parse>
Number ParseNumber(const char16_t* text, char16_t** end, Parse parse)
{
    if (text == nullptr || *text == 0)
        return 0;
    char ascii[kParseRoom];
    CopyLeadingAscii(text, ascii);
    char* stop = ascii;
    Number value = parse(ascii, &stop);
    if (end != nullptr)
        *end = const_cast<char16_t*>(text) + (stop - ascii);
    return value;
}

// Steps by each character's length, never past the terminator.
template <typename Char, typename Length>
int CountCharacters(const Char* text, Length length_of)
{
    int count = 0;
    while (*text != 0) {
        int length = length_of(text);
        // The inner test keeps a truncated sequence from stepping over the terminator.
        for (int i = 0; i < length && *text != 0; ++i)
            ++text;
        ++count;
    }
    return count;
}

}  // namespace

extern "C" {

size_t wcslen_char16(const char16_t* text)
{
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

char16_t* wcschr_char16(const char16_t* text, int ch)
{
    char16_t c = static_cast<char16_t>(ch);
    for (;; ++text) {
        // Tested before the terminator check, so ch 0 returns the terminator's position.
        if (*text == c)
            return const_cast<char16_t*>(text);
        if (*text == 0)
            return nullptr;
    }
}

char16_t* wcsrchr_char16(const char16_t* text, int ch)
{
    char16_t c = static_cast<char16_t>(ch);
    const char16_t* last = nullptr;
    for (;; ++text) {
        if (*text == c)
            last = text;
        // The terminator itself is compared too, so ch 0 gives the terminator.
        if (*text == 0)
            return const_cast<char16_t*>(last);
    }
}

char16_t* wcsstr_char16(const char16_t* text, const char16_t* sub)
{
    if (*sub == 0)
        return const_cast<char16_t*>(text);
    for (; *text != 0; ++text) {
        size_t k = 0;
        // A mismatch at text's terminator ends the try, so nothing past it is read.
        while (sub[k] != 0 && text[k] == sub[k])
            ++k;
        if (sub[k] == 0)
            return const_cast<char16_t*>(text);
    }
    return nullptr;
}

int wcscmp_char16(const char16_t* a, const char16_t* b)
{
    while (*a == *b && *a != 0)
        ++a, ++b;
    return Difference16(*a, *b);
}

int wcsncmp_char16(const char16_t* a, const char16_t* b, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        // Stops at the first difference or at the shared terminator; count 0 returns 0.
        if (a[i] != b[i] || a[i] == 0)
            return Difference16(a[i], b[i]);
    }
    return 0;
}

int wcsnicmp_char16(const char16_t* a, const char16_t* b, size_t count)
{
    int ca = 0;
    int cb = 0;
    for (size_t i = 0; i < count; ++i) {
        ca = a[i];
        cb = b[i];
        // Either terminator ends the loop; the result is then 0 only if both texts end here.
        if (ca == 0 || cb == 0)
            break;
        if (ca == cb)
            continue;
        ca = AsciiLower(ca);
        cb = AsciiLower(cb);
        if (ca != cb)
            break;
    }
    // After a last pair that matched, whether as is or once lowered, ca and cb are equal, so a run
    // that matches through count gives 0.
    return ca - cb;
}

// SIZE_MAX leaves only the terminators to end the comparison.
int wcsicmp_char16(const char16_t* a, const char16_t* b) { return wcsnicmp_char16(a, b, SIZE_MAX); }

char16_t* wcsistr(const char16_t* text, const char16_t* sub, int count) { return FindIgnoringCase(text, sub, count); }

char* stristr(const char* text, const char* sub, int count) { return FindIgnoringCase(text, sub, count); }

double wcstod_char16(const char16_t* text, char16_t** end)
{
    return ParseNumber<double>(text, end, [](const char* s, char** stop) { return StrtodC(s, stop); });
}

long long wcstoll_char16(const char16_t* text, char16_t** end, int base)
{
    return ParseNumber<long long>(text, end, [base](const char* s, char** stop) { return StrtollC(s, stop, base); });
}

int swscanf_char16(const char16_t* text, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vswscanf_char16(text, format, args);
    va_end(args);
    return result;
}

int vswscanf_char16(const char16_t* text, const char16_t* format, va_list)
{
    if (text == nullptr || format == nullptr || *text == 0 || *format == 0)
        return -1;
    return 0;
}

int mbclen_utf8(const char* p)
{
    unsigned char b = static_cast<unsigned char>(*p);
    // Lead bytes 0xC0 to 0xF7 announce sequences of 2 to 4 bytes; continuation bytes and 0xF8 to
    // 0xFF count as 1.
    if (b >= 0xC0 && b <= 0xDF)
        return 2;
    if (b >= 0xE0 && b <= 0xEF)
        return 3;
    if (b >= 0xF0 && b <= 0xF7)
        return 4;
    return 1;
}

int mbclen_utf16(const char16_t* p) { return (*p >= 0xD800 && *p <= 0xDFFF) ? 2 : 1; }

int mbslen_utf8(const char* text) { return CountCharacters(text, mbclen_utf8); }

int wcsclen_char16(const char16_t* text) { return CountCharacters(text, mbclen_utf16); }

}  // extern "C"
