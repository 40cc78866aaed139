/*
 * Implements a series drawn through an interpolating spline whose control points the user edits
 * with the pointer. Attributes set the coordinate, the x and y ranges, the sample count, the pen,
 * the pattern and the shadow, and "point" items add control points. Pointer messages keep
 * m_selected, which hitTest sets, dragTo moves, and painting highlights. A double-click adds a
 * point snapped to the sample grid. Painting samples the spline at m_samples evenly spaced x
 * values across range-x, clamps each value to range-y, strokes the path, then draws a marker at
 * each control point.
 */
#include "chart/CChartSeriesLineInterpolation.h"

#include "chart/CChartCoordinate.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsStringNumeric.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/UIMessage.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartSeriesLineInterpolation)

CChartSeriesLineInterpolation::CChartSeriesLineInterpolation() { SetMarkStyle(TypeMarkShape(6)); }

double CChartSeriesLineInterpolation::GetInterpolationValue(double x)
{
    // The spline value is clamped to range-y. For example, with range-y (0,100), a spline value of
    // 120 gives 100.
    double v = m_spline.Get(x);
    v = std::max(v, double(m_rangeY.x));
    return std::min(v, double(m_rangeY.y));
}

void CChartSeriesLineInterpolation::SetSampleCountX(float count)
{
    // Only NaN fails count == count, so NaN leaves the sample count unchanged.
    if (!(count == count))
        return;
    // The count is clamped to ±kMaxSamples, then truncated, so 10.7 gives 10. Zero or a negative
    // count means painting draws no curve.
    const float limited = std::max(-float(kMaxSamples), std::min(float(kMaxSamples), count));
    m_samples = int(limited);
}

double CChartSeriesLineInterpolation::SampleStep() const
{
    const double width = double(m_rangeX.y) - m_rangeX.x;
    // Dividing by samples-1 puts the first and last samples on the range ends. For example, range
    // 0..10 with 11 samples gives a step of 1. One sample or fewer makes the step the whole width.
    return m_samples > 1 ? width * std::fabs(1.0 / (m_samples - 1)) : width;
}

void CChartSeriesLineInterpolation::SelectShadow(int offsetX, int offsetY, int blurX, int blurY, int spreadX,
                                                 int spreadY, GColor colour)
{
    // The shadow is reset to a default ShadowInfo first, so any field not set below takes its
    // default value.
    if (!m_shadow)
        m_shadow = std::make_unique<ShadowInfo>();
    *m_shadow = ShadowInfo();
    m_shadow->offsetX = offsetX;
    m_shadow->offsetY = offsetY;
    m_shadow->blurX = blurX;
    m_shadow->blurY = blurY;
    m_shadow->spreadX = spreadX;
    m_shadow->spreadY = spreadY;
    m_shadow->colour = colour;
}

// [SECTION] Attributes and items

void CChartSeriesLineInterpolation::ShellSeriesAttribute(const TnStringA& name, const TnStringA& value,
                                                         ICoordList* list)
{
    auto pair = [&](VecFloat2& out) {
        NumericalValueList numbers;
        numbers.ParseText(value.c_str(), ",");
        out = VecFloat2(float(numbers[0]), float(numbers[1]));
    };
    uint32_t packed = 0;
    if (name.compare_no_case("Coord") == 0) {
        if (list)
            m_coordinate = FindCoordinateOf<CChartCoordinate>(list, value);
    } else if (name.compare_no_case("line-mode") == 0) {
        SetLineMode(ParserLineMode(value.c_str()));
    } else if (name.compare_no_case("image-pattern") == 0) {
        m_pattern = ResourceGraphics() ? ResourceGraphics()->GetSGImage(value) : nullptr;
    } else if (name.compare_no_case("range-x") == 0) {
        pair(m_rangeX);
    } else if (name.compare_no_case("range-y") == 0) {
        pair(m_rangeY);
    } else if (name.compare_no_case("sample-count") == 0) {
        SetSampleCountX(float(value.tofloat(true)));
    } else if (name.compare_no_case("color-line") == 0 || name.compare_no_case("line-color") == 0) {
        if (UtilsColor::ParseStringToColor(value.c_str(), &packed))
            SetLineColor(GColor(packed));
    } else if (name.compare_no_case("shadow") == 0) {
        // Uses the same group format as the line series' shadow. The last group with at least six
        // fields wins.
        for (const std::string& group : UtilsString::SplitWithCharA(value.c_str(), ";")) {
            const std::vector<std::string> items = UtilsString::SplitWithCharA(group.c_str(), ",");
            if (items.size() < 6)
                continue;
            int n[6];
            for (int i = 0; i < 6; ++i)
                n[i] = UtilsMath::ClampCoord(TnStringA(items[size_t(i)].c_str()).toInt(false));
            GColor colour(0, 0, 0, 125);
            if (items.size() > 6 && UtilsColor::ParseStringToColor(items[6].c_str(), &packed))
                colour = GColor(packed);
            SelectShadow(n[0], n[1], n[2], n[3], n[4], n[5], colour);
        }
    } else {
        ShellMarkAttribute(name, value);
        CChartSeriesContain::ShellSeriesAttribute(name, value, list);
        ShellAttributePen(name, value);
    }
}

