// Test hooks of the common dialogs. Not Win32.
#pragma once

#include "win32/WinTypes.h"

#include <string>
#include <vector>

namespace Win32Test {

// Answers of the coming dialogs, in order; a dialog with no answer left is cancelled.
// Several paths answer a multiple selection; they are files of the first path's folder.
// An empty list cancels.
void ScriptOpenFileName(const std::vector<std::string>& paths);
// A null path cancels.
void ScriptBrowseForFolder(const char* path);

// What the last dialog of either kind was asked.
struct DialogRequest {
    std::string title;
    std::string initialDir;
    std::string filter;  // each part followed by its zero; the list's closing zero left out
    DWORD flags = 0;
    DWORD bufferSize = 0;
    LPARAM data = 0;  // the folder dialog's lParam
};
DialogRequest LastDialogRequest();

}  // namespace Win32Test
