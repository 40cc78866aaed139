#include "platform/CPopupMenuEx.h"

#include "framework/FrameworkHooks.h"
#include "framework/UIMessage.h"
#include "platform/UtilsWindow.h"

#include <algorithm>

namespace TNC {

namespace {

// Owner chains are followed at most this far (a chain may loop back).
constexpr int kMaxOwnerSteps = 64;

bool IsMouseMessage(UINT message)
{
    return message == UIMSG_MOUSEMOVE || message == UIMSG_BUTTONDOWN || message == UIMSG_BUTTONUP ||
           message == UIMSG_BUTTONDBLCLK;
}

}  // namespace

// [SECTION] UIPopupMenuManager
//
// A shown menu holds the mouse capture, so a press anywhere outside it, on another window of
// the program, another program or the desktop, reaches it and closes it. A sub-menu takes the
// capture from its owner when it opens and gives it back when it closes; while it holds it,
// the pointer's input over an owner menu is passed to that menu, which so keeps its hover,
// its clicks and the closing of the sub-menu when another of its items is hovered.

UIPopupMenuManager::UIPopupMenuManager()
{
    // A member: the control registry only unlinks it.
    m_menu.SetExternalOwner(true);
}

UIPopupMenuManager::~UIPopupMenuManager()
{
    // The menu is a member and goes before the base: it is told now, while it still lives.
    DestoryManger();
}

void UIPopupMenuManager::track(unsigned flags, LPARAM point)
{
    const POINT at = UIUnpackPoint(point);
    m_trackPoint = at;
    m_trackFlags = flags;
    std::shared_ptr<IAdapterPlatform> adapter = GetAdapterPlatform();
    if (!adapter)
        return;
    // The items are measured where a layout pass put them: one runs first (the items may have
    // come from a layout file since the last one).
    m_menu.ShowControl(true, true);
    UpdateLayout();
    SIZE size = m_menu.GetChildMaxViewSize();
    RECT client{0, 0, 0, 0};
    adapter->GetClientRect(&client);
    if (size.cx < 1)
        size.cx = client.right - client.left;
    if (size.cy < 1)
        size.cy = client.bottom - client.top;
    int left = (flags & MENU_PLACE_LEFT) ? at.x : at.x - size.cx;
    int top = (flags & MENU_PLACE_TOP) ? at.y : at.y - size.cy;
    // A menu that would cross the work area's edge moves inside it; one that fits stays put.
    RECT work{0, 0, 0, 0};
    adapter->OnPlatformHandler(UIMSG_GET_WORKAREA, reinterpret_cast<WPARAM>(&work), 0);
    if (work.right > work.left && work.bottom > work.top) {
        left = std::max<int>(work.left, std::min<int>(left, work.right - size.cx));
        top = std::max<int>(work.top, std::min<int>(top, work.bottom - size.cy));
    }
    adapter->EnableWindow(1);
    adapter->MoveWindow(left, top, size.cx, size.cy, 0);
    m_menu.ShowControl(true, true);
    UpdateLayout();
    adapter->ShowWindow(SW_SHOW);
    adapter->InvalidateRect(nullptr, 0);
    adapter->OnPlatformHandler(UIMSG_SETCAPTURE, 0, 0);
}

UIPopupMenuManager* UIPopupMenuManager::OwnerManager(const CContainMenuUI* menu)
{
    CContainMenuUI* owner = menu->GetOwnerMenu();
    return owner ? dynamic_cast<UIPopupMenuManager*>(owner->GetManagerUI()) : nullptr;
}

bool UIPopupMenuManager::isShown() const
{
    std::shared_ptr<IAdapterPlatform> adapter = GetAdapterPlatform();
    return adapter && adapter->IsWindowVisible();
}

bool UIPopupMenuManager::passToOwner(UINT message, WPARAM wparam, LPARAM lparam)
{
    std::shared_ptr<IAdapterPlatform> adapter = GetAdapterPlatform();
    if (!adapter)
        return false;
    POINT screen = UIUnpackPoint(lparam);
    adapter->ClientPointToScreen(&screen);
    int steps = 0;
    for (UIPopupMenuManager* owner = OwnerManager(&m_menu); owner && steps < kMaxOwnerSteps;
         owner = OwnerManager(&owner->m_menu), ++steps) {
        std::shared_ptr<IAdapterPlatform> ownerAdapter = owner->GetAdapterPlatform();
        if (!ownerAdapter || !ownerAdapter->IsWindowVisible())
            continue;
        POINT at = screen;
        ownerAdapter->ScreenPointToClient(&at);
        RECT client{0, 0, 0, 0};
        ownerAdapter->GetClientRect(&client);
        if (UtilsWindow::OutsideRect(client, at))
            continue;
        // As the owner's window would have handled it: its manager first, then the hot chain.
        const LPARAM point = UIPackPoint(at.x, at.y);
        owner->OnMessageHandler(message, wparam, point);
        owner->ToHotHandler(message, wparam, point);
        return true;
    }
    return false;
}

void UIPopupMenuManager::giveCaptureToOwner()
{
    int steps = 0;
    for (UIPopupMenuManager* owner = OwnerManager(&m_menu); owner && steps < kMaxOwnerSteps;
         owner = OwnerManager(&owner->m_menu), ++steps)
        if (owner->isShown()) {
            if (std::shared_ptr<IAdapterPlatform> adapter = owner->GetAdapterPlatform())
                adapter->OnPlatformHandler(UIMSG_SETCAPTURE, 0, 0);
            return;
        }
}

void UIPopupMenuManager::closeMenu()
{
    if (std::shared_ptr<IAdapterPlatform> adapter = GetAdapterPlatform())
        adapter->ShowWindow(SW_HIDE);
    UIManager::OnMessageHandler(UIMSG_POPUP_CLOSED, 0, 0);
    m_menu.OnMessageHandler(UIMSG_MENU_SHOWCHAIN, 0, 0);
}

int UIPopupMenuManager::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Mouse input outside the client area goes to the owner menu under the pointer; what no
    // menu takes is outside every menu.
    bool outside = false;
    if (IsMouseMessage(message)) {
        RECT client{0, 0, 0, 0};
        if (std::shared_ptr<IAdapterPlatform> adapter = GetAdapterPlatform())
            adapter->GetClientRect(&client);
        outside = UtilsWindow::OutsideRect(client, UIUnpackPoint(lparam)) && !passToOwner(message, wparam, lparam);
    }
    switch (message) {
    case UIMSG_POPUP_TRACK:
        track(unsigned(wparam), lparam);
        return 1;
    case UIMSG_MENU_TRACKSUB:
        track(unsigned(wparam), lparam);
        break;
    case UIMSG_POPUP_MOVE:
        if (const RECT* rect = reinterpret_cast<const RECT*>(lparam))
            if (std::shared_ptr<IAdapterPlatform> adapter = GetAdapterPlatform())
                adapter->MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, 0);
        break;
    case UIMSG_BUTTONDOWN:
        if ((wparam & 0xFFFF) == UI_MOUSE_LEFT && outside)
            closeMenu();
        break;
    case UIMSG_POPUP_SHOW:
        // A sub-menu chain that leads back here is not followed a second time.
        if (!m_showing) {
            m_showing = 1;
            if (std::shared_ptr<IAdapterPlatform> adapter = GetAdapterPlatform()) {
                const bool captured = m_window && GetCapture() == m_window->GetHWND();
                adapter->ShowWindow(wparam ? SW_SHOW : SW_HIDE);
                if (!wparam) {
                    UIManager::OnMessageHandler(UIMSG_POPUP_CLOSED, 0, 0);
                    if (captured)
                        giveCaptureToOwner();
                }
            }
            m_showing = 0;
        }
        break;
    case UIMSG_KILLFOCUS: {
        if (m_showing)
            return 0;
        std::shared_ptr<IAdapterPlatform> adapter = GetAdapterPlatform();
        if (adapter &&
            adapter->OnPlatformHandler(UIMSG_COMPARE_TITLE, wparam, reinterpret_cast<LPARAM>(kPopupMenuTitle)) == 0)
            break;  // focus went to another menu (a sub-menu): both stay
        if (adapter)
            adapter->SendMessageA(UIMSG_MOUSELEAVE, 0, 0);
        closeMenu();
        return 1;
    }
    default:
        break;
    }
    return UIManager::OnMessageHandler(message, wparam, lparam);
}

