/*
 * Checks pop-up menus built from a CContainMenuUI that holds CButtonMenuUI items. Each menu gets
 * its own MenuManager, which stands for its window: it converts points by a screen origin, answers
 * the work-area query, records the messages sent to it and keeps posted ones apart. That lets the
 * tests check what a menu asked of its window. Menus find each other by numeric menu id. Linking a
 * pop-up item with MenuInfo sets the item's sub-menu and the sub-menu's owner, and tracking,
 * showing and hiding then travel between the managers of the linked menus.
 */
#include "uicontrol/CContainMenuUI.h"

#include "framework/UIMessage.h"
#include "uicontrol/ClickProbe.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TNC;

namespace {

// The manager of one menu's window: its client area starts at origin on the screen, the work
// area is given, and what the menu posts is kept.
struct MenuManager : RecordingManager {
    POINT origin{0, 0};
    RECT work{0, 0, 0, 0};
    std::vector<Message> posted;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        // The work area goes back through the RECT pointer in WPARAM. The placement cases show
        // that the zero rectangle left in place causes no clamping.
        if (message == UIMSG_GET_WORKAREA && wparam)
            *reinterpret_cast<RECT*>(wparam) = work;
        return RecordingManager::OnMessageHandler(message, wparam, lparam);
    }
    int PostMsg(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        // Posted messages are only kept, not handled, and the call returns 1.
        posted.push_back(Message{message, wparam, lparam});
        return 1;
    }
    // Client and screen points differ by the origin alone; e.g. client (98, 30) of a window at
    // (100, 100) is screen (198, 130).
    void ClientPointToScreen(POINT* p) override { p->x += origin.x, p->y += origin.y; }
    void ScreenPointToClient(POINT* p) override { p->x -= origin.x, p->y -= origin.y; }
    // Filters the recorded messages down to one message number, keeping their order.
    std::vector<Message> Of(UINT number) const
    {
        std::vector<Message> found;
        for (const Message& m : messages)
            if (m.message == number)
                found.push_back(m);
        return found;
    }
};

// A menu of 100 x 60 with one item of each kind: a command at the top (0-20), a separator
// (20-30) and a pop-up item (30-50).
struct Menu {
    MenuManager manager;
    CContainMenuUI* menu = new CContainMenuUI;
    CButtonMenuUI* command = new CButtonMenuUI;
    CButtonMenuUI* separator = new CButtonMenuUI;
    CButtonMenuUI* popup = new CButtonMenuUI;
    explicit Menu(POINT origin = POINT{0, 0})
    {
        manager.origin = origin;
        menu->Create(&manager, "menu", "", 0, RECT{0, 0, 100, 60}, nullptr, 0);
        command->Create(&manager, "command", "Open", 0, RECT{0, 0, 100, 20}, menu, 0);
        separator->Create(&manager, "separator", "", 0, RECT{0, 20, 100, 30}, menu, 0);
        popup->Create(&manager, "popup", "More", 0, RECT{0, 30, 100, 50}, menu, 0);
        // Setting the separator style after creation turns that item into a separator.
        separator->ShellAttribute("style", "separator");
        // The command gets identifier 101 and no item flags.
        command->MenuInfo(0, 101, "Open", nullptr);
        // Setup messages are dropped, so each test sees only its own.
        manager.messages.clear();
    }
    // The controls go with the manager they point to.
    ~Menu()
    {
        // The destructor body runs before the manager member is destroyed, and the items go before
        // the menu holding them.
        for (CControlUI* c : {static_cast<CControlUI*>(command), static_cast<CControlUI*>(separator),
                              static_cast<CControlUI*>(popup), static_cast<CControlUI*>(menu)})
            delete c;
    }
};

// Packs a screen point with y in the high 16 bits and x in the low 16; e.g. (300, 200) gives 200 *
// 65536 + 300 = 13107500.
LPARAM Screen(int x, int y) { return LPARAM((uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF)); }

}  // namespace

