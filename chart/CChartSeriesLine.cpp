/*
 * Implements the line series and its attached variant. Attribute text and XML items set the pen,
 * pattern, shadow, text and markers. Painting feeds pixel points into a ColumnDecimator through
 * strokeDecimated, which either fills one-pixel bars or strokes the decimated path. The plain
 * series takes its points from its elements. The attached series first paints as the plain series,
 * then maps the host's two vectors through its coordinate, reading y from a rotating start. In
 * both, the line is painted before the text and the markers.
 */
#include "chart/CChartSeriesLine.h"

#include "chart/CChartCoordinate.h"
#include "chart/CChartElePoint.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/UIMessage.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"
#include "surface/GSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartSeriesLine)
UI_IMPLEMENT_RUNTIME_CLASS(CChartSeriesAttachLine)

namespace {

// Labels match without regard to case, so "mathexpr" counts as "MathExpr".
bool SameTag(const XMLItemA* item, const char* tag) { return item->LabelPair().first.compare_no_case(tag) == 0; }

}  // namespace

// [SECTION] Settings

void CChartSeriesLine::SelectShadow(int offsetX, int offsetY, int blurX, int blurY, int spreadX, int spreadY,
                                    GColor colour)
{
    // The shadow is created on first use and then reused, so each call overwrites the previous
    // settings and resets inset to 0.
    if (!m_shadow)
        m_shadow = std::make_unique<ShadowInfo>();
    m_shadow->offsetX = offsetX;
    m_shadow->offsetY = offsetY;
    m_shadow->blurX = blurX;
    m_shadow->blurY = blurY;
    m_shadow->spreadX = spreadX;
    m_shadow->spreadY = spreadY;
    m_shadow->colour = colour;
    m_shadow->inset = 0;
}

void CChartSeriesLine::UpdateRandomData(double low, double high)
{
    // Returns when high is below low, when either bound is NaN, or when the span is infinite or
    // too wide for the +1 below to stay within a long. For example, low 10 and high 12 give span
    // 3, and rand()%3 yields 10, 11 or 12.
    if (!(high >= low) || !std::isfinite(high - low) || high - low > 2147483646.0)
        return;
    const long span = long(high - low) + 1;
    for (const ElementPtr& element : m_elements) {
        double value = double(std::rand() % span) + low;
        // The value is passed by address in wparam and lives only for this call, so the element
        // must read it at once.
        element->OnNotifyMessage(nullptr, UIMSG_CHART_SETVALUE, reinterpret_cast<WPARAM>(&value), 0);
    }
}

void CChartSeriesLine::applyShadowText(const TnStringA& value)
{
    // Each ';' group describes a shadow, but SelectShadow keeps only one, so the last group with
    // at least six fields wins. Shorter groups are skipped.
    for (const std::string& group : UtilsString::SplitWithCharA(value.c_str(), ";")) {
        const std::vector<std::string> items = UtilsString::SplitWithCharA(group.c_str(), ",");
        if (items.size() < 6)
            continue;
        int n[6];
        for (int i = 0; i < 6; ++i)
            n[i] = UtilsMath::ClampCoord(TnStringA(items[size_t(i)].c_str()).toInt(false));
        // Black at alpha 125 is used when there is no seventh field or it does not parse as a
        // colour.
        GColor colour(0, 0, 0, 125);
        uint32_t packed = 0;
        if (items.size() > 6 && UtilsColor::ParseStringToColor(items[6].c_str(), &packed))
            colour = GColor(packed);
        SelectShadow(n[0], n[1], n[2], n[3], n[4], n[5], colour);
    }
}

void CChartSeriesLine::ShellSeriesAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    uint32_t packed = 0;
    if (name.compare_no_case("line-mode") == 0) {
        SetLineMode(ParserLineMode(value.c_str()));
    } else if (name.compare_no_case("image-pattern") == 0) {
        // The pattern comes from the graphics resources and is null when there are none. A pattern
        // makes strokePath draw neither the shadow nor the plain line.
        m_pattern = ResourceGraphics() ? ResourceGraphics()->GetSGImage(value) : nullptr;
    } else if (name.compare_no_case("color-line") == 0 || name.compare_no_case("line-color") == 0) {
        if (UtilsColor::ParseStringToColor(value.c_str(), &packed))
            SetLineColor(GColor(packed));
    } else if (name.compare_no_case("text-color") == 0) {
        if (UtilsColor::ParseStringToColor(value.c_str(), &packed))
            m_textColour = GColor(packed);
    } else if (name.compare_no_case("text") == 0) {
        m_text = value;
    } else if (name.compare_no_case("shadow") == 0) {
        applyShadowText(value);
    } else {
        // Unmatched names reach all three handlers in turn: mark, container, then pen.
        ShellMarkAttribute(name, value);
        CChartSeriesContain::ShellSeriesAttribute(name, value, list);
        ShellAttributePen(name, value);
    }
}

