// A surface for headless tests of painting code: it draws nothing and logs every drawing call,
// with each vertex as the surface would place it (the path's transform and offset applied),
// each text with its position, and the clip box in force. Text sizes are fixed cells.
#pragma once

#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/ShadowInfo.h"

#include <string>
#include <vector>

namespace TNC {

// Drawing calls go through Add or one of its helpers and end up as one Call each, appended to
// calls in call order. The state members only keep their values in fields: only the clip box shows
// up in later calls. DrawShadow, BlurPath, GrayPath, Gray, DrawTextMono and the two image-info
// queries record nothing.
class RecordingSurface : public TNC::ISurface {
public:
    // Doubles, so that path vertices with fractional coordinates and offsets are kept as they are.
    struct Point {
        double x, y;
    };
    // Each op fills only the fields it needs; the rest keep the zero or empty values given here.
    struct Call {
        std::string op;  // the member's name
        std::vector<Point> points;
        std::string text;
        RECT rect{0, 0, 0, 0};  // rectangles, text boxes and ellipse boxes
        // Packed puts r in the low byte, then g, then b, and the inverse of alpha in the top byte,
        // so opaque GColor(255, 0, 0, 255) gives 0x000000FF. Text calls store their unsigned long
        // colour argument unchanged instead.
        uint32_t colour = 0;    // packed, as GColor reads it
        // Only BezierDiv sets it; every other op leaves it at zero.
        int width = 0;          // the pen width of curves
        // A copy of clipBox taken when the call was added, so later SetClipBox calls do not change
        // earlier records.
        RECT clip{0, 0, 0, 0};
    };

    // Without ResetClipBox the clip would stay the all-zero rectangle and be recorded as such;
    // with it the clip covers the whole w by h surface.
    RecordingSurface(int w, int h) : width(w), height(h) { ResetClipBox(); }

    // Public, so a test can change the cell size before measuring; GetTextSize* and
    // GetTextAnglePloygon* read both fields on each call.
    int cellWidth = 8;
    int cellHeight = 16;
    // The references Add returns point into this vector and become invalid at the next push_back.
    std::vector<Call> calls;

    // The calls of one member, in order.
    std::vector<Call> Of(const std::string& op) const
    {
        // Copies, so the result stays valid while more calls are recorded.
        std::vector<Call> found;
        for (const Call& call : calls)
            if (call.op == op)
                found.push_back(call);
        return found;
    }
    // One entry per recorded call, duplicates included, which makes it easy to compare the exact
    // order of drawing operations.
    std::vector<std::string> Ops() const
    {
        std::vector<std::string> ops;
        for (const Call& call : calls)
            ops.push_back(call.op);
        return ops;
    }

    // State
    PixelFormatType GetPixelFormat() override { return PixelFormatType(0); }
    // A ratio of 1 means callers do no device scaling, so recorded coordinates are the same as the
    // logical ones.
    double GetPixelRatio() override { return 1.0; }
    // Hands back the previous mode so callers can restore it; the stored mode is not read anywhere
    // else.
    BlendCompType SetBlendCompType(BlendCompType mode) override
    {
        BlendCompType previous = blend;
        blend = mode;
        return previous;
    }
    // Width and height become right and bottom: (10, 20, 30, 40) is stored as {10, 20, 40, 60}.
    // The bool is ignored, and the box replaces the previous one without being intersected with it
    // or with the surface.
    void SetClipBox(int x, int y, int w, int h, bool) override { clipBox = RECT{x, y, x + w, y + h}; }
    // Turns the stored edges back into origin and size, so it returns exactly what SetClipBox was
    // given.
    void GetClipBox(int* x, int* y, int* w, int* h) override
    {
        *x = clipBox.left;
        *y = clipBox.top;
        *w = clipBox.right - clipBox.left;
        *h = clipBox.bottom - clipBox.top;
    }
    void ResetClipBox() override { clipBox = RECT{0, 0, width, height}; }
    void SetGrayCoeff(float, float, float) override {}
    // Only swaps pointers and returns the previous one; the surface neither owns nor frees shadows
    // or fonts.
    TNC::ShadowInfo* SelectTextShadow(TNC::ShadowInfo* shadow) override { return Swap(textShadow, shadow); }
    TNC::ShadowInfo* SelectShadow(TNC::ShadowInfo* shadow) override { return Swap(this->shadow, shadow); }
    TNC::GSurfacePainter* PlatformPainter() override { return nullptr; }
    TNC::GFont* SelectFontObject(TNC::GFont* f) override { return Swap(font, f); }
    TNC::GFont* GetCurrentFontObject() override { return font; }
    // The w and h given to the constructor, whatever clip is set.
    SIZE GetOutputSize() override { return SIZE{width, height}; }

