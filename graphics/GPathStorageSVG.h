// An SVG document read into one path storage: every drawable element becomes a sub-path plus a
// MetaPathStyle saying where it starts and how to fill and stroke it. The surface's PaintSVG
// draws the styles in order.
#pragma once

#include "foundation/TnString.h"
#include "foundation/Transform2d.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GColor.h"
#include "graphics/GPathStorage.h"
#include "graphics/GradientColors.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace TNC {

template <typename C>
class XMLItemBasic;
using XMLItemA = XMLItemBasic<char>;

enum SvgGradientKind : int32_t {
    SvgGradientLinear = 1,
    SvgGradientRadial = 2,
};

// A gradient a document's fill refers to. Copies share the stops.
struct MetaGradient {
    // Written by the painter on every paint: gradient space to buffer pixels.
    TransformGradient transform;
    // Null: the style has no gradient.
    std::shared_ptr<GradientStopsColors> stops;
    int32_t kind = SvgGradientLinear;
    // Linear x1, y1, x2, y2 (the fifth unused); radial cx, cy, r, fx, fy. Fractions of the filled
    // path's bounding box.
    double values[5] = {0, 0, 0, 0, 0};
};

struct MetaPathStyle {
    // Index of the sub-path's first vertex in the document's storage.
    int32_t pathId = 0;
    TnStringA id;
    TnStringA title;
    // Document units to the document's own coordinates, inherited transforms included.
    Transform2d transform;
    // Their alpha is the colour's own times the opacity.
    GColor fillColor;
    GColor strokeColor;
    int32_t lineJoin = 0;  // 0 miter, 2 round, 3 bevel
    int32_t lineCap = 0;   // 0 butt, 1 square, 2 round
    double miterLimit = 4.0;
    double strokeWidth = 1.0;
    double dashOffset = 0;
    std::vector<float> dashArray;
    int32_t textAnchor = 0;  // 0 start, 1 middle, 2 end
    int32_t fontSize = 0;
    char fontFamily[11] = {};  // not terminated when all 11 bytes are used
    uint8_t bold = 0;
    uint8_t fillOn = 1;
    uint8_t strokeOn = 0;
    uint8_t evenOdd = 0;
    uint8_t dashed = 0;
    MetaGradient gradient;
    // "fill-opacity" and "stroke-opacity", 0 to 1: kept apart so that a colour read after them
    // keeps them, and so that a gradient fill is painted with its fill opacity.
    double fillOpacity = 1.0;
    double strokeOpacity = 1.0;
};

class GPathStorageSVG : public GPathStorage {
public:
    enum FitMode : int32_t {
        FitMeet = 0,
        FitSlice = 1,
        FitNone = 2,
    };
    // Min, Mid, Max on x, each with Min, Mid, Max on y.
    enum Alignment : int32_t {
        AlignXMinYMin = 0,
        AlignXMinYMid,
        AlignXMinYMax,
        AlignXMidYMin,
        AlignXMidYMid,
        AlignXMidYMax,
        AlignXMaxYMin,
        AlignXMaxYMid,
        AlignXMaxYMax,
    };

    GPathStorageSVG() = default;

    // Both append to what was read before and always return 1; text that does not parse adds
    // nothing. LoadData parses the text in place: it must be writable and zero-terminated.
    int LoadFile(const char* path);
    int LoadData(const char* text, int length);

    // The viewBox size truncated (the "svg" width and height without a viewBox).
    void GetSize(int& width, int& height) const;
    // The number of styles.
    int PathCounts() const { return int(styles.size()); }
    // No bounds check.
    MetaPathStyle& MetaStyle(int i) { return styles[size_t(i)]; }
    const MetaPathStyle& MetaStyle(int i) const { return styles[size_t(i)]; }

    const TnStringA& Title() const { return title; }
    // The "svg" element's width and height.
    double Width() const { return width; }
    double Height() const { return height; }
    // Fits the viewBox into the width and height.
    const Transform2d& FitTransform() const { return fitTransform; }
    void GetViewBox(double& x, double& y, double& w, double& h) const;
    FitMode GetFitMode() const { return fitMode; }
    Alignment GetAlignment() const { return alignment; }
    void GetScale(double& x, double& y) const;
    void GetOffset(double& x, double& y) const;

protected:
    // The integer is not read.
    void AddMetaStyle(MetaPathStyle& style, int);

private:
    void LoadRoot(XMLItemA* element);
    void OnParsingMetaMain(XMLItemA* element, const MetaPathStyle& inherited);
    void OnParsingChildren(XMLItemA* element, const MetaPathStyle& style);
    // False when the reference is missing or refused: the element's children are then skipped.
    bool OnParsingUse(XMLItemA* element, const MetaPathStyle& inherited);
    void OnParsingShape(XMLItemA* element, const MetaPathStyle& inherited, int kind);
    void OnParsingViewBox(XMLItemA* element);
    void OnParsingPath(XMLItemA* element);
    void OnParsingLine(XMLItemA* element);
    void OnParsingRect(XMLItemA* element);
    void OnParsingCircle(XMLItemA* element);
    void OnParsingEllipse(XMLItemA* element);
    // Four cubic arcs, closed.
    void AppendEllipse(double cx, double cy, double rx, double ry);
    // The close marker of a whole shape, at its last point.
    void CloseShape();
    void OnParsingPolygon(XMLItemA* element, bool close);
    void OnParsingPolyline(XMLItemA* element);
    void OnParsingMetaStyle(XMLItemA* element, MetaPathStyle& style);
    // 1 for a recognised name.
    int OnParsingGraphStyle(MetaPathStyle* style, const char* name, const char* value);
    // url is the text after "url(#".
    void OnParsingGradient(MetaPathStyle& style, const char* url);
    // The first element below the root whose id is exactly the first length bytes of id.
    XMLItemA* FindElementById(const char* id, size_t length) const;

    std::map<TnStringA, MetaGradient> gradients;
    std::vector<MetaPathStyle> styles;
    TnStringA title;
    Transform2d fitTransform;
    double viewBoxX = 0;
    double viewBoxY = 0;
    double viewBoxWidth = 0;
    double viewBoxHeight = 0;
    double width = 0;
    double height = 0;
    FitMode fitMode = FitMeet;
    Alignment alignment = AlignXMidYMid;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double offsetX = 0;
    double offsetY = 0;
    // The element being read; set only during a load.
    XMLItemA* root = nullptr;
    // Elements whose references are being expanded, so that "use" cannot recurse.
    std::vector<const XMLItemA*> expanding;
    // Elements walked through "use" in the current load.
    int useElements = 0;
};

}  // namespace TNC
