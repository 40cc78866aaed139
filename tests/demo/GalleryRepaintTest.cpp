// A window repaints only what changed: a toast or a drop-down closing over a page repaints the
// rectangle it covered. Every page of the demo gallery, prepared as the demo shows it, is painted
// whole and then repainted a rectangle at a time, the way the window's paint does it: on the back
// buffer with the clip box on the dirty rectangle, or into a buffer of the rectangle alone with the
// viewport origin moved. Inside each rectangle the repaint shows the pixels of the whole paint.
#include "demo/LayoutGallery.h"
#include "GalleryFixture.h"
#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "support/ScopedPointScale.h"
#include "surface/GMemorySurface.h"
#include "uicontrol/CControlUI.h"
#include "uicontrol/CToastBox.h"
#include "win32/WinDC.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace TNC;

namespace {

const GColor kBackground(0xF3, 0xF4, 0xF8, 255);  // the window's colour under the page
const GColor kStale(0x12, 0xEE, 0x34, 255);       // what a back buffer held before the repaint

void SendPaint(UIManager& manager, GSurface& surface, RECT dirty)
{
    manager.OnMessageHandler(UIMSG_PAINT, reinterpret_cast<WPARAM>(static_cast<ISurface*>(&surface)),
                             reinterpret_cast<LPARAM>(&dirty));
}

// The window's back-buffer paint: clipped to the dirty rectangle, erased there, painted.
void PaintOnBackBuffer(UIManager& manager, GMemorySurface& buffer, const RECT& dirty)
{
    buffer.SetClipBox(dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, true);
    buffer.FillRect(dirty, kBackground);
    SendPaint(manager, buffer, dirty);
    buffer.ResetClipBox();
}

// The window's per-paint buffer: the dirty rectangle alone, drawn in window coordinates (its DC's
// origin moved as well, for the text).
void PaintOwnBuffer(UIManager& manager, GMemorySurface& buffer, const RECT& dirty)
{
    buffer.FillRect(RECT{0, 0, buffer.Width(), buffer.Height()}, kBackground);
    SetViewportOrgEx(buffer.DC(), -dirty.left, -dirty.top, nullptr);
    buffer.SetViewportOrg(-dirty.left, -dirty.top);
    SendPaint(manager, buffer, dirty);
}

uint32_t PixelAt(const GSurface& surface, int x, int y)
{
    uint32_t pixel;
    std::memcpy(&pixel, surface.Buffer() + size_t(y) * surface.Stride() + size_t(x) * 4, 4);
    return pixel;
}

// The rectangles repainted on a page of the size: squares of several sizes at odd offsets, strips
// across the whole width and height, single-pixel rows and columns, and the middle of controls
// (where a grid's, a frame's or a chart's lines cross with no end).
std::vector<RECT> RepaintRectangles(int width, int height, const std::vector<RECT>& controls)
{
    std::vector<RECT> out;
    uint32_t seed = 0x2545F491u;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return range > 0 ? int((seed >> 8) % uint32_t(range)) : 0;
    };
    const struct {
        int side, count;
    } squares[] = {{3, 8}, {17, 10}, {45, 10}, {121, 8}};
    for (const auto& s : squares)
        for (int i = 0; i < s.count; ++i) {
            const int x = next(width - 1) | 1, y = next(height - 1) | 1;
            out.push_back(RECT{x, y, x + s.side, y + s.side});
        }
    for (int i = 1; i <= 5; ++i) {
        const int y = height * i / 6 + 1, x = width * i / 6 + 1;
        out.push_back(RECT{0, y, width, y + 1});
        out.push_back(RECT{x, 0, x + 1, height});
    }
    for (int i = 1; i <= 3; ++i) {
        const int y = height * i / 4 - 3, x = width * i / 4 - 5;
        out.push_back(RECT{0, y, width, y + 9});
        out.push_back(RECT{x, 0, x + 11, height});
    }
    // The middles of controls large enough to hold one, at most sixteen spread over the page.
    std::vector<RECT> middles;
    for (const RECT& r : controls) {
        const int w = r.right - r.left, h = r.bottom - r.top;
        if (w >= 24 && h >= 24)
            middles.push_back(RECT{r.left + w / 4 + 1, r.top + h / 4 + 1, r.right - w / 4, r.bottom - h / 4});
    }
    const size_t step = std::max<size_t>(1, (middles.size() + 15) / 16);
    for (size_t i = 0; i < middles.size(); i += step)
        out.push_back(middles[i]);
    // Each rectangle cut to the page.
    for (RECT& r : out)
        r = RECT{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, width),
                 std::min<LONG>(r.bottom, height)};
    out.erase(std::remove_if(out.begin(), out.end(), [](const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }),
              out.end());
    return out;
}

