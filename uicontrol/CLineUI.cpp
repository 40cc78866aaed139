/*
 * Implements the straight line and the arrow controls. The line maps its two fractional endpoints
 * into the control rectangle and strokes them with a DPI-scaled pen. The arrow resolves its named
 * anchors through the control registry at every paint and builds two or three points: a straight
 * anchored line, an anchored arc through a control point, or a line across its own rectangle. It
 * then generates an arrowhead path from that line, strokes the line and fills the head in one
 * colour.
 */
#include "uicontrol/CLineUI.h"

#include "foundation/AttributeTable.h"
#include "foundation/Char16String.h"
#include "foundation/GlobalScale.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsStringNumeric.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/CControlGC.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"

#include <algorithm>
#include <cmath>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CLineUI)
UI_IMPLEMENT_RUNTIME_CLASS(CLineArrowUI)

namespace {

using UtilsMath::ClampCoord;

// A pen wider than this is no line any more; wider values from a file are cut to it.
constexpr int kMaxLineSize = 1000;

// For example, -3 becomes 0 and 5000 becomes 1000.
int LineSizeOf(const TnStringA& value) { return std::clamp(value.toInt(true), 0, kMaxLineSize); }

const AttributeRow<CLineUI, const TnStringA&> kLineAttributes[] = {
    {"line-type", [](CLineUI& l, const TnStringA& v) { l.SetPenType(UtilsString::ParserPenType(v.c_str())); }},
    {"line-size", [](CLineUI& l, const TnStringA& v) { l.SetLineSize(LineSizeOf(v)); }},
    {"pos", [](CLineUI& l, const TnStringA& v) {
         // Reads four numbers by index as start x, start y, end x and end y, all as fractions of
         // the rectangle.
         NumericalValueList numbers;
         numbers.ParseText(v.c_str(), ",");
         l.SetLinePoints(VecFloat2(float(numbers[0]), float(numbers[1])),
                         VecFloat2(float(numbers[2]), float(numbers[3])));
     }},
};

const AttributeRow<CLineArrowUI, const TnStringA&> kArrowAttributes[] = {
    {"line-type", [](CLineArrowUI& a, const TnStringA& v) { a.SetPenType(UtilsString::ParserPenType(v.c_str())); }},
    {"line-size", [](CLineArrowUI& a, const TnStringA& v) { a.SetLineSize(LineSizeOf(v)); }},
    {"arrow-size", [](CLineArrowUI& a, const TnStringA& v) { a.SetArrowSize(ClampCoord(v.toInt(true))); }},
    {"arc-size", [](CLineArrowUI& a, const TnStringA& v) { a.SetArcSize(ClampCoord(v.toInt(true))); }},
};

// A fraction of [low, high], truncated toward zero and kept inside it. A fraction that is not a
// number lands on low.
int PointOnSpan(int low, int high, float fraction)
{
    // With low 10, high 110 and fraction 0.25 the result is 35. Fraction 1.5 gives 160, which is
    // held at 110.
    const float at = float(low) + float(high - low) * fraction;
    // Written as a negated test so that a NaN, which fails every comparison, also returns low.
    if (!(at >= float(low)))
        return low;
    if (at >= float(high))
        return high;
    return int(at);
}

}  // namespace

// [SECTION] CLineUI

CLineUI::CLineUI()
{
    SetBkShowTiming(ShowModel_Never);
    SetBorderShowTiming(ShowModel_Never);
}

void CLineUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (ApplyAttribute(kLineAttributes, *this, name.c_str(), value))
        return;
    CControlUI::ShellAttribute(name, value);
}

int CLineUI::DoPaint(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    // Rectangles
    const RECT& r = m_rect;
    const int x1 = PointOnSpan(r.left, r.right, m_start.x);
    const int y1 = PointOnSpan(r.top, r.bottom, m_start.y);
    const int x2 = PointOnSpan(r.left, r.right, m_end.x);
    const int y2 = PointOnSpan(r.top, r.bottom, m_end.y);
    // Colours
    uint32_t colour = m_borderColors.disable;
    // Hover or focus both pick the highlight border colour.
    if (IsEnabled())
        colour = (m_flags & (HotState | FocusState)) ? m_borderColors.highlight : m_borderColors.normal;
    // For example, a scale of 1.5 and a line size of 3 give 4.5, which rounds to 5.
    const int width = int(std::lround(get_system_point_dpi_scale() * m_lineSize));
    // Draw
    LineStyle style{m_penType, LineCapButt, 0, 0};
    surface->Line(x1, y1, x2, y2, width, GColor(colour), &style);
    return 1;
}

void CLineUI::CloneAttribute(CControlUI* source)
{
    auto* line = dynamic_cast<CLineUI*>(source);
    if (!line)
        return;
    m_lineSize = line->m_lineSize;
    m_start = line->m_start;
    m_end = line->m_end;
    m_penType = line->m_penType;
    CControlUI::CloneAttribute(source);
}

// [SECTION] CLineArrowUI

CLineArrowUI::CLineArrowUI() { m_flags |= PaintUnclipped; }

void CLineArrowUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (ApplyAttribute(kArrowAttributes, *this, name.c_str(), value))
        return;
    CControlUI::ShellAttribute(name, value);
}

void CLineArrowUI::SetAnchor(bool end, const TnStringA& controlName, SizeValue x, SizeValue y)
{
    Anchor& anchor = end ? m_endAnchor : m_startAnchor;
    anchor.name = controlName;
    anchor.x = x;
    anchor.y = y;
}

