/*
 * Draws a heat map element whose points come from GeoJSON text or a layout file, and whose
 * coordinate system, radius factor and gradient come from layout attributes. The "end" attribute
 * announces each point's x and y to the coordinate system so its range can grow. DoPaintElement
 * keeps a BGRA picture the size of the clip rectangle and calls Render only when m_stale is set or
 * the size differs, then copies the picture. Every setter that changes what the discs look like
 * sets m_stale, so the next paint rebuilds.
 */
#include "chart/CChartEleHeatmap.h"

#include "framework/FrameworkHooks.h"
#include "framework/UIMessage.h"
#include "function/DebugLoger.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GradientColors.h"
#include "graphics/ISurface.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartEleHeatmap)

void CChartEleHeatmap::SetRadiusFactor(double factor)
{
    m_radiusFactor = factor;
    // Disc radii are weight times this factor, so the cached picture no longer matches.
    m_stale = true;
}

void CChartEleHeatmap::SetCoordinate(CChartCoordinate* coordinate)
{
    m_coordinate = coordinate;
    // Each point's pixel position depends on the coordinate system, so the picture is rebuilt on
    // the next paint.
    m_stale = true;
}

bool CChartEleHeatmap::LoadGeojsonText(const char* text, size_t length, const char* origin)
{
    // Marked stale before reading and whatever the result, because the point list may change
    // either way.
    m_stale = true;
    size_t refused = 0;
    const GeoJsonResult result = ReadGeoJsonPoints(m_points, text, length, kGeoJsonMaxPoints, &refused);
    // Refused positions are logged even when the document as a whole reads.
    LogRefusedPositions(origin, refused);
    if (result == GeoJsonResult::Read)
        return true;
    DebugLoger(__FILE__, __LINE__, "TNC::CChartEleHeatmap::LoadGeojsonFile", true)
        .printA("%s: %s; no heat points", origin ? origin : "text", GeoJsonResultText(result));
    return false;
}

void CChartEleHeatmap::LoadGeojsonFile(const char* file)
{
    std::vector<char> bytes;
    // The length handed on leaves out the buffer's last byte, so a buffer of one byte or none
    // counts as empty and the current points stay.
    if (!file || !*file || !ReadLayoutDataFile(file, bytes) || bytes.size() <= 1)
        return;
    LoadGeojsonText(bytes.data(), bytes.size() - 1, file);
}

void CChartEleHeatmap::AnnounceRange()
{
    if (!m_coordinate)
        return;
    for (GeoJsonPoint& p : m_points) {
        // The coordinate system gets the address of each value, with lparam 0 for x and 1 for y.
        m_coordinate->OnNotifyMessage(nullptr, UIMSG_CHART_EXTENDRANGE, reinterpret_cast<WPARAM>(&p.x), 0);
        m_coordinate->OnNotifyMessage(nullptr, UIMSG_CHART_EXTENDRANGE, reinterpret_cast<WPARAM>(&p.y), 1);
    }
}

void CChartEleHeatmap::ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("Coord") == 0)
        SetCoordinate(FindCoordinateOf<CChartCoordinate>(list, value));
    else if (name.compare_no_case("r") == 0)
        SetRadiusFactor(value.tofloat(true));
    else if (name.compare_no_case("gradient_colors") == 0)
        m_gradient = ResourceGraphics() ? ResourceGraphics()->GetGradientColors(value) : nullptr;
    else if (name.compare_no_case("geojson") == 0)
        LoadGeojsonFile(value.c_str());
    else if (name.compare_no_case("end") == 0)
        AnnounceRange();
}

void CChartEleHeatmap::DoPaintElement(ISurface* surface, const GColor&, const RECT& clip, RECT*)
{
    const int w = clip.right - clip.left, h = clip.bottom - clip.top;
    // A gradient must be set for anything to draw, even though Render colours with its own ramp.
    if (!surface || !m_coordinate || !m_gradient || m_points.empty() || w < 1 || h < 1)
        return;
    // Example: after the clip grows from 400 x 300 to 500 x 300, the width check fails and the
    // picture is rebuilt at the new size.
    if (m_stale || m_image.WidthPixel() != w || m_image.HeightPixel() != h)
        Render(clip);
    // No buffer means Render refused the size or an allocation failed, and the paint draws
    // nothing.
    if (m_image.Buffer())
        surface->DrawImageRect(clip.left, clip.top, w, h, nullptr, &m_image, nullptr, nullptr);
}

