/*
 * Drives the Win32 input layer through the WindowRecorder fixture. Each test makes windows, feeds
 * mouse, key and clock events through Win32Test, pumps messages, and then checks the recorded
 * messages with Picked and Last and the queue state with ReadInputState. Log().clear() just before
 * the step under test keeps messages from window creation and activation out of those checks. The
 * cases cover hit testing, capture, activation and focus order, double clicks, hover and leave
 * tracking, key state, caption dragging and sizing, and the move sent when the window under the
 * cursor goes away.
 */
#include "win32/WindowRecorder.h"

using WinInput = WindowRecorder;

TEST_F(WinInput, ShiftClickReachesTheTopmostEnabledWindowInClientCoordinates)
{
    HWND bottom = Make(0, 0, 200, 200);
    HWND top = Make(50, 50, 100, 100);
    // Disabled child over top's client area 0..40, so a click there must pass to top itself.
    Make(0, 0, 40, 40, WS_CHILD | WS_VISIBLE | WS_DISABLED, top);
    HWND child = Make(40, 40, 20, 20, WS_CHILD | WS_VISIBLE, top);
    // Full-screen, transparent and topmost, so hit testing has to look through it.
    Make(0, 0, 300, 300, WS_POPUP | WS_VISIBLE, nullptr, WS_EX_TRANSPARENT | WS_EX_TOPMOST);
    // A disabled top-level window at 250..300 on x, which refuses the click without passing it to
    // anything below.
    Make(250, 0, 50, 50, WS_POPUP | WS_VISIBLE | WS_DISABLED);
    Win32Test::PumpMessages();
    // Shift stays down for every case, so each button message carries MK_SHIFT.
    Win32Test::Key(VK_SHIFT, true);
    const struct {
        const char* name;
        POINT screen;
        HWND expected;  // null: no button message at all
        POINT client;
    } cases[] = {
        {"through the transparent overlay and the disabled child", {60, 60}, top, {10, 10}},
        {"enabled child", {95, 92}, child, {5, 2}},
        {"disabled top-level window refuses", {260, 10}, nullptr, {}},
        {"nothing there", {500, 500}, nullptr, {}},
        {"lower window, which the click then raises", {20, 20}, bottom, {20, 20}},
        {"the raised window now covers the other", {60, 60}, bottom, {60, 60}},
    };
    // The cases run in order on the same windows: the fifth click raises bottom, and the sixth
    // relies on that. Worked example: screen 95,92 is 45,42 in top, which sits at 50,50, and 5,2
    // in the child, which sits at 40,40.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        Win32Test::MouseClick(c.screen.x, c.screen.y, VK_LBUTTON);
        Win32Test::PumpMessages();
        auto buttons = Picked({WM_LBUTTONDOWN, WM_LBUTTONUP});
        if (c.expected == nullptr) {
            EXPECT_TRUE(buttons.empty());
            continue;
        }
        ASSERT_EQ(buttons.size(), 2u);
        const RecordedMessage* down = Last(WM_LBUTTONDOWN);
        EXPECT_EQ(down->window, c.expected);
        EXPECT_EQ(down->wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
        EXPECT_EQ(down->lParam, MAKELPARAM(c.client.x, c.client.y));
        // The button is already up by then, so only MK_SHIFT is left in wParam.
        EXPECT_EQ(Last(WM_LBUTTONUP)->wParam, static_cast<WPARAM>(MK_SHIFT));
        const RecordedMessage* cursor = Last(WM_SETCURSOR);
        ASSERT_NE(cursor, nullptr);
        // The last WM_SETCURSOR comes with the button-up and names the client hit code.
        EXPECT_EQ(cursor->lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONUP));
    }
}

