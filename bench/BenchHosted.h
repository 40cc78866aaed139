// A scrolling view of a fixed size under a manager, painted into a surface of its own, for the
// list, tree and table benches. Step scrolls one row down (back to the top at the end) and paints.
#pragma once

#include "framework/UIManager.h"
#include "surface/GSurface.h"

#include <memory>
#include <vector>

template <class Control, int Width, int Height>
struct BenchHosted {
    TNC::UIManager manager;
    std::unique_ptr<Control> control = std::make_unique<Control>();
    std::vector<unsigned char> pixels = std::vector<unsigned char>(size_t(Width) * Height * 4);
    TNC::GSurface surface{pixels.data(), Width, Height, Width * 4, 32, nullptr};
    int position = 0;

    BenchHosted()
    {
        control->SetExternalOwner(true);
        control->Create(&manager, "view", "", 0, RECT{0, 0, Width, Height}, nullptr, 0);
    }
    ~BenchHosted()
    {
        control.reset();
        manager.DestoryManger();
    }
    void Paint()
    {
        RECT area = control->GetControlRect();
        control->OnPaintControl(&surface, &area, &area);
    }
    void Step()
    {
        const int row = control->GetRowHeight(1);
        position = position + row > control->GetScrollDistance(2) ? 0 : position + row;
        control->SetScrollbarPos(2, position);
        Paint();
    }
};
