/*
 * Three coordinate systems are built on linear axes found by name while attributes are read.
 * CCoordinateAffine joins an x and a y axis into a plane: a value pair maps to the origin plus
 * each axis's value vector, and layout finds the origin and the four corners by intersecting lines
 * through the axes' end points. It paints grid lines behind the series and a cross line and
 * borders above them, and it pans both axes on a drag. CCoordinateAffineTrans defers to a wrapped
 * system but lets either coordinate be a fraction of the diagram. CCoordinateAxisSketchTrans maps
 * through one axis's sketch methods.
 */
#include "chart/CCoordinateAffine.h"

#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "framework/UIMessage.h"

#include <cmath>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CCoordinateAffine)
UI_IMPLEMENT_RUNTIME_CLASS(CCoordinateAffineTrans)
UI_IMPLEMENT_RUNTIME_CLASS(CCoordinateAxisSketchTrans)

namespace {

// The z part of the 2D cross product; it is zero for parallel vectors.
float Cross(const VecFloat2& a, const VecFloat2& b) { return a.x * b.y - a.y * b.x; }

VecFloat2 ToVec(POINT p) { return VecFloat2(float(p.x), float(p.y)); }

// Where the line through p along dy meets the line through q along dx; (0, 0) when they are
// parallel.
VecFloat2 Intersection(POINT p, POINT q, const VecFloat2& dx, const VecFloat2& dy)
{
    // Solves p + t·dy = q + s·dx, giving t = cross(q − p, dx) / cross(dy, dx). Example: p (0,0),
    // dy (0,1), q (5,3), dx (1,0) give denominator −1, cross −3, t 3, so the point is (0,3).
    const float denominator = Cross(dy, dx);
    // Only exact parallels are caught; nearly parallel lines give very large coordinates.
    if (denominator == 0)
        return VecFloat2();
    const VecFloat2 r = ToVec(q) - ToVec(p);
    return ToVec(p) + dy.ScaleAll(Cross(r, dx) / denominator);
}

void Refresh(IEventHandler* host, RECT* area)
{
    // Asks the host to repaint the given rectangle; with no host nothing happens.
    if (host)
        host->OnMessageHandler(UIMSG_REFRESH, reinterpret_cast<WPARAM>(area), 1);
}

// Inclusive at both ends, so 0 and 1 both count as inside.
bool InUnit(double v) { return v >= 0 && v <= 1; }

}  // namespace

// [SECTION] The plane

CCoordinateAffine::CCoordinateAffine() { SetWeightMode(WeightModeAxis2); }

// The x axis is set horizontal and the y axis vertical.
CCoordinateAffine::CCoordinateAffine(LinearAxis* x, LinearAxis* y) : m_x(x), m_y(y)
{
    SetWeightMode(WeightModeAxis2);
    if (m_x)
        m_x->SetVertical(0);
    if (m_y)
        m_y->SetVertical(1);
}

VecFloat2 CCoordinateAffine::ViewPoint(double x, double y) const
{
    // Without both axes every value maps to the origin.
    if (!m_x || !m_y)
        return m_origin;
    return m_origin + m_x->ValueVector(x) + m_y->ValueVector(y);
}

POINT CCoordinateAffine::ViewPointRound(double x, double y) const { return ViewPoint(x, y).ToPointInt(); }

int CCoordinateAffine::IsViewportArea(double x, double y) const
{
    // Both axes must exist and both values must be inside their viewports.
    return m_x && m_y && m_x->IsViewportArea(x) && m_y->IsViewportArea(y);
}

// Tests against the quadrilateral stored by OnCalcAxisPosition.
int CCoordinateAffine::WithinView(POINT p) const { return UtilsMath::PtInRegion(p, m_corners, 4); }

// A non-zero swap makes the x axis vertical and the y axis horizontal.
void CCoordinateAffine::SwapAxis(int swap)
{
    if (m_x)
        m_x->SetVertical(swap);
    if (m_y)
        m_y->SetVertical(!swap);
}

