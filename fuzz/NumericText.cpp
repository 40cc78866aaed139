// Numbers written as text: attribute values, value lists, typed text.
#include "foundation/UtilsStringNumeric.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads every number of a text that is not terminated, only bounded by end, as a list does.
template <typename Char>
void ScanAll(const Char* text, const Char* end, bool (*parse)(const Char*, const Char*, const Char**, double&, int&))
{
    for (const Char* p = text; p < end;) {
        const Char* next = nullptr;
        double value = 0;
        int mode = 0;
        bool ok = parse(p, end, &next, value, mode);
        if (!ok && next == nullptr)
            break; // an empty rest reads nothing
        FUZZ_CHECK(next > p && next <= end);
        FUZZ_CHECK(mode == 0 || mode == 1);
        p = next;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The exact-size copy without a terminator lets AddressSanitizer see any read past the end.
    std::vector<char> bytes(data, data + size);
    const char* begin = bytes.data();
    ScanAll(begin, begin + size, UtilsString::ParserNumericalValueA);

    std::u16string wide;
    for (size_t i = 0; i + 1 < size; i += 2)
        wide.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    std::vector<char16_t> units(wide.begin(), wide.end());
    ScanAll(units.data(), units.data() + units.size(), UtilsString::ParserNumericalValueW);

    int length = static_cast<int>(size);
    UtilsString::IsIntegerA(begin, length);
    UtilsString::IsDecimalFormateA(begin, length);
    UtilsString::IsIntegerW(units.data(), static_cast<int>(units.size()));
    UtilsString::IsDecimalFormateW(units.data(), static_cast<int>(units.size()));

    // The terminated readers.
    std::string text(begin, size);
    const char* c = text.c_str();
    UtilsString::ParserToDoubleA(c, false);
    UtilsString::ParserToDoubleA(c, true);
    UtilsString::ParserToDoubleW(wide.c_str(), true);
    for (int base : {0, 2, 8, 10, 16, 7}) {
        UtilsString::ParserToIntA(c, base);
        UtilsString::ParserToIntW(wide.c_str(), base);
    }
    UtilsString::IsIntegerA(c, -1);
    UtilsString::IsDecimalFormateA(c, -1);

    double values[6];
    const char* stop = nullptr;
    UtilsString::ParseCsvDoubles(c, values, 6, &stop);
    FUZZ_CHECK(stop >= c && stop <= c + std::strlen(c));
    std::vector<double> numbers;
    UtilsString::ToNumsA(numbers, c);
    FUZZ_CHECK(numbers.size() <= std::strlen(c));

    NumericalValueList list;
    list.ParseTextA(c, ", ");
    FUZZ_CHECK(list.count >= 0 && list.count <= list.capacity);
    list.ToRect();
    NumericalValue small[3];
    NumericalValueList caller(small, 3, 0);
    caller.ParseTextW(wide.c_str(), u",;");
    FUZZ_CHECK(caller.count >= 0 && caller.count <= 3);
    caller.ToRect();
    return 0;
}
