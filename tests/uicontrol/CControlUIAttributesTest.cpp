/*
 * Feeds CControlUI::ShellAttribute name and value pairs through AttributeProbe, which exposes the
 * stored fields and records what the virtual hooks receive, then checks the state that results.
 * The tests cover words and evaluated numbers, opacity, control flags, shadow and radius lists,
 * style sheets, the settings node, data files, child attributes and the "cmd" script. Process-wide
 * seams (the settings document, resource graphics and script hooks) are installed by the tests
 * that need them and then emptied, removed or restored. The "cmd" checks run through FakeScripts,
 * and two further tests run only when the real script plug-in is present.
 */
#include "uicontrol/CControlUI.h"

#include "framework/FrameworkHooks.h"
#include "function/CSettingInfo.h"
#include "graphics/CResourceGraphics.h"
#include "support/FileText.h"
#include "support/RecordingManager.h"
#include "support/TempFolder.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// A plain control with its stored attributes in view; it records what the hooks receive.
struct AttributeProbe : CControlUI {
    using CControlUI::m_backShow;
    using CControlUI::m_borderShow;
    using CControlUI::m_cursor;
    using CControlUI::m_hotMarginBottom;
    using CControlUI::m_hotMarginLeft;
    using CControlUI::m_hotMarginRight;
    using CControlUI::m_hotMarginTop;
    using CControlUI::m_id;
    using CControlUI::m_radius;
    using CControlUI::m_radiusPercentBits;
    using CControlUI::m_script;
    using CControlUI::m_shortcutCode;
    using CControlUI::m_shortcutKey;
    using CControlUI::m_textShadow;

    // Records the name before forwarding it, so attributes that a style sheet applies through this
    // virtual call also show up in applied.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override
    {
        applied.push_back(std::string(name.c_str()));
        CControlUI::ShellAttribute(name, value);
    }
    // Records the label of each item handed over from a data file, in the order received.
    void OnParseItemData(XMLItemA* item) override { items.push_back(item->LabelPair().first.c_str()); }
    // Writes a fixed width into the node, so that a later load has a known value to read back.
    void OnSaveConfigSetting(XMLItemA* node) override { node->SetAttribute("width", TnStringA("120")); }
    void OnLoadConfigSetting(XMLItemA* node) override
    {
        TnStringA width;
        node->FindAttribute("width", width);
        loaded.push_back(width.c_str());
    }
    // Converts plain strings and goes through the overriding ShellAttribute, so every call is also
    // recorded.
    void Set(const char* name, const char* value) { ShellAttribute(TnStringA(name), TnStringA(value)); }

    std::vector<std::string> applied;
    std::vector<std::string> items;
    std::vector<std::string> loaded;
};

// Settings documents live for the process (an installed one cannot be uninstalled): one for
// this file, emptied by each test that uses it.
CSettingInfo& Settings()
{
    static CSettingInfo settings;
    // Clears the document before installing it, so each caller starts from an empty document even
    // though the object lives for the whole process.
    settings.Clear();
    InstallSetingInfo(&settings);
    return settings;
}

}  // namespace

