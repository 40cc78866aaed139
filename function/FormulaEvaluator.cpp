/*
 * Compiles an infix formula into a tree of math_expr nodes and evaluates that tree. A scanner
 * turns the text into tokens, looking each name up in the caller's table first and then in a
 * sorted table of built-ins. A recursive-descent parser builds nodes level by level (comma list,
 * sum, product, power, sign, base), counting both nesting and tree height so that neither passes
 * kMaxDepth. After a complete parse, pure calls whose arguments are all constants are evaluated
 * once and replaced by constants. Evaluation recurses over the tree and calls each node's function
 * through a pointer cast to its arity, passing a closure's context first; freeing walks the tree
 * without recursion.
 */
#include "function/FormulaEvaluator.h"

#include "foundation/StrtodC.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// The kind is the low five bits of the type.
int KindOf(int type) { return type & 0x1F; }
bool IsFunction(int type) { return KindOf(type) >= MATH_EXPR_FUNCTION0 && KindOf(type) < MATH_EXPR_FUNCTION0 + 8; }
bool IsClosure(int type) { return KindOf(type) >= MATH_EXPR_CLOSURE0 && KindOf(type) < MATH_EXPR_CLOSURE0 + 8; }
bool IsPure(int type) { return (type & MATH_EXPR_PURE) != 0; }
// For the eight codes starting at FUNCTION0 or CLOSURE0, the low three bits give 0 to 7 arguments;
// constants and variables have none.
int ArityOf(int type) { return (IsFunction(type) || IsClosure(type)) ? (type & 7) : 0; }

template <typename F>
const void* Address(F* function) { return reinterpret_cast<const void*>(function); }

// [SECTION] Built-in functions

double Add(double a, double b) { return a + b; }
double Subtract(double a, double b) { return a - b; }
double Multiply(double a, double b) { return a * b; }
double Divide(double a, double b) { return a / b; }
double Modulo(double a, double b) { return std::fmod(a, b); }
double Pow(double a, double b) { return std::pow(a, b); }
double Negate(double a) { return -a; }
double Comma(double, double b) { return b; }
double ConstantPi() { return 3.141592653589793; }
double ConstantE() { return 2.718281828459045; }
double Abs(double a) { return std::fabs(a); }
double Ln(double a) { return std::log(a); }
double Log10(double a) { return std::log10(a); }

const double kUnsignedMax = 4294967295.0;  // the factorial and combinations count in 32 bits

double Factorial(double a)
{
    // NaN fails every comparison, so it lands here too.
    if (!(a >= 0.0))  // negative or NaN
        return kNaN;
    if (a > kUnsignedMax)
        return kInfinity;
    // The argument is truncated: fac(4.7) is fac(4), 24.
    const uint32_t n = static_cast<uint32_t>(a);
    uint32_t result = 1;
    for (uint32_t i = 1; i <= n; ++i) {
        // The guard is checked before each multiply: 12! is 479001600, but at i = 13 the bound
        // UINT32_MAX / result is 8, so fac(13) gives infinity.
        if (i > UINT32_MAX / result)
            return kInfinity;
        result *= i;
    }
    return static_cast<double>(result);
}

double Combinations(double n, double r)
{
    if (!(n >= 0.0 && r >= 0.0 && n >= r))  // also NaN
        return kNaN;
    if (n > kUnsignedMax || r > kUnsignedMax)
        return kInfinity;
    const uint32_t un = static_cast<uint32_t>(n);
    uint32_t ur = static_cast<uint32_t>(r);
    // C(n, r) equals C(n, n - r), so the shorter loop is taken.
    if (ur > un / 2)
        ur = un - ur;
    uint32_t result = 1;
    for (uint32_t i = 1; i <= ur; ++i) {
        const uint32_t factor = un - ur + i;
        if (result > UINT32_MAX / factor)
            return kInfinity;
        // After step i, result is C(un - ur + i, i), so the division is exact; e.g. ncr(5,2) goes
        // 1*4/1 = 4, then 4*5/2 = 10.
        result = result * factor / i;
    }
    return static_cast<double>(result);
}

// E.g. npr(5,2) is 10 * 2 = 20.
double Permutations(double n, double r) { return Combinations(n, r) * Factorial(r); }

typedef double (*Function1)(double);
typedef double (*Function2)(double, double);

