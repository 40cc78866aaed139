// Two-state controls: the check box (a box or a dot, an optional icon and a text in a row) and
// the binary box (a pill-shaped switch with a round knob and a text for each state). A click
// toggles the state, which tells the manager, the parent and the event handler and runs the
// control's action.
#pragma once

#include "uicontrol/CControlUI.h"
#include "uicontrol/CSelectState.h"

namespace TNC {

class GImageIconInfo;

class CCheckBoxUI : public CControlUI, public CSelectState {
    UI_DECLARE_RUNTIME_CLASS(CCheckBoxUI)

public:
    // Icon slots: the state icons by SelectState, then the icon drawn between box and text.
    static constexpr int kIconExtra = 3;

    CCheckBoxUI();

    // index 0-2 a state's icon, 3 the extra icon; others are ignored. Borrowed.
    void SetCheckBoxImage(SelectState index, GImageIconInfo* icon);

    // "1" or "0".
    void GetControlValueText(BasicStringBufferA& out) override;
    // "1"/"true" checks, "0"/"false" unchecks (running the action on a change); others are ignored.
    void SetControlValueText(const TnStringA& text) override;
    // Toggles, runs the action and repaints.
    void Activate() override;
    // Every name to the base control first; then the icons and "selected".
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    // The hand cursor.
    int OnNcHitTest(POINT point) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    // Only from another check box: the icons and the state, then the base's.
    void CloneAttribute(CControlUI* source) override;
    // UIMSG_QUERY_SELECTED and UIMSG_SET_SELECTED, then the base handling.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    int LayoutAdaptWidth(int height) override;

protected:
    GImageIconInfo* m_icons[4] = {nullptr, nullptr, nullptr, nullptr};
};

class CBinaryBoxUI : public CCheckBoxUI {
    UI_DECLARE_RUNTIME_CLASS(CBinaryBoxUI)

public:
    CBinaryBoxUI();

    // The texts shown while selected and while not selected; 1.
    int SetCheckStateText(const char* selected, const char* unselected);
    const TnStringA& GetSelectedText() const { return m_selectedText; }
    const TnStringA& GetUnselectedText() const { return m_unselectedText; }

    void ChangeThemeColors(int theme) override;
    // "text" is "selected;unselected" (fewer parts change nothing); the rest to the check box.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int DoPaintShadow(ISurface* surface, bool inset, RECT* rect) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    // UIMSG_LANGUAGE_CHANGED translates both texts; then the check box's handling.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    // The wider state text plus the height (the knob) and 4.
    int LayoutAdaptWidth(int height) override;

private:
    struct Knob {
        int cx, cy, radius, gap;
    };
    Knob KnobPlace() const;
    void BuildTrack(GPathStorage& path) const;

    TnStringA m_selectedText;
    TnStringA m_unselectedText;
};

}  // namespace TNC
