// An edit that records a keyboard shortcut: every key pressed while it has the focus replaces the
// chord and the edit shows it as text ("Ctrl+S"); Backspace alone clears it. Typed characters
// and input-method text never reach the text.
#pragma once

#include "uicontrol/CEditTextUI.h"

namespace TNC {

class CEditKeyBoardUI : public CEditTextUI {
    UI_DECLARE_RUNTIME_CLASS(CEditKeyBoardUI)

public:
    CEditKeyBoardUI() = default;
    ~CEditKeyBoardUI() override = default;

    // Win 0x2, Ctrl 0x4, Alt 0x8, Shift 0x10.
    unsigned KeyCtrl() const { return m_modifiers; }
    // The virtual key; 0 means no shortcut.
    unsigned KeyCode() const { return m_key; }
    // Shortcut text such as "Ctrl+Shift+F5"; an unknown key name leaves the key 0.
    void SetKeyBoard(const char* text);

    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int OnChar(WPARAM wparam, LPARAM lparam) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    unsigned m_modifiers = 0;
    unsigned m_key = 0;
};

}  // namespace TNC
