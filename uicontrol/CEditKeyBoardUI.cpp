/*
 * Records a keyboard shortcut in an edit: each key press replaces the stored modifiers and key,
 * and the text shown is rebuilt from them by ConvertShortCutCodeToText. Typed characters never
 * reach the text. SetKeyBoard and the "text" attribute set the same pair by parsing shortcut text.
 */
#include "uicontrol/CEditKeyBoardUI.h"

#include "framework/UIMessage.h"

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CEditKeyBoardUI)

void CEditKeyBoardUI::SetKeyBoard(const char* text)
{
    unsigned modifiers = 0, key = 0;
    // A null text parses as empty; the edit shows text rebuilt from the parsed codes, in the
    // converter's form, not the given text.
    ParseShortCutText(text ? text : "", modifiers, key);
    m_modifiers = modifiers;
    m_key = key;
    SetEditText(ConvertShortCutCodeToText(modifiers, key).c_str(), 0);
}

void CEditKeyBoardUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("text") == 0) {
        SetKeyBoard(value.c_str());
        return;
    }
    CEditTextUI::ShellAttribute(name, value);
}

int CEditKeyBoardUI::OnChar(WPARAM, LPARAM) { return 1; }

int CEditKeyBoardUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_KEYDOWN: {
        const unsigned key = unsigned(wparam);
        // Modifier keys alone and the input method's processing key make no chord.
        if (key == 16 || key == 17 || key == 18 || key == 91 || key == 229)
            return 1;
        unsigned modifiers = 0;
        // Key-flag bits become the header's Ctrl, Alt and Shift values; no Win bit is produced
        // here.
        if (lparam & 0x40000)
            modifiers |= 0x4;
        if (lparam & 0x80000)
            modifiers |= 0x8;
        if (lparam & 0x20000)
            modifiers |= 0x10;
        // Any key other than 8, or any key with a modifier, becomes the chord; key 8 alone clears
        // both codes and the text.
        if (modifiers != 0 || key != 8) {
            m_modifiers = modifiers;
            m_key = key;
            SetEditText(ConvertShortCutCodeToText(modifiers, key).c_str(), 1);
        } else {
            m_modifiers = m_key = 0;
            SetEditText("", 0);
        }
        return 1;
    }
    case UIMSG_CHAR:
    case UIMSG_CHAR_CODEPOINT:
    case UIMSG_IME_COMMIT:
    case UIMSG_IME_PREEDIT:
    case UIMSG_IME_COMPOSITION:
        // UIMSG_CHAR is consumed; the other text and input-method messages return 0 and still
        // never reach the base edit handler.
        return message == UIMSG_CHAR ? 1 : 0;
    default:
        return CEditTextUI::OnMessageHandler(message, wparam, lparam);
    }
}

}  // namespace TNC