TEST_F(WinInput, CaptureTakesTheMouseUntilReleased)
{
    HWND a = Make(0, 0, 100, 100);
    HWND b = Make(200, 0, 100, 100);
    Win32Test::PumpMessages();
    // No window held the capture before, so the previous holder returned is null.
    EXPECT_EQ(SetCapture(a), nullptr);
    Log().clear();
    Win32Test::MouseClick(210, 20, VK_LBUTTON);
    Win32Test::PumpMessages();
    const RecordedMessage* down = Last(WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->window, a);
    // The click lands over b, but a gets it in a's client coordinates; a sits at the origin, so
    // these equal the screen point.
    EXPECT_EQ(down->lParam, MAKELPARAM(210, 20));
    EXPECT_EQ(Last(WM_NCHITTEST), nullptr);  // captured input is not hit-tested

    // Moving the capture tells the old holder a, with the new holder b in lParam.
    EXPECT_EQ(SetCapture(b), a);
    const RecordedMessage* changed = Last(WM_CAPTURECHANGED);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->window, a);
    EXPECT_EQ(changed->lParam, reinterpret_cast<LPARAM>(b));
    ReleaseCapture();
    // Releasing sends WM_CAPTURECHANGED to b, the holder at that moment.
    EXPECT_EQ(Last(WM_CAPTURECHANGED)->window, b);
    EXPECT_EQ(Win32Test::ReadInputState().capture, nullptr);
    Log().clear();
    Win32Test::MouseClick(10, 10, VK_LBUTTON);
    Win32Test::PumpMessages();
    EXPECT_EQ(Last(WM_LBUTTONDOWN)->window, a);
}

TEST_F(WinInput, ShowActivatesAndMovesTheFocusButShowNoActivateDoesNot)
{
    HWND first = Make(0, 0, 10, 10);
    HWND quiet = Make(0, 0, 10, 10, WS_POPUP);
    HWND second = Make(0, 0, 10, 10, WS_POPUP);
    // The WS_POPUP windows are made without WS_VISIBLE, so first keeps both activation and focus.
    EXPECT_EQ(Win32Test::ReadInputState().focus, first);
    Log().clear();
    // SW_SHOWNA shows the window without activating it, so no focus or activation message follows.
    ShowWindow(quiet, SW_SHOWNA);
    EXPECT_TRUE(Picked({WM_KILLFOCUS, WM_SETFOCUS, WM_ACTIVATE}).empty());
    EXPECT_EQ(Win32Test::ReadInputState().active, first);

    ShowWindow(second, SW_SHOW);
    // Both activation messages come before the focus moves, and each focus message's wParam names
    // the other window.
    EXPECT_EQ(Picked({WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS}),
              (std::vector<std::pair<HWND, UINT>>{{first, WM_ACTIVATE}, {second, WM_ACTIVATE}, {first, WM_KILLFOCUS},
                                                  {second, WM_SETFOCUS}}));
    EXPECT_EQ(Last(WM_KILLFOCUS)->wParam, reinterpret_cast<WPARAM>(second));
    EXPECT_EQ(Last(WM_SETFOCUS)->wParam, reinterpret_cast<WPARAM>(first));
    EXPECT_EQ(Win32Test::ReadInputState().active, second);

    // Hiding the active window activates the next one; a click activates what it hits.
    ShowWindow(second, SW_HIDE);
    // Activation goes to quiet, which is now shown, rather than back to first.
    EXPECT_EQ(Win32Test::ReadInputState().active, quiet);
    SetFocus(first);
    // Focusing a window inside another top-level window also activates that window.
    EXPECT_EQ(Win32Test::ReadInputState().active, first);
    EXPECT_EQ(Win32Test::ReadInputState().focus, first);
    DestroyWindow(first);
    // Destroying the focused window hands the focus to quiet, the window still shown.
    EXPECT_EQ(Win32Test::ReadInputState().focus, quiet);
}

