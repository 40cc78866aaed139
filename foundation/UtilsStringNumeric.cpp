#include "foundation/UtilsStringNumeric.h"

#include "foundation/StrtodC.h"
#include "foundation/UtilsStringCalculator.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

// Reads a character of the text as 0 at or after the end (null end: the terminator).
template <typename Char>
struct Cursor {
    const Char* end;
    unsigned at(const Char* p) const
    {
        // With an end, the position end reads 0 even if the text goes on, so every scanner stops
        // there.
        return (end != nullptr && p >= end) ? 0 : static_cast<std::make_unsigned_t<Char>>(*p);
    }
};

inline bool IsDigit(unsigned c) { return c >= '0' && c <= '9'; }
inline bool IsBlank(unsigned c) { return c == ' ' || c == '\t'; }
inline bool IsLineSpace(unsigned c) { return IsBlank(c) || c == '\r' || c == '\n'; }
// White space of the C run-time library in the C locale.
inline bool IsCSpace(unsigned c) { return IsLineSpace(c) || c == '\v' || c == '\f'; }
inline bool IsSign(unsigned c) { return c == '+' || c == '-'; }
inline bool IsExponentMark(unsigned c) { return c == 'e' || c == 'E' || c == '|'; }
inline bool IsRadixLetter(unsigned c) { return (c | 0x20) == 'b' || (c | 0x20) == 'x' || (c | 0x20) == 'o'; }

int DigitValue(unsigned c)
{
    if (IsDigit(c))
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    // 99 is above every base, so a non-digit fails the "d < base" tests that end the digit loops.
    return 99;
}

template <typename Char>
const Char* SkipBlanks(const Cursor<Char>& s, const Char* p)
{
    while (IsBlank(s.at(p)))
        ++p;
    return p;
}

// Digits of base accumulate as an unsigned number that sticks at 2^64-1 once past 32 bits.
template <typename Char>
const Char* ScanDigits(const Cursor<Char>& s, const Char* p, int base, uint64_t& value)
{
    for (int d; (d = DigitValue(s.at(p))) < base; ++p) {
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        // Once saturated, the next multiply wraps but stays above 32 bits, so the value is set to
        // 2^64-1 again.
        if (value > 0xFFFFFFFFull)
            value = ~0ull;
    }
    return p;
}

// "#", blanks, hex digits: RRGGBB becomes 0x00BBGGRR, AARRGGBB 0xAABBGGRR.
template <typename Char>
const Char* ScanColour(const Cursor<Char>& s, const Char* p, double& value)
{
    const Char* digits = SkipBlanks(s, p + 1);
    uint64_t v = 0;
    const Char* q = ScanDigits(s, digits, 16, v);
    if (q == digits)
        return nullptr;
    // Example: "#FF8000" reads 0xFF8000. Swapping the low and third bytes gives 0x0080FF, and a
    // top byte, when present, stays in place.
    value = static_cast<double>(((v & 0xFF) << 16) | ((v >> 16) & 0xFF) | (v & 0xFF00FF00));
    return q;
}

// "0b", "0x" or "0o" at p; without digits "0b" and "0x" read as the number 0 before the letter.
template <typename Char>
const Char* ScanRadix(const Cursor<Char>& s, const Char* p, double& value)
{
    unsigned letter = s.at(p + 1) | 0x20;
    // Any other letter that passed IsRadixLetter is 'o', so the base is 8.
    int base = letter == 'b' ? 2 : letter == 'x' ? 16 : 8;
    const Char* digits = SkipBlanks(s, p + 2);
    uint64_t v = 0;
    const Char* q = ScanDigits(s, digits, base, v);
    // Example: "0x1F" gives 31 and ends after the "F"; "0o" without digits gives 0 and ends after
    // the letter and any blanks.
    if (q == digits && base != 8) {
        value = 0;
        return p + 1;
    }
    value = static_cast<double>(v);
    return q;
}

