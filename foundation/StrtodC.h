// strtod, strtoll and printf of doubles in the C locale: numbers in layout files, typed values and
// written documents read the same whatever locale the host process has set.
#pragma once

#include <cstddef>

double StrtodC(const char* text, char** end);
long long StrtollC(const char* text, char** end, int base);
// The most digits a number's width or precision may ask for when a layout file gives them (axis
// and slider labels): past it a label would be a huge text for nothing.
constexpr int kMaxFormatDigits = 64;
// snprintf of one double; returns the length of the full output.
int FormatDoubleC(char* buffer, size_t size, const char* format, double value);
