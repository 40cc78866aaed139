/*
 * Tests the lexer and the token colour table. LexicalParser::Lex cuts a text into TokenLocation
 * entries whose type combines a kind flag with the index of the matching list entry, and its
 * comment, string, separator, escape and keyword lists can be replaced. TokenColors maps a kind,
 * or a kind with an index, to a colour, falling back to the kind's own colour. A helper compares
 * each token's kind, text and length with an expected list.
 */
#include "function/SyntaxLexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

struct Token {
    uint32_t type;
    std::string text;
};

// Words matching no keyword get the plain identifier kind with no index.
const uint32_t kWord = TokenIdentifier;

void ExpectTokens(const std::vector<TokenLocation>& actual, const std::vector<Token>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].type, expected[i].type);
        EXPECT_EQ(actual[i].text, expected[i].text);
        // The length must equal the text's byte count, so multi-byte UTF-8 words are measured in
        // bytes.
        EXPECT_EQ(actual[i].length, static_cast<int32_t>(expected[i].text.size()));
    }
}

}  // namespace

TEST(LexicalParser, DeclarationGivesKeywordWordSeparatorNumber)
{
    LexicalParser parser;
    // The second argument 1 skips blanks, so spaces yield no tokens, though positions still count
    // them.
    const std::vector<TokenLocation> tokens = parser.Lex("int x = 42;", 1);
    // The low bits carry the index of the matching entry in its preset list, for example 17 for
    // "int" among the keywords and 22 for ";" among the separators.
    ExpectTokens(tokens, {{TokenKeyword | 17, "int"},
                          {kWord, "x"},
                          {TokenSeparator | 33, "="},
                          {TokenNumber, "42"},
                          {TokenSeparator | 22, ";"}});
    // In "int x = 42;" the tokens start at bytes 0, 4, 6, 8 and 10, counting the blanks between
    // them.
    const int32_t positions[] = {0, 4, 6, 8, 10};
    for (size_t i = 0; i < tokens.size(); ++i)
        EXPECT_EQ(tokens[i].position, positions[i]) << i;
}

TEST(LexicalParser, PresetListsCutCommentsStringsAndWords)
{
    struct Case {
        const char* name;
        const char* text;
        int skipBlanks;
        std::vector<Token> tokens;
    } cases[] = {
        {"block comment", "a/*b*/c", 1, {{kWord, "a"}, {TokenComment | 1, "/*b*/"}, {kWord, "c"}}},
        {"line comment takes its line feed", "//x\ny", 1, {{TokenComment, "//x\n"}, {kWord, "y"}}},
        {"escaped line feed continues the comment", "//x\\\ny\nz", 1, {{TokenComment, "//x\\\ny\n"}, {kWord, "z"}}},
        {"escaped quote stays in the string", "\"a\\\"b\" c", 1, {{TokenString, "\"a\\\"b\""}, {kWord, "c"}}},
        {"single quotes", "'c'", 1, {{TokenString | 1, "'c'"}}},
        {"unclosed comment runs to the end", "/* open", 1, {{TokenComment | 1, "/* open"}}},
        {"trailing escape stops at the end", "\"tail\\", 1, {{TokenString, "\"tail\\"}}},
        {"keyword needs the whole word", "interval", 1, {{kWord, "interval"}}},
        {"longer keyword first", "ifndef if", 1, {{TokenKeyword | 15, "ifndef"}, {TokenKeyword | 16, "if"}}},
        {"last word is emitted", "a+b", 1, {{kWord, "a"}, {TokenSeparator | 26, "+"}, {kWord, "b"}}},
        {"two-character separators win",
         "x::y->z+=1",
         1,
         {{kWord, "x"},
          {TokenSeparator | 2, "::"},
          {kWord, "y"},
          {TokenSeparator | 3, "->"},
          {kWord, "z"},
          {TokenSeparator | 4, "+="},
          {TokenNumber, "1"}}},
        {"blanks are separators without the flag",
         "a b\n",
         0,
         {{kWord, "a"}, {TokenSeparator, " "}, {kWord, "b"}, {TokenSeparator | 1, "\n"}}},
        {"UTF-8 words step by character",
         "\xE5\x90\x8D\xE5\xAD\x97=1e5",
         1,
         {{kWord, "\xE5\x90\x8D\xE5\xAD\x97"}, {TokenSeparator | 33, "="}, {TokenNumber, "1e5"}}},
        {"a cut character ends at the terminator", "ab\xE4", 1, {{kWord, "ab\xE4"}}},
        {"point is a separator", "1.5", 1, {{TokenNumber, "1"}, {TokenSeparator | 16, "."}, {TokenNumber, "5"}}},
        {"empty text", "", 1, {}},
    };
    // Number tokens stop at the point, which is a separator, so "1.5" gives three tokens while
    // "1e5" stays one number.
    LexicalParser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectTokens(parser.Lex(c.text, c.skipBlanks), c.tokens);
    }
    // A null text yields an empty list.
    EXPECT_TRUE(parser.Lex(nullptr, 1).empty());
}

