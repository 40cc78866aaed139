#include "platform/CWidgetWnd.h"

#include "framework/IdleDeletion.h"
#include "platform/WindowPlatform.h"
#include "platform/WindowHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace TNC;

namespace {

RECT WindowRectOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

bool Enabled(HWND window) { return !(GetWindowLongA(window, GWL_STYLE) & WS_DISABLED); }

}  // namespace

TEST(CWidgetWnd, EmptySizeGivesOnePixelAndASecondCreateReturnsTheWindow)
{
    CWidgetWnd window;
    HWND created = window.Create(nullptr, "w", WS_POPUP, 0, 10, 20, 0, 0);
    ASSERT_NE(created, nullptr);
    RECT r = WindowRectOf(created);
    EXPECT_EQ(r.right - r.left, 1);
    EXPECT_EQ(r.bottom - r.top, 1);
    EXPECT_EQ(window.Create(nullptr, "other", WS_POPUP, 0, 0, 0, 50, 50), created);

    // The creation lock was left: another window (and its own procedure) follows.
    CWidgetWnd next;
    HWND second = next.Create(nullptr, "w2", WS_POPUP, 0, 0, 0, 30, 30);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, created);
    EXPECT_NE(GetWindowLongPtrA(second, GWLP_WNDPROC), GetWindowLongPtrA(created, GWLP_WNDPROC));
    EXPECT_EQ(next.SendMessageA(UIMSG_SET_BKCOLOR, 0x123456, 0), 0);  // reaches the object
}

TEST(CWidgetWnd, WindowObjectIsDestroyedWithItsWindow)
{
    HWND handle = nullptr;
    {
        CWidgetWnd window;
        handle = window.Create(nullptr, "w", WS_POPUP, 0, 0, 0, 40, 40);
        ASSERT_TRUE(IsWindow(handle));
    }
    EXPECT_FALSE(IsWindow(handle));

    CWidgetWnd destroyedFirst;
    handle = destroyedFirst.Create(nullptr, "w", WS_POPUP, 0, 0, 0, 40, 40);
    DestroyWindow(handle);
    EXPECT_EQ(destroyedFirst.GetHWND(), nullptr);
}

