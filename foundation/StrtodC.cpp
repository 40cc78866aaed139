#include "foundation/StrtodC.h"

#include "win32/WinLocale.h"

double StrtodC(const char* text, char** end)
{
    static const _locale_t cLocale = _create_locale(LC_ALL, "C");
    return _strtod_l(text, end, cLocale);
}
