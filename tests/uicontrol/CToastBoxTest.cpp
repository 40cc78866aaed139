#include "uicontrol/CToastBox.h"

#include "framework/UIManager.h"
#include "function/CLanguageTranslator.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GImageIconInfo.h"
#include "support/FakePlatformAdapter.h"
#include "support/FileText.h"
#include "support/ManualTimerWheel.h"
#include "support/ScopedPointScale.h"
#include "support/TempFolder.h"
#include "uicontrol/CContainLayoutUI.h"
#include "uicontrol/CImageViewUI.h"
#include "uicontrol/CLabelUI.h"
#include "uicontrol/ControlProbe.h"
#include "uicontrol/FakeIcon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace TNC;

namespace {

// A 640 x 480 window with the icon "spin" registered and a manual clock.
struct ToastWindow {
    ManualTimerWheel clock;
    ScopedPointScale scale{1.0};
    std::unique_ptr<RegistryScope> registry = std::make_unique<RegistryScope>();
    CResourceGraphics resources;
    FakeIcon* icon = new FakeIcon;
    std::shared_ptr<FakePlatformAdapter> adapter = std::make_shared<FakePlatformAdapter>();
    std::unique_ptr<UIManager> manager = std::make_unique<UIManager>();
    std::unique_ptr<CToastBox> toast = std::make_unique<CToastBox>();

    ToastWindow()
    {
        resources.AddSGImageIconInfo(TnStringA("spin"), icon);
        InstallResourceGraphics(&resources);
        manager->InitPlatformAdapter(adapter);
        adapter->SetManageHandler(manager.get());
        adapter->windowRect = RECT{0, 0, 640, 480};
    }
    ~ToastWindow()
    {
        toast.reset();
        if (manager)
            manager->DestoryManger();
        InstallResourceGraphics(nullptr);
    }
    void Show(const char* text, int hideMs = 1000, const char* iconName = "spin", int animMs = 0)
    {
        toast->PopupTextA(manager.get(), iconName, text, hideMs, 1, animMs, 10);
    }
    CContainLayoutUI* Panel() const { return toast->GetContainLayoutUI(); }
    void Pass(int ms)
    {
        clock.wheel.Advance(ms);
        adapter->PumpPosted();
    }
};

}  // namespace

TEST(CToastBox, NothingIsBuiltOrShownWithoutAManagerOrAText)
{
    ToastWindow w;
    w.toast->PopupTextA(nullptr, "spin", "hello", 1000, 1, 0, 0);
    EXPECT_EQ(w.Panel(), nullptr);
    EXPECT_EQ(w.toast->GetImageUI(), nullptr);
    EXPECT_EQ(w.toast->GetLabelUI(), nullptr);

    // A null text builds the controls under the manager and shows nothing.
    w.Show(nullptr);
    ASSERT_NE(w.Panel(), nullptr);
    ASSERT_NE(w.toast->GetImageUI(), nullptr);
    ASSERT_NE(w.toast->GetLabelUI(), nullptr);
    EXPECT_FALSE(w.Panel()->IsVisible());
    EXPECT_EQ(w.Panel()->GetManagerUI(), w.manager.get());
    EXPECT_EQ(w.Panel()->GetParent(), nullptr);

    // Nor does it show an earlier notice again.
    w.Show("first", 100);
    EXPECT_TRUE(w.Panel()->IsVisible());
    w.Pass(200);
    EXPECT_FALSE(w.Panel()->IsVisible());
    w.Show(nullptr);
    EXPECT_FALSE(w.Panel()->IsVisible());
    EXPECT_STREQ(w.toast->GetLabelUI()->Text(), "first");
}

// The panel is its measured size plus 20 each way, centred in the window; an unregistered icon
// leaves the image empty in its 48 x 48 place.
TEST(CToastBox, ThePanelIsCentredAroundItsContent)
{
    for (const char* icon : {"spin", "missing", ""}) {
        SCOPED_TRACE(icon);
        ToastWindow w;
        w.Show("a notice", 1000, icon);
        CContainLayoutUI* panel = w.Panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->IsVisible());
        const RECT r = panel->GetControlRect();
        EXPECT_EQ(r.right - r.left, panel->LayoutAdaptWidth(0) + 20);
        EXPECT_EQ(r.bottom - r.top, panel->LayoutAdaptHeight(0) + 20);
        EXPECT_NEAR((r.left + r.right) / 2.0, 320, 1);
        EXPECT_NEAR((r.top + r.bottom) / 2.0, 240, 1);
        const RECT image = w.toast->GetImageUI()->GetControlRect();
        EXPECT_EQ(image.right - image.left, 48);
        EXPECT_EQ(image.bottom - image.top, 48);
        EXPECT_EQ(image.left, r.left + 10) << "after the first spacer";
        EXPECT_EQ(w.toast->GetImageUI()->GetImage(), std::string(icon) == "spin" ? w.icon : nullptr);
        EXPECT_STREQ(w.toast->GetLabelUI()->Text(), "a notice");
    }
}

