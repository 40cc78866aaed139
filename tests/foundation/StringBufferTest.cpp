/*
 * Checks BasicStringBuffer, a text builder that writes into a buffer it is given and moves its
 * text to the heap only when that buffer is too small. It also covers the TnStringShort forms and
 * TnStringPair. Fixed<N> exposes the caller's buffer so tests can see the text leave it and
 * return, and IsInline checks that a short string's text still lies inside the object. A large
 * case table runs each editing member on a 64-character short string. Separate tests cover
 * spilling, ellipsis cuts, conversion between byte and 16-bit text, and number parsing.
 */
#include "foundation/StringBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/TnStringPair.h"
#include "win32/WinTypes.h"

namespace {

// A builder over a caller's buffer of N characters, for the tests that watch the spill.
template <int N>
struct Fixed {
    char storage[N];
    BasicStringBufferA builder{storage, N};
    // The text is on the heap exactly when c_str no longer points at the caller's array.
    bool onHeap() const { return builder.c_str() != storage; }
};

} // namespace

TEST(BasicStringBuffer, SpillsToTheHeapAndComesBack)
{
    Fixed<16> f;
    f.builder.append("0123456789", -1);
    EXPECT_FALSE(f.onHeap());
    // Ten characters plus the terminator take 11 of 16 slots; twenty would need 21, so the text
    // moves to the heap.
    f.builder.append("0123456789", -1);
    EXPECT_TRUE(f.onHeap());
    EXPECT_STREQ(f.builder.c_str(), "01234567890123456789");
    EXPECT_EQ(f.storage[0], 0) << "the caller's buffer is cleared once the text leaves it";

    f.builder.format("%d", 12345);
    EXPECT_FALSE(f.onHeap());
    EXPECT_STREQ(f.builder.c_str(), "12345");

    // A text of exactly the buffer's size minus the terminator still fits.
    f.builder.init("0123456789abcde", -1);
    EXPECT_FALSE(f.onHeap());
}

// The text of a short string that never left its inline array lies inside the object.
template <typename S>
bool IsInline(const S& s)
{
    auto text = reinterpret_cast<const char*>(s.c_str());
    // The half-open range from the object's first byte to one past its last covers any inline
    // array.
    return text >= reinterpret_cast<const char*>(&s) && text < reinterpret_cast<const char*>(&s + 1);
}

TEST(BasicStringBuffer, ShortStringsKeepShortTextsInline)
{
    TnStringShortA64 a("name", -1);
    a.append('x', 3);
    a.append_format("=%d;", 42);
    a.insert(0, "[", -1);
    a.join_path("part");
    // Traced: "name" plus "xxx" plus "=42;" gives "namexxx=42;", inserting "[" at 0 prefixes it,
    // and join_path puts a '/' before "part".
    EXPECT_STREQ(a.c_str(), "[namexxx=42;/part");
    a.format_ellipsis("a text that is rather longer than sixty-four characters, so it gets cut short", 1);
    // The cut text fills the 64 slots less the terminator, so it stays inline.
    EXPECT_EQ(a.length(), 63);
    EXPECT_TRUE(IsInline(a));

    TnStringShortW260 w(u"wide", -1);
    w.append(u" text", -1);
    w.append_format(u"%d", 7);
    EXPECT_TRUE(IsInline(w));
    TnStringShortA128 converted(u"abc", -1, CP_UTF8);
    TnStringShortW128 widened("abc", -1, CP_UTF8);
    EXPECT_TRUE(IsInline(converted));
    EXPECT_TRUE(IsInline(widened));

    TnStringShortA64 big;
    big.append('y', 100);
    EXPECT_EQ(big.length(), 100);
    EXPECT_FALSE(IsInline(big));
}

