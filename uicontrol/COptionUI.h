// Options: one selected item of a group at a time. COptionUI is a radio item or one tab of a
// browser-like strip whose tabs overlap with slanted sides ("web"), a bar under the text
// ("line") or along the top ("up"); its face is a node-data list whose first entry shows its own
// text. CContainOptionUI holds a group: it keeps its member options, unselects the members with
// the same ID when one is selected and restacks them so that the selected tab lies on top.
#pragma once

#include "uicontrol/CButtonNodeUI.h"
#include "uicontrol/CContainLayoutUI.h"
#include "uicontrol/CSelectState.h"

#include <vector>

namespace TNC {

class COptionUI : public CButtonNodeUI, public CSelectState {
    UI_DECLARE_RUNTIME_CLASS(COptionUI)

public:
    COptionUI();
    // Leaves the group of its parent: an option deleted on its own is not sent UIMSG_DESTROY.
    ~COptionUI() override;

    // 0 and 1: a tab of a horizontal strip (slanted sides widen it); 2 and 3: of a vertical strip
    // (content in a column, slanted ends heighten it).
    void SetOrientation(int orientation) { m_orientation = orientation; }
    int GetOrientation() const { return m_orientation; }

    // "1" when selected, else "0".
    void GetControlValueText(BasicStringBufferA& out) override;
    // Selects (running the action on a change) and repaints.
    void Activate() override;
    void ChangeThemeColors(int theme) override;
    // "click" and "orientation"; every other name to the node list, the selected state and the
    // node button.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    // Joins the parent's group and shows its own text as the first node-data entry.
    void OnCreate() override;
    void OnShow(bool show) override;
    // A release over the enabled option selects it; over a selected one nothing runs.
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int DoPaintShadow(ISurface* surface, bool inset, RECT* rect) override;
    int DoPaintBackGround(ISurface* surface, RECT* rect) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    int DoPaintBorder(ISurface* surface, RECT* rect) override;
    // UIMSG_DESTROY leaves the group, UIMSG_QUERY_SELECTED, UIMSG_SET_SELECTED (from any class).
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    // The node list's size plus room for the slanted sides of the strip's direction.
    int LayoutAdaptWidth(int height) override;
    int LayoutAdaptHeight(int width) override;

private:
    bool IsWebStyle() const { return IsDrawStyleWithFourCode('w', 'e', 'b', 0) != 0; }
    bool IsLineStyle() const { return IsDrawStyleWithFourCode('l', 'i', 'n', 'e') != 0; }
    bool IsUpStyle() const { return IsDrawStyleWithFourCode('u', 'p', 0, 0) != 0; }
    // The highlight colour while enabled, else the disabled one: the "line" and "up" bars.
    uint32_t BarColour() const;
    void LeaveGroup();

    int m_orientation = 0;
};

class CContainOptionUI : public CContainLayoutUI, public CSelectState {
    UI_DECLARE_RUNTIME_CLASS(CContainOptionUI)

public:
    CContainOptionUI();

    // The group's options in joining order; those no longer children leave it first.
    const std::vector<CControlUI*>& GetOptionMembers();

    // "click" selects the container itself, "selected"; every name then to the container.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    // UIMSG_OPTION_GROUP, UIMSG_QUERY_SELECTED, UIMSG_SELECTION_CHANGED (the group step); then
    // the container's handling.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void GroupStep(CControlUI* changed);
    // Drops members that are no longer children (moved to another parent) without reading them.
    void PruneMembers();

    int m_busy = 0;
    std::vector<CControlUI*> m_members;  // borrowed
};

}  // namespace TNC
