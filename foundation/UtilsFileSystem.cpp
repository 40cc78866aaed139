/*
 * Wraps the run-time directory search, the shell's file and folder dialogs, and the monitor
 * queries behind UtilsFileSystem. ListDirectories and ListFiles recurse through ForEachEntry and
 * share one WalkChain per call, so a directory already on the current branch is not entered again.
 * Nodes go either into each parent's children or into one flat list. The folder dialog keeps its
 * last choice in g_folder for the next preselection. The monitor helpers return 1.0 or 0 when a
 * monitor or its data is unavailable.
 */
#include "foundation/UtilsFileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/UtilsString.h"
#include "win32/Win32.h"

// The ANSI code page is UTF-8 here, so paths reach the run-time functions unconverted.

namespace {

bool EndsWithSeparator(const TnStringA& path)
{
    int n = path.length();
    return n > 0 && (path[n - 1] == '/' || path[n - 1] == '\\');
}

TnStringA JoinPath(const TnStringA& directory, const char* name)
{
    // "C:/a" and "C:/a/" both give "C:/a/b".
    return EndsWithSeparator(directory) ? directory + name : directory + "/" + name;
}

// Calls visit for every entry of directory but "." and "..", in name order.
template <typename Visit>
void ForEachEntry(const TnStringA& directory, Visit visit)
{
    _finddata64i32_t data;
    // A handle of -1 means the directory could not be searched; only a real handle is closed.
    intptr_t handle = _findfirst64i32(JoinPath(directory, "*").c_str(), &data);
    if (handle == -1)
        return;
    do {
        if (std::strcmp(data.name, ".") != 0 && std::strcmp(data.name, "..") != 0)
            visit(data);
    } while (_findnext64i32(handle, &data) == 0);
    _findclose(handle);
}

FileTreeInfo MakeNode(const TnStringA& directory, const char* name, int isDirectory)
{
    FileTreeInfo node;
    node.name = name;
    node.path = JoinPath(directory, name);
    node.directory = isDirectory;
    return node;
}

// A negative depth means no limit. Otherwise it counts down, and a directory reached at 0 is
// listed but not entered, so depth 1 lists two levels.
int NextDepth(int depth) { return depth < 0 ? -1 : depth - 1; }

// The directories being listed, from the root down, by their real paths: a link leading back to
// one of them is listed but not entered, or the listing would go round for ever.
class WalkChain {
public:
    // False when the directory is already on the way down (or cannot be resolved).
    bool Enter(const TnStringA& directory)
    {
        std::error_code error;
        // canonical resolves links and relative parts, so two routes to one directory compare
        // equal.
        std::filesystem::path real = std::filesystem::canonical(std::filesystem::u8path(directory.c_str()), error);
        if (error || std::find(chain.begin(), chain.end(), real) != chain.end())
            return false;
        chain.push_back(std::move(real));
        return true;
    }
    // Popping on the way up means only ancestors block entry, so a sibling branch may still reach
    // the same directory.
    void Leave() { chain.pop_back(); }

private:
    std::vector<std::filesystem::path> chain;
};

void ListDirectories(const TnStringA& directory, std::vector<FileTreeInfo>& out, int depth, int nested, WalkChain& walk)
{
    if (!walk.Enter(directory))
        return;
    ForEachEntry(directory, [&](const _finddata64i32_t& data) {
        if (!(data.attrib & _A_SUBDIR))
            return;
        FileTreeInfo node = MakeNode(directory, data.name, 1);
        // node.path is used before node is moved. In the flat form, descendants are pushed ahead
        // of their directory.
        if (depth != 0)
            ListDirectories(node.path, nested ? node.children : out, NextDepth(depth), nested, walk);
        out.push_back(std::move(node));
    });
    walk.Leave();
}

bool HasSuffix(const char* name, const char* suffix)
{
    // The suffix is compared case-sensitively with the text from the last dot, dot included:
    // ".txt" matches "a.b.txt", and "txt" matches nothing.
    if (suffix == nullptr || *suffix == 0)
        return true;
    const char* dot = std::strrchr(name, '.');
    return dot != nullptr && std::strcmp(dot, suffix) == 0;
}

void ListFiles(const TnStringA& directory, std::vector<FileTreeInfo>& out, const char* suffix, int depth, int nested,
               WalkChain& walk)
{
    if (!walk.Enter(directory))
        return;
    ForEachEntry(directory, [&](const _finddata64i32_t& data) {
        bool isDirectory = (data.attrib & _A_SUBDIR) != 0;
        if (!isDirectory && !HasSuffix(data.name, suffix))
            return;
        FileTreeInfo node = MakeNode(directory, data.name, isDirectory ? 1 : 0);
        if (isDirectory) {
            if (depth != 0)
                ListFiles(node.path, nested ? node.children : out, suffix, NextDepth(depth), nested, walk);
            // A directory is kept only when it gained children. In the flat form its children go
            // to out, so the directory itself is never listed; at depth 0 no directory is listed
            // either.
            if (node.children.empty())
                return;
        }
        out.push_back(std::move(node));
    });
    walk.Leave();
}

// The dialog's filter list: each display text and pattern followed by a zero, one more zero
// at the end.
std::string FilterList(const char* filters)
{
    std::string list;
    std::vector<std::string> parts = UtilsString::SplitWithCharA(filters, "\n");
    // Pieces pair up as text and pattern, and an odd last piece is dropped. "Text\n*.txt" gives
    // "Text\0*.txt\0" plus the closing zero.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        list += parts[i];
        list += '\0';
        list += parts[i + 1];
        list += '\0';
    }
    if (list.empty())
        list.assign("All Files(*.*)\0*.*\0", 19);
    list += '\0';
    return list;
}