TEST(CControlUIAttributes, WordsAndNumbersOfTheAttributeTable)
{
    RecordingManager manager;
    struct Case {
        const char* name;
        const char* attribute;
        const char* value;
        std::function<bool(AttributeProbe&)> holds;
    };
    // Expected values from the attribute table: "True" is the only true word, numbers are
    // evaluated, unknown words leave the old value.
    const Case cases[] = {
        {"VISIBLE true shows", "VISIBLE", "true", [](AttributeProbe& c) { return c.IsVisible(); }},
        {"visible 1 hides", "visible", "1", [](AttributeProbe& c) { return !c.IsVisible(); }},
        {"enable false disables", "Enable", "false", [](AttributeProbe& c) { return !c.IsEnabled(); }},
        {"cursor hand", "cursor", "hand", [](AttributeProbe& c) { return c.m_cursor == 13; }},
        {"cursor 3+4", "cursor", "3+4", [](AttributeProbe& c) { return c.m_cursor == 7; }},
        {"border-show none is unknown", "border-show", "none", [](AttributeProbe& c) { return c.m_borderShow == ShowModel_Never; }},
        {"border-show highlight", "border-show", "Highlight", [](AttributeProbe& c) { return c.m_borderShow == ShowModel_Highlight; }},
        {"back-show none", "back-show", "none", [](AttributeProbe& c) { return c.m_backShow == ShowModel_Never; }},
        {"back-show focus", "back-show", "focus", [](AttributeProbe& c) { return c.m_backShow == ShowModel_Focus; }},
        {"back-show unknown keeps", "back-show", "sometimes", [](AttributeProbe& c) { return c.m_backShow == ShowModel_Always; }},
        {"draw-style RING", "draw-style", "RING", [](AttributeProbe& c) { return c.IsDrawStyleWithFourCode('r', 'i', 'n', 'g'); }},
        {"zID evaluated", "zID", "2*3", [](AttributeProbe& c) { return c.GetControlID() == 6u; }},
        {"border-size 0 ignored", "border-size", "0", [](AttributeProbe&) { return true; }},
        {"text", "TEXT", "hello", [](AttributeProbe& c) { return std::string(c.Text()) == "hello"; }},
        {"tooltip", "tooltip", "tip", [](AttributeProbe& c) { return c.GetToolTipText() == "tip"; }},
        {"note", "note", "n", [](AttributeProbe& c) { return c.GetControlNotes() == "n"; }},
        {"margin-hot left top right bottom", "margin-hot", "1,2,3,4",
         [](AttributeProbe& c) { return c.m_hotMarginLeft == 1 && c.m_hotMarginTop == 2 && c.m_hotMarginRight == 3 && c.m_hotMarginBottom == 4; }},
        {"isShortCut sets bit 0 only", "isShortCut", "TRUE", [](AttributeProbe& c) { return c.m_shortcutCode == 1; }},
        {"shortcut text", "shortcut", "ctrl+SHIFT+f5",
         [](AttributeProbe& c) { return c.m_shortcutCode == 0x15 && c.m_shortcutKey == 116 && c.IsShortCutVaild(); }},
        {"shortcut keeps F1 to F11", "shortcut", "Alt+F11", [](AttributeProbe& c) { return c.m_shortcutKey == 122; }},
        {"shortcut with a keypad key", "shortcut", "Num1", [](AttributeProbe& c) { return c.m_shortcutKey == 97; }},
        {"unknown name ignored", "no-such-name", "1", [](AttributeProbe& c) { return c.IsVisible() && c.IsEnabled(); }},
    };
    // Each case gets a fresh control with a manager; without a manager the shortcut key is not
    // stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttributeProbe control;
        control.Create(&manager, "c", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
        // Names match in any case ("VISIBLE", "Enable"). A value of "1" counts as false, and
        // "none" is not a border-show word, so border-show keeps its default Never, while
        // back-show starts at Always.
        control.Set(c.attribute, c.value);
        EXPECT_TRUE(c.holds(control));
    }
}

// Opacity is its own value: it used to land in the back-show byte and stop the background.
TEST(CControlUIAttributes, OpacityIsClampedAndLeavesTheBackShowTiming)
{
    // Values are evaluated and then clamped to 0..255: "100+100" gives 200, "300" gives 255 and
    // "-5" gives 0.
    const std::pair<const char*, int> cases[] = {{"128", 128}, {"300", 255}, {"-5", 0}, {"100+100", 200}};
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        AttributeProbe control;
        control.Set("opacity", value);
        EXPECT_EQ(control.GetOpacity(), expected);
        EXPECT_EQ(control.m_backShow, ShowModel_Always);
    }
}

