/*
 * Tests PopWindowManager, which keeps pop-up UIManagers keyed by id and url and shows each in one
 * pooled window. Add refuses an entry whose url matches a held one, leaving that manager with the
 * caller, and GetPopManager finds the first entry by id or url. PopDropShow places a window of the
 * layout's size against a point as the align bits say, and PopFrameShow can put it at a given
 * rectangle. A closed window only hides, and a manager's deletion hides its window, which is
 * destroyed before the next show.
 */
#include "platform/PopWindowManager.h"

#include "framework/UIManager.h"
#include "platform/WindowHarness.h"
#include "support/TempFolder.h"
#include "support/FileText.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TNC;

namespace {

struct Pool : PopWindowManager {
    // Reaches the pool window already made for the manager, so the tests can read its rectangle
    // and visibility.
    HWND WindowOf(UIManager* manager) { return GetWindowPlatform(manager, "", 0)->GetHWND(); }
};

// A manager whose layout adapts to 120 x 60.
std::unique_ptr<UIManager> SizedManager()
{
    auto manager = std::make_unique<UIManager>();
    XmlBuilder builder;
    // The layout gives the manager a 120 x 60 body, which every shown window takes as its size.
    builder.LoadBuffer("<UI><Control Class='CControlUI' Name='body' layout='120,60'/></UI>", manager.get(), nullptr,
                       nullptr, nullptr, 1);
    return manager;
}

RECT WindowRect(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

}  // namespace

TEST(PopWindowManager, AnEqualUrlIsRefusedAndNamesFindTheFirstEntry)
{
    PopWindowManager pool;
    PopManagerData first{"menu", "a.xml", new UIManager};
    PopManagerData sameUrl{"other", "a.xml", new UIManager};
    PopManagerData sameId{"menu", "b.xml", new UIManager};
    EXPECT_EQ(pool.Add(first), 1);
    // Add returns 0 for the equal url, and the refused manager stays the caller's to delete.
    EXPECT_EQ(pool.Add(sameUrl), 0);
    delete sameUrl.manager;  // refused: still the caller's
    EXPECT_EQ(pool.Add(sameId), 1);
    EXPECT_EQ(pool.GetPopCount(), 2u);
    EXPECT_EQ(pool.GetPopManager("menu"), first.manager);
    EXPECT_EQ(pool.GetPopManager("b.xml"), sameId.manager);
    // "other" was never added, because its entry was refused.
    EXPECT_EQ(pool.GetPopManager("other"), nullptr);
}

TEST(PopWindowManager, DropShowPlacesTheAnchorAsAlignSays)
{
    struct Case {
        unsigned align;
        LONG left, top;
    };
    const Case cases[] = {
        {0x0, 400 - 120, 300 - 60},       // bottom-right corner at the point
        {0xA, 400, 300},                  // top-left corner
        {0x5, 400 - 60, 300 - 30},        // centred
        {0x2 | 0x4, 400, 300 - 30},       // left edge, vertical centre
    };
    // The harness is kept for the whole loop while each case gets a fresh pool and manager.
    WindowHarness harness;  // the start-up record and the input
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Pool pool;
        std::unique_ptr<UIManager> manager = SizedManager();
        // With align 0x5 the 120 x 60 window is centred on (400, 300): left 400 - 60 = 340, top
        // 300 - 30 = 270.
        pool.PopDropShow(manager.get(), 400, 300, c.align, "drop", WIDGET_FRAME_POP | WIDGET_TOOL);
        Win32Test::PumpMessages();
        const RECT r = WindowRect(pool.WindowOf(manager.get()));
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.right - r.left, 120);
        EXPECT_EQ(r.bottom - r.top, 60);
        EXPECT_TRUE(IsWindowVisible(pool.WindowOf(manager.get())));
    }
}

TEST(PopWindowManager, OneWindowPerManagerWhichOnlyHidesOnCloseAndGoesWithItsManager)
{
    WindowHarness harness;
    Pool pool;
    std::unique_ptr<UIManager> manager = SizedManager();
    pool.PopDropShow(manager.get(), 10, 10, 0xA, "drop", 0);
    pool.PopFrameShow(manager.get(), nullptr, "frame", 0);
    // A drop show and a frame show of the same manager share one window.
    EXPECT_EQ(pool.GetWindowCount(), 1u);
    HWND window = pool.WindowOf(manager.get());
    // WM_CLOSE only hides the window; it stays and the manager keeps its adapter.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_NE(manager->GetAdapterPlatform(), nullptr) << "still attached";

    // A framed show at a rectangle puts the window there.
    RECT at{50, 60, 250, 160};
    pool.PopFrameShow(manager.get(), &at, "frame", 0);
    Win32Test::PumpMessages();
    const RECT r = WindowRect(window);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_TRUE(IsWindowVisible(window));

    // The manager goes: its window hides at once and is destroyed before another manager shows.
    manager.reset();
    EXPECT_FALSE(IsWindowVisible(window));
    std::unique_ptr<UIManager> next = SizedManager();
    pool.PopDropShow(next.get(), 10, 10, 0xA, "drop", 0);
    // The old window is destroyed by the next show, so the count stays 1.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(pool.GetWindowCount(), 1u);
    EXPECT_NE(pool.WindowOf(next.get()), window);
    next.reset();
}

TEST(PopWindowManager, TheStartUpRecordOwnsAPoolThatLayoutFilesRegisterIn)
{
    TempFolder folder;
    WriteFileText(folder.File("menu.xml"), "<UI><Control Class='CControlUI' Name='item' layout='80,20'/></UI>");
    WriteFileText(folder.File("main.xml"),
              "<UI><popwindow id='one' url='menu.xml'/><popwindow id='two' url='menu.xml'/></UI>");
    UISystemStartUp record;
    ASSERT_EQ(InitializeUISystem(&record), 0);
    PopWindowManager* pool = GetPopWindowManager();
    ASSERT_NE(pool, nullptr);
    UIManager host;
    XmlBuilder builder;
    builder.ParseUiFile(folder.File("main.xml").c_str(), &host, nullptr, nullptr, nullptr);
    // The second popwindow names the same url, so it was refused and its manager deleted.
    EXPECT_EQ(pool->GetPopCount(), 1u) << "the second, with the same url, was refused and deleted";
    UIManager* popup = pool->GetPopManager("one");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(pool->GetPopManager("menu.xml"), popup);
    EXPECT_EQ(pool->GetPopManager("two"), nullptr);
    EXPECT_NE(GCManager()->FindControl("item", popup), nullptr);
    // The pool held by the start-up record shows a manager registered from a layout file, like one
    // added directly.
    pool->PopDropShow(popup, 100, 100, 0xA, "popup", 0);
    EXPECT_EQ(pool->GetWindowCount(), 1u);
}
