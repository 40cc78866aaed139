#include "win32/WinText.h"

#include "win32/WinGdiObjects.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using WinGdi::DC;
using WinGdi::RectList;

// Where a DC's logical coordinates land in device space: origin, then the images of the
// logical x and y unit vectors.
struct Affine {
    double ox, oy, ux, uy, vx, vy;
    void Map(double x, double y, double* dx, double* dy) const
    {
        *dx = ox + x * ux + y * vx;
        *dy = oy + x * uy + y * vy;
    }
};

Affine DeviceAffine(const DC& dc)
{
    Affine a;
    double x1, y1, x2, y2;
    WinGdi::LogicalToDevice(dc, 0, 0, &a.ox, &a.oy);
    WinGdi::LogicalToDevice(dc, 1, 0, &x1, &y1);
    WinGdi::LogicalToDevice(dc, 0, 1, &x2, &y2);
    a.ux = x1 - a.ox;
    a.uy = y1 - a.oy;
    a.vx = x2 - a.ox;
    a.vy = y2 - a.oy;
    return a;
}

// The box of pixels a call wrote, handed to the DC at the end (WinGdi::NoteDrawn).
struct Touched {
    RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    void Add(int left, int top, int right, int bottom)
    {
        box = RECT{std::min<LONG>(box.left, left), std::min<LONG>(box.top, top), std::max<LONG>(box.right, right),
                   std::max<LONG>(box.bottom, bottom)};
    }
    // Window DCs keep the box; other DCs need not hear of it.
    void Note(DC& dc) const
    {
        if (dc.buffer && box.right > box.left)
            WinGdi::NoteDrawn(dc, box);
    }
};

// What a span callback paints into.
struct Paint {
    const WinGdi::Bitmap* bitmap;
    const RectList* area;
    int r, g, b;
    Touched* touched;  // null when nobody asks
    FT_Vector shift;   // added to each span (see RasterizeOutline)
};

Paint MakePaint(const DC& dc, const RectList& area, COLORREF color, Touched* touched)
{
    return Paint{dc.bitmap, &area, GetRValue(color), GetGValue(color), GetBValue(color), dc.buffer ? touched : nullptr,
                 FT_Vector{0, 0}};
}

// Coverage c of an opaque colour over a pixel. Pixels are non-premultiplied: over an opaque
// pixel this is a plain mix and alpha stays 255; over a translucent one it is "source over".
void Blend(BYTE* p, int bytes, const Paint& paint, int c)
{
    if (c == 0)  // spans may carry no coverage; over alpha 0 there would be no weight at all
        return;
    const int inverse = 255 - c;
    const int source[3] = {paint.b, paint.g, paint.r};
    if (bytes == 3 || p[3] == 255) {
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<BYTE>((source[i] * c + p[i] * inverse + 127) / 255);
        return;
    }
    const int below = (p[3] * inverse + 127) / 255;
    const int alpha = c + below;
    for (int i = 0; i < 3; ++i)
        p[i] = static_cast<BYTE>((source[i] * c + p[i] * below + alpha / 2) / alpha);
    p[3] = static_cast<BYTE>(alpha);
}

void Spans(int y, int count, const FT_Span* spans, void* user)
{
    const Paint& paint = *static_cast<const Paint*>(user);
    const long long row = -(y + static_cast<long long>(paint.shift.y)) - 1;  // FreeType's rows grow upward
    if (row < 0 || row >= paint.bitmap->height)
        return;
    BYTE* line = paint.bitmap->Row(static_cast<int>(row));
    const int bytes = paint.bitmap->bitsPerPixel / 8;
    for (const RECT& r : *paint.area) {
        if (row < r.top || row >= r.bottom)
            continue;
        for (int i = 0; i < count; ++i) {
            const long long x0 = spans[i].x + static_cast<long long>(paint.shift.x);
            const long long from = std::max<long long>(x0, r.left), to = std::min<long long>(x0 + spans[i].len, r.right);
            if (paint.touched != nullptr && from < to && spans[i].coverage != 0)
                paint.touched->Add(int(from), int(row), int(to), int(row) + 1);
            for (long long x = from; x < to; ++x)
                Blend(line + x * bytes, bytes, paint, spans[i].coverage);
        }
    }
}