void CCoordinateAffine::Transform(double* x, double* y)
{
    const VecFloat2 p = ViewPoint(*x, *y);
    *x = p.x;
    *y = p.y;
}

void CCoordinateAffine::Transform2x2(double* w, double* h)
{
    // Lengths of the weight vectors are used, so the results are magnitudes; a missing axis leaves
    // its value unchanged.
    if (m_x)
        *w = m_x->WeightVector(*w).Length();
    if (m_y)
        *h = m_y->WeightVector(*h).Length();
}

int CCoordinateAffine::GetAffineMap(double (&m)[6])
{
    double mx[6], my[6];
    // Returns 0 without touching m when either axis is missing or cannot give its own map.
    if (!m_x || !m_y || !m_x->GetAffineMap(mx) || !m_y->GetAffineMap(my))
        return 0;
    // origin + (x axis's point of x - its start) + (y axis's point of y - its start).
    const VecFloat2 xs = m_x->ViewPoint(m_x->GetViewMin()), ys = m_y->ViewPoint(m_y->GetViewMin());
    m[0] = m_origin.x + (mx[0] - xs.x) + (my[0] - ys.x);
    m[1] = mx[1];
    m[2] = my[1];
    m[3] = m_origin.y + (mx[3] - xs.y) + (my[3] - ys.y);
    m[4] = mx[4];
    m[5] = my[4];
    return 1;
}

int CCoordinateAffine::IsInPath(double x, double y) { return IsViewportArea(x, y); }

double CCoordinateAffine::GetCoordinateWeight(double w)
{
    // Percent modes use the base rule; Axis1 defers to the x axis and Axis2, the constructors'
    // default, to the y axis.
    switch (GetWeightMode()) {
    case WeightModeWidthPercent:
    case WeightModeHeightPercent:
        return CChartCoordinate::GetCoordinateWeight(w);
    case WeightModeAxis1:
        return m_x ? m_x->GetCoordinateWeight(w) : w;
    case WeightModeAxis2:
        return m_y ? m_y->GetCoordinateWeight(w) : w;
    default:
        return w;
    }
}

RECT CCoordinateAffine::RectDiagram()
{
    // Each head offset trims both ends of the diagram: diagram 0 to 200 with an x offset of 5
    // becomes 5 to 195.
    const LONG h = m_x ? UtilsMath::ClampCoord(double(m_x->GetAxisHeadOffset())) : 0;
    const LONG v = m_y ? UtilsMath::ClampCoord(double(m_y->GetAxisHeadOffset())) : 0;
    return RECT{m_diagram.left + h, m_diagram.top + v, m_diagram.right - h, m_diagram.bottom - v};
}

void CCoordinateAffine::GetCoordinateValue(int px, int py, double* out, int count)
{
    // At most two values are written; out[1] only when count is above 1.
    if (!out || count <= 0)
        return;
    if (m_x)
        m_x->GetCoordinateValue(px, py, &out[0], 1);
    if (m_y && count > 1)
        m_y->GetCoordinateValue(px, py, &out[1], 1);
}

void CCoordinateAffine::OnCalcAxisPosition(RECT rc)
{
    // Without both axes no layout happens and the corners keep their earlier values.
    if (!m_x || !m_y)
        return;
    // Both axes must be laid out before their direction vectors and end points are read.
    m_x->OnCalcAxisPosition(rc);
    m_y->OnCalcAxisPosition(rc);
    const VecFloat2 dx = m_x->DirectionVector(1, 0), dy = m_y->DirectionVector(1, 0);
    POINT xs, xe, ys, ye;
    m_x->GetAxisStartToEndPoint(xs, xe, 1);
    m_y->GetAxisStartToEndPoint(ys, ye, 1);
    // The origin is where the line through the x axis start meets the line through the y axis
    // start; the corners follow it around the quadrilateral that WithinView tests.
    m_origin = Intersection(xs, ys, dx, dy);
    m_corners[0] = m_origin.ToPointInt();
    m_corners[1] = Intersection(xs, ye, dx, dy).ToPointInt();
    m_corners[2] = Intersection(xe, ye, dx, dy).ToPointInt();
    m_corners[3] = Intersection(xe, ys, dx, dy).ToPointInt();
    m_xOther = dy.ScaleAll(float(m_x->GetProjectionOnTheNormalVector(m_y, m_x->GetAxisStart())));
    m_yOther = dx.ScaleAll(float(m_y->GetProjectionOnTheNormalVector(m_x, m_y->GetAxisStart())));
    // The base class runs after the plane's own geometry is set.
    CChartCoordinate::OnCalcAxisPosition(rc);
}

