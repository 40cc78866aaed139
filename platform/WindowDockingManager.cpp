/*
 * Drives the overlays shown while a window is dragged for docking. SetScreenRectMain puts four
 * edge markers on the main rectangle, and SetScreenRectContain puts a 120-pixel cross of five
 * targets at the container's centre. Both store their targets in m_targets (0 to 4 the cross, 5 to
 * 8 the edges) relative to the dragged window's screen point, so SetWindowScreenPoint comes first.
 * Mouse moves hit-test those targets and move the source overlay with the cursor. OnHitSideChanged
 * then shows a hint over the part of the rectangle a drop would take.
 */
#include "platform/WindowDockingManager.h"

#include "framework/UIMessage.h"

namespace TNC {

namespace {

constexpr int kMarker = 40;
constexpr int kCross = 120;

RECT Offset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

WindowDockingManager::WindowDockingManager()
{
    m_sourceOverlay.SetBlenderAlpha(150);
    m_sourceOverlay.SetBkImage(&m_bufferImage);
}

// The overlays' windows go with their objects; each puts its window procedure back before it
// destroys its window, so none draws the buffer image, which goes first.
WindowDockingManager::~WindowDockingManager() = default;

// Uses the screen point set at the time of the call; targets are not recomputed when the point
// changes later.
RECT WindowDockingManager::ToClient(RECT r) const { return Offset(r, -m_windowScreenPoint.x, -m_windowScreenPoint.y); }

// The first call creates the window with its side type; later calls only move it, so the side type
// stays as first set.
void WindowDockingManager::PlaceSideWindow(CWidgetOverlaySideWnd& window, unsigned sideType, RECT r)
{
    if (window.IsCreated()) {
        window.UpdateOverlayPosition(r);
        return;
    }
    window.SetSideType(sideType);
    window.CreateLayeredWnd(r, 1, 0);
    window.SetDockManager(this);
}

void WindowDockingManager::SetScreenRectMain(RECT& r)
{
    m_mainRect = r;
    // Markers sit inside the rectangle at the middle of each edge: for (0, 0, 100, 100) the top
    // marker is (30, 0, 70, 40) and the left one is (0, 30, 40, 70).
    const int cx = (r.left + r.right) >> 1;
    const int cy = (r.top + r.bottom) >> 1;
    const int half = kMarker / 2;
    const struct {
        unsigned sideType;
        RECT rect;
    } markers[4] = {
        {5, {cx - half, r.top, cx + half, r.top + kMarker}},
        {7, {cx - half, r.bottom - kMarker, cx + half, r.bottom}},
        {8, {r.left, cy - half, r.left + kMarker, cy + half}},
        {6, {r.right - kMarker, cy - half, r.right, cy + half}},
    };
    for (int i = 0; i < 4; ++i) {
        PlaceSideWindow(m_sideWindows[i], markers[i].sideType, markers[i].rect);
        // The side types double as target indices: top 5, right 6, bottom 7 and left 8.
        m_targets[markers[i].sideType] = ToClient(markers[i].rect);
    }
    if (!m_sourceOverlay.IsCreated())
        m_sourceOverlay.CreateLayeredWnd(r, 1, 0);
}

void WindowDockingManager::SetScreenRectContain(RECT& r)
{
    m_containRect = r;
    // The cross is centred and may stick out of a small rectangle: (0, 0, 100, 100) gives (-10,
    // -10, 110, 110) and a top target of (30, -10, 70, 30).
    const int left = ((r.left + r.right) >> 1) - kCross / 2;
    const int top = ((r.top + r.bottom) >> 1) - kCross / 2;
    PlaceSideWindow(m_sideWindows[4], 0, RECT{left, top, left + kCross, top + kCross});
    const int c = static_cast<int>(kCross / 3.0);
    const int e = kCross / 3;
    const RECT inside[5] = {
        {c, e, 2 * c, 2 * e},       // 0 centre
        {c, 0, 2 * c, e},           // 1 top
        {2 * c, e, kCross, 2 * e},  // 2 right
        {c, 2 * e, 2 * c, kCross},  // 3 bottom
        {0, e, c, 2 * e},           // 4 left
    };
    for (int i = 0; i < 5; ++i)
        m_targets[i] = ToClient(Offset(inside[i], left, top));
}

void WindowDockingManager::SetScreenRectSourceView(RECT r)
{
    if (m_sourceOverlay.IsCreated()) {
        m_sourceOverlay.UpdateOverlayPosition(r);
        ShowWindow(m_sourceOverlay, SW_SHOWNA);
        m_sourceOverlay.UpdateWindow();  // the host has drawn a new picture into the buffer
    } else {
        m_sourceOverlay.CreateLayeredWnd(r, 1, 1);
    }
    // Mouse moves reuse this size, so the overlay keeps it while it follows the cursor.
    m_sourceViewSize = SIZE{r.right - r.left, r.bottom - r.top};
}

void WindowDockingManager::SetWindowScreenPoint(int x, int y) { m_windowScreenPoint = POINT{x, y}; }

void WindowDockingManager::Show(int show)
{
    const int command = show ? SW_SHOWNA : SW_HIDE;
    for (CWidgetOverlaySideWnd& side : m_sideWindows)
        if (side.IsCreated())
            ShowWindow(side, command);
    if (m_sourceOverlay.IsCreated())
        ShowWindow(m_sourceOverlay, command);
    if (!show) {
        // A hint left on the screen after the drag would point at a dock that no longer follows.
        if (m_hintOverlay.IsCreated())
            ShowWindow(m_hintOverlay, SW_HIDE);
        // Resetting the target makes the next hit show the hint again, even on the same target.
        m_currentTarget = -1;
    }
}

// The side windows and the source overlay are made at a placeholder rectangle and then hidden; the
// hint overlay is made only at the first hit.
void WindowDockingManager::CreateParkedWindows()
{
    RECT park{0, 0, 100, 100};
    SetScreenRectMain(park);
    SetScreenRectContain(park);
    Show(0);
}

int WindowDockingManager::OnMessageHandler(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UIMSG_MOUSEMOVE) {
        // Signed: targets above or left of the dragged window have negative client points.
        const POINT p = UIUnpackPoint(lParam);
        int hit = -1;
        // The first target in index order that holds the point wins, so the cross centre, 0, is
        // tested before the rest.
        for (int i = 0; i < 9 && hit < 0; ++i)
            if (Contains(m_targets[i], p))
                hit = i;
        OnHitSideChanged(hit);
        if (m_sourceOverlay.IsCreated()) {
            const int x = p.x + m_windowScreenPoint.x;
            const int y = p.y + m_windowScreenPoint.y;
            m_sourceOverlay.UpdateOverlayPosition(RECT{x, y, x + m_sourceViewSize.cx, y + m_sourceViewSize.cy});
        }
    } else if (message == UIMSG_DOCK_SIDE) {
        // Sets the target directly; any value outside 0 to 8 hides the hint.
        OnHitSideChanged(static_cast<int>(wParam));
    }
    return 0;
}

void WindowDockingManager::OnHitSideChanged(int target)
{
    if (target == m_currentTarget)
        return;
    m_currentTarget = target;
    if (target < 0 || target > 8) {
        if (m_hintOverlay.IsCreated())
            ShowWindow(m_hintOverlay, SW_HIDE);
        return;
    }
    // Targets 0 to 4 split the container rectangle and 5 to 8 the main one. Subtracting 4 maps the
    // edge markers onto the cross's numbering: target 6, the right marker, becomes 2 and keeps the
    // right half, so (0, 0, 100, 100) gives (50, 0, 100, 100). Target 0 keeps the whole container.
    const bool container = target <= 4;
    RECT hint = container ? m_containRect : m_mainRect;
    const int midX = (hint.left + hint.right) >> 1;
    const int midY = (hint.top + hint.bottom) >> 1;
    switch (container ? target : target - 4) {
    case 1:
        hint.bottom = midY;
        break;
    case 2:
        hint.left = midX;
        break;
    case 3:
        hint.top = midY;
        break;
    case 4:
        hint.right = midX;
        break;
    default:
        break;
    }
    if (m_hintOverlay.IsCreated()) {
        m_hintOverlay.UpdateOverlayPosition(hint);
        ShowWindow(m_hintOverlay, SW_SHOWNA);
    } else {
        m_hintOverlay.CreateLayeredWnd(hint, 1, 1);
    }
}

}  // namespace TNC
