#include "uicontrol/CCheckBoxUI.h"

#include "support/RecordingTextPainter.h"
#include "uicontrol/ClickProbe.h"
#include "uicontrol/ControlProbe.h"
#include "surface/GSurface.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TNC;

namespace {

struct CheckFixture : ::testing::Test {
    RegistryScope registry;
    RecordingManager manager;
    ControlProbe parent;
    CCheckBoxUI box;
    void SetUp() override
    {
        parent.Create(&manager, "parent", "", 0, RECT{0, 0, 300, 100}, nullptr, 0);
        box.Create(&manager, "box", "Check", 0, RECT{10, 10, 110, 40}, &parent, 0);
        manager.messages.clear();
    }
    int Changes() const { return int(parent.About(UIMSG_SELECTION_CHANGED, &box).size()); }
};

}  // namespace

// Each click toggles the box, runs the action once and sends UIMSG_ACTION and
// UIMSG_SELECTION_CHANGED once.
TEST_F(CheckFixture, TwoClicksRunTwoActionsAndComeBack)
{
    auto action = CountActions(box);
    EXPECT_EQ(box.GetSelectState(), SelectState_Unchecked);
    ClickLeft(box, 20, 20);
    EXPECT_EQ(box.IsSelected(), 1);
    ClickLeft(box, 20, 20);
    EXPECT_EQ(box.IsSelected(), 0);
    EXPECT_EQ(action->runs, 2);
    EXPECT_EQ(manager.About(UIMSG_ACTION, &box).size(), 2u);
    EXPECT_EQ(Changes(), 2);
    ClickLeft(box, 200, 20);
    EXPECT_EQ(action->runs, 2) << "released outside";
}

// A box disabled while it holds the capture does not toggle on the release.
TEST_F(CheckFixture, DisabledWhilePressedDoesNotToggle)
{
    box.ModifyControlFlags(AllowCaptureMouseWhenClick, 0);
    auto action = CountActions(box);
    PressLeft(box, 20, 20);
    box.EnableControl(false, true);
    ReleaseLeft(box, 20, 20);
    EXPECT_EQ(box.IsSelected(), 0);
    EXPECT_EQ(action->runs, 0);
}

// "selected" checks only for "true" (any case) and never runs the action; it still notifies.
TEST_F(CheckFixture, SelectedAttributeSetsWithoutTheAction)
{
    struct Case {
        const char* value;
        int selected;
    };
    const Case cases[] = {{"TRUE", 1}, {"true", 1}, {"yes", 0}, {"True", 1}, {"", 0}};
    auto action = CountActions(box);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        box.ShellAttribute("selected", c.value);
        EXPECT_EQ(box.IsSelected(), c.selected);
    }
    EXPECT_EQ(action->runs, 0);
    EXPECT_EQ(Changes(), 4) << "only changes notify";
}

TEST_F(CheckFixture, ValueTextReadsAndWritesTheState)
{
    struct Case {
        const char* text;
        int selected;
        int actions;
    };
    const Case cases[] = {{"1", 1, 1}, {"maybe", 1, 1}, {"FALSE", 0, 2}, {"0", 0, 2}, {"true", 1, 3}};
    auto action = CountActions(box);
    char storage[16];
    BasicStringBufferA out(storage, sizeof storage);
    box.GetControlValueText(out);
    EXPECT_STREQ(out.c_str(), "0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        box.SetControlValueText(c.text);
        EXPECT_EQ(box.IsSelected(), c.selected);
        EXPECT_EQ(action->runs, c.actions);
    }
    box.GetControlValueText(out);
    EXPECT_STREQ(out.c_str(), "1");
}

