// The process-wide timer wheel: callbacks scheduled with a resolution of one millisecond and
// run on the wheel's own worker thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct timer_handler;
struct timer_wheel_state;

// Names one timer of the wheel that issued it. The generation tells the timer apart from later
// timers that reuse its pooled node, so a kept handle never reaches them.
struct TimerHandle {
    timer_handler* handler = nullptr;
    uint32_t generation = 0;

    TimerHandle() = default;
    TimerHandle(std::nullptr_t) {}
    TimerHandle(timer_handler* h, uint32_t g) : handler(h), generation(g) {}

    explicit operator bool() const { return handler != nullptr; }
    friend bool operator==(TimerHandle a, TimerHandle b) { return a.handler == b.handler && a.generation == b.generation; }
    friend bool operator!=(TimerHandle a, TimerHandle b) { return !(a == b); }
};

struct TimerPoolStats {
    int inUse = 0;
    int freeNodes = 0;
    int chunks = 0;
};

class CTimerWheel {
public:
    // Manual drive runs no worker: the owner calls Advance and callbacks run on its thread.
    // Tests and benchmarks use it to step the wheel without waiting for real time.
    enum class Drive { Worker, Manual };

    CTimerWheel();
    explicit CTimerWheel(Drive drive);
    ~CTimerWheel();
    CTimerWheel(const CTimerWheel&) = delete;
    CTimerWheel& operator=(const CTimerWheel&) = delete;

    // Runs the callback after interval + delay milliseconds, then every interval, repeat times
    // (0 = until killed). Null when interval + delay is 0.
    TimerHandle AddTimer(std::function<void()> callback, uint32_t interval, uint32_t delay, uint32_t repeat);
    // From another thread, returns only once a running callback of the timer has returned.
    void KillTimer(TimerHandle handle);
    // Ends the worker; no callback runs afterwards. Safe to call again and from a callback.
    void Stop();
    // Empties the wheel: pending timers are dropped (their handles go stale) and the tick
    // counting starts again; the node pool is kept.
    void InitWheel(unsigned short tickLength, uint64_t accounted);

    // True while the handle's timer may still run its callback.
    bool IsTimerLive(TimerHandle handle) const;
    TimerPoolStats GetPoolStats() const;
    // Manual drive only: lets that many milliseconds pass, running every tick that falls due.
    // Call it from one thread at a time.
    void Advance(uint64_t milliseconds);

private:
    void startup();
    static void thread_cb(std::shared_ptr<timer_wheel_state> state);

    // Shared with the worker, which keeps it alive if the wheel is destroyed from a callback.
    std::shared_ptr<timer_wheel_state> m_state;
    std::thread m_worker;
    std::mutex m_workerLock;
};

// Owns at most one timer of the installed wheel and kills it on destruction. Copies refer to
// the same timer.
class CTimerTask {
public:
    CTimerTask() = default;
    ~CTimerTask();
    CTimerTask(const CTimerTask&) = default;
    CTimerTask& operator=(const CTimerTask&) = default;

    // 1 when a timer now runs; 0 when no wheel is installed or interval + delay is 0.
    int SetTimer(std::function<void()> callback, uint32_t interval, uint32_t delay, uint32_t repeat);
    void KillTimer();
    int IsVaild() const;
    // 1 when there is no timer or it will not run again (killed, finished, or no callback).
    int IsAbort() const;

private:
    TimerHandle m_handle;
};

// The wheel is borrowed: installing does not take ownership.
extern "C" void InstallTimerManager(CTimerWheel* wheel);
extern "C" CTimerWheel* TimerManager();
