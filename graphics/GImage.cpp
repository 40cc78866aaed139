/*
 * Keeps one pixel buffer, owned or borrowed, of 24 or 32 bits per pixel in one of several channel
 * orders, and finds each channel's byte through the format's index table in every operation.
 * Decoding checks sizes against fixed limits before allocating and always yields tightly packed
 * RGBA. Whole-image operations convert to grey, clear a back colour, map channels through a table
 * or grow the canvas for a blurred drop shadow; draw info describes sub-areas with sizes scaled by
 * the pixel buffer scale. The writers repack rows into RGB or RGBA, top row first. GImageGIF
 * stacks every frame vertically in one buffer and, from a timer-wheel timer, advances the current
 * frame and tells the hosts in a circular list with a sentinel, under a mutex that RemoveHost and
 * the destructor also use.
 */
#include "graphics/GImage.h"

#include "foundation/GlobalScale.h"
#include "graphics/GifDecoder.h"
#include "win32/WinRuntime.h"
#include "win32/WinX11Protocol.h"

// GCC 12 at -O3 mistakes the blur stack's pod_vector reallocation for a use after free.
#if !defined(__clang__)  // clang has no such warning
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
#include <agg_renderer_base.h>  // agg_blur.h uses it without including it
#include <agg_blur.h>
#include <agg_pixfmt_gray.h>
#include <agg_rendering_buffer.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace TNC {

namespace {

// Decoding refuses anything larger on either side, or more pixels in all (all frames of a GIF
// together, 8192 x 4096 for one), before a pixel is allocated: the decoders allocate, clear
// and walk buffers of the whole size, however little data the file holds.
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t(1) << 25;

bool Is24Bit(PixelFormatType f) { return f == PixelFormatRGB24 || f == PixelFormatBGR24; }

// Byte offset of each channel inside a pixel, e.g. BGRA32 keeps red at byte 2; every other format
// uses RGB(A) order.
void ChannelIndex(int format, int& r, int& g, int& b, int& a)
{
    switch (format) {
    case PixelFormatBGR24:
    case PixelFormatBGRA32: r = 2, g = 1, b = 0, a = 3; break;
    case PixelFormatABGR32: r = 3, g = 2, b = 1, a = 0; break;
    case PixelFormatARGB32: r = 1, g = 2, b = 3, a = 0; break;
    default: r = 0, g = 1, b = 2, a = 3; break;
    }
}

// The size the decoder reads, when decoding it stays within the limits and the data can hold it.
bool DecodableSize(const uint8_t* bytes, int size, int& w, int& h)
{
    // stbi_info_from_memory reads only the header, so the limits are checked before anything is
    // decoded.
    int comp = 0;
    return bytes && size > 0 && stbi_info_from_memory(bytes, size, &w, &h, &comp) && w > 0 && h > 0 &&
           w <= kMaxImageSide && h <= kMaxImageSide && int64_t(w) * h <= kMaxImagePixels &&
           WinX11Protocol::PngFitsItsData(bytes, size_t(size), w, h);
}

// GIF frames as the screen shows them; null when the data is no GIF or passes the limits.
unsigned char* DecodeGif(const uint8_t* bytes, int size, int maxFrames, int& w, int& h, int& count,
                         std::vector<int>& delays)
{
    if (!bytes || size <= 0)
        return nullptr;
    return DecodeGifFrames(bytes, size_t(size), GifLimits{maxFrames, kMaxImageSide, kMaxImagePixels}, w, h, count,
                           delays);
}

SIZE Scaled(int w, int h)
{
    // The product is truncated: 15 pixels at scale 1.5 give 22.
    double s = get_pixel_buf_scale_value();
    return SIZE{LONG(w * s), LONG(h * s)};
}

}  // namespace

void GrayConvertPixel(int conv, uint8_t& r, uint8_t& g, uint8_t& b)
{
    unsigned v;
    switch (conv) {
    // The weights 38, 75 and 15 add up to 128, so white stays 255 after the shift by 7.
    case GrayConvLuminance: v = (38u * r + 75u * g + 15u * b) >> 7; break;
    case GrayConvAverage: v = (unsigned(r) + g + b) / 3; break;
    case GrayConvLightness: v = (unsigned(std::min({r, g, b})) + std::max({r, g, b})) >> 1; break;
    case GrayConvMax: v = std::max({r, g, b}); break;
    case GrayConvMin: v = std::min({r, g, b}); break;
    case GrayConvRed: v = r; break;
    case GrayConvGreen: v = g; break;
    case GrayConvBlue: v = b; break;
    // An unknown conversion leaves the pixel unchanged.
    default: return;
    }
    r = g = b = uint8_t(v);
}

