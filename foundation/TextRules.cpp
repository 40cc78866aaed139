#include "foundation/TextRules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/UtilsString.h"

namespace {

// atoi, held to the int range: a longer number saturates instead of wrapping.
int DecimalToInt(const char* text)
{
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

int TextToInt(const char* text, bool evaluate)
{
    if (!text || !*text)
        return 0;
    if (!evaluate)
        return DecimalToInt(text);
    const char* p = text;
    if (*p == '+' || *p == '-')
        ++p;
    if (!*p)
        return 0;
    double value = 0;
    if (strpbrk(p, "+-*/()") && UtilsString::CalculatorValue(value, text, -1)) {
        // Results beyond int saturate: converting them would be undefined.
        if (std::isnan(value))
            return 0;
        return static_cast<int>(std::clamp(value, double(INT_MIN), double(INT_MAX)));
    }
    return DecimalToInt(text);
}

int TextToInt(const char16_t* text, bool evaluate)
{
    char narrow[65] = {};
    for (int i = 0; text && i < 64 && text[i]; ++i)
        narrow[i] = static_cast<char>(text[i] & 0xFF);
    return TextToInt(narrow, evaluate);
}
