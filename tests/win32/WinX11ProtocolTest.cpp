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
    std::vector<std::string> odd{"/tmp/50% off/#1 ü"}, again;
    const std::string list = MakeUriList(odd);
    ASSERT_TRUE(ParseUriList(list.data(), list.size(), &again));
    EXPECT_EQ(again, odd);
    std::string many;
    for (size_t i = 0; i <= kMaxPaths; ++i)
        many += "file:///f\n";
    EXPECT_FALSE(ParseUriList(many.data(), many.size(), &again));
}

TEST(WinX11Protocol, TypeListsAndIncrementalTransfersAreBounded)
{
    std::vector<unsigned long> items{5, 0, 7}, types;
    EXPECT_TRUE(ReadTypeList(items.data(), items.size(), &types));
    EXPECT_EQ(types, (std::vector<unsigned long>{5, 7}));
    items.assign(kMaxTypes + 1, 9);
    EXPECT_FALSE(ReadTypeList(items.data(), items.size(), &types));

    IncrementalReader reader(10);
    EXPECT_FALSE(reader.Begin(11));  // announced past the limit
    ASSERT_TRUE(reader.Begin(4));
    const unsigned char bytes[] = "abcdefgh";
    EXPECT_EQ(reader.Add(bytes, 6), IncrementalReader::Step::More);
    EXPECT_EQ(reader.Add(bytes, 4), IncrementalReader::Step::More);
    EXPECT_EQ(reader.Add(bytes, 0), IncrementalReader::Step::Done);
    EXPECT_EQ(reader.Take(), "abcdefabcd");
    ASSERT_TRUE(reader.Begin(0));  // the announced size is only a hint
    EXPECT_EQ(reader.Add(bytes, 8), IncrementalReader::Step::More);
    EXPECT_EQ(reader.Add(bytes, 3), IncrementalReader::Step::Refused);  // more than announced may come, not past the limit
    EXPECT_EQ(reader.Add(bytes, 0), IncrementalReader::Step::Refused);
}

TEST(WinX11Protocol, PicturesGoBetweenDibAndPngAndMalformedOnesAreRefused)
{
    // A 2 x 2 picture, top-down, with one half-transparent pixel.
    const DWORD pixels[4] = {0xFF0000FF, 0xFF00FF00, 0x80FF0000, 0xFFFFFFFF};
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::string dib(reinterpret_cast<const char*>(&header), sizeof(header));
    dib.append(reinterpret_cast<const char*>(pixels), sizeof(pixels));
    std::string png, back;
    ASSERT_TRUE(DibToPng(reinterpret_cast<const unsigned char*>(dib.data()), dib.size(), &png));
    ASSERT_TRUE(PngToDib(reinterpret_cast<const unsigned char*>(png.data()), png.size(), &back));
    ASSERT_EQ(back.size(), sizeof(header) + sizeof(pixels));
    const DWORD* rows = reinterpret_cast<const DWORD*>(back.data() + sizeof(header));  // bottom-up
    EXPECT_EQ(rows[0], pixels[2]);
    EXPECT_EQ(rows[3], pixels[1]);

    std::string shortRows = dib.substr(0, dib.size() - 1);
    EXPECT_FALSE(DibToPng(reinterpret_cast<const unsigned char*>(shortRows.data()), shortRows.size(), &png));
    BITMAPINFOHEADER huge = header;
    huge.biWidth = kMaxImageSide + 1;
    std::string hugeDib(reinterpret_cast<const char*>(&huge), sizeof(huge));
    EXPECT_FALSE(DibToPng(reinterpret_cast<const unsigned char*>(hugeDib.data()), hugeDib.size(), &png));
    EXPECT_FALSE(PngToDib(reinterpret_cast<const unsigned char*>("\x89PNG\r\n\x1a\n"), 8, &back));
}
