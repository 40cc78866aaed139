#include "uicontrol/CProgressBarUI.h"

#include "graphics/CResourceGraphics.h"
#include "framework/UIManager.h"
#include "graphics/GradientColors.h"
#include "support/FakePlatformAdapter.h"
#include "support/ManualTimerWheel.h"
#include "support/RecordingTextPainter.h"
#include "uicontrol/CSliderUI.h"
#include "uicontrol/ControlProbe.h"
#include "surface/GSurface.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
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

// A registry with a "blue" ramp (red to red, so a fill is easy to see) installed for one test.
struct BlueScope {
    CResourceGraphics resources;
    BlueScope()
    {
        resources.AddGradientColors(TnStringA("blue"), new GradientLinearColors(GColor(255, 0, 0, 255), GColor(255, 0, 0, 255)));
        InstallResourceGraphics(&resources);
    }
    ~BlueScope() { InstallResourceGraphics(nullptr); }
};

constexpr int W = 220, H = 40;

struct Canvas {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(size_t(W) * H * 4, 0xFF);
    GSurface surface{bytes.data(), W, H, W * 4, 32, nullptr};
    // Blue, green, red of a pixel.
    const unsigned char* At(int x, int y) const { return &bytes[(size_t(y) * W + x) * 4]; }
    bool Red(int x, int y) const { return At(x, y)[2] > 0xC0 && At(x, y)[1] < 0x40; }
    bool White(int x, int y) const { return At(x, y)[0] == 0xFF && At(x, y)[1] == 0xFF && At(x, y)[2] == 0xFF; }
};

struct BarFixture : ::testing::Test {
    RegistryScope registry;
    TaskManager manager;
    CProgressBarUI bar;
    void SetUp() override
    {
        bar.Create(&manager, "bar", "", 0, RECT{10, 10, 210, 30}, nullptr, 0);
        bar.ShellAttribute("front-colors", "normal:#000000;selected:#0000FF;disable:#808080");
        bar.ShellAttribute("fillsize", "0");
    }
};

}  // namespace

