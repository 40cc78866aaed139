/*
 * Implements device contexts, bitmaps, regions and clipping over the WinGdi object table. Each
 * object is tracked in that table and found by handle through the Find functions. Selecting
 * objects into a DC goes through SwapSelection under the table mutex. That call gathers objects
 * that become free into a list, which FreeObjects releases only after the lock is dropped.
 * DeleteObject on a selected object untracks it and marks it deletePending instead of freeing it.
 * Logical coordinates become pixel coordinates by subtracting the window origin and adding the
 * viewport origin. The Win32Internal functions let the window layer wrap its own pixel memory in a
 * DC, retarget it and read it back.
 */
#include "win32/WinDC.h"

#include "win32/WinGdiObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

using WinGdi::Bitmap;
using WinGdi::DC;
using WinGdi::Kind;
using WinGdi::Object;
using WinGdi::RectList;
using WinGdi::Region;

// Stock objects are flagged, so DeleteObject returns TRUE for them without untracking or freeing
// anything.
Object* MakeStock(Object* object)
{
    object->stock = true;
    WinGdi::Track(object);
    return object;
}

Object* StockPen()
{
    static Object* pen = MakeStock(new Object(Kind::Pen));
    return pen;
}

Object* StockBrush()
{
    static Object* brush = MakeStock(new Object(Kind::Brush));
    return brush;
}

Object* StockBitmap()
{
    // A single zeroed pixel that every new memory DC starts with selected, so drawing has a target
    // before the caller selects a bitmap.
    static Object* bitmap = [] {
        Bitmap* b = new Bitmap();
        b->width = b->height = 1;
        b->stride = 4;
        b->storage.assign(4, 0);
        b->bits = b->storage.data();
        return MakeStock(b);
    }();
    return bitmap;
}

// Rounds each row up to whole 32-bit words; for example, width 3 at 24 bits gives 72 bits, and (72
// + 31) / 32 * 4 = 12 bytes.
int64_t DibStride(int64_t width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

// Pixel buffers are refused above 2 GiB, as sizes and strides are 32-bit.
const int64_t kMaxBitmapBytes = 0x7FFFFFFF;

// Each DC starts with the stock font, pen and brush selected. A memory DC also gets the 1x1 stock
// bitmap, while a screen DC gets no bitmap.
DC* NewDC(bool screen)
{
    DC* dc = new DC();
    dc->screen = screen;
    // The stock objects are made before taking the table lock, as making one takes it.
    Object* font = WinGdi::StockFont();
    Object* pen = StockPen();
    Object* brush = StockBrush();
    Object* bitmap = screen ? nullptr : StockBitmap();
    // The DC's slots start empty, so these swaps release nothing and the list stays unused.
    std::vector<Object*> unused;
    {
        std::lock_guard<std::mutex> lock(WinGdi::TableMutex());
        WinGdi::SwapSelection(dc->font, font, unused);
        WinGdi::SwapSelection(dc->pen, pen, unused);
        WinGdi::SwapSelection(dc->brush, brush, unused);
        WinGdi::SwapSelection(dc->bitmap, bitmap, unused);
    }
    // Track takes the table lock itself, so it is called only after the scoped lock is released.
    WinGdi::Track(dc);
    return dc;
}

DC* ScreenDC()
{
    // The one screen DC, made on first use and shared; DeleteDC refuses it.
    static DC* dc = NewDC(true);
    return dc;
}

// Copies blue, green and red. A 32-bit target takes the source alpha, or 255 when the source is
// 24-bit. A 24-bit target drops alpha.
void CopyPixel(const BYTE* from, int fromBits, BYTE* to, int toBits)
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
    if (toBits == 32)
        to[3] = fromBits == 32 ? from[3] : 255;
}

