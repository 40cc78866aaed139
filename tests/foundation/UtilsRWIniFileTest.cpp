/*
 * Writes an integer and a string to an INI file in a temporary folder, checks the raw text, then
 * reads both back, including missing keys and a buffer too small for the stored string.
 */
#include "foundation/UtilsRWIniFile.h"

#include "support/FileText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

TEST(UtilsRWIniFile, ValuesRoundTripThroughTheFile)
{
    TempFolder folder;
    std::string file = folder.File("settings.ini");
    EXPECT_NE(UtilsRWIniFile::SetIntValue(file.c_str(), "window", "left", -5), 0);
    UtilsRWIniFile::SetStringValue(file.c_str(), "window", "title", "Main view");
    EXPECT_NE(ReadFileText(file).find("left=-5\n"), std::string::npos);

    EXPECT_EQ(UtilsRWIniFile::GetIntValue(file.c_str(), "window", "left"), -5);
    EXPECT_EQ(UtilsRWIniFile::GetIntValue(file.c_str(), "window", "missing"), 0);
    char text[16] = "unchanged";
    UtilsRWIniFile::GetStringValue(file.c_str(), "window", "title", text, sizeof(text));
    EXPECT_STREQ(text, "Main view");
    // Capacity 5 holds four characters plus the terminator.
    UtilsRWIniFile::GetStringValue(file.c_str(), "window", "title", text, 5);
    EXPECT_STREQ(text, "Main") << "cut to the buffer";
    // A missing key empties the buffer rather than leaving its old text in place.
    UtilsRWIniFile::GetStringValue(file.c_str(), "window", "missing", text, sizeof(text));
    EXPECT_STREQ(text, "");
}
