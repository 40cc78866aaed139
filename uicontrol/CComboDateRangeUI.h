// The date-range combo ("CComboDateRangeUI"): its drop-down is a date-range panel, two calendars
// side by side (a begin and an end date, kept in order, the days between tinted) over a cancel and
// a submit button, built from an embedded layout text. Submit commits "<begin> - <end>" to the
// combo, which shows it.
#pragma once

#include "function/DateInfo.h"
#include "uicontrol/CComboBaseUI.h"
#include "uicontrol/CContainLayoutUI.h"

namespace TNC {

class CDateUI;

class CDateRange : public CContainLayoutUI {
public:
    CDateRange() = default;
    ~CDateRange() override = default;

    CDateUI* GetBeginCalendar() const { return m_begin; }
    CDateUI* GetEndCalendar() const { return m_end; }
    // The dates as the last synchronisation took them over.
    DateInfo GetBeginDate() const { return m_beginDate; }
    DateInfo GetEndDate() const { return m_endDate; }
    // Keeps begin <= end and tints the range in both calendars; what each calendar's action runs.
    void SyncRange();
    // "<begin> - <end>", the two calendars' selected dates, to the commit target.
    void CommitRange();
    void CommitCancel();

    // "begin" and "end" set the calendars (silently); "end" then commits the range.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnCreate() override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    CDateUI* m_begin = nullptr;  // children
    CDateUI* m_end = nullptr;
    DateInfo m_beginDate;
    DateInfo m_endDate;
};

class CComboDateRangeUI : public CComboBaseUI {
    UI_DECLARE_RUNTIME_CLASS(CComboDateRangeUI)

public:
    CComboDateRangeUI();
    ~CComboDateRangeUI() override = default;

    CDateRange* GetDateRange() const;

    // "value" goes to the panel only; "drop-begin" and "drop-end" reach it through the base.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    CControlUI* OnCreateDropUI(IManageHandler* manager) override;
};

}  // namespace TNC