// Takes 64-bit edges so that sums of caller coordinates cannot overflow; the result is clamped.
RectList Normalised(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    // Edges are clamped into the LONG range after ordering.
    auto clamp = [](int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    RECT r = {clamp(std::min(left, right)), clamp(std::min(top, bottom)), clamp(std::max(left, right)),
              clamp(std::max(top, bottom))};
    // Swapped edges are put in order, so (10, 5, 2, 8) becomes left 2, top 5, right 10, bottom 8.
    // A zero width or height gives an empty list.
    return (r.left < r.right && r.top < r.bottom) ? RectList{r} : RectList{};
}

// Checking that the DC is still in the table under the lock makes a second delete return FALSE.
// Releasing the four selections hands over any pending-deletion objects that no other DC holds,
// and they are freed together with the DC once the lock is dropped.
BOOL DeleteDCObject(DC* dc)
{
    std::vector<Object*> doomed;
    {
        std::lock_guard<std::mutex> lock(WinGdi::TableMutex());
        if (WinGdi::FindLocked(dc) != dc)
            return FALSE;
        WinGdi::UntrackLocked(dc);
        WinGdi::SwapSelection(dc->font, nullptr, doomed);
        WinGdi::SwapSelection(dc->pen, nullptr, doomed);
        WinGdi::SwapSelection(dc->brush, nullptr, doomed);
        WinGdi::SwapSelection(dc->bitmap, nullptr, doomed);
        doomed.push_back(dc);
    }
    WinGdi::FreeObjects(doomed);
    return TRUE;
}

HRGN NewRegion(RectList rects)
{
    Region* region = new Region();
    region->rects = std::move(rects);
    WinGdi::Track(region);
    return reinterpret_cast<HRGN>(static_cast<Object*>(region));
}

}  // namespace

// [SECTION] Layer-internal services

namespace Win32Internal {

HDC CreateBufferDC(void* pixels, int width, int height, int stride, const RECT* limit)
{
    // Negative sizes are refused. An empty buffer may have null pixels. Otherwise each row must
    // hold at least four bytes per pixel.
    if (width < 0 || height < 0 || (width > 0 && height > 0 && (pixels == nullptr || stride < int64_t(width) * 4)))
        return nullptr;
    Bitmap* bitmap = new Bitmap();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->stride = stride;
    bitmap->bits = static_cast<BYTE*>(pixels);
    // Marks the bitmap as wrapping the caller's memory; RetargetBufferDC changes only bitmaps
    // marked this way.
    bitmap->windowBuffer = true;
    bitmap->deletePending = true;  // untracked: it goes when the DC lets go of it
    DC* dc = NewDC(false);
    dc->buffer = true;
    // The limit is normalised, so inverted edges still work, and an empty limit leaves an empty
    // list.
    if (limit != nullptr) {
        dc->limited = true;
        dc->limit = Normalised(limit->left, limit->top, limit->right, limit->bottom);
    }
    std::vector<Object*> unused;
    {
        std::lock_guard<std::mutex> lock(WinGdi::TableMutex());
        // Replaces the stock 1x1 bitmap that NewDC selected.
        WinGdi::SwapSelection(dc->bitmap, bitmap, unused);
    }
    return reinterpret_cast<HDC>(static_cast<Object*>(dc));
}

void RetargetBufferDC(HDC handle, void* pixels, int width, int height, int stride)
{
    // Holds the table lock so that CreateIconIndirect, which reads bitmaps under it, never sees a
    // half-updated pointer and size.
    std::lock_guard<std::mutex> lock(WinGdi::TableMutex());
    Object* object = WinGdi::FindLocked(handle);
    if (object == nullptr || object->kind != Kind::DC)
        return;
    Bitmap* bitmap = static_cast<DC*>(object)->bitmap;
    if (bitmap == nullptr || !bitmap->windowBuffer)
        return;
    bitmap->bits = static_cast<BYTE*>(pixels);
    // Null pixels set the size to 0, so the bounds checks in readers and blits reject every pixel.
    bitmap->width = pixels != nullptr ? width : 0;
    bitmap->height = pixels != nullptr ? height : 0;
    bitmap->stride = stride;
}

void DeleteBufferDC(HDC dc)
{
    // Only buffer DCs are deleted here; DeleteDC refuses them, so this is the only path that
    // removes them.
    if (DC* found = WinGdi::FindDC(dc); found != nullptr && found->buffer)
        DeleteDCObject(found);
}

bool RegionRects(HRGN handle, std::vector<RECT>* out)
{
    Region* region = static_cast<Region*>(WinGdi::Find(handle, Kind::Region));
    if (region == nullptr || out == nullptr)
        return false;
    *out = region->rects;
    return true;
}

int SetRegionRects(HRGN handle, const std::vector<RECT>& rects)
{
    Region* region = static_cast<Region*>(WinGdi::Find(handle, Kind::Region));
    if (region == nullptr)
        return ERROR;
    region->rects = rects;
    return WinGdi::RegionType(rects);
}

// The measuring DC has no bitmap, so pixel reads through it fail and bitmap selection into it is
// refused.
HDC MeasuringDC() { return reinterpret_cast<HDC>(static_cast<Object*>(ScreenDC())); }

bool ReadDCPixels(HDC handle, int x, int y, int width, int height, DWORD* out)
{
    DC* dc = WinGdi::FindDC(handle);
    if (dc == nullptr || dc->bitmap == nullptr || out == nullptr || width < 0 || height < 0)
        return false;
    const Bitmap& in = *dc->bitmap;
    // Logical to device mapping; x 10 with window origin 4 and viewport origin 0 reads column 6.
    const int64_t left = int64_t(x) - dc->windowOrg.x + dc->viewportOrg.x;
    const int64_t top = int64_t(y) - dc->windowOrg.y + dc->viewportOrg.y;
    const int bytes = in.bitsPerPixel / 8;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const int64_t sx = left + col, sy = top + row;
            DWORD value = 0;
            // Pixels outside the bitmap read as 0.
            if (sx >= 0 && sy >= 0 && sx < in.width && sy < in.height) {
                BYTE pixel[4];
                // The pixel is widened to four bytes, and the DWORD holds them in memory order,
                // blue first.
                CopyPixel(in.Row(static_cast<int>(sy)) + sx * bytes, in.bitsPerPixel, pixel, 32);
                std::memcpy(&value, pixel, 4);
            }
            out[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)] = value;
        }
    }
    return true;
}

}  // namespace Win32Internal