// One row of a mask's coverage blended as Blend would, with the pixel size fixed. Over opaque
// pixels Blend is a plain mix, and the mix of coverage 0 leaves a pixel as it is and that of
// 255 gives the colour, so a run of opaque pixels is mixed without a branch a pixel.
template <int kBytes>
void BlendRow(BYTE* pixel, const unsigned char* coverage, int count, const Paint& paint)
{
    bool opaque = true;
    for (int i = 0; kBytes == 4 && i < count && opaque; ++i)
        opaque = pixel[i * 4 + 3] == 255;
    if (!opaque) {
        for (int i = 0; i < count; ++i)
            Blend(pixel + i * kBytes, kBytes, paint, coverage[i]);
        return;
    }
    const unsigned b = paint.b, g = paint.g, r = paint.r;
    for (int i = 0; i < count; ++i, pixel += kBytes) {
        const unsigned c = coverage[i], inverse = 255 - c;
        pixel[0] = static_cast<BYTE>((b * c + pixel[0] * inverse + 127) / 255);
        pixel[1] = static_cast<BYTE>((g * c + pixel[1] * inverse + 127) / 255);
        pixel[2] = static_cast<BYTE>((r * c + pixel[2] * inverse + 127) / 255);
    }
}

#if defined(__SSE2__)
// 32-bit pixels four at a time in 16-bit lanes; (t + (t >> 8)) >> 8 with t = x + 128 is
// (x + 127) / 255 for every x up to 255 * 255, so the pixels are Blend's to the bit. A group
// holding a pixel that is not opaque goes through Blend, as do the last one to three pixels of a
// row (BlitMask rounds rows up to whole groups where it may).
template <>
void BlendRow<4>(BYTE* pixel, const unsigned char* coverage, int count, const Paint& paint)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i source = _mm_setr_epi16(short(paint.b), short(paint.g), short(paint.r), 255, short(paint.b),
                                          short(paint.g), short(paint.r), 255);
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    auto mix = [&](__m128i d, __m128i c) {
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(source, c), _mm_mullo_epi16(d, _mm_sub_epi16(full, c)));
        x = _mm_add_epi16(x, half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    // Four pixels and their coverage; false (nothing written) when one is not opaque.
    auto group = [&](BYTE* p, int four) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, alpha), alpha)) != 0xFFFF)
            return false;
        __m128i c = _mm_cvtsi32_si128(four);
        c = _mm_unpacklo_epi8(c, c);
        c = _mm_unpacklo_epi16(c, c);  // each pixel's coverage in its four bytes
        const __m128i low = mix(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(c, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(c, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(low, high));
        return true;
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        int four;
        std::memcpy(&four, coverage + i, 4);
        if (four != 0 && !group(pixel + i * 4, four))
            for (int k = i; k < i + 4; ++k)
                Blend(pixel + k * 4, 4, paint, coverage[k]);
    }
    for (; i < count; ++i)
        Blend(pixel + i * 4, 4, paint, coverage[i]);
}
#endif

