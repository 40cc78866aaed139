// The links of a control that other threads follow: its manager and its parent chain. A repaint
// request from a timer thread reads them while the UI thread may clear them and then free what
// they pointed to (a manager being destroyed, a parent being deleted).
#pragma once

#include <functional>

namespace TNC {

class IManageHandler;

// Link fields are written with StoreLink and read with LoadLink wherever another thread may read
// them (release and acquire): a reader sees the old or the new pointer, and what it points to whole.
template <class T>
T* LoadLink(T* const& link)
{
    return __atomic_load_n(&link, __ATOMIC_ACQUIRE);
}

template <class T, class V>
void StoreLink(T*& link, V value)
{
    T* const stored = value;
    __atomic_store_n(&link, stored, __ATOMIC_RELEASE);
}

// Held while following the links and calling what they lead to. Shared among readers, nestable on
// one thread, and free on the UI thread, which is the only one that clears links and frees.
class LinkReadScope {
public:
    LinkReadScope();
    ~LinkReadScope();
    LinkReadScope(const LinkReadScope&) = delete;
    LinkReadScope& operator=(const LinkReadScope&) = delete;

private:
    bool m_counted;
};

// The timer rule: a timer callback hands its tick to the UI thread of the manager the link leads
// to now (followed under the read scope, so a manager being destroyed is not reached). tick names
// the timer: a tick of it that still waits is not queued again (null: every one is queued).
// owner names the tasks its owner cancels: it kills the timer, then cancels them, before it goes.
void PostTickFromTimer(IManageHandler* const& managerLink, const void* owner, const void* tick,
                       std::function<void()> task);

// Called after every link to a manager or control has been cleared and before it is freed: returns
// once no reader still holds it; readers that come later find the links cleared.
void WaitForLinkReaders();

// The calling thread is the UI thread: it creates managers, changes control trees and destroys
// managers and controls (the managers' ring is not synchronised, so they all live on one thread).
void MarkUIThread();
// Whether the calling thread was marked as the UI thread.
bool IsUIThread();

}  // namespace TNC