// [SECTION] Device contexts and objects

HDC CreateCompatibleDC(HDC dc)
{
    // A null source DC is accepted; a non-null handle must name a tracked DC.
    if (dc != nullptr && WinGdi::FindDC(dc) == nullptr)
        return nullptr;
    return reinterpret_cast<HDC>(static_cast<Object*>(NewDC(false)));
}

BOOL DeleteDC(HDC handle)
{
    Object* object = WinGdi::FindAny(handle);
    // Handles unknown to the object table are passed on to DeleteDisplayContext.
    if (object == nullptr)
        return Win32Internal::DeleteDisplayContext(handle);
    // The shared screen DC and buffer DCs cannot be deleted here.
    if (object->kind != Kind::DC || static_cast<DC*>(object)->screen || static_cast<DC*>(object)->buffer)
        return FALSE;
    return DeleteDCObject(static_cast<DC*>(object));
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ handleObject)
{
    DC* dc = WinGdi::FindDC(handle);
    Object* object = WinGdi::FindAny(handleObject);
    if (dc == nullptr || object == nullptr)
        return nullptr;
    // Selecting a region sets the clip instead, and the result is the region type cast to a handle
    // rather than a previous object.
    if (object->kind == Kind::Region)
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(handle, static_cast<HRGN>(handleObject))));
    std::vector<Object*> doomed;
    Object* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(WinGdi::TableMutex());
        switch (object->kind) {
        case Kind::Font: old = WinGdi::SwapSelection(dc->font, object, doomed); break;
        case Kind::Pen: old = WinGdi::SwapSelection(dc->pen, object, doomed); break;
        case Kind::Brush: old = WinGdi::SwapSelection(dc->brush, object, doomed); break;
        case Kind::Bitmap:
            // A bitmap is drawn through one DC at a time; the measuring DC has no pixels.
            if (dc->screen || (object->selections > 0 && object != dc->bitmap && !object->stock))
                return nullptr;
            old = WinGdi::SwapSelection(dc->bitmap, object, doomed);
            break;
        default: return nullptr;
        }
    }
    WinGdi::FreeObjects(doomed);
    return old;
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type)
{
    DC* dc = WinGdi::FindDC(handle);
    if (dc == nullptr)
        return nullptr;
    switch (type) {
    case OBJ_FONT: return dc->font;
    case OBJ_PEN: return dc->pen;
    case OBJ_BRUSH: return dc->brush;
    case OBJ_BITMAP: return dc->bitmap;
    default: return nullptr;
    }
}

