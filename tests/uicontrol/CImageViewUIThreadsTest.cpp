// Blinking lamps, turning image views and views of playing GIFs in a headless window with the
// real timer wheel, while the UI thread moves, hides, deletes and re-points them: the ticks only
// hand work to the UI thread, and a control going away leaves nothing behind that still calls it.
#include "uicontrol/CImageViewUI.h"

#include "graphics/CResourceGraphics.h"
#include "graphics/GImageIconInfo.h"
#include "platform/WindowHarness.h"
#include "support/ImageBytes.h"
#include "uicontrol/CIndicatorLightUI.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace TNC;

namespace {

struct Pictures {
    GImageIconInfo* icon = nullptr;
    GImageGIF* gifs[2] = {nullptr, nullptr};
};

// Registered with the installed resource registry, which owns them.
Pictures RegisterPictures()
{
    Pictures p;
    CResourceGraphics* resources = ResourceGraphics();
    const std::vector<uint8_t> png = SolidPng(16, 16, 200, 40, 40);
    GImage* image = resources->LoadSGImageFromBuffer(TnStringA("dot"), png.data(), int(png.size()));
    auto* icon = new GImageIconMulti;
    icon->SetImageAllSame(image);
    resources->AddSGImageIconInfo(TnStringA("dot"), icon);
    p.icon = icon;
    p.gifs[0] = resources->LoadSGImageGIFFromBuffer(TnStringA("one"), kTwoFrameGif, int(sizeof kTwoFrameGif));
    p.gifs[1] = resources->LoadSGImageGIFFromBuffer(TnStringA("two"), kTwoFrameGif, int(sizeof kTwoFrameGif));
    return p;
}

// One animated control of each kind at a slot of the row; the registry deletes what is left.
std::vector<CControlUI*> AddAnimated(UIManager& manager, const Pictures& pictures, int slot)
{
    const RECT rect{slot * 30, 0, slot * 30 + 28, 28};
    auto* lamp = new CIndicatorLightUI;
    lamp->Create(&manager, "lamp", "", 0, rect, nullptr, 0);
    lamp->EnableBlinkAnimation(1);
    auto* view = new CImageViewUI;
    view->Create(&manager, "view", "", 0, RECT{rect.left, 30, rect.right, 58}, nullptr, 0);
    view->SetImage(pictures.icon);
    view->SetAnimDelayTime(1);
    auto* gif = new CGIFViewUI;
    gif->Create(&manager, "gif", "", 0, RECT{rect.left, 60, rect.right, 88}, nullptr, 0);
    gif->SetGifImage(pictures.gifs[slot % 2]);
    return {lamp, view, gif};
}

}  // namespace

// The window's manager goes first; the start-up record then deletes the animated controls still
// alive, before the wheel, the fonts and the resources (the GIFs) go.
TEST(AnimatedViewsThreads, MovedHiddenAndDeletedWhileTheyTick)
{
    WindowHarness harness;
    harness.Show(320, 100);
    const Pictures pictures = RegisterPictures();
    std::vector<CControlUI*> live;
    for (int slot = 0; slot < 4; ++slot)
        for (CControlUI* c : AddAnimated(harness.manager, pictures, slot))
            live.push_back(c);
    auto* kept = static_cast<CImageViewUI*>(live[1]);

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
    for (int round = 1; std::chrono::steady_clock::now() < end; ++round) {
        Win32Test::PumpMessages();
        CControlUI* some = live[size_t(round) % live.size()];
        if (round % 3 == 0)
            some->MoveControl((round * 7) % 290, some->GetControlRect().top, 28, 28, 1);
        if (round % 5 == 0 && some != kept)
            some->ShowControl(!some->IsVisible(), true);
        if (auto* gif = dynamic_cast<CGIFViewUI*>(some); gif && round % 4 == 0)
            gif->SetGifImage(pictures.gifs[round % 2]);
        if (round % 17 == 0 && live.size() > 6 && some != kept) {
            delete some;
            live.erase(live.begin() + round % long(live.size()));
        }
        if (round % 41 == 0)
            for (CControlUI* c : AddAnimated(harness.manager, pictures, round % 10))
                live.push_back(c);
        Sleep(1);
    }
    Win32Test::PumpMessages();
    EXPECT_NE(kept->GetRoateAngle(), 0.0) << "the view turned on the UI thread";
}

// The record goes while the window, its manager and the animated controls still stand.
TEST(AnimatedViewsThreads, RecordGoesFirstWithAnimatedControlsAlive)
{
    auto record = std::make_unique<UISystemStartUp>();
    InitializeUISystem(record.get());
    WindowPlatform window;
    window.CreatePlatform(nullptr, "animated", WIDGET_RESIZABLE, RECT{});
    UIManager manager;
    manager.InitPlatformAdapter(window.CreateAapter(&manager, 1));
    window.Window().ShowWindow(true);
    const Pictures pictures = RegisterPictures();
    AddAnimated(manager, pictures, 0);
    AddAnimated(manager, pictures, 1);
    for (int i = 0; i < 400; ++i) {
        Win32Test::PumpMessages();
        Sleep(1);
    }
    record.reset();
    EXPECT_TRUE(manager.Roots().empty());
    EXPECT_EQ(TimerManager(), nullptr);
    Win32Test::PumpMessages();
    WindowHarness::DrainQueue();
}
