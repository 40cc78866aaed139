#include "uicontrol/CCustomComboxUI.h"

#include "framework/PanelHooks.h"
#include "framework/UIMessage.h"

#include <algorithm>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CCustomComboxUI)

CCustomComboxUI::CCustomComboxUI()
{
    m_dropControlIsMember = true;
    m_dropContainer.SetExternalOwner(true);
}

// The container goes before the base's destructor runs: the window lets it go first.
CCustomComboxUI::~CCustomComboxUI() { ReleaseDropControl(); }

int CCustomComboxUI::LoadDropboxUIData(const char* text)
{
    return LoadLayoutTextWithBuilder(text, &m_dropContainer, nullptr);
}

int CCustomComboxUI::LoadDropboxUIFile(const char* path)
{
    if (!path || !m_dropContainer.GetManagerUI())
        return 0;
    return LoadLayoutFileWithBuilder(path, m_dropContainer.GetManagerUI(), &m_dropContainer,
                                     m_dropContainer.BoxLayoutMgr());
}

CControlUI* CCustomComboxUI::OnCreateDropUI(IManageHandler* manager)
{
    if (!m_dropContainer.Create(manager, "", "", 0, 0, 0, 10, 10, nullptr, 0))
        return nullptr;
    m_dropContainer.SetBkShowTiming(ShowModel_Always);
    return &m_dropContainer;
}

// Unscaled: at least 280 high, and as wide as the combo (7/8 of the height when it is narrower
// than an eighth of it), plus 100.
int CCustomComboxUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_DROP_QUERYSIZE) {
        if (SIZE* size = reinterpret_cast<SIZE*>(lparam)) {
            const int h = std::max(m_dropHeight, 280);
            const int w = Width() < h / 8 ? 7 * (h / 8) : Width();
            size->cx = w + 100;
            size->cy = h + 20;
        }
        return 1;
    }
    return CComboBaseUI::OnMessageHandler(message, wparam, lparam);
}

}  // namespace TNC
