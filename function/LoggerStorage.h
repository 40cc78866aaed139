// The application logger offered to hosts: levelled lines to a console stream and/or a log
// file, as text or HTML, with size-based rotation into time-stamped backups, and a key=value
// configuration file. Any thread may print; lines never interleave.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "foundation/TnString.h"
#include "win32/WinTypes.h"

namespace TNC {

// Scoped, so the names stay clear of the platform layer's region constants (ERROR ...) under
// `using namespace TNC`; a host's DEBUG macro is set aside while they are declared.
#pragma push_macro("DEBUG")
#undef DEBUG
enum class LogLevel : int32_t { TRACE = 0, DEBUG = 1, INFO = 2, WARN = 3, ERROR = 4, FATAL = 5 };
#pragma pop_macro("DEBUG")

class LoggerStorage {
public:
    LoggerStorage() = default;
    // Closes the log file; the console stream stays open.
    ~LoggerStorage();
    LoggerStorage(const LoggerStorage&) = delete;
    LoggerStorage& operator=(const LoggerStorage&) = delete;

    // Null means stdout; any stream but stdout or stderr is refused (0). 1 on success.
    int InitConsoleLogger(FILE* stream);
    // Opens path for appending, making its parent directory (one level) when missing. A suffix
    // "html" switches HTML on. maxFileSize below 1 means 4194304 bytes. 1 on success; 0 for a
    // null path or one over 260 characters, or when it cannot be opened (no log file is open
    // then).
    int InitFileLogger(const char* path, int32_t maxFileSize, unsigned char maxBackups);
    // Applies a configuration file and opens the file logger if it names one. 0 for a null or
    // empty path or an unreadable file; else 1, or InitFileLogger's result.
    int LoadConfigureFromFile(const char* path);
    // Writes the settings to the file last loaded; nothing when there is none.
    void SaveConfigureToFile();

    // One line at level: with header non-zero it starts with the level, local time, thread id
    // and, when given, the source; a null source leaves that out.
    void PrintLogA(LogLevel level, int header, const char* source, int line, const char* format, ...);
    // The wide format takes "%s" as UTF-16; the line is written as UTF-8.
    void PrintLogW(LogLevel level, int header, const char* source, int line, const char16_t* format, ...);

    int IsEnabled(LogLevel level) const { return level >= m_level.load(std::memory_order_relaxed) ? 1 : 0; }
    LogLevel GetLevel() const { return m_level.load(std::memory_order_relaxed); }
    // A level above FATAL writes nothing.
    void SetLevel(LogLevel level) { m_level.store(level, std::memory_order_relaxed); }
    void EnableOutputHtmlFormat(bool html);
    // Cut source paths to their last component.
    void ShowShortFileName(bool shortName);

    // The log file when open, else the console stream, else null.
    FILE* FileHandler() const;
    void LoggerFlush();

protected:
    // Applies one configuration line; 1 when it named a known key with a value.
    int parseLine(char* line);
    // Moves a full log file to a backup and opens a new one; 1 when a log file is open after.
    int rotateLogFiles();
    // Writes one formatted line to stream; the number of characters written, 0 for null.
    long vflog(FILE* stream, LogLevel level, const char* timeText, DWORD threadId, const char* source, int line,
               const char* message);
    // The name of backup number into buffer (size bytes): "<name>_0000000N.<suffix>".
    void getBackupFileName(const char* unused, unsigned char number, char* buffer, uint64_t size);

private:
    void PrintMessage(LogLevel level, int header, const char* source, int line, const char* message);
    int OpenLogFile();
    void PruneBackups();

    TnStringA m_configPath;
    int m_outputs = 0;  // 0x1 console, 0x2 file
    FILE* m_console = nullptr;
    FILE* m_file = nullptr;
    TnStringA m_fileName;
    TnStringA m_suffix;  // after the file name's first '.'
    int32_t m_maxFileSize = 0x400000;
    uint8_t m_maxBackups = 100;
    int32_t m_currentSize = -1;
    std::atomic<LogLevel> m_level{LogLevel::TRACE};
    bool m_shortFileName = true;
    bool m_html = false;
    mutable std::atomic<int> m_lock{0};
};

}  // namespace TNC
