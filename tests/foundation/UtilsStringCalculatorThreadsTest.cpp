#include "foundation/UtilsStringCalculator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// Every evaluation owns its parser state, so threads evaluating at once do not disturb each
// other's lookahead, numbers or stacks (nesting past 200 levels moves a stack to the heap).
TEST(UtilsStringCalculatorThreads, ConcurrentEvaluationsAllGetTheirOwnResults)
{
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 200; ++i) {
                int a = t * 1000 + i, b = i % 7, c = t + 2;
                int depth = 1 + (i * 37) % 400;
                std::string text = "9\n" + std::string(depth, '(') + std::to_string(a) + "+" + std::to_string(b) +
                                   std::string(depth, ')') + "*" + std::to_string(c);
                double result = 0;
                if (!UtilsString::CalculatorValue(result, text.c_str(), -1) || result != double((a + b) * c))
                    ++wrong;
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
}
