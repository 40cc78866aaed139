// A sweep-line polygon clipper.
//
// Both polygons are filled by the even-odd rule, so horizontal edges never change which side of
// the boundary a point lies on: only the other edges are swept. Each contour is cut into bounds,
// chains of edges that rise from a local minimum to a local maximum; the local minima table
// feeds the bounds to the sweep in order of y. The sweep stops at every vertex y (the scanbeam
// table) and, inside a beam, at every crossing of two active edges (the intersection table).
//
// At each stop the active edges meeting at one point form a cluster. Around the point, the
// pieces of the result's boundary are the edges arriving from below, the edges leaving upwards
// and the horizontal stretches to the left and right of the point along the stop's line. Taken
// counter-clockwise they alternate between entering and leaving the result, so each inside
// sector names two pieces that the output joins at the point: two pieces from below close a
// local maximum, two pieces going on start a local minimum, one of each carries an output chain
// on. Output chains grow at both ends and always keep the result's interior on their left, so
// joining two chains is a concatenation and a finished contour is a hole exactly when its signed
// area is negative.
#include "graphics/PolygonClip.h"
#include "graphics/PolygonClipTest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// [SECTION] Allocation: one counted entry point so that tests can make any allocation fail.

thread_local int tAllocationsLeft = -1;
thread_local bool tAllocationFailed = false;

void* ClipAlloc(size_t bytes)
{
    if (tAllocationsLeft == 0) {
        tAllocationFailed = true;
        return nullptr;
    }
    if (tAllocationsLeft > 0)
        --tAllocationsLeft;
    return std::malloc(bytes ? bytes : 1);
}

template <class T>
struct ClipAllocator {
    using value_type = T;
    ClipAllocator() = default;
    template <class U>
    ClipAllocator(const ClipAllocator<U>&) {}
    T* allocate(size_t n)
    {
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        void* p = ClipAlloc(n * sizeof(T));
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) { std::free(p); }
    template <class U>
    bool operator==(const ClipAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const ClipAllocator<U>&) const { return false; }
};

template <class T>
using Vec = std::vector<T, ClipAllocator<T>>;

// [SECTION] Working records

enum { kSubject = 0, kClip = 1 };

struct Edge {
    double xb, yb, xt, yt;  // bottom and top
    double dx;              // x advance per unit of y
    int poly;               // kSubject or kClip
    int next = -1;          // the bound's next edge upwards; -1 at a local maximum
    // Sweep state, valid for the current beam
    double x = 0;           // x at the last stop, kept non-decreasing along the active table
    int out = -1;           // output chain this edge's bundle feeds
    bool bundled = false;   // coincides with the edge before it in the active table
    int bundleBelow = -1;   // index of its bundle among the edges arriving at the current cluster
    int position = 0;       // index in the active table
    bool joinNext = false;  // meets the next active edge at the current stop, whatever their x
};

struct Crossing {
    double y;
    int left, right;  // the edges' order below the crossing
};

struct Inside {
    bool subject = false;
    bool clip = false;
    void toggle(int poly) { (poly == kSubject ? subject : clip) ^= true; }
    bool operator==(const Inside& o) const { return subject == o.subject && clip == o.clip; }
};

struct VertexNode {
    double x, y;
    int next;
};

struct Chain {
    int head, tail;
    int parent = -1;  // the chain this one was appended to
};

enum PieceKind { kLeft, kBelow, kRight, kAbove };

struct Piece {
    PieceKind kind;
    int bundle;  // index in the cluster's bundles below or above
    int chain;   // for pieces arriving at the point
    bool insideAfter;
};

struct BundleBelow {
    Inside after;
    int chain = -1;
};

struct BundleAbove {
    Inside after;
    int lead;             // the edge that carries the bundle's output chain
    int throughBelow = -1; // the bundle below that one of its edges continues from
};

bool ResultHolds(gpc_op op, Inside s)
{
    switch (op) {
    case GPC_DIFF: return s.subject && !s.clip;
    case GPC_INT: return s.subject && s.clip;
    case GPC_XOR: return s.subject != s.clip;
    case GPC_UNION: return s.subject || s.clip;
    }
    return false;
}

