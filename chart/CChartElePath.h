// Free shapes in a coordinate system. The path element keeps a path in data values (from its
// layout children, a GeoJSON file or another series' points) whose transform is its coordinate
// system, so the surface maps it to pixels as it fills and strokes it; the geographic path is the
// same element under the name map layouts use. The path text bends a text's outline along a
// series; the rectangle spans two data points of a two-axis plane.
#pragma once

#include "chart/CChartElement.h"
#include "chart/PathMasks.h"
#include "chart/PathSimplifier.h"
#include "foundation/Transform2d.h"
#include "graphics/GColor.h"
#include "graphics/GPathStorage.h"
#include "graphics/SurfaceTypes.h"

#include <cstdint>

namespace TNC {

class CCoordinateAffine;
class GBrushGradient;
class GFont;
class GImage;

class CChartElePath : public CChartElement {
    UI_DECLARE_RUNTIME_CLASS(CChartElePath)

public:
    // Steps a polar "arc" child may take; more are cut with a log line.
    static constexpr int kMaxArcSteps = 100000;
    // How far (device pixels) a painted map outline may move where vertices are left out: a
    // world of 1,500 rings of 40 sides then differs from its full outlines by more than 4 levels
    // in 0.1 % of the pixels at 1920x1080 and 0.8 % at 640x360 (where it keeps 75 % of them).
    static constexpr double kPixelTolerance = 0.125;

    CChartElePath() = default;
    CChartElePath(PathTransform* transform, PathConvType conv);

    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    int IsVaild() override { return m_transform != nullptr; }
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;
    // "lineto", "arc" and "MathExpr" children append to the path in document order.
    void OnParseElementData(XMLItemA* item, CControlUI* host) override;

    // The caller may change the path: a geographic path projects it again on the next paint,
    // and the box is built again when next asked for.
    GPathStorage* GetPath()
    {
        UpdatePathBox();
        return &m_path;
    }
    // Replaces the path with the shapes of the GeoJSON file (found like every file a layout
    // names). A missing or empty file changes nothing; a file that is not GeoJSON, or past the
    // reader's bounds, leaves the path empty, with a log line naming it.
    void LoadGeoJson(const char* file);
    // The same from text; false when the document was refused (the path is then empty).
    bool LoadGeoJsonText(const char* text, size_t length, const char* origin);
    // Marks the box and the projection stale; the box is built once, when next asked for (a path
    // of many children would otherwise be walked again after each).
    void UpdatePathBox();
    BoundRect GetPathBox();

    void ShowBackGround(int show) { SetShowBit(0x1, show); }
    void ShowBorder(int show) { SetShowBit(0x2, show); }
    int GetShowFlags() const { return m_show; }
    void SetBackGroundColor(GColor colour) { m_fill = colour; }
    GColor GetBackGroundColor() const { return m_fill; }
    void SetBorderColor(GColor colour) { m_outline = colour; }
    void SetBackGroundGradientBru(GBrushGradient* brush) { m_fillGradient = brush; }
    void SetBorderGradientBru(GBrushGradient* brush) { m_outlineGradient = brush; }
    void SetBorderSize(int size) { m_outlineSize = size; }
    void SetBorderStyle(LineStyle style) { m_style = style; }
    void SetLinePatternImage(GImage* image) { m_pattern = image; }
    PathConvType GetConvType() const { return m_conv; }
    PathTransform* GetTransform() const { return m_transform; }

private:
    void SetShowBit(int bit, int on) { m_show = on ? (m_show | bit) : (m_show & ~bit); }
    void AppendArc(XMLItemA* item);
    // The path and its transform: through a geographic system, the path projected once.
    GPathStorage* ProjectedPath();
    // The path to paint: through a geographic system, the projected path in device pixels with
    // the vertices closer than kPixelTolerance to the outline left out.
    GPathStorage* DrawnPath(double pixelRatio);

