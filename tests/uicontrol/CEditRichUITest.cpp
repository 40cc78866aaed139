// The multi-line editor through a headless window: loading text, Enter, Backspace and selection
// deletes, console mode, the clipboard, the gutter's pixels, line lookup with and without wrap,
// natural height, zoom, auto-scroll, Unicode input, the caret's column and scrolling in left,
// right and centred text, pastes into the middle of a document, the gutter widening under a
// paste, the layout after a large paste and after resizing, and "text-file" from a layout file.
#include "uicontrol/CEditRichUI.h"

#include "graphics/GFont.h"
#include "platform/WindowHarness.h"
#include "support/TempFolder.h"
#include "win32/Win32.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace TNC;

namespace {

constexpr int kCtrl = VK_CONTROL;
constexpr int kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kDelete = 46;

struct RichFixture : ::testing::Test {
    GFont font;  // outlives the window and its controls
    WindowHarness harness;
    CEditRichUI* rich = nullptr;

    void SetUp() override
    {
        font.CreateFontObject("DejaVu Sans Mono", 14, 0);
        harness.Show(400, 300);
        rich = Make(RECT{10, 10, 310, 210}, "rich");
    }
    CEditRichUI* Make(RECT rect, const char* name)
    {
        CEditRichUI* edit = harness.AddRoot(new CEditRichUI, rect, name);
        edit->SetFont(&font);
        Win32Test::PumpMessages();
        return edit;
    }
    std::vector<std::string> Lines(CEditRichUI* edit = nullptr)
    {
        edit = edit ? edit : rich;
        std::vector<std::string> out;
        for (int i = 0; i < edit->GetlineCounts(); ++i)
            out.push_back(edit->GetEditLine(i)->TextBytes());
        return out;
    }
    void Load(const char* text)
    {
        rich->ShellAttribute("text", text);
        rich->OnControlSize();
        rich->Refresh(0);
        Win32Test::PumpMessages();
    }
    // The caret's line and position.
    std::pair<int, int> Caret()
    {
        CEditLine* line = rich->GetEditLine(rich->GetCaretLine());
        return {rich->GetCaretLine(), line ? line->CharCursorPos() : -2};
    }
    // The window point of character pos of a line (middle of the row).
    POINT At(int line, int pos)
    {
        RECT view{};
        rich->GetRectTextView(view);
        CEditLine* l = rich->GetEditLine(line);
        const int h = rich->GetDefaultLineHeight();
        return POINT{view.left + l->GetPixelWidth(pos) - rich->GetScrollbarPos(1),
                     view.top + l->LineBottomPos() - h / 2 - rich->GetScrollbarPos(2)};
    }
    void Click(POINT p) { harness.ClickClient(p.x, p.y); }
    void Drag(POINT from, POINT to)
    {
        Win32Test::MouseMove(200 + from.x, 200 + from.y);
        Win32Test::MouseButton(VK_LBUTTON, true);
        Win32Test::PumpMessages();
        Win32Test::MouseMove(200 + to.x, 200 + to.y);
        Win32Test::PumpMessages();
        Win32Test::MouseButton(VK_LBUTTON, false);
        Win32Test::PumpMessages();
    }
    void Key(int vk, std::initializer_list<int> held = {})
    {
        for (int h : held)
            Win32Test::Key(h, true);
        Win32Test::Key(vk, true);
        Win32Test::PumpMessages();
        Win32Test::Key(vk, false);
        for (int h : held)
            Win32Test::Key(h, false);
        Win32Test::PumpMessages();
    }
    void Type(const char16_t* text)
    {
        for (const char16_t* p = text; *p; ++p)
            Win32Test::TypeCharacter(*p);
        Win32Test::PumpMessages();
    }
    static void ClearClipboard()
    {
        OpenClipboard(nullptr);
        EmptyClipboard();
        CloseClipboard();
    }
    void SetClipboard(const char* text)
    {
        harness.adapter->OnPlatformHandler(UIMSG_CLIPBOARD_SET, reinterpret_cast<WPARAM>(text), LPARAM(strlen(text)));
    }
    static std::string Clipboard()
    {
        std::string text;
        return Win32Test::ReadClipboardText(&text) ? text : "<none>";
    }
    // Where the editor drew its caret at a full repaint, as it told the window; (0, 0) when it
    // drew none.
    POINT DrawnCaret()
    {
        harness.adapter->OnPlatformHandler(UIMSG_CARET_SETPOS, 0, 0);
        rich->Refresh(0);
        Win32Test::PumpMessages();
        harness.adapter->OnPlatformHandler(UIMSG_IME_SETPOS, 0, 0);
        COMPOSITIONFORM form{};
        Win32Test::ReadImeWindow(harness.Hwnd(), &form);
        return form.ptCurrentPos;
    }
    bool CaretInView()
    {
        const POINT caret = DrawnCaret();
        RECT view{};
        rich->GetRectTextView(view);
        return caret.x >= view.left && caret.x <= view.right && caret.y > view.top && caret.y <= view.bottom;
    }
    // What a layout decides: every line's bottom (so its rows), the width the lines wrap at and
    // whether the vertical bar is shown.
    struct Layout {
        std::vector<int> bottoms;
        int wrapWidth = 0;
        bool bar = false;
        bool operator==(const Layout& o) const { return bottoms == o.bottoms && wrapWidth == o.wrapWidth && bar == o.bar; }
    };
    static Layout LayoutOf(CEditRichUI* edit)
    {
        Layout out;
        for (int i = 0; i < edit->GetlineCounts(); ++i)
            out.bottoms.push_back(edit->GetEditLine(i)->LineBottomPos());
        out.wrapWidth = edit->GetLastWrapWidth();
        out.bar = edit->IsScrollVaild(2) != 0;
        return out;
    }
    // Gives fresh the whole text of edit and lays it out as a new editor does.
    static void LayOutTextOf(CEditRichUI* edit, CEditRichUI* fresh)
    {
        TnStringA all;
        edit->GetEditText(all);
        fresh->ShellAttribute("text", all.c_str());
        fresh->OnControlSize();
        fresh->Refresh(0);
        Win32Test::PumpMessages();
    }
    // The pixels that differ between what two editors of one size show.
    int DifferingPixels(CEditRichUI* a, CEditRichUI* b)
    {
        InvalidateRect(harness.Hwnd(), nullptr, FALSE);
        Win32Test::PumpMessages();
        Win32Test::WindowImage image;
        if (!Win32Test::ReadShownImage(harness.Hwnd(), &image))
            return -1;
        RECT frame{};
        POINT origin{0, 0};
        GetWindowRect(harness.Hwnd(), &frame);
        ClientToScreen(harness.Hwnd(), &origin);
        const RECT ra = a->GetControlRect(), rb = b->GetControlRect();
        const int dx = int(origin.x - frame.left), dy = int(origin.y - frame.top);
        int differ = 0;
        for (int y = 0; y < ra.bottom - ra.top; ++y)
            for (int x = 0; x < ra.right - ra.left; ++x)
                differ += image.At(dx + ra.left + x, dy + ra.top + y) != image.At(dx + rb.left + x, dy + rb.top + y);
        return differ;
    }
};

}  // namespace

