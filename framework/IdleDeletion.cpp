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

// All per thread: UI code runs on one thread, and so do its deletions. One record, so that a
// run (moves and layout passes make many) looks the thread's state up once.
struct ThreadRuns {
    int depth = 0;
    // The depth at which the innermost modal loop waits; 0 outside loops.
    int idleLevel = 0;
    bool flushing = false;
    std::vector<const void*> running;
    std::vector<Pending> pending;
};
thread_local ThreadRuns t_runs;

bool Running(const ThreadRuns& runs, const void* object)
{
    return std::find(runs.running.begin(), runs.running.end(), object) != runs.running.end();
}

// Deletes what waits and no longer runs; deleting may ask for more.
void Flush(ThreadRuns& runs)
{
    if (runs.flushing)
        return;
    runs.flushing = true;
    for (;;) {
        auto next = std::find_if(runs.pending.begin(), runs.pending.end(),
                                 [&runs](const Pending& p) { return !Running(runs, p.object); });
        if (next == runs.pending.end())
            break;
        Pending pending = *next;
        runs.pending.erase(next);
        pending.deleter(pending.object);
    }
    runs.flushing = false;
}

}  // namespace

UIRun::UIRun(const void* object) : m_object(object)
{
    ThreadRuns& runs = t_runs;
    ++runs.depth;
    if (object)
        runs.running.push_back(object);
}

UIRun::~UIRun()
{
    ThreadRuns& runs = t_runs;
    if (m_object) {
        auto at = std::find(runs.running.rbegin(), runs.running.rend(), m_object);
        if (at != runs.running.rend())
            runs.running.erase(std::next(at).base());
    }
    if (--runs.depth <= runs.idleLevel && !runs.pending.empty())
        Flush(runs);
}

UIModalLevel::UIModalLevel() : m_saved(t_runs.idleLevel) { t_runs.idleLevel = t_runs.depth; }

UIModalLevel::~UIModalLevel() { t_runs.idleLevel = m_saved; }

void DeleteObjectWhenIdle(const void* object, void (*deleter)(const void*))
{
    ThreadRuns& runs = t_runs;
    if (!object || !deleter || IsDeletePending(object))
        return;
    if (runs.depth > runs.idleLevel || Running(runs, object) || runs.flushing) {
        runs.pending.push_back(Pending{object, deleter});
        if (runs.depth <= runs.idleLevel)
            Flush(runs);
        return;
    }
    deleter(object);
}

void CancelDeleteWhenIdle(const void* object)
{
    std::vector<Pending>& pending = t_runs.pending;
    pending.erase(std::remove_if(pending.begin(), pending.end(), [object](const Pending& p) { return p.object == object; }),
                  pending.end());
}

bool IsDeletePending(const void* object)
{
    const std::vector<Pending>& pending = t_runs.pending;
    return std::any_of(pending.begin(), pending.end(), [object](const Pending& p) { return p.object == object; });
}

int UIRunDepth() { return t_runs.depth; }

}  // namespace TNC
