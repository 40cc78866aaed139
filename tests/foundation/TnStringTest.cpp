/*
 * Tests TnStringA and TnStringW, which keep their characters in a reference-counted block with a
 * header just before the text. Copies share a block until one side writes, and every empty string
 * points at one static block of capacity 0. The cases cover block sizing and growth, construction
 * and assignment with counts, nulls and UTF-8 conversion, and moves. They also cover appends and
 * formats that read the string's own text, editing members and their return values, searches, text
 * classification and number parsing. Many cases keep a second copy to prove that an edit left the
 * shared original untouched.
 */
#include "foundation/TnString.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "win32/WinTypes.h"

namespace {

// Reads the reference count from the StringHeadInfo that sits directly before the characters, one
// header back from c_str().
int32_t BlockRefs(const TnStringA& s)
{
    return (reinterpret_cast<const StringHeadInfo*>(s.c_str()) - 1)->refs.load();
}

// Copies the UTF-16 text out so that EXPECT_EQ compares contents rather than pointers.
std::u16string Wide(const TnStringW& s) { return s.c_str(); }

} // namespace

TEST(TnString, CopySharesBlockUntilFirstWrite)
{
    TnStringA a("abc");
    TnStringA b(a);
    // The same pointer means the copy took a reference to a's block instead of copying the text.
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_EQ(BlockRefs(a), 2);

    // The first write gives b a private block, so a keeps "abc" and its count falls back to 1.
    b.append('d');
    EXPECT_STREQ(a.c_str(), "abc");
    EXPECT_STREQ(b.c_str(), "abcd");
    EXPECT_NE(a.c_str(), b.c_str());
    EXPECT_EQ(BlockRefs(a), 1);

    TnStringA c;
    c = a;
    EXPECT_EQ(c.c_str(), a.c_str());
    // Emptying c drops its reference, so a's block is again held once.
    c.empty();
    EXPECT_EQ(BlockRefs(a), 1);
}

TEST(TnString, EmptyStringsShareTheStaticBlock)
{
    // A null pointer, an empty text and a fill of '\t' all end up on the static empty block, like
    // a default-constructed string.
    TnStringA a, b("", -1), c(nullptr, 3), d('\t', 5);
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_EQ(a.c_str(), c.c_str());
    EXPECT_EQ(a.c_str(), d.c_str());
    EXPECT_EQ(a.capacity(), 0u);
    TnStringA e(a);
    e = "";
    EXPECT_EQ(e.c_str(), a.c_str());
    // A shared empty string that is edited stays on the static block, which is never written.
    e.make_upper();
    e.trim();
    EXPECT_STREQ(a.c_str(), "");
}

