// The GDI object table and the state of device contexts, shared by the GDI families of the
// layer (fonts, DCs, text output). Not Win32 and not for toolkit code: it sees only handles.
// The table (WinGdiObjects.cpp) knows no family, so fonts and DCs each depend on it alone.
#pragma once

#include "win32/WinGdiTypes.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_IMAGE_H

#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace WinGdi {

enum class Kind { Pen, Brush, Font, Bitmap, Region, DC };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;
    int selections = 0;          // device contexts that have this object selected
    bool deletePending = false;  // deleted while selected: freed when the last DC lets go
};

// Handles are object addresses. The table lets a stale or foreign handle fail cleanly, and
// its lock also guards selections and deferred deletion.
void Track(Object* object);
Object* Find(const void* handle, Kind kind);
Object* FindAny(const void* handle);

// The table's lock, held across lookups that must stay valid (selection, deletion).
std::mutex& TableMutex();
Object* FindLocked(const void* handle);
// Windows may be placed from any thread, and placing one replaces its backing store, which its
// owner thread may be reading or writing through a window DC at that moment. Copying into or
// out of a DC's pixels holds this shared; replacing a store (and pointing its DCs at the new
// one) holds it exclusively, so the old store is freed only when no copy still reads it.
std::shared_mutex& BufferLock();
void UntrackLocked(const Object* object);

// Points a DC slot at another object, with the table lock held. An object that was deleted
// while selected is handed back in doomed once nothing selects it, to be freed after
// unlocking (freeing a font takes the font engine's lock).
template <class T>
Object* SwapSelection(T*& slot, Object* object, std::vector<Object*>& doomed)
{
    Object* old = slot;
    slot = static_cast<T*>(object);
    if (object != nullptr)
        ++object->selections;
    if (old != nullptr && --old->selections == 0 && old->deletePending)
        doomed.push_back(old);
    return old;
}
void FreeObjects(const std::vector<Object*>& doomed);

struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;  // 24 or 32, blue first
    int stride = 0;
    bool bottomUp = false;
    bool dibSection = false;     // GetObjectA reports the pixels only for DIB sections
    bool windowBuffer = false;   // a window's pixels, re-pointed when the window is resized or goes
    std::vector<BYTE> storage;   // empty when the pixels belong to someone else
    BYTE* bits = nullptr;
    BYTE* Row(int y) const { return bits + static_cast<ptrdiff_t>(bottomUp ? height - 1 - y : y) * stride; }
};

// A region is a list of disjoint rectangles in device units.
typedef std::vector<RECT> RectList;

struct Region : Object {
    Region() : Object(Kind::Region) {}
    RectList rects;
};

RectList IntersectRects(const RectList& a, const RectList& b);
RECT BoundsOf(const RectList& rects);
int RegionType(const RectList& rects);

struct DC : Object {
    DC() : Object(Kind::DC) {}
    bool screen = false;         // the measuring DC of GetDC(NULL): it has no pixels
    Bitmap* bitmap = nullptr;
    Object* font = nullptr;
    Object* pen = nullptr;
    Object* brush = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int graphicsMode = GM_COMPATIBLE;
    int stretchMode = BLACKONWHITE;
    XFORM world = {1, 0, 0, 1, 0, 0};
    POINT viewportOrg = {0, 0};
    POINT windowOrg = {0, 0};
    bool clipped = false;
    RectList clip;  // device units, while clipped
    bool buffer = false;  // made by CreateBufferDC
    bool limited = false;
    RectList limit;  // the area a paint may touch (BeginPaint's update area); no call changes it
    RECT drawn{};    // buffer DCs: device box written since the painting family last took it
};

DC* FindDC(HDC dc);
// Logical to device coordinates: world transform (advanced mode), then window and viewport origins.
void LogicalToDevice(const DC& dc, double x, double y, double* outX, double* outY);
// Where the DC may write, in device units: its bitmap's bounds cut by its clip region.
RectList DrawableArea(const DC& dc);
// Drawing wrote the DC's pixels inside box (device units). Only window DCs keep it: what a
// window shows is presented by the box that changed.
void NoteDrawn(DC& dc, const RECT& box);

