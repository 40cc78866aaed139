#include "framework/IdleDeletion.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace TNC {

namespace {

struct Pending {
    const void* object;
    void (*deleter)(const void*);
};

// All per thread: UI code runs on one thread, and so do its deletions.
thread_local int t_depth = 0;
// The depth at which the innermost modal loop waits; 0 outside loops.
thread_local int t_idleLevel = 0;
thread_local bool t_flushing = false;
thread_local std::vector<const void*> t_running;
thread_local std::vector<Pending> t_pending;

bool Running(const void* object)
{
    return std::find(t_running.begin(), t_running.end(), object) != t_running.end();
}

// Deletes what waits and no longer runs; deleting may ask for more.
void Flush()
{
    if (t_flushing)
        return;
    t_flushing = true;
    for (;;) {
        auto next = std::find_if(t_pending.begin(), t_pending.end(), [](const Pending& p) { return !Running(p.object); });
        if (next == t_pending.end())
            break;
        Pending pending = *next;
        t_pending.erase(next);
        pending.deleter(pending.object);
    }
    t_flushing = false;
}

}  // namespace

UIRun::UIRun(const void* object) : m_object(object)
{
    ++t_depth;
    if (object)
        t_running.push_back(object);
}

UIRun::~UIRun()
{
    if (m_object) {
        auto at = std::find(t_running.rbegin(), t_running.rend(), m_object);
        if (at != t_running.rend())
            t_running.erase(std::next(at).base());
    }
    if (--t_depth <= t_idleLevel && !t_pending.empty())
        Flush();
}

UIModalLevel::UIModalLevel() : m_saved(t_idleLevel) { t_idleLevel = t_depth; }

UIModalLevel::~UIModalLevel() { t_idleLevel = m_saved; }

void DeleteObjectWhenIdle(const void* object, void (*deleter)(const void*))
{
    if (!object || !deleter || IsDeletePending(object))
        return;
    if (t_depth > t_idleLevel || Running(object) || t_flushing) {
        t_pending.push_back(Pending{object, deleter});
        if (t_depth <= t_idleLevel)
            Flush();
        return;
    }
    deleter(object);
}

void CancelDeleteWhenIdle(const void* object)
{
    t_pending.erase(std::remove_if(t_pending.begin(), t_pending.end(), [object](const Pending& p) { return p.object == object; }),
                    t_pending.end());
}

bool IsDeletePending(const void* object)
{
    return std::any_of(t_pending.begin(), t_pending.end(), [object](const Pending& p) { return p.object == object; });
}

int UIRunDepth() { return t_depth; }

}  // namespace TNC
