#include "chart/CircleStampBatch.h"

#include "graphics/ISurface.h"
#include "surface/GSurface.h"

namespace TNC {

namespace {

int MaskSide(int r) { return 2 * r + 4; }

// The coverage of a circle of radius r about (r + 2, r + 2) in a square of side MaskSide(r),
// built on first use; null for a radius outside 1 .. kMaxRadius.
const std::vector<uint8_t>* CircleMask(int r)
{
    if (r < 1 || r > CircleStampBatch::kMaxRadius)
        return nullptr;
    thread_local std::vector<uint8_t> masks[CircleStampBatch::kMaxRadius + 1];
    std::vector<uint8_t>& mask = masks[size_t(r)];
    if (mask.empty()) {
        const int side = MaskSide(r);
        std::vector<unsigned char> pixels(size_t(side) * size_t(side) * 4, 0);
        GSurface scratch(pixels.data(), side, side, side * 4, 32, nullptr);
        scratch.FillEllipse(r + 2, r + 2, r, r, GColor(255, 255, 255, 255));
        mask.resize(size_t(side) * size_t(side));
        // Drawn opaque onto transparent pixels, the alpha channel is the coverage itself (a colour
        // channel blended over black comes out a level short).
        for (size_t i = 0; i < mask.size(); ++i)
            mask[i] = pixels[i * 4 + 3];
    }
    return &mask;
}

// Every mark is drawn at this alpha of its colour.
GColor StampColour(uint32_t colour) { return GColor(colour, 200); }

}  // namespace

CircleStampBatch::CircleStampBatch(ISurface* surface) : m_target(dynamic_cast<GSurface*>(surface)) {}

bool CircleStampBatch::AddFirst(int x, int y, int r, uint32_t colour)
{
    if (!m_target || !m_target->CanBlendCoverageMask() || !CircleMask(r))
        return false;
    Flush();
    m_radius = r;
    m_colour = colour;
    m_corners.push_back(POINT{x - r - 2, y - r - 2});
    return true;
}

void CircleStampBatch::Flush()
{
    if (m_corners.empty())
        return;
    const int side = MaskSide(m_radius);
    m_target->BlendCoverageMaskAt(m_corners.data(), m_corners.size(), CircleMask(m_radius)->data(), side, side,
                                  StampColour(m_colour));
    m_corners.clear();
}

bool CircleStampBatch::StampOne(ISurface* surface, int x, int y, int r, uint32_t colour)
{
    GSurface* target = dynamic_cast<GSurface*>(surface);
    const std::vector<uint8_t>* mask = CircleMask(r);
    if (!target || !mask)
        return false;
    const int side = MaskSide(r);
    return target->BlendCoverageMask(x - r - 2, y - r - 2, mask->data(), side, side, StampColour(colour));
}

}  // namespace TNC
