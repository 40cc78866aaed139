/*
 * Global memory blocks are plain heap blocks whose address serves as the handle. A mutex-guarded
 * map from each live address to its requested size lets every call check that a handle is live
 * before freeing, locking or sizing it.
 */
#include "win32/WinGlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct Blocks {
    std::mutex mutex;
    std::unordered_map<const void*, SIZE_T> sizes;
};

Blocks& TheBlocks()
{
    // The registry is never deleted, so it outlives static destruction and calls made during
    // process exit still find it.
    static Blocks* blocks = new Blocks();
    return *blocks;
}

}  // namespace

// A block of 0 bytes still gets an address of its own.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    // The map records the requested size, not the byte held, so GlobalSize of a 0-byte block
    // reports 0.
    void* block = (flags & GMEM_ZEROINIT) ? std::calloc(bytes != 0 ? bytes : 1, 1) : std::malloc(bytes != 0 ? bytes : 1);
    if (block == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(TheBlocks().mutex);
    TheBlocks().sizes[block] = bytes;
    return block;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    if (block == nullptr)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(TheBlocks().mutex);
        // An address missing from the map is returned unfreed, which the caller reads as failure.
        if (TheBlocks().sizes.erase(block) == 0)
            return block;
    }
    std::free(block);
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL block)
{
    std::lock_guard<std::mutex> lock(TheBlocks().mutex);
    return TheBlocks().sizes.count(block) != 0 ? block : nullptr;
}

BOOL GlobalUnlock(HGLOBAL) { return FALSE; }  // "no longer locked", as for a fixed block

SIZE_T GlobalSize(HGLOBAL block)
{
    std::lock_guard<std::mutex> lock(TheBlocks().mutex);
    auto it = TheBlocks().sizes.find(block);
    return it != TheBlocks().sizes.end() ? it->second : 0;
}
