// Splitting attribute texts, and their alignment and pen-style keywords.
#include "foundation/UtilsStringSplit.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Adds up the part sizes; separators are not counted.
template <typename Char> size_t TotalLength(const std::vector<std::basic_string<Char>>& parts)
{
    size_t total = 0;
    for (const auto& part : parts)
        total += part.size();
    return total;
}

// Parts cut at a separator text join back into the text.
template <typename Char>
void CheckSplitWithText(const std::basic_string<Char>& text, const std::basic_string<Char>& separator, int limit,
                        std::vector<std::basic_string<Char>> (*split)(std::basic_string<Char>, std::basic_string<Char>,
                                                                      int))
{
    // The split runs before the empty check, so an empty separator still exercises it but nothing
    // is checked.
    std::vector<std::basic_string<Char>> parts = split(text, separator, limit);
    if (separator.empty())
        return;
    FUZZ_CHECK(!parts.empty());
    // A limit of 0 sets no cap; 1 to 3 caps the number of parts.
    FUZZ_CHECK(limit <= 0 || parts.size() <= static_cast<size_t>(limit));
    // Joining with the separator must rebuild the text exactly, so "a,b" cut at "," into "a" and
    // "b" reads back as "a,b".
    std::basic_string<Char> joined = parts[0];
    for (size_t i = 1; i < parts.size(); ++i)
        joined += separator + parts[i];
    FUZZ_CHECK(joined == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Byte 0: limit and group flag; bytes 1-2: a separator set; the rest: the text.
    if (size < 3)
        return 0;
    // The low two bits give a limit of 0 to 3, and bit 2 the group flag.
    int limit = data[0] & 3;
    int keepGroups = (data[0] >> 2) & 1;
    std::string separators(reinterpret_cast<const char*>(data + 1), 2);
    // Cutting at the first zero leaves 0, 1 or 2 separators, so ',' followed by 0 gives ",".
    separators.resize(std::strlen(separators.c_str()));
    std::vector<char> bytes(data + 3, data + size);
    // text keeps embedded zero bytes, but c and length stop at the first one.
    std::string text(bytes.begin(), bytes.end());
    const char* c = text.c_str();
    size_t length = std::strlen(c);

    auto parts = UtilsString::SplitWithCharA(c, separators.c_str(), limit, keepGroups);
    // Separators are dropped from the parts, so their total cannot pass the text's length.
    FUZZ_CHECK(TotalLength(parts) <= length);
    for (const std::string& part : parts)
        FUZZ_CHECK(!part.empty() || limit == 1 || separators.empty());

    std::u16string wide;
    // Byte pairs are read low byte first, so 41 00 gives u'A'; an odd trailing byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        wide.push_back(static_cast<char16_t>(data[3 + i] | data[4 + i] << 8));
    std::u16string wideSeparators(separators.begin(), separators.end());
    auto wideParts = UtilsString::SplitWithCharW(wide.c_str(), wideSeparators.c_str(), limit, keepGroups);
    FUZZ_CHECK(TotalLength(wideParts) <= wide.size());

    for (char open : {'(', '[', '{', '<'}) {
        // The close is ')' for '(' and open plus 2 otherwise: '[' 0x5B gives ']' 0x5D, '{' 0x7B
        // gives '}' 0x7D, '<' 0x3C gives '>' 0x3E.
        const char* close = UtilsString::FindNextBracketA(c, open, static_cast<char>(open == '(' ? ')' : open + 2), 0);
        FUZZ_CHECK(close == nullptr || (close >= c && close < c + length));
    }
    const char16_t* wideClose = UtilsString::FindNextBracketW(wide.c_str(), u'(', u')', 0);
    FUZZ_CHECK(wideClose == nullptr || (wideClose >= wide.c_str() && wideClose < wide.c_str() + wide.size()));

    // Here the whole separator string is one separator text, not a set of characters.
    CheckSplitWithText(text, separators, limit, UtilsString::SplitWithTextA);
    CheckSplitWithText(wide, wideSeparators, limit, UtilsString::SplitWithTextW);

    std::vector<std::pair<std::string, std::string>> attributes;
    UtilsString::SplitAttribute(c, attributes, ';');
    // Only the given count of bytes is read: the copy has no terminator.
    std::vector<std::string> lines;
    UtilsString::ToMulitLinesA(lines, bytes.data(), static_cast<unsigned>(bytes.size()));
    unsigned flags = 0;
    UtilsString::ParseToAlign(flags, c);
    UtilsString::ParserPenType(c);
    return 0;
}