// The folder chosen last, preselected the next time the folder dialog opens.
char g_folder[MAX_PATH];

int BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data)
{
    // TRUE marks data as a path string: g_folder, passed through lParam.
    if (message == BFFM_INITIALIZED)
        SendMessageA(window, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

void BrowseForFolder(const char* title, BasicStringBufferA* out)
{
    BROWSEINFOA info{};
    info.pszDisplayName = g_folder;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_NEWDIALOGSTYLE;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(g_folder);
    LPITEMIDLIST list = SHBrowseForFolderA(&info);
    if (list == nullptr)
        return;
    // The path stays in g_folder for the next call; the item list is freed whether or not a path
    // was found.
    if (SHGetPathFromIDListA(list, g_folder) && out != nullptr)
        out->init(g_folder);
    CoTaskMemFree(list);
}

// The multiple-selection result is the folder, then each name after its own zero; a single
// choice is one path whose name starts after its last separator.
void AddChosenFiles(const char* result, WORD nameOffset, std::vector<TnStringA>& outList)
{
    // nameOffset - 1 ends the directory before the zero ahead of the first name. Example:
    // "C:\d\0a.txt\0b.txt\0\0" with offset 5 gives "C:\d" and two entries, and the loop stops at
    // the empty name.
    TnStringA directory(result, nameOffset > 0 ? nameOffset - 1 : 0);
    directory += "//";
    for (const char* name = result + nameOffset; *name != 0; name += std::strlen(name) + 1)
        outList.push_back(directory + name);
}

HMONITOR CursorMonitor()
{
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    return MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST);
}

}  // namespace

int UtilsFileSystem::IsExistsA(const char* path) { return path != nullptr && _access(path, 0) == 0 ? 1 : 0; }

int UtilsFileSystem::IsExistsW(const char16_t* path) { return path != nullptr && _waccess(path, 0) == 0 ? 1 : 0; }

int UtilsFileSystem::MakeDirA(const char* path) { return path != nullptr && _mkdir(path) == 0 ? 1 : 0; }

int UtilsFileSystem::MakeDirW(const char16_t* path) { return path != nullptr && _wmkdir(path) == 0 ? 1 : 0; }

void UtilsFileSystem::GetDirectorys(FileTreeInfo& tree, int depth, int nested)
{
    WalkChain walk;
    // Nodes are appended to tree.children without clearing it.
    if (!tree.path.is_empty())
        ListDirectories(tree.path, tree.children, depth, nested, walk);
}

void UtilsFileSystem::GetFiles(FileTreeInfo& tree, const char* suffix, int depth, int nested)
{
    WalkChain walk;
    if (!tree.path.is_empty())
        ListFiles(tree.path, tree.children, suffix, depth, nested, walk);
}

float UtilsFileSystem::GetMonitorDpiScale(HMONITOR monitor)
{
    UINT dpiX = 0, dpiY = 0;
    // Only the horizontal dpi is used, so 144 gives 1.5.
    if (monitor == nullptr || GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY) != S_OK)
        return 1.0f;
    return static_cast<float>(dpiX / 96.0);
}

