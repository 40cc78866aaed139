/*
 * Tests, on the WindowRecorder fixture, how the Win32 layer keeps caret state, delivers committed
 * and in-progress input-method text, and reports DPI changes. Each test makes windows with Make
 * and drives the layer through Win32 calls or the Win32Test and WinState helpers. It then pumps
 * messages and checks the recorded log through Picked and Last, together with state read back by
 * helpers such as ReadCaret and ReadImeWindow. Where the log is cleared after setup, the expected
 * sequences hold only the messages that the step under test caused.
 */
#include "win32/WindowRecorder.h"

#include "win32/WinDesktopTest.h"
#include "win32/WinWindowState.h"

using WinCaretIme = WindowRecorder;

TEST_F(WinCaretIme, CaretIsCreatedHiddenAndHidingNests)
{
    HWND window = Make(0, 0, 50, 20);
    EXPECT_FALSE(ShowCaret(window));  // no caret yet
    // A null bitmap with width 0 gives the 1-pixel default width read back below, and the caret
    // starts hidden, so a ShowCaret is needed before it can appear.
    ASSERT_TRUE(CreateCaret(window, nullptr, 0, 14));
    Win32Test::CaretState caret = Win32Test::ReadCaret();
    EXPECT_EQ(caret.window, window);
    EXPECT_EQ(caret.size.cx, 1);
    EXPECT_EQ(caret.size.cy, 14);
    EXPECT_FALSE(caret.visible);
    EXPECT_TRUE(ShowCaret(window));
    EXPECT_TRUE(SetCaretPos(7, 3));
    // Hiding nests: after two HideCaret calls (null names the caret's own window), one ShowCaret
    // leaves the caret hidden and a second shows it, and the SetCaretPos position is kept
    // throughout.
    EXPECT_TRUE(HideCaret(nullptr));
    EXPECT_TRUE(HideCaret(window));
    EXPECT_TRUE(ShowCaret(window));
    EXPECT_FALSE(Win32Test::ReadCaret().visible);
    EXPECT_TRUE(ShowCaret(window));
    caret = Win32Test::ReadCaret();
    EXPECT_TRUE(caret.visible);
    EXPECT_EQ(caret.position.x, 7);
    EXPECT_EQ(caret.position.y, 3);
    // DestroyCaret clears the owning window and succeeds once; a second call with no caret returns
    // false.
    EXPECT_TRUE(DestroyCaret());
    EXPECT_EQ(Win32Test::ReadCaret().window, nullptr);
    EXPECT_FALSE(DestroyCaret());
}

TEST_F(WinCaretIme, CommittedTextArrivesAsCompositionThenImeCharsThenChars)
{
    HWND window = Make(0, 0, 50, 20);
    SetFocus(window);
    HIMC context = ImmGetContext(window);
    ASSERT_NE(context, nullptr);
    // CFS_POINT places the composition window at (12,4), and ReadImeWindow still reads that form
    // for the window after its context is released.
    COMPOSITIONFORM form{CFS_POINT, {12, 4}, {}};
    EXPECT_TRUE(ImmSetCompositionWindow(context, &form));
    EXPECT_TRUE(ImmReleaseContext(window, context));
    COMPOSITIONFORM read{};
    ASSERT_TRUE(Win32Test::ReadImeWindow(window, &read));
    EXPECT_EQ(read.dwStyle, static_cast<DWORD>(CFS_POINT));
    EXPECT_EQ(read.ptCurrentPos.x, 12);

    // Pumping and clearing first keeps messages from creation and focus out of the expected
    // sequence.
    Win32Test::PumpMessages();
    Log().clear();
    Win32Test::CommitImeText(u"\u4E2D\u6587");
    Win32Test::PumpMessages();
    // Two committed characters give one WM_IME_COMPOSITION, then one WM_IME_CHAR per character,
    // then one WM_CHAR per character, in that order, so the last WM_CHAR carries the second
    // character.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {window, WM_IME_COMPOSITION}, {window, WM_IME_CHAR}, {window, WM_IME_CHAR},
        {window, WM_CHAR},            {window, WM_CHAR},
    };
    EXPECT_EQ(Picked({WM_IME_COMPOSITION, WM_IME_CHAR, WM_CHAR}), expected);
    EXPECT_EQ(Last(WM_CHAR)->wParam, 0x6587u);
    char utf8[16] = {};
    context = ImmGetContext(window);
    // The result string stays readable after delivery: each character takes three UTF-8 bytes, so
    // the narrow length is 6 without a terminator, while the wide length of 4 counts the bytes of
    // two UTF-16 units.
    EXPECT_EQ(ImmGetCompositionStringA(context, GCS_RESULTSTR, nullptr, 0), 6);
    EXPECT_EQ(ImmGetCompositionStringA(context, GCS_RESULTSTR, utf8, sizeof(utf8)), 6);
    EXPECT_STREQ(utf8, "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0), 4);
}

