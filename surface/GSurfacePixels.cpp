// Pixel-level operations of the surface: copies, clearing, saving, 1-bit glyphs and coverage
// masks. They work in buffer pixels, without the pixel ratio or the shadow mode.
#include "surface/GSurface.h"

#include "foundation/UtilsMath.h"
#include "graphics/GImage.h"
#include "graphics/GRasterGlyph.h"
#include "surface/SurfacePixelFormats.h"
#include "surface/SurfaceRenderGlue.h"
#include "surface/SurfaceWorkers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace TNC {

namespace {

// Pixels of a coverage mask blended by the workers; a smaller one costs less than handing out.
constexpr int64_t kParallelMaskPixels = 512 * 512;

// Copies the source rectangle (whole source when null; right and bottom included) moved by
// (dx, dy), cut to both buffers. Rows move bottom first when the destination lies lower, so
// a copy inside one buffer never reads a row it has already written.
void CopyRows(agg::rendering_buffer& from, agg::rendering_buffer& to, const RECT* rect, int dx, int dy, int bytes)
{
    // In 64 bits: any int rectangle and move, INT_MIN included, is cut without overflow.
    int64_t sx1 = 0, sy1 = 0, sx2 = from.width(), sy2 = from.height();
    if (rect) {
        sx1 = std::max<int64_t>(rect->left, 0);
        sy1 = std::max<int64_t>(rect->top, 0);
        sx2 = std::min<int64_t>(int64_t(rect->right) + 1, sx2);
        sy2 = std::min<int64_t>(int64_t(rect->bottom) + 1, sy2);
    }
    // Cut the destination to its buffer, carrying the cut back to the source.
    sx1 = std::max<int64_t>(sx1, -int64_t(dx));
    sy1 = std::max<int64_t>(sy1, -int64_t(dy));
    sx2 = std::min<int64_t>(sx2, int64_t(to.width()) - dx);
    sy2 = std::min<int64_t>(sy2, int64_t(to.height()) - dy);
    if (sx1 >= sx2 || sy1 >= sy2)
        return;
    size_t rowBytes = size_t(sx2 - sx1) * size_t(bytes);
    auto copyRow = [&](int y) {
        memmove(to.row_ptr(y + dy) + (sx1 + dx) * bytes, from.row_ptr(y) + sx1 * bytes, rowBytes);
    };
    if (dy > 0)
        for (int y = sy2 - 1; y >= sy1; --y)
            copyRow(y);
    else
        for (int y = sy1; y < sy2; ++y)
            copyRow(y);
}

}  // namespace

void GSurface::CopyFrom(const ImageDrawInfo& area, RECT* rect, int dx, int dy)
{
    // An area of another pixel size would be read past its rows.
    if (!pixels || !area.pixels || area.bitsPerPixel / 8 != BytesPerPixel(pixelFormat))
        return;
    agg::rendering_buffer from, to;
    AttachBuffer(from, area.pixels, area.pixelWidth, area.pixelHeight, area.stride);
    AttachBuffer(to, pixels, width, height, stride);
    CopyRows(from, to, rect, dx, dy, BytesPerPixel(pixelFormat));
}

void GSurface::CopyTo(const ImageDrawInfo& area, RECT* rect, int dx, int dy)
{
    if (!pixels || !area.pixels || area.bitsPerPixel / 8 != BytesPerPixel(pixelFormat))
        return;
    agg::rendering_buffer from, to;
    AttachBuffer(from, pixels, width, height, stride);
    AttachBuffer(to, area.pixels, area.pixelWidth, area.pixelHeight, area.stride);
    CopyRows(from, to, rect, dx, dy, BytesPerPixel(pixelFormat));
}

void GSurface::Clear(const GColor& colour)
{
    if (!pixels)
        return;
    agg::rendering_buffer buffer;
    AttachBuffer(buffer, pixels, width, height, stride);
    WithPixelFormat(pixelFormat, buffer, [&](auto& pf) {
        // Written as given, alpha included, without blending.
        agg::rgba8 c(colour.r, colour.g, colour.b, colour.a);
        for (int y = 0; y < height; ++y)
            pf.copy_hline(0, y, unsigned(width), c);
    });
}

