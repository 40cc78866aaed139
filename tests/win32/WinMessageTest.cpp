/*
 * Checks how queued messages behave, using the fixture's window helpers. It covers when WM_PAINT
 * is produced and what update area it carries, the order of posted messages and WM_QUIT,
 * PeekMessage filtering, the characters TranslateMessage makes from key presses, and which parts
 * of a parent become invalid when a child moves or vanishes. Each test makes its windows with Make
 * and drains creation traffic with Win32Test::PumpMessages before acting. It then reads either the
 * queue directly or the fixture's record of delivered messages through Log, Picked and Last.
 */
#include "win32/WindowRecorder.h"

using WinMessage = WindowRecorder;

TEST_F(WinMessage, PaintComesOnlyOnAnEmptyQueueWithTheUnionOfInvalidations)
{
    HWND window = Make(0, 0, 100, 50);
    HWND hidden = Make(0, 0, 100, 50, WS_POPUP);
    // Drains the messages from creating both windows, so the queue holds only what follows.
    Win32Test::PumpMessages();
    // The popup is hidden, so this invalidation must not produce a paint yet.
    InvalidateRect(hidden, nullptr, FALSE);
    RECT first{10, 10, 20, 20}, second{30, 5, 140, 15};  // the second is clipped to the client area
    InvalidateRect(window, &first, FALSE);
    // The post lands between the two invalidations, yet it is retrieved first: WM_PAINT is
    // produced only once no posted message is left.
    PostMessageA(window, WM_USER, 0, 0);
    InvalidateRect(window, &second, TRUE);

    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(msg.hwnd, window);  // a hidden window waits until it is shown

    PAINTSTRUCT paint;
    // The update area is the union of {10,10,20,20} and the second rect cut to the 100-wide
    // client, {30,5,100,15}: left 10, top 5, right 100, bottom 20. fErase is set because the
    // second invalidation asked for erasing.
    BeginPaint(window, &paint);
    EXPECT_EQ(paint.rcPaint.left, 10);
    EXPECT_EQ(paint.rcPaint.top, 5);
    EXPECT_EQ(paint.rcPaint.right, 100);
    EXPECT_EQ(paint.rcPaint.bottom, 20);
    EXPECT_TRUE(paint.fErase);
    EndPaint(window, &paint);
    // EndPaint validated the window and the hidden popup still waits, so nothing at all is queued.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));

    // Showing repaints everything; UpdateWindow paints at once, without the queue.
    ShowWindow(hidden, SW_SHOWNA);
    RECT pending;
    // Showing the popup marked its whole 100x50 client area for update.
    ASSERT_TRUE(Win32Test::PendingUpdate(hidden, &pending));
    EXPECT_EQ(pending.right, 100);
    // Clearing the log first lets the count below see only what UpdateWindow delivers.
    Log().clear();
    UpdateWindow(hidden);
    EXPECT_EQ(Picked({WM_PAINT}).size(), 1u);
    EXPECT_FALSE(Win32Test::PendingUpdate(hidden, nullptr));
}

