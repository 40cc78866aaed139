/*
 * Checks conversion between UTF-8, UTF-16 and arrays of code points, plus the numbered converter
 * that init_conv_type sets up and conv_chars runs. The calls take a source with its length and a
 * destination with its capacity, and return the number of units written; with a null destination
 * and capacity 0 they return the count alone. A negative length reads up to the terminator, and a
 * null or empty source returns -1. Output stops at the first rejected sequence or at the first
 * character that no longer fits, and no terminator is added.
 */
#include "foundation/UnicodeConv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Byte sequences and results follow the UTF-8 and UTF-16 definitions; the decoder is strict
// and stops at the first sequence it rejects.
TEST(UnicodeConv, Utf8ToUtf16StopsAtTheFirstRejectedSequence)
{
    // expected counts UTF-16 units, so the supplementary character yields 2 (a surrogate pair); a
    // rejected sequence ends the output and keeps only the units before it, as "A" in the overlong
    // C0 row.
    struct Case {
        const char* name;
        const char* bytes;
        int length;
        int expected;
        std::u16string units;
    } cases[] = {
        {"one CJK character", "\xE4\xB8\xAD", 3, 1, u"\u4E2D"},
        {"supplementary character", "\xF0\x9F\x98\x80", 4, 2, {0xD83D, 0xDE00}},
        {"two-byte form", "\xC3\xA9!", 3, 2, u"\u00E9!"},
        {"overlong C0 ends the text", "A\xC0\x80" "B", 4, 1, u"A"},
        {"overlong E0 form", "\xE0\x80\x80", 3, 0, u""},
        {"overlong F0 form", "\xF0\x8F\xBF\xBF", 4, 0, u""},
        {"encoded surrogate", "\xED\xA0\x80", 3, 0, u""},
        {"incomplete sequence", "\xE4\xB8", 2, 0, u""},
        {"bad continuation", "x\xE4(\xAD", 4, 1, u"x"},
        {"stray continuation byte", "\x80", 1, 0, u""},
        {"lead above F4", "\xF5\x80\x80\x80", 4, 0, u""},
        {"negative length stops before the terminator", "ab", -1, 2, u"ab"},
        {"an explicit length takes the terminator along", "ab", 3, 3, std::u16string(u"ab\0", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker value shows which units were written: exactly expected units change, and the
        // one just past them must keep the marker.
        char16_t out[8] = {0x7777, 0x7777, 0x7777, 0x7777, 0x7777, 0x7777, 0x7777, 0x7777};
        // The measuring call must agree with the writing call, so a caller can size a buffer
        // first.
        EXPECT_EQ(conv_utf8_to_utf16(c.bytes, c.length, nullptr, 0), c.expected) << "measuring";
        ASSERT_EQ(conv_utf8_to_utf16(c.bytes, c.length, out, 8), c.expected);
        EXPECT_EQ(std::u16string(out, c.expected), c.units);
        EXPECT_EQ(out[c.expected], 0x7777) << "no terminator of its own";
    }
}

TEST(UnicodeConv, Utf16ToUtf8NeedsWholePairsAndRoom)
{
    const char16_t pair[] = {0xD83D, 0xDE00, 0};
    char out[8] = {};
    EXPECT_EQ(conv_utf16_to_utf8(pair, -1, nullptr, 0), 4);
    ASSERT_EQ(conv_utf16_to_utf8(pair, 2, out, 8), 4);
    EXPECT_EQ(std::string(out, 4), "\xF0\x9F\x98\x80");
    // Three bytes of room cannot hold the 4-byte sequence, and no partial character is written, so
    // the result is 0.
    EXPECT_EQ(conv_utf16_to_utf8(pair, 2, out, 3), 0);

    const char16_t lone_low[] = {u'a', 0xDC00, u'b'};
    // A lone low surrogate, a high surrogate followed by a letter, and a high surrogate at the end
    // all stop conversion after 'a'.
    EXPECT_EQ(conv_utf16_to_utf8(lone_low, 3, out, 8), 1);
    const char16_t high_then_letter[] = {u'a', 0xD800, u'b'};
    EXPECT_EQ(conv_utf16_to_utf8(high_then_letter, 3, out, 8), 1);
    const char16_t high_at_end[] = {u'a', 0xD800};
    EXPECT_EQ(conv_utf16_to_utf8(high_at_end, 2, out, 8), 1);
}

TEST(UnicodeConv, FullDestinationKeepsWhatWasConverted)
{
    char16_t wide[2] = {};
    EXPECT_EQ(conv_utf8_to_utf16("abc", 3, wide, 2), 2);
    EXPECT_EQ(std::u16string(wide, 2), u"ab");
    char narrow[4] = {};
    EXPECT_EQ(conv_utf16_to_utf8(u"\u00E9\u00E9", 2, narrow, 3), 2) << "the second character needs 2 more bytes";
    int points[1] = {};
    // With room for one code point, only the first of the two 3-byte characters is decoded.
    EXPECT_EQ(conv_utf8_to_unicode("\xE4\xB8\xAD\xE4\xB8\xAD", 6, points, 1), 1);
    EXPECT_EQ(points[0], 0x4E2D);
}

TEST(UnicodeConv, CodePointsAreLimitedTo10FFFF)
{
    int points[2] = {};
    EXPECT_EQ(conv_utf8_to_unicode("\xF4\x90\x80\x80", 4, points, 2), 0);
    ASSERT_EQ(conv_utf8_to_unicode("\xF4\x8F\xBF\xBF", 4, points, 2), 1);
    EXPECT_EQ(points[0], 0x10FFFF);

    char out[16] = {};
    const int above[] = {0x10FFFF, 0x110000, 0};
    // A negative length reads up to the 0 terminator; 0x110000 ends the run, so only the first
    // point's 4 bytes are written.
    ASSERT_EQ(conv_unicode_to_utf8(above, -1, out, 16), 4);
    EXPECT_EQ(std::string(out, 4), "\xF4\x8F\xBF\xBF");
    const int surrogate[] = {'a', 0xD800};
    // A surrogate value is not encoded, so output stops after 'a'; a negative value stops at once.
    EXPECT_EQ(conv_unicode_to_utf8(surrogate, 2, out, 16), 1);
    const int negative[] = {-1};
    EXPECT_EQ(conv_unicode_to_utf8(negative, 1, out, 16), 0);
}

TEST(UnicodeConv, MixedTextRoundTripsThroughEveryForm)
{
    const char text[] = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z";  // 1-, 2-, 3- and 4-byte characters
    // sizeof counts the terminator, so bytes is 1 + 2 + 3 + 4 + 1 = 11; the five characters take 6
    // UTF-16 units because the 4-byte one needs a pair.
    const int bytes = sizeof(text) - 1;

    char16_t wide[16] = {};
    ASSERT_EQ(conv_utf8_to_utf16(text, -1, nullptr, 0), 6);
    ASSERT_EQ(conv_utf8_to_utf16(text, -1, wide, 16), 6);
    char back[32] = {};
    ASSERT_EQ(conv_utf16_to_utf8(wide, 6, back, 32), bytes);
    EXPECT_EQ(std::string(back, bytes), text);

    int points[8] = {};
    ASSERT_EQ(conv_utf8_to_unicode(text, bytes, points, 8), 5);
    EXPECT_EQ(std::vector<int>(points, points + 5), (std::vector<int>{'a', 0xE9, 0x4E2D, 0x1F600, 'z'}));
    EXPECT_EQ(conv_unicode_to_utf8(points, 5, nullptr, 0), bytes);
    ASSERT_EQ(conv_unicode_to_utf8(points, 5, back, 32), bytes);
    EXPECT_EQ(std::string(back, bytes), text);
}

TEST(UnicodeConv, NullOrEmptySourceGivesMinusOne)
{
    char narrow[4];
    char16_t wide[4];
    int points[4];
    const int no_points[] = {0};
    EXPECT_EQ(conv_utf16_to_utf8(nullptr, 3, narrow, 4), -1);
    EXPECT_EQ(conv_utf16_to_utf8(u"", -1, narrow, 4), -1);
    EXPECT_EQ(conv_utf8_to_utf16(nullptr, 3, wide, 4), -1);
    // A zero length counts as an empty source, not as a request to read up to a terminator; the
    // same holds for conv_chars below.
    EXPECT_EQ(conv_utf8_to_utf16("abc", 0, wide, 4), -1);
    EXPECT_EQ(conv_unicode_to_utf8(no_points, -1, narrow, 4), -1);
    EXPECT_EQ(conv_utf8_to_unicode("", -1, points, 4), -1);
    conv_type converter;
    init_conv_type(&converter, 0, 0);
    EXPECT_EQ(conv_chars(&converter, "abc", 0, wide, 8), -1);
}

TEST(UnicodeConv, InitConvTypeSelectsCodersByNumber)
{
    struct Case {
        const char* name;
        int from, to;
        std::vector<unsigned char> in, out;
    } cases[] = {
        // Native byte order here is little-endian.
        {"UTF-16 to UTF-8", 44, 65001, {0x2D, 0x4E}, {0xE4, 0xB8, 0xAD}},
        {"UTF-8 to UTF-16", 0, 0, {0xE4, 0xB8, 0xAD}, {0x2D, 0x4E}},
        {"UTF-8 to UTF-32", 65001, 45, {0xC3, 0xA9}, {0xE9, 0, 0, 0}},
        {"UTF-32 to UTF-16", 45, 1200, {0x00, 0xF6, 0x01, 0x00}, {0x3D, 0xD8, 0x00, 0xDE}},
        {"UTF-16 to UTF-32", 44, 45, {0x3D, 0xD8, 0x00, 0xDE}, {0x00, 0xF6, 0x01, 0x00}},
        {"odd UTF-16 byte stops", 44, 65001, {0x41, 0x00, 0x42}, {0x41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conv_type converter;
        init_conv_type(&converter, c.from, c.to);
        unsigned char out[16] = {};
        // Output is compared only for a positive count, so a negative result compares as empty;
        // measuring without a destination must report the same count.
        int n = conv_chars(&converter, c.in.data(), static_cast<int>(c.in.size()), out, 16);
        EXPECT_EQ(std::vector<unsigned char>(out, out + (n > 0 ? n : 0)), c.out);
        EXPECT_EQ(conv_chars(&converter, c.in.data(), static_cast<int>(c.in.size()), nullptr, 0), n);
    }
}
