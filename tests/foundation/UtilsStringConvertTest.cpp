/*
 * Tests the conversion and text helpers of UtilsStringConvert. They cover code-page conversion
 * into TnStringShort builders, decoding and encoding single UTF-8 code points, encoding and
 * identifier checks, splitting file paths, formatting integers, turning separated number text into
 * bytes, and StringConstList lookup. Builders are pre-filled with a marker wherever the test must
 * see whether a call wrote to them.
 */
#include "foundation/UtilsStringConvert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(UtilsStringConvert, ConversionsIntoBuilders)
{
    TnStringShortW64 wide;
    // The return value counts the wide characters produced.
    EXPECT_EQ(UtilsString::MultiByteToUnicode("abc", -1, wide, CP_UTF8), 3);
    EXPECT_EQ(std::u16string(wide.c_str()), u"abc");
    EXPECT_EQ(UtilsString::MultiByteToUnicode("\xc3\xa9\xe4\xb8\xad", -1, wide, CP_UTF8), 2);
    EXPECT_EQ(std::u16string(wide.c_str()), u"\u00e9\u4e2d");
    EXPECT_EQ(UtilsString::MultiByteToUnicode("\xb0\xa1", 2, wide, 936), 1);
    EXPECT_EQ(std::u16string(wide.c_str()), u"\u554a");
    EXPECT_EQ(UtilsString::MultiByteToUnicode("", -1, wide, CP_UTF8), 0);
    EXPECT_EQ(std::u16string(wide.c_str()), u"\u554a") << "nothing converted leaves the builder";

    TnStringShortA64 narrow;
    // Here the return value counts output bytes: two wide characters become four GBK bytes.
    EXPECT_EQ(UtilsString::UnicodeToMultiByte(u"\u4e2d\u6587", 2, narrow, 936), 4);
    EXPECT_STREQ(narrow.c_str(), "\xd6\xd0\xce\xc4");
    EXPECT_EQ(UtilsString::UnicodeToMultiByte(u"ab", -1, narrow, CP_UTF8), 2);
    EXPECT_STREQ(narrow.c_str(), "ab");

    // Re-encoding UTF-8 to GBK for the pinyin reader; equal code pages copy.
    TnStringShortA64 gbk;
    EXPECT_EQ(UtilsString::ToMultiByte("\xe5\x95\x8a", -1, gbk, CP_UTF8, 936), 3);
    EXPECT_STREQ(gbk.c_str(), "\xb0\xa1");
    // Equal code pages copy the input and return -1 instead of a count.
    EXPECT_EQ(UtilsString::ToMultiByte("same", -1, gbk, 936, 936), -1);
    EXPECT_STREQ(gbk.c_str(), "same");
    // Passing the destination's own text as the source returns 0.
    EXPECT_EQ(UtilsString::ToMultiByte(gbk.c_str(), -1, gbk, CP_UTF8, 936), 0);
}

