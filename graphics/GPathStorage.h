// The toolkit's vector path: a list of (float x, float y, command) vertices that every outline
// is built in before it is filled or stroked. It is also a vertex source for the rasteriser:
// rewind(id) then vertex() until it returns 0.
#pragma once

#include "foundation/GlobalScale.h"
#include "foundation/VecMatrix.h"
#include "win32/WinTypes.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace TNC {

// The rasteriser's command codes: low four bits the command, high four bits flags.
enum PathCommand : uint32_t {
    PathCmdStop = 0,
    PathCmdMoveTo = 1,
    PathCmdLineTo = 2,
    PathCmdCurve3 = 3,
    PathCmdCurve4 = 4,
    PathCmdEndPoly = 0x0F,
    PathFlagCcw = 0x10,
    PathFlagCw = 0x20,
    PathFlagClose = 0x40,
};

// Commands 1..14 carry a point.
inline bool IsVertexCommand(uint32_t cmd) { return cmd >= PathCmdMoveTo && cmd < PathCmdEndPoly; }

// Arc arguments (radii, angles in radians) an arc generator can take: false when one is not
// finite. A sweep of more than one turn becomes one turn, or what the generator's own
// normalisation reaches within one turn when it runs the other way; angles past a billion
// radians are taken modulo a turn. `scale` is the generator's approximation scale: 1, or less
// past a radius of 2^20 pixels, so that no arc makes more vertices than one of that radius.
bool BoundArc(double rx, double ry, double& a1, double& a2, bool ccw, double& scale);

enum PathConvType : int32_t {
    PathConvNone = 0,
    PathConvBSpline = 1,
    PathConvCurveInc = 2,
    PathConvCurveDiv = 3,
};

template <class T>
struct vertex_base_type {
    T x;
    T y;
    uint32_t cmd;
};
static_assert(sizeof(vertex_base_type<float>) == 12, "path vertices are 12 bytes");

// Maps a path's points as they are read; the base is the identity.
class PathTransform {
public:
    virtual ~PathTransform() = default;
    virtual void Transform(double* x, double* y);
    virtual void TransformFloat(float* x, float* y);
    // The linear part only, without translation.
    virtual void Transform2x2(double* x, double* y);
    virtual int IsInPath(double x, double y);
    virtual double GetCoordinateWeight(double v);
    virtual int IsCartesianSystem();
};

struct BoundRect {
    double minX;
    double minY;
    double maxX;
    double maxY;
};

// Head or tail dimensions of the arrow marker shape, in the order the marker takes them.
struct Arrow {
    double d1;
    double d2;
    double d3;
    double d4;
};

class GPathStorage;

// Text or shapes bent along one guide path.
struct TransAlongSinglePath {
    // DrawText bits; 4 (vertical centre) and 8 (bottom) lift the source off the guide.
    uint32_t alignment = 0;
    GPathStorage* source = nullptr;  // borrowed
    void* reserved = nullptr;        // not read by the generator
    GPathStorage* guide = nullptr;   // borrowed
    int32_t guideConv = PathConvNone;
    // Non-zero keeps points that would fall beyond the guide's ends on those ends.
    int32_t wrap = 0;
    // Where on the guide, as a fraction of its length, the source's horizontal centre goes.
    double position = 0;
    // The source's width; filled in from its bounding box when not positive.
    double baseLength = 0;
    // Extra offset perpendicular to the guide.
    int32_t distance = 0;
};

// A source mapped between two guides: its y runs from guide 1 (0) to guide 2 (base height).
struct TransAlongDoublePath {
    uint32_t alignment = 0;          // not read by the generator
    GPathStorage* source = nullptr;  // borrowed
    void* reserved = nullptr;        // not read by the generator
    GPathStorage* guide1 = nullptr;  // borrowed
    int32_t guide1Conv = PathConvNone;
    GPathStorage* guide2 = nullptr;  // borrowed
    int32_t guide2Conv = PathConvNone;
    int32_t wrap = 0;
    int32_t reservedFlags = 0;  // not read by the generator
    double baseLength = 0;      // filled in from the source's width when not positive
    double baseHeight = 0;
};

