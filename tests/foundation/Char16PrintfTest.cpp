/*
 * Tests a printf family that formats into UTF-16 units. snprintf_char16 writes at most size-1
 * units plus a terminator. It returns the length the whole output would have, or -1 when that
 * length passes INT_MAX or the format is null. fctprintf_char16 hands each unit to a callback, and
 * vfwprintf_char16 writes units to a FILE. Print runs one conversion with a typed argument and
 * checks that the returned count matches what was written.
 */
#include "foundation/Char16Printf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

// One argument of any type the conversions take.
struct Argument {
    // The kind selects which member holds the value and which C type Print passes through the
    // varargs. kNone passes no argument at all, for formats such as "%%".
    enum Kind { kInt, kLongLong, kDouble, kText, kNone } kind;
    long long integer = 0;
    double real = 0;
    const char16_t* text = nullptr;

    Argument() : kind(kNone) {}
    // These constructors are implicit so the case tables can write 42, 1.5 or u"ab" directly.
    // INT_MIN and character literals pick int, and LLONG_MIN picks long long.
    Argument(int value) : kind(kInt), integer(value) {}
    Argument(long long value) : kind(kLongLong), integer(value) {}
    Argument(double value) : kind(kDouble), real(value) {}
    Argument(const char16_t* value) : kind(kText), text(value) {}
};

std::u16string Print(const char16_t* format, const Argument& arg)
{
    // 128 units is more than any case produces, so no output is cut and the returned count must
    // equal the string's length.
    char16_t out[128];
    int n = 0;
    switch (arg.kind) {
    // The value is narrowed back to int so the varargs carry the width that %d reads.
    case Argument::kInt: n = snprintf_char16(out, 128, format, static_cast<int>(arg.integer)); break;
    case Argument::kLongLong: n = snprintf_char16(out, 128, format, arg.integer); break;
    case Argument::kDouble: n = snprintf_char16(out, 128, format, arg.real); break;
    case Argument::kText: n = snprintf_char16(out, 128, format, arg.text); break;
    case Argument::kNone: n = snprintf_char16(out, 128, format); break;
    }
    std::u16string result(out);
    EXPECT_EQ(static_cast<size_t>(n), result.size()) << "result counts the output";
    return result;
}

// Each unit is converted to char so traces and failure messages print as plain text. Both sides of
// each comparison are narrowed the same way.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

}  // namespace

// Expected texts are those of the C run-time's printf, except where noted: the engine keeps
// its own rounding and decimal limits.
TEST(Char16Printf, ConversionsFormatAsSpecified)
{
    const double kInf = INFINITY;
    // Worked cases: "%.2f" of 0.125 rounds half-even to "0.12", and of 0.375 to "0.38". "%.12f" of
    // 1/3 gives nine computed threes, then zeros. "%f" of 2e9 already switches to exponent form.
    struct Case {
        const char16_t* format;
        Argument arg;
        const char16_t* expected;
    } cases[] = {
        // Integers: width, flags and precision.
        {u"%5d", 42, u"   42"},
        {u"%-5d|", 42, u"42   |"},
        {u"%05d", -42, u"-0042"},
        {u"%+d", 5, u"+5"},
        {u"% d", 5, u" 5"},
        {u"%d", INT_MIN, u"-2147483648"},
        {u"%i", 7, u"7"},
        {u"%u", -1, u"4294967295"},
        {u"%#x", 255, u"0xff"},
        {u"%#x", 0, u"0"},
        {u"%#X", 255, u"0XFF"},
        {u"%#06x", 255, u"0x00ff"},
        {u"%#4x", 255, u"0xff"},
        {u"%#2x", 255, u"0xff"},
        {u"%#6x", 255, u"  0xff"},
        {u"%#o", 8, u"010"},
        {u"%b", 5, u"101"},
        {u"%#b", 5, u"0b101"},
        {u"%X", 255, u"FF"},
        {u"%.0d", 0, u""},
        {u"%.3d", 7, u"007"},
        {u"%-5.3d|", 7, u"007  |"},
        {u"%08.3d", 7, u"     007"},
        {u"%hhd", -1, u"65535"},
        {u"%hd", -1, u"-1"},
        {u"%hu", 70000, u"4464"},
        {u"%ld", -3, u"-3"},
        {u"%lld", LLONG_MIN, u"-9223372036854775808"},
        {u"%llx", static_cast<long long>(0x123456789ABCDEFLL), u"123456789abcdef"},
        {u"%zu", 12345678901LL, u"12345678901"},
        // Characters, strings and plain units.
        {u"%5c", 'x', u"    x"},
        {u"%-3c|", 'x', u"x  |"},
        {u"%c", 0x4E2D, u"\u4E2D"},
        {u"%.2s", u"abc", u"ab"},
        {u"%5s", u"ab", u"   ab"},
        {u"%-4s|", u"ab", u"ab  |"},
        {u"%.0s|", u"abc", u"|"},
        {u"%s", u"\u4E2D\u6587", u"\u4E2D\u6587"},
        {u"%s", static_cast<const char16_t*>(nullptr), u"(null)"},
        {u"%y", Argument(), u"y"},
        {u"100%%", Argument(), u"100%"},
        // Fixed point: half-even on the last decimal, at most 9 decimals computed.
        {u"%f", 1.5, u"1.500000"},
        {u"%.2f", 0.125, u"0.12"},
        {u"%.2f", 0.375, u"0.38"},
        {u"%.0f", 2.5, u"2"},
        {u"%.0f", 3.5, u"4"},
        {u"%.0f", 2.7, u"3"},
        {u"%.1f", 0.95, u"1.0"},
        {u"%.3f", 9.9996, u"10.000"},
        {u"%.12f", 1.0 / 3, u"0.333333333000"},
        {u"%08.2f", -3.14159, u"-0003.14"},
        {u"%+.1f", 2.0, u"+2.0"},
        {u"%-7.1f|", 2.0, u"2.0    |"},
        {u"%f", -0.5, u"-0.500000"},
        {u"%f", 2e9, u"2.000000e+09"},
        // Exponent form.
        {u"%e", 12345.0, u"1.234500e+04"},
        {u"%E", 0.00012, u"1.200000E-04"},
        {u"%e", -2.5, u"-2.500000e+00"},
        {u"%.2e", 1e100, u"1.00e+100"},
        {u"%e", 1e10, u"1.000000e+10"},
        {u"%f", 1e16, u"1.000000e+16"},
        {u"%.1e", 9.96, u"1.0e+01"},
        {u"%e", 0.0, u"0.000000e+00"},
        {u"%12.2e|", 1500.0, u"    1.50e+03|"},
        {u"%-12.2e|", 1500.0, u"1.50e+03    |"},
        {u"%g", 1.5, u"1.50000"},
        {u"%g", 1e7, u"1.000000e+07"},
        {u"%.3g", 1e7, u"1.00e+07"},
        {u"%G", 1e-5, u"1.000000E-05"},
        {u"%g", 0.001, u"0.00100000"},
        // Special values are never zero-padded.
        {u"%f", NAN, u"nan"},
        {u"%f", -kInf, u"-inf"},
        {u"%+f", kInf, u"+inf"},
        {u"%8f", kInf, u"     inf"},
        {u"%-5f|", kInf, u"inf  |"},
        {u"%08f", NAN, u"nan"},
        {u"%e", kInf, u"inf"},
    };
    // For each case the format is traced, so a failing case names itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.format));
        EXPECT_EQ(Narrow(Print(c.format, c.arg)), Narrow(c.expected));
    }
}