TEST_F(RichFixture, LoadingCutsLines)
{
    struct Case {
        const char* text;
        unsigned limit;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\n", 0xFFFFFFFFu, {"a", "b"}},
        {"one\n\ntwo", 0xFFFFFFFFu, {"one", "", "two"}},
        {"abc\ndef", 5, {"abc", "d"}},  // the line break counts as one
        {"\xC3\xA9t\xC3\xA9\nx", 2, {"\xC3\xA9t"}},
        {"a\rb", 0xFFFFFFFFu, {"a\rb"}},
        {"", 0xFFFFFFFFu, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rich->Clear(0);
        rich->AppendEditText(c.text, c.limit, 0);
        EXPECT_EQ(Lines(), c.lines);
    }
    Load("a\r\nb\n");
    TnStringA all;
    rich->GetEditText(all);
    EXPECT_STREQ(all.c_str(), "a\nb\n");
    // Bottoms are running sums of the heights.
    const int h = rich->GetDefaultLineHeight();
    EXPECT_EQ(rich->GetEditLine(0)->LineBottomPos(), h);
    EXPECT_EQ(rich->GetEditLine(1)->LineBottomPos(), 2 * h);
    // A text file: its byte-order mark dropped; a missing file leaves the editor empty.
    TempFolder folder;
    const std::string path = folder.File("text.txt");
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBFone\r\ntwo\n";
    rich->ShellAttribute("text-file", path.c_str());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two"}));
    rich->ShellAttribute("text-file", folder.File("missing.txt").c_str());
    EXPECT_EQ(rich->GetlineCounts(), 0);
    // Runs appended to the last line; a line feed in a run starts a new line.
    unsigned long red = 0x0000FF;
    rich->AppendLastLine("warn", -1, nullptr, &red, 0);
    rich->AppendLastLine("ing\nnext", -1, nullptr, nullptr, 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"warning", "next"}));
    EXPECT_EQ(rich->GetEditLine(0)->GetCharStyle2(0)->colour, 0x0000FFu);
    // An empty text leaves no lines; the first click makes one.
    Load("");
    EXPECT_EQ(rich->GetlineCounts(), 0);
    harness.ClickClient(150, 100);
    EXPECT_EQ(Lines(), std::vector<std::string>{""});
    EXPECT_EQ(Caret(), std::make_pair(0, 0));
    Type(u"hi");
    EXPECT_EQ(Lines(), std::vector<std::string>{"hi"});
}

