/*
 * Stress-tests TnStringA across threads: each test hands RunTogether a set of jobs that assign,
 * compare, concatenate, append, upper-case or erase strings shared between threads or copied from
 * one another. It then checks the final texts and counts, so a lost update, a torn read or a hung
 * run shows up.
 */
#include "foundation/TnString.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Starts one thread per job in vector order and returns only after every thread has joined, so
// callers can read results afterwards without further synchronisation.
void RunTogether(const std::vector<std::function<void()>>& jobs)
{
    std::vector<std::thread> threads;
    for (const auto& job : jobs)
        threads.emplace_back(job);
    for (std::thread& t : threads)
        t.join();
}

} // namespace

// Operations on two strings lock both; taken in opposite roles they must not deadlock. c_str
// reads the pointer without the lock while the others replace it.
TEST(TnStringThreads, CrossAssignmentAndComparisonDoNotDeadlock)
{
    TnStringA s1("one"), s2("two");
    const int rounds = 2000;
    std::atomic<int> nulls{0};
    // The first two jobs assign in opposite directions at once, so a two-string lock taken in
    // argument order would meet the other thread's lock in reverse.
    RunTogether({
        [&] { for (int i = 0; i < rounds; ++i) s2 = s1; },
        [&] { for (int i = 0; i < rounds; ++i) s1 = s2; },
        [&] { for (int i = 0; i < rounds; ++i) s1.compare(s2); },
        [&] { for (int i = 0; i < rounds; ++i) (void)(s2 + s1); },
        [&] { for (int i = 0; i < rounds; ++i) nulls += s1.c_str() == nullptr || s2.c_str() == nullptr; },
    });
    // Each assignment copies a whole value, so afterwards each string must hold one of the two
    // original texts.
    EXPECT_EQ(0, nulls.load());
    TnStringA a(s1), b(s2);
    EXPECT_TRUE(a == "one" || a == "two");
    EXPECT_TRUE(b == "one" || b == "two");
}

// Copies taken on several threads share one block; each thread's edits un-share its own copy.
TEST(TnStringThreads, CopiesEditedOnManyThreadsLeaveTheSourceIntact)
{
    TnStringA source("base");
    std::atomic<int> wrong{0};
    auto worker = [&](char mark) {
        return [&, mark] {
            // For mark 'a' this is "BASEA": the copy's own appended mark, upper-cased along with
            // the text it shared.
            const char expected[] = {'B', 'A', 'S', 'E', char(mark - 'a' + 'A'), 0};
            for (int i = 0; i < 1000; ++i) {
                TnStringA copy(source);
                copy.append(mark);
                copy.make_upper();
                if (copy.compare(expected) != 0)
                    ++wrong;
                TnStringA again;
                again = copy;
                again.erase(0, 1);
            }
        };
    };
    RunTogether({worker('a'), worker('b'), worker('c'), worker('d')});
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(source.compare("base"), 0);
}

TEST(TnStringThreads, AppendsToOneStringFromManyThreadsAllLand)
{
    TnStringA shared;
    TnStringA reader(shared);
    auto appender = [&] {
        for (int i = 0; i < 500; ++i) {
            shared.append('x');
            shared.append_format("%d", i % 10);
        }
    };
    std::atomic<int> longest{0};
    auto observer = [&] {
        for (int i = 0; i < 500; ++i) {
            reader = shared;
            longest = std::max(longest.load(), reader.length());
            shared.find('9');
        }
    };
    RunTogether({appender, appender, appender, observer});
    // Three appenders each add 500 × 2 characters, 3000 in all, and 1500 of them are 'x'; a lost
    // append would make either count fall short.
    EXPECT_EQ(shared.length(), 3000);
    EXPECT_EQ(shared.repeat_counts('x'), 1500);
    EXPECT_LE(longest.load(), 3000);
}

TEST(TnStringThreads, StringAppendedToItselfDoubles)
{
    TnStringA s("ab");
    TnStringA copy(s);
    // c is made from copy inside its own thread, so doubling c must leave copy at "ab" while s
    // doubles to "abab".
    RunTogether({[&] { s.append(s); }, [&] { TnStringA c(copy); c.append(c); }});
    EXPECT_EQ(s.compare("abab"), 0);
    EXPECT_EQ(copy.compare("ab"), 0);
}
