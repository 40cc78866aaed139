#include "graphics/GImage.h"

#include "../support/ImageBytes.h"
#include "../support/LargestAllocation.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstddef>
#include <vector>

using namespace TNC;

namespace {

struct CountingHost : IGIFHost {
    void OnUpdataUI() override { ++updates; }
    void OnFreeObject() override { ++freed; }
    int updates = 0;
    int freed = 0;
};

}  // namespace

TEST(GImage, AllocPadsRowsAndRefusesEmptySizes)
{
    GImage image;
    image.AllocImage(3, 2, PixelFormatBGR24, 1);
    EXPECT_EQ(image.PixelBitCounts(), 24);
    EXPECT_EQ(image.Stride(), 12);
    EXPECT_EQ(image.Buffer()[23], 0);
    image.AllocImage(0, 5, PixelFormatRGBA32, 1);
    EXPECT_EQ(image.WidthPixel(), 3);

    RECT r{-1, -1, -1, -1};
    GImage strip;
    strip.AllocImage(100, 20, PixelFormatRGBA32, 1);
    strip.GetClientRectInFrames(&r, 1, 2, 4);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.right, 75);
    EXPECT_EQ(r.bottom, 20);
    RECT untouched{7, 7, 7, 7};
    strip.GetClientRectInFrames(&untouched, 1, 0, 0);
    EXPECT_EQ(untouched.left, 7);
}

// Pictures past 2^31 bytes: a row that long cannot have an int stride, and rows further in are
// indexed in a wide type (the 16 GiB described here are never touched).
TEST(GImage, LargePicturesAreRefusedOrIndexedWide)
{
    GImage wide;
    wide.AllocImage(1 << 29, 1, PixelFormatRGBA32, 1);
    EXPECT_EQ(wide.Buffer(), nullptr);

    unsigned char byte = 0;
    GImage big;
    big.AttachOtherMemImage(&byte, 1 << 20, 1 << 12, 1 << 22, PixelFormatRGBA32);
    EXPECT_EQ(big.RowPtr(3, 4095) - big.Buffer(), (std::ptrdiff_t(4095) << 22) + 12);
}

TEST(GImage, DecodesPngIntoRgbaAndRefusesBadFiles)
{
    std::vector<uint8_t> rgba = {10, 20, 30, 255, 40, 50, 60, 128};
    std::vector<uint8_t> png = PngOf(2, 1, rgba);
    GImage image;
    ASSERT_TRUE(image.LoadBufferImage(png.data(), int(png.size())));
    EXPECT_EQ(image.GetPixelFormat(), PixelFormatRGBA32);
    EXPECT_EQ(image.Stride(), 8);
    EXPECT_EQ(std::vector<uint8_t>(image.Buffer(), image.Buffer() + 8), rgba);

    // Headers claiming 20000 x 1 and 16000 x 16000 pixels, then nothing: refused before decoding.
    const uint8_t wide[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                            0, 0, 0x4E, 0x20, 0, 0, 0, 1, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> large(wide, wide + sizeof wide);
    large[18] = large[22] = 0x3E, large[19] = large[23] = 0x80;
    std::vector<uint8_t> truncated(png.begin(), png.begin() + long(png.size() / 2));
    for (const auto& bad : {std::vector<uint8_t>(wide, wide + sizeof wide), large, truncated, std::vector<uint8_t>(9, 7)}) {
        EXPECT_FALSE(image.LoadBufferImage(bad.data(), int(bad.size())));
        EXPECT_EQ(image.WidthPixel(), 2);  // unchanged
    }
}

TEST(GImage, GrayConversionTable)
{
    // (r, g, b) = (30, 20, 10) in bgra32 order.
    const struct { GrayConv conv; uint8_t grey; } cases[] = {
        {GrayConvLuminance, 21}, {GrayConvAverage, 20}, {GrayConvLightness, 20}, {GrayConvMax, 30},
        {GrayConvMin, 10},       {GrayConvRed, 30},     {GrayConvGreen, 20},     {GrayConvBlue, 10},
        {GrayConv(42), 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.conv));
        uint8_t pixel[4] = {10, 20, 30, 77};
        GImage image;
        image.AttachOtherMemImage(pixel, 1, 1, 4, PixelFormatBGRA32);
        image.ToGray(c.conv);
        EXPECT_EQ(pixel[0], c.grey);
        EXPECT_EQ(pixel[2], c.grey);
        EXPECT_EQ(pixel[3], 77);
    }
}

