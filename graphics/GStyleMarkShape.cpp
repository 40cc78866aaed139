/*
 * Parses marker attributes, paints markers as filled or outlined shapes, and hit-tests a point
 * against them. Painting first goes through ShouldPaint, which drops the none style and markers
 * outside the dirty area. It then goes to DrawMark, which builds a polygon from MarkCorners for
 * the triangles and the diamond, a generated path for the star, or a surface primitive for the
 * rest. The member entry points pass the stored style, truncated size and colour to the static
 * ones. Only the filled path scales the size by the global point scale before drawing.
 */
#include "graphics/GStyleMarkShape.h"

#include "foundation/GlobalScale.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "graphics/GPathStorage.h"
#include "graphics/UtilsColor.h"

#include <algorithm>
#include <cmath>

namespace TNC {

namespace {

// These put an equilateral triangle's centroid on the centre: its corners lie c / cos30 away and
// its edges c * tan30 away.
const float kCos30 = float(std::cos(M_PI / 6));
const float kTan30 = float(std::tan(M_PI / 6));

// Unknown words leave the style unchanged.
const struct {
    // Compared ignoring case against the whole attribute value.
    const char* word;
    TypeMarkShape style;
} kMarkTypeWords[] = {
    {"no-mark", MarkShapeNone},
    {"none", MarkShapeNone},
    {"triangle", MarkShapeTriangle},
    {"triangle-down", MarkShapeTriangleDown},
    {"triangle-left", MarkShapeTriangleLeft},
    {"triangle-right", MarkShapeTriangleRight},
    {"rect", MarkShapeRect},
    {"circle", MarkShapeCircle},
    {"diamond", MarkShapeDiamond},
    {"cross", MarkShapeCross},
    {"star", MarkShapeStar},
};

// Corners of the polygon markers (triangles and diamond) about (x, y) with half extent c; the
// triangles are equilateral with side 2c and their centroid on (x, y). Returns the corner count,
// 0 for the other shapes.
int MarkCorners(TypeMarkShape style, int x, int y, int c, VecFloat2* out)
{
    // Example c = 6: apex is about 6.93 and base about 3.46, so the upward triangle spans y - 6.93
    // to y + 3.46 and x - 6 to x + 6.
    const float fx = float(x), fy = float(y), fc = float(c), apex = fc / kCos30, base = fc * kTan30;
    switch (style) {
    case MarkShapeTriangle:
        out[0] = {fx, fy - apex}, out[1] = {fx - fc, fy + base}, out[2] = {fx + fc, fy + base};
        return 3;
    case MarkShapeTriangleDown:
        out[0] = {fx, fy + apex}, out[1] = {fx - fc, fy - base}, out[2] = {fx + fc, fy - base};
        return 3;
    case MarkShapeTriangleLeft:
        out[0] = {fx + apex, fy}, out[1] = {fx - base, fy + fc}, out[2] = {fx - base, fy - fc};
        return 3;
    case MarkShapeTriangleRight:
        out[0] = {fx - apex, fy}, out[1] = {fx + base, fy + fc}, out[2] = {fx + base, fy - fc};
        return 3;
    case MarkShapeDiamond:
        // The diamond's corners touch the square of half side c, so the square box already bounds
        // it.
        out[0] = {fx, fy - fc}, out[1] = {fx + fc, fy}, out[2] = {fx, fy + fc}, out[3] = {fx - fc, fy};
        return 4;
    default:
        return 0;
    }
}

// Fills the marker, or strokes its outline when outline is set.
void DrawMark(ISurface* surface, int x, int y, TypeMarkShape style, int c, bool outline, int width, uint32_t colour,
              const RECT& area)
{
    const GColor ink(colour, 200);
    // The square box bounds the diamond, rect, cross and circle; triangles replace it with their
    // path bounds, since their apex reaches past c.
    RECT box{x - c, y - c, x + c, y + c};
    PathTransInfo info;
    VecFloat2 corners[4];
    if (int n = MarkCorners(style, x, y, c, corners)) {
        GPathInlineStorage<5> path;
        for (int i = 0; i < n; ++i)
            path.add_vertex(corners[i].x, corners[i].y, i ? PathCmdLineTo : PathCmdMoveTo);
        if (n == 3)
            box = path.PathBoxToRect(0, false);
        if (!UtilsRect::IsRectIntersect(&box, &area))
            return;
        info.path = &path;
        if (outline) {
            // Only the stroked path is closed, so the outline gets its edge from the last corner
            // back to the first.
            path.ClosePath();
            surface->DrawPath(info, ink, width, nullptr);
        } else {
            surface->FillPath(info, ink, 0);
        }
        return;
    }
    if (style == MarkShapeStar) {
        // The star path is generated about the origin and moved by the offsets, and it is not
        // tested against area.
        GPathInlineStorage<362> star;
        star.generate_star_round(c);
        info.offsetX = x;
        info.offsetY = y;
        info.path = &star;
        if (outline)
            surface->DrawPath(info, ink, width, nullptr);
        else
            surface->FillPath(info, ink, 0);
        return;
    }
    if (!UtilsRect::IsRectIntersect(&box, &area))
        return;
    switch (style) {
    case MarkShapeRect:
        if (outline)
            surface->Rect(box, width, ink, nullptr);
        else
            surface->FillRect(box, ink);
        break;
    case MarkShapeCross: {
        // A filled cross has no width of its own, so it is drawn with 2-pixel lines.
        int lineWidth = outline ? width : 2;
        surface->Line(x - c, y - c, x + c, y + c, lineWidth, ink, nullptr);
        surface->Line(x - c, y + c, x + c, y - c, lineWidth, ink, nullptr);
        break;
    }
    default:  // circle, and any unknown code
        if (outline)
            surface->Ellipse(x, y, c, c, width, ink, nullptr);
        else
            surface->FillEllipse(x, y, c, c, ink);
        break;
    }
}

bool ShouldPaint(TypeMarkShape style, const RECT& area, RECT* dirty)
{
    return style != MarkShapeNone && (!dirty || UtilsRect::IsRectIntersect(dirty, &area));
}

}  // namespace

void GStyleMarkShape::ShellMarkAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("r") == 0) {
        // A value that is not a number fails size == size and becomes 0; any other value is held
        // within plus or minus kMaxMarkSize, so 10000 is stored as 4096.
        const double size = value.tofloat(true);
        markSize = size == size ? std::clamp(size, -kMaxMarkSize, kMaxMarkSize) : 0;
    } else if (name.compare_no_case("color") == 0 || name.compare_no_case("mark-color") == 0) {
        UtilsColor::ParseStringToColor(value.c_str(), &markColor);
    } else if (name.compare_no_case("mark-selectcolor") == 0) {
        UtilsColor::ParseStringToColor(value.c_str(), &selectColor);
    } else if (name.compare_no_case("mark-type") == 0) {
        // The loop has no break, but the words are distinct, so at most one entry matches.
        for (const auto& w : kMarkTypeWords)
            if (value.compare_no_case(w.word) == 0)
                markStyle = w.style;
    }
}

