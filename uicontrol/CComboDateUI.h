// The date combo ("CComboDateUI"): a read-only combo whose drop-down is a calendar; the chosen
// date becomes its text.
#pragma once

#include "uicontrol/CComboBaseUI.h"

namespace TNC {

class CDateUI;

class CComboDateUI : public CComboBaseUI {
    UI_DECLARE_RUNTIME_CLASS(CComboDateUI)

public:
    CComboDateUI();
    ~CComboDateUI() override = default;

    // The drop-down calendar; null before creation.
    CDateUI* GetDateUI() const;

    // "value" goes to the calendar; the rest to the combo base.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    CControlUI* OnCreateDropUI(IManageHandler* manager) override;
};

}  // namespace TNC
