// Pinyin letters of Chinese text.
#pragma once

#include <string>

namespace UtilsString {

// Reads text as GBK (code page 936) bytes: ASCII is copied, each character of GB2312's
// level-1 block becomes its syllable. options: 0x1 whole syllables (else first letters),
// 0x2 upper-case first letter, 0x4 upper-case letters, 0x8 a space between entries.
// Replaces out; a null or empty text leaves it unchanged.
void UnicodeToChinaPinyin(const char* text, unsigned options, std::string& out);

}  // namespace UtilsString