TEST_F(RichFixture, EnterSplitsAndBackspaceJoins)
{
    struct Case {
        int pos;
        std::vector<std::string> lines;
        std::pair<int, int> caret;
    } cases[] = {
        {0, {"", "hello"}, {1, 0}},
        {2, {"he", "llo"}, {1, 0}},
        {5, {"hello", ""}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        Load("hello");
        Click(At(0, c.pos));
        EXPECT_EQ(Caret(), std::make_pair(0, c.pos));
        Key(VK_RETURN);  // the Enter character that follows inserts nothing
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(Caret(), c.caret);
        // Backspace at the start of the second line joins it again.
        Key(VK_BACK);
        EXPECT_EQ(Lines(), std::vector<std::string>{"hello"});
        EXPECT_EQ(Caret(), std::make_pair(0, c.pos));
    }
    // Delete at the end of a line joins the next one; caret keys cross lines.
    Load("ab\ncd");
    Click(At(0, 2));
    Key(kRight);
    EXPECT_EQ(Caret(), std::make_pair(1, 0));
    Key(kLeft);
    Key(kDelete);
    EXPECT_EQ(Lines(), std::vector<std::string>{"abcd"});
    Load("long line\nab\nlonger line");
    Click(At(0, 7));
    Key(kDown);
    EXPECT_EQ(Caret(), std::make_pair(1, 2));
    Key(kDown);
    EXPECT_EQ(Caret(), std::make_pair(2, 7));  // the remembered column comes back
    Key(kHome, {kCtrl});
    EXPECT_EQ(Caret(), std::make_pair(0, 0));
    Key(kEnd, {kCtrl});
    EXPECT_EQ(Caret(), std::make_pair(2, 11));
}

TEST_F(RichFixture, MultiLineDeleteBothWays)
{
    for (bool downwards : {true, false}) {
        SCOPED_TRACE(downwards);
        Load("abcdef\nmiddle\nuvwxyz\nlast");
        const POINT a = At(0, 2), b = At(2, 3);
        Drag(downwards ? a : b, downwards ? b : a);
        EXPECT_EQ(rich->GetSelectRowCount(), 3);
        Key(VK_BACK);
        EXPECT_EQ(Lines(), (std::vector<std::string>{"abxyz", "last"}));
        EXPECT_EQ(Caret(), std::make_pair(0, 2));  // where the parts meet
        Type(u"Q");
        EXPECT_EQ(Lines()[0], "abQxyz");
    }
    // Typing over a selection within a line replaces it.
    Load("hello world");
    Drag(At(0, 0), At(0, 6));
    Type(u"big ");
    EXPECT_EQ(Lines(), std::vector<std::string>{"big world"});
}

TEST_F(RichFixture, ConsoleDeletesOnlyOnTheLastLine)
{
    Load("prompt\nlast");
    rich->ShellAttribute("input-type", "Multiline|console");
    Click(At(0, 6));
    Key(VK_BACK);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"prompt", "last"}));
    Drag(At(0, 1), At(1, 2));
    Key(VK_BACK);  // the selection is only cleared
    EXPECT_EQ(Lines(), (std::vector<std::string>{"prompt", "last"}));
    EXPECT_EQ(rich->GetSelectRowCount(), 0);
    Click(At(1, 4));
    Key(VK_BACK);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"prompt", "las"}));
}

TEST_F(RichFixture, ClipboardSelectAllCopyCutAndPaste)
{
    Load("one\ntwo\nthree");
    Click(At(1, 1));
    ClearClipboard();
    Key('C', {kCtrl});  // no selection: the clipboard stays as it was
    EXPECT_EQ(Clipboard(), "<none>");
    Key('A', {kCtrl});
    Key('C', {kCtrl});
    EXPECT_EQ(Clipboard(), "one\ntwo\nthree");
    Drag(At(0, 1), At(2, 2));
    Key('C', {kCtrl});
    EXPECT_EQ(Clipboard(), "ne\ntwo\nth");
    Key('A', {kCtrl});
    Key('X', {kCtrl});
    EXPECT_EQ(Lines(), std::vector<std::string>{""});
    EXPECT_EQ(Clipboard(), "one\ntwo\nthree");

    // A multi-line paste in the middle of a line.
    Load("hello");
    Click(At(0, 2));
    SetClipboard("X\r\nY\nZ");
    Key('V', {kCtrl});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"heX", "Y", "Zllo"}));
    EXPECT_EQ(Caret(), std::make_pair(2, 1));
    SetClipboard("tail\n");
    Key('V', {kCtrl});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"heX", "Y", "Ztail", "llo"}));
    EXPECT_EQ(Caret(), std::make_pair(3, 0));
}

