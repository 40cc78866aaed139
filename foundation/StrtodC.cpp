#include "foundation/StrtodC.h"

#include <clocale>
#include <cstdlib>

double StrtodC(const char* text, char** end)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, cLocale);
}
