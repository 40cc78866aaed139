/*
 * Checks that the logger keeps lines whole under concurrency. Four threads print 300 lines each,
 * alternating the narrow form, which has a source, with the wide form, which has none, while a
 * fifth thread keeps flushing and fetching the file handle; the 4096-byte limit forces rotations
 * meanwhile. Afterwards every file in the folder is parsed line by line, and each thread and line
 * number must be seen exactly once.
 */
#include "function/LoggerStorage.h"

#include "support/FileText.h"
#include "support/TempFolder.h"
#include "support/TextShape.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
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
                    logger.PrintLogA(TNC::LogLevel::INFO, 1, "src/worker.cpp", 7, "thread %d line %d", t, i);
                else
                    logger.PrintLogW(TNC::LogLevel::WARN, 1, nullptr, 0, u"thread %d line %d", t, i);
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

    // "[INFO  ] <time> <thread id> worker.cpp:7: thread T line I", or "[WARN  ] ..." without
    // the source.
    auto parse = [](const std::string& line, int& t, int& i) {
        // A line counts only if its level label, its 27-character time field and its remaining
        // text all match.
        bool info = line.compare(0, 9, "[INFO  ] ") == 0;
        if (!(info || line.compare(0, 9, "[WARN  ] ") == 0) || line.size() < 36 ||
            !MatchesShape(line.substr(9, 27), "dddd-dd-dd dd:dd:dd.dddddd "))
            return false;
        unsigned id = 0;
        int end = -1;
        const char* format = info ? "%u worker.cpp:7: thread %d line %d%n" : "%u thread %d line %d%n";
        // %n records how far sscanf read, so a line carrying anything after the numbers, such as
        // two entries run together, fails.
        return std::sscanf(line.c_str() + 36, format, &id, &t, &i, &end) == 3 && end == int(line.size() - 36) &&
               t >= 0 && t < kThreads && i >= 0 && i < kLines;
    };
    std::vector<std::vector<int>> seen(kThreads, std::vector<int>(kLines, 0));
    // Backups and the live file are all read, because rotation spreads the lines over several
    // files.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        std::istringstream lines(ReadFileText(entry.path().string()));
        for (std::string line; std::getline(lines, line);) {
            int t = 0, i = 0;
            ASSERT_TRUE(parse(line, t, i)) << line;
            ++seen[t][i];
        }
    }
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kLines; ++i)
            EXPECT_EQ(seen[t][i], 1) << "thread " << t << " line " << i;
}