// Pastes into the middle of a document, with and without wrap: the lines, the caret (the only
// line with one, no selection left), bottoms that are running sums of the heights straight after
// the paste, and after a repaint the layout of an editor given the same text.
TEST_F(RichFixture, PasteIntoTheMiddleOfADocument)
{
    harness.Show(700, 300);
    CEditRichUI* fresh = Make(RECT{360, 10, 660, 210}, "fresh");
    const std::string w(100, 'w'), v(90, 'v');  // several rows each when wrapped
    const std::string doc = "alpha\nbravo\ncharlie\ndelta\n" + v + "\necho";
    using Lines_ = std::vector<std::string>;
    using Place = std::pair<int, int>;
    struct Case {
        const char* name;
        Place caret, selEnd;  // the selection's end at the caret: none
        std::string pasted;
        Lines_ lines;
        Place after;
    } cases[] = {
        {"CRLF lines", {2, 3}, {2, 3}, "X\r\nY\r\n\r\n" + w + "\r\nZ",
         {"alpha", "bravo", "chaX", "Y", "", w, "Zrlie", "delta", v, "echo"}, {6, 1}},
        {"ending in a line break", {1, 0}, {1, 0}, "one\r\ntwo\n",
         {"alpha", "one", "two", "bravo", "charlie", "delta", v, "echo"}, {3, 0}},
        {"over a selection", {1, 2}, {3, 1}, "P\n" + w + "\nQ", {"alpha", "brP", w, "Qelta", v, "echo"}, {3, 1}},
        {"within a line", {3, 2}, {3, 2}, "--", {"alpha", "bravo", "charlie", "de--lta", v, "echo"}, {3, 4}},
    };
    for (bool wrap : {false, true}) {
        const char* type =
            wrap ? "Multiline|wordwarp|ShowLineNumber|ShowLineMark" : "Multiline|ShowLineNumber|ShowLineMark";
        rich->ShellAttribute("input-type", type);
        fresh->ShellAttribute("input-type", type);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (wrap ? ", wrapped" : ""));
            Load(doc.c_str());
            if (c.selEnd == c.caret)
                rich->SetCaretPosition(c.caret.first, c.caret.second);
            else
                rich->SelectText(c.caret.first, c.caret.second, c.selEnd.first, c.selEnd.second);
            SetClipboard(c.pasted.c_str());
            const int changes = rich->GetChangeCount();
            rich->PasteString();
            EXPECT_EQ(Lines(), c.lines);
            EXPECT_EQ(Caret(), c.after);
            EXPECT_GT(rich->GetChangeCount(), changes);
            EXPECT_EQ(rich->GetSelectEndLine(), -1);
            EXPECT_EQ(rich->GetSelectRowCount(), 0);
            int bottom = 0;
            for (int i = 0; i < rich->GetlineCounts(); ++i) {
                const CEditLine* line = rich->GetEditLine(i);
                if (i != c.after.first)
                    EXPECT_EQ(line->CharCursorPos(), -1) << i;
                bottom += wrap ? line->GetLineHeight(0) : rich->GetDefaultLineHeight();
                EXPECT_EQ(line->LineBottomPos(), bottom) << i;
            }
            Win32Test::PumpMessages();
            LayOutTextOf(rich, fresh);
            EXPECT_TRUE(LayoutOf(rich) == LayoutOf(fresh));
        }
    }
}

TEST_F(RichFixture, GutterNumbersCaretArrowAndMarks)
{
    Load("first\nsecond\nthird");
    rich->GetEditLine(2)->SetErrorCodeState(3);
    Click(At(1, 2));
    rich->Refresh(0);
    Win32Test::PumpMessages();
    const int N = rich->GetLineNumberWidth(), M = rich->GetMarkWidth();
    ASSERT_GT(N, 10);
    ASSERT_EQ(M, 15);
    const RECT r = rich->GetControlRect();
    const POINT row1 = At(1, 0), row2 = At(2, 0);
    // The caret line's arrow, the gutter's back elsewhere, the mark of line 2.
    EXPECT_EQ(Win32Test::ShownPixel(harness.Hwnd(), r.left + 1, row1.y), ShownColour(0x589E18));
    const COLORREF gutter = rich->GetControlColorsStyle(ColorSceneBack).disable;
    EXPECT_EQ(Win32Test::ShownPixel(harness.Hwnd(), r.left + 1, row2.y), ShownColour(gutter));
    EXPECT_EQ(Win32Test::ShownPixel(harness.Hwnd(), r.left + N + M / 2, row2.y), ShownColour(rich->GetMarkColours()[3]));
    EXPECT_EQ(Win32Test::ShownPixel(harness.Hwnd(), r.left + N + M / 2, row1.y), ShownColour(gutter));  // no mark
    // Line number 2 leaves ink in its box.
    int inked = 0;
    const int h = rich->GetDefaultLineHeight();
    for (int x = r.left + 1; x < r.left + N - 6; ++x)
        for (int y = row2.y - h / 2; y < row2.y + h / 2; ++y)
            inked += Win32Test::ShownPixel(harness.Hwnd(), x, y) != ShownColour(gutter);
    EXPECT_GT(inked, 5);
    // Without marks the text view starts after the numbers.
    RECT before{}, after{};
    rich->GetRectTextView(before);
    rich->ModifyTextFlags(ShowLineMark, 1);
    rich->GetRectTextView(after);
    EXPECT_EQ(before.left - after.left, M);
}

