/*
 * Tests the formula compiler and evaluator through its C interface: math_expr_compile turns text,
 * plus an optional table of caller names, into a tree; math_expr_eval computes it; and
 * math_expr_free releases it. The cases cover operator precedence, NaN for out-of-range arguments,
 * error positions, variables read at each evaluation, constant folding of pure calls, caller
 * functions and closures, and a depth cap. Every compiled tree is freed after use, and the tests
 * show that a null tree evaluates to NaN and can be freed.
 */
#include "function/FormulaEvaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

const double kPi = 3.141592653589793;
const double kInfinity = std::numeric_limits<double>::infinity();

// Compiles against the built-ins only, evaluates and frees.
double Evaluate(const char* formula, int* error = nullptr)
{
    // Seeded with a nonzero value, so a compile that returns a tree without writing the status
    // fails the check below, which ties a null tree to a nonzero status and a live tree to zero.
    int status = 12345;
    math_expr* expr = math_expr_compile(formula, nullptr, 0, &status);
    if (error)
        *error = status;
    EXPECT_EQ(expr != nullptr, status == 0) << formula;
    // Evaluated even when compilation failed; a null tree gives NaN here and freeing it does
    // nothing, as checked further down.
    const double value = math_expr_eval(expr);
    math_expr_free(expr);
    return value;
}

}  // namespace

TEST(FormulaEvaluator, EvaluatesOperatorsWithTheirPrecedence)
{
    // Expected values worked out by hand from the grammar: "^" is left-associative and the
    // signs bind tighter than "^".
    struct Case {
        const char* formula;
        double expected;
    } cases[] = {
        {"1+2*3", 7},       {"(1+2)*3", 9},      {"2^3^2", 64},     {"-2^2", 4},
        {"--3", 3},         {"2*-3", -6},        {"1,2", 2},        {"7%4", 3},
        {"10-4-3", 3},      {"12/3/2", 2},       {"+-+5", -5},      {" 1 +\t2\r\n", 3},
        {"1e-3*1000", 1},   {".5+.5", 1},        {"0x10", 16},      {"log 100", 2},
        {"log10 1000", 3},  {"ln e", 1},         {"sqrt 4^2", 4},   {"sqrt(16)", 4},
        {"sin 0", 0},       {"pi()", kPi},       {"atan2(1,1)*4", kPi},
        {"pow(2, 10)", 1024}, {"abs -3", 3},     {"floor 2.7 + ceil 2.2", 5},
        {"fac 5", 120},     {"fac 5.9", 120},    {"fac 0", 1},      {"fac 12", 479001600},
        {"fac 13", kInfinity}, {"ncr(5,2)", 10}, {"ncr(5,5)", 1},   {"npr(5,2)", 20},
        {"ncr(40,20)", kInfinity /* past 32 bits */}, {"1/0", kInfinity},
        {"1e400", kInfinity}, {"1e-400", 0},
    };
    // For instance, "2^3^2" reads as (2^3)^2 = 8^2 = 64, "-2^2" as (-2)^2 = 4, "1,2" yields its
    // right operand 2, and "fac 5.9" gives 120, the same as "fac 5".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        // Seeded with -2 so a compile that never writes the status cannot pass as 0.
        int error = -2;
        const double value = Evaluate(c.formula, &error);
        EXPECT_EQ(error, 0);
        // Infinite expectations are compared exactly, because EXPECT_NEAR would take inf - inf,
        // which is NaN, and fail; finite ones allow 1e-12 for rounding in the maths calls.
        if (std::isinf(c.expected))
            EXPECT_EQ(value, c.expected);
        else
            EXPECT_NEAR(value, c.expected, 1e-12);
    }
}

TEST(FormulaEvaluator, OutOfRangeArgumentsGiveNaN)
{
    // Each formula compiles and yields NaN rather than a compile error: a negative factorial, r
    // above n in ncr, negative arguments and NaN arguments all pass through to the result.
    for (const char* formula : {"fac(-1)", "ncr(2,5)", "ncr(-1,0)", "npr(3,-1)", "0/0", "fac(0/0)", "ncr(0/0,1)",
                                "ncr(5,0/0)", "npr(0/0,0/0)"}) {
        SCOPED_TRACE(formula);
        EXPECT_TRUE(std::isnan(Evaluate(formula)));
    }
}

