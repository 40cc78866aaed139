/*
 * Checks the colour combo through a ComboHarness, which adds a combo to a window, opens and closes
 * its drop-down and counts the combo's actions. PanelButton reaches the submit and cancel buttons
 * inside the combo's colour panel. The panel's picker holds a pending colour: the submit button
 * copies it into the combo, while cancel or a picker change alone leaves the combo's value alone.
 * An action is counted only when the committed value changes. Painting is checked through a
 * RecordingSurface that keeps each fill and text call with its colour.
 */
#include "uicontrol/CComboColorPickerUI.h"

#include "framework/UIMessage.h"
#include "support/RecordingSurface.h"
#include "uicontrol/CColorPickerUI.h"
#include "uicontrol/ComboHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using namespace TNC;

namespace {

// Looks a panel button up by name, returning null when the combo has no colour panel.
CControlUI* PanelButton(CComboColorPickerUI* combo, const char* name)
{
    return combo->GetColorPanel() ? combo->GetColorPanel()->FindControlByName(name, 1) : nullptr;
}

}  // namespace

TEST(CComboColorPickerUI, TheDropDownIsAtLeast300By370)
{
    ComboHarness h;
    auto* combo = h.Add<CComboColorPickerUI>(RECT{20, 20, 140, 50});
    SIZE size{0, 0};
    // For a 120 x 30 combo the size query returns 1 and writes 300 x 370 into the SIZE passed
    // through the LPARAM.
    EXPECT_EQ(combo->OnMessageHandler(UIMSG_DROP_QUERYSIZE, 0, reinterpret_cast<LPARAM>(&size)), 1);
    EXPECT_EQ(size.cx, 300);
    EXPECT_EQ(size.cy, 370);
}

TEST(CComboColorPickerUI, SubmitTakesThePickersColourCancelLeavesIt)
{
    ComboHarness h;
    auto* combo = h.Add<CComboColorPickerUI>(RECT{20, 20, 220, 50});
    ASSERT_NE(combo->GetColorPanel(), nullptr);
    CColorPickerUI* picker = combo->GetColorPanel()->GetPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(PanelButton(combo, "submit_on_color_pick"), nullptr);
    auto actions = h.CountActions(combo);
    // A new combo starts at 255, so each later check against 255 shows the value was left alone.
    EXPECT_EQ(combo->GetColorValue(), 255u);

    combo->ShowDropWindows(1);
    picker->SetColor(0x00FF00, false);
    EXPECT_EQ(combo->GetColorValue(), 255u) << "the picker changes nothing before submit";
    PanelButton(combo, "cancel_on_color_pick")->TriggerAction();
    EXPECT_FALSE(h.Shown(combo));
    EXPECT_EQ(combo->GetColorValue(), 255u);
    // Cancel does not reset the picker: it still holds the green set above, which is why the next
    // submit, with no new SetColor, commits 0x00FF00.
    EXPECT_EQ(picker->GetColorValue() & 0xFFFFFF, 0x00FF00u);

    combo->ShowDropWindows(1);
    PanelButton(combo, "submit_on_color_pick")->TriggerAction();
    EXPECT_FALSE(h.Shown(combo));
    EXPECT_EQ(combo->GetColorValue(), 0x00FF00u);
    // The change from 255 to 0x00FF00 is the only action so far.
    EXPECT_EQ(*actions, 1);
    // The same colour again closes without an action.
    combo->ShowDropWindows(1);
    PanelButton(combo, "submit_on_color_pick")->TriggerAction();
    EXPECT_FALSE(h.Shown(combo));
    EXPECT_EQ(*actions, 1);
}

