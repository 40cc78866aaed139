// GIF decoding through giflib, with the frames composed by the GIF89a disposal rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TNC {

struct GifLimits {
    int maxFrames;      // frames past this many are not read
    int maxSide;        // a larger screen is refused
    int64_t maxPixels;  // all frames together; more is refused
};

// The frames as the screen shows them, in rgba32 (not premultiplied), stacked top to bottom in
// one malloc'ed buffer of width x height x count pixels; null when the data is no GIF, has no
// frame or passes a limit. Delays are in milliseconds, one per frame.
unsigned char* DecodeGifFrames(const uint8_t* bytes, size_t size, const GifLimits& limits, int& width, int& height,
                               int& count, std::vector<int>& delays);

bool IsGifData(const uint8_t* bytes, size_t size);

}  // namespace TNC