// Block bytes: narrow max(32, (n + 40) & ~7), capacity bytes - 33; wide max(32, (2n + 41) & ~7),
// capacity (bytes - 32) / 2 - 1.
TEST(TnString, BlockCapacityFollowsTheSizeRule)
{
    struct Case {
        int n;
        size_t narrow, wide;
    } cases[] = {{1, 7, 3}, {5, 7, 7}, {7, 7, 7}, {8, 15, 11}, {20, 23, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(TnStringA(std::string(c.n, 'x').c_str()).capacity(), c.narrow);
        EXPECT_EQ(TnStringW(std::u16string(c.n, u'x').c_str()).capacity(), c.wide);
    }
}

TEST(TnString, ConstructorsFollowTheCountRules)
{
    struct Case {
        const char* name;
        // Each value is built once, when the array is initialised, so a case checks only what the
        // constructor stored.
        TnStringA value;
        const char* expected;
    } cases[] = {
        {"fill", TnStringA('x', 3), "xxx"},
        {"fill with line feed", TnStringA('\n', 5), ""},
        {"fill count 0", TnStringA('x', 0), ""},
        {"count within", TnStringA("abcdef", 2), "ab"},
        {"count beyond", TnStringA("abc", 99), "abc"},
        {"count negative", TnStringA("abc", -1), "abc"},
        {"count 0", TnStringA("abc", 0), ""},
        {"reserve", TnStringA(10), ""},
        {"from wide ASCII", TnStringA(u"ab", -1, CP_UTF8), "ab"},
        {"from wide UTF-16", TnStringA(u"\u00e9\u4e2d", -1, CP_UTF8), "\xc3\xa9\xe4\xb8\xad"},
        {"from wide count", TnStringA(u"\u00e9\u4e2d", 1, CP_UTF8), "\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.value.c_str(), c.expected);
    }
    // The reserving constructor leaves room for at least the ten characters asked for plus one.
    EXPECT_GE(TnStringA(10).capacity(), 11u);
    EXPECT_EQ(Wide(TnStringW("\xc3\xa9x", -1, CP_UTF8)), u"\u00e9x");
    // The count limits how many source bytes are converted, so only "a" is taken.
    EXPECT_EQ(Wide(TnStringW("ab", 1, CP_UTF8)), u"a");

    // The recorded length equals the characters taken, so a following append lands right.
    TnStringA converted(u"ab", -1, CP_UTF8);
    converted.append("c");
    EXPECT_STREQ(converted.c_str(), "abc");
}

TEST(TnString, AssignmentReplacesOrShares)
{
    TnStringA s(20);
    const char* block = s.c_str();
    s = "abc";
    // s(20) made a private block large enough for "abc", so the assignment writes into it instead
    // of allocating.
    EXPECT_EQ(s.c_str(), block) << "a private block large enough is reused";
    // The source points into s's own block, so the text must be read before that block is
    // overwritten.
    s = s.c_str() + 1; // from its own characters
    EXPECT_STREQ(s.c_str(), "bc");
    s = 'z';
    EXPECT_STREQ(s.c_str(), "z");
    s = static_cast<const char*>(nullptr);
    EXPECT_TRUE(s.is_empty());
    // Assigning wide text to a narrow string gives the same bytes as the CP_UTF8 constructor
    // produced for this text above.
    s = u"\u00e9";
    EXPECT_STREQ(s.c_str(), "\xc3\xa9");

    TnStringW w;
    w = "\xc3\xa9";
    EXPECT_EQ(Wide(w), u"\u00e9");
    w = u'q';
    EXPECT_EQ(Wide(w), u"q");
}

TEST(TnString, ComparisonOrdersByUnsignedCharacters)
{
    TnStringA a("abc"), b("abd"), prefix("ab"), high("\xc3\xa9");
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(prefix < a);
    // Bytes are compared as unsigned, so a lead byte above 127 sorts after every ASCII letter.
    EXPECT_TRUE(a < high) << "bytes above 127 sort after ASCII";
    EXPECT_TRUE(b >= a);
    // compare returns exactly -1, 0 or 1, not any negative or positive difference.
    EXPECT_EQ(a.compare(b), -1);
    EXPECT_EQ(b.compare("abc"), 1);
    EXPECT_EQ(a.compare(a), 0);
    EXPECT_EQ(a.compare_no_case("ABC"), 0);
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(TnStringW(u"\uffff") > TnStringW(u"z"));
}

TEST(TnString, AppendRulesAndResults)
{
    TnStringA s("ab");
    // append returns 1 when characters were added and 0 when nothing was, whether the input is
    // empty or null.
    EXPECT_EQ(s.append("xyz", 2u), 1);
    EXPECT_EQ(s.append("", 5u), 0);
    EXPECT_EQ(s.append(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(s.append(TnStringA("123"), 1u), 1);
    EXPECT_STREQ(s.c_str(), "abxy1");
    s += TnStringA("!");
    s += '?';
    EXPECT_STREQ(s.c_str(), "abxy1!?");
    EXPECT_STREQ((TnStringA("a") + "b" + TnStringA("c")).c_str(), "abc");
    EXPECT_STREQ((TnStringA("a") + static_cast<const char*>(nullptr)).c_str(), "a");

    TnStringA self("ab");
    // "ab" appended to itself gives "abab"; appending its own text from offset 1 then adds "bab",
    // giving "ababbab".
    self.append(self);
    self.append(self.c_str() + 1);
    EXPECT_STREQ(self.c_str(), "ababbab");

    // Appending a string that shares the block reads it before the block is released.
    TnStringA shared("xy");
    TnStringA copy(shared);
    // shared and copy hold one block, so appending must un-share and still read copy's "xy"
    // intact.
    shared.append(copy);
    EXPECT_STREQ(shared.c_str(), "xyxy");
    EXPECT_STREQ(copy.c_str(), "xy");
}

TEST(TnString, MovesTakeTheBlockAndLeaveTheSourceEmpty)
{
    TnStringA a("abc");
    const char* block = a.c_str();
    // The move keeps the same block pointer and does not add a reference.
    TnStringA b(std::move(a));
    EXPECT_EQ(b.c_str(), block);
    EXPECT_TRUE(a.is_empty());
    EXPECT_EQ(BlockRefs(b), 1);

    TnStringA c("xyz"), keeper(c);
    // c's old block was shared with keeper, so the move must release c's reference and leave
    // keeper holding it alone.
    c = std::move(b);
    EXPECT_EQ(c.c_str(), block);
    EXPECT_EQ(BlockRefs(c), 1);
    EXPECT_STREQ(keeper.c_str(), "xyz");
    EXPECT_EQ(BlockRefs(keeper), 1) << "the target's old block is released";

    // Between two strings on one block, one reference goes with the source.
    TnStringA d(c);
    // d and c share one block with count 2. The move leaves d holding it once and c empty.
    d = std::move(c);
    EXPECT_EQ(d.c_str(), block);
    EXPECT_EQ(BlockRefs(d), 1);
    EXPECT_TRUE(c.is_empty());
    c.append('q');
    EXPECT_STREQ(c.c_str(), "q") << "a moved-from string is usable";

    TnStringW w(u"wide");
    TnStringW v;
    v = std::move(w);
    EXPECT_EQ(Wide(v), u"wide");
    EXPECT_TRUE(w.is_empty());
}

TEST(TnString, AppendingOneAtATimeGrowsGeometrically)
{
    TnStringA s;
    std::string expected;
    const char* block = s.c_str();
    int blocks = 0;
    for (int i = 0; i < 10000; ++i) {
        char ch = char('a' + i % 26);
        s.append(ch);
        expected += ch;
        if (s.c_str() != block) {
            ++blocks;
            block = s.c_str();
        }
    }
    EXPECT_EQ(expected, s.c_str());
    EXPECT_EQ(s.length(), 10000);
    // Ten thousand single appends fit in at most twelve blocks only if each new private block is a
    // multiple of the old one rather than a fixed step larger.
    EXPECT_LE(blocks, 12) << "a private block that runs out of room doubles";

    // A shared block is left for one of exactly the new length (the size rule).
    TnStringA copy(s);
    copy.append('!');
    // Length 10001 by the size rule: (10001 + 40) & ~7 = 10040 bytes, and 10040 - 33 = 10007.
    EXPECT_EQ(copy.capacity(), 10007u);
    EXPECT_EQ(expected, s.c_str());

    TnStringW w;
    for (int i = 0; i < 1000; ++i)
        w += u"\u00e9";
    EXPECT_EQ(Wide(w), std::u16string(1000, u'\u00e9'));
}

TEST(TnString, FormatReplacesAndAppendFormatAppends)
{
    TnStringA s("keep");
    // A format that produces no characters returns 0 and leaves the previous text in place.
    EXPECT_EQ(s.format("%s", ""), 0);
    EXPECT_STREQ(s.c_str(), "keep");
    s.format("%d-%s", 42, "x");
    EXPECT_STREQ(s.c_str(), "42-x");
    // s.c_str() is read while formatting, so the result must be built before s's block is
    // replaced.
    s.format("%s!", s.c_str()); // its own characters as an argument
    EXPECT_STREQ(s.c_str(), "42-x!");

    TnStringA a("a");
    a.append_format("%d", 123);
    EXPECT_STREQ(a.c_str(), "a123");
    a.append_format("%s", a.c_str());
    EXPECT_STREQ(a.c_str(), "a123a123");

    std::string longText(1000, 'q');
    TnStringA shared("x");
    TnStringA copy(shared);
    // The formatted text is 1000 characters long, so the shared one-character block must be left
    // for a larger private one while copy keeps "x".
    shared.append_format("%s", longText.c_str());
    EXPECT_EQ(shared.length(), 1001);
    EXPECT_STREQ(copy.c_str(), "x");

    TnStringW w(u"w");
    w.append_format(u"%s=%d", u"\u00e9", 7);
    EXPECT_EQ(Wide(w), u"w\u00e9=7");
    w.format(u"%s", u"");
    EXPECT_EQ(Wide(w), u"w\u00e9=7");
}

// Every edit runs on a copy of the input: the original must keep its text, which checks
// that each editing member un-shares first.
TEST(TnString, EditingMembers)
{
    struct Case {
        const char* name;
        const char* input;
        std::function<int(TnStringA&)> edit;
        const char* expected;
        int result;
    } cases[] = {
        {"erase past end", "abcdef", [](TnStringA& s) { return s.erase(1, 100); }, "a", 6},
        {"erase negative pos", "abcdef", [](TnStringA& s) { return s.erase(-5, 2); }, "cdef", 6},
        {"erase middle", "abcdef", [](TnStringA& s) { return s.erase(2, 2); }, "abef", 6},
        {"erase at end", "abc", [](TnStringA& s) { return s.erase(3, 1); }, "abc", 3},
        {"insert beyond", "ab", [](TnStringA& s) { return s.insert(99, "xy", -1); }, "abxy", 4},
        {"insert count 0", "ab", [](TnStringA& s) { return s.insert(0, "xy", 0); }, "ab", 0},
        {"insert empty", "ab", [](TnStringA& s) { return s.insert(1, "", -1); }, "ab", 2},
        {"insert char", "ac", [](TnStringA& s) { return s.insert(1, 'b'); }, "abc", 3},
        {"insert own text", "ab", [](TnStringA& s) { return s.insert(1, s.c_str(), -1); }, "aabb", 4},
        {"remove char", "aab", [](TnStringA& s) { return s.remove('a'); }, "b", 2},
        {"remove text", "ababX", [](TnStringA& s) { return s.remove("ab"); }, "X", 2},
        {"remove text continues in place", "aabb", [](TnStringA& s) { return s.remove("ab"); }, "ab", 1},
        {"replace_string growing", "aXa", [](TnStringA& s) { return s.replace_string("a", "aa"); }, "aaXaa", 2},
        {"replace_string equal", "x", [](TnStringA& s) { return s.replace_string("x", "x"); }, "x", 1},
        {"replace_string shrinking", "abcabc", [](TnStringA& s) { return s.replace_string("bc", ""); }, "aa", 2},
        {"replace_string shrinking a shared text", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxy",
         [](TnStringA& s) { return s.replace_string("xxxxxxxx", ""); }, "y", 8},
        {"replace_string none", "abc", [](TnStringA& s) { return s.replace_string("z", "y"); }, "abc", 0},
        {"replace_char", "a.b.c", [](TnStringA& s) { return s.replace_char('.', '/'); }, "a/b/c", 2},
        {"replace_char same", "a.b", [](TnStringA& s) { return s.replace_char('.', '.'); }, "a.b", 0},
        {"trim", " a  b\t\n", [](TnStringA& s) { s.trim(); return 0; }, "ab", 0},
        {"trim_left", "  a b ", [](TnStringA& s) { s.trim_left(); return 0; }, "a b ", 0},
        {"trim_right", "  a b \r\n", [](TnStringA& s) { s.trim_right(); return 0; }, "  a b", 0},
        {"make_upper", "Abc1", [](TnStringA& s) { s.make_upper(); return 0; }, "ABC1", 0},
        {"make_lower", "AbC\xc3\x89", [](TnStringA& s) { s.make_lower(); return 0; }, "abc\xc3\x89", 0},
        {"make_identifier", "a b-c_d", [](TnStringA& s) { s.make_identifier('_'); return 0; }, "a_b_c_d", 0},
        {"convert2Name", "a-b c.", [](TnStringA& s) { s.convert2Name(); return 0; }, "a_bRc`", 0},
        {"float zeros", "2.50", [](TnStringA& s) { s.remove_float_last_zero(); return 0; }, "2.5", 0},
        {"float all zeros", "2.00", [](TnStringA& s) { s.remove_float_last_zero(); return 0; }, "2", 0},
        {"float bare point", "2.", [](TnStringA& s) { s.remove_float_last_zero(); return 0; }, "2", 0},
        {"float no point", "200", [](TnStringA& s) { s.remove_float_last_zero(); return 0; }, "200", 0},
        {"float exponent", "1.5e10", [](TnStringA& s) { s.remove_float_last_zero(); return 0; }, "1.5e1", 0},
        {"join_path", "dir", [](TnStringA& s) { s.join_path("f.txt"); return 0; }, "dir/f.txt", 0},
        {"join_path after backslash", "dir\\", [](TnStringA& s) { s.join_path("f"); return 0; }, "dir\\f", 0},
        {"join_path empty", "", [](TnStringA& s) { s.join_path("f"); return 0; }, "f", 0},
        {"empty", "abc", [](TnStringA& s) { s.empty(); return s.length(); }, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TnStringA original(c.input);
        // s starts on original's block, so a passing check on original shows the edit un-shared it
        // first.
        TnStringA s(original);
        EXPECT_EQ(c.edit(s), c.result);
        EXPECT_STREQ(s.c_str(), c.expected);
        EXPECT_STREQ(original.c_str(), c.input);
    }
}

TEST(TnString, WideStringsEditUnits)
{
    TnStringW w(u"\u3000Ab \u00e9\u3000");
    TnStringW copy(w);
    w.trim();
    EXPECT_EQ(Wide(w), u"Ab\u00e9") << "the ideographic space is white space";
    w.make_upper();
    EXPECT_EQ(Wide(w), u"AB\u00e9") << "case changes stay within ASCII, as the C locale's";
    // U+1F600 takes two UTF-16 units, so the text becomes four units long and the insert at 1
    // returns the new length 5.
    EXPECT_EQ(w.replace_string(u"B", u"\U0001F600"), 1);
    EXPECT_EQ(Wide(w), u"A\U0001F600\u00e9");
    EXPECT_EQ(w.insert(1, u'-'), 5);
    EXPECT_EQ(Wide(copy), u"\u3000Ab \u00e9\u3000");
}

TEST(TnString, EditingKeepsTheBlockOfAnEmptiedString)
{
    TnStringA s("abc");
    // Erasing every character keeps the private 7-character block made for "abc", per the size
    // rule.
    s.erase(0, 3);
    EXPECT_TRUE(s.is_empty());
    EXPECT_EQ(s.capacity(), 7u);
    s.empty();
    EXPECT_EQ(s.capacity(), 7u) << "empty() gives up only a block that holds characters";
    s = "x";
    s.empty();
    EXPECT_EQ(s.capacity(), 0u);
}

TEST(TnString, Queries)
{
    TnStringA s("abcabc");
    EXPECT_EQ(s.find('b'), 1);
    EXPECT_EQ(s.find('b', 2), 4);
    // A start at or past the length finds nothing and returns -1.
    EXPECT_EQ(s.find('b', 6), -1);
    EXPECT_EQ(s.find('z'), -1);
    EXPECT_EQ(s.find("ca"), 2);
    // An empty pattern matches at a start equal to the length, but a start past it (7) gives -1.
    EXPECT_EQ(s.find("", 6), 6);
    EXPECT_EQ(s.find("a", 7), -1);
    EXPECT_EQ(s.find(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(s.find_one_of("xc"), 2);
    EXPECT_EQ(s.reverse_find('a'), 3);
    EXPECT_EQ(s.repeat_counts('c'), 2);
    EXPECT_EQ(TnStringA().repeat_counts('c'), 0);

    TnStringA m("abcd");
    EXPECT_STREQ(m.mid(1, 2).c_str(), "bc");
    // mid clamps the count to the characters left and clamps a negative start to 0, so (-2, 1)
    // yields "a".
    EXPECT_STREQ(m.mid(3, 10).c_str(), "d");
    EXPECT_STREQ(m.mid(4, 1).c_str(), "");
    EXPECT_STREQ(m.mid(-2, 1).c_str(), "a");

    TnStringW w(u"a.b.c");
    EXPECT_EQ(w.find(u'.'), 1);
    EXPECT_EQ(w.reverse_find(u'.'), 3);
    EXPECT_EQ(w.find(u"b."), 2);
    EXPECT_EQ(Wide(w.mid(2, 3)), u"b.c");
}

TEST(TnString, TextChecks)
{
    struct Case {
        const char* text;
        bool number, decimal, isTrue, isFalse, ipv4, ipv6, email;
    } cases[] = {
        {"", false, false, false, true, true, true, true},
        {"+", true, false, false, false, false, false, false},
        {"-12", true, true, false, false, false, false, false},
        {"007", true, true, true, false, true, true, false},
        {"000", true, true, false, true, true, true, false},
        {"TRUE", false, false, true, false, false, false, false},
        {"False", false, false, false, true, false, false, false},
        {"1.5e-3", false, true, false, false, false, false, false},
        {"1.", false, false, false, false, true, true, false},
        {"1.2.3.4", false, false, false, false, true, true, false},
        {"1.2.3.4.5", false, false, false, false, false, true, false},
        {"999.1.1.1", false, false, false, false, true, true, false},
        {"a@b.c", false, false, false, false, false, false, true},
        {"a@", false, false, false, false, false, false, true},
        {"abc", false, false, false, false, false, false, false},
        {"a.b-c@mail.example.org", false, false, false, false, false, false, true},
        {"a@b.c.d.e.f", false, false, false, false, false, false, false},
        {"a@b1", false, false, false, false, false, false, false},
    };
    // Each row checks all seven predicates on one text, so a change to any predicate shows which
    // inputs it moved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TnStringA s(c.text);
        EXPECT_EQ(s.is_number(), c.number);
        EXPECT_EQ(s.is_decimal_number(), c.decimal);
        EXPECT_EQ(s.is_true(), c.isTrue);
        EXPECT_EQ(s.is_false(), c.isFalse);
        EXPECT_EQ(s.is_ipv4(), c.ipv4);
        EXPECT_EQ(s.is_ipv6(), c.ipv6);
        EXPECT_EQ(s.is_email(), c.email);
    }
    TnStringA spaced(" a @ b.c ");
    EXPECT_TRUE(spaced.is_email());
    EXPECT_STREQ(spaced.c_str(), "a@b.c") << "is_email trims the string";
    EXPECT_FALSE(TnStringA("1\xc3\xa9").is_decimal_number());
    EXPECT_TRUE(TnStringW(u"1.5").is_decimal_number());
}

TEST(TnString, NumbersEvaluateArithmeticWithTheFlag)
{
    struct Case {
        const char* text;
        bool flag;
        int value;
    } cases[] = {
        {"2*3", true, 6}, {"2*3", false, 2}, {"-", true, 0}, {"-5", true, -5},
        {"12abc", true, 12}, {"(1+2)*3", true, 9}, {"", true, 0}, {"99999999999*9", true, INT32_MAX},
        // Plain numbers past the int range saturate instead of wrapping.
        {"2147483648", true, INT32_MAX}, {"-2147483649", true, INT32_MIN}, {"2147483648", false, INT32_MAX},
        {"-99999999999999999999", false, INT32_MIN}, {"2147483647", false, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TnStringA(c.text).toInt(c.flag), c.value);
        // Each text is also converted to UTF-16, so the wide parser must give the same value.
        EXPECT_EQ(TnStringW(c.text, -1, CP_UTF8).toInt(c.flag), c.value);
    }
    EXPECT_DOUBLE_EQ(TnStringA("2.5").tofloat(false), 2.5);
    // The flag makes tofloat evaluate "1/4" as a division.
    EXPECT_DOUBLE_EQ(TnStringW(u"1/4").tofloat(true), 0.25);
}

TEST(TnString, Utf8ToAnsiCopiesTheText)
{
    TnStringA out("old");
    // An empty input leaves the output as it was.
    TnStringA::utf8_to_ansi("", out);
    EXPECT_STREQ(out.c_str(), "old");
    TnStringA::utf8_to_ansi("\xe4\xb8\xad", out);
    EXPECT_STREQ(out.c_str(), "\xe4\xb8\xad");
}
