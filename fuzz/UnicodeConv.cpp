// Transcoding between UTF-8, UTF-16 and UTF-32.
#include "foundation/UnicodeConv.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Measuring, converting into plenty of room and converting into a short room must agree.
template <typename From, typename To>
std::vector<To> Convert(int (*convert)(const From*, int, To*, int), const std::vector<From>& src, int room)
{
    int count = static_cast<int>(src.size());
    int measured = convert(src.data(), count, nullptr, 0);
    std::vector<To> all(static_cast<size_t>(measured > 0 ? measured : 0) + 1);
    int written = convert(src.data(), count, all.data(), static_cast<int>(all.size()));
    FUZZ_CHECK(written == measured || (count == 0 && written == -1));
    // One spare unit, so that a room of 0 is still a real buffer and not a request to measure.
    std::vector<To> part(static_cast<size_t>(room) + 1);
    int partial = convert(src.data(), count, part.data(), room);
    FUZZ_CHECK(partial <= room);
    FUZZ_CHECK(partial <= measured || partial == -1);
    if (partial > 0)
        FUZZ_CHECK(std::memcmp(part.data(), all.data(), sizeof(To) * static_cast<size_t>(partial)) == 0);
    all.resize(static_cast<size_t>(written > 0 ? written : 0));
    return all;
}

// The source's valid prefix survives a round trip unchanged.
template <typename Unit>
void CheckRoundTrip(const std::vector<Unit>& src, const std::vector<char>& utf8,
                    int (*back)(const char*, int, Unit*, int))
{
    std::vector<Unit> again(src.size() + 1);
    int n = back(utf8.data(), static_cast<int>(utf8.size()), again.data(), static_cast<int>(again.size()));
    if (utf8.empty())
        return;
    FUZZ_CHECK(n >= 0 && static_cast<size_t>(n) <= src.size());
    FUZZ_CHECK(std::memcmp(again.data(), src.data(), sizeof(Unit) * static_cast<size_t>(n)) == 0);
}

template <typename Unit> std::vector<Unit> Units(const uint8_t* data, size_t size)
{
    std::vector<Unit> units(size / sizeof(Unit));
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * sizeof(Unit));
    return units;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    int room = data[0] % 16;
    ++data;
    --size;

    std::vector<char> bytes(data, data + size);
    std::vector<char16_t> utf16 = Convert(conv_utf8_to_utf16, bytes, room);
    std::vector<int> utf32 = Convert(conv_utf8_to_unicode, bytes, room);
    FUZZ_CHECK(utf16.size() >= utf32.size());
    // Whatever UTF-8 was read back out of UTF-16 is a prefix of the original.
    std::vector<char> back = Convert(conv_utf16_to_utf8, utf16, room);
    FUZZ_CHECK(back.size() <= bytes.size());
    FUZZ_CHECK(back.empty() || std::memcmp(back.data(), bytes.data(), back.size()) == 0);

    std::vector<char16_t> wide = Units<char16_t>(data, size);
    CheckRoundTrip(wide, Convert(conv_utf16_to_utf8, wide, room), conv_utf8_to_utf16);
    std::vector<int> points = Units<int>(data, size);
    CheckRoundTrip(points, Convert(conv_unicode_to_utf8, points, room), conv_utf8_to_unicode);

    // Every pair of coders over the raw bytes.
    unsigned char out[64];
    for (int from : {0, 44, 45}) {
        for (int to : {0, 45, 65001}) {
            conv_type coder;
            init_conv_type(&coder, from, to);
            int n = conv_chars(&coder, data, static_cast<int>(size), out, room * 4);
            FUZZ_CHECK(n <= room * 4);
            conv_chars(&coder, data, static_cast<int>(size), nullptr, 0);
        }
    }
    return 0;
}
