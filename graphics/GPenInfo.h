// Pens as controls and charts keep them: GPenInfo (line type, colour, width) read from the "pen"
// attribute, and GStyleLine, the pen of a chart line series with its line mode and area flag.
#pragma once

#include "foundation/PenType.h"
#include "foundation/TnString.h"
#include "graphics/GColor.h"

#include <cstdint>

namespace TNC {

// How a line series joins its points.
enum LineMode : int32_t {
    LineModeNone = 0,
    LineModeStep = 1,
    LineModeLine = 2,
    LineModeBSpline = 3,
};

// "step", "line" or "bspline", ignoring case; anything else (null too) is no line.
LineMode ParserLineMode(const char* text);

class GPenInfo {
public:
    PenType GetLineType() const { return lineType; }
    void SetLineType(PenType type) { lineType = type; }
    GColor GetLineColor() const { return lineColor; }
    void SetLineColor(GColor colour) { lineColor = colour; }
    // A non-zero scaled multiplies the width by the global point scale, rounded.
    int GetLineWidth(int scaled) const;
    void SetLineWidth(int width) { lineWidth = width; }

    // Only the name "pen": "size:N;color:C;type:T" items, each optional; other names and items
    // are ignored, and so are a colour that does not parse and a size without a number.
    void ShellAttributePen(const TnStringA& name, const TnStringA& value);

private:
    PenType lineType = PenSolid;
    GColor lineColor{12, 142, 56, 200};
    int32_t lineWidth = 2;
};

class GStyleLine : public GPenInfo {
public:
    LineMode GetLineMode() const { return lineMode; }
    void SetLineMode(LineMode mode) { lineMode = mode; }
    int IsFillAreaPath() const { return fillArea; }
    void FillAreaPath(int fill) { fillArea = fill; }

private:
    LineMode lineMode = LineModeBSpline;
    int32_t fillArea = 1;
};

}  // namespace TNC
