// Common dialogs, shell folders and the program's file name. There is no desktop shell to
// ask: a dialog answers "cancelled" unless a test scripted an answer (win32/WinShellTest.h).
#pragma once

#include "win32/WinGdiTypes.h"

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

// Colour and font dialogs. Hooks and templates are not run.
#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CF_SCREENFONTS 0x00000001
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_EFFECTS 0x00000100

struct CHOOSECOLORA {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;  // 16 colours
    DWORD Flags;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef CHOOSECOLORA* LPCHOOSECOLORA;
static_assert(sizeof(CHOOSECOLORA) == 72, "Windows layout of CHOOSECOLORA");

struct CHOOSEFONTA {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LPLOGFONTA lpLogFont;
    INT iPointSize;  // tenths of a point
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    HINSTANCE hInstance;
    LPSTR lpszStyle;
    WORD nFontType;
    WORD ___MISSING_ALIGNMENT__;
    INT nSizeMin;
    INT nSizeMax;
};
typedef CHOOSEFONTA* LPCHOOSEFONTA;
static_assert(sizeof(CHOOSEFONTA) == 104, "Windows layout of CHOOSEFONTA");

// On success rgbResult holds the chosen colour; the custom colours are left as they are.
BOOL ChooseColorA(LPCHOOSECOLORA dialog);
// On success *lpLogFont holds the chosen font and iPointSize its size at 96 DPI.
BOOL ChooseFontA(LPCHOOSEFONTA dialog);

// Tray icons: recorded for the display back end and tests (win32/WinShellTest.h), whose
// injected clicks reach the window as its callback message.
#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002
#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004

struct NOTIFYICONDATAA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    CHAR szTip[128];
    DWORD dwState;
    DWORD dwStateMask;
    CHAR szInfo[256];
    UINT uTimeout;
    CHAR szInfoTitle[64];
    DWORD dwInfoFlags;
    GUID guidItem;
    HICON hBalloonIcon;
};
typedef NOTIFYICONDATAA* PNOTIFYICONDATAA;
static_assert(sizeof(NOTIFYICONDATAA) == 528, "Windows layout of NOTIFYICONDATAA");

// An icon is named by its window and id: adding one twice, or changing or deleting one that
// is not there, fails. The tip is cut to 127 bytes, never inside a UTF-8 sequence.
BOOL Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data);
