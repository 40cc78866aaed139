/*
 * Renders soft shadows as premultiplied BGRA pixels. A shape maker sets a reach, an erosion count,
 * a round kernel and a core colour. DrawShadow pads an outline of one span per row by the reach,
 * erodes it, stamps the kernel along its border, fills the inside with the core and clears the
 * cells the offset casting window covers. WindowOutline turns a window's region into such an
 * outline, and the panel functions paint a rim with the fixed panel shape plus a translucent black
 * inside.
 */
#include "platform/ShadowImage.h"

#include "platform/LayeredImage.h"

#include <algorithm>
#include <cmath>

namespace TNC {

namespace {

constexpr int kPanelRim = 4;

BYTE ClampByte(int value) { return static_cast<BYTE>(std::min(std::max(value, 0), 255)); }

// Black at alpha 128 gives 0x80000000.
DWORD ShadowPixel(COLORREF colour, BYTE alpha) { return static_cast<DWORD>(alpha) << 24 | PreMultiply(colour, alpha); }

// A kernel whose cells depend only on their distance from the centre.
template <class Falloff>
void FillKernel(ShadowShape& shape, Falloff falloff)
{
    const int side = 2 * shape.radius + 1;
    shape.kernel.assign(static_cast<size_t>(side) * side, 0);
    for (int k = 0; k < side; ++k)
        for (int l = 0; l < side; ++l) {
            double dy = k - shape.radius, dx = l - shape.radius;
            shape.kernel[static_cast<size_t>(k) * side + l] = falloff(std::sqrt(dx * dx + dy * dy));
        }
}

}  // namespace

DWORD PreMultiply(COLORREF colour, BYTE alpha)
{
    // Integer division truncates: a channel of 255 at alpha 128 gives 128.
    DWORD red = (colour & 0xFF) * alpha / 255;
    DWORD green = (colour >> 8 & 0xFF) * alpha / 255;
    DWORD blue = (colour >> 16 & 0xFF) * alpha / 255;
    return red << 16 | green << 8 | blue;
}

ShadowShape MakeShadowShape(int size, int sharpness, BYTE darkness, int xOffset, int yOffset, COLORREF colour)
{
    ShadowShape shape;
    shape.size = size;
    // Eroding by sharpness - size and then blurring with radius max(size, sharpness) leaves a
    // reach of exactly size either way: size 4 and sharpness 6 erode 2 and blur 6.
    shape.erosions = std::max(sharpness - size, 0);
    shape.xOffset = xOffset;
    shape.yOffset = yOffset;
    shape.radius = std::max(size, sharpness);
    shape.core = ShadowPixel(colour, darkness);
    // Cells nearer than centre are solid core; a sharpness of at least size leaves no solid
    // middle.
    const int centre = size > sharpness ? size - sharpness : 0;
    FillKernel(shape, [&](double d) -> DWORD {
        if (d < centre)
            return shape.core;
        if (d > shape.radius)
            return 0;
        // The alpha falls linearly and stays above 0 up to the radius: size 4, sharpness 6 and
        // darkness 200 give 114 at distance 3 and 28 at distance 6. The square's corners lie past
        // the radius and stay 0, so the kernel is round.
        return ShadowPixel(colour, static_cast<BYTE>((1 - (d - centre) / (sharpness + 1)) * darkness));
    });
    return shape;
}

ShadowShape MakePanelShadowShape(COLORREF colour, BYTE alpha)
{
    ShadowShape shape;
    shape.size = kPanelRim;
    shape.erosions = 1;
    shape.radius = kPanelRim + 1;
    shape.core = ShadowPixel(colour, alpha);
    FillKernel(shape, [&](double d) -> DWORD {
        if (d < kPanelRim)
            return shape.core;
        if (d > kPanelRim + 1)
            return 0;
        // A third of alpha at distance 4 and a sixth at 5; one erosion under a radius-5 kernel
        // leaves the 4-pixel reach.
        return ShadowPixel(colour, static_cast<BYTE>((1 - d / 6) * alpha));
    });
    return shape;
}

void DrawShadow(DWORD* bits, const std::vector<ShadowSpan>& outline, int w, const ShadowShape& shape)
{
    const int h = static_cast<int>(outline.size());
    const int s = shape.size;
    if (!bits || w <= 0 || h <= 0 || s < 0)
        return;
    const int width = w + 2 * s;
    const int height = h + 2 * s;
    // Picture rows count from the top; the image is bottom-up.
    auto fill = [&](int from, int to, int y, DWORD value) {
        if (y < 0 || y >= height)
            return;
        DWORD* line = bits + static_cast<size_t>(height - 1 - y) * width;
        for (int x = std::max(from, 0); x < std::min(to, width); ++x)
            line[x] = value;
    };

    // Pass 1: the outline in shadow coordinates. Entry j is shadow row j - 1, so rows -1 and
    // height stay empty for the neighbour tests below.
    const ShadowSpan empty{w, 0};
    // Two sentinel rows; a (w, 0) row keeps empty any max of starts and min of ends it takes part
    // in.
    std::vector<ShadowSpan> rows(static_cast<size_t>(height) + 2, empty);
    for (int y = 0; y < h; ++y)
        if (outline[y].start < outline[y].end)
            rows[y + s + 1] = ShadowSpan{outline[y].start + s, outline[y].end + s};

    // Pass 2: erosion, each row narrowed to what it shares with its neighbours, less a pixel.
    std::vector<ShadowSpan> next(rows.size(), empty);
    // Each pass loses a row at the top and the bottom and a column at each end: [2, 10), [2, 10)
    // and [3, 9) give [4, 8). Entries 0 and height + 1 are never written, so they stay empty
    // through every swap.
    for (int pass = 0; pass < shape.erosions; ++pass) {
        for (int j = 1; j <= height; ++j)
            next[j] = ShadowSpan{std::max({rows[j - 1].start, rows[j].start, rows[j + 1].start}) + 1,
                                 std::min({rows[j - 1].end, rows[j].end, rows[j + 1].end}) - 1};
        rows.swap(next);
    }
    auto row = [&](int i) { return rows[i + 1]; };

    // Pass 3: the blurred border, the kernel laid on the ends of every row where they differ
    // from the rows above and below; each pixel keeps the larger word (the alpha decides).
    const int k = shape.radius;
    const int side = 2 * k + 1;
    auto stamp = [&](int cx, int cy) {
        for (int ky = 0; ky < side; ++ky) {
            int y = cy - k + ky;
            if (y < 0 || y >= height)
                continue;
            DWORD* line = bits + static_cast<size_t>(height - 1 - y) * width;
            const DWORD* cells = shape.kernel.data() + static_cast<size_t>(ky) * side;
            for (int x = std::max(cx - k, 0); x < std::min(cx + k + 1, width); ++x)
                line[x] = std::max(line[x], cells[x - (cx - k)]);
        }
    };
    // With both shape makers radius equals size plus erosions, so every non-empty eroded row lies
    // in this range.
    for (int i = k; i < height - k; ++i) {
        ShadowSpan r = row(i);
        if (r.start >= r.end)
            continue;
        int j = r.start;
        // The left end runs up to one past the further-in neighbour start: [10, 50) between [12,
        // 48) and [11, 49) stamps 10 to 12, and with equal neighbours only 10.
        for (int stop = std::min(std::max(row(i - 1).start, row(i + 1).start) + 1, r.end); j < stop; ++j)
            stamp(j, i);
        // The right end works the same way, 47 to 49 in that example; starting at j or later keeps
        // any column from being stamped twice.
        for (j = std::max(j, std::min(row(i - 1).end, row(i + 1).end) - 1); j < r.end; ++j)
            stamp(j, i);
    }

    // Pass 4: the inside in the core colour, cleared where the casting window lies.
    const int first = std::max(std::min(k, std::max(s - shape.yOffset, 0)), 0);
    const int last = std::min(std::max(height - k, std::min(h + s - shape.yOffset, h + 2 * s)), height);
    for (int i = first; i < last; ++i) {
        ShadowSpan r = row(i);
        int p = i - s + shape.yOffset;
        if (p < 0 || p >= h) {
            fill(r.start, r.end, i, shape.core);
            continue;
        }
        // An empty row is (w, 0), whatever its caller wrote.
        const bool none = outline[p].start >= outline[p].end;
        // For an empty outline row u > v, so nothing is cleared and the two core fills overlap.
        const int u = (none ? w : outline[p].start) + s - shape.xOffset;
        const int v = (none ? 0 : outline[p].end) + s - shape.xOffset;
        fill(r.start, std::min(u, r.end), i, shape.core);
        fill(u, v, i, 0);
        fill(std::max(v, r.start), r.end, i, shape.core);
    }
}

std::vector<ShadowSpan> WindowOutline(HWND window, int w, int h)
{
    // The outline starts as the whole rectangle, which stays when the region cannot be made or the
    // window has none; a negative h gives no rows.
    std::vector<ShadowSpan> outline(static_cast<size_t>(std::max(h, 0)), ShadowSpan{0, w});
    HRGN region = CreateRectRgn(0, 0, w, h);
    if (!region)
        return outline;
    // A span runs from the first to the last pixel inside the region, so any gaps between them
    // count as inside.
    if (GetWindowRgn(window, region) != ERROR)
        for (int y = 0; y < h; ++y) {
            ShadowSpan& span = outline[y];
            span = ShadowSpan{w, 0};
            int x = 0;
            while (x < w && !PtInRegion(region, x, y))
                ++x;
            if (x == w)
                continue;
            span.start = x;
            for (x = w - 1; x >= span.start && !PtInRegion(region, x, y); --x) {
            }
            span.end = x + 1;
        }
    DeleteObject(region);
    return outline;
}

void MakePanelShadow(DWORD* bits, const RECT* rect, COLORREF colour, int alpha)
{
    if (!bits || !rect)
        return;
    int w = rect->right - rect->left;
    int h = rect->bottom - rect->top;
    if (w <= 0 || h <= 0)
        return;
    DrawShadow(bits, std::vector<ShadowSpan>(h, ShadowSpan{0, w}), w, MakePanelShadowShape(colour, ClampByte(alpha)));
}

void PresentLayeredPanel(HWND window, int alpha)
{
    RECT client{};
    RECT place{};
    if (!IsWindow(window) || !GetClientRect(window, &client) || !GetWindowRect(window, &place))
        return;
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    LayeredImage image(w, h);
    if (!image.Bits())
        return;
    // Insetting by the rim makes the padded shadow image w x h again; a client 8 pixels wide or
    // narrower draws no shadow.
    RECT rim{client.left + kPanelRim, client.top + kPanelRim, client.right - kPanelRim, client.bottom - kPanelRim};
    MakePanelShadow(image.Bits(), &rim, 0, alpha);
    const DWORD inside = static_cast<DWORD>(ClampByte(alpha)) << 24;
    // The inside, [4, w - 4) by [4, h - 4), becomes black at alpha: the alpha byte alone, with the
    // colour bits 0.
    for (int y = kPanelRim; y <= h - kPanelRim - 1; ++y)
        for (int x = kPanelRim; x <= w - kPanelRim - 1; ++x)
            image.At(x, y) = inside;
    image.Present(window, POINT{place.left, place.top}, 255);
}

}  // namespace TNC
