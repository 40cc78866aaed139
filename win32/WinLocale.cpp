#include "win32/WinLocale.h"

#include <locale.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

namespace {

locale_t Native(_locale_t locale) { return reinterpret_cast<locale_t>(locale); }

}  // namespace

_locale_t _create_locale(int category, const char* name)
{
    // glibc's category masks are the bits numbered by the categories.
    int mask = category == LC_ALL ? LC_ALL_MASK : 1 << category;
    return reinterpret_cast<_locale_t>(newlocale(mask, name, static_cast<locale_t>(0)));
}

void _free_locale(_locale_t locale)
{
    if (locale != nullptr)
        freelocale(Native(locale));
}

// A null locale means the process's current one, as in the Win32 run-time.
double _strtod_l(const char* text, char** end, _locale_t locale)
{
    return locale != nullptr ? strtod_l(text, end, Native(locale)) : strtod(text, end);
}

long long _strtoi64_l(const char* text, char** end, int base, _locale_t locale)
{
    return locale != nullptr ? strtoll_l(text, end, base, Native(locale)) : strtoll(text, end, base);
}

int _snprintf_l(char* buffer, size_t count, const char* format, _locale_t locale, ...)
{
    // uselocale changes only the calling thread's locale.
    locale_t previous = locale != nullptr ? uselocale(Native(locale)) : static_cast<locale_t>(0);
    va_list args;
    va_start(args, locale);
    int written = vsnprintf(buffer, count, format, args);
    va_end(args);
    if (locale != nullptr)
        uselocale(previous);
    return written;
}