const int kPure0 = MATH_EXPR_FUNCTION0 + MATH_EXPR_PURE;
const int kPure1 = MATH_EXPR_FUNCTION0 + 1 + MATH_EXPR_PURE;
const int kPure2 = MATH_EXPR_FUNCTION0 + 2 + MATH_EXPR_PURE;

// Sorted by name: looked up by binary search.
const math_expr_variable kBuiltins[] = {
    {"abs", Address(Abs), kPure1, nullptr},
    {"acos", Address(static_cast<Function1>(std::acos)), kPure1, nullptr},
    {"asin", Address(static_cast<Function1>(std::asin)), kPure1, nullptr},
    {"atan", Address(static_cast<Function1>(std::atan)), kPure1, nullptr},
    {"atan2", Address(static_cast<Function2>(std::atan2)), kPure2, nullptr},
    {"ceil", Address(static_cast<Function1>(std::ceil)), kPure1, nullptr},
    {"cos", Address(static_cast<Function1>(std::cos)), kPure1, nullptr},
    {"cosh", Address(static_cast<Function1>(std::cosh)), kPure1, nullptr},
    {"e", Address(ConstantE), kPure0, nullptr},
    {"exp", Address(static_cast<Function1>(std::exp)), kPure1, nullptr},
    {"fac", Address(Factorial), kPure1, nullptr},
    {"floor", Address(static_cast<Function1>(std::floor)), kPure1, nullptr},
    {"ln", Address(Ln), kPure1, nullptr},
    // "log" is base 10 on purpose: stored formulas rely on it.
    {"log", Address(Log10), kPure1, nullptr},
    {"log10", Address(Log10), kPure1, nullptr},
    {"ncr", Address(Combinations), kPure2, nullptr},
    {"npr", Address(Permutations), kPure2, nullptr},
    {"pi", Address(ConstantPi), kPure0, nullptr},
    {"pow", Address(Pow), kPure2, nullptr},
    {"sin", Address(static_cast<Function1>(std::sin)), kPure1, nullptr},
    {"sinh", Address(static_cast<Function1>(std::sinh)), kPure1, nullptr},
    {"sqrt", Address(static_cast<Function1>(std::sqrt)), kPure1, nullptr},
    {"tan", Address(static_cast<Function1>(std::tan)), kPure1, nullptr},
    {"tanh", Address(static_cast<Function1>(std::tanh)), kPure1, nullptr},
};

bool NameEquals(const char* name, const char* text, size_t length)
{
    // Requires a full match; a name that merely starts with the text fails.
    return std::strncmp(name, text, length) == 0 && name[length] == '\0';
}

const math_expr_variable* FindBuiltin(const char* text, size_t length)
{
    // Binary search over names in strcmp order. E.g. for "log" against "log10", strncmp over 3
    // characters gives 0, but the entry goes on, so the search moves left and finds "log".
    int low = 0;
    int high = static_cast<int>(sizeof(kBuiltins) / sizeof(kBuiltins[0])) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        int order = std::strncmp(text, kBuiltins[middle].name, length);
        if (order == 0 && kBuiltins[middle].name[length] != '\0')
            order = -1;  // the text is a prefix of the entry's name
        if (order == 0)
            return &kBuiltins[middle];
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return nullptr;
}

const math_expr_variable* FindName(const math_expr_variable* table, int count, const char* text, size_t length)
{
    // The caller's table is searched first and linearly, so its names shadow the built-ins; a null
    // table or count 0 goes straight to the built-ins.
    for (int i = 0; table && i < count; ++i) {
        if (table[i].name && NameEquals(table[i].name, text, length))
            return &table[i];
    }
    return FindBuiltin(text, length);
}

// [SECTION] Nodes

math_expr* NewNode(int type, void* const* arguments)
{
    const int arity = ArityOf(type);
    const int slots = arity + (IsClosure(type) ? 1 : 0);
    // The size counts one slot as part of sizeof(math_expr) and adds a pointer for each further
    // slot; e.g. a closure of arity 2 has 3 slots and gets 2 more pointers.
    const size_t size = sizeof(math_expr) + sizeof(void*) * (slots > 1 ? slots - 1 : 0);
    // calloc zeroes the node, so the context slot and unused fields start null.
    math_expr* node = static_cast<math_expr*>(std::calloc(1, size));
    if (!node)
        return nullptr;
    node->type = type;
    // arguments is only read when arity is above 0, so it may be null for constants and variables.
    for (int i = 0; i < arity; ++i)
        node->parameters[i] = arguments[i];
    return node;
}

