/*
 * Implements the base coordinate system: the identity mapping in pixel space, layout of the
 * diagram rectangle and its centre, fraction-or-pixel conversions against that rectangle, two
 * attributes and the chart messages. OnCalcAxisPosition must run before the diagram-based
 * conversions give meaningful results. UIMSG_CHART_MOUSEPOS stores the pointer that a later
 * UIMSG_CHART_HITBAR tests. Bars are built as four value-space corners and drawn through the
 * virtual Transform, so a derived system's mapping shapes them.
 */
#include "chart/CChartCoordinate.h"

#include "foundation/AttributeTable.h"
#include "foundation/UtilsMath.h"
#include "framework/UIMessage.h"
#include "graphics/GBrushGradient.h"
#include "graphics/ISurface.h"

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartCoordinate)

namespace {

// Words of weight-mode. In this class's GetCoordinateWeight, the axis modes fall to the default
// branch and scale like fixed.
const WordValue<int32_t> kWeightModes[] = {
    {"fixed", WeightModeFixed},
    {"width-percent", WeightModeWidthPercent},
    {"height-percent", WeightModeHeightPercent},
    {"axis1", WeightModeAxis1},
    {"axis2", WeightModeAxis2},
};

// Both ends are included, so a point exactly on an edge counts as inside.
bool InUnit(double v) { return v >= 0 && v <= 1; }

}  // namespace

// [SECTION] Mapping

void CChartCoordinate::Transform(double*, double*) {}

void CChartCoordinate::TransformFloat(float* x, float* y)
{
    double dx = *x, dy = *y;
    // Routed through the virtual Transform, so an override of Transform also serves float callers.
    Transform(&dx, &dy);
    *x = float(dx);
    *y = float(dy);
}

void CChartCoordinate::Transform2x2(double*, double*) {}

// Only a class that knows its own Transform can vouch for it; derived ones override.
int CChartCoordinate::GetAffineMap(double (&)[6]) { return 0; }

// The base treats every point as inside, so IsVisibleView returns 1 for any non-empty bar here.
int CChartCoordinate::IsInPath(double, double) { return 1; }

double CChartCoordinate::GetCoordinateWeight(double w)
{
    switch (m_weightMode) {
    case WeightModeWidthPercent:
        // For example, w 0.25 on a diagram 400 pixels wide gives 100.
        return w * (m_diagram.right - m_diagram.left);
    case WeightModeHeightPercent:
        return w * (m_diagram.bottom - m_diagram.top);
    default:
        return w;
    }
}

void CChartCoordinate::GetCoordinateValue(int x, int y, double* out, int count)
{
    // count limits the slots written: a null out or a count of 0 writes nothing.
    if (out && count > 0)
        out[0] = x;
    if (out && count > 1)
        out[1] = y;
}

void CChartCoordinate::OnCalcAxisPosition(RECT rc)
{
    m_diagram = rc;
    // Halves each sum by shifting; left 10 and right 411 give 210.
    m_centre = POINT{(rc.left + rc.right) >> 1, (rc.top + rc.bottom) >> 1};
    if (m_colorMap)
        m_colorMap->ApplyBrushRect(rc);
}

VecFloat2 CChartCoordinate::ViewIntSizeByValueTrans(double a, double b, AxisValueTransModel mx, AxisValueTransModel my)
{
    // Sizes are not offset by the diagram origin; points below are.
    const double w = mx == AxisValueTransPercent ? a * (m_diagram.right - m_diagram.left) : a;
    const double h = my == AxisValueTransPercent ? b * (m_diagram.bottom - m_diagram.top) : b;
    return VecFloat2(float(w), float(h));
}

VecFloat2 CChartCoordinate::ViewIntPointByValueTrans(double a, double b, AxisValueTransModel mx, AxisValueTransModel my)
{
    // For example, with left 100 and right 500, a = 0.5 in fraction mode gives 300, and a = 50 in
    // pixel mode gives 150.
    const double x =
        mx == AxisValueTransPercent ? m_diagram.left + (m_diagram.right - m_diagram.left) * a : m_diagram.left + a;
    const double y =
        my == AxisValueTransPercent ? m_diagram.top + (m_diagram.bottom - m_diagram.top) * b : m_diagram.top + b;
    return VecFloat2(float(x), float(y));
}

int CChartCoordinate::IsViewportAreaByValueTrans(double a, double b, AxisValueTransModel mx, AxisValueTransModel my)
{
    const bool xIn = mx == AxisValueTransPercent ? InUnit(a) : (a >= m_diagram.left && a <= m_diagram.right);
    const bool yIn = my == AxisValueTransPercent ? InUnit(b) : (b >= m_diagram.top && b <= m_diagram.bottom);
    return xIn && yIn;
}

