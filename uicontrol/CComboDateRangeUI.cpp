/*
 * Lets the user pick a date range in a combo's drop-down. CDateRange builds two calendars and two
 * buttons from an embedded layout and binds their actions. It keeps the begin date no later than
 * the end date through SyncRange and UIMSG_DATE_CHANGED, caching the dates it last synchronised.
 * Submit sends "<begin> - <end>" as COMMIT_TEXT to the commit target, and cancel sends
 * COMMIT_CANCEL. CComboDateRangeUI creates the panel as its drop-down and sizes it.
 */
#include "uicontrol/CComboDateRangeUI.h"

#include "framework/FunctorAction.h"
#include "framework/PanelHooks.h"
#include "framework/UIMessage.h"
#include "uicontrol/CDateUI.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CComboDateRangeUI)

namespace {

const char kBeginName[] = "private_date_begin";
const char kEndName[] = "private_date_end";
const char kSubmitName[] = "submit_on_daterange";
const char kCancelName[] = "cancel_on_daterange";

// The panel's layout: the two calendars with a "--" between, over a row of two buttons.
const char kDateRangeLayout[] =
    "<ui>"
    "<hLayout layout='fill,fill'>"
    "<Control Class='CDateUI' Name='private_date_begin' ItemHeight='15' Layout='fill, fill' nID='3001'/>"
    "<Control Class='CLabelUI' Name='labcapital' TEXT='--' TextColor='#F344F4' Layout='40, fill' "
    "text-align='hcenter|vcenter'/>"
    "<Control Class='CDateUI' Name='private_date_end' ItemHeight='15' Layout='fill,fill' nID='3001'/>"
    "</hLayout>"
    "<Spacer layout='fill,10'/>"
    "<hLayout layout='fill,40'>"
    "<Spacer layout='fill,fill'/>"
    "<Control Class='CButtonUI' Name='cancel_on_daterange' Arc='{0,0}' TEXT='tr:取消' sysType='cancel' "
    "TextColor='#F7F4F4' Layout='80,30' Align='right'/>"
    "<Spacer layout='20,fill'/>"
    "<Control Class='CButtonUI' Name='submit_on_daterange' Arc='{0,0}' TEXT='tr:确认' TextColor='#F7F4F4' "
    "sysType='submit' Layout='80,30' Align='right'/>"
    "<Spacer layout='5,fill'/>"
    "</hLayout>"
    "</ui>";

// A date as the calendar prints its own: the year, then month and day of two digits, with the
// calendar's separator between.
std::string DateText(CDateUI* calendar, const DateInfo& date)
{
    // Uses the calendar's own separator so the committed text matches the calendar's printing. For
    // example, month 3 and day 5 are padded to "03" and "05".
    const char* separator = calendar->GetSeparator().c_str();
    char text[64];
    std::snprintf(text, sizeof text, "%d%s%02d%s%02d", date.year, separator, date.month, separator, date.day);
    return text;
}

void SetSelected(CDateUI* calendar, const DateInfo& date)
{
    calendar->SetCurselDate(date.year, date.month, date.day, 0);
}

// Wraps a void callable into a FunctorAction that reports the action as handled by returning 1.
std::shared_ptr<FunctorAction> Action(std::function<void()> run)
{
    return std::make_shared<FunctorAction>([run = std::move(run)] {
        run();
        return 1;
    });
}

}  // namespace

// [SECTION] CDateRange

void CDateRange::OnCreate()
{
    LoadLayoutTextWithBuilder(kDateRangeLayout, this, nullptr);
    m_begin = dynamic_cast<CDateUI*>(FindControlByName(kBeginName, 1));
    m_end = dynamic_cast<CDateUI*>(FindControlByName(kEndName, 1));
    // Every binding below needs both calendars. With either one missing, the panel has no actions
    // and no synchronisation.
    if (m_begin && m_end) {
        // The range starts as the thirty days after the end calendar's date.
        DateInfo end = m_end->GetDate();
        SetSelected(m_end, end + 30);
        // The cached dates are read back from the calendars, so they hold what the calendars
        // actually accepted.
        m_beginDate = m_begin->GetDate();
        m_endDate = m_end->GetDate();
        if (CControlUI* submit = FindControlByName(kSubmitName, 1))
            submit->BindAction(Action([this] { CommitRange(); }));
        if (CControlUI* cancel = FindControlByName(kCancelName, 1))
            cancel->BindAction(Action([this] { CommitCancel(); }));
        // Synchronises once before the calendars get their actions, so the tint exists from the
        // start.
        SyncRange();
        // One shared action object is bound to both calendars.
        auto sync = Action([this] { SyncRange(); });
        for (CDateUI* calendar : {m_begin, m_end}) {
            calendar->ModifyDateTimeFlags(DateLunarText, 1);
            calendar->BindAction(sync);
        }
    }
    CContainLayoutUI::OnCreate();
}

