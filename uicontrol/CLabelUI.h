// The static text control: one line of text, optionally beside a state icon, placed by its
// text layout inside the control rectangle. It reports the size of that text and icon to the
// layout engine, so a label can adapt to its content. It takes no mouse input (StaticState) and
// is the base of the push buttons.
#pragma once

#include "uicontrol/CControlUI.h"
#include "uicontrol/CTextLayout.h"

namespace TNC {

class CLabelUI : public CControlUI, public CTextLayout {
    UI_DECLARE_RUNTIME_CLASS(CLabelUI)

public:
    CLabelUI();
    ~CLabelUI() override = default;

    void ChangeThemeColors(int theme) override;
    // Every name goes to the base control first; then "text-align", "icon", "icon-interval".
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnCreate() override;
    // Labels ignore size and focus changes (the base's work does not run for them).
    void OnControlSize() override {}
    void OnCtrlKillFocus() override {}
    int DoPaint(ISurface* surface, RECT* rect) override;
    // Only from another label: icon, corner radii, icon interval and alignment, then the base's.
    void CloneAttribute(CControlUI* source) override;

    // The argument is not read.
    int LayoutAdaptWidth(int height) override;
    int LayoutAdaptHeight(int width) override;

protected:
    // The text (or the minimum adapt text, when it is larger on the axis asked for) plus the icon
    // and a gap of 4 in the layout's direction.
    SIZE AdaptSize(bool forWidth);
};

}  // namespace TNC
