/*
 * Holds chart path elements: a filled and stroked path, text bent along a guide path, and a
 * rectangle. A path is built from "lineto", "arc" and "MathExpr" children, a named series or
 * GeoJSON; under a geographic coordinate system it is projected once relative to an origin vertex,
 * then simplified at screen resolution and cached until the screen map or pixel ratio changes.
 * UpdatePathBox marks the box and the projection stale, and each cache is rebuilt on its next use.
 * The rectangle announces its corners to its axes so they include it.
 */
#include "chart/CChartElePath.h"

#include "chart/CChartSeries.h"
#include "chart/CCoordinateAffine.h"
#include "chart/CCoordinateGeo.h"
#include "chart/GeoJson.h"
#include "chart/LinearAxis.h"
#include "foundation/GlobalScale.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/EventInterfaces.h"
#include "framework/FrameworkHooks.h"
#include "framework/UIMessage.h"
#include "function/DebugLoger.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GFont.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"
#include "surface/TextGlyphEffect.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartElePath)
UI_IMPLEMENT_RUNTIME_CLASS(CChartElePathGeo)
UI_IMPLEMENT_RUNTIME_CLASS(CChartElePathText)
UI_IMPLEMENT_RUNTIME_CLASS(CChartEleRect)

namespace {

// Degrees to radians, pi / 180.
constexpr double kRadians = 0.017453292519943295;

// A "border-size" no wider than the widest surface: a stroke's joins cost vertices with its width.
int BorderSize(double value)
{
    constexpr double kMax = 32767;
    // Value == value is false only for NaN, which gives 0; 1e6 becomes 32767.
    return value == value ? int(std::clamp(value, -kMax, kMax)) : 0;
}

PathConvType ConvTypeOf(const TnStringA& value)
{
    // Names match in any case; an unknown name means no conversion.
    if (value.compare_no_case("bspline") == 0)
        return PathConvBSpline;
    if (value.compare_no_case("curve-inc") == 0)
        return PathConvCurveInc;
    if (value.compare_no_case("curve-div") == 0)
        return PathConvCurveDiv;
    return PathConvNone;
}

GBrushGradient* GradientNamed(const TnStringA& name)
{
    return ResourceGraphics() ? ResourceGraphics()->GetGradientBrush(name) : nullptr;
}

// The attributes the path and the path text share; false for a name that is not one of them.
bool ShellPathLook(const TnStringA& name, const TnStringA& value, int& show, GColor& fill, GColor& outline,
                   GBrushGradient** fillGradient, GBrushGradient** outlineGradient, LineStyle& style, int& size)
{
    uint32_t packed = 0;
    if (name.compare_no_case("back-show") == 0) {
        // Bit 0x1 shows the fill and bit 0x2 the outline; any text but "true" clears the bit.
        show = value.compare_no_case("true") == 0 ? (show | 0x1) : (show & ~0x1);
    } else if (name.compare_no_case("border-show") == 0) {
        show = value.compare_no_case("true") == 0 ? (show | 0x2) : (show & ~0x2);
    } else if (name.compare_no_case("back-gradient") == 0) {
        // The path text passes null here, so it ignores the gradient names.
        if (fillGradient)
            *fillGradient = GradientNamed(value);
    } else if (name.compare_no_case("border-gradient") == 0) {
        if (outlineGradient)
            *outlineGradient = GradientNamed(value);
    } else if (name.compare_no_case("back-color") == 0) {
        if (UtilsColor::ParseStringToColor(value.c_str(), &packed))
            fill = GColor(packed);
        // The fill's alpha becomes 200 even when the colour text does not parse.
        fill.a = 200;
    } else if (name.compare_no_case("border-color") == 0) {
        if (UtilsColor::ParseStringToColor(value.c_str(), &packed))
            outline = GColor(packed);
    } else if (name.compare_no_case("border-size") == 0) {
        size = BorderSize(value.toInt(true));
    } else if (name.compare_no_case("border-line-type") == 0) {
        // Resets the whole style first, so earlier style settings are lost.
        style = LineStyle();
        style.penTypeOfStyle = UtilsString::ParserPenType(value.c_str());
        style.lineCapOfStyle = LineCapStyle(1);
        style.reservedOfStyle = 1;
    } else {
        return false;
    }
    return true;
}

bool ReadNumber(XMLItemA* item, const char* name, double& out)
{
    TnStringA text;
    // A missing attribute leaves out untouched, so the caller's default stands.
    if (!item->FindAttribute(name, text))
        return false;
    out = text.tofloat(true);
    return true;
}

}  // namespace

