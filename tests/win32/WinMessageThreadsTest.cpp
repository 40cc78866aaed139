/*
 * Checks the message queue across threads, using one window class whose procedure doubles the
 * wParam of WM_USER + 5 and counts how often that message runs on the thread recorded as the
 * owner. MakeWindow registers the class, records the calling thread in g_owner and creates a
 * visible popup, so each test must call it on the thread meant to own the window. Other threads
 * post to, invalidate or send to that window while the test's thread waits in GetMessage.
 */
#include "win32/Win32.h"
#include "win32/WinTestInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Counts WM_USER + 5 handled on the owner thread; the test that reads it resets it first.
std::atomic<int> g_sentOnOwner{0};
std::thread::id g_owner;

LRESULT ThreadsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 5) {
        if (std::this_thread::get_id() == g_owner)
            ++g_sentOnOwner;
        return static_cast<LRESULT>(wParam) * 2;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow()
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &ThreadsProc;
    wc.lpszClassName = "ThreadsTest";
    RegisterClassExA(&wc);
    // Set on every call, so the owner is whichever thread made the latest window.
    g_owner = std::this_thread::get_id();
    return CreateWindowExA(0, "ThreadsTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

TEST(WinMessageThreads, PostsFromOtherThreadsWakeGetMessageUntilQuit)
{
    HWND window = MakeWindow();
    Win32Test::PumpMessages();
    // Each thread posts 200 WM_USER and then one WM_USER + 1 as its end marker, so 800 WM_USER are
    // expected.
    const int kThreads = 4, kPosts = 200;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([window] {
            for (int i = 0; i < kPosts; ++i)
                PostMessageA(window, WM_USER, 0, 0);
            PostMessageA(window, WM_USER + 1, 0, 0);
        });
    int received = 0, finished = 0;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        received += msg.message == WM_USER;
        // The quit is posted only after all four markers, and WM_QUIT comes after posted messages,
        // so every WM_USER still queued is received before the loop ends.
        if (msg.message == WM_USER + 1 && ++finished == kThreads)
            PostQuitMessage(7);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(received, kThreads * kPosts);
    // Joined after the loop; by then every thread has posted all it will, since all four markers
    // arrived.
    for (std::thread& t : posters)
        t.join();
    DestroyWindow(window);
}

TEST(WinMessageThreads, InvalidationsFromOtherThreadsWakeAndUniteIntoPaints)
{
    HWND window = MakeWindow();
    Win32Test::PumpMessages();
    std::vector<std::thread> painters;
    for (int t = 0; t < 4; ++t)
        painters.emplace_back([window, t] {
            for (int i = 0; i < 50; ++i) {
                // Thread t invalidates single pixels in column t * 16 on rows 0 to 49, so all the
                // rects together span {0, 0, 49, 50}.
                RECT r{t * 16, i, t * 16 + 1, i + 1};
                InvalidateRect(window, &r, FALSE);
            }
        });
    // Each paint validates what it covers; together they must cover every invalidation.
    RECT painted{64, 64, 0, 0};
    MSG msg;
    // The union starts inverted so the first paint sets each edge. The loop stops once it reaches
    // left 0, right 49 and bottom 50, and until then GetMessage blocks until another paint is due.
    while ((painted.left > 0 || painted.right < 49 || painted.bottom < 50) && GetMessageA(&msg, nullptr, 0, 0)) {
        // Skipped messages are not dispatched; only paints matter here.
        if (msg.message != WM_PAINT)
            continue;
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        painted.left = std::min(painted.left, paint.rcPaint.left);
        painted.top = std::min(painted.top, paint.rcPaint.top);
        painted.right = std::max(painted.right, paint.rcPaint.right);
        painted.bottom = std::max(painted.bottom, paint.rcPaint.bottom);
        EndPaint(window, &paint);
    }
    for (std::thread& t : painters)
        t.join();
    EXPECT_EQ(painted.left, 0);
    EXPECT_EQ(painted.top, 0);
    EXPECT_EQ(painted.right, 49);
    EXPECT_EQ(painted.bottom, 50);
    DestroyWindow(window);
}

TEST(WinMessageThreads, SendFromAnotherThreadRunsOnTheOwnerThread)
{
    HWND window = MakeWindow();
    g_sentOnOwner = 0;
    std::atomic<LRESULT> result{0};
    std::thread sender([window, &result] {
        // SendMessage blocks until the owner thread, waiting in GetMessage, runs the procedure: 21
        // doubled gives 42. The post after it ends the loop below.
        result = SendMessageA(window, WM_USER + 5, 21, 0);
        PostMessageA(window, WM_USER + 1, 0, 0);
    });
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) && msg.message != WM_USER + 1)
        DispatchMessageA(&msg);
    sender.join();
    EXPECT_EQ(result.load(), 42);
    // Exactly one run, made on the owner thread rather than on the sender.
    EXPECT_EQ(g_sentOnOwner.load(), 1);
    DestroyWindow(window);
}

TEST(WinMessageThreads, WindowsEndWithTheThreadThatMadeThem)
{
    HWND made = nullptr;
    std::thread maker([&made] {
        made = MakeWindow();
        EXPECT_TRUE(IsWindow(made));
    });
    maker.join();
    // The window ended when the thread that made it exited, so its handle no longer counts as a
    // window and posting to it fails.
    EXPECT_FALSE(IsWindow(made));
    EXPECT_FALSE(PostMessageA(made, WM_USER, 0, 0));
}
