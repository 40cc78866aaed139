// UTF-8 and grapheme-cluster helpers of the edit line model. Edits hold well-formed UTF-8 only;
// carets, deletion and hit tests stop on the cluster boundaries of UAX #29 (from utf8proc).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace TNC {
namespace EditText {

constexpr uint32_t kReplacement = 0xFFFD;

// Appends bytes of text to out, each malformed sequence (stray continuation, overlong form,
// surrogate, above U+10FFFF, cut short) replaced by U+FFFD; returns the characters appended.
int AppendValidUtf8(const char* text, size_t bytes, std::string& out);
bool IsValidUtf8(const char* text, size_t bytes);
// Characters of a well-formed text up to its terminator.
int CountChars(const char* text);

// The code point of the well-formed character at p and its byte length.
uint32_t Decode(const char* p, int* length);
// Bytes of a well-formed character from its first byte.
inline int LengthOfLead(unsigned char lead) { return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// Byte offset of the character count characters after the one at byte from (well-formed text of
// bytes bytes); stops at the end.
size_t SkipForward(const char* text, size_t bytes, size_t from, size_t count);
// Byte offset of the character count characters before the one at byte from.
size_t SkipBackward(const char* text, size_t from, size_t count);

// Whether a cluster boundary lies between before and after; state carries what a run of
// regional indicators or an emoji sequence needs (0 at a known boundary).
bool IsClusterBreak(uint32_t before, uint32_t after, int32_t* state);
bool IsRegionalIndicator(uint32_t codePoint);

}  // namespace EditText
}  // namespace TNC
