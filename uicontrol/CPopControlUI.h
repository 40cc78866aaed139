// A panel shown modally: DoModal shows it, runs the window's modal loop and hides it again when
// the loop ends, returning the loop's result. It closes itself (result 2) after a time-out and,
// with "selfclose", on a left-button release outside it. While shown it answers the manager's
// modal query, so input goes to it alone. Its content is laid out by a vertical box of its own.
#pragma once

#include "foundation/TimerWheel.h"
#include "framework/CLayoutBox.h"
#include "uicontrol/CControlUI.h"

namespace TNC {

class CPopControlUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CPopControlUI)

public:
    CPopControlUI();
    // Cancels a pending time-out (waiting for a running tick) and its handed-over close.
    ~CPopControlUI() override;

    // Shows the panel and runs the modal loop. ms above 200 arms a one-shot time-out that
    // closes the loop with 2; it is cancelled when the call returns, and a close it handed over
    // late reaches no later loop.
    unsigned DoModal(int ms);
    // Builds a layout file into the panel (through the XML UI builder).
    void LoadUI(const char* file);
    // Centres the panel in the manager's client rectangle, keeping its size.
    void CenterPosition();
    void SetSelfCloseOnKillFocus(bool close) { m_selfClose = close; }
    bool IsSelfCloseOnKillFocus() const { return m_selfClose; }
    // True while a time-out is armed.
    bool IsTimeOutArmed() const { return m_timeOut.IsVaild() != 0; }
    bool IsInModal() const { return m_modalRun != 0; }

    ILayout* BoxLayoutMgr() override { return &m_layout; }
    // "selfclose" (true exactly for "true"); every name then to the base control.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnControlSize() override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    // UIMSG_QUERY_MODAL answers 1; then the base handling.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    // On the UI thread: closes the loop with 2 when the loop of that run still runs.
    void closeFromTimeOut(unsigned run);

    CLayoutBox m_layout{LayoutBox_Vertical};
    CTimerTask m_timeOut;
    bool m_selfClose = true;
    unsigned m_modalRun = 0;  // the running DoModal's number, 0 outside; UI thread only
    unsigned m_runCounter = 0;
};

}  // namespace TNC
