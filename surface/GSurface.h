// The software surface: draws into a caller's pixel buffer in one of six pixel formats. The
// buffer and the painter stay the caller's; the surface owns only its shadow buffer.
// Text goes through the painter: a surface without one (null) draws and measures no text, its
// text sizes are (0, 0). GMemorySurface (surface/GMemorySurface.h) is a surface with its own
// pixels and the GDI text painter.
#pragma once

#include "foundation/Transform2d.h"
#include "graphics/ISurface.h"

#include <cstdint>
#include <memory>

namespace TNC {

struct MetaPathStyle;
struct SurfaceRenderState;

class GSurface : public ISurface {
public:
    GSurface();
    // The rasteriser's spans hold 16-bit positions: a wider buffer is refused, and the surface
    // then holds no buffer (null Buffer(), size 0) and draws nothing.
    static constexpr int kMaxWidth = 32767;
    // SetPixelRatio keeps ratios within [1 / kMaxPixelRatio, kMaxPixelRatio] and refuses ones
    // that are not finite and positive.
    static constexpr double kMaxPixelRatio = 64;

    // A negative stride is a bottom-up buffer: row 0 is the last row in memory.
    // 24 or fewer bits per pixel give BGR24, more give BGRA32.
    GSurface(unsigned char* bits, int width, int height, int stride, int bpp, GSurfacePainter* painter);
    GSurface(const GSurface&) = delete;
    GSurface& operator=(const GSurface&) = delete;
    virtual ~GSurface();
    // Starts a fresh paint; the shadow buffer survives when the geometry is unchanged.
    virtual void AttchFormat(unsigned char* bits, int width, int height, int stride, int bpp, GSurfacePainter* painter);

    unsigned char* Buffer() const { return pixels; }
    int Width() const { return width; }
    int Height() const { return height; }
    int Stride() const { return stride; }
    int StrideAbs() const { return stride < 0 ? -stride : stride; }
    int PixelBitCounts() const { return bitsPerPixel; }
    // Not checked: a value outside 0-5 makes drawing draw nothing.
    void SetPixelFormat(PixelFormatType format) { pixelFormat = format; }
    // Returns the previous ratio.
    double SetPixelRatio(double ratio);
    void SetViewportOrg(int x, int y);
    void GetViewportOrg(int* x, int* y) const;
    // The clip box in buffer pixels.
    RECT GetClipRect() const;
    void AttachPlatformPainter(GSurfacePainter* p) { painter = p; }
    void SetLineCap(LineCapStyle cap) { lineCap = cap; }
    void SetPenStyle(PenType type, int dash, int gap);
    void AttachZbuffer(unsigned char*) {}
    void DrawColorPicker(float, RECT) {}
    // Zeroes the inclusive logical rectangle of the shadow buffer, if there is one.
    void clearShadowBuffer(int x, int y, int w, int h);
    // The whole buffer to grey by luminance, alpha kept.
    void FilterGray();

    // SurEventGray turns the buffer grey; every other code does nothing.
    void DoDrawEvent(SurEvent* event) override;
    PixelFormatType GetPixelFormat() override { return pixelFormat; }
    double GetPixelRatio() override { return pixelRatio; }
    BlendCompType SetBlendCompType(BlendCompType mode) override;
    void SetClipBox(int x, int y, int w, int h, bool scoped) override;
    void GetClipBox(int* x, int* y, int* w, int* h) override;
    void ResetClipBox() override;
    void SetGrayCoeff(float r, float g, float b) override;
    ShadowInfo* SelectTextShadow(ShadowInfo* s) override;
    ShadowInfo* SelectShadow(ShadowInfo* s) override;
    GSurfacePainter* PlatformPainter() override { return painter; }
    GFont* SelectFontObject(GFont* font) override;
    GFont* GetCurrentFontObject() override;
    SIZE GetOutputSize() override { return SIZE{width, height}; }

