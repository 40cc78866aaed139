/*
 * Checks FileReader, which loads a file or resource into a buffer with a zero byte appended, can
 * skip a byte order mark, strips comments and splits text into rows of fields, and FileWriter,
 * which writes formatted text, hex dumps and field lines to a stream it opens, replaces and
 * closes. Loads return 0 on success, 1 for a missing name or type and 2 when the source cannot be
 * read, and a failed load leaves the earlier buffer in place. Tests write their input into a
 * TempFolder and read results back through BufferText or ReadFileText.
 */
#include "function/FileReader.h"

#include "support/DebugOutputCapture.h"
#include "support/FileText.h"
#include "support/TempFolder.h"
#include "win32/Win32.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using TNC::FileReader;
using TNC::FileWriter;

namespace {

std::string BufferText(FileReader& reader)
{
    // Argument 0 asks for the whole buffer, with no byte order mark skipped.
    DataBuffer view = reader.GetDataBuffer(0);
    if (view.data == nullptr)
        return "<none>";
    // size counts the appended zero byte, so the text is size - 1 bytes and may itself hold zero
    // bytes.
    EXPECT_EQ(view.data[view.size - 1], 0) << "a zero byte follows the data";
    return std::string(view.data, static_cast<size_t>(view.size - 1));
}

// Loads text into a reader through a file.
void LoadText(FileReader& reader, const std::string& text)
{
    TempFolder folder;
    WriteFileText(folder.File("text"), text);
    // An ASSERT failing in a void helper only ends the helper; the calling test goes on with
    // whatever the reader held.
    ASSERT_EQ(reader.LoadFileA(folder.File("text").c_str()), 0);
}

// The writer takes a va_list, so these helpers give tests a variadic call with the same format
// rules.
void Printf(FileWriter& writer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writer.PrintfChar(format, args);
    va_end(args);
}

void PrintfW(FileWriter& writer, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    writer.PrintfWChar(format, args);
    va_end(args);
}

}  // namespace

TEST(FileReader, LoadResultsKeepThePreviousBufferOnFailure)
{
    TempFolder folder;
    WriteFileText(folder.File("empty"), "");
    WriteFileText(folder.File("data.bin"), std::string("a\0b", 3));
    std::string chinese = folder.File("\xe6\x96\x87.txt");
    WriteFileText(chinese, "utf-8 name");
    struct Case {
        const char* name;
        const char* path;
        int result;
        std::string buffer;
    };
    const std::string data = folder.File("data.bin"), empty = folder.File("empty"), missing = folder.File("missing"),
                      directory = folder.Path();
    // The cases run in order on one reader, so each failing case must still see the UTF-8 name's
    // text; a directory counts as unreadable (2), not as a bad name (1).
    const Case cases[] = {
        {"bytes with a zero inside", data.c_str(), 0, std::string("a\0b", 3)},
        {"empty file", empty.c_str(), 0, ""},
        {"UTF-8 name", chinese.c_str(), 0, "utf-8 name"},
        {"null path", nullptr, 1, "utf-8 name"},
        {"empty path", "", 1, "utf-8 name"},
        {"missing file", missing.c_str(), 2, "utf-8 name"},
        {"directory", directory.c_str(), 2, "utf-8 name"},
    };
    FileReader reader;
    // A reader that has loaded nothing gives a null buffer.
    EXPECT_EQ(BufferText(reader), "<none>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reader.LoadFileA(c.path), c.result);
        EXPECT_EQ(BufferText(reader), c.buffer);
    }

    FileReader wide;
    std::u16string widePath = u"/no/such/file";
    EXPECT_EQ(wide.LoadFileW(widePath.c_str()), 2);
    EXPECT_EQ(wide.LoadFileW(nullptr), 1);
    // The narrow path is widened char by char, which keeps it intact only while it is ASCII.
    std::u16string name(data.begin(), data.end());
    EXPECT_EQ(wide.LoadFileW(name.c_str()), 0);
    EXPECT_EQ(BufferText(wide), std::string("a\0b", 3));
}

