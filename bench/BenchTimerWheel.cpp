// The timer wheel beside a binary-heap timer queue: adding and killing timers, and adding
// timers and running them as time passes. Both are stepped by hand in passes of 20 ms, as the
// wheel's worker steps the real wheel, so the figures hold no waiting.
#include "foundation/TimerWheel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "BenchRatio.h"

namespace {

constexpr uint64_t kPass = 20;
constexpr uint32_t kSpread = 10000;  // delays run from 1 ms to 10 s

// Expiry order with insertion order for ties; kill marks the slot, and a killed entry is
// dropped when it reaches the top, which is the usual way to cancel in a heap. SlotAlign widens
// a slot (40 bytes) to the wheel's node (one 64-byte line), to measure kills over the same
// memory.
template <size_t SlotAlign = alignof(std::function<void()>)>
class BasicHeapTimerQueue {
public:
    struct Handle {
        uint32_t slot;
        uint32_t generation;
    };

    Handle Add(std::function<void()> callback, uint32_t delay)
    {
        uint32_t slot;
        if (m_freeSlots.empty()) {
            slot = static_cast<uint32_t>(m_slots.size());
            m_slots.emplace_back();
        } else {
            slot = m_freeSlots.back();
            m_freeSlots.pop_back();
        }
        m_slots[slot].callback = std::move(callback);
        m_heap.push({m_now + delay, m_sequence++, slot, m_slots[slot].generation});
        return {slot, m_slots[slot].generation};
    }

    void Kill(Handle handle)
    {
        Slot& slot = m_slots[handle.slot];
        if (slot.generation == handle.generation)
            Release(handle.slot);
    }

    // The least a kill that may race the thread running the timers can do: the generation check
    // and the claim of the slot in one atomic step, a locked compare-and-swap, as the wheel's
    // kill does. The claimed slot goes back to the free list when its entry leaves the heap.
    void KillClaim(Handle handle)
    {
        Slot& slot = m_slots[handle.slot];
        uint32_t expected = handle.generation;
        if (__atomic_compare_exchange_n(&slot.generation, &expected, expected + 1, false, __ATOMIC_ACQ_REL,
                                        __ATOMIC_ACQUIRE)) {
            slot.callback = nullptr;
            slot.claimed = true;
        }
    }

    void Advance(uint64_t milliseconds)
    {
        m_now += milliseconds;
        while (!m_heap.empty() && m_heap.top().expire <= m_now) {
            Entry entry = m_heap.top();
            m_heap.pop();
            if (m_slots[entry.slot].generation != entry.generation)
                continue;
            std::function<void()> callback = std::move(m_slots[entry.slot].callback);
            Release(entry.slot);
            callback();
        }
    }

    // Pops the entries of killed timers, the cost that lazy cancelling defers.
    void DropKilled()
    {
        while (!m_heap.empty() && m_slots[m_heap.top().slot].generation != m_heap.top().generation) {
            Slot& slot = m_slots[m_heap.top().slot];
            if (slot.claimed) {
                slot.claimed = false;
                m_freeSlots.push_back(m_heap.top().slot);
            }
            m_heap.pop();
        }
    }

    bool IsEmpty() const { return m_heap.empty(); }
    void ReserveFreeSlots(size_t count) { m_freeSlots.reserve(count); }

private:
    struct Entry {
        uint64_t expire;
        uint64_t sequence;
        uint32_t slot;
        uint32_t generation;
        bool operator>(const Entry& other) const
        {
            return expire != other.expire ? expire > other.expire : sequence > other.sequence;
        }
    };
    struct alignas(SlotAlign) Slot {
        std::function<void()> callback;
        uint32_t generation = 0;
        bool claimed = false;  // killed by KillClaim, not yet on the free list
    };

