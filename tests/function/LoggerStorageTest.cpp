/*
 * Tests the logger class against real files in a temporary folder. Configuration text is written,
 * loaded and saved back; lines are printed to the console and file outputs; and the checks cover
 * their text, the HTML form, rotation into time-stamped backups, pruning of old backups, and the
 * results of failing calls. The clock is pinned through a Win32 test override so header times and
 * backup names are predictable, and the fixture clears it after each test. Helpers rebuild the
 * expected time text and backup names from the local time of the same instant, so the checks hold
 * in any time zone.
 */
#include "function/LoggerStorage.h"

#include "foundation/GlobalScale.h"
#include "support/FileText.h"
#include "support/TempFolder.h"
#include "win32/Win32.h"
#include "win32/Win32Test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using TNC::LoggerStorage;

namespace {

// Every pinned clock value is an offset in seconds from this one Unix time.
const int64_t kMoment = 1714979289;  // a fixed instant in May 2024

// Pins the logger's clock to kMoment + seconds, plus some microseconds.
void SetClock(int64_t seconds)
{
    // Seconds are scaled by 10,000,000 into FILETIME's 100-nanosecond units and added to the fixed
    // offset; the extra 1234560 units are 123456 microseconds, which is why TimeText ends in
    // ".123456".
    uint64_t intervals = 116444736000000000ULL + static_cast<uint64_t>(kMoment + seconds) * 10000000ULL + 1234560;
    // FILETIME takes the low 32 bits first and the high 32 bits second.
    FILETIME time{static_cast<DWORD>(intervals), static_cast<DWORD>(intervals >> 32)};
    Win32Test::SetSystemTimeOverride(&time);
}

struct tm LocalMoment(int64_t seconds)
{
    int64_t when = kMoment + seconds;
    struct tm local{};
    // Converted to local time, so the expected text follows the machine's time zone.
    tnc_localtime_r(&when, &local);
    return local;
}

// The header's time text at kMoment + seconds.
std::string TimeText(int64_t seconds)
{
    struct tm t = LocalMoment(seconds);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
    std::snprintf(text, sizeof(text), "%d-%02d-%02d %02d:%02d:%02d.123456", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

// The backup name of base + ".txt" rotated at kMoment + seconds.
std::string BackupName(const std::string& base, int64_t seconds)
{
    struct tm t = LocalMoment(seconds);
    char text[64];
    // The stamp replaces ".txt", so base "app" yields "app_", then year, month, day, hour, minute
    // and second joined by underscores, then ".txt".
    std::snprintf(text, sizeof(text), "_%d_%02d_%02d_%02d_%02d_%02d.txt", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return base + text;
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted because directory_iterator gives no defined order, so the whole listing can be
    // compared in one EXPECT_EQ.
    std::sort(names.begin(), names.end());
    return names;
}

class LoggerStorageTest : public ::testing::Test {
protected:
    // Clearing the override in TearDown keeps a pinned clock out of later tests, even when a test
    // stops early on a failed ASSERT.
    void TearDown() override { Win32Test::SetSystemTimeOverride(nullptr); }

    // Loads a configuration text and returns what went to standard error meanwhile.
    std::string Configure(LoggerStorage& logger, const std::string& text, int expected = 1)
    {
        // Always written to logger.conf in the temporary folder, which SavedConfiguration reads
        // back; a result other than expected fails the test, but the captured text is still
        // returned.
        WriteFileText(folder.File("logger.conf"), text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(logger.LoadConfigureFromFile(folder.File("logger.conf").c_str()), expected);
        return testing::internal::GetCapturedStderr();
    }
    std::string SavedConfiguration(LoggerStorage& logger)
    {
        // Saving writes back to the configuration path that a load set, which is logger.conf in
        // every use here.
        logger.SaveConfigureToFile();
        return ReadFileText(folder.File("logger.conf"));
    }

    TempFolder folder;
};

// Makes getBackupFileName callable from the test through a public using-declaration.
class ExposedLogger : public LoggerStorage {
public:
    using LoggerStorage::getBackupFileName;
};

}  // namespace

TEST_F(LoggerStorageTest, ConsoleOnlyConfigurationWritesToStderrAndCreatesNoFile)
{
    LoggerStorage logger;
    std::string unused = folder.File("unused.txt");
    // A file name is set, but only the console logger is switched on, so no file is created and
    // nothing is reported.
    EXPECT_EQ(Configure(logger, "logger=console\nlogger.console.output=stderr\nlogger.file.filename=" + unused + "\n"), "");
    EXPECT_EQ(logger.FileHandler(), stderr);
    testing::internal::CaptureStderr();
    // A 0 in the second argument prints the text alone, without the level, time and thread header.
    logger.PrintLogA(TNC::LogLevel::INFO, 0, nullptr, 0, "hello %d", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "hello 1\n");
    EXPECT_FALSE(std::filesystem::exists(unused));
}

TEST_F(LoggerStorageTest, BothOutputsGetEachTextLineOnce)
{
    LoggerStorage logger;
    FILE* other = std::tmpfile();
    // Any stream other than stdout or stderr gives 0; null is accepted and, as the capture below
    // shows, selects stdout.
    EXPECT_EQ(logger.InitConsoleLogger(other), 0) << "only stdout or stderr";
    std::fclose(other);
    EXPECT_EQ(logger.InitConsoleLogger(nullptr), 1);
    std::string path = folder.File("app.txt");
    ASSERT_EQ(logger.InitFileLogger(path.c_str(), 0, 3), 1);
    EXPECT_NE(logger.FileHandler(), stdout) << "the log file comes first";

    SetClock(0);
    // The header carries the numeric thread id, so the expected text is built from the calling
    // thread's id.
    std::string thread = std::to_string(GetCurrentThreadId());
    testing::internal::CaptureStdout();
    // The short form keeps the part after the last slash or backslash, so this mixed path shows as
    // main.cpp; after ShowShortFileName(false) the next path is printed whole.
    logger.PrintLogA(TNC::LogLevel::WARN, 1, "C:\\src\\ui/main.cpp", 12, "x=%d", 3);
    logger.ShowShortFileName(false);
    logger.PrintLogA(TNC::LogLevel::ERROR, 1, "src/ui/main.cpp", 13, "full");
    // A null source leaves out the file and line, so the header ends right after the thread id.
    logger.PrintLogA(TNC::LogLevel::DEBUG, 1, nullptr, 14, "no source");
    // The wide form takes UTF-16 format and arguments, and the output is the UTF-8 bytes shown in
    // the expected text.
    logger.PrintLogW(TNC::LogLevel::INFO, 0, nullptr, 0, u"%s %d", u"\u6587", 4);
    std::string console = testing::internal::GetCapturedStdout();
    logger.LoggerFlush();

    std::string expected = "[WARN  ] " + TimeText(0) + " " + thread + " main.cpp:12: x=3\n" +
                           "[ERROR ] " + TimeText(0) + " " + thread + " src/ui/main.cpp:13: full\n" +
                           "[DEBUG ] " + TimeText(0) + " " + thread + " no source\n" +
                           "\xe6\x96\x87 4\n";
    // Console and file get the same bytes, so one expected text serves both; level labels are
    // padded to six characters inside the brackets.
    EXPECT_EQ(console, expected);
    EXPECT_EQ(ReadFileText(path), expected);
}

TEST_F(LoggerStorageTest, LevelsBelowTheLoggersAreDropped)
{
    LoggerStorage logger;
    std::string path = folder.File("levels.txt");
    ASSERT_EQ(logger.InitFileLogger(path.c_str(), 0, 0), 1);
    logger.SetLevel(TNC::LogLevel::WARN);
    using TNC::LogLevel;
    // With the level at WARN, TRACE and INFO are dropped; the printed numbers 3, 4 and 5 show that
    // WARN, ERROR and FATAL have those values.
    for (LogLevel level : {LogLevel::TRACE, LogLevel::INFO, LogLevel::WARN, LogLevel::ERROR, LogLevel::FATAL})
        logger.PrintLogA(level, 0, nullptr, 0, "%d", static_cast<int>(level));
    // Level 6 lies above FATAL's 5, so even FATAL is dropped and IsEnabled gives 0.
    logger.SetLevel(static_cast<TNC::LogLevel>(6));
    logger.PrintLogA(TNC::LogLevel::FATAL, 0, nullptr, 0, "none");
    logger.LoggerFlush();
    EXPECT_EQ(ReadFileText(path), "3\n4\n5\n");
    EXPECT_EQ(logger.IsEnabled(TNC::LogLevel::FATAL), 0);
}

TEST_F(LoggerStorageTest, HtmlLinesAreEscapedParagraphs)
{
    LoggerStorage logger;
    std::string path = folder.File("app.HTML");
    // The suffix is upper case here, so the HTML check on it ignores case.
    ASSERT_EQ(logger.InitFileLogger(path.c_str(), 0, 3), 1) << "the suffix html switches the form on";
    SetClock(0);
    // The short source name drops "dir/", and both it and the text have <, >, & and the double
    // quote replaced by entities.
    logger.PrintLogA(TNC::LogLevel::FATAL, 1, "dir/a<b>&\".cpp", 9, "%s", "<x> & \"y\"");
    logger.PrintLogA(TNC::LogLevel::WARN, 1, nullptr, 0, "w");
    logger.PrintLogA(TNC::LogLevel::INFO, 0, nullptr, 0, "bare");
    logger.LoggerFlush();
    std::string thread = std::to_string(GetCurrentThreadId());
    // A header becomes an italic grey paragraph with "thread id:" before the id, the text gets a
    // paragraph coloured by level, and each entry ends in a blank line; a headerless entry has
    // only the text paragraph.
    EXPECT_EQ(ReadFileText(path),
              "<p style=\"color:#cacaca\"><i>[FATAL ] " + TimeText(0) + " thread id:" + thread +
                  " a&lt;b&gt;&amp;&quot;.cpp:9 </i></p><p style=\"color:#ff0000\">&lt;x&gt; &amp; &quot;y&quot;</p>\n\n"
                  "<p style=\"color:#cacaca\"><i>[WARN  ] " + TimeText(0) + " thread id:" + thread +
                  " </i></p><p style=\"color:#cccc00\">w</p>\n\n"
                  "<p style=\"color:#429122\">bare</p>\n\n");
}

TEST_F(LoggerStorageTest, RotationMovesAFullFileToATimeStampedBackup)
{
    LoggerStorage logger;
    std::string base = folder.File("app");
    // A 100-byte limit with up to 10 backups; any line with a header pushes the file past it.
    ASSERT_EQ(logger.InitFileLogger((base + ".txt").c_str(), 100, 10), 1);
    SetClock(0);
    std::string line(80, 'a');  // with its header well over 100 bytes
    logger.PrintLogA(TNC::LogLevel::INFO, 1, nullptr, 0, "%s", line.c_str());
    // Rotation is only checked before a line with a header, so this line joins the full file and
    // moves with it.
    logger.PrintLogA(TNC::LogLevel::INFO, 0, nullptr, 0, "headerless lines never rotate");
    // The file is over 100 bytes when this header line comes, so the file first becomes the backup
    // stamped at offset 0, and "second" starts a fresh file.
    logger.PrintLogA(TNC::LogLevel::INFO, 1, nullptr, 0, "second");
    logger.LoggerFlush();
    std::string firstBackup = BackupName(base, 0);
    std::string rotated = ReadFileText(firstBackup);
    EXPECT_NE(rotated.find(line), std::string::npos);
    EXPECT_NE(rotated.find("headerless lines never rotate\n"), std::string::npos);
    EXPECT_NE(ReadFileText(base + ".txt").find("second\n"), std::string::npos);
    EXPECT_EQ(ReadFileText(base + ".txt").find(line), std::string::npos);

    // A second rotation in the same second must not replace the backup: the file keeps its
    // name and rotates at a later header line.
    logger.PrintLogA(TNC::LogLevel::INFO, 1, nullptr, 0, "%s", line.c_str());
    logger.PrintLogA(TNC::LogLevel::INFO, 1, nullptr, 0, "third");
    logger.LoggerFlush();
    EXPECT_EQ(ReadFileText(firstBackup), rotated);
    EXPECT_NE(ReadFileText(base + ".txt").find("third\n"), std::string::npos);

    // One second later the stamped name is free, so the next header line moves the file holding
    // "third" to a new backup.
    SetClock(1);
    logger.PrintLogA(TNC::LogLevel::INFO, 1, nullptr, 0, "fourth");
    logger.LoggerFlush();
    EXPECT_NE(ReadFileText(BackupName(base, 1)).find("third\n"), std::string::npos);
    EXPECT_NE(ReadFileText(base + ".txt").find("fourth\n"), std::string::npos);
}

TEST_F(LoggerStorageTest, PruningDeletesOnlyTheOldestOwnBackups)
{
    // These share the base name but differ in suffix, stem or pattern, so they are not the
    // logger's own backups and must survive.
    std::vector<std::string> others = {"app.txt.bak", "app_2000_01_01_00_00_00.log", "app_notes.txt",
                                       "other_2000_01_01_00_00_00.txt"};
    for (const std::string& name : others)
        WriteFileText(folder.File(name), "keep");
    WriteFileText(folder.File("app_2000_01_01_00_00_00.txt"), "oldest own backup");
    WriteFileText(folder.File("app_2001_01_01_00_00_00.txt"), "older own backup");

    LoggerStorage logger;
    // A limit of 2 backups with two old ones present: rotating adds a third, so only the oldest
    // own backup is removed.
    ASSERT_EQ(logger.InitFileLogger(folder.File("app.txt").c_str(), 10, 2), 1);
    SetClock(0);
    logger.PrintLogA(TNC::LogLevel::INFO, 1, nullptr, 0, "fills the file");
    // The first line already exceeds the 10-byte limit, so this header line triggers the rotation.
    logger.PrintLogA(TNC::LogLevel::INFO, 1, nullptr, 0, "rotates");

    std::vector<std::string> expected = others;
    expected.push_back("app.txt");
    expected.push_back("app_2001_01_01_00_00_00.txt");
    expected.push_back(BackupName("app", 0));
    std::sort(expected.begin(), expected.end());
    // Expected listing: the four foreign files, the live file, the newer old backup and the new
    // one.
    EXPECT_EQ(FolderNames(folder.Path()), expected);
}

TEST_F(LoggerStorageTest, ConfigurationRoundTrips)
{
    std::string logFile = folder.File("logs/app.txt");
    LoggerStorage logger;
    // The text mixes a comment line, blanks around a line, a trailing comment, repeated logger
    // keys and an unknown key, and none of them prints an error.
    EXPECT_EQ(Configure(logger, "# settings\n"
                                "  level=WARN  \n"
                                "logger=file\n"
                                "logger.file.filename=" + logFile + "\n"
                                "logger.file.maxFileSize=2048   # bytes\n"
                                "logger.file.maxBackupFiles=300\n"
                                "logger=console\n"
                                "logger.console.output=stderr\n"
                                "logger.format=html\n"
                                "unknown.key=1\n"),
              "");
    EXPECT_TRUE(std::filesystem::exists(logFile)) << "the file logger opened and made its folder";
    // The saved text lists the console section before the file section, whatever the load order;
    // the HTML format is not written back, and 300 backups come back as 44, which is 300 - 256.
    const std::string saved = "level=WARN # TRACE, DEBUG, INFO, WARN, ERROR, FATAL, NONE\n"
                              "\n# Console Logger\n"
                              "logger=console\n"
                              "logger.console.output=stderr # stdout or stderr\n"
                              "\n# File Logger\n"
                              "logger=file\n"
                              "logger.file.filename=" + logFile + "\n"
                              "logger.file.maxFileSize=2048 # 1-LONG_MAX [bytes] (1 MB if size <= 0)\n"
                              "logger.file.maxBackupFiles=44 # 0-255\n";
    EXPECT_EQ(SavedConfiguration(logger), saved);

    // A second logger loading the saved file reaches the same state, so saving again gives
    // identical text.
    LoggerStorage reloaded;
    EXPECT_EQ(reloaded.LoadConfigureFromFile(folder.File("logger.conf").c_str()), 1);
    EXPECT_EQ(reloaded.GetLevel(), TNC::LogLevel::WARN);
    EXPECT_EQ(SavedConfiguration(reloaded), saved);

    LoggerStorage fresh;
    EXPECT_EQ(Configure(fresh, "# nothing set\n"), "");
    // An empty configuration still lists every key, each output section commented out with its
    // default values.
    EXPECT_EQ(SavedConfiguration(fresh), "level=TRACE # TRACE, DEBUG, INFO, WARN, ERROR, FATAL, NONE\n"
                                         "\n# Console Logger\n"
                                         "#logger=console\n"
                                         "#logger.console.output=stdout # stdout or stderr\n"
                                         "\n# File Logger\n"
                                         "#logger=file\n"
                                         "#logger.file.filename=\n"
                                         "#logger.file.maxFileSize=4194304 # 1-LONG_MAX [bytes] (1 MB if size <= 0)\n"
                                         "#logger.file.maxBackupFiles=100 # 0-255\n");
}

TEST_F(LoggerStorageTest, ConfigurationLinesFollowTheirRules)
{
    struct Case {
        const char* name;
        std::string text;
        TNC::LogLevel level;
        const char* error;  // what goes to standard error
        const char* savedLine;
    };
    const Case cases[] = {
        {"NONE means INFO", "level=NONE\n", TNC::LogLevel::INFO, "", nullptr},
        {"names are case-sensitive", "level=error\n", TNC::LogLevel::INFO, "", nullptr},
        {"blanks around = make another key", "level = ERROR\n", TNC::LogLevel::TRACE, "", nullptr},
        {"a second = ends the value", "level=ERROR=x\n", TNC::LogLevel::ERROR, "", nullptr},
        {"no value", "level=\n=FATAL\nlevel\n", TNC::LogLevel::TRACE, "", nullptr},
        {"negative backups", "logger.file.maxBackupFiles=-3\n", TNC::LogLevel::TRACE,
         "ERROR: loggerconf: Invalid logger.file.maxBackupFiles: `-3`\n", "#logger.file.maxBackupFiles=0 #"},
        {"unknown console output", "logger.console.output=tty\n", TNC::LogLevel::TRACE,
         "ERROR: loggerconf: Invalid logger.console.output: `tty`\n", "#logger.console.output=stdout #"},
        {"lines are read in parts of 511", "#" + std::string(510, ' ') + "level=FATAL\n", TNC::LogLevel::FATAL, "",
         nullptr},
    };
    // Each case uses a new logger so no setting carries over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggerStorage logger;
        // In the long-line case, "#" plus 510 blanks fill the first 511-character part, so
        // "level=FATAL" is read as a line of its own and takes effect.
        EXPECT_EQ(Configure(logger, c.text), c.error);
        EXPECT_EQ(logger.GetLevel(), c.level);
        if (c.savedLine != nullptr) {
            // A rejected value is reported and its saved line stays commented out; the negative
            // backup count is stored as 0 and the unknown output as stdout.
            EXPECT_NE(SavedConfiguration(logger).find(c.savedLine), std::string::npos);
        }
    }
}

TEST_F(LoggerStorageTest, FailuresAreReportedByResults)
{
    LoggerStorage logger;
    // A null path gives 0.
    EXPECT_EQ(logger.LoadConfigureFromFile(nullptr), 0);
    std::string missing = folder.File("missing.conf");
    testing::internal::CaptureStderr();
    EXPECT_EQ(logger.LoadConfigureFromFile(missing.c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: loggerconf: Failed to open file: `" + missing + "`\n");
    logger.SaveConfigureToFile();  // no configuration path: nothing happens

    ASSERT_EQ(logger.InitFileLogger(folder.File("a.txt").c_str(), 0, 1), 1);
    EXPECT_EQ(logger.InitFileLogger(nullptr, 0, 1), 0);
    // A path of 261 characters is refused before any file is opened, and the file already open
    // stays in use.
    EXPECT_EQ(logger.InitFileLogger(("/" + std::string(260, 'x')).c_str(), 0, 1), 0);
    EXPECT_NE(logger.FileHandler(), nullptr) << "a refused path keeps the open file";
    // A folder cannot be opened as a file: the old file is closed and none is left open, so the
    // FATAL line below reaches no file.
    EXPECT_EQ(logger.InitFileLogger(folder.Path().c_str(), 0, 1), 0);
    EXPECT_EQ(logger.FileHandler(), nullptr) << "a path that cannot be opened leaves none open";
    logger.PrintLogA(TNC::LogLevel::FATAL, 1, nullptr, 0, "goes nowhere");

    // A configuration whose file logger cannot open gives InitFileLogger's 0.
    EXPECT_EQ(Configure(logger, "logger=file\nlogger.file.filename=" + folder.Path() + "\n", 0), "");
}

TEST_F(LoggerStorageTest, BackupNumbersFollowTheFileName)
{
    ExposedLogger logger;
    char name[64] = "untouched";
    logger.getBackupFileName(nullptr, 5, name, sizeof(name));
    EXPECT_STREQ(name, "untouched") << "no file name yet";
    std::string path = folder.File("app.log.txt");
    ASSERT_EQ(logger.InitFileLogger(path.c_str(), 0, 1), 1);
    std::vector<char> buffer(path.size() + 16);
    // The number is written as eight upper-case hex digits after an underscore, placed before the
    // name's first dot: app.log.txt with 0xAB becomes app_000000AB.log.txt.
    logger.getBackupFileName(nullptr, 0xAB, buffer.data(), buffer.size());
    EXPECT_EQ(std::string(buffer.data()), folder.File("app_000000AB.log.txt"));
    // With a 4-byte buffer the result is cut to 3 characters plus the terminator.
    logger.getBackupFileName(nullptr, 1, name, 4);
    EXPECT_EQ(std::string(name), path.substr(0, 3));
}