// [SECTION] Items

void CChartSeriesLine::OnParseItemData(XMLItemA* item, ICoordList* list)
{
    if (item && SameTag(item, "MathExpr"))
        parseLineFormula(item, list);
    else
        CChartSeriesContain::OnParseItemData(item, list);
}

void CChartSeriesLine::parseLineFormula(XMLItemA* item, ICoordList* list)
{
    TnStringA coord;
    // Without a "Coord" attribute, or with one naming no coordinate, the item adds nothing.
    if (!item->FindAttribute("Coord", coord))
        return;
    CChartCoordinate* coordinate = FindCoordinateOf<CChartCoordinate>(list, coord);
    if (!coordinate)
        return;
    // Each sample of the formula becomes a point element bound to the found coordinate, appended
    // after the existing elements.
    SampleFormula(item, [&](double x, double y) {
        Add(std::make_shared<CChartElePoint>(coordinate, x, y));
        return true;
    });
}

// [SECTION] Messages

int CChartSeriesLine::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    // wparam carries the mark style, a pointer to the mark size (a null pointer is ignored) or a
    // packed colour. Every message, handled here or not, still reaches the container.
    if (message == UIMSG_CHART_MARKSTYLE)
        SetMarkStyle(TypeMarkShape(wparam));
    else if (message == UIMSG_CHART_MARKSIZE && wparam)
        SetMarkSize(*reinterpret_cast<const double*>(wparam));
    else if (message == UIMSG_CHART_MARKCOLOR)
        SetMarkColor(uint32_t(wparam));
    return CChartSeriesContain::OnNotifyMessage(host, message, wparam, lparam);
}

// [SECTION] Painting

void CChartSeriesLine::strokePath(ISurface* surface, GPathStorage& path, bool withEffects)
{
    const int width = GetLineWidth(1);
    LineStyle style{GetLineType(), LineCapStyle(1), 1};
    PathTransInfo info;
    info.path = &path;
    // Only B-spline mode smooths the path here. Step corners are already built into the fed
    // points.
    info.conv = GetLineMode() == LineModeBSpline ? PathConvBSpline : PathConvNone;
    // A pattern replaces both the shadow and the line. Otherwise the shadow goes first, so the
    // line lies over it. With withEffects false, only the plain line is drawn.
    if (withEffects && m_pattern) {
        surface->DrawPathPattern(info, m_pattern, width, 255, 1.0);
        return;
    }
    if (withEffects && m_shadow)
        surface->DrawShadow(m_shadow.get(), info, width, &style);
    surface->DrawPath(info, GetLineColor(), width, &style);
}

bool CChartSeriesLine::barsDrawLikeStroke(bool withEffects) const
{
    // Bars stand in for the stroke only when they draw the same pixels: a positive width, a solid
    // pen, no smoothing, and no pattern or shadow in effect.
    return GetLineWidth(1) > 0 && GetLineType() == PenSolid && GetLineMode() != LineModeBSpline &&
           !(withEffects && (m_pattern || m_shadow));
}

void CChartSeriesLine::fillBars(ISurface* surface, const RECT& clip, const ColumnDecimator& line)
{
    const int width = GetLineWidth(1);
    std::vector<ColumnDecimator::Bar> bars;
    // The bars span one pen width beyond each side of the clip.
    line.ToBars(width, clip.left - width, clip.right + width, bars);
    // The software surface paints the bars a row at a time, sharing cache lines between
    // neighbouring bars; its bytes are those of the rectangles below.
    if (GSurface* target = dynamic_cast<GSurface*>(surface)) {
        std::vector<GSurface::ColumnBar> columns(bars.size());
        for (size_t i = 0; i < bars.size(); ++i)
            columns[i] = GSurface::ColumnBar{bars[i].x, bars[i].top, bars[i].bottom};
        // When FillColumnBars reports failure, painting falls through to the path fallback below.
        if (target->FillColumnBars(columns.data(), columns.size(), GetLineColor()))
            return;
    }
    // One rectangle a bar: the surface fills it as runs down its column, with no rasteriser
    // cells however tall it is. (Neighbours joined into one outline cost cells wherever a top
    // or bottom steps, which for a dense signal is about the bars' whole height again.)
    GPathStorage box;
    PathTransInfo info;
    info.path = &box;
    for (const ColumnDecimator::Bar& bar : bars) {
        // The same path storage is reused, cleared before each one-pixel-wide bar from x to x+1.
        box.clear();
        box.PathMoveTo(bar.x, bar.top);
        box.PathLineTo(bar.x + 1, bar.top);
        box.PathLineTo(bar.x + 1, bar.bottom);
        box.PathLineTo(bar.x, bar.bottom);
        box.ClosePath();
        surface->FillPath(info, GetLineColor(), 0);
    }
}

