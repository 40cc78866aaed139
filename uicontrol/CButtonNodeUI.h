// A button whose face is a list of node data (icons, texts, marks ... as cells show them) in
// place of the label text. It casts no shadow.
#pragma once

#include "uicontrol/CButtonUI.h"
#include "uicontrol/CNodeDataLists.h"

namespace TNC {

class CButtonNodeUI : public CButtonUI {
    UI_DECLARE_RUNTIME_CLASS(CButtonNodeUI)

public:
    CButtonNodeUI();

    CNodeDataLists* GetNodeDataList() { return &m_nodeList; }

    // "node-layout" arranges the list with the list's "box-type" words; the rest to the button.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    // The item's children replace the list.
    void OnParseItemData(XMLItemA* item) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    // UIMSG_ADD_NODEDATA appends, UIMSG_LANGUAGE_CHANGED translates; then the base handling.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
    CNodeDataLists m_nodeList{LayoutBox_Horizontal};
};

}  // namespace TNC
