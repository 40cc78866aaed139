// The colour combo ("CComboColorPickerUI"): its face is the chosen colour with its red, green
// and blue values written over it, and its drop-down a colour panel: a colour picker above a
// cancel and a submit button, built from an embedded layout text. Submit commits the picker's
// colour (COMMIT_COLOR, "0x%x"), cancel commits nothing (code 0); either closes the drop-down.
// Dragging in the picker changes the combo only on submit.
#pragma once

#include "uicontrol/CComboBaseUI.h"
#include "uicontrol/CContainLayoutUI.h"

#include <cstdint>

namespace TNC {

class CColorPickerUI;

class CColorPanel : public CContainLayoutUI {
public:
    CColorPanel() = default;
    ~CColorPanel() override = default;

    // The picker of the panel's layout; null when the layout gave none.
    CColorPickerUI* GetPicker() const { return m_picker; }
    // The submit button: the picker's colour to the commit target.
    void CommitColor();
    // The cancel button: code 0 and no text to the commit target.
    void CommitCancel();

    void OnCreate() override;
    // UIMSG_SET_COLOR goes to the picker.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    CColorPickerUI* m_picker = nullptr;  // a child
};

class CComboColorPickerUI : public CComboBaseUI {
    UI_DECLARE_RUNTIME_CLASS(CComboColorPickerUI)

public:
    CComboColorPickerUI();
    ~CComboColorPickerUI() override = default;

    // Packed 0xTTBBGGRR.
    uint32_t GetColorValue() const { return m_colour; }
    // A new colour runs the actions and goes to the picker; the face is not repainted.
    void SetColorValue(uint32_t colour);
    CColorPanel* GetColorPanel() const;

    void OnSummitTarget(FourCode code, const char* text) override;
    // "value" sets the colour silently; every attribute then goes to the combo base.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    CControlUI* OnCreateDropUI(IManageHandler* manager) override;

private:
    uint32_t m_colour = 255;
};

}  // namespace TNC