// [SECTION] Path

CChartElePath::CChartElePath(PathTransform* transform, PathConvType conv)
    : m_transform(transform), m_conv(conv), m_fill(0x124578u, 200), m_outlineSize(2)
{
    m_path.SetTransform(transform);
}

void CChartElePath::UpdatePathBox()
{
    // Nothing is recomputed here; GetPathBox and ProjectedPath rebuild on their next call.
    m_boxStale = true;
    m_projectedStale = true;
}

BoundRect CChartElePath::GetPathBox()
{
    if (m_boxStale) {
        m_boxStale = false;
        // The box is in the path's own coordinates, before any transform.
        m_box = m_path.PathBox(0, false);
    }
    return m_box;
}

void CChartElePath::ProjectedToScreen::Transform(double* x, double* y)
{
    *x += originX;
    *y += originY;
    // Adds the origin back before the screen map, undoing the offset the projected vertices carry.
    if (screen)
        screen->transform(x, y);
}

void CChartElePath::ProjectedToScreen::Transform2x2(double* x, double* y)
{
    // No origin here: lengths do not shift with a translation.
    if (screen)
        screen->transform_2x2(x, y);
}

GPathStorage* CChartElePath::ProjectedPath()
{
    auto* geo = dynamic_cast<CCoordinateGeo*>(m_transform);
    m_path.SetTransform(m_transform);
    // Only a geographic system is projected; any other draws m_path through its own transform.
    if (!geo)
        return &m_path;
    if (m_projectedStale) {
        m_projectedStale = false;
        // A new projection forces DrawnPath to simplify again.
        m_screenStale = true;
        m_projected.clear();
        // The origin is the first vertex within a turn of longitude (else the first vertex): a
        // far-off one would take the others' precision, or make them infinite. An offset past
        // float range is held at its edge; such a vertex lies far off any map.
        unsigned origin = m_path.size();
        // Example: vertex x values 1000 then 10 pick index 0 first, then 10 is within 360, so
        // index 1 wins and the loop stops.
        for (unsigned i = 0; i < m_path.size(); ++i) {
            if (!IsVertexCommand(m_path[i].cmd))
                continue;
            if (origin == m_path.size() || std::fabs(m_path[i].x) <= 360)
                origin = i;
            if (std::fabs(m_path[i].x) <= 360)
                break;
        }
        // With no vertex at all, the previous origin stays.
        if (origin < m_path.size()) {
            m_toScreen.originX = CCoordinateGeo::ProjectX(m_path[origin].x);
            m_toScreen.originY = CCoordinateGeo::ProjectY(m_path[origin].y);
        }
        auto offset = [](double v) { return std::clamp(v, -double(FLT_MAX), double(FLT_MAX)); };
        for (unsigned i = 0; i < m_path.size(); ++i) {
            const GPathStorage::Vertex& v = m_path[i];
            if (!IsVertexCommand(v.cmd)) {
                // Commands without a position are copied as they are.
                m_projected.add_vertex(v.x, v.y, v.cmd);
                continue;
            }
            m_projected.add_vertex(offset(CCoordinateGeo::ProjectX(v.x) - m_toScreen.originX),
                                   offset(CCoordinateGeo::ProjectY(v.y) - m_toScreen.originY), v.cmd);
        }
    }
    // Refreshed on every call, so the projected path always draws through the current screen map.
    m_toScreen.screen = &geo->ScreenTransform();
    m_projected.SetTransform(&m_toScreen);
    return &m_projected;
}

