// A page of the demo gallery built from its layout file at its own size under a registry of its
// own, painted headless, and probes of the picture's pixels: tests of gallery pages check single
// pixels and colours near a point, not golden images.
#pragma once

#include "framework/CControlGC.h"
#include "framework/UIManager.h"
#include "support/ScopedPointScale.h"
#include "surface/GMemorySurface.h"
#include "xmldesigner/XmlBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace TNC {

struct Pixels {
    explicit Pixels(GMemorySurface& surface) { surface.GetImageDrawInfo(&info, nullptr); }
    // Blue, green, red, alpha in memory.
    uint32_t At(int x, int y) const
    {
        const unsigned char* p = info.pixels + y * info.stride + x * 4;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    // The darkest channel sum in the box: text shows as dark pixels on the white back.
    int Darkest(const RECT& r) const
    {
        int darkest = 3 * 255;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const uint32_t c = At(x, y);
                darkest = std::min(darkest, int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF));
            }
        return darkest;
    }
    static bool Close(uint32_t c, uint32_t colour)
    {
        bool close = true;
        for (int shift : {0, 8, 16})
            close &= std::abs(int((c >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) <= 40;
        return close;
    }
    // Whether a pixel within 2 of (x, y) is within 40 of the colour in every channel.
    bool Near(int x, int y, uint32_t colour) const
    {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (Close(At(x + dx, y + dy), colour))
                    return true;
        return false;
    }
    ImageDrawInfo info;
};

// A gallery page built from its layout file at its own size, under a registry of its own.
struct Page {
    explicit Page(const std::string& file)
    {
        loaded = builder.ParseUiFile(file.c_str(), &manager, nullptr, nullptr, nullptr) == 1;
        width = builder.UIWidth();
        height = builder.UIHeight();
        if (loaded)
            manager.LayoutBox()->Layout(0, 0, width, height, 0);
    }
    ~Page() { manager.DestoryManger(); }
    template <class T>
    T* Find(const char* name)
    {
        return dynamic_cast<T*>(GCManager()->FindControl(name, &manager));
    }
    // Paints the page over its back colour; a path in the variable keeps the picture.
    void Paint(GMemorySurface& surface, const char* keepVariable)
    {
        surface.FillRect(RECT{0, 0, width, height}, GColor(0xF3, 0xF4, 0xF8, 255));
        RECT all{0, 0, width, height};
        manager.OnDrawControls(&surface, &all);
        if (const char* out = std::getenv(keepVariable)) {
            RECT whole{0, 0, width - 1, height - 1};
            surface.SaveAsImageFile(out, whole);
        }
    }

    // The registry is installed before the manager is made and removed after it is gone.
    struct Registry {
        Registry() { InstallGCManager(&registry); }
        ~Registry() { InstallGCManager(nullptr); }
        CControlGC registry;
    };
    ScopedPointScale scale{1.0};
    Registry registry;
    UIManager manager;
    XmlBuilder builder;
    bool loaded = false;
    int width = 0, height = 0;
};

}  // namespace TNC
