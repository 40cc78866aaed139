/*
 * Checks the splitting and word-parsing helpers of UtilsString with case tables. These cover
 * splitting on a character set with optional bracket grouping, bracket matching, splitting on a
 * separator string, key:value attribute lists, line splitting under a limit, alignment and
 * pen-style words, and GBK text to pinyin. Each case compares a whole result vector or value, and
 * several functions are also tried on wide text.
 */
#include "foundation/UtilsStringSplit.h"

#include <gtest/gtest.h>

#include "foundation/UtilsStringPinyin.h"

using Parts = std::vector<std::string>;

TEST(UtilsStringSplit, SplitWithCharDropsEmptyPartsAndKeepsGroups)
{
    struct Case {
        const char* text;
        const char* separators;
        int limit, keepGroups;
        Parts expected;
    } cases[] = {
        {",a,,b,", ",", 0, 0, {"a", "b"}},
        {"a,,b,", ",", 1, 0, {"a"}},
        {",a", ",", 1, 0, {}},
        {"a;b|c,d", ";,|", 2, 0, {"a", "b", "c", "d"}},
        {"x", "", 0, 0, {"x"}},
        {"", "", 0, 0, {""}},
        {"", ",", 0, 0, {}},
        {"f(a,b),g", ",", 0, 1, {"f(a,b)", "g"}},
        {"f(a,b),g", ",", 0, 0, {"f(a", "b)", "g"}},
        {"(a,(b,c)),d", ",", 0, 1, {"(a,(b,c))", "d"}},
        {"[a,b],{c,d},<e,f>", ",", 0, 1, {"[a,b]", "{c,d}", "<e,f>"}},
        {"a,(b,c", ",", 0, 1, {"a", "(b,c"}},
        // A separator byte inside a UTF-8 character does not split it: the walk is by character.
        {"\xe4\xb8\xad,\xe6\x96\x87", ",", 0, 0, {"\xe4\xb8\xad", "\xe6\x96\x87"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UtilsString::SplitWithCharA(c.text, c.separators, c.limit, c.keepGroups), c.expected);
    }
    // A null text or a null separator set gives an empty vector.
    EXPECT_TRUE(UtilsString::SplitWithCharA(nullptr, ",").empty());
    EXPECT_TRUE(UtilsString::SplitWithCharA("a", nullptr).empty());
    std::vector<std::u16string> wide = {u"\u4e2d(x;y)", u"z"};
    // In the wide form the leading empty part is dropped and the bracketed part stays whole around
    // its ';'.
    EXPECT_EQ(UtilsString::SplitWithCharW(u";\u4e2d(x;y);z", u";", 0, 1), wide);
}

TEST(UtilsStringSplit, FindNextBracketCountsOnlyItsOwnPair)
{
    const char* text = "(a[)](b))";
    // Only '(' and ')' are counted, so the ']' is ignored and the match is at index 3; starting at
    // index 5, "(b)" closes at index 7.
    EXPECT_EQ(UtilsString::FindNextBracketA(text, '(', ')', 0), text + 3);
    EXPECT_EQ(UtilsString::FindNextBracketA(text + 5, '(', ')', 0), text + 7);
    // Without a matching closer the result is nullptr.
    EXPECT_EQ(UtilsString::FindNextBracketA("(a", '(', ')', 0), nullptr);
    const char16_t* wide = u"<<>>";
    // Nested pairs resolve to the outer closer, index 3 in "<<>>".
    EXPECT_EQ(UtilsString::FindNextBracketW(wide, u'<', u'>', 0), wide + 3);
}

TEST(UtilsStringSplit, SplitWithTextKeepsEmptyParts)
{
    struct Case {
        const char* text;
        const char* separator;
        int limit;
        Parts expected;
    } cases[] = {
        {"a--b----c", "--", 0, {"a", "b", "", "c"}},
        {"a,,b", ",", 0, {"a", "", "b"}},
        {"a,", ",", 0, {"a", ""}},
        {"", ",", 0, {""}},
        {"a,b,c", ",", 2, {"a", "b,c"}},
        {"a,b", "", 0, {"a,b"}},
        // A text ending in part of the separator keeps that end.
        {"x,", ",,", 0, {"x,"}},
        {"a--b-", "--", 0, {"a", "b-"}},
        {"-", "--", 2, {"-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UtilsString::SplitWithTextA(c.text, c.separator, c.limit), c.expected);
    }
    std::vector<std::u16string> wide = {u"a", u"", u"b"};
    EXPECT_EQ(UtilsString::SplitWithTextW(u"a::::b", u"::"), wide);
}

TEST(UtilsStringSplit, SplitAttributeReadsQuotedValues)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* text;
        char separator;
        Pairs expected;
    } cases[] = {
        {"fill:#ff0000; font:'Arial;bold' ;x", ';', {{"fill", "#ff0000"}, {"font", "Arial;bold"}}},
        {"a:1;b;c:", ';', {{"a", "1"}, {"c", ""}}},
        {"  size:2 ,type: dash", ',', {{"size", "2 "}, {"type", " dash"}}},
        {"url:'a:b'", ';', {{"url", "a:b"}}},
        {"", ';', {}},
    };
    // Quoted values lose their quotes and may hold the separator or ':'. An entry without ':' is
    // skipped, and blanks before a key are dropped while blanks inside a value are kept ("2 ", "
    // dash").
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The preset pair shows that SplitAttribute appends to the vector rather than clearing it.
        Pairs out = {{"kept", "first"}};
        UtilsString::SplitAttribute(c.text, out, c.separator);
        Pairs expected = {{"kept", "first"}};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(out, expected);
    }
}