void CCoordinateAffine::OnPaintChartBackground(ISurface* surface, RECT* dirty)
{
    if (!surface || !m_x || !m_y)
        return;
    RECT area = m_diagram;
    // With no dirty rectangle the whole diagram is painted.
    if (dirty && !UtilsRect::IntersectRectangle(&area, &m_diagram, dirty))
        return;
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    // Each axis draws its grid across the diagram, with the other axis passed along.
    if (m_x->IsShowGridLine())
        m_x->OnPaintAxisGridLine(surface, &area, m_y, VecFloat2());
    if (m_y->IsShowGridLine())
        m_y->OnPaintAxisGridLine(surface, &area, m_x, VecFloat2());
}

void CCoordinateAffine::OnPaintChart(ISurface* surface, RECT* dirty)
{
    if (!surface || !m_x || !m_y)
        return;
    // A cross point of (−1, −1) means none is shown; the stored pixel is turned back into values
    // through each axis.
    if (m_showCrossLine && m_crossPoint.x >= 0 && m_crossPoint.y >= 0)
        OnPaintChartCrossLine(surface, dirty, m_x->ScreenPointToValue(m_crossPoint.x, m_crossPoint.y),
                              m_y->ScreenPointToValue(m_crossPoint.x, m_crossPoint.y), nullptr, GColor());
    m_x->OnPaintAxisLastBorderLine(surface, dirty, m_y);
    m_y->OnPaintAxisLastBorderLine(surface, dirty, m_x);
}

void CCoordinateAffine::OnPaintChartCrossLine(ISurface* surface, RECT* dirty, double x, double y, LineStyle* style,
                                              const GColor&)
{
    // Nothing is drawn unless at least one value is in its viewport. Each line is drawn only when
    // its pixel lies inside the diagram span, edges included, and its colour comes from the axis's
    // cross-line colour rather than the colour argument.
    if (!surface || !m_x || !m_y || !(m_x->IsInViewport(x) || m_y->IsInViewport(y)))
        return;
    const POINT p = ViewPointRound(x, y);
    if (p.x >= m_diagram.left && p.x <= m_diagram.right)
        m_x->OnPaintUserLine(surface, dirty, p, style, GColor(m_x->GetAxisColorAt(AxisColorCrossLine)), m_y);
    if (p.y >= m_diagram.top && p.y <= m_diagram.bottom)
        m_y->OnPaintUserLine(surface, dirty, p, style, GColor(m_y->GetAxisColorAt(AxisColorCrossLine)), m_x);
}

VecFloat2 CCoordinateAffine::ViewIntSizeByValueTrans(double w, double h, AxisValueTransModel mx, AxisValueTransModel my)
{
    // In percent mode the size is a fraction of the diagram: 0.25 of a 400-pixel width gives 100.
    const double width = mx == AxisValueTransPercent ? w * (m_diagram.right - m_diagram.left)
                         : m_x                       ? m_x->WeightVector(w).Length()
                                                     : w;
    const double height = my == AxisValueTransPercent ? h * (m_diagram.bottom - m_diagram.top)
                          : m_y                       ? m_y->ValueVector(h).Length()
                                                      : h;
    return VecFloat2(float(width), float(height));
}

