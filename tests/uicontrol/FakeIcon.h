// An icon of a fixed size that records where and in which state it was painted.
#pragma once

#include "graphics/GImageIconInfo.h"

#include <vector>

// Reports a non-empty image of the given size to whatever measures or paints it. Only rectangle
// paints are recorded; every other paint call does nothing.
struct FakeIcon : TNC::GImageIconInfo {
    struct Paint {
        unsigned state;
        RECT rect;
    };
    SIZE size{10, 12};
    std::vector<Paint> paints;

    int IsEmpty() override { return 0; }
    // The state and flags are ignored, and every query gets the same size, 10 by 12 unless a test
    // changes it.
    void ExtentSize(unsigned, SIZE& out, int) override { out = size; }
    void ShellImageAttribute(const TnStringA&, const TnStringA&) override {}
    void DoPaintImage(TNC::ISurface*, unsigned, int, int, TNC::GPathStorage*, TNC::PathConvType, TNC::Transform2d*,
                      GrayConv) override
    {
    }
    void DoPaintImageRect(TNC::ISurface*, unsigned state, const RECT& rect, double, double) override
    {
        // Records each rectangle paint in call order, so a test can check both the state and the
        // place.
        paints.push_back(Paint{state, rect});
    }
    void DoPaintImageTextureRatioStyle(TNC::ISurface*, unsigned, const RECT&, TNC::ImageRatioStyle, double,
                                       double) override
    {
    }
    void DoPaintImageTextureEllipse(TNC::ISurface*, unsigned, int, int, int, int, double, double) override {}
};
