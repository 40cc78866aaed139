/*
 * Stands in for common dialogs, shell folders and the tray where no desktop shell exists. Tests
 * queue answers per dialog kind; each dialog call records its request as the last one and takes
 * the oldest queued answer, an empty or missing one meaning cancel, then writes the result into
 * the caller's structure in the Windows layout. Tray icons live in a locked list keyed by window
 * and id; each successful change notifies the display back end, and injected clicks post the
 * icon's callback message.
 */
#include "win32/WinShell.h"

#include "win32/WinBackend.h"
#include "win32/WinMessage.h"
#include "win32/WinResource.h"
#include "win32/WinWindow.h"
#include "win32/WinShellTest.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex g_dialogMutex;
// One entry per expected dialog, taken oldest first; an empty list of paths cancels.
std::deque<std::vector<std::string>> g_openAnswers;
std::deque<std::string> g_folderAnswers;  // an empty answer cancels
std::deque<std::vector<COLORREF>> g_colorAnswers;  // likewise
std::deque<std::vector<LOGFONTA>> g_fontAnswers;
// Overwritten by every dialog call, answered or cancelled.
Win32Test::DialogRequest g_lastRequest;

// Records what a dialog was asked and takes its scripted answer; an empty answer cancels.
template <typename Answer>
Answer TakeAnswer(const Win32Test::DialogRequest& request, std::deque<Answer>& answers)
{
    std::lock_guard<std::mutex> lock(g_dialogMutex);
    g_lastRequest = request;
    // With nothing queued, the empty value returned is read by each caller as cancel.
    if (answers.empty())
        return Answer();
    Answer answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

std::string Text(LPCSTR text) { return text != nullptr ? text : ""; }

// Offset of the name after the last "/" or "\".
size_t NameOffset(const std::string& path)
{
    // "/home/a/b.txt" gives 8, the offset of "b.txt"; a path with no separator gives 0.
    size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}

std::string FilterList(LPCSTR filter)
{
    std::string list;
    // The filter is zero-terminated strings ended by an empty one; each is kept with its zero and
    // the empty one dropped, so "Text\0*.txt\0\0" becomes "Text\0*.txt\0".
    for (const char* part = filter; part != nullptr && *part != '\0'; part += std::strlen(part) + 1)
        list.append(part).push_back('\0');
    return list;
}

// The dialog's buffer text for the chosen paths, less the closing zero, and the offsets
// Windows reports in it.
std::string ResultText(const std::vector<std::string>& paths, bool multiple, WORD* nameOffset, WORD* extension)
{
    const std::string& first = paths[0];
    if (!multiple || paths.size() == 1) {
        size_t offset = NameOffset(first);
        // "/tmp/x.txt" gives nameOffset 5 and extension 7, just past the point; in "/tmp/a.b/c"
        // the point lies in the folder, so extension is the length 10, the closing zero.
        size_t point = first.rfind('.');
        *nameOffset = static_cast<WORD>(offset);
        *extension = static_cast<WORD>(point != std::string::npos && point >= offset ? point + 1 : first.size());
        // A multiple selection is a list even with one file: its name gets a zero of its own.
        return multiple ? first + '\0' : first;
    }
    // The folder without its last separator, unless that separator is the root.
    size_t offset = NameOffset(first);
    // "/tmp/a" and "/tmp/b" give "/tmp", a zero, then "a", zero, "b", zero, with nameOffset 5. The
    // folder comes from the first path alone.
    std::string text = first.substr(0, offset > 1 ? offset - 1 : offset);
    text.push_back('\0');
    *nameOffset = static_cast<WORD>(text.size());
    *extension = 0;
    for (const std::string& path : paths)
        text.append(path, NameOffset(path), std::string::npos).push_back('\0');
    return text;
}

std::string HomeDirectory()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

// XDG_DESKTOP_DIR="$HOME/Desktop" or an absolute path, from user-dirs.dirs.
std::string DesktopDirectory()
{
    std::string home = HomeDirectory();
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string config = configHome != nullptr && *configHome == '/' ? configHome : home + "/.config";
    std::ifstream dirs(config + "/user-dirs.dirs");
    const std::string key = "XDG_DESKTOP_DIR=";
    std::string line;
    // A missing file reads no lines and ends at ~/Desktop; only lines starting with the key count,
    // and a value neither under $HOME nor absolute is skipped so a later line may match.
    while (std::getline(dirs, line)) {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0)
            return home + value.substr(5);
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return home + "/Desktop";
}

}  // namespace