// Decimal form: [sign digit] digits [. [blanks] digits] [[blanks] mark [blanks] [sign] digits]
// [[blanks] %]. Blanks before the mark or the "%" only follow a digit. Returns the form's end.
template <typename Char>
const Char* ScanDecimal(const Cursor<Char>& s, const Char* p)
{
    const Char* q = p;
    bool number = false;  // digits, a point with a "%", or an exponent were read
    bool lastDigit = false;
    // A sign must be followed directly by a digit, so "-.5" and "- 5" are not numbers.
    if (IsSign(s.at(q))) {
        if (!IsDigit(s.at(q + 1)))
            return nullptr;
        ++q;
    }
    if (IsDigit(s.at(q))) {
        while (IsDigit(s.at(q)))
            ++q;
        number = lastDigit = true;
    }
    // A point without fraction digits is kept after integer digits ("5." ends after the point) or
    // before a "%" (".%" is a percentage); a lone point is not a number.
    if (s.at(q) == '.') {
        const Char* fraction = SkipBlanks(s, q + 1);
        if (IsDigit(s.at(fraction))) {
            for (q = fraction; IsDigit(s.at(q)); ++q) {
            }
            number = lastDigit = true;
        } else if (number || s.at(q + 1) == '%') {
            ++q;
            number = true;
            lastDigit = false;
        } else {
            return nullptr;
        }
    }
    // An exponent may stand alone too (it converts as 0), and so may a "%".
    const Char* mark = lastDigit ? SkipBlanks(s, q) : q;
    if (IsExponentMark(s.at(mark))) {
        const Char* e = SkipBlanks(s, mark + 1);
        if (IsSign(s.at(e)) && IsDigit(s.at(e + 1)))
            ++e;
        // A mark without digits is left out of the form, so "5e" ends before the "e".
        if (IsDigit(s.at(e))) {
            for (q = e; IsDigit(s.at(q)); ++q) {
            }
            number = lastDigit = true;
        }
    }
    const Char* percent = lastDigit ? SkipBlanks(s, q) : q;
    if (s.at(percent) == '%')
        return percent + 1;
    return number ? q : nullptr;
}

// Converts the form's characters without its blanks, as strtod reads them; stopping at "%"
// makes a percentage.
template <typename Char>
void ConvertDecimal(const Char* from, const Char* to, double& value, int& mode)
{
    char copy[66];
    size_t n = 0;
    // A form that starts with a point gets a leading 0, so ".5" converts as "0.5".
    if (*from == '.')
        copy[n++] = '0';
    for (const Char* p = from; p < to && n < 65; ++p) {
        // Blanks and line breaks inside the form are dropped: "12.5 %" is copied as "12.5%",
        // StrtodC stops at the "%", and the value becomes 0.125 with mode 1.
        if (!IsLineSpace(static_cast<std::make_unsigned_t<Char>>(*p)))
            copy[n++] = static_cast<char>(*p);
    }
    copy[n] = 0;
    char* stop = nullptr;
    value = StrtodC(copy, &stop);
    if (*stop == '%') {
        value /= 100;
        mode = 1;
    }
}

template <typename Char>
bool ParseNumber(const Char* text, const Char* end, const Char** endPos, double& value, int& mode)
{
    Cursor<Char> s{end};
    if (text == nullptr || s.at(text) == 0)
        return false;
    // value and mode are reset only for a nonempty text; a null or empty one returns false with
    // both unchanged.
    value = 0;
    mode = 0;
    const Char* start = text;
    while (IsLineSpace(s.at(start)))
        ++start;
    unsigned c = s.at(start);
    const Char* q = nullptr;
    if (c == '#') {
        q = ScanColour(s, start, value);
    } else if (c == '0' && IsRadixLetter(s.at(start + 1))) {
        q = ScanRadix(s, start, value);
    } else {
        q = ScanDecimal(s, start);
        if (q != nullptr)
            ConvertDecimal(start, q, value, mode);
    }
    // On failure, endPos moves past the skipped white space, or by one character when there was
    // none, so a caller looping on endPos always advances.
    if (endPos != nullptr)
        *endPos = q != nullptr ? q : (start != text ? start : text + 1);
    return q != nullptr;
}

template <typename Char>
double ToDouble(const Char* text, bool evaluate)
{
    if (text == nullptr || *text == 0)
        return 0;
    // Wide text is read through the low bytes of its first 63 characters.
    char narrow[64];
    const char* p;
    if constexpr (std::is_same_v<Char, char>) {
        p = text;
    } else {
        size_t n = 0;
        for (; n < 63 && text[n] != 0; ++n)
            narrow[n] = static_cast<char>(text[n]);
        narrow[n] = 0;
        p = narrow;
    }
    if (evaluate) {
        // A leading sign is passed over for the operator search, so "-5" is not sent to the
        // calculator; a lone sign gives 0.
        const char* rest = IsSign(static_cast<unsigned char>(*p)) ? p + 1 : p;
        if (*rest == 0)
            return 0;
        double result = 0;
        // Text that contains an operator goes to the calculator, whose value is returned when it
        // completes a line; otherwise StrtodC reads the text from its start.
        if (std::strpbrk(rest, "+-*/()") != nullptr && UtilsString::CalculatorValue(result, p, -1))
            return result;
    }
    return StrtodC(p, nullptr);
}

