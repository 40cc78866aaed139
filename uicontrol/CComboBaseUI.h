// What every drop-down combo shares: a single-line edit with a drop button at its right end, and
// a panel shown in the drop-down window all combos share (made by the platform layer, reached
// through its messages). A derived combo makes its panel in OnCreateDropUI and answers the size
// query UIMSG_DROP_QUERYSIZE; the base opens and closes the drop-down, takes the panel's commits
// and hands "drop-" attributes to the panel.
//
// The drop-down closes when the panel commits, when its window loses the focus or takes Enter or
// Escape (checked after the input being handled, so a click back on the combo is seen first),
// on a left click on the combo while it shows, and when the combo is hidden or destroyed.
//
// Life: every combo holds the shared window; it goes with the last combo. A combo owns its panel
// (a root of the drop-down window's manager) and deletes it, with the panel's descendants, when
// it goes; first it lets the window go when the window shows its panel. A combo without a panel
// never opens.
#pragma once

#include "uicontrol/CEditTextUI.h"

#include <memory>
#include <string>

namespace TNC {

class CNodeData;

class CComboBaseUI : public CEditTextUI {
public:
    CComboBaseUI();
    ~CComboBaseUI() override;

    // The shared drop-down window, made on first use; null when the platform layer offers none.
    IManageHandler* GetPopManager();
    // Opens (1) or closes (0) the drop-down; nothing when it already is so, or without a panel.
    void ShowDropWindows(int show);
    // 0 when there is no drop-down window.
    int SendToPopWidgetMessage(UINT message, WPARAM wparam, LPARAM lparam);
    // The whole control when read-only, else right of the edit client, as high as it.
    void GetDropBtnRect(RECT* rect);
    // Tells the manager (UIMSG_COMBO_SELCHANGE), runs the action and clears TextModified.
    void SelectChange();
    // 0 draws the current node data in place of the text.
    void EnableTextDisplay(int display) { m_textDisplay = display; }
    void SetDropMinWidth(int width) { m_dropMinWidth = width; }
    int GetDropMinWidth() const { return m_dropMinWidth; }
    int GetDropHeight() const { return m_dropHeight; }
    std::shared_ptr<CNodeData> GetCurselNodeData() const { return m_curselNodeData; }
    // The panel made by OnCreateDropUI; null before creation or for a combo without one.
    CControlUI* GetDropControl() const { return m_dropControl; }
    // Whether the drop-down window shows this combo's panel.
    bool IsDropShown();

    void OnSummitTarget(FourCode code, const char* text) override;
    void GetControlValueText(BasicStringBufferA& out) override;
    void SetControlValueText(const TnStringA& text) override;
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnCreate() override;
    void OnShow(bool show) override;
    void OnCtrlSetFocus() override;
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnMouseLeave(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonDown(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

    // Makes the panel in the given manager; the base makes none.
    virtual CControlUI* OnCreateDropUI(IManageHandler* manager);

protected:
    // What a panel takes as its event handler: only the drop-down's own messages (UIMSG_DROP_*)
    // reach the combo this way, so the panel's input never runs the combo's input handlers.
    IEventHandler* GetPanelEventHandler() { return &m_panelEvents; }
    // Called when the drop-down window shows this combo's panel, placed and sized.
    virtual void OnDropOpened() {}
    // Called when the drop-down closed after this combo opened it.
    virtual void OnDropClosed() {}
    bool OnDropButton(POINT point);
    bool PointInControl(POINT point) const;
    // The drop button's arrow, filled in the suffix rectangle.
    void PaintDropArrow(ISurface* surface);
    // Lets the drop-down window go (when it shows this combo) and deletes the panel with its
    // descendants. Derived combos whose panel is a member call it from their destructor.
    void ReleaseDropControl();

    int m_dropHeight = 0;
    int m_dropMinWidth = 0;
    int m_lostFocusMark = 0;
    int m_activeEvent = 0;
    int m_buttonPressed = 0;
    int m_textDisplay = 1;
    std::shared_ptr<CNodeData> m_curselNodeData;
    CControlUI* m_dropControl = nullptr;  // owned unless m_dropControlIsMember
    bool m_dropControlIsMember = false;
    bool m_dropOpened = false;
    std::string m_textAtOpen;  // the text when the drop-down last opened  // this combo opened the drop-down and has not closed it since

private:
    struct PanelEventRelay : IEventHandler {
        explicit PanelEventRelay(CComboBaseUI* owner) : combo(owner) {}
        int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
        CComboBaseUI* combo;
    };

    std::shared_ptr<IManageHandler> m_dropManager;
    PanelEventRelay m_panelEvents{this};
};

}  // namespace TNC