    // Shapes and paths
    void Line(int x1, int y1, int x2, int y2, int, const GColor& c, LineStyle*) override
    {
        // Only the two endpoints and the colour are kept; pen width and line style are dropped.
        Add("Line", c).points = {{double(x1), double(y1)}, {double(x2), double(y2)}};
    }
    // Only the centre is recorded; the radii, angles and pen width are dropped.
    void Arc(double cx, double cy, double, double, double, double, int, const GColor& c, LineStyle*) override
    {
        Add("Arc", c).points = {{cx, cy}};
    }
    // Reads exactly four points from p, so the caller must pass at least four; the pen width goes
    // into width.
    void BezierDiv(const POINT* p, int w, const GColor& c, LineStyle*) override
    {
        AddPoints("BezierDiv", c, p, 4);
        calls.back().width = w;
    }
    // Reads three points; unlike BezierDiv the pen width is not recorded.
    void BezierDivCurve3(const POINT* p, int, const GColor& c, LineStyle*) override
    {
        AddPoints("BezierDivCurve3", c, p, 3);
    }
    void FillRect(RECT r, const GColor& c) override { Add("FillRect", c).rect = r; }
    void FillRoundRect(RECT r, const RoundRectRadius&, const GColor& c) override { Add("FillRoundRect", c).rect = r; }
    void Rect(RECT r, int, const GColor& c, LineStyle*) override { Add("Rect", c).rect = r; }
    void RoundRect(RECT r, const RoundRectRadius&, int, const GColor& c, LineStyle*) override
    {
        Add("RoundRect", c).rect = r;
    }
    // The centre plus or minus the radii gives the bounding box: (20, 30, 10, 10) is stored as
    // {10, 20, 30, 40}.
    void FillEllipse(int cx, int cy, int rx, int ry, const GColor& c) override
    {
        Add("FillEllipse", c).rect = RECT{cx - rx, cy - ry, cx + rx, cy + ry};
    }
    void Ellipse(int cx, int cy, int rx, int ry, int, const GColor& c, LineStyle*) override
    {
        Add("Ellipse", c).rect = RECT{cx - rx, cy - ry, cx + rx, cy + ry};
    }
    void FillPath(const PathTransInfo& info, const GColor& c, int) override { AddPath("FillPath", info, c); }
    void DrawPath(const PathTransInfo& info, const GColor& c, int, LineStyle*) override
    {
        AddPath("DrawPath", info, c);
    }
    // Brushes, images and patterns are not recorded, so these ops carry the packed colour of a
    // default GColor.
    void FillPathGradient(const PathTransInfo& info, TNC::GBrushGradient*) override
    {
        AddPath("FillPathGradient", info, GColor());
    }
    void DrawPathGradient(const PathTransInfo& info, TNC::GBrushGradient*, int, LineStyle*) override
    {
        AddPath("DrawPathGradient", info, GColor());
    }
    void DrawPathPattern(const PathTransInfo& info, TNC::GImage*, int, int, double) override
    {
        AddPath("DrawPathPattern", info, GColor());
    }
    // Only the name is recorded; the SVG storage and view box are not read.
    void PaintSVG(TNC::GPathStorageSVG*, VIEW_BOX*, GrayConv) override { Add("PaintSVG", GColor()); }
    // Copies the three corners into an array so AddPoints can read them; only the first colour is
    // kept.
    void GouraudRender(POINT p1, POINT p2, POINT p3, const GColor& c, const GColor&, const GColor&) override
    {
        const POINT p[3] = {p1, p2, p3};
        AddPoints("GouraudRender", c, p, 3);
    }
    // The counts as the text "vertices/indices".
    void Fill3D(VSInput*, unsigned vertexCount, uint32_t*, unsigned indexCount, MatFloat4x4, int, int) override
    {
        // For example, 4 vertices and 6 indices give "4/6".
        Add("Fill3D", GColor()).text = std::to_string(vertexCount) + "/" + std::to_string(indexCount);
    }