// The innermost shown control under a point, to name where a repaint differs.
std::string ControlAt(const std::vector<CControlUI*>& controls, int x, int y)
{
    std::string name = "no control";
    long smallest = -1;
    for (CControlUI* control : controls) {
        const RECT r = control->GetControlRect();
        const long area = long(r.right - r.left) * (r.bottom - r.top);
        if (!Shown(control) || x < r.left || x >= r.right || y < r.top || y >= r.bottom || (smallest >= 0 && area >= smallest))
            continue;
        smallest = area;
        name = ClassOf(control) + " \"" + control->GetVarName().c_str() + "\"";
    }
    return name;
}

class GalleryRepaint : public testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(GalleryRepaint, RepaintingARectangleShowsWhatTheWholePaintShowsThere)
{
    const std::string name = GetParam();
    GalleryPage gallery;
    ASSERT_TRUE(gallery.Load(name));
    UIManager& manager = gallery.manager;
    const int width = gallery.width, height = gallery.height;
    manager.LayoutBox()->Layout(0, 0, width, height, 0);
    PrepareGalleryPage(name, manager, gallery.toast, false);
    const RECT page{0, 0, width, height};

    GMemorySurface whole(width, height);
    PaintOnBackBuffer(manager, whole, page);
    const std::vector<CControlUI*> controls = AllControls(manager);
    std::vector<RECT> areas;
    for (CControlUI* control : controls)
        if (Shown(control))
            areas.push_back(control->GetControlRect());

    GMemorySurface back(width, height);
    int differing = 0;
    const std::vector<RECT> rects = RepaintRectangles(width, height, areas);
    std::vector<std::vector<uint32_t>> repainted;
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECT& r = rects[i];
        const int w = r.right - r.left, h = r.bottom - r.top;
        // Both of the window's paths, by turns.
        std::vector<uint32_t> pixels(size_t(w) * h);
        if (i % 2 == 0) {
            back.FillRect(page, kStale);
            PaintOnBackBuffer(manager, back, r);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pixels[size_t(y) * w + x] = PixelAt(back, r.left + x, r.top + y);
        } else {
            GMemorySurface own(w, h);
            PaintOwnBuffer(manager, own, r);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pixels[size_t(y) * w + x] = PixelAt(own, x, y);
        }
        repainted.push_back(std::move(pixels));
    }

    // Pixels that change between two whole paints (a caret, a clock, an animation) are left out.
    GMemorySurface again(width, height);
    PaintOnBackBuffer(manager, again, page);
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECT& r = rects[i];
        const int w = r.right - r.left, h = r.bottom - r.top;
        long count = 0;
        int firstX = -1, firstY = -1;
        uint32_t want = 0, got = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t expected = PixelAt(whole, r.left + x, r.top + y);
                const uint32_t pixel = repainted[i][size_t(y) * w + x];
                if (pixel == expected || expected != PixelAt(again, r.left + x, r.top + y))
                    continue;
                if (count++ == 0)
                    firstX = r.left + x, firstY = r.top + y, want = expected, got = pixel;
            }
        if (count > 0) {
            ++differing;
            ADD_FAILURE() << (i % 2 == 0 ? "back buffer" : "own buffer") << " repaint of " << r.left << "," << r.top
                          << " " << w << " x " << h << ": " << count << " pixels differ, first at " << firstX << ","
                          << firstY << " in " << ControlAt(controls, firstX, firstY) << ": " << std::hex << got
                          << " for " << want << std::dec;
        }
    }
    EXPECT_EQ(differing, 0) << "rectangles of " << rects.size() << " repainted differently";
}

INSTANTIATE_TEST_SUITE_P(Demo, GalleryRepaint, testing::ValuesIn(GalleryPageNames()), GalleryTestName);
