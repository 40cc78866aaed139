// The largest single allocation made while a watch is alive, seen through AddressSanitizer's
// allocation hooks (decoders in uninstrumented system libraries allocate through them too).
// Without AddressSanitizer, Bytes() is always 0.
#pragma once

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hook interface (declared by clang's headers, not by GCC 12's).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

class LargestAllocation {
public:
    LargestAllocation()
    {
#if defined(__SANITIZE_ADDRESS__)
        // Hooks cannot be removed; installed once, they record only while a watch is alive.
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
        (void)installed;
#endif
        Largest() = 0;
        Watching() = true;
    }
    ~LargestAllocation() { Watching() = false; }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    size_t Bytes() const { return Largest(); }

private:
    static std::atomic<size_t>& Largest()
    {
        static std::atomic<size_t> largest{0};
        return largest;
    }
    static std::atomic<bool>& Watching()
    {
        static std::atomic<bool> watching{false};
        return watching;
    }
    static void OnFree(const volatile void*) {}
    static void OnMalloc(const volatile void*, size_t size)
    {
        if (!Watching())
            return;
        size_t seen = Largest();
        while (size > seen && !Largest().compare_exchange_weak(seen, size)) {
        }
    }
};
