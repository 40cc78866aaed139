/*
 * Tests the code-page conversions between narrow and wide text and the IsASCIIText family. Pure
 * ASCII input is handled without the platform converter, which the cases prove by using a code
 * page that the converter rejects. Other input goes through the win32 converter, so those cases
 * use UTF-8 and GBK. Each case fills the output with '#' first, so only the characters the call
 * reports are compared.
 */
#include "foundation/UtilsStringCodePage.h"

#include "win32/WinCodePage.h"

#include <gtest/gtest.h>

#include <string>

using namespace UtilsString;

// Code page 1252 is unknown to the platform converter: a result other than 0 for it shows
// the ASCII path answered without the platform.
const UINT kUnknownCodePage = 1252;

TEST(UtilsStringCodePage, MultiByteToWideCharCases)
{
    struct Case {
        const char* name;
        UINT codePage;
        const char* text;
        int length;
        bool withBuffer;
        int capacity;
        int expected;
        std::u16string out;
    };
    // A null buffer asks for the size. For ASCII text the size is the character count, but for
    // other text it also counts the terminator. ASCII text is cut to the capacity and returns it,
    // while non-ASCII text that does not fit returns 0.
    const Case cases[] = {
        {"ascii size needs no platform", kUnknownCodePage, "abc", -1, false, 0, 3, u""},
        {"ascii widened with a zero after", kUnknownCodePage, "abc", -1, true, 8, 3, u"abc"},
        {"ascii cut at the capacity", kUnknownCodePage, "abcdef", 6, true, 2, 2, u"ab"},
        {"ascii length counts", kUnknownCodePage, "abcdef", 4, true, 8, 4, u"abcd"},
        {"non-ascii size query counts the terminator", CP_UTF8, "\xC3\xA9", -1, false, 0, 2, u""},
        {"non-ascii converted by the platform", CP_UTF8, "a\xC3\xA9", 3, true, 8, 2, u"a\u00E9"},
        {"non-ascii too long for the buffer", CP_UTF8, "a\xC3\xA9z", 4, true, 1, 0, u""},
        {"non-ascii in an unknown code page", kUnknownCodePage, "\xC3\xA9", -1, true, 8, 0, u""},
        {"non-ascii past the length is not looked at", kUnknownCodePage, "ab\xC3\xA9", 2, true, 8, 2, u"ab"},
        {"gbk", CP_GBK, "\xD6\xD0", 2, true, 8, 1, u"\u4E2D"},
        {"null text", CP_UTF8, nullptr, -1, true, 8, 0, u""},
        {"empty text", CP_UTF8, "", -1, true, 8, 0, u""},
        {"length zero", CP_UTF8, "abc", 0, true, 8, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char16_t out[9];
        std::fill(std::begin(out), std::end(out), u'#');
        int n = ConverterMultiByteToWideChar(c.codePage, c.text, c.length, c.withBuffer ? out : nullptr, c.capacity);
        EXPECT_EQ(n, c.expected);
        // n counts the characters written, without the terminator.
        if (c.withBuffer && n > 0) {
            EXPECT_EQ(std::u16string(out, n), c.out);
        }
    }
}

TEST(UtilsStringCodePage, AsciiCopiesEndWithAZero)
{
    char16_t wide[4] = {u'#', u'#', u'#', u'#'};
    // Two characters are copied and a zero lands at index 2, just after them.
    ASSERT_EQ(ConverterMultiByteToWideChar(CP_UTF8, "abc", 3, wide, 2), 2);
    EXPECT_EQ(wide[2], 0);
    char narrow[4] = {'#', '#', '#', '#'};
    ASSERT_EQ(ConverterWideCharToMultiByte(CP_UTF8, u"abc", -1, narrow, 2), 2);
    EXPECT_EQ(narrow[2], 0);
}

TEST(UtilsStringCodePage, WideCharToMultiByteCases)
{
    struct Case {
        const char* name;
        UINT codePage;
        const char16_t* text;
        int length;
        bool withBuffer;
        int capacity;
        int expected;
        std::string out;
    };
    // Going from wide to narrow, the ASCII size query returns the full length 6 and ignores the
    // capacity of 2.
    const Case cases[] = {
        {"ascii size is the whole length", kUnknownCodePage, u"abcdef", -1, false, 2, 6, ""},
        {"ascii narrowed", kUnknownCodePage, u"abc", -1, true, 8, 3, "abc"},
        {"ascii cut at the capacity", kUnknownCodePage, u"abcdef", -1, true, 4, 4, "abcd"},
        {"non-ascii size query counts the terminator", CP_UTF8, u"\u00E9", -1, false, 0, 3, ""},
        {"non-ascii to utf-8", CP_UTF8, u"a\u00E9", 2, true, 8, 3, "a\xC3\xA9"},
        {"non-ascii to gbk", CP_GBK, u"\u4E2D\u6587", 2, true, 8, 4, "\xD6\xD0\xCE\xC4"},
        {"non-ascii in an unknown code page", kUnknownCodePage, u"\u00E9", -1, true, 8, 0, ""},
        {"null text", CP_UTF8, nullptr, -1, true, 8, 0, ""},
        {"length zero", CP_UTF8, u"abc", 0, true, 8, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char out[9];
        std::fill(std::begin(out), std::end(out), '#');
        int n = ConverterWideCharToMultiByte(c.codePage, c.text, c.length, c.withBuffer ? out : nullptr, c.capacity);
        EXPECT_EQ(n, c.expected);
        if (c.withBuffer && n > 0) {
            EXPECT_EQ(std::string(out, n), c.out);
        }
    }
}

TEST(UtilsStringCodePage, AsciiTestLooksAtCountCharactersUpToTheTerminator)
{
    struct Case {
        const char* name;
        const char* text;
        int count;
        bool ascii;
    };
    // The scan stops at the count or at the first zero, whichever comes first. 0x7f is still
    // ASCII, while a high byte such as 0xC3 is not.
    const Case cases[] = {
        {"null", nullptr, -1, true},
        {"empty", "", -1, true},
        {"count zero", "\xC3\xA9", 0, true},
        {"plain", "abc", -1, true},
        {"high byte", "ab\xC3\xA9", -1, false},
        {"high byte past the count", "ab\xC3\xA9", 2, true},
        {"high byte past the terminator", "ab\0\xC3", 4, true},
        {"0x7f is ascii", "\x7f", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsASCIITextA(c.text, c.count), c.ascii);
        // IsASCIITextA and IsASCIIText must agree on every case.
        EXPECT_EQ(IsASCIIText(c.text, c.count), c.ascii);
    }
    // A null wide pointer counts as ASCII even with a count of 3.
    EXPECT_TRUE(IsASCIITextW(nullptr, 3));
    EXPECT_TRUE(IsASCIITextW(u"abc", -1));
    EXPECT_FALSE(IsASCIITextW(u"a\u0080", -1));
    // A count of 1 stops before the second, non-ASCII character.
    EXPECT_TRUE(IsASCIITextW(u"a\u4E2D", 1));
}
