// Pre-converts a path as a PathConvType asks before a generator or the rasteriser reads it.
// Internal: includes the rasteriser library's converters.
#pragma once

#include "graphics/GPathStorage.h"

#include <agg_conv_bspline.h>
#include <agg_conv_curve.h>

namespace TNC {

// Calls fn with a B-spline through the vertices, the curves flattened, or the stored vertices.
// The converters are the caller's, so that a surface can keep its own between calls.
template <class Fn>
void ConvertPath(GPathStorage& path, int conv, agg::conv_bspline<GPathStorage>& bspline,
                 agg::conv_curve<GPathStorage>& curve, Fn&& fn)
{
    switch (conv) {
    case PathConvBSpline:
        bspline.attach(path);
        fn(bspline);
        break;
    case PathConvCurveInc:
    case PathConvCurveDiv:
        curve.attach(path);
        curve.approximation_method(conv == PathConvCurveInc ? agg::curve_inc : agg::curve_div);
        fn(curve);
        break;
    default:
        fn(path);
        break;
    }
}

// The same with converters of its own.
template <class Fn>
void ConvertPath(GPathStorage& path, int conv, Fn&& fn)
{
    agg::conv_bspline<GPathStorage> bspline(path);
    bspline.interpolation_step(0.02);
    agg::conv_curve<GPathStorage> curve(path);
    ConvertPath(path, conv, bspline, curve, fn);
}

}  // namespace TNC