TEST(CToastBox, MarkedTextsAreTranslated)
{
    TempFolder folder;
    WriteFileText(folder.File("lang.xml"), "<language><string name='saved' value='Saved!'/></language>");
    CLanguageTranslator translator;
    translator.LoadLanguageFile(folder.File("lang.xml").c_str(), 1);
    InstallLanguageTranslator(&translator);
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {{"tr:saved", "Saved!"}, {"tr:unknown", "unknown"}, {"plain", "plain"}};
    ToastWindow w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        w.Show(c.text);
        EXPECT_STREQ(w.toast->GetLabelUI()->Text(), c.shown);
    }
    // The wide entry takes UTF-16 and shows the same.
    w.toast->PopupTextW(w.manager.get(), u"spin", u"tr:saved", 1000, 1, 0, 0);
    EXPECT_STREQ(w.toast->GetLabelUI()->Text(), "Saved!");
    w.toast->PopupTextW(w.manager.get(), nullptr, u"gr\u00fc\u00df", 1000, 1, 0, 0);
    EXPECT_STREQ(w.toast->GetLabelUI()->Text(), "gr\xc3\xbc\xc3\x9f");
    EXPECT_EQ(w.toast->GetImageUI()->GetImage(), nullptr);
    InstallLanguageTranslator(nullptr);
}

// Delay 0: the icon stands still at angle 0. Otherwise it turns on the clock, and the next
// notice starts it again from 0.
TEST(CToastBox, TheIconSpinsOnlyWithAnAnimationDelay)
{
    ToastWindow w;
    w.Show("still", 5000, "spin", 0);
    CImageViewUI* image = w.toast->GetImageUI();
    EXPECT_FALSE(image->IsAnimating());
    w.Pass(1000);
    EXPECT_EQ(image->GetRoateAngle(), 0.0);

    w.Show("spinning", 5000, "spin", 50);
    EXPECT_TRUE(image->IsAnimating());
    w.Pass(1000);
    EXPECT_GT(image->GetRoateAngle(), 0.0);

    w.Show("still again", 5000, "spin", 0);
    EXPECT_FALSE(image->IsAnimating());
    EXPECT_EQ(image->GetRoateAngle(), 0.0);
}

// A second notice restarts the hide delay (first hide after delay + 100 ms, the container's).
TEST(CToastBox, ASecondNoticeRestartsTheHideDelay)
{
    ToastWindow w;
    w.Show("one", 1000);
    w.Pass(900);
    EXPECT_TRUE(w.Panel()->IsVisible());
    w.Show("two", 1000);
    w.Pass(900);
    EXPECT_TRUE(w.Panel()->IsVisible()) << "the first notice's deadline has passed";
    EXPECT_STREQ(w.toast->GetLabelUI()->Text(), "two");
    w.Pass(200);
    EXPECT_FALSE(w.Panel()->IsVisible());
}

// The box owns its controls: the registry only unlinks them, and the box may go before or
// after its manager and the registry (ASan checks the rest).
TEST(CToastBox, TheBoxOutlivesItsManagerAndRegistryInEitherOrder)
{
    {
        ToastWindow w;
        w.Show("spinning", 100, "spin", 20);
        w.Pass(50);
        w.manager->DestoryManger();
        w.manager.reset();
        w.registry.reset();
        w.clock.wheel.Advance(500);
        ASSERT_NE(w.Panel(), nullptr);
        EXPECT_EQ(w.Panel()->GetManagerUI(), nullptr);
    }
    {
        // A later notice in another window gets a whole panel again.
        ToastWindow w;
        w.Show("first");
        w.manager->DestoryManger();
        auto adapter = std::make_shared<FakePlatformAdapter>();
        UIManager second;
        second.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&second);
        w.toast->PopupTextA(&second, "spin", "again", 1000, 1, 0, 0);
        ASSERT_NE(w.Panel(), nullptr);
        EXPECT_TRUE(w.Panel()->IsVisible());
        EXPECT_EQ(w.toast->GetImageUI()->GetParent(), w.Panel());
        EXPECT_EQ(w.toast->GetLabelUI()->GetParent(), w.Panel());
        EXPECT_STREQ(w.toast->GetLabelUI()->Text(), "again");
        w.toast.reset();
        second.DestoryManger();
    }
    {
        ToastWindow w;
        w.Show("spinning", 100, "spin", 20);
        w.Pass(50);
        w.toast.reset();
        w.Pass(500);
    }
    // Two boxes in one manager each own their own panel.
    ToastWindow w;
    CToastBox other;
    w.Show("mine");
    other.PopupTextA(w.manager.get(), "spin", "theirs", 1000, 1, 0, 0);
    ASSERT_NE(other.GetContainLayoutUI(), nullptr);
    EXPECT_NE(other.GetContainLayoutUI(), w.Panel());
    EXPECT_STREQ(w.toast->GetLabelUI()->Text(), "mine");
}

// A notice for another window moves the panel there.
TEST(CToastBox, EachNoticeMovesThePanelToItsManager)
{
    ToastWindow w;
    w.Show("here");
    auto adapter = std::make_shared<FakePlatformAdapter>();
    adapter->windowRect = RECT{0, 0, 200, 100};
    UIManager second;
    second.InitPlatformAdapter(adapter);
    adapter->SetManageHandler(&second);
    w.toast->PopupTextA(&second, "spin", "there", 1000, 1, 30, 5);
    EXPECT_EQ(w.Panel()->GetManagerUI(), &second);
    EXPECT_EQ(w.toast->GetImageUI()->GetManagerUI(), &second);
    const RECT r = w.Panel()->GetControlRect();
    EXPECT_NEAR((r.left + r.right) / 2.0, 100, 1);
    w.toast.reset();
    second.DestoryManger();
}