TEST(FormulaEvaluator, SyntaxErrorsReportWhereTheyWereFound)
{
    // The position counts the characters read when the error was found (at least 1).
    struct Case {
        const char* formula;
        int error;
    } cases[] = {
        {"", 1},        {"1+", 2},         {"1+*2", 3},      {"abc", 3},    {"1)", 2},
        {"(1", 2},      {"atan2(1)", 8},   {"atan2(1,2,3)", 10}, {"2 $ 3", 3}, {"sin", 3},
        {"pi(1)", 4},   {"atan2 1", 7},    {"3 4", 3},       {"(1,2", 4},
    };
    // For example, "1+*2" fails on the '*', the third character read, and the empty formula still
    // reports 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        int error = 0;
        EXPECT_EQ(math_expr_compile(c.formula, nullptr, 0, &error), nullptr);
        EXPECT_EQ(error, c.error);
    }
    // A null formula with no status pointer gives a null tree without writing a status.
    EXPECT_EQ(math_expr_compile(nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_TRUE(std::isnan(math_expr_eval(nullptr)));
    math_expr_free(nullptr);
}

TEST(FormulaEvaluator, BoundVariableIsReadAtEachEvaluation)
{
    double x = 0;
    // Two names point at the same storage; the tree keeps the address, so later writes to x change
    // each result.
    const math_expr_variable table[] = {{"x", &x, MATH_EXPR_VARIABLE, nullptr}, {"X", &x, MATH_EXPR_VARIABLE, nullptr}};
    int error = -2;
    math_expr* expr = math_expr_compile("x^2+1 + 0*X", table, 2, &error);
    ASSERT_NE(expr, nullptr);
    EXPECT_EQ(error, 0);
    // A tree that reads a variable is not folded to a constant, unlike the all-constant formulas
    // below.
    EXPECT_NE(expr->type, MATH_EXPR_CONSTANT);
    x = 3;
    // With x = 3: 3^2 + 1 + 0*3 = 10; with x = 4 the same tree gives 16 + 1 = 17.
    EXPECT_EQ(math_expr_eval(expr), 10);
    x = 4;
    EXPECT_EQ(math_expr_eval(expr), 17);
    math_expr_free(expr);

    // Names are whole and case-sensitive.
    EXPECT_EQ(math_expr_compile("xx", table, 2, &error), nullptr);
    // Error 2 is the length of the unknown name "xx", just as "abc" gave 3 above.
    EXPECT_EQ(error, 2);
}

TEST(FormulaEvaluator, PureCallsWithConstantArgumentsFoldToOneConstant)
{
    // A null table and a null status pointer are accepted; the folded node's value is read
    // directly from expr->value.
    math_expr* expr = math_expr_compile("pi", nullptr, 0, nullptr);
    ASSERT_NE(expr, nullptr);
    EXPECT_EQ(expr->type, MATH_EXPR_CONSTANT);
    EXPECT_EQ(expr->value, kPi);
    math_expr_free(expr);

    // sqrt(2)*sqrt 2 is 2 up to rounding, and cos 0 adds 1, so the whole formula folds at compile
    // time to about 3.
    expr = math_expr_compile("sqrt(2)*sqrt 2 + cos 0", nullptr, 0, nullptr);
    ASSERT_NE(expr, nullptr);
    EXPECT_EQ(expr->type, MATH_EXPR_CONSTANT);
    EXPECT_NEAR(expr->value, 3, 1e-12);
    math_expr_free(expr);
}

namespace {

// Counts calls so the test can tell whether count runs at every evaluation or only once.
int g_calls = 0;
double Counter() { return ++g_calls; }
// Closure form: the entry's context pointer comes first, then the two formula arguments.
double Scale(void* context, double a, double b) { return *static_cast<double*>(context) * (a + b); }
double Twice(double a) { return 2 * a; }

}  // namespace

TEST(FormulaEvaluator, CallerFunctionsAndClosuresAreCalled)
{
    double factor = 10;
    double pi = 3;
    // Each kind adds the argument count to a base kind, and MATH_EXPR_PURE marks calls that may be
    // folded when their arguments are constant.
    const math_expr_variable table[] = {
        {"count", reinterpret_cast<const void*>(Counter), MATH_EXPR_FUNCTION0, nullptr},
        {"scale", reinterpret_cast<const void*>(Scale), MATH_EXPR_CLOSURE0 + 2 + MATH_EXPR_PURE, &factor},
        {"twice", reinterpret_cast<const void*>(Twice), MATH_EXPR_FUNCTION0 + 1 + MATH_EXPR_PURE, nullptr},
        {"pi", &pi, MATH_EXPR_VARIABLE, nullptr},  // hides the built-in constant
        {"skip", &pi, MATH_EXPR_CONSTANT, nullptr},  // kinds 1-7 are passed over
    };
    const int count = sizeof(table) / sizeof(table[0]);

    // A function without the pure flag is called at every evaluation and keeps the tree live.
    g_calls = 0;
    math_expr* expr = math_expr_compile("count + 1", table, count, nullptr);
    ASSERT_NE(expr, nullptr);
    EXPECT_NE(expr->type, MATH_EXPR_CONSTANT);
    EXPECT_EQ(math_expr_eval(expr), 2);
    EXPECT_EQ(math_expr_eval(expr), 3);
    math_expr_free(expr);

    expr = math_expr_compile("scale(1, 2) + twice 4", table, count, nullptr);
    ASSERT_NE(expr, nullptr);
    EXPECT_EQ(expr->type, MATH_EXPR_CONSTANT);  // both are pure
    // scale(1, 2) is 10 * (1 + 2) = 30 and twice 4 is 8, so the folded constant is 38.
    EXPECT_EQ(math_expr_eval(expr), 38);
    math_expr_free(expr);

    pi = 5;
    expr = math_expr_compile("pi * 2 skip", table, count, nullptr);
    ASSERT_NE(expr, nullptr);
    // Only the low five bits of the type are compared. With pi now a variable set to 5, the
    // product stays a two-argument node and evaluates to 5 * 2 = 10.
    EXPECT_EQ(expr->type & 0x1F, MATH_EXPR_FUNCTION0 + 2);  // the variable keeps the product live
    EXPECT_EQ(math_expr_eval(expr), 10);
    math_expr_free(expr);
}

// Nesting, chains and sign runs past 1,000 levels fail where they pass it; up to it they work.
TEST(FormulaEvaluator, DepthIsCappedWithoutOverflowingTheStack)
{
    auto repeat = [](const std::string& text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += text;
        return out;
    };
    struct Case {
        std::string formula;
        bool compiles;
    } cases[] = {
        {repeat("(", 30000) + "x" + repeat(")", 30000), false},
        {"x" + repeat("+x", 100000), false},
        {repeat("sqrt ", 30000) + "x", false},
        {repeat("-(", 30000) + "x" + repeat(")", 30000), false},
        {repeat("atan2(x,", 30000) + "x" + repeat(")", 30000), false},
        {repeat("(", 999) + "x" + repeat(")", 999), true},
        {"x" + repeat("+x", 999), true},
    };
    // The failing formulas nest 30,000 or more levels, enough to exhaust the stack of a recursive
    // parser with no cap; the passing ones stay at 999.
    double x = 1;
    const math_expr_variable variables[] = {{"x", &x, MATH_EXPR_VARIABLE, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula.substr(0, 20));
        int error = 0;
        math_expr* tree = math_expr_compile(c.formula.c_str(), variables, 1, &error);
        EXPECT_EQ(tree != nullptr, c.compiles);
        if (c.compiles) {
            EXPECT_EQ(error, 0);
            // x is 1, so the nested formula gives 1 and the chain gives 1000, both positive.
            EXPECT_GT(math_expr_eval(tree), 0);
        } else {
            EXPECT_GT(error, 900);  // the position where the cap was passed
            EXPECT_LT(error, 30000);
        }
        // Also reached for failed compiles, where tree is null.
        math_expr_free(tree);
    }
}
