// Texts into the address, position and spin edits, and characters and keys into their fields:
// every field stays valid UTF-8 within its range, a position reads back inside its limits, and a
// spin box keeps a number inside its range.
#include "framework/UIMessage.h"
#include "fuzz/FuzzCheck.h"
#include "graphics/GFont.h"
#include "tests/support/StubManageHandler.h"
#include "uicontrol/CEditCombinationUI.h"
#include "uicontrol/CEditSpinBoxUI.h"
#include "uicontrol/CEditTextUI.h"
#include "uicontrol/EditText.h"

#include <cmath>
#include <cstdint>
#include <string>

using namespace TNC;

// These controls also create fonts, so the same fontconfig suppression applies.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// Every field in the list must hold valid UTF-8 and have its caret in -1 through its character
// count.
void CheckFields(CEditList& list)
{
    for (int i = 0; i < list.GetEditControlCount(); ++i) {
        CEditTextUI* field = list.GetEditControl(i);
        const std::string& text = field->TextBytes();
        FUZZ_CHECK(EditText::IsValidUtf8(text.data(), text.size()));
        FUZZ_CHECK(field->CharCursorPos() >= -1 && field->CharCursorPos() <= field->CharCount());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One font, created on the first input and shared by all later ones.
    static GFont* font = [] {
        GFont* f = new GFont;
        f->CreateFontObject("DejaVu Sans Mono", 12, 0);
        return f;
    }();
    FuzzReader in{data, data + size};
    StubManageHandler manager;
    CEditIPAddressUI address;
    CEditGPSLocationUI position;
    CEditSpinBoxUI spin;
    // All three controls go through the same setup: external owner, creation at 200 by 30, the
    // shared font.
    for (CControlUI* c : {static_cast<CControlUI*>(&address), static_cast<CControlUI*>(&position),
                          static_cast<CControlUI*>(&spin)}) {
        c->SetExternalOwner(true);
        c->Create(&manager, "", "", 0, RECT{0, 0, 200, 30}, nullptr, 0);
        c->SetFont(font);
    }
    // The first three bytes choose IPv6, the latitude mode and a -50 to 50 spin range.
    address.OpenIPV6(in.Byte() & 1);
    if (in.Byte() & 1)
        position.ShellAttribute("Latitude", "true");
    if (in.Byte() & 1) {
        spin.SetValueMin(-50);
        spin.SetValueMax(50);
    }
    int steps = 0;
    // At most 60 steps. Each step reads an op byte and up to 31 text bytes before the switch, so
    // every case consumes the same input.
    while (in.p < in.end && steps++ < 60) {
        const uint8_t op = in.Byte();
        const std::string text = in.Bytes(in.Byte() % 32);
        switch (op % 8) {
        case 0:
            address.ShellAttribute("text", text.c_str());
            break;
        case 1:
            position.ShellAttribute("text", text.c_str());
            break;
        case 2:
            // Bit 7 of op chooses whether the text goes in as the precision or as the value.
            spin.ShellAttribute(op & 0x80 ? "precision" : "text", text.c_str());
            break;
        case 3: {
            // Inside this case op % 8 is always 3, so field 3 is requested, as with op 0x0B. A
            // null result skips the step.
            CEditTextUI* field = address.GetEditControl(op % 8);
            if (field)
                for (char c : text)
                    if (!field->OnMessageHandler(UIMSG_CHAR, static_cast<unsigned char>(c), 0))
                        address.OnChar(static_cast<unsigned char>(c), 0);
            break;
        }
        case 4:
            // A signed 16-bit value is scaled by 2 to a power from -8 to 7, so the location can
            // fall outside the latitude or longitude limits.
            position.SetLocation(std::ldexp(double(int16_t(in.Byte() << 8 | in.Byte())), int(in.Byte() % 16) - 8),
                                 1);
            break;
        case 5:
            spin.UpdateNumberBit(in.Byte() % 12, op & 0x10);
            break;
        case 6:
            // Bit 4 of op chooses between key 38 and key 40.
            spin.OnKeyDown(op & 0x10 ? 38 : 40, 0);
            break;
        default:
            address.ShellAttribute("edit-count", text.c_str());
            break;
        }
        CheckFields(address);
        CheckFields(position);
        const double where = position.GetLocation();
        // The tolerance is one sixtieth of a degree plus a small epsilon over 90 or 180.
        FUZZ_CHECK(std::fabs(where) <= (position.IsLatitude() ? 90.0 : 180.0) + 1.0 / 60.0 + 1e-9);
        const double number = spin.GetNumber();
        // The number passes if the range is off, if it is NaN, if it lies within the range plus
        // epsilon, or if the text is empty.
        FUZZ_CHECK(!spin.IsRangeActive() || std::isnan(number) ||
                   (number >= spin.GetValueMin() - 1e-9 && number <= spin.GetValueMax() + 1e-9) ||
                   spin.TextBytes().empty());
    }
    return 0;
}