TEST(CContainMenuUI, PlacementFollowsTheCornerRuleAndStaysInsideTheWorkArea)
{
    struct Case {
        unsigned flags;
        POINT at;
        RECT work;
        RECT placed;
    };
    // The menu is 100 x 60. With flags 0 at (300, 200) it ends at the point, spanning 200..300 by
    // 140..200. In an 800 x 600 area, flags 40 at (750, 580) would reach 850 and 640, so the menu
    // shifts left 50 and up 40 to 700..800 by 540..600. Flags 0 at (50, 30) would start at (-50,
    // -30), so the menu shifts to (0, 0).
    const Case cases[] = {
        {0, {300, 200}, {0, 0, 0, 0}, {200, 140, 300, 200}},        // bottom-right corner at the point
        {40, {300, 200}, {0, 0, 0, 0}, {300, 200, 400, 260}},       // top-left corner
        {8, {300, 200}, {0, 0, 0, 0}, {300, 140, 400, 200}},        // left edge, bottom
        {40, {300, 200}, {0, 0, 800, 600}, {300, 200, 400, 260}},   // fits: exactly there
        {40, {750, 580}, {0, 0, 800, 600}, {700, 540, 800, 600}},   // moved inside
        {0, {50, 30}, {0, 0, 800, 600}, {0, 0, 100, 60}},           // moved inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        RegistryScope registry;
        Menu m;
        m.manager.work = c.work;
        EXPECT_EQ(m.menu->OnMessageHandler(UIMSG_POPUP_TRACK, c.flags, Screen(c.at.x, c.at.y)), 1);
        const RECT r = m.menu->GetControlRect();
        EXPECT_EQ(r.left, c.placed.left);
        EXPECT_EQ(r.top, c.placed.top);
        EXPECT_EQ(r.right, c.placed.right);
        EXPECT_EQ(r.bottom, c.placed.bottom);
        // The flags are kept exactly as given.
        EXPECT_EQ(m.menu->GetPlaceFlags(), c.flags);
        EXPECT_TRUE(m.menu->IsVisible());
        // The window is shown, then moved to the same rectangle.
        auto show = m.manager.Of(UIMSG_POPUP_SHOW);
        ASSERT_EQ(show.size(), 1u);
        EXPECT_EQ(show[0].wparam, 1u);
        auto move = m.manager.Of(UIMSG_POPUP_MOVE);
        ASSERT_EQ(move.size(), 1u);
    }
}

TEST(CContainMenuUI, ASeparatorNeitherHighlightsNorActs)
{
    RegistryScope registry;
    Menu m;
    auto action = CountActions(*m.separator);
    // The separator spans rows 20..30, so (50, 25) is inside it.
    m.separator->OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(50, 25));
    EXPECT_FALSE(m.separator->IsHasControlFlags(HotState));
    PressLeft(*m.separator, 50, 25);
    ReleaseLeft(*m.separator, 50, 25);
    // No action runs and the menu is not hidden, unlike a command release.
    EXPECT_EQ(action->runs, 0);
    EXPECT_TRUE(m.menu->IsVisible());
    // A command item does take the hover.
    m.command->OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(50, 10));
    EXPECT_TRUE(m.command->IsHasControlFlags(HotState));
}

TEST(CContainMenuUI, CheckMenuItemTogglesAndSeparatorStyleClearsTheCheck)
{
    RegistryScope registry;
    Menu m;
    // CheckMenuItem toggles the checked flag and returns the flags as they were before the call:
    // first 0, then CHECKED.
    EXPECT_EQ(m.command->CheckMenuItem(), 0u);
    EXPECT_EQ(m.command->GetMenuFlags(), MENU_ITEM_CHECKED);
    EXPECT_EQ(m.command->CheckMenuItem(), MENU_ITEM_CHECKED);
    EXPECT_EQ(m.command->GetMenuFlags(), 0u);
    m.command->CheckMenuItem();
    // The item was checked again just before, so the exact SEPARATOR result shows that the style
    // change drops the check.
    m.command->ShellAttribute("style", "separator");
    EXPECT_EQ(m.command->GetMenuFlags(), MENU_ITEM_SEPARATOR);
}

