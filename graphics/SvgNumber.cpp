/*
 * Finds each SVG number's end by scanning and converts only that span; separator skipping is a
 * separate step.
 */
#include "graphics/SvgNumber.h"

#include "foundation/CharClass.h"
#include "foundation/StrtodC.h"

#include <string>

namespace TNC {

static const char* SkipDigits(const char* p)
{
    while (IsCharDigit(*p))
        ++p;
    return p;
}

const char* ReadSvgNumber(const char* text, double* value)
{
    const char* p = text;
    if (*p == '+' || *p == '-')
        ++p;
    const char* digits = p;
    p = SkipDigits(p);
    bool whole = p != digits;
    bool fraction = false;
    if (*p == '.') {
        const char* after = SkipDigits(p + 1);
        fraction = after != p + 1;
        p = after;
    }
    // A lone sign or '.' has no digits, so nothing is read and text returns unchanged.
    if (!whole && !fraction)
        return text;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        // An exponent letter lacking digits ("1e", "1e+") is left out, ending the number before
        // it.
        if (IsCharDigit(*e))
            p = SkipDigits(e);
    }
    // Converted from a copy: strtod would read on into forms this grammar does not have ("0x1").
    *value = StrtodC(std::string(text, p).c_str(), nullptr);
    return p;
}

const char* SkipSvgSeparators(const char* text)
{
    // Repeated commas pass as one separator.
    while (IsCharSpace(*text) || *text == ',')
        ++text;
    return text;
}

}  // namespace TNC