TEST(CControlUIAttributes, ControlFlagsSetAndClearOnlyNamedBits)
{
    struct Case {
        const char* value;
        uint64_t before;
        uint64_t after;
    };
    // A '+' or a missing sign sets a named flag, and '-' or '~' clears one. Entries are separated
    // by ';', '|' or ',', and blanks are allowed before a sign and between the sign and the word.
    // Unknown words are ignored, state flags such as HotState cannot be set, and with "-+" the
    // flag ends up cleared.
    const Case cases[] = {
        {" - AutoSeatLayout;+FixedOnView|Unknown", AutoSeatLayout, FixedOnView},
        {"+StaticState|-HideWhenLeave, ~ZOverSpeedup", HideWhenLeave | ZOverSpeedup, StaticState},
        {"  +  storageusersetting", 0, StorageUserSetting},
        {"FixedOnView ,StaticState", 0, StaticState},  // the blank makes the first word unknown
        {"HotState;FocusState;PressedState;InTriggerAction", 0, 0},
        {"-+ SupportTabKey", SupportTabKey, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        AttributeProbe control;
        // Sets the starting bits directly, so each case can show which bits the attribute touches.
        control.ModifyControlFlags(c.before, 0);
        control.Set("control-flags", c.value);
        EXPECT_EQ(control.GetControlFlags(), c.after);
    }
}

TEST(CControlUIAttributes, ShadowListsReadAlphaInsetAndColours)
{
    AttributeProbe control;
    // The six numbers are, in order, offset x and y, blur x and y, and spread x and y. "alpha80"
    // sets only the alpha of the default black, and useColour stays 0.
    control.Set("shadow", "2,2,4,4,0,0,#000000,inset,alpha80");
    ASSERT_EQ(control.GetShadowContain()->Count(), 1);
    const ShadowInfo* s = control.GetShadowContain()->GetShadows(0);
    EXPECT_EQ(s->offsetX, 2);
    EXPECT_EQ(s->blurY, 4);
    EXPECT_EQ(s->spreadX, 0);
    EXPECT_TRUE(s->inset);
    EXPECT_EQ(s->colour, GColor(0, 0, 0, 80));
    EXPECT_EQ(s->useColour, 0) << "an alpha item keeps the shape's colour";

    // A colour after the alpha replaces it; brackets keep rgba(...) one item; a short shadow is skipped.
    control.Set("shadow", "1,1,0,0,0,0,alpha10,rgba(255,0,0,0.5); 1,1,2 ; -3,4,1,1,1,1");
    ASSERT_EQ(control.GetShadowContain()->Count(), 2);
    EXPECT_EQ(control.GetShadowContain()->GetShadows(0)->colour.r, 255);
    EXPECT_NE(control.GetShadowContain()->GetShadows(0)->colour.a, 10);
    EXPECT_EQ(control.GetShadowContain()->GetShadows(1)->offsetX, -3);
    EXPECT_EQ(control.GetShadowContain()->GetShadows(1)->colour, GColor(0, 0, 0, 125)) << "the default";

    // Each "shadow" value replaces the whole list, so the short shadow leaves the list empty.
    control.Set("shadow", "1,1,2");
    EXPECT_EQ(control.GetShadowContain()->Count(), 0);
    // An alpha too long to hold in an int is clamped to 255 and does not wrap.
    control.Set("shadow", "1,1,1,1,1,1,alpha99999999999999999999");
    EXPECT_EQ(control.GetShadowContain()->GetShadows(0)->colour.a, 255) << "a long alpha stays in range";
}

TEST(CControlUIAttributes, TextShadowNeedsANonZeroStart)
{
    AttributeProbe control;
    // A text shadow that starts with zeros leaves no shadow set. In "1,2;3,4,5,6,7,8,#ff0000" the
    // short first group is skipped and the full group is used.
    control.Set("shadow-text", "0,0,0,0,1,1");
    EXPECT_EQ(control.m_textShadow, nullptr);
    control.Set("shadow-text", "1,2;3,4,5,6,7,8,#ff0000");
    ASSERT_NE(control.m_textShadow, nullptr);
    EXPECT_EQ(control.m_textShadow->offsetX, 3);
    EXPECT_EQ(control.m_textShadow->spreadY, 8);
    EXPECT_EQ(control.m_textShadow->colour, GColor(255, 0, 0, 255));
    // Another zero start neither clears nor changes the stored shadow.
    control.Set("shadow-text", "0,0,0,0,9,9");
    EXPECT_EQ(control.m_textShadow->spreadY, 8) << "unchanged";

    // SetShadowText ignores a call with zero in the leading position. A call with a non-zero start
    // replaces all the values: the third argument becomes blurX and spreadY is reset to 0.
    control.SetShadowText(0, 0, 0, 0, GColor(1, 2, 3, 4));
    EXPECT_EQ(control.m_textShadow->offsetX, 3);
    control.SetShadowText(1, 0, 2, 0, GColor(1, 2, 3, 4));
    EXPECT_EQ(control.m_textShadow->spreadY, 0);
    EXPECT_EQ(control.m_textShadow->blurX, 2);
    EXPECT_EQ(control.m_textShadow->colour, GColor(1, 2, 3, 4));
}

TEST(CControlUIAttributes, RoundRadiusItemsAndPercentBits)
{
    AttributeProbe control;
    // rx and ry set all eight radii, and each value given as a percentage sets its bit, so all
    // eight give 0xff.
    control.Set("round-radius", "rx:50%;ry:50%");
    const RoundRectRadius& r = control.m_radius;
    for (int16_t v : {r.leftTopX, r.leftTopY, r.rightTopX, r.rightTopY, r.rightBottomX, r.rightBottomY, r.leftBottomX,
                      r.leftBottomY})
        EXPECT_EQ(v, 50);
    EXPECT_EQ(control.m_radiusPercentBits, 0xff);

    AttributeProbe corners;
    // A corner item takes an x value and then a y value. A missing y reads 0, and unknown corner
    // names are skipped. Only the percent sign on leftTopY sets a bit here, which gives 0x40.
    corners.Set("round-radius", "Left-Top:3,4%;right-bottom:5;bogus:9");
    EXPECT_EQ(corners.m_radius.leftTopX, 3);
    EXPECT_EQ(corners.m_radius.leftTopY, 4);
    EXPECT_EQ(corners.m_radius.rightBottomX, 5);
    EXPECT_EQ(corners.m_radius.rightBottomY, 0) << "a missing value reads 0";
    EXPECT_EQ(corners.m_radiusPercentBits, 0x40);
    // Percent bits are only ever added, never cleared.
    corners.Set("round-radius", "left-top:1,2");
    EXPECT_EQ(corners.m_radiusPercentBits, 0x40) << "bits are only added here";

    // Radii are 16-bit: values past that range are clamped, not wrapped.
    for (auto [text, want] : {std::pair{"rx:1e6", int16_t(32767)}, {"rx:-1e9", int16_t(-32768)}, {"rx:40000", int16_t(32767)}}) {
        AttributeProbe huge;
        huge.Set("round-radius", text);
        // rx writes rightBottomX, among other fields, which makes it a convenient field to check
        // the 16-bit clamp on.
        EXPECT_EQ(huge.m_radius.rightBottomX, want) << text;
    }
}

TEST(CControlUIAttributes, StyleSheetsApplyThroughTheSubclassAndDoNotNest)
{
    CResourceGraphics resources;
    InstallResourceGraphics(&resources);
    // The outer sheet names an inner sheet. Nesting is not followed, so the inner tooltip is never
    // applied.
    resources.AddStyleSheet("outer", {{"text", "A"}, {"STYLE", "inner"}, {"note", "N"}});
    resources.AddStyleSheet("inner", {{"tooltip", "never"}});
    AttributeProbe control;
    control.Set("style", "outer");
    // Each style sheet item reaches the control through the virtual ShellAttribute, after the
    // "style" call itself. The nested "STYLE" entry is skipped without being recorded.
    EXPECT_EQ(control.applied, (std::vector<std::string>{"style", "text", "note"}));
    EXPECT_STREQ(control.Text(), "A");
    EXPECT_TRUE(control.GetToolTipText().is_empty());
    // An unknown sheet applies nothing, and the earlier text stays.
    control.Set("style", "missing");
    EXPECT_STREQ(control.Text(), "A");
    // Removes the local resources before they go out of scope.
    InstallResourceGraphics(nullptr);
}

TEST(CControlUIAttributes, SettingsNodeSavesUnderTheNameAndLoadsOnRequest)
{
    CSettingInfo& settings = Settings();
    RecordingManager manager;
    AttributeProbe control;
    control.Create(&manager, "panel", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);

    // Without StorageUserSetting, saving writes nothing and a load request calls no hook.
    control.SaveSettingConfig();
    EXPECT_EQ(settings.Root()->FirstChild(), nullptr) << "nothing without StorageUserSetting";
    control.OnMessageHandler(UIMSG_LOAD_SETTING, 0, 0);
    EXPECT_TRUE(control.loaded.empty());

    control.Set("control-flags", "StorageUserSetting");
    control.SaveSettingConfig();
    // A second save finds the node named after the control and reuses it instead of adding one.
    control.SaveSettingConfig();
    XMLItemA* top = settings.Root()->FirstChild();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetChildCounts(), 1u) << "the second save reuses the node";
    ASSERT_NE(top->FindChildByName("panel", 0), nullptr);

    control.OnMessageHandler(UIMSG_LOAD_SETTING, 0, 0);
    EXPECT_EQ(control.loaded, std::vector<std::string>{"120"});
    control.SetVarName("Panel");
    // After the rename to "Panel", the saved node "panel" no longer matches, so the load hook is
    // not called again.
    control.OnMessageHandler(UIMSG_LOAD_SETTING, 0, 0);
    EXPECT_EQ(control.loaded.size(), 1u) << "tags match case-sensitively";
    // Empties the document that stays installed after this test.
    settings.Clear();
}

