/*
 * Paints chart annotations anchored to coordinate values and reads their settings from attribute
 * pairs. Each point element (text, image, legend box, cross line) gets its anchor from GetPoint or
 * its raw values, draws nothing when these are not finite, then shifts the anchor by an offset and
 * aligns to it. The axis text instead asks its LinearAxis to draw a label and a tick at one value.
 * ShellElementAttribute handles an element's own keys and passes the rest to the base class,
 * except in the legend box, which passes every key to both its node data and the base. The legend
 * box stores the rectangle it paints, and its pointer hit test reads that rectangle back.
 */
#include "chart/CChartEleAnnotation.h"

#include "chart/LinearAxis.h"
#include "foundation/GlobalScale.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "foundation/UtilsStringNumeric.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/UIMessage.h"
#include "function/DebugLoger.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GFont.h"
#include "graphics/GImage.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"
#include "uicontrol/CNodeDataControl.h"
#include "uicontrol/CNodeDataLists.h"
#include "uicontrol/CNodeDataText.h"

#include <cmath>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartEleText)
UI_IMPLEMENT_RUNTIME_CLASS(CChartElementImage)
UI_IMPLEMENT_RUNTIME_CLASS(CChartEleTextLinearAxis)
UI_IMPLEMENT_RUNTIME_CLASS(CChartEleLegendBox)
UI_IMPLEMENT_RUNTIME_CLASS(CChartEleCorssLine)

namespace {

// Each point element checks this before any integer conversion, so a NaN or infinite mapped point
// never reaches ClampCoord.
bool Finite(const VecFloat2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// "dx,dy", each truncated to an integer; a number that is not finite reads as 0.
POINT ReadPair(const TnStringA& value)
{
    NumericalValueList numbers;
    numbers.ParseText(value.c_str(), ",");
    // Only the first two parsed numbers are read, as dx then dy; any further numbers are ignored.
    const double a = numbers[0], b = numbers[1];
    return POINT{std::isfinite(a) ? UtilsMath::ClampCoord(a) : 0, std::isfinite(b) ? UtilsMath::ClampCoord(b) : 0};
}

// "align": format 32 plus the alignment keywords.
unsigned ReadAlign(const TnStringA& value)
{
    unsigned format = 32;
    UtilsString::ParseToAlign(format, value.c_str());
    return format;
}

// Selects a font for the lifetime of the scope when there is one.
class FontScope {
public:
    // The previous font is saved only when a font is given, and the destructor restores it under
    // the same test, so a null font leaves the surface's selection untouched.
    FontScope(ISurface* surface, GFont* font) : m_surface(surface), m_font(font)
    {
        if (m_font)
            m_previous = m_surface->SelectFontObject(m_font);
    }
    ~FontScope()
    {
        if (m_font)
            m_surface->SelectFontObject(m_previous);
    }
    // Copying is deleted so the saved font is restored exactly once, by the one scope that
    // selected it.
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    ISurface* m_surface;
    GFont* m_font;
    GFont* m_previous = nullptr;
};

// Only the item's tag name is compared, ignoring case, so "Element" and "element" both match.
bool SameTag(XMLItemA* item, const char* tag) { return item->LabelPair().first.compare_no_case(tag) == 0; }

}  // namespace

// [SECTION] Text

CChartEleText::CChartEleText(CChartCoordinate* coordinate, TnStringA text, double v1, double v2)
    : CChartElePoint(coordinate, v1, v2), m_text(text)
{
}

void CChartEleText::DoPaintElement(ISurface* surface, const GColor& colour, const RECT&, RECT*)
{
    // An empty text draws nothing, whatever font or format is set.
    if (!surface || m_text.is_empty())
        return;
    const VecFloat2 p = GetPoint();
    if (!Finite(p))
        return;
    const double scale = get_system_point_dpi_scale();
    // The offset is in points and is scaled before it is added to the mapped point: offset (10,
    // -4) at scale 1.5 becomes (15, -6) pixels.
    const int x = UtilsMath::ClampCoord(m_offset.x * scale + p.x);
    const int y = UtilsMath::ClampCoord(m_offset.y * scale + p.y);
    // The font stays selected only until this function returns, so later elements paint with the
    // surface's own font again.
    FontScope font(surface, m_font);
    if (m_format & 0x400000)
        surface->PaintTextAngle(x, y, float(M_PI / 2), m_text.c_str(), m_text.length(), colour.ToABGR(), m_format,
                                nullptr, VecFloat2(2, 2));
    else
        surface->PaintTextOut(x, y, m_text.c_str(), m_text.length(), colour.ToABGR(), m_format);
}

void CChartEleText::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    // Keys match ignoring case; a font name stores whatever GetHFont returns, and a null result
    // means the surface's current font at paint time.
    if (name.compare_no_case("text") == 0)
        m_text = value;
    else if (name.compare_no_case("font") == 0)
        m_font = UtilsFont::GetHFont(value.c_str());
    else if (name.compare_no_case("align") == 0)
        m_format = ReadAlign(value);
    else if (name.compare_no_case("offset") == 0)
        m_offset = ReadPair(value);
    else
        CChartElePoint::ShellElementAttribute(name, value, list);
}

