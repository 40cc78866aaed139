/*
 * Checks the monitor layout the library reports: the single default monitor, and a layout set with
 * Win32Test::SetMonitors. It tests the answers that MonitorFromPoint, GetMonitorInfoA,
 * GetDpiForMonitor, CreateDCA and GetDeviceCaps give for them. The fixture's TearDown puts back
 * the default layout, so a test that reconfigures monitors cannot carry its layout into the next.
 */
#include "win32/Win32.h"
#include "win32/WinMonitorTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class WinMonitor : public ::testing::Test {
protected:
    void TearDown() override { Win32Test::SetMonitors(nullptr, 0); }
};

}  // namespace

TEST_F(WinMonitor, DefaultIsOneFullHdMonitorAt96Dpi)
{
    HMONITOR monitor = MonitorFromPoint(POINT{100, 100}, MONITOR_DEFAULTTONULL);
    ASSERT_NE(monitor, nullptr);
    MONITORINFOEXA info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoA(monitor, &info));
    EXPECT_EQ(info.rcMonitor.right, 1920);
    EXPECT_EQ(info.rcMonitor.bottom, 1080);
    EXPECT_EQ(info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
    EXPECT_STREQ(info.szDevice, "\\\\.\\DISPLAY1");
    UINT x = 0, y = 0;
    ASSERT_EQ(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y), S_OK);
    EXPECT_EQ(x, 96u);
    EXPECT_EQ(y, 96u);

    HDC dc = CreateDCA(nullptr, info.szDevice, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    // The default monitor's physical size in millimetres, as HORZSIZE and VERTSIZE give it.
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 508);
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 286);
    EXPECT_TRUE(DeleteDC(dc));
    // A second delete of the same DC fails, and the deleted handle then answers 0.
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 0);
}

TEST_F(WinMonitor, ReconfiguredMonitorsAnswerEveryCall)
{
    // Each entry gives the monitor rect, the work area, the DPI and the size in millimetres; the
    // second monitor spans 2560 by 1440 pixels and starts 200 pixels above the first.
    const Win32Test::MonitorConfig monitors[] = {
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96, {508, 286}},
        {{1920, -200, 4480, 1240}, {}, 144, {597, 336}},
    };
    Win32Test::SetMonitors(monitors, 2);
    HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL);
    HMONITOR second = MonitorFromPoint(POINT{1920, -200}, MONITOR_DEFAULTTONULL);
    ASSERT_NE(primary, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(primary, second);
    // The primary's right edge at x 1920 is exclusive, so that point belongs to the second
    // monitor. The point {100, -5000} lies 5000 above the primary but 1820 to the side of and 4800
    // above the second, so the primary is nearer.
    struct Case {
        const char* name;
        POINT point;
        DWORD flags;
        HMONITOR expected;
    } cases[] = {
        {"right edge is outside", {1920, 10}, MONITOR_DEFAULTTONULL, second},
        {"nearest to the right", {9000, 0}, MONITOR_DEFAULTTONEAREST, second},
        {"nearest above the first", {100, -5000}, MONITOR_DEFAULTTONEAREST, primary},
        {"primary outside", {9000, 0}, MONITOR_DEFAULTTOPRIMARY, primary},
        {"null outside", {-1, 0}, MONITOR_DEFAULTTONULL, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MonitorFromPoint(c.point, c.flags), c.expected);
    }

    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoA(second, &info));
    EXPECT_EQ(info.dwFlags, 0u);
    EXPECT_EQ(info.rcWork.top, -200) << "an empty work area is the whole monitor";
    ASSERT_TRUE(GetMonitorInfoA(primary, &info));
    EXPECT_EQ(info.rcWork.bottom, 1040);
    // A zero cbSize is refused.
    info.cbSize = 0;
    EXPECT_FALSE(GetMonitorInfoA(primary, &info));

    UINT x = 0, y = 0;
    ASSERT_EQ(GetDpiForMonitor(second, MDT_EFFECTIVE_DPI, &x, &y), S_OK);
    EXPECT_EQ(x, 144u);
    // 597 mm is 23.5 inches, and 2560 / 23.5 is about 108.9, which rounds to 109.
    ASSERT_EQ(GetDpiForMonitor(second, MDT_RAW_DPI, &x, &y), S_OK);
    EXPECT_EQ(x, 109u);  // 2560 pixels over 597 mm
    EXPECT_EQ(y, 109u);  // 1440 pixels over 336 mm
    EXPECT_EQ(GetDpiForMonitor(nullptr, MDT_EFFECTIVE_DPI, &x, &y), E_INVALIDARG);
    EXPECT_EQ(GetDpiForMonitor(second, MDT_EFFECTIVE_DPI, nullptr, &y), E_INVALIDARG);

    // The display can be named through the first argument as well as the second.
    HDC dc = CreateDCA("\\\\.\\DISPLAY2", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 597);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 144);
    DeleteDC(dc);
    // Only two monitors exist, so a third device name gives no DC.
    EXPECT_EQ(CreateDCA(nullptr, "\\\\.\\DISPLAY3", nullptr, nullptr), nullptr);
    // "DISPLAY" with no number opens the primary, whose width is 1920.
    dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1920);
    DeleteDC(dc);

    Win32Test::SetMonitors(nullptr, 0);
    // The layout is back to the default single monitor, 1920 wide: x 2000 lies outside it, and the
    // old handle of the second monitor is no longer accepted.
    EXPECT_EQ(MonitorFromPoint(POINT{2000, 0}, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(GetDpiForMonitor(second, MDT_EFFECTIVE_DPI, &x, &y), E_INVALIDARG);
}

TEST_F(WinMonitor, DpiAwarenessIsSetOnce)
{
    // 7 is outside the enumeration, so it is refused.
    EXPECT_EQ(SetProcessDpiAwareness(static_cast<PROCESS_DPI_AWARENESS>(7)), E_INVALIDARG);
    EXPECT_EQ(SetProcessDpiAwareness(PROCESS_PER_MONITOR_DPI_AWARE), S_OK);
    // Once an awareness has been set, a later change is denied.
    EXPECT_EQ(SetProcessDpiAwareness(PROCESS_SYSTEM_DPI_AWARE), E_ACCESSDENIED);
}
