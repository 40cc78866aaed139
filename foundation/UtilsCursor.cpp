#include "foundation/UtilsCursor.h"

#include "win32/Win32.h"

CursorSet::CursorSet()
{
    static const LPCSTR kShapes[CursorMouseCount] = {
        IDC_ARROW,  IDC_IBEAM,    IDC_WAIT,   IDC_CROSS,  IDC_UPARROW, IDC_SIZE,
        IDC_ICON,   IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS,  IDC_SIZEALL,
        IDC_NO,     IDC_HAND,     IDC_APPSTARTING, IDC_HELP, IDC_SIZEWE,  IDC_SIZENS,
    };
    for (int i = 0; i < CursorMouseCount; ++i)
        m_cursors[i] = LoadCursorA(nullptr, kShapes[i]);
}

CursorSet::~CursorSet()
{
    // The last two kinds repeat earlier handles, so they are not destroyed twice.
    for (int i = 0; i < CursorResizeWE; ++i) {
        if (m_cursors[i] != nullptr)
            DestroyCursor(m_cursors[i]);
        m_cursors[i] = nullptr;
    }
}

CursorMouse UtilsCursor::SetMouseCursor(CursorMouse kind)
{
    // Built on first use: loading the library touches no cursor.
    static const CursorSet cursors;
    if (kind >= 0 && kind < CursorMouseCount)
        SetCursor(cursors.Get(kind));
    return kind;
}

CWaitingCursor::CWaitingCursor()
{
    UtilsCursor::SetMouseCursor(CursorWait);
    // The previous kind is not known; the arrow is what controls show by default.
    m_restore = CursorArrow;
}

CWaitingCursor::~CWaitingCursor() { UtilsCursor::SetMouseCursor(m_restore); }
