// A fixed set of worker threads for host programs; the toolkit itself does not use it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace TNC {

class CThreadPool {
public:
    CThreadPool();
    // Shuts down; tasks still queued are destroyed without being run.
    ~CThreadPool();
    CThreadPool(const CThreadPool&) = delete;
    CThreadPool& operator=(const CThreadPool&) = delete;

    // Values of 0 or less are ignored. Matters only before the first SubmitTask.
    void InitPoolSize(int size);
    // Starts the workers on the first call. An empty task is ignored.
    void SubmitTask(std::function<void()> task);
    // Lets each worker finish the task in hand and ends it; queued tasks are not run. May be
    // called from a task.
    void Shutdown();
    bool IsShutdown();

private:
    struct Queue;

    static void WorkerLoop(std::shared_ptr<Queue> queue);

    std::atomic<int> m_poolSize{3};
    // Shared with the workers, so that a worker outliving a pool destroyed from a task still
    // has its queue.
    std::shared_ptr<Queue> m_queue;
    std::vector<std::thread> m_workers;
    std::mutex m_workersLock;
};

}  // namespace TNC
