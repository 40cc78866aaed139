// Image files in memory, for tests that decode images.
#pragma once

#include <gif_lib.h>
#include <stb_image_write.h>

#include <cstdint>
#include <vector>

// rgba holds w x h pixels of four bytes, top row first.
inline std::vector<uint8_t> PngOf(int w, int h, const std::vector<uint8_t>& rgba)
{
    std::vector<uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

// Every pixel the colour (r, g, b, 255).
inline std::vector<uint8_t> SolidPng(int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {r, g, b, 255});
    return PngOf(w, h, rgba);
}

// Two 2 x 2 frames, red then blue, delays 10 and 5 hundredths of a second.
inline const uint8_t kTwoFrameGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00,
    0xFF, 0x21, 0xFF, 0x0B, 0x4E, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32, 0x2E, 0x30, 0x03, 0x01, 0x00,
    0x00, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02,
    0x00, 0x00, 0x02, 0x03, 0x04, 0x08, 0x14, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x05, 0x00, 0x00, 0x00, 0x2C, 0x00,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x03, 0x4C, 0x98, 0x14, 0x00, 0x3B};

// One image of a GIF: its place, its colour indices row by row (top row first, whatever the
// interlacing) and its control block.
struct GifFrameSpec {
    int left, top, width, height;
    std::vector<uint8_t> indices;
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    int delay = 0;  // hundredths of a second
    bool interlaced = false;
};

// A GIF89a of a w x h screen with a four-colour global table, written by giflib's encoder.
inline std::vector<uint8_t> GifOf(int w, int h, const GifColorType (&palette)[4],
                                  const std::vector<GifFrameSpec>& frames)
{
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(
        &out,
        [](GifFileType* file, const GifByteType* data, int size) {
            auto* v = static_cast<std::vector<uint8_t>*>(file->UserData);
            v->insert(v->end(), data, data + size);
            return size;
        },
        &error);
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = GifMakeMapObject(4, palette);
    EGifPutScreenDesc(gif, w, h, 8, 0, map);
    GifFreeMapObject(map);
    for (const GifFrameSpec& f : frames) {
        GraphicsControlBlock control = {f.disposal, false, f.delay, f.transparent};
        GifByteType block[4];
        EGifGCBToExtension(&control, block);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr);
        std::vector<int> rows;
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = f.interlaced ? 0 : 3; pass < 4; ++pass)
            for (int y = f.interlaced ? start[pass] : 0; y < f.height; y += f.interlaced ? step[pass] : 1)
                rows.push_back(y);
        for (int y : rows) {
            std::vector<GifPixelType> line(f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
            EGifPutLine(gif, line.data(), f.width);
        }
    }
    EGifCloseFile(gif, &error);
    return out;
}
