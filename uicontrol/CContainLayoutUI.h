// Containers whose children a box layout of their own places: CContainLayoutUI (the general
// panel of layout files and the base of tab pages, menus, option groups and charts),
// CAutoMoveContainUI (a marquee: its box's auto-scroll offset advances on a timer),
// CLayoutArrowContainUI (a box with a pointing arrow on one side) and CTipBoxUI (the manager's
// tooltip: an arrow box around a rich-text editor).
#pragma once

#include "framework/CLayoutBox.h"
#include "uicontrol/CContainerUI.h"

namespace TNC {

class CContainLayoutUI : public CContainerUI {
    UI_DECLARE_RUNTIME_CLASS(CContainLayoutUI)

public:
    CContainLayoutUI();
    // Tells the box its parent is gone; the box then deletes what it owns.
    ~CContainLayoutUI() override;

    void GetLayoutViewRect(RECT* rect) override;
    ILayout* BoxLayoutMgr() override { return &m_box; }
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnShow(bool) override {}
    void CloneAttribute(CControlUI* source) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    int LayoutAdaptWidth(int height) override;
    int LayoutAdaptHeight(int width) override;

    CLayoutBox& GetBoxContainLayout() { return m_box; }
    int GetZCurSel() { return m_box.GetZCurSel(); }
    void SetLayoutCurSel(int index) { m_box.SetLayoutCurSel(index); }
    void SetZCurSel(int index) { m_box.SetLayoutCurSel(index); }

protected:
    // The caption's share of the height: the group title's text height + 3, the caption height,
    // or 0.
    int captionShare();

    CLayoutBox m_box{LayoutBox_Vertical};
};

class CAutoMoveContainUI : public CContainLayoutUI {
    UI_DECLARE_RUNTIME_CLASS(CAutoMoveContainUI)

public:
    CAutoMoveContainUI();
    ~CAutoMoveContainUI() override;

    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnCreate() override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

    // One step, on the UI thread: only while visible, enabled and not under the pointer.
    void OnTimerMoveEvent();
    // 0 or less is ignored.
    void SetMoveStep(int step);
    int GetMoveStep() const { return m_moveStep; }
    // Negative values and the current one are ignored; a running timer restarts with the new one.
    void SetTimerSpace(int ms);
    int GetTimerSpace() const { return m_timerSpace; }
    int IsTimerRunning() const { return m_timer.IsVaild(); }

private:
    // The tick runs on the timer wheel's thread and hands the step to the UI thread.
    void startTimer();
    void stopTimer();

    CTimerTask m_timer;
    int m_moveStep = 5;
    int m_timerSpace = 200;
};

class CLayoutArrowContainUI : public CContainLayoutUI {
    UI_DECLARE_RUNTIME_CLASS(CLayoutArrowContainUI)

public:
    // Where the arrow points: 1 bottom ("top": the box sits above the point), 2 right ("left"),
    // 8 left ("right"), 32 top (anything else).
    static constexpr unsigned ArrowBottom = 1, ArrowRight = 2, ArrowLeft = 8, ArrowTop = 32;

    CLayoutArrowContainUI();

    void GetLayoutViewRect(RECT* rect) override;
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int DoPaintShadow(ISurface* surface, bool inset, RECT* rect) override;
    int DoPaintBackGround(ISurface* surface, RECT* rect) override;
    int DoPaint(ISurface*, RECT*) override { return 1; }
    int DoPaintBorder(ISurface* surface, RECT* rect) override;
    void CloneAttribute(CControlUI* source) override;
    int LayoutAdaptWidth(int height) override;
    int LayoutAdaptHeight(int width) override;

    void SetArrowPlace(unsigned place) { m_arrowPlace = place; }
    unsigned GetArrowPlace() const { return m_arrowPlace; }
    // Negative sizes are ignored.
    void SetArrowSize(int size);
    int GetArrowSize() const { return m_arrowSize; }

protected:
    unsigned m_arrowPlace = ArrowTop;
    int m_arrowSize = 13;
};

class CTipBoxUI : public CLayoutArrowContainUI {
    UI_DECLARE_RUNTIME_CLASS(CTipBoxUI)

public:
    CTipBoxUI();
    // Deletes the editor.
    ~CTipBoxUI() override;

    void ChangeThemeColors(int theme) override;
    // No scroll bars.
    void OnCreate() override {}
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

    // Shows the text with the arrow's tip on (x, y); a null text hides the tip.
    void PopTips(const char* text, int x, int y);
    // Null until the first pop-up, and while the editor class is not registered.
    CControlUI* GetEditor() const { return m_editor; }

private:
    CControlUI* m_editor = nullptr;  // owned
    bool m_editorTried = false;
};

}  // namespace TNC
