#include "surface/GSurface.h"

#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "function/DebugLoger.h"
#include "graphics/ShadowInfo.h"
#include "surface/GSurfacePainter.h"
#include "surface/SurfaceRenderState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace TNC {


static PixelFormatType FormatForBits(int bpp) { return bpp <= 24 ? PixelFormatBGR24 : PixelFormatBGRA32; }

// [SECTION] Construction and buffer

GSurface::GSurface() : render(new SurfaceRenderState) { AttchFormat(nullptr, 0, 0, 0, 0, nullptr); }

GSurface::GSurface(unsigned char* bits, int width, int height, int stride, int bpp, GSurfacePainter* painter)
    : painter(painter), width(width), height(height), bitsPerPixel(bpp), stride(stride), clipWidth(width),
      clipHeight(height), pixels(bits), pixelFormat(FormatForBits(bpp)), render(new SurfaceRenderState)
{
    if (width > kMaxWidth) {
        this->width = this->height = clipWidth = clipHeight = 0;
        pixels = nullptr;
    }
}

GSurface::~GSurface()
{
    delete[] workBuffer;
    delete[] shadowBuffer;
}

void GSurface::AttchFormat(unsigned char* bits, int w, int h, int s, int bpp, GSurfacePainter* p)
{
    if (w > kMaxWidth) {
        bits = nullptr;
        w = h = 0;
    }
    painter = p;
    SelectShadow(nullptr);
    textShadow = nullptr;
    if (w != width || h != height || s != stride || bpp != bitsPerPixel) {
        width = w;
        height = h;
        delete[] workBuffer;
        delete[] shadowBuffer;
        workBuffer = nullptr;
        shadowBuffer = nullptr;
        shadowCapacity = 0;
    }
    bitsPerPixel = bpp;
    stride = s;
    pixels = bits;
    viewportX = viewportY = 0;
    penColor = GColor(255, 255, 255, 255);
    lineCap = LineCapButt;
    penType = PenSolid;
    dashLength = 8;
    gapLength = 4;
    clipX = clipY = 0;
    clipWidth = width;
    clipHeight = height;
    pixelRatio = 1.0;
    activeRatioTransform = nullptr;
    blendCompType = BlendCompNormal;
    pixelFormat = FormatForBits(bpp);
}

void GSurface::allocShadowBuffer()
{
    // Kept for later frames that fit it; it is all zeros between uses.
    const size_t size = size_t(ShadowStride()) * size_t(ShadowFrameHeight());
    if (shadowBuffer && shadowCapacity >= size)
        return;
    delete[] shadowBuffer;
    shadowBuffer = size > 0 ? new (std::nothrow) unsigned char[size]() : nullptr;
    shadowCapacity = shadowBuffer ? size : 0;
}

void GSurface::clearShadowBuffer(int x, int y, int w, int h)
{
    if (!shadowBuffer)
        return;
    // In 64 bits, then within the frame: a rectangle reaching to the end of the int range must
    // not wrap round.
    const int frameW = ShadowFrameWidth(), frameH = ShadowFrameHeight();
    const long long left = (long long)x + viewportX - shadowFrame.left,
                    top = (long long)y + viewportY - shadowFrame.top;
    auto within = [](long long v, int size) { return int(std::clamp(v, -1LL, (long long)size)); };
    const int x1 = within(std::max(left, 0LL), frameW), x2 = within(left + w, frameW - 1);
    const int y1 = within(std::max(top, 0LL), frameH), y2 = within(top + h, frameH - 1);
    if (x1 > x2 || y1 > y2)
        return;
    agg::rendering_buffer view;
    AttachBuffer(view, shadowBuffer, frameW, frameH, ShadowStride());
    for (int row = y1; row <= y2; ++row)
        std::memset(view.row_ptr(row) + x1 * 4, 0, size_t(x2 - x1 + 1) * 4);
}

int GSurface::ShadowStride() const { return ShadowFrameWidth() * 4; }

// [SECTION] State

double GSurface::SetPixelRatio(double ratio)
{
    double previous = pixelRatio;
    // A ratio that is not a finite positive number is refused; the rest is kept to a range in
    // which scaled coordinates still fit the rasteriser.
    if (!(ratio > 0) || !std::isfinite(ratio))
        return previous;
    ratio = std::clamp(ratio, 1.0 / kMaxPixelRatio, kMaxPixelRatio);
    pixelRatio = ratio;
    ratioTransform.sx = ratio;
    ratioTransform.sy = ratio;
    activeRatioTransform = &ratioTransform;
    return previous;
}

