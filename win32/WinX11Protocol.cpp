/*
 * Checks and converts what other X clients send or expect, working only on byte buffers handed in:
 * drag type lists, uri-lists of dropped files, chunked selection transfers through
 * IncrementalReader, clipboard images between PNG and packed DIB, icon property items, and an
 * input method's pre-edit kept by Preedit. Each size or count a peer announces is compared with
 * the header's limits before any buffer is sized from it. Preedit keeps its text as UTF-32 so the
 * input method's character offsets index it directly, and converts to UTF-16 only when asked.
 */
#include "win32/WinX11Protocol.h"

#include "win32/WinGdiTypes.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace WinX11Protocol {

bool ReadTypeList(const unsigned long* items, size_t count, std::vector<unsigned long>* types)
{
    types->clear();
    // Over the limit the list is refused whole, leaving types empty.
    if (count > kMaxTypes)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (items[i] != 0)
            types->push_back(items[i]);
    return true;
}

namespace {

// The value of one hexadecimal digit in either case, or -1 so callers can reject the escape.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool Decode(const char* from, const char* to, std::string* out)
{
    out->clear();
    for (const char* p = from; p < to; ++p) {
        if (*p != '%') {
            out->push_back(*p);
            continue;
        }
        // An escape needs two more characters inside the range: a trailing "%4" fails instead of
        // reading past to.
        if (to - p < 3 || HexValue(p[1]) < 0 || HexValue(p[2]) < 0)
            return false;
        out->push_back(static_cast<char>(HexValue(p[1]) * 16 + HexValue(p[2])));
        // Skips the two digits just consumed; the loop's increment then passes the second one.
        p += 2;
    }
    // A decoded NUL, as from "%00", makes the decode fail.
    return out->find('\0') == std::string::npos;
}

}  // namespace

bool ParseUriList(const char* bytes, size_t size, std::vector<std::string>* paths)
{
    paths->clear();
    const char* end = bytes + size;
    for (const char* line = bytes; line < end;) {
        const char* stop = std::find(line, end, '\n');
        const char* last = stop;
        // Trims trailing CR, spaces and NULs, so CRLF lines and a NUL-terminated buffer parse like
        // plain LF lines.
        while (last > line && (last[-1] == '\r' || last[-1] == ' ' || last[-1] == '\0'))
            --last;
        const std::string uri(line, last);
        line = stop < end ? stop + 1 : end;
        // Blank lines, '#' comments and URIs of other schemes are skipped without failing the
        // list.
        if (uri.empty() || uri[0] == '#' || uri.compare(0, 5, "file:") != 0)
            continue;
        size_t at = 5;
        if (uri.compare(at, 2, "//") == 0) {  // an authority: none or this machine's
            const size_t slash = uri.find('/', at + 2);
            if (slash == std::string::npos)
                continue;
            const std::string host = uri.substr(at + 2, slash - at - 2);
            if (!host.empty() && host != "localhost")
                continue;
            at = slash;
        }
        std::string path;
        // A bad escape or a path that is not absolute, as "file:tmp/x", fails the whole list
        // rather than being skipped; "/tmp/a%20b" decodes to "/tmp/a b".
        if (!Decode(uri.data() + at, uri.data() + uri.size(), &path) || path.empty() || path[0] != '/')
            return false;
        // Checked before pushing, so at most kMaxPaths paths are ever held.
        if (paths->size() == kMaxPaths)
            return false;
        paths->push_back(std::move(path));
    }
    return true;
}

std::string MakeUriList(const std::vector<std::string>& paths)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const std::string& path : paths) {
        out += "file://";
        for (unsigned char c : path) {
            // Letters, digits and "/-_.~" go out as they are; other bytes become %XX with
            // upper-case hex, so "a b" is written "a%20b".
            if (std::isalnum(c) || std::strchr("/-_.~", c) != nullptr) {
                out.push_back(static_cast<char>(c));
            } else {
                out.push_back('%');
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 15]);
            }
        }
        out += "\r\n";
    }
    return out;
}

bool IncrementalReader::Begin(uint64_t announced)
{
    data_.clear();
    // An announced size over the limit refuses the transfer at once, and Add then refuses every
    // chunk.
    refused_ = announced > limit_;
    if (!refused_)
        data_.reserve(static_cast<size_t>(std::min<uint64_t>(announced, uint64_t(1) << 20)));
    return !refused_;
}

IncrementalReader::Step IncrementalReader::Add(const unsigned char* chunk, size_t size)
{
    if (refused_)
        return Step::Refused;
    if (size == 0)
        return Step::Done;
    // Written as a subtraction because data_ never exceeds limit_, so it cannot wrap as
    // data_.size() + size could; on refusal the partial data is dropped.
    if (size > limit_ - data_.size()) {
        refused_ = true;
        data_.clear();
        return Step::Refused;
    }
    data_.append(reinterpret_cast<const char*>(chunk), size);
    return Step::More;
}

