// Image drawing and image-pattern strokes of the surface.
#include "surface/GSurface.h"

#include "foundation/GlobalScale.h"
#include "foundation/UtilsMath.h"
#include "graphics/GImage.h"
#include "graphics/ShadowInfo.h"
#include "surface/SurfaceRenderState.h"

#include <agg_ellipse.h>

#include <algorithm>
#include <cmath>

namespace TNC {

namespace {

// The source area's size: the rectangle's, or the whole image's.
void SourceSize(GImage* image, const RECT* src, double* w, double* h)
{
    SIZE whole = image->ImageSize(1);
    *w = src ? src->right - src->left : whole.cx;
    *h = src ? src->bottom - src->top : whole.cy;
}

// The flips of a style, mirroring inside a source area of w x h.
Transform2d FlipMatrix(const ImageStyle* style, double w, double h)
{
    Transform2d m;
    if (style && style->flipX) {
        m *= Transform2dScaling(-1, 1);
        m *= Transform2dTranslation(w, 0);
    }
    if (style && style->flipY) {
        m *= Transform2dScaling(1, -1);
        m *= Transform2dTranslation(0, h);
    }
    return m;
}

bool Drawable(const unsigned char* pixels, GImage* image) { return pixels && image && image->Buffer(); }

}  // namespace

template <class Source>
void GSurface::RenderImageShape(Source& source, const Transform2d& shape, const VecFloat2& yRange, GImage* image,
                                const RECT* src, const Transform2d& imageMatrix, int gray)
{
    unsigned char* target = pixels;
    int format = pixelFormat;
    int rowStride = stride, targetWidth = width, targetHeight = height;
    if (shadow) {
        allocShadowBuffer();
        target = shadowBuffer;
        format = PixelFormatBGRA32;
        rowStride = ShadowStride();
        targetWidth = ShadowFrameWidth();
        targetHeight = ShadowFrameHeight();
        if (!target)
            return;
    }
    // A singular or non-finite image transform maps no pixel of the image anywhere.
    const Transform2d inverse = ~imageMatrix;
    const double entries[] = {inverse.sx, inverse.shy, inverse.shx, inverse.sy, inverse.tx, inverse.ty};
    if (!(std::fabs(imageMatrix.determinant()) > Transform2d::kEpsilon) ||
        !std::all_of(std::begin(entries), std::end(entries), [](double v) { return std::isfinite(v); }))
        return;
    // The shape's box lets a repaint rasterise it whole, as a paint of the whole window does.
    BoundRect box;
    const bool measured = !(yRange.y > yRange.x) && SourceVertexBox(source, box);
    BeginRasterizer(measured ? &box : nullptr, &shape);
    addPathClamped(render->ras, source, &shape, yRange);
    if (!rasterBoxValid(render->ras))
        return;
    NoteCellsFull("TNC::GSurface::DrawImage");
    // The sampler steps through the image in 1/256 pixels held in ints: a shape whose pixels map
    // further than that reaches from the image (4 million pixels) is far off the image anyway.
    const double kReach = double(1 << 22);
    for (double x : {double(render->ras.min_x()), double(render->ras.max_x()) + 1})
        for (double y : {double(render->ras.min_y()), double(render->ras.max_y()) + 1}) {
            double u = x, v = y;
            inverse.transform(&u, &v);
            if (!(std::fabs(u) < kReach && std::fabs(v) < kReach))
                return;
        }
    agg::rendering_buffer area;
    AttachBuffer(area, image->Buffer(), image->WidthPixel(), image->HeightPixel(), image->Stride());
    int bytes = image->PixelBitCounts() / 8;
    if (src && !attachSubRect(area, bytes, src->left, src->top, src->right - 1, src->bottom - 1))
        return;
    agg::rendering_buffer buffer;
    AttachBuffer(buffer, target, targetWidth, targetHeight, rowStride);
    renderImage(format, buffer, render->ras, render->scanline, render->spans, image->GetPixelFormat(), area, inverse,
                gray, render->clip);
}

// In shadow mode an image casts a grey silhouette placed by the shadow; a shadow of its own,
// fully transparent colour casts nothing (false).
bool GSurface::PlaceImageShadow(double x1, double y1, double x2, double y2, Transform2d& shape, int& gray)
{
    if (!shadow)
        return true;
    if (shadow->useColour && shadow->colour.a == 0)
        return false;
    gray = GrayConvLuminance;
    PlaceShadow(x1, y1, x2, y2, shape);
    return true;
}

void GSurface::DrawImage(const PathTransInfo& info, GImage* image, RECT* src, const ImageStyle* style)
{
    if (!Drawable(pixels, image) || !info.path || info.path->size() == 0)
        return;
    int gray = style ? style->grayConv : GrayConvNone;
    Transform2d shape = DeviceTransform(0, 0);
    BoundRect box = shadow ? info.path->PathBox(0, true) : BoundRect();
    if (!PlaceImageShadow(box.minX, box.minY, box.maxX, box.maxY, shape, gray))
        return;
    double sw, sh;
    SourceSize(image, src, &sw, &sh);
    Transform2d m = FlipMatrix(style, sw, sh);
    m *= Transform2dScaling(get_pixel_buf_scale_value());
    if (style)
        m *= style->imageTransform;
    m *= shape;
    ConvertPath(*info.path, info.conv, render->reached, render->bspline, render->curve,
                [&](auto& source) { RenderImageShape(source, shape, info.yRange, image, src, m, gray); });
}

void GSurface::DrawImageRect(int x, int y, int w, int h, RoundRectRadius* radius, GImage* image, RECT* src,
                             const ImageStyle* style)
{
    if (!Drawable(pixels, image))
        return;
    double x1 = x + viewportX, y1 = y + viewportY, x2 = x1 + w, y2 = y1 + h;
    if (BlitImageRect(int(x1), int(y1), w, h, radius, image, src, style))
        return;
    agg::rounded_rect shapePath(x1, y1, x2, y2, 0);
    if (radius)
        SetRoundRectRadii(shapePath, *radius);
    // The origin is in x1 and y1 already: the transform adds the pixel ratio (and in shadow mode
    // the move into the shadow's frame).
    Transform2d shape = DeviceTransform(-viewportX, -viewportY);
    PlaceShadow(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), shape);
    double sw, sh;
    SourceSize(image, src, &sw, &sh);
    Transform2d m = FlipMatrix(style, sw, sh);
    if (style)
        m *= style->imageTransform;
    m *= Transform2dScaling(w / sw, h / sh);
    m *= Transform2dTranslation(x1, y1);
    m *= shape;
    RenderImageShape(shapePath, shape, VecFloat2(), image, src, m, style ? style->grayConv : GrayConvNone);
}

