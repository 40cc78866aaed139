// The calculator of attribute values and typed text.
#include "foundation/UtilsStringCalculator.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without a terminator: the given length must bound every read.
    std::vector<char> bytes(data, data + size);
    double result = 0;
    UtilsString::CalculatorValue(result, bytes.data(), static_cast<int>(size));
    std::string text(bytes.begin(), bytes.end());
    UtilsString::CalculatorValue(result, text.c_str(), -1);
    return 0;
}
