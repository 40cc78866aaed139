// The syntax lexer, with its preset C++ word lists and with fuzzed ones.
#include "function/SyntaxLexer.h"
#include "fuzz/FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Without skipped blanks the tokens follow each other and cover the whole text.
void CheckTokens(TNC::LexicalParser& parser, const std::string& text)
{
    std::vector<TNC::TokenLocation> tokens = parser.Lex(text.c_str(), 0);
    size_t at = 0;
    for (const TNC::TokenLocation& token : tokens) {
        FUZZ_CHECK(token.position >= 0 && static_cast<size_t>(token.position) == at);
        FUZZ_CHECK(token.length > 0 && token.text.size() == static_cast<size_t>(token.length));
        at += static_cast<size_t>(token.length);
    }
    FUZZ_CHECK(at == std::strlen(text.c_str()));
    parser.Lex(text.c_str(), 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Byte 0: odd for fuzzed word lists, which the rest then starts with.
    if (size < 1)
        return 0;
    bool custom = data[0] & 1;
    FuzzedDataProvider input(data + 1, size - 1);
    TNC::LexicalParser parser;
    if (custom) {
        auto word = [&input] { return input.ConsumeRandomLengthString(4); };
        parser.SetWordConmmet({{word(), word()}, {word(), word()}});
        parser.SetWordString({{word(), word()}});
        parser.SetWordSeparated({word(), word(), word(), " "});
        parser.SetWordEscape({word()});
        parser.SetWordKey({word(), word()});
    }
    CheckTokens(parser, input.ConsumeRemainingBytesAsString());
    return 0;
}
