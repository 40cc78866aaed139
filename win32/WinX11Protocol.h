// What the X11 back end reads from and writes for other clients, as pure functions over bytes:
// drag-and-drop type lists and file lists, incremental selection transfers, clipboard images
// (PNG <-> packed DIB), window icons and an input method's pre-edit. Every size and count that another client gives is
// bounded here, before anything is allocated for it; the back end only moves the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace WinX11Protocol {

constexpr size_t kMaxTypes = 256;                 // entries of a drag's type list
constexpr size_t kMaxTransfer = size_t(64) << 20;  // bytes of one selection transfer
constexpr size_t kMaxPaths = 4096;                // files of one drop
constexpr int kMaxImageSide = 16384;              // clipboard images and icons
constexpr int64_t kMaxImagePixels = int64_t(1) << 25;
constexpr size_t kMaxPreedit = 1024;              // characters of an input method's pre-edit

// A drag's type list (32-bit atoms, as Xlib hands format-32 items): the non-zero atoms in
// order. False (and nothing taken) past kMaxTypes.
bool ReadTypeList(const unsigned long* items, size_t count, std::vector<unsigned long>* types);

// A "text/uri-list": the local paths of its "file:" URIs (percent escapes decoded, a host of
// "localhost" or none); comments and other schemes are skipped. False for a bad escape, a
// path with a NUL, or more than kMaxPaths files.
bool ParseUriList(const char* bytes, size_t size, std::vector<std::string>* paths);
// Paths as a "text/uri-list" (CRLF lines, reserved bytes escaped).
std::string MakeUriList(const std::vector<std::string>& paths);

// An incremental transfer (INCR): the owner announces a lower bound of the size, then sends
// chunks until an empty one. More than the limit in all is refused.
class IncrementalReader {
public:
    enum class Step { More, Done, Refused };
    explicit IncrementalReader(size_t limit = kMaxTransfer) : limit_(limit) {}
    // The announced size (the INCR property's value); false when over the limit.
    bool Begin(uint64_t announced);
    Step Add(const unsigned char* chunk, size_t size);
    const std::string& Data() const { return data_; }
    std::string Take() { return std::move(data_); }

private:
    size_t limit_;
    std::string data_;
    bool refused_ = false;
};

// Whether PNG data can hold what it declares (w x h): a decoder allocates a chunk's declared
// length before reading it, and the image before inflating data that cannot expand more than
// about 1032 times. Data that is no PNG passes.
bool PngFitsItsData(const uint8_t* bytes, size_t size, int w, int h);

// A PNG as a packed DIB (BITMAPINFOHEADER, then 32-bit bottom-up BGRA rows, alpha kept);
// false for data that does not decode or passes the image limits.
bool PngToDib(const unsigned char* png, size_t size, std::string* dib);
// A packed DIB of 24 or 32 bits (BI_RGB, either row order) as a PNG with alpha (a 24-bit
// image, or a 32-bit one whose alpha is all zero, is opaque); false for a malformed header or
// a block too short for its rows.
bool DibToPng(const unsigned char* dib, size_t size, std::string* png);

// _NET_WM_ICON items for non-premultiplied ARGB pixels (top-down): width, height, pixels.
std::vector<unsigned long> NetWmIcon(const uint32_t* argb, int width, int height);

// An input method's on-the-spot pre-edit: the text it draws piece by piece and the caret in
// it, both counted in characters as the input method counts them.
class Preedit {
public:
    enum class CaretMove { Keep, Forward, Backward, LineStart, LineEnd, Absolute };
    // A draw: the changed characters from first are replaced by the text (UTF-8, null for
    // none; bad bytes read as U+FFFD), which the input method says holds declared characters,
    // and the caret goes to caret. False, and nothing changes, for a range outside the text,
    // a declared length that is not the text's, or a result over kMaxPreedit characters.
    bool Draw(int64_t caret, int64_t first, int64_t changed, const char* utf8, size_t bytes, size_t declared);
    // Moves the caret; its place afterwards (kept inside the text).
    size_t MoveCaret(CaretMove move, int64_t position);
    void Clear();
    const std::u32string& Text() const { return text_; }
    size_t Caret() const { return caret_; }
    // The text as UTF-16 and the caret in UTF-16 units.
    std::u16string Utf16() const;
    size_t CaretUtf16() const;

private:
    std::u32string text_;
    size_t caret_ = 0;
};

// UTF-8 as characters, a bad byte as U+FFFD; false past max characters.
bool DecodeUtf8(const char* bytes, size_t size, size_t max, std::u32string* out);

}  // namespace WinX11Protocol