VecFloat2 CCoordinateAffine::ViewIntPointByValueTrans(double x, double y, AxisValueTransModel mx,
                                                      AxisValueTransModel my)
{
    if (!m_x || !m_y)
        return m_origin;
    // In percent mode the axis direction vector is scaled by the fraction; otherwise the axis maps
    // the value.
    const VecFloat2 vx =
        mx == AxisValueTransPercent ? m_x->DirectionVector(0, 1).ScaleAll(float(x)) : m_x->ValueVector(x);
    const VecFloat2 vy =
        my == AxisValueTransPercent ? m_y->DirectionVector(0, 1).ScaleAll(float(y)) : m_y->ValueVector(y);
    return m_origin + vx + vy;
}

int CCoordinateAffine::IsViewportAreaByValueTrans(double x, double y, AxisValueTransModel mx, AxisValueTransModel my)
{
    if (!m_x || !m_y)
        return 0;
    // A percent coordinate is inside when it lies in 0 to 1 inclusive.
    const bool xIn = mx == AxisValueTransPercent ? InUnit(x) : m_x->IsViewportArea(x) != 0;
    const bool yIn = my == AxisValueTransPercent ? InUnit(y) : m_y->IsViewportArea(y) != 0;
    return xIn && yIn;
}

double CCoordinateAffine::GetAxisNewTimePos(int which)
{
    // which 0 asks the x axis and 1 the y axis; any other value, or a missing axis, falls to the
    // base class.
    if (which == 0 && m_x)
        return m_x->GetAxisNewTimePos(0);
    if (which == 1 && m_y)
        return m_y->GetAxisNewTimePos(0);
    return CChartCoordinate::GetAxisNewTimePos(which);
}

void CCoordinateAffine::GetDataRange(int which, double& min, double& max)
{
    // For any other which, min and max are left as they were.
    if (which == 0 && m_x)
        m_x->GetDataRange(0, min, max);
    else if (which == 1 && m_y)
        m_y->GetDataRange(0, min, max);
}

void CCoordinateAffine::OnPaintBackX(ISurface* surface, double a, double b, GColor colour)
{
    if (m_x)
        m_x->OnPaintAxisCustomFill(surface, nullptr, a, b, colour, m_y);
}

void CCoordinateAffine::OnPaintBackY(ISurface* surface, double a, double b, GColor colour)
{
    if (m_y)
        m_y->OnPaintAxisCustomFill(surface, nullptr, a, b, colour, m_x);
}

void CCoordinateAffine::ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("axisx") == 0) {
        // Resolved through the list when the attribute is read, so the axis must come from an
        // earlier item.
        m_x = FindCoordinateOf<LinearAxis>(list, value);
    } else if (name.compare_no_case("axisy") == 0) {
        m_y = FindCoordinateOf<LinearAxis>(list, value);
    } else if (name.compare_no_case("swap") == 0) {
        // Applies only to axes already set, so swap must follow axisx and axisy in the item.
        SwapAxis(value.is_true());
    } else if (name.compare_no_case("end") == 0) {
        // A plane short of an axis is dropped by the view: it must not unlink the axis it has.
        if (m_x && m_y) {
            // Each axis learns the other as its perpendicular partner.
            m_x->SetPerpendecularAxis(m_y);
            m_y->SetPerpendecularAxis(m_x);
        }
    } else {
        CChartCoordinate::ShellCoordinateAttribute(name, value, list);
    }
}

// [SECTION] Plane messages

void CCoordinateAffine::toBothAxes(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The y axis sees the message before the x axis.
    if (m_y)
        m_y->OnNotifyMessage(host, message, wparam, lparam);
    if (m_x)
        m_x->OnNotifyMessage(host, message, wparam, lparam);
}

