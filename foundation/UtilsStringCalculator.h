// Evaluation of small arithmetic expressions written in attribute values and typed text.
#pragma once

namespace UtilsString {

// Evaluates lines of "+ - * /", parentheses, unary minus and the functions s( c( t( l( (sine,
// cosine, tangent, natural logarithm); blanks are not allowed between tokens. A negative
// length reads up to the terminator. A null or empty text leaves result alone and returns
// false; otherwise result gets the value of the last completed line (0 when none was) and the
// call returns whether a line was completed. Errors are written to standard error. Reentrant.
bool CalculatorValue(double& result, const char* text, int length);

}  // namespace UtilsString
