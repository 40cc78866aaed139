#include "uicontrol/COptionUI.h"

#include "framework/UIManager.h"
#include "support/FakePlatformAdapter.h"
#include "uicontrol/ClickProbe.h"
#include "uicontrol/ControlProbe.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// The group of options.xml in a manager, each option with a counting action.
struct GroupFixture : ::testing::Test {
    RegistryScope registry;
    std::shared_ptr<FakePlatformAdapter> adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    CContainOptionUI* group = nullptr;
    std::map<std::string, COptionUI*> options;
    std::map<std::string, std::shared_ptr<CountingAction>> actions;

    void SetUp() override
    {
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
        XmlBuilder builder;
        ASSERT_TRUE(builder.ParseUiFile(TNC_TEST_DATA_DIR "/layouts/controls/options.xml", &manager, nullptr, nullptr,
                                        nullptr));
        group = dynamic_cast<CContainOptionUI*>(manager.FindContrlByClassName("group"));
        ASSERT_NE(group, nullptr);
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            options[name] = dynamic_cast<COptionUI*>(manager.FindContrlByClassName(name));
            ASSERT_NE(options[name], nullptr) << name;
            actions[name] = CountActions(*options[name]);
        }
    }
    void TearDown() override { manager.DestoryManger(); }

    void Click(const char* name)
    {
        const RECT r = options[name]->GetControlRect();
        ClickLeft(*options[name], (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Children from the bottom of the stack (first) to the top (last).
    std::string Stack() const
    {
        std::string names;
        for (CControlUI* child = group->FirstChild(); child; child = child->NextSibling())
            names += child->GetVarName().c_str();
        return names;
    }
    std::string States() const
    {
        std::string states;
        for (const char* name : {"a", "b", "c", "d", "e"})
            states += char('0' + options.at(name)->GetSelectState());
        return states;
    }
    std::string Runs() const
    {
        std::string runs;
        for (const char* name : {"a", "b", "c", "d", "e"})
            runs += char('0' + actions.at(name)->runs);
        return runs;
    }
};

}  // namespace

// Selecting b unselects a and c (same ID), leaves d and e alone and restacks every member: b on
// top, a (before it) above c, d and e (after it) below. Of the unselected ones only an option
// that was selected runs its action: a and c were never set, so only b acts. Selecting a then
// runs a's action and b's a second time (it was selected).
TEST_F(GroupFixture, SelectingOneUnselectsItsIdAndRestacks)
{
    EXPECT_EQ(States(), "00010");
    EXPECT_EQ(group->GetOptionMembers().size(), 5u);
    Click("b");
    EXPECT_EQ(States(), "21210");
    EXPECT_EQ(Runs(), "01000");
    EXPECT_EQ(Stack(), "edcab");

    Click("a");
    EXPECT_EQ(States(), "12210");
    EXPECT_EQ(Runs(), "12000");
    EXPECT_EQ(Stack(), "edcba");
}

// A release over the selected option runs nothing and sends nothing; "click" selects an
// unselected option with its action once and on a selected one only repaints.
TEST_F(GroupFixture, SelectedOptionIgnoresClicks)
{
    Click("b");
    const std::string stack = Stack();
    Click("b");
    options["b"]->ShellAttribute("click", "");
    EXPECT_EQ(Runs(), "01000");
    EXPECT_EQ(Stack(), stack);

    options["c"]->ShellAttribute("click", "");
    EXPECT_EQ(States(), "22110");
    EXPECT_EQ(Runs(), "02100") << "b was selected: unselecting it runs its action";
    int selected = -1;
    options["c"]->OnMessageHandler(UIMSG_QUERY_SELECTED, reinterpret_cast<WPARAM>(&selected), 0);
    EXPECT_EQ(selected, 1);
    char storage[16];
    BasicStringBufferA value(storage, sizeof storage);
    options["a"]->GetControlValueText(value);
    EXPECT_STREQ(value.c_str(), "0");
}

// An option deleted on its own gets no UIMSG_DESTROY, one moved to another parent none either:
// both leave the member list, and the next group step touches neither.
TEST_F(GroupFixture, DeletedAndMovedOptionsLeaveTheGroup)
{
    delete options["c"];
    options.erase("c");
    EXPECT_EQ(group->GetOptionMembers().size(), 4u);

    ControlProbe elsewhere;
    elsewhere.Create(&manager, "elsewhere", "", 0, RECT{0, 100, 100, 140}, nullptr, 0);
    COptionUI* moved = options["e"];
    CControlUI::ChangeParent(moved, &elsewhere, nullptr);
    delete moved;
    options.erase("e");
    Click("a");
    EXPECT_EQ(group->GetOptionMembers().size(), 3u);
    EXPECT_EQ(options["a"]->IsSelected(), 1);
    EXPECT_EQ(Stack(), "dba");
}

// "PopMenu" builds a hidden option container at an empty rectangle, holding its options.
TEST_F(GroupFixture, PopMenuIsAHiddenOptionContainer)
{
    auto* menu = dynamic_cast<CContainOptionUI*>(manager.FindContrlByClassName("menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsVisible());
    const RECT r = menu->GetControlRect();
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_EQ(r.bottom - r.top, 0);
    EXPECT_EQ(menu->GetOptionMembers().size(), 1u);
}

// An option whose parent is not an option container is selected and never unselected by its
// siblings; the orientation decides which adapt size gets room for the slanted sides.
TEST(COptionUI, LoneOptionsAndSlantAllowance)
{
    RegistryScope registry;
    RecordingManager manager;
    ControlProbe parent;
    parent.Create(&manager, "parent", "", 0, RECT{0, 0, 300, 100}, nullptr, 0);
    COptionUI one, two;
    one.Create(&manager, "one", "One", 0, RECT{0, 0, 60, 30}, &parent, 1);
    two.Create(&manager, "two", "Two", 0, RECT{60, 0, 120, 30}, &parent, 1);
    one.Activate();
    two.Activate();
    EXPECT_EQ(one.IsSelected(), 1);
    EXPECT_EQ(two.IsSelected(), 1);
    EXPECT_EQ(parent.About(UIMSG_OPTION_GROUP, &one), std::vector<LPARAM>{1});

    // int(40 / tan 70 degrees) * 2 = 28 on the axis across the strip.
    const int extra = int(40 / std::tan(70 * 3.141592653589793 / 180)) * 2;
    const int width = one.LayoutAdaptWidth(40), height = one.LayoutAdaptHeight(40);
    one.ShellAttribute("orientation", "2");
    EXPECT_EQ(one.GetOrientation(), 2);
    EXPECT_EQ(one.LayoutAdaptWidth(40), width - extra);
    EXPECT_EQ(one.LayoutAdaptHeight(40), height + extra);
}
