/*
 * Hands gathered contours to the clipper and reads its result back one contour at a time.
 */
#include "graphics/PolygonBoolean.h"

namespace TNC {

gpc_polygon PolygonBoolean::Contours::Polygon()
{
    lists.clear();
    // Fewer than three points enclose nothing.
    for (std::vector<gpc_vertex>& p : points)
        if (p.size() >= 3)
            lists.push_back(gpc_vertex_list{int32_t(p.size()), p.data()});
    // The lists point into the vectors in points, so the polygon stays valid only while this
    // Contours lives unchanged.
    return gpc_polygon{int32_t(lists.size()), nullptr, lists.data()};
}

void PolygonBoolean::rewind(unsigned)
{
    contour = 0;
    index = 0;
}

unsigned PolygonBoolean::vertex(double* x, double* y)
{
    if (contour >= result.num_contours)
        return PathCmdStop;
    const gpc_vertex_list& list = result.contour[contour];
    // After a contour's last vertex comes its close marker, then the next contour.
    if (index == list.num_vertices) {
        ++contour;
        index = 0;
        return PathCmdEndPoly | PathFlagClose;
    }
    *x = list.vertex[index].x;
    *y = list.vertex[index].y;
    return index++ ? PathCmdLineTo : PathCmdMoveTo;
}

}  // namespace TNC
