// Docking guides shown while a host drags a window: four edge markers on the main rectangle,
// a cross of five targets on the container rectangle, the dragged window's translucent image
// following the mouse and a hint over the area where the window would dock. Docking itself
// (moving the window) is the host's work: it reads the target under the mouse.
#pragma once

#include "framework/EventInterfaces.h"
#include "graphics/GImage.h"
#include "platform/CWidgetOverlayWnd.h"

namespace TNC {

// Targets: 0 centre, 1 top, 2 right, 3 bottom, 4 left (the cross); 5 top, 6 right, 7 bottom,
// 8 left (the edge markers); -1 none.
class WindowDockingManager : public IDockHandler {
public:
    WindowDockingManager();
    ~WindowDockingManager() override;
    WindowDockingManager(const WindowDockingManager&) = delete;
    WindowDockingManager& operator=(const WindowDockingManager&) = delete;

    // Rectangles are in screen coordinates. The first call makes the guides' windows hidden.
    void SetScreenRectMain(RECT& r);
    void SetScreenRectContain(RECT& r);
    void SetScreenRectSourceView(RECT r);
    // The dragged window's client origin on the screen: mouse points arrive relative to it.
    void SetWindowScreenPoint(int x, int y);
    // Shows or hides the markers, the cross and the dragged image; hiding also hides the hint
    // and forgets the target.
    void Show(int show);
    // Filled by the host with the dragged window's picture; the image overlay draws it.
    GImage* GetBufferImage() { return &m_bufferImage; }
    int GetCurrentTarget() const { return m_currentTarget; }
    // Mouse moves (UIMSG_MOUSEMOVE) pick the target; UIMSG_DOCK_SIDE sets it. Always 0, so the
    // manager goes on handling the message.
    int OnMessageHandler(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Start-up: parks the guides at (0, 0, 100, 100), which creates their six windows, hidden.
    void CreateParkedWindows();

    // For tests and hosts that draw their own guides.
    const RECT& GetTargetRect(int target) const { return m_targets[target]; }
    CWidgetOverlayWnd& HintOverlay() { return m_hintOverlay; }
    CWidgetOverlayWnd& SourceOverlay() { return m_sourceOverlay; }
    CWidgetOverlaySideWnd& SideWindow(int index) { return m_sideWindows[index]; }

private:
    void OnHitSideChanged(int target);
    void PlaceSideWindow(CWidgetOverlaySideWnd& window, unsigned sideType, RECT r);
    RECT ToClient(RECT r) const;

    RECT m_mainRect{};
    RECT m_containRect{};
    SIZE m_sourceViewSize{0, 0};
    RECT m_targets[9]{};
    int m_currentTarget = -1;
    POINT m_windowScreenPoint{0, 0};
    CWidgetOverlayWnd m_hintOverlay;
    CWidgetOverlayWnd m_sourceOverlay;
    // [0] top marker, [1] bottom, [2] left, [3] right, [4] the cross.
    CWidgetOverlaySideWnd m_sideWindows[5];
    GImage m_bufferImage;
};

}  // namespace TNC
