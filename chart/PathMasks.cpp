#include "chart/PathMasks.h"

#include "surface/GSurface.h"
#include "surface/SurfaceWorkers.h"

#include <algorithm>
#include <cmath>

namespace TNC {

namespace {

// The box of path's vertices; a long path's is worked out in runs on the surface's workers.
BoundRect VertexBox(GPathStorage& path)
{
    const unsigned size = path.size();
    const int parts = size < kWorkerPathVertices ? 1 : SurfaceWorkerCount();
    if (parts == 1)
        return path.PathBox(0, false);
    std::vector<BoundRect> boxes(static_cast<size_t>(parts));
    RunOnSurfaceWorkers(parts, [&](int k) {
        boxes[size_t(k)] = path.StoredBox(unsigned(uint64_t(size) * unsigned(k) / unsigned(parts)),
                                          unsigned(uint64_t(size) * unsigned(k + 1) / unsigned(parts)));
    });
    BoundRect box = boxes[0];
    for (const BoundRect& part : boxes) {
        box.minX = std::min(box.minX, part.minX);
        box.minY = std::min(box.minY, part.minY);
        box.maxX = std::max(box.maxX, part.maxX);
        box.maxY = std::max(box.maxY, part.maxY);
    }
    // As PathBox leaves a path without drawing vertices.
    if (box.minX > box.maxX)
        std::swap(box.minX, box.maxX);
    if (box.minY > box.maxY)
        std::swap(box.minY, box.maxY);
    return box;
}

}  // namespace

void PathMasks::Invalidate()
{
    m_box = RECT{0, 0, 0, 0};
    m_seen = false;
    m_fill.clear();
    m_outline.clear();
}

bool PathMasks::Paint(ISurface* surface, GPathStorage& path, const RECT& area, const GColor* fill,
                      const GColor* outline, int width, const LineStyle& style)
{
    auto* target = dynamic_cast<GSurface*>(surface);
    if (!target || !target->CanBlendCoverageMask() || path.size() < kMinVertices || path.GetTransform() ||
        (outline && width <= 0))
        return false;
    // The vertices' box grown by the farthest an outline reaches (miter joins: twice the width),
    // in whole pixels, within the area.
    const BoundRect vertices = VertexBox(path);
    const double reach = outline ? 2.0 * std::abs(width) + 1 : 1;
    const double left = std::max<double>(area.left, std::floor(vertices.minX - reach));
    const double top = std::max<double>(area.top, std::floor(vertices.minY - reach));
    const double right = std::min<double>(area.right, std::ceil(vertices.maxX + reach));
    const double bottom = std::min<double>(area.bottom, std::ceil(vertices.maxY + reach));
    if (!(left < right && top < bottom))
        return true;  // nothing of the path reaches into the area
    if ((right - left) * (bottom - top) > double(kMaxPixels))
        return false;
    const RECT box{LONG(left), LONG(top), LONG(right), LONG(bottom)};
    if (box.left != m_box.left || box.top != m_box.top || box.right != m_box.right || box.bottom != m_box.bottom) {
        Invalidate();
        m_box = box;
    }
    if (outline && (width != m_width || style.penTypeOfStyle != m_style.penTypeOfStyle ||
                    style.lineCapOfStyle != m_style.lineCapOfStyle))
        m_outline.clear();
    // The first paint of a view makes its masks when the surface can sum them densely (in about
    // the time of blending them); otherwise it leaves the drawing to the caller, and the second
    // rasterises them.
    const bool seen = m_seen;
    m_seen = true;
    const bool makeFill = fill && m_fill.empty(), makeOutline = outline && m_outline.empty();
    if (makeOutline) {
        m_width = width;
        m_style = style;
    }
    if ((makeFill || makeOutline) && !Rasterise(target, path, makeFill, makeOutline, !seen))
        return false;
    const int w = int(box.right - box.left), h = int(box.bottom - box.top);
    if (fill)
        target->BlendCoverageMask(box.left, box.top, m_fill.data(), w, h, *fill);
    if (outline)
        target->BlendCoverageMask(box.left, box.top, m_outline.data(), w, h, *outline);
    return true;
}

bool PathMasks::Rasterise(GSurface* target, GPathStorage& path, bool fill, bool outline, bool denseOnly)
{
    const int w = int(m_box.right - m_box.left), h = int(m_box.bottom - m_box.top);
    if (fill)
        m_fill.resize(size_t(w) * size_t(h));
    if (outline)
        m_outline.resize(size_t(w) * size_t(h));
    LineStyle pathStyle = m_style;
    if (target->PathCoverage(path, m_width, &pathStyle, m_box, fill ? m_fill.data() : nullptr,
                             outline ? m_outline.data() : nullptr))
        return true;
    // A dashed outline is not summed densely: the fill is, alone.
    if (fill && outline && target->PathCoverage(path, 0, &pathStyle, m_box, m_fill.data(), nullptr))
        fill = false;
    if (denseOnly) {
        if (fill)
            m_fill.clear();
        if (outline)
            m_outline.clear();
        return false;
    }
    std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4);
    GSurface scratch(pixels.data(), w, h, w * 4, 32, nullptr);
    PathTransInfo info;
    info.path = &path;
    info.offsetX = -m_box.left;
    info.offsetY = -m_box.top;
    const GColor white(255, 255, 255, 255);
    for (std::vector<uint8_t>* mask : {fill ? &m_fill : nullptr, outline ? &m_outline : nullptr}) {
        if (!mask)
            continue;
        std::fill(pixels.begin(), pixels.end(), 0);
        if (mask == &m_outline)
            scratch.DrawPath(info, white, m_width, &pathStyle);
        else
            scratch.FillPath(info, white, 0);
        // Drawn opaque onto transparent pixels, the alpha channel is the coverage the rasteriser
        // gave (the colour channels round down and are a level short).
        for (size_t i = 0; i < mask->size(); ++i)
            (*mask)[i] = pixels[i * 4 + 3];
    }
    return true;
}

}  // namespace TNC