bool GSurface::SaveAsImageFile(const char* path, RECT& rect)
{
    int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (!pixels || !path || !*path || w <= 0 || h <= 0)
        return false;
    GImage image;
    // Zeroed, so parts of the rectangle outside the buffer never write stale heap bytes.
    image.AllocImage(w, h, pixelFormat, 1);
    if (!image.Buffer())
        return false;
    ImageDrawInfo info;
    image.GetImageDrawInfo(&info);
    RECT source{0, 0, rect.right, rect.bottom};
    CopyTo(info, &source, -rect.left, -rect.top);
    return image.SaveAsImageFile(path, "png");
}

void GSurface::GlyphRaster(int x, int y, const GRasterGlyph* glyph, const GColor& colour)
{
    if (!pixels || !glyph)
        return;
    agg::rendering_buffer buffer;
    AttachBuffer(buffer, pixels, width, height, stride);
    int cx = clipX + viewportX, cy = clipY + viewportY;
    RECT clip{cx, cy, cx + clipWidth, cy + clipHeight};
    glyphRasterByFormat(pixelFormat, x + viewportX, y + viewportY, *glyph, buffer, colour, clip);
}

void GSurface::GlyphRaster(const RECT& rect, const GRasterGlyph* glyph, const GColor& colour)
{
    if (!glyph)
        return;
    // Centred in the rectangle; the point form adds the origin again, so take it out here.
    int x = int(std::trunc((rect.left + rect.right - double(glyph->width)) / 2 + viewportX));
    int y = int(std::trunc((rect.top + rect.bottom + double(glyph->height)) / 2 + viewportY));
    GlyphRaster(x - viewportX, y - viewportY, glyph, colour);
}

bool GSurface::CanBlendCoverageMask() const
{
    return pixelRatio == 1 && !shadow && blendCompType == BlendCompNormal;
}

bool GSurface::BlendCoverageMask(int x, int y, const uint8_t* covers, int w, int h, const GColor& colour)
{
    if (!CanBlendCoverageMask())
        return false;
    DrawTarget target;
    RECT clip;
    if (!covers || w <= 0 || h <= 0 || !BeginDraw(colour, target) || !CoverageClip(clip))
        return true;
    agg::rendering_buffer buffer;
    AttachBuffer(buffer, target.pixels, width, height, target.stride);
    if (int64_t(w) * h < kParallelMaskPixels) {
        coverageMaskByFormat(target.format, x + viewportX, y + viewportY, covers, w, h, buffer, target.colour, clip);
        return true;
    }
    // A mask of a whole view (a map's) is blended in bands of rows on the surface's workers: the
    // rows are apart in the picture and in the mask.
    const int bands = std::min(h, 4 * SurfaceWorkerCount());
    RunOnSurfaceWorkers(bands, [&](int band) {
        const int top = int(int64_t(h) * band / bands), bottom = int(int64_t(h) * (band + 1) / bands);
        coverageMaskByFormat(target.format, x + viewportX, y + viewportY + top, covers + size_t(top) * size_t(w), w,
                             bottom - top, buffer, target.colour, clip);
    });
    return true;
}

bool GSurface::BlendCoverageMaskAt(const POINT* points, size_t count, const uint8_t* covers, int w, int h,
                                   const GColor& colour)
{
    if (!CanBlendCoverageMask())
        return false;
    DrawTarget target;
    RECT clip;
    if (!points || count == 0 || !covers || w <= 0 || h <= 0 || !BeginDraw(colour, target) || !CoverageClip(clip))
        return true;
    agg::rendering_buffer buffer;
    AttachBuffer(buffer, target.pixels, width, height, target.stride);
    coverageMaskAtPointsByFormat(target.format, points, count, viewportX, viewportY, covers, w, h, buffer,
                                 target.colour, clip);
    return true;
}

bool GSurface::CoverageClip(RECT& clip) const
{
    // The clip box in buffer pixels; the rasteriser gives no coverage on its right and bottom edges.
    const BoundRect box = RasterClipBox();
    clip = RECT{std::max(0, UtilsMath::ClampCoord(box.minX)), std::max(0, UtilsMath::ClampCoord(box.minY)),
                std::min(width, UtilsMath::ClampCoord(box.maxX)) - 1,
                std::min(height, UtilsMath::ClampCoord(box.maxY)) - 1};
    return clip.right >= clip.left && clip.bottom >= clip.top;
}

}  // namespace TNC
