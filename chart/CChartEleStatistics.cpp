/*
 * Implements statistical chart figures that each occupy a span of x: box plots and candles built
 * on a shared span base, and a range bar that defers to its coordinate. The span base parses the
 * common "Coord", "x" and "weight" attributes and highlights the figure while the hit position
 * lies within its span. Each figure announces its x edges and value extremes to the axes, at
 * construction and at the "end" attribute, so zooming covers it. Box plots and candles map values
 * to rounded pixels and draw lines and quads themselves. The range bar packs its fields into a
 * DrawBarInfo and sends it to the coordinate for drawing, visibility and hit tests.
 */
#include "chart/CChartEleStatistics.h"

#include "chart/CCoordinateAffine.h"
#include "foundation/UtilsRect.h"
#include "framework/UIMessage.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"

#include <cmath>
#include <initializer_list>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartEleBoxPlot)
UI_IMPLEMENT_RUNTIME_CLASS(CChartEleCandles)
UI_IMPLEMENT_RUNTIME_CLASS(CChartEleRangeBar)

namespace {

// Painting is skipped whenever any input is NaN or infinite, so ViewPointRound never sees such
// values.
bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

void PixelLine(ISurface* surface, POINT a, POINT b, uint32_t packed, LineStyle* style)
{
    // Every figure line is one pixel wide and fully opaque.
    surface->Line(a.x, a.y, b.x, b.y, 1, GColor(packed, 255), style);
}

// The closed polygon of four pixel corners, each moved by the offset.
void Quad(GPathStorage& path, const POINT (&p)[4], double offset)
{
    // An offset of 0.5 puts a one-pixel outline on pixel centres so it stays crisp. Fills use 0 so
    // they cover whole pixels.
    for (int i = 0; i < 4; ++i)
        i == 0 ? path.PathMoveTo(p[i].x + offset, p[i].y + offset) : path.PathLineTo(p[i].x + offset, p[i].y + offset);
    path.ClosePath();
}

// The wick and bar pen: solid, round caps.
LineStyle StickStyle()
{
    // reservedOfStyle and dashStart are set explicitly rather than left at their defaults.
    LineStyle style;
    style.penTypeOfStyle = PenSolid;
    style.lineCapOfStyle = LineCapRound;
    style.reservedOfStyle = 1;
    style.dashStart = 0;
    return style;
}

const GColor kHoverBand(0x124578u, 100);

}  // namespace

// [SECTION] Figures over a span of x

int CChartEleSpan::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_MOUSEMOVE && m_coordinate) {
        const POINT h = m_coordinate->GetCurHitPos();
        // The hit lies within half a weight of the span's centre, that is, inside [x, x + weight].
        // For example, x 10 and weight 4 give centre 12, and a hit at 13.5 is 1.5 away, so it is
        // over the span.
        const bool over = std::fabs(h.x - (m_x + m_weight / 2)) <= m_weight / 2;
        // A repaint is requested only when SetHot reports a change, not on every move.
        if (SetHot(over))
            RequestRepaint(host);
        if (over)
            m_coordinate->SetCoordHitState(1);
    }
    // Mouse moves still reach the base handler after the hover update.
    return CChartElement::OnNotifyMessage(host, message, wparam, lparam);
}

bool CChartEleSpan::ShellSpanAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("Coord") == 0) {
        if (CCoordinateAffine* found = FindCoordinateOf<CCoordinateAffine>(list, value))
            m_coordinate = found;
    } else if (name.compare_no_case("x") == 0) {
        m_x = value.tofloat(true);
    } else if (name.compare_no_case("weight") == 0) {
        m_weight = value.tofloat(true);
    } else if (name.compare_no_case("end") == 0) {
        announceRange();
    } else {
        // Returning false lets the caller pass the name on to the generic element handler.
        return false;
    }
    return true;
}

// [SECTION] Box plot

CChartEleBoxPlot::CChartEleBoxPlot(std::shared_ptr<BoxPlotStyle> style, CCoordinateAffine* coordinate, double x,
                                   double weight, double min, double q1, double median, double q3, double max)
    : CChartEleSpan(coordinate, x, weight), m_style(std::move(style)), m_min(min), m_q1(q1), m_median(median), m_q3(q3),
      m_max(max)
{
    // The left edge is also sent as a range extension to the x axis before the zoom ranges are
    // announced.
    if (m_coordinate && m_coordinate->AxisX())
        m_coordinate->AxisX()->OnNotifyMessage(nullptr, UIMSG_CHART_EXTENDRANGE, reinterpret_cast<WPARAM>(&m_x), 0);
    announceRange();
}

