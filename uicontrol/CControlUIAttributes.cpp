// Text attributes and the user-settings node of the base control.
#include "uicontrol/CControlUI.h"

namespace TNC {

void CControlUI::ShellAttribute(const TnStringA&, const TnStringA&) {}

int CControlUI::ShellAttributeToChildControl(const TnStringA& childName, const TnStringA& name, const TnStringA& value)
{
    CControlUI* child = FindControlByName(childName.c_str(), 1);
    if (!child)
        return 0;
    child->ShellAttribute(name, value);
    return 1;
}

void CControlUI::OnParseItemData(XMLItemA*) {}
void CControlUI::OnSaveConfigSetting(XMLItemA*) {}
void CControlUI::OnLoadConfigSetting(XMLItemA*) {}
void CControlUI::SaveSettingConfig() {}
void CControlUI::SetShadowText(int, int, int, int, GColor) {}

}  // namespace TNC
