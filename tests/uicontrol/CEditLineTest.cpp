/*
 * Tests one edit line bound to a style: insertion filters chosen by type flags, the length limit,
 * the fixed head, selection geometry, UTF-8 repair, stepping by grapheme cluster, word wrapping
 * with hit tests, shared character styles and the input-method preedit run. A fixture ties the
 * line to a style and a tiny surface whose recording painter gives every code point an 8 by 16
 * cell. Expected widths and positions are therefore multiples of 8 across and 16 down. The
 * fixture's Insert measures straight after inserting, so width and hit-test queries see the new
 * text.
 */
#include "uicontrol/CEditLine.h"

#include "graphics/GFont.h"
#include "support/RecordingTextPainter.h"
#include "surface/GSurface.h"
#include "uicontrol/EditText.h"

#include <gtest/gtest.h>

#include <string>

using namespace TNC;

namespace {

// The style reads its font through a pointer to the font member, so the fixture can create the
// font after the style is built and then point the member at it.
struct TestStyle : CEditLineStyle {
    RECT rect{0, 0, 200, 30};
    GFont* font = nullptr;
    TestStyle() : CEditLineStyle(0, &rect, &font) {}
};

// A line over a style whose font is DejaVu Sans Mono 16, measured by a painter of 8 x 16 cells
// per code point, so widths are exact multiples of 8.
struct LineFixture {
    GFont font;
    TestStyle style;
    CEditLine line{&style};
    RecordingTextPainter painter;
    unsigned char pixels[4 * 4 * 4] = {};
    GSurface surface{pixels, 4, 4, 16, 32, &painter};

    LineFixture()
    {
        // The font is created and handed to the style before any insertion, so the first
        // measurement already has a font.
        font.CreateFontObject("DejaVu Sans Mono", 16, 0);
        style.font = &font;
    }
    int Insert(const char* text)
    {
        // A negative caret position is treated as no caret, and the text goes at the end. The
        // return value is the count of characters the line actually took.
        const int n = line.InsertChars(line.CharCursorPos() < 0 ? line.CharCount() : line.CharCursorPos(), text, -1,
                                       nullptr, nullptr);
        line.MeasurePending(&surface);
        return n;
    }
    std::string Text() const { return line.TextBytes(); }
};

}  // namespace

