/*
 * Gathers small text helpers around the narrow and wide string builders. Plain conversion uses the
 * builders' own init. Re-encoding goes through a UTF-16 buffer that is measured and then filled in
 * two passes with the UtilsStringCodePage converters. UTF-8 characters are decoded and encoded one
 * at a time. The tests, path splitting and integer text only read their input and write a builder
 * when they have a result, while StringConstList searches strings it does not own in insertion
 * order.
 */
#include "foundation/UtilsStringConvert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/CharClass.h"
#include "foundation/Char16String.h"
#include "foundation/TextRules.h"
#include "foundation/UtilsStringCodePage.h"
#include "win32/WinRuntime.h"

// Conversions into builders

// The builders' converting init has exactly these rules.
int UtilsString::MultiByteToUnicode(const char* text, int length, BasicStringBufferW& out, UINT codePage)
{
    return out.init(text, length, codePage);
}

int UtilsString::UnicodeToMultiByte(const char16_t* wtext, int length, BasicStringBufferA& out, UINT codePage)
{
    return out.init(wtext, length, codePage);
}

int UtilsString::ToMultiByte(const char* text, int length, BasicStringBufferA& out, UINT fromCodePage, UINT toCodePage)
{
    // A text that lives in out itself returns 0 at once, because out is resized and rewritten
    // while that text would still be read.
    if (!text || length == 0 || text == out.c_str())
        return 0;
    if (fromCodePage == toCodePage) {
        out.init(text, -1);
        return length;
    }
    int units = ConverterMultiByteToWideChar(fromCodePage, text, length, nullptr, 0);
    if (units <= 0)
        return 0;
    TnStringShortW260 wide;
    wide.resize(unsigned(units));
    units = std::max(0, ConverterMultiByteToWideChar(fromCodePage, text, length, wide.buffer(), units));
    // A length-bound conversion need not leave a terminator, and the next step reads the wide text
    // up to one.
    wide.buffer()[units] = 0;
    // Measured for the whole terminated text, so the size counts the terminator.
    int size = ConverterWideCharToMultiByte(toCodePage, wide.c_str(), -1, nullptr, 0);
    if (size > 0) {
        out.resize(unsigned(size));
        int written = std::max(0, ConverterWideCharToMultiByte(toCodePage, wide.c_str(), -1, out.buffer(), size));
        out.buffer()[std::min(written, size)] = 0;
    }
    return std::max(size, 0);
}

// UTF-8 characters

// Branchless decoding: every byte the length needs is read, and the errors of the value and
// of the continuation bytes are folded into one word that is zero for a well-formed character.
int UtilsString::Utf8CharToWide(uint32_t& codePoint, const char* p, const char* end)
{
    static const uint8_t kLengths[32] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                         0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 3, 3, 4, 0};
    static const uint32_t kMasks[5] = {0x00, 0x7F, 0x1F, 0x0F, 0x07};
    static const int kValueShifts[5] = {0, 18, 12, 6, 0};
    static const uint32_t kSmallest[5] = {0x400000, 0, 0x80, 0x800, 0x10000};
    static const int kErrorShifts[5] = {0, 6, 4, 2, 0};

    const auto* s = reinterpret_cast<const unsigned char*>(p);
    // The top five bits of the lead byte index kLengths; an entry of 0 still advances one byte
    // through atLeastOne.
    int len = kLengths[s[0] >> 3];
    int atLeastOne = std::max(len, 1);
    if (!end)
        end = p + atLeastOne;
    uint32_t b0 = s[0];
    uint32_t b1 = p + 1 < end ? s[1] : 0;
    uint32_t b2 = p + 2 < end ? s[2] : 0;
    uint32_t b3 = p + 3 < end ? s[3] : 0;

    // All four bytes are packed as if the character were four bytes long, then shifted right to
    // drop the bits of the bytes the length does not use.
    uint32_t value = ((b0 & kMasks[len]) << 18 | (b1 & 0x3F) << 12 | (b2 & 0x3F) << 6 | (b3 & 0x3F)) >> kValueShifts[len];
    uint32_t error = uint32_t(value < kSmallest[len]) << 6;
    error |= uint32_t((value >> 11) == 0x1B) << 7;
    error |= uint32_t(value > 0x10FFFF) << 8;
    // Each continuation byte's top two bits land in their own pair: b1 in bits 4-5, b2 in bits
    // 2-3, b3 in bits 0-1. The expected pattern 10 in each pair adds up to 0x2A, which the XOR
    // clears, and the shift then drops the pairs of bytes the length does not use.
    error |= (b1 & 0xC0) >> 2 | (b2 & 0xC0) >> 4 | b3 >> 6;
    error ^= 0x2A;
    error >>= kErrorShifts[len];
    if (error == 0) {
        codePoint = value;
        return atLeastOne;
    }
    codePoint = 0xFFFD;
    // On error the step is the smaller of the length and the number of nonzero bytes among those
    // read.
    int present = int(p < end && b0 != 0) + int(b1 != 0) + int(b2 != 0) + int(b3 != 0);
    return std::min(atLeastOne, present);
}

