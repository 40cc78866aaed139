/*
 * Cleans, checks, decodes and walks UTF-8 text, and finds grapheme cluster breaks through
 * utf8proc. AppendValidUtf8 copies text and puts U+FFFD in place of each malformed sequence, and
 * IsValidUtf8 rejects any such sequence; both rely on WellFormedLength. SkipForward and
 * SkipBackward move by a count of code points: they skip eight bytes at a time by counting lead
 * bytes, then finish one byte at a time. None of the functions keep state between calls, except
 * the break state the caller passes to IsClusterBreak.
 */
#include "uicontrol/EditText.h"

#include <utf8proc.h>

#include <cstring>

namespace TNC {
namespace EditText {

namespace {

// Length of the well-formed sequence at p (at most left bytes), 0 when malformed.
int WellFormedLength(const unsigned char* p, size_t left)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    int n;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // Leads C0 and C1 could only start overlong forms, and F5 and above are past the Unicode
    // range, so they fall to the malformed branch.
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            lo = 0xA0;  // overlong
        else if (c == 0xED)
            hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;  // above U+10FFFF
    } else
        return 0;
    // The second byte must lie in the narrowed range: E0 80 80 fails because lo is A0 for E0.
    if (left < size_t(n) || p[1] < lo || p[1] > hi)
        return 0;
    for (int i = 2; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    return n;
}

// Continuation bytes among the eight bytes of a word.
inline int ContinuationBytes(uint64_t word)
{
    // A continuation byte is 10xxxxxx: the shift puts each byte's bit 6 under its bit 7, so only
    // bytes with bit 7 set and bit 6 clear survive the mask.
    return __builtin_popcountll(word & ~(word << 1) & 0x8080808080808080ull);
}

}  // namespace

int AppendValidUtf8(const char* text, size_t bytes, std::string& out)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    int chars = 0;
    size_t i = 0;
    out.reserve(out.size() + bytes);
    while (i < bytes) {
        size_t run = i;  // copy runs of ASCII at once
        // A zero byte also ends the run, so the loop stops at it below and nothing after it is
        // copied.
        while (run < bytes && p[run] < 0x80 && p[run] != 0)
            ++run;
        if (run > i) {
            out.append(text + i, run - i);
            chars += int(run - i);
            i = run;
            continue;
        }
        if (p[i] == 0)
            break;
        const int n = WellFormedLength(p + i, bytes - i);
        if (n > 0) {
            out.append(text + i, size_t(n));
            i += size_t(n);
        } else {
            // One replacement character, counted as one character, then the loop skips the stray
            // continuation bytes that follow.
            out.append("\xEF\xBF\xBD");
            ++i;
            while (i < bytes && (p[i] & 0xC0) == 0x80)  // the rest of a broken sequence
                ++i;
        }
        ++chars;
    }
    return chars;
}

bool IsValidUtf8(const char* text, size_t bytes)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < bytes;) {
        const int n = WellFormedLength(p + i, bytes - i);
        if (n == 0)
            return false;
        i += size_t(n);
    }
    return true;
}

int CountChars(const char* text)
{
    int n = 0;
    for (const char* p = text; p && *p; ++p)
        n += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    return n;
}

uint32_t Decode(const char* text, int* length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    // The bytes are combined without checking them, so the text must hold a whole sequence of the
    // length that its lead byte gives.
    const int n = LengthOfLead(p[0]);
    if (length)
        *length = n;
    switch (n) {
    case 1:
        return p[0];
    case 2:
        // For example, C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    case 3:
        return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    default:
        return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    }
}

size_t SkipForward(const char* text, size_t bytes, size_t from, size_t count)
{
    if (count == 0)
        return from;
    // The scan starts one byte past from, so the character at from is not counted; the result is
    // the index of the count-th lead byte after it, or bytes when the text ends first.
    size_t j = from + 1;
    // Whole words whose first bytes cannot hold the target.
    while (count > 8 && j + 8 <= bytes) {
        uint64_t word;
        std::memcpy(&word, text + j, 8);
        const size_t leads = size_t(8 - ContinuationBytes(word));
        if (leads >= count)
            break;
        count -= leads;
        j += 8;
    }
    for (; j < bytes; ++j)
        if ((static_cast<unsigned char>(text[j]) & 0xC0) != 0x80 && --count == 0)
            return j;
    return bytes;
}

size_t SkipBackward(const char* text, size_t from, size_t count)
{
    size_t i = from;
    // Same skip, but over the eight bytes that end at i.
    while (count > 8 && i >= 8) {
        uint64_t word;
        std::memcpy(&word, text + i - 8, 8);
        const size_t leads = size_t(8 - ContinuationBytes(word));
        if (leads >= count)
            break;
        count -= leads;
        i -= 8;
    }
    while (count > 0 && i > 0) {
        --i;
        // Steps back over continuation bytes to the lead byte of the previous character.
        while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            --i;
        --count;
    }
    return i;
}

bool IsClusterBreak(uint32_t before, uint32_t after, int32_t* state)
{
    // The state carries across calls, so the caller keeps one value for the whole scan.
    return utf8proc_grapheme_break_stateful(utf8proc_int32_t(before), utf8proc_int32_t(after), state);
}

bool IsRegionalIndicator(uint32_t codePoint) { return codePoint >= 0x1F1E6 && codePoint <= 0x1F1FF; }

}  // namespace EditText
}  // namespace TNC