TEST(GImage, JpegIsWrittenTopRowFirstFromBottomUpRows)
{
    // 8 x 16 bgra32, stored bottom-up: the top 8 rows red, the bottom 8 blue.
    const int w = 8, h = 16;
    std::vector<uint8_t> memory(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = memory.data() + size_t(h - 1 - y) * w * 4;
        for (int x = 0; x < w; ++x) {
            uint8_t* p = row + x * 4;
            p[0] = y < 8 ? 0 : 255, p[1] = 0, p[2] = y < 8 ? 255 : 0, p[3] = 255;
        }
    }
    TempFolder folder;
    std::string path = folder.File("out.jpg");
    ASSERT_TRUE(GImage::SaveAsJPG(path.c_str(), memory.data(), w, h, PixelFormatBGRA32, -w * 4));
    int rw, rh, comp;
    unsigned char* back = stbi_load(path.c_str(), &rw, &rh, &comp, 3);
    ASSERT_NE(back, nullptr);
    EXPECT_GT(back[0], 200);             // top-left red
    EXPECT_LT(back[2], 60);
    EXPECT_GT(back[(15 * w) * 3 + 2], 200);  // bottom-left blue
    stbi_image_free(back);
    EXPECT_FALSE(GImage::SaveAsJPG("", memory.data(), w, h, PixelFormatBGRA32, w * 4));
    EXPECT_FALSE(GImage::SaveAsJPG(path.c_str(), memory.data(), w, h, PixelFormatType(9), w * 4));
}

TEST(GImageGIF, FramesStackAndPlayOnTheWheel)
{
    CTimerWheel wheel(CTimerWheel::Drive::Manual);
    InstallTimerManager(&wheel);
    CountingHost host;
    {
        GImageGIF gif;
        ASSERT_TRUE(gif.LoadBufferImage(kTwoFrameGif, int(sizeof kTwoFrameGif)));
        EXPECT_EQ(gif.LayerCounts(), 2);
        EXPECT_EQ(gif.WidthPixel(), 2);
        EXPECT_EQ(gif.HeightPixel(), 4);
        EXPECT_EQ(gif.Delay(0), 100);
        EXPECT_EQ(gif.Delay(1), 50);
        EXPECT_EQ(gif.Delay(2), 0);
        EXPECT_EQ(gif.RowPtr(0, 2)[2], 255);  // frame 1 is blue
        gif.AddHost(&host);
        // The first change comes after delay 200 plus the first frame's 100, then every 100.
        const struct { int step; int frame; int updates; } ticks[] = {{299, 0, 0}, {1, 1, 1}, {99, 1, 1}, {1, 0, 2}};
        for (const auto& t : ticks) {
            wheel.Advance(uint64_t(t.step));
            EXPECT_EQ(gif.GetCurPos(), t.frame);
            EXPECT_EQ(host.updates, t.updates);
        }
    }
    EXPECT_EQ(host.freed, 1);
    wheel.Advance(500);
    EXPECT_EQ(host.updates, 2);  // the timer died with the image
    InstallTimerManager(nullptr);
}

TEST(GImageGIF, RefusesFramesThatTogetherPassThePixelLimit)
{
    // Two 2 x 2 frames on an 8192 x 4096 screen: every frame is kept at the screen's size.
    std::vector<uint8_t> gif(kTwoFrameGif, kTwoFrameGif + sizeof kTwoFrameGif);
    gif[6] = 0, gif[7] = 0x20, gif[8] = 0, gif[9] = 0x10;
    GImageGIF frames;
    EXPECT_FALSE(frames.LoadBufferImage(gif.data(), int(gif.size())));
    EXPECT_EQ(frames.Buffer(), nullptr);

    // A 15677 x 15677 screen whose frames cannot be counted: the screen alone passes the limit,
    // so nothing is allocated for it (it once cost a gigabyte and seconds).
    std::vector<uint8_t> uncounted(172, '=');
    std::copy_n("GIF89", 5, uncounted.begin());
    LargestAllocation largest;
    EXPECT_FALSE(frames.LoadBufferImage(uncounted.data(), int(uncounted.size())));
    EXPECT_LT(largest.Bytes(), size_t(1) << 20);
}

