// The splitter between two neighbours in a box layout. Dragging it with the left button moves
// it: the layout engine asks it for its offset (GetSplitControlOffsetW/H) and widens the child
// before it by that much and narrows the one after. It shows the sizing cursor of its box's
// direction and fills itself with its highlight colour while the pointer is over it.
#pragma once

#include "uicontrol/CControlUI.h"

namespace TNC {

class CSplitBarUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CSplitBarUI)

public:
    CSplitBarUI();

    // The committed offsets plus the drag in progress, in pixels.
    int GetSplitControlOffsetW() override;
    int GetSplitControlOffsetH() override;

    void ChangeThemeColors(int theme) override;
    // The bar has no attributes of its own.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    // The sizing cursor of the box the bar sits in (none in other layouts); 0 outside a box.
    int OnNcHitTest(POINT point) override;
    // While pressed: the drag from the press point, and the parent laid out again. Always 1.
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnMouseLeave(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonDown(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    // Only from another bar; the offsets are not copied.
    void CloneAttribute(CControlUI* source) override;
    // Repaints on entering and leaving.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    // Drag state:
    //   button down -> drag reset, then the base press (capture)
    //   move while pressed -> drag = point - press point; parent laid out
    //   move otherwise -> nothing (consumed)
    //   button up -> drag added to the offset and reset
    int m_offsetX = 0, m_offsetY = 0;
    int m_dragX = 0, m_dragY = 0;
};

}  // namespace TNC
