/*
 * Tests the registry that tracks every control while it exists. It sends theme, language and quit
 * broadcasts oldest first, looks controls up by name or ID with an optional manager filter, and
 * drops each control as it is deleted. It walks focus in creation order, deletes the controls it
 * owns and saves the installed settings document when it shuts down, and applies styles from a
 * loaded skin file. Each test makes its own registry through RegistryScope or a local CControlGC.
 * What the controls received is read back from ControlProbe journals or deletion counters.
 */
#include "framework/CControlGC.h"

#include "framework/UISwitches.h"
#include "function/CSettingInfo.h"
#include "function/CSkinStyle.h"
#include "support/DebugOutputCapture.h"
#include "support/TempFolder.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// Keeps the journal lines that end in a space followed by the message number and returns what
// comes before that suffix, in journal order. The leading space stops partial matches: for message
// 7 the suffix is " 7", so "A 7" yields "A" while "A 17" ends in "17" and is skipped. The strict
// length test also skips a line that is nothing but the suffix.
std::vector<std::string> Only(const std::vector<std::string>& journal, UINT message)
{
    std::vector<std::string> names;
    const std::string suffix = " " + std::to_string(message);
    for (const std::string& line : journal)
        if (line.size() > suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(line.substr(0, line.size() - suffix.size()));
    return names;
}

// Settings documents live for the process: an installed document cannot be uninstalled. Each
// test empties its own before it ends, so later shut-downs have nothing to write.
CSettingInfo* InstallSettings(CSettingInfo& settings)
{
    // Clearing before installing means a document that an earlier test filled starts empty again,
    // so a registry destroyed before the test loads its own data has nothing to write.
    settings.Clear();
    InstallSetingInfo(&settings);
    return &settings;
}

}  // namespace

TEST(CControlGC, BroadcastsReachTheOldestFirst)
{
    RegistryScope registry;
    RecordingManager manager;
    std::vector<std::string> journal;
    ControlProbe a, b, c, uncreated;
    const char* names[] = {"A", "B", "C", "D"};
    int i = 0;
    // The name is assigned and i is advanced before Create, so Create reads names[i - 1] to get
    // that same name. D is named but never created.
    for (ControlProbe* probe : {&a, &b, &c, &uncreated}) {
        probe->journal = &journal;
        probe->SetVarNameA(names[i++]);
        if (probe != &uncreated)
            probe->Create(&manager, names[i - 1], "", 0, RECT{0, 0, 1, 1}, nullptr, 0);
    }
    // Only created controls receive the theme and language broadcasts, so D is missing from both
    // lists.
    registry.get()->ApplyAllControlTheme(0);
    EXPECT_EQ(Only(journal, UIMSG_THEME_CHANGED), (std::vector<std::string>{"A", "B", "C"}));
    registry.get()->LanguageTranslate();
    EXPECT_EQ(Only(journal, UIMSG_LANGUAGE_CHANGED), (std::vector<std::string>{"A", "B", "C"}));
    // The quit broadcast also reaches D, which was constructed but never created.
    registry.get()->SystemQuit();
    EXPECT_EQ(Only(journal, UIMSG_SYSTEM_QUIT), (std::vector<std::string>{"A", "B", "C", "D"}));

    // Installing the registry lets a forced theme change reach every created control.
    ChangeThemeNo(ThemeNo(), 1);
    // Six is the three controls from ApplyAllControlTheme plus the same three again from the
    // forced change. The uncreated control is again left out.
    EXPECT_EQ(Only(journal, UIMSG_THEME_CHANGED).size(), 6u);
}

TEST(CControlGC, FindingByNameAndIdWithAndWithoutAManager)
{
    RegistryScope registry;
    RecordingManager first, second;
    CControlUI older, newer, uncreated, numbered;
    older.Create(&second, "OK", "", 0, RECT{}, nullptr, 0);
    newer.Create(&first, "ok", "", 0, RECT{}, nullptr, 0);
    uncreated.SetVarNameA("ok");
    numbered.Create(&first, "n", "", 0, RECT{}, nullptr, 5);
    CControlGC* gc = registry.get();

    // Name lookup ignores case. With the manager filter, "ok" matches only the control created
    // under first, which is newer.
    EXPECT_EQ(gc->FindControl("ok", &first), &newer);
    // Without a filter the oldest match wins, and that is older, created as "OK" under second.
    EXPECT_EQ(gc->FindControl("ok", nullptr), &older);
    EXPECT_EQ(gc->FindControl("", nullptr), nullptr);
    EXPECT_EQ(gc->FindControl(nullptr, nullptr), nullptr);
    // ID 0 finds nothing even though three controls carry it, so 0 acts as "no ID".
    EXPECT_EQ(gc->FindControlByID(0, nullptr), nullptr) << "every control here but one has ID 0";
    // The numbered control belongs to first, so filtering by second misses it.
    EXPECT_EQ(gc->FindControlByID(5, &second), nullptr);
    EXPECT_EQ(gc->FindControlByID(5, nullptr), &numbered);

    std::vector<CControlUI*> found{&numbered};
    // The vector started with numbered but ends with only the two created name matches. It is
    // replaced rather than appended to, and the uncreated control named "ok" is not counted.
    EXPECT_EQ(gc->FindControlVector(found, "OK", nullptr), 2);
    EXPECT_EQ(found, (std::vector<CControlUI*>{&older, &newer}));
    // No match returns 0 and leaves the earlier result in place.
    EXPECT_EQ(gc->FindControlVectorByID(found, 0, nullptr), 0);
    EXPECT_EQ(found.size(), 2u) << "left untouched";
}

