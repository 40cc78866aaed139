#include "platform/UIManagerPopDropdown.h"

#include "framework/PanelHooks.h"
#include "framework/UIMessage.h"
#include "platform/UtilsWindow.h"
#include "uicontrol/CControlUI.h"

#include <algorithm>

namespace TNC {

namespace {

// AnimateWindow flags: slide, activate, and the direction the panel unrolls.
constexpr DWORD kSlideActivate = 0x40000 | 0x20000;
constexpr DWORD kTopToBottom = 0x4;
constexpr DWORD kBottomToTop = 0x8;
constexpr DWORD kOpenMilliseconds = 200;

const bool kDropDownHookInstalled = (InstallDropDownManagerHook([]() -> std::shared_ptr<IManageHandler> {
                                         return std::make_shared<UIManagerPopDropdown>();
                                     }),
                                     true);

}  // namespace

UIManagerPopDropdown::UIManagerPopDropdown()
{
    m_window.CreatePlatform(nullptr, kDropDownTitle, WIDGET_FRAME_POP | WIDGET_TOOL | WIDGET_TOPMOST,
                            RECT{0, 0, 100, 100});
    // Not closable: closing the window only hides it.
    InitPlatformAdapter(m_window.CreateAapter(this, 0));
}

UIManagerPopDropdown::~UIManagerPopDropdown()
{
    // The panels still here are told now, while the window they were shown in still exists.
    DestoryManger();
}

void UIManagerPopDropdown::fitContent()
{
    std::shared_ptr<IAdapterPlatform> adapter = GetAdapterPlatform();
    if (!m_content || !adapter)
        return;
    RECT client{0, 0, 0, 0};
    adapter->GetClientRect(&client);
    m_content->MoveControl(client, 0);
    m_content->Refresh(0);
}

void UIManagerPopDropdown::setContent(CControlUI* content)
{
    if (m_content && m_content != content)
        m_content->ShowControl(false, false);
    m_content = content;
    if (m_content)
        m_content->ShowControl(true, true);
}

// Below the owner when it fits or there is more room below than above, else above it; left
// edges aligned unless the panel would cross the work area's right edge and more of it shows
// with the right edges aligned.
void UIManagerPopDropdown::place()
{
    std::shared_ptr<IAdapterPlatform> adapter = GetAdapterPlatform();
    IManageHandler* ownerManager = m_owner ? m_owner->GetManagerUI() : nullptr;
    if (!adapter || !ownerManager || !m_content)
        return;
    SIZE size{0, 0};
    m_owner->OnMessageHandler(UIMSG_DROP_QUERYSIZE, 0, reinterpret_cast<LPARAM>(&size));
    if (size.cx < 1 || size.cy < 1)
        return;
    RECT work{0, 0, 0, 0};
    adapter->OnPlatformHandler(UIMSG_GET_WORKAREA, reinterpret_cast<WPARAM>(&work), 0);
    // The owner's window origin on the screen: its client area, whatever frame the window has.
    POINT origin{0, 0};
    ownerManager->ClientPointToScreen(&origin);
    const RECT rc = m_owner->GetControlRect();

    int x = origin.x + rc.left;
    if (x + size.cx > work.right && origin.x + rc.right > work.right - x)
        x = origin.x + rc.right - size.cx;
    int y = origin.y + rc.bottom + 2;
    bool downward = true;
    if (y + size.cy > work.bottom && origin.y + rc.top - 2 > work.bottom - y) {
        y = origin.y + rc.top - 2 - size.cy;
        downward = false;
    }
    // Whatever the side, the panel stays inside the work area (its top-left corner first).
    if (work.right > work.left && work.bottom > work.top) {
        x = std::max<int>(work.left, std::min<int>(x, work.right - size.cx));
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - size.cy));
    }

    RECT now{0, 0, 0, 0};
    adapter->GetWindowRect(&now);
    if (now.left != x || now.top != y || now.right != x + size.cx || now.bottom != y + size.cy)
        adapter->MoveWindow(x, y, size.cx, size.cy, 0);
    fitContent();
    adapter->AnimateWindow(kOpenMilliseconds, kSlideActivate | (downward ? kTopToBottom : kBottomToTop));
    // The shown panel holds the mouse capture: a press outside it, wherever, reaches it.
    adapter->OnPlatformHandler(UIMSG_SETCAPTURE, 0, 0);
}

bool UIManagerPopDropdown::isShown() const
{
    std::shared_ptr<IAdapterPlatform> adapter = GetAdapterPlatform();
    return adapter && adapter->IsWindowVisible();
}

void UIManagerPopDropdown::hide()
{
    if (std::shared_ptr<IAdapterPlatform> adapter = GetAdapterPlatform())
        adapter->ShowWindow(SW_HIDE);
}

int UIManagerPopDropdown::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_KEYDOWN:
        // Enter and Escape close as a focus loss does, the first one too.
        if ((wparam == 13 || wparam == 27) && m_owner)
            m_owner->OnMessageHandler(UIMSG_DROP_LOSTFOCUS, 0, 0);
        return 1;
    case UIMSG_KILLFOCUS:
        if (m_firstFocusLoss)
            m_firstFocusLoss = 0;
        else if (m_owner)
            m_owner->OnMessageHandler(UIMSG_DROP_LOSTFOCUS, 0, 0);
        return 1;
    case UIMSG_SIZE:
        fitContent();
        break;
    case UIMSG_BUTTONDOWN: {
        // Any press outside the panel closes it as a focus loss does, the first one too.
        RECT client{0, 0, 0, 0};
        if (std::shared_ptr<IAdapterPlatform> adapter = GetAdapterPlatform())
            adapter->GetClientRect(&client);
        if (UtilsWindow::OutsideRect(client, UIUnpackPoint(lparam)) && m_owner && isShown())
            m_owner->OnMessageHandler(UIMSG_DROP_LOSTFOCUS, 0, 0);
        break;
    }
    case UIMSG_RELEASECAPTURE:
        // A panel control ending its own drag leaves the shown panel its capture.
        if (isShown())
            return 1;
        break;
    case UIMSG_DROP_SETOWNER:
        if (wparam) {
            m_owner = reinterpret_cast<CControlUI*>(wparam);
        } else if (lparam && reinterpret_cast<CControlUI*>(lparam) == m_owner) {
            hide();
            setContent(nullptr);
            m_owner = nullptr;
        }
        return 1;
    case UIMSG_DROP_SETCONTENT:
        setContent(reinterpret_cast<CControlUI*>(wparam));
        return 1;
    case UIMSG_DROP_CLOSECHECK:
        if (m_owner)
            m_owner->OnMessageHandler(message, wparam, lparam);
        return 1;
    case UIMSG_DROP_SHOW:
        if (wparam == 1)
            place();
        else
            hide();
        return 1;
    default:
        break;
    }
    return UIManager::OnMessageHandler(message, wparam, lparam);
}

}  // namespace TNC