TEST(Char16Printf, StarTakesWidthAndPrecisionFromArguments)
{
    char16_t out[32];
    // A negative width from * means left-justify: -4 pads 7 to "7   ".
    snprintf_char16(out, 32, u"%*d|", -4, 7);
    EXPECT_EQ(std::u16string(out), u"7   |");
    snprintf_char16(out, 32, u"%*.*f", 8, 2, 3.14159);
    EXPECT_EQ(std::u16string(out), u"    3.14");
    snprintf_char16(out, 32, u"%.*s", 2, u"abc");
    EXPECT_EQ(std::u16string(out), u"ab");
    // A negative precision counts as 0, and "%.0d" of zero prints no digits.
    snprintf_char16(out, 32, u"%.*d", -3, 0);
    EXPECT_EQ(std::u16string(out), u"") << "a negative precision counts as 0";
}

TEST(Char16Printf, PointerPrintsSixteenUpperCaseDigits)
{
    char16_t out[32];
    // Sixteen digits, zero-padded: 0xABCDEF gives ten zeros and then "ABCDEF". The call returns
    // 16.
    EXPECT_EQ(snprintf_char16(out, 32, u"%p", reinterpret_cast<void*>(0xABCDEFull)), 16);
    EXPECT_EQ(std::u16string(out), u"0000000000ABCDEF");
}

TEST(Char16Printf, OutputBeyondTheBufferIsCountedNotWritten)
{
    // The '#' fill shows which units a call writes. Size 4 takes "abc" and a terminator at index
    // 3, index 4 stays '#', and the return still counts all six units.
    char16_t out[8] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#', u'#'};
    EXPECT_EQ(snprintf_char16(out, 4, u"abcdef"), 6);
    EXPECT_EQ(std::u16string(out, 5), std::u16string(u"abc\0#", 5));
    // A null buffer writes nothing and only counts: "ab=1234" is seven units.
    EXPECT_EQ(snprintf_char16(nullptr, 100, u"%s=%d", u"ab", 1234), 7);
    // Size 0 writes nothing, so out[0] keeps the 'a' from the earlier call. Size 1 writes only the
    // terminator.
    EXPECT_EQ(snprintf_char16(out, 0, u"xyz"), 3);
    EXPECT_EQ(out[0], u'a') << "a size of 0 writes nothing";
    EXPECT_EQ(snprintf_char16(out, 1, u"xyz"), 3);
    EXPECT_EQ(out[0], 0);
}

