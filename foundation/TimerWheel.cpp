#include "foundation/TimerWheel.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <system_error>

namespace {

constexpr int kRootSlots = 256;
constexpr int kLevels = 4;
constexpr int kLevelSlots = 64;
constexpr int kChunkNodes = 256;
// The nodes' state words lie in blocks of 256, 512, 1024 ... words, block b holding the nodes
// numbered from 256 * (2^b - 1): a node's number finds its word with no search, and the words
// of nodes taken one after another lie one after another. 24 blocks number 2^32 - 256 nodes.
constexpr int kStateBlockShift = 8;
constexpr int kStateBlocks = 24;
constexpr uint64_t kMaxNodes = (uint64_t{1} << 32) - kChunkNodes;

// A circular list link; a link that points at itself is in no list. List heads are links too.
struct timer_link {
    timer_link* next;
    timer_link* prev;

    timer_link() : next(this), prev(this) {}
    timer_link(const timer_link&) = delete;
    timer_link& operator=(const timer_link&) = delete;

    bool IsLinked() const { return next != this; }
    void Unlink()
    {
        prev->next = next;
        next->prev = prev;
        next = prev = this;
    }
    void Append(timer_link* link)
    {
        link->prev = prev;
        link->next = this;
        prev->next = link;
        prev = link;
    }
    // Moves every link of `from` to the end of this list, keeping their order.
    void AppendAll(timer_link& from)
    {
        if (!from.IsLinked())
            return;
        timer_link* first = from.next;
        timer_link* last = from.prev;
        first->prev = prev;
        prev->next = first;
        last->next = this;
        prev = last;
        from.next = from.prev = &from;
    }
};

// What a node is doing, kept with its generation in one atomic word, so that a kill is one
// compare-and-swap against the handle's generation: no lock, no search, no list, not even the
// node touched. Pending -> Killed belongs to a killer; Pending -> Running to the worker, who then
// owns the node until the call is over. A kill that meets Running asks the worker to end the
// timer (RunningKilled) and waits for the call. A killed node stays in its slot, callback and
// all, until whoever holds the wheel lock meets it (the worker when its slot comes due or
// cascades, a sweep of the pool) and unlinks it. An ended node is Dying while its callback is
// destroyed without the lock, and then goes back to the pool.
// The generation grows each time a node goes back to the pool, which makes older handles stale;
// it counts in the word's upper 29 bits and wraps there.
enum NodePhase : uint32_t { Free = 0, Pending = 1, Running = 2, RunningKilled = 3, Killed = 4, Dying = 5 };

constexpr int kPhaseBits = 3;
constexpr uint32_t kGenerationMask = ~uint32_t{0} >> kPhaseBits;

constexpr uint32_t Pack(uint32_t generation, NodePhase phase) { return generation << kPhaseBits | phase; }
constexpr uint32_t GenerationOf(uint32_t word) { return word >> kPhaseBits; }
constexpr NodePhase PhaseOf(uint32_t word) { return NodePhase(word & ((1u << kPhaseBits) - 1)); }

}  // namespace

// The part of a node that a handle points at. With its list link it fills one cache line, so a
// placement or a call touches one line. Its state word lies apart, with those of the nodes taken
// before and after it: a kill touches only that word, and kills of timers added together share
// lines. Timers of a million and more live in memory, not in cache, and each line is a miss.
struct timer_handler {
    std::function<void()> callback;
    uint32_t expire = 0;
    uint32_t interval = 0;
    uint32_t runsLeft = 0;  // 0 runs without end
    uint32_t number = 0;    // the node's place in the pool, which finds its state word
};