// A cached glyph mask over the pixels, under the area, as Spans would have blended its spans.
// A row that is not cut on the right runs on over the mask's padding (no coverage, which leaves
// pixels as they are) to a whole group of four, where the bitmap's row has the room.
void BlitMask(const WinGdi::GlyphMask& mask, int column, int row, const Paint& paint)
{
    const int bytes = paint.bitmap->bitsPerPixel / 8;
    const int firstRow = std::max(0, -row), lastRow = std::min(mask.height, paint.bitmap->height - row);
    for (int r = firstRow; r < lastRow; ++r) {
        const int y = row + r;
        BYTE* line = paint.bitmap->Row(y);
        const unsigned char* coverage = mask.coverage.data() + size_t(r) * mask.stride;
        for (const RECT& rect : *paint.area) {
            if (y < rect.top || y >= rect.bottom)
                continue;
            const int from = std::max<int>(column, rect.left), to = std::min<int>(column + mask.width, rect.right);
            if (from >= to)
                continue;
            if (paint.touched != nullptr)
                paint.touched->Add(from, y, to, y + 1);
            int count = to - from;
            if (to == column + mask.width) {
                const int padded = std::min((count + 3) & ~3, mask.stride - (from - column));
                if (from + padded <= paint.bitmap->width)
                    count = padded;
            }
            if (bytes == 4)
                BlendRow<4>(line + size_t(from) * 4, coverage + (from - column), count, paint);
            else
                BlendRow<3>(line + size_t(from) * 3, coverage + (from - column), to - from, paint);
        }
    }
}

// The raster's clip box: the area's bounds in FreeType's y-up pixels.
FT_BBox RasterBox(const RectList& area)
{
    RECT b = WinGdi::BoundsOf(area);
    return FT_BBox{b.left, -b.bottom, b.right, -b.top};
}

bool Meets(const FT_Outline& outline, const FT_BBox& box)
{
    FT_BBox c;
    FT_Outline_Get_CBox(&outline, &c);
    return c.xMax > box.xMin * 64 && c.xMin < box.xMax * 64 && c.yMax > box.yMin * 64 && c.yMin < box.yMax * 64;
}

FT_Pos To26Dot6(double v) { return static_cast<FT_Pos>(std::lround(v * 64)); }

// Fills a logical rectangle, turned with the DC's transform, through the same rasteriser.
void FillLogicalRect(const Affine& a, double left, double top, double right, double bottom, Paint& paint)
{
    const double corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    FT_Vector points[4];
    char tags[4];
    for (int i = 0; i < 4; ++i) {
        double x, y;
        a.Map(corners[i][0], corners[i][1], &x, &y);
        points[i] = FT_Vector{To26Dot6(x), To26Dot6(-y)};
        tags[i] = FT_CURVE_TAG_ON;
    }
    short ends[1] = {3};
    FT_Outline outline = {};
    outline.n_contours = 1;
    outline.n_points = 4;
    outline.points = points;
    outline.tags = tags;
    outline.contours = ends;
    FT_BBox box = RasterBox(*paint.area);
    if (Meets(outline, box))
        WinGdi::RasterizeOutline(outline, box, Spans, &paint, &paint.shift);
}

// Each glyph's outline turned with the DC's transform and scan-converted over the pixels.
void DrawOutlines(const Affine& a, double x, double baseline, const WCHAR* text, int count, WinGdi::Object* font,
                  Paint& paint)
{
    const FT_BBox box = RasterBox(*paint.area);
    WinGdi::ForEachGlyph(font, text, count, [&](FT_Outline& outline, int pen) {
        // Glyph space is y-up from the pen on the baseline; FreeType's device space is the
        // DC's device space with y negated.
        const double px = x + pen, py = baseline;
        FT_Matrix matrix = {static_cast<FT_Fixed>(std::lround(a.ux * 65536)), static_cast<FT_Fixed>(std::lround(-a.vx * 65536)),
                            static_cast<FT_Fixed>(std::lround(-a.uy * 65536)), static_cast<FT_Fixed>(std::lround(a.vy * 65536))};
        FT_Outline_Transform(&outline, &matrix);
        FT_Outline_Translate(&outline, To26Dot6(a.ox + px * a.ux + py * a.vx), To26Dot6(-(a.oy + px * a.uy + py * a.vy)));
        if (Meets(outline, box))
            WinGdi::RasterizeOutline(outline, box, Spans, &paint, &paint.shift);
    });
}