void Win32Test::ScriptOpenFileName(const std::vector<std::string>& paths)
{
    std::lock_guard<std::mutex> lock(g_dialogMutex);
    g_openAnswers.push_back(paths);
}

void Win32Test::ScriptBrowseForFolder(const char* path)
{
    std::lock_guard<std::mutex> lock(g_dialogMutex);
    // A null path is queued as empty, which cancels the dialog that takes it.
    g_folderAnswers.push_back(Text(path));
}

Win32Test::DialogRequest Win32Test::LastDialogRequest()
{
    std::lock_guard<std::mutex> lock(g_dialogMutex);
    return g_lastRequest;
}

BOOL GetOpenFileNameA(LPOPENFILENAMEA dialog)
{
    if (dialog == nullptr || dialog->lStructSize != sizeof(OPENFILENAMEA) || dialog->lpstrFile == nullptr)
        return FALSE;
    Win32Test::DialogRequest request;
    request.title = Text(dialog->lpstrTitle);
    request.initialDir = Text(dialog->lpstrInitialDir);
    request.filter = FilterList(dialog->lpstrFilter);
    request.flags = dialog->Flags;
    request.bufferSize = dialog->nMaxFile;
    // The request is recorded before the answer is taken, so a cancelled dialog is still seen
    // through LastDialogRequest.
    std::vector<std::string> paths = TakeAnswer(request, g_openAnswers);
    if (paths.empty())
        return FALSE;
    WORD nameOffset = 0, extension = 0;
    std::string text = ResultText(paths, (dialog->Flags & OFN_ALLOWMULTISELECT) != 0, &nameOffset, &extension);
    // A list's text holds each name's zero already: one more zero closes either form.
    size_t needed = text.size() + 1;
    // For "/tmp/x.txt" needed is 11. Past 0xFFFF the WORD offsets no longer fit, so that fails
    // too; the first two bytes then hold the needed size, capped at 0xFFFF, when the buffer has
    // room for them.
    if (needed > dialog->nMaxFile || needed > 0xFFFF) {
        if (dialog->nMaxFile >= 2) {
            WORD size = static_cast<WORD>(needed > 0xFFFF ? 0xFFFF : needed);
            std::memcpy(dialog->lpstrFile, &size, sizeof(size));
        }
        return FALSE;
    }
    std::memcpy(dialog->lpstrFile, text.c_str(), needed);
    dialog->nFileOffset = nameOffset;
    dialog->nFileExtension = extension;
    if (dialog->lpstrFileTitle != nullptr && dialog->nMaxFileTitle > 0) {
        // The title runs from the first name to its zero, so a multiple selection gives the first
        // file's name, cut to nMaxFileTitle - 1 bytes.
        std::string title = text.substr(nameOffset, std::strlen(text.c_str() + nameOffset));
        title.resize(std::min<size_t>(title.size(), dialog->nMaxFileTitle - 1));
        std::strcpy(dialog->lpstrFileTitle, title.c_str());
    }
    return TRUE;
}

LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA info)
{
    if (info == nullptr)
        return nullptr;
    Win32Test::DialogRequest request;
    request.title = Text(info->lpszTitle);
    request.flags = info->ulFlags;
    request.data = info->lParam;
    std::string path = TakeAnswer(request, g_folderAnswers);
    if (path.empty())
        return nullptr;
    if (info->pszDisplayName != nullptr) {
        // Only the last path component, cut to MAX_PATH - 1 bytes so it fits the caller's buffer
        // with its zero.
        std::string name = path.substr(NameOffset(path)).substr(0, MAX_PATH - 1);
        std::strcpy(info->pszDisplayName, name.c_str());
    }
    // The item list is a heap copy of the path with its zero, which SHGetPathFromIDListA reads
    // back and CoTaskMemFree releases; null when allocation fails.
    char* list = static_cast<char*>(std::malloc(path.size() + 1));
    if (list != nullptr)
        std::memcpy(list, path.c_str(), path.size() + 1);
    return reinterpret_cast<LPITEMIDLIST>(list);
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path)
{
    const char* text = reinterpret_cast<const char*>(list);
    if (text == nullptr || path == nullptr || std::strlen(text) >= MAX_PATH)
        return FALSE;
    std::strcpy(path, text);
    return TRUE;
}

void CoTaskMemFree(LPVOID block) { std::free(block); }

BOOL SHGetSpecialFolderPathA(HWND, LPSTR path, int csidl, BOOL create)
{
    if (path == nullptr || (csidl != CSIDL_DESKTOP && csidl != CSIDL_DESKTOPDIRECTORY))
        return FALSE;
    std::string desktop = DesktopDirectory();
    if (desktop.size() >= MAX_PATH)
        return FALSE;
    struct stat st;
    // With create set, mkdir runs only when stat cannot find the path, making that one folder with
    // mode 0755.
    if (create && stat(desktop.c_str(), &st) != 0 && mkdir(desktop.c_str(), 0755) != 0)
        return FALSE;
    std::strcpy(path, desktop.c_str());
    return TRUE;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR path, DWORD size)
{
    if ((module != nullptr && module != GetModuleHandleA(nullptr)) || path == nullptr || size == 0)
        return 0;
    char target[4096];
    // readlink adds no closing zero, and a result filling the whole buffer may have been cut, so
    // that case returns 0.
    ssize_t length = readlink("/proc/self/exe", target, sizeof(target));
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(target))
        return 0;
    // With size 5, "/usr/bin/x" leaves "/usr" and a zero and returns 5.
    if (static_cast<DWORD>(length) >= size) {
        std::memcpy(path, target, size - 1);
        path[size - 1] = '\0';
        return size;
    }
    std::memcpy(path, target, static_cast<size_t>(length));
    path[length] = '\0';
    return static_cast<DWORD>(length);
}

void Win32Test::ScriptChooseColor(const COLORREF* colour)
{
    std::lock_guard<std::mutex> lock(g_dialogMutex);
    g_colorAnswers.push_back(colour != nullptr ? std::vector<COLORREF>{*colour} : std::vector<COLORREF>{});
}

void Win32Test::ScriptChooseFont(const LOGFONTA* font)
{
    std::lock_guard<std::mutex> lock(g_dialogMutex);
    g_fontAnswers.push_back(font != nullptr ? std::vector<LOGFONTA>{*font} : std::vector<LOGFONTA>{});
}

BOOL ChooseColorA(LPCHOOSECOLORA dialog)
{
    if (dialog == nullptr || dialog->lStructSize != sizeof(CHOOSECOLORA) || dialog->lpCustColors == nullptr)
        return FALSE;
    Win32Test::DialogRequest request;
    request.flags = dialog->Flags;
    // The caller's starting colour reaches the test through the request's data.
    request.data = static_cast<LPARAM>(dialog->rgbResult);
    std::vector<COLORREF> answer = TakeAnswer(request, g_colorAnswers);
    if (answer.empty())
        return FALSE;
    dialog->rgbResult = answer[0];
    return TRUE;
}

