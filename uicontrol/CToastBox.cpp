#include "uicontrol/CToastBox.h"

#include "framework/CControlGC.h"
#include "framework/FrameworkHooks.h"
#include "framework/IManageHandler.h"
#include "function/CLanguageTranslator.h"
#include "graphics/CResourceGraphics.h"
#include "uicontrol/CContainLayoutUI.h"
#include "uicontrol/CImageViewUI.h"
#include "uicontrol/CLabelUI.h"

#include <algorithm>
#include <string>
#include <vector>

namespace TNC {

namespace {

// The notice: a horizontal panel of a 48 x 48 icon and a bold text between 10-pixel spacers.
const char kToastLayout[] =
    "<UI>\t<Control Class='CContainLayoutUI' name='notice_msg_box' contain-layout='box-type:x' border-show='never' "
    "back-show='always' visible='false' "
    "back-colors='normal:rgb(94,106,128,200);light:rgb(94,106,128,200);select:rgb(94,106,128,200)' "
    "round-radius='rx:10;ry:10'>\t<spacer layout='10,fill'/>\t<Control Class='CImageViewUI' "
    "name='notice_msg_image' Layout='48,48' layout-align='vcenter' icon='msg-warn'/>\t<spacer "
    "layout='10,fill'/>\t<Control Class='CLabelUI' name='msgtext' Layout='adapt:30,fill' Font='font-bold-level2' "
    "text='xxxxxx' text-align='left,vcenter' text-colors='normal:#ECECEC;light:#ECECEC;select:#ECECEC'/>\t<spacer "
    "layout='10,fill'/>\t</Control>\t</UI>";

// The padding around the panel's measured content, each way.
constexpr int kPanelGrowth = 20;

}  // namespace

CToastBox::CToastBox() = default;

CToastBox::~CToastBox() { DeleteControls(); }

void CToastBox::DeleteControls()
{
    // The turn's ticks are handed to the manager with the view as owner: drop them while the
    // view still knows its manager (deleting the panel first detaches it).
    if (m_image)
        m_image->SetAnimDelayTime(0);
    delete m_panel;
    m_panel = nullptr;
    delete m_image;
    m_image = nullptr;
    delete m_label;
    m_label = nullptr;
}

void CToastBox::InitUI(IManageHandler* manager)
{
    CControlGC* registry = GCManager();
    if (!manager || !registry)
        return;
    // The panel is the one this build adds, whatever else shares its name.
    std::vector<CControlUI*> before, after;
    registry->FindControlVector(before, "notice_msg_box", manager);
    const std::string text(kToastLayout);
    LoadLayoutDocumentWithBuilder(text.c_str(), manager, nullptr, nullptr);
    registry->FindControlVector(after, "notice_msg_box", manager);
    for (CControlUI* control : after) {
        auto* panel = dynamic_cast<CContainLayoutUI*>(control);
        if (panel && std::find(before.begin(), before.end(), control) == before.end()) {
            m_panel = panel;
            break;
        }
    }
    if (!m_panel)
        return;
    m_panel->SetExternalOwner(true);
    m_image = dynamic_cast<CImageViewUI*>(m_panel->FindControlByName("notice_msg_image", 1));
    m_label = dynamic_cast<CLabelUI*>(m_panel->FindControlByName("msgtext", 1));
    if (m_image)
        m_image->SetExternalOwner(true);
    if (m_label)
        m_label->SetExternalOwner(true);
}

void CToastBox::PopupTextA(IManageHandler* manager, const char* icon, const char* text, int hideDelayMs, int refresh,
                           int animDelayMs, int animStepDegrees)
{
    if (!manager)
        return;
    // A manager that went away took the panel's tree apart (its children left it): build anew.
    if (m_panel && !m_panel->GetManagerUI())
        DeleteControls();
    if (!m_panel)
        InitUI(manager);
    if (!m_panel || !m_image || !m_label || !text)
        return;
    if (m_panel->GetManagerUI() != manager) {
        // What the old manager still holds for the panel and the icon is dropped first.
        m_image->SetAnimDelayTime(0);
        m_panel->UpdateHideDelayMs(0);
        // The whole tree moves: a child left under the old manager would lose its parent link
        // when that manager goes.
        std::vector<CControlUI*> tree{m_panel};
        m_panel->FindAllControl(tree, 1);
        for (CControlUI* control : tree)
            control->ChangeManager(manager);
    }
    CResourceGraphics* resources = ResourceGraphics();
    GImageIconInfo* image = resources && icon && *icon ? resources->GetSGImageIconInfo(TnStringA(icon)) : nullptr;
    m_image->SetAnimDelayTime(animDelayMs);
    m_image->SetAnimAngleStep(animStepDegrees);
    m_image->SetImage(image);
    m_image->SetRoateAngle(0);

    TnStringA shown(text);
    LangTranslateToTnString(shown, text, 1);
    m_label->SetControlText(shown, 0);

    m_panel->ShowControl(true, true);
    const int width = m_panel->LayoutAdaptWidth(0);
    const int height = m_panel->LayoutAdaptHeight(0);
    m_panel->MoveCenterByPercent(nullptr, 0.5f, 0.5f, width + kPanelGrowth, height + kPanelGrowth, 0);
    m_panel->ResetLayoutChilds(0);
    m_panel->Refresh(refresh);
    m_panel->UpdateHideDelayMs(hideDelayMs);
}

void CToastBox::PopupTextW(IManageHandler* manager, const WCHAR* icon, const WCHAR* text, int hideDelayMs, int refresh,
                           int animDelayMs, int animStepDegrees)
{
    if (!text) {
        PopupTextA(manager, nullptr, nullptr, hideDelayMs, refresh, animDelayMs, animStepDegrees);
        return;
    }
    const TnStringA iconText = icon ? TnStringA(icon, -1, CP_UTF8) : TnStringA();
    const TnStringA utf8(text, -1, CP_UTF8);
    PopupTextA(manager, iconText.c_str(), utf8.c_str(), hideDelayMs, refresh, animDelayMs, animStepDegrees);
}

}  // namespace TNC