TEST(UtilsStringSplit, ToMulitLinesKeepsNonEmptyLines)
{
    Parts lines;
    // A null text and a zero limit both fail.
    EXPECT_FALSE(UtilsString::ToMulitLinesA(lines, nullptr, 10));
    EXPECT_FALSE(UtilsString::ToMulitLinesA(lines, "a", 0));
    EXPECT_TRUE(UtilsString::ToMulitLinesA(lines, "one\r\n\ntwo\nthree", 100));
    EXPECT_EQ(lines, (Parts{"one", "two", "three"}));
    lines.clear();
    // With a limit of 5, "ab" is kept whole and only the first two characters of "cdef" remain.
    UtilsString::ToMulitLinesA(lines, "ab\ncdef", 5);
    EXPECT_EQ(lines, (Parts{"ab", "cd"}));
}

TEST(UtilsStringSplit, ParseToAlignAppliesWordsInOrder)
{
    struct Case {
        const char* text;
        // Words are applied left to right to the starting flags, so a later word can undo an
        // earlier one ("right;left" ends at 0). Case is ignored, and unknown words or empty pieces
        // leave the flags unchanged.
        unsigned start, expected;
    } cases[] = {
        {"center|vcenter", 0, 0x5},
        {"right;left", 0, 0},
        {"wordbreak", 0x20, 0x2010},
        {"LEFT,Bottom", 0x7, 0x8},
        {"hcenter;top", 0xA, 0x1},
        {"noprefix|endellipsis", 0, 0x8800},
        {"vertical,vertical-china", 0, 0xC00000},
        {"icon-end|icon-layout-vertical", 0, 0x3000000},
        {"unknown;;", 0x12, 0x12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        unsigned flags = c.start;
        UtilsString::ParseToAlign(flags, c.text);
        EXPECT_EQ(flags, c.expected);
    }
}

TEST(UtilsStringSplit, ParserPenTypeReadsStyleWords)
{
    // Case is ignored, and "default", an unknown word or null all give PenSolid.
    EXPECT_EQ(UtilsString::ParserPenType("DASH-DOT"), PenDashDot);
    EXPECT_EQ(UtilsString::ParserPenType("dash-dot-dot"), PenDashDotDot);
    EXPECT_EQ(UtilsString::ParserPenType("Dot"), PenDot);
    EXPECT_EQ(UtilsString::ParserPenType("dash"), PenDash);
    EXPECT_EQ(UtilsString::ParserPenType("default"), PenSolid);
    EXPECT_EQ(UtilsString::ParserPenType("wavy"), PenSolid);
    EXPECT_EQ(UtilsString::ParserPenType(nullptr), PenSolid);
}

// GBK bytes: B0A1 is the first character read "a", B0C5 the first read "ba", B9D8 guan's
// second character, C4C3 the first read "na", D7F9 and level-2 codes fall under "zuo".
TEST(UtilsStringPinyin, SyllablesOfGbkText)
{
    // A byte outside the GBK Chinese range passes through unchanged, as "\xff" does.
    struct Case {
        const char* text;
        unsigned options;
        const char* expected;
    } cases[] = {
        {"\xb0\xa1", 0x1, "a"},
        {"\xb0\xa1\xb0\xc5", 0x1 | 0x8, "a ba"},
        {"\xb0\xa1\xb0\xc5", 0x2, "AB"},
        {"\xb0\xa1\xb0\xc5", 0x1 | 0x2, "ABa"},
        {"\xb0\xa1\xb0\xc5", 0x1 | 0x4, "ABA"},
        {"x\xb9\xd8\xc4\xc3", 0x1 | 0x8, "x guan na"},
        {"\xd7\xf9\xd8\xa1", 0x1, "zuozuo"},
        {"\xa1\xa3z", 0x1, "z"},   // full-width punctuation gives nothing
        {"\xff" "a", 0x1, "\xff" "a"},
        // A lead byte at the end pairs with the terminator, and the walk stops there.
        {"a\xb0", 0x1, "abao"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // out starts as "old" and each row expects it replaced, while the empty text below must
        // leave it untouched.
        std::string out = "old";
        UtilsString::UnicodeToChinaPinyin(c.text, c.options, out);
        EXPECT_EQ(out, c.expected);
    }
    std::string out = "old";
    UtilsString::UnicodeToChinaPinyin("", 1, out);
    EXPECT_EQ(out, "old");
}