TEST(CControlGC, DeletedControlsLeaveTheRingAtOnce)
{
    RegistryScope registry;
    std::vector<std::string> journal;
    auto* a = new ControlProbe;
    auto* b = new ControlProbe;
    a->SetVarNameA("A");
    b->SetVarNameA("B");
    a->journal = b->journal = &journal;
    delete b;  // the head: the older control becomes the head again
    auto* c = new ControlProbe;
    c->SetVarNameA("C");
    c->journal = &journal;
    // C joined after A, and deleting B left no trace in the order, so the broadcast reaches A and
    // then C.
    registry.get()->SystemQuit();
    EXPECT_EQ(Only(journal, UIMSG_SYSTEM_QUIT), (std::vector<std::string>{"A", "C"}));
    delete a;
    delete c;
    journal.clear();
    // Once every control has been deleted, a broadcast reaches nobody.
    registry.get()->SystemQuit();
    EXPECT_TRUE(journal.empty());
}

TEST(CControlGC, FocusWalksFollowCreationOrder)
{
    RegistryScope registry;
    RecordingManager manager;
    CControlUI a, b, c;
    for (CControlUI* control : {&a, &b, &c})
        control->Create(&manager, "", "", 0, RECT{}, nullptr, 0);
    // With no tab stop anywhere, NextFocusControl returns the control it started from, while
    // FindTabFocusControl returns null.
    EXPECT_EQ(a.NextFocusControl(0), &a) << "nobody is a tab stop";
    EXPECT_EQ(a.FindTabFocusControl(0), nullptr);
    a.ModifyControlFlags(SupportTabKey | TabStop, 0);
    // Starting at b, the walk passes c and wraps round to a, the only tab stop.
    EXPECT_EQ(b.FindTabFocusControl(0), &a) << "the control just before the start, walking on";
    EXPECT_EQ(b.NextFocusControl(1), &a);
    a.ShowControl(false, false);
    // While a is hidden it is no longer a candidate, so the walk ends back at b.
    EXPECT_EQ(b.NextFocusControl(1), &b);
}

TEST(CControlGC, ShutDownDeletesWhatItOwnsOnceAndSavesTheSettings)
{
    static CSettingInfo settings;
    InstallSettings(settings);
    TempFolder folder;
    const std::string path = folder.File("settings.json");
    settings.LoadFile(path.c_str());
    // The file does not exist yet. The test expects LoadFile to record the path anyway and the
    // later shut-down to write the buffer's content there.
    settings.LoadBuffer("{\"main\": {\"value\": 3}}", 1, 0);

    RecordingManager manager;
    int owned = 0, tipDeleted = 0, sharedDeleted = 0;
    auto registry = std::make_unique<CControlGC>();
    InstallGCManager(registry.get());

    // The tip is older than the control that holds it, so the shut-down meets it first.
    std::shared_ptr<ControlProbe> tip = ShareControl(new ControlProbe);
    tip->deletions = &tipDeleted;
    auto* parent = new ControlProbe;
    parent->deletions = &owned;
    parent->Create(&manager, "parent", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
    tip->Create(&manager, "tip", "", 0, RECT{0, 0, 5, 5}, parent, 0);
    // After tip.reset the tip is kept alive only by what SetPopTipUI stored, so it must be deleted
    // together with the parent.
    parent->SetPopTipUI(tip, std::make_shared<PopControlInfo>());
    tip.reset();
    for (int i = 0; i < 2; ++i) {
        auto* child = new ControlProbe;
        child->deletions = &owned;
        child->Create(&manager, "child", "", 0, RECT{0, 0, 5, 5}, parent, 0);
    }
    std::shared_ptr<ControlProbe> shared = ShareControl(new ControlProbe);
    shared->deletions = &sharedDeleted;
    shared->Create(&manager, "shared", "", 0, RECT{0, 0, 5, 5}, parent, 0);
    delete new ControlProbe;  // deleted by its owner before the shut-down

    // SystemQuit deletes the registered controls, and destroying the registry afterwards also
    // uninstalls it.
    registry->SystemQuit();
    registry.reset();
    // Three is the parent plus its two created children, all counting into owned.
    EXPECT_EQ(owned, 3);
    EXPECT_EQ(tipDeleted, 1) << "released with its holder, not by the registry";
    // A control held through ShareControl is not deleted by the shut-down. It is only detached
    // from its deleted parent and dies when the last shared pointer goes.
    EXPECT_EQ(sharedDeleted, 0);
    EXPECT_EQ(shared->GetParent(), nullptr);
    EXPECT_EQ(GCManager(), nullptr) << "a destroyed registry uninstalls itself";
    shared.reset();
    EXPECT_EQ(sharedDeleted, 1);

    std::ifstream saved(path);
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"value\""), std::string::npos) << text;
    settings.Clear();
}

