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

#if TNC_BLOCK_POOL

#include "function/XmlStorage.h"

#include <string>
#include <vector>

// A slab goes back once all its blocks are free; one block in use keeps its slab.
TEST(BlockPool, TrimGivesBackSlabsWhoseBlocksAreAllFree)
{
    using Pool = BlockPool<40>;  // a size of its own, used by nothing else
    const size_t perSlab = (1024 * 1024 - sizeof(void*)) / Pool::kBlock;
    std::vector<void*> blocks(perSlab * 6);
    for (void*& block : blocks) {
        block = Pool::Allocate();
        *static_cast<int*>(block) = 7;
    }
    const size_t slabs = Pool::Slabs();
    ASSERT_GE(slabs, 6u);
    for (size_t i = 1; i < blocks.size(); ++i)
        Pool::Free(blocks[i]);
    const size_t released = Pool::Trim();
    EXPECT_GE(released, 4u << 20);
    EXPECT_LE(Pool::Slabs(), 2u) << "the slab of the block in use and the one being carved stay";
    EXPECT_EQ(*static_cast<int*>(blocks[0]), 7);
    EXPECT_EQ(Pool::Trim(), 0u) << "nothing more is free";

    // The pool works on: the blocks kept and new slabs serve again.
    for (size_t i = 1; i < blocks.size(); ++i) {
        blocks[i] = Pool::Allocate();
        *static_cast<int*>(blocks[i]) = int(i);
    }
    for (size_t i = 1; i < blocks.size(); ++i)
        ASSERT_EQ(*static_cast<int*>(blocks[i]), int(i));
    for (void* block : blocks)
        Pool::Free(block);
    Pool::Trim();
    EXPECT_LE(Pool::Slabs(), 1u);
}

// Freeing a large document gives its nodes' memory back.
TEST(BlockPool, FreeingADocumentGivesItsMemoryBack)
{
    std::string json = "[";
    for (int i = 0; i < 60000; ++i)
        json += std::string(i ? "," : "") + "{\"id\":" + std::to_string(i) + ",\"tags\":[\"a\",\"b\"]}";
    json += "]";
    using NodePool = BlockPool<sizeof(XMLItemA)>;
    size_t loaded = 0;
    {
        XmlStorageA document;
        ASSERT_EQ(document.LoadBufferJson(json.c_str(), int(json.size()), 0), 0);
        loaded = NodePool::Slabs();
    }
    // A free trims by itself unless another document was freed in the last two seconds (as other
    // tests do before this one in a run of the whole suite); then the next trim gives it back.
    TrimDocumentMemory();
    EXPECT_GE(loaded, 8u);
    EXPECT_LT(NodePool::Slabs(), loaded / 2);
}

#endif
