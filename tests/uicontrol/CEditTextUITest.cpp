// The single-line edit driven through a headless window: keys and characters go through the
// layer and the manager, the clipboard is the layer's.
#include "uicontrol/CEditTextUI.h"

#include "framework/EventInterfaces.h"
#include "graphics/GFont.h"
#include "platform/WindowHarness.h"
#include "uicontrol/ControlProbe.h"
#include "win32/Win32.h"
#include "win32/WinDesktopTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

// Each commit the edits report is kept with its code and text; a null text is stored as "<null>",
// so a withdrawal with no text can still be checked.
struct CommitLog : ICommitTarget {
    std::vector<std::pair<FourCode, std::string>> commits;
    void OnSummitTarget(FourCode code, const char* text) override
    {
        commits.emplace_back(code, text ? text : "<null>");
    }
};

// DoAction returns the running count, so tests can compare action runs against the number of
// commits and see that the action fires only on a change.
struct CountingAction : IActionNotify {
    int runs = 0;
    int DoAction() override { return ++runs; }
};

// These are the Win32 virtual-key codes for Left, Right, Home, End and Delete.
constexpr int kCtrl = VK_CONTROL, kShift = VK_SHIFT;
constexpr int kLeft = 37, kRight = 39, kHome = 36, kEnd = 35, kDelete = 46;

// Both edits send commits to the same log, but only `edit` has the action bound. `other` sits
// below it, so a click at y 60 moves focus away from `edit`.
struct EditFixture : ::testing::Test {
    GFont font;  // outlives the window and its controls
    WindowHarness harness;
    CEditTextUI* edit = nullptr;
    CEditTextUI* other = nullptr;
    CommitLog log;
    std::shared_ptr<CountingAction> action = std::make_shared<CountingAction>();

    void SetUp() override
    {
        font.CreateFontObject("DejaVu Sans Mono", 16, 0);
        harness.Show(240, 80);
        edit = harness.AddRoot(new CEditTextUI, RECT{10, 10, 130, 40}, "edit");
        other = harness.AddRoot(new CEditTextUI, RECT{10, 45, 130, 75}, "other");
        for (CEditTextUI* e : {edit, other}) {
            e->SetFont(&font);
            e->SetTextAlign(0x20);
            e->SetCommitTarget(&log);
        }
        edit->BindAction(action);
        Win32Test::PumpMessages();
        // The point (120, 25) is inside `edit` (10..130 by 10..40) and near its right end, so
        // focus arrives with the caret after any text.
        harness.ClickClient(120, 25);  // focus, caret at the end
    }
    void Key(int vk, std::initializer_list<int> held = {})
    {
        // Modifiers go down before the key and come up after it. The pump in between lets the key
        // be handled while they are still held. The last pump settles the key-up events before the
        // next call.
        for (int h : held)
            Win32Test::Key(h, true);
        Win32Test::Key(vk, true);
        Win32Test::PumpMessages();  // modifiers are read as the key is handled
        Win32Test::Key(vk, false);
        for (int h : held)
            Win32Test::Key(h, false);
        Win32Test::PumpMessages();
    }
    // Each UTF-16 unit as the layer delivers typed characters.
    void Type(const char16_t* text)
    {
        // All the units are queued before the single pump, so a surrogate pair reaches the edit as
        // two consecutive characters.
        for (const char16_t* p = text; *p; ++p)
            Win32Test::TypeCharacter(*p);
        Win32Test::PumpMessages();
    }
    std::string Text()
    {
        TnStringA text;
        edit->GetEditText(text);
        return text.c_str();
    }
    void Fill(const char* text)
    {
        // The caret is placed at the end so that later typing appends. The pump lets any work the
        // set posted run before the test reads the text.
        edit->SetEditText(text, 1);
        edit->SetCharCursorPos(edit->CharCount());
        Win32Test::PumpMessages();
    }
    int Advance() { return font.GetTextSize("0", 1).cx; }
};

}  // namespace

TEST_F(EditFixture, TypingBackspaceAndDelete)
{
    Type(u"abc");
    EXPECT_EQ(Text(), "abc");
    // Caret at the end: Backspace removes "c". Left then puts the caret between "a" and "b", so
    // Delete removes "b".
    Key(VK_BACK);
    EXPECT_EQ(Text(), "ab");
    Key(kLeft);
    Key(kDelete);
    EXPECT_EQ(Text(), "a");
    Key(kHome);
    Type(u"x");
    EXPECT_EQ(Text(), "xa");
    // Backspace over a selection reports 0, over one character 1.
    edit->SelectSessionAll(1, 0);
    // Key code 8 is Backspace, sent straight to the handler so its return value can be read.
    EXPECT_EQ(edit->OnKeyDown(8, 0), 0);
    EXPECT_EQ(Text(), "");
    Type(u"q");
    EXPECT_EQ(edit->OnKeyDown(8, 0), 1);
}

