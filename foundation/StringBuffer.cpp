/*
 * Text stays in the caller's fixed buffer until a request for room exceeds it, then lives in a
 * calloc'd heap block of exactly that size; _alloc_size alone moves it between the two.
 * _alloc_size reports nothing, so a caller learns of a failed allocation only by comparing
 * m_bufSize with the room it asked for. Length is found by scanning to the terminator each time.
 * Sources that may point into the buffer are copied to a std::basic_string before any resize can
 * free or overwrite them. One template serves the narrow and UTF-16 builders.
 */
#include "foundation/StringBuffer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/FormatText.h"
#include "foundation/TextRules.h"
#include "foundation/UtilsString.h"

namespace {

template <typename C>
bool IsTrimSpace(C c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

} // namespace

template <typename C>
BasicStringBuffer<C>::BasicStringBuffer(C* buf, int size)
    : m_buf(buf), m_fixed(buf), m_fixedSize(size), m_bufSize(size)
{
    // Every unit is zeroed, not just the first, so the units past the terminator are zero, like
    // fresh room from calloc.
    std::fill(buf, buf + size, C(0));
}

template <typename C>
BasicStringBuffer<C>::~BasicStringBuffer()
{
    if (m_buf != m_fixed)
        free(m_buf);
    m_buf = m_fixed;
}

template <typename C>
int BasicStringBuffer<C>::length() const
{
    return int(TextLength(m_buf));
}

// There is no growth factor: a text that leaves the caller's buffer lives in a block of
// exactly the size asked for, and returns as soon as a size fits the caller's buffer again.
// Whole units are moved, not just the text up to its terminator, so that a builder used as
// a byte array through update keeps bytes that follow a zero byte.
template <typename C>
void BasicStringBuffer<C>::_alloc_size(int n)
{
    if (n <= 0)
        return;
    if (n <= m_fixedSize) {
        if (m_buf == m_fixed)
            return;
        // Only the first n - 1 units return to the caller's buffer, terminated at n - 1, and the
        // heap block is freed; a longer text is cut to the room asked for.
        memcpy(m_fixed, m_buf, size_t(n - 1) * sizeof(C));
        m_fixed[n - 1] = 0;
        free(m_buf);
        m_buf = m_fixed;
        m_bufSize = m_fixedSize;
        return;
    }
    if (n <= m_bufSize)
        return;
    // calloc zeroes the new room; a failed allocation returns with the old buffer and size
    // untouched.
    C* block = static_cast<C*>(calloc(size_t(n), sizeof(C)));
    if (!block)
        return;
    // The whole old buffer is copied: moving from 64 to 100 units copies 64 and leaves 36 zeros
    // after them.
    memcpy(block, m_buf, size_t(m_bufSize) * sizeof(C));
    if (m_buf != m_fixed)
        free(m_buf);
    m_buf = block;
    m_bufSize = n;
    m_fixed[0] = 0;
}

template <typename C>
void BasicStringBuffer<C>::resize(unsigned count)
{
    if (count > 0 && count < unsigned(INT_MAX))
        _alloc_size(int(count) + 1);
}

template <typename C>
void BasicStringBuffer<C>::init(const C* text, int count)
{
    size_t n = TakenLength(text, count);
    // A source inside the current buffer would be freed or overwritten by the move below.
    std::basic_string<C> copy;
    if (n && PointsInto(text, m_buf, size_t(m_bufSize))) {
        copy.assign(text, n);
        text = copy.c_str();
    }
    _alloc_size(int(n) + 1);
    if (size_t(m_bufSize) < n + 1)
        return;
    std::copy(text, text + n, m_buf);
    m_buf[n] = 0;
}

template <typename C>
int BasicStringBuffer<C>::init(const OtherChar* text, int count, unsigned code_page)
{
    size_t n = TakenLength(text, count);
    if (n == 0)
        return 0;
    // Pure 7-bit text is widened or narrowed unit by unit without the code page; masking with 0x7F
    // changes none of its values.
    if (IsAsciiText(text, int(n))) {
        _alloc_size(int(n) + 1);
        if (size_t(m_bufSize) < n + 1)
            return 0;
        for (size_t i = 0; i < n; ++i)
            m_buf[i] = static_cast<C>(text[i] & 0x7F);
        m_buf[n] = 0;
        return int(n);
    }
    // A first pass with no output buffer measures the converted length; the second writes into
    // room for that length plus a terminator.
    int size = ConvertWidth(code_page, text, int(n), static_cast<C*>(nullptr), 0);
    if (size <= 0)
        return 0;
    _alloc_size(size + 1);
    if (m_bufSize < size + 1)
        return 0;
    size = std::clamp(ConvertWidth(code_page, text, int(n), m_buf, size), 0, size);
    m_buf[size] = 0;
    return size;
}

template <typename C>
void BasicStringBuffer<C>::append(C ch, int count)
{
    int len = length();
    // Keeps len + count + 1 within int; len 10 and count 3 fill units 10 to 12 and terminate at
    // 13.
    if (count < 1 || count > INT_MAX - len - 1)
        return;
    _alloc_size(len + count + 1);
    if (m_bufSize < len + count + 1)
        return;
    std::fill(m_buf + len, m_buf + len + count, ch);
    m_buf[len + count] = 0;
}

template <typename C>
void BasicStringBuffer<C>::append(const C* text, int count)
{
    insert(length(), text, count);
}

template <typename C>
void BasicStringBuffer<C>::insert(int pos, const C* text, int count)
{
    size_t n = TakenLength(text, count);
    if (n == 0)
        return;
    size_t len = size_t(length());
    std::basic_string<C> copy;
    if (PointsInto(text, m_buf, size_t(m_bufSize))) {
        copy.assign(text, n);
        text = copy.c_str();
    }
    // A negative pos inserts at the start, one past the length appends.
    size_t at = size_t(std::clamp(pos, 0, int(len)));
    _alloc_size(int(len + n + 1));
    if (size_t(m_bufSize) < len + n + 1)
        return;
    // Shifts the tail with its terminator right by n, then writes the source into the gap: "abcd"
    // with "XY" at 1 becomes "aXYbcd".
    memmove(m_buf + at + n, m_buf + at, (len - at + 1) * sizeof(C));
    memcpy(m_buf + at, text, n * sizeof(C));
}

template <typename C>
void BasicStringBuffer<C>::erase(int pos, int count)
{
    int len = length();
    // A negative pos becomes 0, but count is not shortened by it.
    if (count <= 0 || pos >= len)
        return;
    pos = std::max(pos, 0);
    // The 64-bit sum keeps a huge count from overflowing; "abcdef" with erase(2, 2) gives "abef",
    // with erase(4, 10) "abcd".
    if (int64_t(pos) + count < len)
        memmove(m_buf + pos, m_buf + pos + count, size_t(len - pos - count + 1) * sizeof(C));
    else
        m_buf[pos] = 0;
}

template <typename C>
void BasicStringBuffer<C>::update(int pos, C ch)
{
    // Room for a terminator behind pos as well: fresh room is zeroed, so a text that grows
    // this way stays terminated.
    if (pos < 0 || pos > INT_MAX - 2)
        return;
    // pos 9 asks for 11 units: one for ch, one for the terminator behind it.
    _alloc_size(pos + 2);
    if (m_bufSize >= pos + 2)
        m_buf[pos] = ch;
}

// Formatting

template <typename C>
void BasicStringBuffer<C>::format(const C* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    format_v(fmt, args);
    va_end(args);
}

template <typename C>
void BasicStringBuffer<C>::append_format(const C* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    append_v(fmt, args);
    va_end(args);
}

template <typename C>
void BasicStringBuffer<C>::format_v(const C* fmt, va_list args)
{
    write_formatted(false, fmt, args);
}

template <typename C>
void BasicStringBuffer<C>::append_v(const C* fmt, va_list args)
{
    write_formatted(true, fmt, args);
}

// Replaces or extends the text; a null or empty format or an empty result changes nothing.
template <typename C>
void BasicStringBuffer<C>::write_formatted(bool append, const C* fmt, va_list args)
{
    if (!fmt || !*fmt)
        return;
    // Measured first so the room is reserved exactly; a length of 0 or less leaves the text alone.
    int count = MeasureTextV(fmt, args);
    if (count <= 0)
        return;
    ScratchText<C> text(count, fmt, args);
    // Replacing writes from 0, and the terminator written after the result cuts off the old text.
    int offset = append ? length() : 0;
    _alloc_size(offset + count + 1);
    if (!text.data() || m_bufSize < offset + count + 1)
        return;
    memcpy(m_buf + offset, text.data(), size_t(count) * sizeof(C));
    m_buf[offset + count] = 0;
}

// Editing rules

template <typename C>
void BasicStringBuffer<C>::format_ellipsis(const C* text, unsigned flags)
{
    if (!text)
        return;
    // Measured against the caller's buffer, not the current one, so the result never needs the
    // heap.
    const size_t size = size_t(std::max(m_fixedSize, 0));
    size_t len = TextLength(text);
    if (len < size) {
        init(text, int(len));
        return;
    }
    // Four units are the three dots and the terminator; with no room left for text nothing is
    // written.
    if (size <= 4)
        return;
    // With size 10 and the 12-character "abcdefghijkl", room is 6: flags 0 give "abcdef...", flag
    // 1 "abc...jkl", flag 2 "...ghijkl", each 9 characters plus the terminator.
    const size_t room = size - 4;
    // The narrow builder keeps whole UTF-8 characters; the wide one counts units.
    auto charLength = [](const C* p) { return sizeof(C) == 1 ? size_t(CharLengthAt(p)) : size_t(1); };
    // The longest run of whole characters at the start that fits into limit.
    auto headLength = [&](size_t limit) {
        size_t n = 0;
        while (n < len) {
            size_t step = charLength(text + n);
            if (n + step > limit)
                break;
            n += step;
        }
        return n;
    };
    // The longest run of whole characters at the end that fits into limit.
    auto tailStart = [&](size_t limit) {
        size_t at = 0;
        // Walks from the start rather than back from the end, so the cut lands on a character
        // boundary.
        while (at < len && len - at > limit)
            at += charLength(text + at);
        return at;
    };
    size_t head = 0, tail = len;
    // Flag 2 is tested first, so flags 3 cut at the start.
    if (flags & 2) {
        tail = tailStart(room);
    } else if (flags & 1) {
        head = headLength(room / 2);
        tail = tailStart(room / 2);
    } else {
        head = headLength(room);
    }
    std::basic_string<C> copy;
    if (PointsInto(text, m_buf, size_t(m_bufSize))) {
        copy.assign(text, len);
        text = copy.c_str();
    }
    // Head and tail together take at most room units, so total + 1 is at most the caller's size
    // and _alloc_size brings the result back into the caller's buffer.
    size_t total = head + 3 + (len - tail);
    _alloc_size(int(total + 1));
    memmove(m_buf, text, head * sizeof(C));
    std::fill(m_buf + head, m_buf + head + 3, C('.'));
    memmove(m_buf + head + 3, text + tail, (len - tail) * sizeof(C));
    m_buf[total] = 0;
}

template <typename C>
void BasicStringBuffer<C>::add_numeric_thousand_separator()
{
    int len = length();
    if (len == 0 || !IsAsciiText(m_buf, -1))
        return;
    // Reserved once for the most commas any length can need, so the inserts below do not
    // reallocate; "1000000" grows from 7 to 9.
    int grown = len + len / 3;
    if (m_bufSize - 1 < grown)
        _alloc_size(grown + 1);
    if (m_bufSize - 1 < grown)
        return;
    int end = 0;
    while (end < len && m_buf[end] != '.')
        ++end;
    int first = (m_buf[0] == '+' || m_buf[0] == '-') ? 1 : 0;
    static const C comma[] = {',', 0};
    // Inserting from the right keeps the earlier positions valid: "1234567" gets a comma at 4,
    // then at 1, giving "1,234,567"; pos > first keeps a comma from following a sign.
    for (int pos = end - 3; pos > first; pos -= 3)
        insert(pos, comma, 1);
}

template <typename C>
void BasicStringBuffer<C>::remove_float_last_zero()
{
    size_t len = size_t(length());
    // "2.500" is cut to "2.5" and "3.000" to "3".
    m_buf[FloatLastZeroLength(m_buf, len)] = 0;
}

template <typename C>
void BasicStringBuffer<C>::remove_float_scientific_zero()
{
    int len = length();
    int e = 0;
    while (e < len && m_buf[e] != 'e' && m_buf[e] != 'E')
        ++e;
    if (e == len)
        return;
    int digits = e + 1;
    if (m_buf[digits] == '+' || m_buf[digits] == '-')
        ++digits;
    int zeros = 0;
    // A zero counts only when a digit follows, so the last digit stays: "1e+000" becomes "1e+0".
    while (m_buf[digits + zeros] == '0' && IsCharDigit(m_buf[digits + zeros + 1]))
        ++zeros;
    erase(digits, zeros);
}

template <typename C>
int BasicStringBuffer<C>::replace_char(C from, C to)
{
    int count = 0;
    for (C* p = m_buf; *p; ++p)
        if (*p == from) {
            *p = to;
            ++count;
        }
    return count;
}

template <typename C>
int BasicStringBuffer<C>::replace_string(const C* from, const C* to)
{
    if (!from || !to || is_empty() || !*from)
        return 0;
    std::basic_string_view<C> pattern(from), with(to);
    if (pattern == with)
        return 0;
    // The pattern and the replacement may live in the buffer that is rewritten below.
    std::basic_string<C> patternCopy, withCopy;
    if (PointsInto(from, m_buf, size_t(m_bufSize)) || PointsInto(to, m_buf, size_t(m_bufSize))) {
        patternCopy.assign(pattern);
        withCopy.assign(with);
        pattern = patternCopy;
        with = withCopy;
    }
    size_t len = size_t(length());
    // Only a longer replacement can outgrow the buffer, so hits are counted first and the room
    // reserved once: 10 units with two "a" hits replaced by "xyz" need 14.
    if (with.size() > pattern.size()) {
        size_t found = 0;
        std::basic_string_view<C> text(m_buf, len);
        for (size_t at = text.find(pattern); at != text.npos; at = text.find(pattern, at + pattern.size()))
            ++found;
        if (found == 0)
            return 0;
        size_t final = len + found * (with.size() - pattern.size());
        if (size_t(m_bufSize) - 1 < final)
            _alloc_size(int(final + 1));
        if (size_t(m_bufSize) - 1 < final)
            return 0;
    }
    int count = 0;
    for (size_t at = 0; at < len;) {
        size_t hit = std::basic_string_view<C>(m_buf, len).find(pattern, at);
        if (hit == std::basic_string_view<C>::npos)
            break;
        memmove(m_buf + hit + with.size(), m_buf + hit + pattern.size(), (len - hit - pattern.size() + 1) * sizeof(C));
        memcpy(m_buf + hit, with.data(), with.size() * sizeof(C));
        len = len - pattern.size() + with.size();
        // Searching resumes after the replacement, so hits do not overlap and replaced text is not
        // searched again: "aaa" with "aa" to "b" gives "ba".
        at = hit + with.size();
        ++count;
    }
    return count;
}

template <typename C>
void BasicStringBuffer<C>::join_path(const C* part)
{
    int len = length();
    // An empty builder takes part as it is, and a trailing slash or backslash is not doubled.
    if (len > 0 && m_buf[len - 1] != '/' && m_buf[len - 1] != '\\')
        append(C('/'), 1);
    append(part, -1);
}

template <typename C>
void BasicStringBuffer<C>::reversal()
{
    // Reverses code units, so the units inside a UTF-8 sequence or surrogate pair are reversed
    // too.
    std::reverse(m_buf, m_buf + length());
}

template <typename C>
void BasicStringBuffer<C>::trim_left()
{
    int len = length(), skip = 0;
    while (skip < len && IsTrimSpace(m_buf[skip]))
        ++skip;
    if (skip > 0 && skip < len)
        memmove(m_buf, m_buf + skip, size_t(len - skip + 1) * sizeof(C));
}

template <typename C>
void BasicStringBuffer<C>::trim_right()
{
    int len = length();
    while (len > 0 && IsTrimSpace(m_buf[len - 1]))
        --len;
    m_buf[len] = 0;
}

template <typename C>
void BasicStringBuffer<C>::trim()
{
    // Left before right: trim_left keeps an all-white text, which trim_right then empties.
    trim_left();
    trim_right();
}

template <typename C>
void BasicStringBuffer<C>::trim_all()
{
    C* end = std::remove_if(m_buf, m_buf + length(), [](C c) { return IsTrimSpace(c); });
    *end = 0;
}

template <typename C>
int BasicStringBuffer<C>::toInt(bool flag) const
{
    return TextToInt(m_buf, flag);
}

template <typename C>
double BasicStringBuffer<C>::tofloat(bool flag) const
{
    if constexpr (std::is_same_v<C, char>)
        return UtilsString::ParserToDoubleA(m_buf, flag);
    else
        return UtilsString::ParserToDoubleW(m_buf, flag);
}

// The members are compiled only for these two widths; the header's extern template keeps other
// files from compiling them again.
template class BasicStringBuffer<char>;
template class BasicStringBuffer<char16_t>;