int UtilsString::WideCharToUtf8(char* buffer, int size, uint32_t codePoint)
{
    // Example: U+20AC is below 0x10000, so count is 3. The loop writes 0xAC and then 0x82 from the
    // low six-bit groups, and the lead becomes 0xE0 | 0x2 = 0xE2.
    int count = codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : codePoint <= 0x10FFFF ? 4 : 0;
    if (count == 0 || !buffer || size < count)
        return 0;
    static const unsigned char kLeads[5] = {0, 0x00, 0xC0, 0xE0, 0xF0};
    for (int i = count - 1; i > 0; --i) {
        buffer[i] = char(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    buffer[0] = char(kLeads[count] | codePoint);
    return count;
}

int UtilsString::GetCharsCount(const char* text, int maxChars)
{
    int count = 0;
    for (const char* p = text; p && *p && count < maxChars; p += CharLengthAt(p))
        ++count;
    return count;
}

// Tests on text

bool UtilsString::IsUTF8(const char* text)
{
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); p && *p;) {
        unsigned lead = *p++;
        // A lead from 0x80 to 0xBF can only continue a character, so it fails at once. 0xFC and
        // 0xFD expect five continuation bytes, and other leads from 0xF8 expect four.
        int follow = lead < 0x80 ? 0 : lead < 0xC0 ? -1 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3
                     : (lead == 0xFC || lead == 0xFD) ? 5 : 4;
        if (follow < 0)
            return false;
        for (; follow > 0; --follow, ++p)
            if ((*p & 0xC0) != 0x80) // the terminator fails here too
                return false;
    }
    return true;
}

bool UtilsString::IsGBK(const char* text)
{
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); p && *p;) {
        unsigned lead = *p++;
        if (lead < 0x80)
            continue;
        // A lead from 0x81 to 0xFE needs a trail byte from 0x40 to 0xFE; a terminator in the trail
        // position is below 0x40 and fails.
        if (lead == 0x80 || lead == 0xFF || *p < 0x40 || *p == 0xFF)
            return false;
        ++p;
    }
    return true;
}

namespace {

template <typename C>
int IsIdentifierText(const C* text, int length)
{
    if (!text || length == 0 || !(IsCharAlpha(text[0]) || text[0] == '_'))
        return 0;
    for (int i = 1; (length < 0 || i < length) && text[i]; ++i)
        if (!(IsCharAlnum(text[i]) || text[i] == '_'))
            return 0;
    return 1;
}

} // namespace

int UtilsString::IsIdentfierA(const char* text, int length)
{
    return IsIdentifierText(text, length);
}

int UtilsString::IsIdentfierW(const char16_t* text, int length)
{
    return IsIdentifierText(text, length);
}

int UtilsString::IsLittleEnding()
{
    return 1;
}

int UtilsString::IsStackPtr(const void* p)
{
    volatile char local = 0;
    return reinterpret_cast<uintptr_t>(p) < reinterpret_cast<uintptr_t>(&local) ? 1 : 0;
}

// File-name parts

namespace {

template <typename C>
bool IsSeparator(C c)
{
    return c == '/' || c == '\\';
}

// The last separator of path, null when it has none.
template <typename C>
const C* LastSeparator(const C* path)
{
    const C* last = nullptr;
    for (const C* p = path; *p; ++p)
        if (IsSeparator(*p))
            last = p;
    return last;
}

template <typename C>
const C* LastComponent(const C* path)
{
    const C* separator = LastSeparator(path);
    return separator ? separator + 1 : path;
}

// The component's last '.' (first with firstDot), null when it has none.
template <typename C>
const C* SuffixDot(const C* component, int firstDot)
{
    const C* dot = nullptr;
    for (const C* p = component; *p; ++p)
        if (*p == '.') {
            dot = p;
            if (firstDot)
                break;
        }
    return dot;
}

template <typename C>
void FileBaseName(const C* path, BasicStringBuffer<C>& out, int firstDot)
{
    if (!path)
        return;
    const C* component = LastComponent(path);
    // Example: "dir/x.tar.gz" gives "x.tar", or "x" with firstDot; a name without a point leaves
    // out unchanged.
    if (const C* dot = SuffixDot(component, firstDot))
        out.init(component, int(dot - component));
}

template <typename C>
void FileSuffix(const C* path, BasicStringBuffer<C>& out, int firstDot)
{
    if (!path)
        return;
    if (const C* dot = SuffixDot(LastComponent(path), firstDot))
        out.init(dot + 1, -1);
}

// The separators are ASCII, so a narrow walk may go byte by byte through UTF-8 text.
template <typename C>
void PrevDirPath(const C* path, BasicStringBuffer<C>& out)
{
    if (!path || !*path)
        return;
    // Example: in "a/b/c/" the last index 5 holds a separator, so the search starts at index 4 and
    // stops at index 3, giving "a/b/". A path with no separator after its first character is
    // copied whole.
    int end = int(TextLength(path)) - 1;
    if (IsSeparator(path[end]))
        --end;
    for (int i = end; i > 0; --i) {
        if (IsSeparator(path[i])) {
            out.init(path, i + 1);
            return;
        }
    }
    out.init(path, -1);
}

} // namespace

