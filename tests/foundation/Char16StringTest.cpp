/*
 * Checks the char16_t string helpers: ordering and ASCII-only case-insensitive comparison, unit
 * and substring search, number parsing from the ASCII prefix, the scanner, and counting characters
 * by their leading UTF-8 byte or UTF-16 unit. Most tests run a case table in a loop, with
 * SCOPED_TRACE naming the failing row. Where a bounded and an unbounded function share a table,
 * the unbounded one is checked only on rows whose count is SIZE_MAX. Search results go through
 * OffsetOf so that a null result shows as -1.
 */
#include "foundation/Char16String.h"

#include "support/ScopedCommaLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Offset of a found position, -1 for null.
template <typename Char>
long OffsetOf(const Char* found, const Char* text)
{
    return found != nullptr ? static_cast<long>(found - text) : -1;
}

}  // namespace

TEST(Char16String, OrderingComparisonsReturnTheDifferenceModulo65536)
{
    // A count of SIZE_MAX means no limit and marks the rows where the unbounded function must
    // agree.
    const size_t kAll = SIZE_MAX;
    struct Case {
        const char16_t* a;
        const char16_t* b;
        size_t count;
        int expected;
    } cases[] = {
        {u"a", u"b", kAll, 65535},
        {u"b", u"a", kAll, 1},
        {u"ab", u"a", kAll, 98},
        {u"a", u"\uFFFF", kAll, 98},
        {u"same", u"same", kAll, 0},
        {u"", u"", kAll, 0},
        {u"abcX", u"abcY", 3, 0},
        {u"abcX", u"abcY", 4, 65535},
        {u"x", u"y", 0, 0},
        {u"ab", u"ab", 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::u16string(c.a).size() << " units vs " << std::u16string(c.b).size()
                                          << ", count " << c.count);
        // The result is the difference of the first unequal units modulo 65536, so it is never
        // negative. 'a' minus 'b' is -1, which reads as 65535. 'a' against U+FFFF gives 97 - 65535
        // = -65438, which wraps to 98. A shorter text compares its terminator, so "ab" against "a"
        // gives 'b' - 0 = 98.
        EXPECT_EQ(wcsncmp_char16(c.a, c.b, c.count), c.expected);
        if (c.count == kAll) {
            EXPECT_EQ(wcscmp_char16(c.a, c.b), c.expected);
        }
    }
}