struct Box {
    double x1, y1, x2, y2;
    bool overlaps(const Box& o) const { return x1 <= o.x2 && o.x1 <= x2 && y1 <= o.y2 && o.y1 <= y2; }
};

bool ContourBox(const gpc_vertex_list& c, Box& box)
{
    if (c.num_vertices <= 0 || !c.vertex)
        return false;
    box = {c.vertex[0].x, c.vertex[0].y, c.vertex[0].x, c.vertex[0].y};
    for (int32_t i = 1; i < c.num_vertices; ++i) {
        box.x1 = std::min(box.x1, c.vertex[i].x);
        box.y1 = std::min(box.y1, c.vertex[i].y);
        box.x2 = std::max(box.x2, c.vertex[i].x);
        box.y2 = std::max(box.y2, c.vertex[i].y);
    }
    return true;
}

// [SECTION] The sweep

class Sweep {
public:
    explicit Sweep(gpc_op op) : m_op(op) {}

    // The step under way, named in the out-of-memory message.
    const char* step = "edge table creation";

    void addPolygon(const gpc_polygon& p, int poly, const Vec<char>& included);
    void run();
    void writeResult(gpc_polygon* result);

private:
    void addContour(const gpc_vertex_list& c, int poly);
    double xAt(const Edge& e, double y) const;
    void stop(double y, const Crossing* crossings = nullptr, size_t count = 0);
    void cluster(double y, size_t belowBegin, size_t belowEnd);
    void link(const Piece& a, const Piece& b, double x, double y);
    void assign(const Piece& p, int chain);
    void crossings(double y, double yNext);

    int root(int c);
    int newChain(double x, double y);
    void pushFront(int c, double x, double y);
    void pushBack(int c, double x, double y);

    gpc_op m_op;
    double m_scale = 0;
    double m_tolerance = 0;
    Vec<Edge> m_edges;
    Vec<int> m_minima;     // local minima table: the first edge of each bound, by bottom y
    Vec<double> m_beams;   // scanbeam table: every vertex y, ascending
    size_t m_nextMinimum = 0;

    Vec<int> m_active;     // active edge table, left to right
    Vec<int> m_nextActive;
    Vec<int> m_fresh;      // edges entering at the current stop
    Vec<int> m_clusterFresh;
    Vec<int> m_above;
    Vec<BundleBelow> m_bundlesBelow;
    Vec<BundleAbove> m_bundlesAbove;
    Vec<Piece> m_pieces;
    Vec<int> m_sorted;
    Vec<Crossing> m_crossings; // intersection table: the crossings inside the beam, by y

    // State of the walk along one stop, from cluster to cluster
    Inside m_insideBelow, m_insideAbove;
    int m_ray = -1;        // chain running along the stop's line into the next cluster
    int m_nextRay = -1;

    Vec<VertexNode> m_nodes;
    Vec<Chain> m_chains;
    Vec<int> m_closed;
};

void Sweep::addPolygon(const gpc_polygon& p, int poly, const Vec<char>& included)
{
    for (int32_t i = 0; i < p.num_contours; ++i)
        if (included[i])
            addContour(p.contour[i], poly);
}

