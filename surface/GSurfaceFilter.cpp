// Whole-area filters over what has been painted: the stack blur and the grey conversions. They
// work in place and ignore shadow drawing mode.
#include "surface/GSurface.h"

#include "foundation/UtilsMath.h"

#include "foundation/UtilsRect.h"
#include "surface/SurfaceBlur.h"
#include "surface/SurfaceGrey.h"
#include "surface/SurfaceRenderGlue.h"

#include <algorithm>

namespace TNC {

namespace {

// Byte offsets of red, green and blue by pixel format; unknown formats take 0, 1 and 2.
struct Channels {
    int r, g, b;
};
const Channels kChannels[] = {{0, 1, 2}, {2, 1, 0}, {0, 1, 2}, {2, 1, 0}, {3, 2, 1}, {1, 2, 3}};

Channels ChannelsOf(int format)
{
    return format >= PixelFormatRGB24 && format <= PixelFormatARGB32 ? kChannels[format] : kChannels[0];
}

// The logical area (x, y, w, h) plus the origin, through the ratio transform when there is one
// (the size through its linear part only), truncated: left, top, width and height in buffer pixels.
RECT DeviceArea(double x, double y, double w, double h, const Transform2d* ratio)
{
    if (ratio) {
        ratio->transform(&x, &y);
        ratio->transform_2x2(&w, &h);
    }
    using UtilsMath::ClampCoord;
    return RECT{ClampCoord(x), ClampCoord(y), ClampCoord(w), ClampCoord(h)};
}

// Sets red, green and blue of every pixel of the area [left, right) x [top, bottom) to the grey
// level of `kind`.
void GreyArea(agg::rendering_buffer& view, int bytes, Channels ch, const RECT& area, int kind)
{
    for (int y = area.top; y < area.bottom; ++y) {
        unsigned char* p = view.row_ptr(y) + area.left * bytes;
        for (int x = area.left; x < area.right; ++x, p += bytes)
            p[ch.r] = p[ch.g] = p[ch.b] = (unsigned char)GreyLevel(kind, p[ch.r], p[ch.g], p[ch.b]);
    }
}

}  // namespace

void GSurface::Blur(int x, int y, int w, int h, int radius)
{
    if (!pixels || w == 0 || h == 0 || radius <= 0)
        return;
    RECT a = DeviceArea(x + viewportX, y + viewportY, w, h, activeRatioTransform);
    agg::rendering_buffer view;
    AttachBuffer(view, pixels, width, height, stride);
    blurByFormat(pixelFormat, view, radius, radius, a.left, a.top, a.left + a.right - 1, a.top + a.bottom - 1);
}

void GSurface::Gray(int x, int y, int w, int h, int mode)
{
    if (!pixels || w == 0 || h == 0)
        return;
    RECT want{x, y, x + w, y + h}, clip{clipX, clipY, clipX + clipWidth, clipY + clipHeight}, cut;
    if (!UtilsRect::IntersectRectangle(&cut, &want, &clip))
        return;
    RECT a = DeviceArea(cut.left + viewportX, cut.top + viewportY, cut.right - cut.left, cut.bottom - cut.top,
                        activeRatioTransform);
    RECT area{std::max<LONG>(a.left, 0), std::max<LONG>(a.top, 0), std::min<LONG>(a.left + a.right, width),
              std::min<LONG>(a.top + a.bottom, height)};
    agg::rendering_buffer view;
    AttachBuffer(view, pixels, width, height, stride);
    // Modes 1-7 are the conversion kinds 2-8; every other mode is luminance.
    int kind = mode >= 1 && mode <= 7 ? mode + 1 : 1;
    GreyArea(view, bitsPerPixel <= 24 ? 3 : 4, ChannelsOf(pixelFormat), area, kind);
}

void GSurface::FilterGray()
{
    if (!pixels)
        return;
    agg::rendering_buffer view;
    AttachBuffer(view, pixels, width, height, stride);
    GreyArea(view, bitsPerPixel <= 24 ? 3 : 4, ChannelsOf(pixelFormat), RECT{0, 0, width, height}, 1);
}

void GSurface::DoDrawEvent(SurEvent* event)
{
    if (event && event->code == SurEventGray)
        FilterGray();
}

}  // namespace TNC