TEST(FileReader, LoadFileWritesADebuggerLineWithThePath)
{
    TempFolder folder;
    WriteFileText(folder.File("ok.txt"), "x");
    DebugOutputCapture capture;
    FileReader reader;
    reader.LoadFileA(folder.File("ok.txt").c_str());
    reader.LoadFileA(folder.File("missing.txt").c_str());
    reader.LoadFileA("");
    ASSERT_EQ(capture.Calls().size(), 4u) << "two lines, each with its own line feed; none for an empty path";
    // The 26-character function name sits right-aligned in a 40-column field, and each line
    // carries the OK or FAIL tag and then the full path.
    const std::string field = "[              TNC::FileReader::LoadFileA] ";
    EXPECT_NE(capture.Calls()[0].find(field + "[ 140  ] [ OK ] " + folder.File("ok.txt")), std::string::npos);
    EXPECT_NE(capture.Calls()[2].find(field + "[ 142  ] [FAIL] " + folder.File("missing.txt")), std::string::npos);
}

TEST(FileReader, ResourcesLoadLikeFiles)
{
    const char bytes[] = {'\x89', 'P', 'N', 'G'};
    // The third resource is registered with no data.
    ASSERT_TRUE(Win32Resource::Register(nullptr, "LOGO", "PNG", bytes, sizeof(bytes)));
    ASSERT_TRUE(Win32Resource::Register(nullptr, MAKEINTRESOURCEA(7), "PNG", bytes, 2));
    ASSERT_TRUE(Win32Resource::Register(nullptr, "EMPTY", "PNG", nullptr, 0));
    FileReader reader;
    // Name and type match without regard to case, and a MAKEINTRESOURCEA id works as a name.
    EXPECT_EQ(reader.LoadImageFromResource(nullptr, "logo", "png"), 0);
    EXPECT_EQ(BufferText(reader), std::string(bytes, 4));
    EXPECT_EQ(reader.LoadImageFromResource(nullptr, MAKEINTRESOURCEA(7), "PNG"), 0);
    EXPECT_EQ(BufferText(reader), std::string(bytes, 2));

    EXPECT_EQ(reader.LoadImageFromResource(nullptr, "MISSING", "PNG"), 2);
    // A resource with no bytes counts as unreadable (2), while an empty name or a null type counts
    // as a bad argument (1).
    EXPECT_EQ(reader.LoadImageFromResource(nullptr, "EMPTY", "PNG"), 2);
    EXPECT_EQ(reader.LoadImageFromResource(nullptr, "", "PNG"), 1);
    EXPECT_EQ(reader.LoadImageFromResource(nullptr, "LOGO", nullptr), 1);
    EXPECT_EQ(BufferText(reader), std::string(bytes, 2)) << "failures keep the buffer";
}