void FreeArguments(math_expr* node)
{
    // Slots are nulled so the node can be turned into a constant without keeping stale children.
    for (int i = 0; i < ArityOf(node->type); ++i) {
        math_expr_free(static_cast<math_expr*>(node->parameters[i]));
        node->parameters[i] = nullptr;
    }
}

math_expr* Argument(const math_expr* node, int index) { return static_cast<math_expr*>(node->parameters[index]); }

// Function addresses are stored as const void*; a cast to a function pointer cannot add the const.
template <typename F>
F As(const void* address)
{
    return reinterpret_cast<F>(const_cast<void*>(address));
}

double CallFunction(const void* address, const double* a, int arity)
{
    // The pointer type must match the arity the function was registered with; arity 7 takes the
    // default.
    switch (arity) {
    case 0: return As<double (*)()>(address)();
    case 1: return As<double (*)(double)>(address)(a[0]);
    case 2: return As<double (*)(double, double)>(address)(a[0], a[1]);
    case 3: return As<double (*)(double, double, double)>(address)(a[0], a[1], a[2]);
    case 4: return As<double (*)(double, double, double, double)>(address)(a[0], a[1], a[2], a[3]);
    case 5:
        return As<double (*)(double, double, double, double, double)>(address)(a[0], a[1], a[2], a[3], a[4]);
    case 6:
        return As<double (*)(double, double, double, double, double, double)>(address)(
            a[0], a[1], a[2], a[3], a[4], a[5]);
    default:
        return As<double (*)(double, double, double, double, double, double, double)>(address)(
            a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    }
}

double CallClosure(const void* address, void* c, const double* a, int arity)
{
    switch (arity) {
    case 0: return As<double (*)(void*)>(address)(c);
    case 1: return As<double (*)(void*, double)>(address)(c, a[0]);
    case 2: return As<double (*)(void*, double, double)>(address)(c, a[0], a[1]);
    case 3: return As<double (*)(void*, double, double, double)>(address)(c, a[0], a[1], a[2]);
    case 4:
        return As<double (*)(void*, double, double, double, double)>(address)(c, a[0], a[1], a[2], a[3]);
    case 5:
        return As<double (*)(void*, double, double, double, double, double)>(address)(c, a[0], a[1], a[2], a[3], a[4]);
    case 6:
        return As<double (*)(void*, double, double, double, double, double, double)>(address)(
            c, a[0], a[1], a[2], a[3], a[4], a[5]);
    default:
        return As<double (*)(void*, double, double, double, double, double, double, double)>(address)(
            c, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    }
}

// Bottom-up: a pure call whose arguments all fold to constants becomes a constant.
void Fold(math_expr* node)
{
    // Variables, constants and impure calls stop the descent: the arguments of an impure call are
    // not folded.
    if (KindOf(node->type) == MATH_EXPR_VARIABLE || KindOf(node->type) == MATH_EXPR_CONSTANT || !IsPure(node->type))
        return;
    bool constant = true;
    for (int i = 0; i < ArityOf(node->type); ++i) {
        Fold(Argument(node, i));
        // The type is compared in full, and the nodes Constant makes carry exactly
        // MATH_EXPR_CONSTANT.
        constant = constant && Argument(node, i)->type == MATH_EXPR_CONSTANT;
    }
    if (!constant)
        return;
    // The node is evaluated while its constant children still exist, and they are freed only
    // afterwards; e.g. "2*pi" folds pi() to 3.14159..., then the product to 6.28318....
    const double value = math_expr_eval(node);
    FreeArguments(node);
    node->type = MATH_EXPR_CONSTANT;
    node->value = value;
}

// [SECTION] Scanner

enum TokenType {
    TokenNull,  // nothing yet: blanks and passed-over names
    TokenError,
    TokenEnd,
    TokenSeparator,
    TokenOpen,
    TokenClose,
    TokenNumber,
    TokenVariable,  // a bound double or a function
    TokenInfix,
};

// Deeper formulas are a syntax error at the point they pass it: evaluating, folding and
// parsing recurse once per level, and a formula this deep is no formula a person wrote.
const int kMaxDepth = 1000;

struct Scanner {
    // start is kept for the error offset that math_expr_compile reports.
    const char* start;
    const char* next;
    TokenType type;
    char op;           // the operator character of a TokenInfix
    int nameType;      // the kind code of a TokenVariable: 0 for a bound double, else a function's
    // Only the member that matches the current token's type is meaningful.
    union {
        double value;
        const double* bound;
        const void* function;
    };
    void* context;
    const math_expr_variable* table;
    int count;
    int nesting;  // parser levels entered (parentheses, calls), at most kMaxDepth
    int height;   // the height of the node the last parse level returned
};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

void ScanName(Scanner& s)
{
    const char* begin = s.next;
    // A name begins with a letter, because NextToken comes here only for one, and then takes
    // letters, digits and underscores.
    while (IsAsciiLetter(*s.next) || IsAsciiDigit(*s.next) || *s.next == '_')
        ++s.next;
    const math_expr_variable* entry = FindName(s.table, s.count, begin, static_cast<size_t>(s.next - begin));
    // An unknown name makes the whole formula fail.
    if (!entry) {
        s.type = TokenError;
        return;
    }
    const int kind = KindOf(entry->type);
    if (kind == MATH_EXPR_VARIABLE) {
        s.type = TokenVariable;
        s.nameType = 0;
        s.bound = static_cast<const double*>(entry->address);
    } else if (IsFunction(entry->type) || IsClosure(entry->type)) {
        s.type = TokenVariable;
        s.nameType = entry->type;
        s.function = entry->address;
        s.context = entry->context;
    }
    // Other kinds are skipped as if the name were absent.
}

void NextToken(Scanner& s)
{
    // TokenNull keeps the loop going, past blanks and skipped names.
    s.type = TokenNull;
    do {
        const char c = *s.next;
        if (c == '\0') {
            s.type = TokenEnd;
            return;
        }
        // A digit or a leading point starts a number, which ends where the number parser stops.
        if (IsAsciiDigit(c) || c == '.') {
            char* end = nullptr;
            s.value = StrtodC(s.next, &end);
            if (end == s.next) {  // a point without digits
                ++s.next;
                s.type = TokenError;
            } else {
                s.next = end;
                s.type = TokenNumber;
            }
        } else if (IsAsciiLetter(c)) {
            ScanName(s);
        } else {
            // The character is consumed before it is classified, so an error offset points past
            // the bad character.
            ++s.next;
            switch (c) {
            case '+': case '-': case '*': case '/': case '^': case '%': s.type = TokenInfix; s.op = c; break;
            case '(': s.type = TokenOpen; break;
            case ')': s.type = TokenClose; break;
            case ',': s.type = TokenSeparator; break;
            // Whitespace leaves the type at TokenNull, so the next character is read.
            case ' ': case '\t': case '\n': case '\r': break;
            default: s.type = TokenError; break;
            }
        }
    } while (s.type == TokenNull);
}

// [SECTION] Parser
// Every level returns null only when memory ran out, having freed what it built; a syntax
// error leaves a NaN constant in place and the scanner on TokenError, so the levels above stop.

math_expr* List(Scanner& s);
math_expr* Expr(Scanner& s);
math_expr* Power(Scanner& s);

bool IsOperator(const Scanner& s, const char* set) { return s.type == TokenInfix && std::strchr(set, s.op); }

math_expr* Constant(double value)
{
    math_expr* node = NewNode(MATH_EXPR_CONSTANT, nullptr);
    if (node)
        node->value = value;
    return node;
}

math_expr* SyntaxError(Scanner& s)
{
    // The error token stops every level above, and the NaN constant counts as height 1.
    s.type = TokenError;
    s.height = 1;
    return Constant(kNaN);
}

math_expr* Call(int type, const void* function, void* context, void* const* arguments)
{
    math_expr* node = NewNode(type, arguments);
    // On failure the arguments are freed here, so callers hand them over in every case.
    if (!node) {
        for (int i = 0; i < ArityOf(type); ++i)
            math_expr_free(static_cast<math_expr*>(arguments[i]));
        return nullptr;
    }
    node->function = function;
    if (IsClosure(type))
        node->parameters[ArityOf(type)] = context;
    return node;
}

// Joins two operands, keeping the tree within kMaxDepth levels; height is the left operand's on
// entry and the new node's on return (s.height holds the right operand's).
math_expr* Binary(Scanner& s, int& height, const void* function, math_expr* left, math_expr* right)
{
    // Height is counted only for a good right operand; e.g. left 3 and right 5 give 6.
    if (right && s.type != TokenError) {
        height = 1 + (height > s.height ? height : s.height);
        if (height > kMaxDepth) {
            math_expr_free(left);
            math_expr_free(right);
            return SyntaxError(s);
        }
    }
    if (!right) {
        math_expr_free(left);
        return nullptr;
    }
    void* arguments[2] = {left, right};
    return Call(kPure2, function, nullptr, arguments);
}

math_expr* FunctionCall(Scanner& s)
{
    const int type = s.nameType;
    const void* function = s.function;
    void* context = s.context;
    const int arity = ArityOf(type);
    void* arguments[7] = {};
    NextToken(s);
    // Parentheses are optional here: both "pi" and "pi()" call it.
    if (arity == 0) {
        if (s.type == TokenOpen) {
            NextToken(s);
            if (s.type != TokenClose)
                return SyntaxError(s);
            NextToken(s);
        }
        return Call(type, function, context, arguments);
    }
    if (arity == 1) {
        // One argument is a Power, so "sin x" works, and "sin x^2" is (sin x)^2 because Factor
        // applies the ^ afterwards.
        arguments[0] = Power(s);
        if (!arguments[0])
            return nullptr;
        return Call(type, function, context, arguments);
    }
    // Two or more arguments need parentheses.
    if (s.type != TokenOpen)
        return SyntaxError(s);
    int read = 0;
    int height = 0;
    bool failed = false;
    while (read < arity) {
        NextToken(s);
        // Expr rather than List, so commas separate arguments instead of forming the comma
        // operator.
        math_expr* argument = Expr(s);
        if (!argument) {
            failed = true;
            break;
        }
        arguments[read++] = argument;
        height = height > s.height ? height : s.height;
        if (s.type != TokenSeparator)
            break;
    }
    // E.g. atan2(1) stops at ')' with read 1 of 2, and atan2(1,2,3) ends on a separator rather
    // than ')'; both are syntax errors.
    if (failed || s.type != TokenClose || read != arity || height >= kMaxDepth) {
        for (int i = 0; i < read; ++i)
            math_expr_free(static_cast<math_expr*>(arguments[i]));
        return failed ? nullptr : SyntaxError(s);
    }
    NextToken(s);
    s.height = height + 1;
    return Call(type, function, context, arguments);
}

math_expr* BaseLevel(Scanner& s)
{
    switch (s.type) {
    case TokenNumber: {
        s.height = 1;
        math_expr* node = Constant(s.value);
        NextToken(s);
        return node;
    }
    case TokenVariable:
        // The node keeps the pointer, so each evaluation reads the variable's current value.
        if (s.nameType == 0) {
            s.height = 1;
            math_expr* node = NewNode(MATH_EXPR_VARIABLE, nullptr);
            if (node)
                node->bound = s.bound;
            NextToken(s);
            return node;
        }
        return FunctionCall(s);
    case TokenOpen: {
        NextToken(s);
        // Parentheses hold a List, so "(a, b)" evaluates to b.
        math_expr* node = List(s);
        if (node && s.type != TokenClose) {
            math_expr_free(node);
            return SyntaxError(s);
        }
        if (node)
            NextToken(s);
        return node;
    }
    default:
        return SyntaxError(s);
    }
}

// Every level of parentheses and calls passes here once: the parser's recursion stops at the cap.
math_expr* Base(Scanner& s)
{
    if (s.nesting >= kMaxDepth)
        return SyntaxError(s);
    ++s.nesting;
    math_expr* node = BaseLevel(s);
    --s.nesting;
    return node;
}

math_expr* Power(Scanner& s)
{
    bool negative = false;
    // Any run of signs folds to one: "-+-x" is x. The sign binds tighter than ^, so "-2^2" is
    // (-2)^2, 4.
    while (IsOperator(s, "+-")) {
        if (s.op == '-')
            negative = !negative;
        NextToken(s);
    }
    math_expr* base = Base(s);
    if (!negative || !base)
        return base;
    // The negation adds one level to the height.
    if (++s.height > kMaxDepth) {
        math_expr_free(base);
        return SyntaxError(s);
    }
    void* arguments[1] = {base};
    return Call(kPure1, Address(Negate), nullptr, arguments);
}

math_expr* Factor(Scanner& s)
{
    math_expr* node = Power(s);
    int height = s.height;
    // Left-associative: "2^3^2" is (2^3)^2, 64.
    while (node && IsOperator(s, "^")) {
        NextToken(s);
        node = Binary(s, height, Address(Pow), node, Power(s));
    }
    s.height = height;
    return node;
}

math_expr* Term(Scanner& s)
{
    math_expr* node = Factor(s);
    int height = s.height;
    while (node && IsOperator(s, "*/%")) {
        // % is fmod.
        const void* function = s.op == '*' ? Address(Multiply) : s.op == '/' ? Address(Divide) : Address(Modulo);
        NextToken(s);
        node = Binary(s, height, function, node, Factor(s));
    }
    s.height = height;
    return node;
}

math_expr* Expr(Scanner& s)
{
    math_expr* node = Term(s);
    int height = s.height;
    while (node && IsOperator(s, "+-")) {
        const void* function = s.op == '+' ? Address(Add) : Address(Subtract);
        NextToken(s);
        node = Binary(s, height, function, node, Term(s));
    }
    s.height = height;
    return node;
}

math_expr* List(Scanner& s)
{
    math_expr* node = Expr(s);
    int height = s.height;
    while (node && s.type == TokenSeparator) {
        NextToken(s);
        node = Binary(s, height, Address(Comma), node, Expr(s));
    }
    s.height = height;
    return node;
}

}  // namespace

extern "C" {

math_expr* math_expr_compile(const char* expression, const math_expr_variable* variables, int variableCount,
                             int* error)
{
    // The error stays -1 when there is no expression or memory runs out.
    if (error)
        *error = -1;
    if (!expression)
        return nullptr;
    Scanner s{};
    s.start = s.next = expression;
    s.table = variables;
    s.count = variableCount;
    NextToken(s);
    math_expr* root = List(s);
    if (!root)
        return nullptr;
    // The offset is where scanning stopped, at least 1; e.g. "1+)" ends with the scanner just past
    // ')', giving 3.
    if (s.type != TokenEnd) {
        math_expr_free(root);
        if (error) {
            const int read = static_cast<int>(s.next - s.start);
            *error = read > 0 ? read : 1;
        }
        return nullptr;
    }
    // Folding runs only on a complete, error-free tree.
    Fold(root);
    if (error)
        *error = 0;
    return root;
}

double math_expr_eval(const math_expr* expr)
{
    if (!expr)
        return kNaN;
    const int kind = KindOf(expr->type);
    if (kind == MATH_EXPR_CONSTANT)
        return expr->value;
    if (kind == MATH_EXPR_VARIABLE)
        return *expr->bound;
    if (!IsFunction(expr->type) && !IsClosure(expr->type))
        return kNaN;
    const int arity = ArityOf(expr->type);
    // Seven slots cover the largest arity.
    double values[7];
    for (int i = 0; i < arity; ++i)
        values[i] = math_expr_eval(Argument(expr, i));
    // A closure's context sits in the slot after its arguments.
    if (IsClosure(expr->type))
        return CallClosure(expr->function, expr->parameters[arity], values, arity);
    return CallFunction(expr->function, values, arity);
}

void math_expr_free(math_expr* expr)
{
    // Without recursion and without memory: the nodes waiting to be freed are chained through
    // their value field, which nothing reads any more.
    math_expr* pending = expr;
    // The root's link is nulled so the chain ends with it.
    if (pending)
        pending->function = nullptr;
    while (pending) {
        math_expr* node = pending;
        // The link is read before the children are pushed on top of it.
        pending = static_cast<math_expr*>(const_cast<void*>(node->function));
        for (int i = 0; i < ArityOf(node->type); ++i) {
            math_expr* child = Argument(node, i);
            // Null slots are passed over.
            if (!child)
                continue;
            child->function = pending;
            pending = child;
        }
        std::free(node);
    }
}

}  // extern "C"