TEST(CEditLine, InputChecksFilterByType)
{
    // Each case: an edit of that type holding "before" with the caret at its end takes "typed".
    struct Case {
        const char* name;
        uint32_t flags;
        double min, max;
        int precision, hexGroup;
        const char* before;
        const char* typed;
        int result;
        const char* after;
    } cases[] = {
        {"decimal range refuses past max", EditDecimal, 0, 255, -1, -1, "25", "6", 0, "25"},
        {"decimal range takes in range", EditDecimal, 0, 255, -1, -1, "25", "5", 1, "255"},
        {"decimal min 10 takes 1", EditDecimal, 10, 100, -1, -1, "", "1", 1, "1"},
        {"decimal min 10 takes 1 then 2", EditDecimal, 10, 100, -1, -1, "1", "2", 1, "12"},
        {"decimal 5 may still reach 50", EditDecimal, 10, 100, -1, -1, "", "5", 1, "5"},
        {"decimal 100 cannot grow", EditDecimal, 10, 100, -1, -1, "100", "0", 0, "100"},
        {"decimal whole text out of range", EditDecimal, 0, 255, -1, -1, "", "300", 0, ""},
        {"decimal refuses point", EditDecimal, 0, 0, -1, -1, "1", ".", 0, "1"},
        {"decimal minus inside refused", EditDecimal, 0, 0, -1, -1, "1", "-", 0, "1"},
        {"scientific second point", EditScientific, 0, 0, -1, -1, "1.5", ".", 0, "1.5"},
        {"scientific minus after start", EditScientific, 0, 0, -1, -1, "1e", "-", 0, "1e"},
        {"scientific precision 2 full", EditScientific, 0, 0, 2, -1, "1.25", "7", 0, "1.25"},
        {"scientific precision 2 cuts paste", EditScientific, 0, 0, 2, -1, "1.", "2345", 2, "1.23"},
        {"scientific precision 0 no point", EditScientific, 0, 0, 0, -1, "1", ".", 0, "1"},
        {"scientific max while typing", EditScientific, 0, 50, -1, -1, "5", "1", 0, "5"},
        {"hex groups and upper case", EditHexadecimal | EditUppercase, 0, 0, -1, 2, "", "abcd1", 6, "ABCD 1"},
        {"hex refuses g", EditHexadecimal, 0, 0, -1, 2, "", "g", 0, ""},
        {"binary groups of eight", EditBinary, 0, 0, -1, -1, "", "101010101", 10, "10101010 1"},
        {"binary refuses 2", EditBinary, 0, 0, -1, -1, "", "2", 0, ""},
        {"octal refuses 8", EditOctal, 0, 0, -1, -1, "1", "8", 0, "1"},
        {"octal takes 7", EditOctal, 0, 0, -1, -1, "1", "7", 1, "17"},
        {"noblank refuses space", EditNoBlank, 0, 0, -1, -1, "a", " b", 0, "a"},
        {"password refuses non-ascii", EditPassword, 0, 0, -1, -1, "a", "\xC3\xA9", 0, "a"},
        {"password takes ascii", EditPassword, 0, 0, -1, -1, "a", "bc", 2, "abc"},
        {"uppercase converts", EditUppercase, 0, 0, -1, -1, "", "abC1", 4, "ABC1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineFixture f;
        f.line.SetCharCursorPos(0);
        f.Insert(c.before);
        f.style.ModifyTextFlags(c.flags, 0);
        f.style.SetValueMin(c.min);
        f.style.SetValueMax(c.max);
        f.style.SetPercision(c.precision);
        // A hex group count is set only when positive, so the -1 entries keep the style's default
        // grouping.
        if (c.hexGroup > 0)
            f.style.ShellLineAttribute("hex-group-count", TnStringA(std::to_string(c.hexGroup).c_str()));
        EXPECT_EQ(f.Insert(c.typed), c.result);
        EXPECT_EQ(f.Text(), c.after);
    }
}

TEST(CEditLine, LimitCutsInsertionsToTheRoomLeft)
{
    LineFixture f;
    // With a limit of 5, "abcd" takes 4, then only 1 of the ten digits fits, and after that
    // nothing fits.
    f.style.SetLimitMaxCount(5);
    f.line.SetCharCursorPos(0);
    EXPECT_EQ(f.Insert("abcd"), 4);
    EXPECT_EQ(f.Insert("0123456789"), 1);
    EXPECT_EQ(f.Text(), "abcd0");
    EXPECT_EQ(f.Insert("x"), 0);
    // A selection makes room: it goes before the text comes in.
    f.line.SelectRange(0, 2);
    // The two selected characters "ab" are removed first, leaving 3 of the 5 allowed, so only "XY"
    // of "XYZ" fits.
    EXPECT_EQ(f.line.InsertChars(0, "XYZ", -1, nullptr, nullptr), 2);
    EXPECT_EQ(f.Text(), "XYcd0");
}

TEST(CEditLine, FixedHeadProtectsTheStart)
{
    LineFixture f;
    f.line.SetCharCursorPos(0);
    f.Insert("abcdef");
    // A head position of 3 protects "abc": DeleteChars(0, 5) removes only positions 3 and 4
    // ("de"), leaving "abcf", and reports 1.
    f.line.SetCharFixHeadPos(3);
    EXPECT_EQ(f.line.DeleteChars(0, 5), 1);
    EXPECT_EQ(f.Text(), "abcf");
    // A caret requested inside the head does not stay there; the test expects position 4. An
    // insertion inside the head takes nothing.
    f.line.SetCharCursorPos(1);
    EXPECT_EQ(f.line.CharCursorPos(), 4);
    EXPECT_EQ(f.line.InsertChars(1, "x", -1, nullptr, nullptr), 0);
}

TEST(CEditLine, SelectRangeClampsAndMeasures)
{
    LineFixture f;
    f.line.SetCharCursorPos(0);
    f.Insert("abcde");
    // The arguments are start and length, and the length is clamped to the text: 100 becomes 3. X
    // is 2 cells × 8 = 16 and the width is 3 × 8 = 24.
    f.line.SelectRange(2, 100);
    EXPECT_EQ(f.line.GetSelectStart(), 2);
    EXPECT_EQ(f.line.GetSelectLength(), 3);
    EXPECT_EQ(f.line.GetSelectX(), 16);
    EXPECT_EQ(f.line.GetSelectWidth(), 24);
    f.line.SelectRange(0, 5);
    EXPECT_EQ(f.line.GetSelectWidth(), f.line.GetLineWidth());
    // The style counts selected rows: the whole single line gives 1, and clearing with
    // SelectRange(-1, 0) gives 0.
    EXPECT_EQ(f.style.GetSelectRowCount(), 1);
    f.line.SelectRange(-1, 0);
    EXPECT_EQ(f.style.GetSelectRowCount(), 0);
    // Deleting the selection leaves nothing highlighted.
    f.line.SelectRange(1, 2);
    EXPECT_EQ(f.line.DeleteSelectChars(), 1);
    EXPECT_EQ(f.Text(), "ade");
    EXPECT_EQ(f.line.GetSelectLength(), 0);
}

TEST(CEditLine, MalformedTextBecomesReplacementCharacters)
{
    LineFixture f;
    f.line.SetCharCursorPos(0);
    // Stray byte, an encoded surrogate, a code point above U+10FFFF and a cut sequence.
    const char* bad = "a\xFF" "b\xED\xA0\x80" "c\xF4\x90\x80\x80" "d\xE4\xB8";
    // The result counts code points: each of the four bad sequences becomes one replacement
    // character, beside the four letters, so 8.
    EXPECT_EQ(f.Insert(bad), 8);
    EXPECT_EQ(f.Text(), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD" "d\xEF\xBF\xBD");
    EXPECT_TRUE(EditText::IsValidUtf8(f.Text().data(), f.Text().size()));
}

TEST(CEditLine, ClustersAreWholeCharacters)
{
    // Boundaries after each position, from the start: what a caret stepping right visits.
    struct Case {
        const char* name;
        const char* text;
        std::vector<int> stops;
    } cases[] = {
        {"e and combining acute", "e\xCC\x81x", {2, 3}},
        {"thumbs up with skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDz", {2, 3}},
        {"two flags", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", {2, 4}},
        {"decomposed hangul syllable", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB" "a", {3, 4}},
        {"two ideographs", "\xE4\xBD\xA0\xE5\xA5\xBD", {1, 2}},
    };
    // Stops are counted in characters, not bytes. For example, "e" plus its combining mark ends at
    // 2, then "x" ends at 3, and the four regional indicators pair into flags ending at 2 and 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineFixture f;
        f.line.SetCharCursorPos(0);
        f.Insert(c.text);
        std::vector<int> stops;
        // Each pass assigns the next boundary to p. Stepping back from the end must visit the same
        // number of stops and finish at 0.
        for (int p = 0; p < f.line.CharCount();)
            stops.push_back(p = f.line.NextClusterBoundary(p));
        EXPECT_EQ(stops, c.stops);
        std::vector<int> back;
        for (int p = f.line.CharCount(); p > 0;)
            back.push_back(p = f.line.PrevClusterBoundary(p));
        EXPECT_EQ(back.back(), 0);
        EXPECT_EQ(back.size(), stops.size());
        // One metric per character; the cluster's first carries the width.
        EXPECT_EQ(f.line.GetPixelWidth(f.line.CharCount()), f.line.GetLineWidth());
    }
    // A deletion that leaves a combining mark after another letter joins them.
    LineFixture f;
    f.line.SetCharCursorPos(0);
    f.Insert("xe\xCC\x81");
    // From position 1 the cluster "e" plus mark ends at 3. After "e" is deleted, "x" and the mark
    // form one cluster ending at 2.
    EXPECT_EQ(f.line.NextClusterBoundary(1), 3);
    f.line.DeleteChars(1, 1);
    EXPECT_EQ(f.line.NextClusterBoundary(0), 2);
    EXPECT_TRUE(f.line.IsFontChange());
}

TEST(CEditLine, WrapRowsAndHitTests)
{
    LineFixture f;
    f.line.SetCharCursorPos(0);
    f.style.SetTextAlign(0);
    f.Insert("abcdefghij");
    const RECT rect{0, 0, 30, 100};
    // Unwrapped: cells of 8; the nearer edge of a cell wins.
    EXPECT_EQ(f.line.FindLocateCoord(rect, 13, 0), 2);
    EXPECT_EQ(f.line.FindLocateCoord(rect, 11, 0), 1);
    EXPECT_EQ(f.line.FindLocateCoord(rect, -3, 0), 0);
    EXPECT_EQ(f.line.FindLocateCoord(rect, 500, 0), 10);
    f.style.ModifyTextFlags(EditMultiline | EditWordWarp, 0);
    // A width of 30 holds three 8-pixel cells (24), since a fourth would need 32. Each row gives
    // its first and last character, both inclusive, and its pixel width.
    f.line.UpdateWordWrapLine(30);
    ASSERT_EQ(f.line.GetWraplineCount(), 4);
    const int expected[4][3] = {{0, 2, 24}, {3, 5, 24}, {6, 8, 24}, {9, 9, 8}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.line.GetWrapRow(i).first, expected[i][0]);
        EXPECT_EQ(f.line.GetWrapRow(i).last, expected[i][1]);
        EXPECT_EQ(f.line.GetWrapRow(i).width, expected[i][2]);
    }
    // Rows are 16 high, so y 16 is row 1 (characters 3 to 5), where x 5 is nearer 8 and gives 4. y
    // 40 is row 2, whose start is 6. A y below the last row gives the end, 10.
    EXPECT_EQ(f.line.FindLocateCoord(rect, 5, 16), 4);
    EXPECT_EQ(f.line.FindLocateCoord(rect, 0, 40), 6);
    EXPECT_EQ(f.line.FindLocateCoord(rect, 5, 1000), 10);
    EXPECT_EQ(f.line.GetWraplineIndex(7), 2);
    // Right alignment shifts the hit test by the spare width.
    f.style.ModifyTextFlags(EditMultiline | EditWordWarp, 1);
    f.line.UpdateWordWrapLine(0);
    f.style.SetTextAlign(2);
    EXPECT_EQ(f.line.FindLocateCoord(RECT{0, 0, 100, 20}, 100 - 80 + 13, 0), 2);
}

TEST(CEditLine, CharacterStylesAreSharedAndFreed)
{
    LineFixture f;
    f.line.SetCharCursorPos(0);
    f.Insert("abcdef");
    unsigned long red = 0x0000FF, blue = 0xFF0000;
    // Characters 1 to 3 share one style object whose reference count, 3, is one per character.
    f.line.SetCharStyle(1, 3, nullptr, &red);
    CharStyle* first = f.line.GetCharStyle2(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->refs, 3);
    // The second call over the same characters frees the first style (ASan checks the rest).
    f.line.SetCharStyle(0, -1, nullptr, &blue);
    // Length -1 runs to the end, so all six characters share one style with 6 references. Deleting
    // two characters lowers that to 4.
    EXPECT_EQ(f.line.GetCharStyle2(1), f.line.GetCharStyle2(5));
    EXPECT_EQ(f.line.GetCharStyle2(0)->refs, 6);
    f.line.DeleteChars(0, 2);
    EXPECT_EQ(f.line.GetCharStyle2(0)->refs, 4);
    f.line.ClearCharStyle();
    for (int i = 0; i < f.line.CharCount(); ++i)
        EXPECT_EQ(f.line.GetCharStyle2(i), nullptr);
    f.line.SetCharStyle(0, 2, nullptr, &red);  // left for the destructor
}

TEST(CEditLine, PreeditRunGrowsShrinksAndCommits)
{
    LineFixture f;
    f.line.SetCharCursorPos(0);
    f.Insert("ab");
    f.line.SetCharCursorPos(1);
    // The preedit run starts at caret 1, and each append returns the run's length: 1, then 2. An
    // empty append with length -1 drops the run's last character, back to 1.
    EXPECT_EQ(f.line.AppendPreimeChars("\xE4\xBD\xA0", 3, nullptr, nullptr), 1);
    EXPECT_EQ(f.line.AppendPreimeChars("x", 1, nullptr, nullptr), 2);
    EXPECT_EQ(f.Text(), "a\xE4\xBD\xA0xb");
    EXPECT_EQ(f.line.AppendPreimeChars("", -1, nullptr, nullptr), 1);
    EXPECT_EQ(f.Text(), "a\xE4\xBD\xA0" "b");
    // The committed text replaces the preedit run, preedit ends (position -1), and the caret sits
    // after the committed character, at 2.
    f.line.EndPreInput("\xE5\xA5\xBD", 3);
    EXPECT_EQ(f.Text(), "a\xE5\xA5\xBD" "b");
    EXPECT_EQ(f.line.GetPreInputPos(), -1);
    EXPECT_EQ(f.line.CharCursorPos(), 2);
}
