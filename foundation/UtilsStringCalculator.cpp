#include "foundation/UtilsStringCalculator.h"

#include "foundation/CalculatorParser.h"
#include "foundation/StrtodC.h"

#include <cstring>
#include <new>
#include <string>

using UtilsString::CalculatorState;

namespace {

inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

// One token per call. A run of blanks and line feeds is one token coded as its last
// character, so only a run ending in a line feed means something to the grammar.
int tnc_calc_lex(double* value, CalculatorState* state)
{
    auto at = [state](size_t i) -> unsigned char { return i < state->end ? state->text[i] : 0; };
    unsigned char c = at(state->pos);
    if (c == ' ' || c == '\t' || c == '\n') {
        unsigned char last = c;
        for (; c == ' ' || c == '\t' || c == '\n'; c = at(++state->pos))
            last = c;
        return last;
    }
    if (c != 0 && std::strchr("()*+-/sctl", c) != nullptr) {
        ++state->pos;
        return c;
    }
    if (IsDigit(c)) {
        // The value takes whatever strtod reads ("2e3" is 2000), the token only digits and a point.
        *value = StrtodC(state->text + state->pos, nullptr);
        while (IsDigit(at(state->pos)))
            ++state->pos;
        if (at(state->pos) == '.') {
            ++state->pos;
            while (IsDigit(at(state->pos)))
                ++state->pos;
        }
        return UtilsString::kCalculatorNumber;
    }
    ++state->pos;  // anything else ends the input
    return 0;
}

namespace UtilsString {

bool CalculatorValue(double& result, const char* text, int length)
{
    if (text == nullptr || *text == 0 || length == 0)
        return false;
    try {
        // The number conversion reads past a token; a copy keeps it inside the caller's length.
        std::string copy = length < 0 ? std::string(text) : std::string(text, static_cast<size_t>(length));
        CalculatorState state{copy.c_str(), copy.size(), 0, false, 0.0};
        tnc_calc_parse(&state);
        result = state.result;
        return state.success;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace UtilsString
