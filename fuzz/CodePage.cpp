// Code-page conversion: UTF-8 and GBK to and from UTF-16, through the layer and through the
// toolkit's ASCII fast path.
#include "foundation/UtilsStringCodePage.h"
#include "fuzz/FuzzCheck.h"
#include "win32/WinCodePage.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The size asked for is the size written, and a smaller buffer gets nothing.
std::vector<char16_t> ToWide(UINT codePage, DWORD flags, const std::vector<char>& text)
{
    int length = static_cast<int>(text.size());
    int need = MultiByteToWideChar(codePage, flags, text.data(), length, nullptr, 0);
    FUZZ_CHECK(need >= 0);
    std::vector<char16_t> out(static_cast<size_t>(need));
    int written = MultiByteToWideChar(codePage, flags, text.data(), length, out.data(), need);
    FUZZ_CHECK(written == need);
    if (need > 1) {
        std::vector<char16_t> small(static_cast<size_t>(need - 1));
        FUZZ_CHECK(MultiByteToWideChar(codePage, flags, text.data(), length, small.data(), need - 1) == 0);
    }
    return out;
}

std::vector<char> ToNarrow(UINT codePage, DWORD flags, const std::vector<char16_t>& text)
{
    int length = static_cast<int>(text.size());
    const char* defaultChar = codePage == CP_GBK ? "#" : nullptr;
    BOOL used = FALSE;
    BOOL* usedArgument = codePage == CP_GBK ? &used : nullptr;
    int need = WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, defaultChar, usedArgument);
    FUZZ_CHECK(need >= 0);
    std::vector<char> out(static_cast<size_t>(need));
    int written =
        WideCharToMultiByte(codePage, flags, text.data(), length, out.data(), need, defaultChar, usedArgument);
    FUZZ_CHECK(written == need);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // A capacity of 0 asks the layer for the size, as Win32 does: not tried here.
    int capacity = 1 + data[0] % 16;
    std::vector<char> bytes(data + 1, data + size);
    std::vector<char16_t> units((size - 1) / 2);
    if (!units.empty())
        std::memcpy(units.data(), data + 1, units.size() * 2);

    for (UINT codePage : {UINT{CP_UTF8}, UINT{CP_GBK}}) {
        for (DWORD flags : {0u, static_cast<DWORD>(MB_ERR_INVALID_CHARS)}) {
            std::vector<char16_t> wide = ToWide(codePage, flags, bytes);
            ToNarrow(codePage, flags == 0 ? 0 : WC_ERR_INVALID_CHARS, units);
            // Text that came out of a code page goes back into it unchanged.
            std::vector<char> narrow = ToNarrow(codePage, 0, wide);
            if (codePage == CP_UTF8 && flags != 0 && !bytes.empty() && !wide.empty())
                FUZZ_CHECK(narrow == bytes);
        }

        // The toolkit's wrappers write at most capacity units (and a terminator after ASCII).
        std::vector<char16_t> wideOut(static_cast<size_t>(capacity) + 1);
        int n = UtilsString::ConverterMultiByteToWideChar(codePage, bytes.data(), static_cast<int>(bytes.size()),
                                                          wideOut.data(), capacity);
        FUZZ_CHECK(n >= 0 && n <= capacity);
        UtilsString::ConverterMultiByteToWideChar(codePage, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        std::vector<char> narrowOut(static_cast<size_t>(capacity) + 1);
        n = UtilsString::ConverterWideCharToMultiByte(codePage, units.data(), static_cast<int>(units.size()),
                                                      narrowOut.data(), capacity);
        FUZZ_CHECK(n >= 0 && n <= capacity);
        UtilsString::ConverterWideCharToMultiByte(codePage, units.data(), static_cast<int>(units.size()), nullptr, 0);
    }
    return 0;
}
