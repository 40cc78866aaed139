// Bending an outline along one guide path (text along a curve) or between two.
#include "graphics/GPathStorage.h"
#include "graphics/PathConvert.h"

#include <agg_trans_double_path.h>
#include <agg_trans_single_path.h>

#include <algorithm>

namespace TNC {

namespace {

// Reads a guide, pre-converted, as one polyline: the first drawing vertex starts it and every
// later one extends it, move-tos included.
template <class MoveTo, class LineTo>
void ReadGuide(GPathStorage& guide, int conv, MoveTo moveTo, LineTo lineTo)
{
    ConvertPath(guide, conv, [&](auto& source) {
        double x, y;
        unsigned cmd;
        bool first = true;
        source.rewind(0);
        while ((cmd = source.vertex(&x, &y)) != PathCmdStop) {
            if (!IsVertexCommand(cmd))
                continue;
            if (first)
                moveTo(x, y);
            else
                lineTo(x, y);
            first = false;
        }
    });
}

// Appends the source, curves flattened, to out; map(x, y) moves each drawing vertex.
template <class Map>
void AppendMapped(GPathStorage& out, GPathStorage& source, Map map)
{
    ReachedPath reached(source);
    agg::conv_curve<ReachedPath> curve(reached);
    reached.steer(&curve);
    curve.approximation_method(agg::curve_div);
    double x, y;
    unsigned cmd;
    curve.rewind(0);
    while ((cmd = curve.vertex(&x, &y)) != PathCmdStop) {
        if (IsVertexCommand(cmd))
            map(x, y);
        out.add_vertex(x, y, cmd);
    }
}

double SourceWidth(GPathStorage& source)
{
    BoundRect box = source.PathBox(0, false);
    return box.maxX - box.minX;
}

}  // namespace

void GPathStorage::generate_along_with_single_path(TransAlongSinglePath& p)
{
    if (!p.source || !p.guide || p.source->size() == 0)
        return;
    if (p.baseLength <= 0)
        p.baseLength = SourceWidth(*p.source);
    BoundRect box = p.source->PathBox(0, false);
    const int height = int(box.maxY - box.minY + 2);
    int offset = p.distance;
    if (p.alignment & 4)
        offset += height >> 1;
    else if (p.alignment & 8)
        offset += height;

    agg::trans_single_path guide;
    ReadGuide(
        *p.guide, p.guideConv, [&](double x, double y) { guide.move_to(x, y); },
        [&](double x, double y) { guide.line_to(x, y); });
    guide.finalize_path();
    // Fewer than two distinct points leave the length at 0: the source is copied unmapped.
    const double length = guide.total_length();
    const double shift = length * p.position - p.baseLength / 2;
    AppendMapped(*this, *p.source, [&](double& x, double& y) {
        if (length <= 0)
            return;
        x += shift;
        y += offset;
        if (p.wrap)
            x = std::clamp(x, 0.0, length);
        guide.transform(&x, &y);
    });
}

void GPathStorage::generate_along_with_double_path(TransAlongDoublePath& p)
{
    if (!p.source || !p.guide1 || !p.guide2 || p.source->size() == 0)
        return;
    if (p.baseLength <= 0)
        p.baseLength = SourceWidth(*p.source);

    // Base length 0: x is taken as a distance along guide 1, not rescaled.
    agg::trans_double_path guides;
    guides.base_height(p.baseHeight);
    ReadGuide(
        *p.guide1, p.guide1Conv, [&](double x, double y) { guides.move_to1(x, y); },
        [&](double x, double y) { guides.line_to1(x, y); });
    ReadGuide(
        *p.guide2, p.guide2Conv, [&](double x, double y) { guides.move_to2(x, y); },
        [&](double x, double y) { guides.line_to2(x, y); });
    guides.finalize_paths();
    const double length = guides.total_length1();
    AppendMapped(*this, *p.source, [&](double& x, double& y) {
        if (length <= 0)
            return;
        if (p.wrap)
            x = std::clamp(x, 0.0, length);
        guides.transform(&x, &y);
    });
}

}  // namespace TNC
