// The caption buttons of a window: minimise, maximise or restore, full screen, close, hide,
// remove, and hiding the parent control. Each draws a small glyph in place of its text and, when
// clicked, asks the window for its command with UIMSG_SYSCOMMAND through SendToManager, so the
// parent and the event handler see the command before the UI manager carries it out.
#pragma once

#include "uicontrol/CButtonUI.h"

namespace TNC {

// The window command of UIMSG_SYSCOMMAND (its lparam).
enum CmdEventType : int {
    CmdEvent_Min = 1,
    CmdEvent_Max = 2,          // restore when maximised, else maximise
    CmdEvent_FullScreen = 3,   // restore when maximised, else full screen
    CmdEvent_Remove = 4,       // for the parent and the event handler only
    CmdEvent_Close = 5,        // the manager posts UIMSG_CLOSE with 2
    CmdEvent_CloseCustom = 6,  // for the parent and the event handler only
    CmdEvent_Hide = 7,
    CmdEvent_HideParent = 8,   // no message: the button hides its parent itself
};

class CButtonSysUI : public CButtonUI {
    UI_DECLARE_RUNTIME_CLASS(CButtonSysUI)

public:
    CButtonSysUI();

    // Stored as given.
    void SetSysButtonType(CmdEventType type) { m_type = type; }
    CmdEventType GetSysButtonType() const { return m_type; }

    void ChangeThemeColors(int theme) override;
    // "sysType" (a word of the command table; others keep the type), "click"; the rest to the button.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    // No background: the glyph is all there is.
    int DoPaintBackGround(ISurface*, RECT*) override { return 1; }
    int DoPaint(ISurface* surface, RECT* rect) override;

private:
    // The click of an enabled button: repaint, the action, then the command.
    void RunCommand();
    void PaintCloseGlyph(ISurface* surface, int side);
    void PaintMinimiseGlyph(ISurface* surface, int side);
    void PaintMaximiseGlyph(ISurface* surface, int side);
    // The control rectangle filled with the highlight background while hot.
    void PaintHoverFill(ISurface* surface);

    CmdEventType m_type = CmdEvent_Close;
};

}  // namespace TNC
