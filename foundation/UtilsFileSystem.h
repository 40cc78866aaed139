// Files, directories, monitors and the common dialogs over the platform layer, for UTF-8 paths.
#pragma once

#include <vector>

#include "foundation/StringBuffer.h"
#include "foundation/TnString.h"
#include "win32/WinTypes.h"

// One entry of a directory listing. The caller fills the root's path; listings append to
// children.
struct FileTreeInfo {
    TnStringA name;
    TnStringA path;  // the parent's path, "/", the name
    int directory = 0;
    std::vector<FileTreeInfo> children;
};

enum OpenFileModel {
    OpenFileOne = 1,
    OpenFileOverwrite = 2,  // one file, asking before an existing one is replaced
    OpenFileMultiple = 4,
    OpenFolder = 8,
};

// A fixed type: a caller's value out of range is refused, not undefined.
enum DirectoryType : int {
    DirectoryExecutable = 0,
    DirectoryDesktop = 1,
};

namespace UtilsFileSystem {

// 1 when the path exists, else 0.
int IsExistsA(const char* path);
int IsExistsW(const char16_t* path);
inline int IsExists(const char* path) { return IsExistsA(path); }
// One level; 1 when the directory was made (an existing one fails), else 0.
int MakeDirA(const char* path);
int MakeDirW(const char16_t* path);
inline int MakeDir(const char* path) { return MakeDirA(path); }

// Lists the directories below tree.path in name order. depth 0 lists one level, a positive
// depth that many more, a negative one all. nested 0 gives one flat list in which a
// directory's subdirectories come before it; otherwise each node holds its own. A link back to a
// directory that is being listed is listed without its content.
void GetDirectorys(FileTreeInfo& tree, int depth, int nested);
// Lists the files whose suffix (from the last '.', the point included) equals suffix exactly;
// a null or empty suffix keeps every file. Directories are kept only when they hold a match.
void GetFiles(FileTreeInfo& tree, const char* suffix, int depth, int nested);

// The monitor's horizontal DPI / 96; 1.0 for a null monitor or when it cannot be read.
float GetMonitorDpiScale(HMONITOR monitor);
// The scale of the monitor nearest to the cursor.
float GetCursorMonitorDpiScale();
// The monitor's size in millimetres; 1 on success, else 0.
int GetMonitorPhysicalSize(HMONITOR monitor, SIZE* out);
// Pixels per inch along the diagonal of the monitor nearest to the cursor; 0 when the monitor
// reports no physical size.
unsigned int GetMonitorPPI();
void Win32EnableDpiAwareness();

// Shows the dialog of mode. filters holds "text\npattern\n..." pairs. Modes 1, 2 and 8 write
// the chosen path to out, mode 4 adds each chosen file to outList; a cancelled dialog writes
// nothing.
void GetOpenPath(OpenFileModel mode, const char* title, const char* filters, const char* initialDir,
                 BasicStringBufferA* out, std::vector<TnStringA>* outList);

// The executable's directory or the desktop directory; empty for any other type.
TnStringA GetSystemDir(DirectoryType type);

}  // namespace UtilsFileSystem

// The text and a line feed to the debugger output; a null text writes nothing.
void PrintfToOutputA(const char* text);
void PrintfToOutputW(const char16_t* text);
