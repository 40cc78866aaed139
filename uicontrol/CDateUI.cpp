/*
 * A month calendar made of a title row (previous and next buttons, year and month edits, a today
 * button), a weekday row, and a 6×7 grid of days computed from the shown month. m_current is the
 * month on show and the day kept when paging; m_selected is the chosen date. SetDate clamps the
 * date and checks the range and the weekend rule. It then updates the edits, sends the formatted
 * text to the commit target and runs the action. The mouse handlers map points to grid cells with
 * the same geometry DoPaint uses.
 */
#include "uicontrol/CDateUI.h"

#include "foundation/GlobalScale.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsStringNumeric.h"
#include "framework/FunctorAction.h"
#include "framework/IdleDeletion.h"
#include "framework/UIMessage.h"
#include "function/CLanguageTranslator.h"
#include "function/DebugLoger.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"
#include "uicontrol/CButtonUI.h"
#include "uicontrol/CEditTextUI.h"
#include "uicontrol/CNodeDataControl.h"
#include "uicontrol/CNodeDataText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace TNC {

namespace {

// Sunday to Saturday, as the grid's columns run.
const char* const kWeekdayNames[7] = {"日", "一", "二", "三", "四", "五", "六"};

// DateInfo arithmetic; a negative count steps backwards.
DateInfo AddDays(DateInfo date, int days) { return date + days; }

int DaysInMonth(int year, int month) { return DateInfo(year, month, 1).MonthDayCounts(); }

// The year must lie in kMinYear..kMaxYear and the day within that month's length.
bool IsValidDate(int year, int month, int day)
{
    return year >= CDateUI::kMinYear && year <= CDateUI::kMaxYear && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

// Fill-width cells keep the default layout; the others get the width in the given mode and fill
// the height.
std::shared_ptr<CNodeData> PlainCell(int width, SizeMode widthMode)
{
    auto cell = std::make_shared<CNodeData>();
    if (widthMode != SizeMode_Fill)
        cell->SetElementLayout(width, 0, widthMode, SizeMode_Fill);
    return cell;
}

}  // namespace

UI_IMPLEMENT_RUNTIME_CLASS(CDateUI)

CDateUI::CDateUI() : m_current(Today()), m_selected(m_current)
{
    COLORSTYLE front = GetControlColorsStyle(ColorSceneFront);
    front.highlight = 0x478749;
    front.selected = 0xD8D8D9;
    SetControlColorsStyle(ColorSceneFront, front);
}

// The title controls are children: they leave the row before this control goes.
CDateUI::~CDateUI() { Clear(); }

DateInfo CDateUI::Today()
{
    time_stamp now{};
    // Only the date part of the current time stamp is kept.
    get_current_time_stamp(&now, false, 0);
    return DateInfo(now.year, now.month, now.day);
}

void CDateUI::FormatDate(const DateInfo& date, BasicStringBufferA& out) const
{
    char text[64];
    // Month and day are padded to two digits: 2024, 3, 5 with separator "-" give "2024-03-05".
    std::snprintf(text, sizeof(text), "%d%s%02d%s%02d", date.year, m_separator.c_str(), date.month, m_separator.c_str(),
                  date.day);
    out.init(text);
}

// [SECTION] Dates

int CDateUI::SetDate(int year, int month, int day, int silent, int updateEdits)
{
    // The commit target or the action may delete this control: that waits for the setter.
    UIRun run(static_cast<CControlUI*>(this));
    // Out-of-range parts are clamped, not refused: 2023-02-31 becomes 2023-02-28. Returns 0 with
    // nothing changed when the clamped date is already selected or is not selectable.
    year = std::max(kMinYear, std::min(kMaxYear, year));
    month = std::max(1, std::min(12, month));
    day = std::max(1, std::min(DaysInMonth(year, month), day));
    DateInfo date(year, month, day);
    if (date == m_selected || !IsEnableSelectDay(date))
        return 0;
    m_selected = date;
    if (updateEdits)
        SetDateEditText(m_selected);
    // Hover is cleared so the old hovered cell is no longer outlined.
    m_hover.Zero();
    CommitText();
    if (!silent)
        TriggerAction();
    return 1;
}

int CDateUI::SetDate(const char* text, int silent)
{
    if (!text || !*text)
        return 0;
    NumericalValueList numbers(0);
    // Parts are split on the separator, or on "/" when none is set. Any part that reads 0, missing
    // or not a number, refuses the text.
    numbers.ParseText(text, m_separator.is_empty() ? "/" : m_separator.c_str());
    const int year = UtilsMath::ClampCoord(numbers[0]), month = UtilsMath::ClampCoord(numbers[1]),
              day = UtilsMath::ClampCoord(numbers[2]);
    if (year == 0 || month == 0 || day == 0)
        return 0;
    return SetDate(year, month, day, silent, 1);
}

void CDateUI::SetCurselDate(int year, int month, int day, int silent)
{
    UIRun run(static_cast<CControlUI*>(this));  // SetDate's action may delete this control
    // The shown month follows the selection only when SetDate actually changed it.
    if (SetDate(year, month, day, silent, 1))
        m_current = m_selected;
}

void CDateUI::SetCurselDate(const char* text)
{
    if (SetDate(text, 1))
        m_current = m_selected;
}

int CDateUI::IsEnableSelectDay(DateInfo& day)
{
    // Range limits apply only when begin and end differ. Begin is inclusive and end exclusive, and
    // a zero bound is open.
    if (m_rangeBegin != m_rangeEnd) {
        if (!m_rangeBegin.IsZero() && day < m_rangeBegin)
            return 0;
        if (!m_rangeEnd.IsZero() && day >= m_rangeEnd)
            return 0;
    }
    if (!(m_flags & DateNoWeekend))
        return 1;
    const int weekday = day.DayOfTheWeek();
    // With DateNoWeekend, days whose DayOfTheWeek is 5 or 6 are refused.
    return weekday == 5 || weekday == 6 ? 0 : 1;
}

void CDateUI::CommitText()
{
    ICommitTarget* target = GetCommitTarget();
    if (!target)
        return;
    TnStringShortA64 text;
    FormatDate(m_selected, text);
    target->OnSummitTarget(COMMIT_TEXT, text.c_str());
}

void CDateUI::GoTodday()
{
    // The commit target or the action may delete this control: that waits for the setter.
    UIRun run(static_cast<CControlUI*>(this));
    const DateInfo today = Today();
    // When both dates are already today, no message, action or repaint follows. Otherwise today is
    // set even when it is outside the range or is a refused weekday.
    if (m_current == today && m_selected == today)
        return;
    m_current = today;
    m_selected = today;
    SetDateEditText(today);
    m_hover.Zero();
    CommitText();
    SendToManager(UIMSG_DATE_CHANGED, reinterpret_cast<WPARAM>(this), 0);
    TriggerAction();
    Refresh(0);
}

void CDateUI::SetCalendarRange(DateInfo begin, DateInfo end)
{
    m_rangeBegin = begin;
    m_rangeEnd = end;
    // Re-applies the current date non-silently. SetDate changes nothing when that date is already
    // selected or is refused by the new range.
    SetDate(m_current.year, m_current.month, m_current.day, 0, 1);
}

void CDateUI::SetCalendarhighlightRange(DateInfo begin, DateInfo end)
{
    m_highlightBegin = begin;
    m_highlightEnd = end;
}

void CDateUI::ModifyDateTimeFlags(unsigned bits, unsigned how)
{
    // A how of 0 sets the bits, 1 clears them, and any other value leaves the flags as they are.
    if (how == 0)
        m_flags |= bits;
    else if (how == 1)
        m_flags &= ~bits;
}

void CDateUI::GetDateTimeText(BasicStringBufferA& out) { FormatDate(m_current, out); }

TnStringA CDateUI::GetControlText()
{
    TnStringShortA64 text;
    FormatDate(m_current, text);
    return TnStringA(text.c_str());
}

void CDateUI::PageMonths(int months)
{
    // Months are counted from year 0, so paging carries across years, clamped from kMinYear
    // January to kMaxYear December. Example: 2023-03-31 with -1 gives index 24277, which is 2023
    // month 2, and the day is cut to 28. The selection is not changed.
    int index = m_current.year * 12 + (m_current.month - 1) + months;
    index = std::max(kMinYear * 12, std::min(kMaxYear * 12 + 11, index));
    const int year = index / 12, month = index % 12 + 1;
    m_current = DateInfo(year, month, std::min(m_current.day, DaysInMonth(year, month)));
    SetDateEditText(m_current);
    Refresh(0);
}

// [SECTION] Title row

void CDateUI::CreateEditControl()
{
    if (!m_manager)
        return;
    // Old title cells and edits are cleared first, so a second call rebuilds the row instead of
    // adding to it.
    Clear();
    m_prev = m_next = m_today = nullptr;
    m_list.SetLayoutInterval(2);

    // Buttons are children with no background and a hand cursor; dx and dy shift their text while
    // pressed.
    auto makeButton = [this](const char* text, int dx, int dy, ShowModel border,
                             std::function<int()> action) -> CButtonUI* {
        CButtonUI* button = new CButtonUI;
        button->Create(m_manager, "", text, 0, 0, 0, 10, 10, this, 0);
        button->SetControlMouseCursor(CursorHand);
        button->SetTextOffsetWhenMouseDown(dx, dy);
        button->SetBkShowTiming(ShowModel_Never);
        button->SetBorderShowTiming(border);
        button->BindAction(std::make_shared<FunctorAction>(std::move(action)));
        return button;
    };
    auto makeEdit = [this](const char* minText, int maximum) -> CEditTextUI* {
        CEditTextUI* edit = new CEditTextUI;
        edit->SetValueMin(1);
        edit->SetValueMax(maximum);
        edit->SetAdaptMinText(minText);
        edit->ModifyTextFlags(EditDecimal, 0);
        edit->SetTextAlign(1);
        edit->Create(m_manager, "", "", 0, 0, 0, 10, 10, this, 0);
        edit->SetBkShowTiming(ShowModel_Highlight);
        edit->SetBorderShowTiming(ShowModel_Highlight);
        return edit;
    };
    auto controlCell = [this](CControlUI* control, int width, SizeMode mode) {
        auto cell = std::make_shared<CNodeDataControl>(ShareControl(control), 0);
        cell->SetElementLayout(width, 0, mode, SizeMode_Fill);
        m_list.AddChildNodeData(cell);
    };

    m_list.AddChildNodeData(PlainCell(0, SizeMode_Fill));
    m_prev = makeButton("<<", -2, 0, ShowModel_Highlight, [this] {
        PageMonths(-1);
        return 1;
    });
    controlCell(m_prev, 30, SizeMode_Fixed);
    m_list.AddChildNodeData(PlainCell(8, SizeMode_Fixed));
    // The year edit is added first and the month edit second. Edit indices 0 and 1 are what
    // SetDateEditText and OnEditChange read.
    CEditTextUI* year = makeEdit("1900", kMaxYear);
    controlCell(year, 8, SizeMode_Adapt);
    AddEditUI(year);
    auto separator = std::make_shared<CNodeDataText>(m_separator);
    separator->SetElementLayout(0, 0, SizeMode_Adapt, SizeMode_Fill);
    m_list.AddChildNodeData(separator);
    CEditTextUI* month = makeEdit("12", 12);
    controlCell(month, 8, SizeMode_Adapt);
    AddEditUI(month);
    m_list.AddChildNodeData(PlainCell(8, SizeMode_Fixed));
    m_next = makeButton(">>", 2, 0, ShowModel_Highlight, [this] {
        PageMonths(1);
        return 1;
    });
    controlCell(m_next, 30, SizeMode_Fixed);
    m_list.AddChildNodeData(PlainCell(8, SizeMode_Fixed));
    TnStringA todayText;
    LangTranslateToTnString(todayText, "tr:今日", 1);
    m_today = makeButton(todayText.c_str(), 0, 2, ShowModel_Always, [this] {
        GoTodday();
        return 1;
    });
    controlCell(m_today, 4, SizeMode_Adapt);
    m_list.AddChildNodeData(PlainCell(0, SizeMode_Fill));
    OnFontChange();
    SetEditFont(m_font);
}

void CDateUI::SetDateEditText(const DateInfo& date)
{
    // Builds the title row when no edits exist yet. Without a manager that builds nothing, and the
    // edits stay unset.
    if (m_edits.empty())
        CreateEditControl();
    char text[16];
    if (CEditTextUI* year = GetEditControl(0)) {
        std::snprintf(text, sizeof(text), "%d", date.year);
        year->SetEditText(text, 0);
    }
    if (CEditTextUI* month = GetEditControl(1)) {
        std::snprintf(text, sizeof(text), "%d", date.month);
        month->SetEditText(text, 0);
    }
}

int CDateUI::OnEditChange()
{
    const int index = GetFocusEditIndex();
    // Only the year and month edits drive this; with neither focused nothing changes.
    if (index < 0 || index > 1)
        return 0;
    CEditTextUI* edit = GetEditControl(index);
    const int n = UtilsMath::ClampCoord(edit->GetNumber());
    int year = m_current.year, month = m_current.month;
    if (index == 0) {
        if (n == year)
            return 0;
        year = std::max(kMinYear, std::min(kMaxYear, n));
    } else {
        if (n == month)
            return 0;
        month = std::max(1, std::min(12, n));
    }
    // Only the shown month moves and the selection stays; the day is clamped as in PageMonths.
    m_current = DateInfo(year, month, std::min(m_current.day, DaysInMonth(year, month)));
    edit->SetCharCursorPos(-1);
    Refresh(0);
    return 1;
}

// [SECTION] Geometry

CDateUI::Geometry CDateUI::GetGeometry() const
{
    Geometry g;
    // Title row height scaled by DPI; the grid starts below two such rows, the title and the
    // weekday names.
    g.title = int(m_titleHeight * get_system_point_dpi_scale());
    g.column = (m_rect.right - m_rect.left) / 7;
    // Example: 280 wide, 300 high, title 30 gives columns of 40 and rows of max(m_itemHeight,
    // 240/6 = 40). Rows are never shorter than m_itemHeight, even when the grid then runs past the
    // bottom.
    g.row = std::max(m_itemHeight, (m_rect.bottom - m_rect.top - 2 * g.title) / 6);
    g.gridTop = m_rect.top + 2 * g.title;
    return g;
}

DateInfo CDateUI::GetFirstGridDay() const
{
    DateInfo first(m_current.year, m_current.month, 1);
    // Cell 0 of the grid is the 1st moved back by WeekFirstDay()+1 days, and cell n is that day
    // plus n.
    return AddDays(first, -(first.WeekFirstDay(m_current.year, m_current.month) + 1));
}

RECT CDateUI::GetDayCellRect(int index) const
{
    const Geometry g = GetGeometry();
    const int column = index % 7, row = index / 7;
    return RECT{m_rect.left + column * g.column, g.gridTop + row * g.row, m_rect.left + (column + 1) * g.column,
                g.gridTop + (row + 1) * g.row};
}

// Pixels right of the seventh column (the remainder of the width's division) belong to it.
int CDateUI::HitTestDay(POINT point) const
{
    const Geometry g = GetGeometry();
    if (g.column <= 0 || g.row <= 0)
        return -1;
    if (point.x < m_rect.left || point.x >= m_rect.right || point.y < g.gridTop || point.y >= g.gridTop + 6 * g.row)
        return -1;
    // Example: a width of 283 gives columns of 40; an x offset of 281 divides to 7 and is clamped
    // to column 6.
    const int column = std::min(6, (point.x - m_rect.left) / g.column);
    return column + 7 * ((point.y - g.gridTop) / g.row);
}

// [SECTION] Mouse and keys

int CDateUI::OnLButtonUp(WPARAM, LPARAM lparam)
{
    const int index = HitTestDay(UIUnpackPoint(lparam));
    if (index < 0)
        return 1;
    DateInfo day = AddDays(GetFirstGridDay(), index);
    // A day other than the current one is selected, and the shown month moves to it when it is
    // selectable. Clicking the current day again commits and runs the action with the selection
    // unchanged.
    if (day != m_current) {
        SetDate(day.year, day.month, day.day, 0, 1);
        if (IsEnableSelectDay(day)) {
            m_current = day;
            SetDateEditText(m_current);
        }
        Refresh(0);
    } else {
        CommitText();
        TriggerAction();
    }
    return 1;
}

int CDateUI::OnMouseMove(WPARAM, LPARAM lparam)
{
    const int index = HitTestDay(UIUnpackPoint(lparam));
    if (index < 0)
        return 1;
    DateInfo day = AddDays(GetFirstGridDay(), index);
    // Unselectable days are stored as the zero date, so no outline shows on them.
    if (!IsEnableSelectDay(day))
        day.Zero();
    if (day != m_hover) {
        m_hover = day;
        Refresh(0);
    }
    return 1;
}

int CDateUI::OnMouseLeave(WPARAM, LPARAM)
{
    if (!m_hover.IsZero()) {
        m_hover.Zero();
        Refresh(0);
    }
    return 1;
}

int CDateUI::OnKeyDown(WPARAM wparam, LPARAM lparam)
{
    // Enter (13) applies the focused year or month edit.
    if (wparam == 13)
        return OnEditChange();
    return CControlUI::OnKeyDown(wparam, lparam);
}

int CDateUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Keys, characters and font changes go to the edits first; only unhandled ones reach the base.
    if (message == UIMSG_KEYDOWN || message == UIMSG_CHAR || message == UIMSG_FONT_CHANGED) {
        if (OnMessageHandlerList(message, wparam, lparam))
            return 1;
    }
    return CControlUI::OnMessageHandler(message, wparam, lparam);
}

