// printf into a buffer of either width, with the vsnprintf contract: size counts the
// terminator, a null buffer measures, the result is the full length of the output. The
// wide form takes "%s" as a UTF-16 text.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

#include "foundation/Char16Printf.h"

inline int FormatTextV(char* buffer, size_t size, const char* fmt, va_list args)
{
    return vsnprintf(buffer, size, fmt, args);
}

inline int FormatTextV(char16_t* buffer, size_t size, const char16_t* fmt, va_list args)
{
    return vsnprintf_char16(buffer, size, fmt, args);
}
