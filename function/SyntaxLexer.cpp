/*
 * Splits a UTF-8 text into located tokens for syntax colouring by trying, at each position, the
 * comment pairs, then the string pairs, then the separators, and otherwise taking an identifier
 * run up to the next place where one of those begins. Each token's type joins a kind bit with the
 * index of the list entry that matched. PushTocken turns identifiers into numbers or keywords as
 * they are stored. TokenColors maps such types to colours and falls back to the bare kind. The
 * setters replace whole lists, and within a list the first matching entry wins, so entry order
 * decides ties.
 */
#include "function/SyntaxLexer.h"

#include "foundation/Char16String.h"
#include "foundation/UtilsStringNumeric.h"

#include <cstring>

namespace TNC {

namespace {

bool StartsWith(const char* position, const std::string& word)
{
    // An empty entry would match everywhere without moving the cursor, and an entry holding a
    // zero byte would match the terminator and move the cursor past it: neither matches.
    if (word.empty())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        // The word holds no zero byte, so the text's terminator never equals it: the loop stops
        // there and never reads past the end of the text.
        if (word[i] == '\0' || position[i] != word[i])
            return false;
    }
    return true;
}

// Returns the first entry in list order, not the longest: "::x" gives the index of "::" only
// because "::" is listed before ":". A null text gives -1.
int FindFirst(const std::vector<std::string>& words, const char* text)
{
    for (size_t i = 0; text && i < words.size(); ++i) {
        if (StartsWith(text, words[i]))
            return static_cast<int>(i);
    }
    return -1;
}

// One UTF-8 character forward, never past the terminator.
void Step(const char*& position)
{
    // The inner check keeps the cursor on the terminator when the lead byte claims more bytes than
    // remain.
    const int length = mbclen_utf8(position);
    for (int i = 0; i < length && *position; ++i)
        ++position;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

// [SECTION] LexicalParser

LexicalParser::LexicalParser()
    : m_comments{{"//", "\n"}, {"/*", "*/"}},
      m_strings{{"\"", "\""}, {"'", "'"}},
      // Two-character entries come before their one-character prefixes, so the longer wins.
      m_separators{" ", "\n", "::", "->", "+=", "-=", "/=", "*=", "^=", "&&", "==", "&=", "||", "%=", "<=",
                   ">=", ".",  "!",  "^",  "?",  "\r", "\t", ";",  ":",  "\\", "/",  "+",  "-",  "*",  "&",
                   "%",  "<",  ">",  "=",  "(",  ")",  "{",  "}",  "[",  "]",  "\"", "'",  ",",  "|"},
      m_escapes{"\\"},
      m_keywords{"auto",      "break",     "case",     "char",         "const",            "continue",
                 "default",   "do",        "double",   "else",         "enum",             "extern",
                 "float",     "for",       "goto",     "ifndef",       "if",               "int",
                 "long",      "register",  "return",   "short",        "signed",           "sizeof",
                 "static",    "struct",    "switch",   "typedef",      "union",            "unsigned",
                 "void",      "volatile",  "while",    "asm",          "bool",             "catch",
                 "class",     "const_cast", "delete",  "dynamic_cast", "explicit",         "false",
                 "friend",    "inline",    "mutable",  "namespace",    "new",              "operator",
                 "private",   "protected", "public",   "reinterpret_cast", "static_cast",  "template",
                 "this",      "throw",     "true",     "try",          "typeid",           "typename",
                 "using",     "virtual",   "WCHAR"}
{
}

// Each setter swaps a whole list; entry order then sets both precedence and the index carried in
// token types.
void LexicalParser::SetWordConmmet(const WordPairs& comments) { m_comments = comments; }
void LexicalParser::SetWordString(const WordPairs& strings) { m_strings = strings; }
void LexicalParser::SetWordSeparated(const Words& separators) { m_separators = separators; }
void LexicalParser::SetWordEscape(const Words& escapes) { m_escapes = escapes; }
void LexicalParser::SetWordKey(const Words& keywords) { m_keywords = keywords; }

int LexicalParser::FindPositionWordSeparated(const char* text) { return FindFirst(m_separators, text); }
int LexicalParser::FindPositionWordEscape(const char* text) { return FindFirst(m_escapes, text); }
int LexicalParser::FindPositionWordKey(const char* text) { return FindFirst(m_keywords, text); }

std::vector<TokenLocation> LexicalParser::Lex(const char* text, int skipBlanks)
{
    std::vector<TokenLocation> tokens;
    if (!text)
        return tokens;
    const char* position = text;
    // Comments are tried before separators because "/" is itself a separator: without that order
    // "//" would lex as two separators. Strings come first for the same reason with '"' and '\''.
    while (*position) {
        const char* start = position;
        unsigned type = 0;
        if (LexWordComment(position, type) || LexWordString(position, type) || LexWordSeparated(position, type)) {
            PushTocken(tokens, text, start, position, type, skipBlanks);
            continue;
        }
        // The first character is taken unconditionally, so every pass moves forward even where
        // IsWordIdentifier would refuse it.
        Step(position);
        // With the preset lists, "abc+1" gives "abc" (identifier), "+" (separator) and "1"
        // (identifier, stored as a number).
        while (*position && IsWordIdentifier(position))
            Step(position);
        PushTocken(tokens, text, start, position, TokenIdentifier, skipBlanks);
    }
    return tokens;
}

int LexicalParser::IsWordIdentifier(const char* position)
{
    // Closing texts count as well, so a comment's or string's closer also ends an identifier.
    if (FindPositionWordSeparated(position) >= 0)
        return 0;
    for (const WordPairs* pairs : {&m_comments, &m_strings}) {
        for (const auto& pair : *pairs) {
            if (StartsWith(position, pair.first) || StartsWith(position, pair.second))
                return 0;
        }
    }
    return 1;
}

int LexicalParser::IsNumber(const char* text, int length)
{
    return (UtilsString::IsIntegerA(text, length) || UtilsString::IsDecimalFormateA(text, length)) ? 1 : 0;
}

int LexicalParser::LexWordComment(const char*& position, unsigned& type)
{
    return LexEnclosed(m_comments, TokenComment, position, type);
}

int LexicalParser::LexWordString(const char*& position, unsigned& type)
{
    return LexEnclosed(m_strings, TokenString, position, type);
}

int LexicalParser::LexWordSeparated(const char*& position, unsigned& type)
{
    const int index = FindPositionWordSeparated(position);
    if (index < 0)
        return 0;
    position += m_separators[static_cast<size_t>(index)].size();
    // The type keeps the entry index: "::" is entry 2, so its type is 0x20000002.
    type = TokenSeparator | static_cast<unsigned>(index);
    return 1;
}

// The token runs from its opening text through its closing text, or to the end of the text
// when it is not closed; an escape carries the character after it.
int LexicalParser::LexEnclosed(const WordPairs& pairs, unsigned kind, const char*& position, unsigned& type)
{
    for (size_t index = 0; index < pairs.size(); ++index) {
        const auto& pair = pairs[index];
        if (!StartsWith(position, pair.first))
            continue;
        position += pair.first.size();
        while (*position) {
            // Escapes are checked before the closer, so in "a\"b" the escaped quote does not end
            // the string. An escape at the very end leaves the cursor on the terminator.
            const int escape = FindPositionWordEscape(position);
            if (escape >= 0) {
                position += m_escapes[static_cast<size_t>(escape)].size();
                if (*position)
                    Step(position);
            } else if (StartsWith(position, pair.second)) {
                position += pair.second.size();
                break;
            } else {
                Step(position);
            }
        }
        type = kind | static_cast<unsigned>(index);
        return 1;
    }
    return 0;
}

void LexicalParser::PushTocken(std::vector<TokenLocation>& tokens, const char* text, const char* start,
                               const char* end, unsigned type, int skipBlanks)
{
    const int length = static_cast<int>(end - start);
    if (length <= 0)
        return;
    // Only one-byte blanks are dropped. Since " ", "\n", "\t" and "\r" are separators, each blank
    // is its own one-byte token, and "\r\n" is dropped as two tokens.
    if (skipBlanks && length == 1 && IsBlank(*start))
        return;
    if (type == TokenIdentifier) {
        // The number test comes first, so a numeric run is never looked up as a keyword.
        if (IsNumber(start, length)) {
            type = TokenNumber;
        } else {
            for (size_t i = 0; i < m_keywords.size(); ++i) {
                // Length and bytes must both match exactly, so "iffy" is not "if". "if" is keyword
                // 16, so its type is 0x2000010.
                if (m_keywords[i].size() == static_cast<size_t>(length) &&
                    std::memcmp(m_keywords[i].data(), start, static_cast<size_t>(length)) == 0) {
                    type = TokenKeyword | static_cast<unsigned>(i);
                    break;
                }
            }
        }
    }
    // The position is the byte offset from the start of the whole text, not from the previous
    // token.
    tokens.push_back(TokenLocation{type, static_cast<int32_t>(start - text), length, std::string(start, end)});
}

// [SECTION] TokenColors

TokenColors::TokenColors()
    : m_colors{{TokenComment, 0x417427},   {TokenKeyword, 0xc7752f}, {TokenIdentifier, 0x0175f3},
               {TokenString, 0x3d73c7},    {TokenNumber, 0x74b9a8},  {TokenSeparator, 0xb4b4b4}}
{
}

void TokenColors::SetTokenColor(TokenMarcoType kind, int index, uint32_t color)
{
    // The key is kind OR index; keyword 16 is stored under 0x2000010.
    if (index > 0)
        m_colors[static_cast<uint32_t>(kind) | static_cast<uint32_t>(index)] = color;
}

int TokenColors::GetTokenColor(unsigned type, uint32_t& color) const
{
    auto found = m_colors.find(type);
    if (found == m_colors.end()) {
        // A type with no index bits is already a bare kind, so when it is missing there is nothing
        // to fall back to.
        if ((type & 0xFFFFFF) == 0)
            return 0;
        // Keeping only the top byte reduces 0x2000010 to 0x2000000, the keyword colour.
        found = m_colors.find(type & 0xFF000000);
        if (found == m_colors.end())
            return 0;
    }
    color = found->second;
    return 1;
}

void TokenColors::ConfigLanguage(SyntaxParserLanguage) {}

}  // namespace TNC