void Sweep::addContour(const gpc_vertex_list& c, int poly)
{
    if (c.num_vertices < 3 || !c.vertex)
        return;
    Vec<gpc_vertex> v;
    for (int32_t i = 0; i < c.num_vertices; ++i) {
        const gpc_vertex& p = c.vertex[i];
        // Non-finite coordinates would break the orderings the sweep relies on.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        if (v.empty() || p.x != v.back().x || p.y != v.back().y)
            v.push_back(p);
        m_scale = std::max({m_scale, std::fabs(p.x), std::fabs(p.y)});
    }
    while (v.size() > 1 && v.back().x == v.front().x && v.back().y == v.front().y)
        v.pop_back();
    if (v.size() < 3)
        return;

    step = "edge table creation";
    Vec<int> ids;  // the contour's non-horizontal edges in contour order
    Vec<char> up;
    for (size_t i = 0; i < v.size(); ++i) {
        const gpc_vertex& a = v[i];
        const gpc_vertex& b = v[(i + 1) % v.size()];
        if (a.y == b.y)
            continue;
        Edge e;
        bool rising = a.y < b.y;
        const gpc_vertex& lo = rising ? a : b;
        const gpc_vertex& hi = rising ? b : a;
        e.xb = lo.x;
        e.yb = lo.y;
        e.xt = hi.x;
        e.yt = hi.y;
        e.dx = (hi.x - lo.x) / (hi.y - lo.y);
        e.poly = poly;
        ids.push_back(int(m_edges.size()));
        up.push_back(rising);
        m_edges.push_back(e);
    }

    // A bound runs with the contour where it rises and against it where it falls.
    size_t m = ids.size();
    for (size_t k = 0; k < m; ++k) {
        size_t prev = (k + m - 1) % m, next = (k + 1) % m;
        Edge& e = m_edges[ids[k]];
        bool starts;
        if (up[k]) {
            e.next = up[next] ? ids[next] : -1;
            starts = !up[prev];
        } else {
            e.next = up[prev] ? -1 : ids[prev];
            starts = up[next];
        }
        step = "LMT insertion";
        if (starts)
            m_minima.push_back(ids[k]);
        step = "scanbeam tree insertion";
        m_beams.push_back(e.yb);
        m_beams.push_back(e.yt);
    }
}

double Sweep::xAt(const Edge& e, double y) const
{
    if (y == e.yt)
        return e.xt;
    return e.xb + (y - e.yb) * e.dx;
}

int Sweep::root(int c)
{
    while (m_chains[c].parent >= 0) {
        int p = m_chains[c].parent;
        if (m_chains[p].parent >= 0)
            m_chains[c].parent = m_chains[p].parent;
        c = p;
    }
    return c;
}

int Sweep::newChain(double x, double y)
{
    step = "polygon node creation";
    m_nodes.push_back({x, y, -1});
    Chain c;
    c.head = c.tail = int(m_nodes.size()) - 1;
    m_chains.push_back(c);
    return int(m_chains.size()) - 1;
}

void Sweep::pushFront(int c, double x, double y)
{
    step = "vertex node creation";
    m_nodes.push_back({x, y, m_chains[c].head});
    m_chains[c].head = int(m_nodes.size()) - 1;
}

void Sweep::pushBack(int c, double x, double y)
{
    step = "vertex node creation";
    m_nodes.push_back({x, y, -1});
    m_nodes[m_chains[c].tail].next = int(m_nodes.size()) - 1;
    m_chains[c].tail = int(m_nodes.size()) - 1;
}

void Sweep::run()
{
    step = "sbt creation";
    std::sort(m_beams.begin(), m_beams.end());
    m_beams.erase(std::unique(m_beams.begin(), m_beams.end()), m_beams.end());
    std::stable_sort(m_minima.begin(), m_minima.end(),
                     [this](int a, int b) { return m_edges[a].yb < m_edges[b].yb; });
    // Points closer than this along a stop are one point: it absorbs the rounding of
    // interpolated x values, so that a vertex lying on another edge meets that edge.
    m_tolerance = m_scale * 1e-12;

    for (size_t i = 0; i < m_beams.size(); ++i) {
        stop(m_beams[i]);
        if (i + 1 < m_beams.size()) {
            crossings(m_beams[i], m_beams[i + 1]);
            for (size_t k = 0, n; k < m_crossings.size(); k += n) {
                for (n = 1; k + n < m_crossings.size() && m_crossings[k + n].y == m_crossings[k].y;)
                    ++n;
                stop(m_crossings[k].y, &m_crossings[k], n);
            }
        }
    }
}

