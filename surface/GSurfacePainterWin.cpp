/*
 * Draws and measures text on the device context m_dc through GDI. Narrow text that is all ASCII
 * goes straight to the A functions. Any other narrow text is converted from UTF-8 into a WideText
 * and sent down the char16_t path with length -1, so it is recounted there. Placement bits move
 * the anchor by the measured extent before TextOut, and angled text sets a world transform for one
 * call and then resets it. Each paint holds its colour in a TextColour for that paint only, and a
 * clip set by SetPainterClipRect stays selected until the destructor removes it.
 */
#include "surface/GSurfacePainterWin.h"

#include "foundation/Char16String.h"
#include "foundation/Transform2d.h"
#include "foundation/UtilsString.h"
#include "graphics/GFont.h"
#include "graphics/TextMultilineInfo.h"
#include "win32/WinDC.h"
#include "win32/WinFont.h"
#include "win32/WinText.h"

#include <cmath>
#include <cstring>

namespace TNC {

namespace {

// These values equal DrawText's DT_CENTER, DT_RIGHT, DT_VCENTER and DT_BOTTOM, so one format
// serves both as TextOut placement here and as flags to DrawTextA/W. kPlacement tests for any of
// them.
constexpr unsigned kCentre = 0x1, kRight = 0x2, kMiddle = 0x4, kBottom = 0x8, kPlacement = 0xF;

// UTF-16 form of non-ASCII text: on the stack up to 1024 units, then on the heap.
struct WideText {
    char16_t stack[1024];
    BasicStringBufferW text{stack, 1024};
    // Declared after the buffer, because members start in declaration order: text must exist when
    // length's initialiser converts into it. Zero or less means there is nothing to draw.
    int length;

