/*
 * Parses and prints numbers through the locale-taking CRT calls with one C locale, created on
 * first use and kept for the process, so the decimal point stays '.'.
 */
#include "foundation/StrtodC.h"

#include "win32/WinLocale.h"

namespace {

_locale_t CLocale()
{
    static const _locale_t cLocale = _create_locale(LC_ALL, "C");
    return cLocale;
}

}  // namespace

double StrtodC(const char* text, char** end) { return _strtod_l(text, end, CLocale()); }

long long StrtollC(const char* text, char** end, int base) { return _strtoi64_l(text, end, base, CLocale()); }

int FormatDoubleC(char* buffer, size_t size, const char* format, double value)
{
    return _snprintf_l(buffer, size, format, CLocale(), value);
}