void CChartSeriesLineInterpolation::OnParseItemData(XMLItemA* item, ICoordList* list)
{
    if (!item)
        return;
    // Only "point" items, in any case, are handled here. Everything else goes to the container.
    if (item->LabelPair().first.compare_no_case("point") != 0) {
        CChartSeriesContain::OnParseItemData(item, list);
        return;
    }
    TnStringA x, y;
    // Both x and y are required, and a point missing either is skipped.
    if (item->FindAttribute("x", x) && item->FindAttribute("y", y))
        AddControlPoint(VecFloat2(float(x.tofloat(true)), float(y.tofloat(true))));
}

// [SECTION] Editing

int CChartSeriesLineInterpolation::hitTest(POINT p)
{
    // Returns the first control point, in stored order, whose marker centre lies strictly within
    // the mark size of p. For example, size 5, centre (100,50) and p (103,54) give 9+16 = 25,
    // which is not below 25, so that point misses.
    const std::vector<VecFloat2>& points = m_spline.GetControlPoints();
    if (points.empty() || !m_coordinate)
        return -1;
    const double r2 = GetMarkSize() * GetMarkSize();
    for (size_t i = 0; i < points.size(); ++i) {
        float px = points[i].x, py = points[i].y;
        m_coordinate->TransformFloat(&px, &py);
        const double dx = p.x - UtilsMath::ClampCoord(px), dy = p.y - UtilsMath::ClampCoord(py);
        if (r2 > dx * dx + dy * dy)
            return int(i);
    }
    return -1;
}

void CChartSeriesLineInterpolation::addPointAt(POINT p)
{
    if (!m_coordinate)
        return;
    double values[2] = {0, 0};
    m_coordinate->GetCoordinateValue(p.x, p.y, values, 2);
    const std::vector<VecFloat2>& points = m_spline.GetControlPoints();
    // With fewer than two points, the clicked value is added as it is, with no snapping and no
    // TriggerAction.
    if (points.size() < 2) {
        AddControlPoint(VecFloat2(float(values[0]), float(values[1])));
        return;
    }
    const double step = SampleStep();
    if (!(step != 0) || !std::isfinite(step))
        return;
    // x snaps to the nearest sample position from the range start. For example, with start 0 and
    // step 1, a click at 3.6 gives 4.
    const double x = m_rangeX.x + std::round((values[0] - m_rangeX.x) / step) * step;
    // An existing point blocks the position when its x, truncated, lies within 0.001 of it, so a
    // point at 4.7 blocks 4.
    for (const VecFloat2& point : points)
        if (std::fabs(std::trunc(double(point.x)) - x) < 0.001)
            return;  // that grid position is taken
    // The new point's y is the curve's current clamped value at x.
    AddControlPoint(VecFloat2(float(x), float(GetInterpolationValue(x))));
    TriggerAction();
}

void CChartSeriesLineInterpolation::dragTo(IEventHandler* host, POINT p)
{
    std::vector<VecFloat2>& points = m_spline.GetControlPoints();
    const int n = int(points.size());
    const int d = m_selected;
    if (!m_coordinate || d < 0 || d >= n)
        return;
    double values[2] = {0, 0};
    m_coordinate->GetCoordinateValue(p.x, p.y, values, 2);
    // The only point keeps to the x range; others stay between their neighbours.
    const double low = d == 0 ? m_rangeX.x : points[size_t(d - 1)].x + 0.001;
    const double high = d == n - 1 ? m_rangeX.y : points[size_t(d + 1)].x - 0.001;
    const double x = std::min(std::max(values[0], low), high);
    const double y = std::min(std::max(values[1], double(m_rangeY.x)), double(m_rangeY.y));
    points[size_t(d)] = VecFloat2(float(x), float(y));
    // The control points are edited in place through the reference, then the spline's
    // ChangeStatusFlag is called.
    m_spline.ChangeStatusFlag();
    TriggerAction();
    if (host)
        host->OnMessageHandler(UIMSG_REFRESH, 0, 1);
}

