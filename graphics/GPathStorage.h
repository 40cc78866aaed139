// The toolkit's vector path: a list of (float x, float y, command) vertices that every outline
// is built in before it is filled or stroked. It is also a vertex source for the rasteriser:
// rewind(id) then vertex() until it returns 0.
#pragma once

#include "foundation/VecMatrix.h"
#include "win32/WinTypes.h"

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

class GPathStorage {
public:
    using Vertex = vertex_base_type<float>;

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
    void SetTransform(PathTransform* transform) { this->transform = transform; }
    PathTransform* GetTransform() const { return transform; }
    // No bounds check.
    Vertex& operator[](unsigned i) { return GetAt(i); }
    unsigned vertex(double* x, double* y);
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
    // Angles in radians; the arc starts a new sub-path.
    void PathArcTo(double cx, double cy, double rx, double ry, double a1, double a2, bool ccw);
    // The arc continues the current sub-path.
    void PathJoinArcTo(double cx, double cy, double rx, double ry, double a1, double a2, bool ccw);
    void PathEllipse(int cx, int cy, int rx, int ry);
    // Corners top-left, top-right, bottom-right, bottom-left; radii used as given.
    void PathRect(double x, double y, double w, double h, double rx1, double ry1, double rx2, double ry2,
                  double rx3, double ry3, double rx4, double ry4);
    // Copies the sub-path that starts at id, read through other's transform.
    void ConcatPath(GPathStorage& other, unsigned id);

    // Editing in place
    void ConvertToPolarCoordinate(double cx, double cy);
    // Random y values in [lo, hi] (the run-time library's rand).
    void UpdateYValue(double lo, double hi);

protected:
    virtual Vertex& GetAt(unsigned index);
    virtual void push_back(const Vertex& v);
    unsigned get_transform_vertex(unsigned i, double* x, double* y);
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
    GPathBufferStorage(Vertex* buffer, int capacity) : external(buffer), capacity(buffer ? capacity : 0) {}
    // A copy keeps all its vertices on its own heap: it never shares the caller's array.
    GPathBufferStorage(const GPathBufferStorage& o);
    GPathBufferStorage& operator=(const GPathBufferStorage& o);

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

}  // namespace TNC
