// Field edits in a row, driven through a headless window: the row's texts, the attributes, the
// focus walk by keys and characters, address fields in both modes and positions.
#include "uicontrol/CEditCombinationUI.h"

#include "graphics/GFont.h"
#include "platform/WindowHarness.h"
#include "uicontrol/CEditTextUI.h"
#include "uicontrol/CNodeDataText.h"
#include "win32/Win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

// Every test gets a fresh shown window of 400 by 160 and one font, and SetUp creates both before
// any control is made.
struct CombinationFixture : ::testing::Test {
    GFont font;  // outlives the window and its controls
    // The harness is declared after the font, so it is destroyed first.
    WindowHarness harness;

    void SetUp() override
    {
        font.CreateFontObject("DejaVu Sans Mono", 14, 0);
        harness.Show(400, 160);
    }
    template <class T>
    T* Make(RECT rect, const char* name = "combo")
    {
        // Pumping after adding the control and giving it the font lets queued window messages run
        // before the test reads the control.
        T* control = harness.AddRoot(new T, rect, name);
        control->SetFont(&font);
        Win32Test::PumpMessages();
        return control;
    }
    static std::vector<std::string> Fields(const CEditList& list)
    {
        // The row's field texts are collected by index, so a whole row compares in one EXPECT_EQ.
        std::vector<std::string> out;
        for (int i = 0; i < list.GetEditControlCount(); ++i)
            out.push_back(list.GetEditControlText(i).c_str());
        return out;
    }
    static void Key(int vk)
    {
        // The press and the release each get their own pump, so the control handles key-down and
        // key-up in separate passes, as with a real keystroke.
        Win32Test::Key(vk, true);
        Win32Test::PumpMessages();
        Win32Test::Key(vk, false);
        Win32Test::PumpMessages();
    }
    static void Type(char16_t c)
    {
        Win32Test::TypeCharacter(c);
        Win32Test::PumpMessages();
    }
};

}  // namespace

TEST_F(CombinationFixture, RowOfFieldsBetweenSeparators)
{
    auto* combo = Make<CEditCombinationUI>(RECT{10, 10, 300, 40});
    // Three fields make 2 × 3 + 1 = 7 nodes: a leading text, the fields with a "--" text between
    // each pair, and a trailing text.
    combo->ShellAttribute("edit-count", "3");
    ASSERT_EQ(combo->GetEditControlCount(), 3);
    CNodeDataLists& row = combo->GetNodeDataList();
    ASSERT_EQ(row.ChildCounts(), 7);
    const char* texts[] = {" ", nullptr, "--", nullptr, "--", nullptr, " "};
    for (int i = 0; i < 7; ++i) {
        // The cast picks out text nodes, and it must give null at every field slot.
        auto* text = dynamic_cast<CNodeDataText*>(row.GetChildNode(i).get());
        if (texts[i]) {
            ASSERT_NE(text, nullptr) << i;
            EXPECT_STREQ(text->GetValue().c_str(), texts[i]);
        } else {
            EXPECT_EQ(text, nullptr) << i;
        }
    }
    // A separator set later counts at the next rebuild; "edit-count" 0 changes nothing.
    combo->ShellAttribute("text-separate", "/");
    combo->ShellAttribute("edit-count", "0");
    EXPECT_EQ(combo->GetEditControlCount(), 3);
    combo->ShellAttribute("edit-count", "2");
    // With two fields the row is lead, field, separator, field, trail, so index 2 is the new "/"
    // separator.
    EXPECT_STREQ(static_cast<CNodeDataText*>(row.GetChildNode(2).get())->GetValue().c_str(), "/");

    // The text still splits on '.' while "/" is shown between the fields.
    combo->ShellAttribute("text", "7.8");
    EXPECT_EQ(Fields(*combo), (std::vector<std::string>{"7", "8"}));
    // Both ';' and ',' divide the tips. Only two fields exist, so "third" is not used.
    combo->ShellAttribute("empty-tips", "first;second,third");
    EXPECT_STREQ(combo->GetEditControl(0)->GetTextTips().c_str(), "first");
    EXPECT_STREQ(combo->GetEditControl(1)->GetTextTips().c_str(), "second");
    // Indexes out of range are tolerated: index 5 reads empty text and index -1 reads the value 0.
    EXPECT_EQ(combo->GetEditControlText(5).c_str(), std::string());
    EXPECT_EQ(combo->GetEditControlValue(-1), 0);
}

