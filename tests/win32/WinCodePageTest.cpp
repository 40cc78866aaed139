/*
 * Tests MultiByteToWideChar and WideCharToMultiByte: how lengths are counted, which code pages are
 * accepted, how invalid or unmappable input is replaced, and how short buffers and bad arguments
 * fail. CP_ACP and CP_OEMCP behave as UTF-8, CP_GBK also converts, and code page 1252 is refused.
 * Return values count output units and include a terminator only when the input length is -1.
 */
#include "win32/Win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(WinCodePage, LengthMinusOneCountsTheTerminator)
{
    // With -1 the terminator is converted and counted, giving 3 + 1 = 4, while an explicit 3
    // converts just the letters.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, nullptr, 0), 3);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"abc", -1, nullptr, 0, nullptr, nullptr), 4);
}

TEST(WinCodePage, AnsiAndOemCodePagesAreUtf8)
{
    for (UINT cp : {CP_ACP, CP_OEMCP, CP_UTF8}) {
        SCOPED_TRACE(cp);
        char16_t out[8] = {};
        // Three UTF-8 bytes decode to one UTF-16 unit, the same in all three code pages.
        ASSERT_EQ(MultiByteToWideChar(cp, 0, "\xE4\xB8\xAD", 3, out, 8), 1);
        EXPECT_EQ(out[0], 0x4E2D);
    }
}

TEST(WinCodePage, InvalidUtf8BecomesReplacementUnlessStrict)
{
    char16_t out[8] = {};
    // Without flags, each of the two invalid bytes becomes one U+FFFD, so 4 input bytes still give
    // 4 units, whereas MB_ERR_INVALID_CHARS makes the same input fail with 0.
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xC0\x80z", 4, out, 8), 4);
    EXPECT_EQ(std::u16string(out, 4), u"a\uFFFD\uFFFDz");
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xC0\x80z", 4, out, 8), 0);
}

TEST(WinCodePage, SurrogatePairsRoundTrip)
{
    const char16_t pair[] = {0xD83D, 0xDE00, 0};
    char out[8] = {};
    // A valid pair joins into one 4-byte UTF-8 sequence, while a lone low surrogate is replaced by
    // a 3-byte sequence.
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, pair, 2, out, 8, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(out, 4), "\xF0\x9F\x98\x80");
    const char16_t lone[] = {0xDC00};
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, 1, out, 8, nullptr, nullptr), 3);
    EXPECT_EQ(std::string(out, 3), "\xEF\xBF\xBD");
}

TEST(WinCodePage, ShortBufferFailsAndBadArgumentsFail)
{
    char16_t out[2];
    // A 2-unit buffer for 3 units fails rather than truncating; a null source, a zero length and
    // code page 1252 also return 0.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, out, 2), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, out, 2), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, out, 2), 0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, out, 2), 0);
}

TEST(WinCodePage, GbkRoundTripOfChinese)
{
    // Two characters plus the terminator give 3 wide units, 2 + 2 + 1 = 5 GBK bytes and 3 + 3 + 1
    // = 7 UTF-8 bytes, and converting back through GBK restores the same units.
    const char* utf8 = "中文";
    char16_t wide[8] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 8), 3);
    char gbk[8] = {};
    ASSERT_EQ(WideCharToMultiByte(CP_GBK, 0, wide, -1, gbk, 8, nullptr, nullptr), 5);
    EXPECT_EQ(std::string(gbk, 4), "\xD6\xD0\xCE\xC4");
    char16_t back[8] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_GBK, 0, gbk, -1, back, 8), 3);
    EXPECT_EQ(std::u16string(back), std::u16string(wide));
    char again[16] = {};
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, back, -1, again, 16, nullptr, nullptr), 7);
    EXPECT_STREQ(again, utf8);
}

TEST(WinCodePage, GbkSubstitutesWhatItCannotHold)
{
    // U+1F600 has no GBK form: one '?' for the whole pair.
    const char16_t text[] = {u'a', 0xD83D, 0xDE00, u'b'};
    char out[8] = {};
    BOOL used = FALSE;
    // Four input units give 3 output bytes, and the used-default flag reports that a substitution
    // happened.
    ASSERT_EQ(WideCharToMultiByte(CP_GBK, 0, text, 4, out, 8, nullptr, &used), 3);
    EXPECT_EQ(std::string(out, 3), "a?b");
    EXPECT_TRUE(used);
}
