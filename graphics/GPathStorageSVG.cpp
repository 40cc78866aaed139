// The SVG reader: walks the document tree element by element, appending one sub-path and one
// style per drawable element.
#include "graphics/GPathStorageSVG.h"

#include "foundation/AttributeTable.h"
#include "foundation/CharClass.h"
#include "foundation/StrtodC.h"
#include "foundation/UtilsStringNumeric.h"
#include "function/XmlStorage.h"
#include "graphics/SvgNumber.h"
#include "win32/WinRuntime.h"

#include <agg_bezier_arc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace TNC {

namespace {

// A "use" inside this many expanding "use" elements is refused, and one load walks at most
// kMaxUseElements elements through "use" (none once the path holds kMaxUseVertices), so that
// crafted references can neither recurse nor multiply without end.
constexpr int kMaxUseNesting = 16;
constexpr int kMaxUseElements = 10000;
// 1u << 22 is 4,194,304 vertices in the whole path, counted across every sub-path appended so far.
constexpr unsigned kMaxUseVertices = 1u << 22;
// Names and values of a "style" item are cut at this many bytes.
constexpr size_t kStyleItemLimit = 128;

const double kPi = 3.14159265358979323846;

// Case is ignored, so "RECT" or "Defs" match as their lower-case forms do.
bool SameName(const char* a, const char* b) { return _stricmp(a, b) == 0; }

// The first half of the label pair is the tag name; the title branch reads the second half as the
// element's text.
const char* TagOf(const XMLItemA* e) { return e->LabelPair().first.c_str(); }

// Walks up from e through its parents, so an element counts as inside itself.
bool IsAncestorOrSelf(const XMLItemA* ancestor, const XMLItemA* e)
{
    for (; e; e = e->Parent())
        if (e == ancestor)
            return true;
    return false;
}

// Attribute names of shapes, "svg", "use", gradients and stops match exactly.
const char* FindExact(const XMLItemA* e, const char* name)
{
    // Linear scan in attribute order, so the first attribute with the name wins; nullptr means
    // absent, which LengthAttribute turns into 0.
    for (unsigned i = 0; i < e->AttrbuteCount(); ++i) {
        const TnStringPairBasic<TnStringA>& pair = e->AttrbuteTextPair(i);
        if (std::strcmp(pair.first.c_str(), name) == 0)
            return pair.second.c_str();
    }
    return nullptr;
}

// NaN gives lo.
double Clamp(double v, double lo, double hi) { return v > hi ? hi : (v >= lo ? v : lo); }

// Truncated, kept within 32 bits; NaN gives 0.
int32_t TruncToInt(double v) { return std::isnan(v) ? 0 : int32_t(Clamp(std::trunc(v), INT32_MIN, INT32_MAX)); }

// Opacity to an alpha byte; values outside 0-1 (and NaN) are clamped.
uint8_t OpacityAlpha(double opacity) { return uint8_t(Clamp(opacity, 0, 1) * 255); }

// Converts to pixels at 96 per inch: "2in" gives 192 and "9pt" gives 12. Missing or non-numeric
// text gives 0.
double ParseLength(const char* text)
{
    if (text == nullptr)
        return 0;
    char* end = nullptr;
    double v = StrtodC(text, &end);
    if (end == text)
        return 0;
    // A percentage becomes a plain fraction, "50%" giving 0.5, not a share of any viewport size.
    if (*end == '%')
        return v / 100;
    // Only a two-letter suffix can be a unit, so "12px", "12em" and "12 pt" all keep 12.
    if (std::strlen(end) != 2)
        return v;
    struct Unit {
        const char* name;
        double factor;
    };
    static const Unit kUnits[] = {
        {"pt", 96.0 / 72}, {"in", 96.0}, {"cm", 96.0 / 2.54}, {"mm", 96.0 / 25.4}, {"pc", 96.0 / 6},
    };
    for (const Unit& unit : kUnits)
        if (std::strcmp(end, unit.name) == 0)
            return v * unit.factor;
    return v;
}

// An attribute that is absent reads as 0.
double LengthAttribute(const XMLItemA* e, const char* name) { return ParseLength(FindExact(e, name)); }

// A colour read later keeps the opacity read before it, on the element or inherited.
GColor WithOpacity(GColor c, double opacity)
{
    // Scales the alpha the colour already has: 255 with opacity 0.5 gives 127.
    c.a = uint8_t(c.a * opacity);
    return c;
}

void SetOpacity(double& opacity, GColor& colour, const char* text)
{
    // Stores the clamped opacity and also sets the colour's alpha from it, so a colour read
    // earlier takes it too; "150%" reads 1.5, clamps to 1 and gives alpha 255.
    opacity = Clamp(ParseLength(text), 0, 1);
    colour.a = OpacityAlpha(opacity);
}

struct NamedColour {
    const char* name;
    uint8_t r, g, b;
};

// The SVG colour keywords, sorted by name.
const NamedColour kColourKeywords[] = {
#include "graphics/SvgColourKeywords.inc"
};

// Leading blanks are skipped, then rgb(...), '#' hex or a keyword is tried in that order; anything
// else is opaque black.
GColor ParseColor(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    if (std::strncmp(text, "rgb", 3) == 0) {
        const char* p = text + 3;
        while (*p == '(' || *p == ' ')
            ++p;
        uint8_t rgb[3] = {0, 0, 0};
        for (uint8_t& channel : rgb) {
            // Commas, blanks and percent signs are all stepped over, so "rgb(50%,0%,0%)" reads red
            // as 50.
            while (*p == ' ' || *p == ',' || *p == '%')
                ++p;
            char* end = nullptr;
            double v = StrtodC(p, &end);
            // Truncated, then held to a byte: 300.7 gives 255 and -4 gives 0.
            channel = uint8_t(Clamp(std::trunc(v), 0, 255));
            p = end;
        }
        return GColor(rgb[0], rgb[1], rgb[2], 255);
    }
    if (*text == '#') {
        const char* digits = text + 1;
        // strtoul stops at the first character that is not a hex digit.
        unsigned long v = std::strtoul(digits, nullptr, 16);
        // "#rgb" stands for "#rrggbb".
        if (std::strspn(digits, "0123456789abcdefABCDEF") == 3)
            return GColor(uint8_t((v >> 8 & 0xF) * 0x11), uint8_t((v >> 4 & 0xF) * 0x11), uint8_t((v & 0xF) * 0x11), 255);
        // Six digits fill the low 24 bits: "#ff8000" gives red 255, green 128, blue 0.
        return GColor(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255);
    }
    // Keywords are compared ignoring case and scanned in table order.
    for (const NamedColour& c : kColourKeywords)
        if (SameName(text, c.name))
            return GColor(c.r, c.g, c.b, 255);
    // The table's end marker matches too, as a transparent colour.
    if (SameName(text, "zzzzzzzzzzz"))
        return GColor(0, 0, 0, 0);
    // Unknown text falls back to opaque black.
    return GColor(0, 0, 0, 255);
}

// One operation of a transform list: its name and the counts of numbers it accepts.
Transform2d TransformOperation(int op, const double* v, int n, bool* ok)
{
    *ok = true;
    switch (op) {
    // Matrix needs exactly six numbers; any other count rejects it.
    case 0:  // matrix
        if (n == 6)
            return Transform2d(v[0], v[1], v[2], v[3], v[4], v[5]);
        break;
    case 1:  // translate
        // translate(5) moves 5 across and 0 down.
        if (n >= 1)
            return Transform2dTranslation(v[0], n >= 2 ? v[1] : 0);
        break;
    case 2: {  // rotate
        // Rotate takes the angle alone or the angle with a centre; two numbers reject it.
        if (n != 1 && n != 3)
            break;
        Transform2d t = Transform2dRotation(v[0] * kPi / 180);
        // For rotate(a cx cy), a shift by (-cx, -cy), the rotation and the shift back are composed
        // into one transform.
        if (n == 3)
            t = Transform2dTranslation(-v[1], -v[2]) * t * Transform2dTranslation(v[1], v[2]);
        return t;
    }
    case 3:  // scale
        // scale(2) scales both axes by 2.
        if (n >= 1)
            return Transform2dScaling(v[0], n >= 2 ? v[1] : v[0]);
        break;
    case 4:  // skewX
        // The skew angle in degrees becomes its tangent; skewX(45) puts 1 in the third slot.
        if (n >= 1)
            return Transform2d(1, 0, std::tan(v[0] * kPi / 180), 1, 0, 0);
        break;
    case 5:  // skewY
        if (n >= 1)
            return Transform2d(1, std::tan(v[0] * kPi / 180), 0, 1, 0, 0);
        break;
    default:
        break;
    }
    *ok = false;
    // The identity, with ok false, tells ParseTransform to leave this operation out.
    return Transform2d();
}

// The list composed so that the last operation written acts first on the coordinates.
Transform2d ParseTransform(const char* text)
{
    static const char* const kNames[] = {"matrix", "translate", "rotate", "scale", "skewX", "skewY"};
    // The most numbers each operation in kNames keeps, index for index.
    static const int kMaxNumbers[] = {6, 2, 3, 2, 1, 1};
    Transform2d list;
    const char* p = text;
    while (*p) {
        // Only a lower-case letter can begin a name, so blanks, commas and stray characters
        // between operations are passed one at a time.
        if (!IsCharLower(*p)) {
            ++p;
            continue;
        }
        int op = -1;
        // A name matches as a prefix at p, tried in table order.
        for (int i = 0; i < 6 && op < 0; ++i)
            if (std::strncmp(p, kNames[i], std::strlen(kNames[i])) == 0)
                op = i;
        if (op < 0) {
            ++p;
            continue;
        }
        p += std::strlen(kNames[op]);
        while (*p && *p != '(')
            ++p;
        // Every number is counted; more than the operation takes leaves matrix and rotate out.
        double v[6] = {0, 0, 0, 0, 0, 0};
        int n = 0;
        // Characters that start no number, such as commas and blanks, are stepped over until ')'
        // or the end.
        while (*p && *p != ')') {
            double number;
            const char* end = ReadSvgNumber(p, &number);
            if (end == p) {
                ++p;
                continue;
            }
            if (n < kMaxNumbers[op])
                v[n] = number;
            ++n;
            p = end;
        }
        bool ok;
        int used = std::min(n, kMaxNumbers[op]);
        // Surplus numbers are dropped for translate, scale and the skews: translate(1 2 3) uses 1
        // and 2. For matrix and rotate, used -1 makes TransformOperation fail.
        if (n > kMaxNumbers[op] && (op == 0 || op == 2))
            used = -1;
        Transform2d t = TransformOperation(op, v, used, &ok);
        if (ok)
            list.premultiply(t);
    }
    return list;
}

}  // namespace

