// Boolean operations between two vertex sources through the polygon clipper. Every sub-path of
// a source becomes one contour; the result reads back as a vertex source of closed polygons
// (move-to, line-tos, end-of-polygon with close), holes included as contours of their own.
#pragma once

#include "graphics/GPathStorage.h"
#include "graphics/PolygonClip.h"

#include <vector>

namespace TNC {

class PolygonBoolean {
public:
    PolygonBoolean() = default;
    ~PolygonBoolean() { gpc_free_polygon(&result); }
    PolygonBoolean(const PolygonBoolean&) = delete;
    PolygonBoolean& operator=(const PolygonBoolean&) = delete;

    // Replaces the result with subject op clip, both read from their path id 0.
    template <class Subject, class Clip>
    void Combine(Subject& subject, Clip& clip, gpc_op op)
    {
        Contours a = ReadContours(subject), b = ReadContours(clip);
        gpc_polygon pa = a.Polygon(), pb = b.Polygon();
        gpc_free_polygon(&result);
        gpc_polygon_clip(op, &pa, &pb, &result);
        rewind(0);
    }

    // Vertex source
    void rewind(unsigned);
    unsigned vertex(double* x, double* y);

private:
    // A source's sub-paths, kept alive while the clipper reads them.
    struct Contours {
        std::vector<std::vector<gpc_vertex>> points;
        std::vector<gpc_vertex_list> lists;
        gpc_polygon Polygon();
    };

    template <class Source>
    static Contours ReadContours(Source& source)
    {
        Contours c;
        double x, y;
        unsigned cmd;
        bool open = false;
        source.rewind(0);
        while ((cmd = source.vertex(&x, &y)) != PathCmdStop) {
            if (!IsVertexCommand(cmd)) {
                open = false;  // an end marker closes the contour
                continue;
            }
            if (cmd == PathCmdMoveTo || !open)
                c.points.emplace_back();
            c.points.back().push_back(gpc_vertex{x, y});
            open = true;
        }
        return c;
    }

    gpc_polygon result{0, nullptr, nullptr};
    int contour = 0;
    int index = 0;
};

}  // namespace TNC
