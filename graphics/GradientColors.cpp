/*
 * Colour ramps for gradients: a two-colour blend stepped by size, a segment variant that is
 * transparent before split, an interpolation in HSV, and a table built from stops. Stop gradients
 * keep their stops sorted by position. BuildLutColorBuffer maps those positions from keyMin to
 * keyMax onto size table entries. Until it has filled the table, operator[] and GetColor return
 * opaque black.
 */
#include "graphics/GradientColors.h"

#include <algorithm>
#include <cmath>

namespace TNC {

GColor BlendTwoColors(const GColor& from, const GColor& to, unsigned k)
{
    // k is in 256ths. The unsigned difference wraps when to is smaller, and the byte cast brings
    // it back: from 200, to 100 and k 128 give 150.
    auto mix = [k](uint8_t f, uint8_t t) { return uint8_t(f + (((uint32_t(t) - f) * k) >> 8)); };
    return GColor(mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a));
}

void GradientLinearColors::SetColorsSize(int n)
{
    if (n > 0)
        size = unsigned(n);
}

// t is multiplied by size, so only a size of 256 maps t = 1 exactly onto the end colour.
GColor GradientLinearColors::GetColor(double t) const { return BlendTwoColors(start, end, unsigned(int(size * t))); }

GColor GradientLinearSegmentColors::operator[](unsigned index) const
{
    double t = double(index) / size;
    // Indexes below split are transparent, and the rest blend from start to end: size 256, split
    // 0.5 and index 192 give t 0.75 and k 128, which is halfway.
    if (split > t)
        return GColor(0, 0, 0, 0);
    return BlendTwoColors(start, end, unsigned(int((t - split) / (1 - split) * size)));
}

void GradientLinearPhaseColors::SetColorsSize(int n)
{
    if (n > 0)
        size = unsigned(n);
}

GColor GradientLinearPhaseColors::GetColor(double t) const
{
    float ft = float(t);
    // Hue, saturation and value move in a straight line, so the hue never wraps around to take the
    // shorter way.
    GColorHSV c(start.h + (end.h - start.h) * ft, start.s + (end.s - start.s) * ft, start.v + (end.v - start.v) * ft,
                uint8_t(int(start.alpha + (end.alpha - start.alpha) * t)));
    return c.ToRGBColor();
}

void GradientStopsColors::SetColorsSize(int n)
{
    if (n >= 1 && n <= 9999)
        size = n;
}

GColor GradientStopsColors::operator[](unsigned index) const
{
    if (table.empty())
        return GColor(0, 0, 0, 255);
    // An index past the table repeats its last entry.
    return table[std::min<size_t>(index, table.size() - 1)];
}

GColor GradientStopsColors::GetColor(double t) const
{
    if (table.empty())
        return GColor(0, 0, 0, 255);
    double i = std::floor(size * t);
    return table[size_t(std::clamp(i, 0.0, double(table.size() - 1)))];
}

void GradientStopsColors::AddColor(double position, const GColor& colour)
{
    // Stops stay sorted, and a stop at an equal position replaces that colour rather than adding a
    // duplicate.
    position = std::clamp(position, 0.0, 1.0);
    for (auto it = stops.begin(); it != stops.end(); ++it) {
        if (it->position == position) {
            it->colour = colour;
            return;
        }
        if (it->position > position) {
            stops.insert(it, Stop{position, colour});
            return;
        }
    }
    stops.push_back(Stop{position, colour});
}

void GradientStopsColors::SetProfilePoint(const std::map<double, GColor>& points)
{
    stops.clear();
    for (const auto& p : points)
        stops.push_back(Stop{p.first, p.second});
}

void GradientStopsColors::SetRangeOfKey(double a, double b)
{
    // A near-empty range is ignored, which keeps this call from setting keyMax - keyMin to zero.
    if (std::fabs(a - b) < 2.220446049250313e-16)
        return;
    keyMin = std::min(a, b);
    keyMax = std::max(a, b);
}

void GradientStopsColors::BuildLutColorBuffer()
{
    if (stops.empty())
        return;
    table.assign(size_t(size), GColor(0, 0, 0, 255));
    // A position that is not a number counts as the start.
    auto indexOf = [this](double p) {
        // The result is rounded half up and held within 0..size: size 100, range 0..1 and position
        // 0.25 give 25.
        double i = std::trunc(size * (p - keyMin) / (keyMax - keyMin) + 0.5);
        return i > size ? size : (i >= 0 ? int(i) : 0);
    };
    int a = indexOf(stops[0].position);
    GColor c0 = stops[0].colour;
    std::fill(table.begin(), table.begin() + a, c0);
    for (size_t s = 1; s < stops.size(); ++s) {
        int b = indexOf(stops[s].position);
        GColor c1 = stops[s].colour;
        // A stop that lands on the same or an earlier index adds no ramp, but it still becomes the
        // colour the next ramp starts from.
        if (b > a) {
            // 14-bit fixed-point steps per channel, truncated as the stored tables expect.
            int n = b - a + 1;
            // Example with stops at 25 and 75: n is 51 and the ramp fills entries 25 to 74,
            // stopping short of c1, which starts at 75 through the next ramp or the final fill.
            int dr = (c1.r - c0.r) * 16384 / n, dg = (c1.g - c0.g) * 16384 / n;
            int db = (c1.b - c0.b) * 16384 / n, da = (c1.a - c0.a) * 16384 / n;
            for (int j = 0; a + j < b; ++j)
                table[size_t(a + j)] = GColor(uint8_t(c0.r + ((dr * j) >> 14)), uint8_t(c0.g + ((dg * j) >> 14)),
                                              uint8_t(c0.b + ((db * j) >> 14)), uint8_t(c0.a + ((da * j) >> 14)));
            a = b;
        }
        c0 = c1;
    }
    // When the last stop maps to size, the final fill is empty.
    std::fill(table.begin() + std::min(indexOf(stops.back().position), size), table.end(), c0);
}

}  // namespace TNC