// Fills the intersection table of the beam from y to yNext: sorting the active edges by their x
// at the beam top swaps exactly the pairs that cross inside the beam.
void Sweep::crossings(double y, double yNext)
{
    step = "IT insertion";
    m_crossings.clear();
    m_sorted.assign(m_active.begin(), m_active.end());
    auto top = [&](int e) { return xAt(m_edges[e], yNext); };
    for (size_t i = 1; i < m_sorted.size(); ++i) {
        for (size_t j = i; j > 0; --j) {
            const Edge& l = m_edges[m_sorted[j - 1]];
            const Edge& r = m_edges[m_sorted[j]];
            double lt = top(m_sorted[j - 1]), rt = top(m_sorted[j]);
            if (lt <= rt + m_tolerance)
                break;
            double gapBottom = r.x - l.x, gapTop = lt - rt;
            double yc = y + (yNext - y) * (gapBottom / (gapBottom + gapTop));
            // A crossing rounded onto the beam's ends is left to the next stop, which puts
            // edges out of order there back in order.
            if (yc > y && yc < yNext)
                m_crossings.push_back({yc, m_sorted[j - 1], m_sorted[j]});
            std::swap(m_sorted[j - 1], m_sorted[j]);
        }
    }
    std::sort(m_crossings.begin(), m_crossings.end(), [](const Crossing& a, const Crossing& b) { return a.y < b.y; });
}

// One stop of the sweep at y: edges end, bounds go on, new bounds start and crossings swap.
void Sweep::stop(double y, const Crossing* crossings, size_t count)
{
    step = "AET insertion";
    for (size_t i = 0; i < m_active.size(); ++i) {
        m_edges[m_active[i]].position = int(i);
        m_edges[m_active[i]].joinNext = false;
    }
    // The edges of a crossing meet whatever x they round to: near a horizontal edge a tiny
    // error in y moves x far. Edges between them, should rounding have put any there, meet too.
    for (size_t k = 0; k < count; ++k) {
        int a = m_edges[crossings[k].left].position, b = m_edges[crossings[k].right].position;
        for (int i = std::min(a, b); i < std::max(a, b); ++i)
            m_edges[m_active[i]].joinNext = true;
    }
    // Rounding may leave edges slightly out of order; clamping x keeps the active table sorted,
    // and an edge of a bundle stays with its bundle.
    for (size_t i = 0; i < m_active.size(); ++i) {
        Edge& e = m_edges[m_active[i]];
        double x = xAt(e, y);
        if (i > 0) {
            double prev = m_edges[m_active[i - 1]].x;
            x = e.bundled ? prev : std::max(x, prev);
        }
        e.x = x;
    }
    m_fresh.clear();
    while (m_nextMinimum < m_minima.size() && m_edges[m_minima[m_nextMinimum]].yb <= y)
        m_fresh.push_back(m_minima[m_nextMinimum++]);
    for (int a : m_active)
        if (m_edges[a].yt == y && m_edges[a].next >= 0)
            m_fresh.push_back(m_edges[a].next);
    for (int f : m_fresh) {
        Edge& e = m_edges[f];
        e.x = e.xb;
        e.out = -1;
        e.bundled = false;
        e.bundleBelow = -1;
    }
    std::sort(m_fresh.begin(), m_fresh.end(), [this](int a, int b) { return m_edges[a].x < m_edges[b].x; });

    // Walk the stop from left to right, cutting it into clusters of edges that meet.
    m_nextActive.clear();
    m_insideBelow = m_insideAbove = Inside();
    m_ray = -1;
    size_t b = 0, f = 0;
    while (b < m_active.size() || f < m_fresh.size()) {
        size_t belowBegin = b;
        m_clusterFresh.clear();
        double last = 0;
        bool first = true;
        while (b < m_active.size() || f < m_fresh.size()) {
            bool takeBelow = f == m_fresh.size() ||
                             (b < m_active.size() && m_edges[m_active[b]].x <= m_edges[m_fresh[f]].x);
            double x = m_edges[takeBelow ? m_active[b] : m_fresh[f]].x;
            bool joined = takeBelow && b > belowBegin && m_edges[m_active[b - 1]].joinNext;
            if (!first && x - last > m_tolerance && !joined)
                break;
            first = false;
            last = x;
            if (takeBelow)
                ++b;
            else
                m_clusterFresh.push_back(m_fresh[f++]);
        }
        cluster(y, belowBegin, b);
    }
    m_active.swap(m_nextActive);
}

