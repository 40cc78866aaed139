#include "foundation/BlockPool.h"

#include "win32/WinRuntime.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <utility>
#include <vector>

namespace TNC {

namespace {

// Large, so that a slab's mapping is rare: with 64 KB slabs taken from the C library's heap, the
// plain JSON parse of a 5 MB text in the same process ran 10-20 % slower, and the 5 MB loads
// with it. A slab's pages cost memory only once carved from.
constexpr size_t kSlab = 1024 * 1024;

// Slabs are pages of their own, apart from the C library's heap: a slab the trim gives back goes
// straight to the system and leaves no hole in the heap, and taking and giving back slabs does
// not move the heap's own threshold for mapping large blocks (freeing a mapped block raises it,
// after which every large block, slabs included, came from the heap and fragmented it). Under
// AddressSanitizer they come from the C library, whose blocks the leak checker scans for the
// pointers nodes hold.
void* NewSlab()
{
#ifdef TNC_BLOCK_POOL_ASAN
    return ::operator new(kSlab);
#else
    void* slab = VirtualAlloc(nullptr, kSlab, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (slab == nullptr)
        throw std::bad_alloc();
    return slab;
#endif
}

void DeleteSlab(void* slab)
{
#ifdef TNC_BLOCK_POOL_ASAN
    ::operator delete(slab);
#else
    VirtualFree(slab, 0, MEM_RELEASE);
#endif
}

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
    char* slab = static_cast<char*>(NewSlab());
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

namespace {

void*& SlabLink(void* slab) { return *reinterpret_cast<void**>(static_cast<char*>(slab) + kSlab - sizeof(void*)); }

// The next block of a free list (blocks are hidden while free).
BlockPoolFree* NextOf(BlockPoolFree* block)
{
    BlockPoolShow(block, sizeof(BlockPoolFree));
    BlockPoolFree* next = block->next;
    BlockPoolHide(block, sizeof(BlockPoolFree));
    return next;
}

// Calls visit with every block of the shared lists and of the thread's two lists.
template <class Visit>
void ForEachFree(BlockPoolThread& list, BlockPoolShared& shared, Visit visit)
{
    for (BlockPoolFree* head = shared.lists; head;) {
        BlockPoolShow(head, sizeof(BlockPoolFree));
        BlockPoolFree* nextList = head->nextList;
        BlockPoolHide(head, sizeof(BlockPoolFree));
        for (BlockPoolFree* block = head; block;) {
            BlockPoolFree* next = NextOf(block);
            visit(block);
            block = next;
        }
        head = nextList;
    }
    for (BlockPoolFree* first : {list.head, list.spare}) {
        for (BlockPoolFree* block = first; block;) {
            BlockPoolFree* next = NextOf(block);
            visit(block);
            block = next;
        }
    }
}

// The blocks in the shared lists; the lock is held.
size_t SharedBlocks(BlockPoolShared& shared)
{
    size_t blocks = 0;
    for (BlockPoolFree* head = shared.lists; head;) {
        BlockPoolShow(head, sizeof(BlockPoolFree));
        blocks += head->count;
        BlockPoolFree* next = head->nextList;
        BlockPoolHide(head, sizeof(BlockPoolFree));
        head = next;
    }
    return blocks;
}

// The free blocks each pool's last trim could not give back; under the pool's lock.
std::mutex g_keptLock;
std::map<const BlockPoolShared*, size_t> g_keptByTrim;

size_t& KeptByTrim(const BlockPoolShared& shared)
{
    std::lock_guard<std::mutex> hold(g_keptLock);
    return g_keptByTrim[&shared];
}

}  // namespace

size_t BlockPoolSlabs(BlockPoolShared& shared)
{
    std::lock_guard<std::mutex> hold(shared.lock);
    size_t count = 0;
    for (void* slab = shared.slabs; slab; slab = SlabLink(slab))
        ++count;
    return count;
}

size_t BlockPoolTrim(BlockPoolThread& list, BlockPoolShared& shared, size_t size)
{
    const bool own = list.shared == &shared && !list.ended;
    size_t& keptByTrim = KeptByTrim(shared);
    std::lock_guard<std::mutex> hold(shared.lock);
    const size_t perSlab = (kSlab - sizeof(void*)) / size;
    const size_t free = SharedBlocks(shared) + (own ? list.count + list.spareCount : 0);
    // Walking the free blocks costs a pass over them: only when several slabs' worth more is
    // free than the last trim had to keep.
    if (free < keptByTrim + 4 * perSlab)
        return 0;
    BlockPoolThread none{};
    BlockPoolThread& mine = own ? list : none;

    std::vector<char*> slabs;
    for (void* slab = shared.slabs; slab; slab = SlabLink(slab))
        slabs.push_back(static_cast<char*>(slab));
    std::sort(slabs.begin(), slabs.end());
    // The slab of a block, or -1 for a block from the C library (taken by a thread that ended).
    auto slabOf = [&](const void* block) -> ptrdiff_t {
        const char* at = static_cast<const char*>(block);
        auto after = std::upper_bound(slabs.begin(), slabs.end(), at);
        if (after == slabs.begin() || at >= *(after - 1) + kSlab)
            return -1;
        return (after - slabs.begin()) - 1;
    };
    std::vector<uint32_t> freeIn(slabs.size(), 0);
    ForEachFree(mine, shared, [&](BlockPoolFree* block) {
        const ptrdiff_t slab = slabOf(block);
        if (slab >= 0)
            ++freeIn[size_t(slab)];
    });
    size_t released = 0;
    for (size_t i = 0; i < slabs.size(); ++i)
        released += freeIn[i] == perSlab;
    if (released == 0) {
        keptByTrim = free;
        return 0;
    }

    // The blocks that stay are chained again into whole lists on the shared stack.
    BlockPoolFree* kept = nullptr;
    size_t keptCount = 0;
    std::vector<std::pair<BlockPoolFree*, size_t>> lists;
    ForEachFree(mine, shared, [&](BlockPoolFree* block) {
        const ptrdiff_t slab = slabOf(block);
        if (slab >= 0 && freeIn[size_t(slab)] == perSlab)
            return;
        BlockPoolShow(block, sizeof(BlockPoolFree));
        block->next = kept;
        BlockPoolHide(block, sizeof(BlockPoolFree));
        kept = block;
        if (++keptCount == kBlockPoolList) {
            lists.emplace_back(kept, keptCount);
            kept = nullptr;
            keptCount = 0;
        }
    });
    if (kept)
        lists.emplace_back(kept, keptCount);
    mine.head = mine.spare = nullptr;
    mine.count = mine.spareCount = 0;
    shared.lists = nullptr;
    for (const auto& entry : lists)
        PushList(shared, entry.first, entry.second);

    void* chain = nullptr;
    for (size_t i = 0; i < slabs.size(); ++i) {
        if (freeIn[i] == perSlab) {
            BlockPoolShow(slabs[i], kSlab);
            DeleteSlab(slabs[i]);
        } else {
            SlabLink(slabs[i]) = chain;
            chain = slabs[i];
        }
    }
    shared.slabs = chain;
    keptByTrim = SharedBlocks(shared);
    return released * kSlab;
}

size_t BlockPoolTrimAll()
{
    size_t released = 0;
#if TNC_BLOCK_POOL
    released += BlockPool<64>::Trim();
    released += BlockPool<128>::Trim();
    released += BlockPool<256>::Trim();
#endif
    return released;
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