int GetObjectA(HANDLE handle, int size, LPVOID buffer)
{
    Object* object = WinGdi::FindAny(handle);
    if (object == nullptr || size < 0)
        return 0;
    // A font may be copied in part when the buffer is short; a bitmap needs the whole BITMAP or
    // nothing is copied.
    if (object->kind == Kind::Font) {
        if (buffer == nullptr)
            return sizeof(LOGFONTA);
        LOGFONTA logFont = WinGdi::LogFontOf(object);
        int copied = std::min<int>(size, sizeof(LOGFONTA));
        std::memcpy(buffer, &logFont, static_cast<size_t>(copied));
        return copied;
    }
    if (object->kind == Kind::Bitmap) {
        if (buffer == nullptr)
            return sizeof(BITMAP);
        if (size < static_cast<int>(sizeof(BITMAP)))
            return 0;
        const Bitmap* b = static_cast<const Bitmap*>(object);
        // bmBits is filled only for DIB sections; other bitmaps report null bits.
        BITMAP info = {0, b->width, b->height, b->stride, 1, static_cast<WORD>(b->bitsPerPixel),
                       b->dibSection ? b->bits : nullptr};
        std::memcpy(buffer, &info, sizeof(info));
        return sizeof(BITMAP);
    }
    return 0;
}

BOOL DeleteObject(HGDIOBJ handle)
{
    std::vector<Object*> doomed;
    {
        std::lock_guard<std::mutex> lock(WinGdi::TableMutex());
        Object* object = WinGdi::FindLocked(handle);
        // DCs must go through DeleteDC.
        if (object == nullptr || object->kind == Kind::DC)
            return FALSE;
        if (object->stock)
            return TRUE;
        // Untracked at once, so the handle stops resolving even while the object stays selected;
        // it goes when the last DC lets go of it.
        WinGdi::UntrackLocked(object);
        if (object->selections > 0)
            object->deletePending = true;
        else
            doomed.push_back(object);
    }
    WinGdi::FreeObjects(doomed);
    return TRUE;
}

// [SECTION] Bitmaps

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    // Cleared first, so *bits is null on every failure path.
    if (bits != nullptr)
        *bits = nullptr;
    if (info == nullptr || (dc != nullptr && WinGdi::FindDC(dc) == nullptr))
        return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // A negative biHeight means a top-down image; the sign only sets bottomUp.
    const int64_t height = std::llabs(static_cast<int64_t>(h.biHeight));
    // Only uncompressed 24- or 32-bit images with DIB_RGB_COLORS and no file section are made.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || height == 0 || h.biPlanes != 1 ||
        (h.biBitCount != 24 && h.biBitCount != 32) || h.biCompression != BI_RGB || usage != DIB_RGB_COLORS ||
        section != nullptr)
        return nullptr;
    const int64_t stride = DibStride(h.biWidth, h.biBitCount);
    // At 32 bits, a width of 1000 gives a 4000-byte stride, and 600000 rows would need 2.4e9
    // bytes, so the request is refused.
    if (stride * height > kMaxBitmapBytes)
        return nullptr;
    Bitmap* bitmap = new Bitmap();
    bitmap->width = h.biWidth;
    bitmap->height = static_cast<int>(height);
    bitmap->bitsPerPixel = h.biBitCount;
    bitmap->stride = static_cast<int>(stride);
    bitmap->bottomUp = h.biHeight > 0;
    bitmap->dibSection = true;
    bitmap->storage.assign(static_cast<size_t>(stride * height), 0);
    bitmap->bits = bitmap->storage.data();
    WinGdi::Track(bitmap);
    if (bits != nullptr)
        *bits = bitmap->bits;
    return reinterpret_cast<HBITMAP>(static_cast<Object*>(bitmap));
}

