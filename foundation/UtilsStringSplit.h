// Splitting attribute texts and reading their keyword vocabularies: alignment words and
// pen styles. Narrow text is walked by UTF-8 character, wide text by UTF-16 character.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/PenType.h"

namespace UtilsString {

// Splits at any character of separators, dropping empty parts. limit 1 stops after the first
// part (empty or not); any other limit splits everything. With keepGroups, text inside
// (), [], {} or <> is not split; an opener without its closer keeps the rest as one part.
// An empty separator set gives the whole text.
std::vector<std::string> SplitWithCharA(const char* text, const char* separators, int limit = 0, int keepGroups = 0);
std::vector<std::u16string> SplitWithCharW(const char16_t* text, const char16_t* separators, int limit = 0,
                                           int keepGroups = 0);

// The matching close character of the group opened at or after text, null when none. Called
// at the opener with depth 0.
const char* FindNextBracketA(const char* text, char open, char close, int depth);
const char16_t* FindNextBracketW(const char16_t* text, char16_t open, char16_t close, int depth);

// Splits at every occurrence of separator, keeping empty parts: "a,,b" gives a, "", b and an
// empty text one empty part. A positive limit gives at most limit parts, the last holding the
// rest of the text. An empty separator gives the whole text.
std::vector<std::string> SplitWithTextA(std::string text, std::string separator, int limit = 0);
std::vector<std::u16string> SplitWithTextW(std::u16string text, std::u16string separator, int limit = 0);

// Appends the (name, value) pairs of "name:value<sep>name:value" to out. Single quotes protect
// separators inside a value; items without ':' are skipped.
void SplitAttribute(const char* text, std::vector<std::pair<std::string, std::string>>& out, char separator);

// Appends the non-empty lines of the first maxChars bytes of text; false for a null text or
// maxChars 0.
bool ToMulitLinesA(std::vector<std::string>& lines, const char* text, unsigned maxChars);

// Applies the alignment words of text ("left", "vcenter", "wordbreak", ... separated by ";",
// "," or "|") to flags in order; unknown words are ignored. The low bits are the DrawText
// flags; 0x400000 vertical text, 0x800000 vertical text in Chinese columns, 0x1000000 icon
// after the text and 0x2000000 icon above the text are the toolkit's own.
void ParseToAlign(unsigned int& flags, const char* text);

// "solid" (or "default"), "dash", "dot", "dash-dot", "dash-dot-dot", ignoring case; anything
// else is solid.
PenType ParserPenType(const char* text);

}  // namespace UtilsString
