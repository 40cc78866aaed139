/*
 * Checks the numeric text readers of UtilsString against tables of cases. The readers covered are
 * ParserNumericalValue (decimals, percentages, '|' pairs, # colours and 0x/0b/0o integers),
 * ParserToDouble with and without expression evaluation, ParserToInt per base, ParseCsvDoubles,
 * ToNums and the IsInteger/IsDecimalFormate classifiers. Most tables run through both the narrow
 * and the wide form of a function, with Widen building the wide text, so the two forms are held to
 * the same results. NumericalValueList is tested for separator handling, bounds-checked reads,
 * copying of inline versus caller-owned storage and conversion to RECT. A last test repeats some
 * parses under a decimal-comma locale.
 */
#include "foundation/UtilsStringNumeric.h"

#include "support/ScopedCommaLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace UtilsString;

namespace {

// Widens byte by byte, casting through unsigned char so a byte of 0x80 or more becomes a code unit
// of the same value instead of a sign-extended one; for the ASCII tables in this file the wide
// text keeps the narrow offsets.
std::u16string Widen(const char* text)
{
    std::u16string wide;
    for (const char* p = text; *p; ++p)
        wide += static_cast<char16_t>(static_cast<unsigned char>(*p));
    return wide;
}

}  // namespace

TEST(UtilsStringNumeric, ParserNumericalValueReadsEveryForm)
{
    // mode is 1 in the rows where a % was taken as a percentage, with the value divided by 100
    // ("50%" gives 0.5), and 0 otherwise.
    struct Case {
        const char* text;
        bool ok;
        double value;
        int mode;
        int endOffset;  // where the reported end position lies
    };
    // A comma stops the number ("12,5" gives 12 at offset 2), while blanks between the parts are
    // skipped ("1. 5" reads 1.5 and "1 e 5" reads 100000); a six-digit colour comes out with its
    // byte order reversed ("#ff8000" gives 0x0080FF).
    const Case cases[] = {
        {" -12.5e1%", true, -1.25, 1, 9},
        {"50%", true, 0.5, 1, 3},
        {"1.5e2", true, 150, 0, 5},
        {"+7", true, 7, 0, 2},
        {"12,5", true, 12, 0, 2},
        {".5", true, 0.5, 0, 2},
        {"1. 5", true, 1.5, 0, 4},
        {"1.", true, 1, 0, 2},
        {"1.%", true, 0.01, 1, 3},
        {".%", true, 0, 1, 2},
        {"%", true, 0, 1, 1},
        {"1 %", true, 0.01, 1, 3},
        {"1 e 5", true, 100000, 0, 5},
        {"1e", true, 1, 0, 1},
        {"1e+", true, 1, 0, 1},
        {"1 x", true, 1, 0, 1},
        {"2|3", true, 2, 0, 3},
        {"2|3%", true, 2, 0, 4},
        {"2e3 %", true, 20, 1, 5},
        {"e5", true, 0, 0, 2},
        {"#ff8000", true, 0x0080FF, 0, 7},
        {"# ff", true, 0xFF0000, 0, 4},
        {"#80FF0000", true, 0x800000FF, 0, 9},
        {"#F00", true, 0xF00, 0, 4},
        {"#123456789A", true, 0xFFFFFFFF, 0, 11},
        {"0x 1F", true, 31, 0, 5},
        {"0XfF", true, 255, 0, 4},
        {"0b101", true, 5, 0, 5},
        {"0o17", true, 15, 0, 4},
        {"0o", true, 0, 0, 2},
        {"0b2", true, 0, 0, 1},
        {"0x", true, 0, 0, 1},
        {"-0x1F", true, 0, 0, 2},
        {"012", true, 12, 0, 3},
        {"#xyz", false, 0, 0, 1},
        {"abc", false, 0, 0, 1},
        {"-.5", false, 0, 0, 1},
        {".", false, 0, 0, 1},
        {"  ,5", false, 0, 0, 2},
        {" \r\n", false, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting at -99 makes an unwritten output visible, since on success both outputs must be
        // overwritten to match the row.
        double value = -99;
        int mode = -99;
        const char* end = nullptr;
        EXPECT_EQ(ParserNumericalValueA(c.text, nullptr, &end, value, mode), c.ok);
        // The end position is compared for failing rows too, so "  ,5" must stop at 2 and " \r\n"
        // at 3.
        EXPECT_EQ(end - c.text, c.endOffset);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value);
            EXPECT_EQ(mode, c.mode);
        }
        std::u16string wide = Widen(c.text);
        double wideValue = -99;
        int wideMode = -99;
        const char16_t* wideEnd = nullptr;
        EXPECT_EQ(ParserNumericalValueW(wide.c_str(), nullptr, &wideEnd, wideValue, wideMode), c.ok);
        EXPECT_EQ(wideEnd - wide.c_str(), c.endOffset);
        if (c.ok) {
            // The wide value is checked for exact equality with the narrow one, not with the
            // table, so both forms must round the same way.
            EXPECT_EQ(wideValue, value);
        }
    }
}

