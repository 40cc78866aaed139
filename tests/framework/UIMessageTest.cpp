/*
 * Checks the helpers that pack points, sizes, key and mouse state and scroll values into message
 * words, using table-driven round trips and a few fixed expected encodings. Point and size packing
 * keeps signed 16-bit halves, while scroll positions keep full 32-bit values.
 */
#include "framework/UIMessage.h"

#include <gtest/gtest.h>

#include <climits>

using namespace TNC;

TEST(UIMessage, PointsAndSizesRoundTripWithTheirSigns)
{
    struct Case {
        const char* name;
        int x, y;
    } cases[] = {
        {"origin", 0, 0},
        {"left of the window while captured", -5, 10},
        {"above the window", 7, -3},
        {"both negative", -32768, -1},
        {"largest", 32767, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case goes through pack and unpack for both a point and a size; -32768 and 32767 are
        // the ends of a signed 16-bit half.
        POINT p = UIUnpackPoint(UIPackPoint(c.x, c.y));
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        SIZE s = UIUnpackSize(UIPackSize(c.x, c.y));
        EXPECT_EQ(s.cx, c.x);
        EXPECT_EQ(s.cy, c.y);
    }
    // x = -5, y = 10: the high half holds 10, the low half -5 as a signed 16-bit value.
    LPARAM packed = UIPackPoint(-5, 10);
    EXPECT_EQ((packed >> 16) & 0xFFFF, 10);
    EXPECT_EQ(packed & 0xFFFF, 0xFFFB);
}

TEST(UIMessage, KeyAndMouseStateWords)
{
    // Values from the message table: shift+left press, ctrl+shift key, its shortcut code.
    EXPECT_EQ(UIMouseWParam(UI_MOUSE_LEFT, UI_KEY_SHIFT), WPARAM(0x20002));
    // The same 0x20002 word decodes back to the left button and the Shift modifier it was built
    // from.
    EXPECT_EQ(UIMouseButtons(0x20002), UI_MOUSE_LEFT);
    EXPECT_EQ(UIMouseModifiers(0x20002), UI_KEY_SHIFT);
    EXPECT_EQ(UIKeyLParam(UI_KEY_SHIFT), LPARAM(0x20000));
    EXPECT_EQ(UIKeyLParam(UI_KEY_CTRL | UI_KEY_SHIFT), LPARAM(0x60000));
    EXPECT_EQ(UIKeyModifiers(0x60000), UI_KEY_CTRL | UI_KEY_SHIFT);
    // The shortcut codes are fixed expected values: no modifier gives 1, Alt gives 9, and Ctrl
    // with Shift gives 0x15.
    EXPECT_EQ(UIShortcutCode(UI_KEY_CTRL | UI_KEY_SHIFT), 0x15u);
    EXPECT_EQ(UIShortcutCode(0), 1u);
    EXPECT_EQ(UIShortcutCode(UI_KEY_ALT), 9u);
}

TEST(UIMessage, ScrollPositionsKeepThirtyTwoBits)
{
    struct Case {
        const char* name;
        int h, v;
    } cases[] = {
        {"small", 3, 40},
        {"taller than 16 bits", 12, 70000},
        {"negative", -1, -200000},
        {"extremes", INT_MIN, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each component must come back intact, including 70000 and -200000, which do not fit in
        // 16 bits.
        LPARAM packed = UIPackScrollPos(c.h, c.v);
        EXPECT_EQ(UIScrollPosH(packed), c.h);
        EXPECT_EQ(UIScrollPosV(packed), c.v);
    }
    // The scroll-bar word holds a signed position and an id; the -4 must come back negative.
    WPARAM bar = UIPackScrollBar(-4, 7);
    EXPECT_EQ(UIScrollBarPosition(bar), -4);
    EXPECT_EQ(UIScrollBarId(bar), 7);
}