// [SECTION] Attributes and life

bool CDateUI::ApplyValueText(const TnStringA& value)
{
    if (value.compare_no_case("now") == 0) {
        m_selected = Today();
        m_current = m_selected;
    } else {
        const long long n = std::strtoll(value.c_str(), nullptr, 10);
        // yyyymmdd is read as one number: 20240315 gives year 2024, month 3, day 15.
        const int year = int(n / 10000), month = int((n % 10000) / 100), day = int(n % 100);
        if (n <= 0 || !IsValidDate(year, month, day)) {
            DebugLoger(__FILE__, __LINE__, "TNC::CDateUI::ShellAttribute", true)
                .printA("date \"%s\" is not a date yyyymmdd in years %d-%d", value.c_str(), kMinYear, kMaxYear);
            return false;
        }
        m_current = DateInfo(year, month, day);
    }
    // A silent set, then an explicit commit, since SetDate does not commit when the date is
    // already selected.
    SetDate(m_current.year, m_current.month, m_current.day, 1, 1);
    CommitText();
    return true;
}

void CDateUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // The base sees every attribute first; the names below then add this control's own handling.
    CControlUI::ShellAttribute(name, value);
    if (name.compare_no_case("ItemHeight") == 0) {
        SetItemHeight(value.toInt(false));
        return;
    }
    // "begin" and "end" take the same path as "value".
    if (name.compare_no_case("value") == 0 || name.compare_no_case("begin") == 0 || name.compare_no_case("end") == 0) {
        ApplyValueText(value);
        return;
    }
    if (name.compare_no_case("lunar") == 0) {
        ModifyDateTimeFlags(DateLunarText, value.compare_no_case("true") == 0 ? 0 : 1);
        return;
    }
    // The show-timing names stay with the base; every other unhandled name also goes to the node
    // list.
    if (name.compare_no_case("border-show") != 0 && name.compare_no_case("back-show") != 0)
        m_list.ShellNodeDataAttribute(name, value);
}

