/*
 * Checks that TextMultilineInfo counts each added line, sums the heights and keeps the widest
 * width. GetSinglelineText returns stored lines by line number, and an all-zero line for lines
 * that were only counted or are out of range.
 */
#include "graphics/TextMultilineInfo.h"

#include <gtest/gtest.h>

TEST(TextMultilineInfo, SumsHeightsAndKeepsWidestWidth)
{
    TextMultilineInfo info;
    const char* text = "abc";
    // Three heights of 16 sum to 48, and the zero width leaves the maximum at 40.
    for (LONG w : {40, 0, 25})
        info.AddSinglelineText(SinglelineText{SIZE{w, 16}, text, 1}, 0);
    EXPECT_EQ(info.GetLineCount(), 3);
    EXPECT_EQ(info.GetMaxSize().cx, 40);
    EXPECT_EQ(info.GetMaxSize().cy, 48);
}

TEST(TextMultilineInfo, ReadsStoredLinesAndZerosForCountedOrMissingOnes)
{
    static const char text[] = "0123456789abcdef";
    TextMultilineInfo info;
    // Lines 12 and 13 are only counted; line 14 is stored after them.
    for (int i = 0; i < 15; ++i)
        info.AddSinglelineText(SinglelineText{SIZE{i + 1, 10}, text + i, 1}, i == 12 || i == 13);
    // Lines that are only counted still add height: 15 · 10 = 150.
    EXPECT_EQ(info.GetLineCount(), 15);
    EXPECT_EQ(info.GetMaxSize().cy, 150);
    for (int i = -1; i <= 15; ++i) {
        SCOPED_TRACE(i);
        SinglelineText line = info.GetSinglelineText(i);
        bool stored = i >= 0 && i < 15 && i != 12 && i != 13;
        EXPECT_EQ(line.text, stored ? text + i : nullptr);
        EXPECT_EQ(line.size.cx, stored ? i + 1 : 0);
        EXPECT_EQ(line.length, stored ? 1 : 0);
    }
}