    void Release(uint32_t slot)
    {
        m_slots[slot].callback = nullptr;
        ++m_slots[slot].generation;
        m_freeSlots.push_back(slot);
    }

    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> m_heap;
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_freeSlots;
    uint64_t m_now = 0;
    uint64_t m_sequence = 0;
};

using HeapTimerQueue = BasicHeapTimerQueue<>;

std::vector<uint32_t> MakeDelays(int64_t count)
{
    std::vector<uint32_t> delays(static_cast<size_t>(count));
    uint64_t seed = 12345;
    for (uint32_t& delay : delays) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        delay = 1 + static_cast<uint32_t>((seed >> 33) % kSpread);
    }
    return delays;
}

void WheelAddKill(benchmark::State& state)
{
    std::vector<uint32_t> delays = MakeDelays(state.range(0));
    CTimerWheel wheel(CTimerWheel::Drive::Manual);
    std::vector<TimerHandle> handles(delays.size());
    for (auto _ : state) {
        for (size_t i = 0; i < delays.size(); ++i)
            handles[i] = wheel.AddTimer([] {}, delays[i], 0, 1);
        for (TimerHandle handle : handles)
            wheel.KillTimer(handle);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void HeapAddKill(benchmark::State& state)
{
    std::vector<uint32_t> delays = MakeDelays(state.range(0));
    HeapTimerQueue queue;
    std::vector<HeapTimerQueue::Handle> handles(delays.size());
    for (auto _ : state) {
        for (size_t i = 0; i < delays.size(); ++i)
            handles[i] = queue.Add([] {}, delays[i]);
        for (HeapTimerQueue::Handle handle : handles)
            queue.Kill(handle);
        queue.DropKilled();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Kill alone: the adds run with the clock paused. The heap pays for its lazy cancelling when the
// killed entries reach the top, so its drop is timed with its kills.
void WheelKill(benchmark::State& state)
{
    std::vector<uint32_t> delays = MakeDelays(state.range(0));
    CTimerWheel wheel(CTimerWheel::Drive::Manual);
    std::vector<TimerHandle> handles(delays.size());
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < delays.size(); ++i)
            handles[i] = wheel.AddTimer([] {}, delays[i], 0, 1);
        state.ResumeTiming();
        for (TimerHandle handle : handles)
            wheel.KillTimer(handle);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void HeapKill(benchmark::State& state)
{
    std::vector<uint32_t> delays = MakeDelays(state.range(0));
    HeapTimerQueue queue;
    std::vector<HeapTimerQueue::Handle> handles(delays.size());
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < delays.size(); ++i)
            handles[i] = queue.Add([] {}, delays[i]);
        state.ResumeTiming();
        for (HeapTimerQueue::Handle handle : handles)
            queue.Kill(handle);
        queue.DropKilled();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Half the timers killed, every second one, the rest left pending. Each pass starts from a new
// wheel and a new queue, built with the clock paused, so that both lay their timers out in memory
// in the order they were added and the kills walk that memory alike in every pass: a reused queue
// hands its slots out in an order that each pass shuffles further (its free slots are pushed in
// kill order), a reused wheel in the order its last sweep left. The queue's free-slot list is
// reserved as a queue that has run before has it, so its kills do not grow it.
void WheelKillHalf(benchmark::State& state)
{
    std::vector<uint32_t> delays = MakeDelays(state.range(0));
    std::unique_ptr<CTimerWheel> wheel;
    std::vector<TimerHandle> handles(delays.size());
    for (auto _ : state) {
        state.PauseTiming();
        wheel.reset();
        wheel = std::make_unique<CTimerWheel>(CTimerWheel::Drive::Manual);
        for (size_t i = 0; i < delays.size(); ++i)
            handles[i] = wheel->AddTimer([] {}, delays[i], 0, 1);
        state.ResumeTiming();
        for (size_t i = 0; i < handles.size(); i += 2)
            wheel->KillTimer(handles[i]);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) / 2);
}

template <class Queue>
void RunHeapKillHalf(benchmark::State& state, void (Queue::*kill)(typename Queue::Handle))
{
    std::vector<uint32_t> delays = MakeDelays(state.range(0));
    std::unique_ptr<Queue> queue;
    std::vector<typename Queue::Handle> handles(delays.size());
    for (auto _ : state) {
        state.PauseTiming();
        queue.reset();
        queue = std::make_unique<Queue>();
        queue->ReserveFreeSlots(delays.size());
        for (size_t i = 0; i < delays.size(); ++i)
            handles[i] = queue->Add([] {}, delays[i]);
        state.ResumeTiming();
        for (size_t i = 0; i < handles.size(); i += 2)
            ((*queue).*kill)(handles[i]);
        queue->DropKilled();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) / 2);
}

void HeapKillHalf(benchmark::State& state)
{
    RunHeapKillHalf(state, &HeapTimerQueue::Kill);
}

// The floor of a kill that the thread running the timers may race: the heap's kill as one
// compare-and-swap, on its own slots and on slots as wide as the wheel's node. The wheel's node
// holds its slot-list links beside the callback and the state; killing every second timer, a
// kill's cost follows the memory it walks.
void HeapKillHalfClaim(benchmark::State& state)
{
    RunHeapKillHalf(state, &HeapTimerQueue::KillClaim);
}

void HeapKillHalfClaimWide(benchmark::State& state)
{
    RunHeapKillHalf(state, &BasicHeapTimerQueue<64>::KillClaim);
}

// The floor of any kill that may race the thread running the timers, with nothing else done:
// one locked compare-and-swap a killed timer, on dense 32-bit words (one a timer, killed in the
// same order). When it costs more than the heap's whole plain kill, no safe kill can meet it.
void CasKillHalf(benchmark::State& state)
{
    std::vector<uint32_t> words(static_cast<size_t>(state.range(0)));
    uint32_t generation = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(words.begin(), words.end(), generation);
        state.ResumeTiming();
        for (size_t i = 0; i < words.size(); i += 2) {
            uint32_t expected = generation;
            __atomic_compare_exchange_n(&words[i], &expected, generation + 1, false, __ATOMIC_ACQ_REL,
                                        __ATOMIC_ACQUIRE);
        }
        ++generation;
    }
    benchmark::DoNotOptimize(words.data());
    state.SetItemsProcessed(state.iterations() * state.range(0) / 2);
}

void WheelAddFire(benchmark::State& state)
{
    std::vector<uint32_t> delays = MakeDelays(state.range(0));
    CTimerWheel wheel(CTimerWheel::Drive::Manual);
    int64_t fired = 0;
    for (auto _ : state) {
        for (uint32_t delay : delays)
            wheel.AddTimer([&fired] { ++fired; }, delay, 0, 1);
        for (uint64_t passed = 0; passed <= kSpread; passed += kPass)
            wheel.Advance(kPass);
    }
    if (fired != state.iterations() * state.range(0))
        state.SkipWithError("not every timer ran");
    state.SetItemsProcessed(fired);
}

void HeapAddFire(benchmark::State& state)
{
    std::vector<uint32_t> delays = MakeDelays(state.range(0));
    HeapTimerQueue queue;
    int64_t fired = 0;
    for (auto _ : state) {
        for (uint32_t delay : delays)
            queue.Add([&fired] { ++fired; }, delay);
        while (!queue.IsEmpty())
            queue.Advance(kPass);
    }
    if (fired != state.iterations() * state.range(0))
        state.SkipWithError("not every timer ran");
    state.SetItemsProcessed(fired);
}

}  // namespace

BENCHMARK(WheelAddKill)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(HeapAddKill)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(WheelKill)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(HeapKill)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(WheelKillHalf)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(HeapKillHalf)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(HeapKillHalfClaim)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(HeapKillHalfClaimWide)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(CasKillHalf)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(WheelAddFire)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(HeapAddFire)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

TNC_BENCH_RATIO(WheelAddKill, HeapAddKill);
TNC_BENCH_RATIO(WheelKill, HeapKill);
TNC_BENCH_RATIO(WheelKillHalf, HeapKillHalf);
TNC_BENCH_RATIO(WheelKillHalf, HeapKillHalfClaim);
TNC_BENCH_RATIO(WheelKillHalf, HeapKillHalfClaimWide);
TNC_BENCH_RATIO(CasKillHalf, HeapKillHalf);
TNC_BENCH_RATIO(WheelAddFire, HeapAddFire);

TNC_BENCH_RATIO_MAIN()
