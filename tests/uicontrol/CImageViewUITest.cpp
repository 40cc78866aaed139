#include "uicontrol/CImageViewUI.h"

#include "framework/UIManager.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GImageIconInfo.h"
#include "support/FakePlatformAdapter.h"
#include "support/ImageBytes.h"
#include "support/ManualTimerWheel.h"
#include "surface/GSurface.h"
#include "uicontrol/CButtonTextureUI.h"
#include "uicontrol/CIndicatorLightUI.h"
#include "uicontrol/ControlProbe.h"
#include "uicontrol/FakeIcon.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace TNC;

namespace {

constexpr double kPi = 3.141592653589793;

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

// A 50 x 50 picture that records the transform and clip it was painted through.
struct TransformIcon : FakeIcon {
    Transform2d painted;
    RECT clip{};
    int paints = 0;
    TransformIcon() { size = SIZE{50, 50}; }
    void DoPaintImage(ISurface*, unsigned, int, int, GPathStorage* path, PathConvType, Transform2d* t,
                      GrayConv) override
    {
        painted = t ? *t : Transform2d();
        clip = path ? path->PathBoxToRect(0, true) : RECT{};
        ++paints;
    }
    // Where the picture's corners land: left, top, right, bottom of their bounds.
    RECT Placed() const
    {
        double xs[4] = {0, 50, 0, 50}, ys[4] = {0, 0, 50, 50};
        RECT out{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (int i = 0; i < 4; ++i) {
            painted.transform(&xs[i], &ys[i]);
            out.left = std::min<LONG>(out.left, LONG(std::lround(xs[i])));
            out.top = std::min<LONG>(out.top, LONG(std::lround(ys[i])));
            out.right = std::max<LONG>(out.right, LONG(std::lround(xs[i])));
            out.bottom = std::max<LONG>(out.bottom, LONG(std::lround(ys[i])));
        }
        return out;
    }
};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct ViewFixture : ::testing::Test {
    RegistryScope registry;
    TaskManager manager;
    CImageViewUI view;
    TransformIcon icon;
    std::vector<unsigned char> bytes = std::vector<unsigned char>(size_t(200) * 100 * 4, 0xFF);
    GSurface surface{bytes.data(), 200, 100, 200 * 4, 32, nullptr};
    void SetUp() override
    {
        view.Create(&manager, "view", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
        view.SetImage(&icon);
    }
};

}  // namespace

// "meet" fits the 50 x 50 picture to 100 x 100 in the middle of 200 x 100, "slice" covers the
// rectangle at 200 x 200 (the clip is the rectangle), other words keep the natural size; the
// scale and the angle apply about the centre.
TEST_F(ViewFixture, RatioScaleAndAngle)
{
    struct Case {
        const char* name;
        const char* ratio;
        double scale;
        double degrees;
        RECT placed;
    };
    const Case cases[] = {
        {"meet", "xMidYMid meet", 1, 0, {50, 0, 150, 100}},
        {"slice", "slice", 1, 0, {0, -50, 200, 150}},
        {"natural", "none", 1, 0, {75, 25, 125, 75}},
        {"meet at half scale", "meet", 0.5, 0, {75, 25, 125, 75}},
        {"meet turned a quarter", "meet", 1, 90, {50, 0, 150, 100}},
        {"meet turned 45", "meet", 1, 45, {29, -21, 171, 121}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.ShellAttribute("ratio", c.ratio);
        view.SetScale(c.scale);
        view.SetRoateAngle(c.degrees * kPi / 180);
        view.DoPaint(&surface, nullptr);
        EXPECT_TRUE(SameRect(icon.Placed(), c.placed)) << icon.Placed().left << "," << icon.Placed().top << ","
                                                       << icon.Placed().right << "," << icon.Placed().bottom;
        EXPECT_TRUE(SameRect(icon.clip, RECT{0, 0, 200, 100}));
    }
    view.SetScale(0.5);
    view.SetScale(-1);
    EXPECT_EQ(view.GetScale(), 0.5) << "a scale not above 0 is ignored";
    view.SetImage(nullptr);
    const int paints = icon.paints;
    EXPECT_EQ(view.DoPaint(&surface, nullptr), 1);
    EXPECT_EQ(icon.paints, paints);
}

// "delay-time" 5 turns every 20 ms (after the first 100 ms delay), each tick handing the turn to
// the UI thread, which turns only a visible view; "anim-angle" -10 turns the other way and fmod
// keeps the angle inside one turn; "delay-time" 0 stops.
TEST_F(ViewFixture, TurnRunsOnTheUiThreadAtLeast20MsApart)
{
    ManualTimerWheel wheel;
    view.ShellAttribute("delay-time", "5");
    EXPECT_TRUE(view.IsAnimating());
    wheel.wheel.Advance(119);
    EXPECT_TRUE(manager.tasks.empty());
    wheel.wheel.Advance(1);
    EXPECT_EQ(manager.tasks.size(), 1u);
    EXPECT_EQ(view.GetRoateAngle(), 0) << "the tick only hands the turn over";
    manager.RunTasks();
    EXPECT_NEAR(view.GetRoateAngle(), kPi / 180, 1e-12);
    wheel.wheel.Advance(20);
    manager.RunTasks();
    EXPECT_NEAR(view.GetRoateAngle(), 2 * kPi / 180, 1e-12);

    view.ShowControl(false, false);
    wheel.wheel.Advance(20);
    manager.RunTasks();
    EXPECT_NEAR(view.GetRoateAngle(), 2 * kPi / 180, 1e-12) << "hidden: the angle stays";
    view.ShowControl(true, false);

    view.ShellAttribute("anim-angle", "-10");
    for (int i = 0; i < 40; ++i) {
        wheel.wheel.Advance(20);
        manager.RunTasks();
    }
    EXPECT_NEAR(view.GetRoateAngle(), std::fmod(2 * kPi / 180 - 400 * kPi / 180, 2 * kPi), 1e-9);
    EXPECT_GT(view.GetRoateAngle(), -2 * kPi);

    view.ShellAttribute("delay-time", "0");
    EXPECT_FALSE(view.IsAnimating());
    wheel.wheel.Advance(1000);
    EXPECT_TRUE(manager.tasks.empty());
}

// The list: null adds nothing, "icon" takes the registered names only, "cursel" and
// SetCurrentShow show an image of the list and ignore other indexes.
TEST(CImageViewListUI, HoldsRegisteredImagesAndShowsOne)
{
    RegistryScope registry;
    RecordingManager manager;
    CResourceGraphics resources;
    auto* one = new GImageIconMulti;
    auto* two = new GImageIconMulti;
    resources.AddSGImageIconInfo(TnStringA("one"), one);
    resources.AddSGImageIconInfo(TnStringA("two"), two);
    InstallResourceGraphics(&resources);
    CImageViewListUI list;
    list.Create(&manager, "list", "", 0, RECT{0, 0, 50, 50}, nullptr, 0);
    EXPECT_EQ(list.AddImage(nullptr), -1);
    list.ShellAttribute("icon", "one,missing,two");
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(list.GetImage(), nullptr) << "adding shows nothing yet";
    list.ShellAttribute("cursel", "1");
    EXPECT_EQ(list.GetImage(), two);
    list.SetCurrentShow(2, 1);
    list.SetCurrentShow(-1, 1);
    EXPECT_EQ(list.GetImage(), two);
    list.SetCurrentShow(0, 0);
    EXPECT_EQ(list.GetImage(), one);
    list.Clear(1);
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_EQ(list.GetImage(), nullptr);
    InstallResourceGraphics(nullptr);
}

// A GIF view shows the current frame centred at its natural size; each frame reaches the view on
// the UI thread as a repaint of its rectangle. Moved to another GIF it leaves the first one's
// ring; when its GIF is destroyed it draws nothing.
TEST(CGIFViewUI, FramesRepaintAndDestroyedGifDrawsNothing)
{
    RegistryScope registry;
    ManualTimerWheel wheel;
    TaskManager manager;
    auto gif = std::make_unique<GImageGIF>();
    ASSERT_TRUE(gif->LoadBufferImage(kTwoFrameGif, int(sizeof kTwoFrameGif)));
    CGIFViewUI view;
    view.Create(&manager, "gif", "", 0, RECT{0, 0, 20, 10}, nullptr, 0);
    view.SetGifImage(gif.get());
    view.SetGifImage(nullptr);
    EXPECT_EQ(view.GetGifImage(), gif.get());

    auto paint = [&] {
        std::vector<unsigned char> bytes(size_t(20) * 10 * 4, 0xFF);
        GSurface surface(bytes.data(), 20, 10, 20 * 4, 32, nullptr);
        view.DoPaint(&surface, nullptr);
        auto at = [&](int x, int y) { return &bytes[(size_t(y) * 20 + x) * 4]; };
        EXPECT_EQ(at(0, 0)[0], 0xFF) << "outside the frame";
        return std::vector<int>{at(9, 4)[0], at(9, 4)[1], at(9, 4)[2]};
    };
    EXPECT_EQ(paint(), (std::vector<int>{0, 0, 255})) << "frame 0 is red";
    wheel.wheel.Advance(300);
    ASSERT_EQ(manager.tasks.size(), 1u);
    const size_t refreshes = manager.refreshed.size();
    manager.RunTasks();
    ASSERT_EQ(manager.refreshed.size(), refreshes + 1);
    EXPECT_TRUE(SameRect(manager.refreshed.back(), RECT{0, 0, 20, 10}));
    EXPECT_EQ(paint(), (std::vector<int>{255, 0, 0})) << "frame 1 is blue";

    GImageGIF other;
    ASSERT_TRUE(other.LoadBufferImage(kTwoFrameGif, int(sizeof kTwoFrameGif)));
    view.SetGifImage(&other);
    view.SetGifImage(gif.get());
    view.SetGifImage(&other);
    wheel.wheel.Advance(100);
    EXPECT_TRUE(manager.tasks.empty()) << "left the first GIF's ring";
    view.SetGifImage(gif.get());
    gif.reset();
    EXPECT_EQ(view.GetGifImage(), nullptr);
    std::vector<unsigned char> bytes(size_t(20) * 10 * 4, 0xFF);
    GSurface surface(bytes.data(), 20, 10, 20 * 4, 32, nullptr);
    EXPECT_EQ(view.DoPaint(&surface, nullptr), 1);
    EXPECT_EQ(bytes[(size_t(4) * 20 + 9) * 4 + 1], 0xFF) << "nothing drawn";
}

// The attributes of lamps, image views, a GIF view and a texture button read from a layout file.
TEST(CImageViewUI, LayoutFileAttributes)
{
    RegistryScope registry;
    CResourceGraphics resources;
    auto* pic = new GImageIconMulti;
    resources.AddSGImageIconInfo(TnStringA("pic"), pic);
    GImageGIF* gif = resources.LoadSGImageGIFFromBuffer(TnStringA("gif"), kTwoFrameGif, int(sizeof kTwoFrameGif));
    InstallResourceGraphics(&resources);
    {
        auto adapter = std::make_shared<FakePlatformAdapter>();
        UIManager manager;
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
        XmlBuilder builder;
        ASSERT_TRUE(
            builder.ParseUiFile(TNC_TEST_DATA_DIR "/layouts/controls/views.xml", &manager, nullptr, nullptr, nullptr));
        auto* lamp = dynamic_cast<CIndicatorLightUI*>(manager.FindContrlByClassName("lamp"));
        auto* slice = dynamic_cast<CImageViewUI*>(manager.FindContrlByClassName("slice"));
        auto* list = dynamic_cast<CImageViewListUI*>(manager.FindContrlByClassName("list"));
        auto* gifView = dynamic_cast<CGIFViewUI*>(manager.FindContrlByClassName("gif"));
        auto* texture = dynamic_cast<CButtonTextureUI*>(manager.FindContrlByClassName("texture"));
        ASSERT_TRUE(lamp && slice && list && gifView && texture);
        EXPECT_EQ(lamp->GetStateColors().size(), 3u);
        EXPECT_EQ(lamp->GetCurrentState(), 1);
        EXPECT_EQ(slice->GetImage(), pic);
        EXPECT_EQ(slice->GetRatioStyle(), ImageViewRatio_Slice);
        EXPECT_NEAR(slice->GetAnimAngleStep(), -10 * kPi / 180, 1e-12);
        EXPECT_EQ(list->GetImageCount(), 2);
        EXPECT_EQ(list->GetImage(), pic);
        EXPECT_EQ(gifView->GetGifImage(), gif);
        EXPECT_TRUE(texture->IsEditEnabled());
        EXPECT_EQ(texture->GetPathAngle(), float(kPi / 2));
        EXPECT_EQ(texture->GetPathScale().x, 0.5f);
        manager.DestoryManger();
    }
    InstallResourceGraphics(nullptr);
}