// [SECTION] CPopupMenuEx

CPopupMenuEx::CPopupMenuEx() = default;

CPopupMenuEx::~CPopupMenuEx() = default;

int CPopupMenuEx::CreatePopupMenu()
{
    if (m_created)
        return 0;
    m_window.CreatePlatform(nullptr, kPopupMenuTitle, WIDGET_FRAME_POP | WIDGET_TOOL, RECT{0, 0, 0, 0});
    m_manager.SetWindow(&m_window);
    m_manager.InitPlatformAdapter(m_window.CreateAapter(&m_manager, 1));
    CContainMenuUI& menu = m_manager.Menu();
    menu.Create(&m_manager, "menu", "", 0, RECT{0, 0, 0, 0}, nullptr, 0);
    menu.SetLauoutInfo(m_manager.LayoutBox(), 0, 0, SizeMode_Fill, SizeMode_Fill);
    m_created = 1;
    return 1;
}

void CPopupMenuEx::LoadMenuUI(const char* file)
{
    CContainMenuUI& menu = m_manager.Menu();
    LoadLayoutFileWithBuilder(file, &m_manager, &menu, menu.BoxLayoutMgr());
}

int CPopupMenuEx::TrackDropPop(unsigned flags, int x, int y)
{
    if (!m_created)
        return 0;
    return m_manager.OnMessageHandler(UIMSG_POPUP_TRACK, WPARAM(flags),
                                      LPARAM((uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF)));
}

}  // namespace TNC