TEST(LexicalParser, FindPositionGivesTheFirstMatchingEntry)
{
    LexicalParser parser;
    // The first matching entry wins: for "+=x" that is "+=" at index 4, ahead of "+" at 26.
    EXPECT_EQ(parser.FindPositionWordSeparated("+=x"), 4);
    EXPECT_EQ(parser.FindPositionWordSeparated("+x"), 26);
    EXPECT_EQ(parser.FindPositionWordSeparated("x"), -1);
    EXPECT_EQ(parser.FindPositionWordEscape("\\n"), 0);
    EXPECT_EQ(parser.FindPositionWordEscape("n"), -1);
    EXPECT_EQ(parser.FindPositionWordKey("interval"), 17);  // a prefix is enough here
    EXPECT_EQ(parser.FindPositionWordKey("zebra"), -1);
}

TEST(LexicalParser, ReplacedListsDriveTheLexer)
{
    LexicalParser parser;
    parser.SetWordConmmet({{"--", "\n"}});
    parser.SetWordString({{"[", "]"}});
    parser.SetWordSeparated({" ", ",", "\n"});
    // With the escape list emptied, the backslash in "[b\]" no longer escapes the bracket, so the
    // string closes there.
    parser.SetWordEscape({});
    parser.SetWordKey({"SELECT", "FROM"});
    ExpectTokens(parser.Lex("SELECT a,[b\\] FROM t -- all\nx", 1),
                 {{TokenKeyword, "SELECT"},
                  {kWord, "a"},
                  {TokenSeparator | 1, ","},
                  {TokenString, "[b\\]"},
                  {TokenKeyword | 1, "FROM"},
                  {kWord, "t"},
                  {TokenComment, "-- all\n"},
                  {kWord, "x"}});

    // A copy keeps the lists; empty entries never match, so they cannot stall the cursor.
    LexicalParser copy(parser);
    copy.SetWordSeparated({""});
    copy.SetWordConmmet({{"", ""}});
    ExpectTokens(copy.Lex("ab", 1), {{kWord, "ab"}});
    // Nor do entries holding a zero byte, which would match the terminator and step past it.
    copy.SetWordSeparated({std::string("b\0", 2)});
    copy.SetWordString({{std::string("x\0", 2), "\n"}});
    ExpectTokens(copy.Lex("abx", 1), {{kWord, "abx"}});
    ExpectTokens(copy.Lex("xab", 1), {{kWord, "xab"}});
    // The original parser keeps its own lists after the copy was changed.
    ExpectTokens(parser.Lex("a,b", 1), {{kWord, "a"}, {TokenSeparator | 1, ","}, {kWord, "b"}});
}

TEST(TokenColors, IndexedColoursFallBackToTheirKind)
{
    // A new table holds one preset colour per kind.
    TokenColors colors;
    uint32_t color = 0;
    const struct {
        uint32_t kind, color;
    } presets[] = {
        {TokenComment, 0x417427}, {TokenKeyword, 0xc7752f}, {TokenIdentifier, 0x0175f3},
        {TokenString, 0x3d73c7},  {TokenNumber, 0x74b9a8},  {TokenSeparator, 0xb4b4b4},
    };
    for (const auto& p : presets) {
        EXPECT_EQ(colors.GetTokenColor(p.kind, color), 1);
        EXPECT_EQ(color, p.color);
    }

    // No colour is set for index 5 yet, so the keyword kind's colour is returned.
    EXPECT_EQ(colors.GetTokenColor(TokenKeyword | 5, color), 1);
    EXPECT_EQ(color, 0xc7752fu);
    colors.SetTokenColor(TokenKeyword, 5, 0x123456);
    colors.SetTokenColor(TokenKeyword, 0, 0x654321);  // the kinds' own colours stay
    EXPECT_EQ(colors.GetTokenColor(TokenKeyword | 5, color), 1);
    EXPECT_EQ(color, 0x123456u);
    EXPECT_EQ(colors.GetTokenColor(TokenKeyword, color), 1);
    EXPECT_EQ(color, 0xc7752fu);

    color = 7;
    // Types with no colour give 0 and leave the output untouched.
    EXPECT_EQ(colors.GetTokenColor(0x40000000, color), 0);
    EXPECT_EQ(colors.GetTokenColor(0x40000001, color), 0);
    EXPECT_EQ(color, 7u);

    TokenColors copy(colors);
    // Configuring a language on the copy keeps the index colour it copied from the original.
    copy.ConfigLanguage(SyntaxLanguageCpp);
    EXPECT_EQ(copy.GetTokenColor(TokenKeyword | 5, color), 1);
    EXPECT_EQ(color, 0x123456u);
}
