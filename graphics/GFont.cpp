/*
 * Turns a face, point size and style bits into a GDI font and measures text with it through one
 * screen DC that the whole process shares under a recursive mutex. Each measuring method takes
 * that lock, selects its own font into the DC only when another handle was recorded there, and
 * measures again while a result comes back empty. Glyph outlines come from GDI's native TrueType
 * buffers and are replayed into a path as moves, lines and quadratic curves. CResourceFont creates
 * fonts on first request, keyed by style row and level or by name, and parks replaced fonts so
 * that pointers already handed out stay valid; the UtilsFont functions reach whichever cache
 * InstallResourceFont set and return null while none is set.
 */
#include "graphics/GFont.h"

#include "foundation/Char16String.h"
#include "foundation/GlobalScale.h"
#include "foundation/UtilsString.h"
#include "graphics/GPathStorage.h"
#include "graphics/TextMultilineInfo.h"
#include "win32/WinDC.h"
#include "win32/WinFont.h"
#include "win32/WinRuntime.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <mutex>

namespace TNC {

namespace {

// One measuring DC for the process, made on first use so that loading the library touches
// no display and no other static has to exist first.
struct MeasuringContext {
    // Guards dc and selected; being recursive, a thread that already holds it can take it again.
    std::recursive_mutex lock;
    HDC dc = GetDC(nullptr);
    // The handle this code last selected, compared to skip SelectObject; other code may still
    // change the DC's real font behind it.
    HGDIOBJ selected = nullptr;

