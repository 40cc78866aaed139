/* Grammar of the arithmetic calculator. Its LALR(1) tables with default reductions are part
   of the calculator's behaviour: a line without a line feed ends at the first token that cannot
   continue it, so "2(3)" is the two lines 2 and (3). */

%code top {
#include "foundation/CalculatorParser.h"

#include <cmath>
#include <cstdio>

using UtilsString::CalculatorState;
}

%define api.pure full
%define api.prefix {tnc_calc_}
%define api.value.type {double}
%param {CalculatorState* state}

%token NUM 258
%left '-' '+'
%left '*' '/'
%precedence NEG

/* After an expression, '-' may continue it or start the next line: it continues it. */
%expect 1

%%

input:
  %empty
| input line
;

line:
  exp '\n'  { state->result = $1; state->success = true; }
| exp       { state->result = $1; state->success = true; }
;

exp:
  NUM
| exp '+' exp        { $$ = $1 + $3; }
| exp '-' exp        { $$ = $1 - $3; }
| exp '*' exp        { $$ = $1 * $3; }
| exp '/' exp        { $$ = $1 / $3; }
| 's' '(' exp ')'    { $$ = std::sin($3); }
| 'c' '(' exp ')'    { $$ = std::cos($3); }
| 't' '(' exp ')'    { $$ = std::tan($3); }
| 'l' '(' exp ')'    { $$ = std::log($3); }
| '(' exp ')'        { $$ = $2; }
| '-' exp %prec NEG  { $$ = -$2; }
;

%%

void tnc_calc_error(CalculatorState*, const char* message)
{
    std::fprintf(stderr, "Error: %s\n", message);
}
