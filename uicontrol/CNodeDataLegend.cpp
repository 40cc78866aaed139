/*
 * Draws the legend samples inside whatever rectangle a list or cell hands them. The line maps its
 * two relative points onto the rectangle and strokes them with the GPenInfo pen. The mark draws
 * its GStyleMarkShape filled and then outlined at the centre. Attributes go to the style base
 * first and then always to CNodeData, so "layout" works beside the style names.
 */
#include "uicontrol/CNodeDataLegend.h"

#include "foundation/UtilsStringNumeric.h"
#include "graphics/ISurface.h"
#include "graphics/SurfaceTypes.h"

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataLegendLine)
UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataLegendMark)

void CNodeDataLegendLine::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long, unsigned int,
                                         PathTransInfo*)
{
    if (!surface)
        return;
    const float width = float(rect.right - rect.left), height = float(rect.bottom - rect.top);
    // Example: a rectangle from x 10 to 110 and a point x of 0.5 give 100 * 0.5 + 10 = 60.
    auto x = [&](const VecFloat2& p) { return TruncateToInt(width * p.x + float(rect.left)); };
    auto y = [&](const VecFloat2& p) { return TruncateToInt(height * p.y + float(rect.top)); };
    // Caps are always round; the line type, width and colour come from the pen.
    LineStyle style{GetLineType(), LineCapRound, 1, 0};
    surface->Line(x(m_first), y(m_first), x(m_second), y(m_second), GetLineWidth(0), GetLineColor(), &style);
}

void CNodeDataLegendLine::ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value)
{
    const bool first = name.compare_no_case("pt1") == 0;
    if (first || name.compare_no_case("pt2") == 0) {
        double xy[2];
        // A value that does not read as two numbers leaves the point unchanged.
        if (UtilsString::ParseCsvDoubles(value.c_str(), xy, 2, nullptr))
            (first ? m_first : m_second) = VecFloat2(float(xy[0]), float(xy[1]));
    } else {
        ShellAttributePen(name, value);
    }
    CNodeData::ShellNodeDataAttribute(name, value);
}

void CNodeDataLegendMark::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long, unsigned int,
                                         PathTransInfo*)
{
    if (!surface)
        return;
    // Halving the summed edges gives the centre: rect 0..101 gives x 50.
    const int x = (rect.left + rect.right) >> 1, y = (rect.top + rect.bottom) >> 1;
    const int size = TruncateToInt(GetMarkSize());
    PaintMarkShape(surface, x, y, GetMarkStyle(), size, GetMarkColor(), rect, &rect);
    // The border pass follows the fill in the same mark colour, so the outline sits over the
    // filled shape.
    PaintMarkShapeBorder(surface, x, y, GetMarkStyle(), size, 1, GetMarkColor(), rect, &rect);
}

void CNodeDataLegendMark::ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value)
{
    ShellMarkAttribute(name, value);
    CNodeData::ShellNodeDataAttribute(name, value);
}

}  // namespace TNC
