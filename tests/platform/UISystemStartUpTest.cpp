/*
 * Tests the process-wide install of a UISystemStartUp record. InitializeUISystem installs one
 * record at a time, returning 0, or 1 for null and 2 while another is installed, as the first test
 * expects. Once a record is installed the global getters answer from its members, and destroying
 * it resets them and deletes controls that are still alive. The tests also check the app directory
 * taken when the record is built, theme changes that reach every control, and makers that can be
 * plugged in for the docking manager and the pop-up pool.
 */
#include "platform/UISystemStartUp.h"

#include "framework/FrameworkHooks.h"
#include "uicontrol/CControlUI.h"
#include "support/RecordingManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace TNC;

TEST(UISystemStartUp, InstallsOnceWithTheFreshRecordsDefaults)
{
    EXPECT_EQ(InitializeUISystem(nullptr), 1);
    UISystemStartUp first, second;
    first.Switches().themeNo = 3;  // a record's own switches are what the getters read once installed
    // With no record installed, the getter reads the process's own switches, where the theme is 0.
    EXPECT_EQ(ThemeNo(), 0);
    EXPECT_EQ(InitializeUISystem(&first), 0);
    // A second record is refused while the first is installed, and GetUISystem still returns the
    // first.
    EXPECT_EQ(InitializeUISystem(&second), 2);
    EXPECT_EQ(GetUISystem(), &first);
    EXPECT_EQ(ThemeNo(), 3);
    first.Switches().themeNo = 0;

    // Defaults of a fresh record: no grayscale mode (-1), trace point (0, 0), render mode 0 and no
    // toast box.
    EXPECT_EQ(GetGlobalGrayscaleMode(), -1);
    EXPECT_EQ(GetMouseTracePoint().x, 0);
    EXPECT_EQ(GetMouseTracePoint().y, 0);
    EXPECT_EQ(GetRealRenderMode(), 0);
    EXPECT_EQ(ToastBox(), nullptr);
    EXPECT_EQ(GCManager(), first.Registry());
    EXPECT_EQ(TimerManager(), &first.Timers());
    EXPECT_EQ(ResourceFont(), &first.Fonts());
    EXPECT_EQ(ResourceGraphics(), &first.Resources());
    EXPECT_EQ(LanguageTranslator(), &first.Translator());
    EXPECT_EQ(GetCSettingInfo(), &first.Settings());
    // The platform layer plugs in the makers of the docking manager and the pop-up pool.
    EXPECT_NE(GetPopWindowManager(), nullptr);
    EXPECT_EQ(GetPopWindowManager(), first.PopPool());
    EXPECT_NE(GetWindowDockingManager(), nullptr);
    EXPECT_EQ(GetWindowDockingManager(), first.DockingManager());

    auto* toast = reinterpret_cast<CToastBox*>(&second);  // only stored, never used
    InstallToastBox(toast);
    EXPECT_EQ(ToastBox(), toast);
}

TEST(UISystemStartUp, AppDirectoryIsTheOneCurrentWhenTheRecordWasBuilt)
{
    TempFolder folder;
    char before[4096];
    // The working directory is read before the record is built, because the record takes it at
    // construction; changing directory before InitializeUISystem must not change AppCurrentDir.
    ASSERT_NE(getcwd(before, sizeof(before)), nullptr);
    UISystemStartUp record;
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    InitializeUISystem(&record);
    EXPECT_STREQ(AppCurrentDir(), before);
    // Restores the directory before the temporary folder goes.
    ASSERT_EQ(chdir(before), 0);
}

