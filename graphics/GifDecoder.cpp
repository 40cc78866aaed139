#include "graphics/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace TNC {

namespace {

struct Input {
    const uint8_t* at;
    size_t left;
};

int ReadInput(GifFileType* gif, GifByteType* out, int wanted)
{
    auto* input = static_cast<Input*>(gif->UserData);
    size_t count = std::min(size_t(std::max(wanted, 0)), input->left);
    memcpy(out, input->at, count);
    input->at += count;
    input->left -= count;
    return int(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

struct FreeBuffer {
    void operator()(unsigned char* p) const { free(p); }
};

// The rows of an image in the order its lines arrive.
std::vector<int> RowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass])
            rows.push_back(y);
    return rows;
}

// One frame's area on the screen, cut to it.
struct Area {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The screen between frames: what the next frame is drawn over.
class Screen {
public:
    Screen(int w, int h) : width(w), pixels(size_t(w) * size_t(h) * 4, 0) {}

    // Pixels of the transparent index, or outside the colour table, leave the screen as it was.
    void DrawLine(const GifPixelType* line, int count, int left, int y, const ColorMapObject* map, int transparent,
                  const Area& area)
    {
        if (y < area.top || y >= area.bottom || !map)
            return;
        unsigned char* row = pixels.data() + size_t(y) * size_t(width) * 4;
        for (int x = std::max(area.left, left); x < area.right && x - left < count; ++x) {
            int index = line[x - left];
            if (index == transparent || index >= map->ColorCount)
                continue;
            const GifColorType& c = map->Colors[index];
            unsigned char* p = row + size_t(x) * 4;
            p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue, p[3] = 255;
        }
    }
    void Clear(const Area& area)
    {
        for (int y = area.top; y < area.bottom; ++y)
            std::fill_n(pixels.data() + (size_t(y) * size_t(width) + size_t(area.left)) * 4,
                        size_t(area.right - area.left) * 4, 0);
    }

    int width;
    std::vector<unsigned char> pixels;
};

// The image descriptors of a GIF, found by walking its blocks up to the trailer or a block
// that is no GIF block; counted before decoding so that a file with more frames than the
// limits allow is refused before the screen is allocated.
int64_t CountFrames(const uint8_t* bytes, size_t size)
{
    if (size < 13)
        return 0;
    auto colourTable = [](uint8_t flags) { return flags & 0x80 ? size_t(3) << ((flags & 7) + 1) : 0; };
    // Steps over data sub-blocks and their zero terminator.
    auto skipSubBlocks = [&](size_t at) {
        while (at < size && bytes[at] != 0)
            at += size_t(bytes[at]) + 1;
        return at + 1;
    };
    int64_t frames = 0;
    size_t at = 13 + colourTable(bytes[10]);
    while (at < size) {
        if (bytes[at] == 0x21) {
            at = skipSubBlocks(at + 2);
        } else if (bytes[at] == 0x2C && at + 10 < size) {
            ++frames;
            at = skipSubBlocks(at + 10 + colourTable(bytes[at + 9]) + 1);  // behind the code size
        } else {
            break;
        }
    }
    return frames;
}

}  // namespace

bool IsGifData(const uint8_t* bytes, size_t size) { return bytes && size >= 6 && memcmp(bytes, "GIF8", 4) == 0; }

unsigned char* DecodeGifFrames(const uint8_t* bytes, size_t size, const GifLimits& limits, int& width, int& height,
                               int& count, std::vector<int>& delays)
{
    if (!IsGifData(bytes, size))
        return nullptr;
    Input input{bytes, size};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, ReadInput, &error));
    if (!gif)
        return nullptr;
    const int w = gif->SWidth, h = gif->SHeight;
    if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide ||
        // The screen itself counts as a frame: a file whose frames cannot be counted still needs it.
        std::clamp<int64_t>(CountFrames(bytes, size), 1, std::max(limits.maxFrames, 1)) * w * h > limits.maxPixels)
        return nullptr;
    const size_t frameBytes = size_t(w) * size_t(h) * 4;

    Screen screen(w, h);
    std::vector<unsigned char> saved;  // the screen before a frame that is disposed of by restoring it
    std::vector<GifPixelType> line;
    std::unique_ptr<unsigned char, FreeBuffer> frames;
    std::vector<int> frameDelays;
    GraphicsControlBlock control = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    int lastDisposal = DISPOSAL_UNSPECIFIED;
    Area lastArea;
    bool more = true;
    while (more && int(frameDelays.size()) < limits.maxFrames) {
        GifRecordType type;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            break;
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                break;
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4)
                DGifExtensionToGCB(4, block + 1, &control);
            while (block && DGifGetExtensionNext(gif.get(), &block) == GIF_OK) {
            }
            if (block)
                break;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif.get()) == GIF_ERROR)
            break;
        const GifImageDesc& image = gif->Image;
        const int64_t pixelsSoFar = int64_t(frameDelays.size() + 1) * w * h;
        if (pixelsSoFar > limits.maxPixels || int64_t(image.Width) * image.Height > limits.maxPixels)
            return nullptr;
        if (image.Width <= 0 || image.Height <= 0)
            break;

        // The previous frame goes as its disposal says before this one is drawn.
        if (lastDisposal == DISPOSE_BACKGROUND)
            screen.Clear(lastArea);
        else if (lastDisposal == DISPOSE_PREVIOUS)
            screen.pixels = saved;
        if (control.DisposalMode == DISPOSE_PREVIOUS)
            saved = screen.pixels;

        Area area{std::min(image.Left, w), std::min(image.Top, h),
                  int(std::min<int64_t>(int64_t(image.Left) + image.Width, w)),
                  int(std::min<int64_t>(int64_t(image.Top) + image.Height, h))};
        const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
        line.resize(size_t(image.Width));
        for (int row : RowOrder(image.Height, image.Interlace)) {
            // A cut-off frame shows what arrived, and is the last.
            if (DGifGetLine(gif.get(), line.data(), image.Width) == GIF_ERROR) {
                more = false;
                break;
            }
            screen.DrawLine(line.data(), image.Width, image.Left, image.Top + row, map, control.TransparentColor, area);
        }

        unsigned char* grown =
            static_cast<unsigned char*>(realloc(frames.get(), frameBytes * (frameDelays.size() + 1)));
        if (!grown)
            return nullptr;
        frames.release();
        frames.reset(grown);
        memcpy(grown + frameBytes * frameDelays.size(), screen.pixels.data(), frameBytes);
        frameDelays.push_back(control.DelayTime * 10);
        lastDisposal = control.DisposalMode;
        lastArea = area;
        // A control block applies to the one image that follows it.
        control = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    }
    if (frameDelays.empty())
        return nullptr;
    width = w;
    height = h;
    count = int(frameDelays.size());
    delays = std::move(frameDelays);
    return frames.release();
}

}  // namespace TNC
