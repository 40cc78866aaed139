// The X input method through the X11 back end, with an input method server of the test's own
// (tests/win32/X11Xim.cpp, named by XMODIFIERS in the test run): its pre-edit on the spot as
// composition messages, over the spot where only that is offered, the spot following the
// caret and the composition window, and plain typing while no server runs.
#include "win32/X11Desktop.h"

#include "support/DebugOutputCapture.h"
#include "win32/WinCaret.h"
#include "win32/WinIme.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <csignal>
#include <memory>
#include <sstream>

namespace {

// A composition message as the window saw it, with the context's text and cursor then.
struct Composition {
    UINT message;
    LPARAM changes;
    std::u16string text;
    LONG cursor;
    bool operator==(const Composition& o) const
    {
        return message == o.message && changes == o.changes && text == o.text && cursor == o.cursor;
    }
};

std::vector<Composition>& Compositions()
{
    static std::vector<Composition> compositions;
    return compositions;
}

LRESULT Composer(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IME_STARTCOMPOSITION || message == WM_IME_ENDCOMPOSITION) {
        Compositions().push_back(Composition{message, 0, {}, 0});
    } else if (message == WM_IME_COMPOSITION && (lParam & (GCS_COMPSTR | GCS_CURSORPOS))) {
        HIMC context = ImmGetContext(window);
        std::u16string text(static_cast<size_t>(ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0)) / 2, u'\0');
        ImmGetCompositionStringW(context, GCS_COMPSTR, text.empty() ? nullptr : &text[0],
                                 static_cast<DWORD>(text.size() * 2));
        Compositions().push_back(
            Composition{message, lParam, text, ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0)});
        ImmReleaseContext(window, context);
    }
    return X11Desktop::Painter(window, message, wParam, lParam);
}

// The test's input method server, stopped when it goes out of scope.
class InputMethodServer : public HelperProgram {
public:
    explicit InputMethodServer(const char* styles) : HelperProgram(std::string(TNC_X11_XIM) + " tarnic_test " + styles)
    {
    }
    ~InputMethodServer()
    {
        if (pid_ > 0)
            kill(pid_, SIGTERM);
    }
    bool Ready()
    {
        if (pid_ <= 0) {
            std::istringstream lines(Output());
            std::string word;
            while (lines >> word)
                if (word == "ready" && lines >> pid_)
                    break;
        }
        return pid_ > 0;
    }

private:
    int pid_ = 0;
};

class X11InputMethod : public X11Desktop {
protected:
    void SetUp() override
    {
        X11Desktop::SetUp();
        if (IsSkipped())
            return;
        RegisterClass("X11Composer", &Composer);
        Compositions().clear();
        window_ = Make(100, 100, 200, 80, WS_POPUP | WS_THICKFRAME, nullptr, 0, "X11Composer");
        ShowAndWait(window_);
        ASSERT_TRUE(PumpUntil([&] { return HasDisplayFocus(window_); }));
        SetFocus(window_);
    }

    void TearDown() override
    {
        DestroyCaret();
        X11Desktop::TearDown();
    }

    // Starts a server offering the styles and waits until the back end has joined it (the
    // window's input context exists); its style is the server's "style" line.
    std::unique_ptr<InputMethodServer> StartServer(const char* styles)
    {
        auto server = std::make_unique<InputMethodServer>(styles);
        EXPECT_TRUE(PumpUntil([&] { return server->Ready(); })) << server->Output();
        EXPECT_TRUE(PumpUntil([&] { return server->Said("style "); })) << server->Output();
        return server;
    }

    void Type(KeySym keysym)
    {
        XTestFakeKeyEvent(probe_, XKeysymToKeycode(probe_, keysym), True, 0);
        XTestFakeKeyEvent(probe_, XKeysymToKeycode(probe_, keysym), False, 0);
        XFlush(probe_);
    }

    // The server sees the spot at the caret (its bottom), then at the composition window's
    // point (the caret's height below it).
    void ExpectSpotFollows(InputMethodServer& server, POINT caret, int height, POINT form)
    {
        ASSERT_TRUE(CreateCaret(window_, nullptr, 2, height));
        ASSERT_TRUE(SetCaretPos(caret.x, caret.y));
        const std::string atCaret = "spot " + std::to_string(caret.x) + " " + std::to_string(caret.y + height);
        EXPECT_TRUE(PumpUntil([&] { return server.Said(atCaret); })) << server.Output();
        HIMC context = ImmGetContext(window_);
        COMPOSITIONFORM composition{CFS_POINT, form, {}};
        ASSERT_TRUE(ImmSetCompositionWindow(context, &composition));
        ImmReleaseContext(window_, context);
        const std::string atForm = "spot " + std::to_string(form.x) + " " + std::to_string(form.y + height);
        EXPECT_TRUE(PumpUntil([&] { return server.Said(atForm); })) << server.Output();
    }

