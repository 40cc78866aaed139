// Point markers of chart series and point-marking controls: a shape, a size and colours, painted
// and hit-tested at a given centre.
#pragma once

#include "foundation/TnString.h"
#include "graphics/ISurface.h"
#include "win32/WinTypes.h"

#include <cstdint>

namespace TNC {

enum TypeMarkShape : int32_t {
    MarkShapeNone = 0,
    MarkShapeTriangle = 1,
    MarkShapeTriangleDown = 2,
    MarkShapeTriangleLeft = 3,
    MarkShapeTriangleRight = 4,
    MarkShapeRect = 5,
    MarkShapeCircle = 6,
    MarkShapeDiamond = 7,
    MarkShapeCross = 8,
    MarkShapeStar = 9,
};

class GStyleMarkShape {
public:
    TypeMarkShape GetMarkStyle() const { return markStyle; }
    void SetMarkStyle(TypeMarkShape style) { markStyle = style; }
    // Half the marker's extent, in pixels.
    double GetMarkSize() const { return markSize; }
    void SetMarkSize(double size) { markSize = size; }
    // Packed 0xTTBBGGRR.
    uint32_t GetMarkColor() const { return markColor; }
    void SetMarkColor(uint32_t color) { markColor = color; }
    // The colour of a selected marker ("mark-selectcolor").
    uint32_t GetMarkSelectColor() const { return selectColor; }

    // "r", "color"/"mark-color", "mark-selectcolor" and "mark-type"; other names are ignored.
    // "r" is held within +-kMaxMarkSize: a marker drawn at each point of a series costs vertices
    // with its size, and one larger than any screen shows nothing more.
    static constexpr double kMaxMarkSize = 4096;
    void ShellMarkAttribute(const TnStringA& name, const TnStringA& value);

    // The stored marker, filled; dirty null skips the dirty-area test.
    void OnPaintMarkShape(ISurface* surface, int x, int y, const RECT& area, RECT* dirty);
    void OnPaintMarkShape(ISurface* surface, int x, int y, int size, const RECT& area, RECT* dirty);
    int OnPtInMarkShape(POINT pt, int x, int y);

    // A filled marker centred on (x, y); size is scaled by the global point scale, and the
    // colour's alpha is always 200.
    static void PaintMarkShape(ISurface* surface, int x, int y, TypeMarkShape style, int size, uint32_t colour,
                               const RECT& area, RECT* dirty);
    // The marker's outline, size unscaled.
    static void PaintMarkShapeBorder(ISurface* surface, int x, int y, TypeMarkShape style, int size, int width,
                                     uint32_t colour, const RECT& area, RECT* dirty);
    // Triangles (apex up), circles and diamonds are tested by their shape, the rest by their box.
    static int PtInMarkShape(POINT pt, int x, int y, TypeMarkShape style, int size);

private:
    TypeMarkShape markStyle = MarkShapeNone;
    double markSize = 5.0;
    uint32_t markColor = 0x3B9214;
    uint32_t selectColor = 0x73F8;
};

}  // namespace TNC
