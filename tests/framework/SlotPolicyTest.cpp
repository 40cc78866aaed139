/*
 * Checks that ST_Policy invalidates the slots it still lists when it is destroyed, and leaves
 * alone slots that were removed or cleared.
 */
#include "framework/SlotPolicy.h"

#include <gtest/gtest.h>

using namespace TNC;

TEST(ST_Policy, DestructionInvalidatesItsSlots)
{
    IXSlotBase first, second, removed;
    {
        ST_Policy policy;
        policy.AddSlot(&first);
        policy.AddSlot(&removed);
        policy.AddSlot(&second);
        policy.AddSlot(&removed);
        // Duplicates are kept, so four adds with one slot added twice leave three entries after
        // one removal and two after the next.
        policy.RemoveSlot(&removed);  // the first occurrence only
        EXPECT_EQ(policy.SlotCount(), 3u);
        policy.RemoveSlot(&removed);
        policy.RemoveSlot(&removed);  // not listed: nothing
        EXPECT_EQ(policy.SlotCount(), 2u);
        EXPECT_TRUE(first.IsVaild());
    }
    EXPECT_FALSE(first.IsVaild());
    EXPECT_FALSE(second.IsVaild());
    EXPECT_TRUE(removed.IsVaild());

    IXSlotBase kept;
    {
        ST_Policy policy;
        policy.AddSlot(&kept);
        // Clear drops the entries without invalidating them, so destruction later touches nothing.
        policy.Clear();
    }
    EXPECT_TRUE(kept.IsVaild());
}
