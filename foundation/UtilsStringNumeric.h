// Numbers written as text: the number grammar of attribute values and value lists.
#pragma once

#include "win32/WinTypes.h"

#include <vector>

struct NumericalValue {
    double value;
    int mode;  // 0 a plain number, 1 a percentage
};

// A list of numbers read from one attribute value, such as "10,20%,30".
class NumericalValueList {
public:
    // fraction: a percentage is stored as a fraction (50% as 0.5) rather than as written (50).
    explicit NumericalValueList(int fraction = 1);
    // Uses the caller's array of capacity entries, which it neither owns nor clears.
    NumericalValueList(NumericalValue* array, int capacity, int fraction);
    // A copy of a list over a caller's array shares that array.
    NumericalValueList(const NumericalValueList& other);
    NumericalValueList& operator=(const NumericalValueList& other);

    // Reads numbers until the terminator or capacity; a run of separators adds 0 entries
    // ("1,,,2" reads 1, 0, 2).
    void ParseTextA(const char* text, const char* separators);
    void ParseTextW(const char16_t* text, const char16_t* separators);
    void ParseText(const char* text, const char* separators) { ParseTextA(text, separators); }

    // 0 outside 0..count-1.
    double operator[](int index) const;
    unsigned ValueMode(int index) const;
    void Multiplication(double factor);
    // The first four entries (left, top, right, bottom), truncated, whatever count is.
    RECT ToRect() const;

    int count = 0;
    int capacity = 8;
    NumericalValue entries[8] = {};
    NumericalValue* values = entries;
    int fraction = 1;
};

namespace UtilsString {

// Reads one number, "#RRGGBB" colour or 0b/0x/0o radix number at text; end marks the end of
// the text (null: the terminator). On failure endPos still moves forward, so a loop advances.
bool ParserNumericalValueA(const char* text, const char* end, const char** endPos, double& value, int& mode);
bool ParserNumericalValueW(const char16_t* text, const char16_t* end, const char16_t** endPos, double& value, int& mode);
inline bool ParserNumericalValue(const char* text, const char* end, const char** endPos, double& value, int& mode)
{
    return ParserNumericalValueA(text, end, endPos, value, mode);
}

// evaluate: text holding an operator or parenthesis is computed by CalculatorValue first.
double ParserToDoubleA(const char* text, bool evaluate);
double ParserToDoubleW(const char16_t* text, bool evaluate);
inline double ParserToDouble(const char* text, bool evaluate) { return ParserToDoubleA(text, evaluate); }

// Digits of base 2, 8, 10 or 16 (0 or below: 10) after blanks and an optional "-".
int ParserToIntA(const char* text, int base);
int ParserToIntW(const char16_t* text, int base);
inline int ParserToInt(const char* text, int base) { return ParserToIntA(text, base); }

// Reads count numbers separated by blanks or commas; true only when all count were read.
bool ParseCsvDoubles(const char* text, double* values, int count, const char** endPos);
void SkipSpaceOrChar(const char*& cursor, char ch);
// Appends every number of text to out; a character that starts no number appends 0.
bool ToNumsA(std::vector<double>& out, const char* text);

// A negative length tests the whole text.
int IsIntegerA(const char* text, int length);
int IsIntegerW(const char16_t* text, int length);
inline int IsInteger(const char* text, int length) { return IsIntegerA(text, length); }
// Accepts every prefix of a decimal number too ("-", "1.", "1e+"), as typed text goes through it.
int IsDecimalFormateA(const char* text, int length);
int IsDecimalFormateW(const char16_t* text, int length);
inline int IsDecimalFormate(const char* text, int length) { return IsDecimalFormateA(text, length); }

}  // namespace UtilsString
