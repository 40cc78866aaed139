// A table-driven lexer for syntax colouring and the colours of its token kinds. Word lists
// are preset for C and C++ source text; all matching is byte-wise and case-sensitive.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TNC {

// The kind sits in the top byte; the low 24 bits hold the index of the list entry that matched.
enum TokenMarcoType : uint32_t {
    TokenComment = 0x1000000,
    TokenKeyword = 0x2000000,
    TokenIdentifier = 0x4000000,
    TokenString = 0x8000000,
    TokenNumber = 0x10000000,
    TokenSeparator = 0x20000000,
};

enum SyntaxParserLanguage {
    SyntaxLanguageCpp = 0,
};

struct TokenLocation {
    uint32_t type;     // a kind plus index
    int32_t position;  // byte offset from the start of the text
    int32_t length;    // bytes
    std::string text;
};

class LexicalParser {
public:
    typedef std::vector<std::pair<std::string, std::string>> WordPairs;  // opening, closing
    typedef std::vector<std::string> Words;

    LexicalParser();

    void SetWordConmmet(const WordPairs& comments);
    void SetWordString(const WordPairs& strings);
    void SetWordSeparated(const Words& separators);
    void SetWordEscape(const Words& escapes);
    void SetWordKey(const Words& keywords);

    // The index of the first entry the text begins with; -1 when none does.
    int FindPositionWordSeparated(const char* text);
    int FindPositionWordEscape(const char* text);
    int FindPositionWordKey(const char* text);

    // The tokens of a UTF-8 text in order; with skipBlanks, one-byte blank tokens are dropped.
    std::vector<TokenLocation> Lex(const char* text, int skipBlanks);

protected:
    // 1 when no separator and no opening or closing text of a comment or string starts here.
    int IsWordIdentifier(const char* position);
    int IsNumber(const char* text, int length);
    // Each takes a token that starts at position: it moves position past the token, sets type
    // and returns 1; 0 when no such token starts there.
    int LexWordComment(const char*& position, unsigned& type);
    int LexWordString(const char*& position, unsigned& type);
    int LexWordSeparated(const char*& position, unsigned& type);
    void PushTocken(std::vector<TokenLocation>& tokens, const char* text, const char* start, const char* end,
                    unsigned type, int skipBlanks);

private:
    int LexEnclosed(const WordPairs& pairs, unsigned kind, const char*& position, unsigned& type);

    WordPairs m_comments;
    WordPairs m_strings;
    Words m_separators;
    Words m_escapes;
    Words m_keywords;
};

// Colours in the 0x00BBGGRR layout, by token kind or by kind plus list index.
class TokenColors {
public:
    TokenColors();

    // Indexes of 0 or below are ignored, so the colours of the kinds themselves stay.
    void SetTokenColor(TokenMarcoType kind, int index, uint32_t color);
    // The colour of the exact type, else of its kind when the type carries an index; 1 when found.
    int GetTokenColor(unsigned type, uint32_t& color) const;
    // Accepts a language choice; the colours stay as they are.
    void ConfigLanguage(SyntaxParserLanguage language);

private:
    std::map<uint32_t, uint32_t> m_colors;
};

}  // namespace TNC
