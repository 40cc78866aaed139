// Finding and reading the files that layout and resource documents name ("include", "uifile",
// "popwindow", "url", "LangFile", "GlobalStyleFile", images, "datafile"), and the guard that
// stops a file from being built inside itself.
#pragma once

#include <string>
#include <vector>

namespace TNC {
namespace LayoutFiles {

// Files read here are refused above this size.
constexpr long kMaxFileBytes = 16L << 20;
// Files being built inside one another (includes, "uifile", "popwindow") at most.
constexpr int kMaxDepth = 16;

// The directory the toolkit started in: by default the installed start-up record's (none
// without a record); null or an empty text when there is none. Null restores the default.
using AppDirectoryHook = const char* (*)();
void InstallAppDirectoryHook(AppDirectoryHook hook);

// The directory part of a path with its separator ("a/b/c.xml" gives "a/b/"); empty when none.
std::string DirectoryOf(const char* path);
bool IsAbsolutePath(const char* path);

// The first of these that opens as a file: the name in directory (when it is relative and
// directory is not empty), the name as given, the name in the start-up directory. Empty when
// none opens.
std::string Resolve(const char* name, const char* directory);

// The whole file and a terminating zero (not counted in the size); false for a missing,
// unreadable or oversized file. Failures are logged with the path.
bool ReadFile(const char* path, std::vector<char>& bytes);

// Line and column (both from 1) of a byte offset into text.
void LineColumnOf(const char* text, int offset, int& line, int& column);
// Logs a document that did not parse: the file (or "text"), and the line and column when the
// parser told the offset.
void LogParseError(const char* path, const char* text, int offset);

// The innermost file being built on this thread (absolute), or "text" for a document given as
// text.
const char* CurrentFile();
// The line (from 1) where word first appears in the file; 0 when it cannot be told.
int LineOfWord(const char* path, const char* word);
// Logs a value a document gave that is out of range: the current file, the line where the value
// stands, the attribute, the value and what was done instead.
void LogValueOutOfRange(const char* function, const char* attribute, const char* value, const char* outcome);

// Puts a file on this thread's stack of files being built for as long as it lives. A file
// already on the stack, or a stack kMaxDepth deep, is not entered (one log line).
class FileScope {
public:
    explicit FileScope(const char* path);
    ~FileScope();
    FileScope(const FileScope&) = delete;
    FileScope& operator=(const FileScope&) = delete;
    bool Entered() const { return m_entered; }

private:
    bool m_entered = false;
};

}  // namespace LayoutFiles
}  // namespace TNC