void Sweep::cluster(double y, size_t belowBegin, size_t belowEnd)
{
    // Most clusters are one edge passing by, with no boundary along the stop beside it.
    if (belowEnd == belowBegin + 1 && m_clusterFresh.empty() && m_insideBelow == m_insideAbove) {
        const Edge& e = m_edges[m_active[belowBegin]];
        if (e.yt > y) {
            m_insideBelow.toggle(e.poly);
            m_insideAbove.toggle(e.poly);
            m_nextActive.push_back(m_active[belowBegin]);
            return;
        }
    }

    // The meeting point: an exact vertex where an edge ends or starts here.
    double px = belowBegin < belowEnd ? m_edges[m_active[belowBegin]].x : m_edges[m_clusterFresh[0]].x;
    bool exact = false;
    for (size_t i = belowBegin; i < belowEnd && !exact; ++i)
        if (m_edges[m_active[i]].yt == y) {
            px = m_edges[m_active[i]].xt;
            exact = true;
        }
    if (!exact && !m_clusterFresh.empty()) {
        px = m_edges[m_clusterFresh[0]].xb;
    } else if (!exact) {
        // A crossing: x is best read off the steepest edge.
        const Edge* steep = &m_edges[m_active[belowBegin]];
        for (size_t i = belowBegin + 1; i < belowEnd; ++i)
            if (std::fabs(m_edges[m_active[i]].dx) < std::fabs(steep->dx))
                steep = &m_edges[m_active[i]];
        px = xAt(*steep, y);
    }

    // Bundles arriving from below, and the edges going on.
    m_bundlesBelow.clear();
    m_above.clear();
    Inside s = m_insideBelow;
    for (size_t i = belowBegin; i < belowEnd; ++i) {
        Edge& e = m_edges[m_active[i]];
        if (i == belowBegin || !e.bundled)
            m_bundlesBelow.push_back(BundleBelow());
        BundleBelow& bundle = m_bundlesBelow.back();
        s.toggle(e.poly);
        bundle.after = s;
        if (e.out >= 0 && bundle.chain < 0)
            bundle.chain = root(e.out);
        e.bundleBelow = int(m_bundlesBelow.size()) - 1;
        if (e.yt > y)
            m_above.push_back(m_active[i]);
        else
            e.bundleBelow = -1;
    }
    m_above.insert(m_above.end(), m_clusterFresh.begin(), m_clusterFresh.end());
    // Above the point, edges lie left to right in order of slope.
    std::sort(m_above.begin(), m_above.end(), [this](int a, int b) {
        return m_edges[a].dx < m_edges[b].dx || (m_edges[a].dx == m_edges[b].dx && a < b);
    });

    // Bundles going on: edges of one slope from one point coincide.
    m_bundlesAbove.clear();
    Inside t = m_insideAbove;
    for (size_t k = 0; k < m_above.size(); ++k) {
        Edge& e = m_edges[m_above[k]];
        double prevDx = k ? m_edges[m_above[k - 1]].dx : 0;
        e.bundled = k > 0 && std::fabs(e.dx - prevDx) <= 1e-12 * std::max({1.0, std::fabs(e.dx), std::fabs(prevDx)});
        if (!e.bundled) {
            BundleAbove bundle;
            bundle.lead = m_above[k];
            m_bundlesAbove.push_back(bundle);
        }
        BundleAbove& bundle = m_bundlesAbove.back();
        t.toggle(e.poly);
        bundle.after = t;
        if (e.bundleBelow >= 0)
            bundle.throughBelow = e.bundleBelow;
        e.out = -1;
        m_nextActive.push_back(m_above[k]);
    }

    // The result's boundary pieces around the point, counter-clockwise from its left.
    m_pieces.clear();
    auto add = [&](PieceKind kind, int bundle, Inside before, Inside after, int chain) {
        bool in = ResultHolds(m_op, after);
        if (ResultHolds(m_op, before) != in)
            m_pieces.push_back({kind, bundle, chain, in});
    };
    add(kLeft, -1, m_insideAbove, m_insideBelow, m_ray);
    Inside before = m_insideBelow;
    for (size_t k = 0; k < m_bundlesBelow.size(); ++k) {
        add(kBelow, int(k), before, m_bundlesBelow[k].after, m_bundlesBelow[k].chain);
        before = m_bundlesBelow[k].after;
    }
    add(kRight, -1, s, t, -1);
    for (size_t k = m_bundlesAbove.size(); k-- > 0;)
        add(kAbove, int(k), m_bundlesAbove[k].after, k ? m_bundlesAbove[k - 1].after : m_insideAbove, -1);

    m_nextRay = -1;
    for (size_t k = 0; k < m_pieces.size(); ++k)
        if (m_pieces[k].insideAfter)
            link(m_pieces[k], m_pieces[(k + 1) % m_pieces.size()], px, y);

    m_insideBelow = s;
    m_insideAbove = t;
    m_ray = m_nextRay;
}

