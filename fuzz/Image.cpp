// Image files of any format the decoder knows, and animated GIFs frame by frame.
#include "fuzz/FuzzCheck.h"
#include "graphics/GImage.h"

#include <cstdint>

using namespace TNC;

namespace {

// Steps frames as the timer would, without a timer thread.
class SteppedGif : public GImageGIF {
public:
    void Step() { OnTimerGif(); }
};

// A decoded image is rgba32, within the size limits, and every pixel can be read.
void CheckDecoded(GImage& image, GrayConv conv)
{
    int w = image.WidthPixel(), h = image.HeightPixel();
    FUZZ_CHECK(image.Buffer() != nullptr && w > 0 && h > 0 && w <= 16384 && int64_t(w) * h <= (1 << 25));
    FUZZ_CHECK(image.PixelBitCounts() == 32 && image.Stride() == 4 * w);
    SIZE raw = image.ImageSize(1);
    FUZZ_CHECK(raw.cx == w && raw.cy == h);
    image.ImageSize(0);
    // Pixel loops run many times slower under coverage instrumentation; large images, which a
    // few bytes can declare, are only decoded.
    if (int64_t(w) * h > (1 << 20))
        return;
    image.ToGray(conv);
    bool grey = conv >= GrayConvLuminance && conv <= GrayConvBlue;
    for (int y = 0; y < h; ++y) {
        const unsigned char* p = image.RowPtr(0, y);
        for (int x = 0; x < w; ++x, p += 4)
            FUZZ_CHECK(!grey || (p[0] == p[1] && p[1] == p[2]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The grey conversion comes from the last byte, which image formats seldom need.
    GrayConv conv = GrayConv(size ? data[size - 1] % 10 : 0);

    GImage image;
    if (image.LoadBufferImage(data, int(size)))
        CheckDecoded(image, conv);

    SteppedGif gif;
    if (!gif.LoadBufferImage(data, int(size)))
        return 0;
    int frames = gif.LayerCounts();
    FUZZ_CHECK(frames >= 1 && gif.HeightPixel() % frames == 0);
    CheckDecoded(gif, conv);
    for (int i = 0; i < frames + 1 && i < 8; ++i) {
        int at = gif.GetCurPos();
        FUZZ_CHECK(at == i % frames);
        ImageDrawInfo info;
        gif.GetImageDrawInfoInFrames(&info, 0, at, frames);
        FUZZ_CHECK(info.pixelHeight * frames == gif.HeightPixel() && info.pixelWidth == gif.WidthPixel());
        FUZZ_CHECK(info.pixels == gif.RowPtr(0, at * info.pixelHeight));
        FUZZ_CHECK(gif.Delay(at) >= 0);
        gif.Step();
    }
    return 0;
}
