#include "graphics/ThemeColor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// While one thread registers styles, readers see either the built-in style or the whole custom
// one, never a mix, and the table may grow under them.
TEST(ThemeColorThreads, ReadsDuringRegistrationSeeWholeStyles)
{
    constexpr int kFirst = 150, kLast = 256, kRounds = 20;
    std::atomic<int> torn{0};
    std::atomic<bool> writing{true};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&, t] {
            do {
                for (int index = kFirst; index <= kLast; ++index) {
                    COLORSTYLE s = GetThemeColorStyle(t, index);
                    COLORSTYLE builtIn = GetThemeColorStyle(t, index % 36);
                    bool isBuiltIn = s.normal == builtIn.normal && s.highlight == builtIn.highlight &&
                                     s.selected == builtIn.selected && s.disable == builtIn.disable;
                    // Custom styles hold the same value in all four states, above 0xFFFFFF.
                    bool isCustom = s.normal > 0xFFFFFF && s.normal == s.highlight && s.normal == s.selected &&
                                    s.normal == s.disable;
                    if (!isBuiltIn && !isCustom)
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