RECT CCoordinateAffine::crossLineArea()
{
    const RECT r = RectDiagram();
    // Grows the diagram by 30 pixels on the left, top and bottom and 100 on the right: 50 to 450
    // across becomes 20 to 550.
    return RECT{r.left - 30, r.top - 30, r.right + 100, r.bottom + 30};
}

void CCoordinateAffine::onMouseMove(IEventHandler* host, WPARAM wparam, POINT p)
{
    // Inside the plane the point is stored and repainted; leaving clears it once, so later moves
    // outside cause no repaint.
    if (m_showCrossLine) {
        RECT area = crossLineArea();
        if (WithinView(p)) {
            m_crossPoint = p;
            Refresh(host, &area);
        } else if (m_crossPoint.x >= 0 && m_crossPoint.y >= 0) {
            m_crossPoint = POINT{-1, -1};
            Refresh(host, &area);
        }
    }
    // Panning needs a press that hit no part of the system, bit 0x2 set in wparam, no pan-blocking
    // flag, both axes, and neither axis scroll bar hit.
    if (m_pressHitState == 0 && (wparam & 0x2) && !IsHasCoordinateFlags(CoordinateNoPlotPan) && m_x && m_y &&
        m_x->GetScrollHitState() == ScrollHitNone && m_y->GetScrollHitState() == ScrollHitNone) {
        // The delta runs from the press anchor, which is not moved here: anchor x 100 and pointer
        // x 120 give dx −20.
        const int dx = m_anchor.x - p.x, dy = m_anchor.y - p.y;
        m_x->DoMoveViewByPoint(host, dx, dy, 1);
        m_y->DoMoveViewByPoint(host, dx, dy, 1);
    }
}

int CCoordinateAffine::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The base class always sees the message first, and its answer is what most cases return.
    const int answer = CChartCoordinate::OnNotifyMessage(host, message, wparam, lparam);
    const POINT p = UIUnpackPoint(lparam);
    switch (message) {
    case UIMSG_BUTTONDOWN:
        // A button code of 2 stores the pan anchor and each axis's page state.
        if ((wparam & 0xFFFF) == 2) {
            m_anchor = p;
            if (m_x)
                m_x->StorageTrackPage();
            if (m_y)
                m_y->StorageTrackPage();
        }
        toBothAxes(host, message, wparam, lparam);
        // The hit state is read after both axes have handled the press.
        m_pressHitState = GetCoordHitState();
        return answer;
    case UIMSG_BUTTONUP:
        m_pressHitState = 0;
        return answer;
    case UIMSG_MOUSEMOVE: {
        // The y axis is asked first, then the x axis; the plane's own move runs only if neither
        // handled it.
        int handled = m_y ? m_y->OnNotifyMessage(host, message, wparam, lparam) : 0;
        if (!handled && m_x)
            handled = m_x->OnNotifyMessage(host, message, wparam, lparam);
        if (!handled)
            onMouseMove(host, wparam, p);
        return answer;
    }
    case UIMSG_MOUSELEAVE:
        toBothAxes(host, message, wparam, lparam);
        if (m_showCrossLine && m_crossPoint.x >= 0 && m_crossPoint.y >= 0) {
            m_crossPoint = POINT{-1, -1};
            RECT area = crossLineArea();
            Refresh(host, &area);
        }
        return answer;
    case UIMSG_MOUSEWHEEL:
        // Always 0, so the view's wheel loop goes on to the next system.
        return 0;
    case UIMSG_CHART_EXTENDRANGE:
    case UIMSG_CHART_NEWESTPOS:
    case UIMSG_CHART_USERLINE:
        // lparam 0 picks the x axis and 1 the y axis; the chosen axis gets lparam 0, and the
        // answer is 1 either way.
        if (lparam == 0 && m_x)
            m_x->OnNotifyMessage(host, message, wparam, 0);
        else if (lparam == 1 && m_y)
            m_y->OnNotifyMessage(host, message, wparam, 0);
        return 1;
    case UIMSG_CHART_MOUSEPOS:
        if (m_x)
            m_x->OnNotifyMessage(host, message, wparam, lparam);
        if (m_y)
            m_y->OnNotifyMessage(host, message, wparam, lparam);
        // Each axis's hit value is clamped into coordinate range; a missing axis gives 0.
        m_hitPos = POINT{m_x ? UtilsMath::ClampCoord(m_x->GetCurHitValue()) : 0,
                         m_y ? UtilsMath::ClampCoord(m_y->GetCurHitValue()) : 0};
        return 1;
    case UIMSG_CHART_DRAWBAR:
        return 1;
    default:
        // Any other message reaches both axes, y first.
        toBothAxes(host, message, wparam, lparam);
        return answer;
    }
}

