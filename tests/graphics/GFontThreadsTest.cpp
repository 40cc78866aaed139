#include "graphics/GFont.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace TNC;

// Two fonts measured from two threads share the one measuring DC: each thread must still get
// its own font's sizes.
TEST(GFontThreads, MeasuringFromTwoThreadsGivesEachFontsOwnSizes)
{
    GFont small, large;
    small.CreateFontObject("DejaVu Sans", 10, 0);
    large.CreateFontObject("DejaVu Sans", 30, GFont::kBold);
    const SIZE expectSmall = small.GetTextSizeA("Hello, 世界", -1);
    const SIZE expectLarge = large.GetTextSizeW(u"Hello, 世界", -1);
    ASSERT_LT(expectSmall.cx, expectLarge.cx);

    int wrongSmall = 0, wrongLarge = 0;
    std::thread other([&] {
        for (int i = 0; i < 200; ++i) {
            SIZE s = small.GetTextSizeA("Hello, 世界", -1);
            wrongSmall += s.cx != expectSmall.cx || s.cy != expectSmall.cy;
        }
    });
    for (int i = 0; i < 200; ++i) {
        SIZE s = large.GetTextSizeW(u"Hello, 世界", -1);
        wrongLarge += s.cx != expectLarge.cx || s.cy != expectLarge.cy;
    }
    other.join();
    EXPECT_EQ(wrongSmall, 0);
    EXPECT_EQ(wrongLarge, 0);
}
