/*
 * Covers small value types. It checks SizeValue's modes, the running min and max of
 * DataRangeHelper, growth of CMemoryAlloc, and the drag and hit state of MouseDragHelper and
 * MouseHitStatus. Each test builds a fresh object and checks it only through its own accessors.
 */
#include "framework/DataRangeHelper.h"
#include "framework/MemoryAlloc.h"
#include "framework/MouseDragHelper.h"
#include "framework/SizeValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

using namespace TNC;

TEST(SizeValue, PercentMultipliesOtherModesKeepTheValue)
{
    // A default SizeValue is in percent mode with value 0.
    EXPECT_EQ(SizeValue().mode, SizeMode_Percent);
    EXPECT_EQ(SizeValue().value, 0);
    struct Case {
        int mode, value, x, expected;
    } cases[] = {
        {3, 50, 200, 10000},  // no division by 100 here
        {2, 50, 200, 50},
        {1, 7, 200, 7},
        {0, -4, 200, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Mode 3 multiplies value by x, so 50 * 200 = 10000; modes 2, 1 and 0 return value
        // unchanged and ignore x.
        EXPECT_EQ(SizeValue(c.mode, c.value).GetValue(c.x), c.expected);
    }
}

TEST(DataRangeHelper, TracksBoundsAndIgnoresNaN)
{
    DataRangeHelper range;
    // An empty range starts inverted, with min at the largest double and max at its negative, so
    // the first real value sets both bounds.
    EXPECT_EQ(range.Min(), std::numeric_limits<double>::max());
    EXPECT_EQ(range.Max(), -std::numeric_limits<double>::max());
    // NaN is skipped: the min keeps its starting value.
    range.Add(std::nan(""));
    EXPECT_EQ(range.Min(), std::numeric_limits<double>::max());
    range.Add(5.0);
    EXPECT_EQ(range.Min(), 5.0);
    EXPECT_EQ(range.Max(), 5.0);
    range.Add(-2.5);
    range.Add(std::nan(""));
    range.Add(9.0);
    EXPECT_EQ(range.Min(), -2.5);
    EXPECT_EQ(range.Max(), 9.0);
    range.Reset();
    EXPECT_EQ(range.Max(), -std::numeric_limits<double>::max());
}

TEST(CMemoryAlloc, GrowsOnlyWhenAskedForMoreAndHasOneOwner)
{
    static_assert(!std::is_copy_constructible<CMemoryAlloc>::value && !std::is_copy_assignable<CMemoryAlloc>::value,
                  "copies would free one block twice");
    CMemoryAlloc block;
    EXPECT_EQ(block.AddressPtr(), nullptr);
    ASSERT_TRUE(block.EnsureSize(32));
    unsigned char* first = block.AddressPtr();
    ASSERT_NE(first, nullptr);
    first[31] = 7;
    // Asking for less keeps the same block and its size of 32.
    EXPECT_TRUE(block.EnsureSize(16));
    EXPECT_EQ(block.AddressPtr(), first);
    EXPECT_EQ(block.Size(), 32u);
    // Asking for more grows the block to exactly the requested 64.
    ASSERT_TRUE(block.EnsureSize(64));
    EXPECT_EQ(block.Size(), 64u);
    block.AddressPtr()[63] = 1;  // the new block is writable to its end (ASan checks)
}

TEST(MouseDragHelper, OffsetsFollowTheBeginPoint)
{
    MouseDragHelper drag;
    // A new helper has no drag in progress and allows drag moves.
    EXPECT_EQ(drag.DragState(), DragStateNone);
    EXPECT_EQ(drag.IsDragMoveEnable(), 1);
    drag.SetBeginDragPoint(POINT{10, 20});
    EXPECT_EQ(drag.DragState(), DragStateBegin);
    drag.UpdateCurrentDragPoint(POINT{4, 25});
    EXPECT_EQ(drag.DragState(), DragStateMoving);
    // The offset is current minus begin: 4 - 10 = -6 and 25 - 20 = 5; the target is the current
    // point itself.
    EXPECT_EQ(drag.MoveOffset().cx, -6);
    EXPECT_EQ(drag.MoveOffset().cy, 5);
    EXPECT_EQ(drag.TargetPoint().x, 4);
    EXPECT_EQ(drag.TargetPoint().y, 25);

    MouseHitStatus hit;
    EXPECT_EQ(hit.ClearMouseState(), 0);
    RECT r{0, 0, 10, 10};
    // Both a clear and a hit inside the rectangle are expected to return 0.
    EXPECT_EQ(hit.HitMouseState(&r, POINT{1, 1}), 0);
    EXPECT_EQ(hit.ClearMouseState(), 0);
}
