#include "platform/CPopupMenuEx.h"

#include "framework/UIMessage.h"
#include "platform/WindowHarness.h"
#include "uicontrol/ClickProbe.h"

#include <gtest/gtest.h>

using namespace TNC;

namespace {

struct Menu {
    CPopupMenuEx menu;
    explicit Menu(bool load = true)
    {
        menu.CreatePopupMenu();
        if (load)
            menu.LoadMenuUI(TNC_TEST_DATA_DIR "/layouts/menus/popup.xml");
    }
    HWND Hwnd() { return menu.Window().GetHWND(); }
    bool Shown() { return IsWindowVisible(Hwnd()) != 0; }
    RECT Rect()
    {
        RECT r{};
        GetWindowRect(Hwnd(), &r);
        return r;
    }
    CButtonMenuUI* Item(const char* name)
    {
        return dynamic_cast<CButtonMenuUI*>(menu.GetPopMenuContainUI()->FindControlByName(name, 1));
    }
};

}  // namespace

TEST(CPopupMenuEx, TrackingNeedsTheWindowWhichIsMadeOnce)
{
    WindowHarness harness;
    CPopupMenuEx menu;
    EXPECT_EQ(menu.TrackDropPop(0, 100, 100), 0);
    EXPECT_EQ(menu.Window().GetHWND(), nullptr);
    EXPECT_EQ(menu.CreatePopupMenu(), 1);
    EXPECT_EQ(menu.CreatePopupMenu(), 0);
    char title[64] = {};
    GetWindowTextA(menu.Window().GetHWND(), title, sizeof title);
    EXPECT_STREQ(title, kPopupMenuTitle);
}

TEST(CPopupMenuEx, LoadMenuUIReadsALayoutFileAndTheCornerRulePlacesTheWindow)
{
    struct Case {
        unsigned flags;
        LONG left, top;
    };
    const Case cases[] = {{0, 400 - 160, 300 - 84}, {0x28, 400, 300}, {0x8, 400, 300 - 84}, {0x20, 400 - 160, 300}};
    WindowHarness harness;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Menu m;
        ASSERT_NE(m.Item("open"), nullptr);
        EXPECT_EQ(m.Item("open")->GetIdentifier(), 101u);
        EXPECT_EQ(m.menu.TrackDropPop(c.flags, 400, 300), 1);
        Win32Test::PumpMessages();
        EXPECT_TRUE(m.Shown());
        const RECT r = m.Rect();
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.right - r.left, 160);
        EXPECT_EQ(r.bottom - r.top, 84);
    }
}

TEST(CPopupMenuEx, AnOutsideLeftPressClosesARightOrInsidePressDoesNot)
{
    struct Case {
        unsigned buttons;
        POINT at;
        bool closes;
    };
    const Case cases[] = {
        {UI_MOUSE_LEFT, {500, 10}, true},
        {UI_MOUSE_LEFT, {-5, 10}, true},
        {UI_MOUSE_RIGHT, {500, 10}, false},
        {UI_MOUSE_LEFT | UI_MOUSE_RIGHT, {500, 10}, false},
        {UI_MOUSE_LEFT, {10, 10}, false},
    };
    WindowHarness harness;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        Menu m;
        m.menu.TrackDropPop(0x28, 300, 300);
        Win32Test::PumpMessages();
        m.menu.ManagerUI()->OnMessageHandler(UIMSG_BUTTONDOWN, UIMouseWParam(c.buttons, 0), UIPackPoint(c.at.x, c.at.y));
        EXPECT_EQ(m.Shown(), !c.closes);
    }
}

