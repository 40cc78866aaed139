#include "foundation/TimerWheel.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <system_error>
#include <vector>

namespace {

constexpr int kRootSlots = 256;
constexpr int kLevels = 4;
constexpr int kLevelSlots = 64;
constexpr int kChunkNodes = 256;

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
// compare-and-swap against the handle's generation: no lock, no search, no list touched.
// Pending -> Killing belongs to a killer, who then owns the callback, empties it and marks the
// node Killed; Pending -> Running to the worker, who then owns it until the call is over. A kill
// that meets Running asks the worker to end the timer (RunningKilled) and waits for the call.
// A killed node stays in its slot until whoever holds the wheel lock meets it (the worker when
// its slot comes due or cascades, a sweep of the pool) and unlinks it and returns it to the pool.
// The generation grows each time a node goes back to the pool, which makes older handles stale;
// it counts in the word's upper 29 bits and wraps there.
enum NodePhase : uint32_t { Free = 0, Pending = 1, Running = 2, RunningKilled = 3, Killing = 4, Killed = 5 };

constexpr int kPhaseBits = 3;
constexpr uint32_t kGenerationMask = ~uint32_t{0} >> kPhaseBits;

constexpr uint32_t Pack(uint32_t generation, NodePhase phase) { return generation << kPhaseBits | phase; }
constexpr uint32_t GenerationOf(uint32_t word) { return word >> kPhaseBits; }
constexpr NodePhase PhaseOf(uint32_t word) { return NodePhase(word & ((1u << kPhaseBits) - 1)); }

}  // namespace

// The part of a node that a handle points at. With its list link it fills one cache line, so a
// kill (the state word and the callback) touches one line and so does a placement or a call;
// timers of a million and more live in memory, not in cache, and each line is a miss.
struct timer_handler {
    std::function<void()> callback;
    std::atomic<uint32_t> state{Pack(0, Free)};
    uint32_t expire = 0;
    uint32_t interval = 0;
    uint32_t runsLeft = 0;  // 0 runs without end
};

namespace {

// A node is in one list at a time: a slot of the wheel, the due list, or the pool of free nodes.
struct alignas(64) timer_node : timer_link, timer_handler {
};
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
    timer_link pool;  // free nodes; the last one returned is taken first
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

    // An empty pool is swept for killed nodes before it grows, when at least half as many nodes
    // were taken since the last sweep as the pool holds: a sweep's cost is spread over those
    // takes, and killed nodes cannot pile up beyond that.
    timer_node* TakeNode()
    {
        if (!pool.IsLinked() && takenSinceSweep >= poolNodes / 2)
            Sweep();
        ++takenSinceSweep;
        if (!pool.IsLinked()) {
            timer_node_chunk* chunk = new timer_node_chunk;
            chunk->previous = chunks;
            chunks = chunk;
            poolNodes += kChunkNodes;
            // Backwards, so that the nodes are taken in address order: timers added together
            // lie one after the other in memory.
            for (int i = kChunkNodes; i-- > 0;)
                pool.Append(&chunk->nodes[i]);
        }
        timer_node* node = static_cast<timer_node*>(pool.prev);
        node->Unlink();
        ++inUse;
        return node;
    }

    // The caller has emptied the callback, so that it is destroyed outside the lock.
    void ReleaseNode(timer_node* node)
    {
        const uint32_t generation = (GenerationOf(node->state.load(std::memory_order_relaxed)) + 1) & kGenerationMask;
        node->state.store(Pack(generation, Free), std::memory_order_release);
        pool.Append(node);
        --inUse;
    }

    // With the lock held, for a node taken out of its list: a killed node goes back to the pool
    // (one still being emptied by its killer waits for a sweep). False when the node is live.
    bool Reclaim(timer_node* node)
    {
        const NodePhase phase = PhaseOf(node->state.load(std::memory_order_acquire));
        if (phase == Killed)
            ReleaseNode(node);
        return phase == Killed || phase == Killing;
    }