void UtilsString::GetFileName(const char* path, BasicStringBufferA& out)
{
    if (!path || !*path)
        return;
    const char* component = LastComponent(path);
    // A path ending in a separator has an empty last component and leaves out unchanged.
    if (*component)
        out.init(component, -1);
}

void UtilsString::GetFilePath(const char* path, BasicStringBufferA& out)
{
    if (!path)
        return;
    // Example: "a/b/c.txt" gives "a/b"; a path without any separator leaves out unchanged.
    if (const char* separator = LastSeparator(path))
        out.init(path, int(separator - path));
}

void UtilsString::GetFileBaseNameA(const char* path, BasicStringBufferA& out, int firstDot)
{
    FileBaseName(path, out, firstDot);
}

void UtilsString::GetFileBaseNameW(const char16_t* path, BasicStringBufferW& out, int firstDot)
{
    FileBaseName(path, out, firstDot);
}

void UtilsString::GetFileSuffixA(const char* path, BasicStringBufferA& out, int firstDot)
{
    FileSuffix(path, out, firstDot);
}

void UtilsString::GetFileSuffixW(const char16_t* path, BasicStringBufferW& out, int firstDot)
{
    FileSuffix(path, out, firstDot);
}

void UtilsString::GetPrevDirPathA(const char* path, BasicStringBufferA& out)
{
    PrevDirPath(path, out);
}

void UtilsString::GetPrevDirPathW(const char16_t* path, BasicStringBufferW& out)
{
    PrevDirPath(path, out);
}

// Integer text

void UtilsString::IntToString(int value, int base, BasicStringBufferA& out)
{
    out.clear();
    // Base 1 would never finish; it reads as the default like the bases below it.
    if (base < 2)
        base = 10;
    // Negating in unsigned arithmetic keeps the minimum int intact: -2147483648 gives the
    // magnitude 2147483648, which no int can hold.
    uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    char digits[40];
    int n = 0;
    for (; magnitude; magnitude /= uint32_t(base)) {
        uint32_t digit = magnitude % uint32_t(base);
        // Digits come out least significant first and are reversed after the sign is added: -255
        // in base 16 collects "ff-" and becomes "-ff".
        digits[n++] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
    }
    if (value < 0)
        digits[n++] = '-';
    std::reverse(digits, digits + n);
    out.init(digits, n);
}

int UtilsString::GetIntegerCharCount(int value)
{
    return snprintf(nullptr, 0, "%d", value);
}

void UtilsString::ConvertBaseTextToBytes(BasicStringBufferA& out, int& count, const char* text, int base)
{
    if (!text || !*text)
        return;
    // count is reset only for a nonempty text, so a null or empty one leaves count and out
    // untouched; an unsupported base leaves count at 0.
    count = 0;
    if (base != 2 && base != 8 && base != 10 && base != 16)
        return;
    uint8_t value = 0;
    for (const char* p = text; *p; p += CharLengthAt(p)) {
        char c = base == 16 ? ToCharUpper(*p) : *p;
        // A character that is not a digit below base, such as '9' in base 8 or 'A' outside base
        // 16, reads as base and so ends the current number.
        int digit = IsCharDigit(c) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : base;
        if (digit < base) {
            value = uint8_t(value * base + digit);
        } else {
            // Each ending character stores the number read so far, so "12,,34" in base 10 gives
            // 12, 0 and 34 with a count of 3, and "300" wraps to 44.
            out.update(count++, char(value));
            value = 0;
        }
    }
    // The last number is stored even when the text ends with a separator, which then adds a 0
    // byte.
    out.update(count++, char(value));
}

// StringConstList

void StringConstList::Add(const char* text)
{
    // m_size is widened to a signed 64-bit value so the comparison with the signed capacity stays
    // signed; a capacity of 0 or below accepts nothing.
    if (text && *text && int64_t(m_size) < m_capacity)
        m_items[m_size++] = text;
}

int StringConstList::IsFind(const char* text, int ignoreCase) const
{
    if (!text || !*text)
        return -1;
    // The entry is looked for inside text, not text inside the entry, and the first match in
    // insertion order wins.
    for (uint32_t i = 0; i < m_size; ++i)
        if (ignoreCase ? stristr(text, m_items[i], -1) != nullptr : strstr(text, m_items[i]) != nullptr)
            return int(i);
    return -1;
}

int StringConstList::IsCompare(const char* text, int ignoreCase) const
{
    if (!text || !*text)
        return -1;
    for (uint32_t i = 0; i < m_size; ++i)
        if ((ignoreCase ? _stricmp(text, m_items[i]) : strcmp(text, m_items[i])) == 0)
            return int(i);
    return -1;
}
