/*
 * The out-of-line members of the TNC point, vector and rectangle classes, and the UtilsRect
 * functions on plain RECTs. GRect's & and | build the results that IntersectRect and UnionRect
 * store. SetPoint moves the rectangle through OffsetRect. In UtilsRect, OffsetRect and the
 * four-value DeflateRect share one routine.
 */
#include "foundation/UtilsRect.h"

#include "foundation/Transform2d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace TNC {

void GPoint::Swap() { std::swap(x, y); }

void GPoint::Translate(LONG dx, LONG dy)
{
    x += dx;
    y += dy;
}

GVectorF& GVectorF::operator+=(const GVectorF& o) { return *this = *this + o; }
GVectorF& GVectorF::operator-=(const GVectorF& o) { return *this = *this - o; }
GVectorF& GVectorF::operator*=(double k) { return *this = *this * k; }

// A vector along an axis skips the square root and returns the exact magnitude.
double GVectorF::Length() const
{
    if (x == 0)
        return std::fabs(y);
    if (y == 0)
        return std::fabs(x);
    return std::sqrt(x * x + y * y);
}

void GVectorF::Normalization()
{
    double len = Length();
    // A zero vector would divide by 0, so it is left unchanged.
    if (len != 0) {
        x /= len;
        y /= len;
    }
}

void GVectorF::Inverse()
{
    x = -x;
    y = -y;
}

void GVectorF::PositiveSign()
{
    x = std::fabs(x);
    y = std::fabs(y);
}

// 64-bit, as the product of two 32-bit sides does not fit 32 bits.
int64_t GRect::Area() const
{
    return std::llabs(static_cast<int64_t>(Width()) * Height());
}

// Halving by arithmetic shift rounds toward minus infinity: (-3, -3, 0, 0) centres on (-2, -2).
POINT GRect::CenterPoint() const
{
    return {(left + right) >> 1, (top + bottom) >> 1};
}

bool GRect::operator==(const GRect& o) const
{
    return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
}

GRect GRect::operator&(const GRect& o) const
{
    GRect r(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom));
    // Disjoint rectangles yield a crossed box from the max and min edges, which is replaced by all
    // zeros. For example, (0,0,10,10) & (20,20,30,30) first gives (20,20,10,10).
    return r.IsRectEmpty() ? GRect() : r;
}

GRect GRect::operator|(const GRect& o) const
{
    // An empty operand still widens the result, unlike UtilsRect::UnionRectangle: (0,0,0,0) |
    // (5,5,10,10) is (0,0,10,10).
    return GRect(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom));
}

int GRect::IntersectRect(const GRect& a, const GRect& b)
{
    *this = a & b;
    return !IsRectEmpty();
}

int GRect::IntersectRect(const GRect& o)
{
    *this &= o;
    return !IsRectEmpty();
}

void GRect::InflateRect(LONG l, LONG t, LONG r, LONG b)
{
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

void GRect::OffsetRect(LONG dx, LONG dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

void GRect::SetPoint(LONG x, LONG y)
{
    // Offsetting by the distance to (x, y) moves all four edges together, so width and height are
    // kept.
    OffsetRect(x - left, y - top);
}

void GRect::SetSize(LONG w, LONG h)
{
    SetWidth(w);
    SetHeight(h);
}

void GRect::Normalization()
{
    if (right < left)
        SwapLeftRight();
    if (bottom < top)
        SwapTopBottom();
}

// Swapping both pairs turns a normalised rectangle into one with negative width and height;
// Normalization undoes it.
void GRect::Swap()
{
    SwapLeftRight();
    SwapTopBottom();
}

void GRect::SwapLeftRight() { std::swap(left, right); }
void GRect::SwapTopBottom() { std::swap(top, bottom); }

}  // namespace TNC

namespace UtilsRect {

void SetRect(RECT* rect, LONG l, LONG t, LONG r, LONG b)
{
    *rect = {l, t, r, b};
}

void SetRectEmpty(RECT* rect)
{
    *rect = {0, 0, 0, 0};
}

int OffsetRect(RECT* rect, LONG dx, LONG dy)
{
    // Deflating left and top by dx, dy and right and bottom by −dx, −dy adds dx and dy to every
    // edge, which moves the rectangle.
    return DeflateRect(rect, dx, dy, -dx, -dy);
}

int DeflateRect(RECT* rect, LONG dx, LONG dy, int clampAtZero)
{
    DeflateRect(rect, dx, dy, dx, dy);
    // The clamp runs after the shrink. With dx −5, a left of 3 becomes −2 and then 0, while right
    // is kept.
    if (clampAtZero) {
        rect->left = std::max<LONG>(rect->left, 0);
        rect->top = std::max<LONG>(rect->top, 0);
    }
    return 1;
}

int DeflateRect(RECT* rect, LONG l, LONG t, LONG r, LONG b)
{
    rect->left += l;
    rect->top += t;
    rect->right -= r;
    rect->bottom -= b;
    return 1;
}

void Normal(RECT* rect)
{
    if (rect->right < rect->left)
        std::swap(rect->left, rect->right);
    if (rect->bottom < rect->top)
        std::swap(rect->top, rect->bottom);
}

int IsRectEqual(const RECT* a, const RECT* b)
{
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

int IsRectContain(const RECT* outer, const RECT* inner)
{
    return inner->left > outer->left && inner->top > outer->top && inner->right < outer->right &&
           inner->bottom < outer->bottom;
}

int PointInRect(const RECT* rect, LONG x, LONG y)
{
    return rect->left <= x && x <= rect->right && rect->top <= y && y <= rect->bottom;
}

int PointInRect(const RECT* rect, POINT pt)
{
    return PointInRect(rect, pt.x, pt.y);
}

int UnionRectangle(RECT* out, const RECT* a, const RECT* b)
{
    // Empty here means a width or height below 1, the same rule as IsRectangleEmpty for integer
    // edges.
    auto empty = [](const RECT* r) { return r->right - r->left < 1 || r->bottom - r->top < 1; };
    if (empty(a) && empty(b)) {
        SetRectEmpty(out);
        return 0;
    }
    if (empty(a) || empty(b)) {
        *out = empty(a) ? *b : *a;
        return 1;
    }
    *out = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
    return 1;
}

void TransformRect(RECT* rect, const TNC::Transform2d& transform)
{
    double x1 = rect->left, y1 = rect->top, x2 = rect->right, y2 = rect->bottom;
    transform.transform(&x1, &y1);
    transform.transform(&x2, &y2);
    *rect = {static_cast<LONG>(x1), static_cast<LONG>(y1), static_cast<LONG>(x2), static_cast<LONG>(y2)};
}

}  // namespace UtilsRect
