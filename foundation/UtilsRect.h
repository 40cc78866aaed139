// Points and rectangles: the exported geometry value classes and the free functions every
// subsystem uses on Win32 RECTs. Unlike Win32, point tests include the right and bottom edges.
#pragma once

#include "win32/WinTypes.h"

#include <cstdint>

namespace TNC {

class Transform2d;

class GPoint {
public:
    GPoint() = default;
    GPoint(LONG px, LONG py) : x(px), y(py) {}

    GPoint operator+(const GPoint& o) const { return {x + o.x, y + o.y}; }
    GPoint operator-(const GPoint& o) const { return {x - o.x, y - o.y}; }
    GPoint operator*(LONG k) const { return {x * k, y * k}; }
    LONG DotProduct(const GPoint& o) const { return x * o.x + y * o.y; }
    // Exchanges x and y.
    void Swap();
    void Translate(LONG dx, LONG dy);

    LONG x = 0;
    LONG y = 0;
};

class GVectorF {
public:
    GVectorF() = default;
    // Integer components convert; one constructor keeps mixed arguments unambiguous.
    GVectorF(double vx, double vy) : x(vx), y(vy) {}

    GVectorF operator+(const GVectorF& o) const { return {x + o.x, y + o.y}; }
    GVectorF operator-(const GVectorF& o) const { return {x - o.x, y - o.y}; }
    GVectorF& operator+=(const GVectorF& o);
    GVectorF& operator-=(const GVectorF& o);
    GVectorF operator*(double k) const { return {x * k, y * k}; }
    GVectorF& operator*=(double k);
    double DotProduct(const GVectorF& o) const { return x * o.x + y * o.y; }
    double Length() const;
    // Makes this a unit vector; the zero vector stays as it is.
    void Normalization();
    GVectorF NormalVector() const { return {y, -x}; }
    // Negates both components.
    void Inverse();
    // Makes both components non-negative.
    void PositiveSign();

    double x = 0;
    double y = 0;
};

class GPointF {
public:
    GPointF() = default;
    GPointF(double px, double py) : x(px), y(py) {}

    // (x + v.x + d, y + v.y + d).
    GPointF Translation(const GVectorF& v, double d) const { return {x + v.x + d, y + v.y + d}; }

    double x = 0;
    double y = 0;
};

// Edges are stored left, right, top, bottom, but every member takes them in RECT order
// (left, top, right, bottom). Empty means a width or height of 0 or less.
class GRect {
public:
    GRect() = default;
    GRect(LONG l, LONG t, LONG r, LONG b) : left(l), right(r), top(t), bottom(b) {}

    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    int64_t Area() const;
    LONG Length() const { return 2 * (Width() + Height()); }
    POINT CenterPoint() const;
    int IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    // All four edges inclusive.
    int IsInRect(LONG x, LONG y) const { return left <= x && x <= right && top <= y && y <= bottom; }

    bool operator==(const GRect& o) const;
    bool operator!=(const GRect& o) const { return !(*this == o); }
    // Intersection; all 0 when empty.
    GRect operator&(const GRect& o) const;
    // Bounding box; empty operands take part.
    GRect operator|(const GRect& o) const;
    GRect& operator&=(const GRect& o) { return *this = *this & o; }
    GRect& operator|=(const GRect& o) { return *this = *this | o; }

    // 1 when the result is not empty.
    int IntersectRect(const GRect& a, const GRect& b);
    int IntersectRect(const GRect& o);
    void UnionRect(const GRect& a, const GRect& b) { *this = a | b; }
    void UnionRect(const GRect& o) { *this |= o; }
    void InflateRect(LONG l, LONG t, LONG r, LONG b);
    void InflateRect(LONG dx, LONG dy) { InflateRect(dx, dy, dx, dy); }
    // The other rectangle's edges are the four amounts.
    void InflateRect(const GRect& amounts) { InflateRect(amounts.left, amounts.top, amounts.right, amounts.bottom); }
    void DeflateRect(LONG l, LONG t, LONG r, LONG b) { InflateRect(-l, -t, -r, -b); }
    void DeflateRect(LONG dx, LONG dy) { DeflateRect(dx, dy, dx, dy); }
    void OffsetRect(LONG dx, LONG dy);
    void Translate(LONG dx, LONG dy) { OffsetRect(dx, dy); }
    // Moves the top-left corner to (x, y), keeping the size.
    void SetPoint(LONG x, LONG y);
    void SetWidth(LONG w) { right = left + w; }
    void SetHeight(LONG h) { bottom = top + h; }
    void SetSize(LONG w, LONG h);
    void SetRect(LONG l, LONG t, LONG r, LONG b) { *this = GRect(l, t, r, b); }
    void SetRect(const GRect& o) { *this = o; }
    void SetRectEmpty() { *this = GRect(); }
    void Normalization();
    void Swap();
    void SwapLeftRight();
    void SwapTopBottom();
    RECT ToRECT() const { return {left, top, right, bottom}; }

    LONG left = 0;
    LONG right = 0;
    LONG top = 0;
    LONG bottom = 0;
};

}  // namespace TNC

// Functions returning int return 1 for yes or done.
namespace UtilsRect {

void SetRect(RECT* rect, LONG l, LONG t, LONG r, LONG b);
void SetRectEmpty(RECT* rect);
int OffsetRect(RECT* rect, LONG dx, LONG dy);
// Shrinks by dx and dy on each side; with clampAtZero, left and top are kept at 0 or more.
int DeflateRect(RECT* rect, LONG dx, LONG dy, int clampAtZero);
int DeflateRect(RECT* rect, LONG l, LONG t, LONG r, LONG b);
// Swaps edges so that left <= right and top <= bottom.
void Normal(RECT* rect);
// Inline, with the intersections below: charts ask them for each of many thousand marks.
inline int IsRectangleEmpty(const RECT* rect) { return rect->right - rect->left <= 0 || rect->bottom - rect->top <= 0; }
int IsRectEqual(const RECT* a, const RECT* b);
// Inner strictly inside outer: a shared edge gives 0.
int IsRectContain(const RECT* outer, const RECT* inner);
int PointInRect(const RECT* rect, LONG x, LONG y);
int PointInRect(const RECT* rect, POINT pt);
// 0, leaving out untouched, when either is empty or they only touch.
inline int IntersectRectangle(RECT* out, const RECT* a, const RECT* b)
{
    if (IsRectangleEmpty(a) || IsRectangleEmpty(b))
        return 0;
    if (a->right - b->left <= 0 || a->bottom - b->top <= 0 || b->right - a->left <= 0 || b->bottom - a->top <= 0)
        return 0;
    *out = {a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
            a->right < b->right ? a->right : b->right, a->bottom < b->bottom ? a->bottom : b->bottom};
    return 1;
}
inline int IsRectIntersect(const RECT* a, const RECT* b)
{
    RECT scratch;
    return IntersectRectangle(&scratch, a, b) && !IsRectangleEmpty(&scratch);
}
// Empty operands (width or height below 1) are skipped; 0 and all zero when both are.
int UnionRectangle(RECT* out, const RECT* a, const RECT* b);
// Maps only the top-left and bottom-right corners, truncating; the result is not normalised.
void TransformRect(RECT* rect, const TNC::Transform2d& transform);

}  // namespace UtilsRect