// [SECTION] Loading

int GPathStorageSVG::LoadFile(const char* path)
{
    // The first child under the storage root is walked as the document element. Returns 1 in every
    // case.
    XmlStorageA storage(path, nullptr);
    LoadRoot(storage.Root()->FirstChild());
    return 1;
}

int GPathStorageSVG::LoadData(const char* text, int length)
{
    XmlStorageA storage;
    // Only a result of 0 from LoadBuffer lets the tree be read; either way 1 is returned.
    if (storage.LoadBuffer(text, length, 0) == 0)
        LoadRoot(storage.Root()->FirstChild());
    return 1;
}

void GPathStorageSVG::LoadRoot(XMLItemA* element)
{
    if (element == nullptr)
        return;
    // Root is set only while the walk runs, so FindElementById finds nothing outside a load.
    root = element;
    // The element count for use expansion starts from zero on each load.
    useElements = 0;
    OnParsingMetaMain(element, MetaPathStyle());
    root = nullptr;
    expanding.clear();
}

void GPathStorageSVG::GetSize(int& w, int& h) const
{
    // The viewBox size is truncated to whole pixels: 99.9 gives 99, and NaN gives 0.
    w = TruncToInt(viewBoxWidth);
    h = TruncToInt(viewBoxHeight);
}