    void Line(int x1, int y1, int x2, int y2, int width, const GColor& colour, LineStyle* style) override;
    void Arc(double cx, double cy, double rx, double ry, double a1, double a2, int width, const GColor& colour,
             LineStyle* style) override;
    void BezierDiv(const POINT* points, int width, const GColor& colour, LineStyle* style) override;
    void BezierDivCurve3(const POINT* points, int width, const GColor& colour, LineStyle* style) override;
    void FillRect(RECT rect, const GColor& colour) override;
    void FillRoundRect(RECT rect, const RoundRectRadius& radius, const GColor& colour) override;
    void Rect(RECT rect, int width, const GColor& colour, LineStyle* style) override;
    void RoundRect(RECT rect, const RoundRectRadius& radius, int width, const GColor& colour,
                   LineStyle* style) override;
    void FillEllipse(int cx, int cy, int rx, int ry, const GColor& colour) override;
    void Ellipse(int cx, int cy, int rx, int ry, int width, const GColor& colour, LineStyle* style) override;
    void FillPath(const PathTransInfo& info, const GColor& colour, int aliased) override;
    void DrawPath(const PathTransInfo& info, const GColor& colour, int width, LineStyle* style) override;

    void FillPathGradient(const PathTransInfo& info, GBrushGradient* brush) override;
    void DrawPathGradient(const PathTransInfo& info, GBrushGradient* brush, int width, LineStyle* style) override;
    void DrawPathPattern(const PathTransInfo& info, GImage* image, int, int, double scale) override;
    void PaintSVG(GPathStorageSVG* svg, VIEW_BOX* box, GrayConv gray) override;
    void GouraudRender(POINT p1, POINT p2, POINT p3, const GColor& c1, const GColor& c2, const GColor& c3) override;
    // No 3-D renderer here: draws nothing.
    void Fill3D(VSInput*, unsigned, uint32_t*, unsigned, MatFloat4x4, int, int) override {}

    void DrawImage(const PathTransInfo& info, GImage* image, RECT* src, const ImageStyle* style) override;
    void DrawImageEllipse(int cx, int cy, int rx, int ry, GImage* image, RECT* src, const ImageStyle* style) override;
    void DrawImageRect(int x, int y, int w, int h, RoundRectRadius* radius, GImage* image, RECT* src,
                       const ImageStyle* style) override;
    void DrawImagePerspective(POINT*, GImage*, RECT*, const ImageStyle*) override {}
    void GetImageRatioTransform2d(Transform2d* out, const ImageDrawInfo* info, int x, int y, int w, int h,
                                  ImageRatioStyle style, double angle, double scale) override;
    void GetImageDrawInfo(ImageDrawInfo* info, RECT* rect) override;

    void CopyFrom(const ImageDrawInfo& area, RECT* rect, int dx, int dy) override;
    void CopyTo(const ImageDrawInfo& area, RECT* rect, int dx, int dy) override;
    void Clear(const GColor& colour) override;
    bool SaveAsImageFile(const char* path, RECT& rect) override;
    void GlyphRaster(int x, int y, const GRasterGlyph* glyph, const GColor& colour) override;
    void GlyphRaster(const RECT& rect, const GRasterGlyph* glyph, const GColor& colour) override;
    // An 8-bit coverage mask (w bytes a row, top row first) blended in one colour with its top
    // left pixel at (x, y) plus the origin, giving the bytes a fill of that coverage gives. It
    // lets a caller rasterise a small shape once and stamp it many times. False, drawing
    // nothing, unless the pixel ratio is 1, no shadow is selected and blending is normal: the
    // caller then draws the shape itself.
    bool BlendCoverageMask(int x, int y, const uint8_t* covers, int w, int h, const GColor& colour);
    // Whether BlendCoverageMask stamps now (pixel ratio 1, no shadow selected, normal blending).
    bool CanBlendCoverageMask() const;
    // The same mask blended with its top left pixel at each point in turn (plus the origin): the
    // bytes of as many BlendCoverageMask calls, set up once, with the rows of the marks ahead
    // fetched from memory while one blends. False, drawing nothing, where BlendCoverageMask is.
    bool BlendCoverageMaskAt(const POINT* points, size_t count, const uint8_t* covers, int w, int h,
                             const GColor& colour);
    // The coverage the rasteriser gives each pixel of box (device pixels) for the path's fill
    // (non-zero rule) into fill and for its solid stroke width pixels wide in style into outline,
    // each when given, the path's vertices in device pixels, the outline clipped to box: box's
    // width times height bytes, row after row. Summed densely (no sorted cells, both masks in the
    // same rounds of the surface's workers), it is the rasteriser's to the byte and much faster
    // for large paths. False, writing nothing, for a path with a transform, an outline of no width
    // or dashed, or a box of more than 16M pixels or 8192 a side: the caller rasterises the path
    // itself.
    bool PathCoverage(GPathStorage& path, int width, const LineStyle* style, const RECT& box, uint8_t* fill,
                      uint8_t* outline);
    // Filled rectangles one pixel wide, pixel column x from top to bottom in logical units, in
    // ascending, distinct columns (a dense chart line drawn as a bar a column): the bytes FillPath
    // gives for each bar's rectangle, painted a row at a time instead of a bar at a time. False,
    // drawing nothing, unless the pixel ratio is 1, no shadow is selected, blending is normal,
    // the columns ascend, each lies wholly inside or outside the clip box and every coordinate is
    // within 2^20 pixels: the caller then fills the bars itself.
    struct ColumnBar {
        int x;
        double top, bottom;
    };
    bool FillColumnBars(const ColumnBar* bars, size_t count, const GColor& colour);

