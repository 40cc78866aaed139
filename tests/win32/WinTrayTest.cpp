/*
 * Exercises the tray icon calls end to end for one recorded window. It adds an icon and checks
 * that a second add with the same window and id fails. It then changes only the tip, reads the
 * stored icons back, clicks the icon and checks that the callback reaches the window. Finally it
 * deletes the icon and checks that modifying, listing and clicking it all come up empty.
 */
#include "win32/WindowRecorder.h"

#include "win32/WinShellTest.h"

#include <cstring>

using WinTray = WindowRecorder;

TEST_F(WinTray, IconsAddedAndModifiedSendTheirCallbackOnClicks)
{
    HWND window = Make(0, 0, 10, 10);
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = 7;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_USER + 5;
    data.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    std::strcpy(data.szTip, "first");
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &data));  // already there

    // With only NIF_TIP set, the modify must leave the icon from the add in place, and the
    // read-back below checks exactly that.
    data.uFlags = NIF_TIP;
    std::memset(data.szTip, 'x', sizeof(data.szTip));  // no terminator: cut to 127 bytes
    ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &data));
    std::vector<Win32Test::TrayIcon> icons = Win32Test::ReadTrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].icon, LoadIconA(nullptr, IDI_APPLICATION));
    EXPECT_EQ(icons[0].tip.size(), 127u);

    Win32Test::PumpMessages();
    Log().clear();
    ASSERT_TRUE(Win32Test::ClickTrayIcon(window, 7, WM_LBUTTONUP));
    Win32Test::PumpMessages();
    const RecordedMessage* callback = Last(WM_USER + 5);
    ASSERT_NE(callback, nullptr);
    EXPECT_EQ(callback->window, window);
    EXPECT_EQ(callback->wParam, 7u);
    // The callback carries the icon id 7 in wParam and the mouse message that was clicked in
    // lParam.
    EXPECT_EQ(callback->lParam, WM_LBUTTONUP);

    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &data));
    EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &data));
    EXPECT_TRUE(Win32Test::ReadTrayIcons().empty());
    EXPECT_FALSE(Win32Test::ClickTrayIcon(window, 7, WM_LBUTTONUP));
}
