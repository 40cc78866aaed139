#include "platform/AdapterPlatformWin.h"

#include "framework/IdleDeletion.h"
#include "platform/WindowHarness.h"
#include "support/ScopedPointScale.h"
#include "support/StubManageHandler.h"
#include "uicontrol/CContainerUI.h"
#include "uicontrol/CPopControlUI.h"
#include "win32/WinMonitorTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// Records what the adapter hands on: the manager's own view, then the focus and hot chains.
struct ChainManager : StubManageHandler {
    struct Entry {
        std::string chain;  // "manager", "focus" or "hot"
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
    };
    std::vector<Entry> entries;
    int focusAnswer = 0;
    std::string imeText;

    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        entries.push_back(Entry{"manager", message, wparam, lparam});
        if (message == UIMSG_IME_COMMIT)
            imeText += std::string(reinterpret_cast<const char*>(wparam), size_t(lparam));
        return 0;
    }
    int ToFocusHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        entries.push_back(Entry{"focus", message, wparam, lparam});
        return focusAnswer;
    }
    int ToHotHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        entries.push_back(Entry{"hot", message, wparam, lparam});
        return 0;
    }
    // The chains a message number went to, in order.
    std::vector<std::string> ChainsOf(UINT message) const
    {
        std::vector<std::string> chains;
        for (const Entry& e : entries)
            if (e.message == message)
                chains.push_back(e.chain);
        return chains;
    }
    const Entry* First(UINT message) const
    {
        for (const Entry& e : entries)
            if (e.message == message)
                return &e;
        return nullptr;
    }
};

struct AdapterFixture : ::testing::Test {
    UISystemStartUp record;
    ChainManager manager;
    WindowPlatform window;
    std::shared_ptr<IAdapterPlatform> adapter;

    void SetUp() override
    {
        Win32Test::ResetInput();
        InitializeUISystem(&record);
        window.CreatePlatform(nullptr, "adapter", WIDGET_RESIZABLE, RECT{});
        adapter = window.CreateAapter(&manager, 1);
        ASSERT_EQ(adapter->OnPlatformHandler(UIMSG_ATTACH_WINDOW, 0, 0), 1);
        adapter->ShowWindow(SW_SHOWNA);
        Win32Test::PumpMessages();
        SetFocus(window.GetHWND());
        Win32Test::PumpMessages();
        manager.entries.clear();
    }
    void TearDown() override
    {
        WindowHarness::DrainQueue();
        Win32Test::ResetInput();
    }
};

}  // namespace

TEST_F(AdapterFixture, AttachNeedsAControlRegistry)
{
    AdapterPlatformWin detached;
    EXPECT_EQ(detached.AttachHwnd(nullptr), 0);
    InstallGCManager(nullptr);
    AdapterPlatformWin other(&manager, window.GetHWND());
    EXPECT_EQ(other.AttachHwnd(window.GetHWND()), 0);
    InstallGCManager(record.Registry());
}

// The adapter packs modifier keys and buttons into the UI messages: shift + left press, control +
// right double click, alt on a key press.
TEST_F(AdapterFixture, InputArrivesPacked)
{
    Win32Test::MouseMove(250, 250);  // client (50, 50)
    Win32Test::Key(VK_SHIFT, true);
    Win32Test::MouseButton(VK_LBUTTON, true);
    Win32Test::MouseButton(VK_LBUTTON, false);
    Win32Test::Key(VK_SHIFT, false);
    Win32Test::PumpMessages();
    const ChainManager::Entry* press = manager.First(UIMSG_BUTTONDOWN);
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->wparam, WPARAM(0x20002));
    EXPECT_EQ(press->lparam, UIPackPoint(50, 50));

    manager.entries.clear();
    Win32Test::AdvanceClock(1000);
    Win32Test::Key(VK_CONTROL, true);
    for (int i = 0; i < 2; ++i) {
        Win32Test::MouseButton(VK_RBUTTON, true);
        Win32Test::MouseButton(VK_RBUTTON, false);
    }
    Win32Test::Key(VK_CONTROL, false);
    Win32Test::PumpMessages();
    const ChainManager::Entry* twice = manager.First(UIMSG_BUTTONDBLCLK);
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->wparam, WPARAM(UI_KEY_CTRL << 16 | UI_MOUSE_RIGHT));

    manager.entries.clear();
    Win32Test::Key(VK_MENU, true);
    Win32Test::Key('A', true);
    Win32Test::PumpMessages();  // the modifiers are read as the key is handled
    Win32Test::Key('A', false);
    Win32Test::Key(VK_MENU, false);
    Win32Test::PumpMessages();
    const ChainManager::Entry* key = nullptr;
    for (const ChainManager::Entry& e : manager.entries)
        if (e.message == UIMSG_KEYDOWN && e.wparam == 'A')
            key = &e;
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->lparam & 0x80000, 0x80000);

    // The wheel: the vertical delta in the fourth field, the point in client coordinates.
    manager.entries.clear();
    Win32Test::MouseWheel(-120, false);
    Win32Test::PumpMessages();
    const ChainManager::Entry* wheel = manager.First(UIMSG_MOUSEWHEEL);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->lparam, UIPackPoint(50, 50));
}