    void DrawCheckBox(RECT rect, const GColor& colour, unsigned state, int halfSize) override;
    void DrawSpring(RECT rect, bool horizontal, bool coiled, const GColor& colour) override;
    void DrawExpandButton(POINT centre, int size, bool plus, const GColor& colour) override;
    void DrawExpandTriButton(POINT centre, int size, bool pointRight, const GColor& colour) override;

    void FillShadow(ShadowInfo* shadow, const PathTransInfo& info) override;
    void DrawShadow(ShadowInfo*, const PathTransInfo&, int, LineStyle*) override {}
    void BlurPath(const PathTransInfo&, int) override {}
    void Blur(int x, int y, int w, int h, int radius) override;
    void BeginShadow(ShadowInfo* shadow) override;
    void EndShadow(const PathTransInfo* info) override;
    void GrayPath(const PathTransInfo&, int) override {}
    void Gray(int x, int y, int w, int h, int mode) override;
    void PaintTextMultiLine(int x, int y, TextMultilineInfo* lines, unsigned long colour, unsigned format) override;
    void PaintTextOutW(int x, int y, const char16_t* text, int length, unsigned long colour, unsigned format) override;
    void PaintTextOutA(int x, int y, const char* text, int length, unsigned long colour, unsigned format) override;
    void PaintTextW(RECT* box, const char16_t* text, int length, unsigned long colour, unsigned format) override;
    void PaintTextA(RECT* box, const char* text, int length, unsigned long colour, unsigned format) override;
    void PaintTextAngleW(int x, int y, float angle, const char16_t* text, int length, unsigned long colour,
                         unsigned format, const GColor*, const VecFloat2&) override;
    void PaintTextAngleA(int x, int y, float angle, const char* text, int length, unsigned long colour, unsigned format,
                         const GColor*, const VecFloat2&) override;
    void PaintTextAngle(int x, int y, float angle, const char* text, int length, unsigned long colour, unsigned format,
                        const GColor*, const VecFloat2&) override;
    void GetTextAnglePloygonW(int x, int y, float angle, const char16_t* text, int length, unsigned format,
                              const VecFloat2& margin, VecFloat2 (*out)[4]) override;
    void GetTextAnglePloygonA(int x, int y, float angle, const char* text, int length, unsigned format,
                              const VecFloat2& margin, VecFloat2 (*out)[4]) override;
    SIZE GetTextSize(const char* text, int length) override;
    SIZE GetTextSizeA(const char* text, int length) override;
    SIZE GetTextSizeW(const char16_t* text, int length) override;

    void DrawTextMono(unsigned char*, int, int, int, int, const GColor&) override {}
    void PaintFontTextOut(void*, int, int, const char*, int, uint32_t) override {}

    // Dash and gap lengths of a pen at a width; returns their count, 0 for a solid pen.
    static int dashPatternFor(int penType, int width, float* dashes);

private:
    friend struct GSurfaceTestAccess;

    // Where and in what colour one operation draws, after the steps every operation shares.
    struct DrawTarget {
        unsigned char* pixels = nullptr;
        int format = 0;
        int stride = 0;
        int width = 0;  // the target's size in pixels: the shadow's frame in shadow mode
        int height = 0;
        GColor colour;
    };

