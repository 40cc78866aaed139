// A value between a minimum and a maximum, drawn in one of four pictures chosen by the draw
// style: "ring" (a ring with a gradient arc and the percentage), "load" (a turning busy spinner),
// "slic" (a row or column of slices) or a flat bar (any other style). The base of the slider.
#pragma once

#include "foundation/TimerWheel.h"
#include "uicontrol/CControlUI.h"

#include <atomic>

namespace TNC {

class GradientColors;

class CProgressBarUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CProgressBarUI)

public:
    CProgressBarUI();
    ~CProgressBarUI() override;

    // Refused when the ends are closer than epsilon or not finite; the value is not checked.
    void SetRange(double minimum, double maximum);
    void SetRangeMax(double maximum);
    double GetMinimum() const { return m_min; }
    double GetMaximum() const { return m_max; }
    // Ignored outside the range or when not finite; a change runs the action and repaints.
    void SetValue(double value);
    double Value() const { return m_value; }
    // Degrees the busy spinner has turned.
    int GetBusyAngle() const { return m_busyAngle.load(std::memory_order_relaxed); }
    // Whether the busy spinner's timer runs.
    bool IsBusyTimerRunning() const { return m_busyTask.IsVaild() && !m_busyTask.IsAbort(); }
    // By paint status 0-3; null outside.
    GradientColors* GetGradientColors(int status) const;

    // "%f" of the value.
    void GetControlValueText(BasicStringBufferA& out) override;
    void ChangeThemeColors(int theme) override;
    // Every name to the base control first; then "value", "Range", "fillsize", "slice-size",
    // "slice-interval", "gradient-colors".
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    // A progress bar casts no shadow.
    int DoPaintShadow(ISurface* surface, bool inset, RECT* rect) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    // UIMSG_PREPAINT starts the busy timer for "load" and stops it for any other style.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
    // "hor" is horizontal; with no style or "slic" the wider side decides; others are vertical.
    bool IsHorzLayout() const;
    // (value - minimum) / (maximum - minimum), not clamped.
    double Ratio(double value) const;
    // The fill with a linear gradient over the whole bar, or the colour without one.
    void FillBarRect(ISurface* surface, RECT fill, RECT bar, GradientColors* colours, uint32_t colour,
                     bool horizontal);
    // Percentage and control text above and below the middle (ring and busy spinner).
    void PaintCentreTexts(ISurface* surface, double ratio);

    double m_min = 0.0;
    double m_max = 100.0;
    double m_value = 50.0;
    int m_fillSize = 5;
    GradientColors* m_gradients[4] = {nullptr, nullptr, nullptr, nullptr};  // borrowed
    int m_sliceSize = 10;
    int m_sliceInterval = 5;

private:
    void PaintRing(ISurface* surface, double ratio, GradientColors* colours);
    void PaintBusy(ISurface* surface, double ratio);
    void PaintSlices(ISurface* surface, double ratio, GradientColors* colours);
    void PaintBar(ISurface* surface, double ratio, GradientColors* colours);
    void UpdateBusyTimer();
    // On the UI thread: turn and repaint while visible.
    void BusyTick();

    // Written on the UI thread by the tick task, read while painting.
    std::atomic<int> m_busyAngle{0};
    CTimerTask m_busyTask;
};

}  // namespace TNC