// The result is 32 bits per pixel with rows packed at width * 4 bytes, whatever bit count the
// header gives.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage)
{
    if (header == nullptr || (dc != nullptr && WinGdi::FindDC(dc) == nullptr) || usage != DIB_RGB_COLORS)
        return nullptr;
    const int64_t height = std::llabs(static_cast<int64_t>(header->biHeight));
    if (header->biWidth <= 0 || height == 0 || DibStride(header->biWidth, 32) * height > kMaxBitmapBytes)
        return nullptr;
    Bitmap* bitmap = new Bitmap();
    bitmap->width = header->biWidth;
    bitmap->height = static_cast<int>(height);
    bitmap->stride = bitmap->width * 4;
    bitmap->storage.assign(static_cast<size_t>(bitmap->stride) * bitmap->height, 0);
    bitmap->bits = bitmap->storage.data();
    if ((init & CBM_INIT) != 0 && bits != nullptr && info != nullptr) {
        const BITMAPINFOHEADER& s = info->bmiHeader;
        // Only the overlap is copied, up to the smaller height and the smaller width; the rest
        // stays zero.
        const int sourceHeight = static_cast<int>(std::min<int64_t>(std::llabs(static_cast<int64_t>(s.biHeight)), height));
        if ((s.biBitCount == 24 || s.biBitCount == 32) && s.biWidth > 0 && s.biCompression == BI_RGB) {
            const int64_t sourceStride = DibStride(s.biWidth, s.biBitCount);
            const int fullHeight = static_cast<int>(std::llabs(static_cast<int64_t>(s.biHeight)));
            const int width = std::min(s.biWidth, bitmap->width);
            for (int y = 0; y < sourceHeight; ++y) {
                // A bottom-up source is flipped; with a height of 4, target row 0 comes from
                // source row 3.
                const int row = s.biHeight > 0 ? fullHeight - 1 - y : y;
                const BYTE* from = static_cast<const BYTE*>(bits) + row * sourceStride;
                for (int x = 0; x < width; ++x)
                    CopyPixel(from + x * (s.biBitCount / 8), s.biBitCount, bitmap->Row(y) + x * 4, 32);
            }
        }
    }
    WinGdi::Track(bitmap);
    return reinterpret_cast<HBITMAP>(static_cast<Object*>(bitmap));
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    // Held shared for the whole copy, so any holder of the buffer lock in exclusive mode cannot
    // change window buffers while pixels move.
    std::shared_lock<std::shared_mutex> pixels(WinGdi::BufferLock());
    DC* to = WinGdi::FindDC(target);
    DC* from = WinGdi::FindDC(source);
    if (to == nullptr || from == nullptr || rop != SRCCOPY)
        return FALSE;
    // Nothing to copy still counts as success.
    if (to->bitmap == nullptr || from->bitmap == nullptr || width <= 0 || height <= 0)
        return TRUE;
    const Bitmap& out = *to->bitmap;
    const Bitmap& in = *from->bitmap;
    const int64_t dx = int64_t(x) - to->windowOrg.x + to->viewportOrg.x;
    const int64_t dy = int64_t(y) - to->windowOrg.y + to->viewportOrg.y;
    const int64_t sx = int64_t(sourceX) - from->windowOrg.x + from->viewportOrg.x;
    const int64_t sy = int64_t(sourceY) - from->windowOrg.y + from->viewportOrg.y;
    // Target rectangle cut to the target's drawable area and to what the source has.
    RectList wanted = Normalised(std::max(dx, dx - sx), std::max(dy, dy - sy),
                                 std::min(dx + width, dx - sx + in.width), std::min(dy + height, dy - sy + in.height));
    RectList area = WinGdi::IntersectRects(WinGdi::DrawableArea(*to), wanted);
    if (area.empty())
        return TRUE;
    // Copying within one bitmap goes through a copy of the source so overlaps do not smear.
    std::vector<BYTE> snapshot;
    const Bitmap* view = &in;
    Bitmap copy;
    if (&in == &out) {
        snapshot.assign(in.bits, in.bits + static_cast<size_t>(in.stride) * in.height);
        copy.width = in.width;
        copy.height = in.height;
        copy.stride = in.stride;
        copy.bitsPerPixel = in.bitsPerPixel;
        copy.bottomUp = in.bottomUp;
        copy.bits = snapshot.data();
        view = &copy;
    }
    const int inBytes = in.bitsPerPixel / 8, outBytes = out.bitsPerPixel / 8;
    for (const RECT& r : area) {
        for (int row = r.top; row < r.bottom; ++row) {
            // The source column is the target column minus dx plus sx, which inverts the mapping
            // used above.
            const BYTE* s = view->Row(static_cast<int>(row - dy + sy)) + (r.left - dx + sx) * inBytes;
            BYTE* d = out.Row(row) + r.left * outBytes;
            for (int col = r.left; col < r.right; ++col, s += inBytes, d += outBytes)
                CopyPixel(s, in.bitsPerPixel, d, out.bitsPerPixel);
        }
    }
    // Reports the bounding box of what was copied.
    WinGdi::NoteDrawn(*to, WinGdi::BoundsOf(area));
    return TRUE;
}

