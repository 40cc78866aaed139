/*
 * Splits attribute text and reads its keywords. SplitWithChar and SplitWithText are templates
 * shared by the narrow and wide entry points. The character splitter walks whole characters with
 * CharLengthAt and can hand bracket groups to FindNextBracket, so separators inside them are
 * skipped. SplitAttribute turns "name:value" lists into pairs in two passes. ParseToAlign runs the
 * words from SplitWithCharA through a table of bit changes, applied in order.
 */
#include "foundation/UtilsStringSplit.h"

#include <cstring>

#include "foundation/TextRules.h"
#include "win32/WinRuntime.h"

namespace {

// Linear scan of a terminated set; the terminator itself is never compared, so a zero character
// never matches.
template <typename C>
bool IsOneOf(C c, const C* set)
{
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}

// depth counts open brackets. Called at the opener with 0, that opener raises depth to 1, and the
// close met at depth 1 is the match. For "(a(b))", depth goes 1, 2, then back to 1 at the first
// ')', and the second ')' is returned. Stepping by CharLengthAt compares only at character starts.
template <typename C>
const C* FindNextBracket(const C* text, C open, C close, int depth)
{
    for (const C* p = text; *p; p += CharLengthAt(p)) {
        if (*p == open) {
            ++depth;
        } else if (*p == close) {
            if (depth == 1)
                return p;
            --depth;
        }
    }
    return nullptr;
}

template <typename C>
std::vector<std::basic_string<C>> SplitWithChar(const C* text, const C* separators, int limit, int keepGroups)
{
    // The two arrays are parallel: an opener's index in kOpeners gives its closer in kClosers.
    static const C kOpeners[] = {'(', '[', '{', '<', 0};
    static const C kClosers[] = {')', ']', '}', '>', 0};
    std::vector<std::basic_string<C>> parts;
    if (!text || !separators)
        return parts;
    if (!*separators) {
        parts.emplace_back(text);
        return parts;
    }
    const C* start = text;
    for (const C* p = text;;) {
        // The terminator is treated as one more separator, so the last part is flushed by the same
        // code.
        if (*p == 0 || IsOneOf(*p, separators)) {
            // Skipping p == start drops the empty parts between adjacent separators and at either
            // end: ",a,,b," gives a and b.
            if (p > start)
                parts.emplace_back(start, p);
            // With limit 1, the loop ends at the first separator even when no part was stored, so
            // a text starting with a separator gives an empty vector.
            if (*p == 0 || limit == 1)
                break;
            start = ++p;
            continue;
        }
        if (keepGroups) {
            // Only the four openers are searched, not the terminator slot.
            const C* opener = std::char_traits<C>::find(kOpeners, 4, *p);
            if (opener) {
                const C* closer = FindNextBracket(p, *opener, kClosers[opener - kOpeners], 0);
                // Without a closer the group runs to the end of the text.
                p = closer ? closer : p + std::char_traits<C>::length(p);
                // When the group ran to the end, p already sits on the terminator; continuing lets
                // the top of the loop flush the final part instead of stepping past the end.
                // Otherwise p sits on the closer, and the step below moves past it.
                if (!*p)
                    continue;
            }
        }
        p += CharLengthAt(p);
    }
    return parts;
}

template <typename C>
std::vector<std::basic_string<C>> SplitWithText(std::basic_string<C> text, const std::basic_string<C>& separator,
                                                int limit)
{
    std::vector<std::basic_string<C>> parts;
    if (separator.empty()) {
        parts.push_back(std::move(text));
        return parts;
    }
    for (size_t pos = 0;;) {
        // Once limit - 1 parts are stored, searching stops and the rest becomes the last part:
        // "a,b,c" split at "," with limit 2 gives "a" and "b,c".
        size_t found = limit > 0 && parts.size() + 1 == size_t(limit) ? text.npos : text.find(separator, pos);
        if (found == text.npos) {
            parts.push_back(text.substr(pos));
            return parts;
        }
        parts.push_back(text.substr(pos, found - pos));
        // A separator at the very end leaves pos at the text's length, so substr adds a final
        // empty part: "a," gives "a" and "".
        pos = found + separator.size();
    }
}

} // namespace

std::vector<std::string> UtilsString::SplitWithCharA(const char* text, const char* separators, int limit, int keepGroups)
{
    return SplitWithChar(text, separators, limit, keepGroups);
}

std::vector<std::u16string> UtilsString::SplitWithCharW(const char16_t* text, const char16_t* separators, int limit,
                                                        int keepGroups)
{
    return SplitWithChar(text, separators, limit, keepGroups);
}

const char* UtilsString::FindNextBracketA(const char* text, char open, char close, int depth)
{
    return text ? FindNextBracket(text, open, close, depth) : nullptr;
}