// Draws count units with the cell's top-left corner at logical (x, y); underline, strike-out
// and an opaque background follow the font and the DC.
void DrawRun(const DC& dc, double x, double y, const WCHAR* text, int count, const RectList& area, Touched* touched)
{
    if (dc.bitmap == nullptr || dc.font == nullptr || area.empty() || count <= 0)
        return;
    const WinGdi::FontMetrics m = WinGdi::GetFontMetrics(dc.font);
    const Affine a = DeviceAffine(dc);
    const double baseline = y + m.ascent;
    const bool wholeRun = dc.bkMode == OPAQUE || m.underline || m.strikeOut;
    const int width = wholeRun ? WinGdi::LayoutText(dc.font, text, count, nullptr) : 0;
    if (dc.bkMode == OPAQUE) {
        Paint back = MakePaint(dc, area, dc.bkColor, touched);
        FillLogicalRect(a, x, y, x + width, baseline + m.descent, back);
    }
    Paint paint = MakePaint(dc, area, dc.textColor, touched);
    // Untransformed text blits the glyphs' cached coverage; turned or scaled text, and pens off
    // the quarter-pixel grid, draw the outlines.
    const bool translation = a.ux == 1 && a.uy == 0 && a.vx == 0 && a.vy == 1;
    const auto blit = [&](const WinGdi::GlyphMask& mask, int column, int row) { BlitMask(mask, column, row, paint); };
    if (!translation || !WinGdi::ForEachGlyphMask(dc.font, text, count, a.ox + x, a.oy + baseline, blit))
        DrawOutlines(a, x, baseline, text, count, dc.font, paint);
    if (m.underline) {
        const double top = baseline + m.underlineOffset - m.underlineThickness / 2;
        FillLogicalRect(a, x, top, x + width, top + m.underlineThickness, paint);
    }
    if (m.strikeOut) {
        const double top = baseline - m.strikeOffset;
        FillLogicalRect(a, x, top, x + width, top + m.strikeThickness, paint);
    }
}

// The device-space bounds of a logical rectangle.
RectList DeviceRect(const DC& dc, const RECT& r)
{
    const Affine a = DeviceAffine(dc);
    double xs[4], ys[4];
    a.Map(r.left, r.top, &xs[0], &ys[0]);
    a.Map(r.right, r.top, &xs[1], &ys[1]);
    a.Map(r.right, r.bottom, &xs[2], &ys[2]);
    a.Map(r.left, r.bottom, &xs[3], &ys[3]);
    RECT box = {static_cast<LONG>(std::lround(*std::min_element(xs, xs + 4))), static_cast<LONG>(std::lround(*std::min_element(ys, ys + 4))),
                static_cast<LONG>(std::lround(*std::max_element(xs, xs + 4))), static_cast<LONG>(std::lround(*std::max_element(ys, ys + 4)))};
    return (box.left < box.right && box.top < box.bottom) ? RectList{box} : RectList{};
}

// [SECTION] DrawText layout

struct Line {
    std::u16string text;
    int width;
    int underline;  // index of the prefixed character in text, or -1
};

bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Ideographs, kana, hangul, full-width forms and astral characters may break on either side.
bool IsCjk(WCHAR c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0xD800 && c <= 0xDFFF);
}

bool IsSpace(WCHAR c) { return c == u' ' || c == u'\t'; }

// A line may start at i: after a run of spaces, or beside an ideograph (never inside a pair).
bool IsBreak(const std::u16string& s, size_t i)
{
    if (IsLowSurrogate(s[i]))
        return false;
    return (IsSpace(s[i - 1]) && !IsSpace(s[i])) || IsCjk(s[i - 1]) || IsCjk(s[i]);
}

class Layout {
public:
    Layout(WinGdi::Object* font, const std::u16string& text, int underline, UINT format, int limit)
        : font_(font), text_(text), underline_(underline), format_(format), limit_(limit)
    {
        advances_.assign(text.size(), 0);
        WinGdi::LayoutText(font, text.data(), static_cast<int>(text.size()), advances_.data());
    }