// An image at its own size on whole device pixels, with no corners, flips, transform, grey or
// shadow: each row is blended straight from the image, which is what sampling gives there, at
// a fraction of the cost.
bool GSurface::BlitImageRect(int x, int y, int w, int h, const RoundRectRadius* radius, GImage* image, const RECT* src,
                             const ImageStyle* style)
{
    if (shadow || pixelRatio != 1.0 || image->PixelBitCounts() != 32)
        return false;
    if (radius && (radius->leftTopX || radius->rightTopX || radius->rightBottomX || radius->leftBottomX ||
                   radius->leftTopY || radius->rightTopY || radius->rightBottomY || radius->leftBottomY))
        return false;
    if (style &&
        (style->flipX || style->flipY || style->grayConv != GrayConvNone || !style->imageTransform.is_identity()))
        return false;
    const RECT whole{0, 0, image->WidthPixel(), image->HeightPixel()};
    const RECT area = src ? *src : whole;
    if (area.left < 0 || area.top < 0 || area.right > whole.right || area.bottom > whole.bottom ||
        area.right - area.left != w || area.bottom - area.top != h || w <= 0 || h <= 0)
        return false;
    double sw, sh;
    SourceSize(image, src, &sw, &sh);
    if (sw != w || sh != h)
        return false;  // an image of another scale is resampled
    const BoundRect clip = RasterClipBox();
    const RECT box{std::max<LONG>(0, LONG(std::ceil(clip.minX))), std::max<LONG>(0, LONG(std::ceil(clip.minY))),
                   std::min<LONG>(width, LONG(std::floor(clip.maxX))) - 1,
                   std::min<LONG>(height, LONG(std::floor(clip.maxY))) - 1};
    agg::rendering_buffer from;
    AttachBuffer(from, image->Buffer(), image->WidthPixel(), image->HeightPixel(), image->Stride());
    if (!attachSubRect(from, 4, area.left, area.top, area.right - 1, area.bottom - 1))
        return false;
    agg::rendering_buffer to;
    AttachBuffer(to, pixels, width, height, stride);
    return blitImage(pixelFormat, to, image->GetPixelFormat(), from, x, y, box);
}

