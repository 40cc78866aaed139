/*
 * Tests the X11 data-exchange helpers on good and malformed input. These are URI file lists for
 * drag and drop, type lists, transfers that arrive in chunks, DIB and PNG pictures, and the
 * preedit text of an input method. Each parser is checked against its bound constant (kMaxPaths,
 * kMaxTypes, kMaxImageSide, kMaxPreedit) one past the limit. Refused input must return false
 * rather than yield partial results, and for Preedit the text must stay unchanged after a refused
 * draw.
 */
#include "win32/WinGdiTypes.h"
#include "win32/WinX11Protocol.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace WinX11Protocol;

TEST(WinX11Protocol, FileListsGiveLocalPathsAndRefuseWhatIsMalformed)
{
    struct Case {
        const char* list;
        bool ok;
        std::vector<std::string> paths;
    };
    // Lines may end in CRLF or LF, or not end at all. Comments, other schemes and other hosts are
    // skipped, while a bad escape, a NUL escape or a relative file URI makes the whole list fail.
    const Case cases[] = {
        {"file:///tmp/a%20b.txt\r\nfile://localhost/x\r\n", true, {"/tmp/a b.txt", "/x"}},
        {"# comment\nhttp://h/y\nfile://elsewhere/z\nfile:/bare\n", true, {"/bare"}},  // other hosts skipped
        {"file:///no-end-of-line", true, {"/no-end-of-line"}},
        {"file:///bad%2", false, {}},
        {"file:///nul%00inside", false, {}},
        {"file:relative", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> paths;
        EXPECT_EQ(ParseUriList(c.list, std::strlen(c.list), &paths), c.ok) << c.list;
        if (c.ok) {
            EXPECT_EQ(paths, c.paths) << c.list;
        }
    }
    // The path holds a percent sign, a hash and a non-ASCII letter, so MakeUriList must escape all
    // of them for the round trip to give the same path back.
    std::vector<std::string> odd{"/tmp/50% off/#1 ü"}, again;
    const std::string list = MakeUriList(odd);
    ASSERT_TRUE(ParseUriList(list.data(), list.size(), &again));
    EXPECT_EQ(again, odd);
    std::string many;
    // This builds kMaxPaths + 1 entries, one more than allowed.
    for (size_t i = 0; i <= kMaxPaths; ++i)
        many += "file:///f\n";
    EXPECT_FALSE(ParseUriList(many.data(), many.size(), &again));
}

TEST(WinX11Protocol, TypeListsAndIncrementalTransfersAreBounded)
{
    std::vector<unsigned long> items{5, 0, 7}, types;
    EXPECT_TRUE(ReadTypeList(items.data(), items.size(), &types));
    // Zero entries are dropped from the type list and the other entries keep their order.
    EXPECT_EQ(types, (std::vector<unsigned long>{5, 7}));
    items.assign(kMaxTypes + 1, 9);
    EXPECT_FALSE(ReadTypeList(items.data(), items.size(), &types));

    // The reader allows at most 10 bytes in total. Begin refuses an announced size above that, and
    // chunks are collected until a zero-length Add ends the transfer.
    IncrementalReader reader(10);
    EXPECT_FALSE(reader.Begin(11));  // announced past the limit
    ASSERT_TRUE(reader.Begin(4));
    const unsigned char bytes[] = "abcdefgh";
    EXPECT_EQ(reader.Add(bytes, 6), IncrementalReader::Step::More);
    EXPECT_EQ(reader.Add(bytes, 4), IncrementalReader::Step::More);
    EXPECT_EQ(reader.Add(bytes, 0), IncrementalReader::Step::Done);
    EXPECT_EQ(reader.Take(), "abcdefabcd");
    // A size of 0 is still accepted. The next 8 + 3 bytes come to 11, one past the limit, so that
    // chunk is refused and the refusal sticks even for the empty chunk that would otherwise
    // finish.
    ASSERT_TRUE(reader.Begin(0));  // the announced size is only a hint
    EXPECT_EQ(reader.Add(bytes, 8), IncrementalReader::Step::More);
    EXPECT_EQ(reader.Add(bytes, 3), IncrementalReader::Step::Refused);  // more than announced may come, not past the limit
    EXPECT_EQ(reader.Add(bytes, 0), IncrementalReader::Step::Refused);
}

TEST(WinX11Protocol, PicturesGoBetweenDibAndPngAndMalformedOnesAreRefused)
{
    // A 2 x 2 picture, top-down, with one half-transparent pixel.
    const DWORD pixels[4] = {0xFF0000FF, 0xFF00FF00, 0x80FF0000, 0xFFFFFFFF};
    // The negative height marks the picture as top-down, with pixels 0 and 1 on the top row.
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::string dib(reinterpret_cast<const char*>(&header), sizeof(header));
    dib.append(reinterpret_cast<const char*>(pixels), sizeof(pixels));
    std::string png, back;
    ASSERT_TRUE(DibToPng(reinterpret_cast<const unsigned char*>(dib.data()), dib.size(), &png));
    ASSERT_TRUE(PngToDib(reinterpret_cast<const unsigned char*>(png.data()), png.size(), &back));
    ASSERT_EQ(back.size(), sizeof(header) + sizeof(pixels));
    // The DIB that comes back is bottom-up: the bottom row holds pixels 2 and 3, then the top row
    // holds 0 and 1. So rows[0] is pixel 2 and rows[3] is pixel 1, with its alpha kept.
    const DWORD* rows = reinterpret_cast<const DWORD*>(back.data() + sizeof(header));  // bottom-up
    EXPECT_EQ(rows[0], pixels[2]);
    EXPECT_EQ(rows[3], pixels[1]);

    std::string shortRows = dib.substr(0, dib.size() - 1);
    EXPECT_FALSE(DibToPng(reinterpret_cast<const unsigned char*>(shortRows.data()), shortRows.size(), &png));
    // The oversized width is refused from the header alone, before any pixel data would be needed.
    BITMAPINFOHEADER huge = header;
    huge.biWidth = kMaxImageSide + 1;
    std::string hugeDib(reinterpret_cast<const char*>(&huge), sizeof(huge));
    EXPECT_FALSE(DibToPng(reinterpret_cast<const unsigned char*>(hugeDib.data()), hugeDib.size(), &png));
    // A PNG signature with nothing after it is refused.
    EXPECT_FALSE(PngToDib(reinterpret_cast<const unsigned char*>("\x89PNG\r\n\x1a\n"), 8, &back));
}

TEST(WinX11Protocol, PreeditDrawsChangeTheTextWithinItsBounds)
{
    struct Case {
        const char* name;
        int64_t caret, first, changed;
        const char* text;  // null: none
        size_t declared;
        bool ok;
        std::u16string after;  // the text afterwards, from "ab\u4E2D"
        size_t caretUnits;
    };
    const Case cases[] = {
        {"append", 4, 3, 0, "\xF0\x9F\x98\x80", 1, true, u"ab\u4E2D\U0001F600", 5},  // a pair of units
        {"replace middle", 1, 1, 1, "x", 1, true, u"ax\u4E2D", 1},
        {"delete all", 0, 0, 3, nullptr, 0, true, u"", 0},
        {"caret past the end is kept inside", 99, 0, 0, nullptr, 0, true, u"ab\u4E2D", 3},
        {"bad bytes read as replacement", 0, 0, 0, "\xFF", 1, true, u"\uFFFDab\u4E2D", 0},
        {"range past the end", 0, 2, 2, nullptr, 0, false, u"ab\u4E2D", 0},
        {"negative start", 0, -1, 0, nullptr, 0, false, u"ab\u4E2D", 0},
        {"declared count is not the text's", 0, 0, 0, "xy", 3, false, u"ab\u4E2D", 0},
        {"declared count without text", 0, 0, 0, nullptr, 2, false, u"ab\u4E2D", 0},
        {"declared count past the bound", 0, 0, 0, "x", kMaxPreedit + 1, false, u"ab\u4E2D", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preedit preedit;
        // Each case starts from "ab" plus one CJK character: 5 bytes, declared as 3 characters.
        // The arguments are caret, first, changed, text bytes and declared count, and the caret is
        // counted in characters.
        ASSERT_TRUE(preedit.Draw(0, 0, 0, "ab\xE4\xB8\xAD", 5, 3));
        // A refused draw must leave the text as it was, which is why every failing case expects
        // the starting text. In "append", the caret at character 4 gives 5 UTF-16 units because
        // the emoji takes a pair.
        EXPECT_EQ(preedit.Draw(c.caret, c.first, c.changed, c.text, c.text != nullptr ? std::strlen(c.text) : 0,
                               c.declared),
                  c.ok);
        EXPECT_EQ(preedit.Utf16(), c.after);
        if (c.ok) {
            EXPECT_EQ(preedit.CaretUtf16(), c.caretUnits);
        }
    }

    // The whole text is bounded, not each draw alone.
    Preedit preedit;
    // Each draw alone fits, but two of kMaxPreedit/2 + 1 exceed kMaxPreedit together. So the
    // second draw is refused and the text keeps the first draw's length.
    const std::string half(kMaxPreedit / 2 + 1, 'x');
    ASSERT_TRUE(preedit.Draw(0, 0, 0, half.data(), half.size(), half.size()));
    EXPECT_FALSE(preedit.Draw(0, 0, 0, half.data(), half.size(), half.size()));
    EXPECT_EQ(preedit.Text().size(), half.size());

    using Move = Preedit::CaretMove;
    // The caret is clamped to the text: Forward at the end stays put and Absolute -5 becomes 0.
    EXPECT_EQ(preedit.MoveCaret(Move::LineEnd, 0), half.size());
    EXPECT_EQ(preedit.MoveCaret(Move::Forward, 0), half.size());
    EXPECT_EQ(preedit.MoveCaret(Move::Backward, 0), half.size() - 1);
    EXPECT_EQ(preedit.MoveCaret(Move::Absolute, -5), 0u);
    EXPECT_EQ(preedit.MoveCaret(Move::Absolute, 4), 4u);
    // Keep ignores its argument and leaves the caret at 4.
    EXPECT_EQ(preedit.MoveCaret(Move::Keep, 9), 4u);
}