class GPathStorage {
public:
    using Vertex = vertex_base_type<float>;

    // Any other value intersects.
    enum CombinationPathFlag : int32_t {
        CombinationUnion = 0,
        CombinationIntersection = 1,
        CombinationXor = 2,
        CombinationFirstMinusSecond = 3,
        CombinationSecondMinusFirst = 4,
    };

    GPathStorage() = default;
    virtual ~GPathStorage() = default;
    GPathStorage(const GPathStorage&) = default;
    GPathStorage& operator=(const GPathStorage&) = default;

    // State and reading
    void clear();
    unsigned size() const { return count; }
    unsigned PathId() const { return cursor; }
    void rewind(unsigned id) { cursor = id; }
    // Index at which the next sub-path begins; stores a stop separator when needed.
    int StartNewPath();
    // Borrowed; null reads the stored points.
    void SetTransform(PathTransform* t) { transform = t; }
    PathTransform* GetTransform() const { return transform; }
    // No bounds check.
    Vertex& operator[](unsigned i) { return GetAt(i); }
    // Inline: the rasteriser reads every vertex through it.
    unsigned vertex(double* x, double* y)
    {
        return cursor < count ? get_transform_vertex(cursor++, x, y) : PathCmdStop;
    }
    // Raw points, not transformed.
    unsigned last_vertex(double* x, double* y);
    unsigned prev_vertex(double* x, double* y);
    unsigned last_command();
    int IsClosed();
    // 1 when stop separators divide the path into several ids.
    int PathIDCounts();
    void RelToAbs(double* x, double* y);
    // Vertex i (transformed, truncated) plus (dx, dy); 1 when it is a drawing vertex. No bounds check.
    int GetScreenPoint(POINT& p, unsigned i, int dx, int dy);
    // Box of the drawing vertices from start to the end of the whole path.
    BoundRect PathBox(unsigned start, bool transformed);
    // Box of the drawing vertices first to end (excluded) as stored; without any, minima at
    // DBL_MAX and maxima at -DBL_MAX.
    BoundRect StoredBox(unsigned first, unsigned end);
    RECT PathBoxToRect(unsigned start, bool transformed);
    // Even-odd test over the sub-paths.
    int HitTestPoint(double x, double y);

    // Appending
    void add_vertex(double x, double y, unsigned cmd);
    void PathMoveTo(double x, double y);
    void PathLineTo(double x, double y);
    void PathHLineTo(double x);
    void PathVLineTo(double y);
    void ClosePath();
    // Smooth curves: the first control point mirrors the previous curve's last one.
    void Curve3(double x, double y);
    void Curve4(double x2, double y2, double x, double y);
    // Start, control(s), end.
    void PathCurve3(const POINT* p);
    void PathCurve3WithDouble(const VecFloat2* p);
    void PathCurve4(const POINT* p);
    void PathCurve4WithDouble(const VecFloat2* p);
    // Angles in radians; the arc starts a new sub-path. Angles or radii that are not finite add
    // nothing; see BoundArc.
    void PathArcTo(double cx, double cy, double rx, double ry, double a1, double a2, bool ccw);
    // The arc continues the current sub-path.
    void PathJoinArcTo(double cx, double cy, double rx, double ry, double a1, double a2, bool ccw);
    void PathEllipse(int cx, int cy, int rx, int ry);
    // Corners top-left, top-right, bottom-right, bottom-left; radii used as given.
    void PathRect(double x, double y, double w, double h, double rx1, double ry1, double rx2, double ry2,
                  double rx3, double ry3, double rx4, double ry4);
    // Copies the sub-path that starts at id, read through other's transform; other may be this
    // path.
    void ConcatPath(GPathStorage& other, unsigned id);
    // Appends other's stored vertices (without its transform) as add_vertex would one by one,
    // where other was built by add_vertex; a long path is copied whole, not vertex by vertex.
    void AppendPath(GPathStorage& other);