// Padding past the buffer used to be produced a unit at a time: a width of 2^31 took 15 s to
// write four units. Units past the end are counted; a count past INT_MAX is -1.
TEST(Char16Printf, HugeWidthsAndPrecisionsAreCountedNotProduced)
{
    // Each case gives the expected return and the first three units written into a 4-unit buffer.
    // Right-justified cases show three spaces, and left-justified ones show the value and then
    // padding.
    const struct {
        const char16_t* format;
        Argument arg;
        int count;
        const char16_t* written;
    } cases[] = {
        {u"%2147483647d", 1, INT_MAX, u"   "},
        {u"%-2147483647d", 1, INT_MAX, u"1  "},
        {u"%2147483647c", int(u'x'), INT_MAX, u"   "},
        {u"%-2147483647s", u"ab", INT_MAX, u"ab "},
        {u"%-2147483647e", 1.0, INT_MAX, u"1.0"},
        {u"%2147483647d%2147483647d", Argument(), -1, u"   "},
        {u"%4294967295d", 1, -1, u"   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.format));
        char16_t out[4] = {u'#', u'#', u'#', u'#'};
        int n = 0;
        switch (c.arg.kind) {
        case Argument::kInt: n = snprintf_char16(out, 4, c.format, int(c.arg.integer)); break;
        case Argument::kDouble: n = snprintf_char16(out, 4, c.format, c.arg.real); break;
        case Argument::kText: n = snprintf_char16(out, 4, c.format, c.arg.text); break;
        // This branch is the two-conversion case, given two ints. Each width alone is INT_MAX, so
        // their sum overflows and the call returns -1.
        default: n = snprintf_char16(out, 4, c.format, 1, 2); break;
        }
        EXPECT_EQ(n, c.count);
        EXPECT_EQ(Narrow(out), Narrow(c.written));
    }
    // Decimals past the ninth are zeros only as far as a number's room reaches.
    EXPECT_EQ(Print(u"%.2147483647f", 1.5), Print(u"%.41f", 1.5));
    // A null buffer with size 0 still returns the full count.
    EXPECT_EQ(snprintf_char16(nullptr, 0, u"%2147483647s", u"a"), INT_MAX);
}

TEST(Char16Printf, ConversionCutOffByTheEndPrintsNothing)
{
    char16_t out[16];
    // A '%' at the end of the format prints nothing, so only "ab" is counted.
    EXPECT_EQ(snprintf_char16(out, 16, u"ab%"), 2);
    EXPECT_EQ(std::u16string(out), u"ab");
    // Flags, width, precision and a length run into the end of the format without a conversion
    // letter, so nothing after "x" prints.
    EXPECT_EQ(snprintf_char16(out, 16, u"x%-08.3l"), 1);
    EXPECT_EQ(std::u16string(out), u"x");
}

// A null format used to be read through.
TEST(Char16Printf, NullFormatReturnsMinusOneAndWritesNothing)
{
    char16_t out[4] = {u'#', u'#', u'#', u'#'};
    // A null format returns -1 before anything is written, so out[0] keeps its '#'.
    EXPECT_EQ(snprintf_char16(out, 4, nullptr), -1);
    EXPECT_EQ(out[0], u'#');
    // The callback fails the test if it is ever called, which shows a null format produces no
    // unit.
    EXPECT_EQ(fctprintf_char16([](char16_t, void*) { ADD_FAILURE(); }, nullptr, nullptr), -1);
}

TEST(Char16Printf, CallbackGetsEveryCharacterButTheTerminator)
{
    std::vector<char16_t> seen;
    // The callback gets one unit at a time through the void* it is given. The terminator never
    // arrives, so five units come back: one CJK unit, ':', and "007".
    int n = fctprintf_char16([](char16_t c, void* arg) { static_cast<std::vector<char16_t>*>(arg)->push_back(c); },
                             &seen, u"%s:%03d", u"\u4E2D", 7);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(std::u16string(seen.begin(), seen.end()), u"\u4E2D:007");
}

namespace {

// Wraps the va_list entry point in a variadic one so the test can call it like printf.
int WriteToStream(FILE* stream, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = vfwprintf_char16(stream, format, args);
    va_end(args);
    return n;
}

}  // namespace

TEST(Char16Printf, StreamReceivesUnitsInMemoryOrder)
{
    // Raw char16_t units go to the file in memory order. The return counts units, not bytes, so
    // fread of char16_t items gets back exactly three.
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(WriteToStream(file, u"%c=%d", 0x4E2D, 5), 3);
    std::rewind(file);
    char16_t units[4] = {};
    EXPECT_EQ(std::fread(units, sizeof(char16_t), 4, file), 3u);
    std::fclose(file);
    EXPECT_EQ(std::u16string(units, 3), u"\u4E2D=5");
    // A null stream writes nothing but still returns the length, three for "123".
    EXPECT_EQ(WriteToStream(nullptr, u"%d", 123), 3) << "a null stream only counts";
}
