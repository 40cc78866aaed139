// Shortcut texts into the shortcut edit: the stored chord prints back to the shown text, and
// that text parses back to the same chord.
#include "fuzz/FuzzCheck.h"
#include "uicontrol/CEditKeyBoardUI.h"

#include <cstdint>
#include <string>

using namespace TNC;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CEditKeyBoardUI edit;
    edit.SetExternalOwner(true);
    edit.SetKeyBoard(text.c_str());
    FUZZ_CHECK((edit.KeyCtrl() & ~0x1Eu) == 0);
    TnStringA shown;
    edit.GetEditText(shown);
    FUZZ_CHECK(shown == CControlUI::ConvertShortCutCodeToText(edit.KeyCtrl(), edit.KeyCode()));
    if (edit.KeyCode() != 0) {
        unsigned modifiers = 0, key = 0;
        CControlUI::ParseShortCutText(shown.c_str(), modifiers, key);
        FUZZ_CHECK(modifiers == edit.KeyCtrl());
        FUZZ_CHECK(key == edit.KeyCode());
    }
    return 0;
}
