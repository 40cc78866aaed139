// The clipboard: one process-wide store of global memory blocks by format. Text formats
// stand in for one another: CF_TEXT and CF_OEMTEXT are UTF-8 here (the ANSI and OEM code
// pages), CF_UNICODETEXT is UTF-16, and asking for one of them converts what was set.
#pragma once

#include "win32/WinTypes.h"

#include <string>

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_UNICODETEXT 13

// Fails while another window (or another thread's null owner) has it open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// The clipboard takes the global memory block over (it frees it when emptied); fails unless
// opened by this thread.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The block stays the clipboard's; converted text is made on demand.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

namespace Win32Internal {
// The clipboard's picture as a packed DIB (header and rows), from CF_DIB or from a 24- or
// 32-bit CF_BITMAP, without opening the clipboard; false when it holds neither.
bool ReadClipboardImage(std::string* dib);
}  // namespace Win32Internal
