/*
 * Stores a new checked or unchecked state only when it differs from the current one. With an
 * owner, it then sends UIMSG_ACTION to the manager and UIMSG_SELECTION_CHANGED to the parent, each
 * with the owner as wparam, before the optional repaint and action.
 */
#include "uicontrol/CSelectState.h"

#include "framework/UIMessage.h"
#include "uicontrol/CControlUI.h"

namespace TNC {

void CSelectState::SetSelected(int selected, int noTrigger, int refresh)
{
    const SelectState next = selected ? SelectState_Checked : SelectState_Unchecked;
    if (next == m_selectState)
        return;
    m_selectState = next;
    if (!m_selectOwner)
        return;
    const WPARAM owner = reinterpret_cast<WPARAM>(m_selectOwner);
    m_selectOwner->SendToManager(UIMSG_ACTION, owner, 0);
    m_selectOwner->SendParentMessage(UIMSG_SELECTION_CHANGED, owner, 0);
    if (refresh)
        m_selectOwner->Refresh(1);
    if (!noTrigger)
        m_selectOwner->TriggerAction();
}

void CSelectState::ShellSelectAttribute(const TnStringA& name, const TnStringA& value)
{
    // Markup passes noTrigger 1 and refresh 1, so it repaints but never runs the action.
    if (name.compare_no_case("selected") == 0)
        SetSelected(value.compare_no_case("true") == 0 ? 1 : 0, 1, 1);
}

}  // namespace TNC