// [SECTION] Fractions of the diagram

void CCoordinateAffineTrans::Transform(double* x, double* y)
{
    // The wrapped system maps with this object's modes; without one the mapping is done here.
    const VecFloat2 p = m_wrapped ? m_wrapped->ViewIntPointByValueTrans(*x, *y, m_modeX, m_modeY)
                                  : ViewIntPointByValueTrans(*x, *y, m_modeX, m_modeY);
    *x = p.x;
    *y = p.y;
}

void CCoordinateAffineTrans::Transform2x2(double* w, double* h)
{
    const VecFloat2 s = m_wrapped ? m_wrapped->ViewIntSizeByValueTrans(*w, *h, m_modeX, m_modeY)
                                  : ViewIntSizeByValueTrans(*w, *h, m_modeX, m_modeY);
    *w = s.x;
    *h = s.y;
}

int CCoordinateAffineTrans::IsInPath(double x, double y)
{
    return m_wrapped ? m_wrapped->IsViewportAreaByValueTrans(x, y, m_modeX, m_modeY)
                     : IsViewportAreaByValueTrans(x, y, m_modeX, m_modeY);
}

double CCoordinateAffineTrans::GetCoordinateWeight(double w)
{
    return m_wrapped ? m_wrapped->GetCoordinateWeight(w) : CChartCoordinate::GetCoordinateWeight(w);
}

double CCoordinateAffineTrans::GetAxisNewTimePos(int which)
{
    return m_wrapped ? m_wrapped->GetAxisNewTimePos(which) : CChartCoordinate::GetAxisNewTimePos(which);
}

void CCoordinateAffineTrans::GetDataRange(int which, double& min, double& max)
{
    if (m_wrapped)
        m_wrapped->GetDataRange(which, min, max);
}

RECT CCoordinateAffineTrans::RectDiagram() { return m_wrapped ? m_wrapped->RectDiagram() : m_diagram; }

void CCoordinateAffineTrans::GetCoordinateValue(int px, int py, double* out, int count)
{
    if (!out || count <= 0)
        return;
    // Without a wrapped system, value-mode outputs are 0.
    double values[2] = {0, 0};
    if (m_wrapped)
        m_wrapped->GetCoordinateValue(px, py, values, 2);
    const RECT r = RectDiagram();
    // In percent mode x is measured from the left and y from the bottom: top 100, bottom 300 and
    // py 150 give 1 − 50/200 = 0.75. A zero span leaves that output unchanged.
    if (m_modeX != AxisValueTransPercent)
        out[0] = values[0];
    else if (r.right != r.left)
        out[0] = double(px - r.left) / (r.right - r.left);
    if (count < 2)
        return;
    if (m_modeY != AxisValueTransPercent)
        out[1] = values[1];
    else if (r.bottom != r.top)
        out[1] = 1 - double(py - r.top) / (r.bottom - r.top);
}

