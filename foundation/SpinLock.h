// A word-sized spin lock: cheap when uncontended, yields the thread while another holds it.
// Not recursive.
#pragma once

#include <atomic>
#include <thread>

inline void SpinLockAcquire(std::atomic<int>& word)
{
    while (word.exchange(1, std::memory_order_acquire) != 0)
        std::this_thread::yield();
}

inline void SpinLockRelease(std::atomic<int>& word) { word.store(0, std::memory_order_release); }

// Holds the lock for the rest of the scope.
class SpinLockGuard {
public:
    explicit SpinLockGuard(std::atomic<int>& word) : m_word(word) { SpinLockAcquire(m_word); }
    ~SpinLockGuard() { SpinLockRelease(m_word); }
    SpinLockGuard(const SpinLockGuard&) = delete;
    SpinLockGuard& operator=(const SpinLockGuard&) = delete;

private:
    std::atomic<int>& m_word;
};

// Holds two locks, taken in address order so that two threads locking the same pair in
// opposite roles cannot wait for each other. The same word twice is locked once.
class SpinLockPairGuard {
public:
    SpinLockPairGuard(std::atomic<int>& a, std::atomic<int>& b)
        : m_first(&a < &b ? a : b), m_second(&a < &b ? b : a)
    {
        SpinLockAcquire(m_first);
        if (&m_second != &m_first)
            SpinLockAcquire(m_second);
    }
    ~SpinLockPairGuard()
    {
        if (&m_second != &m_first)
            SpinLockRelease(m_second);
        SpinLockRelease(m_first);
    }
    SpinLockPairGuard(const SpinLockPairGuard&) = delete;
    SpinLockPairGuard& operator=(const SpinLockPairGuard&) = delete;

private:
    std::atomic<int>& m_first;
    std::atomic<int>& m_second;
};