// The modal loop's three endings: a quit (2, and the quit is posted again), EndDialog's code,
// and the code of a WM_CLOSE posted to the window. The owner is disabled only during the loop,
// and every ending leaves a quit for enclosing loops.
TEST(CWidgetWnd, DoModalReturnsTheCodeOfHowItEnded)
{
    struct Hook : CWidgetWnd {
        std::function<void()> action;
        int64_t OnKeyDown(WPARAM, LPARAM) override
        {
            action();
            return 1;
        }
    };
    struct Case {
        const char* name;
        unsigned expected;
    };
    const Case cases[] = {{"quit", 2}, {"end dialog", 7}, {"posted close", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowPlatform owner;
        owner.CreatePlatform(nullptr, "owner", 0, RECT{});
        WindowHarness dialog(WIDGET_RESIZABLE, 1, &owner);
        bool ownerDisabledInLoop = false;
        Hook hook;
        hook.Create(nullptr, "hook", WS_POPUP, 0, 0, 0, 10, 10);
        hook.action = [&] {
            ownerDisabledInLoop = !Enabled(owner.GetHWND());
            if (c.expected == 2)
                PostQuitMessage(9);
            else if (c.expected == 7)
                dialog.window.Window().EndDialog(7);
            else
                dialog.window.Window().PostMessageA(WM_CLOSE, 5, 0);
        };
        hook.PostMessageA(WM_KEYDOWN, 'A', 0);
        EXPECT_EQ(dialog.window.DoModal(), c.expected);
        EXPECT_TRUE(ownerDisabledInLoop);
        EXPECT_TRUE(Enabled(owner.GetHWND()));
        EXPECT_TRUE(WindowHarness::DrainQueue());
    }
}

// A window object deleted (DeleteWhenIdle) by a message of its own loop: the loop ends after that
// message with 2, the object goes when the loop has ended, and the owner takes input again.
TEST(CWidgetWnd, ALoopEndsWhenItsWindowObjectIsDeletedInsideIt)
{
    struct Dialog : CWidgetWnd {
        int* deleted = nullptr;
        ~Dialog() override { ++*deleted; }
        int64_t OnKeyDown(WPARAM, LPARAM) override
        {
            TNC::DeleteWhenIdle(this);
            return 1;
        }
    };
    for (bool realTime : {false, true}) {
        SCOPED_TRACE(realTime);
        WindowPlatform owner;
        owner.CreatePlatform(nullptr, "owner", 0, RECT{});
        int deleted = 0;
        auto* dialog = new Dialog;
        dialog->deleted = &deleted;
        dialog->Create(owner.GetHWND(), "dialog", WS_POPUP, 0, 0, 0, 40, 40);
        LoopStopper stopper;
        dialog->PostMessageA(WM_KEYDOWN, 'A', 0);
        stopper.PostKey();
        const unsigned result = realTime ? dialog->DoModalRealTime(nullptr) : dialog->DoModal();
        EXPECT_EQ(result, 2u);
        EXPECT_EQ(deleted, 1);
        EXPECT_TRUE(Enabled(owner.GetHWND()));
        stopper.armed = false;
        EXPECT_FALSE(WindowHarness::DrainQueue());
    }
}

TEST(CWidgetWnd, RealTimeLoopCallsIdleAndEndsOnClose)
{
    CWidgetWnd window;
    window.Create(nullptr, "w", WS_POPUP, 0, 0, 0, 50, 50);
    static int idles;
    static CWidgetWnd* target;
    idles = 0;
    target = &window;
    unsigned result = window.DoModalRealTime([] {
        if (++idles == 3)
            target->Close(4);
    });
    EXPECT_EQ(result, 4u);
    EXPECT_GE(idles, 3);
    WindowHarness::DrainQueue();
}

// Corners take 10 pixels, edges 8 (client points of a 400 x 300 client area).
TEST(CWidgetWnd, EdgeHitCodes)
{
    const RECT client{0, 0, 400, 300};
    struct Case {
        POINT point;
        int code;
    };
    const Case cases[] = {{{9, 5}, HTTOPLEFT},       {{9, 20}, HTCLIENT},     {{8, 20}, HTLEFT},
                          {{395, 3}, HTTOPRIGHT},    {{3, 295}, HTBOTTOMLEFT}, {{390, 290}, HTBOTTOMRIGHT},
                          {{392, 150}, HTRIGHT},     {{200, 8}, HTTOP},        {{200, 292}, HTBOTTOM},
                          {{200, 150}, HTCLIENT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        EXPECT_EQ(CWidgetWnd::EdgeHitCode(client, c.point), c.code);
    }
}

// A press on the right edge starts the system's sizing loop from the right.
TEST(CWidgetWnd, PressOnAnEdgeStartsSizing)
{
    struct Recorder : CWidgetWnd {
        std::vector<WPARAM> commands;
        int DefWndProc(UINT message, WPARAM wparam, LPARAM lparam) override
        {
            if (message == WM_SYSCOMMAND)
                commands.push_back(wparam);
            return CWidgetWnd::DefWndProc(message, wparam, lparam);
        }
    };
    Win32Test::ResetInput();
    Recorder window;
    window.Create(nullptr, "w", WS_POPUP | WS_VISIBLE, 0, 100, 100, 200, 150);
    Win32Test::MouseMove(150, 150);
    Win32Test::PumpMessages();
    EXPECT_TRUE(window.commands.empty());
    Win32Test::MouseMove(299, 200);  // right edge, client (199, 100)
    Win32Test::MouseButton(VK_LBUTTON, true);
    Win32Test::MouseButton(VK_LBUTTON, false);
    Win32Test::PumpMessages();
    ASSERT_FALSE(window.commands.empty());
    EXPECT_EQ(window.commands.front(), WPARAM(SC_SIZE + 2));
    window.EnableAdjust(false);
    window.commands.clear();
    Win32Test::MouseButton(VK_LBUTTON, true);
    Win32Test::MouseButton(VK_LBUTTON, false);
    Win32Test::PumpMessages();
    EXPECT_TRUE(window.commands.empty());
    Win32Test::ResetInput();
}

TEST(CreateWidgetWindow, OnlyWindowClassesAreCreated)
{
    RECT rect{0, 0, 30, 30};
    EXPECT_EQ(CreateWidgetWindow("NoSuchClass", "v", "t", nullptr, &rect), nullptr);
    EXPECT_EQ(CreateWidgetWindow("CControlUI", "v", "t", nullptr, &rect), nullptr);

    CWidgetWnd parent;
    parent.Create(nullptr, "parent", WS_POPUP, 0, 0, 0, 100, 100);
    std::unique_ptr<CWidgetWnd> child(CreateWidgetWindow("cwidgetwnd", "child", "t", parent, &rect));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetVarName(), "child");
    EXPECT_FALSE(child->IsAdjust());
    EXPECT_EQ(GetParent(*child), parent.GetHWND());
    EXPECT_TRUE(GetWindowLongA(*child, GWL_STYLE) & WS_CHILD);
}

TEST(WindowPlatform, FlagsBecomeStyles)
{
    WindowPlatform tool;
    tool.CreatePlatform(nullptr, "tool", WIDGET_TOOL | WIDGET_RESIZABLE | WIDGET_TOPMOST, RECT{});
    EXPECT_FALSE(tool.Window().IsAdjust());
    EXPECT_TRUE(GetWindowLongA(tool.GetHWND(), GWL_STYLE) & WS_THICKFRAME);
    LONG exStyle = GetWindowLongA(tool.GetHWND(), GWL_EXSTYLE);
    EXPECT_EQ(exStyle, LONG(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_WINDOWEDGE));

    WindowPlatform pop;
    pop.CreatePlatform(nullptr, "pop", WIDGET_FRAME_POP | WIDGET_RESIZABLE, RECT{0, 0, 500, 500});
    EXPECT_TRUE(pop.Window().IsAdjust());
    EXPECT_FALSE(GetWindowLongA(pop.GetHWND(), GWL_STYLE) & WS_THICKFRAME);
    RECT r = WindowRectOf(pop.GetHWND());
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.right - r.left, 200);

    // Hiding the taskbar icon leaves the tool-window bit alone.
    tool.Window().ShowTaskbarIcon(false);
    EXPECT_EQ(GetWindowLongA(tool.GetHWND(), GWL_EXSTYLE), LONG(WS_EX_TOOLWINDOW));
}

