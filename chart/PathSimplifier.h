// Drops the vertices of a path that a picture cannot show. A map of a few hundred thousand
// vertices puts most of them within a fraction of a pixel of their neighbours; the rasteriser and
// the stroker pay for every one. Read in pixels, each run of line-tos keeps a vertex only where
// leaving it out would move the outline by more than the tolerance: every dropped vertex lies
// within the tolerance of the segment between the vertices kept around it. Runs keep their first
// and last vertices (rings stay closed), their commands and their close flags.
#pragma once

#include "graphics/GPathStorage.h"

#include <memory>
#include <vector>

namespace TNC {

class PathSimplifier {
public:
    // Vertices a kept segment may stand for: bounds the work a vertex on long straight runs.
    static constexpr unsigned kMaxSpan = 32;

    PathSimplifier();
    ~PathSimplifier();

    // Appends source, read through its transform (so in pixels), to out. A run with curve
    // commands, or one the tolerance would shrink to a spot (a ring smaller than the tolerance,
    // whose outline still shows as a dot), is copied whole. A path of many vertices is simplified
    // in runs of whole contours on the surface's workers: its transform must bear being called
    // from several threads at once.
    void Simplify(GPathStorage& source, double tolerance, GPathStorage& out);

private:
    struct Part;
    // Vertices first to end of source, which begin a contour or the path.
    void SimplifyRun(GPathStorage& source, unsigned first, unsigned end, double tolerance, GPathStorage& out);
    struct Point {
        double x, y;
        unsigned cmd;
    };
    void FlushRun(GPathStorage& out);
    bool Covers(size_t anchor, size_t end) const;

    std::vector<Point> m_run;
    std::vector<size_t> m_kept;
    double m_tolerance2 = 0;
    bool m_lines = true;
    std::vector<std::unique_ptr<Part>> m_parts;  // the runs' simplifiers and outputs, kept grown
};

}  // namespace TNC
