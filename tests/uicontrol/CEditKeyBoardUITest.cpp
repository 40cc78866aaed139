/*
 * Checks the shortcut-capture edit. Each key-down message, with its modifier bits, updates a
 * modifier mask (KeyCtrl) and a key code (KeyCode), and the text shows ConvertShortCutCodeToText
 * of that pair. The "text" attribute goes the other way, parsing a shortcut name into the same
 * pair. Character and input-method messages leave the shortcut text as it was.
 */
#include "uicontrol/CEditKeyBoardUI.h"

#include "framework/UIMessage.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <string>

using namespace TNC;

namespace {

std::string TextOf(CEditKeyBoardUI& edit)
{
    // The text is read into a TnStringA and copied into a std::string for comparison.
    TnStringA text;
    edit.GetEditText(text);
    return text.c_str();
}

}  // namespace

TEST(CEditKeyBoardUI, KeysMakeChords)
{
    RegistryScope registry;
    CEditKeyBoardUI edit;
    edit.SetExternalOwner(true);
    // The cases run in order on one control, so a modifier pressed alone keeps the previous chord:
    // shift alone still shows ctrl+s (0x4, 83). By the table, the lparam bits 0x40000, 0x20000 and
    // 0x80000 become mask bits 0x4, 0x10 and 0x8, which together give 0x1C.
    struct Case {
        const char* name;
        unsigned key, modifiers;  // modifiers as UIMSG_KEYDOWN's lparam carries them
        unsigned ctrl, code;
        const char* text;
    } cases[] = {
        {"ctrl alone changes nothing", 17, 0x40000, 0, 0, ""},
        {"ctrl+s", 'S', 0x40000, 0x4, 83, nullptr},
        {"shift alone changes nothing", 16, 0x20000, 0x4, 83, nullptr},
        {"a letter alone is a chord", 'K', 0, 0, 'K', nullptr},
        {"ctrl+backspace is a chord", 8, 0x40000, 0x4, 8, nullptr},
        {"backspace alone clears", 8, 0, 0, 0, ""},
        {"ctrl+alt+shift+f5", 0x74, 0xE0000, 0x1C, 0x74, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(edit.OnMessageHandler(UIMSG_KEYDOWN, c.key, c.modifiers), 1);
        EXPECT_EQ(edit.KeyCtrl(), c.ctrl);
        EXPECT_EQ(edit.KeyCode(), c.code);
        // A null text means the expected text is what ConvertShortCutCodeToText gives for the
        // expected pair.
        const std::string expected = c.text ? c.text : CControlUI::ConvertShortCutCodeToText(c.ctrl, c.code).c_str();
        EXPECT_EQ(TextOf(edit), expected);
    }
    // Characters and input-method text never reach the text.
    edit.OnMessageHandler(UIMSG_KEYDOWN, 'S', 0x40000);
    const std::string chord = TextOf(edit);
    EXPECT_NE(chord.find('S'), std::string::npos);
    // UIMSG_CHAR is consumed and returns 1. The code-point and IME-commit messages return 0, yet
    // neither changes the text.
    EXPECT_EQ(edit.OnMessageHandler(UIMSG_CHAR, 'x', 0), 1);
    EXPECT_EQ(edit.OnMessageHandler(UIMSG_CHAR_CODEPOINT, 0x4F60, 0), 0);
    EXPECT_EQ(edit.OnMessageHandler(UIMSG_IME_COMMIT, reinterpret_cast<WPARAM>("x"), 1), 0);
    EXPECT_EQ(TextOf(edit), chord);
}

TEST(CEditKeyBoardUI, TextAttributeParsesTheShortcut)
{
    RegistryScope registry;
    CEditKeyBoardUI edit;
    edit.SetExternalOwner(true);
    edit.ShellAttribute("text", "Ctrl+Shift+S");
    EXPECT_EQ(edit.KeyCtrl(), 0x14u);
    EXPECT_EQ(edit.KeyCode(), 83u);
    EXPECT_EQ(TextOf(edit), CControlUI::ConvertShortCutCodeToText(0x14, 83).c_str());
    // An unrecognised key name leaves a key code of 0.
    edit.ShellAttribute("text", "Ctrl+NoSuchKey");
    EXPECT_EQ(edit.KeyCode(), 0u);
    EXPECT_EQ(std::string(edit.GetObjectClassName()), "CEditKeyBoardUI");
}
