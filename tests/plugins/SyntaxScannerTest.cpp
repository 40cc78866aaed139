/*
 * Tests the syntax scanner by turning a text into one line of tokens and comparing it with
 * expected strings. Scan starts a scan over an explicit byte range and pulls tokens until the
 * scanner returns 0 or its error code. It looks up each token's text in the table that the info
 * object fills. Tables check keywords, numbers, strings, comments, carriage returns and
 * unterminated input, and that scanning stops at the given end.
 */
#include "plugins/SyntaxScanner.h"

#include "plugins/CScriptPlugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace TNC;

namespace {

// "code:text" per token (spaces as "_"), up to the end or an error ("!reason").
std::string Scan(const char* text, size_t length)
{
    // The scanner fills this info's token and text tables, and the state refers into it, so both
    // must live for the whole scan.
    syntax_info info;
    syntax_scan_state state = syntax_scan_begin(&info, text, text + length);
    std::string out;
    // Caps the scan at 100 tokens, so a scanner that never returns 0 ends in " (no end)" instead
    // of looping.
    for (int guard = 0; guard < 100; ++guard) {
        int code = syntax_scan_token(&state);
        if (code == 0)
            return out;
        if (!out.empty())
            out += " ";
        // An error ends the output with the reason the state holds; tokens already scanned stay in
        // front of it.
        if (code == kSyntaxScanError)
            return out + "!" + state.error;
        if (code == TOKEN_SPACE) {
            out += "_";
            continue;
        }
        // The current token's text field is an index into info.texts, not a pointer.
        const char* tokenText = info.texts[size_t(info.tokens[size_t(state.token)].text)].get();
        // Codes below 256 are single characters shown as themselves, so code 40 prints "(:(";
        // larger codes print as numbers, as in "263:f".
        out += (code < 256 ? std::string(1, char(code)) : std::to_string(code)) + ":" + tokenText;
    }
    return out + " (no end)";
}

// Passes the string's size, so texts holding bytes such as \r or \x01 are scanned to their real
// end.
std::string Scan(const std::string& text)
{
    return Scan(text.data(), text.size());
}

}  // namespace

// Codes: 258/259 strings, 260/261 comments, 262 identifier, 263 call name, 264 number,
// 265 AND, 266 OR, 267 IF.
TEST(SyntaxScanner, SplitsTextIntoTokens)
{
    struct Case {
        const char* name;
        std::string text;
        const char* tokens;
    };
    const Case cases[] = {
        {"call name before blanks and (", "f \t(a)", "263:f (:( 262:a ):)"},
        {"one-character tokens skip blanks", "( \n) * + , - . : ; < = > [ ]", "(:( ):) *:* +:+ ,:, -:- .:. ::: ;:; <:< =:= >:> [:[ ]:]"},
        {"slash is a token", "a / b", "262:a /:/ 262:b"},
        {"leading blanks are a space", "  a", "_ 262:a"},
        {"keywords as words", "and AND Or iF andy order", "265:and 265:AND 266:Or 267:iF 262:andy 262:order"},
        {"keyword after blanks needs no delimiter", "'s' andy", "258:'s' 265: and 262:y"},
        {"keyword after blanks at the end", "'s' or", "258:'s' 266: or"},
        {"integer and fraction", "12 3.25", "264:12 264:3.25"},
        {"digits then letters make a word", "2px 2px(", "262:2px 263:2px (:("},
        {"fraction then letters", "1.5px", "264:1.5 262:px"},
        {"point without digits", "1.x 1.", "264:1 .:. 262:x 264:1 .:."},
        {"strings", "\"a b\"'c\\'d'", "259:\"a b\" 258:'c\\'d'"},
        {"blank after a string is a space", "\"a\" ,", "259:\"a\" _ ,:,"},
        {"line comment keeps its line feed", "// x\n  a", "260:// x\n _ 262:a"},
        {"line comment to the end", "a // x", "262:a 260:// x"},
        {"block comment", "/* a **/b", "261:/* a **/ 262:b"},
        {"star inside a block comment", "/* a * b */", "/:/ *:* 262:a *:* 262:b *:* /:/"},
        {"brace comment", "{ a b }c", "261:{ a b } 262:c"},
        {"brace word before a delimiter", "{ab};", "261:{ab} ;:;"},
        {"brace word at the end", "{ab}", "261:{ab}"},
        {"brace word before a blank or letter", "{ab} {ab}c", "262:{ab} 262:{ab}c"},
        {"brace with a blank inside", "{a b}", "261:{a b}"},
        {"carriage returns inside words", "a\rb", "262:a\rb"},
        {"carriage returns before a delimiter", "\r;", "_ ;:;"},
        {"carriage returns before blanks", "\r\n and", "265:\r\n and"},
        {"carriage returns before a letter", "\rab", "262:\rab"},
        {"other bytes make words", "\xe6\x96\x87\x01}", "262:\xe6\x96\x87\x01}"},
        {"unterminated string", "\"abc", "!unterminated string"},
        {"string ending in a backslash", "'ab\\", "!unterminated string"},
        {"unterminated block comment", "/* abc", "!unterminated comment"},
        {"unterminated brace", "{", "!unterminated comment"},
        {"unterminated brace word", "{ab", "!unterminated comment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Scan(c.text), c.tokens);
    }
}

// The scanner stops at the given end even when the bytes after it would continue a token.
TEST(SyntaxScanner, StopsAtTheGivenEnd)
{
    // Offsets: abc 0-2, the quoted def 3-7, blank 8, {x} 9-11, blank 12, then 12.5 at 13-16. So
    // length 5 ends inside the string, length 10 ends just after "{", and length 16 drops the
    // final 5, leaving "12" and ".".
    const char text[] = "abc\"def\" {x} 12.5";
    struct Case {
        size_t length;
        const char* tokens;
    };
    const Case cases[] = {{2, "262:ab"}, {5, "262:abc !unterminated string"}, {10, "262:abc 259:\"def\" _ !unterminated comment"},
                          {16, "262:abc 259:\"def\" _ 262:{x} 264:12 .:."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(Scan(text, c.length), c.tokens);
    }
}
