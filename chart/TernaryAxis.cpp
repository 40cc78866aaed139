/*
 * Maps a composition (a, b) onto an equilateral triangle whose three linear axes run along its
 * sides, and paints it: a parallel grid, the axes, their titles and a cross line from the pointer
 * to each side. OnCalcAxisPosition must run before painting or mapping, because it places the
 * three vertices and feeds them to the axes; ViewPoint and every painter then read positions back
 * from those axes. Mouse messages keep m_crossPoint, which OnPaintChart reads to decide whether to
 * draw the cross line; (-1, -1) means none.
 */
#include "chart/TernaryAxis.h"

#include "foundation/AttributeTable.h"
#include "foundation/UtilsMath.h"
#include "framework/EventInterfaces.h"
#include "framework/UIMessage.h"
#include "function/CLanguageTranslator.h"
#include "graphics/ISurface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(TernaryAxis)

namespace {

// Grid lines a side at most, whatever the range and step say.
constexpr int kMaxGridLines = 1000;

// Case-insensitive, so "FALSE" and "False" also count; any other word, including an empty one,
// counts as true.
bool IsFalseWord(const TnStringA& value) { return value.compare_no_case("false") == 0; }

void Refresh(IEventHandler* host)
{
    // A null host is allowed; the refresh is simply skipped.
    if (host)
        host->OnMessageHandler(UIMSG_REFRESH, 0, 1);
}

VecFloat2 ToVec(POINT p) { return VecFloat2(float(p.x), float(p.y)); }

float Dot(const VecFloat2& a, const VecFloat2& b) { return VecFloat2::MultiDot(a, b); }

}  // namespace

TernaryAxis::TernaryAxis()
{
    for (LinearAxis& axis : m_axes) {
        axis.SetTickMarkInfo(TickMark_Minor, 5, 4, TickMark_Outside);
        axis.SetTickMarkInfo(TickMark_Major, 5, 8, TickMark_Outside);
    }
    m_texts[0] = "Axis-A";
    m_texts[1] = "Axis-B";
    m_texts[2] = "Axis-C";
}

// [SECTION] Mapping

VecFloat2 TernaryAxis::ViewPoint(double a, double b) const
{
    // A sum over 100 is cut back so the point never leaves the triangle, e.g. a 60, b 70 gives b2
    // 40, 100 - a - b2 = 0, and the point lands on A at 60.
    const double b2 = a + b > 100 ? 100 - a : b;
    return m_axes[0].ViewPoint(a) - m_axes[1].ValueVector(100 - a - b2);
}

POINT TernaryAxis::ViewPointRound(double a, double b) const
{
    const VecFloat2 p = ViewPoint(a, b);
    return POINT{UtilsMath::ClampCoord(double(p.x)), UtilsMath::ClampCoord(double(p.y))};
}

void TernaryAxis::Transform(double* x, double* y)
{
    const VecFloat2 p = ViewPoint(*x, *y);
    *x = p.x;
    *y = p.y;
}

void TernaryAxis::Transform2x2(double* w, double* h)
{
    *w = m_axes[0].GetCoordinateWeight(*w);
    *h = m_axes[1].GetCoordinateWeight(*h);
}

void TernaryAxis::OnCalcAxisPosition(RECT rc)
{
    const double width = rc.right - rc.left, height = rc.bottom - rc.top;
    // m_cx and m_cy are fractions of the rectangle, so the defaults 0.5 and 0.6 put the centre
    // halfway across and 60% of the way down.
    const POINT c{UtilsMath::ClampCoord(rc.left + width * m_cx), UtilsMath::ClampCoord(rc.top + height * m_cy)};
    // In percent mode a 200 x 300 area with radius 80 gives (200 - 2) * 0.5 * 80 / 100 = 79.2
    // pixels from the centre to each vertex.
    const double R = m_radiusMode == SizeMode_Percent ? ((std::min(width, height) - 2) * 0.5 * m_radius) / 100
                                                     : double(UtilsMath::ClampCoord(m_radius));
    const double cos30 = std::sqrt(3.0) / 2, sin30 = 0.5;
    m_vertices[0] = POINT{c.x, UtilsMath::ClampCoord(c.y - R)};
    m_vertices[1] = POINT{UtilsMath::ClampCoord(c.x - R * cos30), UtilsMath::ClampCoord(c.y + R * sin30)};
    m_vertices[2] = POINT{UtilsMath::ClampCoord(c.x + R * cos30), UtilsMath::ClampCoord(c.y + R * sin30)};
    // Each axis runs from one vertex to the next, so the three sides chain head to tail around the
    // triangle.
    m_axes[0].SetAxisPosition(m_vertices[1], m_vertices[0]);
    m_axes[1].SetAxisPosition(m_vertices[2], m_vertices[1]);
    m_axes[2].SetAxisPosition(m_vertices[0], m_vertices[2]);
    CChartAxis::OnCalcAxisPosition(rc);
    for (LinearAxis& axis : m_axes) {
        axis.SetCoordinateCenterPoint(c.x, c.y);  // so each axis's outer side faces away from the middle
        // Zooming is turned off on each of the three axes.
        axis.EnableZoomd(0);
    }
}