namespace {

// PNG stores chunk lengths most significant byte first.
uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool WithinImageLimits(int64_t w, int64_t h)
{
    // The product cannot overflow int64, since each side is first bounded by kMaxImageSide.
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

}  // namespace

bool PngFitsItsData(const uint8_t* bytes, size_t size, int w, int h)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Data without the PNG signature passes; PngToDib checks the signature itself before calling.
    if (size < 8 || std::memcmp(bytes, kSignature, 8) != 0)
        return true;
    // Without an IHDR chunk the estimate falls back to 8 bits per pixel.
    uint64_t imageData = 0, bitsPerPixel = 8;
    // A chunk whose header is there asks for its length, CRC or not.
    for (size_t at = 8; at + 8 <= size;) {
        uint64_t length = BigEndian32(bytes + at);
        const uint8_t* type = bytes + at + 4;
        // Compared with what remains after the 8-byte chunk header, a form that cannot wrap.
        if (length > size - at - 8)
            return false;
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            // Channels per colour type as the PNG standard numbers them; undefined types count as
            // one, through the max here and the range check below.
            static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
            // In IHDR's data, which starts at at + 8, byte 8 is the bit depth and byte 9 the
            // colour type.
            int colourType = bytes[at + 17];
            bitsPerPixel = uint64_t(bytes[at + 16]) * (colourType <= 6 ? std::max(kChannels[colourType], 1) : 1);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            imageData += length;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        // Skips length, type, data and the 4-byte CRC.
        at += 12 + size_t(length);
    }
    // Raw image bytes must fit what the IDAT data could inflate to, plus slack: 100 x 100 at 32
    // bits is 40000 bytes, which needs at least 35 bytes of IDAT.
    return uint64_t(w) * uint64_t(h) * bitsPerPixel / 8 <= imageData * 1033 + 4096;
}

bool PngToDib(const unsigned char* png, size_t size, std::string* dib)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    int w = 0, h = 0, comp = 0;
    // The size cap also keeps the int casts for stb_image in range; these header checks all run
    // before stbi_load allocates the decoded image.
    if (size < 8 || size > kMaxTransfer || std::memcmp(png, kSignature, 8) != 0 ||
        !stbi_info_from_memory(png, static_cast<int>(size), &w, &h, &comp) || !WithinImageLimits(w, h) ||
        !PngFitsItsData(png, size, w, h))
        return false;
    // Asks stb_image for four channels whatever the file holds, so every pixel arrives as RGBA.
    unsigned char* rgba = stbi_load_from_memory(png, static_cast<int>(size), &w, &h, &comp, 4);
    if (rgba == nullptr)
        return false;
    // A positive height marks the DIB bottom-up; biSizeImage counts four bytes per pixel.
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), w, h, 1, 32, BI_RGB, DWORD(w) * DWORD(h) * 4, 0, 0, 0, 0};
    dib->assign(sizeof(header) + size_t(w) * size_t(h) * 4, '\0');
    std::memcpy(&(*dib)[0], &header, sizeof(header));
    unsigned char* out = reinterpret_cast<unsigned char*>(&(*dib)[sizeof(header)]);
    for (int y = 0; y < h; ++y) {
        const unsigned char* from = rgba + size_t(h - 1 - y) * size_t(w) * 4;  // bottom-up rows
        unsigned char* to = out + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x, from += 4, to += 4) {
            // RGBA to BGRA: red and blue swap, alpha is kept.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    }
    stbi_image_free(rgba);
    return true;
}

