// Menus: CContainMenuUI is the content of a pop-up menu (its window is the platform layer's
// pop-up menu, whose manager it talks to by messages); CButtonMenuUI is one entry: a command, a
// checked command, a separator, or an item that opens a sub-menu. Each sub-menu knows the menu
// that opened it, so closing one closes the whole chain.
//
// A menu is named by its menu id: a key of the registry of live menus, never an address. A
// pop-up item stores its sub-menu's id, a sub-menu its owner's; an id that names no live menu
// (the menu was deleted, or a layout file gave a number) reaches nothing.
#pragma once

#include "uicontrol/CContainLayoutUI.h"

#include <cstdint>

namespace TNC {

class GImageIconInfo;

// Item flags.
constexpr unsigned MENU_ITEM_CHECKED = 0x8;
constexpr unsigned MENU_ITEM_POPUP = 0x10;
constexpr unsigned MENU_ITEM_SEPARATOR = 0x800;
// Placement flags: x is the left edge (else the right), y is the top edge (else the bottom).
constexpr unsigned MENU_PLACE_LEFT = 0x8;
constexpr unsigned MENU_PLACE_TOP = 0x20;

class CContainMenuUI : public CContainLayoutUI {
    UI_DECLARE_RUNTIME_CLASS(CContainMenuUI)

public:
    // Joins the registry of live menus under a new id.
    CContainMenuUI();
    // Leaves the registry: its id reaches nothing from now on.
    ~CContainMenuUI() override;

    // The key of this menu in the registry (never 0, never reused).
    uint64_t GetMenuID() const { return m_menuId; }
    // The live menu of that id, or null. UI thread.
    static CContainMenuUI* FromMenuID(uint64_t id);

    // Loads the items of a layout file into this menu's box (through the XML UI builder).
    void LoadUI(const char* file);
    void SetSelfCloseOnKillFocus(bool close) { m_selfClose = close ? 1 : 0; }
    int IsSelfCloseOnKillFocus() const { return m_selfClose; }
    // Asks the manager to place the menu's window: UIMSG_POPUP_TRACK with the flags and the
    // packed point; 1.
    int TrackDropPop(unsigned flags, int x, int y);
    // The menu that opened this one, or null.
    CContainMenuUI* GetOwnerMenu() const { return FromMenuID(m_ownerMenu); }
    POINT GetPopupPoint() const { return m_popupPoint; }
    unsigned GetPlaceFlags() const { return m_placeFlags; }

    // "selfclose", "size"; the rest to the container with layout.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnControlSize() override;
    // With self-close, a release outside the menu hides its window.
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    // Placement at a screen point (UIMSG_POPUP_TRACK sent to the menu).
    void place(unsigned flags, LPARAM point);

    uint64_t m_menuId = 0;
    uint64_t m_ownerMenu = 0;  // menu id
    int m_selfClose = 1;
    POINT m_popupPoint{0, 0};
    unsigned m_placeFlags = MENU_PLACE_LEFT;
};

class CButtonMenuUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CButtonMenuUI)

public:
    CButtonMenuUI();

    // Stores the flags, identifier, text and icon (borrowed). With MENU_ITEM_POPUP the menu of
    // that id becomes a sub-menu of the menu holding this item. 1.
    int MenuInfo(unsigned flags, uint64_t id, const char* text, GImageIconInfo* icon);
    // Toggles the checked bit and repaints; the flags as they were before.
    unsigned CheckMenuItem(unsigned unused = 0);
    uint64_t GetIdentifier() const { return m_identifier; }
    unsigned GetMenuFlags() const { return m_menuFlags; }
    int GetIconColumnWidth() const { return m_iconColumn; }
    // The sub-menu of a pop-up item, when it is alive.
    CContainMenuUI* GetSubMenu() const;

    // "style" "separator", "nID", "icon"; every name goes to the base control first.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnCtrlKillFocus() override {}
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnMouseLeave(WPARAM wparam, LPARAM lparam) override;
    // A command hides the whole menu chain and runs the item's action once.
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    void CloneAttribute(CControlUI* source) override;
    // A separator takes no hover; UIMSG_POPUP_CLOSED passes to the sub-menu.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    uint64_t m_identifier = 0;
    unsigned m_menuFlags = 0;
    int m_iconColumn = 30;
    GImageIconInfo* m_icon = nullptr;  // borrowed
};

}  // namespace TNC