// [SECTION] Buffers

void GImage::AllocImage(int w, int h, PixelFormatType format, int zero)
{
    // Nonpositive sizes leave the image as it was; from here on the old buffer is gone, so a later
    // failure leaves the image empty.
    if (w <= 0 || h <= 0)
        return;
    Destory();
    borrowed = 0;
    int bits = Is24Bit(format) ? 24 : 32;
    // Rows are padded to 4 bytes: 24 bits and w = 5 give (120 + 31) / 32 * 4 = 16 bytes; 32 bits
    // are always 4 * w.
    const int64_t row = (int64_t(bits) * w + 31) / 32 * 4;
    if (row > INT32_MAX)
        return;  // the stride is an int
    int rowBytes = int(row);
    size_t size = size_t(rowBytes) * size_t(h);
    pixels = static_cast<unsigned char*>(zero ? calloc(size, 1) : malloc(size));
    if (!pixels)
        return;
    width = w;
    height = h;
    bitsPerPixel = bits;
    stride = rowBytes;
    pixelFormat = format;
}

void GImage::AttachOtherMemImage(unsigned char* bits, int w, int h, int rowStride, PixelFormatType format)
{
    Destory();
    // Borrowed memory is never freed here, so the caller keeps it alive for as long as the image
    // uses it.
    borrowed = 1;
    pixels = bits;
    width = w;
    height = h;
    stride = rowStride;
    pixelFormat = format;
    bitsPerPixel = Is24Bit(format) ? 24 : 32;
}

void GImage::Destory()
{
    if (!pixels)
        return;
    // pixelFormat and borrowed survive; the sizes are zeroed.
    if (!borrowed)
        free(pixels);
    pixels = nullptr;
    width = height = bitsPerPixel = stride = 0;
}

void GImage::CloneFrom(const GImage& source)
{
    if (!source.pixels || &source == this)
        return;
    AllocImage(source.width, source.height, source.pixelFormat, 0);
    if (!pixels)
        return;
    // Only the pixel bytes of each row are copied, so padding differences between the two strides
    // do not matter.
    size_t rowBytes = size_t(width) * size_t(bitsPerPixel / 8);
    for (int y = 0; y < height; ++y)
        memcpy(pixels + size_t(y) * stride, source.pixels + size_t(y) * source.StrideAbs(), rowBytes);
}

void GImage::CopyForm(const unsigned char* bits, int w, int h, int depth)
{
    if (!bits || w <= 0 || h <= 0 || depth <= 7)
        return;
    Destory();
    borrowed = 0;
    // 8-bit input is grey and becomes 24-bit: a byte of 100 becomes (100, 100, 100); other depths
    // are copied unchanged.
    int outBits = depth == 8 ? 24 : depth;
    size_t rowBytes = size_t(w) * size_t(outBits / 8);
    unsigned char* copy = static_cast<unsigned char*>(malloc(rowBytes * size_t(h)));
    if (!copy)
        return;
    if (depth == 8) {
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
            copy[3 * i] = copy[3 * i + 1] = copy[3 * i + 2] = bits[i];
    } else {
        // The source rows are taken as tightly packed, w * depth / 8 bytes each, and so is the
        // copy.
        memcpy(copy, bits, rowBytes * size_t(h));
    }
    pixels = copy;
    width = w;
    height = h;
    bitsPerPixel = outBits;
    stride = int(rowBytes);
    // The current format is kept when its bit count matches; otherwise it becomes RGB24 or RGBA32.
    if (outBits <= 24 && !Is24Bit(pixelFormat))
        pixelFormat = PixelFormatRGB24;
    else if (outBits > 24 && Is24Bit(pixelFormat))
        pixelFormat = PixelFormatRGBA32;
}

void GImage::AdoptDecoded(unsigned char* bits, int w, int h)
{
    Destory();
    borrowed = 0;
    pixels = bits;
    width = w;
    height = h;
    bitsPerPixel = 32;
    stride = 4 * w;
    pixelFormat = PixelFormatRGBA32;
}

