// How cell content hands out its value: the requested kind and the record that carries it.
#pragma once

#include "foundation/TnString.h"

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

}  // namespace TNC
