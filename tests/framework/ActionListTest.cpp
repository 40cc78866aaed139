#include "framework/ActionList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace TNC;

namespace {

class Step : public IActionNotify {
public:
    Step(std::string* log, char mark, std::function<void()> extra = {}) : m_log(log), m_mark(mark), m_extra(extra) {}
    int DoAction() override
    {
        *m_log += m_mark;
        if (m_extra)
            m_extra();
        return 0;  // ignored
    }

private:
    std::string* m_log;
    char m_mark;
    std::function<void()> m_extra;
};

}  // namespace

TEST(ActionList, RunsInOrderAndDuplicatesTwice)
{
    std::string log;
    auto a = std::make_shared<Step>(&log, 'a');
    auto b = std::make_shared<Step>(&log, 'b');
    ActionList list;
    EXPECT_EQ(list.DoAction(), 1);  // empty
    list.AddAction(a);
    list.AddAction(nullptr);
    list.AddAction(b);
    list.AddAction(a);
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.DoAction(), 1);
    EXPECT_EQ(log, "aba");

    ActionList copy = list;  // shares the actions
    list.Clear();
    log.clear();
    copy.DoAction();
    EXPECT_EQ(log, "aba");
    EXPECT_EQ(a.use_count(), 3);
}

TEST(ActionList, ActionsThatChangeTheListWhileRunning)
{
    std::string log;
    ActionList list;
    // Adding while running: the count was taken at the start, so the new one waits.
    list.AddAction(std::make_shared<Step>(&log, 'a', [&] { list.AddAction(std::make_shared<Step>(&log, 'n')); }));
    list.DoAction();
    EXPECT_EQ(log, "a");
    log.clear();
    list.DoAction();
    EXPECT_EQ(log, "an");

    // Clearing while running stops the pass and keeps the running action alive to its end.
    ActionList clearing;
    log.clear();
    clearing.AddAction(std::make_shared<Step>(&log, 'c', [&] { clearing.Clear(); }));
    clearing.AddAction(std::make_shared<Step>(&log, 'x'));
    clearing.DoAction();
    EXPECT_EQ(log, "c");
    EXPECT_EQ(clearing.Count(), 0u);
}