    bool BeginDraw(const GColor& colour, DrawTarget& target);
    // Translation by the origin plus (dx, dy), then the pixel ratio: to buffer pixels, or in
    // shadow mode to the pixels of the shadow's frame (see SelectShadow).
    Transform2d DeviceTransform(double dx, double dy) const;
    // DeviceTransform to buffer pixels, in shadow mode too.
    Transform2d BufferTransform(double dx, double dy) const;
    Transform2d RatioTransform() const;
    // In shadow mode: puts the shadow's placement of the box ahead of `device` and records the
    // touched area; otherwise nothing.
    void PlaceShadow(double x1, double y1, double x2, double y2, Transform2d& device);
    // Adds the buffer box, grown by the blur, to the area EndShadow composites.
    void TouchShadow(double x1, double y1, double x2, double y2);
    // PlaceShadow for image drawing: the silhouette turns grey; false when the shadow casts nothing.
    bool PlaceImageShadow(double x1, double y1, double x2, double y2, Transform2d& shape, int& gray);
    bool BlitImageRect(int x, int y, int w, int h, const RoundRectRadius* radius, GImage* image, const RECT* src,
                       const ImageStyle* style);
    // Resets the rasteriser and clips it to the clip box in buffer pixels. A box that holds every
    // vertex to come (before `transform`) lets it skip clipping when it lies inside the clip box,
    // and rasterise a modest shape that crosses the clip box whole unless `clipKeeps` says the
    // rasteriser's clipping keeps its coverage (ClipKeeps).
    void BeginRasterizer(const BoundRect* box = nullptr, const Transform2d* transform = nullptr,
                         bool clipKeeps = false);
    // Whether BeginRasterizer would rasterise a shape of this box whole.
    bool RasterizesWhole(const BoundRect& box, const Transform2d* transform) const;
    // Whether the rasteriser may clip the source (padded by `pad` for a stroke's joins and caps)
    // and still cover inside the clip box what the whole shape covers there: checked only for a
    // shape BeginRasterizer would rasterise whole, where it saves the rows outside the clip box.
    template <class Source>
    bool ClipKeeps(Source& source, const BoundRect* box, const Transform2d* transform, double pad) const;
    // The clip box in buffer pixels, as the rasteriser clips to it.
    BoundRect RasterClipBox() const;
    // The clip box as inclusive buffer pixels for the coverage masks; false when it is empty.
    bool CoverageClip(RECT& clip) const;
    // The box of a path's vertices as the rasteriser will read them, before the device transform;
    // false when it is not known cheaply (a spline, a path transform, a vertical clamp).
    static bool PathVertexBox(const PathTransInfo& info, BoundRect& box);
    void RenderRasterized(const DrawTarget& target, bool aliased);
    // RenderRasterized, unless the rasteriser ran out of cells: then the outline, fed by
    // feed(sum) again into any rasteriser-like sum (in buffer pixels), is summed and blended band
    // by band, whole.
    template <class Feed>
    void RenderOutline(const DrawTarget& target, bool aliased, Feed&& feed);
    // Logs that the rasteriser ran out of cells, when it did, for an operation that renders only
    // what it holds.
    void NoteCellsFull(const char* operation) const;
    // Pen, cap and dash start of a style; null is a solid pen with the surface's cap.
    void StrokeStyle(const LineStyle* style, int* pen, int* cap, double* dashStart) const;
    void PlacePathShadow(const PathTransInfo& info, Transform2d& device);
    void allocShadowBuffer();
    // Resets the rasteriser and adds the stroke outline of the source; `box`, when given, holds
    // the source's vertices.
    template <class Source>
    void RasterizeStroke(Source& source, int width, const LineStyle* style, const Transform2d* transform,
                         const BoundRect* box = nullptr);
    // Adds the stroke outline of the source to ras, the rasteriser or any other with its vertex
    // interface.
    template <class Raster, class Source>
    void StrokeInto(Raster& ras, Source& source, int width, const LineStyle* style, const Transform2d* transform);
    // The shadow buffer holds the frame's 4-byte pixels, top row first.
    int ShadowStride() const;
    int ShadowFrameWidth() const { return int(shadowFrame.right - shadowFrame.left); }
    int ShadowFrameHeight() const { return int(shadowFrame.bottom - shadowFrame.top); }
    // The clip box in buffer pixels, widened to whole pixels: inclusive left and top, exclusive
    // right and bottom.
    RECT DeviceClipBox() const;
    // Blurs the inclusive `blurred` area of the shadow buffer, composites its inclusive `area` (the
    // part inside the clip box) and zeroes `blurred`; composites through the rasteriser's coverage
    // when `covered`, else every pixel of the area.
    void ConsumeShadowArea(RECT blurred, RECT area, int blurX, int blurY, bool covered);
    // An outline whose edges all run along the axes, filled in bands with the rasteriser's
    // coverage (non-zero rule); false, with nothing drawn, for any other outline.
    template <class Source>
    bool PaintAsBands(Source& outline, const DrawTarget& target, const Transform2d* transform);
    // The same for a solid stroke with miter joins.
    template <class Source>
    bool StrokeAsBands(Source& source, const DrawTarget& target, int width, const LineStyle* style,
                       const Transform2d* transform);
    template <class Source>
    void StrokeSource(Source& source, const DrawTarget& target, int width, const LineStyle* style,
                      const Transform2d* transform, bool aliased, const BoundRect* box = nullptr);
    template <class Source>
    void FillSource(Source& source, const DrawTarget& target, const Transform2d* transform, const VecFloat2& yRange,
                    bool aliased, const BoundRect* box = nullptr);
    void PaintPathGradient(const PathTransInfo& info, GBrushGradient* brush, bool stroke, int width, LineStyle* style);
    // The image pipeline shared by the three image operations: `shape` is the shape transform,
    // `image` maps source pixels to buffer pixels.
    template <class Source>
    void RenderImageShape(Source& source, const Transform2d& shape, const VecFloat2& yRange, GImage* image,
                          const RECT* src, const Transform2d& imageMatrix, int gray);
    // One style of a document: its fill and stroke through t (document units to buffer pixels).
    void PaintSVGStyle(GPathStorageSVG& svg, MetaPathStyle& style, const Transform2d& t, int gray);
    template <class Curve>
    void StrokeCurve(Curve& curve, int width, const GColor& colour, LineStyle* style);
    // A thin solid stroke inside the clip box through DenseCoverage; false when the rasteriser
    // must draw it. `box` holds the source's vertices.
    template <class Source>
    bool StrokeDense(Source& source, const DrawTarget& target, int width, const LineStyle* style,
                     const Transform2d& device, const BoundRect& box);
    // The narrow and wide text paths share these (C is char or char16_t).
    template <typename C>
    void PaintTextAt(int x, int y, const C* text, int length, uint32_t colour, unsigned format);
    template <typename C>
    void PaintTextIn(RECT* box, const C* text, int length, uint32_t colour, unsigned format);

