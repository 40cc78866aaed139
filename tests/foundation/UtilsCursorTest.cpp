/*
 * Checks that UtilsCursor::SetMouseCursor shows the matching system cursor and that CWaitingCursor
 * shows the wait cursor while it lives. ShownShape reads back the cursor recorded by the test
 * input layer, and each test resets that layer at the end.
 */
#include "foundation/UtilsCursor.h"

#include "win32/Win32.h"
#include "win32/WinTestInput.h"

#include <gtest/gtest.h>

namespace {

WORD ShownShape() { return Win32Cursor::ShapeOf(Win32Test::ReadInputState().cursor); }

}  // namespace

TEST(UtilsCursor, EachKindShowsItsSystemCursor)
{
    struct Case {
        CursorMouse kind;
        WORD shape;  // the IDC_ id
    };
    const Case cases[] = {
        {CursorArrow, 32512},  {CursorIBeam, 32513},    {CursorWait, 32514},       {CursorSizeNWSE, 32642},
        {CursorHand, 32649},   {CursorHelp, 32651},     {CursorResizeWE, 32644},   {CursorResizeNS, 32645},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(UtilsCursor::SetMouseCursor(c.kind), c.kind);
        EXPECT_EQ(ShownShape(), c.shape);
    }
    // Kinds outside the table are returned unchanged, but the cursor stays as the last valid call
    // set it, the CursorResizeNS shape.
    EXPECT_EQ(UtilsCursor::SetMouseCursor(static_cast<CursorMouse>(18)), 18);
    EXPECT_EQ(UtilsCursor::SetMouseCursor(static_cast<CursorMouse>(-1)), -1);
    EXPECT_EQ(ShownShape(), 32645) << "a kind outside the table changes nothing";
    Win32Test::ResetInput();
}

TEST(UtilsCursor, WaitingCursorShowsWaitThenTheArrow)
{
    UtilsCursor::SetMouseCursor(CursorHand);
    {
        CWaitingCursor waiting;
        EXPECT_EQ(ShownShape(), 32514);
    }
    // Leaving the scope shows the arrow, not the hand that was shown before.
    EXPECT_EQ(ShownShape(), 32512);
    Win32Test::ResetInput();
}