// Frames are composed as a GIF89a screen shows them: each frame's disposal (none, background,
// previous) applies before the next is drawn; transparent pixels and interlaced rows included.
TEST(GImageGIF, FramesFollowTheDisposalRules)
{
    const GifColorType palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    auto solid = [](int n, uint8_t index) { return std::vector<uint8_t>(size_t(n), index); };
    std::vector<GifFrameSpec> specs = {
        {0, 0, 4, 4, solid(16, 0), DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, 10},
        {0, 0, 2, 2, solid(4, 1), DISPOSE_BACKGROUND, NO_TRANSPARENT_COLOR, 20},
        {2, 2, 2, 2, solid(4, 2), DISPOSE_PREVIOUS, NO_TRANSPARENT_COLOR, 30},
        {2, 0, 2, 1, {3, 1}, DISPOSAL_UNSPECIFIED, 3, 40},
        {0, 0, 4, 4, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}, DISPOSAL_UNSPECIFIED, 0, 0, true},
    };
    // R, G, B, W the colours, "." transparent; four rows of four pixels per frame.
    const char* expected[] = {
        "RRRR" "RRRR" "RRRR" "RRRR",
        "GGRR" "GGRR" "RRRR" "RRRR",
        "..RR" "..RR" "RRBB" "RRBB",  // the green corner went to the background
        "..RG" "..RR" "RRRR" "RRRR",  // the blue corner went back to what was there
        "..RG" "GGGG" "BBBB" "WWWW",
    };
    std::vector<uint8_t> bytes = GifOf(4, 4, palette, specs);
    auto pixelText = [](const GImage& image, int frame) {
        std::string text;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const unsigned char* p = image.RowPtr(x, frame * 4 + y);
                uint32_t rgba = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
                const std::pair<uint32_t, char> names[] = {
                    {0, '.'}, {0xFF0000FF, 'R'}, {0x00FF00FF, 'G'}, {0x0000FFFF, 'B'}, {0xFFFFFFFF, 'W'}};
                char name = '?';
                for (const auto& n : names)
                    name = n.first == rgba ? n.second : name;
                text += name;
            }
        return text;
    };

    GImageGIF gif;
    ASSERT_TRUE(gif.LoadBufferImage(bytes.data(), int(bytes.size())));
    ASSERT_EQ(gif.LayerCounts(), 5);
    EXPECT_EQ(gif.WidthPixel(), 4);
    EXPECT_EQ(gif.HeightPixel(), 20);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pixelText(gif, i), expected[i]);
        EXPECT_EQ(gif.Delay(i), i < 4 ? 100 * (i + 1) : 0);
    }
    // A still image of a GIF is its first frame.
    GImage still;
    ASSERT_TRUE(still.LoadBufferImage(bytes.data(), int(bytes.size())));
    EXPECT_EQ(still.HeightPixel(), 4);
    EXPECT_EQ(pixelText(still, 0), expected[0]);

    // A cut-off file keeps the frames that arrived.
    GImageGIF cut;
    ASSERT_TRUE(cut.LoadBufferImage(bytes.data(), int(bytes.size()) - 12));
    EXPECT_GE(cut.LayerCounts(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pixelText(cut, i), expected[i]);
}

namespace {

// A host that leaves the ring from the callbacks, as a view dropping its image does.
struct LeavingHost : IGIFHost {
    void OnUpdataUI() override
    {
        ++updates;
        if (leaveOnUpdate)
            gif->RemoveHost(this);
    }
    void OnFreeObject() override
    {
        ++freed;
        gif->RemoveHost(this);
    }
    GImageGIF* gif = nullptr;
    bool leaveOnUpdate = false;
    int updates = 0;
    int freed = 0;
};

}  // namespace

