// printf for UTF-16 text in char16_t: the format, the inserted strings (%s takes a char16_t
// string) and the output are 16-bit. It allocates nothing and needs no run-time formatter.
// Each function returns the length of the complete output, terminator not counted, whether
// or not it all fitted (-1 when that is more than INT_MAX); units past a buffer's end are
// counted, not produced. %ld takes 32 bits, as long has on Windows; 64-bit values use %lld,
// %jd, %zd or %td. %b prints binary; a conversion cut off by the end of the format prints
// nothing. A null format writes nothing and returns -1.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

extern "C" {

// Writes at most size units, terminator included; a null buffer only measures.
int snprintf_char16(char16_t* buffer, size_t size, const char16_t* format, ...);
int vsnprintf_char16(char16_t* buffer, size_t size, const char16_t* format, va_list args);
// Calls out(character, arg) for every character except the terminator.
int fctprintf_char16(void (*out)(char16_t character, void* arg), void* arg, const char16_t* format, ...);
// Writes each unit as its two bytes in memory order; nothing is written to a null stream.
int vfwprintf_char16(FILE* stream, const char16_t* format, va_list args);

}  // extern "C"
