// The rule behind DeleteWhenIdle: nothing is deleted while a run is in progress on the thread;
// a modal loop lets the runs it dispatches delete when they return, except objects still
// running below it.
#include "framework/IdleDeletion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

std::vector<std::string> g_deleted;

struct Tracked {
    explicit Tracked(std::string n) : name(std::move(n)) {}
    ~Tracked() { g_deleted.push_back(name); }
    std::string name;
};

}  // namespace

TEST(IdleDeletion, DeletionsWaitForTheOutermostRun)
{
    g_deleted.clear();
    DeleteWhenIdle(new Tracked("now"));
    EXPECT_EQ(g_deleted, std::vector<std::string>{"now"});
    g_deleted.clear();
    {
        UIRun outer;
        Tracked* a = new Tracked("a");
        {
            UIRun inner;
            DeleteWhenIdle(a);
            DeleteWhenIdle(a);  // once
            EXPECT_TRUE(IsDeletePending(a));
        }
        EXPECT_TRUE(g_deleted.empty());
        // One deleted another way is no longer pending.
        Tracked* b = new Tracked("b");
        DeleteWhenIdle(b);
        CancelDeleteWhenIdle(b);
        delete b;
        EXPECT_EQ(g_deleted, std::vector<std::string>{"b"});
    }
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(UIRunDepth(), 0);
}

TEST(IdleDeletion, AModalLoopDeletesWhatNoLongerRunsBelowIt)
{
    g_deleted.clear();
    Tracked* dialog = new Tracked("dialog");
    Tracked* other = new Tracked("other");
    {
        UIRun run(dialog);  // the dialog runs its loop
        UIModalLevel loop;
        {
            UIRun message;  // a message the loop dispatches
            DeleteWhenIdle(dialog);
            DeleteWhenIdle(other);
        }
        EXPECT_EQ(g_deleted, std::vector<std::string>{"other"});
    }
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"other", "dialog"}));
}
