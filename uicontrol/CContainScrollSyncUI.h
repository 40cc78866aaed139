// A container with layout whose children mirror each other's input: a mouse action reaching one
// child is repeated at the same relative point in its siblings of the same class; wheel turns
// and keys go to every sibling, characters as UIMSG_CHAR_MIRROR and scroll positions as
// UIMSG_SCROLL_SETPOS. Side-by-side views (two panes being compared) so move together.
#pragma once

#include "uicontrol/CContainLayoutUI.h"

namespace TNC {

struct UISyncInputData;

class CContainScrollSyncUI : public CContainLayoutUI {
    UI_DECLARE_RUNTIME_CLASS(CContainScrollSyncUI)

public:
    CContainScrollSyncUI() = default;

    // UIMSG_SYNC_INPUT (wparam the child the input came from, lparam the record): the mirror
    // step; the rest to the container with layout.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    // 0 without a record, else 1. A mirror a child relays back while this runs is ignored.
    int mirror(CControlUI* source, const UISyncInputData* record);

    int m_busy = 0;
};

}  // namespace TNC
