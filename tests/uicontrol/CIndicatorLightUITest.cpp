#include "uicontrol/CIndicatorLightUI.h"

#include "graphics/CResourceGraphics.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GradientColors.h"
#include "support/ManualTimerWheel.h"
#include "surface/GSurface.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace TNC;

namespace {

// A manager that keeps the tasks handed to the UI thread until the test runs them.
struct TaskManager : RecordingManager {
    std::vector<std::function<void()>> tasks;
    int PostUITask(const void*, std::function<void()> task) override
    {
        tasks.push_back(std::move(task));
        return 1;
    }
    void CancelUITasks(const void*) override { tasks.clear(); }
    void RunTasks()
    {
        std::vector<std::function<void()>> due;
        due.swap(tasks);
        for (auto& task : due)
            task();
    }
};

constexpr int W = 40, H = 30;

struct LampFixture : ::testing::Test {
    RegistryScope registry;
    TaskManager manager;
    CIndicatorLightUI lamp;
    void SetUp() override
    {
        lamp.Create(&manager, "lamp", "", 0, RECT{0, 0, W, H}, nullptr, 0);
        lamp.ShellAttribute("back-colors", "normal:#102030;highlight:#405060;disable:#708090");
    }
    // Blue, green, red of the middle pixel after painting the lamp over white.
    std::vector<int> Middle()
    {
        std::vector<unsigned char> bytes(size_t(W) * H * 4, 0xFF);
        GSurface surface(bytes.data(), W, H, W * 4, 32, nullptr);
        RECT all{0, 0, W, H};
        lamp.OnPaintControl(&surface, &all, &all);
        const unsigned char* p = &bytes[(size_t(H / 2) * W + W / 2) * 4];
        return {p[0], p[1], p[2]};
    }
};

}  // namespace

// The colour of a state, or the background colour outside the state colours.
TEST_F(LampFixture, StatePicksTheColour)
{
    struct Case {
        const char* name;
        const char* colours;  // null keeps the colours of the case before
        const char* state;
        std::vector<int> bgr;
    };
    const Case cases[] = {
        {"new lamp is green", nullptr, "0", {0, 255, 0}},
        {"state 2 is red", nullptr, "2", {0, 0, 255}},
        {"state 7 is the background", nullptr, "7", {0x30, 0x20, 0x10}},
        {"three colours replace the defaults", "#0000FF;bogus;#FFFFFF;#00FFFF", "2", {255, 255, 0}},
        {"no colours: the background", "", "0", {0x30, 0x20, 0x10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.colours)
            lamp.ShellAttribute("state-colors", c.colours);
        lamp.ShellAttribute("state-current", c.state);
        EXPECT_EQ(Middle(), c.bgr);
    }
    lamp.ShellAttribute("state-colors", "#0000FF;#FFFFFF;#00FFFF");
    EXPECT_EQ(lamp.GetStateColors().size(), 3u);
    lamp.EnableControl(false, false);
    EXPECT_EQ(Middle(), (std::vector<int>{0x90, 0x80, 0x70})) << "disabled";
}

// "blink" twice runs one timer: the first tick after 300 ms, then every 100 ms, each handing the
// fade to the UI thread. "false" stops it; the next paint is at full alpha.
TEST_F(LampFixture, BlinkFadesOnTheUiThread)
{
    ManualTimerWheel wheel;
    lamp.ShellAttribute("blink", "true");
    lamp.ShellAttribute("blink", "TRUE");
    EXPECT_TRUE(lamp.IsBlinking());
    EXPECT_EQ(wheel.wheel.GetPoolStats().inUse, 1);
    wheel.wheel.Advance(299);
    EXPECT_TRUE(manager.tasks.empty());
    wheel.wheel.Advance(1);
    ASSERT_EQ(manager.tasks.size(), 1u);
    EXPECT_EQ(lamp.GetBlinkAlpha(), 255) << "the tick only hands the step over";
    manager.RunTasks();
    std::vector<int> alphas{lamp.GetBlinkAlpha()};
    for (int i = 0; i < 6; ++i) {
        wheel.wheel.Advance(100);
        manager.RunTasks();
        alphas.push_back(lamp.GetBlinkAlpha());
    }
    EXPECT_EQ(alphas, (std::vector<int>{128, 106, 85, 64, 42, 21, 128}));
    const std::vector<int> faded = Middle();
    EXPECT_GT(faded[0], 100) << "half-transparent green over white";

    lamp.ShellAttribute("blink", "false");
    EXPECT_FALSE(lamp.IsBlinking());
    wheel.wheel.Advance(1000);
    EXPECT_TRUE(manager.tasks.empty());
    EXPECT_EQ(Middle(), (std::vector<int>{0, 255, 0}));

    lamp.ShellAttribute("blink", "true");
    lamp.ShowControl(false, false);
    wheel.wheel.Advance(300);
    manager.RunTasks();
    EXPECT_EQ(lamp.GetBlinkAlpha(), 255) << "a hidden lamp does not fade";
}

// "back-gradient" items fill the lists of their state words, skipping unknown brush names; the
// normal list's brushes are painted in order, each over the previous one.
TEST_F(LampFixture, GradientListsPaintInOrder)
{
    CResourceGraphics resources;
    GradientLinearColors red(GColor(255, 0, 0, 255), GColor(255, 0, 0, 255));
    GradientLinearColors blue(GColor(0, 0, 255, 255), GColor(0, 0, 255, 255));
    auto* a = new GBrushGradientLinear(0, 0, 1, 1);
    auto* b = new GBrushGradientLinear(0, 0, 1, 1);
    auto* c = new GBrushGradientLinear(0, 0, 1, 1);
    a->SetGradientColors(&red);
    b->SetGradientColors(&blue);
    c->SetGradientColors(&red);
    resources.AddGradientBrush(TnStringA("a"), a);
    resources.AddGradientBrush(TnStringA("b"), b);
    resources.AddGradientBrush(TnStringA("c"), c);
    InstallResourceGraphics(&resources);

    lamp.ShellAttribute("back-gradient", "normal:a,missing,b;light:c;sideways:a");
    lamp.ShellAttribute("back-gradient-disable", "c");
    EXPECT_EQ(lamp.GetBrushGradientCount(ShowStatusNormal), 2);
    EXPECT_EQ(lamp.GetBrushGradient(ShowStatusNormal, 0), a);
    EXPECT_EQ(lamp.GetBrushGradient(ShowStatusNormal, 1), b);
    EXPECT_EQ(lamp.GetBrushGradientCount(ShowStatusHighlight), 1);
    EXPECT_EQ(lamp.GetBrushGradientCount(ShowStatusSelected), 0);
    EXPECT_EQ(lamp.GetBrushGradientCount(ShowStatusDisable), 1);
    EXPECT_EQ(lamp.GetBrushGradient(ShowStatusNormal, 2), nullptr);
    lamp.DelBrushGradient(ShowStatusNormal, 0);
    EXPECT_EQ(lamp.GetBrushGradientCount(ShowStatusNormal), 2) << "deleting does nothing";
    EXPECT_EQ(Middle(), (std::vector<int>{255, 0, 0})) << "blue over red";
    InstallResourceGraphics(nullptr);
}
