/*
 * Exercises the window services the Windows adapter offers through OnPlatformHandler: clipboard,
 * size, position and title, style flags, caret and input method, the colour, font and file
 * dialogs, and closing. ServicesFixture shows a 120x80 window before each test, and Ask sends one
 * request and returns the adapter's answer. Scripted dialog answers and readers from the test back
 * end stand in for the user and show what reached the system.
 */
#include "platform/AdapterPlatformWin.h"

#include "platform/WindowHarness.h"
#include "win32/WinShellTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace TNC;

namespace {

struct ServicesFixture : ::testing::Test {
    WindowHarness harness;
    int Ask(UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
    {
        return harness.adapter->OnPlatformHandler(message, wparam, lparam);
    }
    void SetUp() override { harness.Show(120, 80); }
};

}  // namespace

TEST_F(ServicesFixture, ClipboardTextRoundTrips)
{
    const char* text = "abc\xE4\xB8\xAD";
    // wparam is the text and lparam its byte count: 3 stops before the three-byte UTF-8 character,
    // so only abc is shared.
    EXPECT_EQ(Ask(UIMSG_CLIPBOARD_SET, reinterpret_cast<WPARAM>(text), 3), 1);
    std::string shared;
    ASSERT_TRUE(Win32Test::ReadClipboardText(&shared));
    EXPECT_EQ(shared, "abc");
    // With all 6 bytes the whole UTF-8 text round-trips.
    Ask(UIMSG_CLIPBOARD_SET, reinterpret_cast<WPARAM>(text), 6);
    TnStringA back;
    EXPECT_EQ(Ask(UIMSG_CLIPBOARD_GET, 0, reinterpret_cast<LPARAM>(&back)), 1);
    EXPECT_STREQ(back.c_str(), text);
    // With no string to fill in, the get request answers 0.
    EXPECT_EQ(Ask(UIMSG_CLIPBOARD_GET, 0, 0), 0);
}

TEST_F(ServicesFixture, ResizeMoveAndTitle)
{
    Ask(UIMSG_WINDOW_RESIZE, 0, UIPackSize(320, 200));
    RECT r{};
    GetWindowRect(harness.Hwnd(), &r);
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_EQ(r.bottom - r.top, 200);
    // Moving keeps the 320 width and accepts a negative x.
    Ask(UIMSG_WINDOW_MOVE, 0, UIPackPoint(-20, 40));
    GetWindowRect(harness.Hwnd(), &r);
    EXPECT_EQ(r.left, -20);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right - r.left, 320);

    Ask(UIMSG_SET_TITLE, reinterpret_cast<WPARAM>("Title"));
    // Comparison answers 0 for a match and 1 for a different title or a null window.
    EXPECT_EQ(Ask(UIMSG_COMPARE_TITLE, reinterpret_cast<WPARAM>(harness.Hwnd()), reinterpret_cast<LPARAM>("Title")), 0);
    EXPECT_EQ(Ask(UIMSG_COMPARE_TITLE, reinterpret_cast<WPARAM>(harness.Hwnd()), reinterpret_cast<LPARAM>("Other")), 1);
    EXPECT_EQ(Ask(UIMSG_COMPARE_TITLE, 0, reinterpret_cast<LPARAM>("Title")), 1);

    POINT point{3, 4};
    // The client origin sits at the window's corner (-20, 40), so (3, 4) becomes (-17, 44).
    Ask(UIMSG_CLIENT_TO_SCREEN, 0, reinterpret_cast<LPARAM>(&point));
    EXPECT_EQ(point.x, -17);
    EXPECT_EQ(point.y, 44);
}