namespace {

void AppendBytes(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

bool DibToPng(const unsigned char* dib, size_t size, std::string* png)
{
    BITMAPINFOHEADER header{};
    if (size < sizeof(header))
        return false;
    std::memcpy(&header, dib, sizeof(header));
    // A negative height means top-down rows; only its magnitude is checked against the limits.
    const int64_t w = header.biWidth, h = header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight;
    const int bits = header.biBitCount;
    // biSize may be larger than this struct for longer headers, but must fit inside the block.
    if (header.biSize < sizeof(header) || header.biSize > size || header.biCompression != BI_RGB ||
        (bits != 24 && bits != 32) || !WithinImageLimits(w, h))
        return false;
    // Rows are padded to four bytes: 3 pixels at 24 bits take 9 bytes, stored in 12.
    const size_t stride = (size_t(w) * size_t(bits / 8) + 3) & ~size_t(3);
    // A colour table of up to 256 four-byte entries is skipped after the header; a larger count is
    // treated as none.
    const size_t offset = header.biSize + (header.biClrUsed <= 256 ? header.biClrUsed * 4 : 0);
    // Dividing the remaining bytes by stride, rather than multiplying stride by h, keeps the row
    // check from overflowing.
    if (offset > size || (size - offset) / stride < size_t(h))
        return false;
    std::vector<unsigned char> rgba(size_t(w) * size_t(h) * 4);
    bool anyAlpha = false;
    for (int64_t y = 0; y < h; ++y) {
        // Bottom-up DIBs are read from the last stored row, so the PNG comes out top-down either
        // way.
        const unsigned char* row = dib + offset + size_t(header.biHeight < 0 ? y : h - 1 - y) * stride;
        unsigned char* to = &rgba[size_t(y) * size_t(w) * 4];
        for (int64_t x = 0; x < w; ++x, row += bits / 8, to += 4) {
            to[0] = row[2];
            to[1] = row[1];
            to[2] = row[0];
            to[3] = bits == 32 ? row[3] : 255;
            anyAlpha = anyAlpha || (bits == 32 && row[3] != 0);
        }
    }
    if (bits == 32 && !anyAlpha)  // GDI output leaves the alpha byte 0: opaque
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
    png->clear();
    // stb writes through AppendBytes into png; a zero return means the encode failed.
    return stbi_write_png_to_func(&AppendBytes, png, int(w), int(h), 4, rgba.data(), int(w) * 4) != 0;
}

std::vector<unsigned long> NetWmIcon(const uint32_t* argb, int width, int height)
{
    std::vector<unsigned long> items;
    // Sizes outside the image limits give an empty list.
    if (!WithinImageLimits(width, height))
        return items;
    items.reserve(2 + size_t(width) * size_t(height));
    items.push_back(static_cast<unsigned long>(width));
    items.push_back(static_cast<unsigned long>(height));
    items.insert(items.end(), argb, argb + size_t(width) * size_t(height));
    return items;
}

bool DecodeUtf8(const char* bytes, size_t size, size_t max, std::u32string* out)
{
    out->clear();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size;) {
        // Checked before each character, so exactly max characters succeed but any byte left after
        // that fails.
        if (out->size() >= max)
            return false;
        const unsigned char lead = p[i];
        // Sequence length from the lead byte: 1 for ASCII, 2, 3 or 4 for multi-byte leads, 0 for a
        // continuation byte or an invalid lead.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // A sequence cut short by the end of the input is bad.
        bool good = length != 0 && i + length <= size;
        for (size_t k = 1; good && k < length; ++k) {
            good = (p[i + k] & 0xC0) == 0x80;
            c = c << 6 | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are bad bytes too.
        static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        good = good && c >= kLeast[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        out->push_back(good ? c : U'\uFFFD');
        // A bad sequence consumes one byte only: "\xE2\x82A" yields U+FFFD, U+FFFD, 'A'.
        i += good ? length : 1;
    }
    return true;
}

bool Preedit::Draw(int64_t caret, int64_t first, int64_t changed, const char* utf8, size_t bytes, size_t declared)
{
    const int64_t size = static_cast<int64_t>(text_.size());
    // first must lie within the text and changed within what follows it; written so no addition
    // can overflow.
    if (first < 0 || changed < 0 || first > size || changed > size - first || declared > kMaxPreedit)
        return false;
    std::u32string inserted;
    // Decoding stops at kMaxPreedit characters, and the decoded count must equal declared.
    if (utf8 != nullptr && (!DecodeUtf8(utf8, bytes, kMaxPreedit, &inserted) || inserted.size() != declared))
        return false;
    if (utf8 == nullptr && declared != 0)
        return false;
    // All checks come before replace, so a failing draw leaves the text untouched; text "abc" with
    // first 1, changed 1 and "xy" becomes "axyc".
    if (size - changed + static_cast<int64_t>(inserted.size()) > static_cast<int64_t>(kMaxPreedit))
        return false;
    text_.replace(static_cast<size_t>(first), static_cast<size_t>(changed), inserted);
    // The caret is clamped into the new text: caret 9 on four characters gives 4.
    caret_ = static_cast<size_t>(std::clamp<int64_t>(caret, 0, static_cast<int64_t>(text_.size())));
    return true;
}

size_t Preedit::MoveCaret(CaretMove move, int64_t position)
{
    const int64_t size = static_cast<int64_t>(text_.size());
    int64_t at = static_cast<int64_t>(caret_);
    switch (move) {
    case CaretMove::Keep: break;
    case CaretMove::Forward: ++at; break;
    case CaretMove::Backward: --at; break;
    case CaretMove::LineStart: at = 0; break;
    case CaretMove::LineEnd: at = size; break;
    case CaretMove::Absolute: at = position; break;
    }
    // Moves past either end stop there: Backward at 0 stays 0, and an Absolute position of -5
    // gives 0.
    caret_ = static_cast<size_t>(std::clamp<int64_t>(at, 0, size));
    return caret_;
}

void Preedit::Clear()
{
    text_.clear();
    caret_ = 0;
}

namespace {

void AppendUtf16(char32_t c, std::u16string* out)
{
    // Characters below U+10000 take one unit; others become a surrogate pair: U+1F600 gives 0xD83D
    // 0xDE00.
    if (c < 0x10000) {
        out->push_back(static_cast<char16_t>(c));
        return;
    }
    c -= 0x10000;
    out->push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out->push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

}  // namespace

std::u16string Preedit::Utf16() const
{
    std::u16string out;
    for (char32_t c : text_)
        AppendUtf16(c, &out);
    return out;
}

size_t Preedit::CaretUtf16() const
{
    size_t units = 0;
    for (size_t i = 0; i < caret_; ++i)
        units += text_[i] < 0x10000 ? 1 : 2;
    return units;
}

}  // namespace WinX11Protocol
