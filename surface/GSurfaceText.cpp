// Text operations of the surface: forwarded to the platform painter with the viewport origin,
// except the one-character-per-row column and the corners of rotated text, done here.
#include "foundation/Char16String.h"
#include "foundation/Transform2d.h"
#include "surface/GSurface.h"
#include "surface/GSurfacePainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TNC {

namespace {

// Format bits: kCentre and kRight pick the horizontal anchor, kMiddle and kBottom the vertical
// one, and kVertical asks for one character per row. kRight wins over kCentre and kBottom over
// kMiddle everywhere except PaintColumnIn, where kCentre overrides kRight.
constexpr unsigned kCentre = 0x1, kRight = 0x2, kMiddle = 0x4, kBottom = 0x8, kVertical = 0x800000;

// Used only when a caller passes a negative length, meaning the text runs to its terminator.
int TextLength(const char* t) { return static_cast<int>(std::strlen(t)); }
int TextLength(const char16_t* t) { return static_cast<int>(wcslen_char16(t)); }
// Gives how many code units the character at p takes; ForEachChar treats any result below 1 as 1.
int CharLength(const char* p) { return mbclen_utf8(p); }
int CharLength(const char16_t* p) { return mbclen_utf16(p); }

SIZE Measure(GSurface& s, const char* p, int n) { return s.GetTextSizeA(p, n); }
SIZE Measure(GSurface& s, const char16_t* p, int n) { return s.GetTextSizeW(p, n); }

void PaintOut(GSurfacePainter* p, int x, int y, const char* t, int n, uint32_t c, unsigned f, int ox, int oy)
{
    p->DoPaintTextOutA(x, y, t, n, c, f, ox, oy);
}
void PaintOut(GSurfacePainter* p, int x, int y, const char16_t* t, int n, uint32_t c, unsigned f, int ox, int oy)
{
    p->DoPaintTextOutW(x, y, t, n, c, f, ox, oy);
}
void PaintIn(GSurfacePainter* p, RECT* box, const char* t, int n, uint32_t c, unsigned f, int ox, int oy)
{
    p->DoPaintTextA(box, t, n, c, f, ox, oy);
}
void PaintIn(GSurfacePainter* p, RECT* box, const char16_t* t, int n, uint32_t c, unsigned f, int ox, int oy)
{
    p->DoPaintTextW(box, t, n, c, f, ox, oy);
}

// Calls f(character, its length) for each character within length units, stopping at the
// terminator; a character cut by the terminator ends there.
template <typename C, typename F>
void ForEachChar(const C* text, int length, F f)
{
    // Stops at whichever comes first: the given length or a zero unit.
    for (int at = 0; at < length && text[at];) {
        // Forcing at least one unit means each pass advances, so a zero or negative result from
        // CharLength cannot loop forever.
        int n = std::max(1, CharLength(text + at));
        // A multi-unit character cut by a zero unit is shortened to the units before it, so
        // nothing past the terminator is read.
        for (int i = 1; i < n; ++i)
            if (!text[at + i]) {
                n = i;
                break;
            }
        // The character is also cut to the units left. For example, with length 5, at 4 and a
        // 3-unit character, n becomes 1.
        n = std::min(n, length - at);
        f(text + at, n);
        at += n;
    }
}

// The column is as wide as its widest character and as tall as all heights added. For example,
// characters of 8x12 and 10x12 give {10, 24}.
template <typename C>
SIZE ColumnSize(GSurface& s, const C* text, int length)
{
    SIZE column{0, 0};
    ForEachChar(text, length, [&](const C* p, int n) {
        SIZE c = Measure(s, p, n);
        column.cx = std::max(column.cx, c.cx);
        column.cy += c.cy;
    });
    return column;
}

// Centres each character in the column width with an integer shift. For example, left 100, column
// width 10 and a character 8 wide give (200 + 2) >> 1 = 101.
template <typename C>
void PaintColumn(GSurface& s, GSurfacePainter* painter, int left, int top, const C* text, int length, SIZE column,
                 uint32_t colour, int ox, int oy)
{
    ForEachChar(text, length, [&](const C* p, int n) {
        SIZE c = Measure(s, p, n);
        // Each character alone, so the caller's format flags must not move it again.
        PaintOut(painter, (2 * left + column.cx - c.cx) >> 1, top, p, n, colour, 0, ox, oy);
        // Rows follow each other by each character's own height, with no gap.
        top += c.cy;
    });
}

template <typename C>
void PaintColumnAt(GSurface& s, GSurfacePainter* painter, int x, int y, const C* text, int length, uint32_t colour,
                   unsigned format, int ox, int oy)
{
    // A negative length means the text runs to its terminator.
    if (length < 0)
        length = TextLength(text);
    SIZE column = ColumnSize(s, text, length);
    // The anchor x is the column's left edge, its centre or its right edge. Centring halves in
    // floating point and truncates toward zero. For example, x 5 and width 15 give 5 - 7.5, so -2.
    int left = (format & kRight)    ? x - column.cx
               : (format & kCentre) ? static_cast<int>(x - column.cx / 2.0)
                                    : x;
    // The vertical anchor follows the same rule, using column height and y.
    int top = (format & kBottom)   ? y - column.cy
              : (format & kMiddle) ? static_cast<int>(y - column.cy / 2.0)
                                   : y;
    PaintColumn(s, painter, left, top, text, length, column, colour, ox, oy);
}

template <typename C>
void PaintColumnIn(GSurface& s, GSurfacePainter* painter, const RECT& box, const C* text, int length,
                   uint32_t colour, unsigned format, int ox, int oy)
{
    if (length < 0)
        length = TextLength(text);
    SIZE column = ColumnSize(s, text, length);
    // With kCentre the centred left edge replaces the right-aligned one. The shift rounds down, so
    // box 0..100 and width 15 give 85 >> 1 = 42.
    int left = (format & kRight) ? box.right - column.cx : box.left;
    if (format & kCentre)
        left = (box.left + box.right - column.cx) >> 1;
    // The middle is rounded down the same way; bottom puts the column's last row against
    // box.bottom.
    int top = (format & kBottom)   ? box.bottom - column.cy
              : (format & kMiddle) ? (box.top + box.bottom - column.cy) >> 1
                                   : box.top;
    PaintColumn(s, painter, left, top, text, length, column, colour, ox, oy);
}

// Places the unrotated text rectangle against (x, y) by the format bits and grows it by margin on
// every side. It then rotates the corners, ordered top-left, top-right, bottom-right, bottom-left,
// into *out.
void AnglePolygon(SIZE size, int x, int y, float angle, unsigned format, const VecFloat2& margin,
                  VecFloat2 (*out)[4])
{
    double w = size.cx, h = size.cy;
    // For example, a width of 40 centred on x 100 starts at 80.
    double x0 = (format & kRight) ? x - w : (format & kCentre) ? x - w / 2 : x;
    double y0 = (format & kBottom) ? y - h : (format & kMiddle) ? y - h / 2 : y;
    double px = margin.x, py = margin.y;
    double corners[4][2] = {
        {x0 - px, y0 - py}, {x0 + w + px, y0 - py}, {x0 + w + px, y0 + h + py}, {x0 - px, y0 + h + py}};
    Transform2d rotation;
    // The rotation sits between opposite translations by the anchor point, so it turns the corners
    // around (x, y) rather than around the origin.
    rotation.translate(-x, -y).rotate(angle).translate(x, y);
    for (int i = 0; i < 4; ++i) {
        rotation.transform(&corners[i][0], &corners[i][1]);
        (*out)[i] = VecFloat2(static_cast<float>(corners[i][0]), static_cast<float>(corners[i][1]));
    }
}

// False for null text, text starting with its terminator, or length 0. A negative length passes
// and is resolved later.
template <typename C>
bool HasText(const C* text, int length)
{
    return text && *text && length != 0;
}

}  // namespace

