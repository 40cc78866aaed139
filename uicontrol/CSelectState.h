// The selected state of check boxes, options and option containers, kept by a helper each of
// them embeds with its owner control. A change tells the owner's manager, parent and event
// handler (UIMSG_ACTION, UIMSG_SELECTION_CHANGED), may repaint, and may run the owner's action.
#pragma once

#include "foundation/TnString.h"

namespace TNC {

class CControlUI;

// Of check boxes, options, list items, table rows and tree nodes.
enum SelectState : int {
    SelectState_Unknown = 0,  // mixed: some children checked
    SelectState_Checked = 1,
    SelectState_Unchecked = 2,
};

class CSelectState {
public:
    // owner is borrowed and may be null (then a change tells nobody).
    explicit CSelectState(CControlUI* owner) : m_selectOwner(owner) {}

    // 1 when checked, else 0 (also for the unknown state).
    int IsSelected() const { return m_selectState == SelectState_Checked ? 1 : 0; }
    SelectState GetSelectState() const { return m_selectState; }
    // Checked for a non-zero selected, else unchecked. A change notifies, repaints when refresh is
    // non-zero and runs the owner's action when noTrigger is 0; the current state does nothing.
    void SetSelected(int selected, int noTrigger, int refresh);
    // "selected": checked only for the value "true" (any case), without the action.
    void ShellSelectAttribute(const TnStringA& name, const TnStringA& value);

protected:
    CControlUI* m_selectOwner;
    SelectState m_selectState = SelectState_Unknown;
};

}  // namespace TNC
