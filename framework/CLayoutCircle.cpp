/*
 * Places a circle box's visible children: each one gets a size from its own width and height modes
 * and is then centred on a point that moves by an equal angle around the middle of the rectangle.
 */
#include "framework/CLayoutCircle.h"

#include <algorithm>
#include <cmath>

namespace TNC {

namespace {

// Adapt is treated as fixed here, so the declared points are multiplied by the scale. Percent
// takes declared hundredths of the extent without the scale, so 50 of 300 gives 150.
int ItemSize(SizeMode mode, int declared, double scale, int extent)
{
    switch (mode) {
    case SizeMode_Adapt:
    case SizeMode_Fixed:
        return static_cast<int>(declared * scale);
    case SizeMode_Fill:
        return extent;
    case SizeMode_Percent:
        return static_cast<int>(static_cast<double>(declared) * extent * 0.01);
    default:
        return 0;
    }
}

}  // namespace

CLayoutCircle::CLayoutCircle() : CLayoutBox(LayoutBox_Vertical) {}

// The rectangle deflated by the padding is stored as a box stores it, so a reset lays the circle
// out where it was.
void CLayoutCircle::Layout(int x, int y, int w, int h, unsigned flags)
{
    int n = GetCounts(1);
    if (n == 0)
        return;
    StorePosition(x + m_paddingLeft, y + m_paddingTop, w - m_paddingLeft - m_paddingRight,
                  h - m_paddingTop - m_paddingBottom);
    // A set radius is scaled; otherwise it is 0.4 of the smaller side, truncated, so 300 by 200
    // gives 80. The centre comes from the unpadded rectangle.
    double radius = m_radius > 0 ? m_radius * m_scale : static_cast<int>(std::min(w, h) * 0.4);
    int centreX = static_cast<int>(w * 0.5 + x);
    int centreY = static_cast<int>(h * 0.5 + y);
    double step = 2 * M_PI / n;
    double angle = 0;
    for (CLayoutBase* child = FirstChild(); child; child = NextChild(child)) {
        if (!child->IsVisibleLayout())
            continue;
        // The angle grows before the first child, and the step counts only visible children, so
        // four children sit at quarter, half, three-quarter and full turns.
        angle += step;
        int width = ItemSize(child->WidthType(), child->Width(), m_scale, w);
        int height = ItemSize(child->HeightType(), child->Height(), m_scale, h);
        child->Layout(static_cast<int>(std::cos(angle) * radius + centreX - width * 0.5),
                      static_cast<int>(std::sin(angle) * radius + centreY - height * 0.5), width, height, flags);
    }
}

}  // namespace TNC