TEST_F(RichFixture, FindLineWithAndWithoutWrap)
{
    Load("0123456789012345678901234567890123456789012345678901234567890123456789\nb\nc");
    const int h = rich->GetDefaultLineHeight();
    struct Case {
        int y;
        int line, offset;
    } plain[] = {{0, 0, -1}, {h - 1, 0, h - 1}, {h, 1, 0}, {2 * h + 3, 2, 3}, {50 * h, 2, -1}};
    for (const Case& c : plain) {
        int offset = -1;
        EXPECT_EQ(rich->FindLine(c.y, offset), c.line) << c.y;
        EXPECT_EQ(offset, c.offset) << c.y;
    }
    rich->ShellAttribute("input-type", "Multiline|wordwarp|ShowLineNumber|ShowLineMark");
    rich->OnControlSize();
    rich->GetScrollRangeY(rich->GetlineCounts());
    const int rows = rich->GetEditLine(0)->GetWraplineCount();
    ASSERT_GE(rows, 2);
    EXPECT_EQ(rich->GetEditLine(0)->LineBottomPos(), rows * h);
    int offset = -1;
    EXPECT_EQ(rich->FindLine(rows * h - 1, offset), 0);
    EXPECT_EQ(rich->FindLine(rows * h + 1, offset), 1);
    EXPECT_EQ(offset, 1);
    // A click on the first row of line 1 puts the caret there.
    Click(At(1, 1));
    EXPECT_EQ(Caret(), std::make_pair(1, 1));
}

TEST_F(RichFixture, NaturalHeightAndZoom)
{
    rich->SetTextPadding(1, 3, 1, 5);
    rich->SetLineSpacingHeight(20 - rich->GetFontHeight());
    Load("a\nb\nc");
    EXPECT_EQ(rich->LayoutAdaptHeight(0), 68);
    EXPECT_GT(rich->LayoutAdaptWidth(0), 2);

    CEditRichUI* other = Make(RECT{10, 220, 310, 290}, "other");
    const int pixels = font.FontPixelHeight();
    Click(At(0, 1));
    auto wheel = [&](int delta) {
        UIMouseWheelData data;
        data.deltaV = delta;
        return rich->OnMessageHandler(UIMSG_MOUSEWHEEL, reinterpret_cast<WPARAM>(&data), UIPackPoint(100, 100));
    };
    wheel(-120);  // without Ctrl: a scroll
    EXPECT_EQ(rich->GetZoom(), 1.0);
    rich->OnMessageHandler(UIMSG_KEYDOWN, kCtrl, 0);
    EXPECT_EQ(wheel(-120), 1);
    EXPECT_EQ(rich->GetZoom(), 1.25);
    EXPECT_NE(rich->GetFont(), &font);
    EXPECT_GT(rich->GetFont()->FontPixelHeight(), pixels);
    EXPECT_EQ(font.FontPixelHeight(), pixels);  // the shared font and the other editor keep their size
    EXPECT_EQ(other->GetFont(), &font);
    for (int i = 0; i < 6; ++i)
        wheel(120);
    EXPECT_EQ(rich->GetZoom(), 0.25);
    rich->OnMessageHandler(UIMSG_KEYUP, kCtrl, 0);
}

TEST_F(RichFixture, AutoScrollEnds)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i) + "\n";
    Load(text.c_str());
    ASSERT_TRUE(rich->IsScrollVaild(2));
    const POINT start = At(0, 2);
    Win32Test::MouseMove(200 + start.x, 200 + start.y);
    Win32Test::MouseButton(VK_LBUTTON, true);
    Win32Test::PumpMessages();
    const POINT inside = At(1, 3);
    Win32Test::MouseMove(200 + inside.x, 200 + inside.y);
    Win32Test::PumpMessages();
    // Held below the view: one line a step, and no more steps at the last line.
    Win32Test::MouseMove(200 + inside.x, 200 + 250);
    Win32Test::PumpMessages();
    EXPECT_EQ(rich->GetSelectEndLine(), 59);
    EXPECT_EQ(rich->GetScrollbarPos(2), rich->GetScrollDistance(2));
    Win32Test::MouseButton(VK_LBUTTON, false);
    Win32Test::PumpMessages();
    EXPECT_EQ(rich->GetSelectRowCount(), 60);
}