TEST_F(WinMessage, GetMessageReturnsZeroOnQuitAfterPostedMessages)
{
    HWND window = Make(0, 0, 10, 10);
    Win32Test::PumpMessages();
    // The quit is requested before the two posts, yet GetMessage returns both posts first and
    // reports the quit last by returning zero.
    PostQuitMessage(3);
    PostMessageA(window, WM_USER, 1, 2);
    // A null window makes this a message for the thread, which comes back with a null hwnd.
    PostMessageA(nullptr, WM_USER + 1, 0, 0);
    MSG msg;
    EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(msg.lParam, 2);
    EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    // WM_QUIT carries in wParam the code given to PostQuitMessage.
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(WinMessage, PeekFiltersAndLeavesMessagesWithoutRemove)
{
    HWND a = Make(0, 0, 10, 10);
    HWND b = Make(0, 0, 10, 10);
    Win32Test::PumpMessages();
    PostMessageA(a, WM_USER + 1, 0, 0);
    PostMessageA(b, WM_USER + 2, 0, 0);
    PostMessageA(a, WM_USER + 3, 0, 0);
    MSG msg;
    // The cases run in order against one queue, so each expectation depends on what the earlier
    // ones removed.
    const struct {
        const char* name;
        HWND window;
        UINT low, high, remove;
        UINT expected;
    } cases[] = {
        {"no removal leaves the first", nullptr, 0, 0, PM_NOREMOVE, WM_USER + 1},
        {"window filter", b, 0, 0, PM_REMOVE, WM_USER + 2},
        {"range filter", nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE, WM_USER + 3},
        {"the first is still there", nullptr, 0, 0, PM_REMOVE, WM_USER + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PeekMessageA(&msg, c.window, c.low, c.high, c.remove));
        EXPECT_EQ(msg.message, c.expected);
    }
    // All three posts have been removed, so the queue is empty.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WinMessage, TranslateMessageTurnsKeyPressesIntoCharacters)
{
    HWND window = Make(0, 0, 10, 10);
    // Key messages go to the focus window, so the new window must hold focus.
    ASSERT_EQ(Win32Test::ReadInputState().focus, window);
    // Characters of the US layout.
    const struct {
        const char* name;
        int modifier;  // held during the press, 0 for none
        int key;
        WPARAM expected;  // 0: no WM_CHAR
    } cases[] = {
        {"letter", 0, 'A', 'a'},         {"shifted letter", VK_SHIFT, 'A', 'A'},
        {"shifted digit", VK_SHIFT, '1', '!'}, {"control letter", VK_CONTROL, 'C', 3},
        {"enter", 0, VK_RETURN, '\r'},   {"punctuation", 0, 0xBD, '-'},
        {"shift alone", 0, VK_SHIFT, 0}, {"control digit", VK_CONTROL, '1', 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so Last and Picked see only this case's messages.
        Log().clear();
        if (c.modifier != 0)
            Win32Test::Key(c.modifier, true);
        Win32Test::Key(c.key, true);
        Win32Test::Key(c.key, false);
        if (c.modifier != 0)
            Win32Test::Key(c.modifier, false);
        Win32Test::PumpMessages();
        const RecordedMessage* character = Last(WM_CHAR);
        EXPECT_EQ(character == nullptr ? 0 : character->wParam, c.expected);
        // The character comes right after its key press, before the release.
        std::vector<std::pair<HWND, UINT>> keys = Picked({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
        // With a modifier, its own WM_KEYDOWN comes first, so the key's press sits at index 1
        // instead of 0 and its WM_CHAR must follow at press + 1; the size check keeps that index
        // inside the list.
        size_t press = c.modifier != 0 ? 1 : 0;
        if (c.expected != 0 && keys.size() > press + 2) {
            EXPECT_EQ(keys[press + 1].second, static_cast<UINT>(WM_CHAR));
        }
    }
}

// Windows repaints the part of the parent that a child uncovers.
TEST_F(WinMessage, ChildrenThatMoveHideOrGoInvalidateWhatTheyUncovered)
{
    enum Change { Move, Hide, Destroy };
    const struct {
        const char* name;
        Change change;
        RECT expected;  // parent client coordinates
    } cases[] = {
        {"move right by 5", Move, {10, 10, 15, 20}},
        {"hide", Hide, {10, 10, 30, 20}},
        {"destroy", Destroy, {10, 10, 30, 20}},
    };
    // The child covers {10,10,30,20} of the parent; moved to x 15 it uncovers only the strip
    // {10,10,15,20}, while hiding or destroying it uncovers all of it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND parent = Make(0, 0, 100, 50);
        HWND child = Make(10, 10, 20, 10, WS_CHILD | WS_VISIBLE, parent);
        Win32Test::PumpMessages();
        // Nothing is pending before the change, so any pending area comes from the change alone.
        ASSERT_FALSE(Win32Test::PendingUpdate(parent, nullptr));
        if (c.change == Move)
            SetWindowPos(child, nullptr, 15, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        else if (c.change == Hide)
            ShowWindow(child, SW_HIDE);
        else
            DestroyWindow(child);
        RECT pending{};
        ASSERT_TRUE(Win32Test::PendingUpdate(parent, &pending));
        EXPECT_EQ(pending.left, c.expected.left);
        EXPECT_EQ(pending.top, c.expected.top);
        EXPECT_EQ(pending.right, c.expected.right);
        EXPECT_EQ(pending.bottom, c.expected.bottom);
        // Destroying the parent also destroys its child, so each case starts from new windows.
        DestroyWindow(parent);
    }
}

TEST_F(WinMessage, ShowingOrRestoringAParentRepaintsItsChildren)
{
    for (int restore : {0, 1}) {
        SCOPED_TRACE(restore ? "restore" : "show");
        HWND parent = Make(0, 0, 100, 50);
        HWND child = Make(10, 10, 20, 10, WS_CHILD | WS_VISIBLE, parent);
        Win32Test::PumpMessages();
        // The restore case minimizes and the show case hides; the pump lets the change settle
        // before the log is cleared.
        ShowWindow(parent, restore ? SW_MINIMIZE : SW_HIDE);
        Win32Test::PumpMessages();
        Log().clear();
        ShowWindow(parent, restore ? SW_RESTORE : SW_SHOW);
        Win32Test::PumpMessages();
        // Both the parent and its child must be painted again, not only the parent.
        auto paints = Picked({WM_PAINT});
        EXPECT_NE(std::find(paints.begin(), paints.end(), std::make_pair(parent, static_cast<UINT>(WM_PAINT))), paints.end());
        EXPECT_NE(std::find(paints.begin(), paints.end(), std::make_pair(child, static_cast<UINT>(WM_PAINT))), paints.end());
        DestroyWindow(parent);
    }
}
