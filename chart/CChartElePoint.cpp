/*
 * Implements a chart point that holds two data values, plus its heat-map variant. GetPoint maps
 * the values to pixels through the coordinate system, and both paint paths start from that
 * mapping. AnnounceValues pushes the values to the coordinate so its ranges cover them; it runs at
 * construction and again at the "end" attribute, after the parsed values are set. Mouse editing is
 * driven by the node state. A button-down hit sets the pressed bit, moves while pressed rewrite
 * the editable values, and button-up clears the bit.
 */
#include "chart/CChartElePoint.h"

#include "foundation/StringBuffer.h"
#include "foundation/StrtodC.h"
#include "foundation/UtilsMath.h"
#include "framework/UIMessage.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"

#include <cmath>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartElePoint)
UI_IMPLEMENT_RUNTIME_CLASS(CChartElePointHeat)

namespace {

// Formats with two decimals, then trims trailing zeros, which gives forms like the header's
// "3,12.5". When formatting fails or would not fit in 400 bytes, nothing is appended, so the label
// keeps its comma but loses that value.
void AppendValue(BasicStringBufferA& out, double value)
{
    char number[400];
    const int n = FormatDoubleC(number, sizeof(number), "%0.2f", value);
    if (n < 0 || size_t(n) >= sizeof(number))
        return;
    char local[400];
    BasicStringBufferA trimmed(local, int(sizeof(local)));
    trimmed.init(number);
    trimmed.remove_float_last_zero();
    out.append(trimmed.c_str());
}

}  // namespace

CChartElePoint::CChartElePoint(CChartCoordinate* coordinate, double value1, double value2)
    : m_value1(value1), m_value2(value2), m_coordinate(coordinate)
{
    AnnounceValues();
}

void CChartElePoint::AnnounceValues()
{
    if (!m_coordinate)
        return;
    // The last argument tells the coordinate which axis each value belongs to: 0 for value 1 and 1
    // for value 2.
    m_coordinate->OnNotifyMessage(nullptr, UIMSG_CHART_EXTENDRANGE, reinterpret_cast<WPARAM>(&m_value1), 0);
    m_coordinate->OnNotifyMessage(nullptr, UIMSG_CHART_EXTENDRANGE, reinterpret_cast<WPARAM>(&m_value2), 1);
}

VecFloat2 CChartElePoint::GetPoint()
{
    float x = float(m_value1), y = float(m_value2);
    if (m_coordinate)
        m_coordinate->TransformFloat(&x, &y);
    return VecFloat2(x, y);
}

int CChartElePoint::IsViewportArea() { return m_coordinate ? m_coordinate->IsInPath(m_value1, m_value2) : 0; }

void CChartElePoint::CopyFrom(const CChartElePoint* other)
{
    if (!other)
        return;
    m_value1 = other->m_value1;
    m_value2 = other->m_value2;
}

void CChartElePoint::SetCanBeChangedByMouse(int axis, int enable)
{
    // Axis 0 owns bit 0x1 and axis 1 owns bit 0x2. Any other axis yields bit 0 and leaves the
    // flags unchanged. For example, flags 0x3 with axis 0 disabled become 0x2.
    const int bit = axis == 0 ? 0x1 : axis == 1 ? 0x2 : 0;
    m_editFlags = enable ? (m_editFlags | bit) : (m_editFlags & ~bit);
}

void CChartElePoint::GetLabelText(BasicStringBufferA& out) const
{
    out.clear();
    AppendValue(out, m_value1);
    out.append(",");
    AppendValue(out, m_value2);
}

bool CChartElePoint::HitTest() const
{
    if (!m_coordinate)
        return false;
    const POINT hit = m_coordinate->GetCurHitPos();
    // Both distances must be at most 2. A hit at (10, 5) against values (11.5, 4) gives 1.5 and 1,
    // so it counts.
    return std::fabs(hit.x - m_value1) <= 2.0 && std::fabs(hit.y - m_value2) <= 2.0;
}

void CChartElePoint::DoPaintElement(ISurface* surface, const GColor&, const RECT& clip, RECT* dirty)
{
    if (!surface)
        return;
    const VecFloat2 p = GetPoint();
    const int x = UtilsMath::ClampCoord(p.x), y = UtilsMath::ClampCoord(p.y);
    // The handle shows only on a hot point with at least one editable axis. It uses the data
    // label's element colour when label info exists, and a translucent fallback otherwise.
    if (m_editFlags && IsHot()) {
        const GColor handle = GetDataLabelInfo() ? GColor(GetDataLabelInfo()->GetEleColor()) : GColor(0x124578u, 100);
        surface->FillEllipse(x, y, 5, 5, handle);
        surface->Ellipse(x, y, 5, 5, 2, GColor(0xFFFFFFu), nullptr);
    }
    if (IsDrawDataLabel()) {
        char local[128];
        BasicStringBufferA text(local, int(sizeof(local)));
        GetLabelText(text);
        DrawDataLabel(surface, x, y, text.c_str(), clip, dirty);
    }
}