void GSurface::SetViewportOrg(int x, int y)
{
    viewportX = UtilsMath::ClampCoord(x);
    viewportY = UtilsMath::ClampCoord(y);
    ResetClipBox();
}

void GSurface::GetViewportOrg(int* x, int* y) const
{
    if (x)
        *x = viewportX;
    if (y)
        *y = viewportY;
}

void GSurface::SetClipBox(int x, int y, int w, int h, bool scoped)
{
    clipX = x;
    clipY = y;
    clipWidth = w;
    clipHeight = h;
    if (painter)
        painter->SetPainterClipRect(x, y, w, h, scoped, viewportX, viewportY);
}

void GSurface::GetClipBox(int* x, int* y, int* w, int* h)
{
    *x = clipX;
    *y = clipY;
    bool unset = clipWidth == 0 && clipHeight == 0;
    *w = unset ? width : clipWidth;
    *h = unset ? height : clipHeight;
}

void GSurface::ResetClipBox()
{
    clipX = -viewportX;
    clipY = -viewportY;
    clipWidth = width;
    clipHeight = height;
    if (painter)
        painter->SetPainterClipRect(-viewportX, -viewportY, width, height, false, viewportX, viewportY);
}

RECT GSurface::GetClipRect() const
{
    RECT r{clipX + viewportX, clipY + viewportY, 0, 0};
    r.right = r.left + clipWidth;
    r.bottom = r.top + clipHeight;
    if (pixelRatio != 1.0) {
        r.left = UtilsMath::ClampCoord(r.left * pixelRatio);
        r.top = UtilsMath::ClampCoord(r.top * pixelRatio);
        r.right = UtilsMath::ClampCoord(r.right * pixelRatio);
        r.bottom = UtilsMath::ClampCoord(r.bottom * pixelRatio);
    }
    return r;
}

void GSurface::SetPenStyle(PenType type, int dash, int gap)
{
    penType = type;
    dashLength = dash;
    gapLength = gap;
}

BlendCompType GSurface::SetBlendCompType(BlendCompType mode)
{
    BlendCompType previous = blendCompType;
    blendCompType = mode;
    return previous;
}

void GSurface::SetGrayCoeff(float r, float g, float b)
{
    grayCoeff[0] = r;
    grayCoeff[1] = g;
    grayCoeff[2] = b;
    grayCoeffMode = 0;
}

ShadowInfo* GSurface::SelectTextShadow(ShadowInfo* s)
{
    ShadowInfo* previous = textShadow;
    textShadow = s;
    return previous;
}

ShadowInfo* GSurface::SelectShadow(ShadowInfo* s)
{
    ShadowInfo* previous = shadow;
    if (s && !previous) {
        // Shadow mode draws in a frame of its own: the clip box widened by the blur's reach,
        // however far the buffer goes. Every pixel composited inside the clip box then sees all
        // the silhouette within reach, in a buffer of the dirty area alone as in one of the whole
        // window. (Radii above 254 act as 254.)
        RECT clip = DeviceClipBox();
        clip = RECT{std::clamp<LONG>(clip.left, 0, width), std::clamp<LONG>(clip.top, 0, height),
                    std::clamp<LONG>(clip.right, 0, width), std::clamp<LONG>(clip.bottom, 0, height)};
        clip.right = std::max(clip.right, clip.left);
        clip.bottom = std::max(clip.bottom, clip.top);
        const LONG rx = std::min(shadowBlurReach(s->blurX), 254), ry = std::min(shadowBlurReach(s->blurY), 254);
        shadowFrame = RECT{clip.left - rx, clip.top - ry, clip.right + rx, clip.bottom + ry};
    }
    shadow = s;
    return previous;
}

GFont* GSurface::SelectFontObject(GFont* font) { return painter ? painter->SelectPainterFont(font) : nullptr; }

GFont* GSurface::GetCurrentFontObject() { return painter ? painter->GetPainterCurrentFont() : nullptr; }

// [SECTION] Steps every drawing operation shares