namespace {

// A node is in one list at a time: a slot of the wheel, the due list, the dying list or the pool
// of free nodes.
struct alignas(64) timer_node : timer_link, timer_handler {};
static_assert(sizeof(timer_node) == 64, "a node is one cache line");

struct timer_node_chunk {
    timer_node nodes[kChunkNodes];
    timer_node_chunk* previous = nullptr;
};

timer_node* NodeOf(timer_handler* handler) { return static_cast<timer_node*>(handler); }

int64_t MonotonicMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct timer_wheel_state {
    timer_link root[kRootSlots];
    timer_link levels[kLevels][kLevelSlots];
    // The timers of the tick being run that have not been called yet.
    timer_link due;
    int64_t startMark = 0;
    uint64_t accounted = 0;
    int64_t tick = 0;
    uint64_t tickLength = 1;
    uint64_t remainder = 0;
    std::atomic<bool> stop{false};
    int32_t inUse = 0;
    timer_node_chunk* chunks = nullptr;
    // Written under the lock before a node of the block is handed out, read by killers without it.
    std::unique_ptr<std::atomic<uint32_t>[]> stateBlocks[kStateBlocks];
    timer_link pool;   // free nodes; the last one returned is taken first
    timer_link dying;  // ended nodes whose callbacks are destroyed when the lock is next released
    size_t poolNodes = 0;
    size_t takenSinceSweep = 0;

    const bool manual;
    int64_t manualNow = 0;
    std::atomic<bool> running{false};
    std::thread::id workerId;
    // The timer whose callback runs now, and the thread running it.
    timer_node* current = nullptr;
    std::thread::id runner;

    mutable std::mutex lock;
    std::condition_variable wake;
    std::condition_variable callbackDone;

    explicit timer_wheel_state(bool manualDrive) : manual(manualDrive) {}
    ~timer_wheel_state() { FreeAll(); }

    int64_t Now() const { return manual ? manualNow : MonotonicMilliseconds(); }

    std::atomic<uint32_t>& StateAt(uint32_t number) const
    {
        const uint32_t biased = number + (1u << kStateBlockShift);
        const int top = 31 - __builtin_clz(biased);
        return stateBlocks[top - kStateBlockShift][biased - (1u << top)];
    }
    std::atomic<uint32_t>& StateOf(const timer_node* node) const { return StateAt(node->number); }

    // An empty pool is swept for killed nodes before it grows, when at least half as many nodes
    // were taken since the last sweep as the pool holds: a sweep's cost is spread over those
    // takes, and killed nodes cannot pile up beyond that.
    timer_node* TakeNode(std::unique_lock<std::mutex>& held)
    {
        if (!pool.IsLinked() && takenSinceSweep >= poolNodes / 2) {
            Sweep();
            Bury(held);
        }
        ++takenSinceSweep;
        if (!pool.IsLinked()) {
            if (poolNodes + kChunkNodes > kMaxNodes)
                return nullptr;
            const uint32_t first = static_cast<uint32_t>(poolNodes);
            const uint32_t biased = first + (1u << kStateBlockShift);
            if ((biased & (biased - 1)) == 0) {  // the first node of a new block
                const int block = 31 - __builtin_clz(biased) - kStateBlockShift;
                stateBlocks[block].reset(new std::atomic<uint32_t>[size_t{1} << (block + kStateBlockShift)]());
            }
            timer_node_chunk* chunk = new timer_node_chunk;
            chunk->previous = chunks;
            chunks = chunk;
            poolNodes += kChunkNodes;
            // Backwards, so that the nodes are taken in address order: timers added together
            // lie one after the other in memory.
            for (int i = kChunkNodes; i-- > 0;) {
                chunk->nodes[i].number = first + static_cast<uint32_t>(i);
                pool.Append(&chunk->nodes[i]);
            }
        }
        timer_node* node = static_cast<timer_node*>(pool.prev);
        node->Unlink();
        ++inUse;
        return node;
    }

    // With the lock held, for a node taken out of its list: a killed node ends. False when the
    // node is live.
    bool Reclaim(timer_node* node)
    {
        const uint32_t word = StateOf(node).load(std::memory_order_acquire);
        if (PhaseOf(word) != Killed)
            return false;
        Retire(node, GenerationOf(word));
        return true;
    }

    // With the lock held, for an ended node in no list: it waits for Bury with its callback.
    void Retire(timer_node* node, uint32_t generation)
    {
        StateOf(node).store(Pack(generation, Dying), std::memory_order_release);
        dying.Append(node);
    }

    // Destroys the callbacks of ended timers without the lock, since their captures may add or
    // kill timers as they go, and then returns the nodes to the pool. Nobody else touches a
    // Dying node: killers and sweeps pass it by.
    void Bury(std::unique_lock<std::mutex>& held)
    {
        if (!dying.IsLinked())
            return;
        timer_link burying;
        burying.AppendAll(dying);
        held.unlock();
        for (timer_link* link = burying.next; link != &burying; link = link->next)
            static_cast<timer_node*>(link)->callback = nullptr;
        held.lock();
        for (timer_link* link = burying.next; link != &burying; link = link->next) {
            // A new generation makes the ended timer's handles stale.
            std::atomic<uint32_t>& state = StateOf(static_cast<timer_node*>(link));
            const uint32_t generation = (GenerationOf(state.load(std::memory_order_relaxed)) + 1) & kGenerationMask;
            state.store(Pack(generation, Free), std::memory_order_release);
            --inUse;
        }
        pool.AppendAll(burying);
    }

    // With the lock held: every killed node of the pool leaves its list and goes back.
    void Sweep()
    {
        for (timer_node_chunk* chunk = chunks; chunk; chunk = chunk->previous) {
            std::atomic<uint32_t>* states = &StateOf(&chunk->nodes[0]);  // a chunk lies in one block
            for (int i = 0; i < kChunkNodes; ++i)
                if (PhaseOf(states[i].load(std::memory_order_acquire)) == Killed) {
                    chunk->nodes[i].Unlink();
                    Reclaim(&chunk->nodes[i]);
                }
        }
        takenSinceSweep = 0;
    }

    void FreeAll()
    {
        while (chunks) {
            timer_node_chunk* previous = chunks->previous;
            delete chunks;
            chunks = previous;
        }
        pool.next = pool.prev = &pool;
    }

    void Place(timer_node* node)
    {
        uint32_t diff = node->expire - static_cast<uint32_t>(tick);
        if (diff < kRootSlots) {
            root[node->expire & 0xFF].Append(node);
            return;
        }
        for (int level = 0; level < kLevels; ++level) {
            int shift = 8 + 6 * level;
            if (level == kLevels - 1 || diff < (uint32_t{1} << (shift + 6))) {
                levels[level][(node->expire >> shift) & 63].Append(node);
                return;
            }
        }
    }

    void Cascade(timer_link& slot)
    {
        timer_link moving;
        moving.AppendAll(slot);
        while (moving.IsLinked()) {
            timer_node* node = static_cast<timer_node*>(moving.next);
            node->Unlink();
            if (!Reclaim(node))
                Place(node);
        }
    }

    [[gnu::cold, gnu::noinline]] void KillOther(timer_node* node, std::atomic<uint32_t>& state, uint32_t generation,
                                                uint32_t word);
    void RunTick(std::unique_lock<std::mutex>& held);
    void AdvanceTo(std::unique_lock<std::mutex>& held, uint64_t elapsed);
};

// Runs with the wheel lock held and releases it only while a callback runs.
void timer_wheel_state::RunTick(std::unique_lock<std::mutex>& held)
{
    if (stop)
        return;
    ++tick;
    uint32_t now = static_cast<uint32_t>(tick);
    if ((now & 0xFF) == 0) {
        for (int level = 0; level < kLevels; ++level) {
            uint32_t index = (now >> (8 + 6 * level)) & 63;
            Cascade(levels[level][index]);
            if (index != 0)
                break;
        }
    }
    due.AppendAll(root[now & 0xFF]);
    int64_t reference = startMark + static_cast<int64_t>(accounted);

    while (!stop && due.IsLinked()) {
        timer_node* node = static_cast<timer_node*>(due.next);
        node->Unlink();
        if (Reclaim(node))
            continue;
        std::atomic<uint32_t>& state = StateOf(node);
        const uint32_t generation = GenerationOf(state.load(std::memory_order_relaxed));
        // Only a killer changes a pending node's word now; losing to one leaves a killed node.
        uint32_t word = Pack(generation, Pending);
        if (!state.compare_exchange_strong(word, Pack(generation, Running), std::memory_order_acq_rel)) {
            Reclaim(node);
            continue;
        }

        // Without the lock, so that the callback may add and kill timers, its own too. While the
        // node is Running nobody else touches its callback.
        current = node;
        runner = std::this_thread::get_id();
        held.unlock();
        node->callback();
        held.lock();
        current = nullptr;

        bool ended = node->runsLeft != 0 && --node->runsLeft == 0;
        uint32_t running = Pack(generation, Running);
        if (!ended && !state.compare_exchange_strong(running, Pack(generation, Pending), std::memory_order_acq_rel))
            ended = true;  // killed during the call
        if (ended) {
            Retire(node, generation);
        } else {
            // A pass that came late pushes a short-interval timer back by the lag, so it does
            // not run several times in one burst.
            int64_t lag = Now() - reference;
            uint32_t extra = lag > static_cast<int64_t>(node->interval) ? static_cast<uint32_t>(lag) : 0;
            uint32_t ahead = node->interval + extra;
            node->expire = static_cast<uint32_t>(tick) + (ahead == 0 ? 1 : ahead);
            Place(node);
        }
        callbackDone.notify_all();
    }
    Bury(held);
}

void timer_wheel_state::AdvanceTo(std::unique_lock<std::mutex>& held, uint64_t elapsed)
{
    if (elapsed <= accounted)
        return;
    remainder += elapsed - accounted;
    while (remainder >= tickLength && !stop) {
        remainder -= tickLength;
        RunTick(held);
    }
    accounted = elapsed;
}

CTimerWheel::CTimerWheel() : CTimerWheel(Drive::Worker) {}

CTimerWheel::CTimerWheel(Drive drive) : m_state(std::make_shared<timer_wheel_state>(drive == Drive::Manual))
{
    InitWheel(1, 0);
}

CTimerWheel::~CTimerWheel()
{
    Stop();
    {
        // Still joinable only when destroyed from one of its own callbacks: the worker keeps
        // the state alive and releases it when it ends.
        std::lock_guard<std::mutex> guard(m_workerLock);
        if (m_worker.joinable())
            m_worker.detach();
    }
    m_state.reset();
}

TimerHandle CTimerWheel::AddTimer(std::function<void()> callback, uint32_t interval, uint32_t delay, uint32_t repeat)
{
    uint32_t ahead = interval + delay;
    if (ahead == 0 || !m_state)
        return nullptr;
    timer_wheel_state& s = *m_state;
    TimerHandle handle;
    {
        std::unique_lock<std::mutex> held(s.lock);
        timer_node* node = s.TakeNode(held);
        if (!node)
            return nullptr;  // the pool cannot number more nodes
        node->runsLeft = repeat;
        // A timer without a callback never runs: it waits in its slot as a killed one does.
        const NodePhase phase = callback ? Pending : Killed;
        node->callback.swap(callback);
        node->interval = interval;
        node->expire = static_cast<uint32_t>(s.tick) + ahead;
        s.Place(node);
        std::atomic<uint32_t>& state = s.StateOf(node);
        const uint32_t generation = GenerationOf(state.load(std::memory_order_relaxed));
        state.store(Pack(generation, phase), std::memory_order_release);  // killers may take it now
        handle = TimerHandle(node, generation, node->number);
    }
    if (!s.manual)
        startup();
    return handle;
}

void CTimerWheel::KillTimer(TimerHandle handle)
{
    if (!handle || !m_state)
        return;
    // The common case, a waiting timer, is won from the worker in one step. Acquire: what the
    // timer's earlier calls did happens before the killer goes on.
    std::atomic<uint32_t>& state = m_state->StateAt(handle.number);
    uint32_t word = Pack(handle.generation, Pending);
    if (handle.generation <= kGenerationMask &&
        state.compare_exchange_strong(word, Pack(handle.generation, Killed), std::memory_order_acq_rel,
                                      std::memory_order_acquire))
        return;
    m_state->KillOther(NodeOf(handle.handler), state, handle.generation, word);
}

// Apart from KillTimer, whose common case then saves no registers before its compare-and-swap.
void timer_wheel_state::KillOther(timer_node* node, std::atomic<uint32_t>& state, uint32_t generation, uint32_t word)
{
    for (;;) {
        if (GenerationOf(word) != generation)
            return;  // a stale handle, or one the wheel never issued
        const NodePhase phase = PhaseOf(word);
        if (phase == Pending) {
            if (state.compare_exchange_weak(word, Pack(generation, Killed), std::memory_order_acq_rel,
                                            std::memory_order_acquire))
                return;
        } else if (phase == Running) {
            if (state.compare_exchange_weak(word, Pack(generation, RunningKilled), std::memory_order_acq_rel,
                                            std::memory_order_acquire))
                break;
        } else if (phase == RunningKilled) {
            break;
        } else {
            return;  // killed already, or back in the pool
        }
    }
    // The callback runs now and the worker ends the timer when it returns. Another thread waits
    // for that, so the callback never runs after this returns; the callback itself may kill its
    // own timer.
    std::unique_lock<std::mutex> held(lock);
    if (runner != std::this_thread::get_id() || current != node)
        callbackDone.wait(held,
                          [&] { return state.load(std::memory_order_acquire) != Pack(generation, RunningKilled); });
}

void CTimerWheel::Stop()
{
    if (!m_state)
        return;
    timer_wheel_state& s = *m_state;
    bool onWorker;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.stop = true;
        onWorker = s.workerId == std::this_thread::get_id();
    }
    s.wake.notify_all();
    if (onWorker)
        return;  // the worker ends once this callback returns
    std::lock_guard<std::mutex> guard(m_workerLock);
    if (m_worker.joinable())
        m_worker.join();
}

