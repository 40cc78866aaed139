// Counts events from any thread and lets a test wait until a number of them happened. The
// deadline only turns a hang into a failure; no test relies on it for timing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

class EventCounter {
public:
    void Add()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_count;
        m_changed.notify_all();
    }
    bool WaitFor(int count)
    {
        std::unique_lock<std::mutex> held(m_lock);
        return m_changed.wait_for(held, std::chrono::seconds(30), [&] { return m_count >= count; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_count = 0;
};
