// String builders: a text built inside a buffer the caller provides (typically on the stack),
// moved to the heap only while it outgrows that buffer. Not shared, not locked; one builder
// has one owner at a time. The TnStringShort forms carry their own buffer.
#pragma once

#include <cstdarg>
#include <type_traits>

template <typename C>
class BasicStringBuffer {
    static_assert(std::is_same_v<C, char> || std::is_same_v<C, char16_t>, "narrow or UTF-16 builders only");

public:
    using OtherChar = std::conditional_t<std::is_same_v<C, char>, char16_t, char>;

    // buf (size characters, terminator included) must outlive the builder; it is zeroed.
    BasicStringBuffer(C* buf, int size);
    ~BasicStringBuffer();
    BasicStringBuffer(const BasicStringBuffer&) = delete;
    BasicStringBuffer& operator=(const BasicStringBuffer&) = delete;

    const C* c_str() const { return m_buf; }
    // The current buffer, writable up to the room the last resize made.
    C* buffer() { return m_buf; }
    int length() const;
    bool is_empty() const { return m_buf[0] == 0; }
    void clear() { m_buf[0] = 0; }

    // count < 0 or beyond the text: all of it; a null text or count 0 empty the builder.
    void init(const C* text, int count = -1);
    // Converts text of the other width through code_page; returns the characters written,
    // 0 when nothing was converted (the text is then unchanged).
    int init(const OtherChar* text, int count, unsigned code_page);
    void append(C ch, int count);
    // count < 0 or beyond the text: all of it.
    void append(const C* text, int count = -1);
    void insert(int pos, const C* text, int count = -1);
    void erase(int pos, int count);
    // Grows the text to pos + 1 characters if needed and stores ch at pos.
    void update(int pos, C ch);
    // Room for count characters and the terminator.
    void resize(unsigned count);

    // printf formatting; the wide form takes "%s" as a UTF-16 text.
    void format(const C* fmt, ...);
    void format_v(const C* fmt, va_list args);
    void append_format(const C* fmt, ...);
    void append_v(const C* fmt, va_list args);

    // Fits text into the caller's buffer, shortening it with "...": at the end (flags 0),
    // in the middle (flag 1) or at the start (flag 2). Narrow text keeps whole UTF-8 characters.
    void format_ellipsis(const C* text, unsigned flags);
    // "1000000" becomes "1,000,000"; the fraction is never grouped.
    void add_numeric_thousand_separator();
    void remove_float_last_zero();
    // Drops the leading zeros of the exponent: "1e+007" becomes "1e+7".
    void remove_float_scientific_zero();
    int replace_char(C from, C to);
    int replace_string(const C* from, const C* to);
    void join_path(const C* part);
    void reversal();
    // White space here is tab, line feed, carriage return and space. trim_left leaves a text
    // made only of white space as it is; trim empties it.
    void trim();
    void trim_left();
    void trim_right();
    void trim_all();

    int toInt(bool flag) const;
    double tofloat(bool flag) const;

protected:
    // Room for n characters, terminator included.
    void _alloc_size(int n);

private:
    void write_formatted(bool append, const C* fmt, va_list args);

    C* m_buf;           // the caller's buffer or a heap block owned by the builder
    C* m_fixed;         // the caller's buffer
    int m_fixedSize;    // characters, terminator included
    int m_bufSize;      // characters of the current buffer, terminator included
};

using BasicStringBufferA = BasicStringBuffer<char>;
using BasicStringBufferW = BasicStringBuffer<char16_t>;

extern template class BasicStringBuffer<char>;
extern template class BasicStringBuffer<char16_t>;

// The inline array comes first so that it exists before the builder zeroes it.
template <typename C, int N>
struct StringShortStorage {
    C m_inline[N];
};

template <typename C, int N>
class TnStringShort : private StringShortStorage<C, N>, public BasicStringBuffer<C> {
public:
    using OtherChar = typename BasicStringBuffer<C>::OtherChar;

    TnStringShort() : BasicStringBuffer<C>(this->m_inline, N) {}
    TnStringShort(const C* text, int count) : TnStringShort() { this->init(text, count); }
    TnStringShort(const OtherChar* text, int count, unsigned code_page) : TnStringShort()
    {
        this->init(text, count, code_page);
    }
};

using TnStringShortA64 = TnStringShort<char, 64>;
using TnStringShortA128 = TnStringShort<char, 128>;
using TnStringShortA260 = TnStringShort<char, 260>;
using TnStringShortW64 = TnStringShort<char16_t, 64>;
using TnStringShortW128 = TnStringShort<char16_t, 128>;
using TnStringShortW260 = TnStringShort<char16_t, 260>;
