// Texts into the pickers: dates into the calendar ("value", "begin", "end", SetCurselDate),
// values into the date-time edit, and colour texts into the colour picker. The calendar's dates
// stay real dates in years 1..9999, the date-time fields stay in their ranges, and the picker's
// colour and fields stay in theirs. Texts into a list combo: an "option-list" of name:value pairs
// (never more items than the text has pairs) and a "cursel" (a selection stays inside the list).
#include "framework/UIMessage.h"
#include "fuzz/FuzzCheck.h"
#include "graphics/GFont.h"
#include "tests/support/StubManageHandler.h"
#include "uicontrol/CColorPickerUI.h"
#include "uicontrol/CComboListUI.h"
#include "uicontrol/CDateTimeUI.h"
#include "uicontrol/CDateUI.h"
#include "uicontrol/CEditTextUI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

using namespace TNC;

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// One list combo for the whole run: its creation makes the shared drop-down window.
CComboListUI& ListCombo()
{
    static StubManageHandler* manager = new StubManageHandler;
    static CComboListUI* combo = [] {
        auto* made = new CComboListUI;
        made->SetExternalOwner(true);
        made->Create(manager, "combo", "", 0, RECT{0, 0, 200, 30}, nullptr, 0);
        return made;
    }();
    return *combo;
}

void ComboText(const std::string& text)
{
    CComboListUI& combo = ListCombo();
    combo.ResetContent();
    combo.ShellAttribute("option-list", text.c_str());
    FUZZ_CHECK(combo.GetCounts() <= int(std::count(text.begin(), text.end(), ':')));
    combo.ShellAttribute("cursel", text.c_str());
    FUZZ_CHECK(combo.GetCurSel() < combo.GetCounts());
    for (int i = 0; i < combo.GetCounts(); ++i)
        FUZZ_CHECK(combo.GetNodeDataByPos(i) != nullptr);
}

void CheckDate(DateInfo date)
{
    FUZZ_CHECK(date.year >= CDateUI::kMinYear && date.year <= CDateUI::kMaxYear);
    FUZZ_CHECK(date.month >= 1 && date.month <= 12);
    FUZZ_CHECK(date.day >= 1 && date.day <= date.MonthDayCounts());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static GFont* font = [] {
        GFont* f = new GFont;
        f->CreateFontObject("DejaVu Sans Mono", 12, 0);
        return f;
    }();
    static const char* const kDateNames[3] = {"value", "begin", "end"};
    FuzzReader in{data, data + size};
    StubManageHandler manager;
    CDateUI calendar;
    CDateTimeUI dateTime;
    CColorPickerUI picker;
    for (CControlUI* c : {static_cast<CControlUI*>(&calendar), static_cast<CControlUI*>(&dateTime),
                          static_cast<CControlUI*>(&picker)}) {
        c->SetExternalOwner(true);
        c->Create(&manager, "", "", 0, RECT{0, 0, 320, 320}, nullptr, 0);
        c->SetFont(font);
    }
    int steps = 0;
    while (in.p < in.end && steps++ < 60) {
        const uint8_t op = in.Byte();
        const std::string text = in.Bytes(in.Byte() % 40);
        switch (op % 8) {
        case 0:
            calendar.ShellAttribute(kDateNames[(op >> 3) % 3], text.c_str());
            break;
        case 1:
            calendar.SetCurselDate(text.c_str());
            break;
        case 2:
            calendar.SetCurselDate(int(int16_t(in.Byte() << 8 | in.Byte())), int8_t(in.Byte()), int8_t(in.Byte()), 1);
            break;
        case 3:
            dateTime.ShellAttribute("text", text.c_str());
            break;
        case 4:
            picker.ShellAttribute("value", text.c_str());
            break;
        case 5:
            picker.OnMessageHandler(UIMSG_SET_COLOR, WPARAM(uint64_t(in.Byte()) << 56 | in.Byte() << 16 | in.Byte()),
                                    0);
            break;
        case 6:
            ComboText(text);
            break;
        default:
            calendar.PageMonths(op & 0x10 ? 1 : -1);
            break;
        }
        CheckDate(calendar.GetDate());
        CheckDate(calendar.GetCurrentDate());
        TnStringShortA64 value;
        dateTime.GetControlValueText(value);
        FUZZ_CHECK(dateTime.GetMonth() >= 1 && dateTime.GetMonth() <= 12);
        FUZZ_CHECK(dateTime.GetDay() >= 1 && dateTime.GetDay() <= 31);
        FUZZ_CHECK(dateTime.GetHour() <= 23 && dateTime.GetMinute() <= 60 && dateTime.GetSecond() <= 60);
        FUZZ_CHECK(picker.GetColorValue() <= 0xFFFFFFu);
        FUZZ_CHECK(std::isfinite(picker.GetHue()) && picker.GetSaturation() >= 0 && picker.GetSaturation() <= 1 &&
                   picker.GetValue() >= 0 && picker.GetValue() <= 1);
        static const int kMaximum[6] = {255, 255, 255, 359, 100, 100};
        for (int i = 0; i < picker.GetEditControlCount(); ++i) {
            const int n = picker.GetEditControlValue(i);
            FUZZ_CHECK(n >= 0 && n <= kMaximum[i]);
        }
    }
    return 0;
}