void TernaryAxis::SetRadius(int radius)
{
    m_radius = radius;
    // Screen points are only flagged for recalculation here; the vertices move on the next
    // OnCalcAxisPosition.
    SetReCalcDataScreenPoint(1);
}

void TernaryAxis::SetlayoutCenter(double cx, double cy)
{
    m_cx = cx;
    m_cy = cy;
    SetReCalcDataScreenPoint(1);
}

// [SECTION] Painting

void TernaryAxis::OnPaintAxisGridLine(ISurface* surface, RECT*)
{
    if (!surface)
        return;
    // Step and range come from axis A only and serve all three sides.
    const double d = m_axes[0].MajorStep();
    double min = 0, max = 0;
    m_axes[0].GetDataRange(0, min, max);
    const double steps = (max - min) / d;
    // The negated test also rejects NaN; a zero step yields infinity and fails isfinite. Fewer
    // than two steps leave no interior line.
    if (!(steps >= 2) || !std::isfinite(steps))
        return;
    // E.g. range 0..100 with step 20 gives 5 steps, so k runs 1..4: four lines per side, twelve in
    // all.
    const int count = steps > kMaxGridLines ? kMaxGridLines : int(steps);
    LineStyle style{GetGridLineType(), LineCapStyle(1), 1};
    const GColor colour(GetAxisColorAt(AxisColorGridLine));
    for (int i = 0; i < 3; ++i) {
        const LinearAxis& from = m_axes[i];
        const LinearAxis& to = m_axes[(i + 1) % 3];
        for (int k = 1; k < count; ++k) {
            // Joining value v on one side to max - v on the next keeps each line parallel to the
            // third side.
            const POINT a = from.ViewPointRound(min + k * d), b = to.ViewPointRound(max - k * d);
            surface->Line(a.x, a.y, b.x, b.y, 1, colour, &style);
        }
    }
}

void TernaryAxis::OnPaintChartBackground(ISurface* surface, RECT* dirty) { OnPaintAxisGridLine(surface, dirty); }

void TernaryAxis::OnPaintChart(ISurface* surface, RECT* dirty)
{
    if (!surface)
        return;
    // The axis font is selected only when one is set, and the earlier font is restored at the end.
    GFont* previous = GetFont() ? surface->SelectFontObject(GetFont()) : nullptr;
    for (LinearAxis& axis : m_axes)
        axis.OnPaintChart(surface, dirty);
    const unsigned long text = GetAxisColorAt(AxisColorText);
    surface->PaintTextOut(m_vertices[0].x, m_vertices[0].y - 20, m_texts[0].c_str(), -1, text, 0x1 | 0x8);
    surface->PaintTextOut(m_vertices[1].x, m_vertices[1].y + 20, m_texts[1].c_str(), -1, text, 0x1);
    surface->PaintTextOut(m_vertices[2].x, m_vertices[2].y + 20, m_texts[2].c_str(), -1, text, 0x1);
    // The transparent colour and null style make OnPaintCrossLine fall back to the grid colour and
    // a solid pen.
    if (m_showCrossLine && m_crossPoint.x >= 0 && m_crossPoint.y >= 0)
        OnPaintCrossLine(surface, dirty, m_crossPoint, nullptr, GColor(0, 0, 0, 0));
    if (GetFont())
        surface->SelectFontObject(previous);
}