int CChartSeriesLineInterpolation::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    // lparam is unpacked for every message, but only the pointer cases use it.
    const POINT p = UIUnpackPoint(lparam);
    switch (message) {
    case UIMSG_BUTTONDOWN:
        // When the low word of wparam is 2, a press selects by hit test. It returns 1 on a hit and
        // 0 on a miss, and the message does not reach the container.
        if ((wparam & 0xFFFF) == 2) {
            m_selected = hitTest(p);
            return m_selected >= 0;
        }
        break;
    case UIMSG_BUTTONDBLCLK:
        if ((wparam & 0xFFFF) == 2)
            addPointAt(p);
        break;
    case UIMSG_MOUSEMOVE:
        // Without bit 0x2 in wparam, a move only re-runs the hit test. With that bit set and a
        // point selected, it drags and returns 1. With the bit set and nothing selected, the
        // message falls through to the container.
        if (!(wparam & 0x2)) {
            m_selected = hitTest(p);
            return m_selected >= 0;
        }
        if (m_selected >= 0) {
            dragTo(host, p);
            return 1;
        }
        break;
    case UIMSG_MOUSELEAVE:
        // Leaving clears the selection, so a later drag must start with a new hit.
        m_selected = -1;
        break;
    case UIMSG_CHART_MARKSTYLE:
        SetMarkStyle(TypeMarkShape(wparam));
        break;
    case UIMSG_CHART_MARKSIZE:
        if (wparam)
            SetMarkSize(*reinterpret_cast<const double*>(wparam));
        break;
    case UIMSG_CHART_MARKCOLOR:
        SetMarkColor(uint32_t(wparam));
        break;
    default:
        break;
    }
    return CChartSeriesContain::OnNotifyMessage(host, message, wparam, lparam);
}

// [SECTION] Painting

void CChartSeriesLineInterpolation::OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty)
{
    const std::vector<VecFloat2>& points = m_spline.GetControlPoints();
    if (!surface || points.empty() || !m_coordinate)
        return;
    // The curve is drawn only when a line mode is set and there is at least one sample.
    if (GetLineMode() != LineModeNone && m_samples > 0) {
        GPathStorage path;
        const double step = SampleStep();
        double x = m_rangeX.x;
        for (int i = 0; i < m_samples; ++i, x += step) {
            float px = float(x), py = float(GetInterpolationValue(x));
            m_coordinate->TransformFloat(&px, &py);
            // The first sample starts the path, and the rest extend it.
            i == 0 ? path.PathMoveTo(px, py) : path.PathLineTo(px, py);
        }
        // No vertical clamp range: a stroke never applies one, and the surface takes a path that
        // has one for a shape of unknown box, cut at the clip box, which a repaint of part of the
        // chart would show a level off along the curve. The view clips the series to the chart.
        PathTransInfo info;
        info.path = &path;
        info.conv = PathConvCurveInc;
        const int width = GetLineWidth(1);
        LineStyle style{GetLineType(), LineCapStyle(1), 1};
        // A pattern replaces both the shadow and the line, as in the line series.
        if (m_pattern) {
            surface->DrawPathPattern(info, m_pattern, width, 255, 1.0);
        } else {
            if (m_shadow)
                surface->DrawShadow(m_shadow.get(), info, width, &style);
            surface->DrawPath(info, GetLineColor(), width, &style);
        }
    }
    LineStyle cross{PenType(1), LineCapStyle(1), 1};
    for (size_t i = 0; i < points.size(); ++i) {
        const bool selected = int(i) == m_selected;
        // The selected point also gets a cross line, taken from its data values. Its marker is
        // painted after the cross line, so it lies on top.
        if (selected)
            m_coordinate->OnPaintChartCrossLine(surface, dirty, points[i].x, points[i].y, &cross, GetLineColor());
        float px = points[i].x, py = points[i].y;
        m_coordinate->TransformFloat(&px, &py);
        // The selected point's marker uses the select colour, and the others use the mark colour.
        PaintMarkShape(surface, UtilsMath::ClampCoord(px), UtilsMath::ClampCoord(py), GetMarkStyle(),
                       int(GetMarkSize()), selected ? GetMarkSelectColor() : GetMarkColor(), clip, dirty);
    }
    CChartSeriesContain::OnPaintSeries(surface, clip, dirty);
}

}  // namespace TNC
