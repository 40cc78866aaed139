#include "uicontrol/CButtonSysUI.h"

#include "framework/UIManager.h"
#include "support/FakePlatformAdapter.h"
#include "support/ScopedPointScale.h"
#include "uicontrol/ClickProbe.h"
#include "uicontrol/ControlProbe.h"
#include "surface/GSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace TNC;

namespace {

struct SysFixture : ::testing::Test {
    RegistryScope registry;
    std::shared_ptr<FakePlatformAdapter> adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    ControlProbe parent;
    CButtonSysUI button;
    void SetUp() override
    {
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
        parent.Create(&manager, "parent", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
        button.Create(&manager, "sys", "", 0, RECT{160, 0, 190, 30}, &parent, 0);
        button.ShellAttribute("text-colors", "all:#000000");
    }
    int Posted(UINT message, WPARAM wparam) const
    {
        return int(std::count_if(adapter->posted.begin(), adapter->posted.end(), [&](const auto& call) {
            return call.message == message && call.wparam == wparam;
        }));
    }
    int Shown(unsigned command) const
    {
        return int(std::count_if(adapter->calls.begin(), adapter->calls.end(), [&](const auto& call) {
            return call.op == "ShowWindow" && call.wparam == command;
        }));
    }
};

// The bounding box of the pixels that are not white.
RECT InkBox(const std::vector<unsigned char>& bytes, int width, int height)
{
    RECT box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &bytes[(size_t(y) * width + x) * 4];
            if (p[0] != 0xFF || p[1] != 0xFF || p[2] != 0xFF) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x);
                box.bottom = std::max<LONG>(box.bottom, y);
            }
        }
    return box;
}

}  // namespace

TEST_F(SysFixture, ANewButtonClosesTheWindow)
{
    EXPECT_EQ(button.GetSysButtonType(), CmdEvent_Close);
    auto action = CountActions(button);
    ClickLeft(button, 170, 10);
    EXPECT_EQ(action->runs, 1);
    EXPECT_EQ(Posted(UIMSG_CLOSE, 2), 1);
}

TEST_F(SysFixture, SysTypeWordsSetTheTypeAndOthersKeepIt)
{
    struct Case {
        const char* value;
        CmdEventType type;
    };
    const Case cases[] = {{"MAX", CmdEvent_Max},       {"bogus", CmdEvent_Max},     {"Min", CmdEvent_Min},
                          {"", CmdEvent_Min},          {"hide-parent", CmdEvent_HideParent},
                          {"close-custom", CmdEvent_CloseCustom}, {"fullscreen", CmdEvent_FullScreen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        button.ShellAttribute("sysType", c.value);
        EXPECT_EQ(button.GetSysButtonType(), c.type);
    }
}

// "close-custom" and "remove" reach the parent and the event handler with the type in lparam;
// the manager does nothing with them, so the window stays. A disabled button ignores clicks.
TEST_F(SysFixture, CustomCommandsReachTheParentAndTheWindowStays)
{
    struct Handler : IEventHandler {
        std::vector<LPARAM> commands;
        int OnMessageHandler(UINT message, WPARAM, LPARAM lparam) override
        {
            if (message == UIMSG_SYSCOMMAND)
                commands.push_back(lparam);
            return 0;
        }
    } handler;
    button.SetEventHandler(&handler);
    for (const char* word : {"close-custom", "remove"}) {
        button.ShellAttribute("sysType", word);
        ClickLeft(button, 170, 10);
    }
    button.EnableControl(false, false);
    ClickLeft(button, 170, 10);
    EXPECT_EQ(parent.About(UIMSG_SYSCOMMAND, &button), (std::vector<LPARAM>{6, 4}));
    EXPECT_EQ(handler.commands, (std::vector<LPARAM>{6, 4}));
    EXPECT_EQ(Posted(UIMSG_CLOSE, 2), 0);
    EXPECT_EQ(Shown(0), 0) << "not hidden";
    EXPECT_TRUE(adapter->visible);
}

TEST_F(SysFixture, HideParentHidesTheParentOrOnlyRunsTheAction)
{
    button.ShellAttribute("sysType", "hide-parent");
    auto action = CountActions(button);
    ClickLeft(button, 170, 10);
    EXPECT_FALSE(parent.IsVisible());
    EXPECT_EQ(action->runs, 1);

    CButtonSysUI root;
    root.Create(&manager, "root", "", 0, RECT{300, 0, 330, 30}, nullptr, 0);
    root.ShellAttribute("sysType", "hide-parent");
    auto rootAction = CountActions(root);
    ClickLeft(root, 310, 10);
    EXPECT_EQ(rootAction->runs, 1);
    EXPECT_TRUE(root.IsVisible());
    EXPECT_TRUE(parent.About(UIMSG_SYSCOMMAND, &root).empty());
}

// The glyph box is round(10 x point scale) pixels; a button smaller than that uses its smaller
// side plus one pixel.
TEST_F(SysFixture, GlyphBoxFollowsThePointScale)
{
    struct Case {
        double scale;
        int width, height;
        int side;
    };
    const Case cases[] = {{1.0, 30, 30, 10}, {1.5, 30, 30, 15}, {1.0, 30, 6, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        ScopedPointScale scale(c.scale);
        button.MoveControl(0, 0, c.width, c.height, 0);
        std::vector<unsigned char> bytes(size_t(40) * 40 * 4, 0xFF);
        GSurface surface(bytes.data(), 40, 40, 40 * 4, 32, nullptr);
        button.DoPaint(&surface, nullptr);
        const RECT ink = InkBox(bytes, 40, 40);
        // 1-pixel lines between the box's corners cover side + 1 pixels, give or take the edge
        // pixels' anti-aliasing.
        EXPECT_NEAR(ink.right - ink.left, c.side, 1);
        EXPECT_NEAR(ink.bottom - ink.top, c.side, 1);
    }
}

// The maximise button asks the window on each repaint: a box while restored, the restore glyph
// (a lower-left box, its top row starting 2 pixels in) while maximised.
TEST_F(SysFixture, MaximiseGlyphFollowsTheWindowState)
{
    button.ShellAttribute("sysType", "max");
    button.MoveControl(0, 0, 30, 30, 0);
    auto inkAt = [&](int zoomed, int x, int y) {
        adapter->zoomed = zoomed;
        std::vector<unsigned char> bytes(size_t(40) * 40 * 4, 0xFF);
        GSurface surface(bytes.data(), 40, 40, 40 * 4, 32, nullptr);
        button.DoPaint(&surface, nullptr);
        return bytes[(size_t(y) * 40 + x) * 4] != 0xFF;
    };
    // Box corner (10, 10): the top edge there while restored; the restore glyph's top edge starts at x 12.
    EXPECT_TRUE(inkAt(0, 10, 10));
    EXPECT_FALSE(inkAt(1, 10, 10));
    EXPECT_TRUE(inkAt(1, 14, 10));
}