TEST(CWidgetWnd, CenterWindowCentresOnTheOwnerInsideTheWorkArea)
{
    CWidgetWnd owner;
    owner.Create(nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 100, 100, 400, 300);
    CWidgetWnd dialog;
    dialog.Create(owner, "dialog", WS_POPUP, 0, 0, 0, 100, 50);
    dialog.CenterWindow();
    RECT r = WindowRectOf(dialog);
    EXPECT_EQ(r.left, 250);
    EXPECT_EQ(r.top, 225);

    owner.Create(nullptr, "", 0, 0, 0, 0, 0, 0);
    MoveWindow(owner, -300, -300, 200, 200, FALSE);  // would put the dialog off the work area
    dialog.CenterWindow();
    r = WindowRectOf(dialog);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
}

// A window with no UI manager paints itself, as a host's bare window or one whose adapter has
// gone does. Only what the window DC can show is painted, as the adapter paints: a window larger
// than what the display keeps for it made a buffer of its whole area (over a gigabyte at
// 20000 x 20000) for pixels that go nowhere. Back at a size that shows, it paints again.
TEST(CWidgetWnd, APaintWithoutAManagerCoversOnlyWhatShows)
{
    struct Recorded : CWidgetWnd {
        std::vector<RECT> painted;
        void OnPaint(HDC dc, RECT* rect) override
        {
            painted.push_back(*rect);
            CWidgetWnd::OnPaint(dc, rect);
        }
    } window;
    HWND handle = window.Create(nullptr, "bare", WS_POPUP, 0, 0, 0, 60, 40);
    ASSERT_NE(handle, nullptr);
    window.SendMessageA(UIMSG_SET_BKCOLOR, 0x00336699, 0);
    ShowWindow(handle, SW_SHOWNA);
    struct Case {
        int width, height;
        bool shows;
    } cases[] = {{20000, 20000, false}, {100, 50, true}, {9000, 8000, false}, {60, 40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SetWindowPos(handle, nullptr, 0, 0, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(handle, nullptr, FALSE);
        window.painted.clear();
        Win32Test::PumpMessages();
        if (!c.shows) {
            EXPECT_TRUE(window.painted.empty());
            continue;
        }
        ASSERT_FALSE(window.painted.empty());
        const RECT& last = window.painted.back();
        EXPECT_EQ(last.right - last.left, c.width);
        EXPECT_EQ(last.bottom - last.top, c.height);
        EXPECT_EQ(Win32Test::ShownPixel(handle, c.width - 1, c.height - 1), ShownColour(0x00336699));
    }
    DestroyWindow(handle);
}