TEST(BasicStringBuffer, WritingMembers)
{
    struct Case {
        const char* name;
        const char* input;
        std::function<void(BasicStringBufferA&)> edit;
        const char* expected;
    } cases[] = {
        {"init count", "", [](BasicStringBufferA& b) { b.init("abcdef", 3); }, "abc"},
        {"init null", "x", [](BasicStringBufferA& b) { b.init(nullptr, 3); }, ""},
        {"append count 2", "", [](BasicStringBufferA& b) { b.append("abc", 2); }, "ab"},
        {"append all", "", [](BasicStringBufferA& b) { b.append("abc", -1); }, "abc"},
        {"append count 0", "x", [](BasicStringBufferA& b) { b.append("abc", 0); }, "x"},
        {"append chars", "x", [](BasicStringBufferA& b) { b.append('-', 3); }, "x---"},
        {"append own text", "ab", [](BasicStringBufferA& b) { b.append(b.c_str(), -1); }, "abab"},
        {"insert clamps", "ab", [](BasicStringBufferA& b) { b.insert(9, "xy", -1); }, "abxy"},
        {"insert front", "ab", [](BasicStringBufferA& b) { b.insert(-1, "xy", 1); }, "xab"},
        {"erase middle", "abcdef", [](BasicStringBufferA& b) { b.erase(1, 2); }, "adef"},
        {"erase past end", "abcdef", [](BasicStringBufferA& b) { b.erase(2, 99); }, "ab"},
        {"erase beyond", "abc", [](BasicStringBufferA& b) { b.erase(3, 1); }, "abc"},
        {"replace_string equal", "a", [](BasicStringBufferA& b) { b.replace_string("a", "a"); }, "a"},
        {"replace_string growing", "aXa", [](BasicStringBufferA& b) { b.replace_string("a", "bb"); }, "bbXbb"},
        {"replace_string shrinking", "abcabc", [](BasicStringBufferA& b) { b.replace_string("abc", "x"); }, "xx"},
        {"replace_char", "a.b", [](BasicStringBufferA& b) { b.replace_char('.', ','); }, "a,b"},
        {"reversal", "abc", [](BasicStringBufferA& b) { b.reversal(); }, "cba"},
        {"trim_left only spaces", "   ", [](BasicStringBufferA& b) { b.trim_left(); }, "   "},
        {"trim only spaces", "   ", [](BasicStringBufferA& b) { b.trim(); }, ""},
        {"trim", "\t a b \r\n", [](BasicStringBufferA& b) { b.trim(); }, "a b"},
        {"trim_all", " a\tb ", [](BasicStringBufferA& b) { b.trim_all(); }, "ab"},
        {"thousands", "1000000", [](BasicStringBufferA& b) { b.add_numeric_thousand_separator(); }, "1,000,000"},
        {"thousands sign", "+123456", [](BasicStringBufferA& b) { b.add_numeric_thousand_separator(); }, "+123,456"},
        {"thousands minus", "-123456", [](BasicStringBufferA& b) { b.add_numeric_thousand_separator(); }, "-123,456"},
        {"thousands short", "100", [](BasicStringBufferA& b) { b.add_numeric_thousand_separator(); }, "100"},
        {"thousands fraction", "1234.56789", [](BasicStringBufferA& b) { b.add_numeric_thousand_separator(); }, "1,234.56789"},
        {"float zeros", "1.500", [](BasicStringBufferA& b) { b.remove_float_last_zero(); }, "1.5"},
        {"float point", "3.000", [](BasicStringBufferA& b) { b.remove_float_last_zero(); }, "3"},
        {"exponent zeros", "1.5e+007", [](BasicStringBufferA& b) { b.remove_float_scientific_zero(); }, "1.5e+7"},
        {"exponent zero", "2E000", [](BasicStringBufferA& b) { b.remove_float_scientific_zero(); }, "2E0"},
        {"join_path", "a/", [](BasicStringBufferA& b) { b.join_path("b"); }, "a/b"},
        {"join_path adds separator", "a", [](BasicStringBufferA& b) { b.join_path("b"); }, "a/b"},
        {"format", "old", [](BasicStringBufferA& b) { b.format("%s-%d", "n", 5); }, "n-5"},
        {"format empty result", "old", [](BasicStringBufferA& b) { b.format("%s", ""); }, "old"},
        {"format own text", "ab", [](BasicStringBufferA& b) { b.format("<%s>", b.c_str()); }, "<ab>"},
        {"append_format", "x", [](BasicStringBufferA& b) { b.append_format("%03d", 7); }, "x007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TnStringShortA64 b(c.input, -1);
        c.edit(b);
        // Notable rows: insert clamps 9 to the end and -1 to the front. erase clips a count past
        // the end and ignores a start equal to the length. trim_left leaves an all-space text
        // alone, while trim empties it. A sign stays ahead of the thousands groups, and the
        // fraction is not grouped. "3.000" loses its point too, and an exponent keeps one digit. A
        // format with an empty result keeps the old text. append and format accept the builder's
        // own text.
        EXPECT_STREQ(b.c_str(), c.expected);
    }
    TnStringShortA64 b("aXa", -1);
    // replace_string counts replacements and reports 0 when replacing "bb" with itself, yet
    // replace_char counts every match even when swapping 'b' for 'b'.
    EXPECT_EQ(b.replace_string("a", "bb"), 2);
    EXPECT_EQ(b.replace_string("bb", "bb"), 0);
    EXPECT_EQ(b.replace_char('b', 'b'), 4);
}

TEST(BasicStringBuffer, UpdateGrowsAsAByteArray)
{
    Fixed<8> f;
    f.builder.update(5, 'x');
    EXPECT_FALSE(f.onHeap());
    EXPECT_EQ(f.storage[5], 'x');

    // Bytes after a zero byte survive the move to the heap.
    for (int i = 0; i < 20; ++i)
        f.builder.update(i, char(i % 3 == 0 ? 0 : 'a' + i));
    // Index 0 already holds a zero, so keeping all 20 bytes shows the move does not stop at the
    // first zero.
    EXPECT_TRUE(f.onHeap());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(f.builder.c_str()[i], char(i % 3 == 0 ? 0 : 'a' + i)) << i;
}

// A 20-character text into a builder over a 10-character buffer: room for S - 4 = 6 characters.
TEST(BasicStringBuffer, FormatEllipsisFitsTheCallersBuffer)
{
    struct Case {
        const char* text;
        unsigned flags;
        const char* expected;
    } cases[] = {
        {"abcdefghijklmnopqrst", 0, "abcdef..."},
        {"abcdefghijklmnopqrst", 2, "...opqrst"},
        {"abcdefghijklmnopqrst", 1, "abc...rst"},
        {"abcdefghi", 0, "abcdefghi"},
        // Whole UTF-8 characters only: each é takes two bytes.
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 0, "\xc3\xa9\xc3\xa9\xc3\xa9..."},
        {"a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 0, "a\xc3\xa9\xc3\xa9..."},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9z", 2, "...\xc3\xa9\xc3\xa9z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Fixed<10> f;
        f.builder.append("previous text that lives on the heap", -1);
        f.builder.format_ellipsis(c.text, c.flags);
        // Flag 0 keeps the head, 2 the tail, and 1 three characters from each end; a text of 9
        // fits in 10 untouched. A UTF-8 character is never split: with 6 bytes of room, a leading
        // 'a' plus two two-byte characters uses 5, because a third would need 7.
        EXPECT_STREQ(f.builder.c_str(), c.expected);
        // Although the earlier text was on the heap, the result goes back into the caller's
        // buffer.
        EXPECT_FALSE(f.onHeap());
    }
    Fixed<4> tiny;
    tiny.builder.init("ab", -1);
    tiny.builder.format_ellipsis("abcdefghi", 0);
    // A buffer of 4 leaves 4 - 4 = 0 characters of room, and the old text is kept.
    EXPECT_STREQ(tiny.builder.c_str(), "ab");

    char16_t units[10];
    BasicStringBufferW w(units, 10);
    w.format_ellipsis(u"abcdefghijklmnopqrst", 1);
    EXPECT_EQ(std::u16string(w.c_str()), u"abc...rst");
}

TEST(BasicStringBuffer, ConvertsBetweenWidths)
{
    TnStringShortA64 narrow(u"\u00e9\u4e2d!", -1, CP_UTF8);
    EXPECT_STREQ(narrow.c_str(), "\xc3\xa9\xe4\xb8\xad!");
    TnStringShortW64 wide("\xc3\xa9x", -1, CP_UTF8);
    EXPECT_EQ(std::u16string(wide.c_str()), u"\u00e9x");
    wide.init("", -1, CP_UTF8);
    EXPECT_EQ(std::u16string(wide.c_str()), u"\u00e9x") << "nothing to convert leaves the text";
    TnStringShortW64 gbk("\xb0\xa1", -1, 936);
    EXPECT_EQ(std::u16string(gbk.c_str()), u"\u554a");
}

TEST(BasicStringBuffer, WideBuilderEditsUnits)
{
    TnStringShortW64 w(u" 1234567.50 ", -1);
    w.trim();
    w.remove_float_last_zero();
    w.add_numeric_thousand_separator();
    // Traced: trim gives "1234567.50", dropping the zero gives "1234567.5", and grouping touches
    // only the integer part.
    EXPECT_EQ(std::u16string(w.c_str()), u"1,234,567.5");
    w.format(u"%s/%d", u"\u00e9", 3);
    EXPECT_EQ(std::u16string(w.c_str()), u"\u00e9/3");
    w.reversal();
    EXPECT_EQ(std::u16string(w.c_str()), u"3/\u00e9");
}

TEST(BasicStringBuffer, Numbers)
{
    // With true, "2*3" evaluates to 6; with false, only the leading 2 is read.
    EXPECT_EQ(TnStringShortA64("2*3", -1).toInt(true), 6);
    EXPECT_EQ(TnStringShortA64("2*3", -1).toInt(false), 2);
    EXPECT_EQ(TnStringShortW64(u"-7", -1).toInt(true), -7);
    EXPECT_DOUBLE_EQ(TnStringShortA64("2.5", -1).tofloat(false), 2.5);
    EXPECT_DOUBLE_EQ(TnStringShortW64(u"0.25", -1).tofloat(false), 0.25);
}

TEST(TnStringPair, SharesTheStringsItIsGiven)
{
    TnStringA name("fill"), value("#ff0000");
    TnStringPairA pair(name, value);
    // The pair holds the same text pointers as the strings it was built from, and assignment keeps
    // sharing them.
    EXPECT_EQ(pair.first.c_str(), name.c_str());
    TnStringPairA copy;
    copy = pair;
    EXPECT_EQ(copy.second.c_str(), value.c_str());
    copy.second.append("!");
    // Appending through the copy leaves the original pair's text unchanged, so the sharing ends at
    // the first write.
    EXPECT_STREQ(pair.second.c_str(), "#ff0000");
}
