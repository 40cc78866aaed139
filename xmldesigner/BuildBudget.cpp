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
    bool exhausted = false;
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
    if (t_state.builds++ == 0) {
        t_state.nesting = 0;
        t_state.work = 0;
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

Nesting::Nesting() : m_entered(t_state.nesting < kMaxNesting)
{
    if (m_entered) {
        ++t_state.nesting;
    } else if (!t_state.tooDeep) {
        t_state.tooDeep = true;
        DebugLoger(__FILE__, __LINE__, "TNC::XmlBuilder", true)
            .printA("%s: elements nested too deeply (more than %d builder levels, counted across the files that "
                    "include it); the deeper ones are not built",
                    LayoutFiles::CurrentFile(), kMaxNesting);
    }
}

Nesting::~Nesting()
{
    if (m_entered)
        --t_state.nesting;
}

bool Spend(long long units)
{
    if (t_state.builds == 0)  // attribute helpers called outside a build
        return true;
    if (t_state.exhausted)
        return false;
    t_state.work += units;
    if (t_state.work <= kMaxWork)
        return true;
    t_state.exhausted = true;
    DebugLoger(__FILE__, __LINE__, "TNC::XmlBuilder", true)
        .printA("%s: the build asks for more than %lld controls, layouts, node data, styles and KiB of files "
                "(counted across repeats, styles and included files); stopped, and the %zu controls it made are "
                "deleted",
                LayoutFiles::CurrentFile(), kMaxWork, t_state.made.size());
    return false;
}

bool Exhausted() { return t_state.builds > 0 && t_state.exhausted; }

void Made(CControlUI* control)
{
    if (control && t_state.builds > 0)
        t_state.made.push_back(control);
}

}  // namespace BuildBudget
}  // namespace TNC