// Hue, saturation and value in floats give most bytes back one lower; a picker nobody touched
// gives back the colour it was given, so opening and submitting changes nothing. The translucent
// colour keeps its transparency, which the picker does not hold.
TEST(CComboColorPickerUI, SubmittingAnUntouchedPickerKeepsTheColour)
{
    // Fixed edge cases, including 0x80123456 whose top byte the picker drops, plus a sweep: the
    // loop adds 0x000305 + k * 0x0291A7 for k = 0 to 99, and the next step passes 0xFFFFFF long
    // before uint32_t could wrap.
    std::vector<uint32_t> colours = {0x123456, 0x010203, 0xFEFDFC, 0xFFFFFF, 0x000000,
                                     0x808080, 0x0000FF, 0xABCDEF, 0x7F8081, 0x80123456};
    for (uint32_t c = 0x000305; c <= 0xFFFFFF; c += 0x0291A7)
        colours.push_back(c);
    ComboHarness h;
    auto* combo = h.Add<CComboColorPickerUI>(RECT{20, 20, 220, 50});
    CColorPickerUI* picker = combo->GetColorPanel()->GetPicker();
    auto actions = h.CountActions(combo);
    for (uint32_t colour : colours) {
        char value[16];
        // The value goes in as hexadecimal text, e.g. "0x80123456", and the assert below shows it
        // is read back as that exact number.
        std::snprintf(value, sizeof value, "0x%x", colour);
        SCOPED_TRACE(value);
        combo->ShellAttribute("value", value);
        ASSERT_EQ(combo->GetColorValue(), colour);
        *actions = 0;
        // The picker holds only the low three bytes: for 0x80123456 it reads 0x123456, while the
        // combo keeps the full value after the submit.
        EXPECT_EQ(picker->GetColorValue(), colour & 0xFFFFFF);
        combo->ShowDropWindows(1);
        PanelButton(combo, "submit_on_color_pick")->TriggerAction();
        EXPECT_FALSE(h.Shown(combo));
        EXPECT_EQ(combo->GetColorValue(), colour);
        EXPECT_EQ(*actions, 0);
    }
}

TEST(CComboColorPickerUI, ValueAndSetColorValueReachThePicker)
{
    ComboHarness h;
    auto* combo = h.Add<CComboColorPickerUI>(RECT{20, 20, 220, 50});
    auto actions = h.CountActions(combo);
    CColorPickerUI* picker = combo->GetColorPanel()->GetPicker();
    // In "#RRGGBB" text the last pair lands in the highest of the three bytes, so "#0000FF" is
    // stored as 0xFF0000.
    combo->ShellAttribute("value", "#0000FF");
    EXPECT_EQ(combo->GetColorValue(), 0xFF0000u);
    EXPECT_EQ(picker->GetColorValue() & 0xFFFFFF, 0xFF0000u);
    // Text that is no colour leaves the value, and neither attribute change counts as an action.
    combo->ShellAttribute("value", "not a colour");
    EXPECT_EQ(combo->GetColorValue(), 0xFF0000u);
    EXPECT_EQ(*actions, 0);
    // Setting the value from code counts once and also pushes the colour into the picker.
    combo->SetColorValue(0x00FF00);
    EXPECT_EQ(*actions, 1);
    EXPECT_EQ(picker->GetColorValue() & 0xFFFFFF, 0x00FF00u);
    // A commit text that is no colour still closes.
    combo->ShowDropWindows(1);
    combo->OnSummitTarget(COMMIT_COLOR, "nonsense");
    EXPECT_FALSE(h.Shown(combo));
    EXPECT_EQ(combo->GetColorValue(), 0x00FF00u);
}

TEST(CComboColorPickerUI, TheFaceShowsTheColourWithItsValuesInTheOppositeColour)
{
    ComboHarness h;
    auto* combo = h.Add<CComboColorPickerUI>(RECT{20, 20, 220, 50});
    combo->SetColorValue(0x00FF00);
    RecordingSurface surface(300, 100);
    RECT all{0, 0, 300, 100};
    combo->DoPaint(&surface, &all);
    bool filled = false;
    for (const auto& call : surface.Of("FillRect"))
        filled = filled || (call.colour & 0xFFFFFF) == 0x00FF00u;
    EXPECT_TRUE(filled);
    const auto texts = surface.Of("PaintText");
    ASSERT_FALSE(texts.empty());
    // The last text drawn gives the value as decimal channels, and its colour is the complement of
    // the fill: 0xFFFFFF ^ 0x00FF00 = 0xFF00FF.
    EXPECT_EQ(texts.back().text, "RGB(0,255,0)");
    EXPECT_EQ(texts.back().colour & 0xFFFFFF, 0xFF00FFu);
}