// Only a control of the same class (or none) may set the state by message; the query answers it.
TEST_F(CheckFixture, SetSelectedMessageComesOnlyFromTheSameClass)
{
    CBinaryBoxUI other;
    CCheckBoxUI sibling;
    EXPECT_EQ(box.OnMessageHandler(UIMSG_SET_SELECTED, 1, reinterpret_cast<LPARAM>(&other)), 0);
    EXPECT_EQ(box.IsSelected(), 0);
    EXPECT_EQ(box.OnMessageHandler(UIMSG_SET_SELECTED, 1, reinterpret_cast<LPARAM>(&sibling)), 1);
    EXPECT_EQ(box.IsSelected(), 1);
    EXPECT_EQ(box.OnMessageHandler(UIMSG_SET_SELECTED, 0, 0), 1);
    int answer = -1;
    box.OnMessageHandler(UIMSG_QUERY_SELECTED, reinterpret_cast<WPARAM>(&answer), 0);
    EXPECT_EQ(answer, 0);
}

// Draw style "dot": a ring in the box, with a filled dot inside while checked.
TEST_F(CheckFixture, DotStyleDrawsARingAndADot)
{
    box.SetControlText("", 0);
    box.ShellAttribute("draw-style", "dot");
    box.ShellAttribute("text-colors", "all:#000000");
    box.MoveControl(0, 0, 40, 20, 0);
    auto paint = [&] {
        std::vector<unsigned char> bytes(size_t(40) * 20 * 4, 0xFF);
        GSurface surface(bytes.data(), 40, 20, 40 * 4, 32, nullptr);
        box.DoPaint(&surface, nullptr);
        return bytes;
    };
    // The 17-pixel box sits at the left, vertically centred: centre (8, 9), ring radius 7, dot 4.
    auto dark = [](const std::vector<unsigned char>& bytes, int x, int y) {
        return bytes[(size_t(y) * 40 + x) * 4] < 0x80;
    };
    const std::vector<unsigned char> unchecked = paint();
    box.SetSelected(1, 1, 0);
    const std::vector<unsigned char> checked = paint();
    EXPECT_FALSE(dark(unchecked, 8, 10));
    EXPECT_TRUE(dark(checked, 8, 10));
    auto ringTop = [&](const std::vector<unsigned char>& bytes) {
        return dark(bytes, 8, 1) || dark(bytes, 8, 2) || dark(bytes, 8, 3);
    };
    EXPECT_TRUE(ringTop(unchecked));
    EXPECT_TRUE(ringTop(checked));
    EXPECT_FALSE(dark(checked, 30, 10)) << "nothing beyond the box";
}

// The binary box's state texts sit either side of the knob: the unselected one right of it at
// the left end, the selected one left of it at the right end. "text" without ";" changes nothing.
TEST(CBinaryBoxUI, StateTextsSitEitherSideOfTheKnob)
{
    RegistryScope registry;
    RecordingManager manager;
    CBinaryBoxUI box;
    box.Create(&manager, "switch", "", 0, RECT{0, 0, 100, 30}, nullptr, 0);
    box.ShellAttribute("text", "single");
    EXPECT_STREQ(box.GetSelectedText().c_str(), "");
    box.ShellAttribute("text", "On;Off");
    EXPECT_STREQ(box.GetSelectedText().c_str(), "On");
    EXPECT_STREQ(box.GetUnselectedText().c_str(), "Off");
    EXPECT_STREQ(box.Text(), "") << "the control text stays empty";

    unsigned char pixels[4 * 4 * 4] = {};
    RecordingTextPainter painter;
    GSurface surface{pixels, 4, 4, 16, 32, &painter};
    // Knob: gap = 15 - 4 = 11, centre x 15 (unselected) or 85 (selected).
    struct Case {
        int selected;
        const char* text;
        LONG left, right;
    };
    const Case cases[] = {{0, "Off", 15 + 11, 100}, {1, "On", 0, 85 - 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        box.SetSelected(c.selected, 1, 0);
        painter.calls.clear();
        box.DoPaint(&surface, nullptr);
        ASSERT_EQ(painter.DrawnTexts(), std::vector<std::string>{c.text});
        const RecordingTextPainter::Call& call = painter.calls.back();
        EXPECT_EQ(call.box.left, c.left);
        EXPECT_EQ(call.box.right, c.right);
    }
    const int widest = box.GetStringSize("Off").cx;
    EXPECT_EQ(box.LayoutAdaptWidth(0), widest + 30 + 4);
}
