// The drawing interface every control paints through. Coordinates are logical: the surface
// adds its viewport origin and scales by its pixel ratio.
#pragma once

#include "foundation/GlobalScale.h"
#include "foundation/VecMatrix.h"
#include "graphics/GColor.h"
#include "graphics/GImage.h"
#include "graphics/SurfaceTypes.h"
#include "win32/WinTypes.h"

class TextMultilineInfo;

namespace TNC {

class GBrushGradient;
class GFont;
class GImage;
class GPathStorageSVG;
class GRasterGlyph;
class GSurfacePainter;
struct ShadowInfo;

class ISurface {
public:
    virtual void DoDrawEvent(SurEvent*) {}

    // State
    virtual PixelFormatType GetPixelFormat() = 0;
    virtual double GetPixelRatio() = 0;
    // Returns the previous mode.
    virtual BlendCompType SetBlendCompType(BlendCompType mode) = 0;
    virtual void SetClipBox(int x, int y, int w, int h, bool scoped) = 0;
    virtual void GetClipBox(int* x, int* y, int* w, int* h) = 0;
    virtual void ResetClipBox() = 0;
    virtual void SetGrayCoeff(float r, float g, float b) = 0;
    // Both return the shadow selected before; null ends shadow drawing.
    virtual ShadowInfo* SelectTextShadow(ShadowInfo* shadow) = 0;
    virtual ShadowInfo* SelectShadow(ShadowInfo* shadow) = 0;
    virtual GSurfacePainter* PlatformPainter() = 0;
    virtual GFont* SelectFontObject(GFont* font) = 0;
    virtual GFont* GetCurrentFontObject() = 0;
    virtual SIZE GetOutputSize() = 0;

    // Shapes and paths; widths are pen widths in pixels, a null style is a solid pen.
    virtual void Line(int x1, int y1, int x2, int y2, int width, const GColor& colour, LineStyle* style) = 0;
    // Angles in radians, counter-clockwise.
    virtual void Arc(double cx, double cy, double rx, double ry, double a1, double a2, int width,
                     const GColor& colour, LineStyle* style) = 0;
    // Start, control 1, control 2, end.
    virtual void BezierDiv(const POINT* points, int width, const GColor& colour, LineStyle* style) = 0;
    // Start, control, end.
    virtual void BezierDivCurve3(const POINT* points, int width, const GColor& colour, LineStyle* style) = 0;
    virtual void FillRect(RECT rect, const GColor& colour) = 0;
    virtual void FillRoundRect(RECT rect, const RoundRectRadius& radius, const GColor& colour) = 0;
    virtual void Rect(RECT rect, int width, const GColor& colour, LineStyle* style) = 0;
    virtual void RoundRect(RECT rect, const RoundRectRadius& radius, int width, const GColor& colour,
                           LineStyle* style) = 0;
    virtual void FillEllipse(int cx, int cy, int rx, int ry, const GColor& colour) = 0;
    virtual void Ellipse(int cx, int cy, int rx, int ry, int width, const GColor& colour, LineStyle* style) = 0;
    // A non-zero aliased fills without anti-aliasing.
    virtual void FillPath(const PathTransInfo& info, const GColor& colour, int aliased) = 0;
    virtual void DrawPath(const PathTransInfo& info, const GColor& colour, int width, LineStyle* style) = 0;