    // Projected metres about an origin to pixels, through a geographic system's screen map.
    class ProjectedToScreen : public PathTransform {
    public:
        void Transform(double* x, double* y) override;
        void Transform2x2(double* x, double* y) override;
        const Transform2d* screen = nullptr;  // borrowed
        double originX = 0, originY = 0;
    };

    GPathStorage m_path;
    PathTransform* m_transform = nullptr;
    PathConvType m_conv = PathConvNone;
    BoundRect m_box{0, 0, 0, 0};
    bool m_boxStale = false;
    int m_show = 0x1;
    GColor m_fill{0x4A8211u, 200};
    GBrushGradient* m_fillGradient = nullptr;
    GColor m_outline{0x235689u, 100};
    GBrushGradient* m_outlineGradient = nullptr;
    LineStyle m_style;
    int m_outlineSize = 1;
    GImage* m_pattern = nullptr;
    // Projecting costs a logarithm a vertex: a geographic path keeps its vertices in projected
    // metres (floats about the first vertex within a turn of longitude, so they keep their
    // precision) and is drawn through the system's affine screen map.
    GPathStorage m_projected;
    ProjectedToScreen m_toScreen;
    bool m_projectedStale = true;
    // The projected path in pixels, simplified, for the screen map and pixel ratio it was made
    // for: rebuilt when the view or the path changes, not on every paint.
    GPathStorage m_screen;
    PathSimplifier m_simplifier;
    PathMasks m_masks;
    Transform2d m_screenMap;
    double m_screenRatio = 0;
    bool m_screenStale = true;

};

class CChartElePathGeo : public CChartElePath {
    UI_DECLARE_RUNTIME_CLASS(CChartElePathGeo)

public:
    CChartElePathGeo() = default;
    CChartElePathGeo(PathTransform* transform, PathConvType conv) : CChartElePath(transform, conv) {}
};

class CChartElePathText : public CChartElement {
    UI_DECLARE_RUNTIME_CLASS(CChartElePathText)

public:
    CChartElePathText();

    // The outline of the text bent along the guide, stroked (show bit 0x1) and filled (0x2) in
    // the colour the series gives.
    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    void SetText(const char* text);
    void SetFont(GFont* font);
    GPathStorage* GetGuidePath() { return &m_guide; }
    // The text's outline, built on the first paint and kept.
    const GPathStorage& GetGlyphPath() const { return m_glyphs; }
    TransAlongSinglePath& Placement() { return m_placement; }

private:
    GFont* m_font = nullptr;  // null: the default font
    TnStringA m_text;
    GPathStorage m_glyphs;
    GPathStorage m_guide;
    PathTransform* m_transform = nullptr;
    TransAlongSinglePath m_placement;
    int m_show = 0x1;
    GColor m_fill{0xFFFFFFu, 200};
    GColor m_outline{0x235689u, 100};
    LineStyle m_style;
    int m_outlineSize = 2;
};

class CChartEleRect : public CChartElement {
    UI_DECLARE_RUNTIME_CLASS(CChartEleRect)

public:
    CChartEleRect() = default;
    // Both colours from colour, pen size 1; the corners are announced to the axes.
    CChartEleRect(CCoordinateAffine* coordinate, double x1, double y1, double x2, double y2, GColor colour);

    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    int IsVaild() override { return m_coordinate != nullptr; }
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    void SetBrushColor(GColor colour) { m_fill = colour; }
    void SetPenColor(GColor colour) { m_pen = colour; }
    // Sizes that are not positive are ignored.
    void SetPenSize(int size)
    {
        if (size > 0)
            m_penSize = size;
    }
    void SetLinePatternImage(GImage* image) { m_pattern = image; }

private:
    void AnnounceRange();

    CCoordinateAffine* m_coordinate = nullptr;
    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    GColor m_fill{0x124578u, 255};
    GColor m_pen{0x124578u, 255};
    int m_penSize = 1;
    GImage* m_pattern = nullptr;
};

}  // namespace TNC