bool GSurface::BeginDraw(const GColor& colour, DrawTarget& target)
{
    // Step 1: the effective colour.
    target.colour = colour;
    if (shadow) {
        if (!shadow->enabled)
            return false;
        if (shadow->useColour)
            target.colour = shadow->colour;
        else
            target.colour.a = uint8_t(colour.a * shadow->colour.a / 255.0);
    }
    // Step 2: early outs.
    if (target.colour.a == 0 || !pixels)
        return false;
    // Step 3: the target, the shadow buffer in shadow mode.
    if (shadow) {
        allocShadowBuffer();
        target.pixels = shadowBuffer;
        target.format = PixelFormatBGRA32;
        target.stride = ShadowStride();
        target.width = ShadowFrameWidth();
        target.height = ShadowFrameHeight();
    } else {
        target.pixels = pixels;
        target.format = pixelFormat;
        target.stride = stride;
        target.width = width;
        target.height = height;
    }
    return target.pixels && target.format >= PixelFormatRGB24 && target.format <= PixelFormatARGB32;
}

Transform2d GSurface::RatioTransform() const { return Transform2d(pixelRatio, 0, 0, pixelRatio, 0, 0); }

Transform2d GSurface::BufferTransform(double dx, double dy) const
{
    Transform2d t(1, 0, 0, 1, dx + viewportX, dy + viewportY);
    return t.multiply(RatioTransform());
}

Transform2d GSurface::DeviceTransform(double dx, double dy) const
{
    Transform2d t = BufferTransform(dx, dy);
    if (shadow) {
        // Whole pixels: the frame's pixels get the coverage the buffer's would.
        t.tx -= shadowFrame.left;
        t.ty -= shadowFrame.top;
    }
    return t;
}

void GSurface::PlaceShadow(double x1, double y1, double x2, double y2, Transform2d& device)
{
    if (!shadow)
        return;
    Transform2d combined;
    shadowPlacementTransform(*shadow, x1, y1, x2, y2, combined);
    combined.multiply(device);
    device = combined;
    combined.transform(&x1, &y1);
    combined.transform(&x2, &y2);
    TouchShadow(x1, y1, x2, y2);
}

void GSurface::TouchShadow(double x1, double y1, double x2, double y2)
{
    const LONG bx = shadowBlurReach(shadow->blurX), by = shadowBlurReach(shadow->blurY);
    RECT touched{std::max(UtilsMath::ClampCoord(x1) - bx, 0), std::max(UtilsMath::ClampCoord(y1) - by, 0),
                 UtilsMath::ClampCoord(x2) + bx, UtilsMath::ClampCoord(y2) + by};
    UtilsRect::UnionRectangle(&shadowDirtyRect, &shadowDirtyRect, &touched);
}

BoundRect GSurface::RasterClipBox() const
{
    double x1 = clipX + viewportX, y1 = clipY + viewportY;
    double x2 = x1 + clipWidth, y2 = y1 + clipHeight;
    const BoundRect clip{x1 * pixelRatio, y1 * pixelRatio, x2 * pixelRatio, y2 * pixelRatio};
    if (!shadow)
        return clip;
    // Shadow mode draws into the shadow's frame as far as the blur reaches past the clip box: the
    // blur of a pixel inside the clip box reads that far, so a repaint of part of a window blurs
    // what a paint of the whole blurs. (Radii above 254 act as 254.)
    const double rx = std::min(shadowBlurReach(shadow->blurX), 254), ry = std::min(shadowBlurReach(shadow->blurY), 254);
    const double fx = shadowFrame.left, fy = shadowFrame.top;
    return BoundRect{std::max(0.0, clip.minX - rx - fx), std::max(0.0, clip.minY - ry - fy),
                     std::min(double(ShadowFrameWidth()), clip.maxX + rx - fx),
                     std::min(double(ShadowFrameHeight()), clip.maxY + ry - fy)};
}

namespace {

// The box of a box's corners through the transform: it bounds every transformed vertex.
BoundRect TransformedBox(const BoundRect& box, const Transform2d* transform)
{
    const double xs[4] = {box.minX, box.maxX, box.minX, box.maxX};
    const double ys[4] = {box.minY, box.minY, box.maxY, box.maxY};
    BoundRect shape{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        if (transform)
            transform->transform(&x, &y);
        shape = BoundRect{std::min(shape.minX, x), std::min(shape.minY, y), std::max(shape.maxX, x),
                          std::max(shape.maxY, y)};
    }
    return shape;
}

bool Inside(const BoundRect& shape, const BoundRect& clip)
{
    return shape.minX >= clip.minX && shape.maxX <= clip.maxX && shape.minY >= clip.minY && shape.maxY <= clip.maxY;
}

}  // namespace

