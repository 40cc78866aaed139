/*
 * Formats levelled log lines and writes them to a console stream, a log file or both, as plain
 * text or HTML. PrintLogA and PrintLogW format the message and pass it to PrintMessage, which
 * stamps the time, takes m_lock, escapes for HTML when set, and hands each enabled output to
 * vflog. Writes to the file add to m_currentSize; before a header line, rotateLogFiles moves a
 * file that reached m_maxFileSize to a time-stamped backup, and PruneBackups trims the older ones.
 * LoadConfigureFromFile feeds each line to parseLine under the lock and then reopens the file
 * logger with the settings it read. All mutable settings are guarded by m_lock, except the level,
 * which is atomic and read without it.
 */
#include "function/LoggerStorage.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "foundation/GlobalScale.h"
#include "foundation/SpinLock.h"
#include "foundation/StringBuffer.h"
#include "foundation/UtilsFileSystem.h"
#include "foundation/UtilsString.h"
#include "win32/WinCodePage.h"
#include "win32/WinFileSystem.h"
#include "win32/WinRuntime.h"

namespace {

// Used when InitFileLogger receives a size below 1 (4194304 bytes).
const int32_t kDefaultMaxFileSize = 0x400000;
// Printed as six hex digits into an HTML colour style for header lines.
const unsigned kHeaderColour = 0xcacaca;

// Indexed by the enum's value, so the names must stay in the enum's order; any value outside
// TRACE..FATAL is named "TRACE".
const char* LevelName(TNC::LogLevel level)
{
    static const char* const kNames[] = {"TRACE", "DEBUG", "INFO", "WARN", "ERROR", "FATAL"};
    return level >= TNC::LogLevel::TRACE && level <= TNC::LogLevel::FATAL ? kNames[int(level)] : "TRACE";
}

// Printed as six hex digits into the HTML colour of the message paragraph; levels other than WARN,
// ERROR and FATAL share the default.
unsigned LevelColour(TNC::LogLevel level)
{
    switch (level) {
    case TNC::LogLevel::WARN: return 0xcccc00;
    case TNC::LogLevel::ERROR: return 0xe93d3d;
    case TNC::LogLevel::FATAL: return 0xff0000;
    default: return 0x429122;
    }
}

// Index of the last '/' or '\\', or -1 when there is none, so callers adding 1 land on the start
// of the last component (0 for a bare name).
int LastSeparator(const char* path)
{
    int last = -1;
    for (int i = 0; path[i] != 0; ++i)
        if (path[i] == '/' || path[i] == '\\')
            last = i;
    return last;
}

// The path without the first '.' of its last component and what follows it.
TnStringA WithoutSuffix(const TnStringA& path)
{
    // The search starts after the last separator, so a dot in a directory name is ignored:
    // "logs.d/app.log" gives "logs.d/app".
    const char* dot = std::strchr(path.c_str() + LastSeparator(path.c_str()) + 1, '.');
    return dot != nullptr ? TnStringA(path.c_str(), static_cast<int>(dot - path.c_str())) : path;
}

// Clears out first, so the buffer holds only the escaped text of this call.
void EscapeHtml(const char* text, BasicStringBufferA& out)
{
    out.clear();
    for (const char* p = text; *p != 0; ++p) {
        switch (*p) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        case '"': out.append("&quot;"); break;
        default: out.append(*p, 1); break;
        }
    }
}

struct LocalTime {
    struct tm fields;
    int32_t microseconds;
};

// Local calendar fields plus the microseconds the calendar fields cannot hold.
LocalTime Now()
{
    tnc_timeval now{};
    tnc_gettimeofday(&now, nullptr);
    LocalTime local{};
    int64_t seconds = now.tv_sec;
    tnc_localtime_r(&seconds, &local.fields);
    local.microseconds = now.tv_usec;
    return local;
}

// Leaves the position at the end; a failed seek or tell counts as an empty file, and sizes above
// INT32_MAX are clamped.
int32_t FileSize(FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    long size = std::ftell(file);
    return size < 0 ? 0 : size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}

// The zero test is needed because strchr finds the terminator itself when asked for 0.
bool IsBlank(char c) { return c != 0 && std::strchr(" \t\n\v\f\r", c) != nullptr; }