void CTimerWheel::InitWheel(unsigned short tickLength, uint64_t accounted)
{
    timer_wheel_state& s = *m_state;
    std::unique_lock<std::mutex> held(s.lock);
    auto dropAll = [&](timer_link& list) {
        while (list.IsLinked()) {
            timer_node* node = static_cast<timer_node*>(list.next);
            node->Unlink();
            // Claimed as a killer claims it; a killer may have been first, which ends the same.
            std::atomic<uint32_t>& state = s.StateOf(node);
            uint32_t word = state.load(std::memory_order_relaxed);
            if (PhaseOf(word) == Pending)
                state.compare_exchange_strong(word, Pack(GenerationOf(word), Killed), std::memory_order_acq_rel);
            s.Retire(node, GenerationOf(word));
        }
    };
    for (timer_link& slot : s.root)
        dropAll(slot);
    for (auto& level : s.levels)
        for (timer_link& slot : level)
            dropAll(slot);
    dropAll(s.due);
    if (s.current) {  // the worker returns it to the pool when its callback comes back
        std::atomic<uint32_t>& state = s.StateOf(s.current);
        uint32_t word = state.load(std::memory_order_acquire);
        while (PhaseOf(word) == Running &&
               !state.compare_exchange_weak(word, Pack(GenerationOf(word), RunningKilled), std::memory_order_acq_rel)) {
        }
    }
    s.tick = 0;
    s.remainder = 0;
    s.stop = false;
    s.tickLength = tickLength ? tickLength : 1;  // a zero length would never finish a pass
    s.accounted = accounted;
    s.Bury(held);
}

