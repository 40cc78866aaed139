// What one build may do, counted across everything it includes: the depth of nested elements
// (through "include", "uifile", "popwindow" and node data), the objects made (controls, layouts,
// node data) and the other work done (elements visited, what controls make from their items,
// styles applied, files read). Each level of a document has its own cap ("repeat", styles naming
// styles, files in files), but caps multiply; this bounds the product.
// A build past either bound stops with one log line naming the file; the controls it had made
// are deleted. Per thread, like the stack of files being built.
#pragma once

#include <vector>

namespace TNC {

class CControlUI;

namespace BuildBudget {

// Builder levels nested inside one another, across files: an element passes one level, a control
// element two, so a document as deep as one may be (1,000 elements) still builds whole.
constexpr int kMaxNesting = 2000;
// Objects one build makes: controls, layouts and node data, each repeat counted.
constexpr long long kMaxMade = 100000;
// Other work of one build: each element visited, item handed to a control, thing a control makes
// from its items (SpendLayoutWork) and style applied costs 1, each file read 1 plus 1 per KiB.
constexpr long long kMaxWork = 1000000;

struct Limits {
    int nesting = kMaxNesting;
    long long made = kMaxMade;
    long long work = kMaxWork;
};
// Other limits for this thread's builds, for tests and fuzzing that want to reach them quickly;
// returns the limits before.
Limits InstallLimits(const Limits& limits);

// Marks the time a build runs; the outermost one on the thread starts the counts afresh and, when
// the budget ran out, deletes the controls made meanwhile as it ends.
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// One element level deeper for as long as it lives; Entered() is false past kMaxNesting.
class Nesting {
public:
    Nesting();
    ~Nesting();
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    bool Entered() const { return m_entered; }

private:
    bool m_entered;
};

// Spends units of work, or one object made; false once the budget is gone (the first time, with
// a log line naming the file). Outside a build they are not counted.
bool Spend(long long units);
bool SpendMade();
// True once the budget of the running build is gone: nothing more is built.
bool Exhausted();
// A control the running build made, deleted if the build runs out of budget.
void Made(CControlUI* control);

}  // namespace BuildBudget
}  // namespace TNC