void GSurface::DrawImageEllipse(int cx, int cy, int rx, int ry, GImage* image, RECT* src, const ImageStyle* style)
{
    if (!Drawable(pixels, image))
        return;
    cx = UtilsMath::ClampCoord(cx), cy = UtilsMath::ClampCoord(cy);
    rx = UtilsMath::ClampCoord(rx), ry = UtilsMath::ClampCoord(ry);
    int gray = style ? style->grayConv : GrayConvNone;
    Transform2d shape = DeviceTransform(0, 0);
    if (!PlaceImageShadow(cx - rx, cy - ry, cx + rx, cy + ry, shape, gray))
        return;
    // AGG's own step count for an approximation scale of 1.
    agg::ellipse ellipse(cx, cy, rx, ry, 0, false);
    double sw, sh;
    SourceSize(image, src, &sw, &sh);
    Transform2d m = FlipMatrix(style, sw, sh);
    m *= Transform2dTranslation(-std::trunc(sw / 2), -std::trunc(sh / 2));
    if (style)
        m *= style->imageTransform;
    m *= Transform2dTranslation(cx, cy);
    m *= shape;
    RenderImageShape(ellipse, shape, VecFloat2(), image, src, m, gray);
}

void GSurface::GetImageRatioTransform2d(Transform2d* out, const ImageDrawInfo* info, int x, int y, int w, int h,
                                        ImageRatioStyle style, double angle, double scale)
{
    if (!pixels || !out || !info)
        return;
    double pw = info->pixelWidth, ph = info->pixelHeight;
    double sx = w / pw, sy = h / ph;
    double k =
        style == ImageRatioMeet ? std::min(sx, sy) : (style == ImageRatioSlice ? std::max(sx, sy) : 1 / pixelRatio);
    if (scale != 0)
        k *= scale;
    double hw = std::trunc(pw * 0.5), hh = std::trunc(ph * 0.5);
    Transform2d m = Transform2dTranslation(-hw, -hh);
    m *= Transform2dRotation(angle);
    m *= Transform2dTranslation(hw, hh);
    m *= Transform2dScaling(k);
    m *= Transform2dTranslation(std::trunc((w + 2 * x - k * pw) * 0.5), std::trunc((h + 2 * y - k * ph) * 0.5));
    if (activeRatioTransform)
        m *= *activeRatioTransform;
    *out = m;
}

void GSurface::GetImageDrawInfo(ImageDrawInfo* info, RECT* rect)
{
    if (!pixels || !info)
        return;
    info->bitsPerPixel = bitsPerPixel;
    info->stride = stride;
    info->pixelFormat = pixelFormat;
    if (!rect) {
        info->pixels = pixels;
        info->drawWidth = info->pixelWidth = width;
        info->drawHeight = info->pixelHeight = height;
        return;
    }
    info->drawWidth = info->pixelWidth = rect->right - rect->left;
    info->drawHeight = info->pixelHeight = rect->bottom - rect->top;
    // The rectangle's lowest-addressed row: its top row, or its bottom row in a bottom-up buffer.
    int column = rect->left * bitsPerPixel / 8;
    int row = stride >= 0 ? rect->top : height - rect->bottom;
    info->pixels = pixels + ptrdiff_t(row) * StrideAbs() + column;
}

void GSurface::DrawPathPattern(const PathTransInfo& info, GImage* image, int, int, double scale)
{
    // The pattern's horizontal scale divides pattern positions: it must be a usable number.
    if (!Drawable(pixels, image) || !info.path || info.path->size() == 0 || !(scale > 0) || !std::isfinite(scale))
        return;
    scale = std::clamp(scale, 1.0 / 1024, 1024.0);
    double x1 = clipX + viewportX, y1 = clipY + viewportY, x2 = x1 + clipWidth, y2 = y1 + clipHeight;
    if (activeRatioTransform) {
        activeRatioTransform->transform(&x1, &y1);
        activeRatioTransform->transform(&x2, &y2);
    }
    RECT clip{UtilsMath::ClampCoord(x1), UtilsMath::ClampCoord(y1), UtilsMath::ClampCoord(x2),
              UtilsMath::ClampCoord(y2)};
    agg::rendering_buffer area;
    AttachBuffer(area, image->Buffer(), image->WidthPixel(), image->HeightPixel(), image->Stride());
    agg::rendering_buffer buffer;
    AttachBuffer(buffer, pixels, width, height, stride);
    Transform2d device = BufferTransform(info.offsetX, info.offsetY);
    ConvertPath(*info.path, info.conv, render->reached, render->bspline, render->curve, [&](auto& source) {
        TransformedSource<std::decay_t<decltype(source)>> mapped(source, device);
        render->source.set(mapped);
        renderPattern(pixelFormat, buffer, image->GetPixelFormat(), area, render->source, scale, clip);
    });
}

}  // namespace TNC