template <typename Char>
int ToInt(const Char* text, int base)
{
    if (text == nullptr || *text == 0)
        return 0;
    if (base <= 0)
        base = 10;
    if (base != 2 && base != 8 && base != 10 && base != 16)
        return 0;
    const Char* p = text;
    while (IsLineSpace(static_cast<std::make_unsigned_t<Char>>(*p)))
        ++p;
    // Only '-' is taken as a sign. A '+' or a "0x" prefix ends the digits at once, so "+5", and
    // "0x1F" in base 16, both give 0.
    bool negative = *p == '-';
    if (negative)
        ++p;
    uint32_t v = 0;
    // The sum wraps modulo 2^32: "ff" in base 16 is 255, and "-10" in base 2 is -2.
    for (int d; (d = DigitValue(static_cast<std::make_unsigned_t<Char>>(*p))) < base; ++p)
        v = v * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
    return static_cast<int>(negative ? 0u - v : v);
}

template <typename Char>
int IsIntegerText(const Char* text, int length)
{
    if (text == nullptr || length == 0)
        return 0;
    if (IsSign(static_cast<std::make_unsigned_t<Char>>(*text))) {
        ++text;
        if (length > 0)
            --length;
    }
    int i = 0;
    for (; length < 0 || i < length; ++i) {
        unsigned c = static_cast<std::make_unsigned_t<Char>>(text[i]);
        if (c == 0)
            break;
        if (!IsDigit(c))
            return 0;
    }
    // With a given length, every character up to it must be a digit. "-12" with length 3 gives 1,
    // while "12" with length 3 meets the terminator early and gives 0; a lone sign gives 0.
    return (i >= 1 && (length < 0 || i == length)) ? 1 : 0;
}

// States: 0 start, 1 after sign, 2 integer digits, 3 after point, 4 fraction digits,
// 5 after exponent mark, 6 after exponent sign, 7 exponent digits. Every state accepts.
//
//   state | sign digit mark point
//   ------+-----------------------
//     0   |  1     2    -    -
//     1   |  -     2    -    -
//     2   |  -     2    5    3
//     3   |  -     4    -    -
//     4   |  -     4    5    -
//     5   |  6     7    -    -
//     6   |  -     7    -    -
//     7   |  -     7    -    -
template <typename Char>
int IsDecimalText(const Char* text, int length)
{
    static const signed char kNext[8][4] = {
        {1, 2, -1, -1}, {-1, 2, -1, -1}, {-1, 2, 5, 3}, {-1, 4, -1, -1},
        {-1, 4, 5, -1}, {6, 7, -1, -1}, {-1, 7, -1, -1}, {-1, 7, -1, -1},
    };
    if (text == nullptr || length == 0)
        return 0;
    int state = 0;
    for (int i = 0; (length < 0 || i < length) && text[i] != 0; ++i) {
        unsigned c = static_cast<std::make_unsigned_t<Char>>(text[i]);
        // Example: "-1.5e+3" moves through states 1, 2, 3, 4, 5, 6 and 7, while ".5" fails at once
        // because state 0 has no move for a point.
        int column = IsSign(c) ? 0 : IsDigit(c) ? 1 : (c == 'e' || c == 'E') ? 2 : c == '.' ? 3 : -1;
        if (column < 0 || (state = kNext[state][column]) < 0)
            return 0;
    }
    return 1;
}

template <typename Char>
void ParseList(NumericalValueList& list, const Char* text, const Char* separators)
{
    if (text == nullptr || separators == nullptr || *text == 0)
        return;
    // end is found once, so every ParseNumber call below is bounded by the same end.
    const Char* end = text;
    while (*end != 0)
        ++end;
    auto isSeparator = [separators](Char c) {
        for (const Char* s = separators; *s != 0; ++s) {
            if (*s == c)
                return true;
        }
        return false;
    };
    list.count = 0;
    int separatorRun = 0;
    // Parsing stops at the terminator or when capacity entries are filled, and any later text is
    // ignored.
    for (const Char* p = text; *p != 0 && list.count < list.capacity;) {
        const Char* next = nullptr;
        double value;
        int mode;
        if (ParseNumber(p, end, &next, value, mode)) {
            // ParseNumber has already divided a percentage by 100. With fraction 0 it is
            // multiplied back, so "50%" stores 50, otherwise 0.5, with mode 1 either way.
            if (mode == 1 && list.fraction == 0)
                value *= 100;
            list.values[list.count++] = {value, mode};
            separatorRun = 0;
        } else if (*next != 0 && isSeparator(*next) && ++separatorRun > 1) {
            // A run of separators stands for empty entries: "1,,,2" reads 1, 0, 2.
            list.values[list.count++] = {0, 0};
            separatorRun = 0;
        }
        p = next;
    }
}

// Truncates toward zero; values beyond the 32-bit range stop at its ends.
LONG TruncateToLong(double v)
{
    // NaN gives 0, and the two bounds catch the infinities as well.
    if (std::isnan(v))
        return 0;
    if (v <= -2147483648.0)
        return INT32_MIN;
    if (v >= 2147483647.0)
        return INT32_MAX;
    return static_cast<LONG>(v);
}

}  // namespace

