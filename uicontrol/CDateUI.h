// A month calendar: a title row (previous month, year and month edits, next month, today), a row
// of weekday names from Sunday, and six weeks of days, each with its lunar text under it (a
// solar term or festival before the lunar day). A click on a selectable day selects it and
// commits it as text to the commit target; days outside the selectable range, and weekends when
// asked, cannot be selected; a second range of days can be tinted.
//
// The calendar keeps two dates apart: the selected date (committed, GetDate) and the current date
// (the month the grid and the title show, moved by paging). Years stay within 1..9999.
#pragma once

#include "function/DateInfo.h"
#include "uicontrol/CEditCombinationUI.h"

#include <algorithm>
#include <cstdint>

namespace TNC {

class CButtonUI;

enum DateTimeFlags : uint32_t {
    DateNoWeekend = 0x1,  // Saturdays and Sundays cannot be selected
    DateLunarText = 0x4,  // lunar texts under the day numbers
};

class CDateUI : public CEditList, public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CDateUI)

public:
    static constexpr int kMinYear = 1, kMaxYear = 9999;
    static constexpr int kMaxHeight = 1 << 20;

    CDateUI();
    ~CDateUI() override;

    // Selects the date (month and day clamped) and shows its month; silent runs no action.
    void SetCurselDate(int year, int month, int day, int silent);
    // "y/m/d" split at the separator; runs no action. A missing or zero part is refused.
    void SetCurselDate(const char* text);
    DateInfo GetDate() const { return m_selected; }
    DateInfo GetCurrentDate() const { return m_current; }
    DateInfo GetHoverDate() const { return m_hover; }
    // The current date as "yyyy<sep>mm<sep>dd".
    void GetDateTimeText(BasicStringBufferA& out);
    void GoTodday();
    // Selectable days: begin .. end, end excluded; a zero bound is open. Equal bounds: every day.
    void SetCalendarRange(DateInfo begin, DateInfo end);
    // Tinted days, both ends included.
    void SetCalendarhighlightRange(DateInfo begin, DateInfo end);
    unsigned IsHasDateTimeFlags(unsigned mask) const { return m_flags & mask; }
    // how 0 sets the bits, 1 clears them.
    void ModifyDateTimeFlags(unsigned bits, unsigned how);
    // Heights in pixels (the title's in points), kept within 0..kMaxHeight so six rows still fit an int.
    void SetItemHeight(int height) { m_itemHeight = std::max(0, std::min(kMaxHeight, height)); }
    void SetTitleHeight(int height) { m_titleHeight = std::max(0, std::min(kMaxHeight, height)); }
    const TnStringA& GetSeparator() const { return m_separator; }
    // The first day the grid shows: a Sunday one to seven days before the month's first day.
    DateInfo GetFirstGridDay() const;
    // The day cell of grid index 0..41, as painted and hit-tested.
    RECT GetDayCellRect(int index) const;
    // The grid index under the point, or -1 outside the grid.
    int HitTestDay(POINT point) const;
    CButtonUI* GetPrevButton() const { return m_prev; }
    CButtonUI* GetNextButton() const { return m_next; }
    CButtonUI* GetTodayButton() const { return m_today; }
    // Moves the current date by whole months (the day clamped to the new month).
    void PageMonths(int months);
    // Enter in a title edit: the typed year or month becomes the current one. 1 when it changed.
    int OnEditChange();

    TnStringA GetControlText() override;
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnCreate() override;
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnMouseLeave(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int OnKeyDown(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    void CloneAttribute(CControlUI* source) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
    // 1 when the selected date changed.
    int SetDate(int year, int month, int day, int silent, int updateEdits);
    int SetDate(const char* text, int silent);
    int IsEnableSelectDay(DateInfo& day);
    void CommitText();
    void CreateEditControl();
    void SetDateEditText(const DateInfo& date);

private:
    struct Geometry {
        int title;   // height of the title and of the weekday row
        int column;  // width of a day column
        int row;     // height of a week row
        int gridTop;
    };
    Geometry GetGeometry() const;
    static DateInfo Today();
    void FormatDate(const DateInfo& date, BasicStringBufferA& out) const;
    // The "value"/"begin"/"end" attribute: "now" or yyyymmdd; false for a date that is no date.
    bool ApplyValueText(const TnStringA& value);

    DateInfo m_current;
    int m_titleHeight = 30;
    int m_itemHeight = 40;
    DateInfo m_hover{0, 0, 0};
    DateInfo m_rangeBegin;
    DateInfo m_rangeEnd;
    DateInfo m_selected;
    uint32_t m_flags = DateLunarText;
    TnStringA m_separator{"/"};
    DateInfo m_highlightBegin;
    DateInfo m_highlightEnd;
    CButtonUI* m_prev = nullptr;  // borrowed: the title cells own the buttons
    CButtonUI* m_next = nullptr;
    CButtonUI* m_today = nullptr;
};

}  // namespace TNC