TEST(UtilsStringNumeric, ParserNumericalValueStopsAtTheGivenEnd)
{
    const char* text = "123%";
    double value = 0;
    int mode = 0;
    const char* end = nullptr;
    // The end argument bounds the read, so "123%" cut after two characters gives 12 with mode 0
    // and never sees the %.
    ASSERT_TRUE(ParserNumericalValue(text, text + 2, &end, value, mode));
    EXPECT_EQ(value, 12);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(end, text + 2);
    value = 5;
    // An end equal to the start counts as empty input and fails, just as a null text does.
    EXPECT_FALSE(ParserNumericalValueA(text, text, &end, value, mode));
    EXPECT_FALSE(ParserNumericalValueA(nullptr, nullptr, &end, value, mode));
    EXPECT_EQ(value, 5);  // an empty text sets nothing
    // The output end pointer may be null when the stop position is not wanted.
    EXPECT_TRUE(ParserNumericalValueA("1e5", nullptr, nullptr, value, mode));
}

TEST(UtilsStringNumeric, ParserToDoubleEvaluatesOnlyExpressions)
{
    struct Case {
        const char* text;
        bool evaluate;
        double expected;
    };
    // With evaluate false only a leading number is read, so "2*3" gives 2, " 0x10" gives 16 and
    // "1,5" gives 1; with evaluate true a lone "-" or an empty text gives 0.
    const Case cases[] = {
        {"-2*3", true, -6},
        {"(1+2)*3", true, 9},
        {"-5", true, -5},
        {"1 + 2", true, 1},  // the calculator completes the line "1" before the blank
        {"1++2", true, 1},   // the calculator fails: strtod reads the start
        {"1.5e2", true, 150},
        {"-", true, 0},
        {"", true, 0},
        {"2*3", false, 2},
        {" 0x10", false, 16},
        {"1,5", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Whatever is written to stderr while a row is parsed is captured and thrown away, which
        // keeps it out of the test log.
        testing::internal::CaptureStderr();
        EXPECT_DOUBLE_EQ(ParserToDoubleA(c.text, c.evaluate), c.expected);
        EXPECT_DOUBLE_EQ(ParserToDoubleW(Widen(c.text).c_str(), c.evaluate), c.expected);
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(ParserToDoubleA(nullptr, true), 0);
    EXPECT_EQ(ParserToDoubleW(nullptr, true), 0);
    // Only the first 63 wide characters are read.
    std::u16string longWide = std::u16string(62, u'0') + u"12";
    // The input is 62 zeros followed by "12", and the 63-character cut keeps the zeros and the "1"
    // only, so the result is 1 rather than 12.
    EXPECT_EQ(ParserToDoubleW(longWide.c_str(), false), 1);
}

TEST(UtilsStringNumeric, ParserToIntReadsDigitsOfTheBase)
{
    struct Case {
        const char* text;
        int base;
        int expected;
    };
    // A '-' is accepted after leading whitespace but "+5" gives 0, a digit outside the base stops
    // the read ("19" in base 8 gives 1), no 0x prefix is skipped, and bases 0 and -4 read "42" as
    // decimal.
    const Case cases[] = {
        {"  -101", 2, -5},
        {"  -101", 3, 0},
        {"ff", 16, 255},
        {"FFz", 16, 255},
        {"17", 8, 15},
        {"19", 8, 1},
        {"\r\n42", 10, 42},
        {"42", 0, 42},
        {"42", -4, 42},
        {"+5", 10, 0},
        {"0x10", 16, 0},
        {"12.9", 10, 12},
        {"4294967297", 10, 1},  // wraps as a 32-bit number
        {"-2147483648", 10, -2147483647 - 1},
        {"", 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " base " + std::to_string(c.base));
        EXPECT_EQ(ParserToIntA(c.text, c.base), c.expected);
        EXPECT_EQ(ParserToIntW(Widen(c.text).c_str(), c.base), c.expected);
    }
    // A null text yields 0 in both forms.
    EXPECT_EQ(ParserToInt(nullptr, 10), 0);
    EXPECT_EQ(ParserToIntW(nullptr, 10), 0);
}

TEST(UtilsStringNumeric, ParseCsvDoublesReadsExactlyCount)
{
    struct Case {
        const char* text;
        int count;
        bool ok;
        std::vector<double> values;
        int endOffset;
    };
    // Success requires all count values to be read, and on failure the values read so far stay in
    // the array; empty fields between commas are skipped, and a blank also separates ("1 2,3 4"
    // with count 2 stops at offset 3).
    const Case cases[] = {
        {"1, 2 ,3", 3, true, {1, 2, 3}, 7},
        {"1, 2 ,3", 4, false, {1, 2, 3}, 7},
        {"1 2,3 4", 2, true, {1, 2}, 3},
        {",,1.5e1,,-2", 2, true, {15, -2}, 11},
        {"1, x, 3", 3, false, {1}, 3},
        {"", 1, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " count " + std::to_string(c.count));
        // The array is zero-filled with room for four values, the largest count in the table, and
        // only the expected prefix is compared.
        double values[4] = {};
        const char* end = nullptr;
        EXPECT_EQ(ParseCsvDoubles(c.text, values, c.count, &end), c.ok);
        EXPECT_EQ(end - c.text, c.endOffset);
        EXPECT_EQ(std::vector<double>(values, values + c.values.size()), c.values);
    }
    double unused;
    // A null text fails, and the end pointer may be null.
    EXPECT_FALSE(ParseCsvDoubles(nullptr, &unused, 1, nullptr));
}

TEST(UtilsStringNumeric, SkipSpaceOrCharStopsAtTheTerminator)
{
    const char* text = " ,\t,x";
    const char* p = text;
    // Blanks and commas are skipped in any mix, so the pointer stops at 'x', offset 4.
    SkipSpaceOrChar(p, ',');
    EXPECT_EQ(p, text + 4);
    const char* blank = "  ";
    p = blank;
    // With '\0' as the character to skip, the walk must still stop at the terminator instead of
    // running past it.
    SkipSpaceOrChar(p, '\0');
    EXPECT_EQ(p, blank + 2);
}

TEST(UtilsStringNumeric, ToNumsAddsZeroForWhatIsNoNumber)
{
    struct Case {
        const char* text;
        std::vector<double> expected;
    };
    // ToNums adds a 0 for each piece that is not a number, so "1,2" yields 1, 0, 2, while
    // blank-separated numbers yield only themselves; an empty text succeeds with no output, and
    // only a null text fails.
    const Case cases[] = {
        {"1 2", {1, 2}},
        {"1,2", {1, 0, 2}},
        {" -1.5e1\t3 ", {-15, 3}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<double> out;
        EXPECT_TRUE(ToNumsA(out, c.text));
        EXPECT_EQ(out, c.expected);
    }
    std::vector<double> out;
    EXPECT_FALSE(ToNumsA(out, nullptr));
}

TEST(UtilsStringNumeric, IsIntegerAndIsDecimalFormate)
{
    struct Case {
        const char* text;
        int length;
        int integer;
        int decimal;
    };
    // A length of -1 reads to the terminator, and a text that ends before a positive length fails
    // IsInteger but not IsDecimalFormate ("12" with 5). IsDecimalFormate also accepts a lone sign,
    // empty text and a trailing '.', 'e' or 'e+'. It rejects a leading '.' or 'e', a second '.', a
    // '.' after the exponent, a double sign and a trailing blank.
    const Case cases[] = {
        {"-123", -1, 1, 1},
        {"+", -1, 0, 1},
        {"-", -1, 0, 1},
        {"12a", 2, 1, 1},
        {"12a", -1, 0, 0},
        {"12", 5, 0, 1},  // the text ends before the length
        {"+12", 2, 1, 1},
        {"", -1, 0, 1},
        {"12", 0, 0, 0},
        {"1.5e-3", -1, 0, 1},
        {"1.5E+3", -1, 0, 1},
        {"1.", -1, 0, 1},
        {"1e", -1, 0, 1},
        {"1e+", -1, 0, 1},
        {"1.5.3", -1, 0, 0},
        {"e5", -1, 0, 0},
        {".5", -1, 0, 0},
        {"1e5.0", -1, 0, 0},
        {"1e5e", -1, 0, 0},
        {"+-1", -1, 0, 0},
        {"1 ", -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " length " + std::to_string(c.length));
        std::u16string wide = Widen(c.text);
        EXPECT_EQ(IsIntegerA(c.text, c.length), c.integer);
        EXPECT_EQ(IsIntegerW(wide.c_str(), c.length), c.integer);
        EXPECT_EQ(IsDecimalFormateA(c.text, c.length), c.decimal);
        EXPECT_EQ(IsDecimalFormateW(wide.c_str(), c.length), c.decimal);
    }
    EXPECT_EQ(IsInteger(nullptr, -1), 0);
    EXPECT_EQ(IsDecimalFormate(nullptr, -1), 0);
}

TEST(UtilsStringNumeric, ValueListReadsSeparatedValues)
{
    struct Case {
        const char* text;
        int fraction;
        std::vector<double> values;
        std::vector<unsigned> modes;
    };
    // With fraction 1 a percentage is divided by 100 ("20%" becomes 0.2), with 0 it stays 20, and
    // mode 1 marks it either way. Three separators in a row add one zero entry but two add none,
    // blanks separate like the listed characters, and nine values keep only the first eight.
    const Case cases[] = {
        {"10,20%,30", 0, {10, 20, 30}, {0, 1, 0}},
        {"10,20%,30", 1, {10, 0.2, 30}, {0, 1, 0}},
        {"1,,,2", 1, {1, 0, 2}, {0, 0, 0}},
        {"1,,2", 1, {1, 2}, {0, 0}},
        {"1;;;2|#ff0000", 1, {1, 0, 2, 0xFF}, {0, 0, 0, 0}},
        {" 4 5\t6", 1, {4, 5, 6}, {0, 0, 0}},
        {"1,2,3,4,5,6,7,8,9", 1, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"x,y", 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NumericalValueList narrow(c.fraction);
        narrow.ParseText(c.text, ",;|");
        NumericalValueList wide(c.fraction);
        wide.ParseTextW(Widen(c.text).c_str(), u",;|");
        for (const NumericalValueList* list : {&narrow, &wide}) {
            ASSERT_EQ(list->count, static_cast<int>(c.values.size()));
            for (int i = 0; i < list->count; ++i) {
                EXPECT_DOUBLE_EQ((*list)[i], c.values[i]);
                EXPECT_EQ(list->ValueMode(i), c.modes[i]);
            }
            // An index outside 0..count-1 reads 0 for both the value and the mode.
            EXPECT_EQ((*list)[-1], 0);
            EXPECT_EQ((*list)[list->count], 0);
            EXPECT_EQ(list->ValueMode(list->count), 0u);
        }
    }
}

TEST(UtilsStringNumeric, ValueListWithoutTextKeepsItsEntries)
{
    NumericalValueList list;
    list.ParseTextA("1,2", ",");
    // Empty or null text, and a null separator set, leave the earlier parse untouched.
    list.ParseTextA("", ",");
    list.ParseTextA(nullptr, ",");
    list.ParseTextA("3", nullptr);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list[1], 2);
}

TEST(UtilsStringNumeric, ValueListOverCallerArrayRespectsItsCapacity)
{
    NumericalValue storage[3] = {};
    // The list writes into storage with a capacity of 2, so the third value is dropped and
    // storage[2] keeps its zero.
    NumericalValueList list(storage, 2, 0);
    list.ParseTextA("5,6,7", ",");
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(storage[1].value, 6);
    EXPECT_EQ(storage[2].value, 0);
    // Only two entries exist: the rest of the rectangle reads 0.
    RECT r = list.ToRect();
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 6);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);
}

TEST(UtilsStringNumeric, ValueListCopiesOwnInlineEntriesAndShareCallerArrays)
{
    NumericalValueList source;
    source.ParseTextA("1,2,3", ",");
    // Copying a list that holds its own entries gives the copy its own inline entries (values
    // points at entries), so scaling the source afterwards does not reach the copies.
    NumericalValueList copy(source);
    NumericalValueList assigned;
    assigned = source;
    source.Multiplication(10);
    for (const NumericalValueList* list : {&copy, &assigned}) {
        EXPECT_EQ(list->count, 3);
        EXPECT_EQ((*list)[2], 3);
        EXPECT_EQ(list->values, list->entries);
    }
    EXPECT_EQ(source[2], 30);

    NumericalValue storage[4] = {};
    NumericalValueList external(storage, 4, 1);
    external.ParseTextA("1,2", ",");
    // Copying a list built over a caller array shares that array, so shared.values is storage and
    // doubling external shows in shared as 2*2 = 4.
    NumericalValueList shared(external);
    external.Multiplication(2);
    EXPECT_EQ(shared.values, storage);
    EXPECT_EQ(shared[1], 4);
}

TEST(UtilsStringNumeric, ValueListToRectTruncatesTheFirstFour)
{
    NumericalValueList list;
    // Conversion to RECT truncates toward zero, so 1.9 gives 1 and -2.9 gives -2, and only the
    // first four of the five values are used.
    list.ParseTextA("1.9,-2.9,3,4,5", ",");
    RECT r = list.ToRect();
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, -2);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 4);
    // A later, shorter parse leaves the older entries beyond count in place.
    list.ParseTextA("7", ",");
    r = list.ToRect();
    EXPECT_EQ(r.left, 7);
    EXPECT_EQ(r.top, -2);
    // Values beyond the int range saturate, so 1e12 gives 2147483647 and -1e12 gives the int
    // minimum.
    list.ParseTextA("1e12,-1e12", ",");
    r = list.ToRect();
    EXPECT_EQ(r.left, 2147483647);
    EXPECT_EQ(r.top, -2147483647 - 1);
}

TEST(UtilsStringNumeric, NumbersIgnoreTheHostLocale)
{
    // When IsActive is true a decimal-comma locale is active for this scope, and all three readers
    // must still take '.' as the decimal point.
    ScopedCommaLocale comma;
    if (!comma.IsActive())
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    double value = 0;
    int mode = 0;
    bool parsed = ParserNumericalValueA("2.5%", nullptr, nullptr, value, mode);
    double plain = ParserToDoubleA("1.5", false);
    double evaluated = ParserToDoubleA("1.5*2", true);
    EXPECT_TRUE(parsed);
    EXPECT_DOUBLE_EQ(value, 0.025);
    EXPECT_EQ(plain, 1.5);
    EXPECT_EQ(evaluated, 3);
}
