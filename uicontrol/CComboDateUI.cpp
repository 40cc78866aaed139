#include "uicontrol/CComboDateUI.h"

#include "framework/UIMessage.h"
#include "uicontrol/CDateUI.h"

#include <algorithm>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CComboDateUI)

CComboDateUI::CComboDateUI()
{
    // The date is only chosen from the calendar.
    ModifyTextFlags(EditReadOnly, 0);
}

CDateUI* CComboDateUI::GetDateUI() const { return dynamic_cast<CDateUI*>(m_dropControl); }

void CComboDateUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("value") == 0) {
        if (CDateUI* calendar = GetDateUI())
            calendar->ShellAttribute(name, value);
        return;
    }
    CComboBaseUI::ShellAttribute(name, value);
}

CControlUI* CComboDateUI::OnCreateDropUI(IManageHandler* manager)
{
    auto* calendar = new CDateUI();
    if (!calendar->Create(manager, "", "", 0, 0, 0, 10, 10, nullptr, 0)) {
        delete calendar;
        return nullptr;
    }
    calendar->SetItemHeight(25);
    calendar->SetTitleHeight(25);
    calendar->SetEventHandler(GetPanelEventHandler());
    return calendar;
}

// At least 280 points high and as wide as the combo, 7/8 of the height when the combo is
// narrower than an eighth of it; 20 points more for the title.
int CComboDateUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_DROP_QUERYSIZE) {
        if (SIZE* size = reinterpret_cast<SIZE*>(lparam)) {
            const double s = get_system_point_dpi_scale();
            const int c = int(std::max(m_dropHeight, 280) * s);
            size->cx = Width() < c / 8 ? (c / 8) * 7 : Width();
            size->cy = int(20 * s + c);
        }
        return 1;
    }
    return CComboBaseUI::OnMessageHandler(message, wparam, lparam);
}

}  // namespace TNC