    std::vector<Line> Run()
    {
        if ((format_ & DT_SINGLELINE) != 0) {
            Add(0, text_.size());
            return std::move(lines_);
        }
        // Paragraphs end at CR, LF or CR LF.
        size_t start = 0;
        for (size_t i = 0; i <= text_.size(); ++i) {
            if (i < text_.size() && text_[i] != u'\r' && text_[i] != u'\n')
                continue;
            Paragraph(start, i);
            if (i + 1 < text_.size() && text_[i] == u'\r' && text_[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        return std::move(lines_);
    }

private:
    int Width(size_t from, size_t to) const
    {
        int w = 0;
        for (size_t i = from; i < to; ++i)
            w += advances_[i];
        return w;
    }

    void Paragraph(size_t start, size_t end)
    {
        if ((format_ & DT_WORDBREAK) == 0) {
            Add(start, end);
            return;
        }
        int width = 0;
        size_t lastBreak = 0;
        for (size_t i = start; i < end; ++i) {
            if (i > start && IsBreak(text_, i))
                lastBreak = i;
            width += advances_[i];
            if (width <= limit_ || i == start)
                continue;
            // A word wider than the box stays whole unless edit-control breaking is asked for.
            size_t cut = lastBreak > start ? lastBreak
                                           : ((format_ & DT_EDITCONTROL) != 0 && !IsLowSurrogate(text_[i]) ? i : 0);
            if (cut == 0)
                continue;
            Add(start, cut);
            start = cut;
            while (start < end && IsSpace(text_[start]))
                ++start;
            lastBreak = 0;
            width = Width(start, i + 1);
            if (start > i)
                i = start - 1, width = 0;
        }
        Add(start, end);
    }

    void Add(size_t from, size_t to)
    {
        size_t trimmed = to;
        while ((format_ & DT_SINGLELINE) == 0 && trimmed > from && IsSpace(text_[trimmed - 1]))
            --trimmed;
        Line line = {text_.substr(from, trimmed - from), Width(from, trimmed), -1};
        if (underline_ >= static_cast<int>(from) && underline_ < static_cast<int>(trimmed))
            line.underline = underline_ - static_cast<int>(from);
        if ((format_ & DT_END_ELLIPSIS) != 0 && line.width > limit_)
            Ellipsis(line, from);
        lines_.push_back(std::move(line));
    }

    // Keeps the longest head that fits with "..." after it.
    void Ellipsis(Line& line, size_t from)
    {
        const std::u16string dots = u"...";
        const int dotsWidth = WinGdi::LayoutText(font_, dots.data(), 3, nullptr);
        size_t keep = 0;
        int width = 0;
        while (keep < line.text.size() && width + advances_[from + keep] + dotsWidth <= limit_)
            width += advances_[from + keep++];
        if (keep > 0 && keep < line.text.size() && IsLowSurrogate(line.text[keep]))
            width -= advances_[from + --keep];
        line.text = line.text.substr(0, keep) + dots;
        line.width = width + dotsWidth;
        if (line.underline >= static_cast<int>(keep))
            line.underline = -1;
    }

    WinGdi::Object* font_;
    const std::u16string& text_;
    int underline_;
    UINT format_;
    int limit_;
    std::vector<int> advances_;
    std::vector<Line> lines_;
};

// Without DT_NOPREFIX "&x" underlines x and "&&" is a literal ampersand.
std::u16string StripPrefixes(const WCHAR* text, int count, UINT format, int* underline)
{
    *underline = -1;
    if ((format & DT_NOPREFIX) != 0)
        return std::u16string(text, static_cast<size_t>(count));
    std::u16string out;
    for (int i = 0; i < count; ++i) {
        if (text[i] != u'&') {
            out += text[i];
        } else if (i + 1 < count && text[i + 1] == u'&') {
            out += u'&';
            ++i;
        } else if (i + 1 < count) {
            *underline = static_cast<int>(out.size());
        }
    }
    return out;
}

int Length(const WCHAR* text)
{
    int n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

}  // namespace

BOOL TextOutW(HDC handle, int x, int y, LPCWSTR text, int count)
{
    DC* dc = WinGdi::FindDC(handle);
    if (dc == nullptr || count < 0 || (text == nullptr && count > 0))
        return FALSE;
    Touched touched;
    DrawRun(*dc, x, y, text, count, WinGdi::DrawableArea(*dc), &touched);
    touched.Note(*dc);
    return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count)
{
    if (count < 0 || (text == nullptr && count > 0))
        return FALSE;
    std::u16string wide = WinGdi::Widen(text, count);
    return TextOutW(dc, x, y, wide.data(), static_cast<int>(wide.size()));
}

BOOL ExtTextOutA(HDC handle, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* advances)
{
    DC* dc = WinGdi::FindDC(handle);
    if (dc == nullptr || advances != nullptr || (text == nullptr && count > 0) || count > 0x7FFFFFFF)
        return FALSE;
    RectList area = WinGdi::DrawableArea(*dc);
    Touched touched;
    if (rect != nullptr && (options & ETO_OPAQUE) != 0) {
        Paint back = MakePaint(*dc, area, dc->bkColor, &touched);
        FillLogicalRect(DeviceAffine(*dc), rect->left, rect->top, rect->right, rect->bottom, back);
    }
    if (rect != nullptr && (options & ETO_CLIPPED) != 0)
        area = WinGdi::IntersectRects(area, DeviceRect(*dc, *rect));
    std::u16string wide = WinGdi::Widen(text, static_cast<int>(count));
    DrawRun(*dc, x, y, wide.data(), static_cast<int>(wide.size()), area, &touched);
    touched.Note(*dc);
    return TRUE;
}

int DrawTextW(HDC handle, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    DC* dc = WinGdi::FindDC(handle);
    if (dc == nullptr || rect == nullptr || (text == nullptr && count != 0))
        return 0;
    if (count < 0)
        count = Length(text);
    const WinGdi::FontMetrics m = WinGdi::GetFontMetrics(dc->font);
    const int lineHeight = m.ascent + m.descent;
    int underline = -1;
    const std::u16string shown = StripPrefixes(text, count, format, &underline);
    const std::vector<Line> lines = Layout(dc->font, shown, underline, format, rect->right - rect->left).Run();
    const int height = lineHeight * static_cast<int>(lines.size());

    if ((format & DT_CALCRECT) != 0) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, line.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    // Vertical placement applies to single lines only, as on Windows.
    int top = rect->top;
    if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0)
        top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if ((format & DT_SINGLELINE) != 0 && (format & DT_BOTTOM) != 0)
        top = rect->bottom - lineHeight;

    RectList area = WinGdi::DrawableArea(*dc);
    Touched touched;
    if ((format & DT_NOCLIP) == 0)
        area = WinGdi::IntersectRects(area, DeviceRect(*dc, *rect));
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        int x = rect->left;
        if ((format & DT_RIGHT) != 0)
            x = rect->right - line.width;
        else if ((format & DT_CENTER) != 0)
            x = rect->left + (rect->right - rect->left - line.width) / 2;
        const int y = top + static_cast<int>(i) * lineHeight;
        DrawRun(*dc, x, y, line.text.data(), static_cast<int>(line.text.size()), area, &touched);
        if (line.underline >= 0 && !area.empty()) {
            std::vector<int> advances(line.text.size());
            WinGdi::LayoutText(dc->font, line.text.data(), static_cast<int>(line.text.size()), advances.data());
            int from = x;
            for (int k = 0; k < line.underline; ++k)
                from += advances[k];
            Paint paint = MakePaint(*dc, area, dc->textColor, &touched);
            const double under = y + m.ascent + m.underlineOffset - m.underlineThickness / 2;
            FillLogicalRect(DeviceAffine(*dc), from, under, from + advances[line.underline], under + m.underlineThickness, paint);
        }
    }
    touched.Note(*dc);
    return (top - rect->top) + height;
}

int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    if (text == nullptr && count != 0)
        return 0;
    std::u16string wide = WinGdi::Widen(text, count);
    return DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), rect, format);
}
