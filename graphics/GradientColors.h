// Colour ramps: which colour lies at a position t in 0-1, or at table entry i.
#pragma once

#include "graphics/GColor.h"

#include <map>
#include <vector>

namespace TNC {

class GradientColors {
public:
    virtual ~GradientColors() = default;
    virtual void SetColorsSize(int n) = 0;
    virtual unsigned Size() const = 0;
    virtual GColor operator[](unsigned index) const = 0;
    virtual GColor GetColor(double t) const = 0;

protected:
    double scale = 1.0;  // kept for layout; no ramp reads it
};

// Per channel, alpha included: from + ((to - from) * k >> 8) in unsigned 32-bit, kept to 8 bits.
GColor BlendTwoColors(const GColor& from, const GColor& to, unsigned k);

// Entry i is the blend at i/256, whatever the table size.
class GradientLinearColors : public GradientColors {
public:
    GradientLinearColors(const GColor& from, const GColor& to) : start(from), end(to) {}
    void SetColorsSize(int n) override;
    unsigned Size() const override { return size; }
    GColor operator[](unsigned index) const override { return BlendTwoColors(start, end, index); }
    GColor GetColor(double t) const override;

protected:
    unsigned size = 256;
    GColor start;
    GColor end;
};

// Transparent black below the split, the whole blend above it.
class GradientLinearSegmentColors : public GradientLinearColors {
public:
    GradientLinearSegmentColors(double at, const GColor& from, const GColor& to)
        : GradientLinearColors(from, to), split(at)
    {
    }
    GColor operator[](unsigned index) const override;

private:
    double split;
};

// Interpolates hue, saturation and value.
class GradientLinearPhaseColors : public GradientColors {
public:
    GradientLinearPhaseColors(const GColorHSV& from, const GColorHSV& to) : start(from), end(to) {}
    void SetColorsSize(int n) override;
    unsigned Size() const override { return size; }
    GColor operator[](unsigned index) const override { return GetColor(double(index) / size); }
    GColor GetColor(double t) const override;

private:
    unsigned size = 256;
    GColorHSV start;
    GColorHSV end;
};

// Colour stops resolved into a table by BuildLutColorBuffer; lookups before a build give opaque black.
class GradientStopsColors : public GradientColors {
public:
    struct Stop {
        double position;
        GColor colour;
    };

    // Accepts 1-9999; takes effect at the next build.
    void SetColorsSize(int n) override;
    unsigned Size() const override { return unsigned(size); }
    GColor operator[](unsigned index) const override;
    GColor GetColor(double t) const override;

    // The position is clamped to 0-1; a stop already there takes the new colour.
    void AddColor(double position, const GColor& colour);
    // Replaces every stop, positions taken as they are.
    void SetProfilePoint(const std::map<double, GColor>& points);
    void ClearProfilePoint() { stops.clear(); }
    int ProfilePointSize() const { return int(stops.size()); }
    void SetRangeOfKey(double a, double b);
    void BuildLutColorBuffer();
    int IsColorEmpty() const { return table.empty(); }
    // The built table (empty before a build); entry i is what [i] gives while i is below its size.
    const std::vector<GColor>& LutColorBuffer() const { return table; }

private:
    std::vector<Stop> stops;
    double keyMin = 0;
    double keyMax = 1;
    int size = 128;
    std::vector<GColor> table;
};

}  // namespace TNC
