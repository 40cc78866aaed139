// Small window helpers the native window and the adapter share.
#pragma once

#include "foundation/UtilsRect.h"
#include "win32/Win32.h"

namespace UtilsWindow {

inline RECT WorkAreaOf(HMONITOR monitor)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoA(monitor, &info);
    return info.rcWork;
}

// Whether the point lies outside the rectangle, its right and bottom edges excluded as a
// client rectangle's are.
inline bool OutsideRect(const RECT& rect, POINT point)
{
    return point.x < rect.left || point.x >= rect.right || point.y < rect.top || point.y >= rect.bottom;
}

// The work area of the monitor under the cursor (the nearest one).
inline RECT WorkAreaUnderCursor()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    return WorkAreaOf(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST));
}

// A modal loop starts: the window shows without activation and its owner is disabled. Returns
// the owner (null when none).
inline HWND BeginModal(HWND window)
{
    HWND owner = GetWindow(window, GW_OWNER);
    ShowWindow(window, SW_SHOWNA);
    if (owner && IsWindow(owner))
        EnableWindow(owner, FALSE);
    return owner;
}

// A modal loop gives its disabled owner back.
inline void EnableAndFocusOwner(HWND owner)
{
    if (owner && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
        SetFocus(owner);
    }
}

// The part of the area the target DC can show (its clip box); false when nothing of it shows. A
// paint buffer of that part is at most what the display keeps for the window, whatever its size.
inline bool ShownPart(HDC target, const RECT& area, RECT* shown)
{
    RECT box{};
    return GetClipBox(target, &box) != ERROR && UtilsRect::IntersectRectangle(shown, &area, &box);
}

// Fills the rectangle with the colour; the DC's background colour is put back.
inline void FillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    COLORREF previous = SetBkColor(dc, colour);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
}

}  // namespace UtilsWindow
