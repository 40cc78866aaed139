#include "xmldesigner/BuildBudget.h"

#include "function/DebugLoger.h"
#include "uicontrol/CControlUI.h"
#include "xmldesigner/LayoutFiles.h"

namespace TNC {
namespace BuildBudget {

namespace {

struct State {
    int builds = 0;    // builds running on this thread, one inside another
    int nesting = 0;   // element levels entered
    long long work = 0;
    long long objects = 0;  // controls, layouts and node data made
    bool exhausted = false;
    Limits limits;
    bool tooDeep = false;  // logged once a build
    std::vector<CControlUI*> made;
};

thread_local State t_state;

// Newest first, so children go before their parents; controls another owner deletes (tips,
// controls held by node data) are left to it.
void DeleteMade(std::vector<CControlUI*>& made)
{
    for (auto control = made.rbegin(); control != made.rend(); ++control)
        if (!(*control)->HasExternalOwner())
            delete *control;
    made.clear();
}

}  // namespace

Scope::Scope()
{
    // The nesting count needs no reset: every level entered is left again.
    if (t_state.builds++ == 0) {
        t_state.work = t_state.objects = 0;
        t_state.exhausted = t_state.tooDeep = false;
        t_state.made.clear();
    }
}

Scope::~Scope()
{
    if (--t_state.builds > 0)
        return;
    std::vector<CControlUI*> made;
    made.swap(t_state.made);
    if (t_state.exhausted)
        DeleteMade(made);
}

Limits InstallLimits(const Limits& limits)
{
    const Limits before = t_state.limits;
    t_state.limits = limits;
    return before;
}

Nesting::Nesting() : m_entered(t_state.nesting < t_state.limits.nesting)
{
    if (m_entered) {
        ++t_state.nesting;
    } else if (!t_state.tooDeep) {
        t_state.tooDeep = true;
        DebugLoger(__FILE__, __LINE__, "TNC::XmlBuilder", true)
            .printA("%s: elements nested too deeply (more than %d builder levels, counted across the files that "
                    "include it); the deeper ones are not built",
                    LayoutFiles::CurrentFile(), t_state.limits.nesting);
    }
}

Nesting::~Nesting()
{
    if (m_entered)
        --t_state.nesting;
}

namespace {

bool Charge(long long& spent, long long units, long long limit, const char* what)
{
    if (t_state.builds == 0)  // attribute helpers called outside a build
        return true;
    if (t_state.exhausted)
        return false;
    spent += units;
    if (spent <= limit)
        return true;
    t_state.exhausted = true;
    DebugLoger(__FILE__, __LINE__, "TNC::XmlBuilder", true)
        .printA("%s: the build asks for more than %lld %s (counted across repeats, styles and included files); "
                "stopped, and the %zu controls it made are deleted",
                LayoutFiles::CurrentFile(), limit, what, t_state.made.size());
    return false;
}

}  // namespace

bool Spend(long long units)
{
    return Charge(t_state.work, units, t_state.limits.work, "units of work (elements, items, styles, KiB of files)");
}

bool SpendMade() { return Charge(t_state.objects, 1, t_state.limits.made, "controls, layouts and node data"); }

bool Exhausted() { return t_state.builds > 0 && t_state.exhausted; }

void Made(CControlUI* control)
{
    if (control && t_state.builds > 0)
        t_state.made.push_back(control);
}

}  // namespace BuildBudget
}  // namespace TNC
