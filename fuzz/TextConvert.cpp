// Text conversions of the string helpers and the builders' edits of number texts and paths.
#include "foundation/StringBuffer.h"
#include "foundation/UtilsStringConvert.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Byte 0: a builder size and a code page; the rest: the text.
    if (size < 1)
        return 0;
    int room = 1 + data[0] % 24;
    UINT codePage = (data[0] & 0x80) ? 936 : 65001;
    std::vector<char> bytes(data + 1, data + size);
    std::string text(bytes.begin(), bytes.end());
    const char* c = text.c_str();
    int length = static_cast<int>(std::strlen(c));

    // One character at a time within the given end, as a caller walks a text it does not own.
    const char* end = bytes.data() + bytes.size();
    for (const char* p = bytes.data(); p < end;) {
        uint32_t codePoint = 0;
        int taken = UtilsString::Utf8CharToWide(codePoint, p, end);
        FUZZ_CHECK(taken >= 1 && taken <= end - p);
        char utf8[4];
        FUZZ_CHECK(UtilsString::WideCharToUtf8(utf8, sizeof(utf8), codePoint) <= 4);
        p += taken;
    }
    FUZZ_CHECK(UtilsString::GetCharsCount(c, length + 1) <= length);
    UtilsString::IsUTF8(c);
    UtilsString::IsGBK(c);
    UtilsString::IsIdentfierA(bytes.data(), static_cast<int>(bytes.size()));

    std::vector<char16_t> wideRoom(static_cast<size_t>(room));
    BasicStringBufferW wide(wideRoom.data(), room);
    UtilsString::MultiByteToUnicode(c, length, wide, codePage);
    UtilsString::IsIdentfierW(wide.c_str(), -1);
    std::vector<char> narrowRoom(static_cast<size_t>(room));
    BasicStringBufferA narrow(narrowRoom.data(), room);
    UtilsString::UnicodeToMultiByte(wide.c_str(), -1, narrow, codePage);
    UtilsString::ToMultiByte(c, length, narrow, codePage, codePage == 936 ? 65001 : 936);
    int count = 0;
    for (int base : {2, 8, 10, 16})
        UtilsString::ConvertBaseTextToBytes(narrow, count, c, base);

    UtilsString::GetFileName(c, narrow);
    UtilsString::GetFilePath(c, narrow);
    UtilsString::GetFileBaseNameA(c, narrow, data[0] & 1);
    UtilsString::GetFileSuffixA(c, narrow, data[0] & 1);
    UtilsString::GetPrevDirPathA(c, narrow);
    UtilsString::GetFileBaseNameW(wide.c_str(), wide, data[0] & 1);
    UtilsString::GetFileSuffixW(wide.c_str(), wide, 0);
    UtilsString::GetPrevDirPathW(wide.c_str(), wide);

    // The edits builders make to number texts and other texts.
    BasicStringBufferA edit(narrowRoom.data(), room);
    edit.init(c);
    edit.toInt(true);
    edit.tofloat(true);
    edit.remove_float_scientific_zero();
    edit.remove_float_last_zero();
    edit.add_numeric_thousand_separator();
    edit.init(c);
    edit.trim_all();
    edit.init(c);
    edit.format_ellipsis(c, data[0] % 3);
    FUZZ_CHECK(static_cast<size_t>(edit.length()) == std::strlen(edit.c_str()));
    return 0;
}
