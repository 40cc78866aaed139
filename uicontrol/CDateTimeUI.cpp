/*
 * Six numeric edit fields that together hold one local date and time, laid out in a node list with
 * separator text between them. OnEditFormate builds the fields once the control has a manager. It
 * gives each edit its range and width and one shared action that runs TriggerAction. Setting a
 * date then writes the fields by index, 0 for the year through 5 for the second. With
 * synchronisation on, a timer posts steps to the UI thread that refill the fields from the system
 * clock and repaint.
 */
#include "uicontrol/CDateTimeUI.h"

#include "foundation/UtilsMath.h"
#include "foundation/UtilsStringNumeric.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/FunctorAction.h"
#include "framework/IManageHandler.h"
#include "framework/IdleDeletion.h"
#include "uicontrol/CEditTextUI.h"
#include "uicontrol/CNodeDataControl.h"
#include "uicontrol/CNodeDataText.h"
#include "uicontrol/ControlLinks.h"
#include "win32/WinRuntime.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace TNC {

namespace {

// Number range, width limit and the text placed after one field, indexed like the edit controls.
struct FieldSpec {
    int minimum;
    int maximum;            // 0: no range
    int maxChars;           // 0: no limit
    const char* separator;  // after the field; null for none
};

// Year, month, day, hour, minute, second. Minutes and seconds accept 60 (a leap second).
const FieldSpec kFields[6] = {
    {1, 0, 0, "/"}, {1, 12, 2, "/"}, {1, 31, 2, "  "}, {0, 23, 2, ":"}, {0, 60, 2, ":"}, {0, 60, 2, nullptr},
};

void AppendText(CNodeDataLists& list, const char* text)
{
    auto node = std::make_shared<CNodeDataText>(TnStringA(text));
    node->SetElementLayout(0, 0, SizeMode_Adapt, SizeMode_Fill);
    list.AddChildNodeData(node);
}

}  // namespace

UI_IMPLEMENT_RUNTIME_CLASS(CDateTimeUI)

CDateTimeUI::CDateTimeUI() { SetEditControlCount(6); }

// The timer goes first (KillTimer waits for a callback in flight), then the steps it handed over.
CDateTimeUI::~CDateTimeUI()
{
    m_sync.KillTimer();
    if (m_manager)
        m_manager->CancelUITasks(this);
}

void CDateTimeUI::OnEditFormate()
{
    if (!m_manager)
        return;
    Clear();
    AppendText(m_list, " ");
    m_list.SetLayoutInterval(1);
    auto action = std::make_shared<FunctorAction>([this] {
        TriggerAction();
        return 1;
    });
    // A field count above six still builds at most six fields, since kFields has six entries.
    for (int i = 0; i < m_fieldCount && i < 6; ++i) {
        const FieldSpec& spec = kFields[i];
        CEditTextUI* edit = MakeField(action);
        edit->SetPercision(0);
        edit->ModifyTextFlags(EditDecimal, 0);
        edit->SetTextPadding(0, 1, 0, 1);
        edit->SetValueMin(spec.minimum);
        if (spec.maximum)
            edit->SetValueMax(spec.maximum);
        if (spec.maxChars)
            edit->SetLimitMaxCount(spec.maxChars);
        if (i == 0) {
            // The year has no upper bound (maximum 0), and its width adapts to at least four
            // digits.
            edit->SetAdaptMinText("0000");
            edit->SetTextAlign(6);
        }
        auto cell = std::make_shared<CNodeDataControl>(ShareControl(edit), 0);
        cell->SetElementLayout(2, 0, SizeMode_Adapt, SizeMode_Fill);
        m_list.AddChildNodeData(cell);
        AddEditUI(edit);
        if (spec.separator)
            AppendText(m_list, spec.separator);
    }
    AppendText(m_list, " ");
    SetEditFont(m_font);
    SetNow();
}

unsigned CDateTimeUI::Field(int index) const
{
    CEditTextUI* edit = GetEditControl(index);
    // A missing field reads as 0; the number is clamped by ClampCoord before the unsigned
    // conversion.
    return edit ? unsigned(UtilsMath::ClampCoord(edit->GetNumber())) : 0;
}

void CDateTimeUI::SetField(int index, double value)
{
    if (CEditTextUI* edit = GetEditControl(index))
        edit->SetNumber(value, 0);
}

