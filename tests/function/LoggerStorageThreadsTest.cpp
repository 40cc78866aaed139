#include "function/LoggerStorage.h"

#include "support/FileText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Threads print while the file rotates under them: every line must arrive whole, once.
TEST(LoggerStorageThreads, ConcurrentLinesStayWholeAcrossRotation)
{
    TempFolder folder;
    TNC::LoggerStorage logger;
    ASSERT_EQ(logger.InitFileLogger(folder.File("app.txt").c_str(), 4096, 255), 1);
    const int kThreads = 4, kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&logger, t] {
            for (int i = 0; i < kLines; ++i) {
                if (i % 2 == 0)
                    logger.PrintLogA(TNC::INFO, 1, "src/worker.cpp", 7, "thread %d line %d", t, i);
                else
                    logger.PrintLogW(TNC::WARN, 1, nullptr, 0, u"thread %d line %d", t, i);
            }
        });
    }
    threads.emplace_back([&logger] {
        for (int i = 0; i < 50; ++i) {
            logger.LoggerFlush();
            logger.FileHandler();
        }
    });
    for (std::thread& thread : threads)
        thread.join();
    logger.LoggerFlush();

    const std::regex shape(R"(\[(INFO |WARN )\] \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{6} \d+ (worker\.cpp:7: )?thread (\d) line (\d+))");
    std::vector<std::vector<int>> seen(kThreads, std::vector<int>(kLines, 0));
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        std::istringstream lines(ReadFileText(entry.path().string()));
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            ASSERT_TRUE(std::regex_match(line, match, shape)) << line;
            ++seen[std::stoi(match[3])][std::stoi(match[4])];
        }
    }
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kLines; ++i)
            EXPECT_EQ(seen[t][i], 1) << "thread " << t << " line " << i;
}