    // Images
    void DrawImage(const PathTransInfo& info, TNC::GImage*, RECT*, const ImageStyle*) override
    {
        AddPath("DrawImage", info, GColor());
    }
    void DrawImageEllipse(int cx, int cy, int rx, int ry, TNC::GImage*, RECT*, const ImageStyle*) override
    {
        Add("DrawImageEllipse", GColor()).rect = RECT{cx - rx, cy - ry, cx + rx, cy + ry};
    }
    // Turns position and size into edges; the corner radii are ignored.
    void DrawImageRect(int x, int y, int w, int h, RoundRectRadius*, TNC::GImage*, RECT*, const ImageStyle*) override
    {
        Add("DrawImageRect", GColor()).rect = RECT{x, y, x + w, y + h};
    }
    void DrawImagePerspective(POINT* corners, TNC::GImage*, RECT*, const ImageStyle*) override
    {
        AddPoints("DrawImagePerspective", GColor(), corners, 4);
    }
    // Leaves the output transform untouched and records nothing, so callers see whatever they had
    // in it before.
    void GetImageRatioTransform2d(Transform2d*, const ImageDrawInfo*, int, int, int, int, ImageRatioStyle, double,
                                  double) override
    {
    }
    void GetImageDrawInfo(ImageDrawInfo*, RECT*) override {}
    void CopyFrom(const ImageDrawInfo&, RECT*, int, int) override { Add("CopyFrom", GColor()); }
    void CopyTo(const ImageDrawInfo&, RECT*, int, int) override { Add("CopyTo", GColor()); }
    void Clear(const GColor& c) override { Add("Clear", c); }
    // Always reports failure and writes no file.
    bool SaveAsImageFile(const char*, RECT&) override { return false; }
    // Both overloads record under the same name: this one fills points, the rectangle one fills
    // rect, and that is how a test tells them apart.
    void GlyphRaster(int x, int y, const TNC::GRasterGlyph*, const GColor& c) override
    {
        Add("GlyphRaster", c).points = {{double(x), double(y)}};
    }
    void GlyphRaster(const RECT& r, const TNC::GRasterGlyph*, const GColor& c) override { Add("GlyphRaster", c).rect = r; }

    // Widgets and effects
    void DrawCheckBox(RECT r, const GColor& c, unsigned, int) override { Add("DrawCheckBox", c).rect = r; }
    void DrawSpring(RECT r, bool, bool, const GColor& c) override { Add("DrawSpring", c).rect = r; }
    void DrawExpandButton(POINT p, int, bool, const GColor& c) override { AddPoints("DrawExpandButton", c, &p, 1); }
    void DrawExpandTriButton(POINT p, int, bool, const GColor& c) override
    {
        AddPoints("DrawExpandTriButton", c, &p, 1);
    }
    // The shadow settings are not read; only the path is recorded. DrawShadow below records
    // nothing.
    void FillShadow(TNC::ShadowInfo*, const PathTransInfo& info) override { AddPath("FillShadow", info, GColor()); }
    void DrawShadow(TNC::ShadowInfo*, const PathTransInfo&, int, LineStyle*) override {}
    void BlurPath(const PathTransInfo&, int) override {}
    void Blur(int x, int y, int w, int h, int) override { Add("Blur", GColor()).rect = RECT{x, y, x + w, y + h}; }
    // With a null shadow the call carries the colour of a default GColor.
    void BeginShadow(TNC::ShadowInfo* s) override
    {
        Add("BeginShadow", s ? s->colour : GColor());
    }
    void EndShadow(const PathTransInfo*) override { Add("EndShadow", GColor()); }
    void GrayPath(const PathTransInfo&, int) override {}
    void Gray(int, int, int, int, int) override {}