BOOL ChooseFontA(LPCHOOSEFONTA dialog)
{
    if (dialog == nullptr || dialog->lStructSize != sizeof(CHOOSEFONTA) || dialog->lpLogFont == nullptr)
        return FALSE;
    Win32Test::DialogRequest request;
    request.flags = dialog->Flags;
    std::vector<LOGFONTA> answer = TakeAnswer(request, g_fontAnswers);
    if (answer.empty())
        return FALSE;
    *dialog->lpLogFont = answer[0];
    // Tenths of a point at 96 pixels per inch: an lfHeight of -16 gives 16 * 720 / 96 = 120, 12
    // points.
    const LONG height = answer[0].lfHeight < 0 ? -answer[0].lfHeight : answer[0].lfHeight;
    dialog->iPointSize = static_cast<INT>(height * 720 / 96);
    return TRUE;
}

namespace {

std::mutex g_trayMutex;
std::vector<Win32Test::TrayIcon> g_trayIcons;

std::string TipOf(const CHAR (&tip)[128])
{
    // With no zero in the first 127 bytes, length steps back while the byte at the cut is a UTF-8
    // continuation byte, so a split character is dropped whole, lead byte included.
    size_t length = strnlen(tip, sizeof(tip) - 1);
    if (length == sizeof(tip) - 1)
        while (length > 0 && (static_cast<unsigned char>(tip[length]) & 0xC0) == 0x80)
            --length;
    return std::string(tip, length);
}

void Apply(Win32Test::TrayIcon& icon, const NOTIFYICONDATAA& data)
{
    // Only fields whose flag is set change, so NIM_MODIFY can update the tip alone.
    if (data.uFlags & NIF_MESSAGE)
        icon.callbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON)
        icon.icon = data.hIcon;
    if (data.uFlags & NIF_TIP)
        icon.tip = TipOf(data.szTip);
}

}  // namespace

BOOL Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data)
{
    // cbSize must reach the end of szTip, the last field read, and the window must still exist.
    if (data == nullptr || data->cbSize < offsetof(NOTIFYICONDATAA, szTip) + sizeof(data->szTip) || !IsWindow(data->hWnd))
        return FALSE;
    {
        std::lock_guard<std::mutex> lock(g_trayMutex);
        auto it = std::find_if(g_trayIcons.begin(), g_trayIcons.end(), [data](const Win32Test::TrayIcon& icon) {
            return icon.window == data->hWnd && icon.id == data->uID;
        });
        const bool found = it != g_trayIcons.end();
        // Adding a window and id twice, or modifying or deleting a missing one, fails without
        // notifying the back end.
        if (message == NIM_ADD && !found) {
            g_trayIcons.push_back(Win32Test::TrayIcon{data->hWnd, data->uID, 0, nullptr, std::string()});
            Apply(g_trayIcons.back(), *data);
        } else if (message == NIM_MODIFY && found) {
            Apply(*it, *data);
        } else if (message == NIM_DELETE && found) {
            g_trayIcons.erase(it);
        } else {
            return FALSE;
        }
    }
    // Called after the tray lock is released, once per successful change.
    CurrentWinBackend().TrayChanged();
    return TRUE;
}

std::vector<Win32Test::TrayIcon> Win32Test::ReadTrayIcons()
{
    std::lock_guard<std::mutex> lock(g_trayMutex);
    return g_trayIcons;
}

bool Win32Test::ClickTrayIcon(HWND window, UINT id, UINT mouseMessage)
{
    UINT callback = 0;
    {
        std::lock_guard<std::mutex> lock(g_trayMutex);
        for (const TrayIcon& icon : g_trayIcons)
            if (icon.window == window && icon.id == id)
                callback = icon.callbackMessage;
    }
    // Fails for an unknown icon or one added without NIF_MESSAGE, whose callback stays 0;
    // otherwise posts the callback with the id as wParam and the mouse message as lParam.
    return callback != 0 && PostMessageA(window, callback, id, static_cast<LPARAM>(mouseMessage));
}
