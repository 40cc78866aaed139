// Common dialogs, shell folders and the program's file name. There is no desktop shell to
// ask: a dialog answers "cancelled" unless a test scripted an answer (win32/WinShellTest.h).
#pragma once

#include "win32/WinTypes.h"

#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
typedef OPENFILENAMEA* LPOPENFILENAMEA;
static_assert(sizeof(OPENFILENAMEA) == 152, "Windows layout of OPENFILENAMEA");

// On success lpstrFile holds the path, or with OFN_ALLOWMULTISELECT and several files the
// folder, a zero, each name followed by a zero, and one more zero (nFileOffset is the first
// name's offset). A buffer too small fails and holds the needed size in its first two bytes.
BOOL GetOpenFileNameA(LPOPENFILENAMEA dialog);

#define BIF_RETURNONLYFSDIRS 0x00000001
#define BIF_DONTGOBELOWDOMAIN 0x00000002
#define BIF_NEWDIALOGSTYLE 0x00000040
#define BFFM_INITIALIZED 1
#define BFFM_SETSELECTIONA (0x0400 + 102)

// An opaque item list, freed with CoTaskMemFree.
struct ITEMIDLIST;
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef int (*BFFCALLBACK)(HWND, UINT, LPARAM, LPARAM);

struct BROWSEINFOA {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot;
    LPSTR pszDisplayName;  // MAX_PATH characters: receives the chosen folder's name
    LPCSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;  // not called: there is no dialog window to select in
    LPARAM lParam;
    int iImage;
};
typedef BROWSEINFOA* LPBROWSEINFOA;
static_assert(sizeof(BROWSEINFOA) == 64, "Windows layout of BROWSEINFOA");

// The chosen folder, or null when cancelled.
LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA info);
// path holds MAX_PATH characters; fails for a longer path.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path);
void CoTaskMemFree(LPVOID block);

#define CSIDL_DESKTOP 0x0000
#define CSIDL_DESKTOPDIRECTORY 0x0010

// Both desktop ids give the XDG desktop folder (XDG_DESKTOP_DIR of user-dirs.dirs), else
// ~/Desktop, whether or not it exists; create makes it when missing. Other ids fail.
BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int csidl, BOOL create);

// The executable's path for a null module or the program's handle; 0 for any other. A path cut to
// fit returns size.
DWORD GetModuleFileNameA(HMODULE module, LPSTR path, DWORD size);