// [SECTION] Image

void CChartElementImage::DoPaintElement(ISurface* surface, const GColor&, const RECT&, RECT*)
{
    if (!surface || !m_image)
        return;
    const VecFloat2 p = GetPoint();
    if (!Finite(p))
        return;
    ImageDrawInfo info;
    m_image->GetImageDrawInfo(&info);
    // The draw size from GetImageDrawInfo sets both the alignment shift and the drawn rectangle; a
    // zero or negative size draws nothing.
    const int w = info.drawWidth, h = info.drawHeight;
    if (w <= 0 || h <= 0)
        return;
    // Unlike the text element, this offset is added as pixels, with no DPI scaling.
    int x = UtilsMath::ClampCoord(m_offset.x + double(p.x));
    int y = UtilsMath::ClampCoord(m_offset.y + double(p.y));
    // Bits 0x2 and 0x8 put the point at the right or bottom edge, and 0x1 and 0x4 at the centre
    // with the half rounded up (width 7 moves x by 4). The default format 5 sets 0x1 and 0x4, so
    // the image is centred on the point.
    if (m_format & 0x2)
        x -= w;
    else if (m_format & 0x1)
        x -= (w + 1) / 2;
    if (m_format & 0x8)
        y -= h;
    else if (m_format & 0x4)
        y -= (h + 1) / 2;
    surface->DrawImageRect(x, y, w, h, nullptr, m_image, nullptr, nullptr);
}

void CChartElementImage::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    // Without a resource graphics object the image becomes null, and painting then stops at its
    // first check.
    if (name.compare_no_case("icon") == 0)
        m_image = ResourceGraphics() ? ResourceGraphics()->GetSGImage(value) : nullptr;
    else if (name.compare_no_case("align") == 0)
        m_format = ReadAlign(value);
    else if (name.compare_no_case("offset") == 0)
        m_offset = ReadPair(value);
    else
        CChartElePoint::ShellElementAttribute(name, value, list);
}

// [SECTION] Axis text

CChartEleTextLinearAxis::CChartEleTextLinearAxis(LinearAxis* axis, TnStringA text, double value)
    : m_axis(axis), m_value(value), m_text(text), m_textColour(0, 0, 0, 0)
{
}

void CChartEleTextLinearAxis::DoPaintElement(ISurface* surface, const GColor&, const RECT& clip, RECT*)
{
    // The finiteness test runs before the axis is asked about its view, so a NaN value is never
    // passed to IsViewportArea.
    if (!surface || !m_axis || !std::isfinite(m_value) || !m_axis->IsViewportArea(m_value))
        return;
    if ((m_drawType & AxisTextLabel) && !m_text.is_empty()) {
        // A text colour with alpha 0 means the axis's text colour. The constructor starts
        // transparent, so such elements follow the axis until SetTextColor gives an opaque colour.
        const unsigned long colour = m_textColour.a ? m_textColour.ToABGR() : m_axis->GetAxisColorAt(AxisColorText);
        FontScope font(surface, m_font);
        m_axis->OnPaintAxisDataLabel(surface, m_value, m_text.c_str(), m_text.length(), colour, GColor(0, 0, 0, 0));
    }
    if (m_drawType & AxisTextTickLine) {
        // The clip is copied because the tick call takes a writable rectangle; the caller's clip
        // stays unchanged.
        RECT area = clip;
        m_axis->OnPaintUserMajorTickLine(surface, &area, m_value);
    }
}

void CChartEleTextLinearAxis::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("Coord") == 0) {
        // A name that matches no LinearAxis keeps the current axis.
        if (LinearAxis* found = FindCoordinateOf<LinearAxis>(list, value))
            m_axis = found;
    } else if (name.compare_no_case("value") == 0) {
        m_value = value.tofloat(true);
    } else if (name.compare_no_case("text") == 0) {
        m_text = value;
    } else if (name.compare_no_case("draw-type") == 0) {
        // "line" selects only the tick line and any other value only the label; the default with
        // both bits is set again only through SetDrawType.
        m_drawType = value.compare_no_case("line") == 0 ? AxisTextTickLine : AxisTextLabel;
    } else if (name.compare_no_case("text-color") == 0) {
        uint32_t packed = 0;
        // A colour that fails to parse leaves the current colour in place.
        if (UtilsColor::ParseStringToColor(value.c_str(), &packed))
            m_textColour = GColor(packed);
    } else {
        // This class derives from CChartElement, so unknown keys go there and not to the point
        // base.
        CChartElement::ShellElementAttribute(name, value, list);
    }
}