TEST_F(EditFixture, ShiftExtendsTheSelection)
{
    // The caret starts at 5, and that is the anchor: two Shift+Left give start 3, length 2, and
    // Shift+Home gives start 0, length 5. A plain Right then collapses the selection.
    Fill("hello");
    Key(kLeft, {kShift});
    Key(kLeft, {kShift});
    EXPECT_EQ(edit->GetSelectStart(), 3);
    EXPECT_EQ(edit->GetSelectLength(), 2);
    Key(kHome, {kShift});
    EXPECT_EQ(edit->GetSelectStart(), 0);
    EXPECT_EQ(edit->GetSelectLength(), 5);
    Key(kRight);
    EXPECT_EQ(edit->GetSelectLength(), 0);
}

TEST_F(EditFixture, ClipboardKeysUnderPasswordAndReadOnly)
{
    struct Case {
        const char* name;
        uint32_t flags;
        bool selects, copies, pastes;
    } cases[] = {
        {"plain", 0, true, true, true},
        {"password", EditPassword, false, false, false},
        {"read-only", EditReadOnly, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts with both flags cleared, fills and selects "a", and only then applies
        // the case's flags.
        edit->ModifyTextFlags(EditPassword | EditReadOnly, 1);
        Fill("abc");
        edit->SelectRange(0, 1);
        edit->ModifyTextFlags(c.flags, 0);
        // The clipboard is emptied so that text left over from an earlier round cannot satisfy the
        // copy check.
        OpenClipboard(nullptr);
        EmptyClipboard();
        CloseClipboard();
        Key('C', {kCtrl});
        std::string copied;
        EXPECT_EQ(Win32Test::ReadClipboardText(&copied) && copied == "a", c.copies);
        Key('A', {kCtrl});
        EXPECT_EQ(edit->GetSelectLength() == 3, c.selects);
        // Flags are cleared again so that "abc" reaches the clipboard whatever the case, and the
        // paste check tests only pasting.
        edit->ModifyTextFlags(EditPassword | EditReadOnly, 1);
        edit->SelectSessionAll(1, 0);
        Key('C', {kCtrl});
        // If the whole-text selection were still in place, the paste would replace "abc". The
        // expected "abcabc" needs the selection gone first.
        edit->SelectRange(-1, 0);
        edit->ModifyTextFlags(c.flags, 0);
        Key('V', {kCtrl});
        EXPECT_EQ(Text() == "abcabc", c.pastes);
        Key('X', {kCtrl});
        // Where pasting is refused the text must still be "abc". Where it was allowed, the text is
        // "abcabc" and Ctrl+X with nothing selected leaves it that way.
        EXPECT_EQ(Text() == "abc", !c.pastes);
    }
}

// Keys queued faster than they are handled: each shortcut keeps the Ctrl it was typed with,
// though Ctrl is up again by the time it is handled.
TEST_F(EditFixture, QueuedShortcutsKeepTheirCtrl)
{
    Fill("abc");
    const auto shortcut = [](int key) {
        Win32Test::Key(kCtrl, true);
        Win32Test::Key(key, true);
        Win32Test::Key(key, false);
        Win32Test::Key(kCtrl, false);
    };
    // Every event is queued before the one pump. Ctrl+A selects everything, Ctrl+C copies it, End
    // collapses the selection to the end and Ctrl+V appends, giving "abcabc".
    shortcut('A');
    shortcut('C');
    Win32Test::Key(kEnd, true);
    Win32Test::Key(kEnd, false);
    shortcut('V');
    Win32Test::PumpMessages();
    EXPECT_EQ(Text(), "abcabc");
}

// Control characters other than those the edit acts on are never text, however they come.
TEST_F(EditFixture, ControlCharactersAreNotText)
{
    Fill("");
    // Code points 0x01, 0x02 and 0x1F arrive through the layer between "a" and "b" and are
    // dropped.
    Type(u"a\u0001\u0002b\u001F");
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(edit->OnMessageHandler(UIMSG_CHAR_CODEPOINT, 0x01, 0), 0);
    EXPECT_EQ(Text(), "ab");
}

TEST_F(EditFixture, ClipboardRoundTrips)
{
    // Each text is cut whole and then pasted twice. The doubled result shows the clipboard holds
    // the exact bytes and that pasting does not use them up.
    const char* texts[] = {"plain ascii", "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C",
                           "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD ok \xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
                           "cafe\xCC\x81 \xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Fill(text);
        Key('A', {kCtrl});
        Key('X', {kCtrl});
        EXPECT_EQ(Text(), "");
        Key('V', {kCtrl});
        Key('V', {kCtrl});
        EXPECT_EQ(Text(), std::string(text) + text);
    }
    // Three lines paste joined.
    const char* lines = "one\ntwo\nthree";
    // The length 13 is "one" 3 + newline 1 + "two" 3 + newline 1 + "three" 5. The expected
    // "onetwothree" shows the newlines are dropped on paste.
    harness.adapter->OnPlatformHandler(UIMSG_CLIPBOARD_SET, reinterpret_cast<WPARAM>(lines), 13);
    Fill("");
    Key('V', {kCtrl});
    EXPECT_EQ(Text(), "onetwothree");
}

TEST_F(EditFixture, CommitsAndActionsOncePerChange)
{
    Type(u"12");
    // Enter commits COMMIT_TEXT with "12" and runs the action once.
    Key(VK_RETURN);
    ASSERT_EQ(log.commits.size(), 1u);
    EXPECT_EQ(log.commits[0].first.code, COMMIT_TEXT.code);
    EXPECT_EQ(log.commits[0].second, "12");
    EXPECT_EQ(action->runs, 1);
    // A Tab commits the same text again, but the action does not run because nothing changed.
    edit->OnMessageHandler(UIMSG_KEYDOWN, VK_TAB, 0);  // the window would move the focus on
    ASSERT_EQ(log.commits.size(), 2u);
    EXPECT_EQ(log.commits.back().second, "12");
    EXPECT_EQ(action->runs, 1);  // no change since
    const size_t before = log.commits.size();
    // Escape reports COMMIT_WITHDRAWN with a null text but keeps "12", so typing "3" gives "123".
    Key(VK_ESCAPE);
    ASSERT_EQ(log.commits.size(), before + 1);
    EXPECT_EQ(log.commits.back().first.code, COMMIT_WITHDRAWN.code);
    EXPECT_EQ(log.commits.back().second, "<null>");
    Type(u"3");
    // Losing focus commits "123" and runs the action a second time, and the caret position becomes
    // -1.
    harness.ClickClient(60, 60);  // focus moves to the other edit
    EXPECT_EQ(log.commits.back().second, "123");
    EXPECT_EQ(action->runs, 2);
    EXPECT_EQ(edit->CharCursorPos(), -1);
}

// An in-place editor hides on its commits, and the hiding takes its focus: after Escape that
// focus loss neither commits the typed text nor runs the action.
TEST_F(EditFixture, EscapeInAnEditorThatHidesWithdrawsOnly)
{
    // Passing 0 sets the flags, the same way the cases above apply theirs.
    edit->ModifyControlFlags(HideWhenCommited | HideWhenKillFocus, 0);
    Type(u"7");
    Key(VK_ESCAPE);
    EXPECT_FALSE(edit->IsVisible());
    ASSERT_EQ(log.commits.size(), 1u);
    EXPECT_EQ(log.commits[0].first.code, COMMIT_WITHDRAWN.code);
    EXPECT_EQ(action->runs, 0);
}

TEST_F(EditFixture, RangeClampsAtCommitAndNumbersHaveNoDecimalsInDecimalEdits)
{
    edit->ShellAttribute("input-type", "Decimal");
    edit->ShellAttribute("input-range", "10,20");
    Fill("");
    // With a 10..20 range, the typed "1" stays "1" while editing and is raised to 10 only when
    // Enter commits.
    Type(u"5");  // no digit after a 5 reaches 10..20
    EXPECT_EQ(Text(), "");
    Type(u"1");
    EXPECT_EQ(Text(), "1");
    Key(VK_RETURN);
    EXPECT_EQ(Text(), "10");
    edit->SetNumber(17.6, 1);
    // 17.6 rounds to "18" because a Decimal-type edit shows no decimals.
    EXPECT_EQ(Text(), "18");
    // With EditDecimal cleared and precision 3, RemoveLastZero decides the output: set, 12.5 shows
    // as "12.5"; cleared, 13.25 shows as "13.250".
    edit->ModifyTextFlags(EditDecimal, 1);
    edit->ShellAttribute("precision", "3");
    edit->ModifyTextFlags(RemoveLastZero, 0);
    edit->SetNumber(12.5, 1);
    EXPECT_EQ(Text(), "12.5");
    edit->ModifyTextFlags(RemoveLastZero, 1);
    edit->SetNumber(13.25, 0);
    EXPECT_EQ(Text(), "13.250");
    EXPECT_DOUBLE_EQ(edit->GetNumber(), 13.25);
    // Grouped hexadecimal reads as one unsigned 64-bit number.
    edit->ModifyTextFlags(EditHexadecimal, 0);
    edit->ShellAttribute("input-range", "0,0");
    edit->ShellAttribute("hex-group-count", "2");
    Fill("ffffffffffffffff");
    // Sixteen hex digits, grouped two by two, read as 2^64 − 1, the largest unsigned 64-bit value.
    EXPECT_DOUBLE_EQ(edit->GetNumber(), 18446744073709551615.0);
}

TEST_F(EditFixture, CaretSitsOnePixelInsideAfterScrolling)
{
    // These 31 digits are wider than the view, so moving right forces a scroll.
    Fill("0123456789012345678901234567890");
    Key(kHome);
    EXPECT_EQ(edit->GetScrollOffset(), 0);
    const RECT view = edit->GetEditClient();
    for (int i = 0; i < edit->CharCount(); ++i)
        Key(kRight);
    // The caret x is the pixel width up to the caret, minus the scroll offset, plus the view's
    // left edge. At the end of the text it must land one pixel inside the right edge.
    const int caret = edit->GetPixelWidth(edit->CharCursorPos()) - edit->GetScrollOffset() + view.left;
    EXPECT_EQ(caret, view.right - 1);
    Key(kHome);
    EXPECT_EQ(edit->GetScrollOffset(), 0);
}

TEST_F(EditFixture, TipsShowOnlyWhileEmptyAndUnfocused)
{
    other->ShellAttribute("empty-tips", "Search");
    COLORSTYLE text;
    text.normal = 0x202020;
    text.disable = 0x0000FF;  // pure red tips
    other->SetControlColorsStyle(ColorSceneText, text);
    other->Refresh(0);
    Win32Test::PumpMessages();
    auto redPixels = [&] {
        int red = 0;
        // Only `other`'s rectangle is scanned, counting pixels whose 16..23 bit channel exceeds
        // 160 while both other channels stay below 100.
        for (int y = 45; y < 75; ++y)
            for (int x = 10; x < 130; ++x)
            {
                const DWORD p = Win32Test::ShownPixel(harness.Hwnd(), x, y);
                red += ((p >> 16) & 0xFF) > 160 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100;
            }
        return red;
    };
    EXPECT_GT(redPixels(), 10);
    // Clicking inside `other` focuses it, and its tip must then vanish even though it is still
    // empty.
    harness.ClickClient(60, 60);
    EXPECT_EQ(redPixels(), 0);
}

TEST_F(EditFixture, WholeCharactersUnderArrowsAndDeletion)
{
    struct Case {
        const char* name;
        const char16_t* typed;
        int characters;  // code points typed
        int clusters;
    } cases[] = {
        {"e and combining acute", u"e\u0301", 2, 1},
        {"thumbs up with skin tone", u"\U0001F44D\U0001F3FD", 2, 1},
        {"flag", u"\U0001F1EB\U0001F1F7", 2, 1},
        {"decomposed hangul", u"\u1112\u1161\u11AB", 3, 1},
        {"ideographs", u"\u4F60\u597D", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill("");
        Type(u"a");
        Type(c.typed);
        Type(u"b");
        // CharCount counts code points, not UTF-16 units. For example, the thumbs-up pair is four
        // units but counts 2, so the total is 4.
        EXPECT_EQ(edit->CharCount(), c.characters + 2);
        Key(kLeft);
        // The first Left passes "b". Each later Left crosses one cluster, ending at position 1
        // just after "a".
        for (int i = 0; i < c.clusters; ++i)
            Key(kLeft);
        EXPECT_EQ(edit->CharCursorPos(), 1);
        Key(kRight);
        // Right from 1 crosses a whole cluster. For the flag, which has 2 code points, the caret
        // goes from 1 to 3; between the two ideographs it stops at 2.
        EXPECT_EQ(edit->CharCursorPos(), c.clusters == 1 ? 1 + c.characters : 2);
        Key(kEnd);
        Key(kLeft);
        Key(VK_BACK);
        // Backspace before "b" removes one whole cluster: a single-cluster case leaves "ab" (2),
        // and the ideographs leave 3.
        EXPECT_EQ(edit->CharCount(), c.clusters == 1 ? 2 : 3);
        Fill("");
        Type(u"a");
        Type(c.typed);
        Type(u"b");
        Key(kHome);
        Key(kRight);
        // Delete after "a" must likewise remove the whole following cluster.
        Key(kDelete);
        EXPECT_EQ(edit->CharCount(), c.clusters == 1 ? 2 : 3);
    }
}

TEST_F(EditFixture, TwoUnitsThroughTheLayerGiveOneCharacter)
{
    Fill("");
    Type(u"\U0001F600");
    // The two surrogate units arrive separately yet become a single 4-byte UTF-8 character.
    EXPECT_EQ(Text(), "\xF0\x9F\x98\x80");
    // A lone half is no character.
    Win32Test::TypeCharacter(char16_t(0xDC00));
    Win32Test::PumpMessages();
    EXPECT_EQ(Text(), "\xF0\x9F\x98\x80");
    // A surrogate value and a value above the Unicode range are each refused with 0.
    EXPECT_EQ(edit->OnMessageHandler(UIMSG_CHAR_CODEPOINT, 0xD800, 0), 0);
    EXPECT_EQ(edit->OnMessageHandler(UIMSG_CHAR_CODEPOINT, 0x110000, 0), 0);
}

TEST_F(EditFixture, PreeditFollowsTheCompositionAndYieldsToTheCommit)
{
    Fill("ab");
    Key(kLeft);
    auto preedit = [&](const char* text) {
        return edit->OnMessageHandler(UIMSG_IME_PREEDIT, reinterpret_cast<WPARAM>(text), LPARAM(strlen(text)));
    };
    // The composition is inserted at the caret (position 1) and replaced on each update, so "n"
    // and then "ni" give "anib".
    EXPECT_EQ(preedit("n"), 1);
    EXPECT_EQ(preedit("ni"), 1);
    EXPECT_EQ(Text(), "anib");
    // An update with unchanged text returns 0. A new text, even of the same length, returns 1.
    EXPECT_EQ(preedit("ni"), 0);
    EXPECT_EQ(preedit("\xE4\xBD\xA0"), 1);  // same length, new text
    EXPECT_EQ(Text(), "a\xE4\xBD\xA0" "b");
    EXPECT_EQ(preedit("\xE4\xBD\xA0h"), 1);
    EXPECT_EQ(preedit("\xE4\xBD\xA0"), 1);  // shrinks
    EXPECT_EQ(Text(), "a\xE4\xBD\xA0" "b");
    const char* commit = "\xE4\xBD\xA0\xE5\xA5\xBD";
    edit->OnMessageHandler(UIMSG_IME_COMMIT, reinterpret_cast<WPARAM>(commit), 6);
    EXPECT_EQ(Text(), "a\xE4\xBD\xA0\xE5\xA5\xBD" "b");
    // The commit replaces the composition, and the caret lands after the two committed characters:
    // 1 + 2 = 3.
    EXPECT_EQ(edit->CharCursorPos(), 3);
}

TEST_F(EditFixture, UndoAndRedoWithTheFlag)
{
    Type(u"ab");
    Key('Z', {kCtrl});
    EXPECT_EQ(Text(), "ab");  // no undo without the flag
    edit->ShellAttribute("input-type", "undo");
    edit->ShellAttribute("undo-size", "2");
    Fill("");
    Type(u"abc");
    Key(kLeft);
    Type(u"X");
    // "abc", Left, then "X" gives "abXc". The two Backspaces remove "X" and then "b", leaving
    // "ac".
    Key(VK_BACK);
    Key(VK_BACK);
    EXPECT_EQ(Text(), "ac");
    // The first undo brings back both deletions at once, giving "abXc".
    Key('Z', {kCtrl});
    EXPECT_EQ(Text(), "abXc");
    Key('Z', {kCtrl});
    EXPECT_EQ(Text(), "abc");
    // With "undo-size" 2, a third undo has nothing left to undo. Two redos then return to "ac".
    Key('Z', {kCtrl});
    EXPECT_EQ(Text(), "abc");  // two steps kept
    Key('Y', {kCtrl});
    Key('Y', {kCtrl});
    EXPECT_EQ(Text(), "ac");
}