int CCoordinateAffineTrans::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    const int answer = CChartCoordinate::OnNotifyMessage(host, message, wparam, lparam);
    if (!m_wrapped)
        return answer;
    // The wrapped system gets every message, and its answer is ignored.
    m_wrapped->OnNotifyMessage(host, message, wparam, lparam);
    if (message != UIMSG_CHART_MOUSEPOS)
        return answer;
    // In relative mode the hit position is the fraction truncated: 0 inside the diagram, 1 on
    // its far edge.
    const POINT p = UIUnpackPoint(lparam);
    m_hitPos = m_wrapped->GetCurHitPos();
    const LONG w = m_diagram.right - m_diagram.left, h = m_diagram.bottom - m_diagram.top;
    if (m_modeX == AxisValueTransPercent && w != 0)
        m_hitPos.x = LONG(double(p.x - m_diagram.left) / w);
    if (m_modeY == AxisValueTransPercent && h != 0)
        m_hitPos.y = LONG(double(p.y - m_diagram.top) / h);
    return 1;
}

void CCoordinateAffineTrans::ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("coord") == 0)
        m_wrapped = FindCoordinateOf<CChartCoordinate>(list, value);
    else if (name.compare_no_case("transmode-x") == 0)
        m_modeX = value == "%" ? AxisValueTransPercent : AxisValueTransValue;
    else if (name.compare_no_case("transmode-y") == 0)
        m_modeY = value == "%" ? AxisValueTransPercent : AxisValueTransValue;
    else
        CChartCoordinate::ShellCoordinateAttribute(name, value, list);
}

// [SECTION] Sketch marks beside an axis

void CCoordinateAxisSketchTrans::Transform(double* x, double* y)
{
    // Without an axis, x and y are left unchanged.
    if (!m_axis)
        return;
    const VecFloat2 p = m_axis->ViewSketchPoint(*x, *y);
    *x = p.x;
    *y = p.y;
}

void CCoordinateAxisSketchTrans::Transform2x2(double* w, double* h)
{
    if (!m_axis)
        return;
    const VecFloat2 s = m_axis->ViewSketchSize(*w, *h);
    *w = s.x;
    *h = s.y;
}

double CCoordinateAxisSketchTrans::GetCoordinateWeight(double w)
{
    return m_axis ? m_axis->GetCoordinateWeight(w) : CChartCoordinate::GetCoordinateWeight(w);
}

void CCoordinateAxisSketchTrans::GetCoordinateValue(int px, int py, double* out, int count)
{
    if (m_axis)
        m_axis->GetCoordinateValue(px, py, out, count > 1 ? 1 : count);
}

void CCoordinateAxisSketchTrans::GetDataRange(int which, double& min, double& max)
{
    if (m_axis)
        m_axis->GetDataRange(which, min, max);
}

double CCoordinateAxisSketchTrans::GetAxisNewTimePos(int which)
{
    return m_axis ? m_axis->GetAxisNewTimePos(which) : CChartCoordinate::GetAxisNewTimePos(which);
}

int CCoordinateAxisSketchTrans::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    const int answer = CChartCoordinate::OnNotifyMessage(host, message, wparam, lparam);
    switch (message) {
    case UIMSG_MOUSEMOVE:
        // Without an axis the base answer is returned.
        return m_axis ? m_axis->OnNotifyMessage(host, message, wparam, lparam) : answer;
    case UIMSG_CHART_MOUSEPOS:
        if (m_axis)
            m_hitPos.x = UtilsMath::ClampCoord(m_axis->GetCurHitValue());
        return 1;
    case UIMSG_CHART_DRAWBAR:
    // Bar messages are not forwarded to the axis.
    case UIMSG_CHART_HITBAR:
    case UIMSG_CHART_BARINVIEW:
        return answer;
    default:
        // Any other message is forwarded, but the base answer is returned.
        if (m_axis)
            m_axis->OnNotifyMessage(host, message, wparam, lparam);
        return answer;
    }
}

void CCoordinateAxisSketchTrans::ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value,
                                                          ICoordList* list)
{
    if (name.compare_no_case("axisx") == 0)
        m_axis = FindCoordinateOf<LinearAxis>(list, value);
    else
        CChartCoordinate::ShellCoordinateAttribute(name, value, list);
}

}  // namespace TNC
