// A status lamp: a rounded shape filled with the colour of its current state (green, yellow, red
// by default), optionally covered by gradient brushes per paint status, and able to blink by
// fading its state colour on a timer. It takes no input of its own.
#pragma once

#include "foundation/TimerWheel.h"
#include "graphics/GColor.h"
#include "graphics/ShowStatus.h"
#include "uicontrol/CControlUI.h"

#include <vector>

namespace TNC {

class GBrushGradient;

class CIndicatorLightUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CIndicatorLightUI)

public:
    CIndicatorLightUI();
    // Kills the blink timer (waiting for a running tick) and drops what it handed over.
    ~CIndicatorLightUI() override;

    // Not checked: a state outside the colours paints the background colours.
    void SetCurrentState(int state) { m_currentState = state; }
    int GetCurrentState() const { return m_currentState; }
    void AppendStateColors(const GColor& colour) { m_stateColors.push_back(colour); }
    void ClearStateColors() { m_stateColors.clear(); }
    const std::vector<GColor>& GetStateColors() const { return m_stateColors; }
    // Borrowed from the resource registry; null and statuses outside 0-3 are ignored.
    void AddBrushGradient(ShowStatus status, GBrushGradient* brush);
    int GetBrushGradientCount(ShowStatus status) const;
    // Null outside the list.
    GBrushGradient* GetBrushGradient(ShowStatus status, int index) const;
    // Does nothing: the brushes are the registry's and the lists only grow.
    void DelBrushGradient(ShowStatus, int) {}
    // Non-zero starts blinking (a running blink goes on unchanged), 0 stops it.
    void EnableBlinkAnimation(int on);
    bool IsBlinking() const { return m_blinkTask.IsVaild() && !m_blinkTask.IsAbort(); }
    // The factor (0-255) the state colour's alpha is scaled by: 255 unless blinking.
    int GetBlinkAlpha() const { return m_blinkAlpha; }

    // "back-gradient*" (also to the base), "blink", "state-current", "state-colors"; the rest to
    // the base control.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int DoPaintBackGround(ISurface* surface, RECT* rect) override;
    int DoPaint(ISurface* surface, RECT* rect) override;

protected:
    // name without "back-": "gradient" ("state:names;...") or "gradient-normal", "-light",
    // "-selected", "-disable" (names separated by ","). 1 when it was one of them and both texts
    // are non-empty.
    int ShellGradientAttrbuite(const char* name, const char* text);

private:
    // On the UI thread: one fade step and a repaint while visible.
    void BlinkTick();

    int m_currentState = 0;
    std::vector<GColor> m_stateColors;
    std::vector<GBrushGradient*> m_gradients[kShowStatusCount];  // borrowed
    CTimerTask m_blinkTask;
    // Both written only on the UI thread: the timer's tick hands the step over.
    int m_blinkPhase = 0;
    int m_blinkAlpha = 255;
};

}  // namespace TNC