bool GImage::LoadBufferImage(const uint8_t* bytes, int size)
{
    int w = 0, h = 0, comp = 0;
    // A GIF decodes only its first frame; comp receives the frame count and the delays are
    // dropped.
    if (bytes && size > 0 && IsGifData(bytes, size_t(size))) {
        std::vector<int> delays;
        unsigned char* first = DecodeGif(bytes, size, 1, w, h, comp, delays);
        if (first)
            AdoptDecoded(first, w, h);
        return first != nullptr;
    }
    if (!DecodableSize(bytes, size, w, h))
        return false;
    // Four channels are requested, so any source comes out as RGBA.
    unsigned char* decoded = stbi_load_from_memory(bytes, size, &w, &h, &comp, 4);
    if (!decoded)
        return false;
    AdoptDecoded(decoded, w, h);
    return true;
}

// [SECTION] Queries and frames

SIZE GImage::ImageSize(int raw) const { return raw ? SIZE{width, height} : Scaled(width, height); }

void GImage::GetImageChanelIndex(int& r, int& g, int& b, int& a) const { ChannelIndex(pixelFormat, r, g, b, a); }

void GImage::GetClientRectInFrames(RECT* rect, int horizontal, int index, int count) const
{
    if (!rect || count <= 0 || index < 0 || index >= count)
        return;
    if (horizontal) {
        // Frames are equal slices and the remainder is dropped: width 100 in 3 frames gives 33
        // each, frame 2 covers 66-99.
        int fw = width / count;
        *rect = RECT{index * fw, 0, (index + 1) * fw, height};
    } else {
        int fh = height / count;
        *rect = RECT{0, index * fh, width, (index + 1) * fh};
    }
}

