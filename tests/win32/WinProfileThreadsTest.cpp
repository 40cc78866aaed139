/*
 * Checks that profile writes from several threads at once all survive. Four threads each write
 * twenty uniquely named keys into one INI file, split across two sections. After every thread is
 * joined, each key is read back and its value is checked.
 */
#include "win32/Win32.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

TEST(WinProfileThreads, ConcurrentWritersLoseNoEntry)
{
    TempFolder folder;
    std::string file = folder.File("shared.ini");
    const int kThreads = 4, kKeys = 20;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&file, t] {
            for (int k = 0; k < kKeys; ++k) {
                // Keys differ across threads (for example "k3_19"), and threads of the same parity
                // share a section, so each section holds forty keys from two writers.
                std::string key = "k" + std::to_string(t) + "_" + std::to_string(k);
                WritePrivateProfileStringA(t % 2 ? "odd" : "even", key.c_str(), std::to_string(k).c_str(), file.c_str());
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kKeys; ++k) {
            std::string key = "k" + std::to_string(t) + "_" + std::to_string(k);
            // A missing key yields the default -1, which reads as UINT 0xFFFFFFFF. It cannot match
            // any k from 0 to 19, so each lost write fails here and names its key.
            EXPECT_EQ(GetPrivateProfileIntA(t % 2 ? "odd" : "even", key.c_str(), -1, file.c_str()), static_cast<UINT>(k))
                << key;
        }
    }
}