TEST_F(WinInput, DoubleClickNeedsTheClassStyleTimeAndDistance)
{
    // Windows' defaults: 500 ms, and a 4 x 4 pixel box around the first press.
    const struct {
        const char* name;
        const char* className;
        DWORD delay;
        int dx;
        UINT second, third;  // the third press comes 100 ms after the second, at the same place
    } cases[] = {
        {"quick and close", "RecorderDbl", 500, 2, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN},
        {"too late", "RecorderDbl", 501, 0, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK},
        {"too far", "RecorderDbl", 100, 3, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK},
        {"class without double clicks", "Recorder", 100, 0, WM_LBUTTONDOWN, WM_LBUTTONDOWN},
    };
    // Worked cases: dx 2 lies inside the 4 x 4 box, so the second press at 500 ms is a double
    // click and the third starts over as a plain press. At 501 ms, or with dx 3, the second press
    // stays plain, and the third, 100 ms later at the same place, pairs with it instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = Make(0, 0, 100, 100, WS_POPUP | WS_VISIBLE, nullptr, 0, c.className);
        Win32Test::MouseClick(50, 50, VK_LBUTTON);
        Win32Test::AdvanceClock(c.delay);
        Win32Test::MouseClick(50 + c.dx, 50, VK_LBUTTON);
        Win32Test::AdvanceClock(100);
        Win32Test::MouseClick(50 + c.dx, 50, VK_LBUTTON);
        // The three clicks are still queued here, so pumping after the clear records all of them
        // and nothing from Make.
        Log().clear();
        Win32Test::PumpMessages();
        auto presses = Picked({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
        ASSERT_EQ(presses.size(), 3u);
        EXPECT_EQ(presses[1].second, c.second);
        EXPECT_EQ(presses[2].second, c.third);
        DestroyWindow(window);
        // Moves the clock well past 500 ms, so the next case's first press cannot pair with this
        // case's last.
        Win32Test::AdvanceClock(1000);
    }
}

TEST_F(WinInput, TrackedWindowsHearHoverAndLeave)
{
    HWND window = Make(0, 0, 100, 100);
    Win32Test::MouseMove(10, 10);
    Win32Test::PumpMessages();
    // Hover time is 10 ms, measured from this request while the cursor rests at 10,10.
    TRACKMOUSEEVENT track{sizeof(track), TME_HOVER | TME_LEAVE, window, 10};
    EXPECT_TRUE(TrackMouseEvent(&track));
    // After 9 ms nothing may have arrived; one more millisecond reaches the hover time.
    Win32Test::AdvanceClock(9);
    Log().clear();
    Win32Test::PumpMessages();
    EXPECT_EQ(Last(WM_MOUSEHOVER), nullptr);
    Win32Test::AdvanceClock(1);
    Win32Test::PumpMessages();
    ASSERT_NE(Last(WM_MOUSEHOVER), nullptr);
    // The window sits at the origin, so its client coordinates equal the screen point 10,10.
    EXPECT_EQ(Last(WM_MOUSEHOVER)->lParam, MAKELPARAM(10, 10));

    Win32Test::MouseMove(150, 10);
    Win32Test::PumpMessages();
    // Moving off to 150,10 leaves the 100-pixel window and yields exactly one WM_MOUSELEAVE.
    EXPECT_EQ(Picked({WM_MOUSELEAVE}).size(), 1u);
    // Asking while the cursor is elsewhere is answered at once.
    Log().clear();
    TrackMouseEvent(&track);
    Win32Test::PumpMessages();
    EXPECT_EQ(Picked({WM_MOUSELEAVE}).size(), 1u);
}

TEST_F(WinInput, KeyStateFollowsTakenMessagesAndKeysGoToTheFocus)
{
    HWND window = Make(0, 0, 100, 100);
    HWND child = Make(0, 0, 10, 10, WS_CHILD | WS_VISIBLE, window);
    SetFocus(child);
    Win32Test::PumpMessages();
    Log().clear();
    Win32Test::Key(VK_CONTROL, true);
    // GetAsyncKeyState sees the key as soon as it is fed; the high bit makes the value negative.
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);  // not taken from the queue yet
    Win32Test::PumpMessages();
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    // Key messages go to the focused child, not to its parent.
    EXPECT_EQ(Last(WM_KEYDOWN)->window, child);
    Win32Test::Key(VK_CONTROL, false);
    Win32Test::Key(VK_MENU, true);
    Win32Test::Key('F', true);
    Win32Test::PumpMessages();
    EXPECT_EQ(Last(WM_SYSKEYDOWN)->wParam, static_cast<WPARAM>('F'));
    // Bit 29 of lParam is the context code, set because Alt is held, which also turns the F press
    // into WM_SYSKEYDOWN.
    EXPECT_NE(Last(WM_SYSKEYDOWN)->lParam & (1 << 29), 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 1);  // released, toggled once
}

namespace {

// Answers "caption" everywhere and asks for at least 50 x 50 pixels.
LRESULT CaptionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Records first, so the log sees every message, then overrides only the minimum track size and
    // the hit code.
    LRESULT result = WindowRecorder::Record(window, message, wParam, lParam);
    if (message == WM_GETMINMAXINFO)
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{50, 50};
    // HTCAPTION at every point makes the whole window a caption, so presses become non-client
    // messages and a drag moves the window.
    return message == WM_NCHITTEST ? HTCAPTION : result;
}

}  // namespace

