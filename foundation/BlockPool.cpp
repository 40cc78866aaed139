#include "foundation/BlockPool.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace TNC {

namespace {

// Large enough for the C library to map each slab apart from its heap: with 64 KB slabs, which
// it takes from the heap, the plain JSON parse of a 5 MB text in the same process ran 10-20 %
// slower, and the 5 MB loads with it. A slab's pages cost memory only once carved from.
constexpr size_t kSlab = 1024 * 1024;

// Puts the list at head (a hidden block) on the shared stack; the lock is held.
void PushList(BlockPoolShared& shared, BlockPoolFree* head, size_t count)
{
    BlockPoolShow(head, sizeof(BlockPoolFree));
    head->nextList = shared.lists;
    head->count = count;
    BlockPoolHide(head, sizeof(BlockPoolFree));
    shared.lists = head;
}

// A thread that ends hands every free block of every pool it used to the shared stacks: the
// rest of its slab too, as that memory would otherwise be lost.
void HandOver(BlockPoolThread& list)
{
    BlockPoolFree* rest = nullptr;
    size_t restCount = 0;
    for (; list.carve != list.carveEnd; list.carve += list.size, ++restCount) {
        auto* block = reinterpret_cast<BlockPoolFree*>(list.carve);
        BlockPoolShow(block, sizeof(BlockPoolFree));
        block->next = rest;
        BlockPoolHide(block, sizeof(BlockPoolFree));
        rest = block;
    }
    std::lock_guard<std::mutex> hold(list.shared->lock);
    if (list.head)
        PushList(*list.shared, list.head, list.count);
    if (list.spare)
        PushList(*list.shared, list.spare, list.spareCount);
    if (rest)
        PushList(*list.shared, rest, restCount);
    list.head = list.spare = nullptr;
    list.count = list.spareCount = 0;
    list.ended = true;
}

struct ThreadLists {
    BlockPoolThread* first = nullptr;
    ~ThreadLists()
    {
        for (BlockPoolThread* list = first; list; list = list->nextOfThread)
            HandOver(*list);
    }
};

// Reached on the slow paths only: a thread_local with a destructor costs a guard at each reach.
thread_local ThreadLists t_lists;

void Register(BlockPoolThread& list, BlockPoolShared& shared, size_t size)
{
    list.shared = &shared;
    list.size = size;
    list.nextOfThread = t_lists.first;
    t_lists.first = &list;
}

}  // namespace

void* BlockPoolRefill(BlockPoolThread& list, BlockPoolShared& shared, size_t size)
{
    if (list.shared == nullptr)
        Register(list, shared, size);
    if (list.spare) {
        list.head = list.spare;
        list.count = list.spareCount;
        list.spare = nullptr;
        list.spareCount = 0;
        return BlockPoolTake(list, size);
    }
    {
        std::lock_guard<std::mutex> hold(shared.lock);
        if (BlockPoolFree* top = shared.lists) {
            BlockPoolShow(top, size);
            shared.lists = top->nextList;
            if (!list.ended) {
                list.head = top->next;
                list.count = top->count - 1;
            } else if (top->next) {
                // A thread that has ended takes one block and leaves the rest.
                PushList(shared, top->next, top->count - 1);
            }
            return top;
        }
    }
    if (list.ended)
        return ::operator new(size);
    char* slab = static_cast<char*>(::operator new(kSlab));
    char* const link = slab + kSlab - sizeof(void*);
    {
        std::lock_guard<std::mutex> hold(shared.lock);
        *reinterpret_cast<void**>(link) = shared.slabs;
        shared.slabs = slab;
    }
    list.carve = slab + size;
    list.carveEnd = slab + (link - slab) / size * size;
    BlockPoolHide(list.carve, list.carveEnd - list.carve);
    return slab;
}

void BlockPoolGiveBack(BlockPoolThread& list, BlockPoolShared& shared, size_t size, BlockPoolFree* block)
{
    if (list.shared == nullptr)
        Register(list, shared, size);
    if (list.ended) {
        block->next = nullptr;
        BlockPoolHide(block, size);
        std::lock_guard<std::mutex> hold(shared.lock);
        PushList(shared, block, 1);
        return;
    }
    if (list.count >= kBlockPoolList) {
        // The full list becomes the spare; a spare already full goes to the other threads.
        if (list.spare) {
            std::lock_guard<std::mutex> hold(shared.lock);
            PushList(shared, list.spare, list.spareCount);
        }
        list.spare = list.head;
        list.spareCount = list.count;
        list.head = nullptr;
        list.count = 0;
    }
    block->next = list.head;
    list.head = block;
    ++list.count;
    BlockPoolHide(block, size);
}

#ifdef TNC_BLOCK_POOL_ASAN
void BlockPoolCheckFree(void* block)
{
    if (__asan_address_is_poisoned(block)) {
        fprintf(stderr, "BlockPool: block %p freed twice\n", block);
        abort();
    }
}
#endif

}  // namespace TNC