    std::u16string Characters()
    {
        std::u16string text;
        for (const RecordedMessage& m : Log())
            if (m.message == WM_CHAR)
                text.push_back(static_cast<char16_t>(m.wParam));
        return text;
    }

    HWND window_ = nullptr;
};

// Letters typed with no input method arrive as before, and the loss of a server is followed.
TEST_F(X11InputMethod, TypingWithoutAServerIsPlainAndAServerThatGoesIsLeft)
{
    Type(XK_q);
    ASSERT_TRUE(PumpUntil([&] { return Characters() == u"q"; })) << Log().size();
    {
        DebugOutputCapture log;
        {
            auto server = StartServer("on-the-spot");
        }
        ASSERT_TRUE(PumpUntil([&] { return log.Text().find("X11: the input method went away") != std::string::npos; }));
    }
    Log().clear();
    Type(XK_w);
    ASSERT_TRUE(PumpUntil([&] { return Characters() == u"w"; }));
    EXPECT_TRUE(Compositions().empty());
}

// On the spot: the pre-edit arrives as composition messages, its caret as the cursor, the
// commit as characters after the composition ends; the spot follows the caret and the
// composition window.
TEST_F(X11InputMethod, OnTheSpotPreeditArrivesAsCompositionMessages)
{
    auto server = StartServer("on-the-spot");
    EXPECT_TRUE(server->Said("style 0x402")) << server->Output();  // callbacks, no status

    Type(XK_a);
    ASSERT_TRUE(PumpUntil([&] { return Compositions().size() >= 2; }));
    Type(XK_b);
    ASSERT_TRUE(PumpUntil([&] { return Compositions().size() >= 3; }));
    Type(XK_Left);
    ASSERT_TRUE(PumpUntil([&] { return Compositions().size() >= 4; }));
    Type(XK_Return);
    ASSERT_TRUE(PumpUntil([&] { return Characters().size() >= 2; }));
    const LPARAM text = GCS_COMPSTR | GCS_CURSORPOS;
    const std::vector<Composition> expected = {
        {WM_IME_STARTCOMPOSITION, 0, u"", 0},
        {WM_IME_COMPOSITION, text, u"\uFF41", 1},
        {WM_IME_COMPOSITION, text, u"\uFF41\uFF42", 2},
        {WM_IME_COMPOSITION, GCS_CURSORPOS, u"\uFF41\uFF42", 1},
        {WM_IME_COMPOSITION, text, u"", 0},
        {WM_IME_ENDCOMPOSITION, 0, u"", 0},
    };
    EXPECT_EQ(Compositions(), expected);
    EXPECT_EQ(Characters(), u"\uFF41\uFF42");
    // The server writes its line after sending the commit, which may arrive first.
    EXPECT_TRUE(PumpUntil([&] { return server->Said("commit \xEF\xBD\x81\xEF\xBD\x82"); })) << server->Output();
    // The keys the input method took never reached the window.
    EXPECT_EQ(
        std::count_if(Log().begin(), Log().end(), [](const RecordedMessage& m) { return m.message == WM_KEYDOWN; }), 0);

    ExpectSpotFollows(*server, POINT{7, 5}, 16, POINT{40, 10});

    // A pre-edit past the bound is refused; the composition around it still starts and ends.
    DebugOutputCapture log;
    Compositions().clear();
    Type(XK_F2);
    ASSERT_TRUE(PumpUntil([&] { return Compositions().size() >= 2; })) << server->Output() << log.Text();
    EXPECT_NE(log.Text().find("X11: the input method's pre-edit is refused"), std::string::npos) << log.Text();
    const std::vector<Composition> refused = {{WM_IME_STARTCOMPOSITION, 0, u"", 0}, {WM_IME_ENDCOMPOSITION, 0, u"", 0}};
    EXPECT_EQ(Compositions(), refused);
}

// Over the spot (the only pre-edit the server offers): the input method shows the pre-edit
// itself at the spot; the window hears no composition, only the commit.
TEST_F(X11InputMethod, OverTheSpotPreeditFollowsTheCompositionWindow)
{
    auto server = StartServer("over-the-spot");
    EXPECT_TRUE(server->Said("style 0x404")) << server->Output();  // position, no status

    ExpectSpotFollows(*server, POINT{3, 4}, 14, POINT{60, 20});

    Type(XK_c);
    Type(XK_Return);
    ASSERT_TRUE(PumpUntil([&] { return !Characters().empty(); }));
    EXPECT_EQ(Characters(), u"\uFF43");
    EXPECT_TRUE(Compositions().empty());
}

}  // namespace
