/*
 * Maps cursor and icon handles onto CursorShape records. System cursors and icons are pointers
 * into constant tables, found by numeric id with a null module. Icons built from a bitmap are heap
 * IconWithPicture records with id 0, holding a copied ARGB picture. The built icons are kept in a
 * set under IconMutex, so DestroyIcon and IconPicture check membership before casting to the
 * larger record. System handles are not freed. ShapeOf reads the id straight through the handle.
 */
#include "win32/WinCursor.h"

#include "win32/WinGdiObjects.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <set>

namespace {

// The record every cursor and icon handle points to; id is the IDC_ or IDI_ number of a table
// entry, or 0 for an icon built by CreateIconIndirect.
struct CursorShape {
    WORD id;
};

// Constant-initialised, so cursor tables built during static initialisation can load from it.
const CursorShape kSystemCursors[] = {
    {32512}, {32513}, {32514}, {32515}, {32516}, {32640}, {32641}, {32642},
    {32643}, {32644}, {32645}, {32646}, {32648}, {32649}, {32650}, {32651},
};

const CursorShape* FromHandle(HCURSOR cursor) { return reinterpret_cast<const CursorShape*>(cursor); }

// The entry of a system shape table that a null module and a numeric name ask for.
template <size_t N>
const CursorShape* SystemShape(const CursorShape (&table)[N], HINSTANCE module, LPCSTR name)
{
    // String names and non-null modules match nothing, so such loads give null.
    if (module != nullptr || name == nullptr || !IS_INTRESOURCE(name))
        return nullptr;
    // An IS_INTRESOURCE name carries its id in the pointer's low word.
    WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    for (const CursorShape& shape : table)
        if (shape.id == id)
            return &shape;
    return nullptr;
}

}  // namespace

HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name)
{
    return reinterpret_cast<HCURSOR>(const_cast<CursorShape*>(SystemShape(kSystemCursors, module, name)));
}

// Reports success for any non-null handle without freeing anything, since loaded cursors point
// into the constant table.
BOOL DestroyCursor(HCURSOR cursor) { return cursor != nullptr; }

namespace {

// Icons of CreateIconIndirect: their id is 0, so they name no system shape.
struct IconWithPicture : CursorShape {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

std::mutex& IconMutex()
{
    // Allocated once and not freed, so the mutex still exists while static destructors run.
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::set<const CursorShape*>& MadeIcons()
{
    static auto* icons = new std::set<const CursorShape*>();
    return *icons;
}

}  // namespace

// System icons are handles that name a system icon, without a picture.
static const CursorShape kSystemIcons[] = {{32512}, {32513}, {32514}, {32515}, {32516}, {32517}, {32518}};

HICON LoadIconA(HINSTANCE module, LPCSTR name)
{
    return reinterpret_cast<HICON>(const_cast<CursorShape*>(SystemShape(kSystemIcons, module, name)));
}

HICON CreateIconIndirect(PICONINFO info)
{
    // Only icons with a colour bitmap are built; cursor requests and a missing colour bitmap give
    // null.
    if (info == nullptr || !info->fIcon || info->hbmColor == nullptr)
        return nullptr;
    auto* icon = new IconWithPicture();
    icon->id = 0;
    {
        // The table lock is held while the bitmap's size and bits are read, so RetargetBufferDC,
        // which changes them under the same lock, cannot interleave.
        std::lock_guard<std::mutex> lock(WinGdi::TableMutex());
        auto* bitmap = static_cast<WinGdi::Bitmap*>(WinGdi::FindLocked(info->hbmColor));
        // Pictures are limited to 1 to 1024 pixels on each side.
        if (bitmap == nullptr || bitmap->kind != WinGdi::Kind::Bitmap || bitmap->bits == nullptr || bitmap->width <= 0 ||
            bitmap->height <= 0 || bitmap->width > 1024 || bitmap->height > 1024) {
            delete icon;
            return nullptr;
        }
        icon->width = bitmap->width;
        icon->height = bitmap->height;
        icon->argb.resize(size_t(bitmap->width) * size_t(bitmap->height));
        // Three bytes per pixel for 24-bit bitmaps and four for 32-bit; only a four-byte pixel
        // supplies alpha.
        const int bytes = bitmap->bitsPerPixel / 8;
        bool anyAlpha = false;
        for (int y = 0; y < bitmap->height; ++y) {
            const BYTE* p = bitmap->Row(y);
            for (int x = 0; x < bitmap->width; ++x, p += bytes) {
                // Pixel bytes are read in the order blue, green, red, alpha and packed with alpha
                // in the top byte.
                const uint32_t alpha = bytes == 4 ? p[3] : 0;
                anyAlpha = anyAlpha || alpha != 0;
                icon->argb[size_t(y) * size_t(bitmap->width) + size_t(x)] =
                    alpha << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            }
        }
        // A 24-bit source, or a 32-bit one whose alpha bytes are all zero, becomes fully opaque; a
        // single non-zero alpha keeps every alpha as read.
        if (!anyAlpha)
            for (uint32_t& pixel : icon->argb)
                pixel |= 0xFF000000u;
    }
    // Taken after the table lock is released, so this function never holds both locks at once.
    std::lock_guard<std::mutex> lock(IconMutex());
    MadeIcons().insert(icon);
    return reinterpret_cast<HICON>(static_cast<CursorShape*>(icon));
}

BOOL DestroyIcon(HICON icon)
{
    if (icon == nullptr)
        return FALSE;
    const auto* shape = reinterpret_cast<const CursorShape*>(icon);
    std::lock_guard<std::mutex> lock(IconMutex());
    if (MadeIcons().erase(shape) == 0)  // a system icon, or none (never read: it may be freed)
        return std::any_of(std::begin(kSystemIcons), std::end(kSystemIcons),
                           [&](const CursorShape& system) { return &system == shape; })
                   ? TRUE
                   : FALSE;
    // The cast is valid because only IconWithPicture records are inserted into the set.
    delete static_cast<const IconWithPicture*>(shape);
    return TRUE;
}

bool Win32Cursor::IconPicture(HICON icon, int* width, int* height, std::vector<uint32_t>* argb)
{
    const auto* shape = reinterpret_cast<const CursorShape*>(icon);
    std::lock_guard<std::mutex> lock(IconMutex());
    // The set lookup keeps system icons and destroyed icons out of the cast below.
    if (icon == nullptr || MadeIcons().count(shape) == 0)
        return false;
    const auto* picture = static_cast<const IconWithPicture*>(shape);
    *width = picture->width;
    *height = picture->height;
    *argb = picture->argb;
    return true;
}

// Built icons give 0 here, as their id is 0.
WORD Win32Cursor::ShapeOf(HCURSOR cursor) { return cursor != nullptr ? FromHandle(cursor)->id : 0; }