TEST_F(WinInput, HitCodesDecideBetweenClientAndNonClientAndTheClassCursor)
{
    // Used only as a value to compare against the cursor that ReadInputState reports.
    HCURSOR hand = reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(0x1230));
    RegisterClass("CaptionEverywhere", &CaptionProc);
    RegisterClass("WithCursor", &WindowRecorder::Record, 0, hand);
    HWND caption = Make(0, 0, 50, 50, WS_POPUP | WS_VISIBLE, nullptr, 0, "CaptionEverywhere");
    HWND pointed = Make(100, 0, 50, 50, WS_POPUP | WS_VISIBLE, nullptr, 0, "WithCursor");
    Win32Test::PumpMessages();
    Log().clear();
    Win32Test::MouseClick(20, 30, VK_LBUTTON);
    Win32Test::PumpMessages();
    // A caption hit produces only WM_NCLBUTTONDOWN among these; no client button or mouse-move
    // message reaches the window.
    EXPECT_EQ(Picked({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_NCLBUTTONDOWN, WM_MOUSEMOVE}),
              (std::vector<std::pair<HWND, UINT>>{{caption, WM_NCLBUTTONDOWN}}));
    EXPECT_EQ(Last(WM_NCLBUTTONDOWN)->wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_EQ(Last(WM_NCLBUTTONDOWN)->lParam, MAKELPARAM(20, 30));  // screen coordinates

    EXPECT_EQ(Win32Test::ReadInputState().cursor, nullptr);
    Win32Test::MouseMove(110, 10);
    Win32Test::PumpMessages();
    // The move over pointed hits its client area, so the queue takes the class cursor of
    // WithCursor.
    EXPECT_EQ(Win32Test::ReadInputState().cursor, hand);
    EXPECT_EQ(Last(WM_MOUSEMOVE)->window, pointed);
}

TEST_F(WinInput, CaptionDragAndEdgeSizingFollowTheQueuedMouse)
{
    RegisterClass("CaptionEverywhere", &CaptionProc);
    HWND window = Make(0, 0, 100, 100, WS_POPUP | WS_VISIBLE, nullptr, 0, "CaptionEverywhere");
    Win32Test::MouseMove(20, 30);
    Win32Test::MouseButton(VK_LBUTTON, true);
    Win32Test::MouseMove(70, 50);
    Win32Test::MouseMove(90, 60);
    Win32Test::MouseButton(VK_LBUTTON, false);
    Win32Test::MouseMove(160, 120);
    Log().clear();
    Win32Test::PumpMessages();
    RECT r;
    GetWindowRect(window, &r);
    // The drag from the press at 20,30 to the release at 90,60 moves the window by 70,30; the move
    // to 160,120 comes after the release and moves nothing.
    EXPECT_EQ(r.left, 70);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right, 170);
    EXPECT_NE(Last(WM_MOVING), nullptr);
    EXPECT_NE(Last(WM_EXITSIZEMOVE), nullptr);

    // From the bottom-right corner, 60 pixels left and 30 down: the width stops at 50.
    Win32Test::MouseMove(100, 150);
    Win32Test::MouseButton(VK_LBUTTON, false);
    // The 8 in the low bits is WMSZ_BOTTOMRIGHT, so sizing works from the bottom-right corner
    // using the queued mouse position.
    SendMessageA(window, WM_SYSCOMMAND, SC_SIZE + 8, 0);
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 70);
    // Right is left 70 plus the 50-pixel minimum that CaptionProc sets in WM_GETMINMAXINFO.
    EXPECT_EQ(r.right, 120);
    EXPECT_EQ(r.bottom, 160);
}

// Windows deactivates first, then moves the focus with the activation, each focus message
// naming the other window.
TEST_F(WinInput, HidingOrDestroyingTheActiveWindowDeactivatesBeforeFocusMoves)
{
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "hide");
        HWND behind = Make(0, 0, 50, 50);
        // Made last and then focused, so front is the active window that goes away.
        HWND front = Make(10, 10, 50, 50);
        SetFocus(front);
        Win32Test::PumpMessages();
        Log().clear();
        if (destroy)
            DestroyWindow(front);
        else
            ShowWindow(front, SW_HIDE);
        const std::vector<std::pair<HWND, UINT>> expected = {
            {front, WM_NCACTIVATE}, {front, WM_ACTIVATE}, {behind, WM_NCACTIVATE},
            {behind, WM_ACTIVATE},  {front, WM_KILLFOCUS}, {behind, WM_SETFOCUS},
        };
        EXPECT_EQ(Picked({WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS}), expected);
        ASSERT_NE(Last(WM_SETFOCUS), nullptr);
        EXPECT_EQ(Last(WM_KILLFOCUS)->wParam, reinterpret_cast<WPARAM>(behind));
        EXPECT_EQ(Last(WM_SETFOCUS)->wParam, reinterpret_cast<WPARAM>(front));
        // Focus ends on behind whether front was hidden or destroyed.
        EXPECT_EQ(Win32Test::ReadInputState().focus, behind);
        DestroyWindow(front);
        DestroyWindow(behind);
    }
}