void GPathStorageSVG::GetViewBox(double& x, double& y, double& w, double& h) const
{
    x = viewBoxX;
    y = viewBoxY;
    w = viewBoxWidth;
    h = viewBoxHeight;
}

void GPathStorageSVG::GetScale(double& x, double& y) const
{
    x = scaleX;
    y = scaleY;
}

void GPathStorageSVG::GetOffset(double& x, double& y) const
{
    x = offsetX;
    y = offsetY;
}

// The int is ignored; styles are kept in the order shapes are read, one per sub-path.
void GPathStorageSVG::AddMetaStyle(MetaPathStyle& style, int) { styles.push_back(style); }

// [SECTION] Walking the elements

namespace {

enum ShapeKind { ShapePath, ShapeLine, ShapeRect, ShapeCircle, ShapeEllipse, ShapePolygon, ShapePolyline };

const char* const kShapeNames[] = {"path", "line", "rect", "circle", "ellipse", "polygon", "polyline"};

}  // namespace

void GPathStorageSVG::OnParsingMetaMain(XMLItemA* element, const MetaPathStyle& inherited)
{
    // Only elements reached through a use are counted. Past 10000 of them, or once the path passes
    // the vertex cap, the rest of each expansion is dropped.
    if (!expanding.empty() && (++useElements > kMaxUseElements || size() > kMaxUseVertices))
        return;
    const char* tag = TagOf(element);
    // These elements and everything inside them are skipped when met in the walk. Their content is
    // still found by id for use targets and gradients.
    if (SameName(tag, "defs") || SameName(tag, "desc") || SameName(tag, "symbol"))
        return;
    if (SameName(tag, "g")) {
        // A group works on its own copy of the style, so its attributes reach only its
        // descendants, not its siblings.
        MetaPathStyle group = inherited;
        OnParsingMetaStyle(element, group);
        OnParsingChildren(element, group);
        return;
    }
    if (SameName(tag, "use")) {
        // A refused use draws nothing, and its children are skipped too.
        if (!OnParsingUse(element, inherited))
            return;
    } else if (SameName(tag, "svg")) {
        OnParsingViewBox(element);
    } else if (SameName(tag, "title")) {
        title = element->LabelPair().second;
    } else {
        // Unknown tags draw nothing, but their children are still walked below.
        for (int kind = ShapePath; kind <= ShapePolyline; ++kind)
            if (SameName(tag, kShapeNames[kind]))
                OnParsingShape(element, inherited, kind);
    }
    OnParsingChildren(element, inherited);
}