    // With the lock held: every killed node of the pool leaves its list and goes back.
    void Sweep()
    {
        for (timer_node_chunk* chunk = chunks; chunk; chunk = chunk->previous)
            for (timer_node& node : chunk->nodes)
                if (PhaseOf(node.state.load(std::memory_order_acquire)) == Killed) {
                    node.Unlink();
                    ReleaseNode(&node);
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
        const uint32_t generation = GenerationOf(node->state.load(std::memory_order_relaxed));
        // Only a killer changes a pending node's word now; losing to one leaves a killed node.
        uint32_t word = Pack(generation, Pending);
        if (!node->state.compare_exchange_strong(word, Pack(generation, Running), std::memory_order_acq_rel)) {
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

        std::function<void()> finished;
        bool ended = node->runsLeft != 0 && --node->runsLeft == 0;
        uint32_t running = Pack(generation, Running);
        if (!ended && !node->state.compare_exchange_strong(running, Pack(generation, Pending), std::memory_order_acq_rel))
            ended = true;  // killed during the call
        if (ended) {
            finished.swap(node->callback);
            ReleaseNode(node);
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
        if (finished) {
            held.unlock();
            finished = nullptr;
            held.lock();
        }
    }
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
        std::lock_guard<std::mutex> guard(s.lock);
        timer_node* node = s.TakeNode();
        node->runsLeft = repeat;
        // A timer without a callback never runs: it waits in its slot as a killed one does.
        const NodePhase phase = callback ? Pending : Killed;
        node->callback.swap(callback);
        node->interval = interval;
        node->expire = static_cast<uint32_t>(s.tick) + ahead;
        s.Place(node);
        const uint32_t generation = GenerationOf(node->state.load(std::memory_order_relaxed));
        node->state.store(Pack(generation, phase), std::memory_order_release);  // killers may take it now
        handle = TimerHandle(node, generation);
    }
    if (!s.manual)
        startup();
    return handle;
}

void CTimerWheel::KillTimer(TimerHandle handle)
{
    if (!handle || !m_state)
        return;
    timer_wheel_state& s = *m_state;
    timer_node* node = NodeOf(handle.handler);
    const uint32_t generation = handle.generation;  // one the wheel never issued fails the first test
    uint32_t word = Pack(generation, Pending);
    for (;;) {
        if (GenerationOf(word) != generation)
            return;  // a stale handle
        const NodePhase phase = PhaseOf(word);
        if (phase == Pending) {
            // Acquire: what the timer's earlier calls did happens before the killer goes on.
            if (node->state.compare_exchange_weak(word, Pack(generation, Killing), std::memory_order_acq_rel,
                                                  std::memory_order_acquire)) {
                node->callback = nullptr;
                node->state.store(Pack(generation, Killed), std::memory_order_release);
                return;
            }
        } else if (phase == Running) {
            if (node->state.compare_exchange_weak(word, Pack(generation, RunningKilled), std::memory_order_acq_rel,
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
    std::unique_lock<std::mutex> held(s.lock);
    if (s.runner != std::this_thread::get_id() || s.current != node)
        s.callbackDone.wait(held, [&] { return node->state.load(std::memory_order_acquire) != Pack(generation, RunningKilled); });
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
    std::vector<std::function<void()>> dropped;
    std::lock_guard<std::mutex> guard(s.lock);
    auto dropAll = [&](timer_link& list) {
        while (list.IsLinked()) {
            timer_node* node = static_cast<timer_node*>(list.next);
            node->Unlink();
            if (s.Reclaim(node))
                continue;
            const uint32_t generation = GenerationOf(node->state.load(std::memory_order_relaxed));
            uint32_t word = Pack(generation, Pending);
            if (!node->state.compare_exchange_strong(word, Pack(generation, Killing), std::memory_order_acq_rel)) {
                s.Reclaim(node);  // a killer was first
                continue;
            }
            dropped.emplace_back().swap(node->callback);
            s.ReleaseNode(node);
        }
    };
    for (timer_link& slot : s.root)
        dropAll(slot);
    for (auto& level : s.levels)
        for (timer_link& slot : level)
            dropAll(slot);
    dropAll(s.due);
    if (s.current) {  // the worker returns it to the pool when its callback comes back
        uint32_t word = s.current->state.load(std::memory_order_acquire);
        while (PhaseOf(word) == Running &&
               !s.current->state.compare_exchange_weak(word, Pack(GenerationOf(word), RunningKilled),
                                                       std::memory_order_acq_rel)) {
        }
    }
    s.tick = 0;
    s.remainder = 0;
    s.stop = false;
    s.tickLength = tickLength ? tickLength : 1;  // a zero length would never finish a pass
    s.accounted = accounted;
}

bool CTimerWheel::IsTimerLive(TimerHandle handle) const
{
    if (!handle || !m_state)
        return false;
    timer_node* node = NodeOf(handle.handler);
    std::lock_guard<std::mutex> guard(m_state->lock);
    const uint32_t word = node->state.load(std::memory_order_acquire);
    return GenerationOf(word) == handle.generation && (PhaseOf(word) == Pending || PhaseOf(word) == Running);
}

TimerPoolStats CTimerWheel::GetPoolStats() const
{
    TimerPoolStats stats;
    if (!m_state)
        return stats;
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->Sweep();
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
