/*
 * Paints point elements as markers. A scatter mark is sized in data units, which the coordinate
 * converts to a pixel half extent. PixelMark and MeetsDiagram decide whether anything is drawn,
 * and PlanMark then picks between a fast circle stamp and the general shape path. StampElement
 * lets a series batch plain circles, so DoPaintElement handles the rest. The border variant draws
 * only outlines. The droplet places a round head two radii from the point, in one of four
 * directions, and draws a tail that runs to the point.
 */
#include "chart/CChartEleScatter.h"

#include "chart/CircleStampBatch.h"
#include "foundation/GlobalScale.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "framework/UIMessage.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"

#include <cmath>
#include <memory>
#include <vector>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartEleScatter)
UI_IMPLEMENT_RUNTIME_CLASS(CChartEleScatterBorder)
UI_IMPLEMENT_RUNTIME_CLASS(CChartEleWaterDroplet)

namespace {

const double kPi = 3.14159265358979323846;

}  // namespace

// [SECTION] Scatter

CChartEleScatter::CChartEleScatter() { SetMarkStyle(MarkShapeCircle); }

CChartEleScatter::CChartEleScatter(CChartCoordinate* coordinate, double value1, double value2)
    : CChartElePoint(coordinate, value1, value2)
{
    SetMarkStyle(MarkShapeCircle);
    AnnounceValues();
}

CChartEleScatter::CChartEleScatter(CChartCoordinate* coordinate, double value1, double value2, double size,
                                   GColor colour, TypeMarkShape shape)
    : CChartEleScatter(coordinate, value1, value2)
{
    SetScatterStyle(size, colour, shape);
}

// The colour is stored in the packed form that ToABGR produces.
void CChartEleScatter::SetScatterStyle(double size, GColor colour, TypeMarkShape shape)
{
    SetMarkSize(size);
    SetMarkColor(colour.ToABGR());
    SetMarkStyle(shape);
}

bool CChartEleScatter::PixelMark(int& x, int& y, int& w)
{
    const double size = GetMarkSize();
    // Writing the test as !(size > 0) also rejects a NaN size. Without a coordinate there is no
    // way to convert the size, so nothing is drawn.
    if (!(size > 0) || !m_coordinate)
        return false;
    const VecFloat2 p = GetPoint();
    const double weight = m_coordinate->GetCoordinateWeight(size);
    // Non-finite pixels or weights are dropped here, before ClampCoord turns them into integers.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(weight))
        return false;
    x = UtilsMath::ClampCoord(p.x);
    y = UtilsMath::ClampCoord(p.y);
    w = UtilsMath::ClampCoord(weight);
    return true;
}

bool CChartEleScatter::MeetsDiagram(int x, int y, int w)
{
    // Relies on a non-null coordinate; callers reach this only after PixelMark has succeeded,
    // which checks it.
    const RECT box{x - w, y - w, x + w, y + w};
    const RECT diagram = m_coordinate->RectDiagram();
    return UtilsRect::IsRectIntersect(&box, &diagram) != 0;
}

CChartEleScatter::MarkPaint CChartEleScatter::PlanMark(const RECT& clip, RECT* dirty, int& x, int& y, int& w, int& r)
{
    if (!PixelMark(x, y, w) || !MeetsDiagram(x, y, w))
        return MarkPaint::Nothing;
    // The stamp radius is the half extent scaled for DPI and rounded. For example, w 4 at scale
    // 1.5 gives r 6. The shape path keeps using w.
    r = int(std::lround(w * get_system_point_dpi_scale()));
    const RECT box{x - r, y - r, x + r, y + r};
    // A stamp is chosen only for a circle, and only when there is no dirty rectangle or it meets
    // the clip, and the scaled box also meets the clip. Any other case falls back to the shape
    // path.
    const bool stamped = GetMarkStyle() == MarkShapeCircle && (!dirty || UtilsRect::IsRectIntersect(dirty, &clip)) &&
                         UtilsRect::IsRectIntersect(&box, &clip);
    return stamped ? MarkPaint::Stamp : MarkPaint::Shape;
}

void CChartEleScatter::DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty)
{
    int x = 0, y = 0, w = 0, r = 0;
    const MarkPaint plan = surface ? PlanMark(clip, dirty, x, y, w, r) : MarkPaint::Nothing;
    if (plan == MarkPaint::Nothing)
        return;
    // If StampOne declines a planned stamp, the mark is drawn as a shape, so it still appears.
    if (plan == MarkPaint::Shape || !CircleStampBatch::StampOne(surface, x, y, r, GetMarkColor()))
        PaintMarkShape(surface, x, y, GetMarkStyle(), w, GetMarkColor(), clip, dirty);
    // The point's handle and label; most marks have neither, and skip mapping the point again.
    if (HasHandleOrLabel())
        CChartElePoint::DoPaintElement(surface, colour, clip, dirty);
}