TEST_F(RichFixture, UnicodeInput)
{
    Load("");
    harness.ClickClient(150, 100);
    Type(u"caf\u00E9 \U0001F44D\U0001F3FD!");
    EXPECT_EQ(Lines(), std::vector<std::string>{"caf\xC3\xA9 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!"});
    Key(kLeft);
    Key(VK_BACK);  // the emoji and its modifier are one cluster
    EXPECT_EQ(Lines(), std::vector<std::string>{"caf\xC3\xA9 !"});
    Key(kEnd);
    Type(u"e\u0301");
    Key(kLeft);
    EXPECT_EQ(Caret(), std::make_pair(0, 6));  // before the cluster
    // A character code of 128 or more inserts nothing as a byte.
    rich->OnMessageHandler(UIMSG_CHAR, 0xE9, 0);
    EXPECT_EQ(rich->GetEditLine(0)->CharCount(), 8);
    // Input-method text: the pre-edit run is replaced, then committed.
    rich->OnMessageHandler(UIMSG_IME_PREEDIT, reinterpret_cast<WPARAM>("\xE4\xBD\xA0"), 3);
    rich->OnMessageHandler(UIMSG_IME_PREEDIT, reinterpret_cast<WPARAM>("\xE4\xBD\xA0\xE5\xA5\xBD"), 6);
    rich->OnMessageHandler(UIMSG_IME_COMMIT, reinterpret_cast<WPARAM>("\xE6\x82\xA8"), 3);
    EXPECT_EQ(Lines(), std::vector<std::string>{"caf\xC3\xA9 !\xE6\x82\xA8" "e\xCC\x81"});
}

