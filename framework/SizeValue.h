// A layout size: a mode and a value.
#pragma once

#include "function/XMLItem.h"

namespace TNC {

struct SizeValue {
    SizeMode mode = SizeMode_Percent;
    int value = 0;

    SizeValue() = default;
    SizeValue(SizeMode sizeMode, int sizeValue) : mode(sizeMode), value(sizeValue) {}
    SizeValue(int sizeMode, int sizeValue) : mode(static_cast<SizeMode>(sizeMode)), value(sizeValue) {}

    // value × x in percent mode (no division by 100 here: callers scale), else the value.
    int GetValue(int x) const { return mode == SizeMode_Percent ? value * x : value; }
};

}  // namespace TNC
