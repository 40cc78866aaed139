// Under AddressSanitizer the pool hides the blocks it holds, so the faults the sanitizer finds in
// the C library's blocks are found in pooled ones too.
#include "foundation/BlockPool.h"
#include "function/XMLItem.h"

#include <gtest/gtest.h>

using namespace TNC;

#ifdef TNC_BLOCK_POOL_ASAN

// The faults below are meant.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif

TEST(BlockPoolDeathTest, FreedNodesAndArraysAreCaughtLikeHeapBlocks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            XMLItemA* node = new XMLItemA();
            delete node;
            volatile int kind = node->Kind();
            (void)kind;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            BlockPoolAllocator<int> allocator;
            int* array = allocator.allocate(8);
            allocator.deallocate(array, 8);
            array[0] = 1;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            BlockPoolAllocator<int> allocator;
            int* array = allocator.allocate(8);
            allocator.deallocate(array, 8);
            allocator.deallocate(array, 8);
        },
        "freed twice");
}

#endif
