#include "uicontrol/CComboListUI.h"

#include "framework/UIMessage.h"
#include "function/XmlStorage.h"
#include "support/ScopedPointScale.h"
#include "uicontrol/CListBoxUI.h"
#include "uicontrol/CNodeData.h"
#include "uicontrol/CNodeDataText.h"
#include "uicontrol/ComboHarness.h"

#include <gtest/gtest.h>

#include <string>

using namespace TNC;

namespace {

std::string ItemText(CComboListUI* combo, int index)
{
    TnStringA text;
    if (std::shared_ptr<CNodeData> data = combo->GetNodeDataByPos(index))
        data->NodeDataToEditor(text);
    return text.c_str();
}

std::string ComboText(CComboListUI* combo)
{
    TnStringA text;
    combo->GetEditText(text);
    return text.c_str();
}

SIZE QuerySize(CComboListUI* combo)
{
    SIZE size{0, 0};
    combo->OnMessageHandler(UIMSG_DROP_QUERYSIZE, 0, reinterpret_cast<LPARAM>(&size));
    return size;
}

}  // namespace

TEST(CComboListUI, AnOptionListMakesTextItemsNamedByTheirSecondPart)
{
    ComboHarness h;
    auto* combo = h.Add<CComboListUI>(RECT{20, 20, 220, 50});
    auto actions = h.CountActions(combo);
    combo->ShellAttribute("option-list", "First:one,Second:two");
    ASSERT_EQ(combo->GetCounts(), 2);
    EXPECT_EQ(ItemText(combo, 0), "First");
    TnStringA name;
    combo->GetNodeTextID(1, name);
    EXPECT_STREQ(name.c_str(), "two");
    EXPECT_EQ(combo->SetCurSel(1, 0), 1);
    EXPECT_EQ(ComboText(combo), "Second");
    EXPECT_STREQ(combo->GetCurSelDataValue().c_str(), "two");
    EXPECT_EQ(*actions, 1);
    EXPECT_EQ(combo->SetCurSel(2, 0), -1);
    // A list without a pair keeps the items; another list replaces them.
    combo->ShellAttribute("option-list", "nothing");
    EXPECT_EQ(combo->GetCounts(), 2);
    combo->ShellAttribute("option-list", "Only:1");
    EXPECT_EQ(combo->GetCounts(), 1);
    EXPECT_EQ(combo->SetCurSelByName("", 0), 0);
    EXPECT_EQ(combo->SetCurSelByName("1", 0), 1);
    EXPECT_EQ(ComboText(combo), "Only");
}

TEST(CComboListUI, ACurselNumberGivenBeforeTheItemsSelectsOnceTheyAreRead)
{
    ComboHarness h;
    auto* combo = h.Add<CComboListUI>(RECT{20, 20, 220, 50});
    combo->ShellAttribute("cursel", "2");
    combo->ShellAttribute("cursel", "not-a-number");
    EXPECT_EQ(combo->GetCurSel(), -1);
    XmlStorageA document;
    const std::string text = "<c><element text='A' textid='a'/><element text='B' textid='b'/>"
                             "<element text='C' textid='c'/><element text='D' textid='d'/></c>";
    ASSERT_EQ(document.LoadBuffer(text.c_str(), int(text.size()), 1), 0);
    for (XMLItemA* item = document.Root()->FirstChild()->FirstChild(); item; item = item->NextSibling())
        combo->OnParseItemData(item);
    EXPECT_EQ(combo->GetCounts(), 4);
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(ComboText(combo), "C");
    combo->ShellAttribute("cursel", "b");
    EXPECT_EQ(ComboText(combo), "B");
}

