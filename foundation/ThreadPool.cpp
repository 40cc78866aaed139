#include "foundation/ThreadPool.h"

#include <condition_variable>
#include <deque>
#include <system_error>

namespace TNC {

struct CThreadPool::Queue {
    std::deque<std::function<void()>> tasks;
    std::atomic<bool> shutdown{false};
    std::mutex lock;
    std::condition_variable wake;
};

CThreadPool::CThreadPool() : m_queue(std::make_shared<Queue>()) {}

CThreadPool::~CThreadPool()
{
    Shutdown();
    std::deque<std::function<void()>> left;
    {
        std::lock_guard<std::mutex> guard(m_queue->lock);
        left.swap(m_queue->tasks);
    }
}

void CThreadPool::InitPoolSize(int size)
{
    if (size > 0)
        m_poolSize = size;
}

void CThreadPool::SubmitTask(std::function<void()> task)
{
    if (!task)
        return;
    {
        std::lock_guard<std::mutex> guard(m_workersLock);
        // A thread that cannot be created is left out; with none at all the task waits for a
        // later submission to try again, as no exception may reach the host.
        for (int i = m_workers.empty() ? m_poolSize.load() : 0; i > 0; --i) {
            try {
                m_workers.emplace_back(WorkerLoop, m_queue);
            } catch (const std::system_error&) {
                break;
            }
        }
    }
    // Woken under the lock: once it is released the task may run and even destroy the pool.
    std::lock_guard<std::mutex> guard(m_queue->lock);
    m_queue->tasks.push_back(std::move(task));
    m_queue->wake.notify_one();
}

void CThreadPool::Shutdown()
{
    {
        std::lock_guard<std::mutex> guard(m_queue->lock);
        m_queue->shutdown = true;
    }
    m_queue->wake.notify_all();
    // Joined without m_workersLock held, so that a task still running may submit.
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> guard(m_workersLock);
        workers.swap(m_workers);
    }
    for (std::thread& worker : workers) {
        if (worker.get_id() == std::this_thread::get_id())
            worker.detach();  // called from a task: this worker ends when the task returns
        else
            worker.join();
    }
}

bool CThreadPool::IsShutdown() { return m_queue->shutdown; }

void CThreadPool::WorkerLoop(std::shared_ptr<Queue> queue)
{
    while (!queue->shutdown) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> held(queue->lock);
            queue->wake.wait(held, [&] { return !queue->tasks.empty() || queue->shutdown; });
            if (queue->shutdown)
                break;
            task = std::move(queue->tasks.front());
            queue->tasks.pop_front();
        }
        task();
    }
}

}  // namespace TNC
