// System mouse cursors. A cursor handle names a shape; a window back end asks for the shape of
// the cursor SetCursor stored (with the input functions) and shows its own counterpart.
#pragma once

#include "win32/WinResource.h"
#include "win32/WinTypes.h"

#include <cstdint>
#include <vector>

#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZE MAKEINTRESOURCEA(32640)
#define IDC_ICON MAKEINTRESOURCEA(32641)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEA(32650)
#define IDC_HELP MAKEINTRESOURCEA(32651)

// Only system cursors (a null module and an IDC_ id); anything else gives null.
HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name);
// System cursors are shared: destroying one succeeds and changes nothing.
BOOL DestroyCursor(HCURSOR cursor);

#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_ERROR MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_WARNING MAKEINTRESOURCEA(32515)
#define IDI_INFORMATION MAKEINTRESOURCEA(32516)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
#define IDI_SHIELD MAKEINTRESOURCEA(32518)
// The seven IDI_ system icons of a null module; anything else is not found (null). They name
// an icon and carry no picture.
HICON LoadIconA(HINSTANCE module, LPCSTR name);

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
typedef ICONINFO* PICONINFO;
// An icon with a picture: a copy of the colour bitmap's pixels (24 or 32 bits; a 32-bit image
// whose alpha is all zero is opaque). The mask is not read. Cursors (fIcon FALSE) are not made.
HICON CreateIconIndirect(PICONINFO info);
// Frees an icon of CreateIconIndirect; system icons are shared (TRUE, nothing changes).
BOOL DestroyIcon(HICON icon);

namespace Win32Cursor {

// The IDC_ id of a cursor (32512 for IDC_ARROW); 0 for null.
WORD ShapeOf(HCURSOR cursor);
// The picture of an icon of CreateIconIndirect: non-premultiplied ARGB words, top-down.
// False for system icons, null and destroyed icons.
bool IconPicture(HICON icon, int* width, int* height, std::vector<uint32_t>* argb);

}  // namespace Win32Cursor