    // SVG path data: every command repeats for further groups, pairs after "M" are lines, and
    // "Z" closes the sub-path and returns to its start. Malformed text never stops the reader:
    // stray characters are skipped and missing values keep the last group's.
    void ParseCmdData(const char* text);

    // Shapes
    // Corners of rr in the order top-left, top-right, bottom-right, bottom-left. A null path
    // does nothing.
    static void build_radius_border_path(GPathStorage* path, const RECT& r, const RoundRectRadius& rr, int chamfer,
                                         int parallel);
    // The rectangle's corners each moved by their pair: a parallelogram or other quadrilateral.
    static void build_radius_border_parl_path(GPathStorage* path, const RECT& r, const RoundRectRadius& rr);
    // Superellipse |x/a|^2n + |y/b|^2n = 1 filling r, 361 points, not closed.
    void CreateG3RoundRectPath(RECT r, double n);
    // A tab with slanted sides; type 0 narrow edge on top, 1 bottom, 2 left, 3 right. The angle
    // in degrees (outside (0, 90]: 66), radius of the rounded corners (not positive: 4).
    void CreateWebTabPath(RECT r, double angle, int type, double radius, int close);
    // Angles in radians, counter-clockwise from a1 to a2.
    void PathPie(double cx, double cy, double rx, double ry, double a1, double a2);
    void PathRing(double cx, double cy, double rx, double ry, double a1, double a2, double thickness);
    // A ring sector with its four corners rounded; rounding is an angle in radians.
    void PathRingRound(double cx, double cy, double rx, double ry, double a1, double a2, double thickness,
                       double rounding);
    // A B-spline through the points.
    void PathBSpline(const POINT* pts, int count);
    static void generate_arrowhead(Arrow& a, double size);
    // 361-point outlines centred on the origin, not closed.
    void generate_petal5(double size);
    void generate_soft_icon(double size);
    void generate_star_round(double size);
    // Appends nothing.
    void generate_gear_wheel(int teeth, double radius, int depth, double width);

    // Bending, clipping and combining
    // This path clipped as polygons to the box, appended to out.
    void clip_polygon(GPathStorage* out, double x1, double y1, double x2, double y2);
    // Every sub-path of a and b is a contour; the result's contours are appended to out.
    static void combination_path(GPathStorage* out, GPathStorage* a, GPathStorage* b, CombinationPathFlag op);
    void generate_along_with_single_path(TransAlongSinglePath& p);
    void generate_along_with_double_path(TransAlongDoublePath& p);

    // Editing in place
    void ConvertToPolarCoordinate(double cx, double cy);
    // Random y values in [lo, hi] (the run-time library's rand).
    void UpdateYValue(double lo, double hi);

protected:
    virtual Vertex& GetAt(unsigned index);
    virtual void push_back(const Vertex& v);
    unsigned get_transform_vertex(unsigned i, double* x, double* y)
    {
        if (i >= count)
            return PathCmdStop;
        const Vertex& v = GetAt(i);
        *x = v.x;
        *y = v.y;
        if (transform)
            transform->Transform(x, y);
        return v.cmd;
    }
    // Appends a generator's output until its stop; end markers take the last point.
    template <class Source>
    void AppendSource(Source& source, bool joinFirst);

    unsigned cursor = 0;
    unsigned count = 0;
    std::vector<Vertex> heap;
    PathTransform* transform = nullptr;

    friend class GPathBufferStorage;
};

// The first `capacity` vertices live in a caller's array, the rest on the heap.
class GPathBufferStorage : public GPathStorage {
public:
    GPathBufferStorage(Vertex* buffer, int size) : external(buffer), capacity(buffer ? size : 0) {}
    // A copy keeps all its vertices on its own heap: it never shares the caller's array.
    GPathBufferStorage(const GPathBufferStorage& o);
    GPathBufferStorage& operator=(const GPathBufferStorage& o);

    // Arrow polygons at the ends of every sub-path of line (not the line itself): a head at each
    // end, default size 5 when head is null; a tail at each start only when tail is given.
    // Nothing when tail is given without head.
    void generate_arrowhead_path(GPathStorage& line, PathConvType conv, const Arrow* head, const Arrow* tail);
    // Closed; angle in radians, 0 puts the first point straight above the centre.
    void generate_five_pointed_star(double cx, double cy, double radius, double angle);

