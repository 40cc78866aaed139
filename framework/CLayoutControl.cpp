/*
 * Sends name searches and visibility messages from a control's item on to its control. The
 * anchored variant works out an anchor point, a size from each mode and an alignment shift, then
 * passes that rectangle to the control; its setters only store values that the next Layout reads.
 */
#include "framework/CLayoutControl.h"

#include "framework/UIMessage.h"

namespace TNC {

CLayoutControl::CLayoutControl(IControlUI* control) : LayoutTargetItem<IControlUI>(control)
{
    m_layoutType = LayoutType_Control;
}

ILayout* CLayoutControl::FindLayoutByName(const char* name)
{
    // A null or empty name never matches, so neither the item nor its control is searched.
    if (!name || !*name)
        return nullptr;
    if (m_name == name)
        return this;
    if (!m_target)
        return nullptr;
    ILayout* found = nullptr;
    // The control writes any match through the pointer in wparam; found stays null otherwise.
    m_target->OnMessageHandler(UIMSG_LAYOUT_FIND, reinterpret_cast<WPARAM>(&found), reinterpret_cast<LPARAM>(name));
    return found;
}

int CLayoutControl::OnLayoutMessageProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_LAYOUT_VISIBLE && m_target)
        m_target->OnMessageHandler(message, wparam, lparam);
    // Every message, visibility included once the control has seen it, ends in the base handler,
    // whose result is returned.
    return CLayoutBase::OnLayoutMessageProc(message, wparam, lparam);
}

CLayoutControlAdsorb::CLayoutControlAdsorb(IControlUI* control) : CLayoutControl(control)
{
    m_horAlign = AlignmentStyle_Center;
    m_verAlign = AlignmentStyle_Center;
}

void CLayoutControlAdsorb::SetBaseMode(int xValue, int yValue, SizeMode xMode, SizeMode yMode)
{
    m_anchorX = xValue;
    m_anchorY = yValue;
    m_anchorXMode = xMode;
    m_anchorYMode = yMode;
}

void CLayoutControlAdsorb::SetBaseOffset(int dx, int dy)
{
    m_offsetX = dx;
    m_offsetY = dy;
}

namespace {

int AnchorOf(SizeMode mode, int value, int origin, int extent)
{
    // Percent is origin plus a share of the extent: 25 of width 400 at x 10 gives 110. Other modes
    // ignore the origin.
    return mode == SizeMode_Percent ? static_cast<int>(value / 100.0 * extent + origin) : value;
}

// Centre moves the anchor back by half the size, right and bottom by the whole size.
int AlignAnchor(AlignmentStyle align, int anchor, int size)
{
    if (align == AlignmentStyle_Center)
        return static_cast<int>(anchor - size * 0.5);
    if (align == AlignmentStyle_Right || align == AlignmentStyle_Bottom)
        return anchor - size;
    return anchor;
}

}  // namespace

void CLayoutControlAdsorb::Layout(int x, int y, int w, int h, unsigned flags)
{
    if (!m_target)
        return;
    int anchorX = AnchorOf(m_anchorXMode, m_anchorX, x, w);
    int anchorY = AnchorOf(m_anchorYMode, m_anchorY, y, h);
    int width = 0;
    switch (m_widthMode) {
    case SizeMode_Adapt: width = GetAdaptWidth(w, h); break;
    case SizeMode_Fill: width = w; break;
    case SizeMode_Fixed: width = static_cast<int>(Width() * m_scale); break;
    // Percent also applies the scale: 50 of 200 at scale 1.5 gives 150. An unlisted mode leaves 0.
    case SizeMode_Percent: width = static_cast<int>(Width() * 0.01 * w * m_scale); break;
    }
    int height = 0;
    switch (m_heightMode) {
    case SizeMode_Adapt: height = GetAdaptHeight(w, h); break;
    case SizeMode_Fill: height = h; break;
    case SizeMode_Fixed: height = static_cast<int>(Height() * m_scale); break;
    case SizeMode_Percent: height = static_cast<int>(Height() * 0.01 * h * m_scale); break;
    }
    // Alignment needs the size, so it runs after sizing: centre with anchor 110 and width 40 gives
    // a left edge of 90.
    anchorX = AlignAnchor(m_horAlign, anchorX, width);
    anchorY = AlignAnchor(m_verAlign, anchorY, height);
    m_target->Layout(anchorX + m_offsetX, anchorY + m_offsetY, width, height, flags);
}

}  // namespace TNC