void Sweep::assign(const Piece& p, int chain)
{
    if (p.kind == kRight)
        m_nextRay = chain;
    else
        m_edges[m_bundlesAbove[p.bundle].lead].out = chain;
}

// Joins at (x, y) the piece a, which ends an inside sector counter-clockwise, to the piece b
// that closes it. Walking the boundary with the interior on the left comes in along b and
// leaves along a, so b's chain grows at its back and a's at its front.
void Sweep::link(const Piece& a, const Piece& b, double x, double y)
{
    bool aArrives = a.kind == kLeft || a.kind == kBelow;
    bool bArrives = b.kind == kLeft || b.kind == kBelow;
    auto straight = [&](const Piece& in, const Piece& out) {
        return (in.kind == kLeft && out.kind == kRight) ||
               (in.kind == kBelow && out.kind == kAbove && m_bundlesAbove[out.bundle].throughBelow == in.bundle);
    };
    if (aArrives && bArrives) {
        if (a.chain < 0 || b.chain < 0)
            return;
        int back = root(b.chain), front = root(a.chain);
        pushBack(back, x, y);
        if (back == front) {
            step = "contour creation";
            m_closed.push_back(back);
        } else {
            m_nodes[m_chains[back].tail].next = m_chains[front].head;
            m_chains[back].tail = m_chains[front].tail;
            m_chains[front].parent = back;
        }
    } else if (aArrives || bArrives) {
        const Piece& in = aArrives ? a : b;
        const Piece& out = aArrives ? b : a;
        int c;
        if (in.chain < 0) {
            c = newChain(x, y);
        } else {
            c = root(in.chain);
            if (!straight(in, out)) {
                if (aArrives)
                    pushFront(c, x, y);
                else
                    pushBack(c, x, y);
            }
        }
        assign(out, c);
    } else {
        int c = newChain(x, y);
        assign(a, c);
        assign(b, c);
    }
}

void Sweep::writeResult(gpc_polygon* result)
{
    step = "contour creation";
    Vec<gpc_vertex> flat;
    Vec<int32_t> counts;
    Vec<int32_t> holes;
    for (int c : m_closed) {
        size_t begin = flat.size();
        for (int n = m_chains[c].head; n >= 0; n = m_nodes[n].next) {
            const VertexNode& v = m_nodes[n];
            if (flat.size() == begin || v.x != flat.back().x || v.y != flat.back().y)
                flat.push_back({v.x, v.y});
        }
        while (flat.size() - begin > 1 && flat.back().x == flat[begin].x && flat.back().y == flat[begin].y)
            flat.pop_back();
        size_t n = flat.size() - begin;
        if (n < 3) {
            flat.resize(begin);
            continue;
        }
        double area = 0;
        for (size_t i = 0; i < n; ++i) {
            const gpc_vertex& p = flat[begin + i];
            const gpc_vertex& q = flat[begin + (i + 1) % n];
            area += p.x * q.y - q.x * p.y;
        }
        counts.push_back(int32_t(n));
        holes.push_back(area < 0);
    }
    if (counts.empty())
        return;

    // The arrays handed out come from the plain heap, for gpc_free_polygon.
    gpc_polygon p{0, nullptr, nullptr};
    step = "hole flag table creation";
    p.hole = static_cast<int32_t*>(ClipAlloc(counts.size() * sizeof(int32_t)));
    step = "contour creation";
    p.contour = static_cast<gpc_vertex_list*>(ClipAlloc(counts.size() * sizeof(gpc_vertex_list)));
    if (!p.hole || !p.contour) {
        gpc_free_polygon(&p);
        throw std::bad_alloc();
    }
    step = "vertex creation";
    size_t at = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        gpc_vertex_list& c = p.contour[i];
        c.vertex = static_cast<gpc_vertex*>(ClipAlloc(counts[i] * sizeof(gpc_vertex)));
        if (!c.vertex) {
            gpc_free_polygon(&p);
            throw std::bad_alloc();
        }
        c.num_vertices = counts[i];
        std::copy(flat.begin() + at, flat.begin() + at + counts[i], c.vertex);
        at += counts[i];
        p.hole[i] = holes[i];
        p.num_contours = int32_t(i + 1);
    }
    *result = p;
}