namespace {
// Copy of the rectangle that the last WM_DPICHANGED pointed to through lParam, kept so the test
// can check it after the message has returned.
RECT g_suggested;
LRESULT KeepSuggestedRect(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Copies the rectangle, then hands every message on to the recorder so that the log still sees
    // WM_DPICHANGED.
    if (message == WM_DPICHANGED)
        g_suggested = *reinterpret_cast<const RECT*>(lParam);
    return WindowRecorder::Record(window, message, wParam, lParam);
}
}  // namespace

TEST_F(WinCaretIme, DpiChangeCarriesTheNewDpiAndRectangle)
{
    RegisterClass("KeepSuggestedRect", &KeepSuggestedRect);
    HWND window = Make(0, 0, 50, 20, WS_POPUP | WS_VISIBLE, nullptr, 0, "KeepSuggestedRect");
    Win32Test::ChangeDpi(window, 144, RECT{10, 20, 85, 50});
    const RecordedMessage* change = Last(WM_DPICHANGED);
    ASSERT_NE(change, nullptr);
    // Both words of wParam carry the new DPI.
    EXPECT_EQ(LOWORD(change->wParam), 144);
    EXPECT_EQ(HIWORD(change->wParam), 144);
    EXPECT_EQ(g_suggested.left, 10);
    EXPECT_EQ(g_suggested.bottom, 50);
}

// An input method's composition (as the X11 back end hands it on) goes to the focus window
// inside the top-level window, which reads the text and cursor in both widths.
TEST_F(WinCaretIme, CompositionReachesTheFocusWindowWithItsTextAndCursor)
{
    HWND top = Make(0, 0, 100, 40);
    HWND child = Make(0, 0, 50, 20, WS_CHILD | WS_VISIBLE, top);
    SetFocus(child);
    Win32Test::PumpMessages();
    Log().clear();
    // The composition starts on the top-level window but is routed to the focused child. Each
    // ImeCompose call adds one WM_IME_COMPOSITION, and the last one, which only moves the cursor
    // and passes false, carries GCS_CURSORPOS.
    WinState::ImeStartComposition(top);
    WinState::ImeCompose(top, u"a\u4E2D", 2, true);
    WinState::ImeCompose(top, u"a\u4E2D", 1, false);
    HIMC context = ImmGetContext(child);
    // Wide lengths count bytes, so two UTF-16 units give 4, while the cursor after "a" reads 1.
    // The narrow string is one byte for "a" plus three for the CJK character.
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0), 4);
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0), 1);
    char utf8[8] = {};
    EXPECT_EQ(ImmGetCompositionStringA(context, GCS_COMPSTR, utf8, sizeof(utf8)), 4);
    EXPECT_STREQ(utf8, "a\xE4\xB8\xAD");
    // Cursor 2 lies after both units, so the narrow position is 1 + 3.
    WinState::ImeCompose(top, u"a\u4E2D", 2, false);
    EXPECT_EQ(ImmGetCompositionStringA(context, GCS_CURSORPOS, nullptr, 0), 4);  // bytes before the cursor
    SetFocus(top);  // the composition stays with the window it began in
    WinState::ImeEndComposition(top);
    WinState::ImeEndComposition(top);  // once only
    // Ending empties the child context's composition string, and the expected list holds a single
    // WM_IME_ENDCOMPOSITION even though end was called twice.
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0), 0);
    Win32Test::PumpMessages();
    const std::vector<std::pair<HWND, UINT>> expected = {
        {child, WM_IME_STARTCOMPOSITION}, {child, WM_IME_COMPOSITION}, {child, WM_IME_COMPOSITION},
        {child, WM_IME_COMPOSITION},      {child, WM_IME_ENDCOMPOSITION},
    };
    EXPECT_EQ(Picked({WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION}), expected);
    const RecordedMessage* last = Last(WM_IME_COMPOSITION);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->lParam, GCS_CURSORPOS);
    EXPECT_EQ(Last(WM_CHAR), nullptr);  // a composition types nothing
}