TEST(FileReader, ByteOrderMarksAreSkippedOnRequest)
{
    struct Case {
        const char* name;
        std::string text;
        int skipped;
    };
    // A mark is skipped only when all its bytes are present; two of the three UTF-8 mark bytes, or
    // one, skip nothing.
    const Case cases[] = {
        {"UTF-8", "\xEF\xBB\xBFtext", 3},
        {"UTF-16 LE", "\xFF\xFEt", 2},
        {"UTF-16 BE", "\xFE\xFFt", 2},
        {"no mark", "\xEF\xBBt", 0},
        {"mark cut short", "\xEF", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileReader reader;
        LoadText(reader, c.text);
        DataBuffer whole = reader.GetDataBuffer(0);
        DataBuffer skipped = reader.GetDataBuffer(1);
        EXPECT_EQ(whole.size, static_cast<int32_t>(c.text.size() + 1));
        // GetDataBuffer(1) points into the same buffer past the mark, so size shrinks by the
        // mark's length and still counts the zero byte.
        EXPECT_EQ(skipped.data, whole.data + c.skipped);
        EXPECT_EQ(skipped.size, whole.size - c.skipped);
    }
    FileReader none;
    EXPECT_EQ(none.GetDataBuffer(1).data, nullptr);
}

TEST(FileReader, ClearCommentsRemovesTheEnabledKinds)
{
    struct Case {
        const char* name;
        unsigned flags;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"block comment mid-line", 1, "a = 1; /* note */ b\n", "a = 1;  b\n"},
        {"block comment, other kind enabled", 2, "a /* note */ b\n", "a /* note */ b\n"},
        {"line comment keeps the line end", 1, "x // note\r\ny\n", "x \r\ny\n"},
        {"quoted markers survive", 1, "s = \"http://x\" // c\n", "s = \"http://x\" \n"},
        {"apostrophes quote too", 1, "'/*' x /* y */\n", "'/*' x \n"},
        {"unclosed quote ends the scan", 1, "\"open // text\n// kept\n", "\"open // text\n// kept\n"},
        {"semicolon line comment", 4, "key = 1 ; note\nnext\n", "key = 1 \nnext\n"},
        {"hash line comment at the end", 4, "a\n# last", "a\n"},
        {"markup comment", 2, "<a><!-- x --><b/></a>", "<a><b/></a>"},
        {"unclosed block stays", 1, "a /* never closed", "a /* never closed"},
        {"stray closers are text", 3, "a */ b --> c", "a */ b --> c"},
        {"adjacent comments", 1, "/*1*//*2*/x", "x"},
        {"no flags", 0, "a // b", "a // b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileReader reader;
        LoadText(reader, c.text);
        reader.ClearComments(c.flags);
        EXPECT_EQ(BufferText(reader), c.expected);
        // The size shrinks to the new text length plus the zero byte.
        EXPECT_EQ(reader.GetDataBuffer(0).size, static_cast<int32_t>(std::strlen(c.expected) + 1));
    }
    FileReader empty;
    // Clearing a reader with no buffer leaves it without one.
    empty.ClearComments(7);
    EXPECT_EQ(BufferText(empty), "<none>");
}

TEST(FileReader, DataFrameSplitsLinesAndFields)
{
    struct Case {
        const char* name;
        std::string text;
        char separator;
        std::vector<std::vector<std::string>> rows;
    };
    // Lines end only at "\n"; a last line without one is dropped, an empty line gives one empty
    // field, and carriage returns and tabs are removed unless tab is the separator. The separator
    // may be a byte above 127.
    const Case cases[] = {
        {"two lines", "a,b\nc\n", ',', {{"a", "b"}, {"c"}}},
        {"last line without line feed is dropped", "a,b\nc", ',', {{"a", "b"}}},
        {"empty fields and rows stay", ",\n\n", ',', {{"", ""}, {""}}},
        {"carriage returns and tabs dropped", "a\t,b\r\n", ',', {{"a", "b"}}},
        {"tab as separator", "a\tb\n", '\t', {{"a", "b"}}},
        {"high byte separator", "a\xA7" "b\n", '\xA7', {{"a", "b"}}},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileText(folder.File("frame.csv"), c.text);
        std::vector<std::vector<std::string>> rows = {{"kept"}};
        FileReader::DataFrameLoadFileA(rows, folder.File("frame.csv").c_str(), c.separator);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), std::vector<std::string>{"kept"}) << "rows are appended";
        EXPECT_EQ(std::vector<std::vector<std::string>>(rows.begin() + 1, rows.end()), c.rows);
    }
    std::vector<std::vector<std::string>> rows;
    // A missing file or a null name adds no rows.
    FileReader::DataFrameLoadFileA(rows, folder.File("missing").c_str(), ',');
    FileReader::DataFrameLoadFileA(rows, nullptr, ',');
    EXPECT_TRUE(rows.empty());
}

TEST(FileReader, SaveAsFileWritesEveryByte)
{
    TempFolder folder;
    std::string path = folder.File("out.bin");
    FileReader::SaveAsFile(path.c_str(), "\0\1\2", 3);
    EXPECT_EQ(ReadFileText(path), std::string("\0\1\2", 3)) << "a block may start with a zero byte";
    // A zero size, null data or an empty path writes nothing, so the earlier contents remain.
    FileReader::SaveAsFile(path.c_str(), "xyz", 0);
    FileReader::SaveAsFile(path.c_str(), nullptr, 3);
    FileReader::SaveAsFile("", "xyz", 3);
    EXPECT_EQ(ReadFileText(path), std::string("\0\1\2", 3));
}