// Passed to the painter unchanged apart from the viewport origin; without a painter nothing
// happens.
void GSurface::PaintTextMultiLine(int x, int y, TextMultilineInfo* lines, unsigned long colour, unsigned format)
{
    if (painter)
        painter->DoPaintTextMultiLine(x, y, lines, static_cast<uint32_t>(colour), format, viewportX, viewportY);
}

// Vertical text is laid out here character by character. Other text goes to the painter whole,
// with the format left for the painter to apply.
template <typename C>
void GSurface::PaintTextAt(int x, int y, const C* text, int length, uint32_t colour, unsigned format)
{
    if (!painter || !HasText(text, length))
        return;
    if (format & kVertical)
        PaintColumnAt(*this, painter, x, y, text, length, colour, format, viewportX, viewportY);
    else
        PaintOut(painter, x, y, text, length, colour, format, viewportX, viewportY);
}

// Needs a box as well as text. A vertical column is positioned against *box by PaintColumnIn.
template <typename C>
void GSurface::PaintTextIn(RECT* box, const C* text, int length, uint32_t colour, unsigned format)
{
    if (!painter || !box || !HasText(text, length))
        return;
    if (format & kVertical)
        PaintColumnIn(*this, painter, *box, text, length, colour, format, viewportX, viewportY);
    else
        PaintIn(painter, box, text, length, colour, format, viewportX, viewportY);
}