TEST(CControlGC, SettingsGoToTheDefaultFileAndAFailedSaveIsLogged)
{
    static CSettingInfo unnamed;
    InstallSettings(unnamed);
    unnamed.LoadBuffer("{\"main\": {}}", 1, 0);
    TempFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    // The registry is never installed. Its destructor still saves the settings, and a document
    // loaded without a file path goes to the default file name in the current directory, so the
    // test switches to the temporary folder and back.
    std::filesystem::current_path(folder.Path());
    { CControlGC registry; }  // never installed: it only saves
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::exists(folder.File("tarnic_default_setting.json")));
    unnamed.Clear();

    static CSettingInfo misplaced;
    InstallSettings(misplaced);
    // The folder in this path does not exist, so the save fails and must be reported on the debug
    // output as "[FAIL] " followed by the path.
    const std::string path = folder.File("no-folder/settings.json");
    misplaced.LoadFile(path.c_str());
    misplaced.LoadBuffer("{\"main\": {}}", 1, 0);
    {
        DebugOutputCapture capture;
        { CControlGC registry; }
        EXPECT_NE(capture.Text().find("[FAIL] " + path), std::string::npos) << capture.Text();
    }
    misplaced.Clear();
}

TEST(CControlGC, SkinsApplyNestedStylesToADepthAndChildrenFirst)
{
    TempFolder folder;
    const std::string path = folder.File("look.xml");
    // A skin entry's style attribute pulls in the named style in place. "loop" names itself, so
    // its expansion can only stop at a depth limit. The child's style names a style that does not
    // exist, so it reaches the control as a plain attribute.
    std::ofstream(path) << "<skins>"
                           "<skin name=\"parent\" a=\"1\" style=\"loop\" b=\"2\"/>"
                           "<style name=\"loop\" n=\"x\" style=\"loop\"/>"
                           "<skin name=\"child\" style=\"style\" c=\"3\"/>"
                           "<skin name=\"Renamed\" d=\"4\"/>"
                           "</skins>";
    CManagerSkin skins;
    skins.LoadSkinFile(path.c_str());
    // The file is registered under its name without the extension.
    CSkinStyle* file = skins.GetSkinFile("look");
    ASSERT_NE(file, nullptr);

    RecordingManager manager;
    std::vector<std::string> journal;
    ControlProbe parent, child, renamed;
    parent.Create(&manager, "parent", "", 0, RECT{}, nullptr, 0);
    child.Create(&manager, "child", "", 0, RECT{}, &parent, 0);
    renamed.Create(&manager, "plain", "", 0, RECT{}, &parent, 0);
    TnStringA style("Renamed");
    // A skin style set on the control replaces its name when the skin entry is looked up, so
    // "plain" takes the "Renamed" entry.
    renamed.SetSkinStyle(style);
    parent.journal = child.journal = renamed.journal = &journal;

    // Children are styled before the parent, with the renamed child first. The parent's attributes
    // keep their order: a, then the loop style expanded to eight n=x entries where the style
    // attribute stands, then b.
    UpdateSkinByStyleName(file, &parent, 1);
    std::vector<std::string> expected{"plain d=4", "child style=style", "child c=3", "parent a=1"};
    for (int level = 0; level < 8; ++level)  // the skin entry and eight levels of the style
        expected.push_back("parent n=x");
    expected.push_back("parent b=2");
    EXPECT_EQ(journal, expected);

    journal.clear();
    UpdateSkin(&skins, &parent);
    // UpdateSkin uses the control's skin module to pick the file, so with none set nothing is
    // applied.
    EXPECT_TRUE(journal.empty()) << "the parent takes no skin module";
    TnStringA module("look");
    parent.SetSkinModule(module);
    UpdateSkin(&skins, &parent);
    // Ten is the parent's own entries only (a, eight n=x and b), so UpdateSkin does not go on to
    // the children.
    EXPECT_EQ(journal.size(), 10u);
    // With no control given, the call is expected to return without touching any journal.
    UpdateSkinByStyleName(file, nullptr, 1);
}