GPathStorage* CChartElePath::DrawnPath(double pixelRatio)
{
    GPathStorage* projected = ProjectedPath();
    // Only an unconverted geographic path at a positive pixel ratio is simplified; a curve
    // conversion works on the projected path.
    if (projected != &m_projected || m_conv != PathConvNone || !(pixelRatio > 0))
        return projected;
    const Transform2d& screen = *m_toScreen.screen;
    // All six terms are compared exactly; any pan or zoom changes one of them and forces a
    // rebuild.
    const bool sameMap = screen.sx == m_screenMap.sx && screen.shy == m_screenMap.shy &&
                         screen.shx == m_screenMap.shx && screen.sy == m_screenMap.sy &&
                         screen.tx == m_screenMap.tx && screen.ty == m_screenMap.ty;
    if (m_screenStale || !sameMap || pixelRatio != m_screenRatio) {
        m_screenStale = false;
        m_screenMap = screen;
        m_screenRatio = pixelRatio;
        m_screen.clear();
        // The tolerance shrinks as the ratio grows: at ratio 2 it is half of kPixelTolerance. The
        // masks are invalidated because they were made from the old screen path.
        m_simplifier.Simplify(m_projected, kPixelTolerance / pixelRatio, m_screen);
        m_masks.Invalidate();
    }
    return &m_screen;
}

bool CChartElePath::LoadGeoJsonText(const char* text, size_t length, const char* origin)
{
    m_projectedStale = true;
    // Cleared first, and cleared again on failure, so a refused document leaves an empty path.
    m_path.clear();
    size_t refused = 0;
    const GeoJsonResult result = AppendGeoJsonText(&m_path, text, length, kGeoJsonMaxVertices, &refused);
    LogRefusedPositions(origin, refused);
    if (result != GeoJsonResult::Read) {
        m_path.clear();
        DebugLoger(__FILE__, __LINE__, "TNC::CChartElePath::LoadGeoJson", true)
            .printA("%s: %s; the path is left empty", origin ? origin : "text", GeoJsonResultText(result));
        return false;
    }
    UpdatePathBox();
    return true;
}

void CChartElePath::LoadGeoJson(const char* file)
{
    std::vector<char> bytes;
    // As for the heat map, the buffer's last byte is left out, and a missing or empty file leaves
    // the path as it is.
    if (!file || !*file || !ReadLayoutDataFile(file, bytes) || bytes.size() <= 1)
        return;
    LoadGeoJsonText(bytes.data(), bytes.size() - 1, file);
}

void CChartElePath::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (ShellPathLook(name, value, m_show, m_fill, m_outline, &m_fillGradient, &m_outlineGradient, m_style,
                      m_outlineSize))
        return;
    if (name.compare_no_case("Coord") == 0) {
        m_transform = list ? list->FindCChartCoordinate(value) : nullptr;
        // ProjectedPath sets this transform again on each call, so both stay in step.
        m_path.SetTransform(m_transform);
    } else if (name.compare_no_case("convtype") == 0) {
        m_conv = ConvTypeOf(value);
    } else if (name.compare_no_case("image-pattern") == 0) {
        m_pattern = ResourceGraphics() ? ResourceGraphics()->GetSGImage(value) : nullptr;
    } else if (name.compare_no_case("series") == 0) {
        if (list)
            list->HandlerCChartCoordinate(UIMSG_CHART_SERIESPATH, reinterpret_cast<WPARAM>(&value),
                                          reinterpret_cast<LPARAM>(&m_path));
        UpdatePathBox();
    } else if (name.compare_no_case("geojson") == 0) {
        LoadGeoJson(value.c_str());
    } else {
        CChartElement::ShellElementAttribute(name, value, list);
    }
}