void GPathStorageSVG::OnParsingChildren(XMLItemA* element, const MetaPathStyle& style)
{
    for (XMLItemA* child = element->FirstChild(); child; child = child->NextSibling())
        OnParsingMetaMain(child, style);
}

XMLItemA* GPathStorageSVG::FindElementById(const char* id, size_t length) const
{
    // The id must match in full, length included, so "a" does not match "ab". The first match
    // below root, in NextItem order, is returned.
    if (root == nullptr || length == 0)
        return nullptr;
    for (XMLItemA* e = root->FirstChild(); e; e = XMLItemA::NextItem(e)) {
        const char* value = FindExact(e, "id");
        if (value && std::strlen(value) == length && std::strncmp(value, id, length) == 0)
            return e;
    }
    return nullptr;
}

bool GPathStorageSVG::OnParsingUse(XMLItemA* element, const MetaPathStyle& inherited)
{
    const char* href = FindExact(element, "xlink:href");
    if (href == nullptr || *href == 0)
        return false;
    // The first character of href is passed over as the '#' of a local reference.
    XMLItemA* target = FindElementById(href + 1, std::strlen(href + 1));
    if (target == nullptr)
        return false;
    // A reference back into an element being expanded, or nested too deep, is refused with
    // everything inside it.
    bool cycle = IsAncestorOrSelf(target, element);
    for (const XMLItemA* open : expanding)
        cycle = cycle || IsAncestorOrSelf(target, open);
    // Expanding holds (use, target) pairs, so half its size is the nesting depth.
    if (cycle || int(expanding.size() / 2) >= kMaxUseNesting)
        return false;

    MetaPathStyle style = inherited;
    OnParsingMetaStyle(element, style);
    double x = LengthAttribute(element, "x"), y = LengthAttribute(element, "y");
    double w = LengthAttribute(element, "width"), h = LengthAttribute(element, "height");
    // A missing or zero width or height gives the viewBox size for both, as used by the symbol
    // scaling below.
    if (w == 0 || h == 0) {
        w = viewBoxWidth;
        h = viewBoxHeight;
    }
    // The referenced content's own coordinates come first: a symbol's viewBox scaled to the
    // use's size, then the use's position, then the use's transform and the inherited ones.
    Transform2d own;
    if (SameName(TagOf(target), "symbol")) {
        double box[4];
        // A viewBox "0 0 10 10" with width 20 and height 40 shifts by 0 and scales by 2 across and
        // 4 down.
        if (UtilsString::ParseCsvDoubles(FindExact(target, "viewBox"), box, 4, nullptr) && box[2] > 0 && box[3] > 0)
            own = Transform2dTranslation(-box[0], -box[1]) * Transform2dScaling(w / box[2], h / box[3]);
    }
    // The use's x and y are applied after any symbol scaling, so they are in the use's own units.
    own *= Transform2dTranslation(x, y);
    // Premultiplying puts the use's own placement ahead of the transforms already inherited.
    style.transform.premultiply(own);

    // A symbol (or a nested document) lends its content; any other element is drawn itself,
    // with its own transform and style.
    expanding.push_back(element);
    // Pushed as a pair and popped after the walk, so nested uses check both the use and its target
    // for cycles.
    expanding.push_back(target);
    // For a symbol or svg, only its children are walked, so the target's own viewBox is not read
    // again.
    if (SameName(TagOf(target), "symbol") || SameName(TagOf(target), "svg"))
        OnParsingChildren(target, style);
    else
        OnParsingMetaMain(target, style);
    expanding.pop_back();
    expanding.pop_back();
    return true;
}

// [SECTION] Shapes

