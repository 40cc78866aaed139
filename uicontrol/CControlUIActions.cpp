// Shortcuts, the tooltip, the pop-up tip and the actions of the base control.
#include "uicontrol/CControlUI.h"

#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"

namespace TNC {

// [SECTION] Shortcuts

void CControlUI::ParseShortCutText(const char*, unsigned& modifiers, unsigned& key)
{
    modifiers = 0;
    key = 0;
}

TnStringA CControlUI::ConvertShortCutCodeToText(unsigned, unsigned) { return TnStringA(); }
void CControlUI::SetShortCutCtrlCode(unsigned char) {}
void CControlUI::SetShortCut(int) {}
void CControlUI::EnableShortCut(bool) {}
int CControlUI::DoShortCut(unsigned char, unsigned char) { return 0; }

// [SECTION] Tooltip

void CControlUI::TipTrack(int x, int y, const char* text)
{
    UITooltipData data{x, y, text};
    NotifyManager(UIMSG_TOOLTIP, 1, AsLParam(&data));
}

void CControlUI::TipHide() { NotifyManager(UIMSG_TOOLTIP, 0, 0); }

// [SECTION] Pop-up tip

void CControlUI::SetPopTipUI(std::shared_ptr<CControlUI> tip, std::shared_ptr<PopControlInfo> placement)
{
    m_popTip = std::move(tip);
    m_popPlacement = std::move(placement);
    if (m_popTip) {
        // Its shared pointers delete it; the registry must not.
        m_popTip->SetExternalOwner(true);
        m_popTip->ShowControl(false, true);
    }
}

void CControlUI::PopTipUI(int) {}
int CControlUI::HitTestPopUI(POINT) { return 0; }

// [SECTION] Actions

void CControlUI::BindAction(std::shared_ptr<IActionNotify> action) { m_actions.AddAction(std::move(action)); }

void CControlUI::ClearAction() { m_actions.Clear(); }

void CControlUI::TriggerAction() {}

}  // namespace TNC