// Fonts (WinFont.cpp)
Object* StockFont();
struct FontMetrics {
    int ascent;
    int descent;
    int underlineOffset;  // below the baseline
    int underlineThickness;
    int strikeOffset;     // above the baseline
    int strikeThickness;
    bool underline;
    bool strikeOut;
};
FontMetrics GetFontMetrics(Object* font);
LOGFONTA LogFontOf(Object* font);
// Advance of each UTF-16 unit (0 for the second unit of a pair); returns the total width.
int LayoutText(Object* font, const WCHAR* text, int count, int* advances);
// Calls back with each glyph's outline (26.6 pixels, y up, origin on the baseline) and the pen
// position of its character; the outline may be changed by the callback.
void ForEachGlyph(Object* font, const WCHAR* text, int count,
                  const std::function<void(FT_Outline& outline, int penX)>& visit);
// A glyph's rendered coverage, one byte a pixel, rows top down. Its top-left pixel lies `left`
// columns right of the pen's whole pixel and `top` rows above the baseline. Rows are `stride`
// bytes apart, the width rounded up to four, with no coverage past the width, so a row may be
// blended four pixels at a time.
struct GlyphMask {
    int left = 0;
    int top = 0;
    int width = 0;
    int stride = 0;
    int height = 0;
    std::vector<unsigned char> coverage;
};
// The masks of a run drawn with its pen at device (x, baseline), untransformed: calls back with
// each glyph that has ink and the device pixel of its top-left corner. Masks come from the
// glyph cache (least recently used out past its byte budget) and are valid during the call.
// False, with nothing called, when the position is not on a quarter pixel across and a whole
// pixel down, or the cache is off: the caller then draws the outlines (ForEachGlyph).
bool ForEachGlyphMask(Object* font, const WCHAR* text, int count, double x, double baseline,
                      const std::function<void(const GlyphMask& mask, int column, int row)>& visit);
// Anti-aliased scan conversion of an outline in FreeType's y-up device space, clipped to box.
// FreeType's rasteriser rounds differently where coordinates are negative, so the coverage of
// an outline moved by whole pixels would depend on where it lands. The outline is therefore
// first moved by whole pixels until its box's top-left corner is the origin (every point at
// x >= 0, y <= 0), and the spans come in that moved space: *shift, written before the first
// span, is what to add to a span's x and y to get device pixels. A glyph then draws the same
// coverage wherever it is drawn, which is what lets cached masks stand in for it.
void RasterizeOutline(FT_Outline& outline, const FT_BBox& box, FT_SpanFunc spans, void* user, FT_Vector* shift);

// UTF-8 to UTF-16; a negative count runs to the terminator.
std::u16string Widen(LPCSTR text, int count);

}  // namespace WinGdi

namespace Win32Internal {

// A device context over pixels owned by the caller (32-bit, top-down rows): the window
// family uses it to hand BeginPaint and GetDC(window) a DC over a window's buffer. A size of
// 0 gives a DC that draws nowhere; a limit bounds drawing whatever the clip region says.
HDC CreateBufferDC(void* pixels, int width, int height, int stride, const RECT* limit);
// Points a buffer DC at moved or resized pixels (null and 0 when they are gone). The caller
// holds WinGdi::BufferLock() exclusively.
void RetargetBufferDC(HDC dc, void* pixels, int width, int height, int stride);
// Deletes a DC of CreateBufferDC (DeleteDC refuses them: they are released with ReleaseDC).
void DeleteBufferDC(HDC dc);
// The rectangles of a region, device units; false for no region.
bool RegionRects(HRGN region, std::vector<RECT>* out);
// Replaces a region's rectangles; returns its new type, or ERROR for no region.
int SetRegionRects(HRGN region, const std::vector<RECT>& rects);
// The box a buffer DC drew into since the last call (device units), emptied; false when it
// drew nothing.
bool TakeDrawnBox(HDC dc, RECT* box);
// Whether any buffer DC drew since the last TakeDrawnBox calls emptied them (cleared here).
bool TakeAnyDrawn();
// The process-wide measuring DC of GetDC(NULL).
HDC MeasuringDC();
// Copies pixels of the DC's bitmap as 32-bit BGRA words (24-bit pixels get alpha 255) from
// the logical point; what lies outside the bitmap reads 0. False for no DC or no bitmap.
bool ReadDCPixels(HDC dc, int x, int y, int width, int height, DWORD* out);

// Releases an information context of CreateDCA (WinMonitor.cpp); DeleteDC hands it what is
// not a device context of the GDI families.
BOOL DeleteDisplayContext(HDC dc);

}  // namespace Win32Internal