void GPathStorageSVG::OnParsingShape(XMLItemA* element, const MetaPathStyle& inherited, int kind)
{
    // A path without d adds neither a sub-path nor a style.
    if (kind == ShapePath && FindExact(element, "d") == nullptr)
        return;
    MetaPathStyle style = inherited;
    // The new sub-path's id is taken before the attributes are read, tying this style to the
    // vertices appended next.
    style.pathId = StartNewPath();
    OnParsingMetaStyle(element, style);
    switch (kind) {
    case ShapePath: OnParsingPath(element); break;
    case ShapeLine: OnParsingLine(element); break;
    case ShapeRect: OnParsingRect(element); break;
    case ShapeCircle: OnParsingCircle(element); break;
    case ShapeEllipse: OnParsingEllipse(element); break;
    case ShapePolygon: OnParsingPolygon(element, true); break;
    default: OnParsingPolyline(element); break;
    }
    // These kinds override the attributes: lines and polylines are stroked only, and polygons are
    // filled only.
    if (kind == ShapeLine || kind == ShapePolyline) {
        style.strokeOn = 1;
        style.fillOn = 0;
    } else if (kind == ShapePolygon) {
        style.fillOn = 1;
        style.strokeOn = 0;
    }
    AddMetaStyle(style, 0);
}

void GPathStorageSVG::OnParsingPath(XMLItemA* element) { ParseCmdData(FindExact(element, "d")); }

void GPathStorageSVG::OnParsingLine(XMLItemA* element)
{
    PathMoveTo(LengthAttribute(element, "x1"), LengthAttribute(element, "y1"));
    PathLineTo(LengthAttribute(element, "x2"), LengthAttribute(element, "y2"));
}

void GPathStorageSVG::OnParsingRect(XMLItemA* element)
{
    double x = LengthAttribute(element, "x"), y = LengthAttribute(element, "y");
    double w = LengthAttribute(element, "width"), h = LengthAttribute(element, "height");
    const char* rxText = FindExact(element, "rx");
    const char* ryText = FindExact(element, "ry");
    // One radius given stands for both; corners larger than half the sides are cut to them.
    double rx = std::fabs(ParseLength(rxText ? rxText : ryText));
    double ry = std::fabs(ParseLength(ryText ? ryText : rxText));
    rx = Clamp(rx, 0, std::fabs(w) / 2);
    ry = Clamp(ry, 0, std::fabs(h) / 2);
    // A negative width or height is normalised, so the corners below always run from the smaller
    // edge to the larger.
    double x1 = std::min(x, x + w), x2 = std::max(x, x + w);
    double y1 = std::min(y, y + h), y2 = std::max(y, y + h);
    // Each corner's centre and the angle its quarter starts at, from the top left onwards.
    const double corners[4][3] = {
        {x1 + rx, y1 + ry, kPi}, {x2 - rx, y1 + ry, kPi * 1.5}, {x2 - rx, y2 - ry, 0}, {x1 + rx, y2 - ry, kPi / 2}};
    for (const auto& c : corners) {
        // Each corner is a quarter turn of a cubic arc around its centre, starting at the angle in
        // the table.
        agg::bezier_arc arc(c[0], c[1], rx, ry, c[2], kPi / 2);
        const double* v = arc.vertices();
        // The first corner's start point begins the sub-path, and each later one adds a line along
        // the straight edge from the corner before.
        add_vertex(v[0], v[1], &c == &corners[0] ? PathCmdMoveTo : PathCmdLineTo);
        // With a zero radius the arc's start point is the corner itself, and no curve points are
        // added, giving a plain rectangle.
        if (rx > 0 && ry > 0)
            for (unsigned i = 2; i < arc.num_vertices(); i += 2)
                add_vertex(v[i], v[i + 1], PathCmdCurve4);
    }
    CloseShape();
}

// Curved outlines are kept as cubic arcs, so that the painter flattens them for the size they
// are drawn at.
void GPathStorageSVG::AppendEllipse(double cx, double cy, double rx, double ry)
{
    // One full turn from angle 0 around the centre.
    agg::bezier_arc arc(cx, cy, rx, ry, 0, 2 * kPi);
    AppendSource(arc, false);
    CloseShape();
}

void GPathStorageSVG::OnParsingCircle(XMLItemA* element)
{
    double r = LengthAttribute(element, "r");
    AppendEllipse(LengthAttribute(element, "cx"), LengthAttribute(element, "cy"), r, r);
}

void GPathStorageSVG::OnParsingEllipse(XMLItemA* element)
{
    AppendEllipse(LengthAttribute(element, "cx"), LengthAttribute(element, "cy"), LengthAttribute(element, "rx"),
                  LengthAttribute(element, "ry"));
}

void GPathStorageSVG::CloseShape()
{
    double x, y;
    last_vertex(&x, &y);
    // Ends the sub-path at its last point with close and counter-clockwise flags.
    add_vertex(x, y, PathCmdEndPoly | PathFlagClose | PathFlagCcw);
}