void CChartEleBoxPlot::announceRange()
{
    if (!m_coordinate)
        return;
    // Only the span's edges and min and max are announced, not the quartiles.
    if (LinearAxis* x = m_coordinate->AxisX()) {
        x->NotifyZoomRange(m_x);
        x->NotifyZoomRange(m_x + m_weight);
    }
    if (LinearAxis* y = m_coordinate->AxisY()) {
        y->NotifyZoomRange(m_min);
        y->NotifyZoomRange(m_max);
    }
}

VecFloat2 CChartEleBoxPlot::GetLogicPoint(int index)
{
    // Indices 0, 1, 3 and 4 select min, q1, q3 and max. Any other index, including 2, gives the
    // median. All indices share the span's centre as x.
    const double v = index == 0 ? m_min : index == 1 ? m_q1 : index == 3 ? m_q3 : index == 4 ? m_max : m_median;
    return VecFloat2(float(m_x + m_weight / 2), float(v));
}

int CChartEleBoxPlot::IsViewportArea()
{
    if (!m_coordinate)
        return 0;
    const CCoordinateAffine& c = *m_coordinate;
    // The figure is visible when any corner of its min-to-max rectangle lies in the viewport.
    return c.IsViewportArea(m_x, m_min) || c.IsViewportArea(m_x + m_weight, m_min) ||
           c.IsViewportArea(m_x + m_weight, m_max) || c.IsViewportArea(m_x, m_max);
}

void CChartEleBoxPlot::DoPaintElement(ISurface* surface, const GColor&, const RECT&, RECT*)
{
    if (!surface || !m_style || !m_coordinate || !AllFinite({m_x, m_weight, m_min, m_q1, m_median, m_q3, m_max}))
        return;
    const CCoordinateAffine& c = *m_coordinate;
    const double x2 = m_x + m_weight, centre = m_x + m_weight / 2;
    const uint32_t line = m_style->lineColor;
    // The whiskers run from min up to q1 and from max down to q3 along the centre, with caps
    // across the span at min and max.
    PixelLine(surface, c.ViewPointRound(centre, m_min), c.ViewPointRound(centre, m_q1), line, nullptr);
    PixelLine(surface, c.ViewPointRound(centre, m_max), c.ViewPointRound(centre, m_q3), line, nullptr);
    PixelLine(surface, c.ViewPointRound(m_x, m_min), c.ViewPointRound(x2, m_min), line, nullptr);
    PixelLine(surface, c.ViewPointRound(m_x, m_max), c.ViewPointRound(x2, m_max), line, nullptr);
    PixelLine(surface, c.ViewPointRound(m_x, m_q1), c.ViewPointRound(x2, m_q1), line, nullptr);
    const POINT box[4] = {c.ViewPointRound(m_x, m_q1), c.ViewPointRound(x2, m_q1), c.ViewPointRound(x2, m_q3),
                          c.ViewPointRound(m_x, m_q3)};
    GPathStorage path;
    Quad(path, box, 0.5);
    PathTransInfo info;
    info.path = &path;
    // The box is filled with alpha 200 and then outlined. The median is drawn after both so it
    // sits on top of the fill.
    surface->FillPath(info, GColor(m_style->backColor, 200), 0);
    surface->DrawPath(info, GColor(line, 255), 1, nullptr);
    PixelLine(surface, c.ViewPointRound(m_x, m_median), c.ViewPointRound(x2, m_median), line, nullptr);
}

void CChartEleBoxPlot::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    struct Number {
        const char* name;
        double CChartEleBoxPlot::*field;
    };
    static const Number kNumbers[] = {
        {"min", &CChartEleBoxPlot::m_min}, {"q1", &CChartEleBoxPlot::m_q1},   {"median", &CChartEleBoxPlot::m_median},
        {"q3", &CChartEleBoxPlot::m_q3},   {"max", &CChartEleBoxPlot::m_max},
    };
    for (const Number& n : kNumbers)
        if (name.compare_no_case(n.name) == 0) {
            // A matched number ends the handler, so these names never reach the span or base
            // handlers.
            this->*n.field = value.tofloat(true);
            return;
        }
    if (name.compare_no_case("boxstyle") == 0)
        m_style = ResourceGraphics() ? ResourceGraphics()->GetBoxPlotStyle(value) : nullptr;
    else if (!ShellSpanAttribute(name, value, list))
        CChartElement::ShellElementAttribute(name, value, list);
}

// [SECTION] Candles

CChartEleCandles::CChartEleCandles(std::shared_ptr<CandlesStyle> style, CCoordinateAffine* coordinate, double x,
                                   double weight, double low, double high, double open, double close)
    : CChartEleSpan(coordinate, x, weight), m_style(std::move(style)), m_low(low), m_high(high), m_open(open),
      m_close(close)
{
    announceRange();
}

