// Window-manager constants and structures, with their Windows numbers and layouts.
// Only what the toolkit's windows use is here.
#pragma once

#include "win32/WinTypes.h"

// An ATOM is 16 bits; RegisterClassExA hands out class atoms counting up from 0xC001.
typedef WORD ATOM;
// Every window's procedure has this signature, DefWindowProcA included; SetWindowLongPtrA with
// GWLP_WNDPROC swaps it.
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// Messages
#define WM_NULL 0x0000
// These message numbers match Windows, so code that switches on them or sends them with numbers of
// its own still agrees with them.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_SETCURSOR 0x0020
#define WM_GETMINMAXINFO 0x0024
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_NCLBUTTONDOWN 0x00A1
// The KEYFIRST/KEYLAST and MOUSEFIRST/MOUSELAST pairs bound inclusive ranges; WM_KEYDOWN equals
// WM_KEYFIRST and WM_MOUSEMOVE equals WM_MOUSEFIRST, so range tests include them.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_KEYLAST 0x0109
#define WM_IME_STARTCOMPOSITION 0x010D
#define WM_IME_ENDCOMPOSITION 0x010E
#define WM_IME_COMPOSITION 0x010F
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_MOUSEHWHEEL 0x020E
// WM_MOUSELAST equals WM_MOUSEHWHEEL, so the horizontal wheel also falls inside the mouse range.
#define WM_MOUSELAST 0x020E
#define WM_CAPTURECHANGED 0x0215
#define WM_MOVING 0x0216
#define WM_EXITSIZEMOVE 0x0232
#define WM_IME_CHAR 0x0286
#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_DPICHANGED 0x02E0
#define WM_PRINT 0x0317
#define WM_PRINTCLIENT 0x0318
#define WM_DWMCOMPOSITIONCHANGED 0x031E
// WM_USER and WM_APP start the ranges left free for messages a program defines itself.
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_ACTIVATE states
#define WA_INACTIVE 0
// These arrive in the low word of WM_ACTIVATE's wParam; DefWindowProcA focuses the window for any
// state but WA_INACTIVE.
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SIZE kinds
#define SIZE_RESTORED 0
// This is WM_SIZE's wParam. Place chooses it from WS_MINIMIZE and WS_MAXIMIZE, and minimised wins
// when both are set.
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// WM_SETICON sizes
#define ICON_SMALL 0
// ICON_BIG picks the second of a window's two icon slots; DefWindowProcA sends every other wParam
// to the first.
#define ICON_BIG 1

// WM_SYSCOMMAND commands
#define SC_SIZE 0xF000

// Window styles
#define WS_OVERLAPPED 0x00000000L
// WS_POPUP is the top bit of the 32-bit style word, so it turns negative once the style is stored
// as a LONG, as in CREATESTRUCTA.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
// WS_CAPTION is WS_BORDER | WS_DLGFRAME, 0x00800000 | 0x00400000.
#define WS_CAPTION 0x00C00000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

// Extended window styles
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_APPWINDOW 0x00040000L
#define WS_EX_LAYERED 0x00080000L

// Class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_SAVEBITS 0x0800

// This is the most negative int. CreateWindowExA turns it in x into the origin 0,0, and in width
// into the size 0 by 0.
#define CW_USEDEFAULT (static_cast<int>(0x80000000))

// ShowWindow commands
#define SW_HIDE 0
// SW_NORMAL and SW_MAXIMIZE repeat the values of SW_SHOWNORMAL and SW_SHOWMAXIMIZED, so
// ShowWindow's switch names each value only once; any value it does not list makes it return
// FALSE.
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

// AnimateWindow flags
#define AW_VER_POSITIVE 0x00000004
#define AW_VER_NEGATIVE 0x00000008
#define AW_HIDE 0x00010000
#define AW_ACTIVATE 0x00020000
#define AW_SLIDE 0x00040000

// SetWindowPos flags
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

// GetWindow relations
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// Get/SetWindowLong(Ptr) indexes
#define GWLP_WNDPROC (-4)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)

// Hit-test codes
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17

// Mouse-message key flags
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// One notch of the wheel; a wheel delta is a multiple or fraction of it.
#define WHEEL_DELTA 120

// PeekMessage options
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// TrackMouseEvent flags
#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002

// Virtual keys
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20

// Errors reported through GetLastError
#define ERROR_INVALID_WINDOW_HANDLE 1400
#define ERROR_CANNOT_FIND_WND_CLASS 1407
#define ERROR_CLASS_ALREADY_EXISTS 1410

// RegisterClassExA refuses the structure unless cbSize equals sizeof(WNDCLASSEXA), 80 bytes on a
// 64-bit host as asserted below.
struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

// The size and position come in the order cy, cx, y, x, the reverse of the CreateWindowExA
// arguments, and CreateWindowExA fills them in that order.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// pt is the cursor position in screen coordinates, and time is the message's timestamp.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

// hdc and rcPaint describe the area to draw; rgbReserved only pads the structure to its Windows
// size.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// MaximizedRect reads ptMaxSize and ptMaxPosition, and the move and size loop reads
// ptMinTrackSize; ptReserved is not read.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

// Place fills rgrc with the new rectangle, the old one and the old client area, and reads the new
// client area back from rgrc[0].
struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS* lppos;
};

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};

// The sizes assume 8-byte pointers: MSG is 8 + 4 + 4 padding + 8 + 8 + 4 + 8 = 44 bytes, rounded
// up to 48.
static_assert(sizeof(WNDCLASSEXA) == 80 && sizeof(CREATESTRUCTA) == 80, "Win32 window structure sizes");
static_assert(sizeof(MSG) == 48 && sizeof(PAINTSTRUCT) == 72 && sizeof(MINMAXINFO) == 40, "Win32 message structure sizes");
static_assert(sizeof(WINDOWPOS) == 40 && sizeof(TRACKMOUSEEVENT) == 24, "Win32 window structure sizes");