// Posted toolkit messages go to the focus chain and, unanswered, to the hot chain; keys only
// ever to the focus chain; other window messages to the hot chain.
TEST_F(AdapterFixture, ChainsFollowTheKindOfMessage)
{
    const UINT toolkit = UIMSG_REFRESH;
    adapter->PostMessageA(toolkit, 0, 0);
    Win32Test::PumpMessages();
    EXPECT_EQ(manager.ChainsOf(toolkit), (std::vector<std::string>{"manager", "focus", "hot"}));

    manager.entries.clear();
    manager.focusAnswer = 1;
    adapter->PostMessageA(toolkit, 0, 0);
    Win32Test::PumpMessages();
    EXPECT_EQ(manager.ChainsOf(toolkit), (std::vector<std::string>{"manager", "focus"}));

    manager.entries.clear();
    manager.focusAnswer = 0;
    Win32Test::Key('B', true);
    Win32Test::PumpMessages();
    EXPECT_EQ(manager.ChainsOf(UIMSG_KEYDOWN), (std::vector<std::string>{"manager", "focus"}));
    Win32Test::Key('B', false);

    manager.entries.clear();
    Win32Test::MouseMove(260, 260);
    Win32Test::PumpMessages();
    EXPECT_EQ(manager.ChainsOf(UIMSG_MOUSEMOVE), (std::vector<std::string>{"manager", "hot"}));
}

// Committed text reaches the manager as UTF-8 whatever its first byte, a character outside the
// basic plane in one piece.
TEST_F(AdapterFixture, InputMethodTextArrivesAsUtf8)
{
    Win32Test::CommitImeText(u"a\u4e2d\U0001F600");
    Win32Test::PumpMessages();
    EXPECT_EQ(manager.imeText, "a\xE4\xB8\xAD\xF0\x9F\x98\x80");
}

TEST_F(AdapterFixture, CloseDetachesAndTellsTheManager)
{
    HWND handle = window.GetHWND();
    PostMessageA(handle, WM_CLOSE, 3, 0);
    Win32Test::PumpMessages();
    EXPECT_EQ(manager.ChainsOf(UIMSG_CLOSE).front(), "manager");
    EXPECT_EQ(static_cast<AdapterPlatformWin&>(*adapter).GetHWND(), nullptr);
    EXPECT_TRUE(IsWindow(handle));  // the window stays for its owner to destroy
    // Messages no longer reach the adapter.
    manager.entries.clear();
    SendMessageA(handle, WM_SIZE, 0, 0);
    EXPECT_TRUE(manager.entries.empty());
}

TEST(AdapterPlatformWin, NonClosableWindowOnlyHidesOnClose)
{
    WindowHarness harness(WIDGET_RESIZABLE, 0);
    harness.Show(100, 80);
    ASSERT_TRUE(IsWindowVisible(harness.Hwnd()));
    PostMessageA(harness.Hwnd(), WM_CLOSE, 0, 0);
    Win32Test::PumpMessages();
    EXPECT_FALSE(IsWindowVisible(harness.Hwnd()));
    EXPECT_EQ(harness.Adapter().GetHWND(), harness.Hwnd());
    // The close request does nothing at all either.
    harness.adapter->OnPlatformHandler(UIMSG_CLOSE, 1, 0);
    EXPECT_TRUE(IsWindow(harness.Hwnd()));
    EXPECT_FALSE(WindowHarness::DrainQueue());
}

