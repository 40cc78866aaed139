/*
 * Hands out closures as fresh addresses inside one reserved range and keeps a locked table from
 * each address to its procedure and object. Table reserves the range once and is never freed.
 * CreateWindowProcClosure takes the next address, DestroyWindowProcClosure erases its entry, and
 * CallWindowProcA looks the address up under the lock and calls outside it.
 */
#include "win32/WinWindowProc.h"

#include "win32/WinWindow.h"

#include <sys/mman.h>

#include <mutex>
#include <unordered_map>

namespace {

// Closures are addresses inside a reserved range that is never mapped readable or executable:
// a closure called directly faults at once, and one that has ended is still recognised as a
// closure (never mistaken for code) because addresses are not reused.
const size_t kClosureRange = size_t(1) << 30;

struct Closure {
    WNDPROC procedure;
    void* object;
};

struct ClosureTable {
    std::mutex lock;
    uintptr_t base = 0;
    // Offset of the next address. It only grows, one per closure, so at most kClosureRange
    // closures can ever be made.
    uintptr_t next = 0;
    std::unordered_map<uintptr_t, Closure> live;
};

ClosureTable& Table()
{
    static ClosureTable* table = [] {
        ClosureTable* t = new ClosureTable;
        void* range = mmap(nullptr, kClosureRange, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        // If the reservation fails, base stays 0 and every later creation returns null.
        if (range != MAP_FAILED)
            t->base = reinterpret_cast<uintptr_t>(range);
        return t;
    }();
    return *table;
}

bool InRange(const ClosureTable& t, uintptr_t address) { return t.base != 0 && address >= t.base && address < t.base + kClosureRange; }

}  // namespace

WNDPROC CreateWindowProcClosure(WNDPROC procedure, void* object)
{
    if (procedure == nullptr)
        return nullptr;
    ClosureTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    if (t.base == 0 || t.next >= kClosureRange)
        return nullptr;
    uintptr_t address = t.base + t.next++;
    t.live[address] = Closure{procedure, object};
    return reinterpret_cast<WNDPROC>(address);
}

void DestroyWindowProcClosure(WNDPROC closure)
{
    ClosureTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.live.erase(reinterpret_cast<uintptr_t>(closure));
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (procedure == nullptr)
        return 0;
    uintptr_t address = reinterpret_cast<uintptr_t>(procedure);
    ClosureTable& t = Table();
    Closure closure{nullptr, nullptr};
    {
        std::lock_guard<std::mutex> guard(t.lock);
        // An address outside the range is a plain procedure, called as given. One inside with no
        // live entry is an ended closure.
        if (InRange(t, address)) {
            auto it = t.live.find(address);
            if (it == t.live.end())
                return DefWindowProcA(window, message, wParam, lParam);
            closure = it->second;
        }
    }
    // The call runs with the lock released, so the procedure may itself create or end closures.
    if (closure.procedure != nullptr)
        return closure.procedure(static_cast<HWND>(closure.object), message, wParam, lParam);
    return procedure(window, message, wParam, lParam);
}