TEST(CContainMenuUI, HoveringAPopupItemOpensItsSubMenuToTheRightAndLeavingIntoItKeepsIt)
{
    RegistryScope registry;
    Menu top(POINT{100, 100});
    Menu sub(POINT{300, 100});
    // Linking by id sets both ends: the sub-menu's owner and the item's sub-menu.
    top.popup->MenuInfo(MENU_ITEM_POPUP, sub.menu->GetMenuID(), "More", nullptr);
    EXPECT_EQ(sub.menu->GetOwnerMenu(), top.menu);
    EXPECT_EQ(top.popup->GetSubMenu(), sub.menu);

    // Hovering the pop-up item (rows 30..50) sends a track request to the sub-menu's manager. The
    // point is the item's right edge less 2 and its top, converted to the screen through the top
    // window's origin: (100 + 98, 100 + 30).
    top.popup->OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(50, 40));
    auto track = sub.manager.Of(UIMSG_POPUP_TRACK);
    ASSERT_EQ(track.size(), 1u);
    EXPECT_EQ(track[0].wparam, MENU_PLACE_LEFT | MENU_PLACE_TOP);
    EXPECT_EQ(track[0].lparam, Screen(100 + 98, 100 + 30)) << "right - 2, top, on the screen";

    // The sub-menu's window shows its menu at its client origin.
    sub.menu->ShowControl(true, true);
    sub.manager.messages.clear();
    // Leaving the item at screen (310, 110): inside the sub-menu, which stays open.
    top.popup->OnMessageHandler(UIMSG_MOUSELEAVE, 0, UIPackPoint(210, 10));
    EXPECT_TRUE(sub.manager.Of(UIMSG_POPUP_SHOW).empty());
    EXPECT_TRUE(sub.menu->IsVisible());
    // Leaving elsewhere hides it.
    top.popup->OnMessageHandler(UIMSG_MOUSELEAVE, 0, UIPackPoint(50, 200));
    auto hide = sub.manager.Of(UIMSG_POPUP_SHOW);
    ASSERT_EQ(hide.size(), 1u);
    EXPECT_EQ(hide[0].wparam, 0u);
    EXPECT_FALSE(sub.menu->IsVisible());
}

TEST(CContainMenuUI, ACommandReleaseHidesTheWholeChainAndRunsOneAction)
{
    RegistryScope registry;
    Menu top;
    Menu sub;
    top.popup->MenuInfo(MENU_ITEM_POPUP, sub.menu->GetMenuID(), "More", nullptr);
    auto action = CountActions(*sub.command);
    auto popupAction = CountActions(*top.popup);
    // A left press and release on the sub-menu's command at (10, 10), inside its rows 0..20.
    sub.command->OnMessageHandler(UIMSG_BUTTONDOWN, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPackPoint(10, 10));
    sub.command->OnMessageHandler(UIMSG_BUTTONUP, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPackPoint(10, 10));
    // The command's action runs once. Each menu up the owner chain is hidden, and each hide ends
    // with a show message of 0 to that menu's own manager.
    EXPECT_EQ(action->runs, 1);
    EXPECT_FALSE(sub.menu->IsVisible());
    EXPECT_FALSE(top.menu->IsVisible());
    ASSERT_FALSE(sub.manager.Of(UIMSG_POPUP_SHOW).empty());
    EXPECT_EQ(sub.manager.Of(UIMSG_POPUP_SHOW).back().wparam, 0u);
    ASSERT_FALSE(top.manager.Of(UIMSG_POPUP_SHOW).empty());
    EXPECT_EQ(top.manager.Of(UIMSG_POPUP_SHOW).back().wparam, 0u);
    // A pop-up item's release does nothing.
    top.popup->OnMessageHandler(UIMSG_BUTTONUP, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPackPoint(10, 40));
    EXPECT_EQ(popupAction->runs, 0);
}

TEST(CContainMenuUI, SelfCloseDecidesWhetherAnOutsideReleaseHidesTheWindow)
{
    // Only the values starting with t or T close here; "yes" does not.
    for (const char* value : {"true", "TRUE", "false", "yes"}) {
        SCOPED_TRACE(value);
        RegistryScope registry;
        Menu m;
        m.menu->ShellAttribute("selfclose", value);
        const bool closes = value[0] == 't' || value[0] == 'T';
        m.menu->OnLButtonUp(0, UIPackPoint(50, 30));  // inside: never
        m.menu->OnLButtonUp(0, UIPackPoint(500, 300));
        // The release at (500, 300), outside the 100 x 60 menu, posts a window hide instead of
        // sending it.
        ASSERT_EQ(m.manager.posted.size(), closes ? 1u : 0u);
        if (closes) {
            EXPECT_EQ(m.manager.posted[0].message, UIMSG_WINDOW_SHOW);
            EXPECT_EQ(m.manager.posted[0].wparam, 0u);
        }
    }
}