void CChartElePath::OnParseElementData(XMLItemA* item, CControlUI*)
{
    if (!item)
        return;
    const TnStringA& tag = item->LabelPair().first;
    if (tag.compare_no_case("lineto") == 0) {
        TnStringA x, y;
        if (!item->FindAttribute("x", x) || !item->FindAttribute("y", y))
            return;
        // "end" for x draws a vertical line to y, keeping the current x; "end" for y draws a
        // horizontal one.
        if (x.compare_no_case("end") == 0)
            m_path.PathVLineTo(y.tofloat(true));
        else if (y.compare_no_case("end") == 0)
            m_path.PathHLineTo(x.tofloat(true));
        else
            m_path.PathLineTo(x.tofloat(true), y.tofloat(true));
    } else if (tag.compare_no_case("arc") == 0) {
        AppendArc(item);
    } else if (tag.compare_no_case("MathExpr") == 0) {
        CChartSeriesContain::SampleFormula(item, [this](double x, double y) {
            m_path.PathLineTo(x, y);
            return true;
        });
    } else {
        // An unknown tag leaves the path, and its stale flags, unchanged.
        return;
    }
    UpdatePathBox();
}

void CChartElePath::AppendArc(XMLItemA* item)
{
    double cx = 0, cy = 0, r = 0, a1 = 0, a2 = 0;
    ReadNumber(item, "cx", cx);
    ReadNumber(item, "cy", cy);
    ReadNumber(item, "r", r);
    ReadNumber(item, "a1", a1);
    ReadNumber(item, "a2", a2);
    // Needs a positive radius and finite a1 < a2; a NaN radius fails the first test.
    if (!(r > 0) || !(a1 < a2) || !std::isfinite(a1) || !std::isfinite(a2))
        return;
    TnStringA polarText;
    // In polar form the arc is a polyline in (angle, radius) space for the transform to bend.
    const bool polar = (item->FindAttribute("IsPolar", polarText) && polarText.is_true()) ||
                       (m_transform && !m_transform->IsCartesianSystem());
    if (!polar) {
        // The Cartesian arc takes radians.
        m_path.PathArcTo(cx, cy, r, r, a1 * kRadians, a2 * kRadians, true);
        return;
    }
    // Whole degrees counted with an integer: a1 + 1 is a1 again for large angles.
    const double span = std::floor(a2 - a1);
    // Example: a1 = 10.5 and a2 = 100 give a span of 89, vertices at 10.5 through 99.5, then 100.
    int steps = kMaxArcSteps;
    if (span <= kMaxArcSteps)
        steps = int(span);
    else
        DebugLoger(__FILE__, __LINE__, "TNC::CChartElePath::arc", true)
            .printA("arc from %g to %g takes more than %d steps; cut", a1, a2, kMaxArcSteps);
    for (int i = 0; i <= steps; ++i)
        m_path.PathLineTo(a1 + i, r);
    // The last vertex lands exactly on a2, whatever fraction the whole steps left.
    m_path.PathLineTo(a2, r);
}

void CChartElePath::DoPaintElement(ISurface* surface, const GColor&, const RECT& clip, RECT*)
{
    // Nothing draws when neither fill nor outline is shown.
    if (!surface || !(m_show & 0x3) || m_path.size() == 0)
        return;
    PathTransInfo info;
    info.path = DrawnPath(surface->GetPixelRatio());
    info.conv = m_conv;
    const int width = int(m_outlineSize * get_system_point_dpi_scale());
    // A hot path fills with a fixed colour instead of its own.
    const GColor fill = IsHot() ? GColor(0x0461FFu, 255) : m_fill;
    // Solid means no gradient on a shown fill and no pattern or gradient on a shown outline; only
    // then may the masks paint the path.
    const bool solid = !((m_show & 0x1) && m_fillGradient) && !((m_show & 0x2) && (m_pattern || m_outlineGradient));
    // When Paint returns false, the ordinary drawing below runs.
    if (info.path == &m_screen && solid &&
        m_masks.Paint(surface, m_screen, clip, (m_show & 0x1) ? &fill : nullptr, (m_show & 0x2) ? &m_outline : nullptr,
                      width, m_style))
        return;
    if (m_show & 0x1) {
        if (m_fillGradient) {
            // The brush is shared from the registry, so its transform is set again on each paint.
            m_fillGradient->ApplyBrushTransform(m_transform);
            surface->FillPathGradient(info, m_fillGradient);
        } else {
            surface->FillPath(info, fill, 0);
        }
    }
    if (m_show & 0x2) {
        if (m_pattern) {
            surface->DrawPathPattern(info, m_pattern, width, 255, 1.0);
        } else if (m_outlineGradient) {
            m_outlineGradient->ApplyBrushTransform(m_transform);
            surface->DrawPathGradient(info, m_outlineGradient, width, &m_style);
        } else {
            surface->DrawPath(info, m_outline, width, &m_style);
        }
    }
}

