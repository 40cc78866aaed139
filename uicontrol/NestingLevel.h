// The depth bound of passes that recurse down the control tree (layout, painting).
#pragma once

#include "function/DebugLoger.h"

namespace TNC {

// Each level of controls costs a pass a few nested calls; trees built in code can be far deeper
// than any stack. A pass leaves out what lies this many levels below where it started, with one
// log line a pass. Layout files stop nesting before this depth.
constexpr int kMaxNestingDepth = 1000;

// How deep one kind of pass is on this thread (thread_local in its user).
struct NestingPass {
    int depth = 0;
    bool logged = false;
};

// One level of a pass: entered unless the pass is kMaxNestingDepth deep already; the first
// control refused in a pass is named in the log ("controls nested more than ... are not <what>").
class NestingLevel {
public:
    NestingLevel(NestingPass& pass, const char* function, const char* what, const char* name) : m_pass(pass)
    {
        if (pass.depth >= kMaxNestingDepth) {
            if (!pass.logged)
                DebugLoger(__FILE__, __LINE__, function, true)
                    .printA("controls nested more than %d deep are not %s ([%s] and below)", kMaxNestingDepth, what,
                            name);
            pass.logged = true;
            return;
        }
        m_entered = true;
        ++pass.depth;
    }
    ~NestingLevel()
    {
        if (m_entered && --m_pass.depth == 0)
            m_pass.logged = false;
    }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

    bool Entered() const { return m_entered; }

private:
    NestingPass& m_pass;
    bool m_entered = false;
};

}  // namespace TNC