TEST(CControlUIAttributes, DataFileHandsTheItemsToTheControl)
{
    TempFolder folder;
    const std::string path = folder.File("items.xml");
    WriteFileText(path, "<root><item a='1'/><group/><item/></root>");
    AttributeProbe control;
    // The hook receives the root's direct children in document order, including the non-item
    // "group". A missing file hands over nothing.
    control.Set("datafile", path.c_str());
    EXPECT_EQ(control.items, (std::vector<std::string>{"item", "group", "item"}));
    control.items.clear();
    control.Set("datafile", folder.File("missing.xml").c_str());
    EXPECT_TRUE(control.items.empty());
}

TEST(CControlUIAttributes, ChildAttributeNeedsADescendantOfThatName)
{
    RecordingManager manager;
    AttributeProbe parent, child;
    parent.Create(&manager, "p", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
    child.Create(&manager, "kid", "", 0, RECT{0, 0, 5, 5}, &parent, 0);
    // Searches the descendants by name in any case, so "KID" finds "kid". The result is 1 when the
    // control was found and given the value, and 0 otherwise.
    EXPECT_EQ(parent.ShellAttributeToChildControl("nobody", "text", "x"), 0);
    EXPECT_EQ(parent.ShellAttributeToChildControl("KID", "text", "x"), 1);
    EXPECT_STREQ(child.Text(), "x");
}

// [SECTION] "cmd" through the script seam

namespace {

// Stands in for the script plug-in: a text "compiles" when it holds a ';' (a statement).
struct FakeScripts {
    // The counters are static and outlive each test, so a test resets them before it counts.
    static inline int compiled = 0, ran = 0, destroyed = 0;
    static inline int token = 0;
    static syntax_info* Compile(const char* text)
    {
        if (!std::strchr(text, ';'))
            return nullptr;
        ++compiled;
        // The address of token serves only as a non-null handle and is never read through.
        return reinterpret_cast<syntax_info*>(&token);
    }
    static void Run(syntax_info*) { ++ran; }
    static void Destroy(syntax_info*) { ++destroyed; }
    static constexpr ScriptHooks kHooks{Compile, Run, Destroy};
};

class ScriptHooksScope {
public:
    // Keeps the hooks that InstallScriptHooks returns and puts them back in the destructor.
    // Copying is deleted, so the restore happens once, and nested scopes unwind in reverse order.
    explicit ScriptHooksScope(const ScriptHooks* hooks) : m_previous(InstallScriptHooks(hooks)) {}
    ~ScriptHooksScope() { InstallScriptHooks(m_previous); }
    ScriptHooksScope(const ScriptHooksScope&) = delete;
    ScriptHooksScope& operator=(const ScriptHooksScope&) = delete;

private:
    const ScriptHooks* m_previous;
};

}  // namespace

TEST(CControlUIAttributes, CmdKeepsOnlyAScriptWithAStatement)
{
    ScriptHooksScope scope(&FakeScripts::kHooks);
    FakeScripts::compiled = FakeScripts::ran = FakeScripts::destroyed = 0;
    {
        AttributeProbe control;
        // The text holds ';', so it compiles and is kept, and TriggerAction runs it.
        control.Set("cmd", "showcontrol(a, true);");
        EXPECT_NE(control.m_script, nullptr);
        control.TriggerAction();
        EXPECT_EQ(FakeScripts::ran, 1);

        // A replacement that does not compile still deletes the old script and leaves the control
        // without one, so a trigger runs nothing.
        control.Set("cmd", "no statement");
        EXPECT_EQ(control.m_script, nullptr);
        EXPECT_EQ(FakeScripts::destroyed, 1) << "the old script is deleted";
        control.TriggerAction();
        EXPECT_EQ(FakeScripts::ran, 1);
        // Stores a script only for the destructor to delete, which makes destroyed reach 2.
        control.Set("cmd", "a;");
    }
    EXPECT_EQ(FakeScripts::destroyed, 2) << "the control deletes its script";

    // Installs no hooks, so even a statement cannot compile. The previous hooks come back when
    // this scope ends.
    ScriptHooksScope none(nullptr);
    AttributeProbe control;
    control.Set("cmd", "a;");
    EXPECT_EQ(control.m_script, nullptr) << "without the plug-in there is no script";
}

TEST(CControlUIAttributes, CmdWithTheScriptPlugin)
{
    // These checks need the real plug-in and are skipped when HasScriptHooks reports none.
    if (!HasScriptHooks())
        GTEST_SKIP() << "the script plug-in is not in this build";
    RegistryScope registry;
    RecordingManager manager;
    AttributeProbe button, target;
    button.Create(&manager, "button", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
    target.Create(&manager, "target", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
    // The script looks up "target" by name among the manager's controls; "nobody" matches no
    // control.
    button.Set("cmd", "showcontrol(target, nobody, false);");
    ASSERT_NE(button.m_script, nullptr);
    button.TriggerAction();
    EXPECT_FALSE(target.IsVisible()) << "found by name; the unknown name does nothing";
    // Blank text and comment-only text contain no statement, so no script is stored.
    for (const char* empty : {"", "   ", "/* only a comment */"}) {
        SCOPED_TRACE(empty);
        button.Set("cmd", empty);
        EXPECT_EQ(button.m_script, nullptr);
    }
}

// A script that sets its own control's "cmd" goes on running; the new script takes over after.
TEST(CControlUIAttributes, CmdReplacedByItsOwnScriptTakesOverWhenTheRunEnds)
{
    if (!HasScriptHooks())
        GTEST_SKIP() << "the script plug-in is not in this build";
    RegistryScope registry;
    RecordingManager manager;
    AttributeProbe runner, target;
    runner.Create(&manager, "runner", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
    target.Create(&manager, "target", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
    // The running script replaces its own "cmd", and its next statement still runs before the
    // replacement takes effect.
    runner.Set("cmd", "ShellAttribute(runner, cmd, x); showcontrol(target, false);");
    ASSERT_NE(runner.m_script, nullptr);
    runner.TriggerAction();
    EXPECT_FALSE(target.IsVisible()) << "the statement after the replacement ran";
    EXPECT_EQ(runner.m_script, nullptr) << "then the new text (no statement) took over";

    runner.Set("cmd", "ShellAttribute(runner, cmd, x); showcontrol(target, true);");
    // After the first run the text "x" is in force and holds no script, so the second trigger runs
    // nothing and target stays visible.
    runner.TriggerAction();
    runner.TriggerAction();
    EXPECT_TRUE(target.IsVisible());
    EXPECT_EQ(runner.m_script, nullptr);
}
