/*
 * Implements the cell content that hosts a control. Each draw clips the control to the cell, lays
 * it out at the cell's position converted into its parent's content coordinates, and paints it
 * only when it carries DelegateChild and is visible. Value text, hit tests, name lookups, clipping
 * and attributes are passed to the control, and each of these returns early or gives nothing while
 * no control is set. OnParseNodeData builds the control once from a layout element and marks it
 * DelegateChild. CNodeDataPlaceRect only records the rectangle it is handed.
 */
#include "uicontrol/CNodeDataControl.h"

#include "framework/FrameworkHooks.h"
#include "uicontrol/CControlUI.h"

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataControl)

void CNodeDataControl::SetControl(std::shared_ptr<CControlUI> control, int delegate)
{
    m_control = std::move(control);
    // A zero delegate makes no call, so the control's flags stay as they were.
    if (m_control && delegate)
        m_control->ModifyControlFlags(DelegateChild, 0);
}

void CNodeDataControl::OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long, unsigned int,
                                      PathTransInfo*)
{
    if (!m_control)
        return;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    m_control->SetClipZoom(rect.left, rect.top, width, height);
    // The layout takes positions relative to the parent's (scrolled) content.
    int x = rect.left, y = rect.top;
    // Example: cell (120,40)-(220,60), parent rectangle starting at (100,30), view origin (0,50)
    // gives layout position x = 120 - 100 - 0 = 20, y = 40 - 30 - 50 = -40.
    if (CControlUI* parent = m_control->GetParent()) {
        const RECT area = parent->GetControlRect();
        x -= area.left;
        y -= area.top;
        // A parent flagged FixedOnView keeps its view origin out of the position, so only its
        // rectangle offset is subtracted.
        if (!parent->IsHasControlFlags(FixedOnView)) {
            x -= parent->ViewOrigin().x;
            y -= parent->ViewOrigin().y;
        }
    }
    // Layout runs even for an empty cell or a control without DelegateChild, so such a control
    // still gets a position for its own parent to paint at.
    static_cast<IControlUI*>(m_control.get())->Layout(x, y, width, height, 0);
    if (width > 0 && height > 0 && m_control->IsHasControlFlags(DelegateChild) && m_control->IsVisible()) {
        // State 3 is the host's disabled status; the control is enabled for every other state
        // before it paints.
        m_control->EnableNodeFlagControl(state != 3, false);
        m_control->OnPaintControl(surface, &rect, nullptr);
    }
}

void CNodeDataControl::GetPrintText(BasicStringBufferA& out)
{
    if (!m_control)
        return;
    TnStringShortA64 text;
    m_control->GetControlValueText(text);
    out.append(text.c_str(), text.length());
}

void CNodeDataControl::NodeDataToEditor(TnStringA& out)
{
    if (!m_control)
        return;
    TnStringShortA64 text;
    m_control->GetControlValueText(text);
    // out is replaced here, whereas GetPrintText appends.
    out = text.c_str();
}

void CNodeDataControl::EditorToNodeData(const TnStringA& text)
{
    if (m_control)
        m_control->SetControlValueText(text);
}

unsigned int CNodeDataControl::GetNodeAdaptWidth(const GFont*)
{
    return m_control ? static_cast<IControlUI*>(m_control.get())->LayoutAdaptWidth(0) : 0;
}

unsigned int CNodeDataControl::GetNodeAdaptHeight(const GFont*)
{
    return m_control ? static_cast<IControlUI*>(m_control.get())->LayoutAdaptHeight(0) : 0;
}

CControlUI* CNodeDataControl::HitTestCellControl(POINT pt) { return m_control ? m_control->HitTestControl(pt) : nullptr; }

CControlUI* CNodeDataControl::FindCellControl(const char* name)
{
    if (!m_control || !name)
        return nullptr;
    // Only the hosted control's own name is matched; its children are not searched.
    return m_control->GetVarName().compare_no_case(name) == 0 ? m_control.get() : nullptr;
}

void CNodeDataControl::SetClipRect(RECT& clip)
{
    if (m_control)
        m_control->SetClipZoom(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
}

void CNodeDataControl::ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value)
{
    if (m_control)
        m_control->ShellAttribute(name, value);
    else
        CNodeData::ShellNodeDataAttribute(name, value);
}

void CNodeDataControl::OnParseNodeData(XMLItemA* item, CControlUI* host)
{
    // Once a control is held, later parse calls do nothing, so it is built at most once; a null
    // host builds with no manager and no parent.
    if (!item || m_control)
        return;
    CControlUI* control = ParseControlWithBuilder(item, host ? host->GetManagerUI() : nullptr, host);
    if (control)
        SetControl(ShareControl(control), 1);
}

void CNodeDataPlaceRect::OnDrawNodeData(ISurface*, int, RECT rect, unsigned long, unsigned int, PathTransInfo*)
{
    // With a null target, drawing does nothing.
    if (m_target)
        *m_target = rect;
}

}  // namespace TNC
