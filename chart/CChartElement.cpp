/*
 * Gives every chart element its shared behaviour. It reads the "name" and "cmd" layout attributes,
 * clears the hover bit when the pointer leaves, passes language changes on to both node data
 * objects, and draws a value label from the borrowed label record.
 */
#include "chart/CChartElement.h"

#include "foundation/UtilsMath.h"
#include "framework/UIMessage.h"
#include "graphics/ISurface.h"
#include "uicontrol/CNodeData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartElement)

void CChartElement::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList*)
{
    // Any letter case matches here, while "cmd" below must match exactly.
    if (name.compare_no_case("name") == 0)
        SetName(value);
    else if (std::strcmp(name.c_str(), "cmd") == 0)  // exact case, as layout files write it
        SetSyntaxAst(value.c_str());
}

int CChartElement::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM, LPARAM)
{
    // SetHot answers true only when the bit was set, so a leave over an element that was not
    // hovered asks for no repaint.
    if (message == UIMSG_MOUSELEAVE && SetHot(false))
        RequestRepaint(host);
    return 0;
}

void CChartElement::OnTranslateLanguage()
{
    if (GetNodeData())
        GetNodeData()->OnTranslateLanguage();
    if (GetBackNodeData())
        GetBackNodeData()->OnTranslateLanguage();
}

bool CChartElement::SetHot(bool hot)
{
    ItemState& state = GetNodeState();
    // Returning false when the bit already matches lets callers repaint only on a real change.
    if (((state & ItemState_ChartHot) != 0) == hot)
        return false;
    state = hot ? ItemState(state | ItemState_ChartHot) : ItemState(state & ~ItemState_ChartHot);
    return true;
}

void CChartElement::RequestRepaint(IEventHandler* host)
{
    if (host)
        host->OnMessageHandler(UIMSG_REFRESH, 0, 1);
}

void CChartElement::DrawDataLabel(ISurface* surface, int x, int y, const char* text, const RECT& clip, RECT*)
{
    if (!surface || !text || !IsDrawDataLabel())
        return;
    // Pass 1: the box, centred at the label distance along the label angle (y grows down).
    const int d = UtilsMath::ClampCoord(m_dataLabel->GetDatalabelTextDistance());
    const double a = m_dataLabel->GetDatalabelAngle();
    const SIZE size = surface->GetTextSize(text, int(std::strlen(text)));
    // With a distance of 20 and the default angle of pi/4, the centre sits about 14 pixels right
    // of and 14 above the anchor.
    const int cx = UtilsMath::ClampCoord(x + d * std::cos(a));
    const int cy = UtilsMath::ClampCoord(y - d * std::sin(a));
    const int hw = int(size.cx * 0.5);
    const int hh = int(size.cy * 0.5);
    // The box is the text size padded by 2 pixels left and right and 1 above and below; 40 by 12
    // text gives cx-22 .. cx+22 and cy-7 .. cy+7.
    const RECT box{cx - hw - 2, cy - hh - 1, cx + hw + 2, cy + hh + 1};
    const LONG left = std::max(box.left, clip.left), right = std::min(box.right, clip.right);
    const LONG top = std::max(box.top, clip.top), bottom = std::min(box.bottom, clip.bottom);
    // The label is skipped whole when the padded box does not overlap clip at all.
    if (right <= left || bottom <= top)
        return;
    // Pass 2: leader line, white box, frame and text in the label colour.
    const uint32_t colour = m_dataLabel->GetDataLabelBgColor();
    if (m_dataLabel->IsShowDataLabelLine())
        surface->Line(x, y, cx, cy, 1, GColor(colour), nullptr);
    surface->FillRect(box, GColor(0xFFFFFFu));
    surface->Rect(box, 1, GColor(colour), nullptr);
    surface->PaintTextOut(cx - hw, cy - hh, text, -1, colour, 0);
}

}  // namespace TNC
