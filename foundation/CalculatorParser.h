// Glue between the generated calculator parser (Calculator.y) and its hand-written scanner.
#pragma once

#include <cstddef>

namespace UtilsString {

// One evaluation's state: each call owns one, so evaluations may run on several threads.
struct CalculatorState {
    const char* text;  // terminated at end
    size_t end;
    size_t pos;
    bool success;
    double result;
};

// The token code of a number, pinned in the grammar.
const int kCalculatorNumber = 258;

}  // namespace UtilsString

int tnc_calc_parse(UtilsString::CalculatorState* state);
int tnc_calc_lex(double* value, UtilsString::CalculatorState* state);
void tnc_calc_error(UtilsString::CalculatorState* state, const char* message);