TEST(Char16String, CaseInsensitiveComparisonFoldsAsciiLettersOnly)
{
    const size_t kAll = SIZE_MAX;
    struct Case {
        const char* name;
        const char16_t* a;
        const char16_t* b;
        size_t count;
        int expected;
    } cases[] = {
        {"differs after folding", u"ABC", u"abd", kAll, -1},
        {"equal after folding", u"abc", u"ABC", kAll, 0},
        {"count limits", u"abcX", u"ABCy", 3, 0},
        {"longer first", u"ab", u"a", kAll, 'b'},
        {"shorter first", u"A", u"ab", kAll, -'b'},
        {"raw difference when one is not a letter", u"[", u"a", kAll, '[' - 'a'},
        {"Latin-1 letters stay apart", u"\u00C9", u"\u00E9", kAll, 0xC9 - 0xE9},
        {"units above 255 are not lowered", u"\u0100", u"\u0101", kAll, -1},
        {"count 0", u"a", u"b", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unlike the ordering functions, this difference is signed: "A" against "ab" gives -98.
        // Only ASCII letters fold, so '[' against 'a' keeps -6, U+00C9 against U+00E9 gives -32,
        // and U+0100 against U+0101 gives -1.
        EXPECT_EQ(wcsnicmp_char16(c.a, c.b, c.count), c.expected);
        if (c.count == kAll) {
            EXPECT_EQ(wcsicmp_char16(c.a, c.b), c.expected);
        }
    }
}

TEST(Char16String, FindsUnitsAndSubstrings)
{
    const char16_t* text = u"a.b.c";
    EXPECT_EQ(OffsetOf(wcschr_char16(text, '.'), text), 1);
    EXPECT_EQ(OffsetOf(wcsrchr_char16(text, '.'), text), 3);
    // Searching for 0 finds the terminator itself at offset 5, in both directions.
    EXPECT_EQ(OffsetOf(wcschr_char16(text, 0), text), 5);
    EXPECT_EQ(OffsetOf(wcsrchr_char16(text, 0), text), 5);
    EXPECT_EQ(OffsetOf(wcschr_char16(text, 0x1002E), text), 1) << "low 16 bits";
    EXPECT_EQ(OffsetOf(wcschr_char16(text, 'x'), text), -1);
    EXPECT_EQ(OffsetOf(wcsrchr_char16(text, 'x'), text), -1);
    EXPECT_EQ(wcslen_char16(text), 5u);

    const char16_t* words = u"tree item tree";
    EXPECT_EQ(OffsetOf(wcsstr_char16(words, u"tree"), words), 0);
    EXPECT_EQ(OffsetOf(wcsstr_char16(words, u"item"), words), 5);
    EXPECT_EQ(OffsetOf(wcsstr_char16(words, u""), words), 0);
    EXPECT_EQ(OffsetOf(wcsstr_char16(words, u"trees"), words), -1);
}

TEST(Char16String, CaseInsensitiveSearchTriesCountStartPositions)
{
    struct Case {
        const char* text;
        const char* sub;
        int count;
        long expected;
    } cases[] = {
        {"font: BOLD", "bold", -1, 6},
        {"font: BOLD", "bold", 0, 6},
        {"font: BOLD", "bold", 3, -1},
        {"font: BOLD", "bold", 6, -1},
        {"font: BOLD", "bold", 7, 6},
        {"font: BOLD", "bold", 100, 6},
        {"Italic", "ITALIC", 1, 0},
        {"bol", "bold", -1, -1},
        {"", "x", -1, -1},
        {"", "", -1, 0},
        {"xml", "", 2, 0},
        {"caf\xC3\x89", "\xC3\xA9", -1, -1},  // bytes of 128 or more match only themselves
        {"caf\xC3\xA9", "\xC3\xA9", -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " / " << c.sub << " / " << c.count);
        // count bounds the start positions tried to 0 through count - 1, while -1 and 0 try every
        // position. The match at 6 therefore needs count 7, and counts 3 and 6 find nothing.
        EXPECT_EQ(OffsetOf(stristr(c.text, c.sub, c.count), c.text), c.expected);
        std::u16string text(c.text, c.text + std::string(c.text).size());
        std::u16string sub(c.sub, c.sub + std::string(c.sub).size());
        // Widening a negative char can give a unit such as 0xFFC3; truncating through unsigned
        // char yields units 0 to 255, so the wide search sees the same values as the byte search.
        for (char16_t& u : text)
            u = static_cast<unsigned char>(u);
        for (char16_t& u : sub)
            u = static_cast<unsigned char>(u);
        EXPECT_EQ(OffsetOf(wcsistr(text.c_str(), sub.c_str(), c.count), text.c_str()), c.expected);
    }
    const char16_t* greek = u"\u03A3\u03C3";
    EXPECT_EQ(OffsetOf(wcsistr(greek, u"\u03C3", -1), greek), 1) << "only ASCII letters fold";
}

TEST(Char16String, NumbersParseFromTheAsciiPrefix)
{
    struct Case {
        const char16_t* text;
        int base;  // -1: wcstod_char16
        double expected;
        long end;
    } cases[] = {
        {u"3.5e2px", -1, 350, 5},
        {u"-2x-", -1, -2, 2},
        {u"abc", -1, 0, 0},
        {u" 0.25", -1, 0.25, 5},
        {u"1,5", -1, 1, 1},
        {u"7\u4E2D8", -1, 7, 1},
        {u"0x1F", 16, 31, 4},
        {u"0x1F", 0, 31, 4},
        {u"12\u4E2D", 10, 12, 2},
        {u"-017", 0, -15, 4},
        {u"zz", 36, 1295, 2},
        {u"12", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "base " << c.base << ", expected " << c.expected);
        char16_t* end = nullptr;
        // Both parsers skip leading spaces and stop at the first unit that cannot continue the
        // number, including any non-ASCII unit or a comma. Base 0 reads "0x" as hex and a leading
        // 0 as octal, so "-017" is -15. Base 36 reads "zz" as 35 * 36 + 35 = 1295, and base 1
        // parses nothing.
        double value = c.base < 0 ? wcstod_char16(c.text, &end) : static_cast<double>(wcstoll_char16(c.text, &end, c.base));
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(end - c.text, c.end);
    }
    // Overflow clamps to LLONG_MAX instead of wrapping.
    EXPECT_EQ(wcstoll_char16(u"99999999999999999999", nullptr, 10), LLONG_MAX);

    // Only the first 127 units are looked at.
    std::u16string long_number(200, u'1');
    char16_t* end = nullptr;
    wcstod_char16(long_number.c_str(), &end);
    EXPECT_EQ(end - long_number.c_str(), 127);

    // end starts at a sentinel so that an untouched pointer can be told apart from one set to the
    // text.
    char16_t sentinel = 0;
    end = &sentinel;
    EXPECT_EQ(wcstod_char16(u"", &end), 0);
    EXPECT_EQ(wcstoll_char16(nullptr, &end, 10), 0);
    EXPECT_EQ(end, &sentinel) << "end untouched for null or empty text";
}

TEST(Char16String, NumbersIgnoreTheHostLocale)
{
    ScopedCommaLocale comma;
    if (!comma.IsActive())
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    char16_t* end = nullptr;
    // Even with a decimal comma in the host locale, '.' stays the decimal point and ',' ends the
    // number.
    double value = wcstod_char16(u"2.5,7", &end);
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(*end, u',');
}

TEST(Char16String, ScanningAssignsNothing)
{
    int value = 77;
    // The scanner assigns nothing: it returns 0 for valid text and format, and -1 when either is
    // empty or null.
    EXPECT_EQ(swscanf_char16(u"12", u"%d", &value), 0);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(swscanf_char16(u"", u"%d", &value), -1);
    EXPECT_EQ(swscanf_char16(u"12", u"", &value), -1);
    EXPECT_EQ(swscanf_char16(nullptr, u"%d", &value), -1);
    EXPECT_EQ(swscanf_char16(u"12", nullptr, &value), -1);
}

TEST(Char16String, CharactersAreCountedByTheirLeadingUnit)
{
    struct Lead {
        unsigned char byte;
        int length;
    } leads[] = {{0x00, 1}, {0x7F, 1}, {0x80, 1}, {0xBF, 1}, {0xC3, 2}, {0xDF, 2},
                 {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 1}, {0xFF, 1}};
    for (const Lead& l : leads) {
        SCOPED_TRACE(static_cast<int>(l.byte));
        char text[2] = {static_cast<char>(l.byte), 0};
        // Bytes 0x80 to 0xBF and those from 0xF8 up count as one byte; the table checks the two
        // ends of each band.
        EXPECT_EQ(mbclen_utf8(text), l.length);
    }
    for (char16_t unit : {u'a', char16_t(0xD7FF), char16_t(0xE000), char16_t(0xFFFF)})
        EXPECT_EQ(mbclen_utf16(&unit), 1) << unit;
    // Every surrogate, lead or trail, is counted as the first of two units.
    for (char16_t unit : {char16_t(0xD800), char16_t(0xDBFF), char16_t(0xDC00), char16_t(0xDFFF)})
        EXPECT_EQ(mbclen_utf16(&unit), 2) << unit;

    EXPECT_EQ(mbslen_utf8(""), 0);
    EXPECT_EQ(mbslen_utf8("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z"), 5);
    EXPECT_EQ(mbslen_utf8("ab\xE4"), 3) << "a lead cut short by the terminator counts once";
    EXPECT_EQ(mbslen_utf8("\xF0\x9F"), 1);
    EXPECT_EQ(wcsclen_char16(u""), 0);
    // The surrogate pair counts as one character, giving 3 for 4 units, and a lead surrogate cut
    // off by the terminator still counts once.
    EXPECT_EQ(wcsclen_char16(u"a\U0001F600b"), 3);
    const char16_t cut[] = {u'a', 0xD83D, 0};
    EXPECT_EQ(wcsclen_char16(cut), 2);
}