int CChartElePath::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_MOUSEMOVE && m_transform) {
        const BoundRect box = GetPathBox();
        // The box corners go to screen space; min and max follow because the map may flip an axis.
        double x1 = box.minX, y1 = box.minY, x2 = box.maxX, y2 = box.maxY;
        m_transform->Transform(&x1, &y1);
        m_transform->Transform(&x2, &y2);
        const POINT p = UIUnpackPoint(lparam);
        const bool inBox =
            p.x >= std::min(x1, x2) && p.x <= std::max(x1, x2) && p.y >= std::min(y1, y2) && p.y <= std::max(y1, y2);
        // The cheap box test runs first; the exact test uses the projected path, the one that is
        // drawn.
        const bool hit = inBox && ProjectedPath()->HitTestPoint(p.x, p.y);
        // A repaint is requested only when SetHot reports a change.
        if (SetHot(hit))
            RequestRepaint(host);
        return hit;
    }
    if (message == UIMSG_MOUSELEAVE && host)
        host->OnMessageHandler(UIMSG_TOOLTIP, 0, 0);
    return CChartElement::OnNotifyMessage(host, message, wparam, lparam);
}

// [SECTION] Path text

CChartElePathText::CChartElePathText()
{
    // Default placement, pointing at this element's glyphs and guide.
    m_placement.alignment = 1;
    m_placement.source = &m_glyphs;
    m_placement.guide = &m_guide;
    m_placement.position = 0.1;
}

void CChartElePathText::SetText(const char* text)
{
    m_text = text ? text : "";
    // The glyph outlines are made again on the next paint.
    m_glyphs.clear();
}

void CChartElePathText::SetFont(GFont* font)
{
    m_font = font;
    m_glyphs.clear();
}

void CChartElePathText::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (ShellPathLook(name, value, m_show, m_fill, m_outline, nullptr, nullptr, m_style, m_outlineSize))
        return;
    if (name.compare_no_case("Coord") == 0) {
        m_transform = list ? list->FindCChartCoordinate(value) : nullptr;
        m_guide.SetTransform(m_transform);
    } else if (name.compare_no_case("convtype") == 0) {
        m_placement.guideConv = ConvTypeOf(value);
    } else if (name.compare_no_case("series") == 0) {
        if (list)
            list->HandlerCChartCoordinate(UIMSG_CHART_SERIESPATH, reinterpret_cast<WPARAM>(&value),
                                          reinterpret_cast<LPARAM>(&m_guide));
    } else if (name.compare_no_case("font") == 0) {
        if (GFont* font = UtilsFont::GetHFont(value.c_str()))
            SetFont(font);
    } else if (name.compare_no_case("text") == 0) {
        SetText(value.c_str());
    } else {
        // Any other name goes to the glyph placement and also to the base element.
        ShellTextGlyphEffect(m_placement, name, value);
        CChartElement::ShellElementAttribute(name, value, list);
    }
}

void CChartElePathText::DoPaintElement(ISurface* surface, const GColor& colour, const RECT&, RECT*)
{
    if (!surface || m_text.is_empty())
        return;
    // Without a font of its own, the element uses the default font.
    GFont* font = m_font ? m_font : UtilsFont::GetDefaultFont(0, 9);
    if (!font)
        return;
    // The font gives y-down outlines on the baseline; they are made once.
    if (m_glyphs.size() == 0)
        font->GetTextGlyph(m_glyphs, m_text.c_str(), -1, 0);
    if (m_glyphs.size() == 0 || m_guide.size() == 0)
        return;
    // Reset on every paint so the placement always points at this element's members.
    m_placement.source = &m_glyphs;
    m_placement.guide = &m_guide;
    GPathStorage bent;
    bent.generate_along_with_single_path(m_placement);
    PathTransInfo info;
    info.path = &bent;
    if (m_show & 0x1)
        surface->DrawPath(info, colour, 1, nullptr);
    if (m_show & 0x2)
        surface->FillPath(info, colour, 0);
}