const char16_t* UtilsString::FindNextBracketW(const char16_t* text, char16_t open, char16_t close, int depth)
{
    return text ? FindNextBracket(text, open, close, depth) : nullptr;
}

std::vector<std::string> UtilsString::SplitWithTextA(std::string text, std::string separator, int limit)
{
    return SplitWithText(std::move(text), separator, limit);
}

std::vector<std::u16string> UtilsString::SplitWithTextW(std::u16string text, std::u16string separator, int limit)
{
    return SplitWithText(std::move(text), separator, limit);
}

// Pass 1 cuts items at unquoted separators, and the quotes themselves are dropped. A closing quote
// ends the item at once, and the next item starts right after it. So in "a:'x;y';b:z" with ';',
// the item "a:x;y" is stored, the ';' that follows makes an empty item that is dropped, and then
// "b:z" follows.
void UtilsString::SplitAttribute(const char* text, std::vector<std::pair<std::string, std::string>>& out, char separator)
{
    if (!text)
        return;
    // Pass 1: items. A quoted run ends its item at the closing quote.
    std::vector<std::string> items;
    const char* p = text;
    while (*p) {
        // Blanks are the space and '\t' through '\r', and they are skipped only at the start of an
        // item.
        while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
            ++p;
        std::string item;
        bool quoted = false;
        for (;; ++p) {
            if (*p == 0) {
                items.push_back(std::move(item));
                break;
            }
            if (*p == '\'') {
                if (quoted) {
                    ++p;
                    items.push_back(std::move(item));
                    break;
                }
                quoted = true;
            } else if (*p == separator && !quoted) {
                ++p;
                if (!item.empty())
                    items.push_back(std::move(item));
                break;
            } else {
                item += *p;
            }
        }
    }
    // Pass 2: pairs, cut at the first ':'.
    for (const std::string& item : items) {
        // Cutting at the first ':' lets a value hold more colons: "url:a:b" gives url and "a:b".
        size_t colon = item.find(':');
        if (colon != std::string::npos)
            out.emplace_back(item.substr(0, colon), item.substr(colon + 1));
    }
}

bool UtilsString::ToMulitLinesA(std::vector<std::string>& lines, const char* text, unsigned maxChars)
{
    if (!text || maxChars == 0)
        return false;
    // strnlen stops at maxChars, so at most maxChars bytes are read, terminated or not.
    size_t length = strnlen(text, maxChars);
    const char* start = text;
    // The bound includes text + length, so the end acts as a final line break; that position is
    // checked before *p and is never read.
    for (const char* p = text; p <= text + length; ++p) {
        // "a\r\nb" yields a and b, because the empty span between '\r' and '\n' is dropped by the
        // p > start test.
        if (p == text + length || *p == '\r' || *p == '\n') {
            // The text after the last line break is a line too.
            if (p > start)
                lines.emplace_back(start, p);
            start = p + 1;
        }
    }
    return true;
}

void UtilsString::ParseToAlign(unsigned int& flags, const char* text)
{
    struct AlignWord {
        const char* word;
        unsigned clear, set;
    };
    static const AlignWord kWords[] = {
        {"left", 0x3, 0},
        {"right", 0x1, 0x2},
        {"hcenter", 0x2, 0x1},
        {"center", 0x2, 0x1},
        {"top", 0xC, 0},
        {"bottom", 0x4, 0x8},
        {"vcenter", 0x8, 0x4},
        {"noprefix", 0, 0x800},
        {"endellipsis", 0, 0x8000},
        {"wordbreak", 0x20, 0x2010},
        {"vertical", 0, 0x400000},
        {"vertical-china", 0, 0x800000},
        {"icon-end", 0, 0x1000000},
        {"icon-layout-vertical", 0, 0x2000000},
    };
    // With its default arguments, SplitWithCharA splits at every separator and drops empty words.
    for (const std::string& word : SplitWithCharA(text, ";,|")) {
        for (const AlignWord& w : kWords) {
            if (_stricmp(word.c_str(), w.word) == 0) {
                // Each word clears its bits and then sets its own, so the last of conflicting
                // words wins. Starting from 0, "center;right" gives 0x1, then (0x1 & ~0x1) | 0x2 =
                // 0x2.
                flags = (flags & ~w.clear) | w.set;
                break;
            }
        }
    }
}

PenType UtilsString::ParserPenType(const char* text)
{
    static const struct {
        const char* word;
        PenType type;
    } kPens[] = {
        {"default", PenSolid}, {"solid", PenSolid}, {"dash", PenDash}, {"dot", PenDot},
        {"dash-dot", PenDashDot}, {"dash-dot-dot", PenDashDotDot},
    };
    // A null text skips the table and, like any unknown word, gives PenSolid.
    if (text)
        for (const auto& pen : kPens)
            if (_stricmp(text, pen.word) == 0)
                return pen.type;
    return PenSolid;
}