float UtilsFileSystem::GetCursorMonitorDpiScale() { return GetMonitorDpiScale(CursorMonitor()); }

int UtilsFileSystem::GetMonitorPhysicalSize(HMONITOR monitor, SIZE* out)
{
    if (monitor == nullptr || out == nullptr)
        return 0;
    MONITORINFOEXA info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoA(monitor, &info))
        return 0;
    // HORZSIZE and VERTSIZE give the monitor's size in millimetres.
    HDC dc = CreateDCA(info.szDevice, info.szDevice, nullptr, nullptr);
    if (dc == nullptr)
        return 0;
    out->cx = GetDeviceCaps(dc, HORZSIZE);
    out->cy = GetDeviceCaps(dc, VERTSIZE);
    DeleteDC(dc);
    return 1;
}

unsigned int UtilsFileSystem::GetMonitorPPI()
{
    HMONITOR monitor = CursorMonitor();
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    SIZE millimetres{0, 0};
    if (!GetMonitorInfoA(monitor, &info) || !GetMonitorPhysicalSize(monitor, &millimetres))
        return 0;
    // Divides diagonal pixels by diagonal inches. Example: 1920x1080 on 527x296 mm gives 2202.9 /
    // 23.8, truncated to 92. A zero reported size gives 0.
    double inches = std::hypot(millimetres.cx, millimetres.cy) / 25.4;
    if (inches <= 0)
        return 0;
    double pixels = std::hypot(info.rcMonitor.right - info.rcMonitor.left, info.rcMonitor.bottom - info.rcMonitor.top);
    return static_cast<unsigned int>(pixels / inches);
}

void UtilsFileSystem::Win32EnableDpiAwareness() { SetProcessDpiAwareness(PROCESS_PER_MONITOR_DPI_AWARE); }

void UtilsFileSystem::GetOpenPath(OpenFileModel mode, const char* title, const char* filters, const char* initialDir,
                                  BasicStringBufferA* out, std::vector<TnStringA>* outList)
{
    if (out == nullptr && outList == nullptr)
        return;
    // The folder dialog ignores filters and initialDir and fills only out.
    if (mode == OpenFolder) {
        BrowseForFolder(title, out);
        return;
    }
    DWORD flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    // Any mode but the four named returns without a dialog.
    if (mode == OpenFileOverwrite)
        flags |= OFN_OVERWRITEPROMPT;
    else if (mode == OpenFileMultiple)
        flags |= OFN_ALLOWMULTISELECT;
    else if (mode != OpenFileOne)
        return;
    std::string filterList = FilterList(filters);
    // Multiple selection needs room for the folder and many names.
    std::vector<char> result(mode == OpenFileMultiple ? 20800 : MAX_PATH, 0);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.lpstrFilter = filterList.c_str();
    dialog.lpstrFile = result.data();
    dialog.nMaxFile = static_cast<DWORD>(result.size());
    dialog.lpstrInitialDir = initialDir;
    dialog.lpstrTitle = title;
    dialog.Flags = flags;
    // Cancel or failure leaves out and outList untouched.
    if (!GetOpenFileNameA(&dialog))
        return;
    if (mode != OpenFileMultiple) {
        if (out != nullptr)
            out->init(result.data());
    } else if (outList != nullptr) {
        AddChosenFiles(result.data(), dialog.nFileOffset, *outList);
    }
}

TnStringA UtilsFileSystem::GetSystemDir(DirectoryType type)
{
    char path[4096] = {0};
    if (type == DirectoryExecutable) {
        DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
        // n equal to the buffer size means the path was truncated.
        if (n == 0 || n == sizeof(path))
            return TnStringA();
        TnStringShortA260 directory;
        UtilsString::GetFilePath(path, directory);
        return TnStringA(directory.c_str());
    }
    // Any other type, or a failed lookup, gives an empty string.
    if (type == DirectoryDesktop && SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE))
        return TnStringA(path);
    return TnStringA();
}

// Null is ignored; the newline keeps each message on its own line.
void PrintfToOutputA(const char* text)
{
    if (text != nullptr)
        OutputDebugStringA((TnStringA(text) + "\n").c_str());
}

void PrintfToOutputW(const char16_t* text)
{
    if (text != nullptr)
        OutputDebugStringW((TnStringW(text) + u"\n").c_str());
}
