/*
 * Implements a button that draws a CNodeDataLists in its content rectangle instead of label text,
 * in the state text colour. The list is filled from the parsed item's children, grown by
 * UIMSG_ADD_NODEDATA and retranslated on a language change. With a rounded radius the drawing gets
 * the rounded outline as its path.
 */
#include "uicontrol/CButtonNodeUI.h"

#include "framework/UIMessage.h"
#include "graphics/GPathStorage.h"
#include "graphics/SurfaceTypes.h"
#include "uicontrol/PressBehavior.h"

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CButtonNodeUI)

CButtonNodeUI::CButtonNodeUI()
{
    m_nodeList.SetLayoutInterval(0);
    m_shadows.ClearShadow();
}

void CButtonNodeUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("node-layout") == 0)
        m_nodeList.ShellNodeDataAttribute(TnStringA("box-type"), value);
    else
        CButtonUI::ShellAttribute(name, value);
}

void CButtonNodeUI::OnParseItemData(XMLItemA* item)
{
    if (!item)
        return;
    // Emptied first, so parsing an item again replaces the entries rather than adding to them; a
    // null item leaves the list as it is.
    m_nodeList.RemoveAll();
    m_nodeList.OnParseNodeData(item, this);
}

int CButtonNodeUI::DoPaint(ISurface* surface, RECT*)
{
    const RECT rect = ContentRect();
    const unsigned long colour = PressBehavior::StateTextColour(*this);
    const int status = GetPaintStatus(true);
    constexpr unsigned kCentredLine = 0x25;
    if (is_round_rect_radius_empty(&m_radius)) {
        m_nodeList.OnDrawNodeData(surface, status, rect, colour, kCentredLine, nullptr);
        return 1;
    }
    // Rounded corners: the content is clipped to the rounded shape.
    GPathInlineStorage<64> outline;
    RoundRectRadius radius;
    GetRoundRadiusWithRect(rect, radius);
    // The two flags pick the path variant as 1 or 0; the outline lives on the stack and only for
    // this call.
    GPathStorage::build_radius_border_path(&outline, rect, radius, (m_flags & RoundRadiusDrawLine) ? 1 : 0,
                                           (m_flags & RoundRadiusParl) ? 1 : 0);
    PathTransInfo info;
    info.path = &outline;
    m_nodeList.OnDrawNodeData(surface, status, rect, colour, kCentredLine, &info);
    return 1;
}

int CButtonNodeUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // wparam carries a UIAddNodeData pointer; a zero wparam is ignored, and every message still
    // reaches the base handler.
    if (message == UIMSG_ADD_NODEDATA && wparam)
        m_nodeList.AddChildNodeData(reinterpret_cast<UIAddNodeData*>(wparam)->nodeData);
    else if (message == UIMSG_LANGUAGE_CHANGED)
        m_nodeList.OnTranslateLanguage();
    return CButtonUI::OnMessageHandler(message, wparam, lparam);
}

}  // namespace TNC