void GPathStorageSVG::OnParsingPolygon(XMLItemA* element, bool close)
{
    const char* p = FindExact(element, "points");
    double xy[2];
    bool any = false;
    // Pairs are read until ParseCsvDoubles fails. The first pair moves, and each later pair draws
    // a line.
    while (p && UtilsString::ParseCsvDoubles(p, xy, 2, &p)) {
        if (any)
            PathLineTo(xy[0], xy[1]);
        else
            PathMoveTo(xy[0], xy[1]);
        any = true;
    }
    // Only a polygon with at least one point is closed; a polyline stays open.
    if (close && any)
        add_vertex(0, 0, PathCmdEndPoly | PathFlagClose);
}

void GPathStorageSVG::OnParsingPolyline(XMLItemA* element) { OnParsingPolygon(element, false); }

// [SECTION] Styles

namespace {

// Exact keywords of one attribute and the codes they set; other words change nothing.
const WordValue<int32_t> kLineCaps[] = {{"butt", 0}, {"square", 1}, {"round", 2}};
const WordValue<int32_t> kLineJoins[] = {{"miter", 0}, {"round", 2}, {"bevel", 3}};
const WordValue<int32_t> kTextAnchors[] = {{"start", 0}, {"middle", 1}, {"end", 2}};

template <size_t N>
bool FindKeyword(const WordValue<int32_t> (&table)[N], const char* word, int32_t& code)
{
    // Only exact words match; an unknown word leaves the code as it was.
    return FindWordValue(table, word, code, WordMatch::Exact);
}

// The attributes that set the style alone, names ignoring case. Fill (which may look up a
// gradient), text-anchor (matched exactly) and transform are read before these.
const AttributeRow<MetaPathStyle> kStyleAttributes[] = {
    {"id", [](MetaPathStyle& s, const char* v) { s.id = v; }},
    {"title", [](MetaPathStyle& s, const char* v) { s.title = v; }},
    // Either word overrides what a parent group gave; anything else keeps it.
    {"fill-rule",
     [](MetaPathStyle& s, const char* v) {
         // "evenodd" gives 1 and "nonzero" gives 0.
         if (std::strcmp(v, "evenodd") == 0 || std::strcmp(v, "nonzero") == 0)
             s.evenOdd = v[0] == 'e' ? 1 : 0;
     }},
    {"fill-opacity", [](MetaPathStyle& s, const char* v) { SetOpacity(s.fillOpacity, s.fillColor, v); }},
    {"stroke", [](MetaPathStyle& s, const char* v) {
         // Any value but none turns the stroke on and takes the stroke opacity read so far.
         s.strokeOn = std::strcmp(v, "none") != 0;
         if (s.strokeOn)
             s.strokeColor = WithOpacity(ParseColor(v), s.strokeOpacity);
     }},
    {"stroke-opacity", [](MetaPathStyle& s, const char* v) { SetOpacity(s.strokeOpacity, s.strokeColor, v); }},
    {"stroke-width", [](MetaPathStyle& s, const char* v) { s.strokeWidth = ParseLength(v); }},
    {"stroke-linecap", [](MetaPathStyle& s, const char* v) { FindKeyword(kLineCaps, v, s.lineCap); }},
    {"stroke-linejoin", [](MetaPathStyle& s, const char* v) { FindKeyword(kLineJoins, v, s.lineJoin); }},
    {"stroke-miterlimit", [](MetaPathStyle& s, const char* v) { s.miterLimit = ParseLength(v); }},
    {"stroke-dashoffset", [](MetaPathStyle& s, const char* v) {
         if (std::strcmp(v, "none") != 0)
             s.dashOffset = ParseLength(v);
     }},
    {"stroke-dasharray", [](MetaPathStyle& s, const char* v) {
         if (std::strcmp(v, "none") == 0)
             return;
         s.dashed = 1;
         double d;
         // The numbers are appended as floats after any the style already holds.
         while (UtilsString::ParseCsvDoubles(v, &d, 1, &v))
             s.dashArray.push_back(float(d));
     }},
    {"font-family", [](MetaPathStyle& s, const char* v) {
         // The buffer is cleared, then at most its size in bytes is copied.
         std::memset(s.fontFamily, 0, sizeof s.fontFamily);
         std::memcpy(s.fontFamily, v, strnlen(v, sizeof s.fontFamily));
     }},
    {"font-size", [](MetaPathStyle& s, const char* v) { s.fontSize = TruncToInt(ParseLength(v)); }},
    {"font-weight", [](MetaPathStyle& s, const char* v) { s.bold = std::strcmp(v, "bold") == 0; }},
};

}  // namespace