// Expected values: the UTF-8 decoding rules (overlong forms, surrogates and values above
// U+10FFFF are malformed).
TEST(UtilsStringConvert, Utf8CharToWideDecodesOrReplaces)
{
    struct Case {
        const char* name;
        std::string bytes;
        int endOffset; // -1: no end
        uint32_t codePoint;
        // The bytes consumed, reported even for malformed input. A bad continuation still consumes
        // the length its lead byte announced, while a sequence cut by the end or by the terminator
        // consumes only what was there.
        int length;
    } cases[] = {
        {"ascii", "A", -1, 0x41, 1},
        {"two bytes", "\xc3\xa9", -1, 0xE9, 2},
        {"four bytes", "\xf0\x9f\x98\x80", -1, 0x1F600, 4},
        {"overlong", std::string("\xc0\x80", 2), -1, 0xFFFD, 2},
        {"surrogate", "\xed\xa0\x80", -1, 0xFFFD, 3},
        {"above range", "\xf4\x90\x80\x80", -1, 0xFFFD, 4},
        {"lone continuation", "\x80", -1, 0xFFFD, 1},
        {"cut by end", "\xe2\x82\xac", 2, 0xFFFD, 2},
        {"cut by terminator", "\xe2\x82", -1, 0xFFFD, 2},
        {"bad continuation", "\xe2\x41\x41", -1, 0xFFFD, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t codePoint = 0;
        const char* p = c.bytes.c_str();
        // A null end pointer leaves the terminator as the only stop.
        EXPECT_EQ(UtilsString::Utf8CharToWide(codePoint, p, c.endOffset < 0 ? nullptr : p + c.endOffset), c.length);
        EXPECT_EQ(codePoint, c.codePoint);
    }
}

TEST(UtilsStringConvert, WideCharToUtf8EncodesWhenItFits)
{
    struct Case {
        uint32_t codePoint;
        int size;
        std::string expected;
    } cases[] = {
        {0x41, 1, "A"},       {0xE9, 1, ""},          {0xE9, 2, "\xc3\xa9"}, {0x4E2D, 4, "\xe4\xb8\xad"},
        {0xD800, 4, "\xed\xa0\x80"}, {0x10FFFF, 4, "\xf4\x8f\xbf\xbf"}, {0x110000, 4, ""}, {0x80000000u, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePoint);
        char buffer[4] = {};
        // Nothing is written when the encoding does not fit the given size: 0xE9 needs two bytes,
        // so size 1 yields nothing. 0xD800 is still encoded, but values above 0x10FFFF are not.
        int n = UtilsString::WideCharToUtf8(buffer, c.size, c.codePoint);
        EXPECT_EQ(std::string(buffer, size_t(n)), c.expected);
    }
    // Six bytes hold three characters. A limit of 2 counts 2, including the lead byte at the cut.
    EXPECT_EQ(UtilsString::GetCharsCount("a\xc3\xa9\xe4\xb8\xad", 10), 3);
    EXPECT_EQ(UtilsString::GetCharsCount("a\xc3\xa9\xe4\xb8\xad", 2), 2);
}

TEST(UtilsStringConvert, TextTests)
{
    EXPECT_TRUE(UtilsString::IsUTF8(""));
    EXPECT_TRUE(UtilsString::IsUTF8("a\xc3\xa9\xe4\xb8\xad"));
    // A truncated sequence, a lone continuation byte and a lead byte followed by ASCII all fail.
    EXPECT_FALSE(UtilsString::IsUTF8("\xe4\xb8"));
    EXPECT_FALSE(UtilsString::IsUTF8("\x80"));
    EXPECT_FALSE(UtilsString::IsUTF8("\xc3\x41"));
    EXPECT_TRUE(UtilsString::IsGBK("\xb0\xa1"));
    EXPECT_TRUE(UtilsString::IsGBK("a\xd6\xd0z"));
    // A lone lead byte fails, and so does a first byte of 0x80.
    EXPECT_FALSE(UtilsString::IsGBK("\xb0"));
    EXPECT_FALSE(UtilsString::IsGBK("\x80\x41"));

    EXPECT_EQ(UtilsString::IsIdentfierA("_a1", -1), 1);
    EXPECT_EQ(UtilsString::IsIdentfierA("1a", -1), 0);
    // The count limits the check to "ab", so the hyphen is never seen.
    EXPECT_EQ(UtilsString::IsIdentfierA("ab-c", 2), 1);
    EXPECT_EQ(UtilsString::IsIdentfierA("ab-c", -1), 0);
    EXPECT_EQ(UtilsString::IsIdentfierA("a", 0), 0);
    EXPECT_EQ(UtilsString::IsIdentfierW(u"x_9", -1), 1);

    // The expected 1 holds only on a little-endian machine.
    EXPECT_EQ(UtilsString::IsLittleEnding(), 1);
    int local = 0;
    static int global = 0;
    EXPECT_EQ(UtilsString::IsStackPtr(&local), 0) << "the caller's frame lies above the callee's";
    EXPECT_EQ(UtilsString::IsStackPtr(&global), 1);
}

TEST(UtilsStringConvert, FileNamePartsSplitAtBothSeparators)
{
    struct Case {
        const char* path;
        // A path that ends in a separator has no file name, and its directory drops only that last
        // separator.
        const char* name;
        // A name right after a leading slash gives an empty directory rather than leaving the
        // builder unchanged.
        const char* dir;
        const char* base;
        // The A variants, called with 1, split at the first dot and give "a" and "tar.gz". The
        // plain ones, called with 0, split at the last dot and give "a.tar" and "gz".
        const char* baseFirstDot;
        const char* suffix;
        const char* suffixFirstDot;
        // The previous directory keeps its trailing separator; "/abc" and a bare name come back
        // unchanged.
        const char* prevDir;
    } cases[] = {
        // nullptr: the builder keeps its previous text ("-").
        {"a.tar.gz", "a.tar.gz", nullptr, "a.tar", "a", "gz", "tar.gz", "a.tar.gz"},
        {"dir\\file.txt", "file.txt", "dir", "file", "file", "txt", "txt", "dir\\"},
        {"/x/y/z.png", "z.png", "/x/y", "z", "z", "png", "png", "/x/y/"},
        {"dir/readme", "readme", "dir", nullptr, nullptr, nullptr, nullptr, "dir/"},
        {"a\\b/c\\d.txt", "d.txt", "a\\b/c", "d", "d", "txt", "txt", "a\\b/c\\"},
        {"a/b/c/", nullptr, "a/b/c", nullptr, nullptr, nullptr, nullptr, "a/b/"},
        {"/abc", "abc", "", nullptr, nullptr, nullptr, nullptr, "/abc"},
        {"a/\xc3\xa9/", nullptr, "a/\xc3\xa9", nullptr, nullptr, nullptr, nullptr, "a/"},
        {"", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    // A nullptr expectation maps to the "-" the builder was reset to, meaning the call left it
    // alone.
    auto expect = [](const char* expected) { return expected ? expected : "-"; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TnStringShortA64 out("-", -1);
        UtilsString::GetFileName(c.path, out);
        EXPECT_STREQ(out.c_str(), expect(c.name));
        out.init("-", -1);
        UtilsString::GetFilePath(c.path, out);
        EXPECT_STREQ(out.c_str(), expect(c.dir));
        out.init("-", -1);
        UtilsString::GetFileBaseName(c.path, out, 0);
        EXPECT_STREQ(out.c_str(), expect(c.base));
        out.init("-", -1);
        UtilsString::GetFileBaseNameA(c.path, out, 1);
        EXPECT_STREQ(out.c_str(), expect(c.baseFirstDot));
        out.init("-", -1);
        UtilsString::GetFileSuffix(c.path, out, 0);
        EXPECT_STREQ(out.c_str(), expect(c.suffix));
        out.init("-", -1);
        UtilsString::GetFileSuffixA(c.path, out, 1);
        EXPECT_STREQ(out.c_str(), expect(c.suffixFirstDot));
        out.init("-", -1);
        UtilsString::GetPrevDirPath(c.path, out);
        EXPECT_STREQ(out.c_str(), expect(c.prevDir));
    }
    TnStringShortW64 wide;
    UtilsString::GetFileSuffixW(u"d\\\u4e2d.tar.gz", wide, 1);
    EXPECT_EQ(std::u16string(wide.c_str()), u"tar.gz");
    UtilsString::GetFileBaseNameW(u"d/\u4e2d.txt", wide, 0);
    EXPECT_EQ(std::u16string(wide.c_str()), u"\u4e2d");
    UtilsString::GetPrevDirPathW(u"a\\b\\c", wide);
    EXPECT_EQ(std::u16string(wide.c_str()), u"a\\b\\");
}

TEST(UtilsStringConvert, IntegerText)
{
    struct Case {
        // Bases 0 and 1 both print decimal, and INT32_MIN prints in full. Value 0 replaces the old
        // text with an empty string.
        int value, base;
        const char* expected;
    } cases[] = {
        {-255, 16, "-ff"}, {0, 10, ""}, {1234, 0, "1234"}, {5, 2, "101"},
        {INT32_MIN, 10, "-2147483648"}, {35, 36, "z"}, {7, 1, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TnStringShortA64 out("old", -1);
        UtilsString::IntToString(c.value, c.base, out);
        EXPECT_STREQ(out.c_str(), c.expected);
    }
    // The count includes the minus sign, and 0 still takes one character.
    EXPECT_EQ(UtilsString::GetIntegerCharCount(-120), 4);
    EXPECT_EQ(UtilsString::GetIntegerCharCount(0), 1);
}

TEST(UtilsStringConvert, ConvertBaseTextToBytes)
{
    struct Case {
        const char* text;
        int base;
        // Fields are split by spaces or commas, and each empty field, including one after a
        // trailing separator, yields a 0 byte. Values keep their low 8 bits, so 300 gives 44, and
        // base 7 yields no bytes.
        std::vector<uint8_t> expected;
    } cases[] = {
        {"0A 10", 16, {0x0A, 0x10}},
        {"ff,,1", 16, {0xFF, 0x00, 0x01}},
        {"1 2 ", 10, {1, 2, 0}},
        {"300", 10, {300 & 0xFF}},
        {"101 777", 8, {0101, 0377}},
        {"00 10 00 20", 16, {0, 0x10, 0, 0x20}},
        {"12", 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TnStringShortA64 out;
        int count = -1;
        UtilsString::ConvertBaseTextToBytes(out, count, c.text, c.base);
        EXPECT_EQ(std::vector<uint8_t>(out.c_str(), out.c_str() + count), c.expected);
    }
    // Long byte arrays leave the inline buffer with their zero bytes intact.
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += i % 2 ? "7f " : "00 ";
    TnStringShortA64 out;
    int count = 0;
    UtilsString::ConvertBaseTextToBytes(out, count, text.c_str(), 16);
    // 100 fields, each followed by a space, give 100 bytes plus a zero for the trailing separator,
    // 101 in all.
    ASSERT_EQ(count, 101);
    // Odd indices hold 0x7f and even ones 0, as i % 2 chose.
    EXPECT_EQ(uint8_t(out.c_str()[99]), 0x7F);
    EXPECT_EQ(uint8_t(out.c_str()[98]), 0x00);
}

TEST(StringConstList, KeepsWhatFitsAndFindsEntries)
{
    const char* items[2];
    // There is room for two entries. Empty and null strings are skipped, so "Bold" and "Italic"
    // fill the list and "Underline" is dropped.
    StringConstList list(items, 2);
    list.Add("Bold");
    list.Add("");
    list.Add(nullptr);
    list.Add("Italic");
    list.Add("Underline");
    EXPECT_EQ(list.Size(), 2u);
    // With flag 1 the search ignores case and finds "Italic" at index 1 inside the text; with 0 it
    // finds nothing.
    EXPECT_EQ(list.IsFind("font: italic", 1), 1);
    EXPECT_EQ(list.IsFind("font: italic", 0), -1);
    // Entries are tried in order, so "Bold" at index 0 is found first.
    EXPECT_EQ(list.IsFind("BoldItalic", 0), 0);
    EXPECT_EQ(list.IsFind("", 1), -1);
    // IsCompare uses the same case flag, and null text finds nothing.
    EXPECT_EQ(list.IsCompare("italic", 1), 1);
    EXPECT_EQ(list.IsCompare("italic", 0), -1);
    EXPECT_EQ(list.IsCompare(nullptr, 1), -1);
}
