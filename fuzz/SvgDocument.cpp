// SVG documents: read into styled paths, then painted into a small surface.
#include "graphics/GPathStorageSVG.h"
#include "surface/GSurface.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader parses in place: a writable, terminated copy.
    std::vector<char> text(data, data + size);
    text.push_back(0);
    TNC::GPathStorageSVG svg;
    svg.LoadData(text.data(), int(size));

    std::vector<unsigned char> pixels(32 * 24 * 4);
    TNC::GSurface surface(pixels.data(), 32, 24, 32 * 4, 32, nullptr);
    TNC::VIEW_BOX box{2, 2, 28, 20};
    surface.PaintSVG(&svg, &box, GrayConvNone);
    surface.PaintSVG(&svg, nullptr, GrayConvLightness);
    return 0;
}