void GStyleMarkShape::OnPaintMarkShape(ISurface* surface, int x, int y, const RECT& area, RECT* dirty)
{
    // The stored size is truncated toward zero, so 5.9 paints as 5.
    OnPaintMarkShape(surface, x, y, int(markSize), area, dirty);
}

void GStyleMarkShape::OnPaintMarkShape(ISurface* surface, int x, int y, int size, const RECT& area, RECT* dirty)
{
    PaintMarkShape(surface, x, y, markStyle, size, markColor, area, dirty);
}

// The hit test uses the truncated stored size without the point scale.
int GStyleMarkShape::OnPtInMarkShape(POINT pt, int x, int y) { return PtInMarkShape(pt, x, y, markStyle, int(markSize)); }

void GStyleMarkShape::PaintMarkShape(ISurface* surface, int x, int y, TypeMarkShape style, int size, uint32_t colour,
                                     const RECT& area, RECT* dirty)
{
    if (!ShouldPaint(style, area, dirty))
        return;
    // Size 5 at a scale of 1.5 gives 7.5, rounded to a half extent of 8 pixels.
    int c = int(std::lround(size * get_system_point_dpi_scale()));
    DrawMark(surface, x, y, style, c, false, 0, colour, area);
}

void GStyleMarkShape::PaintMarkShapeBorder(ISurface* surface, int x, int y, TypeMarkShape style, int size, int width,
                                           uint32_t colour, const RECT& area, RECT* dirty)
{
    if (ShouldPaint(style, area, dirty))
        DrawMark(surface, x, y, style, size, true, width, colour, area);
}

int GStyleMarkShape::PtInMarkShape(POINT pt, int x, int y, TypeMarkShape style, int size)
{
    switch (style) {
    // Only the upward triangle and the diamond get the polygon test; the other triangles, rect,
    // cross, star and none fall to the square of half side size below.
    case MarkShapeTriangle:
    case MarkShapeDiamond: {
        VecFloat2 corners[4];
        POINT polygon[4];
        int n = MarkCorners(style, x, y, size, corners);
        for (int i = 0; i < n; ++i)
            polygon[i] = corners[i].ToPointInt();
        return UtilsMath::PtInRegion(pt, polygon, n);
    }
    case MarkShapeCircle: {
        double dx = double(pt.x) - x, dy = double(pt.y) - y;
        // A point exactly size away from the centre counts as inside.
        return std::sqrt(dx * dx + dy * dy) <= size ? 1 : 0;
    }
    default: {
        RECT box{x - size, y - size, x + size, y + size};
        return UtilsRect::PointInRect(&box, pt);
    }
    }
}

}  // namespace TNC