// [SECTION] Legend

CChartEleLegendBox::CChartEleLegendBox() { SetNodeData(std::make_shared<CNodeDataLists>(LayoutBox_Vertical)); }

CChartEleLegendBox::CChartEleLegendBox(CChartCoordinate* coordinate, double v1, double v2)
    : CChartElePoint(coordinate, v1, v2)
{
    SetNodeData(std::make_shared<CNodeDataLists>(LayoutBox_Vertical));
}

SIZE CChartEleLegendBox::GetNodeSize(ISurface* surface)
{
    CNodeData* content = GetNodeData().get();
    // Without content or a surface the box is 10 by 10 pixels.
    if (!content || !surface)
        return SIZE{10, 10};
    ElementLayout layout;
    content->GetElementLayout(layout);
    const double scale = get_system_point_dpi_scale();
    const GFont* font = surface->GetCurrentFontObject();
    // Fixed sides use the layout size in points, scaled and rounded up. Other sides add the
    // content's adaptive size to that, or drop to 10 when it reports none. Example: width 20 at
    // scale 1.25 gives 25; adaptive width 60 makes the side 85, adaptive 0 makes it 10.
    auto side = [scale](int value, SizeMode mode, unsigned adapt) {
        const LONG scaled = LONG(std::ceil(value * scale));
        if (mode == SizeMode_Fixed)
            return scaled;
        return int(adapt) > 0 ? scaled + LONG(adapt) : LONG(10);
    };
    return SIZE{side(layout.width, layout.widthMode, content->GetNodeAdaptWidth(font)),
                side(layout.height, layout.heightMode, content->GetNodeAdaptHeight(font))};
}

void CChartEleLegendBox::DoPaintElement(ISurface* surface, const GColor& colour, const RECT&, RECT*)
{
    if (!surface || !m_coordinate)
        return;
    const SIZE size = GetNodeSize(surface);
    const VecFloat2 p = GetPoint();
    if (!Finite(p))
        return;
    int x = UtilsMath::ClampCoord(m_pointOffset.x + double(p.x));
    int y = UtilsMath::ClampCoord(m_pointOffset.y + double(p.y));
    // Halves round down here, so width 85 centred moves x by 42. The default LegendAlignRight puts
    // the anchor on the box's right edge.
    if (m_align & LegendAlignRight)
        x -= size.cx;
    else if (m_align & LegendAlignHCenter)
        x -= size.cx / 2;
    if (m_align & LegendAlignBottom)
        y -= size.cy;
    else if (m_align & LegendAlignVCenter)
        y -= size.cy / 2;
    RECT box{x, y, x + size.cx, y + size.cy};
    const RECT diagram = m_coordinate->RectDiagram();
    // Example: with the diagram spanning 0..400, x = 300 and width 80, the box at 300..380 is
    // painted at 20..100; the vertical position does not change.
    if (IsHot()) {
        // Out of the pointer's way: mirrored across the diagram's width.
        box.left = diagram.right + diagram.left - size.cx - x;
        box.right = diagram.right + diagram.left - x;
    } else {
        // Only this branch stores the box. While hot, the stored cell keeps the unmirrored place
        // from the last paint that was not hot, and OnNotifyMessage goes on testing the pointer
        // against it.
        SetRect(box.left, box.top, size.cx, size.cy);
    }
    // A box wholly outside the diagram draws nothing, not even its background.
    if (!UtilsRect::IsRectIntersect(&box, &diagram))
        return;
    // A background or border with alpha 0 is skipped.
    if (m_back.a)
        surface->FillRect(box, m_back);
    if (m_border.a)
        surface->Rect(box, 1, m_border, nullptr);
    const double scale = get_system_point_dpi_scale();
    // Padding indices are left 0, right 1, top 2, bottom 3, each in points, scaled and rounded to
    // whole pixels.
    const RECT inner{
        box.left + LONG(std::lround(m_padding[0] * scale)), box.top + LONG(std::lround(m_padding[2] * scale)),
        box.right - LONG(std::lround(m_padding[1] * scale)), box.bottom - LONG(std::lround(m_padding[3] * scale))};
    if (GetNodeData())
        GetNodeData()->OnDrawNodeData(surface, 0, inner, colour.ToABGR(), 0x24, nullptr);
}