    ~MeasuringContext() { ReleaseDC(nullptr, dc); }
};

MeasuringContext& Measuring()
{
    // A function-local static is built on the first call, thread-safely in C++11, and destroyed at
    // exit, which releases the DC.
    static MeasuringContext context;
    return context;
}

// Bytes of the UTF-8 character at p, never stepping over the terminator of a cut character.
int Utf8Step(const char* p)
{
    // mbclen_utf8 reads the length from the lead byte; for a three-byte lead followed by a
    // terminator this returns 1, so callers stop on the terminator.
    int n = mbclen_utf8(p);
    for (int i = 1; i < n; ++i)
        if (!p[i])
            return i;
    return n;
}

// Either side under 1 counts as empty, which is what makes the measuring calls try again.
bool IsEmptySize(const SIZE& s) { return s.cx < 1 || s.cy < 1; }

int Utf8ToWide(const char* text, int length, BasicStringBufferW& out)
{
    return UtilsString::MultiByteToUnicode(text, length, out, CP_UTF8);
}

// 16.16 fixed point: value = 2 and fract = 32768 give 2.5.
double FixedToDouble(const FIXED& f) { return f.value + f.fract / 65536.0; }

// Set by InstallResourceFont and not owned here; nothing here deletes it.
CResourceFont* g_cache = nullptr;

}  // namespace

GFont::~GFont()
{
    if (m_handle)
        DeleteObject(m_handle);
}

void GFont::CreateFontObject(const char* face, int size, unsigned style)
{
    // The font keeps its previous face, size and handle.
    if (!face || !*face)
        return;
    m_face = face;
    m_size = size;
    m_style = style;
    // The scale passes through float, so it carries only float precision.
    double scale = static_cast<float>(get_system_point_dpi_scale());
    // For example, size 12 at scale 1.5 gives 18, and MulDiv(18, 96, 72) gives a pixel height of
    // 24.
    m_pointHeight = static_cast<int>(std::lround(size * scale));
    m_pixelHeight = MulDiv(m_pointHeight, 96, 72);
    Rebuild(scale);
}

void GFont::ChangeSizeWithDPI(double factor)
{
    double x = static_cast<float>(factor);
    int pt = static_cast<int>(std::lround(m_size * x));
    int px = MulDiv(pt, 96, 72);
    // Only a change of pixel height rebuilds; the heavier weights chosen above factor 1.5 are not
    // reconsidered otherwise.
    if (px == m_pixelHeight)
        return;
    m_pointHeight = pt;
    m_pixelHeight = px;
    Rebuild(x);
}

void GFont::Rebuild(double factor)
{
    if (m_handle) {
        DeleteObject(m_handle);
        m_handle = nullptr;
    }
    LOGFONTA lf{};
    // A negative height asks GDI for the character height rather than the cell height.
    lf.lfHeight = -m_pointHeight;
    bool dense = factor > 1.5;
    // Above factor 1.5 the weights go heavier: 800 instead of bold, 600 instead of 400.
    lf.lfWeight = (m_style & kBold) ? (dense ? 800 : FW_BOLD) : (dense ? 600 : 400);
    lf.lfItalic = (m_style & kItalic) ? 1 : 0;
    lf.lfUnderline = (m_style & kUnderline) ? 1 : 0;
    // kStrikeOut is 8, so the field is 8 or 0; GDI treats any nonzero value as strike-out.
    lf.lfStrikeOut = static_cast<BYTE>(m_style & kStrikeOut);
    lf.lfCharSet = DEFAULT_CHARSET;
    TnStringShortA260 name;
    // The face is kept as UTF-8 but LOGFONTA wants the ANSI code page, hence the conversion.
    UtilsString::ToMultiByte(m_face.c_str(), -1, name, CP_UTF8, CP_ACP);
    // lf was zeroed and at most LF_FACESIZE - 1 bytes are copied, so the name always stays
    // terminated.
    std::strncpy(lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    m_logFont = lf;
    m_handle = CreateFontIndirectA(&m_logFont);
}

HDC GFont::SelectIntoMeasuringDC()
{
    MeasuringContext& m = Measuring();
    // Callers already hold the font lock, so the check and the select cannot interleave with
    // another thread's.
    if (m_handle != m.selected) {
        SelectObject(m.dc, m_handle);
        m.selected = m_handle;
    }
    return m.dc;
}

template <typename Measure>
SIZE GFont::MeasureWithRetry(HDC dc, Measure measure)
{
    MeasuringContext& m = Measuring();
    SIZE size{0, 0};
    measure(size);
    // One measure plus up to ten retries; empty text never gets here, so an empty size means a
    // failed call or a font changed underneath.
    for (int i = 0; i < 10 && IsEmptySize(size); ++i) {
        // Someone else may have selected another font into the shared DC.
        HGDIOBJ current = GetCurrentObject(dc, OBJ_FONT);
        // When the DC's font differs from the recorded one, this font is selected again before the
        // next try.
        if (current != m.selected) {
            m.selected = current;
            if (m_handle != current) {
                SelectObject(dc, m_handle);
                m.selected = m_handle;
            }
        }
        measure(size);
    }
    return size;
}

SIZE GFont::GetTextSizeA(const char* text, int length)
{
    if (!m_handle || !text || !*text || length == 0)
        return SIZE{0, 0};
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    std::lock_guard<std::recursive_mutex> guard(Measuring().lock);
    HDC dc = SelectIntoMeasuringDC();
    // The ASCII check covers the whole zero-terminated text, not only the first length bytes;
    // other text is measured in UTF-16 units.
    if (UtilsString::IsASCIITextA(text, -1))
        return MeasureWithRetry(dc, [&](SIZE& s) { GetTextExtentPoint32A(dc, text, length, &s); });
    TnStringShortW260 wide;
    int count = Utf8ToWide(text, length, wide);
    // A failed or empty conversion gives a zero size rather than measuring garbage.
    if (count <= 0)
        return SIZE{0, 0};
    return MeasureWithRetry(dc, [&](SIZE& s) { GetTextExtentPoint32W(dc, wide.c_str(), count, &s); });
}

SIZE GFont::GetTextSizeW(const char16_t* text, int length)
{
    if (!m_handle || !text || !*text || length == 0)
        return SIZE{0, 0};
    // The length counts UTF-16 code units.
    if (length < 0)
        length = static_cast<int>(wcslen_char16(text));
    std::lock_guard<std::recursive_mutex> guard(Measuring().lock);
    HDC dc = SelectIntoMeasuringDC();
    return MeasureWithRetry(dc, [&](SIZE& s) { GetTextExtentPoint32W(dc, text, length, &s); });
}

void GFont::GetTextCharsSize(const char* text, std::vector<int>& widths)
{
    if (!text || !*text)
        return;
    std::lock_guard<std::recursive_mutex> guard(Measuring().lock);
    HDC dc = SelectIntoMeasuringDC();
    for (const char* p = text; *p;) {
        int n = Utf8Step(p);
        auto measure = [&](SIZE& s) {
            // An ASCII byte is measured directly; any other character is converted, and may become
            // two UTF-16 units.
            if (static_cast<unsigned char>(*p) < 0x80) {
                GetTextExtentPoint32A(dc, p, 1, &s);
            } else {
                TnStringShortW64 wide;
                int count = Utf8ToWide(p, n, wide);
                GetTextExtentPoint32W(dc, wide.c_str(), count, &s);
            }
        };
        SIZE s{0, 0};
        measure(s);
        // A single retry here, without re-selecting the font; the width is pushed even if the
        // second try is still empty.
        if (IsEmptySize(s))
            measure(s);
        widths.push_back(s.cx);
        p += n;
    }
}

int GFont::GetTextGlyph(GPathStorage& path, const char* text, int length, int spacing)
{
    if (length == 0 || !text || !*text || !m_handle)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(Measuring().lock);
    HDC dc = SelectIntoMeasuringDC();
    TnStringShortW260 wide;
    int count = Utf8ToWide(text, length, wide);
    const char16_t* units = wide.c_str();
    // MAT2 fields are {fract, value}, so {0, 1} is 1.0 and this is the identity matrix GDI
    // requires.
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    // Native outlines in FIXED coordinates, without hinting.
    const UINT format = GGO_NATIVE | GGO_UNHINTED;
    std::vector<unsigned char> buffer;
    double penX = 0, penY = 0;
    int total = 0;
    for (int i = 0; i < count;) {
        // A surrogate pair spans two units; the step is clamped to the units left and to at least
        // 1.
        int n = std::max(1, std::min(mbclen_utf16(units + i), count - i));
        UINT ch = units[i];
        i += n;
        GLYPHMETRICS gm{};
        // With no buffer GDI only returns the byte count the outline needs.
        DWORD size = GetGlyphOutlineW(dc, ch, format, &gm, 0, nullptr, &identity);
        // A glyph without an outline (a space) still moves the pen on.
        if (size == GDI_ERROR || static_cast<int>(size) < 0)
            continue;
        // The buffer only grows and is reused for every glyph.
        if (buffer.size() < size + 1)
            buffer.resize(size + 1);
        // A size of 0 skips the second call and the parsing but still reaches the advance below,
        // using gm from the first call.
        if (size > 0 && GetGlyphOutlineW(dc, ch, format, &gm, static_cast<DWORD>(buffer.size()), buffer.data(),
                                         &identity) == GDI_ERROR)
            continue;
        // GDI outlines have y up; subtracting from penY turns them y down with the baseline on
        // penY.
        auto point = [&](const POINTFX& p, double& x, double& y) {
            x = penX + FixedToDouble(p.x);
            y = penY - FixedToDouble(p.y);
        };
        const unsigned char* at = buffer.data();
        const unsigned char* end = at + (size > 0 ? size : 0);
        while (at + sizeof(TTPOLYGONHEADER) <= end) {
            TTPOLYGONHEADER header;
            std::memcpy(&header, at, sizeof header);
            // A header whose byte count is too small or runs past the buffer ends this glyph's
            // parsing.
            if (header.cb < sizeof header || header.cb > static_cast<DWORD>(end - at))
                break;
            const unsigned char* polyEnd = at + header.cb;
            double x, y;
            point(header.pfxStart, x, y);
            path.add_vertex(x, y, PathCmdMoveTo);
            const unsigned char* c = at + sizeof header;
            // Each record is a WORD type and a WORD point count followed by that many POINTFX.
            while (c + 4 <= polyEnd) {
                WORD type, points;
                std::memcpy(&type, c, 2);
                std::memcpy(&points, c + 2, 2);
                const unsigned char* pts = c + 4;
                if (pts + points * sizeof(POINTFX) > polyEnd)
                    break;
                // Copied out so the points are read aligned.
                std::vector<POINTFX> p(points);
                std::memcpy(p.data(), pts, points * sizeof(POINTFX));
                if (type == TT_PRIM_LINE) {
                    for (const POINTFX& q : p) {
                        point(q, x, y);
                        path.add_vertex(x, y, PathCmdLineTo);
                    }
                } else if (type == TT_PRIM_QSPLINE) {
                    // Every point but the last is a control point; between two controls the
                    // on-curve end is their midpoint. For points A, B, C this gives (A, mid A-B)
                    // then (B, C).
                    for (int k = 0; k + 1 < points; ++k) {
                        double cx, cy, ex, ey;
                        point(p[k], cx, cy);
                        point(p[k + 1], ex, ey);
                        if (k < points - 2) {
                            ex = (cx + ex) / 2;
                            ey = (cy + ey) / 2;
                        }
                        path.add_vertex(cx, cy, PathCmdCurve3);
                        path.add_vertex(ex, ey, PathCmdCurve3);
                    }
                }
                c = pts + points * sizeof(POINTFX);
            }
            // Each contour is closed back to its MoveTo; record types other than lines and
            // quadratic splines were skipped above.
            path.add_vertex(0, 0, PathCmdEndPoly | PathFlagClose | PathFlagCw);
            at = polyEnd;
        }
        // Spacing is added after every glyph, the last included: three glyphs of 10 with spacing 2
        // return 36.
        int advance = spacing + gm.gmCellIncX;
        total += advance;
        penX += advance;
        penY += gm.gmCellIncY;
    }
    return total;
}

int GFont::GetTextSizeWithNewline(const char* text, int length, TextMultilineInfo* info, int countOnly)
{
    if (!info || !text || !*text || length == 0 || !m_handle)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(Measuring().lock);
    HDC dc = SelectIntoMeasuringDC();
    int added = 0;
    const char* p = text;
    // Walks to the terminator; length is only tested for zero.
    while (*p) {
        const char* start = p;
        // A newline at the very start stays inside the first line.
        do
            p += Utf8Step(p);
        while (*p && *p != '\n');
        int bytes = static_cast<int>(p - start);
        SIZE size = MeasureWithRetry(dc, [&](SIZE& s) { GetTextExtentPoint32A(dc, start, bytes, &s); });
        info->AddSinglelineText(SinglelineText{size, start, bytes}, countOnly);
        ++added;
        if (*p == '\n')
            ++p;
        // Each further newline adds an empty line with the previous line's height, so "a\n\nb"
        // gives three lines, "a\n" one and "a\n\n" two.
        while (*p == '\n') {
            info->AddSinglelineText(SinglelineText{SIZE{0, size.cy}, p, 0}, countOnly);
            ++added;
            ++p;
        }
    }
    return added;
}

CResourceFont::~CResourceFont()
{
    // Defaults, named fonts and retired fonts are all owned and all deleted here.
    for (auto& row : m_defaults)
        for (GFont* f : row)
            delete f;
    for (auto& entry : m_fonts)
        delete entry.second;
    for (GFont* f : m_retired)
        delete f;
}

int CResourceFont::StyleRow(int style)
{
    // Only the four single styles have rows; a combination such as 3 gets -1.
    switch (style) {
    case SGFontRegular: return 0;
    case SGFontUnderline: return 1;
    case SGFontBold: return 2;
    case SGFontItalic: return 3;
    default: return -1;
    }
}

void CResourceFont::Retire(GFont* font)
{
    // Parked rather than deleted, and freed only by the destructor; null is ignored.
    if (font)
        m_retired.push_back(font);
}

GFont* CResourceFont::GetDefaultFont(int style, int level)
{
    // Indexed by level - 1: level 1 is 42, level 12 is 8.
    static const int kSizes[kLevels] = {42, 38, 34, 30, 26, 20, 18, 16, 14, 12, 10, 8};
    int row = StyleRow(style);
    if (row < 0 || level < 1 || level > kLevels)
        return nullptr;
    GFont*& slot = m_defaults[row][level - 1];
    if (!slot) {
        slot = new GFont;
        // The SGFont values equal GFont's bold, italic and underline bits, so the style passes
        // straight through.
        slot->CreateFontObject("微软雅黑", kSizes[level - 1], static_cast<unsigned>(style));
    }
    return slot;
}

void CResourceFont::UpdateDefaultFont(int style, unsigned index, GFont* font)
{
    int row = StyleRow(style);
    if (row < 0 || index >= static_cast<unsigned>(kLevels))
        return;
    GFont*& slot = m_defaults[row][index];
    // Putting the same pointer back does not retire it; a null font empties the slot, and the next
    // GetDefaultFont makes a new one.
    if (slot != font)
        Retire(slot);
    slot = font;
}

GFont* CResourceFont::GetFont(const char* key)
{
    if (!key || !*key)
        return nullptr;
    // Looks up only; unlike the face overload it never creates.
    auto it = m_fonts.find(TnStringA(key));
    return it == m_fonts.end() ? nullptr : it->second;
}

GFont* CResourceFont::GetFont(const char* face, int size, unsigned style)
{
    if (!face || !*face)
        return nullptr;
    TnStringA key;
    // Face "Sans", size 12, bold gives "Sans12__B"; strike-out is not in the key, so fonts
    // differing only in it share one entry.
    key.format("%s%d%s%s%s", face, size, (style & GFont::kItalic) ? "I" : "_",
               (style & GFont::kUnderline) ? "U" : "_", (style & GFont::kBold) ? "B" : "_");
    // operator[] inserts a null slot, which is then filled.
    GFont*& slot = m_fonts[key];
    if (!slot) {
        slot = new GFont;
        slot->CreateFontObject(face, size, style);
    }
    return slot;
}

void CResourceFont::AddFont(const char* name, GFont* font)
{
    // Only null is refused; an empty name is a valid key. The cache takes ownership of font.
    if (!name)
        return;
    GFont*& slot = m_fonts[TnStringA(name)];
    if (slot != font)
        Retire(slot);
    slot = font;
}

void CResourceFont::ChangeFontSizeWithDPI(double factor)
{
    // Retired fonts are not rescaled.
    for (auto& row : m_defaults)
        for (GFont* f : row)
            if (f)
                f->ChangeSizeWithDPI(factor);
    for (auto& entry : m_fonts)
        if (entry.second)
            entry.second->ChangeSizeWithDPI(factor);
}

void InstallResourceFont(CResourceFont* cache) { g_cache = cache; }
CResourceFont* ResourceFont() { return g_cache; }

namespace UtilsFont {

void AddFont(const char* name, GFont* font)
{
    if (CResourceFont* c = ResourceFont())
        c->AddFont(name, font);
}

GFont* GetDefaultFont(int style, int level)
{
    CResourceFont* c = ResourceFont();
    return c ? c->GetDefaultFont(style, level) : nullptr;
}

GFont* GetHFont(const char* key)
{
    CResourceFont* c = ResourceFont();
    return c ? c->GetFont(key) : nullptr;
}

GFont* GetHFont(const char* face, int size, unsigned style)
{
    CResourceFont* c = ResourceFont();
    return c ? c->GetFont(face, size, style) : nullptr;
}

SIZE GetStringSizeByVerChina(GFont* font, const char* text)
{
    SIZE total{0, 0};
    if (!font || !text || !*text)
        return total;
    for (const char* p = text; *p;) {
        int n = Utf8Step(p);
        SIZE s = font->GetTextSize(p, n);
        // Each character is measured as its own row: 12x16 and 14x16 give 14x32.
        total.cx = std::max(total.cx, s.cx);
        total.cy += s.cy;
        p += n;
    }
    return total;
}

}  // namespace UtilsFont

}  // namespace TNC
