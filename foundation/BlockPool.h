// Fixed-size blocks for objects made and destroyed by the hundred thousand (the nodes of a
// document tree): each thread keeps a list of free blocks, carved from 1 MB slabs, so taking
// or giving back a block costs a few instructions where the C library's heap spends a couple
// of hundred. A block may be freed on any thread; it joins that thread's list.
//
// Memory: a thread keeps at most two lists of kBlockPoolList free blocks of a size; beyond that
// it hands a list over to the threads' shared stack of lists, from which any thread refills
// before it cuts a new slab, and a thread that ends hands over all it has. A trim (done when a
// document is freed, TrimDocumentMemory in XMLItem.h) gives back to the C library, and the C library to the
// system, every slab whose blocks are all free in the shared lists or the calling thread's own,
// once the free blocks amount to several slabs more than a trim left behind; a slab with a block
// in use, or in another thread's list, stays. So the memory of a huge document's nodes goes back
// when the document is freed, while a few loads and frees of small documents cost nothing.
//
// Under AddressSanitizer every block not in use is poisoned, so a read or write of a freed node
// is reported as it is for the C library's blocks, and a block freed twice stops the program;
// the pool uncovers a free block's links only around its own use of them. Under
// ThreadSanitizer TNC_BLOCK_POOL is 0 and users take plain new and delete instead.
#pragma once

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <mutex>

#if defined(__SANITIZE_THREAD__)
#define TNC_BLOCK_POOL 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TNC_BLOCK_POOL 0
#endif
#endif
#ifndef TNC_BLOCK_POOL
#define TNC_BLOCK_POOL 1
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TNC_BLOCK_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TNC_BLOCK_POOL_ASAN 1
#endif
#endif

namespace TNC {

// The blocks of a free list a thread fills before it starts another; it keeps two such lists
// and hands a third to the lists the threads share.
constexpr size_t kBlockPoolList = 2048;

struct BlockPoolFree {
    BlockPoolFree* next;
    // In the first block of a list on the shared stack: the list below and the blocks in it.
    BlockPoolFree* nextList;
    size_t count;
};

// Whole lists, given up by threads with too many free blocks or by threads that ended: moving
// one costs a few stores, however long, where cutting a long list would walk it block by
// block through memory that is no longer cached.
struct BlockPoolShared {
    std::mutex lock;
    BlockPoolFree* lists = nullptr;
    // Every slab of the pool, chained through its last word: the pool owns them until a trim
    // gives them back, and a leak checker sees them held.
    void* slabs = nullptr;
};

// One thread's state; plain data, so that reaching it needs no guard.
struct BlockPoolThread {
    BlockPoolFree* head;  // the list blocks are taken from and given to
    size_t count;
    BlockPoolFree* spare;  // a full list, or null
    size_t spareCount;
    size_t size;  // of a block
    char* carve;  // the unused rest of the thread's slab
    char* carveEnd;
    BlockPoolShared* shared;
    BlockPoolThread* nextOfThread;  // the thread's lists, handed over when it ends
    bool ended;
};

// A block's memory leaves or joins the pool; no-ops without AddressSanitizer.
inline void BlockPoolHide(void* memory, size_t size) { ASAN_POISON_MEMORY_REGION(memory, size); }
inline void BlockPoolShow(void* memory, size_t size) { ASAN_UNPOISON_MEMORY_REGION(memory, size); }
// Stops the program when a block given back is already free (AddressSanitizer builds only).
#ifdef TNC_BLOCK_POOL_ASAN
void BlockPoolCheckFree(void* block);
#else
inline void BlockPoolCheckFree(void*) {}
#endif

// Takes the first block of the thread's non-empty list.
inline void* BlockPoolTake(BlockPoolThread& list, size_t size)
{
    BlockPoolFree* block = list.head;
    BlockPoolShow(block, size);
    list.head = block->next;
    --list.count;
    return block;
}

// The slow paths: the thread's first use of the pool, an empty list, a full one, a thread
// that has ended. A block given back is hidden before any other thread can take it.
void* BlockPoolRefill(BlockPoolThread& list, BlockPoolShared& shared, size_t size);
void BlockPoolGiveBack(BlockPoolThread& list, BlockPoolShared& shared, size_t size, BlockPoolFree* block);
// Gives back the slabs whose blocks are all free in the shared lists and the thread's own, when
// enough is free to be worth it; returns the bytes given back.
size_t BlockPoolTrim(BlockPoolThread& list, BlockPoolShared& shared, size_t size);
size_t BlockPoolSlabs(BlockPoolShared& shared);
// The trim of the attribute pools (64, 128 and 256 bytes); the caller then has the C library
// give the memory to the system (_heapmin) when anything was given back.
size_t BlockPoolTrimAll();

template <size_t Size>
class BlockPool {
public:
    // Blocks keep 16-byte alignment, as the C library's do.
    static constexpr size_t kBlock = (Size + 15) & ~size_t(15);
    static_assert(kBlock >= sizeof(BlockPoolFree), "a free block holds its links");

