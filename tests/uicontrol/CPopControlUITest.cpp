/*
 * Tests the modal loop of CPopControlUI and its time-out, self-close and modal-root behaviour
 * without a real window or real time. LoopAdapter runs the base loop and then returns whatever the
 * test's function returns, and it records the wparam of each UIMSG_CLOSE it receives.
 * ManualTimerWheel moves the time-out's clock only when a test advances it. Modal ties a manager,
 * the adapter and an externally owned panel together, and PumpUntilClosed turns the recorded
 * closes into the loop's result.
 */
#include "uicontrol/CPopControlUI.h"

#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "support/FakePlatformAdapter.h"
#include "support/ManualTimerWheel.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace TNC;

namespace {

// A window whose modal loop is a function of the test; the close requests reaching it are kept.
struct LoopAdapter : FakePlatformAdapter {
    // When this is empty, MessageLoop returns 0, so DoModal ends with 0.
    std::function<unsigned()> loop;
    // The wparam of each close in arrival order; it is the code the loop ends with.
    std::vector<WPARAM> closes;
    int OnPlatformHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == UIMSG_CLOSE)
            closes.push_back(wparam);
        // The base handler still runs, so the fake window behaves as usual apart from the
        // recording.
        return FakePlatformAdapter::OnPlatformHandler(message, wparam, lparam);
    }
    unsigned MessageLoop() override
    {
        // Posted work is delivered first, then the test decides how the loop ends.
        FakePlatformAdapter::MessageLoop();
        return loop ? loop() : 0;
    }
};

// A panel of 200 x 100 at (100, 100) in a window of 640 x 480.
struct Modal {
    ManualTimerWheel clock;
    std::shared_ptr<LoopAdapter> adapter = std::make_shared<LoopAdapter>();
    UIManager manager;
    RegistryScope registry;  // deletes the content a layout file built
    // The panel is externally owned, and this fixture's destructor deletes it.
    CPopControlUI* panel = new CPopControlUI;
    Modal()
    {
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
        panel->SetExternalOwner(true);
        // This rectangle gives a 200 x 100 panel at (100, 100).
        panel->Create(&manager, "panel", "", 0, RECT{100, 100, 300, 200}, nullptr, 0);
    }
    ~Modal()
    {
        // The manager is torn down before the panel it refers to is deleted.
        manager.DestoryManger();
        delete panel;
    }
    // The loop delivers what was posted and ends with the first close's code, or 0.
    unsigned PumpUntilClosed()
    {
        // Delivering the posted messages is what lets a fired time-out's close reach the window.
        adapter->PumpPosted();
        return adapter->closes.empty() ? 0 : unsigned(adapter->closes.back());
    }
};

}  // namespace

TEST(CPopControlUI, ATimeOutAbove200msClosesTheLoopWith2)
{
    struct Case {
        int ms;
        bool armed;
    };
    // Only a time-out above 200 arms. For 201, advancing 200 closes nothing, and the next
    // millisecond closes with 2; 0 and 200 never close, so the loop returns 0.
    for (const Case c : {Case{0, false}, Case{200, false}, Case{201, true}}) {
        SCOPED_TRACE(c.ms);
        Modal m;
        bool armed = false;
        m.adapter->loop = [&] {
            armed = m.panel->IsTimeOutArmed();
            EXPECT_TRUE(m.panel->IsVisible());
            m.clock.wheel.Advance(200);
            EXPECT_EQ(m.PumpUntilClosed(), 0u);
            m.clock.wheel.Advance(1);
            return m.PumpUntilClosed();
        };
        EXPECT_EQ(m.panel->DoModal(c.ms), c.armed ? 2u : 0u);
        EXPECT_EQ(armed, c.armed);
        // Ending the loop disarms the time-out.
        EXPECT_FALSE(m.panel->IsTimeOutArmed());
        EXPECT_FALSE(m.panel->IsVisible()) << "hidden again";
    }
}

TEST(CPopControlUI, AReleaseOutsideClosesWith2WhenSelfCloseIsOn)
{
    struct Case {
        const char* selfclose;
        POINT release;
        unsigned result;
    };
    // The value is read without regard to case, so "on" does not count. (150, 150) lies inside the
    // panel's 100..300 x 100..200, so that release does not close.
    const Case cases[] = {
        {"true", {500, 400}, 2}, {"TRUE", {500, 400}, 2}, {"true", {150, 150}, 0},
        {"false", {500, 400}, 0}, {"on", {500, 400}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selfclose);
        Modal m;
        m.panel->ShellAttribute("selfclose", c.selfclose);
        m.adapter->loop = [&] {
            m.panel->OnLButtonUp(0, UIPackPoint(c.release.x, c.release.y));
            return m.PumpUntilClosed();
        };
        EXPECT_EQ(m.panel->DoModal(0), c.result);
    }
}

TEST(CPopControlUI, ALateTimeOutNeverClosesALaterLoop)
{
    Modal m;
    // The first loop ends for another reason after its time-out fired but before the close it
    // handed to the UI thread ran.
    m.adapter->loop = [&] {
        // The time-out fires here, but its close is only posted; the loop returns 1 before
        // anything is pumped.
        m.clock.wheel.Advance(300);
        return 1u;
    };
    EXPECT_EQ(m.panel->DoModal(300), 1u);
    m.adapter->loop = [&] {
        m.PumpUntilClosed();  // runs the late close
        return 7u;
    };
    EXPECT_EQ(m.panel->DoModal(0), 7u);
    // The stale close ran but no UIMSG_CLOSE reached the window, so the second loop ended with its
    // own 7.
    EXPECT_TRUE(m.adapter->closes.empty());

    // A loop that ended early cancels its time-out: nothing comes later.
    m.adapter->loop = [] { return 1u; };
    EXPECT_EQ(m.panel->DoModal(400), 1u);
    m.clock.wheel.Advance(1000);
    m.adapter->PumpPosted();
    EXPECT_TRUE(m.adapter->closes.empty());
}

TEST(CPopControlUI, WhileShownItIsTheModalRootAndItsContentComesFromALayoutFile)
{
    Modal m;
    int modal = 0;
    // The answer is written into the int that wparam points to.
    m.panel->OnMessageHandler(UIMSG_QUERY_MODAL, reinterpret_cast<WPARAM>(&modal), 0);
    EXPECT_EQ(modal, 1);
    m.adapter->loop = [&] {
        EXPECT_EQ(m.manager.PopModalControl(), m.panel);
        return 3u;
    };
    EXPECT_EQ(m.panel->DoModal(0), 3u);

    m.panel->LoadUI(TNC_TEST_DATA_DIR "/layouts/menus/panel.xml");
    CControlUI* title = m.panel->FindControlByName("title", 1);
    CControlUI* ok = m.panel->FindControlByName("ok", 1);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(title->GetParent(), m.panel);
    m.panel->CenterPosition();
    // Centring in the 640 x 480 window gives left 220 and top 190.
    EXPECT_EQ(m.panel->GetControlRect().left, (640 - 200) / 2);
    EXPECT_EQ(m.panel->GetControlRect().top, (480 - 100) / 2);
    // Laying out the children puts the title at the panel's top, "ok" 30 below it, and gives "ok"
    // the panel's width of 200.
    m.panel->OnControlSize();
    EXPECT_EQ(title->GetControlRect().top, m.panel->GetControlRect().top);
    EXPECT_EQ(ok->GetControlRect().top, m.panel->GetControlRect().top + 30);
    EXPECT_EQ(ok->Width(), 200);
}
