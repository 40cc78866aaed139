// Numbers as SVG writes them, shared by path data and transform lists.
#pragma once

namespace TNC {

// Reads one number at text into *value and returns its end, or returns text itself when no
// number starts there. A number is an optional sign, digits with at most one decimal point (at
// least one digit) and an exponent only when digits follow its letter; so a sign or a second
// point starts the next number ("0-1.5.5" is 0, -1.5 and .5). Unlike strtod, "inf", "nan" and
// hexadecimal are not numbers.
const char* ReadSvgNumber(const char* text, double* value);

// Blanks and commas between numbers.
const char* SkipSvgSeparators(const char* text);

}  // namespace TNC
