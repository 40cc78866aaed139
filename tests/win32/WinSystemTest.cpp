/*
 * Tests system queries: screen metrics and the work area taken from scripted monitors, a stored
 * drag setting, and library and procedure lookups by name. It also covers the fixed answers given
 * where no desktop or OpenGL driver exists, plus system info, the current directory and stock
 * icons.
 */
#include "win32/Win32.h"
#include "win32/WinMonitorTest.h"

#include <gtest/gtest.h>

#include <string>

TEST(WinSystem, ParametersAndMetricsFollowTheMonitors)
{
    Win32Test::MonitorConfig monitors[] = {
        {{0, 0, 1280, 800}, {0, 0, 1280, 760}, 96, {300, 200}},
        {{1280, -100, 2560, 900}, {}, 144, {300, 200}},
    };
    // The work area and SM_CXSCREEN come from the first monitor; the virtual screen spans both
    // monitors, from y = -100 to x = 2560.
    Win32Test::SetMonitors(monitors, 2);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.bottom, 760);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), -100);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2560);
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
    // Passing no monitors ends the configuration set above before the next checks.
    Win32Test::SetMonitors(nullptr, 0);

    BOOL full = FALSE;
    // The setting starts as TRUE, and it is changed by uiParam rather than through the pointer.
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &full, 0));
    EXPECT_TRUE(full);
    SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, FALSE, nullptr, 0);
    SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
    EXPECT_FALSE(full);
    // Setting it back to TRUE leaves the stored setting as the test found it.
    SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
}

TEST(WinSystem, ServicesWithoutADesktopAnswerAsTheirFallbacksExpect)
{
    BOOL composed = FALSE;
    EXPECT_EQ(DwmIsCompositionEnabled(&composed), S_OK);
    EXPECT_TRUE(composed);
    // The OpenGL driver library is not there, so its loader stays empty.
    EXPECT_EQ(LoadLibraryA("opengl32.dll"), nullptr);
    // The layered-window and composition functions are found by name, as Windows programs look them up.
    HMODULE user32 = GetModuleHandleA("USER32.DLL");
    ASSERT_NE(user32, nullptr);
    // Lookup ignores case and a missing ".dll", so both names give the same handle.
    EXPECT_EQ(user32, LoadLibraryA("user32"));
    EXPECT_EQ(GetProcAddress(user32, "UpdateLayeredWindow"), reinterpret_cast<FARPROC>(&UpdateLayeredWindow));
    EXPECT_EQ(GetProcAddress(user32, "NoSuchFunction"), nullptr);
    EXPECT_NE(GetProcAddress(LoadLibraryA("dwmapi.dll"), "DwmIsCompositionEnabled"), nullptr);
    EXPECT_TRUE(FreeLibrary(user32));
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof(format);
    // With no OpenGL driver, no pixel format is offered.
    EXPECT_EQ(ChoosePixelFormat(GetDC(nullptr), &format), 0);

    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    EXPECT_GE(info.dwNumberOfProcessors, 1u);
    EXPECT_GT(info.dwPageSize, 0u);

    char small[2];
    // A buffer that is too small gets the size needed, counting the NUL.
    DWORD needed = GetCurrentDirectoryA(sizeof(small), small);
    ASSERT_GT(needed, 1u);
    std::string path(needed, '\0');
    // Once the buffer fits, the length without the NUL is returned.
    EXPECT_EQ(GetCurrentDirectoryA(needed, &path[0]), needed - 1);
    EXPECT_EQ(path[0], '/');

    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), LoadIconA(nullptr, IDI_WARNING));
    // An unknown resource id gives no icon.
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(7)), nullptr);
}