int CChartElePoint::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    ItemState& state = GetNodeState();
    switch (message) {
    case UIMSG_BUTTONDOWN:
        // Only a button-down whose low word is 2 is considered; any other goes to the base. A miss
        // returns 0 without reaching the base.
        if ((wparam & 0xFFFF) != 2)
            break;
        if (!HitTest())
            return 0;
        state = ItemState(state | ItemState_ChartPressed);
        return 1;
    case UIMSG_BUTTONUP:
        if ((wparam & 0xFFFF) == 2)
            state = ItemState(state & ~ItemState_ChartPressed);
        break;
    case UIMSG_MOUSEMOVE:
        // While pressed, the mouse pixel is mapped back to values. The array is seeded with the
        // current values and only flagged axes are copied back, so a non-editable axis stays
        // fixed.
        if ((state & ItemState_ChartPressed) && m_editFlags && m_coordinate) {
            double values[2] = {m_value1, m_value2};
            const POINT p = UIUnpackPoint(lparam);
            m_coordinate->GetCoordinateValue(p.x, p.y, values, 2);
            if (m_editFlags & 0x1)
                m_value1 = values[0];
            if (m_editFlags & 0x2)
                m_value2 = values[1];
            RequestRepaint(host);
            return 1;
        } else {
            // Unpressed moves only refresh the hover state. The hit result is returned and the
            // base handler is not called.
            const bool hit = HitTest();
            SetHot(hit);
            return hit;
        }
    case UIMSG_CHART_SETVALUE:
        // This message sets only value 2, and a null wparam leaves it unchanged. The base handler
        // still sees the message.
        if (wparam)
            m_value2 = *reinterpret_cast<const double*>(wparam);
        break;
    default:
        break;
    }
    return CChartElement::OnNotifyMessage(host, message, wparam, lparam);
}

void CChartElePoint::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("Coord") == 0) {
        if (CChartCoordinate* found = FindCoordinateOf<CChartCoordinate>(list, value))
            m_coordinate = found;
    } else if (name.compare_no_case("v1") == 0) {
        m_value1 = value.tofloat(true);
    } else if (name.compare_no_case("v2") == 0) {
        m_value2 = value.tofloat(true);
    } else if (name.compare_no_case("v1-edit") == 0) {
        SetCanBeChangedByMouse(0, value.is_true());
    } else if (name.compare_no_case("v2-edit") == 0) {
        SetCanBeChangedByMouse(1, value.is_true());
    } else if (name.compare_no_case("end") == 0) {
        // Values parsed from "v1" and "v2" reach the coordinate's ranges only here, so "end" must
        // come after them.
        AnnounceValues();
    } else {
        CChartElement::ShellElementAttribute(name, value, list);
    }
}

// [SECTION] Heat point

void CChartElePointHeat::DoPaintElement(ISurface* surface, const GColor&, const RECT&, RECT*)
{
    if (!surface || !m_ramp)
        return;
    const VecFloat2 p = GetPoint();
    // A non-finite radius paints a zero-size disc, and a negative radius is used by its magnitude.
    const double radius = std::isfinite(m_radius) ? std::fabs(m_radius) : 0;
    const int r = UtilsMath::ClampCoord(radius);
    const int cx = UtilsMath::ClampCoord(p.x), cy = UtilsMath::ClampCoord(p.y);
    GPathEllipseStorage path(cx, cy, r, r);
    GBrushGradientRadial brush(0.5, 0.5, r, 0.5, 0.5, 0);
    brush.SetGradientColors(m_ramp);
    brush.ApplyBrushRect(RECT{cx - r, cy - r, cx + r, cy + r});
    PathTransInfo info;
    info.path = &path;
    // The blend mode is swapped only for this fill and then restored, so later drawing on the
    // surface is unaffected.
    const BlendCompType previous = surface->SetBlendCompType(BlendCompType(2));
    surface->FillPathGradient(info, &brush);
    surface->SetBlendCompType(previous);
}

void CChartElePointHeat::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    // Both names also go on to the point's handler. Without a resource registry the ramp stays
    // null, and the heat point then paints nothing.
    if (name.compare_no_case("r") == 0)
        m_radius = value.tofloat(true);
    else if (name.compare_no_case("gradient_colors") == 0)
        m_ramp = ResourceGraphics() ? ResourceGraphics()->GetGradientColors(value) : nullptr;
    CChartElePoint::ShellElementAttribute(name, value, list);
}

}  // namespace TNC
