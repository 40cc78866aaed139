// C string functions for zero-terminated UTF-16 text in char16_t, whatever the width of the
// platform's wchar_t, plus case-insensitive searches and character counting for UTF-8 and
// UTF-16. As in the C run-time, functions that find a position take const text and return a
// non-const pointer into it.
#pragma once

#include <cstdarg>
#include <cstddef>

extern "C" {

size_t wcslen_char16(const char16_t* text);
// ch is compared by its low 16 bits; 0 finds the terminator.
char16_t* wcschr_char16(const char16_t* text, int ch);
char16_t* wcsrchr_char16(const char16_t* text, int ch);
// An empty sub gives text.
char16_t* wcsstr_char16(const char16_t* text, const char16_t* sub);

// 0 when equal, else the difference of the first differing units modulo 65536 (1..65535):
// the result tells equality, not order.
int wcscmp_char16(const char16_t* a, const char16_t* b);
int wcsncmp_char16(const char16_t* a, const char16_t* b, size_t count);
// Signed difference of the first pair that differs after ASCII letters are lowered.
int wcsnicmp_char16(const char16_t* a, const char16_t* b, size_t count);
int wcsicmp_char16(const char16_t* a, const char16_t* b);

// Case-insensitive (ASCII letters) search of sub; count > 0 tries only the first count start
// positions, count <= 0 all of them. Null when not found.
char16_t* wcsistr(const char16_t* text, const char16_t* sub, int count);
char* stristr(const char* text, const char* sub, int count);

// Parse the leading number in the C locale; end (may be null) receives the position behind
// it. A null or empty text gives 0 and leaves end untouched.
double wcstod_char16(const char16_t* text, char16_t** end);
long long wcstoll_char16(const char16_t* text, char16_t** end, int base);

// Assign nothing: -1 for a null or empty text or format, else 0.
int swscanf_char16(const char16_t* text, const char16_t* format, ...);
int vswscanf_char16(const char16_t* text, const char16_t* format, va_list args);

// Length in bytes of the UTF-8 character led by *p (1 for a stray continuation byte).
int mbclen_utf8(const char* p);
// 2 when *p is a surrogate, else 1.
int mbclen_utf16(const char16_t* p);
// Characters up to the terminator; a sequence cut short by the terminator counts once.
int mbslen_utf8(const char* text);
int wcsclen_char16(const char16_t* text);

}  // extern "C"
