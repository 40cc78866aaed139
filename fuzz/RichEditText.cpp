// Text, "text-file" bytes and pastes into the multi-line edit, then an edit script: after every
// step each line is valid UTF-8 with one metric per character, the bottoms are running sums of
// the line heights, the caret lies inside its line, and GetEditText is the lines joined by "\n".
// Loading is checked against a plain model of the lines.
#include "framework/UIMessage.h"
#include "fuzz/FuzzCheck.h"
#include "graphics/GFont.h"
#include "tests/support/ClipboardManager.h"
#include "uicontrol/CEditRichUI.h"
#include "uicontrol/EditText.h"
#include "xmldesigner/XmlBuilder.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace TNC;

// LeakSanitizer calls this hook and skips any leak whose stack passes through the library named in
// the returned list, so allocations kept inside the font library do not fail a run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// The lines a text loads as: cut at "\n", a "\r" before it dropped, none after a last "\n";
// the text up to a zero byte, made well-formed.
std::vector<std::string> PlainLines(const std::string& bytes)
{
    // Building from c_str() keeps only the bytes before the first zero, so "a\0b\n" models as the
    // single line "a".
    const std::string text(bytes.c_str());
    std::vector<std::string> lines;
    size_t start = 0;
    // An empty text gives no lines, and "a\n" gives just "a" because start reaches the end right
    // after the last feed; "a\r\nb" gives "a" and "b".
    while (start < text.size()) {
        size_t feed = text.find('\n', start);
        size_t stop = feed == std::string::npos ? text.size() : feed;
        std::string line = text.substr(start, stop - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string valid;
        EditText::AppendValidUtf8(line.data(), line.size(), valid);
        lines.push_back(valid);
        if (feed == std::string::npos)
            break;
        start = feed + 1;
    }
    return lines;
}

// The count is compared first, then each stored line's bytes in order; the loop runs over the
// control's own count.
void CheckLines(CEditRichUI& rich, const std::vector<std::string>& expected)
{
    FUZZ_CHECK(rich.GetlineCounts() == int(expected.size()));
    for (int i = 0; i < rich.GetlineCounts(); ++i)
        FUZZ_CHECK(rich.GetEditLine(i)->TextBytes() == expected[size_t(i)]);
}

// Walks every line once, checking its invariants while building the expected bottom positions and
// the expected joined text.
void Check(CEditRichUI& rich)
{
    std::string joined;
    int bottom = 0;
    for (int i = 0; i < rich.GetlineCounts(); ++i) {
        CEditLine* line = rich.GetEditLine(i);
        const std::string& text = line->TextBytes();
        FUZZ_CHECK(EditText::IsValidUtf8(text.data(), text.size()));
        FUZZ_CHECK(EditText::CountChars(text.c_str()) == line->CharCount());
        FUZZ_CHECK(line->MetricCount() == line->CharCount());
        // The position may run from -1 up to CharCount inclusive, where CharCount is the slot
        // after the last character.
        FUZZ_CHECK(line->CharCursorPos() >= -1 && line->CharCursorPos() <= line->CharCount());
        FUZZ_CHECK(text.find('\n') == std::string::npos);
        // In wrapped multiline mode each line adds its own height; otherwise each adds the
        // default, so with a default of 16 three lines must have bottoms 16, 32 and 48.
        bottom += rich.IsTetxFlags(EditMultiline | EditWordWarp) ? line->GetLineHeight(0) : rich.GetDefaultLineHeight();
        FUZZ_CHECK(line->LineBottomPos() == bottom);
        joined += text;
        // Every line, the last one included, gets a trailing newline, so lines "a" and "b" must
        // read back as "a\nb\n", and a control with no lines as "".
        joined += '\n';
    }
    FUZZ_CHECK(rich.GetCaretLine() >= -1 && rich.GetCaretLine() < std::max(1, rich.GetlineCounts()));
    TnStringA all;
    rich.GetEditText(all);
    FUZZ_CHECK(joined == all.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once per process and shared by every run; the font is never deleted.
    static GFont* font = [] {
        // "text-file" is read by the builder's reader; a program linked against the static
        // library has it only when it names the builder.
        InstallBuilderSeams();
        GFont* f = new GFont;
        f->CreateFontObject("DejaVu Sans Mono", 12, 0);
        return f;
    }();
    // The scratch path is fetched once and overwritten by each text-file step.
    static const std::string file = FuzzScratchPath();
    FuzzReader in{data, data + size};
    ClipboardManager manager;
    CEditRichUI rich;
    rich.SetExternalOwner(true);
    // The 160 by 80 rectangle sets the area that the click step aims at.
    rich.Create(&manager, "rich", "", 0, RECT{0, 0, 160, 80}, nullptr, 0);
    rich.SetFont(font);
    // Bit 0 selects wrapped multiline, bit 1 console; when both are set they are applied in that
    // order.
    const uint8_t mode = in.Byte();
    if (mode & 1)
        rich.ShellAttribute("input-type", "Multiline,wordwarp");
    if (mode & 2)
        rich.ShellAttribute("input-type", "console");
    // Runs after the mode attributes, so sizing sees the chosen input type.
    rich.OnControlSize();
    int steps = 0;
    // At most 100 steps per input, stopping sooner when the bytes run out.
    while (in.p < in.end && steps++ < 100) {
        const uint8_t op = in.Byte();
        // Values 0 to 12 pick a case; 13 and every value congruent to it mod 14 fall to line
        // deletion.
        switch (op % 14) {
        case 0: {
            // A length byte doubled gives texts of 0 to 510 bytes.
            const std::string text = in.Bytes(in.Byte() * 2u);
            rich.ShellAttribute("text", text.c_str());
            CheckLines(rich, PlainLines(text));
            break;
        }
        case 1: {
            const std::string bytes = in.Bytes(in.Byte() * 2u);
            std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
            rich.ShellAttribute("text-file", file.c_str());
            // A file that opens with the UTF-8 byte order mark is expected to load as if the mark
            // were absent.
            const bool mark = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
            CheckLines(rich, PlainLines(mark ? bytes.substr(3) : bytes));
            break;
        }
        case 2:
            // The clipboard holds 0 to 39 bytes before the 'V' key arrives with the same 0x40000
            // flag that the A, C and X keys carry below.
            manager.clipboard = in.Bytes(in.Byte() % 40);
            rich.OnKeyDown('V', 0x40000);
            break;
        case 3: {
            const unsigned keys[] = {8, 13, 46, 37, 38, 39, 40, 33, 34, 35, 36};
            // One of the eleven codes is picked by byte mod 11; bit 2 of the next byte shifted by
            // 16 makes lParam either 0 or 0x40000.
            rich.OnKeyDown(keys[in.Byte() % (sizeof(keys) / sizeof(keys[0]))], LPARAM(in.Byte() & 0x4) << 16);
            break;
        }
        case 4:
            rich.OnMessageHandler(UIMSG_CHAR_MIRROR, in.Byte(), 0);
            break;
        case 5: {
            // Three bytes form a 24-bit value read high byte first, so 01 F6 00 gives 0x01F600,
            // and values past the Unicode range reach the handler too.
            const uint32_t cp = uint32_t(in.Byte()) << 16 | uint32_t(in.Byte()) << 8 | in.Byte();
            rich.OnMessageHandler(UIMSG_CHAR_CODEPOINT, cp, 0);
            break;
        }
        case 6: {
            // The line may be one past the last, and the column 0 to 39 may exceed the line's
            // length.
            const int line = in.Byte() % (rich.GetlineCounts() + 1);
            rich.SetCaretPosition(line, in.Byte() % 40);
            break;
        }
        case 7: {
            // Both ends may be one past the last line and need not be in order.
            const int a = in.Byte() % (rich.GetlineCounts() + 1), b = in.Byte() % (rich.GetlineCounts() + 1);
            rich.SelectText(a, in.Byte() % 40, b, in.Byte() % 40);
            break;
        }
        case 8: {
            const unsigned keys[] = {'A', 'C', 'X'};
            rich.OnKeyDown(keys[in.Byte() % 3], 0x40000);
            break;
        }
        case 9: {
            const std::string text = in.Bytes(in.Byte() % 12);
            // The pointer travels in WPARAM and the byte count in LPARAM; the string lives until
            // the case ends.
            rich.OnMessageHandler(UIMSG_IME_PREEDIT, reinterpret_cast<WPARAM>(text.c_str()), LPARAM(text.size()));
            break;
        }
        case 10: {
            const std::string text = in.Bytes(in.Byte() % 12);
            rich.OnMessageHandler(UIMSG_IME_COMMIT, reinterpret_cast<WPARAM>(text.c_str()), LPARAM(text.size()));
            break;
        }
        case 11: {
            const std::string text = in.Bytes(in.Byte() % 24);
            rich.AppendLastLine(text.c_str(), int(text.size()), nullptr, nullptr, 0);
            break;
        }
        case 12:
            // x runs 0 to 255, so it may lie right of the 160-wide control; y stays inside its 80
            // height.
            rich.OnLButtonDown(0, UIPackPoint(in.Byte(), in.Byte() % 80));
            break;
        default:
            rich.DeleteLine(in.Byte() % 8, in.Byte() % 4, 0);
            break;
        }
        // The invariants are checked after every step, including steps that change nothing.
        Check(rich);
    }
    return 0;
}
