/*
 * Checks the line DebugLoger sends to the debugger: a time of the shape "[dd:dd:dd] ", the
 * function name right-aligned in brackets, the line number after a space, then the formatted
 * message, sent as one output call followed by a separate "\n" call. DebugOutputCapture records
 * those calls for comparison.
 */
#include "function/DebugLoger.h"

#include "support/DebugOutputCapture.h"
#include "support/TextShape.h"

#include <gtest/gtest.h>

#include <string>

using TNC::DebugLoger;

TEST(DebugLoger, LinesAlignTheFunctionInFieldsOfTwenty)
{
    struct Case {
        const char* name;
        const char* function;
        int line;
        const char* expected;  // after the time
    };
    // Names up to 20 characters are padded to 20; the 21-character name gets 19 spaces, a
    // 40-column field. Line numbers fill 5 columns, so 812 has two spaces after it and 123456
    // none.
    const Case cases[] = {
        {"12 characters", "TNC::Load::X", 812, "[        TNC::Load::X] [ 812  ] msg 5"},
        {"20 characters", "TNC::AAAAAAAAAAAAAAA", 1, "[TNC::AAAAAAAAAAAAAAA] [ 1    ] msg 5"},
        {"21 characters", "TNC::AAAAAAAAAAAAAAAA", 123456, "[                   TNC::AAAAAAAAAAAAAAAA] [ 123456] msg 5"},
        {"empty name", "", 7, "[] [ 7    ] msg 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugOutputCapture capture;
        DebugLoger(__FILE__, c.line, c.function, true).printA("msg %d", 5);
        ASSERT_EQ(capture.Calls().size(), 2u);
        EXPECT_EQ(capture.Calls()[1], "\n");
        const std::string& text = capture.Calls()[0];
        EXPECT_TRUE(MatchesShape(text.substr(0, 11), "[dd:dd:dd] ")) << text;
        EXPECT_EQ(text.substr(11), c.expected);
    }
}

TEST(DebugLoger, WideLinesAndNullFormats)
{
    DebugOutputCapture capture;
    DebugLoger logger("src/a.cpp", 3, "TNC::F", false);
    logger.printW(u"%s=%d", u"\u6587", 2);
    // Null formats give no output at all, so four calls remain from the two other lines.
    logger.printA(nullptr);
    logger.printW(nullptr);
    DebugLoger().printA("bare");
    ASSERT_EQ(capture.Calls().size(), 4u);
    EXPECT_EQ(capture.Calls()[0].substr(11), "[              TNC::F] [ 3    ] \xe6\x96\x87=2");
    EXPECT_EQ(capture.Calls()[1], "\n");
    EXPECT_EQ(capture.Calls()[2].substr(11), "[] [ 0    ] bare");
}

// A refused file name of any length used to be printed whole on every failure.
TEST(DebugLoger, LongMessagesAreCut)
{
    const std::string name(1 << 20, 'n');
    const std::u16string wide(1 << 20, u'w');
    DebugOutputCapture capture;
    DebugLoger(__FILE__, 1, "F", true).printA("[FAIL] %s", name.c_str());
    DebugLoger(__FILE__, 1, "F", true).printW(u"[FAIL] %s", wide.c_str());
    ASSERT_EQ(capture.Calls().size(), 4u);
    for (size_t i : {0, 2}) {
        const std::string& text = capture.Calls()[i];
        size_t message = text.find("[FAIL] ");
        ASSERT_NE(message, std::string::npos);
        // The message part is cut to 4095 bytes ending in "...", for narrow and wide formats
        // alike, while a message of exactly 4095 bytes is kept whole.
        EXPECT_EQ(text.size() - message, 4095u);
        EXPECT_EQ(text.substr(text.size() - 4), i == 0 ? "n..." : "w...");
    }
    DebugLoger(__FILE__, 1, "F", true).printA("%s", std::string(4095, 'x').c_str());
    EXPECT_EQ(capture.Calls()[4].substr(capture.Calls()[4].size() - 4095), std::string(4095, 'x'));
}
