/*
 * Keeps a process-wide map from clipboard format to global memory block, guarded by its own mutex,
 * with the open state tied to the thread that opened it. Empty, Set and Get need the clipboard
 * opened by the calling thread; IsClipboardFormatAvailable and the two readers do not. The three
 * text formats form one family: setting any of them drops the others, and asking for a missing one
 * converts what exists and caches the result in the map. The back end is told of changes only
 * after the mutex is released.
 */
#include "win32/WinClipboard.h"

#include "win32/WinBackend.h"
#include "win32/WinCodePage.h"
#include "win32/WinDesktopTest.h"
#include "win32/WinGdiObjects.h"
#include "win32/WinGlobalMemory.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

struct Clipboard {
    std::mutex mutex;
    bool open = false;
    std::thread::id opener;
    std::map<UINT, HGLOBAL> data;  // converted text is kept here too, and freed with the rest
};

Clipboard& TheClipboard()
{
    // Never deleted, so the mutex outlives static destruction.
    static Clipboard* clipboard = new Clipboard();
    return *clipboard;
}

bool IsText(UINT format) { return format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT; }

// The text of a block up to its terminator or its end.
std::string NarrowText(HGLOBAL block)
{
    const char* text = static_cast<const char*>(GlobalLock(block));
    SIZE_T size = GlobalSize(block);
    // strnlen stops at the block's size, so an unterminated block gives its whole contents; a
    // 5-byte block "abc", NUL, "x" gives "abc".
    return text != nullptr ? std::string(text, strnlen(text, size)) : std::string();
}

std::u16string WideText(HGLOBAL block)
{
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    std::u16string text;
    if (bytes == nullptr)
        return text;
    // A trailing odd byte is ignored: a 7-byte block holds 3 units.
    const SIZE_T units = GlobalSize(block) / sizeof(char16_t);
    for (SIZE_T i = 0; i < units; ++i) {
        char16_t unit;
        // Copied byte-wise, so the block's alignment does not matter.
        std::memcpy(&unit, bytes + i * sizeof(char16_t), sizeof(unit));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

HGLOBAL BlockOf(const void* bytes, size_t size)
{
    // Returns null if allocation fails; the caller's copy is then skipped.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block != nullptr)
        std::memcpy(GlobalLock(block), bytes, size);
    return block;
}

// The text set in another text format, converted; null when there is none.
HGLOBAL ConvertLocked(Clipboard& c, UINT format)
{
    // CF_TEXT wins over CF_OEMTEXT; both hold UTF-8, so between them the text is copied without
    // conversion.
    HGLOBAL narrow = c.data.count(CF_TEXT) ? c.data[CF_TEXT] : c.data.count(CF_OEMTEXT) ? c.data[CF_OEMTEXT] : nullptr;
    if (format != CF_UNICODETEXT && narrow != nullptr) {
        std::string text = NarrowText(narrow);
        return BlockOf(text.c_str(), text.size() + 1);
    }
    if (format != CF_UNICODETEXT && c.data.count(CF_UNICODETEXT)) {
        std::u16string wide = WideText(c.data[CF_UNICODETEXT]);
        // The first call measures the UTF-8 length and the second writes it.
        int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
        if (bytes > 0)
            WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &text[0], bytes, nullptr, nullptr);
        // The extra byte keeps the string's terminating NUL in the block.
        return BlockOf(text.c_str(), text.size() + 1);
    }
    if (format == CF_UNICODETEXT && narrow != nullptr) {
        std::string text = NarrowText(narrow);
        // Flags are 0, so invalid UTF-8 bytes become U+FFFD rather than failing.
        int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        std::u16string wide(static_cast<size_t>(units > 0 ? units : 0), u'\0');
        if (units > 0)
            MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], units);
        // The size counts the two-byte terminator too.
        return BlockOf(wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
    }
    return nullptr;
}

bool OpenedHereLocked(const Clipboard& c) { return c.open && c.opener == std::this_thread::get_id(); }

}  // namespace

BOOL OpenClipboard(HWND)
{
    Clipboard& c = TheClipboard();
    std::lock_guard<std::mutex> lock(c.mutex);
    // The owner window is ignored; the thread is what counts. Reopening on the same thread
    // succeeds without counting, so one CloseClipboard releases it.
    if (c.open && c.opener != std::this_thread::get_id())
        return FALSE;
    c.open = true;
    c.opener = std::this_thread::get_id();
    return TRUE;
}