namespace UtilsString {

bool ParserNumericalValueA(const char* text, const char* end, const char** endPos, double& value, int& mode)
{
    return ParseNumber(text, end, endPos, value, mode);
}

bool ParserNumericalValueW(const char16_t* text, const char16_t* end, const char16_t** endPos, double& value, int& mode)
{
    return ParseNumber(text, end, endPos, value, mode);
}

double ParserToDoubleA(const char* text, bool evaluate) { return ToDouble(text, evaluate); }

double ParserToDoubleW(const char16_t* text, bool evaluate) { return ToDouble(text, evaluate); }

int ParserToIntA(const char* text, int base) { return ToInt(text, base); }

int ParserToIntW(const char16_t* text, int base) { return ToInt(text, base); }

void SkipSpaceOrChar(const char*& cursor, char ch)
{
    // Skips C white space and the character ch in any mixture, stopping at the terminator.
    for (unsigned char c; (c = static_cast<unsigned char>(*cursor)) != 0 && (IsCSpace(c) || *cursor == ch);)
        ++cursor;
}

bool ParseCsvDoubles(const char* text, double* values, int count, const char** endPos)
{
    if (text == nullptr)
        return false;
    const char* p = text;
    int read = 0;
    // Example: "1, 2 ,3" with count 3 fills three values and returns true, while "1,x" stops at
    // the "x" with one value read and returns false. A count of 0 returns true with endPos at
    // text.
    while (read < count) {
        SkipSpaceOrChar(p, ',');
        if (*p == 0)
            break;
        char* next = nullptr;
        double v = StrtodC(p, &next);
        if (next == p)
            break;
        values[read++] = v;
        p = next;
    }
    if (endPos != nullptr)
        *endPos = p;
    return read == count;
}

bool ToNumsA(std::vector<double>& out, const char* text)
{
    if (text == nullptr)
        return false;
    const char* p = text;
    while (true) {
        while (IsCSpace(static_cast<unsigned char>(*p)))
            ++p;
        if (*p == 0)
            break;
        char* next = nullptr;
        out.push_back(StrtodC(p, &next));
        // A character StrtodC cannot read still adds a 0 and is stepped over, so "a1" appends 0
        // and 1; out is appended to and never cleared.
        p = next != p ? next : p + 1;
    }
    return true;
}

int IsIntegerA(const char* text, int length) { return IsIntegerText(text, length); }

int IsIntegerW(const char16_t* text, int length) { return IsIntegerText(text, length); }

int IsDecimalFormateA(const char* text, int length) { return IsDecimalText(text, length); }

int IsDecimalFormateW(const char16_t* text, int length) { return IsDecimalText(text, length); }

}  // namespace UtilsString

NumericalValueList::NumericalValueList(int fraction) : fraction(fraction) {}

NumericalValueList::NumericalValueList(NumericalValue* array, int capacity, int fraction)
    : capacity(capacity), values(array), fraction(fraction)
{
}

NumericalValueList::NumericalValueList(const NumericalValueList& other) { *this = other; }

NumericalValueList& NumericalValueList::operator=(const NumericalValueList& other)
{
    if (this == &other)
        return *this;
    count = other.count;
    capacity = other.capacity;
    std::memcpy(entries, other.entries, sizeof(entries));
    // Values held in the other list's own entries are pointed at this list's copy, while a
    // caller's array stays shared between both lists.
    values = other.values == other.entries ? entries : other.values;
    fraction = other.fraction;
    return *this;
}

void NumericalValueList::ParseTextA(const char* text, const char* separators) { ParseList(*this, text, separators); }

void NumericalValueList::ParseTextW(const char16_t* text, const char16_t* separators) { ParseList(*this, text, separators); }

double NumericalValueList::operator[](int index) const { return (index >= 0 && index < count) ? values[index].value : 0; }

unsigned NumericalValueList::ValueMode(int index) const
{
    return (index >= 0 && index < count) ? static_cast<unsigned>(values[index].mode) : 0;
}

void NumericalValueList::Multiplication(double factor)
{
    // Only the values are scaled; the modes stay as they were.
    for (int i = 0; i < count; ++i)
        values[i].value *= factor;
}

RECT NumericalValueList::ToRect() const
{
    // A caller's array may hold fewer than four entries: the missing ones read as 0.
    auto at = [this](int i) { return i < capacity ? TruncateToLong(values[i].value) : 0; };
    // The four values map to left, top, right and bottom in order, each truncated toward zero and
    // held within the 32-bit range.
    return RECT{at(0), at(1), at(2), at(3)};
}