// The narrow and wide entry points share the templates, and only the overloads pick the matching
// painter call. The colour is narrowed to 32 bits.
void GSurface::PaintTextOutW(int x, int y, const char16_t* text, int length, unsigned long colour, unsigned format)
{
    PaintTextAt(x, y, text, length, static_cast<uint32_t>(colour), format);
}

void GSurface::PaintTextOutA(int x, int y, const char* text, int length, unsigned long colour, unsigned format)
{
    PaintTextAt(x, y, text, length, static_cast<uint32_t>(colour), format);
}

void GSurface::PaintTextW(RECT* box, const char16_t* text, int length, unsigned long colour, unsigned format)
{
    PaintTextIn(box, text, length, static_cast<uint32_t>(colour), format);
}

void GSurface::PaintTextA(RECT* box, const char* text, int length, unsigned long colour, unsigned format)
{
    PaintTextIn(box, text, length, static_cast<uint32_t>(colour), format);
}

// Unlike the straight text calls, text and length reach the painter without any empty-text check.
void GSurface::PaintTextAngleW(int x, int y, float angle, const char16_t* text, int length, unsigned long colour,
                               unsigned format, const GColor*, const VecFloat2&)
{
    if (painter)
        painter->DoPaintTextAngleW(x, y, angle, text, length, static_cast<uint32_t>(colour), format, viewportX,
                                   viewportY);
}

void GSurface::PaintTextAngleA(int x, int y, float angle, const char* text, int length, unsigned long colour,
                               unsigned format, const GColor*, const VecFloat2&)
{
    if (painter)
        painter->DoPaintTextAngleA(x, y, angle, text, length, static_cast<uint32_t>(colour), format, viewportX,
                                   viewportY);
}

// Goes to the painter's DoPaintTextAngle, a call apart from the A variant though the text type is
// the same.
void GSurface::PaintTextAngle(int x, int y, float angle, const char* text, int length, unsigned long colour,
                              unsigned format, const GColor*, const VecFloat2&)
{
    if (painter)
        painter->DoPaintTextAngle(x, y, angle, text, length, static_cast<uint32_t>(colour), format, viewportX,
                                  viewportY);
}

// Without out or with length 0, *out is left unchanged. The size comes through GetTextSizeW, so
// without a painter the rectangle shrinks to the margin around the anchor.
void GSurface::GetTextAnglePloygonW(int x, int y, float angle, const char16_t* text, int length, unsigned format,
                                    const VecFloat2& margin, VecFloat2 (*out)[4])
{
    if (out && length != 0)
        AnglePolygon(GetTextSizeW(text, length), x, y, angle, format, margin, out);
}

void GSurface::GetTextAnglePloygonA(int x, int y, float angle, const char* text, int length, unsigned format,
                                    const VecFloat2& margin, VecFloat2 (*out)[4])
{
    if (out && length != 0)
        AnglePolygon(GetTextSizeA(text, length), x, y, angle, format, margin, out);
}

// Each size query gives {0, 0} without a painter, so ColumnSize then yields an empty column.
SIZE GSurface::GetTextSize(const char* text, int length)
{
    return painter ? painter->GetTextSize(text, length) : SIZE{0, 0};
}

SIZE GSurface::GetTextSizeA(const char* text, int length)
{
    return painter ? painter->GetTextSizeA(text, length) : SIZE{0, 0};
}

SIZE GSurface::GetTextSizeW(const char16_t* text, int length)
{
    return painter ? painter->GetTextSizeW(text, length) : SIZE{0, 0};
}

}  // namespace TNC