    WideText(const char* utf8, int bytes) : length(UtilsString::MultiByteToUnicode(utf8, bytes, text, CP_UTF8)) {}
};

// Sets the text colour for one operation and puts the previous one back.
class TextColour {
public:
    TextColour(HDC dc, uint32_t colour) : m_dc(dc), m_previous(SetTextColor(dc, colour)) {}
    ~TextColour() { SetTextColor(m_dc, m_previous); }

private:
    HDC m_dc;
    COLORREF m_previous;
};

// Moves (x, y) by the placement bits of format for a text of the given size.
void Place(unsigned format, SIZE size, double& x, double& y)
{
    if (format & kRight)
        x -= size.cx;
    else if (format & kCentre)
        x -= size.cx / 2.0;
    if (format & kBottom)
        y -= size.cy;
    else if (format & kMiddle)
        y -= size.cy / 2.0;
}

SIZE Extent(HDC dc, const char* text, int length)
{
    // Zeroed first, so a failed measurement yields (0, 0) and placement leaves the anchor where it
    // is.
    SIZE s{0, 0};
    GetTextExtentPoint32A(dc, text, length, &s);
    return s;
}

SIZE Extent(HDC dc, const char16_t* text, int length)
{
    SIZE s{0, 0};
    GetTextExtentPoint32W(dc, text, length, &s);
    return s;
}

BOOL Out(HDC dc, int x, int y, const char* text, int length) { return TextOutA(dc, x, y, text, length); }
BOOL Out(HDC dc, int x, int y, const char16_t* text, int length) { return TextOutW(dc, x, y, text, length); }

template <typename C>
void PaintPlaced(HDC dc, int x, int y, const C* text, int length, uint32_t colour, unsigned format)
{
    if (format & kPlacement) {
        // Placement is done in double and truncated toward zero: x = 10 with a 25-wide text and
        // kCentre gives 10 - 12.5 = -2.5, drawn at -2.
        double px = x, py = y;
        Place(format, Extent(dc, text, length), px, py);
        x = static_cast<int>(px);
        y = static_cast<int>(py);
    }
    TextColour c(dc, colour);
    Out(dc, x, y, text, length);
}

// Draws at the anchor (ax, ay) turned by angle; with placement bits the placed anchor is
// turned about (x, y).
template <typename C>
void PaintRotated(HDC dc, int x, int y, double ax, double ay, float angle, const C* text, int length,
                  uint32_t colour, unsigned format)
{
    double c = std::cos(static_cast<double>(angle)), s = std::sin(static_cast<double>(angle));
    if (format & kPlacement) {
        // The anchor is first moved by the unturned extent and then turned about (x, y). The text
        // itself is drawn at the origin of the world transform below, which rotates by angle and
        // moves to the anchor.
        Place(format, Extent(dc, text, length), ax, ay);
        Transform2d turn;
        turn.translate(-x, -y).rotate(angle).translate(x, y);
        turn.transform(&ax, &ay);
    }
    XFORM xf{static_cast<FLOAT>(c), static_cast<FLOAT>(s), static_cast<FLOAT>(-s), static_cast<FLOAT>(c),
             static_cast<FLOAT>(ax), static_cast<FLOAT>(ay)};
    SetGraphicsMode(dc, GM_ADVANCED);
    SetWorldTransform(dc, &xf);
    {
        TextColour tc(dc, colour);
        SetBkMode(dc, TRANSPARENT);
        Out(dc, 0, 0, text, length);
    }
    // The transform goes back to identity before the mode changes, since GDI will not return to
    // compatible mode while a world transform is set.
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    SetGraphicsMode(dc, GM_COMPATIBLE);
}

}  // namespace

SIZE GSurfacePainterWin::GetTextSize(const char* text, int length)
{
    if (!text || !*text || length == 0)
        return SIZE{0, 0};
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    // ASCII text is measured as it is. Other text is measured after UTF-8 to UTF-16 conversion,
    // and a failed conversion gives (0, 0).
    if (UtilsString::IsASCIIText(text, -1))
        return Extent(m_dc, text, length);
    WideText wide(text, length);
    return wide.length > 0 ? Extent(m_dc, wide.text.c_str(), wide.length) : SIZE{0, 0};
}

GFont* GSurfacePainterWin::SelectPainterFont(GFont* font)
{
    // Null or the current font selects nothing and returns null. A font with no handle leaves the
    // context and currentFont unchanged but still returns the previous font, which may be null.
    if (!font || font == currentFont)
        return nullptr;
    GFont* previous = currentFont;
    if (font->FontHandle()) {
        SelectObject(m_dc, font->FontHandle());
        currentFont = font;
    }
    return previous;
}

GSurfacePainterWin::~GSurfacePainterWin()
{
    if (m_clipped)
        SelectClipRgn(m_dc, nullptr);
}

void GSurfacePainterWin::SetPainterClipRect(int x, int y, int w, int h, bool, int originX, int originY)
{
    // The box is moved by the origin: x 10, w 20, originX 5 gives left 15 and right 35. Each call
    // replaces the previous clip rather than narrowing it, and scoped is not used.
    HRGN region = CreateRectRgn(x + originX, y + originY, x + w + originX, y + h + originY);
    SelectClipRgn(m_dc, region);
    DeleteObject(region);
    m_clipped = true;
}

void GSurfacePainterWin::DoPaintTextMultiLine(int x, int y, TextMultilineInfo* lines, uint32_t colour,
                                              unsigned format, int, int)
{
    if (!lines || lines->GetLineCount() == 0)
        return;
    SIZE most = lines->GetMaxSize();
    // The block is moved up once by the cy of GetMaxSize; kMiddle with 60 lifts y by 30. Each line
    // is then placed horizontally by its own width, and the next line is drawn its own height
    // lower.
    if (format & kBottom)
        y -= most.cy;
    else if (format & kMiddle)
        y -= most.cy / 2;
    TextColour c(m_dc, colour);
    for (int i = 0; i < lines->GetLineCount(); ++i) {
        SinglelineText line = lines->GetSinglelineText(i);
        int lx = (format & kRight) ? x - line.size.cx : (format & kCentre) ? x - line.size.cx / 2 : x;
        // Lines go through TextOutA whatever their content, and an empty line still advances y.
        if (line.text && line.length > 0)
            TextOutA(m_dc, lx, y, line.text, line.length);
        y += line.size.cy;
    }
}

void GSurfacePainterWin::DoPaintTextOutW(int x, int y, const char16_t* text, int length, uint32_t colour,
                                         unsigned format, int, int)
{
    if (!text || length == 0)
        return;
    if (length < 0)
        length = static_cast<int>(wcslen_char16(text));
    PaintPlaced(m_dc, x, y, text, length, colour, format);
}

void GSurfacePainterWin::DoPaintTextOutA(int x, int y, const char* text, int length, uint32_t colour,
                                         unsigned format, int originX, int originY)
{
    if (!text || length == 0)
        return;
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    // Non-ASCII text takes the wide path with -1, so its length is recounted in UTF-16 units. The
    // origin is passed on there but not used.
    if (UtilsString::IsASCIITextA(text, length)) {
        PaintPlaced(m_dc, x, y, text, length, colour, format);
        return;
    }
    WideText wide(text, length);
    if (wide.length > 0)
        DoPaintTextOutW(x, y, wide.text.c_str(), -1, colour, format, originX, originY);
}

void GSurfacePainterWin::DoPaintTextOut(int x, int y, const char* text, int length, uint32_t colour,
                                        unsigned format, int originX, int originY)
{
    DoPaintTextOutA(x, y, text, length, colour, format, originX, originY);
}

void GSurfacePainterWin::DoPaintTextW(RECT* box, const char16_t* text, int length, uint32_t colour,
                                      unsigned format, int, int)
{
    if (!box || !text || length == 0)
        return;
    if (length < 0)
        length = static_cast<int>(wcslen_char16(text));
    TextColour c(m_dc, colour);
    // format reaches DrawTextW as its flags, and the origin is not applied to box.
    DrawTextW(m_dc, text, length, box, format);
}

void GSurfacePainterWin::DoPaintTextA(RECT* box, const char* text, int length, uint32_t colour, unsigned format,
                                      int, int)
{
    if (!box || !text || length == 0)
        return;
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    if (UtilsString::IsASCIITextA(text, length)) {
        TextColour c(m_dc, colour);
        DrawTextA(m_dc, text, length, box, format);
        return;
    }
    WideText wide(text, length);
    if (wide.length <= 0)
        return;
    TextColour c(m_dc, colour);
    DrawTextW(m_dc, wide.text.c_str(), -1, box, format);
}

void GSurfacePainterWin::DoPaintText(RECT* box, const char* text, int length, uint32_t colour, unsigned format,
                                     int originX, int originY)
{
    DoPaintTextA(box, text, length, colour, format, originX, originY);
}

void GSurfacePainterWin::DoPaintTextAngleW(int x, int y, float angle, const char16_t* text, int length,
                                           uint32_t colour, unsigned format, int originX, int originY)
{
    if (!text || length == 0)
        return;
    if (length < 0)
        length = static_cast<int>(wcslen_char16(text));
    // The anchor carries the origin, but the pivot for placement does not.
    PaintRotated(m_dc, x, y, x + originX, y + originY, angle, text, length, colour, format);
}

void GSurfacePainterWin::DoPaintTextAngleA(int x, int y, float angle, const char* text, int length,
                                           uint32_t colour, unsigned format, int originX, int originY)
{
    if (!text || !*text || length == 0)
        return;
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    // ASCII text is drawn at (x, y) without the origin. Other text goes to the wide call, which
    // adds originX and originY to the anchor.
    if (UtilsString::IsASCIITextA(text, length)) {
        PaintRotated(m_dc, x, y, x, y, angle, text, length, colour, format);
        return;
    }
    WideText wide(text, length);
    if (wide.length > 0)
        DoPaintTextAngleW(x, y, angle, wide.text.c_str(), -1, colour, format, originX, originY);
}

void GSurfacePainterWin::DoPaintTextAngle(int x, int y, float angle, const char* text, int length,
                                          uint32_t colour, unsigned format, int originX, int originY)
{
    DoPaintTextAngleA(x, y, angle, text, length, colour, format, originX, originY);
}

}  // namespace TNC
