/*
 * Checks how the date node data parses edited text, stores it as a YYYYMMDD integer and prints it
 * as "YYYY-MM-DD", and how the date-time variant adds an HHMMSS time. Text enters through a text
 * commit. It is read back through GetValueData, GetPrintText and a round trip through the editor.
 * The draw test records painter calls to confirm that the printed text, the colour and the format
 * reach the surface.
 */
#include "uicontrol/CNodeDataDate.h"

#include "support/RecordingTextPainter.h"
#include "surface/GSurface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace TNC;

namespace {

std::string Print(CNodeData& node)
{
    TnStringShortA64 out;
    node.GetPrintText(out);
    return out.c_str();
}

}  // namespace

TEST(CNodeDataDate, EditedTextsAndTheirPrintedForms)
{
    // Worked values: "1999/12" has no day and stores 19991200. An empty text stores 0 and prints
    // "0-00-00". A year too large saturates at INT_MAX, whose digits 2147483647 print as year
    // 214748, month 36, day 47.
    struct Case {
        const char* edited;
        int value;
        const char* printed;
    } cases[] = {
        {"2024/3/5", 20240305, "2024-03-05"},
        {"2024-03-05", 20240305, "2024-03-05"},  // what the editor was given comes back unchanged
        {"1999/12", 19991200, "1999-12-00"},
        {"", 0, "0-00-00"},
        {"99999999999/1/1", INT_MAX, "214748-36-47"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edited);
        std::unique_ptr<CNodeData> date(CreateNodeData(nullptr, nullptr, "CNodeDataDate"));
        ASSERT_NE(date, nullptr);
        date->OnSummitTarget(COMMIT_TEXT, c.edited);
        ValuePack pack;
        // One pack collects the int, number and text forms, and no call overwrites what an earlier
        // one filled.
        date->GetValueData(DataType_Int, pack);
        date->GetValueData(DataType_Number, pack);
        date->GetValueData(DataType_Text, pack);
        EXPECT_EQ(pack.integer, c.value);
        EXPECT_EQ(pack.number, c.value);
        EXPECT_EQ(std::string(pack.text.c_str()), c.printed);
        EXPECT_EQ(Print(*date), c.printed);
        TnStringA editor;
        date->NodeDataToEditor(editor);
        date->EditorToNodeData(editor);
        EXPECT_EQ(Print(*date), c.printed) << "round trip through the editor";
    }
    CNodeDataDate date(0);
    // A fractional value is truncated, not rounded: 20001231.9 stores 20001231.
    date.SetValue(20001231.9);
    EXPECT_EQ(date.GetValue(), 20001231);
}

TEST(CNodeDataDate, DateTimeRoundTripsAndItsRegistryDefault)
{
    std::unique_ptr<CNodeData> made(CreateNodeData(nullptr, nullptr, "cnodedatadatetime"));
    ASSERT_NE(made, nullptr);
    // A date-time made by name starts at 1901-02-23 midnight.
    EXPECT_EQ(Print(*made), "1901-02-23 00:00:00");
    ValuePack pack;
    pack.number = 5;
    made->GetValueData(DataType_Int, pack);
    made->GetValueData(DataType_Number, pack);
    // The integer form packs date and time as date × 1000000 + time. The number form writes 0,
    // replacing the 5 placed there first.
    EXPECT_EQ(pack.integer, int64_t(19010223) * 1000000);
    EXPECT_EQ(pack.number, 0.0);

    // Slash and dash dates parse to the same date and time, and the editor shows the dash form
    // either way.
    for (const char* edited : {"2024/3/5 10:20:30", "2024-03-05 10:20:30"}) {
        SCOPED_TRACE(edited);
        CNodeDataDateTime stamp;
        stamp.OnSummitTarget(COMMIT_TEXT, edited);
        EXPECT_EQ(stamp.GetDate(), 20240305);
        EXPECT_EQ(stamp.GetTime(), 102030);
        TnStringA editor;
        stamp.NodeDataToEditor(editor);
        EXPECT_STREQ(editor.c_str(), "2024-03-05 10:20:30");
        stamp.EditorToNodeData(editor);
        EXPECT_EQ(stamp.GetTime(), 102030);
    }
}

TEST(CNodeDataDate, DrawsThePrintedTextWithTheHostsColourAndFormat)
{
    RecordingTextPainter painter;
    unsigned char pixels[4 * 4 * 4] = {};
    GSurface surface(pixels, 4, 4, 16, 32, &painter);
    CNodeDataDate date(20240305);
    CNodeDataDateTime stamp(20240305, 70809);
    date.OnDrawNodeData(&surface, 0, RECT{1, 2, 101, 22}, 0x123456, 0x25, nullptr);
    stamp.OnDrawNodeData(&surface, 0, RECT{1, 2, 101, 22}, 0x123456, 0x25, nullptr);
    // The zero-width rectangle yields no text, so only the first two draws are recorded.
    date.OnDrawNodeData(&surface, 0, RECT{1, 2, 1, 22}, 0x123456, 0x25, nullptr);
    EXPECT_EQ(painter.DrawnTexts(), (std::vector<std::string>{"2024-03-05", "2024-03-05 07:08:09"}));
    for (const auto& call : painter.calls)
        if (call.op != "SetPainterClipRect") {
            EXPECT_EQ(call.colour, 0x123456u);
            EXPECT_EQ(call.format, 0x25u);
        }
}