// Window flags replace both style words whole: exactly the styles listed, nothing else.
TEST_F(ServicesFixture, WindowFlagsGiveExactlyTheirStyles)
{
    struct Case {
        const char* name;
        unsigned flags;
        LONG style;
        LONG exStyle;
    };
    const Case cases[] = {
        {"tool", WIDGET_TOOL, LONG(WS_THICKFRAME | WS_POPUP), LONG(WS_EX_TOOLWINDOW)},
        {"pop, topmost", WIDGET_FRAME_POP | WIDGET_TOPMOST, LONG(WS_POPUP), LONG(WS_EX_TOPMOST)},
        {"main", WIDGET_FRAME_MAIN, LONG(WS_THICKFRAME), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ask(UIMSG_SET_WINDOWFLAGS, c.flags);
        EXPECT_EQ(GetWindowLongA(harness.Hwnd(), GWL_STYLE), c.style);
        EXPECT_EQ(GetWindowLongA(harness.Hwnd(), GWL_EXSTYLE), c.exStyle);
    }
    // Flags 0 still leave WS_THICKFRAME.
    Ask(UIMSG_SET_WINDOWFLAGS, 0);
    EXPECT_EQ(GetWindowLongA(harness.Hwnd(), GWL_STYLE), LONG(WS_THICKFRAME));
}

TEST_F(ServicesFixture, CaretAndInputMethodFollowTheRequests)
{
    // wparam 1 creates a caret with lparam as its height; wparam 0 at the end destroys it.
    Ask(UIMSG_CARET_CREATE, 1, 14);
    Ask(UIMSG_CARET_SHOW, 1);
    Win32Test::CaretState caret = Win32Test::ReadCaret();
    EXPECT_EQ(caret.window, harness.Hwnd());
    EXPECT_EQ(caret.size.cy, 14);
    EXPECT_TRUE(caret.visible);
    Ask(UIMSG_CARET_SETPOS, 0, UIPackPoint(12, 30));
    // The input method window takes its place from the caret: CFS_POINT at (12, 30).
    Ask(UIMSG_IME_SETPOS);
    COMPOSITIONFORM form{};
    ASSERT_TRUE(Win32Test::ReadImeWindow(harness.Hwnd(), &form));
    EXPECT_EQ(form.dwStyle, DWORD(CFS_POINT));
    EXPECT_EQ(form.ptCurrentPos.x, 12);
    EXPECT_EQ(form.ptCurrentPos.y, 30);
    Ask(UIMSG_CARET_CREATE, 0);
    EXPECT_EQ(Win32Test::ReadCaret().window, nullptr);
}

// The colour dialog starts with the last chosen colour; the font dialog reports italic for any
// non-zero italic byte.
TEST_F(ServicesFixture, DialogsFillTheirAnswers)
{
    COLORREF chosen = 0x00123456;
    // Two scripted answers are queued: the first picks chosen, and the null one cancels.
    Win32Test::ScriptChooseColor(&chosen);
    Win32Test::ScriptChooseColor(nullptr);
    ColorDialogAnswer colour;
    Ask(UIMSG_COLOR_DIALOG, reinterpret_cast<WPARAM>(&colour));
    EXPECT_EQ(colour.ok, 1);
    EXPECT_EQ(colour.colour, chosen);
    Ask(UIMSG_COLOR_DIALOG, reinterpret_cast<WPARAM>(&colour));
    EXPECT_EQ(colour.ok, 0);
    // The cancelled dialog still opened with the colour picked before as its start colour.
    EXPECT_EQ(Win32Test::LastDialogRequest().data, LPARAM(chosen));

    LOGFONTA font{};
    font.lfHeight = -16;
    font.lfWeight = 700;
    font.lfItalic = 1;
    std::strcpy(font.lfFaceName, "Sans");
    Win32Test::ScriptChooseFont(&font);
    FontDialogAnswer answer;
    Ask(UIMSG_FONT_DIALOG, reinterpret_cast<WPARAM>(&answer));
    EXPECT_EQ(answer.ok, 1);
    EXPECT_STREQ(answer.faceName, "Sans");
    EXPECT_EQ(answer.height, -16);
    EXPECT_EQ(answer.weight, 700);
    EXPECT_EQ(answer.italic, 1);
}

// Several files come back as directory "//" name, however long the directory is.
TEST_F(ServicesFixture, FileDialogBuildsEveryChosenPath)
{
    // Answers other tests left unused come first.
    for (int i = 0; i < 4; ++i) {
        char name[MAX_PATH] = {};
        OPENFILENAMEA drain{};
        drain.lStructSize = sizeof(drain);
        drain.lpstrFile = name;
        drain.nMaxFile = MAX_PATH;
        GetOpenFileNameA(&drain);
    }
    // A directory of over 300 characters makes every result path longer than MAX_PATH.
    const std::string folder = "/tmp/" + std::string(300, 'd');
    Win32Test::ScriptOpenFileName({folder + "/a.txt", folder + "/b.txt"});
    FileDialogRequest request;
    // Mode 4 asks for several files, and the request then carries OFN_ALLOWMULTISELECT.
    request.mode = 4;
    request.title = "Pick";
    // Patterns separated by spaces reach the system filter separated by semicolons, and each
    // string ends in a zero.
    request.filters[TnStringA("Text")] = TnStringA("*.txt *.md");
    Ask(UIMSG_FILE_DIALOG, reinterpret_cast<WPARAM>(&request));
    ASSERT_EQ(request.results.size(), 2u);
    EXPECT_EQ(std::string(request.results[0].c_str()), folder + "//a.txt");
    EXPECT_EQ(std::string(request.results[1].c_str()), folder + "//b.txt");
    Win32Test::DialogRequest asked = Win32Test::LastDialogRequest();
    EXPECT_EQ(asked.title, "Pick");
    EXPECT_EQ(asked.filter, std::string("Text\0*.txt;*.md\0", 16));
    EXPECT_TRUE(asked.flags & OFN_ALLOWMULTISELECT);

    request.results.clear();
    // Mode 1 with an empty script picks no file, so results stay empty.
    request.mode = 1;
    Win32Test::ScriptOpenFileName({});
    Ask(UIMSG_FILE_DIALOG, reinterpret_cast<WPARAM>(&request));
    EXPECT_TRUE(request.results.empty());
}

TEST_F(ServicesFixture, CloseRequestClosesAndLeavesAQuit)
{
    HWND handle = harness.Hwnd();
    // After the close request the adapter has let go of the window and a quit message waits in the
    // queue.
    Ask(UIMSG_CLOSE, 6, 0);
    EXPECT_EQ(harness.Adapter().GetHWND(), nullptr);
    EXPECT_TRUE(WindowHarness::DrainQueue());
    // Detached, the window services do nothing.
    EXPECT_EQ(Ask(UIMSG_IS_VISIBLE), 0);
    EXPECT_TRUE(IsWindow(handle));
}