    // Gradients: the brush's colour ramp through its gradient transform.
    virtual void FillPathGradient(const PathTransInfo& info, GBrushGradient* brush) = 0;
    virtual void DrawPathGradient(const PathTransInfo& info, GBrushGradient* brush, int width, LineStyle* style) = 0;
    // Strokes the path with the image as a band as high as the image; the two ints are not read.
    // scale stretches the band along the path; one that is not finite and positive draws nothing.
    virtual void DrawPathPattern(const PathTransInfo& info, GImage* image, int, int, double scale) = 0;
    // The document stretched to the box (null: its own size at the origin), each colour through
    // the grey conversion.
    virtual void PaintSVG(GPathStorageSVG* svg, VIEW_BOX* box, GrayConv gray) = 0;
    // Colours interpolated between the three corners.
    virtual void GouraudRender(POINT p1, POINT p2, POINT p3, const GColor& c1, const GColor& c2, const GColor& c3) = 0;
    // Triangles of vertices (three indices each) through the matrix; the two ints are the
    // renderer's. The software surface draws nothing.
    virtual void Fill3D(VSInput* vertices, unsigned vertexCount, uint32_t* indices, unsigned indexCount,
                        MatFloat4x4 matrix, int, int) = 0;

    // Images: bilinear samples of the source area (null = the whole image) through the style.
    virtual void DrawImage(const PathTransInfo& info, GImage* image, RECT* src, const ImageStyle* style) = 0;
    virtual void DrawImageEllipse(int cx, int cy, int rx, int ry, GImage* image, RECT* src,
                                  const ImageStyle* style) = 0;
    virtual void DrawImageRect(int x, int y, int w, int h, RoundRectRadius* radius, GImage* image, RECT* src,
                               const ImageStyle* style) = 0;
    virtual void DrawImagePerspective(POINT* corners, GImage* image, RECT* src, const ImageStyle* style) = 0;
    // The transform that fits, fills or centres the described image in the rectangle, rotated
    // by angle (radians) about its centre; a non-zero scale multiplies the factor.
    virtual void GetImageRatioTransform2d(Transform2d* out, const ImageDrawInfo* info, int x, int y, int w, int h,
                                          ImageRatioStyle style, double angle, double scale) = 0;
    // The buffer, or a rectangle of it (not clipped), as a pixel area.
    virtual void GetImageDrawInfo(ImageDrawInfo* info, RECT* rect) = 0;

    // Buffer pixels: no origin, ratio or shadow. The area is in the surface's format; a
    // rectangle's right and bottom edges are included; (dx, dy) moves source to destination.
    virtual void CopyFrom(const ImageDrawInfo& area, RECT* rect, int dx, int dy) = 0;
    virtual void CopyTo(const ImageDrawInfo& area, RECT* rect, int dx, int dy) = 0;
    virtual void Clear(const GColor& colour) = 0;
    // Writes the rectangle of the buffer as a PNG file; false when nothing was written.
    virtual bool SaveAsImageFile(const char* path, RECT& rect) = 0;
    // Left column at x, bottom row on y - 1, both plus the origin.
    virtual void GlyphRaster(int x, int y, const GRasterGlyph* glyph, const GColor& colour) = 0;
    virtual void GlyphRaster(const RECT& rect, const GRasterGlyph* glyph, const GColor& colour) = 0;

    // Widgets
    // State 1 checked, 0 partly checked, anything else unchecked; halfSize is scaled by the point scale.
    virtual void DrawCheckBox(RECT rect, const GColor& colour, unsigned state, int halfSize) = 0;
    virtual void DrawSpring(RECT rect, bool horizontal, bool coiled, const GColor& colour) = 0;
    virtual void DrawExpandButton(POINT centre, int size, bool plus, const GColor& colour) = 0;
    virtual void DrawExpandTriButton(POINT centre, int size, bool pointRight, const GColor& colour) = 0;

