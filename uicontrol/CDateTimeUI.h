// A date and time as six number fields: year "/" month "/" day, two spaces, hour ":" minute ":"
// second. It can follow the system clock: with synchronisation on, a timer on the timer wheel
// sets the fields to the local date and time once a second. Its value text is
// "%d/%d/%d %d:%d:%d", without leading zeros.
//
// Clock: the wheel's callback only hands the step to the UI thread (PostUITask), which sets the
// fields, runs the actions (once for each field whose number changed) and repaints. The
// destructor kills the timer, which waits for a callback in flight, then drops the steps handed
// over.
#pragma once

#include "foundation/TimerWheel.h"
#include "uicontrol/CEditCombinationUI.h"

#include <cstdint>

namespace TNC {

class CDateTimeUI : public CEditCombinationUI {
    UI_DECLARE_RUNTIME_CLASS(CDateTimeUI)

public:
    // Clock step: the interval and the delay of the first step.
    static constexpr uint32_t kSyncIntervalMs = 1000, kSyncDelayMs = 200;

    CDateTimeUI();
    ~CDateTimeUI() override;

    // Seconds since 1970, shown as local time; each field whose number changes runs the action.
    void SetDateTime(int64_t time);
    void SetNow();
    void EnableSynchronizeSystemTime(int enable);
    bool IsSynchronizing() const { return m_sync.IsVaild() != 0; }
    // 0 when the field does not exist.
    unsigned GetYear() const { return Field(0); }
    unsigned GetMonth() const { return Field(1); }
    unsigned GetDay() const { return Field(2); }
    unsigned GetHour() const { return Field(3); }
    unsigned GetMinute() const { return Field(4); }
    unsigned GetSecond() const { return Field(5); }

    void GetControlValueText(BasicStringBufferA& out) override;
    // "y/m/d h:m:s": the first part sets the date, the last the time; a single part changes nothing.
    void SetControlValueText(const TnStringA& text) override;
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int OnChar(WPARAM wparam, LPARAM lparam) override;
    void OnEditFormate() override;

private:
    unsigned Field(int index) const;
    void SetField(int index, double value);
    // The clock step on the UI thread.
    void OnSyncStep();

    CTimerTask m_sync;
};

}  // namespace TNC
