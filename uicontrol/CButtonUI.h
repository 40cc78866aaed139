// The push button: a label that takes part in hit testing, shows the hand cursor, has its own
// background, rounded corners and a drop shadow, shifts its content while pressed and runs the
// control's action when the left button is released over it while it is enabled. Most buttons
// of the toolkit derive from it.
#pragma once

#include "uicontrol/CLabelUI.h"

namespace TNC {

// SetButtonStyle: 0 hides the background, 1 the background and the border.
enum ButtonStyle : int {
    ButtonStyle_NoBack = 0,
    ButtonStyle_Flat = 1,
};

class CButtonUI : public CLabelUI {
    UI_DECLARE_RUNTIME_CLASS(CButtonUI)

public:
    CButtonUI();
    ~CButtonUI() override = default;

    void SetTextOffsetWhenMouseDown(int dx, int dy) { m_pressedOffset = POINT{dx, dy}; }
    POINT GetTextOffsetWhenMouseDown() const { return m_pressedOffset; }
    // Other values change nothing.
    void SetButtonStyle(ButtonStyle style);

    // A keyboard or programmatic press: shown pressed, released, then the action.
    void Activate() override;
    void ChangeThemeColors(int theme) override;
    // "offset-textdown" ("dx,dy"), "click" (runs the action at once); the rest to the label.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnCreate() override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonCliked(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    // Only from another button: the pressed offset, then the label's.
    void CloneAttribute(CControlUI* source) override;

protected:
    // The control rectangle, moved by the pressed offset while pressed.
    RECT ContentRect() const;

    POINT m_pressedOffset{2, 2};
};

}  // namespace TNC