TEST(AdapterPlatformWin, FullScreenAndBackRestoresTheRectangle)
{
    WindowHarness harness;
    harness.Show(300, 200);
    RECT before{};
    GetWindowRect(harness.Hwnd(), &before);
    harness.adapter->ShowWindow(SW_UI_FULLSCREEN);
    EXPECT_EQ(harness.adapter->IsZoomed(), 1);
    EXPECT_FALSE(IsZoomed(harness.Hwnd()));
    RECT full{}, work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(harness.Hwnd(), &full);
    EXPECT_EQ(full.right - full.left, work.right - work.left);
    EXPECT_EQ(full.bottom - full.top, work.bottom - work.top);

    harness.adapter->ShowWindow(SW_RESTORE);
    RECT after{};
    GetWindowRect(harness.Hwnd(), &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(harness.adapter->IsZoomed(), 0);
    EXPECT_TRUE(GetWindowLongA(harness.Hwnd(), GWL_STYLE) & WS_THICKFRAME);
}

// A DPI change keeps the window's share of the work area and takes the monitor's scale; a
// window wider than the work area records no share and leaves the point scale alone.
TEST(AdapterPlatformWin, DpiChangeKeepsTheShareOfTheWorkArea)
{
    ScopedPointScale scale(1.0);
    struct Restore {
        ~Restore() { Win32Test::SetMonitors(nullptr, 0); }
    } restore;
    WindowHarness harness;
    harness.Show(480, 270);  // a quarter of 1920 x 1080 each way
    HWND handle = harness.Hwnd();
    RECT rect{};
    GetWindowRect(handle, &rect);
    Win32Test::MonitorConfig sharp{RECT{0, 0, 3840, 2160}, RECT{}, 192, SIZE{600, 340}};
    Win32Test::SetMonitors(&sharp, 1);
    Win32Test::ChangeDpi(handle, 192, rect);
    Win32Test::PumpMessages();
    GetWindowRect(handle, &rect);
    EXPECT_EQ(rect.right - rect.left, 960);
    EXPECT_EQ(rect.bottom - rect.top, 540);
    EXPECT_DOUBLE_EQ(get_system_point_dpi_scale(), 2.0);

    set_system_point_dpi_scale(1.0);
    harness.adapter->ShowWindow(SW_HIDE);
    harness.Show(4000, 300);  // wider than the work area: the share is recorded as it shows
    Win32Test::ChangeDpi(handle, 192, rect);
    Win32Test::PumpMessages();
    EXPECT_DOUBLE_EQ(get_system_point_dpi_scale(), 1.0);
}

// A UI task that deletes its manager: the manager frees its share of the adapter while the
// adapter still dispatches the message that ran the task. Deleted outright or through the
// idle path, nothing is touched after; the tasks queued behind it are dropped.
TEST(AdapterPlatformWin, AManagerDeletedInsideAUITaskIsNotTouchedAfter)
{
    for (bool whenIdle : {false, true}) {
        SCOPED_TRACE(whenIdle);
        Win32Test::ResetInput();
        UISystemStartUp record;
        InitializeUISystem(&record);
        WindowPlatform window;
        window.CreatePlatform(nullptr, "tasks", WIDGET_RESIZABLE, RECT{});
        UIManager* manager = new UIManager;
        manager->InitPlatformAdapter(window.CreateAapter(manager, 1));  // the manager holds the only share
        int later = 0;
        manager->PostUITask(nullptr, [&] {
            if (whenIdle)
                DeleteWhenIdle(manager);
            else
                delete manager;
        });
        manager->PostUITask(nullptr, [&] { ++later; });
        Win32Test::PumpMessages();
        EXPECT_EQ(later, whenIdle ? 1 : 0);
    }
}

// The window's loop run by a pop control, a modal container or the window itself (DoModal), and a
// message of the loop that deletes the control or the window object (DeleteWhenIdle): the loop
// ends after that message with 2. A control deleted goes when its DoModal returns and the window
// takes input again.
TEST(AdapterPlatformWin, ALoopEndsWhenWhatItRunsForIsDeletedInsideIt)
{
    enum Loop { Pop, Container, Window };
    struct Case {
        const char* name;
        Loop loop;
        bool windowGoes;
    };
    const Case cases[] = {
        {"pop control deleted", Pop, false},       {"window deleted in a pop control's loop", Pop, true},
        {"container deleted", Container, false},   {"window deleted in a container's loop", Container, true},
        {"window deleted in its own loop", Window, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Win32Test::ResetInput();
        UISystemStartUp record;
        InitializeUISystem(&record);
        UIManager manager;
        auto* window = new WindowPlatform;
        window->CreatePlatform(nullptr, "modal", WIDGET_RESIZABLE, RECT{});
        std::shared_ptr<IAdapterPlatform> adapter = window->CreateAapter(&manager, 1);
        manager.InitPlatformAdapter(adapter);
        manager.OnMessageHandler(UIMSG_WINDOW_RESIZE, 0, UIPackSize(200, 100));
        adapter->OnPlatformHandler(UIMSG_WINDOW_RESIZE, 0, UIPackSize(200, 100));
        adapter->ShowWindow(SW_SHOWNA);
        auto* button = new ColourControl(0x00FF00);
        button->Create(&manager, "button", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
        CControlUI* modal = c.loop == Pop ? static_cast<CControlUI*>(new CPopControlUI) : new CContainerUI;
        modal->Create(&manager, "modal", "", 0, RECT{20, 20, 120, 80}, nullptr, 0);
        Win32Test::PumpMessages();

        manager.PostUITask(nullptr, [&] {
            if (c.windowGoes)
                DeleteWhenIdle(window);
            else
                modal->DeleteWhenIdle();
        });
        LoopStopper stopper;
        stopper.PostKey();
        const unsigned result = c.loop == Pop         ? static_cast<CPopControlUI*>(modal)->DoModal(0)
                                : c.loop == Container ? static_cast<CContainerUI*>(modal)->DoModal(0)
                                                      : window->DoModal();
        stopper.armed = false;
        EXPECT_EQ(result, 2u);
        EXPECT_NE(GCManager()->Contains(modal), !c.windowGoes);
        if (!c.windowGoes) {
            EXPECT_EQ(manager.PopModalControl(), nullptr);
            Win32Test::MouseClick(200 + 50, 200 + 50, VK_LBUTTON);
            Win32Test::PumpMessages();
            EXPECT_EQ(button->clicks, 1);
            delete window;
        }
        EXPECT_FALSE(WindowHarness::DrainQueue());
    }
}