// The initial -1.797...e308 (the lowest double) means no position was announced.
double CChartCoordinate::GetAxisNewTimePos(int) { return m_newestPos == -1.7976931348623157e308 ? 0 : m_newestPos; }

VecFloat2 CChartCoordinate::GetPointFromPercent(double fx, double fy) const
{
    return VecFloat2(float(m_diagram.left + (m_diagram.right - m_diagram.left) * fx),
                     float(m_diagram.top + (m_diagram.bottom - m_diagram.top) * fy));
}

void CChartCoordinate::ModifyCoordinateFlags(uint32_t bits, uint32_t clear)
{
    // For example, flags 0x1 with bits 0x1 and a nonzero clear give 0.
    m_flags = clear ? (m_flags & ~bits) : (m_flags | bits);
}

// [SECTION] Attributes and messages

void CChartCoordinate::ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList*)
{
    // Matched without regard to case, and any other name is ignored.
    if (name.compare_no_case("name") == 0)
        m_name = value;
    else if (name.compare_no_case("weight-mode") == 0)
        FindWordValue(kWeightModes, value.c_str(), m_weightMode);  // another word keeps the mode
}

int CChartCoordinate::OnNotifyMessage(IEventHandler*, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_CHART_MOUSEPOS:
        // Kept for the next HITBAR test. Returning 1 reports the message as handled.
        m_hitPos = UIUnpackPoint(lparam);
        return 1;
    case UIMSG_CHART_DRAWBAR:
        DrawBarStyle(reinterpret_cast<ISurface*>(wparam), reinterpret_cast<DrawBarInfo*>(lparam));
        return 0;
    case UIMSG_CHART_HITBAR:
        return HittestBar(reinterpret_cast<DrawBarInfo*>(lparam));
    case UIMSG_CHART_BARINVIEW:
        return IsVisibleView(reinterpret_cast<DrawBarInfo*>(lparam));
    default:
        return 0;
    }
}

// [SECTION] Bars

void CChartCoordinate::BarCorners(const DrawBarInfo& bar, double (&xs)[4], double (&ys)[4])
{
    // The corners run start-to-end across at base, then back at base + range, which traces a
    // closed rectangle.
    const double across[4] = {bar.x, bar.x + bar.weight, bar.x + bar.weight, bar.x};
    const double along[4] = {bar.base, bar.base, bar.base + bar.range, bar.base + bar.range};
    for (int i = 0; i < 4; ++i) {
        xs[i] = bar.swap ? along[i] : across[i];
        ys[i] = bar.swap ? across[i] : along[i];
    }
}

void CChartCoordinate::DrawBarStyle(ISurface* surface, DrawBarInfo* bar)
{
    // A bar of zero weight or range draws nothing. A negative one still draws, with its corners
    // running the other way.
    if (!surface || !bar || bar->range == 0 || bar->weight == 0)
        return;
    double xs[4], ys[4];
    BarCorners(*bar, xs, ys);
    GPathStorage path;
    // In doubles and clamped: a value far off its axis still lies on its side of the bar.
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        Transform(&x, &y);
        const double px = UtilsMath::ClampCoord(x), py = UtilsMath::ClampCoord(y);
        // The first corner starts the path and the others extend it.
        i == 0 ? path.PathMoveTo(px, py) : path.PathLineTo(px, py);
    }
    path.ClosePath();
    PathTransInfo info;
    info.path = &path;
    // State bit 0x4 replaces the bar's colour with a fixed one.
    surface->FillPath(info, (bar->state & 0x4) ? GColor(0x126598u) : bar->colour, 0);
}

int CChartCoordinate::HittestBar(DrawBarInfo* bar)
{
    if (!bar || bar->weight == 0 || bar->range == 0)
        return 0;
    // Mirrors BarCorners: with swap set, the pointer's y is tested across and its x along. For
    // example, x 10, weight 20 and pointer x 15 give 0.25. With base 0, range -50 and pointer y
    // -10, the fraction is 0.2, so a negative range is also hit.
    const double p = bar->swap ? m_hitPos.y : m_hitPos.x;
    const double q = bar->swap ? m_hitPos.x : m_hitPos.y;
    return InUnit((p - bar->x) / bar->weight) && InUnit((q - bar->base) / bar->range);
}

int CChartCoordinate::IsVisibleView(DrawBarInfo* bar)
{
    if (!bar || bar->weight == 0 || bar->range == 0)
        return 0;
    double xs[4], ys[4];
    BarCorners(*bar, xs, ys);
    // Visible when any corner is inside. A bar whose corners all fall outside counts as not
    // visible.
    for (int i = 0; i < 4; ++i)
        if (IsInPath(xs[i], ys[i]))
            return 1;
    return 0;
}

}  // namespace TNC
