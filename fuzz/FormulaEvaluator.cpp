// The formula evaluator: compile, evaluate and free any text.
#include "function/FormulaEvaluator.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>

namespace {

// Compiles the fuzzed text as a formula against a table of two variables, a counting closure, a
// pure three-argument function and a constant, then evaluates it twice and frees it. A compiled
// tree must leave error at 0; a refused text must leave a value from 1 to the text length plus
// one.
double Clamp(void* context, double value, double low)
{
    // The context is the address of calls, so each closure invocation adds one.
    ++*static_cast<int*>(context);
    return value < low ? low : value;
}

double Sum3(double a, double b, double c)
{
    return a + b + c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    double x = 1.5;
    double y = -2;
    int calls = 0;
    const math_expr_variable variables[] = {
        {"x", &x, MATH_EXPR_VARIABLE, nullptr},
        {"y", &y, MATH_EXPR_VARIABLE, nullptr},
        {"clamp", reinterpret_cast<const void*>(Clamp), MATH_EXPR_CLOSURE0 + 2, &calls},
        {"sum3", reinterpret_cast<const void*>(Sum3), MATH_EXPR_FUNCTION0 + 3 + MATH_EXPR_PURE, nullptr},
        {"pi2", nullptr, MATH_EXPR_CONSTANT, nullptr},
        {nullptr, nullptr, MATH_EXPR_VARIABLE, nullptr},
    };
    // A nonzero start means a successful compile must really write 0.
    int error = 12345;
    math_expr* tree = math_expr_compile(text.c_str(), variables, 6, &error);
    if (tree != nullptr) {
        FUZZ_CHECK(error == 0);
        math_expr_eval(tree);
        // x is registered by address, so the second evaluation sees 1e300, where squaring already
        // overflows to infinity.
        x = 1e300;
        math_expr_eval(tree);
        math_expr_free(tree);
    } else {
        FUZZ_CHECK(error >= 1 && static_cast<size_t>(error) <= text.size() + 1);
    }
    return 0;
}
