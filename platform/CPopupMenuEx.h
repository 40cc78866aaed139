// A ready-made context menu: one pop-up tool window, a UI manager made for menus and a menu
// container whose items come from a layout file. TrackDropPop shows it at a point; the shown
// menu holds the mouse capture, and a left press outside it (on any window, or none), or focus
// moving to a window that is not another menu, closes it. Sub-menus are further CPopupMenuEx
// objects linked through their menu ids (CButtonMenuUI::MenuInfo).
#pragma once

#include "framework/UIManager.h"
#include "platform/WindowPlatform.h"
#include "uicontrol/CContainMenuUI.h"

namespace TNC {

// The title every menu window carries: focus moving between two of them keeps both open.
constexpr const char* kPopupMenuTitle = "CPopupMenuExClass";

class UIPopupMenuManager : public UIManager {
public:
    UIPopupMenuManager();
    ~UIPopupMenuManager() override;

    CContainMenuUI& Menu() { return m_menu; }
    const CContainMenuUI& Menu() const { return m_menu; }
    void SetWindow(WindowPlatform* window) { m_window = window; }
    POINT GetTrackPoint() const { return m_trackPoint; }
    unsigned GetTrackFlags() const { return m_trackFlags; }

    // The menu's window requests (track, move, show), the outside press and the focus loss;
    // everything else to the UI manager.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    // The manager of the menu that opened this one, when it is a menu window's.
    static UIPopupMenuManager* OwnerManager(const CContainMenuUI* menu);
    bool isShown() const;
    void track(unsigned flags, LPARAM point);
    // Mouse input outside this menu over a shown owner menu goes to that menu; true when one
    // took it.
    bool passToOwner(UINT message, WPARAM wparam, LPARAM lparam);
    // The nearest shown owner menu takes the capture this menu gave up.
    void giveCaptureToOwner();
    // Hides the window, tells every control the pop-up closed and hides the owner chain.
    void closeMenu();

    POINT m_trackPoint{0, 0};
    unsigned m_trackFlags = MENU_PLACE_LEFT;
    CContainMenuUI m_menu;
    int m_showing = 0;
    WindowPlatform* m_window = nullptr;  // borrowed from the CPopupMenuEx
};

class CPopupMenuEx {
public:
    CPopupMenuEx();
    ~CPopupMenuEx();
    CPopupMenuEx(const CPopupMenuEx&) = delete;
    CPopupMenuEx& operator=(const CPopupMenuEx&) = delete;

    // Makes the window, its adapter and the menu container; 0 when already made, else 1.
    int CreatePopupMenu();
    // Loads the menu's items from a layout file (after CreatePopupMenu).
    void LoadMenuUI(const char* file);
    // 0 before CreatePopupMenu; else shows the menu at (x, y) (screen): flags 0x8 put x at its
    // left edge (else the right), 0x20 y at its top (else the bottom). A menu that would cross
    // the work area's edge moves inside it.
    int TrackDropPop(unsigned flags, int x, int y);
    uint64_t GetMenuID() const { return m_manager.Menu().GetMenuID(); }
    CContainMenuUI* GetPopMenuContainUI() { return &m_manager.Menu(); }
    UIManager* ManagerUI() { return &m_manager; }
    WindowPlatform& Window() { return m_window; }

private:
    WindowPlatform m_window;
    UIPopupMenuManager m_manager;
    int m_created = 0;
};

}  // namespace TNC
