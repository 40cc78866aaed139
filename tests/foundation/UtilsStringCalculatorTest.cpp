/*
 * Checks UtilsString::CalculatorValue against a table of expressions, empty input, a length limit
 * and very deep nesting. CalculatorValue evaluates arithmetic text and reports whether it produced
 * a value. Evaluate captures stderr around each call so that parser messages can be compared
 * exactly. It seeds the result with 99, so each expected value, including 0 after a failure, shows
 * what the call wrote.
 */
#include "foundation/UtilsStringCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using UtilsString::CalculatorValue;

namespace {

struct Outcome {
    bool ok;
    double result;
    std::string errors;
};

Outcome Evaluate(const std::string& text, int length = -1)
{
    Outcome o{false, 99.0, ""};
    testing::internal::CaptureStderr();
    o.ok = CalculatorValue(o.result, text.c_str(), length);
    o.errors = testing::internal::GetCapturedStderr();
    return o;
}

// The exact stderr text printed when a line fails to parse.
const char* const kSyntaxError = "Error: syntax error\n";

}  // namespace

// Expected values follow the grammar's precedences and its default reductions: a line ends at
// the first token that cannot continue it, and blanks are tokens the grammar does not know.
TEST(UtilsStringCalculator, EvaluatesTheTableOfExpressions)
{
    struct Case {
        const char* text;
        bool ok;
        double result;
        const char* errors;
    };
    // With several lines, the value is that of the last line parsed. A bad token after a complete
    // value keeps that value and still prints the error, as "3)" shows.
    const Case cases[] = {
        {"2-3-4", true, -5, ""},
        {"8/2/2", true, 2, ""},
        {"2+3*4", true, 14, ""},
        {"(1+2)*3", true, 9, ""},
        {"-2*3", true, -6, ""},
        {"2*-3", true, -6, ""},
        {"--2", true, 2, ""},
        {"-(2+3)", true, -5, ""},
        {"1++2", false, 0, kSyntaxError},
        {"(1+2", false, 0, kSyntaxError},
        {"1+2+", false, 0, kSyntaxError},
        {"+2", false, 0, kSyntaxError},
        {"3)", true, 3, kSyntaxError},
        {"1 + 2", true, 1, kSyntaxError},
        {" 1+2", false, 0, kSyntaxError},
        {"1+2\n3*4", true, 12, ""},
        {"1+2\n\n3*4", true, 12, ""},
        {"1+2 \n3*4", true, 12, ""},
        {"\n1+2", false, 0, kSyntaxError},
        {"1\n2", true, 2, ""},
        {"2(3)", true, 3, ""},
        {".5", false, 0, ""},
        {"2e3", true, 2000, ""},
        {"2e3+1", true, 2000, ""},
        {"1.5.3", true, 1.5, ""},
        {"7.", true, 7, ""},
        {"c(0)", true, 1, ""},
        {"s(0)", true, 0, ""},
        {"l(1)", true, 0, ""},
        {"t(0)", true, 0, ""},
        {"5s(0)", true, 0, ""},
        {"sin(0)", false, 0, kSyntaxError},
        {"4%2", true, 4, ""},
        {"1/0", true, std::numeric_limits<double>::infinity(), ""},
        {"l(0)", true, -std::numeric_limits<double>::infinity(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Outcome o = Evaluate(c.text);
        EXPECT_EQ(o.ok, c.ok);
        EXPECT_DOUBLE_EQ(o.result, c.result);
        EXPECT_EQ(o.errors, c.errors);
    }
}

TEST(UtilsStringCalculator, NothingToReadLeavesTheResultAlone)
{
    double result = 42;
    EXPECT_FALSE(CalculatorValue(result, nullptr, -1));
    EXPECT_FALSE(CalculatorValue(result, "", -1));
    // A length of 0 means there is nothing to read, while -1 reads up to the terminator.
    EXPECT_FALSE(CalculatorValue(result, "1+2", 0));
    EXPECT_EQ(result, 42);
}

TEST(UtilsStringCalculator, LengthEndsTheInput)
{
    // Length 3 cuts "1+23" down to "1+2".
    EXPECT_EQ(Evaluate("1+23", 3).result, 3);
    // A number is read only up to the length, even where strtod would go on.
    EXPECT_EQ(Evaluate("2e3", 1).result, 2);
    EXPECT_EQ(Evaluate("12345", 2).result, 12);
}

TEST(UtilsStringCalculator, DeepNestingRunsOutOfStack)
{
    const std::string deep = std::string(10001, '(') + "1" + std::string(10001, ')');
    Outcome o = Evaluate(deep);
    // On stack overflow the call fails, sets the result to 0 and prints the exhaustion message. A
    // line completed before the deep one keeps its value, as afterLine shows.
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.errors, "Error: memory exhausted\n");

    Outcome afterLine = Evaluate("5\n" + deep);
    EXPECT_TRUE(afterLine.ok);
    EXPECT_EQ(afterLine.result, 5);
    EXPECT_EQ(afterLine.errors, "Error: memory exhausted\n");

    // Deep but within the limit: the stacks grow from their first 200 entries.
    const std::string fits = std::string(4000, '(') + "7" + std::string(4000, ')');
    EXPECT_EQ(Evaluate(fits).result, 7);
}
