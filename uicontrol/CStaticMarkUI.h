// One marker shape (triangle, rectangle, circle, diamond, cross, star ...) centred in the
// control, filled and outlined in the mark colour.
#pragma once

#include "graphics/GStyleMarkShape.h"
#include "uicontrol/CControlUI.h"

namespace TNC {

class CStaticMarkUI : public GStyleMarkShape, public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CStaticMarkUI)

public:
    // A larger "r" from a file is cut to this many pixels.
    static constexpr double kMaxMarkSize = 4096;

    CStaticMarkUI();

    // Every name reaches the marker style ("r", "color", "mark-color", "mark-selectcolor",
    // "mark-type"; an unknown shape word keeps the shape), then the base.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    // The outline, in the mark colour, whenever the border's show timing holds.
    int DoPaintBorder(ISurface* surface, RECT* rect) override;
    // Only from another mark: shape, size and mark colour, then the base's.
    void CloneAttribute(CControlUI* source) override;

private:
    POINT Centre() const { return POINT{(m_rect.left + m_rect.right) >> 1, (m_rect.top + m_rect.bottom) >> 1}; }
};

}  // namespace TNC
