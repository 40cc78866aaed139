/*
 * Finds, reads and guards the files a build names. Resolve tries a name beside the current file,
 * then as given, then in the start-up directory taken through a replaceable hook, and accepts only
 * paths that open as regular files. ReadFile loads a whole file with a trailing zero, and the
 * line-and-column helpers turn byte offsets into positions for log lines. FileScope keeps a
 * per-thread stack of file identities whose top CurrentFile reports; a file already on the stack,
 * or one past kMaxDepth, is not entered.
 */
#include "xmldesigner/LayoutFiles.h"

#include "function/DebugLoger.h"
#include "xmldesigner/BuildBudget.h"
#include "platform/UISystemStartUp.h"
#include "win32/WinFileSystem.h"
#include "win32/WinSystem.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace TNC {
namespace LayoutFiles {

namespace {

// The installed start-up record's directory, unless a test put another in.
const char* RecordDirectory()
{
    UISystemStartUp* record = GetUISystem();
    return record ? record->AppDir().c_str() : nullptr;
}

// Atomic so a hook installed on one thread is read whole by builds on others.
std::atomic<AppDirectoryHook> g_appDirectory{&RecordDirectory};

// The files being built on this thread, as real absolute paths.
thread_local std::vector<std::string> t_building;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// One '/' is added only when the directory lacks a trailing separator: "a" and "a/" with "b.xml"
// both give "a/b.xml"; an empty directory gives the name alone.
std::string Join(const std::string& directory, const char* name)
{
    std::string path = directory;
    if (!path.empty() && !IsSeparator(path.back()))
        path += '/';
    return path + name;
}

// Only regular files: opening a FIFO or a device for reading can wait forever.
bool IsRegularFile(const char* path)
{
    // A missing path also gives false, since its attributes are INVALID_FILE_ATTRIBUTES.
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool Opens(const std::string& path)
{
    if (!IsRegularFile(path.c_str()))
        return false;
    FILE* file = nullptr;
    if (fopen_s(&file, path.c_str(), "rb") != 0)
        return false;
    std::fclose(file);
    return true;
}

// Two spellings of one file compare equal when they differ only by the current directory,
// "." and ".." components and doubled separators.
std::string Normalised(const char* path)
{
    std::string full = path;
    // Relative paths are first made absolute from the current directory, so "b.xml" and "./b.xml"
    // fold to one text; if it cannot be read, the path is folded as given.
    if (!IsAbsolutePath(path)) {
        char current[1024] = {};
        if (GetCurrentDirectoryA(sizeof current, current) > 0)
            full = Join(current, path);
    }
    std::vector<std::string> parts;
    std::string part;
    // Runs one past the end so the last component is flushed like the others.
    for (size_t i = 0; i <= full.size(); ++i) {
        if (i < full.size() && !IsSeparator(full[i])) {
            part += full[i];
            continue;
        }
        // ".." drops the previous component and is ignored at the root; "." and the empty parts of
        // doubled separators vanish. "C:\x\..\y.xml" gives "/C:/y.xml": each result starts with
        // "/".
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    }
    std::string out;
    for (const std::string& p : parts)
        out += "/" + p;
    return out;
}

void Log(const char* format, const char* path)
{
    DebugLoger(__FILE__, __LINE__, "TNC::XmlBuilder", true).printA(format, path);
}

}  // namespace

void InstallAppDirectoryHook(AppDirectoryHook hook) { g_appDirectory.store(hook ? hook : &RecordDirectory); }

std::string DirectoryOf(const char* path)
{
    std::string text = path ? path : "";
    size_t last = text.find_last_of("/\\");
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

bool IsAbsolutePath(const char* path)
{
    if (!path || !*path)
        return false;
    // "C:\a" is absolute, "C:a" is not; path[2] is read only after path[1] was ':', so the index
    // stays inside the text.
    return IsSeparator(path[0]) || (path[1] == ':' && IsSeparator(path[2]));
}

std::string Resolve(const char* name, const char* directory)
{
    if (!name || !*name)
        return std::string();
    const bool relative = !IsAbsolutePath(name);
    if (relative && directory && *directory) {
        std::string beside = Join(directory, name);
        if (Opens(beside))
            return beside;
    }
    // A relative name here is taken against the process's current directory.
    if (Opens(name))
        return name;
    AppDirectoryHook hook = g_appDirectory.load();
    const char* start = hook ? hook() : nullptr;
    if (relative && start && *start) {
        std::string inStart = Join(start, name);
        if (Opens(inStart))
            return inStart;
    }
    return std::string();
}

bool ReadFile(const char* path, std::vector<char>& bytes)
{
    bytes.clear();
    FILE* file = nullptr;
    // Only an existing path that is not a regular file gets this message; a missing one fails the
    // open below and is logged as cannot open.
    if (path && *path && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES && !IsRegularFile(path)) {
        Log("%s is not a regular file; not read", path);
        return false;
    }
    if (!path || !*path || fopen_s(&file, path, "rb") != 0) {
        Log("cannot open %s", path ? path : "");
        return false;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    bool read = false;
    if (size > kMaxFileBytes) {
        Log("%s is larger than the 16 MiB a document file may be; not read", path);
    } else if (size >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
        // One byte more for the terminating zero: a 3-byte file gives a 4-byte vector with
        // bytes[3] == 0, so callers pass size() - 1 as the text length.
        bytes.resize(size_t(size) + 1);
        read = std::fread(bytes.data(), 1, size_t(size), file) == size_t(size);
        if (!read)
            Log("cannot read %s", path);
    }
    std::fclose(file);
    if (!read) {
        bytes.clear();
        return false;
    }
    bytes[size_t(size)] = 0;
    return true;
}

void LineColumnOf(const char* text, int offset, int& line, int& column)
{
    line = 1;
    column = 1;
    for (int i = 0; text && i < offset && text[i]; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;  // one per UTF-8 character
        }
    }
}

void LogParseError(const char* path, const char* text, int offset)
{
    DebugLoger logger(__FILE__, __LINE__, "TNC::XmlBuilder", true);
    const char* name = path && *path ? path : "text";
    if (offset < 0) {
        logger.printA("%s is not a document that can be read (not XML, empty, or nested too deeply)", name);
        return;
    }
    int line = 0, column = 0;
    LineColumnOf(text, offset, line, column);
    logger.printA("%s: XML error at line %d, column %d", name, line, column);
}

// The file's real path, symbolic links resolved: a file reached again through a linked folder is
// the same file (else each pass through the link would build it anew, k^16 times in all). A path
// that does not resolve keeps its folded spelling.
static std::string IdentityOf(const char* path)
{
    std::error_code error;
    // When canonical fails, the folded spelling itself is the identity, so the same text still
    // matches the same key.
    std::filesystem::path real = std::filesystem::canonical(std::filesystem::u8path(Normalised(path)), error);
    return error ? Normalised(path) : real.u8string();
}

const char* CurrentFile() { return t_building.empty() ? "text" : t_building.back().c_str(); }

int LineOfWord(const char* path, const char* word)
{
    std::vector<char> bytes;
    // 0 outside a file build and once the budget is gone, so a stopped build reads no more files
    // for its log lines.
    if (!path || !word || !*word || t_building.empty() || BuildBudget::Exhausted())
        return 0;
    // Read like any file of the build, so a file full of such values costs what reading it does.
    if (!ReadFile(path, bytes) || !BuildBudget::Spend(1 + (long long)(bytes.size() >> 10)))
        return 0;
    // A 5,000-byte file gives a 5,001-byte vector, 5001 >> 10 = 4, so 5 units. The match is the
    // first place the text stands anywhere in the file.
    const char* found = std::strstr(bytes.data(), word);
    if (!found)
        return 0;
    int line = 0, column = 0;
    LineColumnOf(bytes.data(), int(found - bytes.data()), line, column);
    return line;
}

void LogValueOutOfRange(const char* function, const char* attribute, const char* value, const char* outcome)
{
    const char* file = CurrentFile();
    const int line = LineOfWord(file, value);
    DebugLoger(__FILE__, __LINE__, function, true)
        .printA("%s, line %d: %s=\"%s\" is out of range; %s", file, line, attribute, value, outcome);
}

FileScope::FileScope(const char* path)
{
    std::string key = IdentityOf(path ? path : "");
    // Depth is checked before the cycle: at 16 files deep the 17th is refused even when new. A
    // refused scope keeps m_entered false, so its destructor pops nothing.
    if (int(t_building.size()) >= kMaxDepth) {
        Log("%s: files nested more than 16 deep; not built", path);
        return;
    }
    for (const std::string& open : t_building) {
        if (open == key) {
            Log("%s is already being built (it includes itself); not built again", path);
            return;
        }
    }
    t_building.push_back(key);
    m_entered = true;
}

FileScope::~FileScope()
{
    // Scopes end in reverse order of creation, so the top entry is this scope's own.
    if (m_entered)
        t_building.pop_back();
}

}  // namespace LayoutFiles
}  // namespace TNC