    static void* Allocate()
    {
        BlockPoolThread& list = s_thread;
        if (list.head)
            return BlockPoolTake(list, kBlock);
        if (list.carve != list.carveEnd) {
            void* block = list.carve;
            list.carve += kBlock;
            BlockPoolShow(block, kBlock);
            return block;
        }
        return BlockPoolRefill(list, s_shared, kBlock);
    }

    static void Free(void* pointer)
    {
        BlockPoolThread& list = s_thread;
        BlockPoolFree* block = static_cast<BlockPoolFree*>(pointer);
        BlockPoolCheckFree(block);
        if (list.count >= kBlockPoolList || list.shared == nullptr || list.ended) {
            BlockPoolGiveBack(list, s_shared, kBlock, block);
            return;
        }
        block->next = list.head;
        list.head = block;
        ++list.count;
        BlockPoolHide(block, kBlock);
    }

    static size_t Trim() { return BlockPoolTrim(s_thread, s_shared, kBlock); }
    // Slabs the pool holds now, for tests and measurements.
    static size_t Slabs() { return BlockPoolSlabs(s_shared); }

private:
    static inline thread_local BlockPoolThread s_thread{};
    static inline BlockPoolShared s_shared;
};

// A container's allocator that takes arrays of up to 256 bytes (a node's few attributes) from
// pools of 64, 128 and 256-byte blocks, and larger ones from the C library's heap.
template <typename T>
struct BlockPoolAllocator {
    using value_type = T;

    BlockPoolAllocator() = default;
    template <typename U>
    BlockPoolAllocator(const BlockPoolAllocator<U>&) {}

    static T* allocate(size_t count)
    {
        size_t bytes = count * sizeof(T);
#if TNC_BLOCK_POOL
        if (alignof(T) <= 16 && bytes <= 256)
            return static_cast<T*>(bytes <= 64 ? BlockPool<64>::Allocate() : bytes <= 128 ? BlockPool<128>::Allocate() : BlockPool<256>::Allocate());
#endif
        return static_cast<T*>(::operator new(bytes));
    }

    static void deallocate(T* array, [[maybe_unused]] size_t count)
    {
#if TNC_BLOCK_POOL
        size_t bytes = count * sizeof(T);
        if (alignof(T) <= 16 && bytes <= 256) {
            if (bytes <= 64)
                BlockPool<64>::Free(array);
            else if (bytes <= 128)
                BlockPool<128>::Free(array);
            else
                BlockPool<256>::Free(array);
            return;
        }
#endif
        ::operator delete(array);
    }

    template <typename U>
    bool operator==(const BlockPoolAllocator<U>&) const { return true; }
    template <typename U>
    bool operator!=(const BlockPoolAllocator<U>&) const { return false; }
};

}  // namespace TNC