TEST_F(WinInput, HidingOrDestroyingAFocusedChildMovesTheFocusToItsParent)
{
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "hide");
        HWND parent = Make(0, 0, 50, 50);
        HWND child = Make(5, 5, 20, 20, WS_CHILD | WS_VISIBLE, parent);
        SetFocus(child);
        Win32Test::PumpMessages();
        Log().clear();
        if (destroy)
            DestroyWindow(child);
        else
            ShowWindow(child, SW_HIDE);
        // No WM_ACTIVATE is expected: the focus stays inside the same top-level window, so
        // activation does not change.
        const std::vector<std::pair<HWND, UINT>> expected = {{child, WM_KILLFOCUS}, {parent, WM_SETFOCUS}};
        EXPECT_EQ(Picked({WM_KILLFOCUS, WM_SETFOCUS, WM_ACTIVATE}), expected);
        ASSERT_NE(Last(WM_SETFOCUS), nullptr);
        EXPECT_EQ(Last(WM_KILLFOCUS)->wParam, reinterpret_cast<WPARAM>(parent));
        EXPECT_EQ(Last(WM_SETFOCUS)->wParam, reinterpret_cast<WPARAM>(child));
        // Keys type into the parent now.
        Log().clear();
        Win32Test::Key('A', true);
        Win32Test::PumpMessages();
        ASSERT_NE(Last(WM_CHAR), nullptr);
        EXPECT_EQ(Last(WM_CHAR)->window, parent);
        // Releases A so the next case starts with no key held.
        Win32Test::Key('A', false);
        DestroyWindow(parent);
    }
}

// As on Windows, the window the cursor is left over when the one above it hides or goes gets a
// move at the cursor (so what it shows as hot follows without the mouse moving); a capture
// window gets it in its stead. Hiding a window the cursor is not over moves nothing.
TEST_F(WinInput, HidingOrDestroyingTheWindowUnderTheCursorMovesItOntoWhatWasBelow)
{
    const struct {
        const char* name;
        bool destroy;
        bool captureElsewhere;
    } cases[] = {{"hide", false, false}, {"destroy", true, false}, {"hide, capture elsewhere", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND below = Make(0, 0, 200, 200);
        HWND aside = Make(300, 0, 50, 50);
        HWND capture = Make(400, 0, 50, 50);
        HWND above = Make(50, 50, 100, 100);
        Make(10, 10, 30, 30, WS_CHILD | WS_VISIBLE, above);
        Win32Test::MouseMove(65, 70);  // over the child of the window above
        // Capture starts on above; in the capture-elsewhere case it moves to capture before above
        // goes.
        SetCapture(above);
        Win32Test::PumpMessages();
        Log().clear();
        // aside is not under the cursor, so hiding it must send no mouse move.
        ShowWindow(aside, SW_HIDE);
        Win32Test::PumpMessages();
        EXPECT_TRUE(Picked({WM_MOUSEMOVE}).empty());

        if (c.captureElsewhere)
            SetCapture(capture);
        if (c.destroy)
            DestroyWindow(above);
        else
            ShowWindow(above, SW_HIDE);
        Win32Test::PumpMessages();
        const HWND target = c.captureElsewhere ? capture : below;
        const std::vector<std::pair<HWND, UINT>> expected = {{target, WM_MOUSEMOVE}};
        EXPECT_EQ(Picked({WM_MOUSEMOVE}), expected);
        if (const RecordedMessage* move = Last(WM_MOUSEMOVE)) {
            // Under capture, coordinates are relative to capture's client area at 400,0, so x is
            // 65 - 400; below sits at the origin, so its coordinates equal the screen point.
            EXPECT_EQ(move->lParam, c.captureElsewhere ? MAKELPARAM(65 - 400, 70) : MAKELPARAM(65, 70));
            // Zero because no button or modifier key is held.
            EXPECT_EQ(move->wParam, 0u);
        }
        // Releasing before the windows are destroyed lets the next case start with no capture.
        ReleaseCapture();
        for (HWND w : {below, aside, capture, above})
            DestroyWindow(w);
        Win32Test::PumpMessages();
    }
}
