// Locale objects of the run-time library, so that numbers are parsed in the C locale whatever
// locale the host process has set.
#pragma once

#include "win32/WinTypes.h"

#include <clocale>

typedef struct WinLocale* _locale_t;

// category is LC_ALL or one LC_* value; null when the name is unknown.
_locale_t _create_locale(int category, const char* name);
void _free_locale(_locale_t locale);
double _strtod_l(const char* text, char** end, _locale_t locale);
long long _strtoi64_l(const char* text, char** end, int base, _locale_t locale);
// snprintf with the locale's number format; a null locale means the current one.
int _snprintf_l(char* buffer, size_t count, const char* format, _locale_t locale, ...);
