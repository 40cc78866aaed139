// Control items: a control's place in its parent's box (its attached layout, owned by the
// control), and the anchored variant that places the control around an anchor point of the
// rectangle it is given instead of filling it.
#pragma once

#include "framework/IControlUI.h"
#include "framework/LayoutTargetItem.h"

namespace TNC {

class CLayoutControl : public LayoutTargetItem<IControlUI> {
public:
    explicit CLayoutControl(IControlUI* control);

    // Its own name first; then the control searches below itself (UIMSG_LAYOUT_FIND).
    ILayout* FindLayoutByName(const char* name) override;
    // UIMSG_LAYOUT_VISIBLE reaches the control before the base handler.
    int OnLayoutMessageProc(UINT message, WPARAM wparam, LPARAM lparam) override;

    IControlUI* GetControl() const { return m_target; }
};

// With the defaults (anchor 100 % across and 0 % down, centred) the control's centre sits on the
// top-right corner of the rectangle. Padding is not used.
class CLayoutControlAdsorb : public CLayoutControl {
public:
    explicit CLayoutControlAdsorb(IControlUI* control);

    void Layout(int x, int y, int w, int h, unsigned flags) override;

    // A percent anchor is a share of the rectangle; any other mode an absolute coordinate.
    void SetBaseMode(int xValue, int yValue, SizeMode xMode, SizeMode yMode);
    void SetBaseOffset(int dx, int dy);

private:
    int m_anchorX = 100;
    int m_anchorY = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    SizeMode m_anchorXMode = SizeMode_Percent;
    SizeMode m_anchorYMode = SizeMode_Percent;
};

}  // namespace TNC