    // Text
    void PaintTextMultiLine(int x, int y, TextMultilineInfo*, unsigned long colour, unsigned) override
    {
        // The multi-line info is not read, so the call's text stays empty.
        AddText("PaintTextMultiLine", x, y, std::string(), colour);
    }
    void PaintTextOutW(int x, int y, const char16_t* text, int length, unsigned long colour, unsigned) override
    {
        AddText("PaintTextOutW", x, y, Narrow(text, length), colour);
    }
    void PaintTextOutA(int x, int y, const char* text, int length, unsigned long colour, unsigned) override
    {
        // Recorded without the "A" suffix, so Of("PaintTextOut") finds these calls.
        AddText("PaintTextOut", x, y, Utf8(text, length), colour);
    }
    void PaintTextW(RECT* box, const char16_t* text, int length, unsigned long colour, unsigned) override
    {
        // With a null box the text is placed at (0, 0) and rect stays all zero.
        AddBoxed("PaintTextW", box, Narrow(text, length), colour);
    }
    void PaintTextA(RECT* box, const char* text, int length, unsigned long colour, unsigned) override
    {
        AddBoxed("PaintText", box, Utf8(text, length), colour);
    }
    void PaintTextAngleW(int x, int y, float, const char16_t* text, int length, unsigned long colour, unsigned,
                         const GColor*, const VecFloat2&) override
    {
        AddText("PaintTextAngleW", x, y, Narrow(text, length), colour);
    }
    void PaintTextAngleA(int x, int y, float, const char* text, int length, unsigned long colour, unsigned,
                         const GColor*, const VecFloat2&) override
    {
        AddText("PaintTextAngle", x, y, Utf8(text, length), colour);
    }
    void PaintTextAngle(int x, int y, float angle, const char* text, int length, unsigned long colour, unsigned format,
                        const GColor* c, const VecFloat2& v) override
    {
        // Forwards to PaintTextAngleA, so both members are recorded as "PaintTextAngle".
        PaintTextAngleA(x, y, angle, text, length, colour, format, c, v);
    }
    void GetTextAnglePloygonW(int x, int y, float, const char16_t* text, int length, unsigned, const VecFloat2&,
                              VecFloat2 (*out)[4]) override
    {
        // The angle is ignored: the result is an axis-aligned box from (x, y) and the measured
        // size, corners in the order top-left, top-right, bottom-right, bottom-left. For two
        // characters at (5, 5) with 8 by 16 cells: (5, 5), (21, 5), (21, 21), (5, 21).
        Box(x, y, GetTextSizeW(text, length), out);
    }
    void GetTextAnglePloygonA(int x, int y, float, const char* text, int length, unsigned, const VecFloat2&,
                              VecFloat2 (*out)[4]) override
    {
        Box(x, y, GetTextSizeA(text, length), out);
    }
    SIZE GetTextSize(const char* text, int length) override { return GetTextSizeA(text, length); }
    // Counts code points: "né" is three bytes in UTF-8 but two code points, so it measures {16,
    // 16}.
    SIZE GetTextSizeA(const char* text, int length) override { return Cells(Count(Utf8(text, length))); }
    // Narrow gives one char per UTF-16 unit, so a surrogate pair counts as two cells.
    SIZE GetTextSizeW(const char16_t* text, int length) override { return Cells(int(Narrow(text, length).size())); }
    void DrawTextMono(unsigned char*, int, int, int, int, const GColor&) override {}
    void PaintFontTextOut(void*, int x, int y, const char* text, int length, uint32_t colour) override
    {
        // The font handle is ignored; the call is recorded as plain text.
        AddText("PaintFontTextOut", x, y, Utf8(text, length), colour);
    }

private:
    template <class T>
    static T* Swap(T*& slot, T* value)
    {
        T* previous = slot;
        slot = value;
        return previous;
    }
    // Alpha is inverted, so a fully opaque colour has a zero top byte and a fully transparent one
    // 0xFF.
    static uint32_t Packed(const GColor& c) { return c.r | (c.g << 8) | (c.b << 16) | uint32_t(c.a ^ 0xFF) << 24; }
    // The call records the clip box in force at this moment; the reference returned is valid only
    // until the next call is added.
    Call& Add(const char* op, const GColor& c)
    {
        Call call;
        call.op = op;
        call.colour = Packed(c);
        call.clip = clipBox;
        calls.push_back(call);
        return calls.back();
    }
    // Reads exactly n points from p; callers pass the count their op needs.
    void AddPoints(const char* op, const GColor& c, const POINT* p, int n)
    {
        Call& call = Add(op, c);
        for (int i = 0; i < n; ++i)
            call.points.push_back({double(p[i].x), double(p[i].y)});
    }
    // A null path gives a call without points. rewind(0) restarts the iteration even when the path
    // has been read before, only vertex commands are kept, and the offset is added so each point
    // is in surface coordinates.
    void AddPath(const char* op, const PathTransInfo& info, const GColor& c)
    {
        Call& call = Add(op, c);
        if (!info.path)
            return;
        info.path->rewind(0);
        double x = 0, y = 0;
        for (unsigned cmd = info.path->vertex(&x, &y); cmd != TNC::PathCmdStop; cmd = info.path->vertex(&x, &y))
            if (TNC::IsVertexCommand(cmd))
                call.points.push_back({x + info.offsetX, y + info.offsetY});
    }
    void AddText(const char* op, int x, int y, std::string text, unsigned long colour)
    {
        Call& call = Add(op, GColor());
        // Overwrites the packed default colour from Add with the raw text colour argument.
        call.colour = uint32_t(colour);
        call.points = {{double(x), double(y)}};
        call.text = std::move(text);
    }
    void AddBoxed(const char* op, RECT* box, std::string text, unsigned long colour)
    {
        // With a null box the position is (0, 0) and rect keeps its zero value.
        AddText(op, box ? box->left : 0, box ? box->top : 0, std::move(text), colour);
        if (box)
            calls.back().rect = *box;
    }
    void Box(int x, int y, SIZE size, VecFloat2 (*out)[4]) const
    {
        (*out)[0] = VecFloat2(float(x), float(y));
        (*out)[1] = VecFloat2(float(x + size.cx), float(y));
        (*out)[2] = VecFloat2(float(x + size.cx), float(y + size.cy));
        (*out)[3] = VecFloat2(float(x), float(y + size.cy));
    }
    // A null text gives an empty string, a negative length reads up to the terminator, and any
    // other length takes exactly that many bytes, embedded zeros included.
    static std::string Utf8(const char* text, int length)
    {
        if (!text)
            return std::string();
        return length < 0 ? std::string(text) : std::string(text, size_t(length));
    }
    // ASCII units are kept, every other unit becomes '?'. A null text gives an empty string, and a
    // negative length stops at the first zero unit.
    static std::string Narrow(const char16_t* text, int length)
    {
        std::string out;
        for (int i = 0; text && (length < 0 ? text[i] != 0 : i < length); ++i)
            out += text[i] < 0x80 ? char(text[i]) : '?';
        return out;
    }
    // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so counting the others gives one per
    // code point.
    static int Count(const std::string& text)
    {
        int count = 0;
        for (unsigned char c : text)
            count += (c & 0xC0) != 0x80;  // not a continuation byte
        return count;
    }
    // An empty text measures {0, 0}, not a zero-width box one cell high; every other text is one
    // line high.
    SIZE Cells(int count) const { return count > 0 ? SIZE{count * cellWidth, cellHeight} : SIZE{0, 0}; }

    // Read only by ResetClipBox and GetOutputSize.
    int width;
    int height;
    RECT clipBox{0, 0, 0, 0};
    // Only stored and handed back by SetBlendCompType; it has no effect on what is recorded.
    BlendCompType blend = BlendCompType(0);
    // Only stored for the Select* swaps; nothing recorded reads them.
    TNC::ShadowInfo* textShadow = nullptr;
    TNC::ShadowInfo* shadow = nullptr;
    TNC::GFont* font = nullptr;
};

}  // namespace TNC
