/*
 * Tests a node cell that draws a background and a content node, carries state flags set from a
 * text attribute, runs an optional compiled script and an action, and reports changes to a
 * handler. Probe types record draws, actions and messages into a shared log. A fake script
 * plug-in, installed for one test's lifetime, makes compiled scripts visible as their own text.
 * Further tests cover a check-box cell's change action and a number range that ignores inverted
 * bounds.
 */
#include "uicontrol/CNodeCell.h"

#include "framework/FrameworkHooks.h"
#include "framework/UIMessage.h"
#include "uicontrol/CNodeDataLists.h"
#include "uicontrol/CNodeDataNumber.h"
#include "uicontrol/CNodeDataText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// Records the state and rectangle of every drawing, tagged with its name.
struct StateProbe : CNodeData {
    std::string name;
    std::vector<std::string>* log;
    StateProbe(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    // Logs only the name and state and never touches the surface, which lets the draw tests pass a
    // null surface.
    void OnDrawNodeData(ISurface*, int state, RECT, unsigned long, unsigned int, PathTransInfo*) override
    {
        log->push_back(name + " " + std::to_string(state));
    }
};

struct CountingAction : IActionNotify {
    std::vector<std::string>* log;
    explicit CountingAction(std::vector<std::string>* l) : log(l) {}
    int DoAction() override
    {
        log->push_back("action");
        return 0;
    }
};

struct RecordingHandler : IEventHandler {
    std::vector<std::pair<UINT, WPARAM>> messages;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM) override
    {
        messages.emplace_back(message, wparam);
        // Returns 7, a distinct value, so a test can see the handler's result passed back through
        // the cell.
        return 7;
    }
};

// A script plug-in whose "scripts" are their own texts; a text starting with "bad" compiles to nothing.
std::vector<std::string>* g_scriptLog = nullptr;
syntax_info* CompileFake(const char* text)
{
    if (std::string(text).compare(0, 3, "bad") == 0)
        return nullptr;
    return reinterpret_cast<syntax_info*>(new std::string(text));
}
void RunFake(syntax_info* script) { g_scriptLog->push_back("run " + *reinterpret_cast<std::string*>(script)); }
void DestroyFake(syntax_info* script) { delete reinterpret_cast<std::string*>(script); }
const ScriptHooks kFakeHooks{CompileFake, RunFake, DestroyFake};

class FakeScripts {
public:
    // Installs the fake hooks and keeps what was installed before. Destruction restores those and
    // clears the log pointer, so later tests see the previous hooks.
    explicit FakeScripts(std::vector<std::string>* log) : m_previous(InstallScriptHooks(&kFakeHooks)) { g_scriptLog = log; }
    ~FakeScripts()
    {
        InstallScriptHooks(m_previous);
        g_scriptLog = nullptr;
    }

private:
    const ScriptHooks* m_previous;
};

}  // namespace

TEST(CNodeCell, DrawsBackgroundThenContentInTheNormalOrDisabledState)
{
    struct Case {
        const char* stateAttribute;
        int given;
        const char* drawn;
    } cases[] = {
        {"", 1, "back 0,data 0"},
        {"", 2, "back 0,data 0"},
        {"", 3, "back 3,data 3"},
        {"-enable", 1, "back 3,data 3"},
        {"~ enable, + visible", 0, "back 3,data 3"},
    };
    // Given states 1 and 2 both draw as 0, while 3 passes through. Once enable is cleared,
    // background and content draw in 3 whatever state is given, even 0. The background is drawn
    // before the content in every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stateAttribute);
        std::vector<std::string> log;
        CNodeCell cell(std::make_shared<StateProbe>("data", &log));
        cell.SetBackNodeData(std::make_shared<StateProbe>("back", &log));
        cell.ShellNodeCellAttribute("STATE", c.stateAttribute);
        cell.OnDrawNodeCell(nullptr, c.given, RECT{0, 0, 10, 10}, 0, 0, nullptr);
        std::string drawn;
        for (const std::string& line : log)
            drawn += (drawn.empty() ? "" : ",") + line;
        EXPECT_EQ(drawn, c.drawn);
    }
}