void CDateUI::OnCreate()
{
    CControlUI::OnCreate();
    // The title row is built here, once the manager is known, and then filled with the selected
    // date.
    CreateEditControl();
    SetDateEditText(m_selected);
}

void CDateUI::CloneAttribute(CControlUI* source)
{
    if (auto* other = dynamic_cast<CDateUI*>(source)) {
        m_current = other->m_current;
        m_titleHeight = other->m_titleHeight;
        m_itemHeight = other->m_itemHeight;
        m_hover = other->m_hover;
        m_flags = other->m_flags;
        m_rangeBegin = other->m_rangeBegin;
        m_rangeEnd = other->m_rangeEnd;
        m_selected = other->m_selected;
        m_separator = other->m_separator;
    }
    CControlUI::CloneAttribute(source);
}

// [SECTION] Painting

int CDateUI::DoPaint(ISurface* surface, RECT* dirty)
{
    if (!surface)
        return 0;
    // Geometry.
    const Geometry g = GetGeometry();
    const RECT title{m_rect.left + 10, m_rect.top + 2, m_rect.right - 10, m_rect.top + g.title - 2};
    const RECT weekdays{m_rect.left, m_rect.top + g.title, m_rect.right, m_rect.top + 2 * g.title};
    // A null dirty rectangle means everything is repainted.
    auto meets = [dirty](const RECT& r) {
        return !dirty ||
               (r.left < dirty->right && dirty->left < r.right && r.top < dirty->bottom && dirty->top < r.bottom);
    };

    // Colours.
    const COLORSTYLE text = GetControlColorsStyle(ColorSceneText);
    const uint32_t textColour = text.normal;
    float h = 0, s = 0, v = 0;
    UtilsColor::RGBToHSV(textColour, &h, &s, &v);
    // Grey colour for days outside the shown month or not selectable. It keeps the text colour's
    // hue and saturation, with value 0.7 for dark text and 0.5 for light text.
    const uint32_t dimColour = UtilsColor::HSVColor(h, s, v < 0.5f ? 0.7f : 0.5f, 255);
    const uint32_t accent = GetControlColorsStyle(ColorSceneFront).highlight;
    const GColor accentSolid(accent);
    const GColor accentTint(accent, 50);

    // Draw: the title row and the weekday names.
    if (meets(title))
        m_list.OnDrawNodeData(surface, GetPaintStatus(true), title, IsEnabled() ? text.normal : text.disable, 4,
                              nullptr);
    if (meets(weekdays)) {
        for (int i = 0; i < 7; ++i) {
            RECT box{m_rect.left + i * g.column, weekdays.top, m_rect.left + (i + 1) * g.column, weekdays.bottom};
            surface->PaintText(&box, kWeekdayNames[i], -1, textColour, 0x25);
        }
    }
    // The days.
    DateInfo day = GetFirstGridDay();
    const bool selectedSelectable = IsEnableSelectDay(m_selected) != 0;
    // 42 cells, six weeks, counted from the first grid day.
    for (int index = 0; index < 42; ++index, day = AddDays(day, 1)) {
        const RECT cell = GetDayCellRect(index);
        if (!meets(cell))
            continue;
        const bool selectable = IsEnableSelectDay(day) != 0;
        const uint32_t colour = selectable && day.month == m_current.month ? textColour : dimColour;
        // The highlight range tints only days in the selected date's month.
        if (day >= m_highlightBegin && day <= m_highlightEnd && day.month == m_selected.month)
            surface->FillRect(cell, accentTint);
        // Hover matching compares only the month and the day.
        if (day == m_selected && selectedSelectable)
            surface->FillRect(cell, accentSolid);
        else if (!m_hover.IsZero() && m_hover.month == day.month && m_hover.day == day.day)
            surface->Rect(cell, 1, accentSolid, nullptr);
        char number[16];
        std::snprintf(number, sizeof(number), "%d", day.day);
        if (m_flags & DateLunarText) {
            // Lunar mode splits the cell at its middle with a 4-pixel gap, the number above and
            // the lunar text below.
            const int middle = int((cell.top + cell.bottom) * 0.5);
            RECT upper{cell.left, cell.top, cell.right, middle - 2};
            RECT lower{cell.left, middle + 2, cell.right, cell.bottom};
            char lunar[16] = "";
            day.PrintfLunarDate(lunar, sizeof(lunar));
            surface->PaintText(&upper, number, -1, colour, 0x29);
            surface->PaintText(&lower, lunar, -1, colour, 0x21);
        } else {
            RECT box = cell;
            surface->PaintText(&box, number, -1, colour, 0x25);
        }
    }
    return 1;
}

}  // namespace TNC