TEST(FileWriter, OpenKeepsTheCurrentStreamWhenTheNewOneFails)
{
    TempFolder folder;
    FileWriter writer;
    std::string first = folder.File("first.txt");
    // Opening fails with -1 for a null name or mode and for a path that cannot be opened, and the
    // current stream and its name stay.
    EXPECT_EQ(writer.OpenFileA(nullptr, "w"), -1);
    EXPECT_EQ(writer.OpenFileA(first.c_str(), nullptr), -1);
    ASSERT_EQ(writer.OpenFileA(first.c_str(), "w"), 0);
    EXPECT_EQ(writer.OpenFileA(folder.File("no/such/dir.txt").c_str(), "w"), -1);
    EXPECT_STREQ(writer.FileName(), first.c_str());
    Printf(writer, "%s=%d\n", "value", 7);
    // The wide format takes a char16_t string for %s.
    PrintfW(writer, u"%s \u6587\n", u"wide");

    std::u16string wideName = u"/no/such/dir/x.txt";
    EXPECT_EQ(writer.OpenFileW(wideName.c_str(), u"w"), -1);
    // The wide open returns 1, not -1, for an empty or null name.
    EXPECT_EQ(writer.OpenFileW(u"", u"w"), 1);
    EXPECT_EQ(writer.OpenFileW(nullptr, u"w"), 1);
    std::string second = folder.File("second.txt");
    std::u16string secondWide(second.begin(), second.end());
    ASSERT_EQ(writer.OpenFileW(secondWide.c_str(), u"w"), 0);
    EXPECT_STREQ(writer.FileName(), second.c_str());
    // Opening the second file closed the first, so both earlier writes reached the disk.
    EXPECT_EQ(ReadFileText(first), "value=7\nwide \xe6\x96\x87\n") << "the first file was closed and flushed";

    writer.Close();
    EXPECT_EQ(writer.Handler(), nullptr);
    // With no stream, formatted and hex output are dropped.
    Printf(writer, "ignored");
    writer.PrintfHexText("x", 1, 1);
    EXPECT_EQ(ReadFileText(second), "");
}

TEST(FileWriter, LinesAndHexDumps)
{
    struct Case {
        const char* name;
        std::string bytes;
        int perLine;
        const char* expected;
    };
    // Each group of perLine bytes starts with a line feed, the first group included; bytes are
    // written as "0x%02x" joined by ", " with none after the last, and a count of 0 or below
    // writes no line feeds. High bytes print as two hex digits.
    const Case cases[] = {
        {"two per line", "\1\2\3", 2, "\n0x01, 0x02, \n0x03"},
        {"high bytes print as bytes", "\xff\x80", 8, "\n0xff, 0x80"},
        {"no line feeds for zero", "\1\2", 0, "0x01, 0x02"},
        {"no line feeds for a negative count", "\1", -4, "0x01"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileWriter writer;
        ASSERT_EQ(writer.OpenFileA(folder.File("hex.txt").c_str(), "w"), 0);
        writer.PrintfHexText(c.bytes.data(), static_cast<int>(c.bytes.size()), c.perLine);
        writer.Close();
        EXPECT_EQ(ReadFileText(folder.File("hex.txt")), c.expected);
    }
    FileWriter writer;
    ASSERT_EQ(writer.OpenFileA(folder.File("frame.csv").c_str(), "w"), 0);
    // Each field is followed by the separator, the last one too, and the line ends in "\n"; an
    // empty list writes only "\n".
    writer.PrintfDataFrameLine({"a", "", "c"}, ';');
    writer.PrintfDataFrameLine({}, ';');
    writer.Close();
    EXPECT_EQ(ReadFileText(folder.File("frame.csv")), "a;;c;\n\n");
}

TEST(FileWriter, DataflushReopensEveryNthCall)
{
    TempFolder folder;
    std::string path = folder.File("flush.txt");
    // 3 reopens the file on every third call, while 0 puts each call's byte on disk at once.
    for (unsigned every : {3u, 0u}) {
        SCOPED_TRACE(every);
        FileWriter writer;
        ASSERT_EQ(writer.OpenFileA(path.c_str(), "w"), 0);
        std::vector<size_t> sizesOnDisk;
        for (int call = 0; call < 4; ++call) {
            Printf(writer, "x");
            // The mode "a" reopens for appending, so bytes written before a reopen are kept.
            writer.Dataflush(every, "a");
            sizesOnDisk.push_back(ReadFileText(path).size());
        }
        // A reopen closes the stream, which writes out what was buffered.
        std::vector<size_t> expected = every == 3 ? std::vector<size_t>{0, 0, 3, 3} : std::vector<size_t>{1, 2, 3, 4};
        // With 3, the first two bytes wait in the stream, the third call's reopen writes all
        // three, and the fourth byte waits again.
        EXPECT_EQ(sizesOnDisk, expected);
        // The stream is still open after the reopens.
        EXPECT_NE(writer.Handler(), nullptr);
    }
}
