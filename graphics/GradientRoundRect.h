// A rounded-rectangle background painted in one colour, or with a gradient brush when one is set;
// cell content and list items keep it as a base part.
#pragma once

#include "foundation/GlobalScale.h"
#include "graphics/GColor.h"
#include "graphics/ISurface.h"
#include "win32/WinTypes.h"

namespace TNC {

class GBrushGradient;

class GradientRoundRect {
public:
    // The brush is borrowed and may be null; the solid colour is then opaque black.
    explicit GradientRoundRect(GBrushGradient* brush = nullptr) : gradient(brush) {}
    explicit GradientRoundRect(GColor colour) : solidColor(colour) {}

    void SetGraientColor(GBrushGradient* brush) { gradient = brush; }
    void SetSolidColor(GColor colour) { solidColor = colour; }
    void SetRoundRectRadius(const RoundRectRadius& radii) { radius = radii; }

    // The brush, fitted to the rectangle, fills the rounded outline; without one the solid colour does.
    void DrawBackGround(ISurface* surface, RECT& rect);

protected:
    GColor solidColor;
    GBrushGradient* gradient = nullptr;
    RoundRectRadius radius{};
};

}  // namespace TNC