    // Effects. Path filters and shadow outlines are not offered: DrawShadow, BlurPath and GrayPath
    // do nothing.
    // The shadow of one path, around it or, with the record's inset flag, inside its edge.
    virtual void FillShadow(ShadowInfo* shadow, const PathTransInfo& info) = 0;
    virtual void DrawShadow(ShadowInfo* shadow, const PathTransInfo& info, int width, LineStyle* style) = 0;
    virtual void BlurPath(const PathTransInfo& info, int radius) = 0;
    // Radii above 254 act as 254.
    virtual void Blur(int x, int y, int w, int h, int radius) = 0;
    // Until EndShadow, drawing goes into the shadow buffer, placed by the shadow; does nothing while
    // a shadow is selected.
    virtual void BeginShadow(ShadowInfo* shadow) = 0;
    // Blurs what was drawn and composites it under the picture, only inside info's path when given.
    virtual void EndShadow(const PathTransInfo* info) = 0;
    virtual void GrayPath(const PathTransInfo& info, int mode) = 0;
    // Mode 1 average, 2 (min + max) / 2, 3 maximum, 4 minimum, 5 red, 6 green, 7 blue, any other
    // luminance (38 R + 75 G + 15 B) >> 7; alpha is kept.
    virtual void Gray(int x, int y, int w, int h, int mode) = 0;
    // Text, drawn by the platform painter. Lengths are bytes (narrow, UTF-8) or units (wide),
    // negative for NUL-terminated. Format bits: 0x1 centre, 0x2 right, 0x4 middle, 0x8 bottom,
    // 0x800000 one character per row; the rest goes to the painter.
    virtual void PaintTextMultiLine(int x, int y, TextMultilineInfo* lines, unsigned long colour,
                                    unsigned format) = 0;
    virtual void PaintTextOutW(int x, int y, const char16_t* text, int length, unsigned long colour,
                               unsigned format) = 0;
    virtual void PaintTextOutA(int x, int y, const char* text, int length, unsigned long colour, unsigned format) = 0;
    void PaintTextOut(int x, int y, const char* text, int length, unsigned long colour, unsigned format)
    {
        PaintTextOutA(x, y, text, length, colour, format);
    }
    virtual void PaintTextW(RECT* box, const char16_t* text, int length, unsigned long colour, unsigned format) = 0;
    virtual void PaintTextA(RECT* box, const char* text, int length, unsigned long colour, unsigned format) = 0;
    void PaintText(RECT* box, const char* text, int length, unsigned long colour, unsigned format)
    {
        PaintTextA(box, text, length, colour, format);
    }
    // Radians about the placed point. The colour pointer and the vector are not used.
    virtual void PaintTextAngleW(int x, int y, float angle, const char16_t* text, int length, unsigned long colour,
                                 unsigned format, const GColor* unusedColour, const VecFloat2& unused) = 0;
    virtual void PaintTextAngleA(int x, int y, float angle, const char* text, int length, unsigned long colour,
                                 unsigned format, const GColor* unusedColour, const VecFloat2& unused) = 0;
    virtual void PaintTextAngle(int x, int y, float angle, const char* text, int length, unsigned long colour,
                                unsigned format, const GColor* unusedColour, const VecFloat2& unused) = 0;
    // The four corners of the rotated text plus margin, in logical coordinates.
    virtual void GetTextAnglePloygonW(int x, int y, float angle, const char16_t* text, int length, unsigned format,
                                      const VecFloat2& margin, VecFloat2 (*out)[4]) = 0;
    virtual void GetTextAnglePloygonA(int x, int y, float angle, const char* text, int length, unsigned format,
                                      const VecFloat2& margin, VecFloat2 (*out)[4]) = 0;
    void GetTextAnglePloygon(int x, int y, float angle, const char* text, int length, unsigned format,
                             const VecFloat2& margin, VecFloat2 (*out)[4])
    {
        GetTextAnglePloygonA(x, y, angle, text, length, format, margin, out);
    }
    virtual SIZE GetTextSize(const char* text, int length) = 0;
    virtual SIZE GetTextSizeA(const char* text, int length) = 0;
    virtual SIZE GetTextSizeW(const char16_t* text, int length) = 0;

    // Draw nothing on this surface.
    virtual void DrawTextMono(unsigned char* bits, int x, int y, int w, int h, const GColor& colour) = 0;
    virtual void PaintFontTextOut(void* font, int x, int y, const char* text, int length, uint32_t colour) = 0;

protected:
    ISurface() = default;
    // Not virtual: surfaces are destroyed through their own type.
    ~ISurface() = default;
};

}  // namespace TNC