int GPathStorageSVG::OnParsingGraphStyle(MetaPathStyle* style, const char* name, const char* value)
{
    // Returns 1 when the name was handled and 0 when it is unknown or any argument is null.
    if (style == nullptr || name == nullptr || value == nullptr)
        return 0;
    if (std::strcmp(name, "text-anchor") == 0) {
        // An unknown anchor word resets the anchor to 0, the code "start" has.
        int32_t code = 0;
        FindKeyword(kTextAnchors, value, code);
        style->textAnchor = code;
        return 1;
    }
    if (SameName(name, "transform")) {
        // Each transform is premultiplied onto the one inherited, so an element's own transform
        // acts before its group's.
        style->transform.premultiply(ParseTransform(value));
        return 1;
    }
    if (SameName(name, "fill")) {
        style->fillOn = std::strcmp(value, "none") != 0;
        // "inherit" keeps fill on and keeps the inherited colour.
        if (!style->fillOn || std::strcmp(value, "inherit") == 0)
            return 1;
        if (std::strncmp(value, "url(#", 5) == 0)
            OnParsingGradient(*style, value + 5);
        else
            style->fillColor = WithOpacity(ParseColor(value), style->fillOpacity);
        return 1;
    }
    return ApplyAttribute(kStyleAttributes, *style, name, value) ? 1 : 0;
}

// Calls fn(name, value) for every "name: value;" item of a style attribute. Trailing blanks of
// a value are dropped, so that "fill: red ;" reads as red.
template <class Fn>
static void ForEachStyleItem(const char* text, Fn&& fn)
{
    const char* p = text;
    while (*p) {
        // Blanks and empty items between semicolons are skipped.
        while (IsCharSpace(*p) || *p == ';')
            ++p;
        const char* name = p;
        while (*p && *p != ':' && *p != ';')
            ++p;
        // An item without a colon is dropped; the loop resumes at its ';' or stops at the end.
        if (*p != ':') {
            continue;
        }
        // Names and values are cut to kStyleItemLimit bytes and trimmed before fn sees them.
        std::string itemName(name, std::min(size_t(p - name), kStyleItemLimit));
        while (!itemName.empty() && IsCharSpace(itemName.back()))
            itemName.pop_back();
        ++p;
        while (IsCharSpace(*p))
            ++p;
        const char* value = p;
        while (*p && *p != ';')
            ++p;
        std::string itemValue(value, std::min(size_t(p - value), kStyleItemLimit));
        while (!itemValue.empty() && IsCharSpace(itemValue.back()))
            itemValue.pop_back();
        fn(itemName.c_str(), itemValue.c_str());
    }
}

void GPathStorageSVG::OnParsingMetaStyle(XMLItemA* element, MetaPathStyle& style)
{
    // Attributes apply in document order, so a later one wins. A style attribute's items apply
    // where that attribute stands.
    for (unsigned i = 0; i < element->AttrbuteCount(); ++i) {
        const TnStringPairBasic<TnStringA>& pair = element->AttrbuteTextPair(i);
        if (SameName(pair.first.c_str(), "style"))
            ForEachStyleItem(pair.second.c_str(),
                             [&](const char* name, const char* value) { OnParsingGraphStyle(&style, name, value); });
        else
            OnParsingGraphStyle(&style, pair.first.c_str(), pair.second.c_str());
    }
}

// [SECTION] Gradients