    GSurfacePainter* painter = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t stride = 0;
    int32_t viewportX = 0;
    int32_t viewportY = 0;
    int32_t clipX = 0;
    int32_t clipY = 0;
    int32_t clipWidth = 0;
    int32_t clipHeight = 0;
    unsigned char* shadowBuffer = nullptr;
    size_t shadowCapacity = 0;
    unsigned char* pixels = nullptr;
    PixelFormatType pixelFormat = PixelFormatBGRA32;
    unsigned char* workBuffer = nullptr;
    double pixelRatio = 1.0;
    Transform2d ratioTransform;
    Transform2d* activeRatioTransform = nullptr;
    LineCapStyle lineCap = LineCapButt;
    PenType penType = PenSolid;
    int32_t dashLength = 8;
    int32_t gapLength = 4;
    GColor penColor{255, 255, 255, 255};
    BlendCompType blendCompType = BlendCompNormal;
    RECT shadowDirtyRect{0, 0, 0, 0};  // in the frame's pixels
    // Where the shadow buffer lies, in buffer pixels: the clip box when shadow mode began, widened
    // by the blur's reach, wherever the buffer ends.
    RECT shadowFrame{0, 0, 0, 0};
    ShadowInfo* shadow = nullptr;
    ShadowInfo* textShadow = nullptr;
    float grayCoeff[3] = {0, 0, 0};
    int32_t grayCoeffMode = 0;
    // Rasteriser, scanlines and stroke pipelines, reused by every call.
    std::unique_ptr<SurfaceRenderState> render;
};

}  // namespace TNC