TEST_F(CombinationFixture, AddressFieldsInBothModes)
{
    // A null "ipv6" keeps the four-field default, and the value is matched without case. Short
    // text fills the remaining fields with "0": "2001:db8:zz" leaves the refused "zz" empty and
    // five "0" fields after it.
    struct Case {
        const char* ipv6;
        const char* text;
        std::vector<std::string> fields;
    } cases[] = {
        {nullptr, "10.0.0.1", {"10", "0", "0", "1"}},
        {"false", "192.168.1", {"192", "168", "1", "0"}},
        {nullptr, "10.300.0.1", {"10", "", "0", "1"}},  // refused by the range: the field stays empty
        {"TRUE", "fe80:0:0:0:0:0:0:1", {"fe80", "0", "0", "0", "0", "0", "0", "1"}},
        {"true", "2001:db8:zz", {"2001", "db8", "", "0", "0", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* address = Make<CEditIPAddressUI>(RECT{10, 10, 390, 40});
        if (c.ipv6)
            address->ShellAttribute("ipv6", c.ipv6);
        address->ShellAttribute("text", c.text);
        EXPECT_EQ(Fields(*address), c.fields);
        // Each case's control is hidden before the next case creates another at the same
        // rectangle.
        address->ShowControl(false, true);
    }
    auto* four = Make<CEditIPAddressUI>(RECT{10, 50, 390, 80}, "four");
    four->ShellAttribute("text", "10.20.30.40");
    // The outputs start at -1, so the two that four-field mode never writes still read -1.
    int a = -1, b = -1, c = -1, d = -1, e = -1, f = -1;
    four->GetIPAddress(a, b, c, d, e, f);
    EXPECT_EQ((std::vector<int>{a, b, c, d, e, f}), (std::vector<int>{10, 20, 30, 40, -1, -1}));
    auto* eight = Make<CEditIPAddressUI>(RECT{10, 90, 390, 120}, "eight");
    // Eight-field mode is switched on before the text, and the fields parse as hex: "ffff" is
    // 0xFFFF and "a" is 10.
    eight->OpenIPV6(1);
    eight->ShellAttribute("text", "ffff:1:0:0:0:0:0:a");
    EXPECT_EQ(eight->GetIPAddressFields(), (std::vector<int>{0xFFFF, 1, 0, 0, 0, 0, 0, 10}));
    eight->GetIPAddress(a, b, c, d, e, f);
    EXPECT_EQ(a, 0xFFFF);
}

TEST_F(CombinationFixture, KeysAndCharactersWalkTheFields)
{
    // The second control gives a tab stop after the address, so Tab out of the last field has
    // somewhere to land.
    auto* address = Make<CEditIPAddressUI>(RECT{10, 10, 300, 40});
    auto* after = Make<CEditTextUI>(RECT{10, 60, 300, 90}, "after");
    address->ShellAttribute("text", "1.22.33.4");
    Win32Test::PumpMessages();
    CEditTextUI* second = address->GetEditControl(1);

    // '.' goes on to the next field with its text selected.
    const RECT at = second->GetControlRect();
    // Clicking the middle of field 1 gives it focus through the window rather than through
    // SetFocus.
    harness.ClickClient((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    EXPECT_EQ(address->GetFocusEditIndex(), 1);
    Type(u'.');
    EXPECT_EQ(address->GetFocusEditIndex(), 2);
    // A length of 2 is the whole of "33", so the next typing replaces the field.
    EXPECT_EQ(address->GetEditControl(2)->GetSelectLength(), 2);

    // Left at 0 goes back a field, caret at its end; Right at the end goes on.
    CEditTextUI* third = address->GetEditControl(2);
    // The selection is cleared before the caret is placed at 0, so Left acts on a bare caret.
    third->SelectRange(-1, 0);
    third->SetCharCursorPos(0);
    // 37 and 39 are the Win32 virtual-key codes for Left and Right. Going back leaves the caret at
    // 2, the end of "22".
    Key(37);
    EXPECT_EQ(address->GetFocusEditIndex(), 1);
    EXPECT_EQ(second->CharCursorPos(), 2);
    Key(39);
    EXPECT_EQ(address->GetFocusEditIndex(), 2);

    // Tab walks the fields, and out of the last one to the next tab stop.
    Key(VK_TAB);
    EXPECT_EQ(address->GetFocusEditIndex(), 3);
    Key(VK_TAB);
    // Index -1 means no field of the address holds focus.
    EXPECT_EQ(address->GetFocusEditIndex(), -1);
    EXPECT_TRUE(after->IsHasControlFlags(FocusState));

    // Other characters are swallowed; typing digits goes into the field.
    address->GetEditControl(0)->SetFocus();
    Win32Test::PumpMessages();
    Type(u'x');
    EXPECT_EQ(Fields(*address), (std::vector<std::string>{"1", "22", "33", "4"}));
    // Backspace in an empty field goes back a field.
    address->GetEditControl(1)->SetEditText("", 0);
    address->GetEditControl(1)->SetFocus();
    Win32Test::PumpMessages();
    Key(VK_BACK);
    EXPECT_EQ(address->GetFocusEditIndex(), 0);
    // The character 8 reaching the control takes the last character of the field before.
    address->GetEditControl(1)->SetFocus();
    // OnChar is called directly, without a pump. It returns 1 and removes "1", the only character
    // of field 0.
    EXPECT_EQ(address->OnChar(8, 0), 1);
    EXPECT_EQ(address->GetEditControlText(0).c_str(), std::string());
}

TEST_F(CombinationFixture, PositionsKeepTheirSign)
{
    auto* gps = Make<CEditGPSLocationUI>(RECT{10, 10, 300, 40});
    ASSERT_EQ(gps->GetEditControlCount(), 3);
    // Worked numbers: 0.50416666... × 60 = 30.25 minutes, which gives 30 minutes and 0.25 × 60 =
    // 15 seconds. 0.9999999 × 3600 = 3599.99964 seconds, which rounds to 3600 and carries into 11
    // degrees. 500 is clamped to 180.
    struct Case {
        double value;
        std::vector<std::string> fields;
        double back;
    } cases[] = {
        {-33.5, {"-33", "30", "0"}, -33.5},
        {120.50416666666667, {"120", "30", "15"}, 120.50416666666667},
        {-0.25, {"-0", "15", "0"}, -0.25},
        {10.9999999, {"11", "0", "0"}, 11.0},   // seconds round, carrying upward
        {45.0083333, {"45", "0", "30"}, 45.0083333333},
        {500, {"180", "0", "0"}, 180},
    };
    // "-0" keeps the sign of -0.25 although the whole degrees are zero, and GetLocation recovers
    // -0.25 from it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        gps->SetLocation(c.value, 1);
        EXPECT_EQ(Fields(*gps), c.fields);
        EXPECT_NEAR(gps->GetLocation(), c.back, 1e-6);
    }
    // The text round trip.
    gps->SetControlValueText("120\xC2\xB0" "30\xE2\x80\xB2" "15\xE2\x80\xB3");
    TnStringShortA64 text;
    gps->GetControlValueText(text);
    EXPECT_STREQ(text.c_str(), "120\xC2\xB0" "30\xE2\x80\xB2" "15\xE2\x80\xB3");
    // The "text" attribute takes the same form with a sign: -12 degrees 5 minutes gives -(12 +
    // 5/60), about -12.0833.
    gps->ShellAttribute("text", "-12\xC2\xB0" "5\xE2\x80\xB2" "0\xE2\x80\xB3");
    EXPECT_NEAR(gps->GetLocation(), -(12 + 5 / 60.0), 1e-9);
    // A plain decimal is also accepted: 0.25 × 60 = 15 minutes.
    gps->ShellAttribute("text", "7.25");
    EXPECT_EQ(Fields(*gps), (std::vector<std::string>{"7", "15", "0"}));
    // Latitude narrows the degrees.
    gps->ShellAttribute("Latitude", "true");
    gps->SetLocation(-120, 1);
    EXPECT_EQ(gps->GetLocation(), -90);
    // A request for five fields is ignored, and the control keeps three.
    gps->ShellAttribute("edit-count", "5");
    EXPECT_EQ(gps->GetEditControlCount(), 3);
}