bool CTimerWheel::IsTimerLive(TimerHandle handle) const
{
    if (!handle || !m_state)
        return false;
    const uint32_t word = m_state->StateAt(handle.number).load(std::memory_order_acquire);
    return GenerationOf(word) == handle.generation && (PhaseOf(word) == Pending || PhaseOf(word) == Running);
}

TimerPoolStats CTimerWheel::GetPoolStats() const
{
    TimerPoolStats stats;
    if (!m_state)
        return stats;
    std::unique_lock<std::mutex> held(m_state->lock);
    m_state->Sweep();
    m_state->Bury(held);
    stats.inUse = m_state->inUse;
    for (const timer_link* link = m_state->pool.next; link != &m_state->pool; link = link->next)
        ++stats.freeNodes;
    for (timer_node_chunk* chunk = m_state->chunks; chunk; chunk = chunk->previous)
        ++stats.chunks;
    return stats;
}

void CTimerWheel::Advance(uint64_t milliseconds)
{
    if (!m_state || !m_state->manual)
        return;
    timer_wheel_state& s = *m_state;
    std::unique_lock<std::mutex> held(s.lock);
    s.manualNow += static_cast<int64_t>(milliseconds);
    s.AdvanceTo(held, static_cast<uint64_t>(s.manualNow - s.startMark));
}

