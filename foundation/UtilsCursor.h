// System mouse cursors by kind: every control names the cursor shown over it.
#pragma once

#include <cstdint>

#include "win32/WinTypes.h"

enum CursorMouse : int32_t {
    CursorArrow = 0,
    CursorIBeam = 1,
    CursorWait = 2,
    CursorCross = 3,
    CursorUpArrow = 4,
    CursorSize = 5,
    CursorIcon = 6,
    CursorSizeNWSE = 7,
    CursorSizeNESW = 8,
    CursorSizeWE = 9,
    CursorSizeNS = 10,
    CursorSizeAll = 11,
    CursorNo = 12,
    CursorHand = 13,
    CursorAppStarting = 14,
    CursorHelp = 15,
    CursorResizeWE = 16,  // the same shape as CursorSizeWE
    CursorResizeNS = 17,  // the same shape as CursorSizeNS
    CursorMouseCount = 18,
};

// The system cursor of every kind, indexed by CursorMouse.
class CursorSet {
public:
    CursorSet();
    ~CursorSet();
    // Copies share the handles: system cursors survive being destroyed.
    CursorSet(const CursorSet& other) = default;
    CursorSet& operator=(const CursorSet& other) = default;

    HCURSOR Get(CursorMouse kind) const { return m_cursors[kind]; }

private:
    HCURSOR m_cursors[CursorMouseCount];
};

namespace UtilsCursor {

// Shows the cursor of kind and returns kind; a kind outside the table changes nothing.
CursorMouse SetMouseCursor(CursorMouse kind);

}  // namespace UtilsCursor

// Shows the wait cursor for its lifetime, then the arrow.
class CWaitingCursor {
public:
    CWaitingCursor();
    ~CWaitingCursor();
    CWaitingCursor(const CWaitingCursor&) = delete;
    CWaitingCursor& operator=(const CWaitingCursor&) = delete;

private:
    CursorMouse m_restore;
};