// The shown menu holds the mouse capture: a left press anywhere outside it closes it, on a
// window of the program (which does not get the press) or on none.
TEST(CPopupMenuEx, TheShownMenuTakesEveryPressAndALeftOneOutsideClosesIt)
{
    struct Case {
        const char* name;
        POINT at;
        int button;
        bool closes;
    };
    const Case cases[] = {
        {"on the program's window", {210, 210}, VK_LBUTTON, true},
        {"on no window", {1500, 900}, VK_LBUTTON, true},
        {"right button outside", {1500, 900}, VK_RBUTTON, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowHarness harness;
        auto* root = harness.AddRoot(new ColourControl(RGB(0, 200, 0)), RECT{0, 0, 100, 100});
        harness.Show(100, 100);
        Menu m;
        m.menu.TrackDropPop(0x28, 300, 300);
        Win32Test::PumpMessages();
        EXPECT_EQ(Win32Test::ReadInputState().capture, m.Hwnd());
        Win32Test::MouseClick(c.at.x, c.at.y, c.button);
        Win32Test::PumpMessages();
        EXPECT_EQ(m.Shown(), !c.closes);
        EXPECT_EQ(root->clicks, 0);
    }
}

TEST(CPopupMenuEx, FocusMovingToASubMenuKeepsBothAnywhereElseClosesTheMenu)
{
    WindowHarness harness;
    Menu top, sub;
    top.Item("more")->MenuInfo(MENU_ITEM_POPUP, sub.menu.GetMenuID(), "More", nullptr);
    top.menu.TrackDropPop(0x28, 300, 300);
    sub.menu.TrackDropPop(0x28, 460, 356);
    Win32Test::PumpMessages();
    top.menu.ManagerUI()->OnMessageHandler(UIMSG_KILLFOCUS, reinterpret_cast<WPARAM>(sub.Hwnd()), 0);
    EXPECT_TRUE(top.Shown());
    EXPECT_TRUE(sub.Shown());
    sub.menu.ManagerUI()->OnMessageHandler(UIMSG_KILLFOCUS, reinterpret_cast<WPARAM>(harness.Hwnd()), 0);
    EXPECT_FALSE(sub.Shown());
    EXPECT_FALSE(top.Shown()) << "the owner chain closes with it";
}

// Hovering "More" opens the sub-menu, which takes the capture; the top menu still hovers and
// clicks through it: a sibling item closes the sub-menu alone and takes the capture back. A
// clicked command, in either menu, acts once and closes both.
TEST(CPopupMenuEx, HoveringOpensTheSubMenuAndAClickedCommandClosesTheChainAndActsOnce)
{
    struct Case {
        const char* name;
        bool inSubMenu;  // else the top menu's "Open"
        POINT click;
    };
    const Case cases[] = {{"sub-menu", true, {458 + 40, 356 + 40}}, {"top menu", false, {300 + 80, 300 + 10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowHarness harness;
        Menu top, sub;
        top.Item("more")->MenuInfo(MENU_ITEM_POPUP, sub.menu.GetMenuID(), "More", nullptr);
        auto action = CountActions(c.inSubMenu ? *sub.Item("wrap") : *top.Item("open"));
        top.menu.TrackDropPop(0x28, 300, 300);
        Win32Test::PumpMessages();
        // Over "More" (the third row): the sub-menu opens at its right edge, top aligned.
        Win32Test::MouseMove(300 + 80, 300 + 70);
        Win32Test::PumpMessages();
        ASSERT_TRUE(sub.Shown());
        EXPECT_EQ(sub.Rect().left, 300 + 158);
        EXPECT_EQ(sub.Rect().top, 300 + 56);
        EXPECT_EQ(Win32Test::ReadInputState().capture, sub.Hwnd());
        // Over "Wrap lines" of the top menu: the sub-menu closes alone.
        Win32Test::MouseMove(300 + 80, 300 + 40);
        Win32Test::PumpMessages();
        EXPECT_FALSE(sub.Shown());
        EXPECT_TRUE(top.Shown());
        EXPECT_EQ(Win32Test::ReadInputState().capture, top.Hwnd());
        Win32Test::MouseMove(300 + 80, 300 + 70);
        Win32Test::PumpMessages();
        ASSERT_TRUE(sub.Shown());
        // Into the sub-menu: it stays.
        if (c.inSubMenu) {
            Win32Test::MouseMove(c.click.x, c.click.y);
            Win32Test::PumpMessages();
            EXPECT_TRUE(sub.Shown());
        }
        Win32Test::MouseClick(c.click.x, c.click.y, VK_LBUTTON);
        Win32Test::PumpMessages();
        EXPECT_EQ(action->runs, 1);
        EXPECT_FALSE(sub.Shown());
        EXPECT_FALSE(top.Shown());
    }
}

// A command chosen where the menu lay over a button: the menu goes, and a click at the same
// spot, without a move, reaches the button the pointer is now over (not the control that was
// hot before the menu opened).
TEST(CPopupMenuEx, AClickWhereACommandWasChosenReachesTheControlBelowWithoutAMove)
{
    WindowHarness harness;
    auto* root = harness.AddRoot(new ColourControl(RGB(0, 200, 0)), RECT{0, 0, 300, 200});
    auto* button = new ColourControl(RGB(0, 0, 200));
    button->Create(&harness.manager, "button", "", 0, RECT{100, 60, 260, 160}, root, 0);
    harness.Show(300, 200);
    Win32Test::MouseMove(200 + 20, 200 + 20);  // over the root alone
    Win32Test::PumpMessages();
    Menu m;
    auto command = CountActions(*m.Item("open"));
    m.menu.TrackDropPop(0x28, 300, 270);  // over the button
    Win32Test::PumpMessages();
    Win32Test::MouseClick(300 + 80, 270 + 10, VK_LBUTTON);  // "Open"
    Win32Test::PumpMessages();
    EXPECT_EQ(command->runs, 1);
    ASSERT_FALSE(m.Shown());

    Win32Test::MouseButton(VK_LBUTTON, true);
    Win32Test::MouseButton(VK_LBUTTON, false);
    Win32Test::PumpMessages();
    EXPECT_EQ(button->clicks, 1);
    EXPECT_EQ(root->clicks, 0);
}
