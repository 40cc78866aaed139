/*
 * Checks DynamicLibrary against the system math library: a found export can be called and gives
 * cos(0) = 1. An unknown or null symbol name gives null without any debug output. A module that
 * cannot be loaded gives null lookups and logs one line naming it.
 */
#include "plugins/DynamicLibrary.h"

#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(DynamicLibrary, FindsExportsOfALoadedModuleAndReportsAMissingOne)
{
    DebugOutputCapture capture;
    TNC::DynamicLibrary math("libm.so.6");
    auto cosine = reinterpret_cast<double (*)(double)>(math.get("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(math.get("no_such_function"), nullptr);
    EXPECT_EQ(math.get(nullptr), nullptr);
    EXPECT_TRUE(capture.Calls().empty());

    TNC::DynamicLibrary missing("libno-such-module.so");
    EXPECT_EQ(missing.get("cos"), nullptr);
    ASSERT_FALSE(capture.Calls().empty());
    EXPECT_NE(capture.Calls()[0].find("     TNC::DynamicLibrary::DynamicLibrary] [ 13   ] [ X ] libno-such-module.so"), std::string::npos)
        << capture.Calls()[0];
}