void CChartSeriesLine::paintText(ISurface* surface, float x, float y)
{
    // An empty text paints nothing.
    if (m_text.is_empty())
        return;
    surface->PaintTextOut(UtilsMath::ClampCoord(x), UtilsMath::ClampCoord(y), m_text.c_str(), -1, m_textColour.ToABGR(),
                          6);
}

void CChartSeriesLine::OnPaintTypeLines(ISurface* surface, const RECT& clip)
{
    if (GetLineMode() == LineModeNone)
        return;
    strokeDecimated(surface, clip, true, [&](ColumnDecimator& decimator) {
        decimator.AddAll([&](auto&& add) {
            // In step mode each point after the first is preceded by (its x, previous y). For
            // example, (0,10) then (5,20) feeds (0,10), (5,10), (5,20), a flat run then a rise.
            const bool step = GetLineMode() == LineModeStep;
            VecFloat2 previous;
            bool first = true;
            for (const ElementPtr& element : m_elements) {
                const VecFloat2 p = element->GetPoint();
                if (step && !first)
                    add(p.x, previous.y);
                add(p.x, p.y);
                previous = p;
                first = false;
            }
        });
    });
    // The text sits at the last element's pixel point.
    if (!m_elements.empty()) {
        const VecFloat2 last = m_elements.back()->GetPoint();
        paintText(surface, last.x, last.y);
    }
}

void CChartSeriesLine::OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty)
{
    if (!surface || m_elements.empty())
        return;
    OnPaintTypeLines(surface, clip);
    if (GetMarkStyle() != MarkShapeNone) {
        // Each marker is compared only with the previous element's clamped column, so runs within
        // one column draw a single marker. A later return to an earlier column draws again.
        int previous = -1;
        for (const ElementPtr& element : m_elements) {
            const VecFloat2 p = element->GetPoint();
            const int x = UtilsMath::ClampCoord(p.x);
            if (x != previous)
                OnPaintMarkShape(surface, x, UtilsMath::ClampCoord(p.y), clip, dirty);
            previous = x;
        }
    }
    // Container painting comes last, above the line and the markers.
    CChartSeriesContain::OnPaintSeries(surface, clip, dirty);
}

// [SECTION] The attached series

void CChartSeriesAttachLine::ShellSeriesAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    // "Coord" is consumed here and never passed on. Without a list, the current coordinate is
    // kept.
    if (name.compare_no_case("Coord") == 0) {
        if (list)
            m_coordinate = FindCoordinateOf<CChartCoordinate>(list, value);
        return;
    }
    CChartSeriesLine::ShellSeriesAttribute(name, value, list);
}

void CChartSeriesAttachLine::OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty)
{
    // The elements' own line, markers and text are painted first, then the host vectors.
    CChartSeriesLine::OnPaintSeries(surface, clip, dirty);
    if (!surface || !m_coordinate || !m_x || !m_y)
        return;
    // Only the first n entries of each vector are used, where n is the shorter length.
    const size_t n = std::min(m_x->size(), m_y->size());
    if (n == 0 || m_start < 0)
        return;  // a negative start would read before the vector
    const size_t s = size_t(m_start);
    // y is read from a rotated position. For example, with n 4 and start 6, j = 0, 1, 2 read y[2],
    // y[3], y[0].
    auto yAt = [&](size_t j) { return (*m_y)[(s + j) % n]; };
    if (GetLineMode() != LineModeNone) {
        const PixelMap map(*m_coordinate);
        // withEffects is false, so this line gets no pattern or shadow.
        strokeDecimated(surface, clip, false, [&](ColumnDecimator& decimator) {
            decimator.AddAll([&](auto&& add) {
                const bool step = GetLineMode() == LineModeStep;
                double previousY = 0;
                // The y index walks with j, wrapping without a division a point.
                size_t k = s % n;
                for (size_t j = 0; j < n; ++j, k = k + 1 == n ? 0 : k + 1) {
                    double px, py;
                    map((*m_x)[j], (*m_y)[k], px, py);
                    if (step && j > 0)
                        add(px, previousY);
                    add(px, py);
                    previousY = py;
                }
            });
        });
    }
    // The text goes at point n-1, whose y index is (s+n-1) % n.
    float tx = float((*m_x)[n - 1]), ty = float(yAt(n - 1));
    m_coordinate->TransformFloat(&tx, &ty);
    paintText(surface, tx, ty);
    // Unlike the element markers, every point here gets a marker, even when points share a pixel
    // column.
    if (GetMarkStyle() != MarkShapeNone)
        for (size_t i = 0; i < n; ++i) {
            double px = (*m_x)[i], py = yAt(i);
            m_coordinate->Transform(&px, &py);
            OnPaintMarkShape(surface, UtilsMath::ClampCoord(px), UtilsMath::ClampCoord(py), clip, dirty);
        }
}

}  // namespace TNC
