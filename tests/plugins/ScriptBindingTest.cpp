/*
 * Tests how compiled scripts drive controls through an installed script control host. The fixture
 * installs a ScriptControlHostOf over FakeControl objects, which are owned by g_controls and found
 * by FindFake. After each test it restores the previous host and destroys every fake. Each test
 * compiles a script once, then runs it again and again while adding, removing or changing
 * controls. The fakes record visibility, show call counts, selection answers and attributes for
 * the checks.
 */
#include "plugins/CScriptPlugin.h"
#include "plugins/ScriptControlHost.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// What the script binding needs of a control, as the base control offers it.
struct FakeControl {
    std::string name;
    bool visible = true;
    // Counts every ShowControl call, so a case that runs twice can tell one call per run from a
    // call made only on the first run.
    int showCalls = 0;
    bool selected = false;
    std::map<std::string, std::string> attributes;

    // Every call the binding makes is expected to ask for notification; a call without it fails
    // the test where it happens.
    void ShowControl(bool show, bool notify)
    {
        EXPECT_TRUE(notify);
        visible = show;
        ++showCalls;
    }
    // Answers the selection query by writing 1 through wparam, which is taken as an int pointer,
    // only when selected. Otherwise the caller's value is left as it was, and the return is always
    // 0.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM)
    {
        if (message == UIMSG_QUERY_SELECTED && selected)
            *reinterpret_cast<int*>(wparam) = 1;
        return 0;
    }
    // Keyed by attribute text, so a later value for the same name replaces the earlier one.
    void ShellAttribute(const TnStringA& attribute, const TnStringA& value) { attributes[attribute.c_str()] = value.c_str(); }
};

// The controls alive now, found by name ignoring case as the control registry does.
std::vector<std::unique_ptr<FakeControl>> g_controls;

// Linear search with strcasecmp, so "P1" in a script finds the control named "p1". Returns null
// when no control matches.
FakeControl* FindFake(const char* name)
{
    for (auto& control : g_controls)
        if (strcasecmp(control->name.c_str(), name) == 0)
            return control.get();
    return nullptr;
}

class ScriptBinding : public testing::Test {
protected:
    IScriptControlHost* m_previous = nullptr;
    // Saves whatever host was installed before the test so that TearDown can put it back, then
    // installs this fixture's host.
    void SetUp() override
    {
        m_previous = ScriptControlHost();
        InstallScriptControlHost(&m_host);
    }
    void TearDown() override
    {
        InstallScriptControlHost(m_previous);
        // Destroys every fake, so the next test starts with no controls.
        g_controls.clear();
    }

    static FakeControl& Add(const char* name)
    {
        g_controls.push_back(std::make_unique<FakeControl>());
        g_controls.back()->name = name;
        return *g_controls.back();
    }
    // Erases only the first control whose name matches exactly, case included, and destroys it. An
    // unknown name does nothing.
    static void Remove(const char* name)
    {
        for (auto it = g_controls.begin(); it != g_controls.end(); ++it)
            if ((*it)->name == name) {
                g_controls.erase(it);
                return;
            }
    }
    // A failed compile is reported without stopping the test, and the null pointer is still
    // returned.
    static std::unique_ptr<syntax_info> Compile(const char* script)
    {
        std::unique_ptr<syntax_info> info = CompileScript(script);
        EXPECT_NE(info, nullptr) << script;
        return info;
    }

    // A member, so it outlives TearDown's reinstall of the previous host and is destroyed with the
    // fixture.
    ScriptControlHostOf<FakeControl> m_host{FindFake};
};

}  // namespace