    // Triangles and arrows in r; dir & 3: 0 down, 1 up, 2 right, 3 left; a negative dir does
    // nothing. offset is added to every point.
    // A call-out box with a pointer of half-width a: type 1 bottom, 2 right, 32 top, else left.
    // Appended, not closed.
    void generate_triangle_path(int type, RECT r, int a);
    // Empties the path, then a triangle whose tip lies at distance from (cx, cy) along angle.
    void generate_triangle_path_with_radial(double cx, double cy, double distance, double angle, double spread,
                                            double size, int inward);
    void generate_triangle_right_angle_path(RECT r, int dir, int s, double offset);
    // A chevron of thickness w.
    void generate_triangle_scrollbar_path(RECT r, int dir, int s, int w, double offset);
    // An arrow with a head of half-width s and a stem.
    void generate_triangle_sort_path(RECT r, int dir, int s, double offset);

protected:
    Vertex& GetAt(unsigned index) override;
    void push_back(const Vertex& v) override;
    // Copies o's vertices, keeping the first `capacity` in this object's own array.
    void CopyFrom(const GPathBufferStorage& o);

    Vertex* external;
    int capacity;
};

template <int N>
class GPathInlineStorage : public GPathBufferStorage {
public:
    GPathInlineStorage() : GPathBufferStorage(inlineVertices, N) {}
    GPathInlineStorage(const GPathInlineStorage& o) : GPathBufferStorage(inlineVertices, N) { CopyFrom(o); }
    GPathInlineStorage& operator=(const GPathInlineStorage& o)
    {
        if (this != &o)
            CopyFrom(o);
        return *this;
    }
    GPathStorage* Path() { return this; }

protected:
    Vertex inlineVertices[N];
};

// Paths built anew for each paint (marks, triangles, polylines) stay off the heap.
class GPathLinesStorage : public GPathInlineStorage<16> {
public:
    GPathLinesStorage();
};
class GPathBigPointStorage : public GPathInlineStorage<1024> {};

class GPathEllipseStorage : public GPathStorage {
public:
    GPathEllipseStorage() = default;
    GPathEllipseStorage(int cx, int cy, int rx, int ry) { init_path(cx, cy, rx, ry); }
    void init_path(int cx, int cy, int rx, int ry);
};

class GPathRectStorage : public GPathStorage {
public:
    GPathRectStorage() = default;
    GPathRectStorage(int x, int y, int w, int h, int rx1, int ry1, int rx2, int ry2, int rx3, int ry3, int rx4,
                     int ry4)
    {
        init_path(x, y, w, h, rx1, ry1, rx2, ry2, rx3, ry3, rx4, ry4);
    }
    // Radii are scaled down together so that opposite corners fit.
    void init_path(int x, int y, int w, int h, int rx1, int ry1, int rx2, int ry2, int rx3, int ry3, int rx4,
                   int ry4);
};

template <class Source>
void GPathStorage::AppendSource(Source& source, bool joinFirst)
{
    double x, y, lx = 0, ly = 0;
    unsigned cmd;
    bool first = true;
    source.rewind(0);
    while ((cmd = source.vertex(&x, &y)) != PathCmdStop) {
        if (!IsVertexCommand(cmd)) {
            add_vertex(lx, ly, cmd);
            continue;
        }
        if (first && joinFirst) {
            double px, py;
            unsigned last = last_vertex(&px, &py);
            if (IsVertexCommand(last)) {
                if (std::hypot(x - px, y - py) > 1e-14)
                    add_vertex(x, y, PathCmdLineTo);
            } else {
                add_vertex(x, y, last != PathCmdStop ? PathCmdLineTo : PathCmdMoveTo);
            }
        } else {
            add_vertex(x, y, cmd);
        }
        first = false;
        lx = x;
        ly = y;
    }
}

}  // namespace TNC