void GImage::GetImageDrawInfoInFrames(ImageDrawInfo* info, int horizontal, int index, int count) const
{
    RECT r;
    if (!info || count <= 0 || index < 0 || index >= count)
        return;
    GetClientRectInFrames(&r, horizontal, index, count);
    GetImageDrawInfoInArea(info, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void GImage::GetImageDrawInfo(ImageDrawInfo* info) const
{
    if (info)
        GetImageDrawInfoInArea(info, 0, 0, width, height);
}

void GImage::GetImageDrawInfoInArea(ImageDrawInfo* info, int x, int y, int w, int h) const
{
    if (!info)
        return;
    // Only the right and bottom are clipped; x and y themselves are used as given.
    w = std::min(w, width - x);
    h = std::min(h, height - y);
    info->pixels = pixels ? RowPtr(x, y) : nullptr;
    info->bitsPerPixel = bitsPerPixel;
    info->stride = stride;
    info->pixelWidth = w;
    info->pixelHeight = h;
    SIZE s = Scaled(w, h);
    info->drawWidth = s.cx;
    info->drawHeight = s.cy;
    info->pixelFormat = pixelFormat;
    info->flags = 0;
}

// [SECTION] Whole-image operations

void GImage::ToGray(GrayConv conv)
{
    if (!pixels || Is24Bit(pixelFormat) || conv == GrayConvNone)
        return;
    // 24-bit images and GrayConvNone do nothing; an unknown conversion falls back to luminance,
    // and alpha is never touched.
    int kind = conv >= GrayConvLuminance && conv <= GrayConvBlue ? conv : GrayConvLuminance;
    int ri, gi, bi, ai;
    GetImageChanelIndex(ri, gi, bi, ai);
    for (int y = 0; y < height; ++y) {
        unsigned char* p = RowPtr(0, y);
        for (int x = 0; x < width; ++x, p += 4)
            GrayConvertPixel(kind, p[ri], p[gi], p[bi]);
    }
}

void GImage::RemoveBackColor(uint8_t r, uint8_t g, uint8_t b)
{
    if (!pixels || bitsPerPixel != 32)
        return;
    int ri, gi, bi, ai;
    GetImageChanelIndex(ri, gi, bi, ai);
    for (int y = 0; y < height; ++y) {
        unsigned char* p = RowPtr(0, y);
        for (int x = 0; x < width; ++x, p += 4)
            if (p[ri] == r && p[gi] == g && p[bi] == b)
                memset(p, 0, 4);
    }
}

void GImage::HistogramEqualize(const GImage& source, unsigned channel, const uint8_t* table, int)
{
    if (!source.pixels || !table)
        return;
    // A destination of another size or format is replaced by a copy of the source; a matching one
    // keeps its other channels as they were.
    if (!pixels || width != source.width || height != source.height || pixelFormat != source.pixelFormat)
        CloneFrom(source);
    if (!pixels)
        return;
    int idx[4];
    source.GetImageChanelIndex(idx[0], idx[1], idx[2], idx[3]);
    int step = source.bitsPerPixel / 8;
    for (int y = 0; y < height; ++y) {
        const unsigned char* s = source.RowPtr(0, y);
        unsigned char* d = RowPtr(0, y);
        for (int x = 0; x < width; ++x, s += step, d += step) {
            // table has 256 entries indexed by byte; channel 0-2 maps one channel, while any
            // higher value maps red and writes it to all three.
            if (channel <= 2)
                d[idx[channel]] = table[s[idx[channel]]];
            else
                d[idx[0]] = d[idx[1]] = d[idx[2]] = table[s[idx[0]]];
        }
    }
}

void GImage::TransformMatrix(Transform2d* transform, const RECT* rect, double angle, double sx, double sy)
{
    if (!transform || !rect)
        return;
    // Built about the rect's centre, e.g. left 10 and right 31 give cx 20: shifted to the origin,
    // scaled, rotated, shifted back.
    int cx = (rect->left + rect->right) >> 1, cy = (rect->top + rect->bottom) >> 1;
    *transform = Transform2dTranslation(-cx, -cy);
    *transform *= Transform2dScaling(sx, sy);
    *transform *= Transform2dRotation(angle);
    *transform *= Transform2dTranslation(cx, cy);
}

void GImage::MakeShaddow(int dx, int dy, int radius, const GColor& colour)
{
    if (!pixels || radius <= 0 || Is24Bit(pixelFormat))
        return;
    // The canvas grows by 2 * radius plus the offsets: 100x50, radius 4, dx 3, dy -2 give 111x60.
    int W = width + 2 * radius + std::abs(dx), H = height + 2 * radius + std::abs(dy);
    size_t size = size_t(W) * size_t(H) * 4;
    unsigned char* out = static_cast<unsigned char*>(malloc(size));
    if (!out)
        return;
    // Step 1 and 2: all 0xFF, the inverted source alpha as the mask.
    memset(out, 0xFF, size);
    int ri, gi, bi, ai;
    GetImageChanelIndex(ri, gi, bi, ai);
    // The mask goes at (radius + max(dx, 0), radius + max(dy, 0)) and the source below at (radius
    // + max(-dx, 0), radius + max(-dy, 0)), so the shadow sits (dx, dy) from the source; above,
    // the mask is 0 under opaque pixels and 255 elsewhere.
    int mx = radius + std::max(dx, 0), my = radius + std::max(dy, 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* s = pixels + size_t(y) * StrideAbs();
        unsigned char* d = out + (size_t(my + y) * W + mx) * 4;
        for (int x = 0; x < width; ++x)
            d[x * 4 + ai] = uint8_t(255 - s[x * 4 + ai]);
    }
    // Step 3: blur the alpha bytes alone.
    agg::rendering_buffer buffer(out, unsigned(W), unsigned(H), W * 4);
    // The blur radius is capped at 254.
    auto blur = [&](auto& pf) { agg::stack_blur_gray8(pf, unsigned(std::min(radius, 254)), unsigned(std::min(radius, 254))); };
    // Every 32-bit format keeps alpha at byte 0 or 3, so these two pixel formats cover them all.
    if (ai == 0) {
        agg::pixfmt_alpha_blend_gray<agg::blender_gray8, agg::rendering_buffer, 4, 0> pf(buffer);
        blur(pf);
    } else {
        agg::pixfmt_alpha_blend_gray<agg::blender_gray8, agg::rendering_buffer, 4, 3> pf(buffer);
        blur(pf);
    }
    // Steps 4 and 5: tint by the colour, then invert the alpha.
    const uint8_t tint[3] = {colour.r, colour.g, colour.b};
    const int channel[3] = {ri, gi, bi};
    for (size_t i = 0; i < size; i += 4) {
        unsigned char* p = out + i;
        // k grows as the blurred mask darkens and is scaled by the colour's alpha.
        unsigned t = p[ai], k = ((255 - t) * colour.a) >> 8;
        for (int c = 0; c < 3; ++c)
            p[channel[c]] = uint8_t(p[channel[c]] + ((k * (uint32_t(tint[c]) - p[channel[c]])) >> 8));
        p[ai] = uint8_t(255 - uint8_t(t + k - ((t * k + 255) >> 8)));
    }
    // Step 6: the source over the shadow, with its own alpha.
    int sx = radius + std::max(-dx, 0), sy = radius + std::max(-dy, 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* s = pixels + size_t(y) * StrideAbs();
        unsigned char* d = out + (size_t(sy + y) * W + sx) * 4;
        for (int x = 0; x < width; ++x, s += 4, d += 4) {
            int j = s[ai];
            // Each colour moves from the shadow toward the source by j/256, so an opaque source
            // pixel almost entirely replaces the shadow.
            for (int c : channel)
                d[c] = uint8_t((256 * d[c] + j * (s[c] - d[c])) >> 8);
            d[ai] = uint8_t(d[ai] + j - ((d[ai] * j + 255) >> 8));
        }
    }
    // Step 7: the image owns the new buffer.
    PixelFormatType format = pixelFormat;
    Destory();
    AdoptDecoded(out, W, H);
    // AdoptDecoded sets RGBA32, but the bytes were written with this format's channel offsets, so
    // its format is restored.
    pixelFormat = format;
}

// [SECTION] Files

namespace {

// Packs the pixels top row first in r, g, b(, a) order, as the writers want them.
std::vector<unsigned char> PackForWriter(const unsigned char* bits, int w, int h, int format, int stride, int comp)
{
    int ri, gi, bi, ai;
    ChannelIndex(format, ri, gi, bi, ai);
    // comp may exceed the source's channels: a 24-bit source packed with 4 gets alpha 255.
    int step = Is24Bit(PixelFormatType(format)) ? 3 : 4;
    const int index[4] = {ri, gi, bi, ai};
    std::vector<unsigned char> out(size_t(w) * size_t(h) * size_t(comp));
    unsigned char* d = out.data();
    for (int y = 0; y < h; ++y) {
        // A negative stride stores row 0 last in memory.
        const unsigned char* s = bits + (stride < 0 ? size_t(h - 1 - y) * size_t(-stride) : size_t(y) * stride);
        for (int x = 0; x < w; ++x, s += step)
            for (int c = 0; c < comp; ++c)
                *d++ = (c == 3 && step == 3) ? 255 : s[index[c]];
    }
    return out;
}

bool WritableArgs(const char* path, const unsigned char* bits, int w, int h, int format)
{
    return path && *path && bits && w > 0 && h > 0 && format >= PixelFormatRGB24 && format <= PixelFormatARGB32;
}

}  // namespace

bool GImage::SaveAsJPG(const char* path, const unsigned char* bits, int w, int h, PixelFormatType format, int stride)
{
    if (!WritableArgs(path, bits, w, h, format))
        return false;
    std::vector<unsigned char> rgb = PackForWriter(bits, w, h, format, stride, 3);
    // Quality 90; alpha is dropped.
    return stbi_write_jpg(path, w, h, 3, rgb.data(), 90) != 0;
}

bool GImage::SaveAsPNG(const char* path, const unsigned char* bits, int w, int h, PixelFormatType format, int stride)
{
    if (!WritableArgs(path, bits, w, h, format))
        return false;
    int comp = Is24Bit(format) ? 3 : 4;
    std::vector<unsigned char> packed = PackForWriter(bits, w, h, format, stride, comp);
    // The packed rows are tight, so their stride is w * comp.
    return stbi_write_png(path, w, h, comp, packed.data(), w * comp) != 0;
}

bool GImage::SaveAsImageFile(const char* path, const char* type) const
{
    // Only "png", in any case, gives PNG; any other type, null included, writes JPEG.
    if (type && _stricmp(type, "png") == 0)
        return SaveAsPNG(path, pixels, width, height, pixelFormat, stride);
    return SaveAsJPG(path, pixels, width, height, pixelFormat, stride);
}

void stbi_convert_rgba_premultiplied(unsigned char* bits, int i0, int i1, int i2, int ia, int w, int h, int stride)
{
    if (!bits || w == 0)
        return;
    for (int y = 0; y < h; ++y) {
        unsigned char* p = bits + ptrdiff_t(y) * stride;
        for (int x = 0; x < w; ++x, p += 4) {
            unsigned a = p[ia];
            // (c * a + 255) >> 8: c = 200 and a = 128 give 100, a = 255 keeps 255, a = 0 gives 0;
            // alpha itself stays.
            p[i0] = uint8_t((p[i0] * a + 255) >> 8);
            p[i1] = uint8_t((p[i1] * a + 255) >> 8);
            p[i2] = uint8_t((p[i2] * a + 255) >> 8);
        }
    }
}

// [SECTION] GIF playing

GImageGIF::~GImageGIF()
{
    // Killed on its own wheel, installed or not; killing waits for a tick that is running, so
    // no callback outlives the image.
    if (timer && timerWheel)
        timerWheel->KillTimer(timer);
    timer = nullptr;
    free(delays);
    delays = nullptr;
    // The hosts are unlinked and made self-linked under the lock, then told outside it, so a host
    // may call back into the image without deadlocking.
    std::vector<IGIFHost*> hosts;
    {
        std::lock_guard<std::mutex> lock(ringLock);
        for (IGIFHost* h = ring.next; h != &ring;) {
            IGIFHost* next = h->next;
            hosts.push_back(h);
            h->next = h->prev = h;
            h = next;
        }
        ring.next = ring.prev = &ring;
    }
    for (IGIFHost* h : hosts)
        h->OnFreeObject();
}

bool GImageGIF::LoadBufferImage(const uint8_t* bytes, int size)
{
    int w = 0, h = 0, count = 0;
    std::vector<int> frameDelays;
    // All frames are decoded and stacked, so the buffer is h * count rows high.
    unsigned char* decoded = DecodeGif(bytes, size, INT32_MAX, w, h, count, frameDelays);
    int* copied = decoded ? static_cast<int*>(malloc(sizeof(int) * size_t(count))) : nullptr;
    // A failed decode or allocation leaves the previous frames and delays untouched.
    if (!copied) {
        free(decoded);
        return false;
    }
    std::copy(frameDelays.begin(), frameDelays.end(), copied);
    AdoptDecoded(decoded, w, h * count);
    free(delays);
    delays = copied;
    frames = count;
    // Playback restarts at the first frame.
    current.store(0, std::memory_order_relaxed);
    return true;
}

// Out-of-range or missing delays read as 0.
int GImageGIF::Delay(int index) const { return delays && index >= 0 && index < frames ? delays[index] : 0; }

bool GImageGIF::InRing(const IGIFHost* host) const
{
    // Callers hold ringLock; a linear walk from the sentinel.
    for (const IGIFHost* h = ring.next; h != &ring; h = h->next)
        if (h == host)
            return true;
    return false;
}

void GImageGIF::AddHost(IGIFHost* host)
{
    if (host) {
        std::lock_guard<std::mutex> lock(ringLock);
        // Added at the front; a host already in the ring is not added twice.
        if (!InRing(host)) {
            host->next = ring.next;
            host->prev = &ring;
            ring.next->prev = host;
            ring.next = host;
        }
    }
    CTimerWheel* wheel = TimerManager();
    // The timer starts once, with the first frame's delay as its interval, and only when a wheel
    // exists and that delay is positive; a null host can still start it.
    if (!timer && wheel && Delay(0) > 0) {
        timerWheel = wheel;
        timer = wheel->AddTimer([this] { OnTimerGif(); }, uint32_t(Delay(0)), 200, 0);
    }
}

void GImageGIF::RemoveHost(IGIFHost* host)
{
    if (!host)
        return;
    std::unique_lock<std::mutex> lock(ringLock);
    host->prev->next = host->next;
    host->next->prev = host->prev;
    host->next = host->prev = host;
    // Once this returns, no other thread is still telling hosts for a tick; the thread that is
    // telling does not wait, so a host can remove itself from its own callback.
    toldHosts.wait(lock, [this] { return telling == std::thread::id() || telling == std::this_thread::get_id(); });
}

void GImageGIF::OnTimerGif()
{
    // Wraps to 0 after the last frame: with 4 frames, 3 becomes 0.
    current.store((current.load(std::memory_order_relaxed) + 1) % frames, std::memory_order_relaxed);
    std::unique_lock<std::mutex> lock(ringLock);
    std::vector<IGIFHost*> hosts;
    // A snapshot, since hosts may join or leave while the lock is dropped for each callback.
    for (IGIFHost* h = ring.next; h != &ring; h = h->next)
        hosts.push_back(h);
    if (hosts.empty())
        return;
    telling = std::this_thread::get_id();
    // A host that left during an earlier call of this tick is not told.
    for (IGIFHost* h : hosts) {
        if (!InRing(h))
            continue;
        lock.unlock();
        h->OnUpdataUI();
        lock.lock();
    }
    // The front host, the most recently added one, also gets OnUpdataAll once per tick.
    if (InRing(hosts.front())) {
        lock.unlock();
        hosts.front()->OnUpdataAll();
        lock.lock();
    }
    // Cleared under the lock before waking, so waiting RemoveHost calls see the tick as finished.
    telling = std::thread::id();
    toldHosts.notify_all();
}

}  // namespace TNC