TEST(UISystemStartUp, ChangeThemeReThemesEveryControlOnChangeOrForce)
{
    struct ThemeProbe : CControlUI {
        void ChangeThemeColors(int theme) override { themes.push_back(theme); }
        std::vector<int> themes;
    };
    RecordingManager manager;  // outlives the record, which deletes the probe
    UISystemStartUp record;
    InitializeUISystem(&record);
    auto* probe = new ThemeProbe;
    probe->Create(&manager, "probe", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
    // Theme 0 with the second argument 0 is no change and re-themes nothing; 1 forces a re-theme
    // to 0, and 2 is a change, hence {0, 2}.
    ChangeThemeNo(0, 0);
    ChangeThemeNo(0, 1);
    ChangeThemeNo(2, 0);
    EXPECT_EQ(probe->themes, (std::vector<int>{0, 2}));
    EXPECT_EQ(ThemeNo(), 2);
}

TEST(UISystemStartUp, ShutDownResetsEveryInstalledPointer)
{
    int deleted = 0;
    struct Counted : CControlUI {
        int* deleted;
        explicit Counted(int* d) : deleted(d) {}
        ~Counted() override { ++*deleted; }
    };
    {
        UISystemStartUp record;
        InitializeUISystem(&record);
        // Sets grayscale mode on the record's switches, so the -1 checked after the record is gone
        // shows the process's own switches again.
        EnableGlobalGrayscaleMode(4);
        new Counted(&deleted);  // nobody deletes it but the registry
    }
    // Destroying the record deleted the control it still held.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(GetUISystem(), nullptr);
    EXPECT_EQ(GCManager(), nullptr);
    EXPECT_EQ(TimerManager(), nullptr);
    EXPECT_EQ(ResourceFont(), nullptr);
    EXPECT_EQ(ResourceGraphics(), nullptr);
    EXPECT_EQ(LanguageTranslator(), nullptr);
    EXPECT_EQ(GetCSettingInfo(), nullptr);
    EXPECT_EQ(GetGlobalGrayscaleMode(), -1);  // the process's own switches again
    EXPECT_EQ(ToastBox(), nullptr);

    // A new record can be installed after the first is gone.
    UISystemStartUp next;
    // 0: the new record is installed.
    EXPECT_EQ(InitializeUISystem(&next), 0);
}

namespace {

// Records the order in which the makers are called.
struct MakerLog {
    std::vector<std::string> calls;
} g_makerLog;

int g_dockingObject, g_poolObject;

// Five makers, in order: create docking, destroy docking, park docking, create pool, destroy pool;
// the ones that create return addresses of plain ints, which the test only compares.
const StartUpServiceMakers kMakers = {
    [] { g_makerLog.calls.push_back("create docking"); return reinterpret_cast<WindowDockingManager*>(&g_dockingObject); },
    [](WindowDockingManager*) { g_makerLog.calls.push_back("destroy docking"); },
    [](WindowDockingManager* d) {
        // Parking logs whether the docking manager it is handed is still the installed one, so the
        // log shows that parking comes before the getters are reset.
        g_makerLog.calls.push_back(d == GetWindowDockingManager() ? "park installed docking" : "park other");
    },
    [] { g_makerLog.calls.push_back("create pool"); return reinterpret_cast<PopWindowManager*>(&g_poolObject); },
    [](PopWindowManager*) { g_makerLog.calls.push_back("destroy pool"); },
};

}  // namespace

TEST(UISystemStartUp, DockingManagerAndPopUpPoolComeFromTheirMakers)
{
    // Returns the makers installed before, which are put back at the end.
    const StartUpServiceMakers* classes = InstallStartUpServiceMakers(&kMakers);
    // Cleared so the log holds only this record's calls.
    g_makerLog.calls.clear();
    {
        UISystemStartUp record;
        InitializeUISystem(&record);
        EXPECT_EQ(GetPopWindowManager(), reinterpret_cast<PopWindowManager*>(&g_poolObject));
        EXPECT_EQ(GetWindowDockingManager(), reinterpret_cast<WindowDockingManager*>(&g_dockingObject));
    }
    // Installing null hands back kMakers, and the getters are null once the record is gone.
    EXPECT_EQ(InstallStartUpServiceMakers(nullptr), &kMakers);
    EXPECT_EQ(GetPopWindowManager(), nullptr);
    EXPECT_EQ(GetWindowDockingManager(), nullptr);
    // Installing the record creates the docking manager, then the pool; destroying it parks the
    // docking manager while it is still installed, then destroys the pool, then the docking
    // manager.
    EXPECT_EQ(g_makerLog.calls, (std::vector<std::string>{"create docking", "create pool", "park installed docking",
                                                           "destroy pool", "destroy docking"}));
    {
        UISystemStartUp record;  // without makers: none
        InitializeUISystem(&record);
        EXPECT_EQ(GetWindowDockingManager(), nullptr);
    }
    InstallStartUpServiceMakers(classes);
}
