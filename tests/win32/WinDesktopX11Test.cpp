#include "win32/X11Desktop.h"

#include "win32/WinBackend.h"

#include "support/DebugOutputCapture.h"

// Without a display, or with one that does not open, the same binary runs headless.
TEST(X11Headless, WindowsStayInMemoryWithoutADisplay)
{
    EXPECT_STREQ(Win32Test::DisplayBackendName(), "headless");
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &X11Desktop::Painter;
    wc.lpszClassName = "X11HeadlessPainter";
    RegisterClassExA(&wc);
    HWND window = CreateWindowExA(0, "X11HeadlessPainter", "", WS_POPUP | WS_VISIBLE, 10, 10, 40, 20, nullptr, nullptr,
                                  nullptr, nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, 0x0000FF);
    Win32Test::PumpMessages();
    EXPECT_EQ(Win32Test::ShownPixel(window, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(Win32Test::DisplayWindowOf(window), 0u);
    std::string text;
    EXPECT_FALSE(CurrentWinBackend().ReadClipboardText(&text));
    DestroyWindow(window);
}
