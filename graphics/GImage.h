// The toolkit's raster image and its animated-GIF form. Owned buffers come from malloc, so
// decoded buffers are adopted without copying.
#pragma once

#include "foundation/TimerWheel.h"
#include "foundation/Transform2d.h"
#include "graphics/GColor.h"
#include "graphics/SurfaceTypes.h"
#include "win32/WinTypes.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

// The grey conversion of one colour; alpha never changes.
enum GrayConv : int32_t {
    GrayConvNone = 0,
    GrayConvLuminance = 1,  // (38 r + 75 g + 15 b) >> 7
    GrayConvAverage = 2,
    GrayConvLightness = 3,  // (min + max) >> 1
    GrayConvMax = 4,
    GrayConvMin = 5,
    GrayConvRed = 6,
    GrayConvGreen = 7,
    GrayConvBlue = 8,
};

// A pixel area handed between images and the surface.
struct ImageDrawInfo {
    unsigned char* pixels = nullptr;
    int32_t bitsPerPixel = 0;
    // The area's size times the pixel-buffer scale, truncated.
    int32_t drawWidth = 0;
    int32_t drawHeight = 0;
    int32_t stride = 0;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    int32_t pixelFormat = 0;
    uint16_t flags = 0;
};

namespace TNC {

// Red, green and blue of a pixel through a grey conversion; kinds outside 1-8 keep the colour.
void GrayConvertPixel(int conv, uint8_t& r, uint8_t& g, uint8_t& b);

class GImage {
public:
    GImage() = default;
    GImage(const GImage&) = delete;
    GImage& operator=(const GImage&) = delete;
    virtual ~GImage() { Destory(); }
    // Decodes any stb_image format into rgba32 (a GIF through giflib, its first frame); false
    // leaves the image as it was.
    virtual bool LoadBufferImage(const uint8_t* bytes, int size);

    // Rows are padded to 4 bytes; width or height <= 0 does nothing; a row past 2^31 bytes, or
    // memory that cannot be had, leaves the image empty.
    void AllocImage(int w, int h, PixelFormatType format, int zero);
    // Describes the caller's buffer without copying; the caller keeps it alive.
    void AttachOtherMemImage(unsigned char* bits, int w, int h, int stride, PixelFormatType format);
    void Destory();
    void CloneFrom(const GImage& source);
    // Copies width x height pixels of `bits` bits each; 8-bit pixels become grey 24-bit ones.
    void CopyForm(const unsigned char* bits, int w, int h, int bitsPerPixel);

    unsigned char* Buffer() const { return pixels; }
    int WidthPixel() const { return width; }
    int HeightPixel() const { return height; }
    int PixelBitCounts() const { return bitsPerPixel; }
    int Stride() const { return stride; }
    int StrideAbs() const { return stride < 0 ? -stride : stride; }
    PixelFormatType GetPixelFormat() const { return pixelFormat; }
    // Offsets in a wide type: a picture may hold more than 2^31 bytes.
    unsigned char* RowPtr(int x, int y) const
    {
        return pixels + std::ptrdiff_t(x) * (bitsPerPixel / 8) + std::ptrdiff_t(y) * stride;
    }
    // The pixel size when raw is non-zero, else scaled by the pixel-buffer scale.
    SIZE ImageSize(int raw) const;
    // Byte offsets of red, green, blue and alpha inside a pixel of the format.
    void GetImageChanelIndex(int& r, int& g, int& b, int& a) const;

    // Frame `index` of `count` equal frames side by side (horizontal) or stacked; an invalid
    // count or index leaves the output untouched.
    void GetClientRectInFrames(RECT* rect, int horizontal, int index, int count) const;
    void GetImageDrawInfoInFrames(ImageDrawInfo* info, int horizontal, int index, int count) const;
    void GetImageDrawInfo(ImageDrawInfo* info) const;
    // The area must start inside the image; its size is cut to the image.
    void GetImageDrawInfoInArea(ImageDrawInfo* info, int x, int y, int w, int h) const;

    // 32-bit images only; kinds outside 0-8 act as luminance.
    void ToGray(GrayConv conv);
    // 32-bit images only: pixels of that colour become transparent black.
    void RemoveBackColor(uint8_t r, uint8_t g, uint8_t b);
    // Maps the source through a 256-entry table: channel 0-2 maps that channel only, any other
    // value writes table[red] to all three. n is not read.
    void HistogramEqualize(const GImage& source, unsigned channel, const uint8_t* table, int n);
    // Rotation and scaling about the rectangle's centre.
    static void TransformMatrix(Transform2d* transform, const RECT* rect, double angle, double sx, double sy);
    // Grows the image by a blurred shadow of its alpha in the colour, offset by (dx, dy).
    void MakeShaddow(int dx, int dy, int radius, const GColor& colour);
    // PNG when the type is "png" (any case), JPEG otherwise; false when nothing was written.
    bool SaveAsImageFile(const char* path, const char* type) const;
    // JPEG at quality 90, top row first whatever the row order; false when nothing was written.
    static bool SaveAsJPG(const char* path, const unsigned char* bits, int w, int h, PixelFormatType format,
                          int stride);
    static bool SaveAsPNG(const char* path, const unsigned char* bits, int w, int h, PixelFormatType format,
                          int stride);

protected:
    // Takes a malloc'ed rgba32 buffer of w x h pixels.
    void AdoptDecoded(unsigned char* bits, int w, int h);

    int32_t borrowed = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t stride = 0;
    unsigned char* pixels = nullptr;
    PixelFormatType pixelFormat = PixelFormatBGR24;
};

// Premultiplies red, green and blue (at offsets i0, i1, i2) by the alpha at offset ia.
void stbi_convert_rgba_premultiplied(unsigned char* bits, int i0, int i1, int i2, int ia, int w, int h, int stride);

// A view that shows a GIF: told on the timer thread when the frame changes. A host in no ring
// links to itself.
class IGIFHost {
public:
    virtual void OnUpdataUI() {}
    virtual void OnUpdataAll() {}
    // The image is going away; the host must drop it.
    virtual void OnFreeObject() {}

    IGIFHost* next = this;
    IGIFHost* prev = this;

protected:
    ~IGIFHost() = default;
};

// The frames of an animated GIF stacked in one rgba32 buffer, played on the installed timer wheel.
class GImageGIF : public GImage {
public:
    GImageGIF() = default;
    ~GImageGIF() override;
    bool LoadBufferImage(const uint8_t* bytes, int size) override;

    // Links the host first in the ring (a host already there stays where it is) and starts
    // playing when a delay is known.
    void AddHost(IGIFHost* host);
    // Unlinks the host. Called from another thread than the timer's, it waits for a running
    // tick to finish telling the hosts, so no call reaches the host once it returns.
    void RemoveHost(IGIFHost* host);
    // Milliseconds; 0 without delays or outside the frames.
    int Delay(int index) const;
    int GetCurPos() const { return current.load(std::memory_order_relaxed); }
    int LayerCounts() const { return frames; }

protected:
    // The timer callback: next frame, then every host is told, outside the ring's lock so a
    // host may leave or join from its callback.
    void OnTimerGif();

private:
    class Sentinel : public IGIFHost {};

    bool InRing(const IGIFHost* host) const;

    int32_t frames = 1;
    int* delays = nullptr;
    TimerHandle timer;
    CTimerWheel* timerWheel = nullptr;  // the wheel the timer lives on, installed or not
    std::atomic<int32_t> current{0};
    Sentinel ring;
    std::mutex ringLock;
    std::condition_variable toldHosts;
    std::thread::id telling;  // the thread telling the hosts of a tick, if any
};

}  // namespace TNC
