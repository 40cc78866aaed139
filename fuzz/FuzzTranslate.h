// The value callback of the document fuzz targets.
#pragma once

#include "foundation/TnString.h"

// The translator's way: texts that start with "tr:" are taken over.
template <typename C>
int FuzzTranslate(TnStringBasic<C>& out, const C* text)
{
    if (text[0] != C('t') || text[1] != C('r') || text[2] != C(':'))
        return 0;
    out = text + 3;
    return 1;
}
