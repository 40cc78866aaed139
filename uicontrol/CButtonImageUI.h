// Buttons that are only a picture: CButtonImageUI draws a state icon scaled into the control and
// runs its action on a click; CButtonSwitchImageUI shows one of two icons by a checked flag that
// each click toggles. Neither draws text.
#pragma once

#include "uicontrol/CControlUI.h"

namespace TNC {

class GImageIconInfo;

class CButtonImageUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CButtonImageUI)

public:
    CButtonImageUI();

    // Borrowed from the resource registry.
    void SetIcon(GImageIconInfo* icon) { m_icon = icon; }
    GImageIconInfo* GetIcon() const { return m_icon; }
    // A factor that is negative or not finite is ignored; one above kMaxScale is held there, so
    // the largest picture (16384 pixels a side) scaled stays within the coordinate range.
    static constexpr double kMaxScale = 8192;
    void SetScale(double x, double y);
    double GetScaleX() const { return m_scaleX; }
    double GetScaleY() const { return m_scaleY; }

    // "icon", "scale" ("x,y"); the rest to the base control.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    // Only from another image button: the icon (not the scale), then the base's.
    void CloneAttribute(CControlUI* source) override;
    // The icon's size times the scale; 0 without an icon.
    int LayoutAdaptWidth(int height) override;
    int LayoutAdaptHeight(int width) override;

private:
    GImageIconInfo* m_icon = nullptr;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
};

class CButtonSwitchImageUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CButtonSwitchImageUI)

public:
    CButtonSwitchImageUI() = default;

    int GetCheck() const { return m_checked; }
    // A change runs the action, then repaints.
    void SetCheck(int checked);
    // Borrowed from the resource registry.
    void SetCheckIcons(GImageIconInfo* checked, GImageIconInfo* unchecked);

    // "Default"/"selected" (the flag), "icon-check", "icon-uncheck"; every name also to the base.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    // Only from another switch image button: flag and icons, then the base's.
    void CloneAttribute(CControlUI* source) override;
    int LayoutAdaptWidth(int height) override;
    int LayoutAdaptHeight(int width) override;

private:
    GImageIconInfo* CurrentIcon() const { return m_checked ? m_iconChecked : m_iconUnchecked; }
    SIZE CurrentIconSize();

    int m_checked = 0;
    GImageIconInfo* m_iconChecked = nullptr;
    GImageIconInfo* m_iconUnchecked = nullptr;
};

}  // namespace TNC