bool IsDigits(const char* p, int count)
{
    for (int i = 0; i < count; ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

// Whether name is "<base>_yyyy_mm_dd_hh_mm_ss.<suffix>", the name rotation gives a backup.
bool IsBackupName(const char* name, const char* base, const char* suffix)
{
    size_t baseLength = std::strlen(base);
    if (std::strncmp(name, base, baseLength) != 0 || name[baseLength] != '_')
        return false;
    const char* stamp = name + baseLength + 1;
    // Each 'd' must be one digit and every other position the '_' itself, so "app_2x..." or a
    // stamp one field short is rejected.
    static const char kShape[] = "dddd_dd_dd_dd_dd_dd";
    for (int i = 0; kShape[i] != 0; ++i)
        if (kShape[i] == 'd' ? !IsDigits(stamp + i, 1) : stamp[i] != '_')
            return false;
    // Steps past the 19 characters of the stamp (the array minus its terminator) to the '.' before
    // the suffix.
    const char* rest = stamp + sizeof(kShape) - 1;
    return rest[0] == '.' && std::strcmp(rest + 1, suffix) == 0;
}

}  // namespace

namespace TNC {

LoggerStorage::~LoggerStorage()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

int LoggerStorage::InitConsoleLogger(FILE* stream)
{
    if (stream == nullptr)
        stream = stdout;
    // Only the two standard streams are accepted, and SaveConfigureToFile can name only those two.
    if (stream != stdout && stream != stderr)
        return 0;
    SpinLockGuard guard(m_lock);
    m_outputs |= 0x1;
    m_console = stream;
    return 1;
}

int LoggerStorage::InitFileLogger(const char* path, int32_t maxFileSize, unsigned char maxBackups)
{
    // The directory and suffix are derived before the lock is taken; only one missing level of
    // directory is made.
    if (path == nullptr || std::strlen(path) > 260)
        return 0;
    TnStringShortA260 directory;
    UtilsString::GetFilePath(path, directory);
    if (!directory.is_empty() && !UtilsFileSystem::IsExistsA(directory.c_str()))
        UtilsFileSystem::MakeDirA(directory.c_str());
    TnStringShortA64 suffix;
    UtilsString::GetFileSuffixA(path, suffix, 1);

    SpinLockGuard guard(m_lock);
    m_suffix = suffix.c_str();
    if (_stricmp(suffix.c_str(), "html") == 0)
        m_html = true;
    // An open log file is closed first, so a failed open below leaves no log file, though bit 0x2
    // stays as it was.
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    FILE* file = nullptr;
    if (fopen_s(&file, path, "a") != 0)
        return 0;
    m_file = file;
    m_outputs |= 0x2;
    // Rotation is measured from the existing size, since the file is appended to rather than
    // truncated.
    m_currentSize = FileSize(file);
    m_fileName = path;
    m_maxFileSize = maxFileSize < 1 ? kDefaultMaxFileSize : maxFileSize;
    m_maxBackups = maxBackups;
    return 1;
}

int LoggerStorage::LoadConfigureFromFile(const char* path)
{
    if (path == nullptr || *path == 0)
        return 0;
    FILE* file = nullptr;
    if (fopen_s(&file, path, "r") != 0) {
        std::fprintf(stderr, "ERROR: loggerconf: Failed to open file: `%s`\n", path);
        return 0;
    }
    TnStringA fileName;
    int32_t maxFileSize;
    uint8_t maxBackups;
    bool fileLogger;
    {
        SpinLockGuard guard(m_lock);
        m_configPath = path;
        char line[512];
        // Lines longer than 511 characters arrive in pieces, each parsed as a line of its own.
        while (std::fgets(line, sizeof(line), file) != nullptr)
            parseLine(line);
        fileLogger = (m_outputs & 0x2) != 0;
        fileName = m_fileName;
        maxFileSize = m_maxFileSize;
        maxBackups = m_maxBackups;
    }
    std::fclose(file);
    return fileLogger ? InitFileLogger(fileName.c_str(), maxFileSize, maxBackups) : 1;
}

void LoggerStorage::SaveConfigureToFile()
{
    SpinLockGuard guard(m_lock);
    FILE* file = nullptr;
    if (m_configPath.is_empty() || fopen_s(&file, m_configPath.c_str(), "w") != 0)
        return;
    // A disabled output is still written, behind '#', so that removing the mark enables it.
    const char* console = (m_outputs & 0x1) ? "" : "#";
    const char* logFile = (m_outputs & 0x2) ? "" : "#";
    std::fprintf(file, "level=%s %s\n", LevelName(GetLevel()), "# TRACE, DEBUG, INFO, WARN, ERROR, FATAL, NONE");
    std::fprintf(file, "\n# Console Logger\n");
    std::fprintf(file, "%slogger=console\n", console);
    std::fprintf(file, "%slogger.console.output=%s # stdout or stderr\n", console, m_console == stderr ? "stderr" : "stdout");
    std::fprintf(file, "\n# File Logger\n");
    std::fprintf(file, "%slogger=file\n", logFile);
    std::fprintf(file, "%slogger.file.filename=%s\n", logFile, m_fileName.c_str());
    std::fprintf(file, "%slogger.file.maxFileSize=%d # 1-LONG_MAX [bytes] (1 MB if size <= 0)\n", logFile, m_maxFileSize);
    std::fprintf(file, "%slogger.file.maxBackupFiles=%d # 0-255\n", logFile, m_maxBackups);
    std::fclose(file);
}

void LoggerStorage::PrintLogA(LogLevel level, int header, const char* source, int line, const char* format, ...)
{
    // Cheap checks first: nothing is formatted when the level is off or no output stream is open.
    if (format == nullptr || !IsEnabled(level) || FileHandler() == nullptr)
        return;
    TnStringShort<char, 1024> message;
    va_list args;
    va_start(args, format);
    message.format_v(format, args);
    va_end(args);
    PrintMessage(level, header, source, line, message.c_str());
}

void LoggerStorage::PrintLogW(LogLevel level, int header, const char* source, int line, const char16_t* format, ...)
{
    if (format == nullptr || !IsEnabled(level) || FileHandler() == nullptr)
        return;
    TnStringShort<char16_t, 1024> wide;
    va_list args;
    va_start(args, format);
    wide.format_v(format, args);
    va_end(args);
    // The wide text is converted to narrow before PrintMessage, which works only on narrow
    // strings.
    TnStringShort<char, 1024> message(wide.c_str(), -1, CP_ACP);
    PrintMessage(level, header, source, line, message.c_str());
}

void LoggerStorage::PrintMessage(LogLevel level, int header, const char* source, int line, const char* message)
{
    // The time and the thread are taken before the lock, so a waiting line keeps its moment.
    char timeText[64] = "";
    if (header != 0) {
        LocalTime now = Now();
        const struct tm& t = now.fields;
        std::snprintf(timeText, sizeof(timeText), "%d-%02d-%02d %02d:%02d:%02d.%06d", t.tm_year + 1900, t.tm_mon + 1,
                      t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, now.microseconds);
    }
    DWORD threadId = GetCurrentThreadId();

    SpinLockGuard guard(m_lock);
    // Cutting happens under the lock because m_shortFileName may change on another thread;
    // "src/a/b.cpp" becomes "b.cpp".
    if (source != nullptr && m_shortFileName)
        source += LastSeparator(source) + 1;
    // The escaped copies live on this frame, so source and message stay valid until both outputs
    // are written.
    TnStringShortA260 escapedSource;
    TnStringShort<char, 1024> escapedMessage;
    if (m_html) {
        if (source != nullptr) {
            EscapeHtml(source, escapedSource);
            source = escapedSource.c_str();
        }
        EscapeHtml(message, escapedMessage);
        message = escapedMessage.c_str();
    }
    const char* time = header != 0 ? timeText : nullptr;
    if (m_outputs & 0x1)
        vflog(m_console, level, time, threadId, source, line, message);
    if (m_outputs & 0x2) {
        // Rotation is checked only for header lines, so a run of headerless lines always stays in
        // the same file as the line before it.
        if (header != 0)
            rotateLogFiles();
        // The counted characters keep m_currentSize in step with the file without asking the file
        // system per line.
        m_currentSize += static_cast<int32_t>(vflog(m_file, level, time, threadId, source, line, message));
    }
}

long LoggerStorage::vflog(FILE* stream, LogLevel level, const char* timeText, DWORD threadId, const char* source, int line,
                          const char* message)
{
    if (stream == nullptr)
        return 0;
    long written = 0;
    // A failed fprintf returns a negative count, which must not reduce the total.
    auto add = [&written](int n) {
        if (n > 0)
            written += n;
    };
    const char* name = LevelName(level);
    // %-6s pads the level to six columns, so "INFO" is written "[INFO  ]" and messages line up.
    if (m_html) {
        if (timeText != nullptr && source != nullptr)
            add(std::fprintf(stream, "<p style=\"color:#%06x\"><i>[%-6s] %s thread id:%u %s:%d </i></p>", kHeaderColour,
                             name, timeText, threadId, source, line));
        else if (timeText != nullptr)
            add(std::fprintf(stream, "<p style=\"color:#%06x\"><i>[%-6s] %s thread id:%u </i></p>", kHeaderColour, name,
                             timeText, threadId));
        add(std::fprintf(stream, "<p style=\"color:#%06x\">%s</p>\n\n", LevelColour(level), message));
    } else {
        if (timeText != nullptr && source != nullptr)
            add(std::fprintf(stream, "[%-6s] %s %u %s:%d: ", name, timeText, threadId, source, line));
        else if (timeText != nullptr)
            add(std::fprintf(stream, "[%-6s] %s %u ", name, timeText, threadId));
        add(std::fprintf(stream, "%s\n", message));
    }
    return written;
}

int LoggerStorage::OpenLogFile()
{
    FILE* file = nullptr;
    // Appending keeps lines already in the file; m_currentSize is then taken from the file's real
    // size.
    if (fopen_s(&file, m_fileName.c_str(), "a") != 0) {
        std::fprintf(stderr, "ERROR: logger: Failed to open file: `%s`\n", m_fileName.c_str());
        return 0;
    }
    m_file = file;
    m_currentSize = FileSize(file);
    return 1;
}

int LoggerStorage::rotateLogFiles()
{
    // Below the limit nothing moves; the result still reports whether a log file is open.
    if (m_currentSize < m_maxFileSize)
        return m_file != nullptr ? 1 : 0;
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    const struct tm t = Now().fields;
    // "logs/app.log" with suffix "log" becomes "logs/app_yyyy_mm_dd_hh_mm_ss.log", the shape
    // IsBackupName accepts.
    TnStringA backup = WithoutSuffix(m_fileName);
    backup.append_format("_%d_%02d_%02d_%02d_%02d_%02d.%s", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                         t.tm_min, t.tm_sec, m_suffix.c_str());
    // The move never replaces a backup made in the same second: the file then keeps its name
    // and is rotated at a later line.
    if (MoveFileA(m_fileName.c_str(), backup.c_str()))
        PruneBackups();
    // Reset before reopening; OpenLogFile then sets it from the reopened file, which is still full
    // when the move failed, so the next header line tries again.
    m_currentSize = 0;
    return OpenLogFile();
}

// Deletes the oldest backups of this log file beyond the maximum. Only names the rotation
// gives are looked at; their time stamps sort oldest first.
void LoggerStorage::PruneBackups()
{
    int separator = LastSeparator(m_fileName.c_str());
    FileTreeInfo folder;
    // With no separator the current directory is listed; a separator at index 0 ("/app.log") keeps
    // just "/" as the folder.
    folder.path = separator < 0 ? TnStringA(".") : TnStringA(m_fileName.c_str(), separator > 0 ? separator : 1);
    UtilsFileSystem::GetFiles(folder, nullptr, 0, 0);
    TnStringA base = WithoutSuffix(m_fileName);
    const char* baseName = base.c_str() + LastSeparator(base.c_str()) + 1;
    std::vector<const FileTreeInfo*> backups;
    for (const FileTreeInfo& file : folder.children)
        if (IsBackupName(file.name.c_str(), baseName, m_suffix.c_str()))
            backups.push_back(&file);
    // Written as i + max < count so the unsigned subtraction cannot wrap: 5 backups with a maximum
    // of 3 delete entries 0 and 1.
    for (size_t i = 0; i + m_maxBackups < backups.size(); ++i)
        DeleteFileA(backups[i]->path.c_str());
}

int LoggerStorage::parseLine(char* line)
{
    // Anything after '#' is dropped before trimming, so "level=WARN # note" yields "level=WARN".
    if (char* comment = std::strchr(line, '#'))
        *comment = 0;
    while (IsBlank(*line))
        ++line;
    char* end = line + std::strlen(line);
    while (end > line && IsBlank(end[-1]))
        *--end = 0;
    char* equals = std::strchr(line, '=');
    if (equals == nullptr)
        return 0;
    *equals = 0;
    const char* key = line;
    char* value = equals + 1;
    // The value ends at a second '=', so "a=b=c" sets a to "b".
    if (char* further = std::strchr(value, '='))
        *further = 0;
    if (*key == 0 || *value == 0)
        return 0;

    if (std::strcmp(key, "level") == 0) {
        // A value naming no level (a typo or lower case) sets INFO.
        LogLevel level = LogLevel::INFO;
        for (int i = int(LogLevel::TRACE); i <= int(LogLevel::FATAL); ++i)
            if (std::strcmp(value, LevelName(static_cast<LogLevel>(i))) == 0)
                level = static_cast<LogLevel>(i);
        SetLevel(level);
    } else if (std::strcmp(key, "logger") == 0) {
        if (std::strcmp(value, "console") == 0)
            m_outputs |= 0x1;
        else if (std::strcmp(value, "file") == 0)
            m_outputs |= 0x2;
    } else if (std::strcmp(key, "logger.format") == 0) {
        if (std::strcmp(value, "html") == 0 || std::strcmp(value, "txt") == 0)
            m_html = std::strcmp(value, "html") == 0;
    } else if (std::strcmp(key, "logger.console.output") == 0) {
        // An unknown name leaves no console stream, and vflog then writes nothing to the console.
        m_console = std::strcmp(value, "stdout") == 0 ? stdout : std::strcmp(value, "stderr") == 0 ? stderr : nullptr;
        if (m_console == nullptr)
            std::fprintf(stderr, "ERROR: loggerconf: Invalid logger.console.output: `%s`\n", value);
    } else if (std::strcmp(key, "logger.file.filename") == 0) {
        m_fileName = value;
    } else if (std::strcmp(key, "logger.file.maxFileSize") == 0) {
        long size = std::strtol(value, nullptr, 10);
        // Kept as read, even below 1; InitFileLogger turns such a size into the default when
        // LoadConfigureFromFile passes it on.
        m_maxFileSize = size > INT32_MAX ? INT32_MAX : size < INT32_MIN ? INT32_MIN : static_cast<int32_t>(size);
    } else if (std::strcmp(key, "logger.file.maxBackupFiles") == 0) {
        int count = std::atoi(value);
        if (count < 0)
            std::fprintf(stderr, "ERROR: loggerconf: Invalid logger.file.maxBackupFiles: `%s`\n", value);
        // Taken modulo 256 to fit the byte: 300 gives 44, and a negative count gives 0.
        m_maxBackups = static_cast<uint8_t>(count < 0 ? 0 : count % 256);
    } else {
        return 0;
    }
    return 1;
}

void LoggerStorage::getBackupFileName(const char*, unsigned char number, char* buffer, uint64_t size)
{
    SpinLockGuard guard(m_lock);
    if (m_fileName.is_empty() || buffer == nullptr || size == 0)
        return;
    // The number is written as eight hex digits: number 10 with "app.log" gives
    // "app_0000000A.log".
    std::snprintf(buffer, size, "%s_%08X.%s", WithoutSuffix(m_fileName).c_str(), number, m_suffix.c_str());
}

void LoggerStorage::EnableOutputHtmlFormat(bool html)
{
    SpinLockGuard guard(m_lock);
    m_html = html;
}

void LoggerStorage::ShowShortFileName(bool shortName)
{
    SpinLockGuard guard(m_lock);
    m_shortFileName = shortName;
}

FILE* LoggerStorage::FileHandler() const
{
    SpinLockGuard guard(m_lock);
    // The file is preferred, so a caller writing here bypasses the console whenever a log file is
    // open.
    return m_file != nullptr ? m_file : m_console;
}

void LoggerStorage::LoggerFlush()
{
    SpinLockGuard guard(m_lock);
    // Only the log file is flushed; the console stream is left to its own buffering.
    if (m_file != nullptr)
        std::fflush(m_file);
}

}  // namespace TNC