void CDateRange::SyncRange()
{
    if (!m_begin || !m_end)
        return;
    // Begin is checked against the cached end, which has not been updated yet. For example, with
    // cached end day 10 and begin moved to day 12, begin goes back to 10.
    if (m_begin->GetDate() > m_endDate)
        SetSelected(m_begin, m_endDate);
    m_beginDate = m_begin->GetDate();
    // Then the end is kept at or after the new begin. This order clamps whichever calendar the
    // user moved against the other's last synchronised date.
    if (m_end->GetDate() < m_beginDate)
        SetSelected(m_end, m_beginDate);
    m_endDate = m_end->GetDate();
    // Both calendars tint the same range, so the two views agree.
    m_begin->SetCalendarhighlightRange(m_beginDate, m_endDate);
    m_end->SetCalendarhighlightRange(m_beginDate, m_endDate);
}

// The selected dates, printed as the calendars print their dates.
void CDateRange::CommitRange()
{
    ICommitTarget* target = GetCommitTarget();
    if (!target || !m_begin || !m_end)
        return;
    // Reads the calendars' current dates rather than the cached ones.
    const std::string text = DateText(m_begin, m_begin->GetDate()) + " - " + DateText(m_end, m_end->GetDate());
    target->OnSummitTarget(COMMIT_TEXT, text.c_str());
}

void CDateRange::CommitCancel()
{
    if (ICommitTarget* target = GetCommitTarget())
        target->OnSummitTarget(COMMIT_CANCEL, nullptr);
}

void CDateRange::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // "begin" is applied to the begin calendar and also to the container base.
    if (name.compare_no_case("begin") == 0) {
        if (m_begin)
            m_begin->ShellAttribute(name, value);
        CContainLayoutUI::ShellAttribute(name, value);
        return;
    }
    // "end" goes only to the end calendar and then commits the range at once. The container base
    // never sees it, and nothing resynchronises here.
    if (name.compare_no_case("end") == 0) {
        if (m_end) {
            m_end->ShellAttribute(name, value);
            CommitRange();
        }
        return;
    }
    CContainLayoutUI::ShellAttribute(name, value);
}

// A calendar that passed the other is followed by it: the other takes its date.
int CDateRange::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Acts only when the order is broken. Otherwise the message passes to the base unchanged.
    if (message == UIMSG_DATE_CHANGED && m_begin && m_end && m_begin->GetDate() > m_end->GetDate()) {
        // wparam identifies the calendar that changed. Any sender other than the begin calendar
        // moves the begin calendar instead.
        if (reinterpret_cast<CDateUI*>(wparam) == m_begin) {
            SetSelected(m_end, m_begin->GetDate());
            m_end->Refresh(0);
        } else {
            SetSelected(m_begin, m_end->GetDate());
            m_begin->Refresh(0);
        }
    }
    return CContainLayoutUI::OnMessageHandler(message, wparam, lparam);
}

// [SECTION] CComboDateRangeUI

CComboDateRangeUI::CComboDateRangeUI()
{
    // The range is only chosen in the panel.
    ModifyTextFlags(EditReadOnly, 0);
}

CDateRange* CComboDateRangeUI::GetDateRange() const { return dynamic_cast<CDateRange*>(m_dropControl); }

void CComboDateRangeUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // "value" is forwarded to the panel under the same name and never reaches the combo base.
    // Before the panel exists it is dropped.
    if (name.compare_no_case("value") == 0) {
        if (m_dropControl)
            m_dropControl->ShellAttribute(name, value);
        return;
    }
    CComboBaseUI::ShellAttribute(name, value);
}

CControlUI* CComboDateRangeUI::OnCreateDropUI(IManageHandler* manager)
{
    auto* panel = new CDateRange();
    panel->SetBkShowTiming(ShowModel_Always);
    if (!panel->Create(manager, "", "", 0, 0, 0, 10, 10, nullptr, 0)) {
        delete panel;
        return nullptr;
    }
    // The panel reports its events through the combo's panel event handler.
    panel->SetEventHandler(GetPanelEventHandler());
    return panel;
}

// At least 280 points high, as wide as the combo (7/8 of the height when narrower than an
// eighth of it) plus 260 points, and 20 points more for the buttons' row.
int CComboDateRangeUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_DROP_QUERYSIZE) {
        if (SIZE* size = reinterpret_cast<SIZE*>(lparam)) {
            const double s = get_system_point_dpi_scale();
            const int h = int(std::max(m_dropHeight, 280) * s);
            // For example, at scale 1 with m_dropHeight 200: h = 280. A 30-wide combo is under
            // 280/8 = 35, so w = 7*35 = 245, cx = 260+245 = 505 and cy = 300.
            const int w = Width() < h / 8 ? 7 * (h / 8) : Width();
            size->cx = int(260 * s + w);
            size->cy = int(20 * s + h);
        }
        return 1;
    }
    return CComboBaseUI::OnMessageHandler(message, wparam, lparam);
}

}  // namespace TNC
