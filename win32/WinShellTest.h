// Test hooks of the common dialogs. Not Win32.
#pragma once

#include "win32/WinGdiTypes.h"

#include <string>
#include <vector>

namespace Win32Test {

// Answers of the coming dialogs, in order; a dialog with no answer left is cancelled.
// Several paths answer a multiple selection; they are files of the first path's folder.
// An empty list cancels.
void ScriptOpenFileName(const std::vector<std::string>& paths);
// A null path cancels.
void ScriptBrowseForFolder(const char* path);

// Answers of the coming colour and font dialogs, in order; null cancels.
void ScriptChooseColor(const COLORREF* colour);
void ScriptChooseFont(const LOGFONTA* font);

// What the last dialog of any kind was asked (title, flags; for the colour dialog the
// initial colour is in data).
struct DialogRequest {
    std::string title;
    std::string initialDir;
    std::string filter;  // each part followed by its zero; the list's closing zero left out
    DWORD flags = 0;
    DWORD bufferSize = 0;
    LPARAM data = 0;  // the folder dialog's lParam
};
DialogRequest LastDialogRequest();

struct TrayIcon {
    HWND window;
    UINT id;
    UINT callbackMessage;  // 0 without NIF_MESSAGE
    HICON icon;
    std::string tip;
};
// The icons in the order they were added.
std::vector<TrayIcon> ReadTrayIcons();
// A mouse message (WM_LBUTTONUP, ...) on the icon: posts its callback message with wParam the
// id and lParam the mouse message. False when there is no such icon or no callback message.
bool ClickTrayIcon(HWND window, UINT id, UINT mouseMessage);

}  // namespace Win32Test
