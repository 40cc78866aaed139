#include "surface/SurfaceBlur.h"

#include "surface/SurfacePixelFormats.h"
#include "surface/SurfaceRenderGlue.h"

// GCC 12 at -O3 mistakes the blur stack's pod_vector reallocation for a use after free.
#if !defined(__clang__)  // clang has no such warning
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
#include <agg_renderer_base.h>  // agg_blur.h uses it without including it
#include <agg_blur.h>

#include <algorithm>
#include <type_traits>

namespace TNC {

void blurByFormat(int format, agg::rendering_buffer& buffer, int radiusX, int radiusY, int x1, int y1, int x2,
                  int y2)
{
    unsigned rx = unsigned(std::max(radiusX, 0)), ry = unsigned(std::max(radiusY, 0));
    if ((rx == 0 && ry == 0) || format < PixelFormatRGB24 || format > PixelFormatARGB32)
        return;
    agg::rendering_buffer area = buffer;
    if (!attachSubRect(area, BytesPerPixel(format), x1, y1, x2, y2))
        return;
    // AGG's stack blur runs in time independent of the radius and caps it at 254 itself.
    WithPixelFormat(format, area, [&](auto& pf) {
        if constexpr (std::decay_t<decltype(pf)>::num_components == 3)
            agg::stack_blur_rgb24(pf, rx, ry);
        else
            agg::stack_blur_rgba32(pf, rx, ry);
    });
}

}  // namespace TNC