// Ranges closer than epsilon, or with ends that are not finite, are refused.
TEST_F(BarFixture, RangeAndValueRefuseWhatCannotBeDrawn)
{
    struct Case {
        const char* name;
        const char* value;
        double minimum, maximum;
    };
    const Case cases[] = {
        {"Range", "5,5", 0, 100}, {"Range", "10,20", 10, 20}, {"Range", "1,1.0000000000000001", 10, 20},
        {"value", "15", 10, 20},  {"Range", "0,100", 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        bar.ShellAttribute(c.name, c.value);
        EXPECT_EQ(bar.GetMinimum(), c.minimum);
        EXPECT_EQ(bar.GetMaximum(), c.maximum);
    }
    bar.SetRange(5, 5);
    bar.SetRange(std::nan(""), 5);
    EXPECT_EQ(bar.GetMaximum(), 100);
    bar.ShellAttribute("value", "0.1");
    EXPECT_EQ(bar.Value(), double(0.1f)) << "single precision";
    bar.SetValue(std::nan(""));
    bar.SetValue(101);
    EXPECT_EQ(bar.Value(), double(0.1f));
}

// The bar fills from the left up to the value, nothing at the minimum.
TEST_F(BarFixture, BarFillsUpToTheValue)
{
    for (double value : {0.0, 50.0}) {
        SCOPED_TRACE(value);
        bar.SetValue(value);
        Canvas canvas;
        bar.DoPaint(&canvas.surface, nullptr);
        EXPECT_EQ(canvas.At(50, 20)[0], value > 0 ? 0xFF : 0x00) << "blue fill or black track";
        EXPECT_EQ(canvas.At(150, 20)[0], 0x00) << "track beyond the value";
    }
}

// The ring's texts: the percentage above the middle, the control text below.
TEST_F(BarFixture, RingShowsThePercentage)
{
    bar.ShellAttribute("draw-style", "ring");
    bar.SetControlText("done", 0);
    bar.SetValue(0);
    unsigned char pixels[4 * 4 * 4] = {};
    RecordingTextPainter painter;
    GSurface surface{pixels, 4, 4, 16, 32, &painter};
    bar.DoPaint(&surface, nullptr);
    EXPECT_EQ(painter.DrawnTexts(), (std::vector<std::string>{"0.0%", "done"}));
    bar.SetValue(25);
    painter.calls.clear();
    bar.DoPaint(&surface, nullptr);
    EXPECT_EQ(painter.DrawnTexts().front(), "25.0%");
}

// 200 pixels at point scale 1: step 12, 16 slices of 10 pixels 15 apart, the first ending at
// L + 192; at the minimum all are empty (the track colour), the last three left of the control.
TEST_F(BarFixture, SlicesStepFromTheEnd)
{
    bar.ShellAttribute("draw-style", "slic");
    bar.SetValue(0);
    Canvas canvas;
    bar.DoPaint(&canvas.surface, nullptr);
    const int L = 10;
    EXPECT_FALSE(canvas.White(L + 187, 20)) << "inside the first slice";
    EXPECT_TRUE(canvas.White(L + 195, 20)) << "right of it";
    EXPECT_TRUE(canvas.White(L + 180, 20)) << "the gap";
    EXPECT_FALSE(canvas.White(L + 172, 20)) << "the second slice";
}

// A disabled bar keeps the "blue" ramp in its disabled slot: "gradient-colors" replaces only the
// normal, hot and pressed ones.
TEST(CProgressBarUI, DisabledBarStillFillsWithBlue)
{
    BlueScope blue;
    RegistryScope registry;
    RecordingManager manager;
    CProgressBarUI bar;
    bar.Create(&manager, "bar", "", 0, RECT{10, 10, 210, 30}, nullptr, 0);
    bar.ShellAttribute("fillsize", "0");
    bar.ShellAttribute("gradient-colors", "unknown");
    EXPECT_EQ(bar.GetGradientColors(0), nullptr);
    ASSERT_NE(bar.GetGradientColors(3), nullptr);
    bar.EnableControl(false, false);
    Canvas canvas;
    bar.DoPaint(&canvas.surface, nullptr);
    EXPECT_TRUE(canvas.Red(50, 20));
}

// The busy spinner's timer starts at the first paint as "load" and stops at a paint in another
// style; each tick hands the turn to the UI thread, which turns only a visible bar.
TEST_F(BarFixture, BusyTimerTurnsOnlyWhileVisible)
{
    ManualTimerWheel wheel;
    bar.ShellAttribute("draw-style", "load");
    EXPECT_FALSE(bar.IsBusyTimerRunning());
    bar.OnMessageHandler(UIMSG_PREPAINT, 0, 0);
    EXPECT_TRUE(bar.IsBusyTimerRunning());
    wheel.wheel.Advance(100);
    EXPECT_EQ(bar.GetBusyAngle(), 0) << "the tick only hands the turn over";
    manager.RunTasks();
    EXPECT_EQ(bar.GetBusyAngle(), 20);

    bar.ShowControl(false, false);
    wheel.wheel.Advance(100);
    manager.RunTasks();
    EXPECT_EQ(bar.GetBusyAngle(), 20);
    EXPECT_TRUE(bar.IsBusyTimerRunning());

    bar.ShellAttribute("draw-style", "ring");
    bar.OnMessageHandler(UIMSG_PREPAINT, 0, 0);
    EXPECT_FALSE(bar.IsBusyTimerRunning());
}

// The ring's arc starts at 12 o'clock: at 50 % one half is drawn in the highlight colour (the right
// one, whichever way the arc turns), the other keeps the track colour. The busy spinner draws
// its dots on a circle inside the control.
TEST_F(BarFixture, RingAndSpinnerPixels)
{
    bar.MoveControl(0, 0, 40, 40, 0);
    bar.ShellAttribute("front-colors", "normal:#000000;highlight:#FF0000;selected:#0000FF");
    bar.ShellAttribute("draw-style", "ring");
    bar.SetValue(50);
    Canvas canvas;
    bar.DoPaint(&canvas.surface, nullptr);
    EXPECT_TRUE(canvas.Red(35, 20)) << "3 o'clock, inside the arc";
    EXPECT_FALSE(canvas.Red(4, 20)) << "9 o'clock, the track";
    EXPECT_FALSE(canvas.White(4, 20));

    bar.ShellAttribute("draw-style", "load");
    Canvas spinner;
    bar.DoPaint(&spinner.surface, nullptr);
    int blue = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            blue += spinner.At(x, y)[0] > 0xC0 && spinner.At(x, y)[2] < 0x40;
    EXPECT_GT(blue, 20) << "the dots";
}

// Attributes from a layout file: ends closer than epsilon keep the old range (and so the value
// outside it is refused); a slider refuses a "%n" label format and a value outside its range.
TEST(CProgressBarUI, LayoutFileAttributes)
{
    RegistryScope registry;
    auto adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    manager.InitPlatformAdapter(adapter);
    adapter->SetManageHandler(&manager);
    XmlBuilder builder;
    ASSERT_TRUE(builder.ParseUiFile(TNC_TEST_DATA_DIR "/layouts/controls/progress.xml", &manager, nullptr, nullptr,
                                    nullptr));
    auto* same = dynamic_cast<CProgressBarUI*>(manager.FindContrlByClassName("same-ends"));
    auto* ranged = dynamic_cast<CProgressBarUI*>(manager.FindContrlByClassName("ranged"));
    auto* slider = dynamic_cast<CSliderUI*>(manager.FindContrlByClassName("slider"));
    ASSERT_TRUE(same && ranged && slider);
    EXPECT_EQ(same->GetMaximum(), 100);
    EXPECT_EQ(same->Value(), double(0.1f));
    EXPECT_EQ(ranged->GetMinimum(), 10);
    EXPECT_EQ(ranged->Value(), 15);
    EXPECT_STREQ(slider->GetLabelFormat().c_str(), "%.0f");
    EXPECT_EQ(slider->Value(), 50);
    EXPECT_FALSE(slider->TicksDrawable(slider->GetGeometry())) << "1e-9 would be a tick per 10 picometres";
    manager.DestoryManger();
}
