#include "surface/SurfaceWorkers.h"

#include "win32/WinRuntime.h"

#include <agg_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TNC {

namespace {

constexpr int kMaxWorkers = 8;
// How long an idle thread watches for the next tasks before it sleeps. A painting hands out
// several rounds of tasks a frame; a sleeping thread takes up to a millisecond to wake (longer
// on a virtual machine), more than a round lasts.
constexpr auto kWatch = std::chrono::milliseconds(2);

std::atomic<int> workerLimit{0};

// The processors the process may run on (a program pinned to one core gets no workers: they
// would only take turns with it), up to kMaxWorkers.
int ProcessorWorkers()
{
    static const int count = [] {
        DWORD_PTR mine = 0, system = 0;
        int processors = int(std::thread::hardware_concurrency());
        if (GetProcessAffinityMask(GetCurrentProcess(), &mine, &system))
            processors = __builtin_popcountll(mine);
        return std::clamp(processors, 1, kMaxWorkers);
    }();
    return count;
}

inline void Relax()
{
#if defined(__SSE2__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Watches until ready() or kWatch passed; true when ready.
template <class Ready>
bool Watch(Ready ready)
{
    const auto until = std::chrono::steady_clock::now() + kWatch;
    for (int i = 0;; ++i) {
        if (ready())
            return true;
        Relax();
        if ((i & 63) == 63 && std::chrono::steady_clock::now() >= until)
            return false;
    }
}

// One call's tasks, shared with the workers: one may take it up after the call returned, find
// no task left and drop it.
struct Job {
    Job(int count, const std::function<void(int)>& task) : count(count), left(count), task(&task) {}
    bool HasTasks() const { return next.load() < count; }
    void Work()
    {
        for (int i; (i = next.fetch_add(1)) < count;) {
            (*task)(i);
            if (left.fetch_sub(1) == 1) {
                std::lock_guard<std::mutex> guard(lock);
                done.notify_all();
            }
        }
    }
    void Wait()
    {
        if (Watch([this] { return left.load() == 0; }))
            return;
        std::unique_lock<std::mutex> held(lock);
        done.wait(held, [this] { return left.load() == 0; });
    }

    const int count;
    std::atomic<int> next{0}, left;
    const std::function<void(int)>* task;  // valid while a task is left
    std::mutex lock;
    std::condition_variable done;
};

class Pool {
public:
    explicit Pool(int threads)
    {
        for (int i = 0; i < threads; ++i) {
            try {
                std::thread(&Pool::Loop, this).detach();
            } catch (const std::system_error&) {
                break;  // fewer workers: the callers take the tasks themselves
            }
        }
    }
    void Post(const std::shared_ptr<Job>& job)
    {
        std::lock_guard<std::mutex> guard(lock);
        jobs.push_back(job);
        posted.fetch_add(1);
        if (sleepers > 0)
            wake.notify_all();
    }

private:
    // A job with tasks left, or null; drops the ones without.
    std::shared_ptr<Job> Take()
    {
        std::lock_guard<std::mutex> guard(lock);
        while (!jobs.empty() && !jobs.front()->HasTasks())
            jobs.pop_front();
        return jobs.empty() ? nullptr : jobs.front();
    }
    void Loop()
    {
        for (;;) {
            const unsigned seen = posted.load();
            if (std::shared_ptr<Job> job = Take()) {
                job->Work();
                continue;
            }
            if (Watch([&] { return posted.load() != seen; }))
                continue;
            std::unique_lock<std::mutex> held(lock);
            ++sleepers;
            wake.wait(held, [&] { return posted.load() != seen; });
            --sleepers;
        }
    }

    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> jobs;
    std::atomic<unsigned> posted{0};
    int sleepers = 0;
};

}  // namespace

int SurfaceWorkerCount()
{
    const int limit = workerLimit.load(std::memory_order_relaxed);
    return limit > 0 ? std::min(limit, ProcessorWorkers()) : ProcessorWorkers();
}

void LimitSurfaceWorkers(int count) { workerLimit.store(std::max(count, 0), std::memory_order_relaxed); }

void RunOnSurfaceWorkers(int count, const std::function<void(int)>& task)
{
    if (std::min(SurfaceWorkerCount(), count) <= 1) {
        for (int i = 0; i < count; ++i)
            task(i);
        return;
    }
    // Never destroyed: a host may paint from a thread still running while statics go.
    static Pool* pool = new Pool(ProcessorWorkers() - 1);
    auto job = std::make_shared<Job>(count, task);
    pool->Post(job);
    job->Work();
    job->Wait();
}

std::vector<unsigned> ContourRuns(GPathStorage& path, unsigned end, int parts)
{
    std::vector<unsigned> starts{0};
    for (int k = 1; k < parts; ++k) {
        unsigned i = std::max(starts.back() + 1, unsigned(uint64_t(end) * unsigned(k) / unsigned(parts)));
        while (i < end && !agg::is_move_to(path[i].cmd))
            ++i;
        starts.push_back(std::min(i, end));
    }
    starts.push_back(end);
    return starts;
}

}  // namespace TNC
