// What other clients hand the X11 back end: drag type lists, dropped file lists, incremental
// selection transfers, clipboard pictures and an input method's pre-edit drawings, decoded by
// the back end's pure readers.
#include "fuzz/FuzzCheck.h"
#include "win32/WinX11Protocol.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0] % 5;
    const uint8_t* bytes = data + 1;
    const size_t length = size - 1;
    switch (mode) {
    case 0: {  // a type list as the 32-bit items of a property
        std::vector<unsigned long> items(length / 4);
        for (size_t i = 0; i < items.size(); ++i) {
            uint32_t item = 0;
            std::memcpy(&item, bytes + i * 4, 4);
            items[i] = item;
        }
        std::vector<unsigned long> types;
        const bool ok = WinX11Protocol::ReadTypeList(items.data(), items.size(), &types);
        FUZZ_CHECK(ok == (items.size() <= WinX11Protocol::kMaxTypes));
        FUZZ_CHECK(types.size() <= WinX11Protocol::kMaxTypes);
        break;
    }
    case 1: {  // a dropped file list; what is read writes back and reads the same
        std::vector<std::string> paths;
        if (WinX11Protocol::ParseUriList(reinterpret_cast<const char*>(bytes), length, &paths)) {
            FUZZ_CHECK(paths.size() <= WinX11Protocol::kMaxPaths);
            const std::string again = WinX11Protocol::MakeUriList(paths);
            std::vector<std::string> reread;
            FUZZ_CHECK(WinX11Protocol::ParseUriList(again.data(), again.size(), &reread));
            FUZZ_CHECK(reread == paths);
        }
        break;
    }
    case 2: {  // an incremental transfer: an announced size, then chunks of the lengths given
        if (length < 9)
            return 0;
        uint64_t announced = 0;
        std::memcpy(&announced, bytes, 8);
        WinX11Protocol::IncrementalReader reader(4096);
        if (!reader.Begin(announced)) {
            FUZZ_CHECK(announced > 4096);
            break;
        }
        size_t total = 0;
        for (size_t at = 8; at < length;) {
            const size_t chunk = std::min<size_t>(bytes[at] * 37u, length - at - 1);
            const auto step = reader.Add(bytes + at + 1, chunk);
            at += 1 + chunk;
            if (step == WinX11Protocol::IncrementalReader::Step::Refused) {
                FUZZ_CHECK(total + chunk > 4096);
                break;
            }
            if (step == WinX11Protocol::IncrementalReader::Step::Done) {
                FUZZ_CHECK(chunk == 0 && reader.Data().size() == total);
                break;
            }
            total += chunk;
            FUZZ_CHECK(reader.Data().size() == total && total <= 4096);
        }
        break;
    }
    case 4: {  // pre-edit drawings: caret, first, changed, declared (a byte each) and text bytes
        WinX11Protocol::Preedit preedit;
        for (size_t at = 0; at + 5 <= length;) {
            const int64_t caret = int8_t(bytes[at]), first = int8_t(bytes[at + 1]) * 9, changed = bytes[at + 2] * 9;
            const size_t declared = bytes[at + 3] * 5u, size = std::min<size_t>(bytes[at + 4], length - at - 5);
            const char* text = size != 0 ? reinterpret_cast<const char*>(bytes + at + 5) : nullptr;
            const size_t before = preedit.Text().size();
            const bool ok = preedit.Draw(caret, first, changed, text, size, declared);
            FUZZ_CHECK(ok || preedit.Text().size() == before);
            FUZZ_CHECK(preedit.Text().size() <= WinX11Protocol::kMaxPreedit);
            FUZZ_CHECK(preedit.Caret() <= preedit.Text().size());
            FUZZ_CHECK(preedit.CaretUtf16() <= preedit.Utf16().size());
            preedit.MoveCaret(static_cast<WinX11Protocol::Preedit::CaretMove>(bytes[at] % 6), int8_t(bytes[at + 1]));
            FUZZ_CHECK(preedit.Caret() <= preedit.Text().size());
            at += 5 + size;
        }
        break;
    }
    default: {  // a clipboard picture both ways
        std::string dib, png;
        if (WinX11Protocol::PngToDib(bytes, length, &dib))
            FUZZ_CHECK(WinX11Protocol::DibToPng(reinterpret_cast<const unsigned char*>(dib.data()), dib.size(), &png));
        WinX11Protocol::DibToPng(bytes, length, &png);
        break;
    }
    }
    return 0;
}