// [SECTION] Rectangle

CChartEleRect::CChartEleRect(CCoordinateAffine* coordinate, double x1, double y1, double x2, double y2, GColor colour)
    : m_coordinate(coordinate), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_fill(colour), m_pen(colour)
{
    // Announces the corners at once, so the axes include the rectangle.
    AnnounceRange();
}

void CChartEleRect::AnnounceRange()
{
    if (!m_coordinate)
        return;
    if (LinearAxis* x = m_coordinate->AxisX()) {
        // Both corners are given to each axis, so the zoom range covers the rectangle.
        x->NotifyZoomRange(m_x1);
        x->NotifyZoomRange(m_x2);
    }
    if (LinearAxis* y = m_coordinate->AxisY()) {
        y->NotifyZoomRange(m_y1);
        y->NotifyZoomRange(m_y2);
    }
}

void CChartEleRect::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    uint32_t packed = 0;
    if (name.compare_no_case("Coord") == 0) {
        m_coordinate = FindCoordinateOf<CCoordinateAffine>(list, value);
    } else if (name.compare_no_case("x1") == 0) {
        m_x1 = value.tofloat(true);
    } else if (name.compare_no_case("y1") == 0) {
        m_y1 = value.tofloat(true);
    } else if (name.compare_no_case("x2") == 0) {
        m_x2 = value.tofloat(true);
    } else if (name.compare_no_case("y2") == 0) {
        m_y2 = value.tofloat(true);
    } else if (name.compare_no_case("border-size") == 0) {
        SetPenSize(BorderSize(value.tofloat(true)));
    } else if (name.compare_no_case("border-color") == 0) {
        if (UtilsColor::ParseStringToColor(value.c_str(), &packed))
            m_pen = GColor(packed);
    } else if (name.compare_no_case("back-color") == 0) {
        if (UtilsColor::ParseStringToColor(value.c_str(), &packed))
            m_fill = GColor(packed);
    } else if (name.compare_no_case("image-pattern") == 0) {
        m_pattern = ResourceGraphics() ? ResourceGraphics()->GetSGImage(value) : nullptr;
    } else if (name.compare_no_case("end") == 0) {
        // Announces the corners as set so far, so "end" goes after x1 to y2.
        AnnounceRange();
    } else {
        CChartElement::ShellElementAttribute(name, value, list);
    }
}

void CChartEleRect::DoPaintElement(ISurface* surface, const GColor&, const RECT&, RECT*)
{
    if (!surface || !m_coordinate)
        return;
    const POINT p1 = m_coordinate->ViewPointRound(m_x1, m_y1), p2 = m_coordinate->ViewPointRound(m_x2, m_y2);
    const RECT d = m_coordinate->RectDiagram();
    auto inside = [&d](POINT p) { return p.x >= d.left && p.x < d.right && p.y >= d.top && p.y < d.bottom; };
    // Drawn only when a corner lies inside the diagram; a rectangle with both corners outside is
    // skipped even if it crosses the diagram.
    if (!inside(p1) && !inside(p2))
        return;
    // Normalised, so corners given in any order give a positive rectangle.
    RECT r{std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y)};
    surface->FillRect(r, m_fill);
    if (m_penSize >= 2) {
        r.top += m_penSize / 2;
        r.bottom -= m_penSize / 2;
    }
    if (m_pattern) {
        GPathStorage frame;
        // The pattern frame uses the corners as given, so its width or height may be negative.
        frame.PathRect(p1.x, p1.y, p2.x - p1.x, p2.y - p1.y, 0, 0, 0, 0, 0, 0, 0, 0);
        PathTransInfo info;
        info.path = &frame;
        surface->DrawPathPattern(info, m_pattern, m_penSize, 255, 1.0);
    } else {
        surface->Rect(r, m_penSize, m_pen, nullptr);
    }
}

}  // namespace TNC
