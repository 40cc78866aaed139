// Small state helpers: a drag in progress, a remembered mouse state and a visibility switch.
#pragma once

#include "win32/WinTypes.h"

namespace TNC {

enum DragStateFlag {
    DragStateNone = 0,
    DragStateBegin = 1,
    DragStateMoving = 2,
};

// Remembers where a drag began; each update stores the offset from that start, not from the
// previous point, so TargetPoint rebuilds the latest point.
class MouseDragHelper {
public:
    void SetBeginDragPoint(POINT point)
    {
        m_begin = point;
        m_state = DragStateBegin;
    }
    // SetBeginDragPoint must come first; an update before it measures from (0,0).
    void UpdateCurrentDragPoint(POINT point)
    {
        m_state = DragStateMoving;
        // Example: begin (10,20), update (15,18) gives offset (5,-2), and TargetPoint returns
        // (15,18).
        m_offset = SIZE{point.x - m_begin.x, point.y - m_begin.y};
    }
    SIZE MoveOffset() const { return m_offset; }
    POINT TargetPoint() const { return POINT{m_begin.x + m_offset.cx, m_begin.y + m_offset.cy}; }
    DragStateFlag DragState() const { return m_state; }
    void SetDragState(DragStateFlag state) { m_state = state; }
    int IsDragMoveEnable() const { return m_dragMoveEnabled; }
    void SetDragMoveEnable(int enable) { m_dragMoveEnabled = enable; }

private:
    // Nonzero means enabled; starts enabled.
    int m_dragMoveEnabled = 1;
    POINT m_begin{0, 0};
    SIZE m_offset{0, 0};
    DragStateFlag m_state = DragStateNone;
};

// Only ClearMouseState reports whether a status was set; ResetState clears it silently.
class MouseHitStatus {
public:
    // 1 and clears the status when it was set, else 0.
    int ClearMouseState()
    {
        if (m_status == 0)
            return 0;
        m_status = 0;
        return 1;
    }
    void ResetState() { m_status = 0; }
    // Records nothing; 0.
    int HitMouseState(RECT*, POINT) { return 0; }

protected:
    int m_status = 0;
};

// A plain flag that starts visible (1).
class VisibleProperty {
public:
    int IsVisable() const { return m_visible; }
    void SetVisable(int visible) { m_visible = visible; }

private:
    int m_visible = 1;
};

}  // namespace TNC