void CTimerWheel::startup()
{
    timer_wheel_state& s = *m_state;
    if (s.running)
        return;  // also keeps a callback that adds a timer away from m_workerLock
    std::lock_guard<std::mutex> guard(m_workerLock);
    if (s.running)
        return;
    if (m_worker.joinable())
        m_worker.join();  // a worker that ended after Stop
    s.running = true;
    try {
        m_worker = std::thread(thread_cb, m_state);
    } catch (const std::system_error&) {
        s.running = false;  // the next AddTimer tries again; no exception reaches the host
    }
}

void CTimerWheel::thread_cb(std::shared_ptr<timer_wheel_state> state)
{
    timer_wheel_state& s = *state;
    std::unique_lock<std::mutex> held(s.lock);
    s.workerId = std::this_thread::get_id();
    s.accounted = 0;
    s.startMark = s.Now();
    while (!s.stop) {
        s.AdvanceTo(held, static_cast<uint64_t>(s.Now() - s.startMark));
        s.wake.wait_for(held, std::chrono::milliseconds(20), [&] { return s.stop.load(); });
    }
    s.workerId = std::thread::id();
    s.running = false;
}

CTimerTask::~CTimerTask() { KillTimer(); }

int CTimerTask::SetTimer(std::function<void()> callback, uint32_t interval, uint32_t delay, uint32_t repeat)
{
    KillTimer();
    if (CTimerWheel* wheel = TimerManager())
        m_handle = wheel->AddTimer(std::move(callback), interval, delay, repeat);
    return m_handle ? 1 : 0;
}

void CTimerTask::KillTimer()
{
    if (!m_handle)
        return;
    if (CTimerWheel* wheel = TimerManager())
        wheel->KillTimer(m_handle);
    m_handle = nullptr;
}

int CTimerTask::IsVaild() const { return m_handle ? 1 : 0; }

int CTimerTask::IsAbort() const
{
    CTimerWheel* wheel = TimerManager();
    return m_handle && wheel && wheel->IsTimerLive(m_handle) ? 0 : 1;
}

namespace {
std::atomic<CTimerWheel*> g_timerManager{nullptr};
}

extern "C" void InstallTimerManager(CTimerWheel* wheel) { g_timerManager = wheel; }

extern "C" CTimerWheel* TimerManager() { return g_timerManager; }