CControlUI* CLineArrowUI::FindAnchorControl(bool end) const
{
    const Anchor& anchor = GetAnchor(end);
    CControlGC* registry = GCManager();
    // With no manager there is no scope to search in, so the result is null even when a name is
    // set.
    if (anchor.name.is_empty() || !registry || !m_manager)
        return nullptr;
    return registry->FindControl(anchor.name.c_str(), m_manager);
}

void CLineArrowUI::OnParseItemData(XMLItemA* item)
{
    if (!item)
        return;
    const char* tag = item->LabelPair().first.c_str();
    // A tag containing both "end" and "start" counts as the end anchor.
    const bool end = stristr(tag, "end", 0) != nullptr;
    if (!end && !stristr(tag, "start", 0))
        return;
    TnStringA name, layout;
    item->FindAttribute("control-name", name);
    CControlGC* registry = GCManager();
    CControlUI* found = registry && !name.is_empty() ? registry->FindControl(name.c_str(), m_manager) : nullptr;
    if (!found || !item->FindAttribute("layout", layout))
        return;
    int x = 0, y = 0;
    // Percent is the starting mode for each axis before the layout text is parsed.
    SizeMode xMode = SizeMode_Percent, yMode = SizeMode_Percent;
    ParseLayoutModel(layout.c_str(), &x, &y, &xMode, &yMode);
    // Stores the found control's own name, not the text given in the attribute.
    SetAnchor(end, found->GetVarName(), SizeValue(xMode, ClampCoord(x)), SizeValue(yMode, ClampCoord(y)));
}

POINT CLineArrowUI::AnchorPoint(const Anchor& anchor, CControlUI* control) const
{
    const RECT r = control->GetControlRect();
    auto along = [](int low, int high, const SizeValue& v) {
        // Percent mode: left 100, right 300 and value 25 give 150. Pixel mode: value 25 gives 100
        // + 25 = 125.
        if (v.mode == SizeMode_Percent)
            return ClampCoord(double(low) + double(high - low) * v.value / 100.0);
        return ClampCoord((long long)(v.value) + low);
    };
    return POINT{along(r.left, r.right, anchor.x), along(r.top, r.bottom, anchor.y)};
}

int CLineArrowUI::GetArrowPoints(VecFloat2 out[3]) const
{
    CControlUI* start = FindAnchorControl(false);
    // The end is looked up only when the start was found; either one missing makes a free arrow.
    CControlUI* end = start ? FindAnchorControl(true) : nullptr;
    if (start && end) {
        const POINT a = AnchorPoint(m_startAnchor, start);
        const POINT b = AnchorPoint(m_endAnchor, end);
        out[0] = VecFloat2(float(a.x), float(a.y));
        // Coincident anchors skip the arc, so a zero-length vector is never normalized.
        if (m_arcSize == 0 || (a.x == b.x && a.y == b.y)) {
            out[1] = VecFloat2(float(b.x), float(b.y));
            return 2;
        }
        // For a(0,0) and b(100,0) the control point is the midpoint (50,0) moved m_arcSize pixels
        // along the unit normal of a-to-b.
        const VecFloat2 normal = VecFloat2(float(b.x - a.x), float(b.y - a.y)).Normalization().VectorNormal();
        out[1] = VecFloat2(float((a.x + b.x) >> 1) + normal.x * float(m_arcSize),
                           float((a.y + b.y) >> 1) + normal.y * float(m_arcSize));
        out[2] = VecFloat2(float(b.x), float(b.y));
        return 3;
    }
    // Across the own rectangle, along its longer side.
    const RECT& r = m_rect;
    // A wider rectangle gives a horizontal arrow along the vertical middle; otherwise it is
    // vertical. In both cases the start is inset by m_arrowSize.
    if (r.right - r.left > r.bottom - r.top) {
        const float y = float(int((r.top + r.bottom) * 0.5));
        out[0] = VecFloat2(float(r.left + m_arrowSize), y);
        out[1] = VecFloat2(float(r.right), y);
    } else {
        const float x = float(int((r.left + r.right) * 0.5));
        out[0] = VecFloat2(x, float(r.top + m_arrowSize));
        out[1] = VecFloat2(x, float(r.bottom));
    }
    return 2;
}

int CLineArrowUI::DoPaint(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    VecFloat2 points[3];
    const int count = GetArrowPoints(points);
    // With three points, the B-spline conversion turns the control point into a curve instead of
    // two straight segments.
    const PathConvType conv = count == 3 ? PathConvBSpline : PathConvNone;
    GPathStorage line;
    line.PathMoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i)
        line.PathLineTo(points[i].x, points[i].y);
    GPathBufferStorage head(nullptr, 0);
    // The head is generated with the same conversion as the stroked line.
    head.generate_arrowhead_path(line, conv, nullptr, nullptr);

    // Unlike the line, the arrow has no hover colour: only the normal or disabled border colour.
    const GColor colour(IsEnabled() ? m_borderColors.normal : m_borderColors.disable);
    LineStyle style{m_penType, LineCapRound, 1, 0};
    PathTransInfo lineInfo;
    lineInfo.path = &line;
    lineInfo.conv = conv;
    // The pen width is m_lineSize as given, with no DPI scaling, unlike CLineUI.
    surface->DrawPath(lineInfo, colour, m_lineSize, &style);
    PathTransInfo headInfo;
    headInfo.path = &head;
    surface->FillPath(headInfo, colour, 0);
    return 1;
}

void CLineArrowUI::CloneAttribute(CControlUI* source)
{
    auto* arrow = dynamic_cast<CLineArrowUI*>(source);
    if (!arrow)
        return;
    m_arrowSize = arrow->m_arrowSize;
    m_lineSize = arrow->m_lineSize;
    m_penType = arrow->m_penType;
    CControlUI::CloneAttribute(source);
}

}  // namespace TNC