// [SECTION] Modes, colours and coordinates

namespace {
// Replaces one DC setting and returns the old value, or the failure value.
template <class T>
T Exchange(HDC handle, T DC::*member, T value, bool valid, T failure)
{
    DC* dc = WinGdi::FindDC(handle);
    if (dc == nullptr || !valid)
        return failure;
    // After the swap, value holds the old setting, which is returned.
    std::swap(dc->*member, value);
    return value;
}
}  // namespace

int SetStretchBltMode(HDC dc, int mode)
{
    return Exchange(dc, &DC::stretchMode, mode, mode >= BLACKONWHITE && mode <= HALFTONE, 0);
}

int SetBkMode(HDC dc, int mode) { return Exchange(dc, &DC::bkMode, mode, mode == TRANSPARENT || mode == OPAQUE, 0); }
COLORREF SetBkColor(HDC dc, COLORREF color) { return Exchange(dc, &DC::bkColor, color, true, CLR_INVALID); }
COLORREF SetTextColor(HDC dc, COLORREF color) { return Exchange(dc, &DC::textColor, color, true, CLR_INVALID); }

namespace {
bool IsIdentity(const XFORM& m)
{
    return m.eM11 == 1 && m.eM12 == 0 && m.eM21 == 0 && m.eM22 == 1 && m.eDx == 0 && m.eDy == 0;
}
}  // namespace

int SetGraphicsMode(HDC handle, int mode)
{
    DC* dc = WinGdi::FindDC(handle);
    // Leaving the advanced mode needs the identity transform, as on Windows.
    if (dc == nullptr || (mode != GM_COMPATIBLE && mode != GM_ADVANCED) ||
        (mode == GM_COMPATIBLE && !IsIdentity(dc->world)))
        return 0;
    std::swap(dc->graphicsMode, mode);
    return mode;
}

BOOL SetWorldTransform(HDC handle, const XFORM* transform)
{
    DC* dc = WinGdi::FindDC(handle);
    // A singular matrix is refused; eM11 = 2 and eM22 = 3 with no shear gives a determinant of 6
    // and is accepted.
    if (dc == nullptr || transform == nullptr || dc->graphicsMode != GM_ADVANCED ||
        transform->eM11 * transform->eM22 - transform->eM12 * transform->eM21 == 0)
        return FALSE;
    dc->world = *transform;
    return TRUE;
}

BOOL ModifyWorldTransform(HDC handle, const XFORM*, DWORD mode)
{
    DC* dc = WinGdi::FindDC(handle);
    // Only a reset to identity is supported; the matrix argument is not read.
    if (dc == nullptr || dc->graphicsMode != GM_ADVANCED || mode != MWT_IDENTITY)
        return FALSE;
    dc->world = XFORM{1, 0, 0, 1, 0, 0};
    return TRUE;
}

namespace {
BOOL SetOrigin(HDC handle, POINT DC::*member, int x, int y, LPPOINT previous)
{
    DC* dc = WinGdi::FindDC(handle);
    if (dc == nullptr)
        return FALSE;
    if (previous != nullptr)
        *previous = dc->*member;
    dc->*member = POINT{x, y};
    return TRUE;
}
}  // namespace

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) { return SetOrigin(dc, &DC::viewportOrg, x, y, previous); }
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) { return SetOrigin(dc, &DC::windowOrg, x, y, previous); }