// Contours whose bounding box meets no box of the other polygon cannot change an intersection
// or what the clip polygon takes away from the subject.
void ChooseContours(gpc_op op, const gpc_polygon& subject, const gpc_polygon& clip, Vec<char>& useSubject,
                    Vec<char>& useClip)
{
    useSubject.assign(std::max(subject.num_contours, 0), 1);
    useClip.assign(std::max(clip.num_contours, 0), 1);
    if ((op != GPC_INT && op != GPC_DIFF) || subject.num_contours <= 0 || clip.num_contours <= 0)
        return;
    Vec<Box> subjectBoxes(useSubject.size()), clipBoxes(useClip.size());
    for (size_t i = 0; i < useSubject.size(); ++i)
        useSubject[i] = ContourBox(subject.contour[i], subjectBoxes[i]);
    for (size_t j = 0; j < useClip.size(); ++j)
        useClip[j] = ContourBox(clip.contour[j], clipBoxes[j]);
    Vec<char> clipOverlaps(useClip.size(), 0);
    for (size_t i = 0; i < useSubject.size(); ++i) {
        bool overlaps = false;
        for (size_t j = 0; j < useClip.size(); ++j)
            if (useSubject[i] && useClip[j] && subjectBoxes[i].overlaps(clipBoxes[j])) {
                overlaps = true;
                clipOverlaps[j] = 1;
            }
        if (op == GPC_INT)
            useSubject[i] = overlaps;
    }
    useClip = clipOverlaps;
}

}  // namespace

extern "C" void gpc_polygon_clip(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result)
{
    if (!result)
        return;
    const gpc_polygon none{0, nullptr, nullptr};
    const gpc_polygon& s = subject ? *subject : none;
    const gpc_polygon& c = clip ? *clip : none;
    bool noSubject = s.num_contours <= 0, noClip = c.num_contours <= 0;
    bool trivial = (noSubject && noClip) || (noSubject && (op == GPC_INT || op == GPC_DIFF)) ||
                   (noClip && op == GPC_INT);

    gpc_polygon out{0, nullptr, nullptr};
    if (!trivial) {
        Sweep sweep(op);
        try {
            sweep.step = "Bounding box creation";
            Vec<char> useSubject, useClip;
            ChooseContours(op, s, c, useSubject, useClip);
            sweep.addPolygon(s, kSubject, useSubject);
            sweep.addPolygon(c, kClip, useClip);
            sweep.run();
            sweep.writeResult(&out);
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "gpc malloc failure: %s\n", sweep.step);
            out = gpc_polygon{0, nullptr, nullptr};
        }
    }
    if (result == subject || result == clip)
        gpc_free_polygon(result);
    *result = out;
}

extern "C" void gpc_free_polygon(gpc_polygon* p)
{
    if (!p)
        return;
    if (p->contour)
        for (int32_t i = 0; i < p->num_contours; ++i)
            std::free(p->contour[i].vertex);
    std::free(p->hole);
    std::free(p->contour);
    p->num_contours = 0;
    p->hole = nullptr;
    p->contour = nullptr;
}

namespace PolygonClipTest {

void SetAllocationLimit(int count)
{
    tAllocationsLeft = count;
    tAllocationFailed = false;
}

bool AllocationFailed()
{
    return tAllocationFailed;
}

}  // namespace PolygonClipTest