void CChartEleCandles::announceRange()
{
    if (!m_coordinate)
        return;
    if (LinearAxis* x = m_coordinate->AxisX()) {
        x->NotifyZoomRange(m_x);
        x->NotifyZoomRange(m_x + m_weight);
    }
    // All four prices go to the y axis, so the zoom covers the figure whatever order they come in.
    if (LinearAxis* y = m_coordinate->AxisY())
        for (double v : {m_low, m_high, m_open, m_close})
            y->NotifyZoomRange(v);
}

VecFloat2 CChartEleCandles::GetLogicPoint(int index)
{
    // Index 1 selects high, 2 open, 3 close, 4 the midpoint of low and high, and 5 the midpoint of
    // open and close; any other gives low. For example, low 10 and high 20 give 15 at index 4.
    const double v = index == 1   ? m_high
                     : index == 2 ? m_open
                     : index == 3 ? m_close
                     : index == 4 ? (m_low + m_high) / 2
                     : index == 5 ? (m_open + m_close) / 2
                                  : m_low;
    return VecFloat2(float(m_x + m_weight / 2), float(v));
}

int CChartEleCandles::IsViewportArea()
{
    if (!m_coordinate)
        return 0;
    const CCoordinateAffine& c = *m_coordinate;
    return c.IsViewportArea(m_x, m_open) || c.IsViewportArea(m_x + m_weight, m_open) ||
           c.IsViewportArea(m_x + m_weight, m_close) || c.IsViewportArea(m_x, m_close);
}

void CChartEleCandles::paintSticks(ISurface* surface, uint32_t body)
{
    CCoordinateAffine& c = *m_coordinate;
    const double x2 = m_x + m_weight, centre = m_x + m_weight / 2;
    const POINT corners[4] = {c.ViewPointRound(m_x, m_open), c.ViewPointRound(x2, m_open),
                              c.ViewPointRound(x2, m_close), c.ViewPointRound(m_x, m_close)};
    const RECT diagram = c.RectDiagram();
    bool inside = false;
    // The candle is skipped entirely unless at least one body corner falls inside the diagram.
    for (const POINT& p : corners)
        inside = inside || UtilsRect::PointInRect(&diagram, p);
    if (!inside)
        return;
    LineStyle style = StickStyle();
    const uint32_t line = m_style->lineColor;
    // The lower wick leaves the lower of open and close, and the upper wick leaves the higher, so
    // neither wick crosses the body.
    PixelLine(surface, c.ViewPointRound(centre, std::min(m_open, m_close)), c.ViewPointRound(centre, m_low), line,
              &style);
    PixelLine(surface, c.ViewPointRound(centre, std::max(m_open, m_close)), c.ViewPointRound(centre, m_high), line,
              &style);
    GPathStorage path;
    PathTransInfo info;
    info.path = &path;
    // A falling candle (open above close) gets a filled body. A rising or flat one gets a hollow
    // outline, drawn with the half-pixel offset.
    if (m_open > m_close) {
        Quad(path, corners, 0);
        surface->FillPath(info, GColor(body, 255), 0);
    } else {
        Quad(path, corners, 0.5);
        surface->DrawPath(info, GColor(body, 255), 1, nullptr);
    }
}

void CChartEleCandles::paintBars(ISurface* surface, uint32_t body)
{
    const CCoordinateAffine& c = *m_coordinate;
    const double centre = m_x + m_weight / 2;
    LineStyle style = StickStyle();
    // The bar form draws one low-to-high line, an open tick to the left and a close tick to the
    // right, all in the body colour.
    PixelLine(surface, c.ViewPointRound(centre, m_low), c.ViewPointRound(centre, m_high), body, &style);
    PixelLine(surface, c.ViewPointRound(centre, m_open), c.ViewPointRound(m_x, m_open), body, &style);
    PixelLine(surface, c.ViewPointRound(centre, m_close), c.ViewPointRound(m_x + m_weight, m_close), body, &style);
}

void CChartEleCandles::DoPaintElement(ISurface* surface, const GColor&, const RECT&, RECT*)
{
    if (!surface || !m_style || !m_coordinate || !AllFinite({m_x, m_weight, m_low, m_high, m_open, m_close}))
        return;
    // The down colour is used only when open exceeds close; equal prices use the up colour.
    const uint32_t body = m_open > m_close ? m_style->downColor : m_style->upColor;
    if (m_style->kType == 1)
        paintBars(surface, body);
    else
        paintSticks(surface, body);
    // A hot candle adds a translucent band over its whole span.
    if (IsHot())
        m_coordinate->OnPaintBackX(surface, m_x, m_x + m_weight, kHoverBand);
}

