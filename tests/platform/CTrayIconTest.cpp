/*
 * Tests CTrayIcon against the recorded shell tray. An icon and tooltip set before CreateTrayIcon
 * are held and applied when the icon is added. Clicks on the icon reach the window as the callback
 * message, carrying the icon id and the mouse message. Hiding keeps the icon so a later show can
 * bring it back. Tooltips are cut to 127 bytes at a UTF-8 character boundary or loaded from a
 * string table. Icons() reads what the shell holds now, and the recorder's Log and Last give the
 * messages the window received.
 */
#include "platform/CTrayIcon.h"

#include "win32/WinShellTest.h"
#include "win32/WindowRecorder.h"

#include <string>

using TNC::CTrayIcon;

namespace {

const UINT kApplicationIcon = 32512;  // IDI_APPLICATION, a system icon the layer knows

// Each call takes a fresh snapshot, so checks made after a call see its effect.
std::vector<Win32Test::TrayIcon> Icons() { return Win32Test::ReadTrayIcons(); }

}  // namespace

using CTrayIconTest = WindowRecorder;

TEST_F(CTrayIconTest, StateSetBeforeCreationIsAppliedAndClicksReachTheWindow)
{
    HWND window = Make(0, 0, 10, 10);
    {
        CTrayIcon tray;
        HICON question = LoadIconA(nullptr, IDI_QUESTION);
        // Before creation these setters return false but still keep the value, as the checks after
        // CreateTrayIcon show.
        EXPECT_FALSE(tray.SetIcon(question));
        EXPECT_FALSE(tray.SetTooltipText("waiting"));
        EXPECT_TRUE(Icons().empty());  // nothing reached the shell

        tray.CreateTrayIcon(window, 9, nullptr, 0);  // 9 names no system icon: the one set stays
        ASSERT_TRUE(tray.Enabled());
        std::vector<Win32Test::TrayIcon> icons = Icons();
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0].icon, question);
        EXPECT_EQ(icons[0].tip, "waiting");
        // The default callback is an application message, not WM_COMMAND.
        EXPECT_EQ(icons[0].callbackMessage, CTrayIcon::kDefaultCallbackMessage);
        EXPECT_GE(icons[0].callbackMessage, static_cast<UINT>(WM_APP));

        Win32Test::PumpMessages();
        // The log is cleared so that Last can only find messages caused by the click below.
        Log().clear();
        ASSERT_TRUE(Win32Test::ClickTrayIcon(window, 9, WM_RBUTTONUP));
        Win32Test::PumpMessages();
        const RecordedMessage* callback = Last(CTrayIcon::kDefaultCallbackMessage);
        ASSERT_NE(callback, nullptr);
        // The wParam is the id given to CreateTrayIcon, and the lParam is the mouse message that
        // was clicked.
        EXPECT_EQ(callback->wParam, 9u);
        EXPECT_EQ(callback->lParam, WM_RBUTTONUP);
        EXPECT_EQ(Last(WM_COMMAND), nullptr);
    }
    EXPECT_TRUE(Icons().empty());  // the destructor removed it
}

TEST_F(CTrayIconTest, HidingTwiceThenShowingOnceBringsTheKeptIconBack)
{
    HWND window = Make(0, 0, 10, 10);
    CTrayIcon tray;
    // The id names a system icon, so that icon is loaded, and GetIcon returns the same handle as
    // LoadIconA.
    tray.CreateTrayIcon(window, kApplicationIcon, "tip", WM_USER + 40);
    HICON application = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_EQ(tray.GetIcon(), application);
    EXPECT_EQ(Icons()[0].callbackMessage, static_cast<UINT>(WM_USER + 40));
    tray.SetHideIcon();
    tray.SetHideIcon();
    EXPECT_FALSE(tray.IsVisible());
    // A hidden icon stays in the tray with no icon handle. The second hide changed nothing, so one
    // show restores it.
    EXPECT_EQ(Icons()[0].icon, nullptr);
    tray.SetShowIcon();
    EXPECT_TRUE(tray.IsVisible());
    EXPECT_EQ(Icons()[0].icon, application);

    // Deleting resets the callback message; a hiding set before creation is kept.
    tray.DeleteTrayIcon();
    // WM_USER + 40 falls back to the default message once the icon is deleted.
    EXPECT_EQ(tray.GetCallbackMessage(), CTrayIcon::kDefaultCallbackMessage);
    tray.SetHideIcon();
    tray.CreateTrayIcon(window, kApplicationIcon, nullptr, 0);
    EXPECT_EQ(Icons()[0].icon, nullptr);
    tray.SetShowIcon();
    EXPECT_EQ(Icons()[0].icon, application);
}

TEST_F(CTrayIconTest, LongTipsAreCutAtACharacterBoundary)
{
    HWND window = Make(0, 0, 10, 10);
    CTrayIcon tray;
    std::string tip(126, 'a');
    // The limit is 127 bytes, which would keep only the 0xC3 lead byte of the first é, so the cut
    // falls at 126.
    tip += "\xc3\xa9\xc3\xa9";  // 130 bytes: byte 127 would split the first character
    tray.CreateTrayIcon(window, kApplicationIcon, tip.c_str(), 0);
    EXPECT_EQ(Icons()[0].tip, std::string(126, 'a'));
    ASSERT_TRUE(tray.SetTooltipText(std::string(300, 'b').c_str()));
    EXPECT_EQ(Icons()[0].tip, std::string(127, 'b'));

    // A string-table tip; a missing string keeps the tip.
    const char16_t block[] = {5, u'f', u'r', u'o', u'm', u' ', 4, u'r', u'e', u's', u'!'};
    // String table block 101 holds ids 1600 to 1615, each string stored with its length in front.
    // So 1600 is "from " and 1601 is "res!". Id 1700 falls in a block that is not registered.
    ASSERT_TRUE(Win32Resource::Register(nullptr, MAKEINTRESOURCEA(101), RT_STRING, block, sizeof block));
    EXPECT_TRUE(tray.SetTooltipText(1601u));
    EXPECT_EQ(Icons()[0].tip, "res!");
    EXPECT_FALSE(tray.SetTooltipText(1700u));
    EXPECT_EQ(Icons()[0].tip, "res!");

    tray.RemoveIcon();
    // After RemoveIcon the setters return false again, as they did before creation.
    EXPECT_FALSE(tray.Enabled());
    EXPECT_TRUE(Icons().empty());
    EXPECT_FALSE(tray.SetTooltipText("late"));
}
