// The custom combo ("CCustomComboxUI"): its drop-down is an empty container the host fills from a
// layout text or a layout file. The container is a member: it lives exactly as long as the combo.
#pragma once

#include "uicontrol/CComboBaseUI.h"
#include "uicontrol/CContainLayoutUI.h"

namespace TNC {

class CCustomComboxUI : public CComboBaseUI {
    UI_DECLARE_RUNTIME_CLASS(CCustomComboxUI)

public:
    CCustomComboxUI();
    ~CCustomComboxUI() override;

    // 0 when nothing was taken (no text, or no builder installed).
    int LoadDropboxUIData(const char* text);
    int LoadDropboxUIFile(const char* path);
    CContainLayoutUI& GetDropContainer() { return m_dropContainer; }

    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    CControlUI* OnCreateDropUI(IManageHandler* manager) override;

private:
    CContainLayoutUI m_dropContainer;
};

}  // namespace TNC
