// Character helpers shared by the narrow and wide document classes.
#pragma once

#include <cstddef>
#include <cstring>

#include "foundation/Char16String.h"
#include "foundation/TnString.h"
#include "win32/WinTypes.h"
#include "win32/WinRuntime.h"

namespace DocumentText {

inline bool SameNoCase(const char* a, const char* b) { return _stricmp(a, b) == 0; }
inline bool SameNoCase(const char16_t* a, const char16_t* b) { return _wcsicmp(a, b) == 0; }

inline size_t Length(const char* text) { return strlen(text); }
inline size_t Length(const char16_t* text) { return wcslen_char16(text); }

inline const char* Find(const char* text, char ch) { return strchr(text, ch); }
inline const char16_t* Find(const char16_t* text, char16_t ch) { return wcschr_char16(text, ch); }

// Documents are written as UTF-8 whatever the width of their strings.
inline const TnStringA& Utf8(const TnStringA& text) { return text; }
inline TnStringA Utf8(const TnStringW& text) { return TnStringA(text.c_str(), text.length(), CP_UTF8); }

// Documents are read as UTF-8 into strings of either width.
template <typename C>
TnStringBasic<C> FromUtf8(const char* text, int count = -1)
{
    if constexpr (std::is_same_v<C, char>)
        return TnStringA(text, count);
    else
        return TnStringW(text, count, CP_UTF8);
}

}  // namespace DocumentText
