// Value types shared by the drawing surface's operations.
#pragma once

#include "foundation/PenType.h"
#include "foundation/Transform2d.h"
#include "foundation/VecMatrix.h"
#include "graphics/GPathStorage.h"

#include <cstdint>

// Byte order of one pixel in memory, from the lowest address.
enum PixelFormatType : int32_t {
    PixelFormatRGB24 = 0,
    PixelFormatBGR24 = 1,
    PixelFormatRGBA32 = 2,
    PixelFormatBGRA32 = 3,
    PixelFormatABGR32 = 4,
    PixelFormatARGB32 = 5,
};

// Stored by SetBlendCompType; no drawing operation reads it.
enum BlendCompType : int32_t {
    BlendCompNormal = 0,
};

namespace TNC {

// Values other than these draw butt caps.
enum LineCapStyle : int32_t {
    LineCapButt = 0,
    LineCapRound = 1,
    LineCapSquare = 2,
};

struct LineStyle {
    PenType penTypeOfStyle = PenSolid;
    LineCapStyle lineCapOfStyle = LineCapButt;
    int32_t reservedOfStyle = 0;
    // Dash start offset in pixels, read by the shape operations.
    int32_t dashStart = 0;
};

// One vertex of a 3-D fill: a position and an RGBA colour, 28 bytes.
struct VSInput {
    VecFloat3 position;
    VecFloat4 colour;
};

struct PathTransInfo {
    // Added to every vertex, in logical coordinates.
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    // Borrowed; null or empty draws nothing.
    GPathStorage* path = nullptr;
    int32_t conv = PathConvNone;
    // When y (high) > x (low), fills clamp every vertex's buffer y into [low, high].
    VecFloat2 yRange;
};

// How GetImageRatioTransform2d fits an image; other values keep its pixel size.
enum ImageRatioStyle : int32_t {
    ImageRatioMeet = 0,
    ImageRatioSlice = 1,
    ImageRatioNative = 2,
};

// The optional style of image drawing; null means these defaults.
struct ImageStyle {
    // Image pixels (after the flips) to the drawing's coordinates.
    Transform2d imageTransform;
    int32_t grayConv = 0;
    // Not read by the surface.
    int32_t opacity = 255;
    // Mirror inside the source area.
    bool flipX = false;
    bool flipY = false;
};

// Where PaintSVG puts a document, in logical coordinates.
struct VIEW_BOX {
    int32_t boxX = 0;
    int32_t boxY = 0;
    int32_t boxWidth = 0;
    int32_t boxHeight = 0;
};

struct SurEvent {
    int32_t code;
};

// The draw event that turns the whole buffer grey.
constexpr int32_t SurEventGray = 40967;

}  // namespace TNC