TEST_F(ScriptBinding, ShowControlShowsOrHidesTheNamedControlsOnEveryRun)
{
    struct Case {
        const char* name;
        const char* script;
        bool p1Visible;
        bool p2Visible;
        // Multiplied by the run number in the check: a case with 1 expects 1 call after run 1 and
        // 2 after run 2.
        int p1Shows;  // per run
    };
    // Both panels start visible; each case runs twice.
    const Case cases[] = {
        {"hide two", "showcontrol(p1, p2, false);", false, false, 1},
        {"show, skipping an unknown name", "showcontrol(p1, nosuch, true);", true, true, 1},
        {"name and word in any case", "SHOWCONTROL(P1, TRUE);", true, true, 1},
        {"any other word hides", "showcontrol(p1, yes);", false, true, 1},
        {"one argument does nothing", "showcontrol(p1);", true, true, 0},
        {"a number cannot be evaluated", "showcontrol(p1, 1);", true, true, 0},
        {"an unbound call cannot be evaluated", "showcontrol(p1, isSelect(nosuch));", true, true, 0},
        {"assignments and arithmetic do nothing", "x := 1 + 2; p1 : false;", true, true, 0},
        {"calls after a call are statements", "showcontrol(p1, false), showcontrol(p2, false);", false, false, 1},
        {"only top-level calls run", "f(showcontrol(p1, false));", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeControl& p1 = Add("p1");
        FakeControl& p2 = Add("p2");
        std::unique_ptr<syntax_info> info = Compile(c.script);
        for (int run = 1; run <= 2; ++run) {
            // Resetting before each run makes the second run set visibility again instead of
            // inheriting the first run's result.
            p1.visible = p2.visible = true;
            run_syntax_common(info.get());
            EXPECT_EQ(p1.visible, c.p1Visible);
            EXPECT_EQ(p2.visible, c.p2Visible);
            EXPECT_EQ(p1.showCalls, c.p1Shows * run);
        }
        // Binding happens once at the first run (see DestroyedAndLaterControls), so root.bound is
        // expected to be 1 even for scripts that change nothing.
        EXPECT_EQ(info->root.bound, 1);
        // Fresh p1 and p2 per case, so showCalls starts again at zero.
        g_controls.clear();
    }
}

TEST_F(ScriptBinding, IsSelectAsksTheControlAtEachRun)
{
    FakeControl& p1 = Add("p1");
    FakeControl& c1 = Add("c1");
    std::unique_ptr<syntax_info> info = Compile("showcontrol(p1, isSelect(c1));");
    c1.selected = true;
    run_syntax_common(info.get());
    EXPECT_TRUE(p1.visible);
    c1.selected = false;
    run_syntax_common(info.get());
    EXPECT_FALSE(p1.visible);
    // The last child of the first statement is the isSelect call; after the unselected run its
    // stored value is expected to be -1.0.
    EXPECT_EQ(info->root.first_child->last_child->value, -1.0);
}

TEST_F(ScriptBinding, ShellAttributeAppliesTheTextsAndWaitsForItsControl)
{
    // The third call names only the control, which is expected to store an empty attribute name
    // with an empty value.
    std::unique_ptr<syntax_info> info = Compile("ShellAttribute(b1, text, Hello); ShellAttribute(b1, tip, \"a b\"); ShellAttribute(b1);");
    // The missing control must not drop the statements: the next run, once b1 exists, still
    // applies all three.
    run_syntax_common(info.get());  // b1 does not exist yet
    FakeControl& b1 = Add("b1");
    run_syntax_common(info.get());
    EXPECT_EQ(b1.attributes["text"], "Hello");
    EXPECT_EQ(b1.attributes["tip"], "\"a b\"");  // texts are taken as written
    EXPECT_EQ(b1.attributes[""], "");
    // Three entries: text, tip and the empty name from the one-argument call.
    EXPECT_EQ(b1.attributes.size(), 3u);
}

// Names are looked up at each run, so a destroyed control is never touched; names found at
// the first run stay the script's scope.
TEST_F(ScriptBinding, DestroyedAndLaterControls)
{
    Add("p1");
    std::unique_ptr<syntax_info> info = Compile("showcontrol(p1, p2, false); showcontrol(p1, isSelect(c1));");
    run_syntax_common(info.get());
    Remove("p1");
    // p1 is gone here, so this run must resolve the name again rather than reuse the old control.
    run_syntax_common(info.get());  // ASan reports any use of the destroyed control

    FakeControl& again = Add("p1");
    FakeControl& p2 = Add("p2");
    run_syntax_common(info.get());
    EXPECT_FALSE(again.visible);
    // p1 is shown or hidden again because it was found at the first run; p2 did not exist then, so
    // it is left alone.
    EXPECT_TRUE(p2.visible);  // not found when the script was bound

    // Binding again replaces the actions: with the panels gone the calls have none.
    g_controls.clear();
    // With no controls alive, rebinding leaves the first statement with no action.
    bind_syntax_common(&info->root);
    EXPECT_FALSE(info->root.first_child->action);
}

TEST_F(ScriptBinding, WithoutAHostNothingRuns)
{
    FakeControl& p1 = Add("p1");
    std::unique_ptr<syntax_info> info = Compile("showcontrol(p1, false); ShellAttribute(p1, text, x);");
    // Removes the host after compiling; running, and running or binding null, must then have no
    // effect.
    InstallScriptControlHost(nullptr);
    run_syntax_common(info.get());
    run_syntax_common(nullptr);
    bind_syntax_common(nullptr);
    EXPECT_TRUE(p1.visible);
    EXPECT_TRUE(p1.attributes.empty());
}
