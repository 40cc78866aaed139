#include "graphics/ThemeColor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// While one thread registers styles, readers see either the style there before or the whole new
// one, never a mix, and the table may grow under them.
TEST(ThemeColorThreads, ReadsDuringRegistrationSeeWholeStyles)
{
    constexpr int kFirst = 150, kLast = 256, kRounds = 20;
    std::atomic<int> torn{0};
    std::atomic<bool> writing{true};
    // Other tests of the same process may have registered styles here before.
    std::vector<COLORSTYLE> before[3];
    for (int t = 0; t < 3; ++t)
        for (int index = kFirst; index <= kLast; ++index)
            before[t].push_back(GetThemeColorStyle(t, index));
    auto same = [](const COLORSTYLE& a, const COLORSTYLE& b) {
        return a.normal == b.normal && a.highlight == b.highlight && a.selected == b.selected && a.disable == b.disable;
    };
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&, t] {
            do {
                for (int index = kFirst; index <= kLast; ++index) {
                    COLORSTYLE s = GetThemeColorStyle(t, index);
                    bool isBefore = same(s, before[t][index - kFirst]);
                    // The styles written here hold the same value in all four states, above 0xFFFFFF.
                    bool isWritten = s.normal > 0xFFFFFF && s.normal == s.highlight && s.normal == s.selected &&
                                     s.normal == s.disable;
                    if (!isBefore && !isWritten)
                        ++torn;
                }
            } while (writing.load());
        });
    }
    for (int round = 1; round <= kRounds; ++round) {
        for (int index = kFirst; index <= kLast; ++index) {
            uint32_t v = 0x01000000u * round + index;
            SetThemeColorStyle(index, COLORSTYLE{v, v, v, v});
        }
    }
    writing = false;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(GetThemeColorStyle(0, kLast).disable, 0x01000000u * kRounds + kLast);
}