// A click into text scrolled sideways, then Down and Up: the caret keeps its column and the view
// stays. In the shorter line below the column counts from the lines' left edges, right edges or
// centres.
TEST_F(RichFixture, UpAndDownKeepTheColumnOfAScrolledClick)
{
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += "0123456789";
    text += "\n" + text.substr(0, 60);
    struct Case {
        const char* align;
        int shown;  // the percentage of the scroll distance shown first
        int below;  // the character under character 44 of the line above
    } cases[] = {{"left", 0, 44}, {"right", 100, 24}, {"center", 50, 34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        rich->ShellAttribute("text-align", c.align);
        Load(text.c_str());
        EXPECT_NEAR(rich->GetScrollbarPos(1), rich->GetScrollDistance(1) * c.shown / 100, 1);
        rich->SetScrollbarPos(1, 300);
        Win32Test::PumpMessages();
        ASSERT_EQ(rich->GetScrollbarPos(1), 300);
        harness.ClickClient(350, 250);  // outside: the click below is not a double click
        Click(At(0, 44));
        EXPECT_EQ(Caret(), std::make_pair(0, 44));
        Key(kDown);
        EXPECT_EQ(Caret(), std::make_pair(1, c.below));
        EXPECT_EQ(rich->GetScrollbarPos(1), 300);
        Key(kUp);
        EXPECT_EQ(Caret(), std::make_pair(0, 44));
    }
}

// Walking the caret through short and long lines, by character, line, Home and End: after every
// key the caret is drawn inside the text view, whatever the alignment.
TEST_F(RichFixture, CaretKeysKeepTheCaretInViewForEveryAlignment)
{
    std::string digits;
    for (int i = 0; i < 10; ++i)
        digits += "0123456789";
    const std::string text = "abc\n" + digits + "\nxy\n" + digits;
    for (const char* align : {"left", "right", "center"}) {
        SCOPED_TRACE(align);
        rich->ShellAttribute("text-align", align);
        Load(text.c_str());
        harness.ClickClient(12, 20);  // the gutter: the focus, the caret placed below
        rich->SetCaretPosition(0, 3);
        const struct {
            int key, times;
        } walk[] = {{kLeft, 3}, {kRight, 107},  // to the end of "xy"
                    {kDown, 1}, {kHome, 1}, {kUp, 2}, {kEnd, 1}, {kLeft, 104}};  // back to the start
        bool shown = true;
        for (int step = 0; shown && step < int(std::size(walk)); ++step)
            for (int i = 0; shown && i < walk[step].times; ++i) {
                Key(walk[step].key);
                shown = CaretInView();
                EXPECT_TRUE(shown) << "key " << walk[step].key << " at " << Caret().first << "," << Caret().second;
            }
        EXPECT_EQ(Caret(), std::make_pair(0, 0));
    }
}

// Text narrower than the view aligns within the view: the caret after "abc" is drawn at the
// text's right end, wherever the alignment puts it.
TEST_F(RichFixture, ShortTextAlignsWithinTheView)
{
    Load("abc");
    RECT view{};
    rich->GetRectTextView(view);
    const int W = rich->GetEditLine(0)->GetPixelWidth(3), room = int(view.right - view.left);
    struct Case {
        const char* align;
        int x;
    } cases[] = {{"left", int(view.left) + W}, {"right", int(view.right)}, {"center", int(view.left) + (room - W) / 2 + W}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        rich->ShellAttribute("text-align", c.align);
        Load("abc");
        rich->SetCaretPosition(0, 3);
        EXPECT_EQ(DrawnCaret().x, c.x);
    }
}

// Pastes that widen the line-number gutter (1 line becomes 201): the caret ends in view, with and
// without wrap, and stays there as typing goes on.
TEST_F(RichFixture, PasteThatWidensTheGutterLeavesTheCaretInView)
{
    ASSERT_GT(rich->GetLineNumberWidth(), 0);
    for (bool wrap : {true, false}) {
        SCOPED_TRACE(wrap);
        rich->ShellAttribute("input-type", wrap ? "Multiline|wordwarp|ShowLineNumber|ShowLineMark"
                                                : "Multiline|ShowLineNumber|ShowLineMark");
        Load("x");
        RECT view{};
        rich->GetRectTextView(view);
        // Lines that fill the view as it is, and wrap (or pass its edge) once the gutter is wider.
        const int cw = rich->GetEditLine(0)->GetPixelWidth(1);
        const std::string line(size_t((view.right - view.left) / cw), '8');
        std::string pasted;
        for (int i = 0; i < 200; ++i)
            pasted += "\n" + line;
        Click(At(0, 1));
        SetClipboard(pasted.c_str());
        Key('V', {kCtrl});
        ASSERT_EQ(rich->GetlineCounts(), 201);
        EXPECT_EQ(Caret(), std::make_pair(200, int(line.size())));
        EXPECT_TRUE(CaretInView());
        Type(u"z");
        EXPECT_TRUE(CaretInView());
    }
}

// "text-file" names a file as a layout file does: found beside the layout file (not in the
// current directory), never a FIFO (which would block the build for ever), never past the
// builder's size cap.
TEST_F(RichFixture, TextFileIsFoundBesideTheLayoutFile)
{
    TempFolder folder;
    std::ofstream(folder.File("notes.txt"), std::ios::binary) << "one\ntwo\n";
    ASSERT_EQ(std::system(("mkfifo '" + folder.File("pipe.txt") + "'").c_str()), 0);
    std::ofstream(folder.File("huge.txt"), std::ios::binary) << "x";
    std::filesystem::resize_file(folder.File("huge.txt"), 17 << 20);
    struct Case {
        const char* file;
        std::vector<std::string> lines;
    } cases[] = {{"notes.txt", {"one", "two"}}, {"pipe.txt", {}}, {"huge.txt", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string layout = folder.File("layout.xml"), name = std::string("rich-") + c.file;
        std::ofstream(layout) << "<UI><VLayout><Control Class=\"CEditRichUI\" Name=\"" << name
                              << "\" layout=\"fill,fill\" text-file=\"" << c.file << "\"/></VLayout></UI>";
        XmlBuilder builder;
        ASSERT_TRUE(builder.ParseUiFile(layout.c_str(), &harness.manager, nullptr, nullptr, nullptr));
        auto* built = dynamic_cast<CEditRichUI*>(harness.manager.FindContrlByClassName(name.c_str()));
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(Lines(built), c.lines);
    }
}

// A paste into a wrapped editor that takes it past 10,000 lines: the gutter widens and the
// vertical bar comes, both narrowing the view. The lines' rows and bottoms are those of an editor
// given the whole text at once, the view ends at the caret, and a typed letter leaves it there.
TEST_F(RichFixture, LargePasteLaysOutAsAFreshEditorWould)
{
    rich->ShellAttribute("input-type", "Multiline|wordwarp|ShowLineNumber|ShowLineMark");
    Load("x");
    ASSERT_FALSE(rich->IsScrollVaild(2));
    // Lines of every length from one to three view widths, so any narrowing changes the rows of
    // some of them; the last line is short, so the typed letter takes no new row.
    RECT view{};
    rich->GetRectTextView(view);
    const int columns = int(view.right - view.left) / rich->GetEditLine(0)->GetPixelWidth(1);
    std::string pasted;
    for (int i = 0; i < 10000; ++i)
        pasted += "\n" + std::string(size_t(1 + i % (3 * columns)), char('a' + i % 26));
    pasted += "\nend";
    Click(At(0, 1));
    SetClipboard(pasted.c_str());
    Key('V', {kCtrl});
    ASSERT_EQ(rich->GetlineCounts(), 10002);
    EXPECT_EQ(Caret(), std::make_pair(10001, 3));

    harness.Show(700, 300);
    CEditRichUI* fresh = Make(RECT{360, 10, 660, 210}, "fresh");
    fresh->ShellAttribute("input-type", "Multiline|wordwarp|ShowLineNumber|ShowLineMark");
    LayOutTextOf(rich, fresh);
    EXPECT_TRUE(LayoutOf(rich) == LayoutOf(fresh));
    EXPECT_EQ(rich->GetLineNumberWidth(), fresh->GetLineNumberWidth());
    EXPECT_EQ(rich->GetScrollbarPos(2), rich->GetScrollDistance(2));
    EXPECT_TRUE(CaretInView());
    const int shown = rich->GetScrollbarPos(2);
    Type(u"z");
    EXPECT_EQ(Lines().back(), "endz");
    EXPECT_EQ(rich->GetScrollbarPos(2), shown);
    EXPECT_TRUE(CaretInView());
}

// A wrapped editor resized through a wide and a narrow size shows its text as one made at the
// final size: the same rows, bottoms, bar and pixels. The wide size needs no vertical bar and the
// narrow one does; at the final size, the text of short lines needs the bar, while the lines of
// the filling text fill the view's width and height exactly, so they need none, though beside a
// bar they would take two rows each.
TEST_F(RichFixture, ResizedWrapMatchesAFreshLayout)
{
    harness.Show(900, 600);
    const char* wrap = "Multiline|wordwarp|ShowLineNumber|ShowLineMark";
    const RECT final{450, 10, 850, 260}, start{10, 10, 310, 210}, wide{10, 10, 440, 590}, narrow{10, 10, 180, 300};
    CEditRichUI* fresh = Make(final, "fresh");
    fresh->ShellAttribute("input-type", wrap);
    auto load = [](CEditRichUI* edit, const std::string& text) {
        edit->ShellAttribute("text", text.c_str());
        edit->OnControlSize();
        edit->Refresh(0);
        Win32Test::PumpMessages();
    };
    // The view's room with as many one-letter lines as fill its height (the line count sets the
    // gutter's width).
    RECT view{};
    fresh->GetRectTextView(view);
    const int rows = int(view.bottom - view.top) / fresh->GetDefaultLineHeight();
    std::string probe;
    for (int i = 0; i < rows; ++i)
        probe += "x\n";
    load(fresh, probe);
    ASSERT_FALSE(fresh->IsScrollVaild(2));
    fresh->GetRectTextView(view);
    const int cw = fresh->GetEditLine(0)->GetPixelWidth(1), columns = int(view.right - view.left) / cw;
    ASSERT_GT(columns * cw, int(view.right - view.left) - fresh->GetScrollBarUISize());  // two rows beside a bar
    std::string varied, filling;
    for (int i = 0; i < 12; ++i)
        varied += std::string(size_t(1 + i * 7), char('a' + i)) + "\n";
    for (int i = 0; i < rows; ++i)
        filling += std::string(size_t(columns), char('a' + i % 26)) + "\n";
    struct Case {
        const char* name;
        const std::string& text;
        std::vector<RECT> sizes;
        bool bar;  // at the final size
    } cases[] = {
        {"varied, wide then narrow", varied, {wide, narrow}, true},
        {"varied, narrow then wide", varied, {narrow, wide}, true},
        {"filling, wide then narrow", filling, {wide, narrow}, false},
        {"filling, narrow then wide", filling, {narrow, wide}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rich->MoveControl(start, 0);
        rich->ShellAttribute("input-type", wrap);
        load(rich, c.text);
        for (const RECT& size : c.sizes) {
            rich->MoveControl(size, 0);
            Win32Test::PumpMessages();
            EXPECT_EQ(rich->IsScrollVaild(2) != 0, size.right == narrow.right);
        }
        rich->MoveControl(RECT{10, 10, 10 + final.right - final.left, 10 + final.bottom - final.top}, 0);
        Win32Test::PumpMessages();
        load(fresh, c.text);
        EXPECT_EQ(fresh->IsScrollVaild(2) != 0, c.bar);
        EXPECT_TRUE(LayoutOf(rich) == LayoutOf(fresh));
        EXPECT_EQ(DifferingPixels(rich, fresh), 0);
    }
}
