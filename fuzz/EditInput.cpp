// Bytes and an edit script into the single-line edit of each input type: after every step the
// text is valid UTF-8, there is one metric and one style slot per character, and the caret and
// the selection lie inside the text.
#include "framework/UIMessage.h"
#include "fuzz/FuzzCheck.h"
#include "graphics/GFont.h"
#include "uicontrol/CEditTextUI.h"
#include "uicontrol/EditText.h"

#include <cstdint>
#include <cstring>
#include <string>

using namespace TNC;

// The edits make fonts: fontconfig loses a few bytes while it parses its configuration files,
// which is not ours to fix (as in FuzzFiles.h).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// The first input byte indexes these twelve entries modulo their count. Some entries combine two
// flags.
const uint32_t kTypes[] = {0, EditDecimal, EditOctal, EditHexadecimal, EditBinary, EditUppercase,
                           EditNoBlank, EditScientific, EditPassword, EditHexadecimal | EditUppercase,
                           EditDecimal | EditUndo, EditUndo};

// Checks the invariants after every step. Any failure reports through FUZZ_CHECK.
void Check(CEditTextUI& edit)
{
    const std::string& text = edit.TextBytes();
    FUZZ_CHECK(EditText::IsValidUtf8(text.data(), text.size()));
    // The count recomputed from the bytes must match the cached character count, and so must the
    // metric and style-slot counts.
    FUZZ_CHECK(EditText::CountChars(text.c_str()) == edit.CharCount());
    FUZZ_CHECK(edit.MetricCount() == edit.CharCount());
    FUZZ_CHECK(edit.StyleSlotCount() == edit.CharCount());
    // -1 is a legal caret position, alongside 0 through the character count.
    FUZZ_CHECK(edit.CharCursorPos() >= -1 && edit.CharCursorPos() <= edit.CharCount());
    // The selection is checked only when its start is non-negative.
    if (edit.GetSelectStart() >= 0)
        FUZZ_CHECK(edit.GetSelectStart() + edit.GetSelectLength() <= edit.CharCount());
    // The measured width up to the last character must equal the line width, unless a font change
    // is still pending.
    FUZZ_CHECK(edit.GetPixelWidth(edit.CharCount()) == edit.GetLineWidth() || edit.IsFontChange());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The font is created once and shared by every input. It is never freed here.
    static GFont* font = [] {
        GFont* f = new GFont;
        f->CreateFontObject("DejaVu Sans Mono", 16, 0);
        return f;
    }();
    FuzzReader in{data, data + size};
    CEditTextUI edit;
    edit.SetExternalOwner(true);
    edit.SetFont(font);
    edit.MoveControl(0, 0, 120, 30, 0);
    edit.ModifyTextFlags(kTypes[in.Byte() % (sizeof(kTypes) / sizeof(kTypes[0]))], 0);
    // Bit 0 sets a minimum and maximum, and bit 1 a count limit. The high nibble gives a precision
    // from -2 to 13; for example, 0x23 sets both and gives precision 0.
    const uint8_t range = in.Byte();
    if (range & 1) {
        edit.SetValueMin(double(int8_t(in.Byte())));
        edit.SetValueMax(double(in.Byte()) * 10);
    }
    if (range & 2)
        edit.SetLimitMaxCount(in.Byte() % 32 + 1);
    edit.SetPercision(int(range >> 4) - 2);
    edit.SetCharCursorPos(0);
    int steps = 0;
    // The loop stops when the input is used up or after 200 steps.
    while (in.p < in.end && steps++ < 200) {
        const uint8_t op = in.Byte();
        switch (op % 12) {
        case 0: {
            const std::string text = in.Bytes(in.Byte() % 16);
            edit.OnMessageHandler(UIMSG_IME_COMMIT, reinterpret_cast<WPARAM>(text.c_str()), LPARAM(text.size()));
            break;
        }
        case 1:
            edit.SetEditText(in.Bytes(in.Byte() % 24).c_str(), 0);
            // The caret lands in 0 through the new character count, after the text has been
            // replaced.
            edit.SetCharCursorPos(in.Byte() % (edit.CharCount() + 1));
            break;
        case 2: {
            // Three bytes make a 24-bit value, so code points above the Unicode range and
            // surrogate values also arrive.
            const uint32_t cp = uint32_t(in.Byte()) << 16 | uint32_t(in.Byte()) << 8 | in.Byte();
            edit.OnMessageHandler(UIMSG_CHAR_CODEPOINT, cp, 0);
            break;
        }
        case 3: {
            const unsigned keys[] = {8, 46, 37, 39, 36, 35, 13, 9, 'Z', 'Y', 'A'};
            const unsigned key = keys[in.Byte() % (sizeof(keys) / sizeof(keys[0]))];
            edit.OnKeyDown(key, LPARAM(in.Byte() & 0x6) << 16);
            break;
        }
        case 4: {
            const std::string text = in.Bytes(in.Byte() % 12);
            edit.OnMessageHandler(UIMSG_IME_PREEDIT, reinterpret_cast<WPARAM>(text.c_str()), LPARAM(text.size()));
            break;
        }
        case 5:
            // Both arguments range from -8 to 247, so negative and past-the-end positions are
            // tried.
            edit.SelectRange(int(in.Byte()) - 8, int(in.Byte()) - 8);
            break;
        case 6:
            edit.OnMessageHandler(UIMSG_CHAR_MIRROR, in.Byte(), 0);
            break;
        case 7:
            // The position ranges from -2 to 253. A length of -1 is passed with the text.
            edit.InsertChars(int(in.Byte()) - 2, in.Bytes(in.Byte() % 16).c_str(), -1, 0);
            break;
        case 8:
            edit.SetNumber(double(int16_t(in.Byte() << 8 | in.Byte())) / 7.0, in.Byte() & 1);
            break;
        case 9:
            edit.LayoutAdaptWidth(0);  // measures what is pending
            break;
        case 10:
            // The same point goes through the message handler and then straight to OnLButtonDown.
            edit.OnMessageHandler(UIMSG_BUTTONDOWN, 0, UIPackPoint(in.Byte(), 15));
            edit.OnLButtonDown(0, UIPackPoint(in.Byte(), 15));
            break;
        default:
            edit.SetCharCursorPos(int(in.Byte()) - 2);
            break;
        }
        // Runs after every step, so the first step that breaks an invariant is the one reported.
        Check(edit);
    }
    return 0;
}