BOOL GetViewportOrgEx(HDC handle, LPPOINT origin)
{
    DC* dc = WinGdi::FindDC(handle);
    if (dc == nullptr || origin == nullptr)
        return FALSE;
    *origin = dc->viewportOrg;
    return TRUE;
}

// [SECTION] Regions and clipping

HRGN CreateRectRgn(int left, int top, int right, int bottom) { return NewRegion(Normalised(left, top, right, bottom)); }

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    RectList whole = Normalised(left, top, right, bottom);
    if (whole.empty())
        return NewRegion(whole);
    const RECT box = whole[0];
    // Corner radii are clamped to half the box, so oversized ellipses give a fully rounded end.
    const double rx = std::min(std::abs(ellipseWidth) / 2.0, (box.right - box.left) / 2.0);
    const double ry = std::min(std::abs(ellipseHeight) / 2.0, (box.bottom - box.top) / 2.0);
    RectList rows;
    for (int y = box.top; y < box.bottom; ++y) {
        // Distance of the row's centre into a corner's ellipse, then the inset there.
        double centre = y + 0.5;
        // The distance of the row's centre into the top or bottom corner band; rows between the
        // bands get 0 and no inset.
        double into = centre < box.top + ry ? box.top + ry - centre : (centre > box.bottom - ry ? centre - (box.bottom - ry) : 0);
        int inset = 0;
        if (ry > 0 && into > 0) {
            double f = std::min(1.0, into / ry);
            // For rx = ry = 4, the top row has its centre at 0.5, so into = 3.5 and f = 0.875. The
            // inset is then 4 - 4 * 0.484, which rounds to 2.
            inset = static_cast<int>(std::lround(rx - rx * std::sqrt(1 - f * f)));
        }
        RECT row = {box.left + inset, y, box.right - inset, y + 1};
        if (row.left >= row.right)
            continue;
        // Consecutive rows with equal edges are merged into one rectangle, keeping the list short.
        if (!rows.empty() && rows.back().left == row.left && rows.back().right == row.right && rows.back().bottom == y)
            rows.back().bottom = y + 1;
        else
            rows.push_back(row);
    }
    return NewRegion(std::move(rows));
}

BOOL PtInRegion(HRGN handle, int x, int y)
{
    Region* region = static_cast<Region*>(WinGdi::Find(handle, Kind::Region));
    if (region == nullptr)
        return FALSE;
    // Right and bottom edges are exclusive.
    return std::any_of(region->rects.begin(), region->rects.end(),
                       [x, y](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

int SelectClipRgn(HDC dc, HRGN region)
{
    // A null region removes clipping and reports SIMPLEREGION.
    if (region == nullptr) {
        DC* target = WinGdi::FindDC(dc);
        if (target == nullptr)
            return ERROR;
        target->clipped = false;
        target->clip.clear();
        return SIMPLEREGION;
    }
    return ExtSelectClipRgn(dc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC handle, HRGN handleRegion, int mode)
{
    DC* dc = WinGdi::FindDC(handle);
    Region* region = static_cast<Region*>(WinGdi::Find(handleRegion, Kind::Region));
    if (dc == nullptr || region == nullptr || (mode != RGN_AND && mode != RGN_COPY))
        return ERROR;
    // RGN_AND on a DC with no clip yet copies the region, as an unclipped DC has nothing to
    // intersect with.
    dc->clip = (mode == RGN_AND && dc->clipped) ? WinGdi::IntersectRects(dc->clip, region->rects) : region->rects;
    dc->clipped = true;
    return WinGdi::RegionType(dc->clip);
}

int GetClipBox(HDC handle, LPRECT rect)
{
    DC* dc = WinGdi::FindDC(handle);
    if (dc == nullptr || rect == nullptr)
        return ERROR;
    RectList area = WinGdi::DrawableArea(*dc);
    RECT box = WinGdi::BoundsOf(area);
    // The box comes back in device coordinates, and adding window minus viewport origin turns it
    // back into logical ones.
    const int shiftX = dc->windowOrg.x - dc->viewportOrg.x, shiftY = dc->windowOrg.y - dc->viewportOrg.y;
    *rect = RECT{box.left + shiftX, box.top + shiftY, box.right + shiftX, box.bottom + shiftY};
    return WinGdi::RegionType(area);
}
