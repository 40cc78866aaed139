// Boolean operations on polygons: difference, intersection, exclusive-or and union of polygons
// made of several contours, which may cross themselves and each other and may hold holes.
#pragma once

#include <cstdint>

extern "C" {

struct gpc_vertex {
    double x;
    double y;
};

// One contour, implicitly closed.
struct gpc_vertex_list {
    int32_t num_vertices;
    gpc_vertex* vertex;
};

// The contours are filled by the even-odd rule. hole[i] is non-zero when contour i is a hole;
// inputs may leave hole null, the clipper does not read it.
struct gpc_polygon {
    int32_t num_contours;
    int32_t* hole;
    gpc_vertex_list* contour;
};

enum gpc_op {
    GPC_DIFF = 0,  // subject minus clip
    GPC_INT = 1,
    GPC_XOR = 2,
    GPC_UNION = 3,
};

// Writes a newly allocated polygon into result without freeing what result held, except that
// an input passed again as result is freed once the operation is done. Outer contours run
// counter-clockwise with y pointing up, holes clockwise. Out of memory gives an empty result.
void gpc_polygon_clip(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result);

// Frees the arrays of a polygon made by gpc_polygon_clip and leaves it empty.
void gpc_free_polygon(gpc_polygon* p);

}  // extern "C"