BOOL CloseClipboard()
{
    Clipboard& c = TheClipboard();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (!OpenedHereLocked(c))
        return FALSE;
    // The opener id is left stale; OpenedHereLocked checks open first.
    c.open = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    Clipboard& c = TheClipboard();
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        if (!OpenedHereLocked(c))
            return FALSE;
        // Frees every block, converted text included, since the map owns them all.
        for (auto& entry : c.data)
            GlobalFree(entry.second);
        c.data.clear();
    }
    CurrentWinBackend().ClipboardChanged();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    Clipboard& c = TheClipboard();
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        // A null handle fails, so there is no deferred rendering.
        if (!OpenedHereLocked(c) || data == nullptr)
            return nullptr;
        // Text set anew replaces every text format, converted ones included.
        for (auto it = c.data.begin(); it != c.data.end();) {
            if (it->first == format || (IsText(format) && IsText(it->first))) {
                // Setting the very block already stored must not free it, because it is stored
                // again below.
                if (it->second != data)
                    GlobalFree(it->second);
                it = c.data.erase(it);
            } else {
                ++it;
            }
        }
        // From here the clipboard owns the block and frees it on EmptyClipboard or replacement.
        c.data[format] = data;
    }
    CurrentWinBackend().ClipboardChanged();
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    Clipboard& c = TheClipboard();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (!OpenedHereLocked(c))
        return nullptr;
    auto it = c.data.find(format);
    if (it != c.data.end())
        return it->second;
    if (!IsText(format))
        return nullptr;
    // Converted text is cached under the asked format, so a second request returns the same handle
    // and the block is freed with the rest.
    HGLOBAL converted = ConvertLocked(c, format);
    if (converted != nullptr)
        c.data[format] = converted;
    return converted;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    Clipboard& c = TheClipboard();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (c.data.count(format))
        return TRUE;
    // Any text format counts as available when any text is held, since GetClipboardData would
    // convert it.
    return IsText(format) && (c.data.count(CF_TEXT) || c.data.count(CF_OEMTEXT) || c.data.count(CF_UNICODETEXT));
}

bool Win32Test::ReadClipboardText(std::string* utf8)
{
    Clipboard& c = TheClipboard();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (utf8 == nullptr || !(c.data.count(CF_TEXT) || c.data.count(CF_OEMTEXT) || c.data.count(CF_UNICODETEXT)))
        return false;
    // A converted block is not stored in the map, so it is freed after reading.
    HGLOBAL text = c.data.count(CF_TEXT) ? c.data[CF_TEXT] : ConvertLocked(c, CF_TEXT);
    *utf8 = NarrowText(text);
    if (!c.data.count(CF_TEXT))
        GlobalFree(text);
    return true;
}

bool Win32Internal::ReadClipboardImage(std::string* dib)
{
    Clipboard& c = TheClipboard();
    std::lock_guard<std::mutex> lock(c.mutex);
    // A DIB is copied verbatim, the whole block.
    if (c.data.count(CF_DIB)) {
        const char* bytes = static_cast<const char*>(GlobalLock(c.data[CF_DIB]));
        if (bytes == nullptr)
            return false;
        dib->assign(bytes, GlobalSize(c.data[CF_DIB]));
        return true;
    }
    if (!c.data.count(CF_BITMAP))
        return false;
    // Clipboard mutex first, then the GDI table mutex, held while the bitmap's bits are read.
    std::lock_guard<std::mutex> table(WinGdi::TableMutex());
    auto* bitmap = static_cast<WinGdi::Bitmap*>(WinGdi::FindLocked(c.data[CF_BITMAP]));
    if (bitmap == nullptr || bitmap->kind != WinGdi::Kind::Bitmap || bitmap->bits == nullptr)
        return false;
    const size_t row = size_t(bitmap->width) * 4;
    // A negative height marks rows top-down, matching the order they are read below.
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), bitmap->width, -bitmap->height, 1, 32, BI_RGB,
                            DWORD(row * size_t(bitmap->height)), 0, 0, 0, 0};
    dib->assign(reinterpret_cast<const char*>(&header), sizeof(header));
    for (int y = 0; y < bitmap->height; ++y) {
        const BYTE* p = bitmap->Row(y);
        for (int x = 0; x < bitmap->width; ++x, p += bitmap->bitsPerPixel / 8) {
            // Every output pixel is 4 bytes in source byte order; 24-bit sources get an alpha of
            // 255.
            const char pixel[4] = {char(p[0]), char(p[1]), char(p[2]), char(bitmap->bitsPerPixel == 32 ? p[3] : 255)};
            dib->append(pixel, 4);
        }
    }
    return true;
}