// Rows are as tall as the combo (30); a combo is 200 wide, so a column is 196. The harness
// window's client area starts at (200, 200).
TEST(CComboListUI, TheDropDownSizeFollowsTheItemsTheRoomAndTheColumns)
{
    struct Case {
        const char* name;
        int items;
        RECT combo;
        RECT work;
        int dropWidth;
        int columns;
        SIZE size;
    };
    const Case cases[] = {
        {"two items", 2, RECT{20, 20, 220, 50}, RECT{0, 0, 1200, 900}, 0, 1, SIZE{196, 60}},
        {"empty", 0, RECT{20, 20, 220, 50}, RECT{0, 0, 1200, 900}, 0, 1, SIZE{196, 30}},
        {"least width", 2, RECT{20, 20, 220, 50}, RECT{0, 0, 1200, 900}, 400, 1, SIZE{400, 60}},
        // Less than three rows below: the room above decides; the sides hold four, three are used.
        {"forty near the bottom", 40, RECT{20, 360, 220, 390}, RECT{0, 0, 1200, 640}, 0, 3, SIZE{588, 420}},
        // Thirty-four rows of three do not fit the 650 pixels below: the list scrolls.
        {"a hundred", 100, RECT{20, 20, 220, 50}, RECT{0, 0, 1200, 900}, 0, 3, SIZE{588, 648}},
        // A combo crossing the work area's right edge: the room left of its right edge counts.
        {"across the right edge", 40, RECT{380, 360, 580, 390}, RECT{0, 0, 770, 640}, 0, 3, SIZE{588, 420}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboHarness h;
        Win32Test::MonitorConfig monitor{c.work, c.work, 96, SIZE{300, 200}};
        Win32Test::SetMonitors(&monitor, 1);
        auto* combo = h.Add<CComboListUI>(c.combo);
        combo->ShellAttribute("dropWidth", std::to_string(c.dropWidth).c_str());
        for (int i = 0; i < c.items; ++i)
            combo->AddItem(std::make_shared<CNodeDataText>(TnStringA(std::to_string(i).c_str())), "");
        const SIZE size = QuerySize(combo);
        EXPECT_EQ(combo->GetColumnCount(), c.columns);
        EXPECT_EQ(combo->GetListUI()->GetColCount(), c.columns);
        EXPECT_EQ(size.cx, c.size.cx);
        EXPECT_EQ(size.cy, c.size.cy);
        combo->ShowDropWindows(1);
        const RECT r = ComboHarness::DropRect(combo);
        EXPECT_GE(r.top, c.work.top);
        EXPECT_LE(r.bottom, c.work.bottom);
    }
}

TEST(CComboListUI, ListRowsFollowTheComboHeightAtAnyScale)
{
    ComboHarness h;
    auto* combo = h.Add<CComboListUI>(RECT{20, 20, 220, 50});
    EXPECT_EQ(combo->GetListUI()->GetRowHeight(0), 30);
    combo->MoveControl(20, 20, 200, 40, 1);
    EXPECT_EQ(combo->GetListUI()->GetRowHeight(0), 40);
    ScopedPointScale scale(1.5);
    combo->SetItemHeight(45);
    EXPECT_EQ(combo->GetListUI()->GetRowHeight(0), 30);
    EXPECT_EQ(combo->GetListUI()->GetRowHeight(1), 45);
}

TEST(CComboListUI, WithCheckBoxesTheCheckedTextsAreTheTextAndTheDropDownStaysOpen)
{
    ComboHarness h;
    auto* combo = h.Add<CComboListUI>(RECT{20, 20, 220, 50});
    combo->ShellAttribute("option-list", "Apple:a,Banana:b,Cherry:c");
    combo->ShellAttribute("EnableCheckBox", "true");
    auto actions = h.CountActions(combo);
    h.ClickButton(combo);
    ASSERT_TRUE(h.Shown(combo));
    // The check boxes sit 4 pixels into each 30-pixel row.
    ComboHarness::ClickDrop(combo, 10, 15);
    ComboHarness::ClickDrop(combo, 10, 75);
    EXPECT_TRUE(h.Shown(combo));
    EXPECT_EQ(ComboText(combo), "Apple, Cherry");
    EXPECT_EQ(*actions, 0);
    ComboHarness::ClickDrop(combo, 10, 15);
    EXPECT_EQ(ComboText(combo), "Cherry");
    ComboHarness::Press(VK_RETURN);
    EXPECT_FALSE(h.Shown(combo));
    EXPECT_EQ(*actions, 1) << "one change reported when the drop-down closes";
}

// An item chosen where the drop-down lay over a button: the drop-down goes, and a click at the
// same spot, without a move, reaches the button the pointer is now over (not the combo, which
// was hot before).
TEST(CComboListUI, AClickWhereAnItemWasChosenReachesTheControlBelowWithoutAMove)
{
    ComboHarness h;
    auto* combo = h.Add<CComboListUI>(RECT{20, 20, 220, 50});
    combo->ShellAttribute("option-list", "Apple:a,Banana:b,Cherry:c");
    auto* button = h.AddRoot(new ColourControl(RGB(0, 0, 200)), RECT{20, 60, 220, 200}, "button");
    h.ClickButton(combo);
    ASSERT_TRUE(h.Shown(combo));
    ComboHarness::ClickDrop(combo, 50, 45);  // "Banana", over the button
    ASSERT_FALSE(h.Shown(combo));
    EXPECT_EQ(ComboText(combo), "Banana");

    Win32Test::MouseButton(VK_LBUTTON, true);
    Win32Test::MouseButton(VK_LBUTTON, false);
    Win32Test::PumpMessages();
    EXPECT_EQ(button->clicks, 1);
    EXPECT_FALSE(h.Shown(combo));
}

// After an item was chosen, a held press on the combo opens the drop-down and its release comes
// to the drop-down (which holds the mouse) above the items: it chooses nothing, not even the item
// chosen before, and the drop-down stays open. The hidden drop-down kept no hot item either.
TEST(CComboListUI, TheReleaseOfAHeldPressThatOpensTheDropDownChoosesNothing)
{
    ComboHarness h;
    Win32Test::SetFakeClock(1000);
    auto* combo = h.Add<CComboListUI>(RECT{20, 20, 220, 50});
    combo->ShellAttribute("option-list", "Apple:a,Banana:b,Cherry:c");
    auto actions = ComboHarness::CountActions(combo);
    h.ClickButton(combo);
    const RECT drop = ComboHarness::DropRect(combo);
    Win32Test::MouseMove(drop.left + 50, drop.top + 45);  // "Banana"
    Win32Test::MouseButton(VK_LBUTTON, true);
    Win32Test::PumpMessages();
    Win32Test::AdvanceClock(130);
    Win32Test::MouseButton(VK_LBUTTON, false);
    Win32Test::PumpMessages();
    ASSERT_FALSE(h.Shown(combo));
    ASSERT_EQ(ComboText(combo), "Banana");
    const int chosen = *actions;
    EXPECT_EQ(ComboHarness::Drop(combo)->GetHotControl(), nullptr);
    EXPECT_EQ(combo->GetListUI()->GetClikedItemSel(), -1) << "no item of the hidden list is hot";

    for (int round = 0; round < 3; ++round) {
        Win32Test::AdvanceClock(600);
        const RECT r = combo->GetControlRect();
        Win32Test::MouseMove(200 + r.right - 8, 200 + (r.top + r.bottom) / 2);
        Win32Test::MouseButton(VK_LBUTTON, true);
        Win32Test::PumpMessages();
        ASSERT_TRUE(h.Shown(combo));
        Win32Test::AdvanceClock(130);
        Win32Test::MouseButton(VK_LBUTTON, false);
        Win32Test::PumpMessages();
        EXPECT_TRUE(h.Shown(combo)) << "round " << round;
        EXPECT_EQ(*actions, chosen) << "round " << round;
        ComboHarness::Press(VK_ESCAPE);
        ASSERT_FALSE(h.Shown(combo));
    }
    EXPECT_EQ(ComboText(combo), "Banana");
    Win32Test::UseRealClock();
}