// Hosts are told outside the image's lock: they may leave from their callbacks; a host added
// twice is told once.
TEST(GImageGIF, HostsMayLeaveFromTheirCallbacks)
{
    CTimerWheel wheel(CTimerWheel::Drive::Manual);
    InstallTimerManager(&wheel);
    LeavingHost leaving, staying, twice;
    {
        GImageGIF gif;
        ASSERT_TRUE(gif.LoadBufferImage(kTwoFrameGif, int(sizeof kTwoFrameGif)));
        leaving.gif = staying.gif = twice.gif = &gif;
        leaving.leaveOnUpdate = true;
        gif.AddHost(&staying);
        gif.AddHost(&leaving);
        gif.AddHost(&twice);
        gif.AddHost(&twice);
        for (int ms = 0; ms < 400; ++ms)  // two ticks, at 300 and 400 ms
            wheel.Advance(1);
        EXPECT_EQ(leaving.updates, 1);
        EXPECT_EQ(staying.updates, 2);
        EXPECT_EQ(twice.updates, 2);
        EXPECT_EQ(leaving.next, &leaving);
    }
    EXPECT_EQ(leaving.freed, 0);
    EXPECT_EQ(staying.freed, 1);
    EXPECT_EQ(twice.freed, 1);
    EXPECT_EQ(staying.next, &staying);
    InstallTimerManager(nullptr);
}

// The timer dies with the image on the wheel it was started on, even when another wheel (or
// none) is installed by then.
TEST(GImageGIF, TimerDiesOnItsOwnWheel)
{
    CTimerWheel first(CTimerWheel::Drive::Manual), second(CTimerWheel::Drive::Manual);
    for (CTimerWheel* later : {&second, static_cast<CTimerWheel*>(nullptr)}) {
        InstallTimerManager(&first);
        CountingHost host;
        {
            GImageGIF gif;
            ASSERT_TRUE(gif.LoadBufferImage(kTwoFrameGif, int(sizeof kTwoFrameGif)));
            gif.AddHost(&host);
            first.Advance(300);
            EXPECT_EQ(host.updates, 1);
            InstallTimerManager(later);
        }
        first.Advance(1000);
        EXPECT_EQ(host.updates, 1);
    }
    InstallTimerManager(nullptr);
}

// A PNG whose chunk declares more bytes than the data holds is refused before the decoder
// allocates what the chunk declares; so is an image its data cannot inflate to.
TEST(GImage, RefusesPngsLargerThanTheirData)
{
    std::vector<uint8_t> png = SolidPng(4, 4, 10, 20, 30);
    GImage image;
    ASSERT_TRUE(image.LoadBufferImage(png.data(), int(png.size())));
    // The first IDAT length: 2 GB.
    size_t idat = 8 + 25;
    ASSERT_EQ(std::string(png.begin() + long(idat) + 4, png.begin() + long(idat) + 8), "IDAT");
    std::vector<uint8_t> huge(png.begin(), png.begin() + long(idat) + 16);
    huge[idat] = 0x7F, huge[idat + 1] = huge[idat + 2] = huge[idat + 3] = 0xF0;
    // The same chunk last in the data, its header whole but its CRC (and more) cut off.
    std::vector<uint8_t> headerOnly(huge.begin(), huge.begin() + long(idat) + 8);
    std::vector<uint8_t> noCrc(huge.begin(), huge.begin() + long(idat) + 11);
    std::vector<uint8_t> wide = png;
    wide[16] = 0, wide[17] = 0, wide[18] = 0x20, wide[19] = 0;  // 8192 x 4 from a few bytes
    wide[20] = 0, wide[21] = 0, wide[22] = 0x10, wide[23] = 0;  // 8192 x 4096
    for (const std::vector<uint8_t>* bad : {&huge, &headerOnly, &noCrc, &wide}) {
        LargestAllocation largest;
        EXPECT_FALSE(image.LoadBufferImage(bad->data(), int(bad->size())));
        EXPECT_LT(largest.Bytes(), size_t(1) << 20);
    }
    EXPECT_EQ(image.WidthPixel(), 4);
}