void GPathStorageSVG::OnParsingGradient(MetaPathStyle& style, const char* url)
{
    // The id ends at a blank or ')': "url(#g1) red" looks up "g1".
    size_t length = std::strcspn(url, " \t\r\n)");
    XMLItemA* element = FindElementById(url, length);
    if (element == nullptr)
        return;
    TnStringA id(url, int(length));
    // Gradients are cached by id, so every shape naming the same id shares one stop table.
    auto cached = gradients.find(id);
    if (cached != gradients.end()) {
        style.gradient = cached->second;
        return;
    }
    MetaGradient gradient;
    const char* tag = TagOf(element);
    // Values not written take SVG's defaults: a left-to-right line, a circle filling the box
    // with its focus at the centre.
    auto value = [&](const char* name, double fallback) {
        const char* text = FindExact(element, name);
        return text ? ParseLength(text) : fallback;
    };
    if (SameName(tag, "linearGradient")) {
        gradient.kind = SvgGradientLinear;
        const double linear[4] = {value("x1", 0), value("y1", 0), value("x2", 1), value("y2", 0)};
        std::copy(linear, linear + 4, gradient.values);
    } else if (SameName(tag, "radialGradient")) {
        gradient.kind = SvgGradientRadial;
        double cx = value("cx", 0.5), cy = value("cy", 0.5);
        const double radial[5] = {cx, cy, value("r", 0.5), value("fx", cx), value("fy", cy)};
        std::copy(radial, radial + 5, gradient.values);
    } else {
        return;
    }
    // The stops live behind a shared pointer, so the cached copy and each style's copy refer to
    // one set.
    gradient.stops = std::make_shared<GradientStopsColors>();
    for (XMLItemA* stop = element->FirstChild(); stop; stop = stop->NextSibling()) {
        if (!SameName(TagOf(stop), "stop"))
            continue;
        double offset = 0;
        // A stop with no attributes is opaque black at offset 0.
        GColor colour(0, 0, 0, 255);
        auto apply = [&](const char* name, const char* text) {
            if (std::strcmp(name, "offset") == 0)
                offset = ParseLength(text);
            else if (std::strcmp(name, "stop-color") == 0)
                colour = GColor(ParseColor(text).ToABGR(), colour.a);
            else if (std::strcmp(name, "stop-opacity") == 0)
                colour.a = OpacityAlpha(ParseLength(text));
        };
        for (unsigned i = 0; i < stop->AttrbuteCount(); ++i) {
            const TnStringPairBasic<TnStringA>& pair = stop->AttrbuteTextPair(i);
            if (std::strcmp(pair.first.c_str(), "style") == 0)
                ForEachStyleItem(pair.second.c_str(), apply);
            else
                apply(pair.first.c_str(), pair.second.c_str());
        }
        // Stops are added in document order.
        gradient.stops->AddColor(offset, colour);
    }
    // The lookup buffer is built once all stops are in.
    gradient.stops->BuildLutColorBuffer();
    gradients[id] = gradient;
    style.gradient = gradient;
}

// [SECTION] Viewport

void GPathStorageSVG::OnParsingViewBox(XMLItemA* element)
{
    const char* widthText = FindExact(element, "width");
    const char* heightText = FindExact(element, "height");
    // A percentage width or height is ignored, leaving the value from before.
    if (widthText && std::strchr(widthText, '%') == nullptr)
        width = ParseLength(widthText);
    if (heightText && std::strchr(heightText, '%') == nullptr)
        height = ParseLength(heightText);
    double box[4];
    bool hasBox = UtilsString::ParseCsvDoubles(FindExact(element, "viewBox"), box, 4, nullptr);
    if (hasBox) {
        viewBoxX = box[0];
        viewBoxY = box[1];
        viewBoxWidth = box[2];
        viewBoxHeight = box[3];
        // Without its own size the document is as large as its viewBox.
        if (width == 0)
            width = viewBoxWidth;
        if (height == 0)
            height = viewBoxHeight;
    } else {
        // Without a viewBox the box matches the viewport, so the scale below is 1.
        viewBoxWidth = width;
        viewBoxHeight = height;
    }
    if (const char* aspect = FindExact(element, "preserveAspectRatio")) {
        static const char* const kAlignments[] = {"xMinYMin", "xMinYMid", "xMinYMax", "xMidYMin", "xMidYMid",
                                                   "xMidYMax", "xMaxYMin", "xMaxYMid", "xMaxYMax"};
        // The first alignment name found wins. Its index splits as x = index / 3 and y = index %
        // 3, each 0 for min, 1 for mid and 2 for max.
        for (int i = 0; i < 9; ++i)
            if (std::strstr(aspect, kAlignments[i])) {
                alignment = Alignment(i);
                break;
            }
        if (std::strstr(aspect, "meet"))
            fitMode = FitMeet;
        else if (std::strstr(aspect, "slice"))
            fitMode = FitSlice;
        else if (std::strstr(aspect, "none"))
            fitMode = FitNone;
    }
    // A viewport 200 wide on a viewBox 100 wide gives a scale of 2 across.
    double sx = width / viewBoxWidth, sy = height / viewBoxHeight;
    // An empty or negative size leaves the transform as it was.
    if (!(std::isfinite(sx) && std::isfinite(sy) && sx > 0 && sy > 0))
        return;
    if (fitMode == FitMeet)
        sx = sy = std::min(sx, sy);
    else if (fitMode == FitSlice)
        sx = sy = std::max(sx, sy);
    double dx = width - viewBoxWidth * sx, dy = height - viewBoxHeight * sy;
    scaleX = sx;
    scaleY = sy;
    // Viewport 200x100 on a 100x100 box with meet gives scale 1, dx 100 and dy 0. xMidYMid (index
    // 4) then gives offsetX 50 and offsetY 0.
    offsetX = dx * (alignment / 3) / 2;
    offsetY = dy * (alignment % 3) / 2;
    // The viewBox's corner goes to the viewport's corner.
    fitTransform = Transform2dTranslation(-viewBoxX, -viewBoxY) * Transform2dScaling(sx, sy) *
                   Transform2dTranslation(offsetX, offsetY);
}

}  // namespace TNC
