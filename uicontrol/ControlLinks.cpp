// The gate between refreshes of other threads and the UI thread freeing what they lead to.
#include "uicontrol/ControlLinks.h"

#include "framework/IManageHandler.h"

#include <mutex>
#include <shared_mutex>
#include <utility>

namespace TNC {

namespace {

// Never destroyed: managers and controls may be freed by static destructors at exit.
std::shared_mutex& Gate()
{
    static std::shared_mutex* gate = new std::shared_mutex;
    return *gate;
}

thread_local bool t_uiThread = false;
thread_local int t_readDepth = 0;  // a read lock is not re-entrant: only the outermost scope takes it

}  // namespace

LinkReadScope::LinkReadScope() : m_counted(!t_uiThread)
{
    if (m_counted && t_readDepth++ == 0)
        Gate().lock_shared();
}

LinkReadScope::~LinkReadScope()
{
    if (m_counted && --t_readDepth == 0)
        Gate().unlock_shared();
}

void WaitForLinkReaders()
{
    // A reader of another thread that frees something would wait for itself.
    if (t_readDepth)
        return;
    std::lock_guard<std::shared_mutex> wait(Gate());
}

void PostTickFromTimer(IManageHandler* const& managerLink, const void* owner, const void* tick,
                       std::function<void()> task)
{
    LinkReadScope links;
    if (IManageHandler* manager = LoadLink(managerLink))
        manager->PostUITick(owner, tick, std::move(task));
}

void MarkUIThread() { t_uiThread = true; }
bool IsUIThread() { return t_uiThread; }

}  // namespace TNC