void CChartEleCandles::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    struct Number {
        const char* name;
        double CChartEleCandles::*field;
    };
    static const Number kNumbers[] = {
        {"low", &CChartEleCandles::m_low},
        {"high", &CChartEleCandles::m_high},
        {"open", &CChartEleCandles::m_open},
        {"close", &CChartEleCandles::m_close},
    };
    for (const Number& n : kNumbers)
        if (name.compare_no_case(n.name) == 0) {
            this->*n.field = value.tofloat(true);
            return;
        }
    if (name.compare_no_case("kstyle") == 0)
        m_style = ResourceGraphics() ? ResourceGraphics()->GetCandlesStyle(value) : nullptr;
    else if (!ShellSpanAttribute(name, value, list))
        CChartElement::ShellElementAttribute(name, value, list);
}

// [SECTION] Range bar

CChartEleRangeBar::CChartEleRangeBar(CChartCoordinate* coordinate, double x, double weight, double base, double range,
                                     const GColor& colour)
    : m_coordinate(coordinate), m_x(x), m_weight(weight), m_base(base), m_range(range), m_colour(colour)
{
    extendRange();
}

void CChartEleRangeBar::extendRange()
{
    if (!m_coordinate)
        return;
    // end is a local copy because the message carries an address. Both edges go to axis 0.
    double end = m_x + m_weight;
    m_coordinate->OnNotifyMessage(nullptr, UIMSG_CHART_EXTENDRANGE, reinterpret_cast<WPARAM>(&m_x), 0);
    m_coordinate->OnNotifyMessage(nullptr, UIMSG_CHART_EXTENDRANGE, reinterpret_cast<WPARAM>(&end), 0);
}

DrawBarInfo CChartEleRangeBar::barInfo()
{
    DrawBarInfo bar;
    bar.x = m_x;
    bar.weight = m_weight;
    bar.base = m_base;
    bar.range = m_range;
    bar.colour = m_colour;
    // The node state travels with the bar, so the coordinate can draw it according to its hot or
    // pressed state.
    bar.state = GetNodeState();
    bar.swap = m_swap;
    return bar;
}

int CChartEleRangeBar::IsViewportArea()
{
    if (!m_coordinate)
        return 0;
    DrawBarInfo bar = barInfo();
    // Visibility is decided entirely by the coordinate from the packed bar.
    return m_coordinate->OnNotifyMessage(nullptr, UIMSG_CHART_BARINVIEW, 0, reinterpret_cast<LPARAM>(&bar));
}

void CChartEleRangeBar::DoPaintElement(ISurface* surface, const GColor&, const RECT&, RECT*)
{
    if (!surface || !m_coordinate || !AllFinite({m_x, m_weight, m_base, m_range}))
        return;
    DrawBarInfo bar = barInfo();
    m_coordinate->OnNotifyMessage(nullptr, UIMSG_CHART_DRAWBAR, reinterpret_cast<WPARAM>(surface),
                                  reinterpret_cast<LPARAM>(&bar));
}

int CChartEleRangeBar::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_MOUSEMOVE && m_coordinate) {
        DrawBarInfo bar = barInfo();
        // The coordinate's hit code is returned directly and also recorded as the coordinate's hit
        // state; mouse moves never reach the base handler.
        const int hit = m_coordinate->OnNotifyMessage(host, UIMSG_CHART_HITBAR, 0, reinterpret_cast<LPARAM>(&bar));
        if (SetHot(hit != 0))
            RequestRepaint(host);
        if (hit)
            m_coordinate->SetCoordHitState(hit);
        return hit;
    }
    if (message == UIMSG_MOUSELEAVE && host)
        host->OnMessageHandler(UIMSG_TOOLTIP, 0, 0);
    return CChartElement::OnNotifyMessage(host, message, wparam, lparam);
}

void CChartEleRangeBar::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("Coord") == 0) {
        if (CChartCoordinate* found = FindCoordinateOf<CChartCoordinate>(list, value))
            m_coordinate = found;
    } else if (name.compare_no_case("x") == 0) {
        m_x = value.tofloat(true);
    } else if (name.compare_no_case("weight") == 0) {
        m_weight = value.tofloat(true);
    } else if (name.compare_no_case("by") == 0) {
        m_base = value.tofloat(true);
    } else if (name.compare_no_case("dy") == 0) {
        m_range = value.tofloat(true);
    } else if (name.compare_no_case("xySwap") == 0) {
        // Only "true", in any letter case, sets the swap; every other value clears it.
        m_swap = value.compare_no_case("true") == 0 ? 1 : 0;
    } else if (name.compare_no_case("color") == 0) {
        uint32_t packed = 0;
        // An unparsable colour leaves the current colour unchanged.
        if (UtilsColor::ParseStringToColor(value.c_str(), &packed))
            m_colour = GColor(packed);
    } else if (name.compare_no_case("end") == 0) {
        // As with the other figures, "end" must follow "x" and "weight" for the announced range to
        // use them.
        extendRange();
    } else {
        CChartElement::ShellElementAttribute(name, value, list);
    }
}

}  // namespace TNC