bool GSurface::RasterizesWhole(const BoundRect& box, const Transform2d* transform) const
{
    // Not in shadow mode, whose silhouette is placed and composited apart, nor under a pixel
    // ratio, which leaves the clip box between pixels.
    if (shadow || pixelRatio != 1.0)
        return false;
    const BoundRect clip = RasterClipBox();
    const BoundRect shape = TransformedBox(box, transform);
    return !Inside(shape, clip) && RasterizeWhole(shape, clip);
}

void GSurface::BeginRasterizer(const BoundRect* box, const Transform2d* transform, bool clipKeeps)
{
    const BoundRect clip = RasterClipBox();
    const double x1 = clip.minX, y1 = clip.minY, x2 = clip.maxX, y2 = clip.maxY;
    render->ras.reset();
    render->clip =
        shadow ? RECT{0, 0, ShadowFrameWidth() - 1, ShadowFrameHeight() - 1} : RECT{0, 0, width - 1, height - 1};
    if (box) {
        // Clipping changes no edge that lies inside the clip box, so the rasteriser can skip it.
        if (Inside(TransformedBox(*box, transform), clip)) {
            render->ras.reset_clipping();
            return;
        }
        // Cut to the clip box as it renders, so a repaint shows what a whole paint shows.
        auto within = [](double v, int size) { return int(std::max(0.0, std::min(v, double(size)))); };
        const RECT cut{within(x1, width), within(y1, height), within(x2, width) - 1, within(y2, height) - 1};
        if (!clipKeeps && cut.left <= cut.right && cut.top <= cut.bottom && RasterizesWhole(*box, transform)) {
            render->ras.reset_clipping();
            render->clip = cut;
            return;
        }
    }
    render->ras.clip_box(x1, y1, x2, y2);
}

bool GSurface::PathVertexBox(const PathTransInfo& info, BoundRect& box)
{
    // A B-spline may swing outside its points; a curve stays inside its control points' hull.
    if (info.conv == PathConvBSpline || info.path->GetTransform() || info.yRange.y > info.yRange.x)
        return false;
    box = info.path->PathBox(0, false);
    return box.minX <= box.maxX;
}

void GSurface::RenderRasterized(const DrawTarget& target, bool aliased)
{
    // Steps 4 and 5: nothing rasterised renders nothing; otherwise the renderer of the format.
    if (!rasterBoxValid(render->ras))
        return;
    agg::rendering_buffer buffer;
    AttachBuffer(buffer, target.pixels, target.width, target.height, target.stride);
    if (aliased)
        renderSolidAliased(target.format, buffer, render->ras, render->scanlineBin, target.colour, render->clip);
    else
        renderSolid(target.format, buffer, render->ras, render->scanline, target.colour, render->clip);
}

void GSurface::NoteCellsFull(const char* operation) const
{
    // Fills and strokes in one colour are summed band by band when the cells run out
    // (RenderOutline); gradients, images, documents and shadows draw what the rasteriser holds.
    if (rasterCellsFull(render->ras))
        DebugLoger(__FILE__, __LINE__, operation, true)
            .printA("an outline needs more cells than the rasteriser holds (4M); drawn in part");
}

void GSurface::StrokeStyle(const LineStyle* style, int* pen, int* cap, double* dashStart) const
{
    *pen = style ? style->penTypeOfStyle : PenSolid;
    *cap = style ? style->lineCapOfStyle : lineCap;
    *dashStart = style ? style->dashStart : 0;
}

int GSurface::dashPatternFor(int pen, int w, float* d)
{
    auto set = [d](std::initializer_list<float> values) {
        int n = 0;
        for (float v : values)
            d[n++] = v;
        return n;
    };
    float f = float(w);
    bool thin = w <= 1;
    switch (pen) {
    case PenDash:
        return thin ? set({17, 7}) : set({3 * f + 6, f + 3});
    case PenDot:
        return thin ? set({2, 4}) : set({f + 3, f + 3});
    case PenDashDot:
        return thin ? set({8, 7, 2, 7}) : set({3 * f + 6, 2 * f + 4, f + 2, 2 * f + 4});
    case PenDashDotDot:
        return thin ? set({8, 4, 2, 4, 2, 4}) : set({3 * f + 6, f + 3, f + 2, f + 3, f + 2, f + 3});
    default:
        return 0;
    }
}

}  // namespace TNC