// The field holds one float a pixel; the picture four bytes a pixel. Each point adds a cone of
// height 1 falling to 0 at its radius, the soft disc of a white-to-black radial ramp added up.
void CChartEleHeatmap::Render(const RECT& area)
{
    const int w = area.right - area.left, h = area.bottom - area.top;
    // True when the rectangle is the one already refused and logged and nothing else changed, so
    // repeated paints log once; any change that sets m_stale logs again. Example: 10000 x 10000 is
    // 10^8 pixels, above 2^26 (67108864), so it is refused.
    const bool logged = !m_stale && m_refused.cx == w && m_refused.cy == h;
    m_stale = false;
    if ((long long)w * h > kMaxPixels) {
        m_image.Destory();
        m_refused = SIZE{w, h};
        if (!logged)
            DebugLoger(__FILE__, __LINE__, "TNC::CChartEleHeatmap::Render", true)
                .printA("a chart rectangle of %d x %d pixels is larger than a heat map's %lld; nothing is drawn", w, h,
                        kMaxPixels);
        return;
    }
    m_image.AllocImage(w, h, PixelFormatBGRA32, 1);
    if (!m_image.Buffer())
        return;
    // Zero-initialised, so pixels no disc reaches stay at 0.
    std::unique_ptr<float[]> field(new (std::nothrow) float[size_t(w) * size_t(h)]());
    if (!field) {
        m_image.Destory();
        return;
    }
    // No disc needs a radius beyond the rectangle's diagonal to cover all of it.
    const double largest = std::hypot(double(w), double(h)) + 1;
    // One budget for all points, spent in list order; the first disc that does not fit ends the
    // loop, so it and every later point are left out.
    long long budget = kMaxDiscPixels;
    for (const GeoJsonPoint& point : m_points) {
        const double radius = point.weight * m_radiusFactor;
        // Written as a negated test so NaN, negative and sub-pixel radii are all skipped.
        if (!(radius >= 1))
            continue;
        // The radius is truncated: 7.9 gives e = 7; a 300 x 400 rectangle caps it at 501.
        const int e = radius > largest ? int(largest) : int(radius);
        float px = float(point.x), py = float(point.y);
        // Point to pixel coordinates, then relative to the rectangle's top-left corner.
        m_coordinate->TransformFloat(&px, &py);
        const double cx = double(px) - area.left, cy = double(py) - area.top;
        if (!(cx > -e && cx < w + e && cy > -e && cy < h + e))
            continue;  // NaN too
        // The disc's bounding rows and columns, clipped to the rectangle. Example: cy = -3.5, e =
        // 5 gives top = max(0, -8) = 0 and bottom = floor(1.5) = 1.
        const int top = std::max(0, int(std::ceil(cy - e))), bottom = std::min(h - 1, int(std::floor(cy + e)));
        const int left = std::max(0, int(std::ceil(cx - e))), right = std::min(w - 1, int(std::floor(cx + e)));
        // The cost counts the clipped bounding box, not the smaller disc area.
        const long long cost = (long long)(bottom - top + 1) * (right - left + 1);
        if (cost > budget) {
            DebugLoger(__FILE__, __LINE__, "TNC::CChartEleHeatmap::Render", true)
                .printA("the heat discs cover more than %lld pixels; the remaining points are left out",
                        kMaxDiscPixels);
            break;
        }
        budget -= cost;
        const double inverse = 1.0 / e, e2 = double(e) * e;
        for (int y = top; y <= bottom; ++y) {
            // Rest is the squared half-chord of this row; at or below zero the row only touches
            // the circle.
            const double dy = y - cy, rest = e2 - dy * dy;
            if (rest <= 0)
                continue;
            const double half = std::sqrt(rest);
            // Only the columns within the chord are visited.
            const int x0 = std::max(left, int(std::ceil(cx - half))), x1 = std::min(right, int(std::floor(cx + half)));
            float* row = field.get() + size_t(y) * size_t(w);
            for (int x = x0; x <= x1; ++x) {
                const double dx = x - cx;
                // A linear fall from 1 at the centre: with e = 10, a pixel 5 away gains 0.5.
                const double falloff = 1.0 - std::sqrt(dx * dx + dy * dy) * inverse;
                if (falloff > 0)
                    row[x] += float(falloff);
            }
        }
    }
    // The largest sum sets the scale, so the hottest pixel always gets level 255.
    float strongest = 0;
    for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i)
        strongest = std::max(strongest, field[i]);
    // Returns before colouring when no disc added anything.
    if (!(strongest > 0))
        return;
    // Blue to red through the hues, 256 entries in blue, green, red order.
    GradientLinearPhaseColors ramp(GColorHSV(233, 1, 1, 255), GColorHSV(10, 1, 1, 255));
    ramp.SetColorsSize(256);
    // Stored as blue, green, red to match the BGRA byte order of the picture.
    unsigned char table[256][3];
    for (unsigned i = 0; i < 256; ++i) {
        // i / 255.0 gives ramp positions from 0 to 1 exactly.
        const GColor c = ramp.GetColor(i / 255.0);
        table[i][0] = c.b;
        table[i][1] = c.g;
        table[i][2] = c.r;
    }
    const float scale = 255.0f / strongest;
    for (int y = 0; y < h; ++y) {
        const float* row = field.get() + size_t(y) * size_t(w);
        unsigned char* out = m_image.RowPtr(0, y);
        for (int x = 0; x < w; ++x, out += 4) {
            // Pixels with no heat keep whatever the allocation left in them.
            if (row[x] <= 0)
                continue;
            // Rounded to the nearest level: with strongest 4, a value of 1 gives 1 * 63.75 + 0.5 =
            // 64.25, so level 64.
            const int level = std::min(255, int(row[x] * scale + 0.5f));
            out[0] = table[level][0];
            out[1] = table[level][1];
            out[2] = table[level][2];
            // Alpha equals the level, so weak heat is nearly transparent.
            out[3] = uint8_t(level);
        }
    }
}

}  // namespace TNC