bool CChartEleScatter::StampElement(CircleStampBatch& stamps, const RECT& clip, RECT* dirty)
{
    // A handle or label needs the full paint path, so the batch refuses the element.
    if (HasHandleOrLabel())
        return false;
    int x = 0, y = 0, w = 0, r = 0;
    switch (PlanMark(clip, dirty, x, y, w, r)) {
    case MarkPaint::Nothing:
        // With nothing to draw, the element counts as handled, so it is not painted again.
        return true;
    case MarkPaint::Stamp:
        return stamps.Add(x, y, r, GetMarkColor());
    default:
        return false;
    }
}

int CChartEleScatter::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_CHART_MARKSTYLE:
        // The mark messages return 1 and never reach the point's handler.
        SetMarkStyle(TypeMarkShape(wparam));
        return 1;
    case UIMSG_CHART_MARKSIZE:
        // wparam points to a double; a null pointer leaves the size unchanged.
        if (wparam)
            SetMarkSize(*reinterpret_cast<const double*>(wparam));
        return 1;
    case UIMSG_CHART_MARKCOLOR:
        SetMarkColor(uint32_t(wparam));
        return 1;
    default:
        return CChartElePoint::OnNotifyMessage(host, message, wparam, lparam);
    }
}

void CChartEleScatter::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    // Both handlers see every name, so a shared name such as "r" is applied by both.
    ShellMarkAttribute(name, value);
    CChartElePoint::ShellElementAttribute(name, value, list);
}

void CChartEleScatterBorder::DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty)
{
    int x = 0, y = 0, w = 0;
    // A size of 0 or less also skips the point's handle and label. Only the outline depends on the
    // diagram test.
    if (!surface || !PixelMark(x, y, w))
        return;
    if (MeetsDiagram(x, y, w))
        PaintMarkShapeBorder(surface, x, y, GetMarkStyle(), w, m_borderSize, GetMarkColor(), clip, dirty);
    CChartElePoint::DoPaintElement(surface, colour, clip, dirty);
}

void CChartEleScatterBorder::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("border-size") == 0)
        m_borderSize = value.toInt(true);
    else
        CChartEleScatter::ShellElementAttribute(name, value, list);
}

// [SECTION] Droplet

bool CChartEleWaterDroplet::HeadOf(VecFloat2& centre, double& radius)
{
    if (m_radius <= 0)
        return false;
    const VecFloat2 p = GetPoint();
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    const int x = UtilsMath::ClampCoord(p.x), y = UtilsMath::ClampCoord(p.y);
    // The stored radius is in points and is scaled for DPI. The head centre lies 2r from the
    // point. For example, radius 6 at scale 1 gives e 12, and direction 1 puts the head at (x +
    // 12, y).
    radius = m_radius * get_system_point_dpi_scale();
    const int e = UtilsMath::ClampCoord(2 * radius);
    switch (m_direction) {
    case 1:
        centre = VecFloat2(float(x + e), float(y));
        break;
    case 2:
        centre = VecFloat2(float(x), float(y + e));
        break;
    case 3:
        centre = VecFloat2(float(x - e), float(y));
        break;
    default:
        centre = VecFloat2(float(x), float(y - e));
        break;
    }
    return true;
}

void CChartEleWaterDroplet::DoPaintElement(ISurface* surface, const GColor&, const RECT&, RECT*)
{
    VecFloat2 head;
    double s = 0;
    if (!surface || !HeadOf(head, s))
        return;
    // The arc's ends, where the sides of the tip leave the head.
    double a1 = 5 * kPi / 6, a2 = kPi / 6;
    switch (m_direction) {
    case 1:
        a1 = -2 * kPi / 3, a2 = 2 * kPi / 3;
        break;
    case 2:
        a1 = -kPi / 6, a2 = 7 * kPi / 6;
        break;
    case 3:
        a1 = kPi / 3, a2 = -kPi / 3;
        break;
    default:
        break;
    }
    const VecFloat2 p = GetPoint();
    GPathStorage::Vertex room[64];
    // The path is built in a 64-vertex buffer on the stack.
    GPathBufferStorage path(room, 64);
    path.PathArcTo(head.x, head.y, s, s, a1, a2, true);
    path.PathLineTo(UtilsMath::ClampCoord(p.x), UtilsMath::ClampCoord(p.y));
    path.ClosePath();
    PathTransInfo info;
    info.path = &path;
    surface->FillPath(info, GColor(m_colour), 0);
    // The white highlight at the head's centre has half the head's radius; a head radius of 6
    // gives 3.
    const int white = int(s * 0.5);
    surface->FillEllipse(UtilsMath::ClampCoord(head.x), UtilsMath::ClampCoord(head.y), white, white,
                         GColor(255, 255, 255, 255));
}

void CChartEleWaterDroplet::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("direction") == 0) {
        // Direction is stored modulo 4 and returned without reaching the point. For example, "5"
        // becomes 1 (right), while "-1" stays -1 and falls to the default (above).
        m_direction = value.toInt(true) % 4;
        return;
    }
    if (name.compare_no_case("r") == 0)
        m_radius = value.toInt(true);
    else if (name.compare_no_case("color") == 0)
        UtilsColor::ParseStringToColor(value.c_str(), &m_colour);
    // "r" and "color" also go on to the point's handler.
    CChartElePoint::ShellElementAttribute(name, value, list);
}

}  // namespace TNC