TEST(CContainMenuUI, MenuIdsOfNoLiveMenuReachNothing)
{
    RegistryScope registry;
    Menu top;
    uint64_t gone = 0;
    {
        auto* sub = new CContainMenuUI;
        gone = sub->GetMenuID();
        // FromMenuID maps an id back to the live menu that holds it.
        EXPECT_EQ(CContainMenuUI::FromMenuID(gone), sub);
        delete sub;
    }
    EXPECT_EQ(CContainMenuUI::FromMenuID(gone), nullptr);
    auto* later = new CContainMenuUI;
    EXPECT_NE(later->GetMenuID(), gone) << "ids are never given twice";
    delete later;
    // An id of a deleted menu, a number from a layout file and 0 link nothing and send nothing.
    for (uint64_t id : {gone, uint64_t(99999), uint64_t(0)}) {
        // A dead id, 99999 and 0 all leave the item without a sub-menu, so the hover and closed
        // messages that follow must reach nothing.
        top.popup->MenuInfo(MENU_ITEM_POPUP, id, "More", nullptr);
        EXPECT_EQ(top.popup->GetSubMenu(), nullptr);
        top.popup->OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(50, 40));
        top.popup->OnMessageHandler(UIMSG_POPUP_CLOSED, 1, 0);
    }
    // A menu never becomes its own owner, and owner loops end.
    top.menu->OnMessageHandler(UIMSG_MENU_SETSUB, WPARAM(top.menu->GetMenuID()), 0);
    EXPECT_EQ(top.menu->GetOwnerMenu(), nullptr);
    Menu other;
    // top and other now name each other as sub-menus, a loop. Walking the chain still returns 1
    // rather than running on.
    top.menu->OnMessageHandler(UIMSG_MENU_SETSUB, WPARAM(other.menu->GetMenuID()), 0);
    other.menu->OnMessageHandler(UIMSG_MENU_SETSUB, WPARAM(top.menu->GetMenuID()), 0);
    EXPECT_EQ(top.menu->OnMessageHandler(UIMSG_MENU_SHOWCHAIN, 0, 0), 1);
    // Losing focus hides the menu.
    top.menu->OnMessageHandler(UIMSG_CTRL_KILLFOCUS, 0, 0);
    EXPECT_FALSE(top.menu->IsVisible());
}

TEST(CContainMenuUI, LoadUIReadsItemsFromALayoutFile)
{
    MenuManager manager;
    RegistryScope registry;
    auto* menu = new CContainMenuUI;
    menu->Create(&manager, "menu", "", 0, RECT{0, 0, 160, 93}, nullptr, 0);
    // Items are read from the layout file under the test data folder and then found by name
    // through GCManager for this manager.
    menu->LoadUI(TNC_TEST_DATA_DIR "/layouts/menus/menu.xml");
    auto* open = dynamic_cast<CButtonMenuUI*>(GCManager()->FindControl("open", &manager));
    auto* line = dynamic_cast<CButtonMenuUI*>(GCManager()->FindControl("line", &manager));
    auto* more = dynamic_cast<CButtonMenuUI*>(GCManager()->FindControl("more", &manager));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(GCManager()->FindControl("items", &manager)->GetParent(), menu);
    EXPECT_EQ(open->GetIdentifier(), 101u);
    EXPECT_EQ(line->GetMenuFlags(), MENU_ITEM_SEPARATOR);
    // The file's pop-up item names id 99999, which no live menu holds, so it stays without a
    // sub-menu.
    EXPECT_EQ(more->GetIdentifier(), 99999u);
    EXPECT_EQ(more->GetSubMenu(), nullptr);
    // Laying the menu out at 160 x 93 puts open at the top and line at 56.
    menu->MoveControl(0, 0, 160, 93, 0);
    EXPECT_EQ(open->GetControlRect().top, 0);
    EXPECT_EQ(line->GetControlRect().top, 56);
}
