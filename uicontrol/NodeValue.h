// How cell content hands out its value: the requested kind and the record that carries it.
#pragma once

#include "foundation/TnString.h"

#include <climits>
#include <cstdint>

namespace TNC {

enum DataType {
    DataType_Int = 0,
    DataType_Number = 1,
    DataType_Text = 2,
};

// A kind fills only the field of the requested type and leaves the others as the caller set them.
struct ValuePack {
    int64_t integer = 0;
    double number = 0.0;
    TnStringA text;
};

// Truncated toward zero and held inside int (NaN gives 0): values from layout files, editors
// and callers may be any number.
inline int TruncateToInt(double value)
{
    if (!(value > INT_MIN))
        return value < 0 ? INT_MIN : 0;
    return value >= INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace TNC
