#include "plugins/SyntaxScanner.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "function/DebugLoger.h"
#include "plugins/CScriptPlugin.h"
#include "win32/WinRuntime.h"

namespace TNC {

namespace {

// Every read goes through these: a position at the end reads as the end, never as a byte.
struct Cursor {
    const char* end;

    bool AtEnd(const char* p) const { return p >= end; }
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    bool IsBlankAt(const char* p) const { return !AtEnd(p) && IsBlank(*p); }
    bool IsDigitAt(const char* p) const { return !AtEnd(p) && *p >= '0' && *p <= '9'; }
    // Ends a word. A carriage return does not: it belongs to the word.
    bool IsDelimiterAt(const char* p) const
    {
        return AtEnd(p) || (*p != 0 && std::strchr(" \t\n\"'()*+,-./:;<=>[]", *p) != nullptr);
    }
    // A delimiter that is not whitespace (the end counts as one).
    bool IsHardDelimiterAt(const char* p) const { return IsDelimiterAt(p) && !IsBlankAt(p); }
    const char* SkipBlanks(const char* p) const
    {
        while (IsBlankAt(p))
            ++p;
        return p;
    }
    const char* Find(const char* p, char c) const
    {
        const void* found = AtEnd(p) ? nullptr : std::memchr(p, c, static_cast<size_t>(end - p));
        return static_cast<const char*>(found);
    }
    // TOKEN_AND, TOKEN_IF or TOKEN_OR when the letters at p spell the keyword (any case), else 0;
    // length receives the keyword's length.
    int KeywordAt(const char* p, int& length) const
    {
        static const struct {
            const char* word;
            int code;
        } kKeywords[] = {{"and", TOKEN_AND}, {"if", TOKEN_IF}, {"or", TOKEN_OR}};
        for (const auto& keyword : kKeywords) {
            int n = static_cast<int>(std::strlen(keyword.word));
            if (end - p >= n && _strnicmp(p, keyword.word, static_cast<size_t>(n)) == 0) {
                length = n;
                return keyword.code;
            }
        }
        return 0;
    }
};

int Record(syntax_scan_state* state, int code, const char* begin, const char* end)
{
    syntax_info* info = state->info;
    try {
        size_t length = static_cast<size_t>(end - begin);
        std::unique_ptr<char[]> text(new char[length + 1]);
        std::memcpy(text.get(), begin, length);
        text[length] = 0;
        info->texts.push_back(std::move(text));
        info->tokens.push_back({code, static_cast<int>(info->texts.size() - 1)});
    } catch (const std::bad_alloc&) {
        if (info->texts.size() > info->tokens.size())
            info->texts.pop_back();
        state->error = "memory exhausted";
        return kSyntaxScanError;
    }
    state->token = static_cast<int>(info->tokens.size() - 1);
    return code;
}

int Fail(syntax_scan_state* state, const char* why)
{
    state->error = why;
    return kSyntaxScanError;
}

// A run of whitespace at the cursor, possibly leading into AND, IF or OR: the keyword's text
// keeps the whitespace before it, and the whitespace after it is skipped.
int ScanBlanks(syntax_scan_state* state, const Cursor& c)
{
    const char* begin = state->cursor;
    const char* after = c.SkipBlanks(begin);
    int length = 0;
    int keyword = c.KeywordAt(after, length);
    if (keyword == 0) {
        state->cursor = after;
        return TOKEN_SPACE;
    }
    state->cursor = c.SkipBlanks(after + length);
    return Record(state, keyword, begin, after + length);
}

// A word from begin, read on from p up to a delimiter: a keyword when it is exactly AND, IF or
// OR, a call name when "(" follows, otherwise an identifier.
int ScanWord(syntax_scan_state* state, const Cursor& c, const char* begin, const char* p)
{
    while (!c.IsDelimiterAt(p))
        ++p;
    state->cursor = c.SkipBlanks(p);
    int length = 0;
    int code = c.KeywordAt(begin, length);
    if (code == 0 || begin + length != p)
        code = !c.AtEnd(state->cursor) && *state->cursor == '(' ? FUNCCALL : IDENTIFIER;
    return Record(state, code, begin, p);
}

// Digits with an optional fraction. A letter right after the integer part makes the whole
// token a word ("2px"); after a fraction it starts the next token ("1.5px").
int ScanNumber(syntax_scan_state* state, const Cursor& c, const char* begin)
{
    const char* p = begin;
    while (c.IsDigitAt(p))
        ++p;
    if (!c.AtEnd(p) && *p == '.' && c.IsDigitAt(p + 1)) {
        for (++p; c.IsDigitAt(p);)
            ++p;
    } else if (!c.IsDelimiterAt(p)) {
        return ScanWord(state, c, begin, p);
    }
    state->cursor = c.SkipBlanks(p);
    return Record(state, NUMBER, begin, p);
}

// A quoted string up to its closing quote; a backslash takes the next character as it is.
int ScanString(syntax_scan_state* state, const Cursor& c, const char* begin)
{
    char quote = *begin;
    for (const char* p = begin + 1; !c.AtEnd(p); ++p) {
        if (*p == '\\') {
            ++p;
        } else if (*p == quote) {
            state->cursor = p + 1;
            return Record(state, quote == '"' ? STR_QUOTE_D : STR_QUOTE_S, begin, p + 1);
        }
    }
    return Fail(state, "unterminated string");
}

int ScanOneCharacter(syntax_scan_state* state, const Cursor& c, const char* begin)
{
    state->cursor = c.SkipBlanks(begin + 1);
    return Record(state, static_cast<unsigned char>(*begin), begin, begin + 1);
}

// "//" to the end of the line (its line feed included, or the end of the text), "/*" to the
// first run of "*" followed by "/". A "*" not followed by "/" means it was no comment: the "/"
// is a token of its own and scanning resumes right after it.
int ScanSlash(syntax_scan_state* state, const Cursor& c, const char* begin)
{
    const char* next = begin + 1;
    if (!c.AtEnd(next) && *next == '/') {
        const char* newline = c.Find(next, '\n');
        const char* stop = newline != nullptr ? newline + 1 : c.end;
        state->cursor = stop;
        return Record(state, COMMENT_S, begin, stop);
    }
    if (c.AtEnd(next) || *next != '*')
        return ScanOneCharacter(state, c, begin);
    state->marker = begin;
    const char* star = c.Find(next + 1, '*');
    if (star == nullptr)
        return Fail(state, "unterminated comment");
    const char* p = star;
    while (!c.AtEnd(p) && *p == '*')
        ++p;
    if (!c.AtEnd(p) && *p == '/') {
        state->cursor = p + 1;
        return Record(state, COMMENT_D, begin, p + 1);
    }
    state->cursor = state->marker + 1;
    return Record(state, '/', state->marker, state->marker + 1);
}

// A brace block "{...}" is a comment; "{word}" is one only before a delimiter that is not
// whitespace, otherwise it starts a word.
int ScanBrace(syntax_scan_state* state, const Cursor& c, const char* begin)
{
    const char* p = begin + 1;
    if (!c.IsDelimiterAt(p)) {
        while (!c.IsDelimiterAt(p) && *p != '}')
            ++p;
        if (!c.AtEnd(p) && *p == '}') {
            if (!c.IsHardDelimiterAt(p + 1))
                return ScanWord(state, c, begin, p);
            state->cursor = p + 1;
            return Record(state, COMMENT_D, begin, p + 1);
        }
    }
    const char* close = c.Find(p, '}');
    if (close == nullptr)
        return Fail(state, "unterminated comment");
    state->cursor = close + 1;
    return Record(state, COMMENT_D, begin, close + 1);
}

// Carriage returns belong to words; before a delimiter they are space.
int ScanCarriageReturns(syntax_scan_state* state, const Cursor& c, const char* begin)
{
    const char* p = begin;
    while (!c.AtEnd(p) && *p == '\r')
        ++p;
    if (c.IsHardDelimiterAt(p)) {
        state->cursor = p;
        return TOKEN_SPACE;
    }
    if (c.IsBlankAt(p))
        return ScanBlanks(state, c);
    return ScanWord(state, c, begin, p);
}

}  // namespace

syntax_scan_state syntax_scan_begin(syntax_info* info, const char* text, const char* end)
{
    return {text, text, end, text, info, -1, nullptr};
}

int syntax_scan_token(syntax_scan_state* state)
{
    const Cursor c{state->end};
    const char* p = state->cursor;
    state->token = -1;
    state->error = nullptr;
    if (c.AtEnd(p))
        return 0;
    switch (*p) {
    case ' ':
    case '\t':
    case '\n':
        return ScanBlanks(state, c);
    case '\r':
        return ScanCarriageReturns(state, c, p);
    case '"':
    case '\'':
        return ScanString(state, c, p);
    case '/':
        return ScanSlash(state, c, p);
    case '{':
        return ScanBrace(state, c, p);
    default:
        break;
    }
    if (c.IsDigitAt(p))
        return ScanNumber(state, c, p);
    if (c.IsDelimiterAt(p))
        return ScanOneCharacter(state, c, p);
    return ScanWord(state, c, p, p);
}

void ReportSyntaxError(const char* message)
{
    std::fprintf(stderr, "Error: %s\n", message);
    DebugLoger(__FILE__, __LINE__, "TNC::parse_syntax_common", true).printA("Error: %s", message);
}

}  // namespace TNC
