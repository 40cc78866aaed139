// Colour texts: "#RRGGBB", "rgb(...)", "hsv(...)", colour styles.
#include "fuzz/FuzzCheck.h"
#include "graphics/UtilsColor.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Bounded by end and without a terminator: the reader must stay inside.
    std::vector<char> bytes(data, data + size);
    const char* begin = bytes.data();
    const char* end = begin + size;
    uint32_t packed = 0;
    const char* stop = UtilsColor::ParseColor(begin, end, &packed);
    FUZZ_CHECK(stop == nullptr || (stop >= begin && stop <= end));

    std::string text(bytes.begin(), bytes.end());
    UtilsColor::ParseStringToColor(text.c_str(), &packed);
    COLORSTYLE style;
    UtilsColor::ParseColorStyle(text.c_str(), &style);
    float h = 0, s = 0, v = 0, a = 0;
    UtilsColor::ParseHSVColor(text.c_str(), &h, &s, &v, &a);
    return 0;
}