TEST(CNodeCell, StateAttributeSetsAndClearsFlagWords)
{
    struct Case {
        const char* value;
        ItemState state;
    } cases[] = {
        {"-enable, +editable", ItemState_Visible | ItemState_Editable},
        {"~visible;editable|- enable", ItemState_Editable},
        {"editable , VISIBLE", ItemState_Enable | ItemState_Visible},  // a trailing blank spoils a word
        {"  +  editable", ItemState_Enable | ItemState_Visible | ItemState_Editable},
        {"-editable ,hidden", ItemState_Enable | ItemState_Visible},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CNodeCell cell;
        // Words are split by commas, semicolons or bars. Blanks before a word and after a sign are
        // allowed, but a trailing blank spoils the word, so the editable in the third case is
        // ignored. VISIBLE, already set, changes nothing. Unknown words such as hidden change
        // nothing, and an attribute other than state is ignored.
        cell.ShellNodeCellAttribute("state", c.value);
        cell.ShellNodeCellAttribute("other", "-visible");
        EXPECT_EQ(cell.GetNodeState(), c.state);
    }
    CNodeCell cell;
    // Sets every bit through the reference that GetNodeState returns.
    cell.GetNodeState() = 0xFF;
    cell.SetRect(5, 6, 10, 20);
    // (15, 26) is (5 + 10, 6 + 20), and it counts as inside until Clear resets the rectangle.
    EXPECT_TRUE(cell.PtInCell(POINT{15, 26}));
    cell.Clear();
    EXPECT_EQ(cell.GetNodeState(), 0xC3) << "the owner's bits are cleared, 0x40 and 0x80 kept";
    EXPECT_FALSE(cell.PtInCell(POINT{15, 26}));
}

TEST(CNodeCell, AddNodeDataWrapsTheContentIntoAList)
{
    auto text = std::make_shared<CNodeDataText>("a");
    auto number = std::make_shared<CNodeDataInt>(1);
    CNodeCell cell;
    cell.AddNodeData(text, 5, 0, SizeMode_Fixed, SizeMode_Fill);
    EXPECT_EQ(cell.GetNodeData(), text) << "the first becomes the content";
    // A second datum wraps both into a horizontal list, old content first. The datum keeps the
    // percent width of 30 it was added with.
    cell.AddNodeData(number, 30, 0, SizeMode_Percent, SizeMode_Fill);
    auto list = std::dynamic_pointer_cast<CNodeDataLists>(cell.GetNodeData());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetLayoutType(), LayoutBox_Horizontal);
    ASSERT_EQ(list->ChildCounts(), 2);
    EXPECT_EQ(list->GetChildNode(0), text);
    EXPECT_EQ(list->GetChildNode(1), number);
    ElementLayout layout;
    number->GetElementLayout(layout);
    EXPECT_EQ(layout.widthMode, SizeMode_Percent);
    EXPECT_EQ(layout.width, 30);

    auto third = std::make_shared<CNodeDataText>("c");
    cell.AddNodeData(third, 0, 0, SizeMode_Fill, SizeMode_Fill);
    cell.InsertNodeData(0, std::make_shared<CNodeDataText>("first"), 0, 0, SizeMode_Fill, SizeMode_Fill);
    // Index 9 is past the three children, so that datum is dropped and the count reaches only
    // four.
    cell.InsertNodeData(9, std::make_shared<CNodeDataText>("dropped"), 0, 0, SizeMode_Fill, SizeMode_Fill);
    EXPECT_EQ(cell.GetNodeData(), list) << "further data goes into the same list";
    ASSERT_EQ(list->ChildCounts(), 4);
    EXPECT_EQ(list->GetChildNode(0)->Compare("first", 0), 0);
    EXPECT_EQ(list->GetChildNode(3), third);

    CNodeCell inserted(std::make_shared<CNodeDataText>("old"));
    // Inserting into a cell whose content is a single datum wraps it the same way, with the new
    // datum at the given index 0.
    inserted.InsertNodeData(0, number, 0, 0, SizeMode_Fill, SizeMode_Fill);
    auto wrapped = std::dynamic_pointer_cast<CNodeDataLists>(inserted.GetNodeData());
    ASSERT_NE(wrapped, nullptr);
    ASSERT_EQ(wrapped->ChildCounts(), 2);
    EXPECT_EQ(wrapped->GetChildNode(0), number) << "inserted before the old content";
}

