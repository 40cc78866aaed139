// A number edit with a decrease and an increase button: steps on clicks, on the up and down
// keys and, while a button is held, by auto-repeat from the timer wheel; plus and minus raise or
// lower the digit before the caret. The buttons sit at both ends or stacked at one side.
//
// Auto-repeat: the wheel's tick only counts the time held and hands the step to the UI thread,
// which steps, repaints and runs the action. The time is the wheel's own (a manually driven wheel
// in tests), not CPU time.
#pragma once

#include "foundation/TimerWheel.h"
#include "uicontrol/CEditTextUI.h"

#include <atomic>

namespace TNC {

enum EditSpinBtnSide { LeftSide = 0, RightSide = 1, BothSide = 2 };

class CEditSpinBoxUI : public CEditTextUI {
    UI_DECLARE_RUNTIME_CLASS(CEditSpinBoxUI)

public:
    // Repeat timing: the first tick after a press, then the tick interval; a held button steps
    // once more than this long after the press.
    static constexpr uint32_t kRepeatDelayMs = 300, kRepeatIntervalMs = 200, kRepeatAfterMs = 500;

    CEditSpinBoxUI();
    ~CEditSpinBoxUI() override;

    // 1 when the side changed; the padding follows at the next sizing.
    int SetEditSpinBtnSide(EditSpinBtnSide side);
    EditSpinBtnSide GetEditSpinBtnSide() const { return m_side; }
    double GetStep() const { return m_step; }
    void SetStep(double step) { m_step = step; }
    // 1 decrease, 2 increase, 0 none.
    int GetButtonState() const { return m_buttonState; }
    bool IsRepeating() const { return m_repeat.IsVaild() != 0; }
    // Raises (up) or lowers the digit before character pos of the formatted number; no carry.
    void UpdateNumberBit(int pos, int up);
    void DoRollBack();
    void GetDecreRect(RECT* rect);
    void GetIncreRect(RECT* rect);

    void SetControlValueText(const TnStringA& text) override;
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnControlSize() override;
    int OnNcHitTest(POINT point) override;
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnMouseLeave(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonDown(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonCliked(WPARAM wparam, LPARAM lparam) override;
    int OnKeyDown(WPARAM wparam, LPARAM lparam) override;
    int OnKeyUp(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    void CloneAttribute(CControlUI* source) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    void OnCheckContext() override;

private:
    void Step(int direction);
    // The button under the point: 1 decrease, 2 increase, 0 none.
    int ButtonAt(POINT point);
    void SetButtonState(int state);
    int PressButton(POINT point, uint32_t firstDelay);
    void StopRepeat();
    void OnTimerNumberEvent();

    double m_step = 1.0;
    int m_buttonWidth = 0;
    int m_buttonState = 0;
    CTimerTask m_repeat;
    std::atomic<uint32_t> m_heldMs{0};  // counted by the wheel's ticks since the press
    uint32_t m_firstTickMs = 0;
    std::atomic<int> m_ticks{0};
    EditSpinBtnSide m_side = BothSide;
};

}  // namespace TNC
