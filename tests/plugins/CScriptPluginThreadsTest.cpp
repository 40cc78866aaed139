#include "plugins/CScriptPlugin.h"

#include "plugins/ScriptTreeText.h"
#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// Each parse owns its scanner and parser state, so threads parsing at once (deep nesting moves
// a parser stack to the heap; some scripts end in errors) all get their own trees.
TEST(CScriptPluginThreads, ConcurrentParsesAllGetTheirOwnTrees)
{
    DebugOutputCapture quiet;  // installed before the threads start
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 100; ++i) {
                int depth = 1 + (i * 37 + t) % 300;
                std::string name = "p" + std::to_string(t * 1000 + i);
                std::string script = "showcontrol(" + name + ", true);\nv := " + std::string(depth, '(') + name + " + 1" +
                                     std::string(depth, ')') + ";";
                if (i % 5 == 0)
                    script += " 1;";  // ends in a syntax error after the two statements
                TNC::syntax_info info;
                TNC::parse_syntax_common(&info, script.c_str(), false);
                std::string expected = "fuc:showcontrol(id:" + name + " id:true) :=(id:v +(id:" + name + " num:1))";
                if (ScriptTreeText(info) != expected)
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
