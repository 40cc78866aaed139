// A circle: the visible children centred on a circle around the middle of the rectangle, the
// first one step clockwise from the positive x axis. Padding, interval, cross offset and reverse
// do not apply.
#pragma once

#include "framework/CLayoutBox.h"

namespace TNC {

class CLayoutCircle : public CLayoutBox {
public:
    CLayoutCircle();

    void Layout(int x, int y, int w, int h, unsigned flags) override;

    // In points; 0 or less derives it from the rectangle (0.4 of its smaller side).
    void SetRadius(int radius) { m_radius = radius; }
    int GetRadius() const { return m_radius; }

private:
    int m_radius = 0;
};

}  // namespace TNC