int CChartEleLegendBox::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM, LPARAM lparam)
{
    // Anything other than a mouse move with a host while tracking is on returns 0, meaning not
    // handled.
    if (message != UIMSG_MOUSEMOVE || !host || !m_mouseTracking)
        return 0;
    const RECT box = CellRect();
    const bool hit = UtilsRect::PointInRect(&box, UIUnpackPoint(lparam)) != 0;
    // A repaint is requested only when SetHot returns true, so moves that stay inside the box do
    // not repaint each time.
    if (SetHot(hit))
        RequestRepaint(host);
    if (hit && m_coordinate)
        m_coordinate->SetCoordHitState(1);
    return hit;
}

void CChartEleLegendBox::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    // Example: "3,5,7,9" stores left 3, right 7, top 5, bottom 9. NaN, zero or negative values
    // become 0, values from 65535 up become 65535, and fractions are truncated.
    if (name.compare_no_case("padding") == 0) {
        NumericalValueList numbers;
        numbers.ParseText(value.c_str(), ",");
        // Written left, top, right, bottom; kept left, right, top, bottom.
        const int order[4] = {0, 2, 1, 3};
        for (int i = 0; i < 4; ++i) {
            const double v = numbers[i];
            m_padding[order[i]] = uint16_t(std::isfinite(v) && v > 0 ? (v < 65535 ? int(v) : 65535) : 0);
        }
    } else if (name.compare_no_case("point-offset") == 0) {
        m_pointOffset = ReadPair(value);
    }
    // There is no else here, so padding and point-offset also reach the node data and the base,
    // like every other key.
    if (GetNodeData())
        GetNodeData()->ShellNodeDataAttribute(name, value);
    CChartElePoint::ShellElementAttribute(name, value, list);
}

void CChartEleLegendBox::OnParseElementData(XMLItemA* child, CControlUI* host)
{
    if (!child || !GetNodeData())
        return;
    const bool element = SameTag(child, "element"), control = SameTag(child, "Control");
    if (!element && !control)
        return;
    // The count goes one past the cap exactly once. The call that finds kMaxItems logs and moves
    // it to kMaxItems + 1; later calls skip the log, so each legend logs one line.
    if (m_items >= kMaxItems) {
        if (m_items++ == kMaxItems)
            DebugLoger(__FILE__, __LINE__, "CChartEleLegendBox::OnParseElementData", true)
                .printA("a legend holds at most %d items; the rest are dropped", kMaxItems);
        return;
    }
    ++m_items;
    std::shared_ptr<CNodeData> data;
    if (element) {
        TnStringA className;
        // A class name that CreateNodeData cannot build leaves data empty, and the text item below
        // takes its place.
        if (child->FindAttribute("class", className) && !className.is_empty())
            data.reset(CreateNodeData(nullptr, nullptr, className.c_str()));
        if (!data)
            data = std::make_shared<CNodeDataText>();
    } else {
        data = std::make_shared<CNodeDataControl>();
    }
    // The child's attributes are applied to the new item before any nested content is parsed.
    for (uint32_t i = 0; i < child->AttrbuteCount(); ++i)
        data->ShellNodeDataAttribute(child->AttrbuteTextPair(i).first, child->AttrbuteTextPair(i).second);
    // An element parses each nested child in turn, while a Control hands over the child item
    // itself.
    if (element) {
        for (XMLItemA* grandchild = child->FirstChild(); grandchild; grandchild = grandchild->NextSibling())
            data->OnParseNodeData(grandchild, host);
    } else {
        data->OnParseNodeData(child, host);
    }
    // Items are appended in document order to the vertical list made in the constructor.
    GetNodeData()->AddChildNodeData(data);
}

// [SECTION] Cross line

CChartEleCorssLine::CChartEleCorssLine(CChartCoordinate* coordinate, double v1, double v2)
    : CChartElePoint(coordinate, v1, v2), m_colour(0, 0, 0, 0)
{
}

void CChartEleCorssLine::DoPaintElement(ISurface* surface, const GColor&, const RECT&, RECT* dirty)
{
    // The raw values go to the coordinate system, which draws the cross line through them; either
    // one not finite draws nothing.
    if (!surface || !m_coordinate || !std::isfinite(m_value1) || !std::isfinite(m_value2))
        return;
    m_coordinate->OnPaintChartCrossLine(surface, dirty, m_value1, m_value2, &m_style, m_colour);
}

void CChartEleCorssLine::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("cross-type") == 0) {
        // "line1" selects type 1 and any other value type 2; the default 3 can be set again only
        // through SetCorssLineDrawType.
        m_drawType = value.compare_no_case("line1") == 0 ? CrossLineType1 : CrossLineType2;
    } else if (name.compare_no_case("color") == 0) {
        uint32_t packed = 0;
        if (UtilsColor::ParseStringToColor(value.c_str(), &packed))
            m_colour = GColor(packed);
    } else {
        CChartElePoint::ShellElementAttribute(name, value, list);
    }
}

}  // namespace TNC