void TernaryAxis::OnPaintCrossLine(ISurface* surface, RECT*, POINT p, LineStyle* style, const GColor& colour)
{
    if (!surface)
        return;
    // Any colour with alpha 0 counts as no colour.
    const GColor pen = colour.a != 0 ? colour : GColor(GetAxisColorAt(AxisColorGridLine));
    LineStyle fallback{PenType(1), LineCapStyle(1), 1};
    LineStyle* used = style ? style : &fallback;
    const GColor background(GetAxisColorAt(AxisColorInterval), 220);
    const VecFloat2 point = ToVec(p);
    for (int i = 0; i < 3; ++i) {
        const LinearAxis& side = m_axes[i];
        const LinearAxis& j = m_axes[(i + 1) % 3];
        LinearAxis& k = m_axes[(i + 2) % 3];
        // n is perpendicular to side i, so end below is the point where a line from p parallel to
        // axis j meets side i, since j's end vertex lies on side i.
        const VecFloat2 n = side.DirectionVector(1, 0).VectorNormal();
        const VecFloat2 v = ToVec(j.GetAxisStart()) - ToVec(j.GetAxisEnd());
        const float vn = Dot(v, n);
        // Skipped when axis j is parallel to side i, as in a collapsed triangle, where the
        // division has no answer.
        if (vn == 0)
            continue;
        const float along = Dot(point - ToVec(j.GetAxisEnd()), n) / vn;
        const VecFloat2 end = point - v.ScaleAll(along);
        if (!std::isfinite(end.x) || !std::isfinite(end.y))
            continue;
        surface->Line(p.x, p.y, UtilsMath::ClampCoord(double(end.x)), UtilsMath::ClampCoord(double(end.y)), 1, pen,
                      used);
        // along is the distance travelled as a fraction of axis j's length, so 0.35 is labelled
        // 35, on axis k.
        const int q = UtilsMath::ClampCoord(double(along) * 100);
        char text[16];
        const int len = std::snprintf(text, sizeof(text), "%d", q);
        k.OnPaintAxisDataLabel(surface, q, text, len, GetAxisColorAt(AxisColorGridLine), background);
    }
}

void TernaryAxis::OnPaintChartCrossLine(ISurface* surface, RECT* dirty, double a, double b, LineStyle* style,
                                        const GColor& colour)
{
    const VecFloat2 p = ViewPoint(a, b);
    // Checked before rounding so that an infinite or NaN position draws nothing instead of a
    // clamped line.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    OnPaintCrossLine(surface, dirty, ViewPointRound(a, b), style, colour);
}

// [SECTION] Messages and language

void TernaryAxis::resetCrossLine(IEventHandler* host)
{
    // Already cleared: no refresh is sent.
    if (m_crossPoint.x < 0 && m_crossPoint.y < 0)
        return;
    m_crossPoint = POINT{-1, -1};
    Refresh(host);
}

int TernaryAxis::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Only mouse moves are gated by m_showCrossLine; a mouse leave clears the point either way.
    if (message == UIMSG_MOUSEMOVE && m_showCrossLine) {
        const POINT p = UIUnpackPoint(lparam);
        if (UtilsMath::PtInRegion(p, m_vertices, 3)) {
            m_crossPoint = p;
            Refresh(host);
        } else {
            resetCrossLine(host);
        }
    } else if (message == UIMSG_MOUSELEAVE) {
        resetCrossLine(host);
    }
    // Every message also reaches the base class, whatever was handled here.
    return CChartAxis::OnNotifyMessage(host, message, wparam, lparam);
}

void TernaryAxis::OnTranslateLanguage()
{
    for (LinearAxis& axis : m_axes)
        axis.OnTranslateLanguage();
    for (TnStringA& text : m_texts) {
        TnStringA translated;
        // Empty titles are not looked up, and a failed lookup keeps the current text.
        if (!text.is_empty() && LangTranslateToTnString(translated, text.c_str(), 0))
            text = translated;
    }
}

// [SECTION] Attributes

void TernaryAxis::ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    using Row = AttributeRow<TernaryAxis, const TnStringA&>;
    // "r" writes the radius as a double, bypassing SetRadius; "r-mode" sets no recalculation flag,
    // so it takes effect at the next layout.
    static const Row kRows[] = {
        {"text1", [](TernaryAxis& a, const TnStringA& v) { a.m_texts[0] = v; }},
        {"text2", [](TernaryAxis& a, const TnStringA& v) { a.m_texts[1] = v; }},
        {"text3", [](TernaryAxis& a, const TnStringA& v) { a.m_texts[2] = v; }},
        {"cx", [](TernaryAxis& a, const TnStringA& v) { a.SetlayoutCenter(ToNumber(v), a.m_cy); }},
        {"cy", [](TernaryAxis& a, const TnStringA& v) { a.SetlayoutCenter(a.m_cx, ToNumber(v)); }},
        {"r", [](TernaryAxis& a, const TnStringA& v) { a.m_radius = ToNumber(v); a.SetReCalcDataScreenPoint(1); }},
        {"r-mode", [](TernaryAxis& a, const TnStringA& v) { a.m_radiusMode = v == "%" ? SizeMode_Percent : SizeMode_Fixed; }},
        {"show-crossline", [](TernaryAxis& a, const TnStringA& v) { a.m_showCrossLine = !IsFalseWord(v); }},
    };
    if (ApplyAttribute(kRows, *this, name.c_str(), value))
        return;
    // Names not in the table go to the base class.
    CChartAxis::ShellCoordinateAttribute(name, value, list);
}

}  // namespace TNC