TEST(CNodeCell, ScriptThenActionAndAFailedScriptRemovesTheOldOne)
{
    std::vector<std::string> log;
    FakeScripts scripts(&log);
    CNodeCell cell;
    cell.BindAction(std::make_shared<CountingAction>(&log));
    cell.SetSyntaxAst("first");
    cell.DoNodeAction();
    // An empty string and null both keep the compiled first script, so it runs again. Compiling
    // bad script fails and drops the old one, leaving only the action. Each DoNodeAction runs the
    // script before the action.
    cell.SetSyntaxAst("");
    cell.SetSyntaxAst(nullptr);
    cell.DoNodeAction();
    cell.SetSyntaxAst("bad script");
    cell.DoNodeAction();
    EXPECT_EQ(log, (std::vector<std::string>{"run first", "action", "run first", "action", "action"}));
}

TEST(CNodeCell, NotifiesItsHandler)
{
    CNodeCell cell;
    // With no handler set, NotifyMsg returns 0 and NeedUpdateUI sends nothing.
    EXPECT_EQ(cell.NotifyMsg(UIMSG_REFRESH, 0, 0), 0);
    cell.NeedUpdateUI();
    RecordingHandler handler;
    cell.SetNotifyHandler(&handler);
    cell.NeedUpdateHostUI();
    cell.NeedUpdateUI();
    EXPECT_EQ(cell.NotifyMsg(UIMSG_REFRESH, 3, 0), 7);
    // The three messages are the host refresh with 0, the cell change carrying the cell's address,
    // and the forwarded refresh whose result 7 came back.
    ASSERT_EQ(handler.messages.size(), 3u);
    EXPECT_EQ(handler.messages[0], std::make_pair(UIMSG_REFRESH_HOST, WPARAM(0)));
    EXPECT_EQ(handler.messages[1], std::make_pair(UIMSG_CELL_CHANGED, reinterpret_cast<WPARAM>(&cell)));
}

TEST(CheckBoxMode, TheCheckActionRunsOnlyOnAChange)
{
    std::vector<std::string> log;
    CCheckBoxCell cell;
    cell.SetCheckBoxAction(std::make_shared<CountingAction>(&log));
    EXPECT_EQ(cell.CheckState(), SelectState_Unchecked);
    // Setting the state it already has runs no action. The count rises only from Unchecked to
    // Checked and from Checked to Unknown.
    cell.SetCheckState(SelectState_Unchecked);
    EXPECT_TRUE(log.empty());
    cell.SetCheckState(SelectState_Checked);
    cell.SetCheckState(SelectState_Checked);
    EXPECT_EQ(log.size(), 1u);
    cell.SetCheckState(SelectState_Unknown);
    EXPECT_EQ(log.size(), 2u);
    cell.SetCheckBoxRect(0, 0, 4, 4);
    // A box from 0 to 4 includes the point (4, 4) on its far edge.
    EXPECT_TRUE(cell.PtInCheckBox(POINT{4, 4}));
}

TEST(MatchFeatures, ARangeWithHighBelowLowIsIgnored)
{
    MatchFeatures match;
    match.SetMatchNumRange(1, 9);
    // 5 to 3 has its high below its low, so the earlier range of 1 to 9 stays.
    match.SetMatchNumRange(5, 3);
    int64_t low = 0, high = 0;
    match.GetMatchNumRange(low, high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 9);
}
