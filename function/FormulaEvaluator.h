// Arithmetic formulas in double precision: compiled once against a table of bound names into
// a constant-folded tree, then evaluated as often as needed.
#pragma once

// Kind codes of tree nodes and of variable table entries. The low five bits are the kind; for
// functions and closures the argument count is (code & 7).
enum {
    MATH_EXPR_VARIABLE = 0,   // address points at a caller's double
    MATH_EXPR_CONSTANT = 1,
    MATH_EXPR_FUNCTION0 = 8,  // + n: double f(double x n)
    MATH_EXPR_CLOSURE0 = 16,  // + n: double f(void* context, double x n)
    MATH_EXPR_PURE = 32,      // same arguments give the same result: calls may be folded
};

extern "C" {

// One tree node. Allocated with room for its argument pointers, followed for a closure by its
// context pointer.
struct math_expr {
    int type;
    union {
        double value;
        const double* bound;
        const void* function;
    };
    void* parameters[1];
};

// A name the formula may use. The table and the doubles it points at must outlive every tree
// compiled with it.
struct math_expr_variable {
    const char* name;
    const void* address;
    int type;
    void* context;
};

// Null on failure; error receives 0 on success, the count of characters read when a syntax
// error was found (at least 1), or -1 when no tree could be built (out of memory).
math_expr* math_expr_compile(const char* expression, const math_expr_variable* variables,
                             int variableCount, int* error);
// NaN for a null tree.
double math_expr_eval(const math_expr* expr);
// Closure contexts are the caller's and are not freed.
void math_expr_free(math_expr* expr);

}  // extern "C"