void CDateTimeUI::SetDateTime(int64_t time)
{
    // Each field's action may delete this control: that waits for all six fields.
    UIRun run(static_cast<CControlUI*>(this));
    struct tm local {};
    // A time that localtime cannot convert leaves every field unchanged.
    if (_localtime64_s(&local, &time) != 0)
        return;
    const int values[6] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                           local.tm_hour,        local.tm_min,     local.tm_sec};
    for (int i = 0; i < 6; ++i)
        SetField(i, values[i]);
}

// The system clock as the layer gives it (tests may fix it), in seconds since 1970.
void CDateTimeUI::SetNow()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const uint64_t intervals = (uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    constexpr uint64_t kUnixEpoch = 116444736000000000ull;  // 1970-01-01 in 100 ns since 1601
    // The 100 ns interval count minus the epoch offset, divided by 10^7 to give whole seconds.
    SetDateTime((int64_t(intervals) - int64_t(kUnixEpoch)) / 10000000);
}

void CDateTimeUI::EnableSynchronizeSystemTime(int enable)
{
    // The old timer is stopped and queued steps are dropped first, so repeated calls never leave
    // two clocks running.
    m_sync.KillTimer();
    if (m_manager)
        m_manager->CancelUITasks(this);
    if (!enable)
        return;
    m_sync.SetTimer([this] { PostTickFromTimer(m_manager, this, &m_sync, [this] { OnSyncStep(); }); },
                    kSyncIntervalMs, kSyncDelayMs, 0);
}

void CDateTimeUI::OnSyncStep()
{
    // A step that was posted before the timer was killed finds it invalid and does nothing.
    if (!m_sync.IsVaild())
        return;
    SetNow();
    Refresh(0);
}

void CDateTimeUI::GetControlValueText(BasicStringBufferA& out)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%d/%d/%d %d:%d:%d", int(GetYear()), int(GetMonth()), int(GetDay()),
                  int(GetHour()), int(GetMinute()), int(GetSecond()));
    out.init(text);
}

void CDateTimeUI::SetControlValueText(const TnStringA& text)
{
    // Text with neither ':' nor '/' is ignored.
    if (text.find(":") < 0 && text.find("/") < 0)
        return;
    const std::vector<std::string> parts = UtilsString::SplitWithCharA(text.c_str(), " ");
    if (parts.size() < 2)
        return;
    NumericalValueList date(0), time(0);
    date.ParseText(parts.front().c_str(), "/");
    // The date comes from the first space-separated part and the time from the last, so extra
    // spaces between them change nothing.
    time.ParseText(parts.back().c_str(), ":");
    for (int i = 0; i < 3; ++i)
        SetField(i, UtilsMath::ClampCoord(date[i]));
    for (int i = 0; i < 3; ++i)
        SetField(3 + i, UtilsMath::ClampCoord(time[i]));
}

void CDateTimeUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("text") == 0) {
        if (value.compare_no_case("now") == 0)
            SetNow();
        else
            SetControlValueText(value);
        return;
    }
    // Unlike "text", EnableSyncTime is also passed on to the base.
    if (name.compare_no_case("EnableSyncTime") == 0)
        EnableSynchronizeSystemTime(value.is_true() ? 1 : 0);
    CEditCombinationUI::ShellAttribute(name, value);
}

int CDateTimeUI::OnChar(WPARAM wparam, LPARAM lparam)
{
    if (!IsEnabled() || !IsVisible())
        return CControlUI::OnChar(wparam, lparam);
    // Backspace or delete moves focus to the previous field and removes its last character. In the
    // first field it does nothing but is still consumed.
    if (wparam == 8 || wparam == 127) {
        const int focused = GetFocusEditIndex();
        if (focused > 0) {
            CEditTextUI* previous = GetEditControl(focused - 1);
            previous->SetFocus();
            if (previous->CharCount() > 0)
                previous->CEditLine::DeleteChars(previous->CharCount() - 1, 1);
            previous->SetCharCursorPos(previous->CharCount());
            previous->Refresh(0);
        }
        return 1;
    }
    // Character 46 moves focus to the next field. Every other character returns 1 here without
    // reaching the base.
    if (wparam == 46)
        return MoveNext(1, 1);
    return 1;
}

}  // namespace TNC
